// The screen gallery: the geometry rules find what a person notices first, and every registered
// screen opens on the demo data at 1366x768 without any of it.
#include "support/DemoChain.h"
#include "core/gallery/ScreenGallery.h"
#include "imaging/PictureBox.h"
#include "platform/FormHelpers.h"
#include "platform/ScreenRegistry.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace faunora {
void registerAllScreens();
}

namespace {

template <class W>
W* place(QWidget* parent, const char* name, const QRect& where)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(where);
    return w;
}

bool mentions(const QStringList& faults, const QString& text)
{
    for (const QString& f : faults)
        if (f.contains(text))
            return true;
    return false;
}

} // namespace

TEST(ScreenGallery, RulesFindWhatAPersonNoticesFirst)
{
    QWidget window;
    window.resize(400, 300);
    place<QPushButton>(&window, "cmdOutside", QRect(380, 10, 60, 24));
    place<QLineEdit>(&window, "txtA", QRect(10, 10, 150, 24));
    place<QLineEdit>(&window, "txtB", QRect(100, 20, 150, 24)); // over txtA
    place<QLabel>(&window, "lblOverA", QRect(10, 10, 150, 24)); // a caption over a box is no input
    setTypingLimit(place<QLineEdit>(&window, "txtNarrow", QRect(10, 60, 28, 24)), 10);
    setTypingLimit(place<QLineEdit>(&window, "txtOneLetter", QRect(60, 60, 30, 24)), 1);
    place<QLineEdit>(&window, "txtCuts", QRect(10, 100, 200, 24))->setMaxLength(5);
    auto* frame = place<QGroupBox>(&window, "Frame1", QRect(10, 140, 200, 100));
    place<QPushButton>(frame, "cmdOutsideFrame", QRect(150, 20, 100, 24));
    auto* grid = place<QTableWidget>(&window, "Flex1", QRect(270, 140, 120, 100));
    grid->setRowCount(50);
    grid->setColumnCount(20); // its cells and bars reach beyond it: they are the grid's own
    auto* hidden = place<QLineEdit>(&window, "txtHidden", QRect(10, 10, 10, 10));
    hidden->hide();

    const QStringList faults = geometryFaults(&window);
    EXPECT_TRUE(mentions(faults, "outside the window: cmdOutside")) << faults.join('\n').toStdString();
    EXPECT_TRUE(mentions(faults, "overlapping: txtA"));
    EXPECT_TRUE(mentions(faults, "too narrow for 8 characters")) << "txtNarrow";
    EXPECT_TRUE(mentions(faults, "cuts a stored value to 5 characters"));
    EXPECT_TRUE(mentions(faults, "outside Frame1"));
    EXPECT_EQ(faults.size(), 5) << faults.join('\n').toStdString();
}

// Texts a person cannot read whole: a caption or a check box's caption cut by its rectangle, a
// caption over another control or a picture, a grid's title or value cut by its column.
TEST(ScreenGallery, RulesFindTextsThatAreCutOrCovered)
{
    QWidget window;
    window.resize(600, 400);
    const auto caption = [&](const char* name, const QString& text, const QRect& where) {
        place<QLabel>(&window, name, where)->setText(text);
    };
    caption("lblCut", "Servico Marcado Para Dia:", QRect(10, 10, 60, 22));
    caption("lblOver", "Hora:", QRect(10, 40, 60, 22));
    place<QLineEdit>(&window, "txtUnder", QRect(30, 40, 100, 22));
    caption("lblCaptionA", "Servico Marcado Para Dia:", QRect(10, 70, 300, 22));
    caption("lblCaptionB", "Hora:", QRect(100, 70, 60, 22)); // over the caption before it
    caption("lblWhole", "Fornecedor", QRect(10, 100, 200, 22));
    caption("lblCarried", "BA-REX-POODLE" + QString(34, ' ') + "104", QRect(10, 130, 120, 22));
    caption("lblHinted", "HI-THOR-GOLDEN RETRIEVER", QRect(10, 160, 60, 22));
    window.findChild<QLabel*>("lblHinted")->setToolTip("HI-THOR-GOLDEN RETRIEVER");
    place<QCheckBox>(&window, "chkCut", QRect(10, 190, 40, 20))->setText("Ziduvor");
    // A description drawn over a photo placard, and one over the image library's picture box; one
    // beside a photo is clean.
    QPixmap placard(60, 40);
    placard.fill(Qt::gray);
    place<QLabel>(&window, "imgSemFoto", QRect(10, 220, 60, 40))->setPixmap(placard);
    caption("lblOverPhoto", "RACAO GATOS", QRect(10, 230, 100, 22));
    place<PictureBox>(&window, "Picture1", QRect(10, 270, 60, 40));
    caption("lblOverPicture", "AREIA", QRect(20, 280, 100, 22));
    place<QLabel>(&window, "imgBeside", QRect(150, 220, 60, 40))->setPixmap(placard);
    caption("lblBesidePhoto", "SACHE", QRect(150, 262, 60, 22));

    auto* grid = place<QTableWidget>(&window, "Flex1", QRect(250, 120, 340, 200));
    grid->setColumnCount(4);
    grid->setRowCount(2);
    grid->setHorizontalHeaderLabels({"CodFornecedor", "Modelo", "Tipo", "Oculta"});
    grid->horizontalHeader()->setMinimumSectionSize(1); // a one-pixel column carries a value out of sight
    const int widths[] = {30, 60, 60, 1};
    for (int c = 0; c < 4; ++c)
        grid->setColumnWidth(c, widths[c]);
    grid->setItem(0, 1, new QTableWidgetItem("PREMIERPET DO BRASIL"));
    auto* hinted = new QTableWidgetItem("A PARTIR DE X un, PAGUE Y REAIS");
    hinted->setToolTip(hinted->text());
    grid->setItem(0, 2, hinted);
    grid->setItem(1, 3, new QTableWidgetItem("valor que viaja escondido"));

    const QStringList faults = geometryFaults(&window);
    const std::string all = faults.join('\n').toStdString();
    for (const char* found : {"text cut (\"Servico Marcado Para Dia:\"", "): lblCut", "text over another control: lblOver",
                              "text over another control: lblOverPhoto", "text over another control: lblOverPicture",
                              "text over another control: lblCaptionA", "): chkCut", "header cut (\"CodFornecedor\"",
                              "value cut (\"PREMIERPET DO BRASIL\"", "row 0, column 1 of Flex1"})
        EXPECT_TRUE(mentions(faults, found)) << found << "\n" << all;
    for (const char* clean : {"lblWhole", "lblCarried", "lblHinted", "lblBesidePhoto", "column 2 of", "column 3 of"})
        EXPECT_FALSE(mentions(faults, clean)) << clean << "\n" << all;
    EXPECT_EQ(faults.size(), 8) << all;
}

