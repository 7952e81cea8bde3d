// The figures an order computes from its own lines: suggestion, over-stock marks, totals, the box
// switch and rounding, the export lines and the price frame's formula.
#include "purchasing/OrderColumns.h"
#include "purchasing/OrderPreview.h"
#include "platform/VbFormat.h"
#include "purchasing/PriceFrame.h"
#include "support/ScriptedUi.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// Checks the arithmetic of an order on rows filled by hand. Each test appends lines with linha,
// sets the state the calculation reads (store, box mode, minimum or period), runs one calculation
// on p and reads the cells back with celula or colunaPedido. Cells are text with a decimal comma,
// so parsing and formatting are tested along with the sums. googletest builds a new fixture for
// each test, so no rows or modes carry over, but cases looped within one test share p and must
// clear its lines themselves. The price formula at the end works on text boxes alone and needs no
// grid.
class OrderQuantities : public ::testing::Test {
protected:
    // A line with the given main-grid cells (the rest empty); returns its row.
    int linha(const QMap<int, QString>& celulas)
    {
        // The returned index is good for each of the grids, since they share their rows; the tests
        // use it to write to the price grid as well.
        const int r = p.rows().appendRow();
        for (auto it = celulas.cbegin(); it != celulas.cend(); ++it)
            p.rows().setText(Grid::Flex1, r, it.key(), it.value());
        return r;
    }
    QString celula(int r, int c) const { return p.rows().text(Grid::Flex1, r, c); }
    QStringList colunaPedido() const
    {
        QStringList l;
        // Row 0 is the header, so lines run from 1 up to and including lastRow().
        for (int r = 1; r <= p.rows().lastRow(); ++r)
            l << celula(r, kPedido);
        return l;
    }
    OrderPreview p;
    ScriptedUi ui;
};

// The suggestion is rate × days / 30 less the stock, rounded half to even and never below 0. For
// example 5 × 15 / 30 = 2,5 gives 2, while 7 × 15 / 30 = 3,5 gives 4; a rate of 2 against a stock
// of 5 gives 0. Text that is no number counts as 0 on either side, so a rate of 4 with stock "x"
// suggests 4.
TEST_F(OrderQuantities, SuggestionForTheStockDays)
{
    p.loja = QStringLiteral("LJ01");
    const struct {
        const char* giro;
        const char* estoque;
        int dias;
        const char* sugestao;
    } casos[] = {{"10", "4", 30, "6"}, {"5", "0", 15, "2"}, {"7", "0", 15, "4"}, {"2", "5", 30, "0"}, {"9", "0", 0, "0"},
                 {"abc", "", 30, "0"}, {"4", "x", 30, "4"}};
    for (const auto& c : casos) {
        p.rows().clearLines();
        // At a store the 100 units in the centre's cell must not lower the suggestion. The
        // justification is filled in to show that a new suggestion wipes it.
        const int r = linha({{kGiro1Mes, c.giro}, {kEstoq, c.estoque}, {kCD, "100"}, {kJustificativa, "porque sim"}});
        p.CalculaSugestao(c.dias);
        EXPECT_EQ(celula(r, kPedido), c.sugestao) << c.giro << " " << c.estoque << " " << c.dias;
        EXPECT_EQ(celula(r, kSugestaoOriginal), c.sugestao);
        EXPECT_EQ(celula(r, kJustificativa), "");
    }
    // The centre counts its own stock and the store's cell.
    p.loja = QStringLiteral("CD");
    p.rows().clearLines();
    const int cd = linha({{kGiro1Mes, "20"}, {kCD, "5"}, {kEstoq, "3"}});
    p.CalculaSugestao(30);
    // 20 × 30 / 30 - 5 - 3 = 12: here both stock cells are subtracted.
    EXPECT_EQ(celula(cd, kPedido), "12");
}

// The calculation is done in units and only the order cell is shown in boxes: 30 - 6 = 24 units,
// or 24 / 12 = "2,0" boxes, while the original suggestion stays at 24 units. Recalculating also
// clears the orange of a hand edit on a supplier line, but leaves it on a line painted for the
// centre.
TEST_F(OrderQuantities, SuggestionInBoxModeAndHandEditColours)
{
    p.loja = QStringLiteral("LJ01");
    const int fornecedor = linha({{kGiro1Mes, "30"}, {kEstoq, "6"}, {kCX, "12"}});
    const int centro = linha({{kGiro1Mes, "30"}, {kEstoq, "6"}, {kCX, "12"}});
    // The line is painted before its order cell turns orange, so the wider paint cannot cover the
    // edit colour.
    p.rows().paintBack(Grid::Flex1, centro, 0, kUltimaColunaCD, CellColour::LightYellow);
    for (int r : {fornecedor, centro}) {
        p.rows().setBack(Grid::Flex1, r, kPedido, CellColour::Orange);
        p.rows().setText(Grid::Flex1, r, kJustificativa, "pedido do gerente");
    }
    p.setModoCaixa(true);
    p.CalculaSugestao(30);
    EXPECT_TRUE(p.modoCaixa);
    EXPECT_EQ(celula(fornecedor, kPedido), "2,0");
    EXPECT_EQ(celula(fornecedor, kSugestaoOriginal), "24");
    EXPECT_EQ(p.rows().back(Grid::Flex1, fornecedor, kPedido), CellColour::Window);
    EXPECT_EQ(p.rows().back(Grid::Flex1, centro, kPedido), CellColour::Orange);
    EXPECT_EQ(celula(centro, kJustificativa), "");
}

