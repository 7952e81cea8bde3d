/*
 * Drives the staff register by its buttons, keys and boxes, and some of its rules directly, then
 * compares the boxes with the rows of FUNCIONARIOS. Each test starts from five known members. New
 * and edit first ask for the password of someone with flag 27, which a PromptScript answers, and
 * then open the boxes; a save either stores the row and locks them again or refuses and leaves
 * them open. Some tests have a second register or another computer write to the same staff file
 * meanwhile.
 */
#include "OtherComputer.h"
#include "StaffTestSupport.h"

#include "core/staff/Func_Cadastro.h"
#include "core/staff/StaffRules.h"
#include "core/staff/VerificaAcesso.h"
#include "support/RealEvents.h"

#include <QCheckBox>
#include <QPlainTextEdit>

using namespace faunora;
using namespace faunora::test;


namespace faunora {
void registerStaffScreens();
}

namespace {

class StaffRegisterTest : public StaffFileTest {
protected:
    void SetUp() override
    {
        StaffFileTest::SetUp();
        registerStaffScreens();
        // Decides whose staff the register lists when it opens, so it is set before a test calls
        // open().
        numLoja = 5;
        const std::set<int> manager{26, 27, 28, 30, 34, 38};
        // Code order is ZULMIRA, ANA, BETO, CARLOS, DORA, while name order puts ZULMIRA last, so a
        // walk through the list shows which order it is in. Only ZULMIRA has flags. ANA (F) cannot
        // log in; CARLOS (T) can, but is refused for want of a flag.
        addMember(1, "ZULMIRA GERENTE", "ger1", "T", &manager, "5");
        addMember(2, "ANA", "ana1", "F", &kNoFlags, "5");
        addMember(3, "BETO", "bet1", "D", &kNoFlags, "5");   // dismissed: not listed at first
        addMember(4, "CARLOS", "car1", "T", &kNoFlags, "7"); // another store
        addMember(5, "DORA", "dor1", "S", &kNoFlags, "5");
    }
    void open() { screen = std::make_unique<Func_Cadastro>(); }
    // Finds a box by its number: 0 code, 1 name, 26 status, 27 password, 99 its confirmation, 29
    // store, 30 to 33 the dates.
    QLineEdit* box(int n) { return child<QLineEdit>(screen.get(), QString("txtFields(%1)").arg(n)); }
    QString shown() { return box(1)->text(); }
    // Lists the names from first to last by pressing cmdNEXT until it answers with a message, the
    // sign that there is no next row. It empties the recorded messages at each step and at the
    // end, so messages have to be checked before it is called. The register is left on the last
    // row.
    QStringList walk()
    {
        QStringList names;
        click(screen.get(), "cmdFIRST");
        names << shown();
        // Stops a register that never reports its end. It also caps the walk at 21 names: the
        // first plus 20 steps.
        for (int guard = 0; guard < 20; ++guard) {
            ui.clear();
            click(screen.get(), "cmdNEXT");
            if (!ui.msgBoxes().isEmpty())
                break;
            names << shown();
        }
        ui.clear();
        return names;
    }
    // Fills what a save requires, with the contract ends that 01/03/2024 gives: 45 days later
    // 15/04/2024, 90 days later 30/05/2024. It overwrites the name, so a test that wants its own
    // sets box 1 afterwards, and it leaves the password boxes alone.
    void fillValid()
    {
        box(1)->setText("NOVA PESSOA");
        box(26)->setText("T");
        box(29)->setText("5");
        box(30)->setText("01/03/2024");
        box(31)->setText("01/03/2024");
        box(32)->setText("15/04/2024");
        box(33)->setText("30/05/2024");
    }
    // The dates the save checks, on a member made without them.
    static void giveDates(int code)
    {
        LocalDb("PONTO_2008").execute("UPDATE FUNCIONARIOS SET DATA_REGISTRO = '2024-03-01', DATA_PRIMEIRO_DIA = "
                                      "'2024-03-01', FIM_1CONTRATO = '2024-04-15', FIM_2CONTRATO = '2024-05-30' "
                                      "WHERE COD_FUNC = ?",
                                      {code});
    }
    // The register open and in front, its buttons pressed with the mouse.
    void openInFront()
    {
        open();
        screen->show();
        // Without an active window Qt delivers no focus events, so the boxes would not notice
        // being entered or left.
        QApplication::setActiveWindow(screen.get());
    }
    void press(const char* button) { clickAt(child<QWidget>(screen.get(), button)); }
    std::unique_ptr<Func_Cadastro> screen;
};

} // namespace

