/*
 * Drives the password window of member 5 and proves each result by logging in afterwards. SetUp
 * stores two members, puts ANA's code in the shared Acesso array and then builds the window; the
 * tests fill both boxes, confirm or leave, and ask VerificaAcesso which password works. That login
 * check writes to Acesso as well, so entries read from it belong to the latest attempt. The last
 * test adds a second computer that holds the file during the save.
 */
#include "OtherComputer.h"
#include "StaffTestSupport.h"
#include "support/RealEvents.h"

#include "core/staff/Func_Senha.h"
#include "core/staff/VerificaAcesso.h"

using namespace faunora;
using namespace faunora::test;

namespace {

class PasswordChangeTest : public StaffFileTest {
protected:
    void SetUp() override
    {
        StaffFileTest::SetUp();
        addMember(5, "ANA SILVA", "abc1");
        addMember(6, "BRUNO", "bru9");
        // Must come before the window is built: the tests expect it to open on this member, ANA.
        Acesso[4] = 5;
        screen = std::make_unique<Func_Senha>();
    }
    void type(const QString& a, const QString& b)
    {
        child<QLineEdit>(screen.get(), "txt_senha1")->setText(a);
        child<QLineEdit>(screen.get(), "txt_senha2")->setText(b);
    }
    bool logsIn(const QString& password)
    {
        PromptScript prompt({password});
        // The code is compared as well, because a password that opens another member's login must
        // not count as ANA's.
        return VerificaAcesso(0) && Acesso[4].toInt() == 5;
    }
    std::unique_ptr<Func_Senha> screen;
};

} // namespace

TEST_F(PasswordChangeTest, ShowsTheMemberAndRefusesBadPasswords)
{
    EXPECT_EQ(screen->windowTitle(), "TROCA DE SENHA");
    EXPECT_EQ(child<QLabel>(screen.get(), "Label1")->text(), "ANA SILVA");
    struct Case {
        QString a, b, message;
    } cases[] = {
        {"abc", "abc", "Senhas invalidas"},
        {"abcd", "abce", "Senhas invalidas"},
        {"", "", "Senhas invalidas"},
        {"BRU9", "BRU9", "Senha Invalida. Tente outra Senha."}, // another member's, other case
    };
    for (const Case& c : cases) {
        // Drops the previous case's message, so the count of one below belongs to this case.
        ui.clear();
        type(c.a, c.b);
        click(screen.get(), "cmd_confirma");
        ASSERT_EQ(ui.msgBoxes().size(), 1) << qPrintable(c.a);
        EXPECT_EQ(ui.msgBoxes()[0].prompt, c.message) << qPrintable(c.a);
        EXPECT_EQ(ui.msgBoxes()[0].title, "Senha");
    }
    EXPECT_TRUE(logsIn("abc1"));
    auto* box = child<QLineEdit>(screen.get(), "txt_senha1");
    box->setText("");
    box->insert("1234567");
    // insert() is bound by the box's length limit as typing is, so seven digits end as the first
    // six.
    EXPECT_EQ(box->text(), "123456");
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
}

TEST_F(PasswordChangeTest, NewPasswordReplacesTheOldOne)
{
    type("nova12", "nova12");
    click(screen.get(), "cmd_confirma");
    EXPECT_EQ(ui.lastPrompt(), "Senha alterada com sucesso");
    EXPECT_EQ(screen->result(), int(QDialog::Accepted));
    EXPECT_TRUE(logsIn("NOVA12"));
    EXPECT_FALSE(logsIn("abc1"));
    // Reads what the failed login just above left in Acesso; another login in between would
    // replace it.
    EXPECT_EQ(Acesso[2].toString(), "SENHA INCORRETA");
    // Nothing of the password is kept in clear.
    LocalDb db("PONTO_2008");
    // SQLite's LIKE ignores ASCII case, so a stored NOVA12 would be found too.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM FUNCIONARIOS WHERE SENHA LIKE '%nova%'").toInt(), 0);
}

TEST_F(PasswordChangeTest, EnterMovesOnAndEscClosesWithoutWriting)
{
    screen->show();
    auto* one = child<QLineEdit>(screen.get(), "txt_senha1");
    auto* two = child<QLineEdit>(screen.get(), "txt_senha2");
    one->setFocus();
    one->setText("zzzz");
    sendKey(one, Qt::Key_Return);
    EXPECT_EQ(screen->focusWidget(), two);
    two->setText("zzzz");
    sendKey(two, Qt::Key_Return);
    EXPECT_EQ(screen->focusWidget(), child<QWidget>(screen.get(), "cmd_confirma"));
    // Both boxes hold the same four letters here, so the old password still working shows that Esc
    // did not save them.
    sendKey(two, Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    EXPECT_TRUE(logsIn("abc1"));
}

TEST_F(PasswordChangeTest, EnterOnConfirmaPressesIt)
{
    screen->show();
    auto* one = child<QLineEdit>(screen.get(), "txt_senha1");
    auto* two = child<QLineEdit>(screen.get(), "txt_senha2");
    one->setFocus();
    one->setText("nova12");
    sendKey(one, Qt::Key_Return);
    two->setText("nova12");
    sendKey(two, Qt::Key_Return);
    // Sent to whatever has the focus, so this works only if Enter in the second box moved on to
    // the button.
    sendKey(screen->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ui.lastPrompt(), "Senha alterada com sucesso");
    EXPECT_TRUE(logsIn("nova12"));
}

// BRUNO's computer is saving "nova12" as his password, and holds the file, when ANA confirms the same
// one on hers: her save waits for his and is refused, so the password logs in as BRUNO only.
TEST_F(PasswordChangeTest, TwoComputersSavingOnePasswordAtOnce)
{
    screen->show();
    auto* one = child<QLineEdit>(screen.get(), "txt_senha1");
    one->setFocus();
    typeKeys(one, "nova12");
    pressEnter(one);
    typeKeys(child<QLineEdit>(screen.get(), "txt_senha2"), "nova12");
    OtherComputer bruno;
    // The hash is made from the upper-case form, and it still collides with the "nova12" typed on
    // the screen.
    bruno.hold("PONTO_2008", {{"UPDATE FUNCIONARIOS SET SENHA = ? WHERE COD_FUNC = 6", {passwordHash("PONTO_2008", "NOVA12")}}});
    clickAt(child<QWidget>(screen.get(), "cmd_confirma"));
    bruno.finish();
    EXPECT_EQ(ui.prompts(), QStringList{"Senha Invalida. Tente outra Senha."});
    EXPECT_TRUE(screen->isVisible());
    PromptScript prompt({"nova12"});
    EXPECT_TRUE(VerificaAcesso(0));
    // VerificaAcesso is called directly above because logsIn() accepts code 5 only, and BRUNO is
    // 6.
    EXPECT_EQ(Acesso[4].toInt(), 6);
    EXPECT_TRUE(logsIn("abc1"));
}
