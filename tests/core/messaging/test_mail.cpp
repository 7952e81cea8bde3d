// Mail sending through the mail window and a real SMTP server on loopback.
#include "core/messaging/EnviaEmailChamada.h"
#include "core/messaging/Mail.h"
#include "core/ProcessContext.h"
#include "platform/ScreenRegistry.h"
#include "support/Controls.h"
#include "support/RealEvents.h"
#include "support/SmtpPeer.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <thread>

namespace faunora {
void registerMessagingScreens();
}

using namespace faunora;
using namespace faunora::test;
using faunora::test::SmtpPeer;

namespace {

const char* const kSettings[] = {"FAUNORA_SMTP_SERVER", "FAUNORA_SMTP_PORT", "FAUNORA_SMTP_USER",
                                 "FAUNORA_SMTP_PASSWORD", "FAUNORA_SMTP_FROM"};

class MailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!peer.isRunning())
            GTEST_FAIL() << peer.startError().toStdString();
        resetProcessContext();
        pointMailAccountAt(peer);
        qputenv("FAUNORA_SMTP_FROM", "naoresponda@faunora.test");
    }
    void TearDown() override
    {
        for (const char* name : kSettings)
            qunsetenv(name);
        resetProcessContext();
    }
    SmtpPeer peer;
};

TEST_F(MailTest, BuiltInAccountComesFromSettings)
{
    for (const char* name : kSettings)
        qunsetenv(name);
    const MailFields builtIn = builtInMailAccount();
    EXPECT_EQ(builtIn.port, u"26"_qs);
    EXPECT_EQ(builtIn.password, u"cardume42"_qs);
    EXPECT_EQ(builtIn.username, builtIn.fromEmail);
    EXPECT_FALSE(builtIn.server.isEmpty());
    EXPECT_FALSE(builtIn.ssl);
    qputenv("FAUNORA_SMTP_FROM", "envio@loja.test");
    EXPECT_EQ(builtInMailAccount().username, u"envio@loja.test"_qs);
    EXPECT_EQ(mailSender(u" Relatorio "_qs, u"envio@loja.test"_qs), u"Relatorio<envio@loja.test>"_qs);
}

TEST_F(MailTest, WindowLoadsTheHandOverAndHidesThePassword)
{
    handOverMail(u"a@b.test"_qs, u"Assunto"_qs, u"Texto"_qs, u"/tmp/x.pdf"_qs, u"Relatorio"_qs);
    registerMessagingScreens();
    std::unique_ptr<QWidget> w(createScreen(u"EnviaEmailChamada"_qs));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"Enviando Email..."_qs);
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtTo")->text(), u"a@b.test"_qs);
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtSubject")->text(), u"Assunto"_qs);
    EXPECT_EQ(child<QPlainTextEdit>(w.get(), "txtMsg")->toPlainText(), u"Texto"_qs);
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtAttach")->text(), u"/tmp/x.pdf"_qs);
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtFromName")->text(), u"Relatorio"_qs);
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtFromEmail")->text(), u"naoresponda@faunora.test"_qs);
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtPort")->text(), QString::number(peer.port()));
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(child<QCheckBox>(w.get(), "chkSSL")->isChecked());
    EXPECT_EQ(child<QPushButton>(w.get(), "cmdSend")->text(), u"&Send"_qs);
    EXPECT_EQ(child<QLabel>(w.get(), "Label2")->text(), u"Status"_qs);
    EXPECT_TRUE(child<QTimer>(w.get(), "Timer1")->isActive());
    EXPECT_EQ(child<QTimer>(w.get(), "Timer1")->interval(), 1000);
    EXPECT_FALSE(child<QTimer>(w.get(), "Timer2")->isActive());
    EXPECT_EQ(Parametro[0].toString(), u"a@b.test"_qs); // left in place
}

TEST_F(MailTest, EnviaEmailSendsByItselfAndReportsSuccess)
{
    QElapsedTimer timer;
    timer.start();
    const SendResult result = EnviaEmail(u"gerente@faunora.test; dono@faunora.test"_qs, u"Fechamento"_qs,
                                         u"Caixa fechado."_qs, QString(), u"Relatorio"_qs);
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_GE(timer.elapsed(), 1900); // one second before sending, one after
    ASSERT_TRUE(peer.waitForMessages(1, 5000));
    const test::ReceivedMail mail = peer.messages().value(0);
    EXPECT_EQ(mail.mailFrom, u"naoresponda@faunora.test"_qs);
    EXPECT_EQ(mail.rcptTos, (QStringList{u"gerente@faunora.test"_qs, u"dono@faunora.test"_qs}));
    EXPECT_TRUE(mail.content.contains("From: Relatorio <naoresponda@faunora.test>"));
    EXPECT_TRUE(mail.content.contains("Subject: Fechamento"));
}