TEST_F(StaffRegisterTest, SaveChecksInOrder)
{
    // The focus is the box number the check should point to, -1 for none. Bad or missing dates,
    // status and store are refused by the focus alone, with an empty message; the password and
    // salary refusals carry a text as well.
    struct Case {
        const char* what;
        std::function<void(StaffEntry&)> change;
        bool ok;
        int focus;
        QString message;
    };
    const Case cases[] = {
        {"valid, no password", [](StaffEntry&) {}, true, -1, ""},
        {"registration date", [](StaffEntry& e) { e.boxes[30] = "31/02/2024"; }, false, 30, ""},
        {"first day empty", [](StaffEntry& e) { e.boxes[31] = ""; }, false, 31, ""},
        {"first contract", [](StaffEntry& e) { e.boxes[32] = "abc"; }, false, 32, ""},
        {"second contract is a time", [](StaffEntry& e) { e.boxes[33] = "10:00"; }, false, 33, ""},
        {"status", [](StaffEntry& e) { e.boxes[26] = ""; }, false, 26, ""},
        {"store", [](StaffEntry& e) { e.boxes[29] = ""; }, false, 29, ""},
        {"confirmation differs", [](StaffEntry& e) { e.senha = "abcd"; e.confirmacao = "abce"; }, false, -1,
         "Verifique as senhas digitadas e tente novamente."},
        {"three characters", [](StaffEntry& e) { e.senha = e.confirmacao = "abc"; }, false, 27,
         "Senha Invalida. Tente outra Senha."},
        {"another member's, other case", [](StaffEntry& e) { e.senha = e.confirmacao = "GER1"; }, false, 27,
         "Senha Invalida. Tente outra Senha."},
        {"a dismissed member's too", [](StaffEntry& e) { e.senha = e.confirmacao = "Bet1"; }, false, 27,
         "Senha Invalida. Tente outra Senha."},
        {"new password", [](StaffEntry& e) { e.senha = e.confirmacao = "n'ova"; }, true, -1, ""},
        {"salary is no number", [](StaffEntry& e) { e.boxes[44] = "muito"; }, false, 44, "Valor invalido."},
        {"first failure wins", [](StaffEntry& e) { e.boxes[26] = ""; e.senha = "x"; }, false, 26, ""},
    };
    for (const Case& c : cases) {
        StaffEntry entry;
        // Three ways of writing a date pass here: day first, year first and with a two-digit year.
        // A case starts from this valid entry and changes it. The last one spoils two things, an
        // empty status and a password without its confirmation; the status is reported because it
        // is checked first.
        entry.boxes = {{1, "X"}, {26, "T"}, {29, "5"}, {30, "01/03/2024"}, {31, "2024-03-01"}, {32, "15/04/2024"},
                       {33, "30/05/24"}, {44, "1.234,56"}};
        c.change(entry);
        // Code 99 belongs to nobody, so each password in the file counts as another member's. With
        // code 1 below, GER1 is the member's own and passes.
        const SaveCheck check = checkStaffEntry(entry, 99);
        EXPECT_EQ(check.ok, c.ok) << c.what;
        EXPECT_EQ(check.focusBox, c.focus) << c.what;
        EXPECT_EQ(check.message, c.message) << c.what;
    }
    // A member may keep his own password.
    StaffEntry own;
    own.boxes = {{26, "T"}, {29, "5"}, {30, "01/03/2024"}, {31, "01/03/2024"}, {32, "01/03/2024"}, {33, "01/03/2024"}};
    own.senha = own.confirmacao = "GER1";
    EXPECT_TRUE(checkStaffEntry(own, 1).ok);
}

TEST_F(StaffRegisterTest, ContractEndsAndNewCodes)
{
    const ContractEnds ends = contractEnds(QDate(2024, 3, 1));
    EXPECT_EQ(shortDate(ends.first), "15/04/2024");
    EXPECT_EQ(shortDate(ends.second), "30/05/2024");
    LocalDb db("PONTO_2008");
    // With codes 1 to 17 taken the next is 18. Compared as texts, 9 would be the highest and the
    // answer 10, a code already in use.
    for (int code = 6; code <= 17; ++code)
        db.execute("INSERT INTO FUNCIONARIOS (COD_FUNC, NOME_FUNC, STATUS) VALUES (?, 'X', 'D')", {code});
    EXPECT_EQ(nextStaffCode(), 18);
}

