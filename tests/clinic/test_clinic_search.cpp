// The clinic search: find-first over one row per pet, and what a choice hands back.
#include "ClinicTestSupport.h"

#include "clinic/ClinicSearch.h"
#include "clinic/Vet_Busca.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

using namespace faunora;
using namespace faunora::test;

namespace {

class ClinicSearchTest : public ClinicFileTest {
protected:
    // Shown and active, so that the focus moves as the keys say.
    static void showActive(QWidget& screen)
    {
        screen.show();
        QApplication::setActiveWindow(&screen);
        child<QLineEdit>(&screen, "txt_PESQUISA")->setFocus();
    }
    void SetUp() override
    {
        ClinicFileTest::SetUp();
        addClient(1, "ZELIA", "981110000", "33330001");
        addClient(2, "ana o'hara", "972220000", "44440002");
        addClient(3, "[COLCHETE]", "963330000");
        addClient(4, "SEM PET", "954440000");
        addPet(10, 1, "REX");
        addPet(11, 2, "BOLT");
        addPet(12, 2, "amora");
        addPet(13, 3, "LUA");
    }
};

} // namespace

TEST_F(ClinicSearchTest, FindFirstByMode)
{
    struct Case {
        SearchMode mode;
        QString typed;
        int pet; // of the row found; 0 when the position stays
    } const cases[] = {
        {SearchMode::PetName, "", 12},          // pet order: amora, BOLT, LUA, REX
        {SearchMode::PetName, "bo", 11},
        {SearchMode::PetName, "R", 10},
        {SearchMode::PetName, "X", 0},
        {SearchMode::ClientName, "ANA", 11},    // client order: [COLCHETE], ana o'hara (2 pets), ZELIA
        {SearchMode::ClientName, "ana o'", 11},
        {SearchMode::ClientName, "[", 13},
        {SearchMode::ClientName, "sem", 0},     // a client without pets is not listed
        {SearchMode::ClientName, "%", 0},
        {SearchMode::Phone, "4444", 11},        // the second phone
        {SearchMode::Phone, "9811", 10},
        {SearchMode::Phone, "11", 0},           // area codes are not looked at
    };
    for (const Case& c : cases) {
        const QVector<SearchRow> rows = searchRows(c.mode);
        ASSERT_EQ(rows.size(), 4);
        const int at = findSearchRow(rows, c.mode, c.typed, -1);
        EXPECT_EQ(at < 0 ? 0 : rows[at].petCode, c.pet) << qPrintable(c.typed);
    }
    EXPECT_EQ(searchRows(SearchMode::ClientName)[2].petCode, 12); // one client's rows lie together
}

TEST_F(ClinicSearchTest, EnterAndDoubleClickAnswer)
{
    struct Case {
        int option;
        QString typed;
        bool doubleClick;
        int slot0, slot1;
    } const cases[] = {
        {1, "bo", false, 2, 11},
        {0, "ana", false, 2, 0},
        {2, "963", false, 3, 0},
        {0, "ana", true, 2, 11},
        {2, "981", true, 1, 10},
    };
    for (const Case& c : cases) {
        Vet_Busca screen;
        showActive(screen);
        Parametro[0] = Parametro[1] = -5;
        child<QRadioButton>(&screen, QString("opt_PESQUISA(%1)").arg(c.option))->click();
        auto* box = child<QLineEdit>(&screen, "txt_PESQUISA");
        box->setText(c.typed);
        box->textEdited(c.typed);
        auto* grid = child<QTableView>(&screen, "grid_PESQUISA");
        if (c.doubleClick) {
            grid->doubleClicked(grid->currentIndex());
        } else {
            sendKey(box, Qt::Key_Return);
            EXPECT_TRUE(grid->hasFocus());
            sendKey(grid, Qt::Key_Return);
        }
        EXPECT_EQ(screen.result(), QDialog::Accepted) << qPrintable(c.typed);
        EXPECT_EQ(Parametro[0].toInt(), c.slot0) << qPrintable(c.typed);
        EXPECT_EQ(Parametro[1].toInt(), c.slot1) << qPrintable(c.typed);
    }
}

TEST_F(ClinicSearchTest, EscInTheListReturnsToTheBoxThenCancels)
{
    Vet_Busca screen;
    showActive(screen);
    auto* box = child<QLineEdit>(&screen, "txt_PESQUISA");
    auto* grid = child<QTableView>(&screen, "grid_PESQUISA");
    box->setText("lu");
    box->textEdited("lu");
    EXPECT_EQ(grid->currentIndex().row(), 2);
    // A mode change keeps the text and goes back to the first row; the next key searches again.
    child<QRadioButton>(&screen, "opt_PESQUISA(0)")->click();
    EXPECT_EQ(box->text(), "lu");
    EXPECT_EQ(grid->currentIndex().row(), 0);
    Parametro[0] = Parametro[1] = 7;
    grid->setFocus();
    sendKey(grid, Qt::Key_Escape);
    EXPECT_TRUE(screen.isVisible());
    sendKey(box, Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(Parametro[0].toInt(), 0);
    EXPECT_EQ(Parametro[1].toInt(), 7); // not written
}

TEST_F(ClinicSearchTest, EmptyListChoosesNothing)
{
    exec("CADASTRO_97", "DELETE FROM CADASTRO_PET");
    Vet_Busca screen;
    showActive(screen);
    auto* grid = child<QTableView>(&screen, "grid_PESQUISA");
    grid->setFocus();
    sendKey(grid, Qt::Key_Return);
    grid->doubleClicked(QModelIndex());
    EXPECT_TRUE(screen.isVisible());
}
