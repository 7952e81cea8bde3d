/*
 * Exercises the phone book window against a real ListaTelefonica table: browsing, searching,
 * adding, editing and deleting contacts. SetUp stores five contacts and opens the window, which
 * lists them by name and shows the current one in locked boxes. NOVO and EDITAR unlock the boxes
 * until the entry is saved or cancelled, and the tests compare boxes, grid, messages and stored
 * rows after each step. Several tests change the table behind the open window, through a separate
 * connection or as another computer, to check that a save never lands on the wrong contact.
 */
#include "StaffTestSupport.h"

#include "platform/FormHelpers.h"
#include "core/staff/ListaTelefonica.h"
#include "core/screens/TwoModeEditing.h"
#include "support/RealEvents.h"
#include "support/TwoComputers.h"

#include <QAbstractItemModel>
#include <QFocusEvent>
#include <QTableView>

using namespace faunora;
using namespace faunora::test;

namespace {

class PhoneBookTest : public StaffFileTest {
protected:
    void SetUp() override
    {
        StaffFileTest::SetUp();
        LocalDb db("PONTO_2008");
        // Stored out of name order, so the sorting in the grid shows. The IDs follow this order:
        // MARIANA is 1 and BRUNO is 5, which a later test relies on.
        for (const char* name : {"MARIANA", "ZE", "ANA PAULA", "JOAO 50%", "BRUNO"})
            db.execute("INSERT INTO ListaTelefonica (Nome, Empresa, Fone1) VALUES (?, 'PET', '1111')", {name});
        screen = std::make_unique<ListaTelefonica>();
    }

    // Reads the first column from the grid's model, row by row, so it gives the order on screen
    // without the window being shown.
    QStringList gridNames() const
    {
        auto* grid = screen->findChild<QTableView*>("DBGrid1");
        QStringList names;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            names << grid->model()->index(r, 0).data().toString();
        return names;
    }
    QLineEdit* box(const char* name) { return child<QLineEdit>(screen.get(), name); }
    // The window in front, its grid rows and buttons clicked with the mouse.
    void inFront()
    {
        screen->show();
        QApplication::setActiveWindow(screen.get());
    }
    void clickRow(int row)
    {
        auto* grid = child<QTableView>(screen.get(), "DBGrid1");
        // visualRect() answers in viewport coordinates, so the click has to go to the viewport and
        // not to the grid itself.
        clickAt(grid->viewport(), grid->visualRect(grid->model()->index(row, 0)).center());
    }
    void press(const char* button) { clickAt(child<QWidget>(screen.get(), button)); }
    static QStringList contact(int id)
    {
        // In SQLite, joining a NULL with || makes the whole text NULL, hence the IFNULL around
        // Fone2. A contact without that phone reads "CARLA|OUTRA|9999|", with nothing after the
        // last bar.
        return LocalDb("PONTO_2008").column("SELECT Nome || '|' || Empresa || '|' || Fone1 || '|' || IFNULL(Fone2, '') "
                                            "FROM ListaTelefonica WHERE ID = ?",
                                            {id});
    }
    int rows() { return LocalDb("PONTO_2008").scalar("SELECT COUNT(*) FROM ListaTelefonica").toInt(); }

    std::unique_ptr<ListaTelefonica> screen;
};

} // namespace

TEST_F(PhoneBookTest, OpensByNameWithBoxesLockedAndGridReadOnly)
{
    EXPECT_EQ(screen->windowTitle(), "LISTA TELEFONICA.");
    EXPECT_EQ(gridNames(), QStringList({"ANA PAULA", "BRUNO", "JOAO 50%", "MARIANA", "ZE"}));
    auto* grid = child<QTableView>(screen.get(), "DBGrid1");
    EXPECT_EQ(grid->model()->headerData(5, Qt::Horizontal).toString(), "Email");
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(box("TXT_NOME")->text(), "ANA PAULA");
    EXPECT_TRUE(box("TXT_NOME")->isReadOnly());
    EXPECT_FALSE(child<QAbstractButton>(screen.get(), "cmdSALVAR")->isEnabled());
    // Choosing a row shows it.
    grid->selectRow(3);
    // Rows count from 0, so row 3 of the sorted names is MARIANA.
    EXPECT_EQ(box("TXT_NOME")->text(), "MARIANA");
}

