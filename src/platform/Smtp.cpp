/*
 * Builds one MIME message in memory and hands it to an SMTP server through libcurl, blocking the
 * caller until the transfer ends. sendMail checks the server and port, then has composeMail parse
 * and check the mailboxes and write headers, text and attachment; an empty result stops the send
 * before a libcurl handle is made. The bytes then sit in an Upload that libcurl drains through
 * readUpload. After a failed transfer the same Upload and the last server reply decide whether the
 * message may have been delivered, and the socket is shut before the handle is freed.
 */
#include "platform/Smtp.h"

#include "platform/CurlLibrary.h"
#include "platform/FailureCauses.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <curl/curl.h>
#include <memory>
#include <sys/socket.h>

namespace faunora {

namespace {

struct Mailbox {
    QString name;
    QString address;
};

// Takes the last "<" and the last ">" as the address marks, so an earlier "<" stays in the name.
// `"Ana" <a@b>` has them at 6 and 10: the name loses its quotes and becomes Ana, the address is
// the 3 characters between. Without such a pair the whole trimmed text is the address, unchecked.
Mailbox parseMailbox(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype open = t.lastIndexOf(QLatin1Char('<'));
    const qsizetype close = t.lastIndexOf(QLatin1Char('>'));
    if (open >= 0 && close > open) {
        QString name = t.left(open).trimmed();
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2);
        return {name, t.mid(open + 1, close - open - 1).trimmed()};
    }
    return {QString(), t};
}

// Checks the form only. Whitespace, angle brackets and list separators are refused because the
// address is later written between "<" and ">" in headers and envelope with no escaping.
bool plausibleAddress(const QString& address)
{
    static const QRegularExpression form(QStringLiteral(R"(^[^\s<>,;"()\[\]\\]+@[^\s<>,;"()\[\]\\@]+$)"));
    return form.match(address).hasMatch();
}

// Control characters, tab and line breaks included, count as not plain; an empty text is plain.
bool isPlainAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// RFC 2047 encoded words of at most 45 UTF-8 bytes each, never splitting a character.
QByteArray encodedWords(const QString& text)
{
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one character of two units, since half of it has no UTF-8
        // form of its own.
        const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, len).toUtf8();
        // 45 bytes make 60 base64 characters, 72 with the 12 of the frame, within the 75 that RFC
        // 2047 allows a word. With 44 bytes gathered, a two-byte "ã" would make 46, so the word is
        // closed at 44 and "ã" starts the next.
        if (chunk.size() + bytes.size() > 45) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += bytes;
        i += len;
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    // The space after each line break marks a continuation of the same header; readers drop the
    // break between adjacent encoded words.
    return words.join("\r\n ");
}

// A line break left in a header value would end the header and start another one, so each CR and
// LF becomes a space.
QString singleLine(const QString& text)
{
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

QByteArray headerText(const QString& text)
{
    const QString line = singleLine(text);
    // The 900 limit keeps a plain header, name included, under the 998 characters a mail line may
    // have; a longer text goes out as encoded words, which are folded.
    if (isPlainAscii(line) && line.size() <= 900)
        return line.toLatin1();
    return encodedWords(line);
}

QByteArray formatMailbox(const Mailbox& box)
{
    const QString name = singleLine(box.name).trimmed();
    if (name.isEmpty())
        return box.address.toUtf8();
    static const QRegularExpression specials(QStringLiteral(R"([()<>\[\]:;@\\,."])"));
    QByteArray shown;
    // Tested before the special characters, because an encoded word is not recognised inside
    // quotes.
    if (!isPlainAscii(name))
        shown = encodedWords(name);
    else if (name.contains(specials))
        shown = "\"" + QString(name).replace("\\", "\\\\").replace("\"", "\\\"").toLatin1() + "\"";
    else
        shown = name.toLatin1();
    return shown + " <" + box.address.toUtf8() + ">";
}

// Each line of 76 characters carries 57 bytes of data, and the last line also ends in CR LF, so a
// boundary can follow directly. Empty data gives no line at all.
QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

QByteArray crlfText(const QString& text)
{
    QString t = text;
    // All line ends become LF first, so that an existing CR LF is not turned into two breaks:
    // "a\r\nb\rc" passes through "a\nb\nc" to "a\r\nb\r\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t.toUtf8();
}

QList<Mailbox> recipientBoxes(const QString& list)
{
    QList<Mailbox> boxes;
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    for (const QString& part : list.split(separators, Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty())
            boxes << parseMailbox(part);
    }
    return boxes;
}

// Returns the part's own headers, the blank line and the body, so it can follow the message
// headers directly or a boundary line. Base64 keeps long or non-ASCII lines of the text within
// what SMTP carries.
QByteArray textPart(const QString& body)
{
    return "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n"
        + base64Lines(crlfText(body));
}

// Reads the whole file into memory. When it cannot be opened or is not a regular file, sets the
// error and leaves the part untouched.
bool attachmentPart(const QString& path, QByteArray* part, QString* error)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Não foi possível ler o anexo: ") + path;
        return false;
    }
    const QString fileName = QFileInfo(path).fileName();
    const QByteArray mime = QMimeDatabase().mimeTypeForFile(path).name().toLatin1();
    const QByteArray shownName = isPlainAscii(fileName) && !fileName.contains(QLatin1Char('"'))
        ? fileName.toLatin1()
        : encodedWords(fileName);
    *part = "Content-Type: " + (mime.isEmpty() ? QByteArray("application/octet-stream") : mime) + "; name=\""
        + shownName + "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\""
        + shownName + "\"\r\n\r\n" + base64Lines(file.readAll());
    return true;
}