TEST_F(StaffRegisterTest, OpensOnTheStoresCurrentStaffAndMoves)
{
    open();
    EXPECT_EQ(screen->windowTitle(), "CADASTRO DE FUNCIONÁRIO");
    EXPECT_EQ(walk(), QStringList({"ANA", "DORA", "ZULMIRA GERENTE"}));
    EXPECT_TRUE(box(1)->isReadOnly());
    EXPECT_EQ(box(27)->text(), ""); // never shows a password
    // ">" on the last member and "<" on the first.
    click(screen.get(), "cmdFIRST");
    click(screen.get(), "cmdLAST");
    EXPECT_FALSE(child<QAbstractButton>(screen.get(), "cmdNEXT")->isEnabled());
    EXPECT_TRUE(child<QAbstractButton>(screen.get(), "cmdPREVIOUS")->isEnabled());
    // A jump with cmdLAST switched cmdNEXT off. Here the end is reached by single steps, ANA,
    // DORA, ANA, and one press more brings the message and leaves ANA shown.
    click(screen.get(), "cmdFIRST");
    click(screen.get(), "cmdNEXT");
    click(screen.get(), "cmdPREVIOUS");
    click(screen.get(), "cmdPREVIOUS");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.lastPrompt(), "Ultimo Registro");
    EXPECT_EQ(ui.msgBoxes()[0].title, "Cadastro de Funcionario");
    EXPECT_EQ(shown(), "ANA");
    // Keys press the moving buttons.
    sendKey(box(1), Qt::Key_PageDown);
    EXPECT_EQ(shown(), "DORA");
    sendKey(box(1), Qt::Key_End);
    EXPECT_EQ(shown(), "ZULMIRA GERENTE");
    // Cleared: everyone of every store; checked again: current staff of every store.
    auto* check = child<QCheckBox>(screen.get(), "Check1");
    check->click();
    EXPECT_EQ(walk(), QStringList({"ANA", "BETO", "CARLOS", "DORA", "ZULMIRA GERENTE"}));
    // From here on the checked box filters by status only: the store limit of the first list does
    // not return, so CARLOS of store 7 stays.
    check->click();
    EXPECT_EQ(walk(), QStringList({"ANA", "CARLOS", "DORA", "ZULMIRA GERENTE"}));
}

TEST_F(StaffRegisterTest, FindsByCodeAndByName)
{
    open();
    ui.answerInputBox("5");
    click(screen.get(), "cmdPESQCod");
    EXPECT_EQ(shown(), "DORA");
    EXPECT_EQ(ui.inputBoxes()[0].title, "Pesquisa por  Codigo");
    ui.answerInputBox("4"); // not in this list
    click(screen.get(), "cmdPESQCod");
    EXPECT_EQ(ui.lastPrompt(), "Funcionario não encontrado");
    EXPECT_EQ(shown(), "DORA");
    ui.answerInputBox("x'");
    click(screen.get(), "cmdPESQCod");
    EXPECT_EQ(shown(), "DORA");
    ui.answerInputBox("zul");
    sendKey(box(1), Qt::Key_F10);
    EXPECT_EQ(shown(), "ZULMIRA GERENTE");
    ui.answerInputBox("");
    click(screen.get(), "cmdPESQNome");
    EXPECT_EQ(shown(), "ANA");
    ui.clear();
    // A quote and a wildcard sign have to be taken as plain characters: no name holds them, so the
    // search finds nobody and says so once.
    ui.answerInputBox("'%");
    click(screen.get(), "cmdPESQNome");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].title, "Pesquisa por  Nome");
}

TEST_F(StaffRegisterTest, NewMemberNeedsCode27AndIsSavedWithAHashedPassword)
{
    open();
    {
        PromptScript prompt({"ana1"}); // no flag 27
        click(screen.get(), "cmdNOVO");
        EXPECT_EQ(prompt.captions, QStringList{"EDITAR CADASTRO DE FUNCIONARIO"});
        EXPECT_EQ(ui.lastPrompt(), "SENHA INCORRETA"); // ANA is on holiday: cannot log in
        EXPECT_EQ(ui.msgBoxes().last().title, "CONTROLE DE ACESSO");
        EXPECT_TRUE(box(1)->isReadOnly());
    }
    PromptScript prompt({"GER1"});
    click(screen.get(), "cmdNOVO");
    EXPECT_EQ(box(0)->text(), "6");
    EXPECT_EQ(box(1)->text(), "");
    EXPECT_FALSE(box(1)->isReadOnly());
    EXPECT_TRUE(box(0)->isReadOnly());
    EXPECT_FALSE(child<QAbstractButton>(screen.get(), "cmdNEXT")->isEnabled());
    fillValid();
    box(27)->setText("nov1");
    box(99)->setText("nov1");
    child<QCheckBox>(screen.get(), "chkFields(28)")->setChecked(true);
    click(screen.get(), "cmdSALVAR");
    EXPECT_EQ(box(0)->text(), "6");
    EXPECT_EQ(shown(), "NOVA PESSOA");
    EXPECT_TRUE(box(1)->isReadOnly());
    LocalDb db("PONTO_2008");
    QSqlQuery q = db.query("SELECT NOME_FUNC, DATA_REGISTRO, REGISTRADO, SENHA, STATUS FROM FUNCIONARIOS WHERE COD_FUNC = 6");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), "2024-03-01");
    EXPECT_EQ(q.value(2).toInt(), 1);
    // The hash is of NOV1, not of nov1 as typed: passwords are hashed in capitals, which is why
    // GER1 could open this entry for a password set as ger1.
    EXPECT_EQ(q.value(3).toString(), passwordHash("PONTO_2008", "NOV1"));
    // After "&NOVO" the list is the whole table, in table order.
    EXPECT_EQ(walk(), QStringList({"ZULMIRA GERENTE", "ANA", "BETO", "CARLOS", "DORA", "NOVA PESSOA"}));
}