// The period is free text. Fractions round half to even (22,5 to 22 and 23,5 to 24) and negatives
// pass, while text, an empty box and 40000 yield no value and show one message each.
TEST_F(OrderQuantities, StockDaysThatAreNoNumberAreRefused)
{
    const struct {
        const char* texto;
        std::optional<int> dias;
    } casos[] = {{"45", 45}, {"22,5", 22}, {"23,5", 24}, {"-3", -3}, {"abc", std::nullopt}, {"", std::nullopt}, {"40000", std::nullopt}};
    for (const auto& c : casos) {
        // Messages pile up in ui, so they are cleared for each case to let the count be exactly 0
        // or 1.
        ui.clear();
        p.periodo = QString::fromLatin1(c.texto);
        EXPECT_EQ(p.diasDoPeriodo(), c.dias) << c.texto;
        EXPECT_EQ(ui.msgBoxes().size(), c.dias ? 0 : 1) << c.texto;
    }
    // With a rate of 10 and no stock, a fallback to 30 days would write 10 here. The 7 that
    // remains shows that a refused period stops Recalcular before it touches any line.
    const int r = linha({{kGiro1Mes, "10"}, {kPedido, "7"}});
    p.periodo = QStringLiteral("trinta");
    EXPECT_FALSE(p.Recalcular());
    EXPECT_EQ(celula(r, kPedido), "7");
}

// A line is marked when its stock exceeds three times its rate: 31 against 10 is marked and 30 is
// not. With a rate of 0 a single unit is tolerated and two are marked; a negative rate with two
// units is marked too.
TEST_F(OrderQuantities, OverStockMarks)
{
    p.loja = QStringLiteral("LJ01");
    const struct {
        const char* giro;
        const char* estoque;
        bool vermelho;
    } casos[] = {{"10", "31", true}, {"10", "30", false}, {"0", "2", true}, {"0", "1", false}, {"-1", "2", true}};
    QList<int> linhas;
    for (const auto& c : casos)
        linhas << linha({{kGiro1Mes, c.giro}, {kEstoq, c.estoque}});
    p.MarcaLinhas();
    for (int i = 0; i < linhas.size(); ++i) {
        // Only the description and the stock cell take the colour; the rate cell keeps the window
        // background even on a marked line.
        const CellColour esperado = casos[i].vermelho ? CellColour::Red : CellColour::Window;
        EXPECT_EQ(p.rows().back(Grid::Flex1, linhas[i], kDescricao), esperado) << i;
        EXPECT_EQ(p.rows().back(Grid::Flex1, linhas[i], kEstoq), esperado) << i;
        EXPECT_EQ(p.rows().back(Grid::Flex1, linhas[i], kGiro1Mes), CellColour::Window);
    }
    EXPECT_EQ(p.rows().cell(Grid::Flex1, linhas[0], kDescricao).fore, CellColour::WhiteText);
    // The centre measures its own stock; an empty centre cell becomes "0".
    p.loja = QStringLiteral("CD");
    p.rows().clearLines();
    // 4 in the centre's cell exceeds 3 × 1, so the line is marked although its store stock is 0.
    // The next line is the reverse: 9 in the store cell is ignored and the empty centre cell
    // counts as 0.
    const int cheio = linha({{kGiro1Mes, "1"}, {kCD, "4"}, {kEstoq, "0"}});
    const int vazio = linha({{kGiro1Mes, "1"}, {kEstoq, "9"}});
    p.MarcaLinhas();
    // The colour goes on the kEstoq cell even though the figure measured was the one in kCD.
    EXPECT_EQ(p.rows().back(Grid::Flex1, cheio, kEstoq), CellColour::Red);
    EXPECT_EQ(celula(vazio, kCD), "0");
    EXPECT_EQ(p.rows().back(Grid::Flex1, vazio, kEstoq), CellColour::Window);
}

