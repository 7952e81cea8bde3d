// The night's batch on the demo chain and what the next day's screens show of it: the ERP's prices
// brought in by the batch robot are the product record's and the counter's price, and the month's
// sales the daily upkeep rebuilds from the receipts are the order preview's sales history.
#include "ChainSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace faunora;
using namespace faunora::test;

namespace {

class NightChain : public ChainTest {
protected:
    // The batch robot's run of `command` ("A40": store A, sub-task 0), its window opened as start-up
    // opens it; returns once the run has ended by itself.
    void runBatch(const QString& command)
    {
        startRun(command);
        const QPointer<QWidget> window = openScreenModeless(QStringLiteral("Firebird"));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([] { return runEndRequested(); }, 60000)) << runLog().toStdString();
        delete window.data();
        setEndRunHookForTests({}); // the request cleared for a next run
        setEndRunHookForTests([] {});
    }
    static QString centralPrice(int code)
    {
        return rowsProdutos("SELECT CAST(CAST(preco AS DECIMAL(10,2)) AS CHAR) FROM produtos WHERE codigo = ?", {code}).value(0);
    }
};

TEST_F(NightChain, TheErpPriceIsTheProductRecordsAndTheCountersNextMorning)
{
    // RACAO GATOS CASTRADOS SALMAO 1KG (1003): 42,50 in the catalogue, 44,90 in the ERP.
    EXPECT_EQ(centralPrice(1003), "42.50");
    ASSERT_TRUE(writeDemoFoxProTables(home.path()));
    runBatch("A40");
    EXPECT_EQ(centralPrice(1003), "44.90") << runLog().toStdString();

    // The head office's product record, the product found with F10 by the start of its description.
    startRun("WA");
    OpenScreen record("CadastroProduto");
    whenModalShows([](QWidget* search) {
        EXPECT_EQ(search->objectName(), "Pesquisa_Produto");
        auto* text = child<QPlainTextEdit>(search, "txt_PRODUTO");
        typeKeys(text, "RACAO GATOS CASTRADOS");
        pressKeyIn(search, Qt::Key_Return);
        pressKeyIn(search, Qt::Key_Return); // the first product found, now current in the grid
    });
    pressKeyIn(record.get(), Qt::Key_F10);
    EXPECT_EQ(record.control<QLineEdit>("txt_codigoLive")->text(), "1003");
    EXPECT_EQ(record.control<QLineEdit>("TXT_VENDA")->text(), "44,90");

    // Store A's counter: the product's barcode scanned into the search box.
    startRun("A3");
    OpenScreen counter("CONSULTA");
    QString description, price;
    whenModalShows([&](QWidget* shown) {
        EXPECT_EQ(shown->objectName(), "TOTEM_PRECO");
        description = child<QLabel>(shown, "LBL_DESCR")->text();
        price = child<QLabel>(shown, "LBL_PRECO")->text();
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    auto* search = counter.control<QLineEdit>("Text1");
    clickAt(search);
    typeKeys(search, "7891000100301");
    pressEnter(search);
    EXPECT_EQ(description, "RACAO GATOS CASTRADOS SALMAO 1KG");
    EXPECT_EQ(price, "R$ 44,90");
}

// The upkeep runs late in the evening (the demo's receipts end yesterday, so that day's month always
// has sales), and the order preview of the next morning's order shows that month's figure.
TEST_F(NightChain, TheMonthsSalesTheUpkeepRebuildsAreTheOrderPreviewsHistory)
{
    const QDate day = QDate::currentDate().addDays(-1);
    setClockForTests(QDateTime(day, QTime(23, 0)));
    const QString month = day.toString("yyyy-MM");
    // Store A's sales of the month of LIMPACAT's two products (AREIA SANITARIA, TAPETE HIGIENICO), from
    // its valid receipts but the copy of one that its till sent twice.
    const QStringList sold = rowsProdutos(
        "SELECT i.CodigoProduto, CAST(SUM(i.Quantidade) AS SIGNED) FROM faunoradb4.cupomFiscal c"
        " JOIN faunoradb4.cupomFiscalItens i ON i.idcupomFiscal = c.idcupomFiscal"
        " WHERE c.NumeroLoja IN (SELECT IdLive FROM faunoradb4.relacaoLojaServico WHERE NomeLive = 'LJ01 CENTRO')"
        " AND c.situacao = 'A' AND c.DataHora >= ? AND c.idcupomFiscal <> 900001 AND i.CodigoProduto IN (1004, 1011)"
        " GROUP BY i.CodigoProduto ORDER BY i.CodigoProduto",
        {QDateTime(QDate(day.year(), day.month(), 1), QTime(0, 0))});
    ASSERT_EQ(sold.size(), 2);

    runBatch("A41");

    // Store A's order manager: a new order of LIMPACAT, its sales history ("GIRO") opened.
    startRun("AE");
    OpenScreen manager("Pedido_Valida_Arquivo");
    ASSERT_TRUE(clickEntry(manager.control<QListWidget>("List_Origem"), "LIMPACAT"));
    QStringList history;
    QString historyMonth;
    whenModalShows([&](QWidget* preview) {
        EXPECT_EQ(preview->objectName(), "Pedido_Valida_Grid");
        clickAt(child<QWidget>(preview, "CMD_GIRO")); // "O Giro será processado...": OK
        auto* lines = child<QTableView>(preview, "Flex1");
        auto* months = child<QTableView>(preview, "Flex_Giro");
        historyMonth = months->model()->headerData(0, Qt::Horizontal).toString();
        for (int r = 0; r < lines->model()->rowCount(); ++r)
            history << shownText(lines, r, 10) + '|' + shownText(months, r, 0);
        ui.answerMsgBox(vbYes); // "CONFIRMA CANCELAMENTO DO PEDIDO?"
        pressKeyIn(preview, Qt::Key_Escape);
    });
    manager.click("cmd_Pedido");
    EXPECT_EQ(historyMonth, month);
    history.sort();
    EXPECT_EQ(history, sold) << ui.prompts().join("\n").toStdString();
}

} // namespace