// Two registers (two store computers on one staff file) both showing code 6 for a new member: each
// save takes its code inside its own insert, so the second becomes 7 instead of failing on the key.
TEST_F(StaffRegisterTest, TwoRegistersSavingANewMemberAtOnceGetTwoCodes)
{
    open();
    auto other = std::make_unique<Func_Cadastro>();
    PromptScript prompt({"GER1", "GER1"});
    click(screen.get(), "cmdNOVO");
    click(other.get(), "cmdNOVO");
    auto otherBox = [&](int n) { return child<QLineEdit>(other.get(), QString("txtFields(%1)").arg(n)); };
    EXPECT_EQ(box(0)->text(), "6");
    // The code shown is only a forecast: the first entry is not in the table yet, so 6 is still
    // the next one for both.
    EXPECT_EQ(otherBox(0)->text(), "6");
    fillValid();
    box(27)->setText("pri1");
    box(99)->setText("pri1");
    // fillValid() and box() work on screen, so the two registers trade places while the second is
    // filled and change back afterwards. otherBox follows other, and during the swap it would
    // reach the first register.
    std::swap(screen, other);
    fillValid();
    box(1)->setText("SEGUNDA PESSOA");
    box(27)->setText("seg1");
    box(99)->setText("seg1");
    std::swap(screen, other);
    click(screen.get(), "cmdSALVAR");
    click(other.get(), "cmdSALVAR");
    EXPECT_EQ(box(0)->text(), "6");
    EXPECT_EQ(shown(), "NOVA PESSOA");
    EXPECT_EQ(otherBox(0)->text(), "7");
    EXPECT_EQ(otherBox(1)->text(), "SEGUNDA PESSOA");
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    LocalDb db("PONTO_2008");
    EXPECT_EQ(db.scalar("SELECT NOME_FUNC FROM FUNCIONARIOS WHERE COD_FUNC = 7").toString(), "SEGUNDA PESSOA");
}

TEST_F(StaffRegisterTest, CancelDropsNewAndEditedValues)
{
    open();
    PromptScript prompt({"ger1", "ger1"});
    click(screen.get(), "cmdNOVO");
    fillValid();
    click(screen.get(), "cmdCANCELAR");
    EXPECT_EQ(nextStaffCode(), 6);
    EXPECT_EQ(shown(), "ZULMIRA GERENTE"); // first of the whole table
    click(screen.get(), "cmdEDITAR");
    box(1)->setText("OUTRO");
    click(screen.get(), "cmdCANCELAR");
    EXPECT_EQ(shown(), "ZULMIRA GERENTE");
    EXPECT_TRUE(box(1)->isReadOnly());
    EXPECT_EQ(LocalDb("PONTO_2008").scalar("SELECT COUNT(*) FROM FUNCIONARIOS WHERE NOME_FUNC = 'OUTRO'").toInt(), 0);
}

TEST_F(StaffRegisterTest, EditAsksCode27AndKeepsThePasswordUnlessANewOneIsTyped)
{
    open(); // ANA shown
    {
        PromptScript prompt({"car1"}); // CARLOS has no flag 27
        click(screen.get(), "cmdEDITAR");
        EXPECT_EQ(prompt.captions, QStringList{"EDITAR CADASTRO DE FUNCIONARIO"});
        EXPECT_EQ(ui.lastPrompt(), "ACESSO NEGADO - RESTR.27");
        EXPECT_TRUE(box(1)->isReadOnly());
    }
    const QString before = LocalDb("PONTO_2008").scalar("SELECT SENHA FROM FUNCIONARIOS WHERE COD_FUNC = 2").toString();
    PromptScript prompt({"ger1", "ger1"});
    click(screen.get(), "cmdEDITAR");
    // The stored password is not shown. Boxes left empty mean that it stays as it is, which the
    // comparison with before confirms after the save.
    EXPECT_EQ(box(27)->text(), "");
    EXPECT_EQ(box(99)->text(), "");
    // While editing, the moving keys belong to the box: Home moves the cursor, not the list.
    box(1)->setCursorPosition(2);
    sendKey(box(1), Qt::Key_Home);
    EXPECT_EQ(box(1)->cursorPosition(), 0);
    EXPECT_EQ(shown(), "ANA");
    // ANA was made without dates, and the save would be refused for want of them. Her new name
    // comes after, since fillValid() writes its own.
    fillValid();
    box(1)->setText("ANA MARIA");
    click(screen.get(), "cmdSALVAR");
    LocalDb db("PONTO_2008");
    EXPECT_EQ(db.scalar("SELECT NOME_FUNC FROM FUNCIONARIOS WHERE COD_FUNC = 2").toString(), "ANA MARIA");
    EXPECT_EQ(db.scalar("SELECT SENHA FROM FUNCIONARIOS WHERE COD_FUNC = 2").toString(), before);
    EXPECT_EQ(shown(), "ANA MARIA");
    click(screen.get(), "cmdEDITAR");
    box(27)->setText("troc");
    box(99)->setText("troc");
    click(screen.get(), "cmdSALVAR");
    EXPECT_EQ(db.scalar("SELECT SENHA FROM FUNCIONARIOS WHERE COD_FUNC = 2").toString(), passwordHash("PONTO_2008", "TROC"));
}