// The total sums quantity × cost, and the weight quantity × unit weight, over the supplier's
// lines. The flag compares that sum with the amount read out of the pedidoMinimo text, and a total
// equal to the minimum is not below it.
TEST_F(OrderQuantities, SupplierTotalAgainstTheMinimum)
{
    p.pedidoMinimo = QStringLiteral("MinR$10,00");
    p.CalculaTotais();
    EXPECT_EQ(p.total, "Total R$"); // no line: nothing computed
    const int amarela = linha({{kPedido, "3"}, {kCusto, "2"}, {kPeso, "1,5"}, {kCX, "12"}});
    // Yellow across the marked columns takes the line out of the supplier's total, so its 3 × 2 =
    // 6 is not counted and the sum stays at 0, below the minimum of 10.
    p.rows().paintBack(Grid::Flex1, amarela, 0, kUltimaColunaMarcada, CellColour::Yellow);
    p.CalculaTotais();
    EXPECT_EQ(p.total, "Previsão R$0,00 (0kg)");
    EXPECT_TRUE(p.totalAbaixoDoMinimo);
    // 2 × 5 = 10,00 reaches the minimum exactly, and 2 × 1,25 gives the 2,5 kg.
    const int branca = linha({{kPedido, "2"}, {kCusto, "5"}, {kPeso, "1,25"}, {kCX, "12"}});
    p.CalculaTotais();
    EXPECT_EQ(p.total, "Previsão R$10,00 (2,5kg)");
    EXPECT_FALSE(p.totalAbaixoDoMinimo);
    // 2 × 4,995 = 9,99. Rounding the cost to 5,00 first would hide that the order is one cent
    // short.
    p.rows().setText(Grid::Flex1, branca, kCusto, "4,995");
    p.CalculaTotais();
    EXPECT_TRUE(p.totalAbaixoDoMinimo);
    // Red, light-yellow and inactive lines count; cells that are no number count 0.
    p.rows().setText(Grid::Flex1, branca, kCusto, "3,50");
    p.rows().setText(Grid::Flex1, branca, kPeso, "leve");
    p.rows().setBack(Grid::Flex1, branca, kCodBarra, CellColour::ButtonText);
    // The flag is set directly, so the cell keeps its 2, now read as boxes: 2 × 12 × 3,50 = 84,00.
    p.modoCaixa = true;
    p.CalculaTotais();
    EXPECT_EQ(p.total, "Previsão R$84,00 (0kg)");
}

// Switching the mode rewrites the quantities. Going to boxes divides by the box size and keeps one
// decimal; going back multiplies and rounds to whole units. So 28 / 12 shows "2,3", and 2,3 × 12 =
// 27,6 returns to 28. A line whose box size is empty or 0 keeps its quantity unchanged in both
// directions, which also avoids a division by zero.
TEST_F(OrderQuantities, BoxSwitchRoundTripsThroughUnits)
{
    const int a = linha({{kPedido, "28"}, {kCX, "12"}});
    const int sem = linha({{kPedido, "5"}, {kCX, ""}});
    const int zero = linha({{kPedido, "7"}, {kCX, "0"}});
    p.setModoCaixa(true);
    EXPECT_EQ(p.rows().text(Grid::Flex1, 0, kPedido), "Ped (CX/FD)");
    EXPECT_EQ(colunaPedido(), (QStringList{"2,3", "5", "7"}));
    p.setModoCaixa(false);
    EXPECT_EQ(p.rows().text(Grid::Flex1, 0, kPedido), "Pedido UNIDADES");
    EXPECT_EQ(colunaPedido(), (QStringList{"28", "5", "7"}));
    p.rows().setText(Grid::Flex1, a, kPedido, "30");
    p.setModoCaixa(true);
    EXPECT_EQ(celula(a, kPedido), "2,5");
    p.setModoCaixa(false);
    EXPECT_EQ(celula(a, kPedido), "30");
    p.setModoCaixa(true);
    // A quantity typed with two decimals is used in full: 2,35 × 12 = 28,2, which rounds to 28
    // units.
    p.rows().setText(Grid::Flex1, a, kPedido, "2,35");
    p.setModoCaixa(false);
    EXPECT_EQ(celula(a, kPedido), "28");
    EXPECT_EQ(celula(sem, kPedido), "5");
    EXPECT_EQ(celula(zero, kPedido), "7");
}