// The message and how much of it libcurl has taken; it must outlive the transfer, which holds a
// pointer to it.
struct Upload {
    QByteArray data;
    qsizetype sent = 0;
};

// Copies the smaller of the room offered and the bytes left. Once everything is taken it returns
// 0, which libcurl reads as the end of the message.
size_t readUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = size_t(upload->data.size() - upload->sent);
    const size_t n = std::min(room, left);
    memcpy(buffer, upload->data.constData() + upload->sent, n);
    upload->sent += qsizetype(n);
    return n;
}

// Whether a failed send had handed the server the whole message with no answer to its end: the last
// answer is still DATA's go-ahead (an answer to the end would have replaced it) and every byte of the
// message was written. libcurl writes the end of the data as soon as the last byte is out, so the
// server may have it and deliver the message. A failure before the end, or the server's answer to it,
// means the server surely does not deliver it.
bool wholeMessageWentOut(CURL* c, long lastReply, const Upload& upload)
{
    constexpr long kStartMailInput = 354;
    curl_off_t written = 0;
    curlLibrary().easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &written);
    // The sent count only shows that libcurl took the bytes from the buffer; the written count
    // shows that they went out, so both must reach the full size.
    return lastReply == kStartMailInput && upload.sent == upload.data.size() && written >= curl_off_t(upload.data.size());
}

// After a failure the connection is shut before the handle is let go: libcurl ends the session with
// QUIT and waits for its answer with no regard to the send's time-out, and a server that stopped
// answering would hold the caller that long again (two minutes).
void shutAfterFailure(CURL* c)
{
    curl_socket_t socket = CURL_SOCKET_BAD;
    // There is no active socket when the failure came before a connection. The descriptor is only
    // shut down, not closed, as libcurl still owns it.
    if (curlLibrary().easy_getinfo(c, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK && socket != CURL_SOCKET_BAD)
        ::shutdown(socket, SHUT_RDWR);
}

} // namespace

QString mailAddressOf(const QString& mailbox) { return parseMailbox(mailbox).address; }

// Splits the list exactly as composeMail does, so the envelope recipients match the To header.
QStringList mailRecipients(const QString& list)
{
    QStringList addresses;
    for (const Mailbox& box : recipientBoxes(list))
        addresses << box.address;
    return addresses;
}

