// The promotions in force of a store with their posters: the three lists of the day (Monday takes
// Sunday), and a poster fetched from the web host onto the clipboard.
#include "imaging/PictureBox.h"
#include "platform/DocumentOpener.h"
#include "platform/ScreenRegistry.h"
#include "promotions/PromocoesAtivas.h"
#include "promotions/PromotionPosters.h"
#include "support/HttpStub.h"
#include "support/Pictures.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"
#include "PromotionsTest.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace faunora;
using namespace faunora::test;

namespace {

// 16 March 2026 is a Monday. Dates below are counted from it, so the Wednesday the poster tests
// open on is kMonday.addDays(2), the 18th.
const QDate kMonday(2026, 3, 16);
// The second colour of the checkerboard, expected at pixel (40, 5) of the copied sheet image.
const QColor kBack(251, 231, 219);

class InForceTest : public PromotionsTest {
protected:
    void SetUp() override
    {
        PromotionsTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so each derived SetUp
        // has to test for it before it goes on.
        if (IsSkipped())
            return;
        // Matches the "05," entry in the store lists below.
        numLoja = 5;
    }
    void TearDown() override
    {
        // Both hooks can hold lambdas that captured this fixture, so they are emptied before it is
        // destroyed. The screen goes next, ahead of the base clean-up.
        setScreenShowHook({});
        setDocumentOpener({});
        m_screen.reset();
        PromotionsTest::TearDown();
    }
    // Sets the clock before building the screen, so the lists are made for that day at 09:00. A
    // second call destroys the screen of the first, so a pointer kept from the earlier call no
    // longer holds.
    PromocoesAtivas* open(const QDate& day)
    {
        setClockForTests(QDateTime(day, QTime(9, 0)));
        m_screen = std::make_unique<PromocoesAtivas>();
        m_screen->show();
        return m_screen.get();
    }
    QTableWidget* grid(const char* name) { return child<QTableWidget>(m_screen.get(), QString::fromLatin1(name)); }
    QString title(const char* name) { return child<QLabel>(m_screen.get(), QString::fromLatin1(name))->text(); }
    // Reads one column from top to bottom, so comparisons check the row order too. Columns count
    // from 0, and a cell without an item would be a null dereference here.
    QStringList column(const char* name, int c)
    {
        QStringList cells;
        for (int r = 0; r < grid(name)->rowCount(); ++r)
            cells << grid(name)->item(r, c)->text();
        return cells;
    }

