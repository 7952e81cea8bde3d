// The rate formulas of "Fórmula do Giro", the older recalculation and the seven-month history.
#include "PurchasingTest.h"

#include "platform/FormHelpers.h"
#include "purchasing/Pedido_Valida_Grid.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableView>

using namespace faunora;
using namespace faunora::test;

namespace {

using F = OrderPreview::FormulaGiro;

// Checks monthly rates worked out from sales seeded per product, month and store, with the clock
// standing at 2026-03-15. Most tests seed giroLoja, load the order and compare the whole rate
// column, one text per product; the last one goes through the screen's history button and formula
// frame. The store decides which sales count: LJ01 takes its own, the centre adds up those of the
// stores. Seeding has to come before the order is loaded or recalculated.
class OrderFormulasTest : public PurchasingTest {
protected:
    QStringList giros(F formula, const QString& loja = QStringLiteral("LJ01"), const QString& de = {}, const QString& ate = {})
    {
        // A new order is loaded on each call, so one formula's result never carries over into the
        // next, and sales changed between two calls are picked up.
        auto p = linhas(loja);
        p->RecalculaGiro(formula, de, ate);
        return coluna(*p, kGiro1Mes);
    }
};

TEST_F(OrderFormulasTest, AverageAndMaximumOverTheLastMonthsAndTheCurrentOne)
{
    // Today is 2026-03-15: the window is December to March, both included.
    produto(1, "A DOIS MESES");
    giro(1, "2025-12-01", "LJ01", 4);
    giro(1, "2026-02-01", "LJ01", 8);
    giro(1, "2026-02-01", "LJ01 ANEXO", 100); // the store by its exact name
    produto(2, "B COM O MES ATUAL");
    giro(2, "2025-12-01", "LJ01", 4);
    giro(2, "2026-02-01", "LJ01", 8);
    giro(2, "2026-03-01", "LJ01", 3);
    giro(2, "2025-11-01", "LJ01", 50);
    produto(3, "C MEIOS");
    giro(3, "2026-01-01", "LJ01", 2);
    giro(3, "2026-02-01", "LJ01", 3);
    produto(4, "D SEM VENDA");
    // Only months with sales are divided by: A is (4 + 8) / 2 = 6 and B is (4 + 8 + 3) / 3 = 5,
    // with November's 50 outside the window. C is 2,5 and goes to the even 2; D has no sales and
    // gives 0.
    EXPECT_EQ(giros(F::Media3), (QStringList{"6", "5", "2", "0"}));
    EXPECT_EQ(giros(F::Maxima3), (QStringList{"8", "8", "3", "0"}));
    execProdutos("UPDATE giroLoja SET quantidade = 4 WHERE idProduto = 3 AND mes = '2026-02-01'");
    EXPECT_EQ(giros(F::Media3)[2], "3"); // 3 is odd: 3,0
    execProdutos("UPDATE giroLoja SET quantidade = 5 WHERE idProduto = 3 AND mes = '2026-02-01'");
    EXPECT_EQ(giros(F::Media3)[2], "4"); // 3,5 to the even 4
}

TEST_F(OrderFormulasTest, TypedRanges)
{
    produto(1, "A");
    giro(1, "2025-12-01", "LJ01", 30);
    giro(1, "2026-01-01", "LJ01", 2);
    giro(1, "2026-02-01", "LJ01", 4);
    giro(1, "2026-03-01", "LJ01", 9);
    // January to March, both included: (2 + 4 + 9) / 3 = 5. December's 30 stays out.
    EXPECT_EQ(giros(F::MediaPeriodo, "LJ01", "01/2026", "03/2026"), QStringList{"5"});
    EXPECT_EQ(giros(F::MaximaPeriodo, "LJ01", "12/2025", "01/2026"), QStringList{"30"});
    // A range typed backwards is not refused; it holds no month, so the rate is 0.
    EXPECT_EQ(giros(F::MediaPeriodo, "LJ01", "03/2026", "01/2026"), QStringList{"0"});
    for (const char* errado : {"13/2026", "2026-01", "", "1/26x"}) {
        ui.clear();
        auto p = linhas("LJ01");
        // The 7 is a marker: a refused month must return before any rate is written.
        p->rows().setText(Grid::Flex1, 1, kGiro1Mes, "7");
        EXPECT_FALSE(p->RecalculaGiro(F::MaximaPeriodo, QString::fromLatin1(errado), "03/2026")) << errado;
        EXPECT_EQ(coluna(*p, kGiro1Mes), QStringList{"7"});
        EXPECT_TRUE(ui.lastPrompt().startsWith("Mês inválido")) << errado;
    }
}

TEST_F(OrderFormulasTest, CentreAddsTheStoresOfEachMonth)
{
    produto(1, "A");
    giro(1, "2026-02-01", "LJ01", 3);
    giro(1, "2026-02-01", "LJ03", 5);
    giro(1, "2026-02-01", "CD", 40);
    giro(1, "2026-01-01", "VERDALIA", 6);
    // The centre first adds the stores within a month: February is 3 + 5 = 8. The centre's own 40
    // and VERDALIA's 6 are left out.
    EXPECT_EQ(giros(F::Maxima3, "CD"), QStringList{"8"});
    EXPECT_EQ(giros(F::Media3, "CD"), QStringList{"8"});
    manager->choices.giroVerdalia = true;
    // With the choice on, January's 6 joins in and the average becomes (8 + 6) / 2 = 7.
    EXPECT_EQ(giros(F::Media3, "CD"), QStringList{"7"});
}

TEST_F(OrderFormulasTest, OlderRecalculationNothingCalls)
{
    produto(1, "A FICA");
    produto(2, "B SAI");
    giro(1, "2025-12-01", "LJ01", 4);
    giro(1, "2026-02-01", "LJ01", 8);
    giro(1, "2026-03-01", "LJ01", 90); // its windows leave the current month out
    giro(1, "2026-01-01", "LJ01", -5); // and count only sales above 0
    giro(2, "2026-01-01", "LJ01 ANEXO", 3);
    // This link makes product 2's rate count towards product 1 as well, while product 2 keeps its
    // own 3.
    substituto(2, 1);
    auto p = linhas("LJ01");
    p->CalculaGiroOpcao(F::Media3, {}, {});
    EXPECT_EQ(coluna(*p, kGiro1Mes), (QStringList{"9", "3"})); // 6 + 3; the store by a "contains" pattern
    p->CalculaGiroOpcao(F::MaximaPeriodo, "01/2026", "03/2026");
    // March's 90 is now inside the range and is the maximum; the 3 of product 2 is added to it.
    EXPECT_EQ(coluna(*p, kGiro1Mes), (QStringList{"93", "3"})); // the range takes March's first day
    auto cd = linhas("CD");
    cd->CalculaGiroOpcao(F::Maxima3, {}, {});
    EXPECT_EQ(coluna(*cd, kGiro1Mes), (QStringList{"9", "3"})); // 8 + 3 / 3
}

TEST_F(OrderFormulasTest, SevenMonthHistory)
{
    produto(1, "A");
    giro(1, "2026-03-01", "LJ01", 3);
    giro(1, "2025-09-01", "LJ01", 6);
    // August is the eighth month back and must not appear in any column.
    giro(1, "2025-08-01", "LJ01", 99);
    giro(1, "2026-01-01", "LJ03", 5);
    auto p = linhas("LJ01");
    p->CarregaHistoricoGiro();
    EXPECT_TRUE(p->historicoCarregado);
    QStringList meses;
    for (int c = 0; c < 7; ++c)
        meses << celula(*p, 1, c, Grid::Flex_Giro);
    // Column 0 is the current month and each further column is one month earlier, so September
    // 2025 is column 6. A month without sales stays blank instead of showing 0.
    EXPECT_EQ(meses, (QStringList{"3", "", "", "", "", "", "6"}));
    auto cd = linhas("CD");
    cd->CarregaHistoricoGiro();
    // January is column 2, and the centre's history includes the sale made in LJ03.
    EXPECT_EQ(celula(*cd, 1, 2, Grid::Flex_Giro), "5");
}

TEST_F(OrderFormulasTest, GiroButtonAsksOnceAndNarrowsTheGrid)
{
    produto(1, "A");
    giro(1, "2026-03-01", "LJ01", 3);
    Parametro[0] = QStringLiteral("PEDIDO");
    Parametro[4] = QStringLiteral("MODELO");
    Pedido_Valida_Grid tela;
    QTableView* historico = tela.grade(Grid::Flex_Giro);
    QTableView* principal = tela.grade(Grid::Flex1);
    ui.answerMsgBox(vbCancel);
    tela.alternaGiro();
    // The screen itself is never shown in this test, so isVisible() would be false throughout;
    // isHidden() tells the widget's own state.
    EXPECT_TRUE(historico->isHidden());
    // A cancel must leave the history unloaded, so that the next press asks again.
    EXPECT_FALSE(tela.pedido().historicoCarregado);
    ui.answerMsgBox(vbOK);
    tela.alternaGiro();
    EXPECT_FALSE(historico->isHidden());
    EXPECT_EQ(celula(tela.pedido(), 1, 0, Grid::Flex_Giro), "3");
    EXPECT_EQ(principal->width(), twips(9285));
    // While the history is open the main grid gives up width, and the barcode column is folded to
    // nothing.
    EXPECT_EQ(principal->columnWidth(kCodBarra), 0);
    EXPECT_EQ(ui.msgBoxes().size(), 2);
    EXPECT_EQ(ui.msgBoxes()[1].prompt, "O Giro será processado. Aguarde alguns segundos!");
    // Closing the history asks nothing and brings the widths back, which is why the count of boxes
    // stays at two below.
    tela.alternaGiro();
    EXPECT_TRUE(historico->isHidden());
    EXPECT_EQ(principal->width(), twips(14775));
    EXPECT_EQ(principal->columnWidth(kCodBarra), twips(1800));
    EXPECT_EQ(principal->columnWidth(kModelo), twips(gridColumns(Grid::Flex1, Hoje())[kModelo].width));
    EXPECT_EQ(ui.msgBoxes().size(), 2);
    // The formula frame: an empty or a refused month keeps it open; the boxes take the digits of mm/aaaa.
    tela.findChild<QAbstractButton*>("OPT_GIRO_MAXP")->setChecked(true);
    tela.findChild<QWidget*>("frm_Giro")->show();
    for (const char* mes : {"", "13/2026"}) {
        tela.findChild<QLineEdit*>("txt_PeriodoMax1")->setText(mes);
        tela.calculaFormulaGiro();
        EXPECT_FALSE(tela.findChild<QWidget*>("frm_Giro")->isHidden()) << mes;
    }
    // Two boxes came from the history button, and each of the two bad months added one.
    EXPECT_EQ(ui.msgBoxes().size(), 4);
    tela.findChild<QLineEdit*>("txt_PeriodoMax1")->setText("01/2026");
    // The slash is supplied by the box when only the digits are given.
    tela.findChild<QLineEdit*>("txt_PeriodoMax2")->setText("032026");
    EXPECT_EQ(tela.findChild<QLineEdit*>("txt_PeriodoMax2")->text(), "03/2026");
    tela.findChild<QLineEdit*>("txt_PeriodoMax2")->setText("ab/2026");
    // Letters are dropped from the month, so what is left begins with the slash.
    EXPECT_EQ(tela.findChild<QLineEdit*>("txt_PeriodoMax2")->text().left(3), "/20");
    tela.findChild<QLineEdit*>("txt_PeriodoMax2")->setText("03/2026");
    tela.calculaFormulaGiro();
    EXPECT_TRUE(tela.findChild<QWidget*>("frm_Giro")->isHidden());
    // March's 3 is the only sale between January and March 2026, so it is the maximum.
    EXPECT_EQ(celula(tela.pedido(), 1, kGiro1Mes), "3");
}

} // namespace
