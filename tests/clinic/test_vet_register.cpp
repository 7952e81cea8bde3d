// The clinic staff register and the rights panel.
#include "ClinicTestSupport.h"
#include "core/staff/OtherComputer.h"

#include "clinic/ClinicFiles.h"
#include "clinic/Vet_Cadastro.h"
#include "clinic/VetRegister.h"
#include "core/screens/RefusedInput.h"
#include "core/staff/VerificaAcesso.h"
#include "platform/FormHelpers.h"
#include "platform/RecordSet.h"
#include "support/RealEvents.h"

#include <QCheckBox>
#include <QProcess>

using namespace faunora;
using namespace faunora::test;

namespace {

class VetRegisterTest : public ClinicFileTest {
protected:
    void SetUp() override
    {
        ClinicFileTest::SetUp();
        addVet(1, "GERAL", "g1", &kEveryClinicRight);
        addVet(2, "SEMDIREITO", "s2", &kNoFlags);
        addVet(4, "INATIVO", "in4", &kNoFlags, "N");
    }
    void open() { screen = std::make_unique<Vet_Cadastro>(); }
    QLineEdit* box(int n) { return child<QLineEdit>(screen.get(), QString("txt_VET(%1)").arg(n)); }
    void as(const char* button, const QString& password = "g1")
    {
        PromptScript prompt({password});
        click(screen.get(), button);
    }
    // The register open and in front; a button clicked with the mouse, after the prompt `password`
    // when it asks for one.
    void openInFront()
    {
        open();
        screen->show();
        QApplication::setActiveWindow(screen.get());
    }
    void press(const char* button, const QString& password = QString())
    {
        PromptScript prompt(password.isEmpty() ? QStringList{} : QStringList{password});
        clickAt(child<QWidget>(screen.get(), button));
    }
    std::unique_ptr<Vet_Cadastro> screen;
};

} // namespace

TEST_F(VetRegisterTest, NewMemberGetsTheNextCodeAndAHashedPassword)
{
    open();
    EXPECT_EQ(box(0)->text(), "1");
    EXPECT_EQ(box(2)->text(), ""); // never shown
    as("cmdNOVO");
    EXPECT_EQ(box(0)->text(), "5");
    EXPECT_EQ(box(3)->text(), "S");
    EXPECT_EQ(box(6)->text(), "01/03/2024");
    EXPECT_TRUE(box(0)->isReadOnly());
    EXPECT_TRUE(box(6)->isReadOnly());
    EXPECT_FALSE(child<QWidget>(screen.get(), "cmdACESSOS")->isEnabled());
    box(1)->setText("NOVA VET");
    box(4)->setText("NOVA");
    box(2)->setText("G1"); // another member's password, in another case
    click(screen.get(), "cmdSALVAR");
    EXPECT_EQ(ui.lastPrompt(), "Senha já utilizada por outro membro da clínica. Digite outra senha.");
    EXPECT_EQ(count("CADASTRO_97", "CADASTRO_VET"), 3);
    box(2)->setText("in4"); // an inactive member's too
    click(screen.get(), "cmdSALVAR");
    EXPECT_EQ(count("CADASTRO_97", "CADASTRO_VET"), 3);
    box(2)->setText("nv5");
    click(screen.get(), "cmdSALVAR");
    EXPECT_EQ(box(0)->text(), "5");
    EXPECT_EQ(box(1)->text(), "NOVA VET");
    EXPECT_EQ(scalar("CADASTRO_97", "SELECT SENHA FROM CADASTRO_VET WHERE CODIGO = 5").toString(), clinicPasswordHash("NV5"));

    // A new member has no rights row until "ACESSOS": the prompt refuses even 900.
    PromptScript prompt({"nv5"});
    EXPECT_FALSE(VerificaAcesso(900));
    EXPECT_EQ(Acesso[2].toString(), QString("NÃO FOI DEFINIDO ACESSOS PARA ESSE FUNCIONARIO"));
}