    ScriptedUi m_ui;
    std::unique_ptr<PromocoesAtivas> m_screen;
};

TEST_F(InForceTest, TheListsOfTheDayForTheStore)
{
    // Day offsets from Monday.
    promocao(1, "A DESDE DOMINGO", "PAGLEV", -1, 4, "00,05,", QVariant());
    // Ended on Sunday the 15th: on Monday it is missing from Flex1 and Flex2 but still listed in
    // Flex3.
    promocao(2, "B ENCERROU DOMINGO", "DE_POR", -6, -1, "05,");
    // Starts and ends on Monday, so it belongs in all three lists. Its type gets an empty wording
    // in column 2.
    promocao(3, "C SO HOJE", "F_PAGLEV", 0, 0, "01,05,17,", 1);
    // Runs on the same days as A, but neither 01 nor 15 is store 05, so it must stay out. The
    // shared digit 5 is no match.
    promocao(4, "D OUTRA LOJA", "PAGLEV", -1, 4, "01,15,");
    // Same days and store as C; the last argument is what keeps it out of the lists.
    promocao(5, "E OCULTA", "PAGLEV", 0, 0, "05,", 0, 0);
    // Ended on Saturday, one day further back than Monday reaches.
    promocao(6, "F ENCERROU SABADO", "PAGLEV", -9, -2, "05,");
    // Made relative to Wednesday the 18th: moved back onto Monday.
    execProdutos("UPDATE promocoes SET DataInicio = DataInicio - INTERVAL 2 DAY, DataFinal = DataFinal - INTERVAL 2 DAY");

    open(kMonday);
    EXPECT_EQ(column("Flex1", 1), (QStringList{"A DESDE DOMINGO", "C SO HOJE"}));
    EXPECT_EQ(column("Flex2", 1), (QStringList{"A DESDE DOMINGO", "C SO HOJE"}));
    EXPECT_EQ(column("Flex3", 1), (QStringList{"B ENCERROU DOMINGO", "C SO HOJE"}));
    EXPECT_EQ(title("Label14"), QString::fromUtf8("Promoções Vigentes (2)"));
    EXPECT_EQ(title("Label16"), QString::fromUtf8("Encerram Hoje (2)"));
    // Cells: type wording, poster (NULL counts as made, painted yellow up to the poster column).
    EXPECT_EQ(column("Flex1", 2), (QStringList{"PAGUE X LEVE Y", ""}));
    EXPECT_EQ(column("Flex1", 8), (QStringList{"Sim", "Sim"}));
    // B was added without a poster argument and reads as not made; its row is the one expected
    // unpainted below.
    EXPECT_EQ(column("Flex3", 8), (QStringList{QString::fromUtf8("Não"), "Sim"}));
    EXPECT_EQ(grid("Flex1")->item(0, 8)->background().color(), QColor(255, 255, 0));
    EXPECT_EQ(grid("Flex3")->item(0, 0)->background().style(), Qt::NoBrush);
    EXPECT_EQ(grid("Flex1")->item(0, 6)->text(), kMonday.addDays(-1).toString("dd/MM/yyyy"));
    EXPECT_TRUE(grid("Flex1")->isColumnHidden(9));

    // On Tuesday Sunday's starts and ends are gone.
    open(kMonday.addDays(1));
    // A runs to Friday the 20th. C ended on Monday and is gone, which shows that Tuesday does not
    // take in the day before.
    EXPECT_EQ(column("Flex1", 1), QStringList{"A DESDE DOMINGO"});
    EXPECT_EQ(title("Label15"), "Ativas Hoje (0)");
    EXPECT_EQ(title("Label16"), "Encerram Hoje (0)");

    // Esc closes the screen.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the grid, not to the screen, because a key press arrives at the child that has the
    // focus.
    QApplication::sendEvent(grid("Flex1"), &esc);
    EXPECT_FALSE(m_screen->isVisible());
}

// Adds a local web host and stands in for the person choosing the paper. A test queues the host's
// replies, sets m_paper, then double-clicks a row; the hooks read m_paper at that moment, so it
// can change between clicks.
class PosterTest : public InForceTest {
protected:
    void SetUp() override
    {
        InForceTest::SetUp();
        if (IsSkipped())
            return;
        qputenv("FAUNORA_WEB_HOST", QStringLiteral("127.0.0.1:%1").arg(m_host.port()).toUtf8());
        // Short enough for the reply held back by 3000 ms to count as no answer.
        qputenv("FAUNORA_WEB_TIMEOUT", "1");
        // These offsets count from Wednesday the 18th, the day the tests open on, so no shift is
        // needed. This promotion is row 0, with a poster; the next is row 1, without one.
        m_id = promocao(1, "RACAO", "DE_POR", -1, 3, "05,", 1);
        promocao(2, "SEM CARTAZ", "DE_POR", -1, 3, "05,", 0);
        setScreenShowHook([this](QWidget* screen, bool) {
            if (screen->objectName() != QLatin1String("PromocoesTipoPapel"))
                return false;
            // An empty m_paper presses nothing, which plays a dialog closed without a choice.
            if (!m_paper.isEmpty())
                screen->findChild<QPushButton*>(m_paper)->click();
            return true;
        });
        // Records the path and reports success, so no real viewer starts.
        setDocumentOpener([this](const QString& path) {
            m_opened << path;
            return true;
        });
    }
    void TearDown() override
    {
        // Environment variables belong to the whole process and would otherwise reach later tests.
        qunsetenv("FAUNORA_WEB_HOST");
        qunsetenv("FAUNORA_WEB_TIMEOUT");
        InForceTest::TearDown();
    }
    // The host answers the sheet poster, then the A4 one.
    void posters(const QByteArray& sheet, const QByteArray& a4)
    {
        m_host.enqueue({200, sheet, "image/png"});
        m_host.enqueue({200, a4, "image/png"});
    }
    // Emits the signal directly, so the test does not depend on where the row is drawn.
    void doubleClick(int row) { emit grid("Flex1")->cellDoubleClicked(row, 1); }