TEST_F(StaffRegisterTest, SaveRefusalsKeepTheEntryOpen)
{
    open();
    PromptScript prompt({"ger1"});
    click(screen.get(), "cmdNOVO");
    fillValid();
    box(27)->setText("ger1");
    box(99)->setText("ger1");
    click(screen.get(), "cmdSALVAR");
    EXPECT_EQ(ui.lastPrompt(), "Senha Invalida. Tente outra Senha.");
    EXPECT_FALSE(box(1)->isReadOnly());
    // Box 27 still holds ger1, a taken password, yet the message changes: the confirmation is
    // compared before the password is looked up.
    box(99)->setText("x");
    click(screen.get(), "cmdSALVAR");
    EXPECT_EQ(ui.lastPrompt(), "Verifique as senhas digitadas e tente novamente.");
    EXPECT_EQ(nextStaffCode(), 6);
}

TEST_F(StaffRegisterTest, DateOfEmploymentFillsTheContractEndsAndHelpBoxesFollowTheFocus)
{
    open();
    screen->show();
    QApplication::setActiveWindow(screen.get());
    PromptScript prompt({"ger1"});
    click(screen.get(), "cmdNOVO");
    typeKeys(box(30), "01/03/2024");
    sendKey(box(30), Qt::Key_Tab);
    EXPECT_EQ(box(32)->text(), "15/04/2024");
    EXPECT_EQ(box(33)->text(), "30/05/2024");
    auto* status = child<QWidget>(screen.get(), "txtSTATUS");
    auto* lojas = child<QWidget>(screen.get(), "txtLOJAS");
    // A help text shows only while its box has the focus: 26 has txtSTATUS and 29 has txtLOJAS.
    // Moving to a box without one, such as chkFields(35), must hide the last one shown.
    box(26)->setFocus();
    EXPECT_TRUE(status->isVisible());
    EXPECT_FALSE(lojas->isVisible());
    box(29)->setFocus();
    EXPECT_FALSE(status->isVisible());
    EXPECT_TRUE(lojas->isVisible());
    EXPECT_EQ(box(29)->palette().color(QPalette::Base), QColor(255, 192, 192));
    child<QWidget>(screen.get(), "chkFields(35)")->setFocus();
    EXPECT_FALSE(lojas->isVisible());
    EXPECT_EQ(box(29)->palette().color(QPalette::Base), QColor(Qt::white));

    // The box of several lines turns light red too, where its text is; at rest as well.
    auto* plan = child<QPlainTextEdit>(screen.get(), "txtFields(39)");
    plan->setFocus();
    // A QPlainTextEdit paints its text in a separate viewport, so the palette of the box would
    // prove little; the middle pixel of the painted box is looked at instead. The viewport's
    // geometry is in the box's own coordinates, which are also those of the picture. The box has
    // to be empty, or a letter could lie under that pixel. From here on the name shown means this
    // image and hides the fixture's method.
    const QImage shown = plan->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(plan->viewport()->geometry().center())), QColor(255, 192, 192));
    box(1)->setFocus();
    EXPECT_EQ(QColor(plan->grab().toImage().pixel(plan->viewport()->geometry().center())), QColor(Qt::white));
    click(screen.get(), "cmdCANCELAR");
    plan->setFocus();
    EXPECT_TRUE(plan->hasFocus());
    EXPECT_EQ(QColor(plan->grab().toImage().pixel(plan->viewport()->geometry().center())), QColor(255, 192, 192));
}

