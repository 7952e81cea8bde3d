// Mail through a real SMTP server on loopback: sender forms, recipients, attachment, refusals, and a
// server that takes the whole message and never answers its end.
#include "platform/Smtp.h"
#include "support/SmtpPeer.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace faunora;
using faunora::test::ReceivedMail;
using faunora::test::SmtpPeer;

namespace {

// One MIME entity; `headers` keeps the CR LF that ends its last line.
struct Part {
    QByteArray headers;
    QByteArray body; // decoded
};

// Headers unfolded; RFC 2047 words decoded.
QString header(const QByteArray& headers, const QByteArray& name)
{
    // Continuation lines are joined first, since the loop below looks at one line at a time and
    // would otherwise lose the rest of a folded value.
    QByteArray unfolded = headers;
    unfolded.replace("\r\n ", " ").replace("\r\n\t", " ");
    for (const QByteArray& line : unfolded.split('\n')) {
        // The colon is part of the comparison, so a search for "To" does not stop at a longer name
        // that begins the same way. Case is ignored and the first match wins.
        if (line.toLower().startsWith(name.toLower() + ":")) {
            QString value = QString::fromUtf8(line.mid(name.size() + 1).trimmed());
            // The trailing \s* swallows the space between neighbouring encoded words, so a long
            // subject split over two words reads as one text. Only the base64 form marked UTF-8 is
            // decoded; another form stays as received and would fail the comparison.
            static const QRegularExpression word(QStringLiteral(R"(=\?UTF-8\?B\?([^?]*)\?=\s*)"));
            QRegularExpressionMatch m;
            while ((m = word.match(value)).hasMatch())
                value.replace(m.capturedStart(), m.capturedLength(),
                              QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1())));
            return value;
        }
    }
    // A missing header and an empty one both satisfy isEmpty().
    return QString();
}

Part splitPart(const QByteArray& raw)
{
    // The first blank line ends the headers, so `raw` must contain one. Adding 2 keeps the last
    // header's own CR LF; adding 4 skips the blank line as well.
    const qsizetype end = raw.indexOf("\r\n\r\n");
    Part part{raw.left(end + 2), raw.mid(end + 4)};
    // Other encodings leave the body as received, line ends included. The replace works on a copy
    // because it changes the array in place.
    if (header(part.headers, "Content-Transfer-Encoding") == QLatin1String("base64"))
        part.body = QByteArray::fromBase64(QByteArray(part.body).replace("\r\n", ""));
    return part;
}

// The top part and, for a multipart message, its sub-parts.
QList<Part> parts(const QByteArray& content)
{
    const Part top = splitPart(content);
    const QString type = header(top.headers, "Content-Type");
    // Only a quoted boundary is recognised; without one the message counts as a single part.
    const qsizetype b = type.indexOf(QLatin1String("boundary=\""));
    if (b < 0)
        return {top};
    // 10 is the length of boundary=" and section() then stops at the closing quote. In the body
    // each delimiter carries two more dashes in front.
    const QByteArray boundary = "--" + type.mid(b + 10).section(QLatin1Char('"'), 0, 0).toLatin1();
    QList<Part> list{top};
    // Splitting at LF leaves the CR on each line, so adding "\n" back below restores the original
    // CR LF.
    const QList<QByteArray> pieces = top.body.split('\n');
    QByteArray current;
    bool inside = false;
    for (const QByteArray& line : pieces) {
        // The closing delimiter also starts with `boundary`, so it too stores the part collected
        // so far. It then turns `inside` off, which drops whatever follows, just as text before
        // the first delimiter is dropped.
        if (line.startsWith(boundary)) {
            if (inside)
                list << splitPart(current);
            current.clear();
            inside = !line.startsWith(boundary + "--");
            continue;
        }
        if (inside)
            current += line + "\n";
    }
    return list;
}

// Each test gets a new fixture and so its own server, which is why a test can count on the mailbox
// starting empty.
class SmtpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failure here is fatal, so the test body does not run against a server that never
        // started.
        if (!peer.isRunning())
            GTEST_FAIL() << peer.startError().toStdString();
        account.server = QStringLiteral("127.0.0.1");
        account.port = peer.port();
        account.user = peer.user();
        account.password = peer.password();
        account.totalTimeoutSeconds = 20;
    }
    // Returns a value, so it cannot use the ASSERT macros; with no mail, value(0) gives an empty
    // ReceivedMail instead of reading past the list.
    ReceivedMail onlyMail()
    {
        EXPECT_TRUE(peer.waitForMessages(1, 5000));
        const auto mails = peer.messages();
        EXPECT_EQ(mails.size(), 1);
        return mails.value(0);
    }
    SmtpPeer peer;
    SmtpAccount account;
};

