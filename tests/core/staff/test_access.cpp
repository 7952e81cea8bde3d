/*
 * Checks what a password prompt leaves behind for its caller. VerificaAcesso opens a prompt,
 * PromptScript types the answer through the screen hook, and the outcome lands in the process-wide
 * Acesso array: slot 0 the code asked for, 1 granted or not, 2 the message, 3 the member's label,
 * 4 the member's number. These slots outlive a call, so several tests fill them with old values
 * first. askAccess goes one step further and shows the refusal in a message box. A script must
 * exist before the call whose prompt it answers.
 */
#include "StaffTestSupport.h"

#include "platform/FormHelpers.h"
#include "core/staff/VerificaAcesso.h"
#include "platform/MsgBox.h"

#include <QDialog>
#include <QScreen>
#include <QWindow>

using namespace faunora;
using namespace faunora::test;

namespace {

class AccessTest : public StaffFileTest {
protected:
    // The base SetUp comes first: it sets the cheap hash cost before any password is hashed here.
    // The sets hold positions of ACESSOS columns, so 27 and 45 are the flags switched on.
    void SetUp() override
    {
        StaffFileTest::SetUp();
        const std::set<int> flags27{27, 45};
        addMember(5, "ANA SILVA", "abc1", "T", &flags27);
        addMember(1234, "BRUNO", "x'y9\"", "T", &kNoFlags);
        // F gives member 10 with the password inFx, A 11, S 12, D 13 and P 14. Their flags are on,
        // so a refusal for code 27 can come only from the status.
        for (const char* status : {"F", "A", "S", "D", "P"})
            addMember(10 + QString("FASDP").indexOf(status), QString("INATIVO ") + status, QString("in%1x").arg(status),
                      status, &flags27);
        // A null set leaves out the ACESSOS row itself, unlike BRUNO, who has a row with its flags
        // off.
        addMember(20, "SEM ACESSOS", "semr", "T", nullptr);
        addMember(21, "SEM SENHA", "", "T", &flags27);
        // An older file's two working members with one password, and a dismissed one sharing ANA's.
        addMember(30, "CAIO", "dup1", "T", &flags27);
        addMember(31, "DANI", "dup1", "T", &kNoFlags);
        addMember(32, "EX ANA", "abc1", "D", &flags27);
    }
};

// An invalid user means slot 4 must end up empty, as after Esc, while 0 means a number was written
// but no member was identified. Both read as 0 through toInt, so the test compares isValid too.
struct PromptCase {
    const char* what;
    int code;
    QString typed;
    bool granted;
    QString message;
    QString label;
    QVariant user;
    QString caption;
};

} // namespace

