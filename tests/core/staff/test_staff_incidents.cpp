/*
 * Drives the incident screen of one staff member through its buttons and boxes and compares what
 * the grid shows with what OCORRENCIAS_FUNC then holds. Each test starts from four stored
 * incidents, three of member 7 and one of member 8, and opens the screen with a code and a name
 * put in Parametro beforehand. Saving and deleting must stay with the member shown; rows of member
 * 8 are there to prove it.
 */
#include "StaffTestSupport.h"

#include "core/staff/Func_Ocorrencias.h"
#include "core/staff/VerificaAcesso.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableView>

using namespace faunora;
using namespace faunora::test;

namespace {

class IncidentsTest : public StaffFileTest {
protected:
    void SetUp() override
    {
        StaffFileTest::SetUp();
        std::set<int> flags{38};
        addMember(1, "GERENTE", "ger1", "T", &flags);
        LocalDb db("PONTO_2008");
        // Member 7's rows are stored out of order: 09:00, then 17:30 of the same day, then a day
        // of the month before. A list that went by key would put "antes" at one end of the wrong
        // side, and date alone does not settle "tarde" before "cedo".
        db.execute("INSERT INTO OCORRENCIAS_FUNC (DATA, HORA, COD_FUNC, NOME_FUNC, TIPO, RESPONSAVEL, MEMO) VALUES "
                   "('2024-02-10', '09:00:00', 7, 'JOSE', '6-ATRASO', '001 - GERENTE', 'cedo'),"
                   "('2024-02-10', '17:30:00', 7, 'JOSE', '6-ATRASO', '001 - GERENTE', 'tarde'),"
                   "('2024-01-05', '10:00:00', 7, 'JOSE', '7-FERIAS', '001 - GERENTE', 'antes'),"
                   "('2024-02-20', '10:00:00', 8, 'OUTRO', '8-OUTROS', '001 - GERENTE', 'de outro')");
    }
    void open(const QString& code, const QString& name)
    {
        // The screen takes its member from these two cells, so they are set before it is made.
        Parametro[0] = code;
        Parametro[1] = name;
        screen = std::make_unique<Func_Ocorrencias>();
    }
    // Reads one column of the grid's model from top to bottom, as the text displayed; an empty
    // list gives no strings. Columns used here: 0 date, 3 kind, 4 memo.
    QStringList grid(int column)
    {
        auto* g = child<QTableView>(screen.get(), "DBGrid1");
        QStringList out;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            out << g->model()->index(r, column).data().toString();
        return out;
    }
    QLineEdit* box(int n) { return child<QLineEdit>(screen.get(), QString("txtFields(%1)").arg(n)); }
    std::unique_ptr<Func_Ocorrencias> screen;
};

} // namespace

TEST_F(IncidentsTest, ListsTheMembersIncidentsNewestFirst)
{
    open("7", "JOSE");
    EXPECT_EQ(screen->windowTitle(), "REGISTRO DE OCORRENCIAS");
    EXPECT_EQ(grid(4), QStringList({"tarde", "cedo", "antes"}));
    EXPECT_EQ(grid(0).first(), "10/02/2024");
    auto* g = child<QTableView>(screen.get(), "DBGrid1");
    EXPECT_EQ(g->model()->headerData(2, Qt::Horizontal).toString(), "RESPONSAVEL");
    g->selectRow(2);
    EXPECT_EQ(child<QPlainTextEdit>(screen.get(), "txtFields(5)")->toPlainText(), "antes");
    auto* kinds = child<QComboBox>(screen.get(), "COMBO_OCORRENCIAS");
    EXPECT_EQ(kinds->count(), 8);
    EXPECT_EQ(kinds->itemText(1), "2-ATESTADO MÉDICO");
    EXPECT_FALSE(child<QWidget>(screen.get(), "cmdPESQNome")->isEnabled());
}

TEST_F(IncidentsTest, NewIncidentNamesWhoAnsweredTheCheckAndKeepsATypedKind)
{
    PromptScript prompt({"ger1"});
    // The check leaves "001 - GERENTE" behind as the member who answered, and the new incident
    // takes it into box 4. It has to run first: box 4 is read-only, so the name cannot be typed in
    // afterwards.
    ASSERT_TRUE(VerificaAcesso(38));
    open("9", "SEM OCORRENCIAS");
    EXPECT_TRUE(grid(0).isEmpty());
    click(screen.get(), "cmdNOVO");
    // The set-up runs on a fixed clock, which is why the date and time of a new incident are known
    // in advance.
    EXPECT_EQ(box(0)->text(), "01/03/2024");
    EXPECT_EQ(box(1)->text(), "10:30:15");
    EXPECT_EQ(box(2)->text(), "9");
    EXPECT_EQ(box(3)->text(), "SEM OCORRENCIAS");
    EXPECT_EQ(box(4)->text(), "001 - GERENTE");
    EXPECT_FALSE(box(0)->isReadOnly());
    EXPECT_TRUE(box(4)->isReadOnly());
    EXPECT_FALSE(child<QWidget>(screen.get(), "DBGrid1")->isEnabled());
    // Not one of the eight kinds in the list: the combo box takes free text, which is stored as
    // typed.
    child<QComboBox>(screen.get(), "COMBO_OCORRENCIAS")->setEditText("9-ELOGIO DO CLIENTE");
    child<QPlainTextEdit>(screen.get(), "txtFields(5)")->setPlainText("atendeu bem");
    click(screen.get(), "cmdSALVAR");
    EXPECT_TRUE(child<QWidget>(screen.get(), "DBGrid1")->isEnabled());
    LocalDb db("PONTO_2008");
    QSqlQuery q = db.query("SELECT DATA, HORA, NOME_FUNC, TIPO, RESPONSAVEL, MEMO FROM OCORRENCIAS_FUNC WHERE COD_FUNC = 9");
    ASSERT_TRUE(q.next());
    // Shown as 01/03/2024 but stored year first, a form in which text order is also date order.
    EXPECT_EQ(q.value(0).toString(), "2024-03-01");
    EXPECT_EQ(q.value(1).toString(), "10:30:15");
    EXPECT_EQ(q.value(3).toString(), "9-ELOGIO DO CLIENTE");
    EXPECT_EQ(q.value(4).toString(), "001 - GERENTE");
    EXPECT_EQ(grid(3), QStringList{"9-ELOGIO DO CLIENTE"});
}