TEST_F(SmtpTest, PlainMessageWithNamedSender)
{
    // The sender has no space before "<"; the envelope must carry the bare address, while the From
    // header gains the space.
    MailMessage message{u"Relatorio<relatorios@faunora.test>"_qs, u"gerente@faunora.test"_qs,
                        u"Vendas de março"_qs, u"Segue o relatório.\rAtt."_qs, QString()};
    const SmtpResult result = sendMail(account, message);
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    const ReceivedMail mail = onlyMail();
    EXPECT_EQ(mail.mailFrom, u"relatorios@faunora.test"_qs);
    EXPECT_EQ(mail.rcptTos, QStringList{u"gerente@faunora.test"_qs});
    EXPECT_EQ(mail.login, peer.user());
    const QList<Part> p = parts(mail.content);
    // A null attachment path gives a plain message, not a multipart one with a single part.
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(header(p[0].headers, "From"), u"Relatorio <relatorios@faunora.test>"_qs);
    EXPECT_EQ(header(p[0].headers, "To"), u"gerente@faunora.test"_qs);
    EXPECT_EQ(header(p[0].headers, "Subject"), u"Vendas de março"_qs);
    EXPECT_TRUE(header(p[0].headers, "Content-Type").startsWith(u"text/plain; charset=UTF-8"_qs));
    EXPECT_EQ(QString::fromUtf8(p[0].body), u"Segue o relatório.\r\nAtt."_qs); // CR line breaks travel as CR LF
}

TEST_F(SmtpTest, SeveralRecipientsAndAnAttachment)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Pedido 123.csv"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray data;
    // 7 and 256 share no factor, so the data runs through all 256 byte values, NUL, CR and LF
    // among them, and any text conversion on the way would show.
    for (int i = 0; i < 3000; ++i)
        data += char(i * 7 % 256);
    file.write(data);
    // Closing flushes the data, so the send finds all 3000 bytes on disk.
    file.close();

    // Comma and semicolon both separate recipients, and the To header comes out with commas only.
    // The spaces around the attachment path must be dropped while the one inside "Pedido 123.csv"
    // stays.
    MailMessage message{u"Pedidos <pedidos@faunora.test>"_qs,
                        u"a@forn.test, Comprador B <b@forn.test>; c@forn.test"_qs, u"Pedido"_qs, u"Anexo."_qs,
                        u"  "_qs + path + u" "_qs};
    const SmtpResult result = sendMail(account, message);
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    const ReceivedMail mail = onlyMail();
    EXPECT_EQ(mail.rcptTos, (QStringList{u"a@forn.test"_qs, u"b@forn.test"_qs, u"c@forn.test"_qs}));
    const QList<Part> p = parts(mail.content);
    // The top part, the text and the attachment, in that order.
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(header(p[0].headers, "To"), u"a@forn.test, Comprador B <b@forn.test>, c@forn.test"_qs);
    EXPECT_EQ(p[1].body, QByteArray("Anexo."));
    EXPECT_TRUE(header(p[2].headers, "Content-Disposition").contains(u"filename=\"Pedido 123.csv\""_qs));
    EXPECT_EQ(p[2].body, data);
}

TEST_F(SmtpTest, HeaderValuesCannotAddHeaders)
{
    // Copied as they are, the CR LF in the sender's name and in the subject would each begin a Bcc
    // line of its own.
    MailMessage message{u"Loja\r\nBcc: x@evil.test<loja@faunora.test>"_qs, u"gerente@faunora.test"_qs,
                        u"Oi\r\nBcc: y@evil.test"_qs, u"texto"_qs, QString()};
    // The mail still goes out; such values are made harmless, not refused.
    ASSERT_TRUE(sendMail(account, message).ok);
    const ReceivedMail mail = onlyMail();
    EXPECT_EQ(mail.rcptTos, QStringList{u"gerente@faunora.test"_qs});
    EXPECT_TRUE(header(parts(mail.content)[0].headers, "Bcc").isEmpty());
    // Searches the raw message, so the headers of sub-parts would be covered too.
    EXPECT_FALSE(mail.content.contains("\nBcc:"));
}