TEST_F(MailTest, BlankFieldKeepsTheWindowWaitingForAPerson)
{
    for (const QString& blank : {QString(), u"   "_qs}) {
        handOverMail(u"a@b.test"_qs, blank, u"Texto"_qs, QString(), u"Relatorio"_qs);
        EnviaEmailChamada w;
        w.show();
        child<QPushButton>(&w, "cmdSend")->click();
        EXPECT_EQ(child<QLabel>(&w, "Label2")->text(), u"Error: All fields are required!"_qs);
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(child<QTimer>(&w, "Timer2")->isActive());
        EXPECT_FALSE(w.outcome().ok);

        // The person fills the field in and sends.
        child<QLineEdit>(&w, "txtSubject")->setText(u"Agora sim"_qs);
        child<QPushButton>(&w, "cmdSend")->click();
        EXPECT_EQ(child<QLabel>(&w, "Label2")->text(), u"Message sent!"_qs);
        EXPECT_TRUE(w.outcome().ok);
        EXPECT_TRUE(child<QTimer>(&w, "Timer2")->isActive());
    }
    EXPECT_TRUE(peer.waitForMessages(2, 5000));
}

TEST_F(MailTest, FailedSendShowsTheReasonAndTellsTheCaller)
{
    qputenv("FAUNORA_SMTP_PORT", QByteArray::number(test::closedLoopbackPort()));
    const SendResult result = EnviaEmail(u"a@b.test"_qs, u"Assunto"_qs, u"Texto"_qs, QString(), u"Relatorio"_qs);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.isEmpty());

    handOverMail(u"a@b.test"_qs, u"Assunto"_qs, u"Texto"_qs, QString(), u"Relatorio"_qs);
    EnviaEmailChamada w;
    child<QLineEdit>(&w, "txtPort")->setText(u"porta"_qs);
    child<QPushButton>(&w, "cmdSend")->click();
    EXPECT_EQ(child<QLabel>(&w, "Label2")->text(), u"Error: Invalid port!"_qs);
    child<QLineEdit>(&w, "txtPort")->setText(u"70000"_qs);
    child<QPushButton>(&w, "cmdSend")->click();
    EXPECT_EQ(child<QLabel>(&w, "Label2")->text(), u"Error: Invalid port!"_qs);
    EXPECT_TRUE(peer.messages().isEmpty());
}

// A server that takes the connection and never says a word is given up after FAUNORA_SMTP_TIMEOUT.
TEST_F(MailTest, ASilentServerIsGivenUpAfterTheTimeOutSetting)
{
    QTcpServer silent; // the system completes the connection; nobody ever answers on it
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    qputenv("FAUNORA_SMTP_PORT", QByteArray::number(silent.serverPort()));
    qputenv("FAUNORA_SMTP_TIMEOUT", "2");
    QElapsedTimer clock;
    clock.start();
    const SendResult result = EnviaEmail(u"a@b.test"_qs, u"Assunto"_qs, u"Texto"_qs, QString(), u"Relatorio"_qs);
    qunsetenv("FAUNORA_SMTP_TIMEOUT");
    EXPECT_FALSE(result.ok);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_GE(clock.elapsed(), 1500);
}

// A server that takes the whole mail and never answers its end may deliver it: the window sends it once,
// by itself, its status line says it may have gone, and its caller is told so (uncertain).
TEST_F(MailTest, AMailTheServerHadWholeWithoutAnsweringMayHaveGone)
{
    SmtpPeer swallowing(SmtpPeerEnd::Swallow);
    ASSERT_TRUE(swallowing.isRunning()) << swallowing.startError().toStdString();
    pointMailAccountAt(swallowing);
    qputenv("FAUNORA_SMTP_TIMEOUT", "2");
    handOverMail(u"a@b.test"_qs, u"Seu cupom"_qs, u"FID-1"_qs, QString(), u"Loja"_qs);
    EnviaEmailChamada w;
    w.show();
    const bool ended = QTest::qWaitFor([&] { return !w.isVisible(); }, 10000);
    qunsetenv("FAUNORA_SMTP_TIMEOUT");
    ASSERT_TRUE(ended);
    EXPECT_FALSE(w.outcome().ok);
    EXPECT_TRUE(w.outcome().uncertain);
    EXPECT_EQ(mailNotSentWords(w.outcome()), u"não confirmado"_qs);
    EXPECT_EQ(child<QLabel>(&w, "Label2")->text(), w.outcome().reason);
    EXPECT_TRUE(w.outcome().reason.endsWith(u"ela pode ter sido entregue"_qs)) << w.outcome().reason.toStdString();
    EXPECT_EQ(swallowing.messages().size(), 1);
    EXPECT_EQ(mailNotSentWords(SendResult::failure(u"recusado"_qs)), u"não enviado"_qs);
}