TEST_F(IncidentsTest, EditCancelDeleteAndBadDates)
{
    open("7", "JOSE");
    click(screen.get(), "cmdEDITAR"); // "tarde"
    // February has no 31st: the save is refused and the boxes stay open for a correction, until
    // cmdCANCELAR brings the stored date back.
    box(0)->setText("31/02/2024");
    click(screen.get(), "cmdSALVAR");
    EXPECT_EQ(ui.lastPrompt(), "Data invalida.");
    EXPECT_FALSE(box(0)->isReadOnly());
    click(screen.get(), "cmdCANCELAR");
    EXPECT_EQ(box(0)->text(), "10/02/2024");
    click(screen.get(), "cmdEDITAR");
    box(0)->setText("11/02/2024");
    child<QPlainTextEdit>(screen.get(), "txtFields(5)")->setPlainText("corrigida");
    click(screen.get(), "cmdSALVAR");
    EXPECT_EQ(grid(4), QStringList({"corrigida", "cedo", "antes"}));
    ui.answerMsgBox(vbNo);
    click(screen.get(), "cmdAPAGAR");
    EXPECT_EQ(ui.lastPrompt(), "CONFIRMA EXCLUSAO?");
    EXPECT_EQ(ui.msgBoxes().last().title, "EXCLUIR REGISTRO");
    EXPECT_EQ(grid(4).size(), 3);
    ui.answerMsgBox(vbYes);
    click(screen.get(), "cmdAPAGAR");
    EXPECT_EQ(grid(4), QStringList({"cedo", "antes"}));
    EXPECT_EQ(LocalDb("PONTO_2008").scalar("SELECT COUNT(*) FROM OCORRENCIAS_FUNC WHERE COD_FUNC = 8").toInt(), 1);
}

// Another computer deletes the incident being edited and its key goes to another member's incident:
// saving or deleting on this screen writes nothing, says the row was changed elsewhere and shows the
// list as it stands; the other member's incident is untouched.
TEST_F(IncidentsTest, AnIncidentWhoseKeyWentToAnotherIsNeitherSavedNorDeleted)
{
    LocalDb db("PONTO_2008");
    // Puts a row of member 8 under the key that "tarde" had, with the same date, time, kind and
    // RESPONSAVEL. Only member, name and memo tell the two apart, so a save or delete that went by
    // key alone would hit the wrong incident.
    const auto replaceTarde = [&db] {
        const QVariant id = db.scalar("SELECT ID FROM OCORRENCIAS_FUNC WHERE MEMO = 'tarde'");
        db.execute("DELETE FROM OCORRENCIAS_FUNC WHERE ID = ?", {id});
        db.execute("INSERT INTO OCORRENCIAS_FUNC (ID, DATA, HORA, COD_FUNC, NOME_FUNC, TIPO, RESPONSAVEL, MEMO) "
                   "VALUES (?, '2024-02-10', '17:30:00', 8, 'OUTRO', '6-ATRASO', '001 - GERENTE', 'do outro')",
                   {id});
    };
    const QString changed = "Este registro acabou de ser alterado ou excluído em outro computador. Nada foi gravado.";
    open("7", "JOSE");
    click(screen.get(), "cmdEDITAR"); // "tarde", the newest
    child<QPlainTextEdit>(screen.get(), "txtFields(5)")->setPlainText("corrigida");
    replaceTarde();
    click(screen.get(), "cmdSALVAR");
    EXPECT_EQ(ui.lastPrompt(), changed);
    EXPECT_EQ(grid(4), QStringList({"cedo", "antes"}));
    EXPECT_TRUE(box(0)->isReadOnly());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM OCORRENCIAS_FUNC WHERE MEMO IN ('corrigida', 'tarde')").toInt(), 0);

    // Hands the row back to member 7 for the delete half. The screen is opened again so that it
    // holds "tarde" before the row is replaced a second time.
    db.execute("UPDATE OCORRENCIAS_FUNC SET COD_FUNC = 7, NOME_FUNC = 'JOSE', MEMO = 'tarde' WHERE MEMO = 'do outro'");
    open("7", "JOSE");
    replaceTarde();
    ui.answerMsgBox(vbYes);
    click(screen.get(), "cmdAPAGAR");
    EXPECT_EQ(ui.lastPrompt(), changed);
    EXPECT_EQ(grid(4), QStringList({"cedo", "antes"}));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM OCORRENCIAS_FUNC WHERE MEMO = 'do outro' AND COD_FUNC = 8").toInt(), 1);
}