TEST_F(AccessTest, PromptAnswersEveryKindOfAttempt)
{
    // Esc and an empty box give the label 000; a password that identifies nobody gives a bare
    // dash. Code 0 checks no flag, so BRUNO passes, but the member still needs an ACESSOS row.
    const PromptCase cases[] = {
        {"Esc", 27, "<ESC>", false, "ACESSO NEGADO", "000", QVariant(), "EDITAR CADASTRO DE FUNCIONARIO"},
        {"Enter on empty box, even though a member has no password", 0, "", false, "ACESSO NEGADO", "000", QVariant(),
         "IDENTIFICACAO"},
        {"wrong password", 27, "zzzz", false, "SENHA INCORRETA", " - ", 0, "EDITAR CADASTRO DE FUNCIONARIO"},
        {"flag on", 27, "abc1", true, "ACESSO LIBERADO", "005 - ANA SILVA", 5, "EDITAR CADASTRO DE FUNCIONARIO"},
        {"other letter case", 45, "ABC1", true, "ACESSO LIBERADO", "005 - ANA SILVA", 5, "ACESSO CONTAGEM"},
        {"flag off names the member who tried", 26, "abc1", false, "ACESSO NEGADO - RESTR.26", "005 - ANA SILVA", 5,
         "VISUALIZAR CADASTRO DE FUNCIONARIO"},
        {"code 0 with every flag off; quotes in the password", 0, "X'Y9\"", true, "ACESSO LIBERADO", "1234 - BRUNO",
         1234, "IDENTIFICACAO"},
        {"code 27 with every flag off", 27, "x'y9\"", false, "ACESSO NEGADO - RESTR.27", "1234 - BRUNO", 1234,
         "EDITAR CADASTRO DE FUNCIONARIO"},
        {"on holiday", 27, "inFx", false, "SENHA INCORRETA", " - ", 0, "EDITAR CADASTRO DE FUNCIONARIO"},
        {"medical leave", 0, "inAx", false, "SENHA INCORRETA", " - ", 0, "IDENTIFICACAO"},
        {"suspended", 0, "inSx", false, "SENHA INCORRETA", " - ", 0, "IDENTIFICACAO"},
        {"dismissed", 0, "inDx", false, "SENHA INCORRETA", " - ", 0, "IDENTIFICACAO"},
        {"resigned", 0, "inPx", false, "SENHA INCORRETA", " - ", 0, "IDENTIFICACAO"},
        {"no ACESSOS row names the member who tried", 0, "SEMR", false, "NÃO FOI DEFINIDO ACESSOS PARA ESSE FUNCIONARIO",
         "020 - SEM ACESSOS", 20, "IDENTIFICACAO"},
        {"SQL-looking password", 0, "' OR 1", false, "SENHA INCORRETA", " - ", 0, "IDENTIFICACAO"},
        {"two working members' password names nobody", 27, "Dup1", false,
         "ESTA SENHA PERTENCE A MAIS DE UM CADASTRO E NÃO IDENTIFICA NINGUÉM. PEÇA QUE ELA SEJA TROCADA NO CADASTRO.", " - ",
         0, "EDITAR CADASTRO DE FUNCIONARIO"},
    };
    for (const PromptCase& c : cases) {
        // A previous member is logged, so a slot that is not written would show.
        Acesso[3] = "999 - ANTERIOR";
        Acesso[4] = 999;
        Acesso[2] = "VELHA";
        PromptScript prompt({c.typed});
        EXPECT_EQ(VerificaAcesso(c.code), c.granted) << c.what;
        EXPECT_EQ(Acesso[0].toInt(), c.code) << c.what;
        EXPECT_EQ(Acesso[1].toBool(), c.granted) << c.what;
        EXPECT_EQ(Acesso[2].toString(), c.message) << c.what;
        EXPECT_EQ(Acesso[3].toString(), c.label) << c.what;
        EXPECT_EQ(Acesso[4].isValid(), c.user.isValid()) << c.what;
        EXPECT_EQ(Acesso[4].toInt(), c.user.toInt()) << c.what;
        EXPECT_EQ(prompt.captions, QStringList{c.caption}) << c.what;
    }
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

TEST_F(AccessTest, PromptWindowLimitsAndMasksThePassword)
{
    Acesso[0] = 46; // no caption
    PromptScript prompt;
    prompt.other = nullptr;
    // Takes the place of the hook PromptScript installed; the script's destructor still removes it
    // at the end of the test.
    setScreenShowHook([&](QWidget* w, bool) {
        auto* box = w->findChild<QLineEdit*>("Senha");
        EXPECT_EQ(w->windowTitle(), "Senha");
        EXPECT_EQ(w->findChild<QLabel*>("lblModulo")->text(), "");
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_EQ(typingLimit(box), 6);
        box->insert("abc1234");
        EXPECT_EQ(box->text(), "abc123");
        // windowHandle is null until the native window has been created, so the prompt is shown
        // before it is measured and closed.
        w->show(); // centred on the screen
        EXPECT_LE((w->geometry().center() - w->screen()->availableGeometry().center()).manhattanLength(), 8);
        // Closed by its close box without an answer: refused, and the refusal says so, whatever an
        // earlier login left.
        w->windowHandle()->close();
        return true;
    });
    Acesso[1] = true;
    Acesso[2] = "ACESSO LIBERADO";
    EXPECT_FALSE(askAccess(46));
    EXPECT_FALSE(Acesso[1].toBool());
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].title, "CONTROLE DE ACESSO");
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "ACESSO NEGADO");
}

TEST_F(AccessTest, ClinicCodesGoToTheClinicPromptByName)
{
    PromptScript prompt({"abc1"});
    // Not built yet: refused, with a message for the caller's box.
    EXPECT_FALSE(VerificaAcesso(905));
    // Clinic codes lose 900 on the way: 905 is stored as 5, and 917 as 17.
    EXPECT_EQ(Acesso[0].toInt(), 5);
    EXPECT_EQ(Acesso[2].toString(), "ACESSO NEGADO");
    EXPECT_TRUE(prompt.captions.isEmpty());

    registerScreen("Vet_Senha", [](QWidget* parent) {
        auto* d = new QDialog(parent);
        d->setObjectName("Vet_Senha");
        return d;
    });
    // A plain QDialog does not inherit faunora::Senha, so PromptScript passes it on to this
    // function. It accepts both times but grants only 17, so 905 is refused by slot 1, not by the
    // dialog's result.
    prompt.other = [](QWidget* w, bool modal) {
        EXPECT_TRUE(modal);
        EXPECT_EQ(Acesso[1].toBool(), false);
        Acesso[1] = Acesso[0].toInt() == 17;
        static_cast<QDialog*>(w)->accept();
        return true;
    };
    EXPECT_TRUE(VerificaAcesso(917));
    EXPECT_EQ(prompt.shown, QStringList{"Vet_Senha"});
    EXPECT_FALSE(VerificaAcesso(905));
}