TEST_F(VetRegisterTest, EditKeepsThePasswordUnlessOneIsTyped)
{
    open();
    const QString before = scalar("CADASTRO_97", "SELECT SENHA FROM CADASTRO_VET WHERE CODIGO = 1").toString();
    as("cmdEDITAR");
    EXPECT_EQ(box(2)->text(), "");
    box(5)->setText("CRMV-SP 999");
    click(screen.get(), "cmdSALVAR");
    EXPECT_EQ(scalar("CADASTRO_97", "SELECT SENHA || '|' || CRMV FROM CADASTRO_VET WHERE CODIGO = 1").toString(),
              before + "|CRMV-SP 999");
    as("cmdEDITAR");
    box(2)->setText("g1"); // its own password again is no duplicate
    click(screen.get(), "cmdSALVAR");
    EXPECT_FALSE(child<QWidget>(screen.get(), "cmdSALVAR")->isEnabled());
    as("cmdEDITAR");
    box(1)->setText("MUDOU");
    click(screen.get(), "cmdNEXT"); // moving drops the pending change
    EXPECT_EQ(scalar("CADASTRO_97", "SELECT NOME FROM CADASTRO_VET WHERE CODIGO = 1").toString(), "DR GERAL");
    EXPECT_EQ(box(0)->text(), "2");
    EXPECT_TRUE(box(1)->isReadOnly());
}

TEST_F(VetRegisterTest, RefusalsChangeNothing)
{
    open();
    for (const char* button : {"cmdNOVO", "cmdEDITAR", "cmdAPAGAR", "cmdACESSOS"}) {
        as(button, "s2");
        EXPECT_EQ(ui.msgBoxes().last().title, "CONTROLE DE ACESSO") << button;
        EXPECT_TRUE(box(1)->isReadOnly()) << button;
        EXPECT_FALSE(screen->rightsShown()) << button;
    }
    EXPECT_EQ(count("CADASTRO_97", "CADASTRO_VET"), 3);
}

TEST_F(VetRegisterTest, RightsRowMadeByAccessesAndDeletedWithTheMember)
{
    open();
    click(screen.get(), "cmdLAST");
    EXPECT_EQ(box(0)->text(), "4");
    exec("CADASTRO_97", "DELETE FROM ACESSOS WHERE COD_FUNC = 4");
    as("cmdACESSOS");
    EXPECT_TRUE(screen->rightsShown());
    EXPECT_EQ(screen->width(), twips(10200));
    EXPECT_EQ(count("CADASTRO_97", "ACESSOS", "COD_FUNC = 4"), 1);
    for (const char* name : {"cmdNOVO", "cmdSALVAR", "cmdFIRST", "cmdLAST", "cmdPESQNome"})
        EXPECT_FALSE(child<QWidget>(screen.get(), name)->isEnabled()) << name;
    child<QCheckBox>(screen.get(), "CHK(10)")->setChecked(true);
    child<QCheckBox>(screen.get(), "CHK(17)")->setChecked(true);
    click(screen.get(), "cmdSALVAR_ACESSOS");
    EXPECT_FALSE(screen->rightsShown());
    EXPECT_EQ(screen->width(), twips(7200));
    ClinicRights expected{};
    expected[9] = expected[16] = true;
    EXPECT_EQ(loadClinicRights(4), expected);

    // Rights of a member deleted on another computer meanwhile are not reported as saved.
    as("cmdACESSOS");
    exec("CADASTRO_97", "DELETE FROM ACESSOS WHERE COD_FUNC = 4");
    ui.clear();
    click(screen.get(), "cmdSALVAR_ACESSOS");
    EXPECT_EQ(ui.lastPrompt(), "Os acessos não foram gravados: este membro não está mais cadastrado.");
    EXPECT_TRUE(screen->rightsShown());
    EXPECT_EQ(count("CADASTRO_97", "ACESSOS", "COD_FUNC = 4"), 0);
    click(screen.get(), "cmdCANCELAR_ACESSOS");

    // Deleting the highest member takes the rights row along; the code comes back without rights.
    ui.answerMsgBox(vbNo);
    as("cmdAPAGAR");
    EXPECT_EQ(count("CADASTRO_97", "CADASTRO_VET"), 3);
    ui.answerMsgBox(vbYes);
    as("cmdAPAGAR");
    EXPECT_EQ(ui.msgBoxes().last().prompt, "CONFIRMA EXCLUSÃO DO REGISTRO");
    EXPECT_EQ(count("CADASTRO_97", "CADASTRO_VET"), 2);
    EXPECT_EQ(count("CADASTRO_97", "ACESSOS", "COD_FUNC = 4"), 0);
    EXPECT_EQ(box(0)->text(), "1");
    EXPECT_EQ(nextVetCode(), 3);
    exec("CADASTRO_97", "DELETE FROM CADASTRO_VET WHERE CODIGO = 2");
    EXPECT_EQ(nextVetCode(), 2);
    EXPECT_FALSE(loadClinicRights(4).has_value());
}