    TempProgramFolder m_folder;
    HttpStub m_host;
    int m_id = 0;
    QString m_paper;
    QStringList m_opened;
};

TEST_F(PosterTest, TheChosenPosterGoesToTheClipboardOverTheCheckerboard)
{
    open(kMonday.addDays(2));
    const QByteArray wide = png(400, 100, Qt::red);
    posters(wide, png(100, 400, Qt::blue));
    m_paper = "CMD_PRE";
    doubleClick(0);
    // Both posters are fetched even though the sheet alone is copied.
    ASSERT_EQ(m_host.requestCount(), 2);
    EXPECT_EQ(m_host.requests()[0].path(), QByteArray("/cartaz/%1.png").replace("%1", QByteArray::number(m_id)));
    EXPECT_EQ(m_host.requests()[1].path(), QByteArray("/cartaz/%1_A4.png").replace("%1", QByteArray::number(m_id)));
    EXPECT_EQ(fileContents(posterPath(m_id, PosterKind::Sheet)), wide);
    QImage copied = QGuiApplication::clipboard()->image();
    // The size is that of the box, not of the 400 by 100 poster; (401, 422) below is its centre.
    EXPECT_EQ(copied.size(), QSize(803, 844));
    // Wide poster: centred, checkerboard above and below (white, then the back colour 32 pixels on).
    EXPECT_EQ(QColor(copied.pixel(401, 422)), QColor(Qt::red));
    EXPECT_EQ(QColor(copied.pixel(5, 5)), QColor(Qt::white));
    EXPECT_EQ(QColor(copied.pixel(40, 5)), kBack);
    EXPECT_EQ(m_ui.lastPrompt(), "A Imagem foi Copiada para Area de Transferencia!\r\nAbra o Word e Pressione CTRL+V para colar");
    EXPECT_TRUE(m_opened.isEmpty());

    // Fetched again on every request; the complete print copies the A4 box and offers to open it.
    posters(wide, png(100, 400, Qt::blue));
    m_paper = "CMD_COMPLETO";
    // Answers are used in order: the first closes the notice of the copy, the second agrees to
    // open the image.
    m_ui.answerMsgBox(vbOK);
    m_ui.answerMsgBox(vbYes);
    doubleClick(0);
    EXPECT_EQ(m_host.requestCount(), 4);
    copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(797, 1123));
    EXPECT_EQ(QColor(copied.pixel(398, 561)), QColor(Qt::blue));
    EXPECT_EQ(QColor(copied.pixel(5, 5)), QColor(Qt::white));
    EXPECT_EQ(m_ui.msgBoxes().at(m_ui.msgBoxes().size() - 2).prompt, "A Imagem A4 foi Copiada para Area de Transferencia!");
    EXPECT_EQ(m_ui.lastPrompt(), "Deseja Abrir a imagem agora ?");
    EXPECT_EQ(m_opened, QStringList{posterPath(m_id, PosterKind::A4)});

    // A dialog closed without a button counts as the complete print.
    posters(wide, png(100, 400, Qt::green));
    m_paper.clear();
    doubleClick(0);
    // Green sets this copy apart from the blue one still on the clipboard from the previous
    // request.
    EXPECT_EQ(QColor(QGuiApplication::clipboard()->image().pixel(398, 561)), QColor(Qt::green));

    // A row without a poster asks for nothing.
    doubleClick(1);
    // Three double-clicks on row 0 made two requests each, and row 1 added none.
    EXPECT_EQ(m_host.requestCount(), 6);
}

TEST_F(PosterTest, AFailedFetchKeepsTheOldFilesAndCopiesNothing)
{
    open(kMonday.addDays(2));
    const QByteArray good = png(50, 50, Qt::red);
    posters(good, good);
    m_paper = "CMD_PRE";
    doubleClick(0);
    // A marker text: if it is still there after a failure, nothing was copied over it.
    QGuiApplication::clipboard()->setText("antes");
    m_ui.clear();

    // An error page where the poster should be.
    m_host.enqueue({200, "<html>erro</html>", "text/html"});
    m_host.enqueue({200, good, "image/png"});
    doubleClick(0);
    EXPECT_TRUE(m_ui.lastPrompt().contains(QStringLiteral("não é uma imagem"))) << m_ui.lastPrompt().toStdString();
    EXPECT_EQ(fileContents(posterPath(m_id, PosterKind::Sheet)), good);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "antes");

    // A host that does not answer in time: told, the screen stays open.
    m_host.enqueue({200, good, "image/png", 3000});
    doubleClick(0);
    EXPECT_TRUE(m_ui.lastPrompt().contains(QStringLiteral(": tempo esgotado."))) << m_ui.lastPrompt().toStdString();
    EXPECT_TRUE(m_screen->isVisible());
    // The grid must accept another double-click after the failure, not stay locked.
    EXPECT_TRUE(grid("Flex1")->isEnabled());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "antes");
}

} // namespace