TEST_F(AccessTest, PendingMessagesAreOfferedOnlyWhenDueAndShownOnYes)
{
    // The clock stands at 1 March 2024, 10:30:15. Of the four messages only Reuniao amanha is
    // addressed to ANA, unread and already due; the others each fail one of these conditions.
    LocalDb db("PONTO_2008");
    const QString tomorrow = QDate(2024, 3, 2).toString(Qt::ISODate);
    db.execute("INSERT INTO MENSAGENS (COD_DESTINO, NOME_DESTINO, REMETENTE, MENSAGEM, DATA_ENVIO, LIDO) VALUES "
               "(5, 'ANA SILVA', 'GERENCIA', 'Reuniao amanha', '2024-03-01 08:00:00', 0),"
               "(5, 'ANA SILVA', 'GERENCIA', 'Ainda nao', ?, 0),"
               "(5, 'ANA SILVA', 'GERENCIA', 'Ja lida', '2024-02-01', 1),"
               "(1234, 'BRUNO', 'GERENCIA', 'Para outro', '2024-02-01', 0)",
               {tomorrow});
    {
        PromptScript prompt({"abc1"});
        ui.answerMsgBox(vbNo);
        EXPECT_TRUE(VerificaAcesso(0));
        ASSERT_EQ(ui.msgBoxes().size(), 1);
        EXPECT_EQ(ui.msgBoxes()[0].prompt, "VOCE TEM MENSAGENS PENDENTES, DESEJA LER AGORA?");
        EXPECT_EQ(ui.msgBoxes()[0].title, "MENSAGENS");
        // The low four bits hold the button set; the mask drops the icon and default-button flags.
        EXPECT_EQ(ui.msgBoxes()[0].buttons & 0xF, vbYesNo);
    }
    ui.clear();
    {
        // A refusal asks nothing.
        PromptScript prompt({"abc1"});
        EXPECT_FALSE(VerificaAcesso(26));
        EXPECT_TRUE(ui.msgBoxes().isEmpty());
    }
    {
        // One typed password for each call. The first call shows two boxes, the question and then
        // the message; reading marks it as read, so the count stays at 2 after the second.
        PromptScript prompt({"abc1", "abc1"});
        ui.answerMsgBox(vbYes);
        EXPECT_TRUE(VerificaAcesso(27));
        ASSERT_EQ(ui.msgBoxes().size(), 2);
        EXPECT_TRUE(ui.msgBoxes()[1].prompt.contains("Reuniao amanha"));
        EXPECT_FALSE(ui.msgBoxes()[1].prompt.contains("Ainda nao"));
        EXPECT_TRUE(VerificaAcesso(27)); // read now: no question
        EXPECT_EQ(ui.msgBoxes().size(), 2);
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM MENSAGENS WHERE LIDO = 0").toInt(), 2);
}

// Three digits is the least width, not a limit: 1234 keeps all four.
TEST(UserLabel, CodesAreZeroFilledToThreeDigits)
{
    EXPECT_EQ(userLabel(5, "ANA"), "005 - ANA");
    EXPECT_EQ(userLabel(42, "B"), "042 - B");
    EXPECT_EQ(userLabel(1234, "NOME"), "1234 - NOME");
}

TEST_F(AccessTest, RefusalIsShownUnderControleDeAcesso)
{
    // showAccessRefusal takes no argument and reads slot 2, so it must run before another check
    // overwrites the message.
    Acesso[2] = "ACESSO NEGADO - RESTR.27";
    showAccessRefusal();
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].title, "CONTROLE DE ACESSO");
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "ACESSO NEGADO - RESTR.27");
}

// The file lost its password key while its members hold passwords: ANA's password typed at the prompt
// grants nothing, and the person is told the staff file is damaged instead of "SENHA INCORRETA".
TEST_F(AccessTest, APromptOnAFileThatLostItsPasswordKeySaysTheFileIsDamaged)
{
    // The row goes after SetUp has stored the members' hashes, so passwords exist without their
    // key. The count at the end shows that the prompt did not put a new key in its place.
    LocalDb("PONTO_2008").execute("DELETE FROM CHAVE_SENHAS");
    PromptScript prompt({"abc1"});
    EXPECT_FALSE(VerificaAcesso(27));
    ASSERT_FALSE(ui.msgBoxes().isEmpty());
    EXPECT_TRUE(ui.lastPrompt().contains("O cadastro de senhas de PONTO_2008 está danificado")) << ui.lastPrompt().toStdString();
    EXPECT_FALSE(ui.lastPrompt().contains("SENHA INCORRETA"));
    EXPECT_EQ(LocalDb("PONTO_2008").scalar("SELECT COUNT(*) FROM CHAVE_SENHAS").toInt(), 0);
}