// Two clinic computers both showing code 5 for a new member: each save takes its code inside its
// own insert, so the second becomes 6 instead of failing on the key.
TEST_F(VetRegisterTest, TwoRegistersSavingANewMemberAtOnceGetTwoCodes)
{
    open();
    auto other = std::make_unique<Vet_Cadastro>();
    auto otherBox = [&](int n) { return child<QLineEdit>(other.get(), QString("txt_VET(%1)").arg(n)); };
    as("cmdNOVO");
    {
        PromptScript prompt({"g1"});
        click(other.get(), "cmdNOVO");
    }
    EXPECT_EQ(box(0)->text(), "5");
    EXPECT_EQ(otherBox(0)->text(), "5");
    box(1)->setText("PRIMEIRA");
    box(2)->setText("pr5");
    otherBox(1)->setText("SEGUNDA");
    otherBox(2)->setText("se6");
    click(screen.get(), "cmdSALVAR");
    click(other.get(), "cmdSALVAR");
    EXPECT_EQ(box(0)->text(), "5");
    EXPECT_EQ(otherBox(0)->text(), "6");
    EXPECT_EQ(otherBox(1)->text(), "SEGUNDA");
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    EXPECT_EQ(count("CADASTRO_97", "CADASTRO_VET", "CODIGO = 5 AND NOME = 'PRIMEIRA'"), 1);
}

TEST_F(VetRegisterTest, LastRecordAtBothEnds)
{
    open();
    click(screen.get(), "cmdPREVIOUS");
    EXPECT_EQ(ui.lastPrompt(), "Ultimo Registro");
    EXPECT_EQ(box(0)->text(), "1");
    EXPECT_FALSE(child<QWidget>(screen.get(), "cmdFIRST")->isEnabled());
    click(screen.get(), "cmdNEXT");
    click(screen.get(), "cmdNEXT");
    EXPECT_EQ(box(0)->text(), "4");
    ui.clear();
    click(screen.get(), "cmdNEXT");
    EXPECT_EQ(ui.lastPrompt(), "Ultimo Registro");
    EXPECT_EQ(box(0)->text(), "4");
    EXPECT_FALSE(child<QWidget>(screen.get(), "cmdLAST")->isEnabled());
}

TEST_F(VetRegisterTest, EmptyRegisterStartsAtOne)
{
    exec("CADASTRO_97", "DELETE FROM CADASTRO_VET");
    EXPECT_EQ(nextVetCode(), 1);
}

// Another clinic computer gives SEMDIREITO the password typed here, and holds the file, as this
// register saves a new member or GERAL with it: the save waits, is refused with nothing written, and
// the entry stays open with what was typed, to be saved with another password.
TEST_F(VetRegisterTest, APasswordSavedOnAnotherComputerMeanwhileIsRefusedAndTheEntryStaysOpen)
{
    const struct {
        const char* button;
        int code; // of the member saved
        const char* taken;
        const char* other;
    } cases[] = {{"cmdNOVO", 5, "pri1", "seg1"}, {"cmdEDITAR", 1, "pri2", "seg2"}};
    const auto holders = [](const char* password) {
        return LocalDb("CADASTRO_97").column("SELECT CODIGO FROM CADASTRO_VET WHERE SENHA = ?", {clinicPasswordHash(password)});
    };
    for (const auto& c : cases) {
        open(); // GERAL shown
        as(c.button);
        box(1)->setText("NOVO NOME");
        box(2)->setText(c.taken);
        OtherComputer other;
        other.hold("CADASTRO_97", {{"UPDATE CADASTRO_VET SET SENHA = ? WHERE CODIGO = 2", {clinicPasswordHash(c.taken)}}});
        ui.clear();
        click(screen.get(), "cmdSALVAR");
        other.finish();
        EXPECT_EQ(ui.prompts(), QStringList{vetPasswordInUseText()}) << c.button;
        EXPECT_FALSE(box(1)->isReadOnly()) << c.button;
        EXPECT_EQ(holders(c.taken), QStringList{"2"}) << c.button;
        EXPECT_EQ(count("CADASTRO_97", "CADASTRO_VET", "NOME = 'NOVO NOME'"), 0) << c.button;

        box(2)->setText(c.other);
        click(screen.get(), "cmdSALVAR");
        EXPECT_TRUE(box(1)->isReadOnly()) << c.button;
        EXPECT_EQ(box(0)->text(), QString::number(c.code)) << c.button;
        EXPECT_EQ(holders(c.other), QStringList{QString::number(c.code)}) << c.button;
        EXPECT_EQ(count("CADASTRO_97", "CADASTRO_VET", "CODIGO = ? AND NOME = 'NOVO NOME'", {c.code}), 1) << c.button;
        exec("CADASTRO_97", "UPDATE CADASTRO_VET SET NOME = 'FEITO' WHERE NOME = 'NOVO NOME'");
    }
}

