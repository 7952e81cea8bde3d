// The service cash closing: the employee's open rows with totals by type, the store's other open rows,
// and CONFERIDO closing exactly the listed rows in one go (PaymentDbTest over CoreDbTest).
#include "PaymentTestSupport.h"

#include "packages/RECEBIMENTO_CAIXA.h"

#include <QLabel>
#include <QTableWidget>

using namespace faunora;
using namespace faunora::test;

namespace {

// Puts payment rows into recebimentoAntigo, opens RECEBIMENTO_CAIXA over them, reads its grids and
// labels by control name, then presses a button and queries which rows still have baixado = 0. The
// screen takes the employee from Acesso[3] and fills its lists while it is constructed, so the
// rows and the identification must be in place before it is created. PaymentDbTest empties the
// table and sets employee 007 and store 12 before each test.
class CashClosing : public PaymentDbTest {
protected:
    static QStringList column(QWidget* screen, const char* grid, int col)
    {
        auto* table = screen->findChild<QTableWidget*>(QLatin1String(grid));
        QStringList cells;
        for (int r = 0; r < table->rowCount(); ++r)
            cells << table->item(r, col)->text();
        return cells;
    }
    static QString label(QWidget* screen, const char* name) { return screen->findChild<QLabel*>(QLatin1String(name))->text(); }
    static QStringList openRows()
    {
        CentralDb db(testCnStringClientes());
        // Ordered by key, which is the order of writing, so the expected lists follow the
        // addPayment calls and not the payment times.
        QSqlQuery q = db.query("SELECT funcionario, tipo, valor FROM recebimentoAntigo WHERE baixado = 0 ORDER BY idrecebimento");
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(),
                                                   QString::number(q.value(2).toDouble()));
        return rows;
    }
};

} // namespace

TEST_F(CashClosing, ListsTotalsAndClosesExactlyTheListedRows)
{
    addPayment("007 - ATENDENTE", 12, 30, "CREDITO", 20);
    // Written second but ten minutes older than the 30, so a grid in order of writing would show
    // 30,00 first and fail.
    addPayment("007 - ATENDENTE", 12, 50, "CREDITO", 30);
    addPayment("007 - ATENDENTE", 3, 20, "DINHEIRO", 10); // another store: still the employee's cash
    addPayment("007 - ATENDENTE", 12, 15, "CHEQUE", 5);
    addPayment("003 - PAULA", 12, 40, "DEBITO", 15);
    addPayment("004 - OUTRA LOJA", 5, 10, "VALE", 15);
    // Already closed, so neither grid may list it. The DEBITO of 11 added next is open, but
    // belongs neither to the employee nor to store 12, so it stays off both grids too.
    execClientes("UPDATE recebimentoAntigo SET baixado = 1 WHERE tipo = 'VALE'");
    addPayment("004 - OUTRA LOJA", 5, 11, "DEBITO", 15);

    RECEBIMENTO_CAIXA screen;
    EXPECT_EQ(screen.windowTitle(), "FECHAMENTO DE SALDO");
    EXPECT_EQ(label(&screen, "LBL_USUARIO"), "007 - ATENDENTE");
    EXPECT_EQ(column(&screen, "Flex1", 4), (QStringList{"CREDITO", "CREDITO", "DINHEIRO", "CHEQUE"})) << "oldest first";
    EXPECT_EQ(column(&screen, "Flex1", 3), (QStringList{"50,00", "30,00", "20,00", "15,00"}));
    EXPECT_EQ(column(&screen, "Flex2", 2), QStringList{"003 - PAULA"});
    auto* grid = screen.findChild<QTableWidget*>("Flex1");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Data/Hora");
    // The time comes from the server's NOW(), not from the fixed clock, so the test can check its
    // form but not its value.
    EXPECT_TRUE(QDateTime::fromString(grid->item(0, 1)->text(), "dd/MM/yyyy HH:mm:ss").isValid());
    const QStringList totals = {label(&screen, "LBL_CREDITO"),  label(&screen, "LBL_QTD_CREDITO"),
                                label(&screen, "LBL_DEBITO"),   label(&screen, "LBL_QTD_DEBITO"),
                                label(&screen, "LBL_DINHEIRO"), label(&screen, "LBL_QTD_DINHEIRO"),
                                label(&screen, "LBL_VALE"),     label(&screen, "LBL_QTD_VALE")};
    // CREDITO is 50 + 30 over two rows. DEBITO stays at zero although 003 has 40 open, because the
    // totals cover the employee's own rows.
    EXPECT_EQ(totals, (QStringList{"80,00", "(2)", "0,00", "(0)", "20,00", "(1)", "0,00", "(0)"}));
    EXPECT_EQ(label(&screen, "Label7"), "CUPONS");

    // Same employee and store as listed rows: a close that selected by employee instead of by the
    // rows read would take this one as well.
    addPayment("007 - ATENDENTE", 12, 99, "CREDITO", 0); // taken after the screen opened
    click(&screen, "CMD_FECHAR");
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_EQ(openRows(), (QStringList{"003 - PAULA DEBITO 40", "004 - OUTRA LOJA DEBITO 11", "007 - ATENDENTE CREDITO 99"}));
}

TEST_F(CashClosing, CancelAndAnEmptyListCloseNothing)
{
    addPayment("007 - ATENDENTE", 12, 30, "CREDITO", 20);
    addPayment("", 12, 5, "DINHEIRO", 20);
    {
        RECEBIMENTO_CAIXA screen;
        click(&screen, "CMD_CANCELAR");
        EXPECT_EQ(screen.result(), QDialog::Rejected);
    }
    EXPECT_EQ(openRows().size(), 2);

    // Before anyone has identified: the rows without a user are the list, the rest of the store the other.
    Acesso[3] = QVariant();
    RECEBIMENTO_CAIXA screen;
    EXPECT_EQ(column(&screen, "Flex1", 3), QStringList{"5,00"});
    EXPECT_EQ(column(&screen, "Flex2", 2), QStringList{"007 - ATENDENTE"});
    click(&screen, "CMD_FECHAR");
    EXPECT_EQ(openRows(), QStringList{"007 - ATENDENTE CREDITO 30"});

    Acesso[3] = QStringLiteral("009 - SEM PAGAMENTOS");
    // This user has no rows, and closing an empty list must not widen to anyone else's: the 30 of
    // 007 stays open.
    RECEBIMENTO_CAIXA empty;
    EXPECT_EQ(column(&empty, "Flex1", 0), QStringList{});
    EXPECT_EQ(label(&empty, "LBL_CREDITO"), "0,00");
    EXPECT_EQ(label(&empty, "LBL_QTD_CREDITO"), "(0)");
    click(&empty, "CMD_FECHAR");
    EXPECT_EQ(openRows().size(), 1);
}