TEST_F(PhoneBookTest, NewContactIsStoredInUpperCase)
{
    click(screen.get(), "cmdNOVO");
    EXPECT_FALSE(box("TXT_NOME")->isReadOnly());
    // While an entry is open these four are disabled, so the user cannot start another action or
    // leave by cmdSAIR before saving or cancelling.
    for (const char* b : {"cmdNOVO", "cmdEDITAR", "cmdAPAGAR", "cmdSAIR"})
        EXPECT_FALSE(child<QAbstractButton>(screen.get(), b)->isEnabled()) << b;
    EXPECT_EQ(box("TXT_NOME")->text(), "");
    box("TXT_NOME")->setText("carla dias");
    box("TXT_EMPRESA")->setText("Ração Boa");
    box("TXT_FONE1")->setText("11 99x");
    box("TXT_EMAIL")->setText("carla@pet.com.br");
    click(screen.get(), "cmdSALVAR");
    LocalDb db("PONTO_2008");
    // LIKE ignores ASCII case, so the row is found however it was stored; the comparisons below
    // are what check the upper case.
    QSqlQuery q = db.query("SELECT Nome, Empresa, Fone1, email FROM ListaTelefonica WHERE Nome LIKE 'carla%'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "CARLA DIAS");
    // Accented letters must be raised too, which a conversion limited to ASCII would miss.
    EXPECT_EQ(q.value(1).toString(), "RAÇÃO BOA");
    EXPECT_EQ(q.value(2).toString(), "11 99X");
    EXPECT_EQ(q.value(3).toString(), "CARLA@PET.COM.BR");
    // The new contact stays current after the save; the boxes do not jump back to ANA PAULA, the
    // first by name.
    EXPECT_EQ(box("TXT_NOME")->text(), "CARLA DIAS");
    EXPECT_TRUE(box("TXT_NOME")->isReadOnly());
    EXPECT_TRUE(child<QAbstractButton>(screen.get(), "cmdSAIR")->isEnabled());
}

TEST_F(PhoneBookTest, CancelWritesNothing)
{
    click(screen.get(), "cmdNOVO");
    box("TXT_NOME")->setText("X");
    click(screen.get(), "cmdCANCELAR");
    EXPECT_EQ(rows(), 5);
    // Also shows that cancelling a new entry brings back a current contact, since EDITAR needs one
    // to work on.
    click(screen.get(), "cmdEDITAR");
    box("TXT_NOME")->setText("OUTRO NOME");
    click(screen.get(), "cmdCANCELAR");
    EXPECT_EQ(box("TXT_NOME")->text(), "ANA PAULA");
    EXPECT_EQ(LocalDb("PONTO_2008").scalar("SELECT COUNT(*) FROM ListaTelefonica WHERE Nome = 'ANA PAULA'").toInt(), 1);
}

TEST_F(PhoneBookTest, SearchFindsContainsInUpperCaseAndTakesTextLiterally)
{
    auto* search = box("txt_pesquisar");
    EXPECT_EQ(typingLimit(search), 14);
    search->setText("ana");
    sendKey(search, Qt::Key_Return);
    EXPECT_EQ(search->text(), "ANA");
    EXPECT_EQ(search->selectedText(), "ANA");
    // The text may stand anywhere in the name: "ANA" begins ANA PAULA and ends MARIANA.
    EXPECT_EQ(gridNames(), QStringList({"ANA PAULA", "MARIANA"}));
    search->setText("0%");
    click(screen.get(), "cmd_Pesquisar");
    EXPECT_EQ(gridNames(), QStringList({"JOAO 50%"}));
    // A quote pasted into the SQL text would end the string there and break the statement; taken
    // as plain text it just matches no name.
    search->setText("'");
    click(screen.get(), "cmd_Pesquisar");
    EXPECT_TRUE(gridNames().isEmpty());
    // Enter in an empty box does nothing; the button with an empty box lists everyone.
    search->clear();
    sendKey(search, Qt::Key_Return);
    // The grid is still empty from the search for the quote, which proves that Enter ran no new
    // search.
    EXPECT_TRUE(gridNames().isEmpty());
    click(screen.get(), "cmd_Pesquisar");
    EXPECT_EQ(gridNames().size(), 5);
    // Editing or deleting with nothing current is ignored.
    search->setText("NINGUEM");
    click(screen.get(), "cmd_Pesquisar");
    click(screen.get(), "cmdEDITAR");
    click(screen.get(), "cmdAPAGAR");
    // Editing would have disabled cmdNOVO and deleting would have asked a question, so these two
    // checks show that neither one started.
    EXPECT_TRUE(child<QAbstractButton>(screen.get(), "cmdNOVO")->isEnabled());
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

TEST_F(PhoneBookTest, DeleteAsksAndNoKeepsEverything)
{
    // Row 1 by name is BRUNO, the contact named in the question below.
    child<QTableView>(screen.get(), "DBGrid1")->selectRow(1);
    ui.answerMsgBox(vbNo);
    click(screen.get(), "cmdAPAGAR");
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    // The question and the "name - company" line are separated by a carriage return, character 13.
    EXPECT_EQ(ui.msgBoxes()[0].prompt, QString("Confirma exclusão do Contato") + QChar(13) + "BRUNO - PET");
    EXPECT_EQ(ui.msgBoxes()[0].title, "Excluir");
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(box("TXT_NOME")->text(), "BRUNO");
    ui.answerMsgBox(vbYes);
    click(screen.get(), "cmdAPAGAR");
    EXPECT_EQ(rows(), 4);
    // With BRUNO gone, the window shows the first contact again.
    EXPECT_EQ(box("TXT_NOME")->text(), "ANA PAULA");
}

TEST_F(PhoneBookTest, EditingAnotherContactAfterASearchChangesTheOneBeingEdited)
{
    child<QTableView>(screen.get(), "DBGrid1")->selectRow(4); // ZE
    click(screen.get(), "cmdEDITAR");
    box("TXT_FONE2")->setText("2222");
    box("txt_pesquisar")->setText("ana");
    // After this search the grid holds ANA PAULA and MARIANA, and ZE is not in it. A save that
    // followed the grid's current row would write ZE's phone into one of those two.
    click(screen.get(), "cmd_Pesquisar");
    EXPECT_EQ(box("TXT_NOME")->text(), "ZE"); // the entry stays in the boxes
    click(screen.get(), "cmdSALVAR");
    LocalDb db("PONTO_2008");
    EXPECT_EQ(db.scalar("SELECT Fone2 FROM ListaTelefonica WHERE Nome = 'ZE'").toString(), "2222");
    // ZE having the number is not enough: a count of one shows that no other contact received it.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ListaTelefonica WHERE Fone2 = '2222'").toInt(), 1);
}

TEST_F(PhoneBookTest, SavingAContactDeletedMeanwhileSaysSoAndKeepsTheEntry)
{
    child<QTableView>(screen.get(), "DBGrid1")->selectRow(4); // ZE
    click(screen.get(), "cmdEDITAR");
    box("TXT_FONE2")->setText("2222");
    // Deletes the row through a separate connection while the edit is open, so the window still
    // holds a contact that no longer exists.
    LocalDb("PONTO_2008").execute("DELETE FROM ListaTelefonica WHERE Nome = 'ZE'");
    click(screen.get(), "cmdSALVAR");
    EXPECT_EQ(ui.lastPrompt(), "O contato não foi gravado: ele foi excluído em outro computador.");
    EXPECT_EQ(box("TXT_FONE2")->text(), "2222");
    // An enabled cmdSALVAR means the entry is still open, so the typed text can be used or
    // cancelled.
    EXPECT_TRUE(child<QAbstractButton>(screen.get(), "cmdSALVAR")->isEnabled());
    // Five less the deleted one: the refused save did not insert ZE again.
    EXPECT_EQ(rows(), 4);
}

TEST_F(PhoneBookTest, FieldsTurnLightRedSelectAllAndEnterMovesOn)
{
    screen->show();
    click(screen.get(), "cmdNOVO");
    QLineEdit* nome = box("TXT_NOME");
    nome->setText("abc");
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    // The event goes straight to the box, so the colour and the selection do not depend on the
    // window really getting the focus.
    QCoreApplication::sendEvent(nome, &in);
    EXPECT_EQ(nome->palette().color(QPalette::Base), QColor(255, 192, 192));
    EXPECT_EQ(nome->selectedText(), "abc");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(nome, &out);
    EXPECT_NE(nome->palette().color(QPalette::Base), QColor(255, 192, 192));

    screen->activateWindow();
    nome->setFocus();
    sendKey(nome, Qt::Key_Return);
    EXPECT_EQ(screen->focusWidget(), box("TXT_EMPRESA"));
    EXPECT_EQ(rows(), 5); // Enter saves nothing
}

TEST_F(PhoneBookTest, StoredValuesLongerThanTheBoxesAreKeptWhole)
{
    // 84 characters in all. The leading "AAA" sorts before ANA PAULA, which makes this the contact
    // shown when the window opens.
    const QString longName = "AAA " + QString(80, 'N');
    LocalDb("PONTO_2008")
        .execute("INSERT INTO ListaTelefonica (Nome, Empresa, Fone1, Fone2, Fone3, email) VALUES (?, ?, "
                 "'11988887777', '1133334444555', '(11) 3333-4444', ?)",
                 {longName, QString(75, 'E'), QString(71, 'M')});
    // Takes every column as text, so one comparison before and after the save covers the whole
    // row.
    auto row = [] {
        QSqlQuery q = LocalDb("PONTO_2008").query("SELECT * FROM ListaTelefonica WHERE Nome LIKE 'AAA%'");
        q.next();
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i).toString();
        return values;
    };
    const QStringList before = row();
    // Built again because the window from SetUp was opened before this row existed.
    screen = std::make_unique<ListaTelefonica>(); // the first by name
    EXPECT_EQ(box("TXT_FONE1")->text(), "11988887777");
    EXPECT_EQ(box("TXT_NOME")->text(), longName);
    EXPECT_EQ(box("TXT_NOME")->cursorPosition(), 0) << "shown from its start, not its end";
    click(screen.get(), "cmdEDITAR");
    box("TXT_FONE2")->setFocus();
    // Puts the cursor at the end with nothing selected. With the text selected, the typed digit
    // would replace it and the limit would not be tested.
    box("TXT_FONE2")->end(false);
    sendKey(box("TXT_FONE2"), Qt::Key_1, "1");
    EXPECT_EQ(box("TXT_FONE2")->text(), "1133334444555") << "typing past the limit is refused";
    click(screen.get(), "cmdSALVAR");
    // Saving with nothing changed must leave the long texts as they were; cutting them to the
    // typing limits would lose data.
    EXPECT_EQ(row(), before);
    EXPECT_EQ(rows(), 6);
}

// The newest contact (BRUNO, ID 5), being changed, is deleted on another computer, which then adds a
// contact that the file gives the same ID. The save writes nothing over the new contact and says so;
// the boxes keep what was typed, and saving again writes nowhere either.
TEST_F(PhoneBookTest, AContactReplacedUnderItsIdIsNeverWrittenOver)
{
    inFront();
    clickRow(1);
    ASSERT_EQ(box("TXT_NOME")->text(), "BRUNO");
    press("cmdEDITAR");
    typeKeys(box("TXT_FONE2"), "2222");
    onAnotherComputer([] {
        LocalDb db("PONTO_2008");
        // Once ID 5 is gone the highest left is 4, so SQLite gives the next contact 4 + 1 = 5, the
        // ID the open edit started from.
        db.execute("DELETE FROM ListaTelefonica WHERE ID = 5");
        db.execute("INSERT INTO ListaTelefonica (Nome, Empresa, Fone1) VALUES ('CARLA', 'OUTRA', '9999')");
    });
    // The second round matters: after the first refusal the window must not take CARLA as the
    // contact being edited, or saving again would overwrite her.
    for (int save = 0; save < 2; ++save) {
        ui.clear();
        press("cmdSALVAR");
        EXPECT_EQ(ui.lastPrompt(), "Este registro acabou de ser alterado ou excluído em outro computador. Nada foi gravado.");
        EXPECT_EQ(contact(5), QStringList{"CARLA|OUTRA|9999|"});
        EXPECT_EQ(box("TXT_FONE2")->text(), "2222");
        EXPECT_FALSE(box("TXT_NOME")->isReadOnly());
    }
    // The refused saves still brought the grid up to date: CARLA is listed and BRUNO is gone.
    EXPECT_EQ(gridNames(), QStringList({"ANA PAULA", "CARLA", "JOAO 50%", "MARIANA", "ZE"}));
    press("cmdCANCELAR");
    EXPECT_EQ(box("TXT_NOME")->text(), "CARLA");
}

// A contact whose texts an older program stored (Latin-1 bytes, a byte-order mark in front) is
// changed and deleted like any other; what the change left alone keeps its bytes.
TEST_F(PhoneBookTest, AContactStoredByAnOlderProgramIsChangedAndDeleted)
{
    LocalDb db("PONTO_2008");
    // The byte arrays are bound as blobs, and the cast stores them as text with the bytes
    // unchanged. Binding strings would have them encoded again.
    db.execute("INSERT INTO ListaTelefonica (Nome, Empresa, Fone1) VALUES (CAST(? AS TEXT), CAST(? AS TEXT), '1')",
               {QByteArray::fromHex("414141204A4F5345C9"), QByteArray::fromHex("EFBBBF504554")});
    screen = std::make_unique<ListaTelefonica>(); // the first by name
    inFront();
    press("cmdEDITAR");
    typeKeys(box("TXT_FONE2"), "2222");
    press("cmdSALVAR");
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.lastPrompt().toStdString();
    // Compared as hex because reading the values as strings would decode them and could hide a
    // changed byte.
    EXPECT_EQ(db.column("SELECT hex(Nome) || ' ' || hex(Empresa) || ' ' || Fone2 FROM ListaTelefonica WHERE ID = 6"),
              QStringList{"414141204A4F5345C9 EFBBBF504554 2222"});
    ui.answerMsgBox(vbYes);
    press("cmdAPAGAR");
    // One box in the whole test: the question before deleting. The save raised none.
    EXPECT_EQ(ui.msgBoxes().size(), 1) << ui.lastPrompt().toStdString();
    EXPECT_EQ(rows(), 5);
}
