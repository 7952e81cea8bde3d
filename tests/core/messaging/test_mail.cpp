// Mail sending through the mail window and a real SMTP server on loopback.
#include "core/messaging/EnviaEmailChamada.h"
#include "core/messaging/Mail.h"
#include "core/ProcessContext.h"
#include "platform/ScreenRegistry.h"
#include "support/Controls.h"
#include "support/SmtpPeer.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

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