// The threshold is compared with the tenths digit: a digit at or above it rounds up to the next
// box, a lower one down. With 3, "2,3" becomes "3,0" and "2,2" becomes "2,0". With 0 even a whole
// quantity gains a box, since its tenths digit 0 reaches the threshold; with 10 nothing rounds up.
// Text that is no number behaves as 0.
TEST_F(OrderQuantities, RoundingToWholeBoxesByTheTenths)
{
    const struct {
        const char* limiar;
        QStringList antes;
        QStringList depois;
    } casos[] = {{"3", {"2,2", "2,3", "2,0", "0,4", "0,2", "25"}, {"2,0", "3,0", "2,0", "1,0", "0,0", "25,0"}},
                 {"0", {"2,0", "25", "0,1"}, {"3,0", "26,0", "1,0"}},
                 {"10", {"2,9", "0,1"}, {"2,0", "0,0"}},
                 {"x", {"2,0", "2,35"}, {"3,0", "3,0"}}};
    for (const auto& c : casos) {
        p.rows().clearLines();
        for (const QString& q : c.antes)
            linha({{kPedido, q}, {kCX, "12"}});
        // The quantities above are already in boxes, so the flag is set directly; setModoCaixa
        // would divide them by 12 first.
        p.modoCaixa = true;
        p.ArredondaCaixas(QString::fromLatin1(c.limiar));
        EXPECT_EQ(colunaPedido(), c.depois) << c.limiar;
    }
    // Off box mode nothing is rounded, but the totals are recomputed.
    p.rows().clearLines();
    linha({{kPedido, "2,2"}, {kCusto, "1"}});
    p.modoCaixa = false;
    p.ArredondaCaixas(QStringLiteral("3"));
    EXPECT_EQ(colunaPedido(), QStringList{"2,2"});
    EXPECT_EQ(p.total, "Previsão R$2,20 (0kg)");
}

// The first export line holds the headers, followed by one line per row. A store gets the first 17
// main columns; the centre gets 32 fields, those 17 plus 15 from the other grids.
TEST_F(OrderQuantities, ExportLinesAtAStoreAndAtTheCentre)
{
    for (int c = 0; c < 18; ++c)
        p.rows().setText(Grid::Flex1, 0, c, QStringLiteral("H%1").arg(c));
    const int r = linha({{kCodBarra, "7891"}, {kDescricao, "RAÇÃO"}, {kPedido, "2"}});
    p.rows().setText(Grid::FLEX2, r, kVenda, "10,00");
    p.loja = QStringLiteral("LJ01");
    QStringList linhas = p.linhasDaExportacao();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].split(';').size(), 17);
    EXPECT_EQ(linhas[1].toStdString(), "7891;RAÇÃO; ; ; ; ;2; ; ; ; ; ; ; ; ; ; ");
    EXPECT_EQ(celula(r, kCodFornecedor), " "); // the blanks show on the screen too
    // The unit column lies outside the 17 exported at a store, so its empty cell is not turned
    // into a blank.
    EXPECT_EQ(celula(r, kUN), "");
    p.loja = QStringLiteral("CD");
    linhas = p.linhasDaExportacao();
    EXPECT_EQ(linhas[1].split(';').size(), 32);
    // Empty cells of the other grids are exported as nothing between the semicolons, unlike the
    // single space used for the main grid.
    EXPECT_TRUE(linhas[1].endsWith(";10,00;;;;;;;;;;;;;;"));
}

// Worked through: 100 less 10% is 90, 5% IPI adds 4,50 and freight 2, making 96,50. The MVA part
// is 18% of 94,50 × 1,40 less 18% of 90, or 23,814 - 16,20 = 7,614, which gives 104,114. The
// markup is the sale price over the cost: 150 / 104,11 - 1 = 44,08%.
TEST_F(OrderQuantities, FinalCostAndMarkup)
{
    PriceBoxes caixas{"150", "", "", "100", "10", "5", "40", "2"};
    const std::optional<double> custo = CalculaCustoFinal(caixas);
    ASSERT_TRUE(custo.has_value());
    EXPECT_NEAR(*custo, 104.114, 1e-9);
    EXPECT_EQ(Format(*custo, "0.00"), "104,11");
    EXPECT_EQ(Format(*markupSobre("150", "104,11"), "0.00"), "44,08");
    // A full discount brings every percentage down to 0, leaving only the freight of 2.
    caixas.desc = "100";
    EXPECT_DOUBLE_EQ(*CalculaCustoFinal(caixas), 2);
    caixas.desc = "10";
    // An MVA of 0 or less drops that part altogether, so a negative one cannot reduce the cost
    // below 96,50.
    caixas.mva = "0";
    EXPECT_DOUBLE_EQ(*CalculaCustoFinal(caixas), 96.5);
    caixas.mva = "-5";
    EXPECT_DOUBLE_EQ(*CalculaCustoFinal(caixas), 96.5);
    // A box that can't be read gives no cost instead of counting as 0. The markup likewise has no
    // value for a zero cost or for text.
    caixas.ipi = "";
    EXPECT_FALSE(CalculaCustoFinal(caixas).has_value());
    EXPECT_FALSE(markupSobre("150", "0,00").has_value());
    EXPECT_FALSE(markupSobre("abc", "10").has_value());
}

} // namespace