// faunora-admin's add on one computer while another adds a member with the same password: the other's
// holds the file first, and this add is refused, writing nothing.
TEST_F(VetRegisterTest, TwoComputersAddingOnePasswordAtOnceAddOneMember)
{
    OtherComputer other;
    other.hold("CADASTRO_97", {{"INSERT INTO CADASTRO_VET (CODIGO, NOME, SENHA, ATIVO) VALUES (9, 'DO OUTRO', ?, 'S')",
                                {clinicPasswordHash("MESMA")}}});
    try {
        addVetWithEveryRight("HELENA DIAS", "mesma", "mesma");
        ADD_FAILURE() << "added";
    } catch (const RefusedInput& e) {
        EXPECT_EQ(e.text(), vetPasswordInUseText());
    }
    other.finish();
    EXPECT_EQ(count("CADASTRO_97", "CADASTRO_VET"), 4);
    EXPECT_EQ(count("CADASTRO_97", "ACESSOS", "COD_FUNC = 10"), 0);
}

// Register A shows RAFAEL, the highest code (5). On another computer RAFAEL is deleted through the
// register there, and faunora-admin adds BRUNO, who gets code 5 and every right. What A then saves or
// deletes of the member it shows lands nowhere: A is told and shows BRUNO, whose row and rights stay as
// added, and who logs in.
TEST_F(VetRegisterTest, AMemberReplacedUnderItsCodeIsNeverWrittenOver)
{
    const QString changed = "Este membro acabou de ser alterado ou excluído em outro computador. Nada foi gravado.";
    const auto clickOn = [this](const char* name) { clickAt(child<QWidget>(screen.get(), name)); };
    const auto replaceRafael = [this] {
        onAnotherComputer([] {
            RecordSet there(kClinicRecords, "CADASTRO_VET");
            ASSERT_TRUE(there.findFirst("APELIDO", "RAFAEL"));
            deleteVetMember(there);
        });
        QProcess admin;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FAUNORA_HOME", folder.path());
        admin.setProcessEnvironment(env);
        admin.start(FAUNORA_ADMIN_EXECUTABLE, {"add-vet", "BRUNO LIMA"});
        admin.write("br7\nbr7\n");
        admin.closeWriteChannel();
        ASSERT_TRUE(admin.waitForFinished(60000));
        ASSERT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
    };
    const struct {
        const char* what;
        std::function<void()> before; // A's steps before the other computer's
        std::function<void()> after;  // A's steps after them
    } cases[] = {
        {"a phone saved",
         [&] {
             PromptScript prompt({"g1"});
             clickOn("cmdEDITAR");
         },
         [&] {
             replaceTextIn(box(7), "1133334444");
             clickOn("cmdSALVAR");
         }},
        {"the member deleted", [] {},
         [&] {
             ui.answerMsgBox(vbYes);
             PromptScript prompt({"g1"});
             clickOn("cmdAPAGAR");
         }},
        {"the rights saved",
         [&] {
             PromptScript prompt({"g1"});
             clickOn("cmdACESSOS");
             clickAt(child<QCheckBox>(screen.get(), "CHK(1)"));
         },
         [&] { clickOn("cmdSALVAR_ACESSOS"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("CADASTRO_97", "DELETE FROM CADASTRO_VET WHERE CODIGO >= 5");
        exec("CADASTRO_97", "DELETE FROM ACESSOS WHERE COD_FUNC >= 5");
        addVet(5, "RAFAEL", "rf5", &kNoFlags);
        open();
        screen->show();
        clickOn("cmdLAST");
        ASSERT_EQ(box(1)->text(), "DR RAFAEL");
        c.before();
        replaceRafael();
        const QString bruno = "5|BRUNO LIMA|" + clinicPasswordHash("BR7") + "|S|";
        const auto brunoNow = [] {
            return scalar("CADASTRO_97", "SELECT CODIGO || '|' || NOME || '|' || SENHA || '|' || ATIVO || '|' || "
                                         "IFNULL(FONE, '') FROM CADASTRO_VET WHERE CODIGO = 5")
                .toString();
        };
        ASSERT_EQ(brunoNow(), bruno);
        ui.clear();
        c.after();

        EXPECT_EQ(ui.lastPrompt(), changed);
        EXPECT_EQ(brunoNow(), bruno);
        EXPECT_EQ(count("CADASTRO_97", "CADASTRO_VET", "NOME = 'DR RAFAEL'"), 0) << "RAFAEL stays deleted";
        ClinicRights every;
        every.fill(true);
        EXPECT_EQ(loadClinicRights(5), every);
        EXPECT_EQ(box(0)->text(), "5");
        EXPECT_EQ(box(1)->text(), "BRUNO LIMA");
        EXPECT_TRUE(box(1)->isReadOnly());
        EXPECT_FALSE(screen->rightsShown());
        PromptScript prompt({"br7"});
        EXPECT_TRUE(VerificaAcesso(913));
        EXPECT_EQ(Acesso[3].toString(), "005 - BRUNO");
    }
}

// One computer, nothing racing, keys and clicks: a member saved with a password has its rights set at
// once, is edited with another password and deleted; likewise a member whose texts an older program
// stored (a Latin-1 name, a nickname with a byte-order mark in front), which keep their bytes when
// left alone. Nothing is called changed elsewhere.
TEST_F(VetRegisterTest, AMemberSavedWithAPasswordIsEditedAndDeletedAtOnce)
{
    const struct {
        const char* what;
        std::function<void()> before; // in the file, before the register opens
        std::function<void()> reach;  // on the register: shows the member, code 5
    } cases[] = {
        {"a new member", [] {},
         [this] {
             press("cmdNOVO", "g1");
             typeKeys(box(1), "NOVA VET");
             typeKeys(box(2), "nv5");
             press("cmdSALVAR");
         }},
        {"a member stored by an older program",
         [] {
             addVet(5, "RAFAEL", "rf5", &kNoFlags);
             exec("CADASTRO_97", "UPDATE CADASTRO_VET SET NOME = CAST(? AS TEXT), APELIDO = CAST(? AS TEXT) WHERE CODIGO = 5",
                  {QByteArray::fromHex("4A4F5345C9"), QByteArray::fromHex("EFBBBF4A4F5345")});
         },
         [this] { press("cmdLAST"); }},
    };
    const auto member = [] {
        return LocalDb("CADASTRO_97").column("SELECT hex(NOME) || ' ' || hex(APELIDO) || ' ' || CRMV || ' ' || (SENHA = ?) "
                                             "FROM CADASTRO_VET WHERE CODIGO = 5",
                                             {clinicPasswordHash("NV6")});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        openInFront();
        c.reach();
        ASSERT_EQ(box(0)->text(), "5");
        const QString nome = member().value(0).section(' ', 0, 1);

        press("cmdACESSOS", "g1");
        ASSERT_TRUE(screen->rightsShown());
        clickAt(child<QCheckBox>(screen.get(), "CHK(3)"));
        clickAt(child<QWidget>(screen.get(), "cmdSALVAR_ACESSOS"));
        ClinicRights third{};
        third[2] = true;
        EXPECT_EQ(loadClinicRights(5), third);

        press("cmdEDITAR", "g1");
        typeKeys(box(2), "nv6");
        box(5)->selectAll();
        typeKeys(box(5), "CRMV-SP 55");
        press("cmdSALVAR");
        EXPECT_EQ(member(), QStringList{nome + " CRMV-SP 55 1"});
        EXPECT_EQ(box(0)->text(), "5");

        ui.answerMsgBox(vbYes);
        press("cmdAPAGAR", "g1");
        EXPECT_EQ(member(), QStringList{});
        EXPECT_FALSE(loadClinicRights(5).has_value());
        EXPECT_EQ(ui.prompts(), QStringList{"CONFIRMA EXCLUSÃO DO REGISTRO"});
        ui.clear();
    }
}
