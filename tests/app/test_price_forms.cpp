// A price typed in any of its forms is kept in one form and read by one rule: saved through the
// promotion register and through a scheduled loyalty change, it shows the same at the counter, at the
// kiosk and on the shelf label.
#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/routines/ScheduledPrices.h"
#include "labels/IncluiProduto.h"
#include "labels/LabelWindow.h"
#include "labels/ShelfLabelList.h"
#include "platform/Clock.h"
#include "platform/ScreenRegistry.h"
#include "support/Controls.h"
#include "support/StorePricesTest.h"
#include "support/ProgramFolder.h"
#include "support/PromotionRows.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <memory>

namespace faunora {
void registerAllScreens();
}

using namespace faunora;
using namespace faunora::test;

namespace {

class PriceForms_ : public StorePricesTest {
protected:
    PriceForms_() : StorePricesTest(3) {}
    void SetUp() override
    {
        StorePricesTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.PrecosLog", "faunoradb2.precosnc"});
        onlyStore("VILA", "LJ03 VILA", "C");
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, preco, unidade, dataCadastro)"
                     " VALUES (7, '7891', 'RACAO GATOS', 1159, 'UN', '2020-01-01')");
        setCommandForTests("C3");
        registerAllScreens();
        // The price screen the counter and the kiosk open: its two price lines are read as it shows.
        setScreenShowHook([this](QWidget* w, bool) {
            if (w->objectName() != "TOTEM_PRECO")
                return true;
            w->show();
            shown = child<QLabel>(w, "LBL_PRECO")->text() + " / " + child<QLabel>(w, "LBL_PROMO")->text();
            w->close();
            return true;
        });
    }
    void TearDown() override
    {
        setScreenShowHook(nullptr);
        setCommandForTests(QString());
        StorePricesTest::TearDown();
    }

    // A new DE_POR promotion of product 7 typed into the register, every store ticked.
    void throughTheRegister(const QString& de, const QString& por)
    {
        std::unique_ptr<QWidget> reg(createScreen("PROMOCAO"));
        reg->show();
        pressAndReleaseOn(child<QPushButton>(reg.get(), "CMD_NOVO"));
        replaceTextIn(child<QLineEdit>(reg.get(), "TXT_CODIGO"), "7");
        replaceTextIn(child<QLineEdit>(reg.get(), "TXT_DESCRICAO"), "RACAO GATOS");
        replaceTextIn(child<QComboBox>(reg.get(), "Combo1")->lineEdit(), "DE_POR");
        replaceTextIn(child<QLineEdit>(reg.get(), "TXT_ARG1"), de);
        replaceTextIn(child<QLineEdit>(reg.get(), "TXT_ARG2"), por);
        replaceTextIn(child<QLineEdit>(reg.get(), "TXT_INICIO"), "18/03/2026");
        replaceTextIn(child<QLineEdit>(reg.get(), "TXT_FINAL"), "31/03/2026");
        pressAndReleaseOn(child<QPushButton>(reg.get(), "CMD_SALVAR"));
        EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8("PROMOÇÃO INCLUIDA COM SUCESSO!")) << por.toStdString();
    }
    // The prices the screen shows when the product's code is typed into its box: the counter
    // ("CONSULTA") or the kiosk ("TOTEM").
    QString lookedUpAt(const char* screen)
    {
        shown.clear();
        std::unique_ptr<QWidget> w(createScreen(screen));
        w->show();
        auto* box = child<QLineEdit>(w.get(), "Text1");
        replaceTextIn(box, "7891");
        pressReturnIn(box);
        return shown;
    }
    QString atTheCounter() { return lookedUpAt("CONSULTA"); }
    QString atTheKiosk() { return lookedUpAt("TOTEM"); }
    // The shelf label the store prints for the product: its two prices as the label draws them.
    static QString onTheLabel(const char* regular, const char* promotional)
    {
        ListaEtiquetas list;
        list.add(shelfLabelRow({"7", "RACAO GATOS", "7891", "1159,00", "", "", ""}, false));
        handOverRow(list, 0);
        const LabelChoice choice = labelWindowFor(list.cell(0, colTipo), Parametro[7], list.cell(0, colModoFidelidade));
        std::unique_ptr<QWidget> window(createScreen(choice.window));
        auto* label = dynamic_cast<LabelWindow*>(window.get());
        if (!label)
            return "no label window " + choice.window;
        label->fill();
        return label->canvas().text(QString::fromLatin1(regular)) + " / " +
               label->canvas().text(QString::fromLatin1(promotional));
    }

    TempProgramFolder folder;
    ScriptedUi ui;
    QString shown;
};