TEST_F(StaffRegisterTest, FlagsOpenOnlyForASavedMemberAfterCode30)
{
    open();
    // Declared before prompt, whose handler writes into it by reference, so that it outlives the
    // handler.
    QStringList opened;
    PromptScript prompt({"ger1", "ger1"});
    prompt.other = [&](QWidget* w, bool) {
        opened << w->objectName() + ":" + w->findChild<QLineEdit*>("txtFields(0)")->text() + ":"
                + w->findChild<QLineEdit*>("txtFields(1)")->text();
        return true;
    };
    click(screen.get(), "cmdNOVO");
    click(screen.get(), "Command1");
    EXPECT_EQ(ui.lastPrompt(), "Salve o novo funcionario antes de definir os acessos.");
    // The unsaved member is noticed before a password is asked for, so the second answer is still
    // unused and serves the press after cmdCANCELAR.
    EXPECT_EQ(prompt.captions.size(), 1); // only the one of "&NOVO"
    click(screen.get(), "cmdCANCELAR");
    EXPECT_EQ(LocalDb("PONTO_2008").scalar("SELECT COUNT(*) FROM ACESSOS WHERE COD_FUNC = 6").toInt(), 0);
    click(screen.get(), "Command1");
    EXPECT_EQ(prompt.captions.last(), "EDITAR ACESSO DO FUNCIONARIO");
    EXPECT_EQ(opened, QStringList{"Func_Acessos:1:ZULMIRA GERENTE"});
}

TEST_F(StaffRegisterTest, HiddenButtonsHandOverTheMemberAfterTheirChecks)
{
    open(); // ANA (code 2) shown
    // The window is not shown in this test, so isVisible() would be false for everything in it;
    // isVisibleTo() tells whether the part would appear along with its window.
    EXPECT_FALSE(child<QWidget>(screen.get(), "CMD_OCORRENCIA")->isVisibleTo(screen.get()));
    EXPECT_FALSE(child<QWidget>(screen.get(), "Frame1")->isVisibleTo(screen.get()));
    PromptScript prompt({"ger1", "ana1", "ger1"});
    prompt.other = [](QWidget* w, bool) {
        EXPECT_EQ(w->objectName(), "Func_Ocorrencias");
        EXPECT_EQ(w->findChild<QLineEdit*>("txtFields(3)") != nullptr, true);
        return true;
    };
    // The button's own click() works on a hidden button, which no mouse could reach.
    child<QAbstractButton>(screen.get(), "CMD_OCORRENCIA")->click();
    // Parametro is how the member reaches the next screen: code in 0 and name in 1, while
    // cmd_ponto puts the code in 10.
    EXPECT_EQ(Parametro[0].toString(), "2");
    EXPECT_EQ(Parametro[1].toString(), "ANA");
    EXPECT_EQ(prompt.shown, QStringList({"Senha", "Func_Ocorrencias"}));
    auto* salary = child<QAbstractButton>(screen.get(), "CMD_SALARIO");
    salary->click(); // ANA cannot log in: refused
    EXPECT_FALSE(child<QWidget>(screen.get(), "Frame1")->isVisibleTo(screen.get()));
    salary->click();
    EXPECT_TRUE(child<QWidget>(screen.get(), "Frame1")->isVisibleTo(screen.get()));
    EXPECT_EQ(salary->text(), "OCULTAR SALARIO");
    salary->click(); // hiding asks nothing
    EXPECT_EQ(salary->text(), "MOSTRAR SALARIO");
    EXPECT_EQ(prompt.captions.size(), 3);
    child<QAbstractButton>(screen.get(), "cmd_ponto")->click();
    EXPECT_EQ(Parametro[10].toString(), "2");
}

