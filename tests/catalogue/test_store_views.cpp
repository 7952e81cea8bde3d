/*
 * Checks two grids, stock with pending requests per store and turnover per month, against three
 * seeded stores. SetUp puts the product into Parametro before a view is built, and the tests then
 * compare whole grid columns, headings and totals included. Changes to a pending quantity go
 * through alteraPedido, which works on the current cell and asks for the value in an input box
 * answered by ScriptedUi. Whether it may ask depends on lojaSelecionada and the program's command
 * text.
 */
#include "catalogue/EstoqueRapido.h"
#include "catalogue/GiroRapido.h"
#include "core/CommandLine.h"
#include "support/ScriptedUi.h"
#include "CatalogueTest.h"

#include <QLabel>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

class StoreViewsTest : public CatalogueTest {
protected:
    QStringList extraTables() const override
    {
        return {"faunoradb2.nomeLoja", "faunoradb2.estoqueLojas", "faunoradb2.pedidos", "faunoradb4.relacaoLojaServico",
                "faunoradb4.cupomFiscal", "faunoradb4.cupomFiscalItens"};
    }
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it is checked here
        // before any insert runs.
        if (IsSkipped())
            return;
        execClientes("INSERT INTO relacaoLojaServico (idServico, NomeLoja, NomeLive, IdLive) VALUES"
                     " (1, 'CENTRO', 'PET CENTRO', 101), (2, 'SUL', 'PET SUL', 102), (3, 'NORTE', 'PET NORTE', 103)");
        // The north store is spelled "Pet Norte" here and 'PET NORTE' above; this mismatch is what
        // keeps its stock of 7 out of the grids.
        execProdutos("INSERT INTO nomeLoja (idloja, numLoja, nomeLoja, nomeLive, letraLoja, numeroLive) VALUES"
                     " (1, 1, 'CENTRO', 'PET CENTRO', 'A', '101'), (2, 2, 'SUL', 'PET SUL', 'B', '102'),"
                     " (3, 3, 'NORTE', 'Pet Norte', 'C', '103')");
        produto(55, "7890055", "RACAO");
        execProdutos("INSERT INTO estoqueLojas (codigo, nomeLoja, estoque) VALUES (55, '101', 2.5), (55, '102', -2),"
                     " (55, '103', 7), (55, '999', 4)");
        Parametro[0] = "55 ";
        Parametro[1] = "RACAO";
        // With 99 selected, pending quantities can be changed without any command text.
        lojaSelecionada = 99;
    }
    void TearDown() override
    {
        // The command set by one test would otherwise still be there for the next.
        setCommandForTests(QString());
        CatalogueTest::TearDown();
    }
    // A cell without an item reads as an empty string, so the tests do not tell it from a blank
    // one.
    static QStringList coluna(QTableWidget* g, int c)
    {
        QStringList l;
        for (int r = 0; r < g->rowCount(); ++r)
            l << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return l;
    }
    ScriptedUi m_ui;
};

TEST_F(StoreViewsTest, StockAndPendingPerStoreWithTotals)
{
    // The 9 already sent must not appear; only lines with a pending status count.
    execProdutos("INSERT INTO pedidos (quantidade, codigo, status, loja) VALUES (3, '55', '1-PENDENTE', 'PET SUL'),"
                 " (9, '55', '2-ENVIADO', 'PET CENTRO')");
    EstoqueRapido v;
    v.show();
    QTableWidget* g = v.grade();
    EXPECT_EQ(child<QLabel>(&v, "Label1")->text(), "RACAO");
    // Stores by name; a stock of another spelling ("Pet Norte") or of no store list is shown nowhere.
    EXPECT_EQ(coluna(g, 0), (QStringList{"", "PET CENTRO", "PET NORTE", "PET SUL", ""}));
    // The south store's -2 shows as 0 and is added as 0: the total is 2,5, not 0,5.
    EXPECT_EQ(coluna(g, 1), (QStringList{"Estoque", "2,5", "", "0", "2,5"}));
    EXPECT_EQ(coluna(g, 2), (QStringList{"Pedido", "", "", "3", "3"}));

    // Changing the south store's request: refused texts, then 5 rewrites its line and the total.
    g->setCurrentCell(3, 2);
    // One answer is used per alteraPedido call, in this order.
    m_ui.answerInputBox("2,5");
    m_ui.answerInputBox("");
    m_ui.answerInputBox("5");
    v.alteraPedido();
    v.alteraPedido();
    EXPECT_EQ(m_ui.lastPrompt(), "Valor Invalido");
    v.alteraPedido();
    EXPECT_EQ(coluna(g, 2), (QStringList{"Pedido", "", "", "5", "5"}));
    // A lone "5" also shows that a single pending line is left, not the old 3 beside a new one.
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(CAST(quantidade AS SIGNED)) FROM pedidos WHERE status LIKE '%PENDENTE%'").toString(), "5");
    // 0 removes the lines.
    m_ui.answerInputBox("0");
    v.alteraPedido();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM pedidos WHERE status LIKE '%PENDENTE%'").toInt(), 0);
    // The totals row and the stock column do nothing.
    m_ui.clear();
    g->setCurrentCell(4, 2);
    v.alteraPedido();
    g->setCurrentCell(1, 1);
    v.alteraPedido();
    EXPECT_TRUE(m_ui.inputBoxes().isEmpty());

    // A part quantity written elsewhere shows and adds up in the regional form.
    execProdutos("INSERT INTO pedidos (quantidade, codigo, status, loja) VALUES (1.5, '55', '1-PENDENTE', 'PET NORTE'),"
                 " (2, '55', '1-PENDENTE', 'PET SUL')");
    EstoqueRapido outra;
    outra.show();
    // 1,5 + 2 = 3,5 in the totals row.
    EXPECT_EQ(coluna(outra.grade(), 2), (QStringList{"Pedido", "", "1,5", "2", "3,5"}));
}