TEST_F(PriceForms_, EachTypedFormIsKeptOneWayAndReadTheSameEverywhere)
{
    const struct {
        const char* de;
        const char* por;
        const char* kept;
    } forms[] = {
        {"1159,00", "139.90", "139,90"},
        {"1.159,00", "139,90", "139,90"},
        {"1159", "139,9", "139,90"},
        {"1159.0", "139.9", "139,90"},
    };
    for (const auto& f : forms) {
        execProdutos("DELETE FROM promocoes");
        throughTheRegister(QString::fromLatin1(f.de), QString::fromLatin1(f.por));
        EXPECT_EQ(rowsProdutos("SELECT ARG1, ARG2 FROM promocoes"), QStringList{QString("1159,00|") + f.kept}) << f.por;
        EXPECT_EQ(atTheCounter(), QString("R$ 1159,00 / R$ ") + f.kept) << f.por;
        EXPECT_EQ(atTheKiosk(), QString("R$ 1159,00 / R$ ") + f.kept) << f.por;
        EXPECT_EQ(onTheLabel("LBL_ARG1", "lbl_PRECO"), QString("1159,00 / ") + f.kept) << f.por;
    }
    // A price that is no number is refused, named, and nothing is written.
    execProdutos("DELETE FROM promocoes");
    std::unique_ptr<QWidget> reg(createScreen("PROMOCAO"));
    reg->show();
    pressAndReleaseOn(child<QPushButton>(reg.get(), "CMD_NOVO"));
    replaceTextIn(child<QLineEdit>(reg.get(), "TXT_CODIGO"), "7");
    replaceTextIn(child<QComboBox>(reg.get(), "Combo1")->lineEdit(), "DE_POR");
    replaceTextIn(child<QLineEdit>(reg.get(), "TXT_ARG2"), "1,399.90");
    replaceTextIn(child<QLineEdit>(reg.get(), "TXT_INICIO"), "18/03/2026");
    replaceTextIn(child<QLineEdit>(reg.get(), "TXT_FINAL"), "31/03/2026");
    pressAndReleaseOn(child<QPushButton>(reg.get(), "CMD_SALVAR"));
    EXPECT_EQ(ui.lastPrompt(), QString::fromUtf8("ARG2 (POR): \"1,399.90\" não é um preço (ex.: 139,90)"));
    EXPECT_EQ(rowsProdutos("SELECT COUNT(*) FROM promocoes"), QStringList{"0"});
    EXPECT_EQ(child<QLineEdit>(reg.get(), "TXT_ARG2")->text(), "1,399.90");
}

TEST_F(PriceForms_, AScheduledLoyaltyChangeWritesItsPricesInTheSameForm)
{
    for (const char* novo : {"139.90", "139,90", "139,9"}) {
        execProdutos("DELETE FROM promocoes");
        QDate primeiro(2026, 3, 18);
        ASSERT_TRUE(AgendaAlteracaoPreco("7", "A", "B", "1.159,00", QString::fromLatin1(novo), primeiro,
                                         QDate(2026, 3, 31), true));
        // The promotion begins on the first price day; its price is the new one plus a cent.
        execProdutos("UPDATE promocoes SET DataInicio = '2026-03-18'");
        EXPECT_EQ(rowsProdutos("SELECT Tipo, ARG1, ARG2 FROM promocoes"), QStringList{"FIDELIDADE|1159,00|139,91"}) << novo;
        EXPECT_EQ(atTheCounter(), "R$ 1159,00 / R$ 139,91") << novo;
        EXPECT_EQ(atTheKiosk(), "R$ 1159,00 / R$ 139,91") << novo;
        EXPECT_EQ(onTheLabel("LBL_PRECO", "LBL_ARG1"), "1159,00 / 139,91") << novo;
    }
}

