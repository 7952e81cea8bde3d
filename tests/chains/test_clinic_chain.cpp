// A clinic charge through a store's day on the demo chain: HELENA enters a dressing for MARIANA
// COSTA's dog at the clinic, and the cashier receives it at the counter ("RECEBER VET/TRANSP"). The
// customer's other unpaid item, RAFAEL's consultation of two days ago, is due as well: the cashier
// sees the total and what the line chosen left out, and the payment takes exactly that total.
#include "ChainSupport.h"
#include "platform/LocalDb.h"
#include "support/SilentLink.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>

using namespace faunora;
using namespace faunora::test;

namespace {

class ClinicChain : public ChainTest {
protected:
    static QStringList rowsOf(const QTableWidget* grid)
    {
        QStringList rows;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << grid->item(r, c)->text();
            rows << cells.join('|');
        }
        return rows;
    }
    static void doubleClickRow(QTableWidget* grid, int row)
    {
        doubleClickAt(grid->viewport(), grid->visualItemRect(grid->item(row, 0)).center());
    }

    ModalActs acts;
};

TEST_F(ClinicChain, TheCashierChargesTheTotalTheScreenShowsWithTheLinesItHolds)
{
    // At the clinic: a dressing (R$ 35,00) on THOR, MARIANA COSTA's dog, without a return.
    startRun("AJ");
    {
        OpenScreen clinic("Vet_Geral");
        ASSERT_EQ(clinic.control<QLineEdit>("txt_CL(1)")->text(), "MARIANA COSTA");
        acts.on("Vet_Senha", [](QWidget* prompt) { typePassword(prompt, "9090"); }); // HELENA
        QString entered;
        acts.on("Vet_Vacina_Incluir", [&entered](QWidget* entry) {
            typeKeys(entry->focusWidget(), "VT CUR");
            pressKeyIn(entry, Qt::Key_Return); // to the list, on the item found
            pressKeyIn(entry, Qt::Key_Return); // the item: quantity 01
            pressKeyIn(entry, Qt::Key_Return); // the value
            entered = child<QLabel>(entry, "lbl_DESCRICAO")->text() + ' ' + child<QLineEdit>(entry, "txt_VALOR")->text();
            pressKeyIn(entry, Qt::Key_Return);
            clickAt(child<QWidget>(entry, "cmd_NAO")); // no return due
            pressKeyIn(entry, Qt::Key_Return);         // no observation: saved
        });
        doubleClickAt(clinic.control<QTableView>("grid_VACINAS")->viewport());
        EXPECT_EQ(entered, "VT CURATIVO 35,00");
        ASSERT_EQ(ui.lastPrompt(), "Informações Salva com Sucesso !") << ui.prompts().join("\n").toStdString();
    }

    // At the counter: PAULA receives the clinic's charges.
    startRun("A3");
    OpenScreen counter("CONSULTA");
    QStringList summary, details, summaryAfter;
    QString line, total, others, due;
    acts.on("Senha", [](QWidget* prompt) { typePassword(prompt, "3333"); });
    acts.on("RECEBIMENTO_VET", [&](QWidget* cashier) {
        auto* lines = child<QTableWidget>(cashier, "DataGrid1");
        summary = rowsOf(lines);
        const int helenas = int(summary.indexOf(QRegularExpression("^MARIANA COSTA\\|.*\\|001 - HELENA\\|.*")));
        ASSERT_GE(helenas, 0) << summary.join("\n").toStdString();
        line = lines->item(helenas, 4)->text();
        doubleClickRow(lines, helenas);
        details = rowsOf(child<QTableWidget>(cashier, "DataGrid2"));
        total = child<QLabel>(cashier, "lbl_Total")->text();
        others = child<QLabel>(cashier, "lbl_Outras")->text();
        clickAt(child<QWidget>(cashier, "cmd_Receber"));
        summaryAfter = rowsOf(lines);
        pressKeyIn(cashier, Qt::Key_Escape);
    });
    acts.on("RECEBIMENTO", [&due](QWidget* payment) {
        due = child<QLineEdit>(payment, "TXT_RECEBER")->text();
        auto* cash = child<QLineEdit>(payment, "TXT_DINHEIRO");
        clickAt(cash);
        typeKeys(cash, "200");
        clickAt(child<QWidget>(payment, "CMD_CONFIRMA"));
    });
    acts.on("Recebimento_Codigo", [](QWidget* code) { pressKeyIn(code, Qt::Key_Escape); });
    counter.click("CMD_RECEBER");

    EXPECT_EQ(line, "R$ 35,00") << "HELENA's line: the dressing alone";
    ASSERT_EQ(details.size(), 2) << details.join("\n").toStdString();
    EXPECT_TRUE(details[0].contains("|VT CONSULTA|1|R$ 120,00")) << details[0].toStdString();
    EXPECT_TRUE(details[1].contains("|VT CURATIVO|1|R$ 35,00")) << details[1].toStdString();
    EXPECT_EQ(total, "TOTAL A RECEBER: R$ 155,00");
    EXPECT_EQ(others, "INCLUI R$ 120,00 DE OUTRAS COBRANÇAS EM ABERTO DESTE CLIENTE");
    EXPECT_EQ(due, "155,00") << "what is charged is the total shown";
    EXPECT_TRUE(ui.prompts().contains("PAGAMENTO REGISTRADO COM SUCESSO")) << ui.prompts().join("\n").toStdString();
    for (const QString& row : summaryAfter)
        EXPECT_FALSE(row.startsWith("MARIANA COSTA|")) << row.toStdString();
    // PAULA's clinic receipts: the demo's card payment of the morning, and this one.
    EXPECT_EQ(rowsProdutos("SELECT CAST(CAST(valor AS DECIMAL(10,2)) AS CHAR), tipo FROM faunoradb4.recebimentoAntigo"
                           " WHERE funcionario = '003 - PAULA CAIXA' AND TIPOSERVICO = 'VET' ORDER BY valor"),
              (QStringList{"120.00|DEBITO", "155.00|DINHEIRO"}));
    EXPECT_EQ(acts.shown(), (QStringList{"Vet_Senha", "Vet_Vacina_Incluir", "Senha", "RECEBIMENTO_VET", "RECEBIMENTO",
                                         "Recebimento_Codigo"}));
}