TEST_F(StoreViewsTest, PendingQuantityOnlyAtTheHeadOfficeOrWithP)
{
    lojaSelecionada = 3;
    // A P straight after the first letter gives no right; in the third place it does, in lower
    // case too.
    setCommandForTests("AP");
    EXPECT_FALSE(podeAlterarPedido());
    setCommandForTests("A3p");
    EXPECT_TRUE(podeAlterarPedido());
    setCommandForTests("A3");
    EstoqueRapido v;
    v.show();
    // This cell could be edited at the head office, so the absence of an input box comes from the
    // missing right.
    v.grade()->setCurrentCell(1, 2);
    v.alteraPedido();
    EXPECT_TRUE(m_ui.inputBoxes().isEmpty());
}

TEST_F(StoreViewsTest, TurnoverPerMonthAndStore)
{
    // The grid covers the current month and the six before it, so this date fixes the range at
    // September 2025 to March 2026.
    setClockForTests(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    execClientes("INSERT INTO cupomFiscal (idcupomFiscal, NumeroLoja, DataHora, situacao) VALUES"
                 " (1, 101, '2026-03-02 10:00:00', 'A'), (2, 101, '2026-03-10 10:00:00', 'A'),"
                 " (3, 101, '2026-03-11 10:00:00', 'C'), (4, 999, '2026-03-11 10:00:00', 'A'),"
                 " (5, 102, '2025-09-01 08:00:00', 'A'), (6, 102, '2025-08-31 23:00:00', 'A')");
    // For product 55 the centre sells 2.5 + 1 = 3.5 in March and the south store 6 in September.
    // Left out are coupon 3 (situation 'C'), coupon 4 (a store not listed) and coupon 6 (an hour
    // before the range starts), as well as the 100 of product 56.
    execClientes("INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoProduto, Quantidade) VALUES"
                 " (1, 55, 2.5), (2, 55, 1), (3, 55, 4), (4, 55, 8), (5, 55, 6), (6, 55, 9), (2, 56, 100)");
    GiroRapido v;
    v.show();
    QTableWidget* g = v.grade();
    QStringList cabecalho;
    for (int c = 0; c < 10; ++c)
        cabecalho << g->item(0, c)->text();
    EXPECT_EQ(cabecalho, (QStringList{"", "Estoque", "01/03/2026", "01/02/2026", "01/01/2026", "01/12/2025", "01/11/2025",
                                      "01/10/2025", "01/09/2025", "G.TOTAL"}));
    EXPECT_EQ(coluna(g, 0).last(), "TOTAL/MES");
    EXPECT_EQ(coluna(g, 2), (QStringList{"01/03/2026", "3,5", "", "", "3,5"}));
    EXPECT_EQ(coluna(g, 3), (QStringList{"01/02/2026", "", "", "", ""}));
    EXPECT_EQ(coluna(g, 8), (QStringList{"01/09/2025", "", "", "6", "6"}));
    EXPECT_EQ(coluna(g, 9), (QStringList{"G.TOTAL", "3,5", "", "6", "9,5"}));
    EXPECT_EQ(coluna(g, 1), (QStringList{"Estoque", "2,5", "", "0", "2,5"}));
}

} // namespace