// The promotion grids show a stored price as the price window shows it, whatever form the row kept it
// in (older rows and other writers kept "139.90"); quantities and percentages stay as stored.
TEST_F(PriceForms_, ThePromotionGridsShowEachStoredPriceAsThePriceWindowDoes)
{
    const QDate from(2026, 3, 17), to(2026, 3, 31);
    insertPromotion({.codigo = 7, .descr = "RACAO GATOS", .tipo = "DE_POR", .arg1 = "1159.00", .arg2 = "139.90",
                     .inicio = from, .fim = to, .loja = "03,"});
    insertPromotion({.codigo = 8, .descr = "SACHE GATOS", .tipo = "PARTIR_P", .arg1 = "3", .arg2 = "4.5",
                     .inicio = from, .fim = to, .loja = "03,"});
    insertPromotion({.codigo = 9, .descr = "TAPETE HIGIENICO", .tipo = "PAGLEV", .arg1 = "3", .arg2 = "4",
                     .inicio = from, .fim = to, .loja = "03,"});
    const QStringList shown{"7|1159,00|139,90", "8|3|4,50", "9|3|4"};
    // The grid's rows as code|X|Y, from the first row after `first` (the counter's titles stand in row 0).
    const auto gridRows = [](QWidget* screen, int codeColumn, int firstArgument, int first) {
        auto* grid = child<QTableWidget>(screen, "Flex1");
        QStringList rows;
        for (int r = first; r < grid->rowCount(); ++r)
            rows << QStringList{grid->item(r, codeColumn)->text(), grid->item(r, firstArgument)->text(),
                                grid->item(r, firstArgument + 1)->text()}.join('|');
        rows.sort();
        return rows;
    };

    EXPECT_EQ(atTheCounter(), "R$ 1159,00 / R$ 139,90");
    std::unique_ptr<QWidget> counter(createScreen("CONSULTA"));
    counter->show();
    EXPECT_EQ(gridRows(counter.get(), 0, 3, 1), shown);
    std::unique_ptr<QWidget> inForce(createScreen("PromocoesAtivas"));
    inForce->show();
    EXPECT_EQ(gridRows(inForce.get(), 0, 3, 0), shown);

    // The register lists them so (those in force ticked), and a double-click on a row puts its prices
    // in the boxes so.
    std::unique_ptr<QWidget> reg(createScreen("PROMOCAO"));
    reg->show();
    clickAt(child<QCheckBox>(reg.get(), "chk_ativa"));
    EXPECT_EQ(gridRows(reg.get(), 1, 4, 0), shown);
    auto* list = child<QTableWidget>(reg.get(), "Flex1");
    const int row = list->findItems("RACAO GATOS", Qt::MatchExactly).first()->row();
    doubleClickAt(list->viewport(), list->visualRect(list->model()->index(row, 2)).center());
    EXPECT_EQ(child<QLineEdit>(reg.get(), "TXT_ARG1")->text(), "1159,00");
    EXPECT_EQ(child<QLineEdit>(reg.get(), "TXT_ARG2")->text(), "139,90");
    // The shelf-label list shows the product's row with them.
    const QStringList label = shelfLabelRow({"7", "RACAO GATOS", "7891", "1159,00", "", "", ""}, false);
    EXPECT_EQ(label[colArg1] + "|" + label[colArg2], "1159,00|139,90");
}

// The kiosk's promotion tiles show a stored price in the price window's form, whatever form the row
// kept it in ("139.90" of older rows); quantities stay as stored.
TEST_F(PriceForms_, TheKioskTilesShowEachStoredPriceAsThePriceWindowDoes)
{
    const struct {
        const char* tipo;
        const char* arg1;
        const char* arg2;
        const char* tile; // the tile's two lines
    } rows[] = {
        {"DE_POR", "1159.00", "139.90", "DE R$ 1159,00 / POR R$ 139,90"},
        {"PARTIR_P", "3", "4.5", "A PARTIR DE 3 / APENAS R$ 4,50"},
        {"FIDELIDADE", "1159.00", "139.9", "EXCLUSIVO FIDELIDADE / R$ 139,90"},
        {"PAGLEV", "3", "4", "PAGUE 3 / LEVE 4"},
    };
    for (const auto& r : rows) {
        execProdutos("DELETE FROM promocoes");
        insertPromotion({.codigo = 7, .descr = "RACAO GATOS", .tipo = r.tipo, .arg1 = r.arg1, .arg2 = r.arg2,
                         .inicio = QDate(2026, 3, 17), .fim = QDate(2026, 3, 31), .loja = "03,"});
        std::unique_ptr<QWidget> tiles(createScreen("TOTEM_PROMOS"));
        tiles->show();
        EXPECT_EQ(child<QLabel>(tiles.get(), "LBL_ARG1(1)")->text() + " / " + child<QLabel>(tiles.get(), "LBL_ARG2(1)")->text(),
                  QString::fromLatin1(r.tile)) << r.tipo;
    }
    execProdutos("UPDATE promocoes SET Tipo = 'DE_POR', ARG1 = '1159.00', ARG2 = '139.90'");
    EXPECT_EQ(atTheKiosk(), "R$ 1159,00 / R$ 139,90");
}

} // namespace