// `A3` → RECEBER VET/TRANSP: the cashier takes a first payment, then today's package bill of R$ 162,00
// in cash while the central server falls silent past the answer wait (the payment's insert was sent on
// the connection that prepared it for the first). The receipt ends as before, the clerk is told the
// payment may be on the server already, and once the server goes on the bill is there once: the
// contingency copy replayed afterwards, however often, books nothing more.
TEST_F(ClinicChain, APackageBillPaidWhileTheServerIsSilentIsBookedOnceWhateverTheContingencyReplays)
{
    PausableServer link;
    if (!link.ready())
        GTEST_SKIP() << "no test server socket to link to";
    startRun("A3");
    CnStringClientes = link.connectionText(testCnStringClientes());
    const auto packageRows = [] {
        return rowsProdutos("SELECT CONCAT(CAST(SUM(valor) AS CHAR), ' in ', COUNT(*)) FROM faunoradb4.recebimentoAntigo"
                            " WHERE TIPOSERVICO = 'TOSA PACOTE'");
    };
    OpenScreen counter("CONSULTA");
    acts.on("Senha", [](QWidget* prompt) { typePassword(prompt, "3333"); });
    acts.on("RECEBIMENTO_VET", [&](QWidget* cashier) {
        auto* lines = child<QTableWidget>(cashier, "DataGrid1");
        const QStringList summary = rowsOf(lines);
        const int bill = int(summary.indexOf(QRegularExpression("^_PACOTE - REX - BEAGLE.*\\|R\\$ 162,00$")));
        ASSERT_GE(bill, 0) << summary.join("\n").toStdString();
        doubleClickRow(lines, bill == 0 ? 1 : 0); // another customer's charges first
        clickAt(child<QWidget>(cashier, "cmd_Receber"));
        doubleClickRow(lines, int(rowsOf(lines).indexOf(summary[bill])));
        clickAt(child<QWidget>(cashier, "cmd_Receber"));
        pressKeyIn(cashier, Qt::Key_Escape);
    });
    const auto payInCash = [&](bool silent) {
        return [&link, silent](QWidget* payment) {
            auto* cash = child<QLineEdit>(payment, "TXT_DINHEIRO");
            clickAt(cash);
            typeKeys(cash, child<QLineEdit>(payment, "TXT_RECEBER")->text());
            if (silent)
                link.silence(30000);
            clickAt(child<QWidget>(payment, "CMD_CONFIRMA"));
            link.speak();
        };
    };
    acts.on("RECEBIMENTO", payInCash(false)).on("RECEBIMENTO", payInCash(true));
    for (int receipt = 0; receipt < 2; ++receipt)
        acts.on("Recebimento_Codigo", [](QWidget* code) { pressKeyIn(code, Qt::Key_Escape); });
    counter.click("CMD_RECEBER");

    const QString kept = "Por instabilidade de sistema, a baixa do pagamento foi realizada em Contingencia";
    EXPECT_EQ(ui.prompts(), (QStringList{"PAGAMENTO REGISTRADO COM SUCESSO",
                                         kept + ". O servidor não respondeu a tempo e pode já ter gravado este pagamento: a "
                                                "Contingencia não o grava duas vezes. Não receba de novo.",
                                         "PAGAMENTO REGISTRADO COM SUCESSO"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return packageRows() == QStringList{"162.00 in 1"}; }, 5000))
        << "the insert sent never landed: " << packageRows().join("").toStdString();
    QStringList statements;
    {
        LocalDb local("CADASTRO_97");
        QSqlQuery q = local.query("SELECT SQL FROM CONTINGENCIA");
        while (q.next())
            statements << q.value(0).toString();
    }
    ASSERT_EQ(statements.size(), 1);
    CentralDb db(testCnStringClientes());
    db.execute(statements[0]);
    db.execute(statements[0]);
    EXPECT_EQ(packageRows(), QStringList{"162.00 in 1"});
}

} // namespace
