// The welcome mail of a loyalty sign-up: a window that is only a title bar, sends the coupon code by
// itself from this store's name, and closes in any case, a blank field included, leaving a line in
// the run log when the mail did not go.
#include "customer_flow_fixture.h"
#include "kiosk/TOTEM_EnviaEmail.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace faunora;
using namespace faunora::test;

namespace {

class WelcomeMail_ : public CustomerFlowTest {
protected:
    void SetUp() override
    {
        CustomerFlowTest::SetUp();
        if (IsSkipped())
            return;
        Parametro[0] = QStringLiteral("maria@exemplo.com");
        Parametro[1] = QStringLiteral("RACAO CAES 15KG"); // what the price display left there
        Parametro[4] = QStringLiteral("FID-7");
        qputenv("FAUNORA_SITE_ADDRESS", "www.exemplo.test");
    }
    void TearDown() override
    {
        qunsetenv("FAUNORA_SITE_ADDRESS");
        CustomerFlowTest::TearDown();
    }
    // Shows the window with its one-second waits shortened, until it closes by itself.
    static bool runsToItsEnd(TOTEM_EnviaEmail& window)
    {
        for (QTimer* t : window.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
            EXPECT_EQ(t->interval(), 1000) << t->objectName().toStdString();
            t->setInterval(10);
        }
        window.show();
        return QTest::qWaitFor([&] { return window.isHidden(); }, 5000);
    }
};

TEST_F(WelcomeMail_, ATitleBarMailsTheCodeFromThisStoresName)
{
    SmtpPeer smtp;
    ASSERT_TRUE(smtp.isRunning()) << smtp.startError().toStdString();
    pointMailAccountAt(smtp);
    TOTEM_EnviaEmail window;
    EXPECT_EQ(window.windowTitle(), "Atualizando Dados");
    EXPECT_EQ(window.size(), QSize(132, 2));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(child<QLineEdit>(&window, "txtFromName")->text(), "Faunora - LOJA5");
    EXPECT_EQ(child<QLineEdit>(&window, "txtPassword")->echoMode(), QLineEdit::Password);
    ASSERT_TRUE(runsToItsEnd(window));
    EXPECT_TRUE(window.outcome().ok) << window.outcome().reason.toStdString();

    ASSERT_TRUE(smtp.waitForMessages(1, 5000));
    const ReceivedMail mail = smtp.messages().value(0);
    EXPECT_EQ(mail.rcptTos, QStringList{"maria@exemplo.com"});
    EXPECT_TRUE(mail.content.contains("Subject: Fidelidade Faunora - Cupom Desconto"));
    EXPECT_TRUE(mail.content.contains("From: Faunora - LOJA5 <")) << mail.content.left(300).toStdString();
    EXPECT_EQ(mailText(mail).split("\r\n"),
              QStringList({"<<Não Responda esse email>>", "", "Bem Vindo ao programa fidelidade ",
                           "Use o código FID-7 para ativar seu desconto Fidelidade", "", "www.exemplo.test", ""})); // six lines, each ended
    EXPECT_TRUE(runLog().isEmpty()) << runLog().toStdString();
}

TEST_F(WelcomeMail_, ABlankFieldOrAServerThatIsDownClosesItAndIsLogged)
{
    struct Case {
        const char* setting;
        QByteArray value;
        const char* reason;
    };
    const Case cases[] = {
        {"FAUNORA_SMTP_SERVER", "   ", "Error: All fields are required!"},
        {"FAUNORA_SMTP_PORT", QByteArray::number(closedLoopbackPort()), "o servidor de e-mail não respondeu"},
    };
    for (const Case& c : cases) {
        qputenv("FAUNORA_SMTP_SERVER", "127.0.0.1");
        qputenv(c.setting, c.value);
        TOTEM_EnviaEmail window;
        EXPECT_TRUE(runsToItsEnd(window)) << c.setting;
        EXPECT_FALSE(window.outcome().ok);
        EXPECT_TRUE(runLog().contains("E-mail de boas-vindas para maria@exemplo.com não enviado: " + QString::fromUtf8(c.reason)))
            << runLog().toStdString();
        clearMailAccountSettings();
    }
}

} // namespace