// An empty result means failure, with the reason in the error if one was given; on success the
// error is left as it was. One implausible recipient refuses the whole message.
QByteArray composeMail(const MailMessage& message, QString* error)
{
    QString ignored;
    QString& why = error ? *error : ignored;
    const Mailbox from = parseMailbox(message.from);
    if (!plausibleAddress(from.address)) {
        why = QStringLiteral("Endereço do remetente inválido: ") + from.address;
        return {};
    }
    const QList<Mailbox> to = recipientBoxes(message.to);
    if (to.isEmpty()) {
        why = QStringLiteral("Nenhum destinatário informado");
        return {};
    }
    QList<QByteArray> toShown;
    for (const Mailbox& box : to) {
        if (!plausibleAddress(box.address)) {
            why = QStringLiteral("Endereço de destinatário inválido: ") + box.address;
            return {};
        }
        toShown << formatMailbox(box);
    }

    const QByteArray domain = from.address.section(QLatin1Char('@'), 1).toUtf8();
    // One random number serves both the Message-ID and the attachment boundary.
    const QByteArray token = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QByteArray mail = "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n"
        + "From: " + formatMailbox(from) + "\r\n" + "To: " + toShown.join(",\r\n ") + "\r\n"
        + "Subject: " + headerText(message.subject) + "\r\n" + "Message-ID: <"
        + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + "." + token + "@" + domain + ">\r\n"
        + "MIME-Version: 1.0\r\n";
    if (message.attachmentPath.trimmed().isEmpty())
        return mail + textPart(message.body);

    QByteArray attachment;
    if (!attachmentPart(message.attachmentPath.trimmed(), &attachment, &why))
        return {};
    // Both parts are base64, which has no "_" or "-", so no line of their content can be mistaken
    // for the boundary.
    const QByteArray boundary = "=_faunora_" + token;
    return mail + "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n" + "--" + boundary + "\r\n"
        + textPart(message.body) + "--" + boundary + "\r\n" + attachment + "--" + boundary + "--\r\n";
}

SmtpResult sendMail(const SmtpAccount& account, const MailMessage& message)
{
    SmtpResult result;
    if (account.server.trimmed().isEmpty() || account.port < 1 || account.port > 65535) {
        result.error = QStringLiteral("Servidor ou porta de e-mail inválidos");
        return result;
    }
    Upload upload;
    upload.data = composeMail(message, &result.error);
    if (upload.data.isEmpty())
        return result;

    std::unique_ptr<CURL, void (*)(CURL*)> easy(curlLibrary().easy_init(), curlLibrary().easy_cleanup);
    if (!easy) {
        result.error = QStringLiteral("Não foi possível iniciar o envio do e-mail.");
        return result;
    }
    curl_slist* rcpt = nullptr;
    for (const QString& address : mailRecipients(message.to))
        rcpt = curlLibrary().slist_append(rcpt, ("<" + address + ">").toUtf8().constData());
    using Recipients = std::unique_ptr<curl_slist, void (*)(curl_slist*)>;
    // libcurl keeps only the pointer to this list, so it must stay alive until the transfer is
    // over.
    Recipients recipients(rcpt, curlLibrary().slist_free_all);

    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(account.useSsl ? QStringLiteral("smtps") : QStringLiteral("smtp"), account.server.trimmed())
                               .arg(account.port)
                               .toUtf8();
    const QByteArray mailFrom = "<" + mailAddressOf(message.from).toUtf8() + ">";
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = easy.get();
    curlLibrary().easy_setopt(c, CURLOPT_URL, url.constData());
    curlLibrary().easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for its time-outs, which would not suit a program with
    // several threads.
    curlLibrary().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curlLibrary().easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(account.connectTimeoutSeconds));
    // Counts the whole transfer, connecting included.
    curlLibrary().easy_setopt(c, CURLOPT_TIMEOUT, long(account.totalTimeoutSeconds));
    // With no user name, no login is set up.
    if (!user.isEmpty()) {
        curlLibrary().easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curlLibrary().easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curlLibrary().easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
    curlLibrary().easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curlLibrary().easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curlLibrary().easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    curlLibrary().easy_setopt(c, CURLOPT_READFUNCTION, &readUpload);
    curlLibrary().easy_setopt(c, CURLOPT_READDATA, &upload);
    curlLibrary().easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    const QByteArray caFile = QFile::encodeName(account.caFile);
    if (!caFile.isEmpty())
        curlLibrary().easy_setopt(c, CURLOPT_CAINFO, caFile.constData());

    // Blocks until the message is taken, refused or timed out.
    const CURLcode code = curlLibrary().easy_perform(c);
    if (code != CURLE_OK) {
        long reply = 0;
        curlLibrary().easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
        result.error = transferCause(code, reply, QStringLiteral("servidor de e-mail"),
                                     QString::fromUtf8(errorText[0] ? errorText : curlLibrary().easy_strerror(code)));
        // Asked before the socket is shut, while the handle still describes the failed transfer. A
        // time-out with last reply 354 and all bytes written gives true; a final reply of 552
        // gives false.
        result.mayHaveGone = wholeMessageWentOut(c, reply, upload);
        shutAfterFailure(c);
        if (result.mayHaveGone)
            result.error = QStringLiteral("o servidor de e-mail recebeu a mensagem inteira e não confirmou o recebimento (%1);"
                                          " ela pode ter sido entregue")
                               .arg(result.error);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace faunora