// One press, one mail: once a send has started the window sends no more, whatever is pressed and
// whatever the outcome; only a refusal may be tried again, by a press made after it shows. Driven
// against a server that answers the end of a message late, with clicks that wait in the queue while
// the window's synchronous send runs, as the window system keeps them.
class MailPressTest : public MailTest {
protected:
    static constexpr int kSlowAnswerMs = 2000;

    void SetUp() override
    {
        MailTest::SetUp();
        ASSERT_TRUE(slow.isRunning()) << slow.startError().toStdString();
        pointMailAccountAt(slow);
        handOverMail(u"gerente@faunora.test"_qs, u"Relatorio AK"_qs, u"Segue o relatorio."_qs, QString(), u"Relatorio"_qs);
    }
    void TearDown() override
    {
        qunsetenv("FAUNORA_SMTP_TIMEOUT");
        MailTest::TearDown();
    }
    // Runs the window until it closes by itself (a second after its outcome).
    static bool runUntilClosed(EnviaEmailChamada& w) { return QTest::qWaitFor([&] { return !w.isVisible(); }, 20000); }
    static QPushButton* send(EnviaEmailChamada& w) { return child<QPushButton>(&w, "cmdSend"); }
    static QString status(EnviaEmailChamada& w) { return child<QLabel>(&w, "Label2")->text(); }

    SmtpPeer slow{SmtpPeerEnd::Answer, kSlowAnswerMs};
};

TEST_F(MailPressTest, ADoubleClickOnSendSendsOnce)
{
    EnviaEmailChamada w;
    w.show();
    QueuedClicks(send(w), 2).post(); // the second half waits while the first one's send runs
    ASSERT_TRUE(runUntilClosed(w));
    EXPECT_TRUE(w.outcome().ok) << w.outcome().reason.toStdString();
    EXPECT_EQ(slow.messages().size(), 1);
}

// The window's own send (a second after it opens) waits on the server; a click on the grey Send
// meanwhile is kept by the window system and reaches the window only when the send has returned.
TEST_F(MailPressTest, AClickWhileTheWindowsOwnSendWaitsSendsNothing)
{
    EnviaEmailChamada w;
    w.show();
    QueuedClicks click(send(w));
    bool clickedWhileSending = false;
    std::thread person([&] {
        // The server has the whole message and keeps its answer: the send is under way.
        clickedWhileSending = slow.waitForMessages(1, 10000);
        if (clickedWhileSending)
            click.post();
    });
    const bool closed = runUntilClosed(w);
    person.join();
    ASSERT_TRUE(closed);
    EXPECT_TRUE(clickedWhileSending);
    EXPECT_EQ(status(w), u"Message sent!"_qs);
    EXPECT_EQ(slow.messages().size(), 1);
}

// Esc typed, or the close box pressed, while the window's own send waits on the server came before the
// outcome showed: shown as EnviaEmail shows it, the window shows "Message sent!" and stays open for its
// second, then closes by itself; the mail goes once.
TEST_F(MailPressTest, EscOrTheCloseBoxWhileTheSendWaitsLeavesTheOutcomeInSight)
{
    const struct {
        const char* what;
        std::function<void(QWindow*)> ask;
    } cases[] = {
        {"Esc",
         [](QWindow* window) {
             for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                 QCoreApplication::postEvent(window, new QKeyEvent(type, Qt::Key_Escape, Qt::NoModifier));
         }},
        // The window system's close of the window, kept until the program's loop comes back.
        {"close box", [](QWindow* window) { QCoreApplication::postEvent(window, new QCloseEvent); }},
    };
    for (const auto& c : cases) {
        EnviaEmailChamada w;
        bool outcomeSeen = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            outcomeSeen = outcomeSeen || (w.isVisible() && status(w) == u"Message sent!"_qs);
        });
        watch.start(20);
        const int before = int(slow.messages().size());
        std::thread person([&] {
            if (slow.waitForMessages(before + 1, 10000))
                c.ask(w.windowHandle());
        });
        const SendResult sent = showMailWindow(w); // returns once the window has closed
        person.join();
        EXPECT_TRUE(sent.ok) << c.what << ": " << sent.reason.toStdString();
        EXPECT_TRUE(outcomeSeen) << c.what << " made before the outcome closed the window";
        EXPECT_EQ(w.result(), int(QDialog::Accepted)) << c.what << ": closed by its own second";
        EXPECT_EQ(slow.messages().size(), before + 1) << c.what;
    }
}

