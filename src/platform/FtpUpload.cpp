/*
 * Sends one local file to an FTP or FTPS server in a single blocking libcurl transfer. The file is
 * opened before the handle is made, so an unreadable one never reaches the network. While the
 * transfer runs, libcurl pulls the content through the read callback, and a failure comes back as
 * false with a sentence for staff.
 */
#include "platform/FtpUpload.h"

#include "platform/CurlLibrary.h"
#include "platform/FailureCauses.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>

#include <memory>

namespace faunora {

namespace {

size_t readChunk(char* buffer, size_t size, size_t count, void* file)
{
    const qint64 n = static_cast<QFile*>(file)->read(buffer, qint64(size * count));
    // A read error (-1) must become the abort code, since cast to size_t it would be a huge count.
    // Zero, at the end of the file, tells libcurl there is no more.
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool ftpUpload(const QString& url, const QString& user, const QString& password, const QString& localFile,
               const QString& remoteName, int timeoutSeconds, QString* error)
{
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Arquivo não encontrado: %1").arg(localFile));
    QString base = url;
    if (!base.endsWith(u'/'))
        base += u'/';
    // Encoding keeps the name one path segment: "a/b 1.txt" becomes "a%2Fb%201.txt", and a "?" or
    // "#" cannot cut it short.
    const QByteArray address = (base + QString::fromLatin1(QUrl::toPercentEncoding(remoteName))).toUtf8();
    std::unique_ptr<CURL, void (*)(CURL*)> c(curlLibrary().easy_init(), curlLibrary().easy_cleanup);
    if (!c)
        return fail(error, QStringLiteral("FTP indisponível"));
    const QByteArray u = user.toUtf8(), p = password.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};
    curlLibrary().easy_setopt(c.get(), CURLOPT_URL, address.constData());
    curlLibrary().easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curlLibrary().easy_setopt(c.get(), CURLOPT_USERNAME, u.constData());
    curlLibrary().easy_setopt(c.get(), CURLOPT_PASSWORD, p.constData());
    curlLibrary().easy_setopt(c.get(), CURLOPT_UPLOAD, 1L);
    curlLibrary().easy_setopt(c.get(), CURLOPT_READFUNCTION, &readChunk);
    curlLibrary().easy_setopt(c.get(), CURLOPT_READDATA, &file);
    curlLibrary().easy_setopt(c.get(), CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    // Time-outs then work without signals, which matters when several threads run.
    curlLibrary().easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    curlLibrary().easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, 30L);
    curlLibrary().easy_setopt(c.get(), CURLOPT_TIMEOUT, long(timeoutSeconds));
    curlLibrary().easy_setopt(c.get(), CURLOPT_ERRORBUFFER, errorText);
    const CURLcode r = curlLibrary().easy_perform(c.get());
    if (r != CURLE_OK) {
        // Stays 0 when no server reply came.
        long reply = 0;
        curlLibrary().easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &reply);
        // Built from the base, so the message names the server and folder without the account.
        const QString address = QUrl(base).toDisplayString(QUrl::RemoveUserInfo);
        const QString technical = address + QStringLiteral(": ") + QString::fromUtf8(*errorText ? errorText : curlLibrary().easy_strerror(r));
        return fail(error, QStringLiteral("Envio FTP para %1 falhou: %2")
                               .arg(address, transferCause(r, reply, QStringLiteral("servidor FTP"), technical)));
    }
    return true;
}

} // namespace faunora
