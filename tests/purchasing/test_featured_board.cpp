// "Produtos em Destaque": eight white slots that a click fills with the featured product's photo, a
// double-click that opens its photo screen, and buttons that do nothing.
#include "core/ProcessContext.h"
#include "imaging/PictureBox.h"
#include "platform/ScreenRegistry.h"
#include "purchasing/Pedido_Valida_Destaque.h"
#include "support/Controls.h"
#include "support/Pictures.h"
#include "support/ProgramFolder.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// Checks the featured products board with real mouse and key events against a temporary program
// folder. SetUp creates the photo folder without a photo, so a test that wants one writes it
// before clicking. Screens the board opens go through a show hook, which notes each name with the
// value of Parametro[20] in abertas. Drawing is judged by pixels read from the slots' images, at
// the centre and near the edges.
class FeaturedBoard : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(pasta.path()).mkpath("FOTOS_PRODUTOS");
        setScreenShowHook([this](QWidget* tela, bool) {
            abertas << tela->objectName() + "|" + Parametro[20].toString();
            return true;
        });
        // The registration outlasts a single test, so it is made only once; a bare widget stands
        // for the photo screen.
        if (!screenExists(QStringLiteral("CadastroProdutoFoto")))
            registerScreen(QStringLiteral("CadastroProdutoFoto"), [](QWidget* parent) {
                auto* w = new QWidget(parent);
                w->setObjectName(QStringLiteral("CadastroProdutoFoto"));
                return w;
            });
        quadro = std::make_unique<Pedido_Valida_Destaque>();
        quadro->show();
    }
    void TearDown() override
    {
        quadro.reset();
        // The hook holds this fixture's address and must not outlive it.
        setScreenShowHook(nullptr);
        // Parametro is shared by the whole process: a barcode left here would reach the next test.
        Parametro.clear();
    }
    PictureBox* caixa(int i) { return child<PictureBox>(quadro.get(), QStringLiteral("Picture1(%1)").arg(i)); }
    // Forces the alpha byte to opaque, as QColor::rgb() gives it, so that only red, green and blue
    // decide a comparison.
    QRgb ponto(int i, int x, int y) { return caixa(i)->image().pixel(x, y) | 0xFF000000u; }
    QRgb centro(int i) { return ponto(i, caixa(i)->innerWidth() / 2, caixa(i)->innerHeight() / 2); }
    bool todasBrancas()
    {
        // Two points for each slot: the centre, which a photo would cover, and one near the top
        // edge.
        for (int i = 0; i < Pedido_Valida_Destaque::kSlots; ++i)
            if (centro(i) != QColor(Qt::white).rgb() || ponto(i, 40, 5) != QColor(Qt::white).rgb())
                return false;
        return true;
    }

    TempProgramFolder pasta;
    ScriptedUi ui;
    QStringList abertas;
    std::unique_ptr<Pedido_Valida_Destaque> quadro;
};

TEST_F(FeaturedBoard, OpensWhiteWithItsDesignTextsAndIdleButtons)
{
    EXPECT_EQ(quadro->windowTitle(), "Produtos em Destaque");
    EXPECT_TRUE(todasBrancas());
    for (int i = 0; i < Pedido_Valida_Destaque::kSlots; ++i) {
        EXPECT_EQ(child<QLabel>(quadro.get(), QStringLiteral("LBL_Descricao(%1)").arg(i))->text(), "Descrição:");
        EXPECT_EQ(child<QLabel>(quadro.get(), QStringLiteral("LBL_ESTOQUE_CD(%1)").arg(i))->text(), "Qtd: CD");
        auto* pedir = child<QPushButton>(quadro.get(), QStringLiteral("CMD_PEDIR(%1)").arg(i));
        EXPECT_EQ(pedir->text(), "PEDIR AGORA");
        // The click should have no effect, which the empty lists of opened screens and messages
        // confirm after the loop.
        clickAt(pedir);
    }
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
    EXPECT_TRUE(quadro->isVisible());
    // Without the photo a click leaves every slot white.
    clickAt(caixa(2));
    EXPECT_TRUE(todasBrancas());
}

TEST_F(FeaturedBoard, AClickDrawsThePhotoInEverySlotAndADoubleClickOpensIt)
{
    // The board looks for this one barcode, so the file name has to match it exactly.
    QFile foto(pasta.filePath("FOTOS_PRODUTOS/7896181211822.png"));
    ASSERT_TRUE(foto.open(QIODevice::WriteOnly));
    foto.write(png(100, 50, Qt::red));
    // Closing flushes the picture to disk before the click makes the board read it.
    foto.close();
    clickAt(caixa(5));
    for (int i = 0; i < Pedido_Valida_Destaque::kSlots; ++i) {
        // Wide: the whole width, centred from top to bottom on white.
        EXPECT_EQ(centro(i), QColor(Qt::red).rgb()) << i;
        // The 100 x 50 photo is twice as wide as high: scaled to a slot's width it is half that
        // width high. Red therefore reaches the left edge, and white remains above.
        EXPECT_EQ(ponto(i, 2, caixa(i)->innerHeight() / 2), QColor(Qt::red).rgb()) << i;
        EXPECT_EQ(ponto(i, caixa(i)->innerWidth() / 2, 2), QColor(Qt::white).rgb()) << i;
    }
    doubleClickAt(caixa(0));
    // Exactly one entry: the two clicks of a double-click open the screen once, with the barcode
    // in Parametro[20].
    EXPECT_EQ(abertas, QStringList{"CadastroProdutoFoto|7896181211822"});
    // Esc is pressed in a slot, yet it closes the whole board.
    QTest::keyClick(caixa(3), Qt::Key_Escape);
    EXPECT_FALSE(quadro->isVisible());
}

} // namespace