// In the second the window stays open after its outcome, Send does nothing: the mail went, or the
// server had it whole and may deliver it.
TEST_F(MailPressTest, AClickAfterTheOutcomeSendsNothing)
{
    SmtpPeer swallowing(SmtpPeerEnd::Swallow);
    ASSERT_TRUE(swallowing.isRunning()) << swallowing.startError().toStdString();
    const struct {
        const SmtpPeer* server;
        bool sent;
        const char* timeOut; // seconds; the swallowed end is given up after it
    } cases[] = {{&slow, true, "120"}, {&swallowing, false, "2"}};
    for (const auto& c : cases) {
        pointMailAccountAt(*c.server);
        qputenv("FAUNORA_SMTP_TIMEOUT", c.timeOut);
        EnviaEmailChamada w;
        w.show();
        clickAt(send(w)); // the person sends before the window's own second
        EXPECT_EQ(w.outcome().ok, c.sent);
        EXPECT_EQ(w.outcome().uncertain, !c.sent);
        EXPECT_EQ(status(w), c.sent ? u"Message sent!"_qs : w.outcome().reason);
        clickAt(send(w));
        EXPECT_FALSE(send(w)->isEnabled());
        ASSERT_TRUE(runUntilClosed(w));
        EXPECT_EQ(c.server->messages().size(), 1) << c.sent;
    }
}

// A send the server surely did not take (it never greeted: given up after the time-out, nothing sent)
// is shown; the second half of the double-click that started it is not a new press, the person's
// press after the refusal is: the mail goes once.
TEST_F(MailPressTest, ARefusedSendIsTriedAgainOnlyByAPressAfterTheRefusal)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    qputenv("FAUNORA_SMTP_PORT", QByteArray::number(silent.serverPort()));
    qputenv("FAUNORA_SMTP_TIMEOUT", "1");
    EnviaEmailChamada w;
    w.show();
    QueuedClicks(send(w), 2).post();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status(w) != u"Status"_qs; }, 10000));
    EXPECT_FALSE(w.outcome().ok);
    EXPECT_FALSE(w.outcome().uncertain);
    EXPECT_EQ(status(w), w.outcome().reason);
    EXPECT_TRUE(send(w)->isEnabled());

    qunsetenv("FAUNORA_SMTP_TIMEOUT");
    replaceTextIn(child<QLineEdit>(&w, "txtPort"), QString::number(slow.port()));
    clickAt(send(w));
    EXPECT_EQ(status(w).toStdString(), "Message sent!");
    ASSERT_TRUE(runUntilClosed(w));
    EXPECT_TRUE(w.outcome().ok);
    EXPECT_EQ(slow.messages().size(), 1);
    int attempts = 0;
    do {
        while (silent.hasPendingConnections()) {
            delete silent.nextPendingConnection();
            ++attempts;
        }
    } while (silent.waitForNewConnection(100));
    EXPECT_EQ(attempts, 1);
}

TEST_F(MailTest, UnattendedRunReturnsAtOnceOnABlankFieldOrAFailure)
{
    Parametro[20] = u"AUTO"_qs;
    QElapsedTimer timer;
    timer.start();
    SendResult result = EnviaEmail(u"a@b.test"_qs, u"Assunto"_qs, u"Texto"_qs, QString(), QString());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, u"Error: All fields are required!"_qs);
    EXPECT_LT(timer.elapsed(), 500);

    qputenv("FAUNORA_SMTP_PORT", QByteArray::number(test::closedLoopbackPort()));
    timer.restart();
    result = EnviaEmail(u"a@b.test"_qs, u"Assunto"_qs, u"Texto"_qs, QString(), u"Robo"_qs);
    EXPECT_FALSE(result.ok);
    EXPECT_LT(timer.elapsed(), 1900); // the send one second after opening, then no second wait

    // The window itself gives up at once too when a field is blanked before its send.
    Parametro[4] = u"Robo"_qs;
    EnviaEmailChamada w;
    w.show();
    w.findChild<QLineEdit*>(u"txtTo"_qs)->clear();
    w.findChild<QPushButton*>(u"cmdSend"_qs)->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), int(QDialog::Rejected));
}

} // namespace