// Values longer than their boxes' typing limits (an 11-digit mobile, a full time of day) are shown
// whole and saved back unchanged; typing past a limit is still refused.
TEST_F(StaffRegisterTest, StoredValuesLongerThanTheBoxesAreKeptWhole)
{
    LocalDb db("PONTO_2008");
    db.execute("INSERT INTO FUNCIONARIOS (COD_FUNC, NOME_FUNC, SENHA, STATUS, LOJA_REGISTRO, DATA_REGISTRO, "
               "DATA_PRIMEIRO_DIA, FIM_1CONTRATO, FIM_2CONTRATO) VALUES (6, 'AAA', NULL, 'T', '5', '2024-03-01', "
               "'2024-03-01', '2024-04-15', '2024-05-30')");
    QStringList longTexts;
    for (const StaffField& field : staffFields()) {
        // Status and store keep their values, because the register's list and its save depend on
        // them. Fields without a limit, or of another kind than text, have no typing limit to
        // overrun here.
        if (field.limit <= 0 || (field.kind != FieldKind::Text && field.kind != FieldKind::Lines) || field.box == 26
            || field.box == 29)
            continue;
        // The name begins with AAA so that this member stays first in the list, and at limit + 4
        // characters it is still too long; the other values are limit + 3 digits.
        const QString value = field.box == 1 ? "AAA " + QString(field.limit, 'N') : QString(field.limit + 3, '7');
        db.execute(QString("UPDATE FUNCIONARIOS SET %1 = ? WHERE COD_FUNC = 6").arg(field.column), {value});
        longTexts << field.column;
    }
    db.execute("UPDATE FUNCIONARIOS SET CELULAR = '11988887777' WHERE COD_FUNC = 6");
    // The whole row as "column=value" texts, so one comparison covers every column. NULL reads as
    // an empty text here, so the two compare equal.
    auto row = [] {
        QSqlQuery q = LocalDb("PONTO_2008").query("SELECT * FROM FUNCIONARIOS WHERE COD_FUNC = 6");
        q.next();
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << q.record().fieldName(i) + "=" + q.value(i).toString();
        return values;
    };
    const QStringList before = row();
    ASSERT_GE(longTexts.size(), 20);
    open(); // the first by name: member 6
    EXPECT_EQ(box(8)->text(), "11988887777");
    PromptScript prompt({"ger1"});
    click(screen.get(), "cmdEDITAR");
    box(8)->setFocus();
    // Puts the cursor at the end with nothing selected; a key typed over a selection would replace
    // it and so fit within the limit.
    box(8)->end(false);
    sendKey(box(8), Qt::Key_9, "9");
    EXPECT_EQ(box(8)->text(), "11988887777") << "typing past the limit is refused";
    click(screen.get(), "cmdSALVAR");
    EXPECT_TRUE(box(1)->isReadOnly()) << "saved";
    EXPECT_EQ(row(), before);
}

// Another computer gives DORA the password typed here, and holds the file, as this register saves a
// new member or ANA with it: the save waits, is refused with nothing written, and the entry stays open
// with what was typed, to be saved with another password.
TEST_F(StaffRegisterTest, APasswordSavedOnAnotherComputerMeanwhileIsRefusedAndTheEntryStaysOpen)
{
    const struct {
        const char* button;
        int code; // of the member saved
        const char* taken;
        const char* other;
    } cases[] = {{"cmdNOVO", 6, "pri1", "seg1"}, {"cmdEDITAR", 2, "pri2", "seg2"}};
    LocalDb db("PONTO_2008");
    // Codes of the members whose stored password is this one: a free password gives an empty list,
    // and a clash would give two codes.
    const auto holders = [&db](const char* password) {
        return db.column("SELECT COD_FUNC FROM FUNCIONARIOS WHERE SENHA = ?", {passwordHash("PONTO_2008", password)});
    };
    for (const auto& c : cases) {
        open(); // ANA shown
        // One answer only: the second save belongs to the same open entry and must not need
        // another check.
        PromptScript prompt({"ger1"});
        click(screen.get(), c.button);
        fillValid();
        box(27)->setText(c.taken);
        box(99)->setText(c.taken);
        OtherComputer other;
        // Held only after the boxes are filled, so the password was still free when it was typed,
        // and the clash has to be noticed in the save itself.
        other.hold("PONTO_2008", {{"UPDATE FUNCIONARIOS SET SENHA = ? WHERE COD_FUNC = 5", {passwordHash("PONTO_2008", c.taken)}}});
        ui.clear();
        click(screen.get(), "cmdSALVAR");
        other.finish();
        EXPECT_EQ(ui.prompts(), QStringList{"Senha Invalida. Tente outra Senha."}) << c.button;
        EXPECT_FALSE(box(1)->isReadOnly()) << c.button;
        EXPECT_EQ(box(1)->text(), "NOVA PESSOA") << c.button;
        EXPECT_EQ(holders(c.taken), QStringList{"5"}) << c.button;
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM FUNCIONARIOS WHERE NOME_FUNC = 'NOVA PESSOA'").toInt(), 0) << c.button;

        box(27)->setText(c.other);
        box(99)->setText(c.other);
        click(screen.get(), "cmdSALVAR");
        EXPECT_TRUE(box(1)->isReadOnly()) << c.button;
        EXPECT_EQ(box(0)->text(), QString::number(c.code)) << c.button;
        EXPECT_EQ(holders(c.other), QStringList{QString::number(c.code)}) << c.button;
        EXPECT_EQ(db.scalar("SELECT NOME_FUNC FROM FUNCIONARIOS WHERE COD_FUNC = ?", {c.code}).toString(), "NOVA PESSOA")
            << c.button;
        // Renamed so that the next round's count of NOVA PESSOA starts from zero.
        db.execute("UPDATE FUNCIONARIOS SET NOME_FUNC = 'FEITO' WHERE NOME_FUNC = 'NOVA PESSOA'");
    }
}