TEST_F(SmtpTest, FailuresAreReportedWithAReason)
{
    QTemporaryDir dir;
    const MailMessage ok{u"A<a@faunora.test>"_qs, u"b@faunora.test"_qs, u"s"_qs, u"t"_qs, QString()};

    // Each case copies `ok` and spoils one thing, so the failure can only come from that.
    MailMessage missing = ok;
    missing.attachmentPath = dir.filePath(u"nao-existe.pdf"_qs);
    SmtpResult result = sendMail(account, missing);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(u"nao-existe.pdf"_qs));

    // In the last entry one good address stands beside an empty one, and the whole send fails
    // rather than going to the good one alone.
    for (const QString& to : {QString(), u"sem-arroba"_qs, u"a@b.test, <>"_qs}) {
        MailMessage bad = ok;
        bad.to = to;
        EXPECT_FALSE(sendMail(account, bad).ok) << to.toStdString();
    }

    SmtpAccount wrongPassword = account;
    wrongPassword.password = u"errada"_qs;
    result = sendMail(wrongPassword, ok);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, u"o servidor de e-mail recusou o usuário ou a senha"_qs);
    // The error text can reach a log or a screen, so it must not repeat the password tried.
    EXPECT_FALSE(result.error.contains(u"errada"_qs));

    SmtpAccount unreachable = account;
    unreachable.port = test::closedLoopbackPort();
    result = sendMail(unreachable, ok);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, u"o servidor de e-mail não respondeu"_qs);

    // Checked last so that it covers all the sends above: none of them left a message on the
    // server.
    EXPECT_TRUE(peer.messages().isEmpty());
}

// A failed send may have been delivered only when the server had the whole message and its end and
// its answer never came: a refusal of the end, a server that never greets and one that is not there
// surely deliver nothing. Each send ends within its time-out, the end of the session included.
TEST_F(SmtpTest, OnlyAMessageWhoseEndWentUnansweredMayHaveGone)
{
    SmtpPeer swallowing(test::SmtpPeerEnd::Swallow);
    SmtpPeer refusing(test::SmtpPeerEnd::Refuse);
    ASSERT_TRUE(swallowing.isRunning() && refusing.isRunning()) << swallowing.startError().toStdString()
                                                                << refusing.startError().toStdString();
    QTcpServer silent; // the system completes the connection; nobody ever answers on it
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const struct {
        const char* peer;
        quint16 port;
        bool mayHaveGone;
        const char* error;
    } cases[] = {
        {"keeps the message and never answers its end", swallowing.port(), true,
         "o servidor de e-mail recebeu a mensagem inteira e não confirmou o recebimento (tempo esgotado); ela pode ter"
         " sido entregue"},
        {"refuses the message at its end", refusing.port(), false, "o servidor de e-mail recusou o pedido (código 554)"},
        {"never greets", silent.serverPort(), false, "tempo esgotado"},
        {"is not there", test::closedLoopbackPort(), false, "o servidor de e-mail não respondeu"},
    };
    const MailMessage message{u"A<a@faunora.test>"_qs, u"b@faunora.test"_qs, u"Cupom"_qs, u"Seu cupom: FID-1"_qs, QString()};
    // Replaces the fixture's 20 seconds, because the servers that stay silent hold a send until
    // its time runs out.
    account.totalTimeoutSeconds = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peer);
        account.port = c.port;
        QElapsedTimer took;
        took.start();
        const SmtpResult result = sendMail(account, message);
        // The 2 second limit plus 1.5 seconds of slack; a second full wait while closing the
        // session would take about 4 seconds and fail.
        EXPECT_LT(took.elapsed(), 3500);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.mayHaveGone, c.mayHaveGone);
        EXPECT_EQ(result.error, QString::fromUtf8(c.error));
    }
    // Confirms that the first case is a true "may have gone": the server holds the complete text
    // although the send reported failure.
    ASSERT_TRUE(swallowing.waitForMessages(1, 5000)) << "the server had the whole message";
    EXPECT_EQ(parts(swallowing.messages().value(0).content).value(0).body, QByteArray("Seu cupom: FID-1"));
    EXPECT_TRUE(refusing.messages().isEmpty());
}

} // namespace