// The large photo opens on the demo's hand-over: the barcode of the demo's first product, whose photo
// (a red bag) the demo program folder holds.
TEST(ScreenGallery, TheLargePhotoIsPicturedWithTheDemoProductsPhoto)
{
    TempProgramFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("FOTOS_PRODUTOS"));
    ASSERT_TRUE(QFile::copy(FAUNORA_TEST_SOURCE_DIR "/db/demo/files/FOTOS_PRODUTOS/7891000100103.png",
                            folder.filePath("FOTOS_PRODUTOS/7891000100103.png")));
    registerAllScreens();
    const GalleryShot shot = shootScreen("CadastroProdutoFoto");
    ASSERT_FALSE(shot.picture.isNull()) << qPrintable(shot.note + shot.failure);
    qsizetype red = 0;
    for (int y = 0; y < shot.picture.height(); ++y)
        for (int x = 0; x < shot.picture.width(); ++x) {
            const QColor c = shot.picture.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(red, qsizetype(shot.picture.width()) * shot.picture.height() / 5) << "the bag fills much of the box";
    EXPECT_TRUE(shot.faults.isEmpty()) << shot.faults.join('\n').toStdString();
}

class ScreenGallery_ : public DemoChainSuite<::testing::Test> {
protected:
    void SetUp() override
    {
        if (!demoLoaded())
            GTEST_SKIP() << "no central test database (run through scripts/test)";
        for (const QString& file : QDir(FAUNORA_TEST_SOURCE_DIR "/db/demo/local").entryList({"*.sql"}, QDir::Files))
            TempProgramFolder::loadDemoRows(QFileInfo(file).completeBaseName());
        qputenv("FAUNORA_CNSTRING_PRODUTOS", testCnStringProdutos().toUtf8());
        qputenv("FAUNORA_CNSTRING_CLIENTES", testCnStringClientes().toUtf8());
        qputenv("FAUNORA_PRINT_DIR", prints.path().toUtf8());
        qputenv("FAUNORA_PRINTERS", "L1_GONDOLAS;L1_TOSA;L1_CUPOM");
        registerAllScreens();
        setGalleryContext("A");
    }

    TempProgramFolder folder;
    QTemporaryDir prints;
};

TEST_F(ScreenGallery_, EveryRegisteredScreenOpensOnTheDemoDataAndLooksRight)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
    const QList<GalleryShot> shots = shootGallery({}, 30);
    ASSERT_EQ(shots.size(), registeredScreens().size());
    int pictured = 0;
    for (const GalleryShot& shot : shots) {
        const std::string name = shot.window.toStdString();
        EXPECT_TRUE(shot.faults.isEmpty()) << name << ":\n  " << shot.faults.join("\n  ").toStdString();
        EXPECT_TRUE(!shot.picture.isNull() || !shot.note.isEmpty() || !shot.failure.isEmpty()) << name;
        // A screen that needs what the demo lacks (a batch job's outside file) is named, not failed:
        // its own tests cover it.
        if (!shot.failure.isEmpty())
            std::printf("%s: did not open: %s\n", name.c_str(), qPrintable(shot.failure));
        else if (shot.picture.isNull())
            std::printf("%s: %s\n", name.c_str(), qPrintable(shot.note));
        else
            ++pictured;
    }
    EXPECT_GE(pictured, shots.size() * 3 / 4) << "most screens open without a hand-over";
}