// One computer, nothing racing: a member given a password is edited again at once, as staff do it
// (keys and clicks). Each save lands on the member shown, and the register stays on it and calls
// nothing changed elsewhere; also on a member whose texts an older program stored (Latin-1 bytes, a
// byte-order mark in front), which keep their bytes when left alone.
TEST_F(StaffRegisterTest, AMemberGivenAPasswordIsEditedAgainAtOnce)
{
    const struct {
        const char* what;
        QByteArray bairro, endereco; // as stored, in hex
    } cases[] = {
        {"texts of this program", "43454E54524F", "5255412041"},
        {"texts of an older program", "4A415244494D20414DC9524943", "EFBBBF5255412041"},
    };
    LocalDb db("PONTO_2008");
    // One text for all that must hold: the mobile, both texts byte by byte in hex, and 1 if the
    // password is 6543. A NULL in one part makes the whole text NULL, so a lost value cannot go
    // unnoticed.
    const auto row = [&db] {
        return db.column("SELECT CELULAR || ' ' || hex(BAIRRO) || ' ' || hex(ENDERECO) || ' ' || (SENHA = ?) "
                         "FROM FUNCIONARIOS WHERE COD_FUNC = 5",
                         {passwordHash("PONTO_2008", "6543")});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        giveDates(5);
        // Bytes bound and cast to TEXT are stored as they are, where a QString would be converted.
        // The mobile is emptied so that both rounds type into an empty box.
        db.execute("UPDATE FUNCIONARIOS SET BAIRRO = CAST(? AS TEXT), ENDERECO = CAST(? AS TEXT), CELULAR = '' "
                   "WHERE COD_FUNC = 5",
                   {QByteArray::fromHex(c.bairro), QByteArray::fromHex(c.endereco)});
        openInFront(); // ANA, DORA, ZULMIRA GERENTE
        PromptScript prompt({"ger1", "ger1"});
        press("cmdNEXT");
        ASSERT_EQ(shown(), "DORA");
        press("cmdEDITAR");
        typeKeys(box(27), "6543");
        typeKeys(box(99), "6543");
        press("cmdSALVAR");
        EXPECT_EQ(shown(), "DORA");
        // No move to another member in between. The password boxes are left empty this time, so
        // 6543 must survive the second save.
        press("cmdEDITAR");
        typeKeys(box(8), "987654321");
        press("cmdSALVAR");

        EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
        EXPECT_EQ(shown(), "DORA");
        EXPECT_TRUE(box(1)->isReadOnly()) << "saved";
        EXPECT_EQ(row(), QStringList{QString::fromLatin1("987654321 " + c.bairro + " " + c.endereco + " 1")});
        db.execute("UPDATE FUNCIONARIOS SET SENHA = NULL WHERE COD_FUNC = 5");
    }
}

// The ends of the trial contracts follow the date of employment as typed, to its last key, and are
// stored as shown, however the box is left.
TEST_F(StaffRegisterTest, TheContractEndsFollowTheDateTypedAndAreStored)
{
    // The ends are 45 and 90 days after the typed date. The second case runs over the end of a
    // year and then February: 15/12/2026, 29/01/2027, 15/03/2027.
    const struct {
        const char* typed;
        const char* first;
        const char* second;
    } cases[] = {
        {"01/03/2024", "15/04/2024", "30/05/2024"},
        {"15/12/2026", "29/01/2027", "15/03/2027"},
    };
    giveDates(5);
    openInFront();
    PromptScript prompt({"ger1", "ger1"});
    press("cmdNEXT"); // DORA
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        press("cmdEDITAR");
        box(30)->setFocus();
        QTest::keyClick(box(30), Qt::Key_A, Qt::ControlModifier);
        // On the way the box reads 15/12/20, which may already pass as a date, as 30/05/24 does in
        // SaveChecksInOrder. The ends therefore have to be worked out again up to the last key, or
        // they would belong to another year.
        typeKeys(box(30), c.typed);
        clickAt(box(31)); // left with the mouse
        EXPECT_EQ(box(32)->text(), c.first);
        EXPECT_EQ(box(33)->text(), c.second);
        press("cmdSALVAR");
        const QString stored = QStringList{parseTypedDate(c.typed).toString(Qt::ISODate),
                                           parseTypedDate(c.first).toString(Qt::ISODate),
                                           parseTypedDate(c.second).toString(Qt::ISODate)}
                                   .join(' ');
        EXPECT_EQ(LocalDb("PONTO_2008").column("SELECT DATA_REGISTRO || ' ' || FIM_1CONTRATO || ' ' || FIM_2CONTRATO "
                                               "FROM FUNCIONARIOS WHERE COD_FUNC = 5"),
                  QStringList{stored});
    }
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
}
