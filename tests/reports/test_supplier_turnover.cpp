// The supplier turnover workbook (mode "F") over the real catalogue, monthly sales, stock and store
// tables: one table per model marked for it, saved as a workbook read back here and mailed through a
// real SMTP peer on loopback, and the run ends by itself.
#include "core/ProcessContext.h"
#include "core/startup/EndRun.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/Settings.h"
#include "platform/Workbook.h"
#include "reports/GiroDoFornecedor.h"
#include "reports/GiroFornecedor.h"
#include "support/Controls.h"
#include "support/CoreDbTest.h"
#include "support/ProgramFolder.h"
#include "support/SmtpPeer.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// Each test starts from the same small catalogue, a fixed clock in mid-August, a temporary program
// folder and a mail account pointed at the peer. The clock, the hooks and the environment
// variables belong to the whole process, so what SetUp changes there TearDown has to undo.
class SupplierTurnover : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip in the base class only returns from the base's own SetUp, so without this check
        // the statements below would still run.
        if (IsSkipped())
            return;
        ASSERT_TRUE(peer.isRunning()) << peer.startError().toStdString();
        truncateTables({"faunoradb2.produtos", "faunoradb2.giroLoja", "faunoradb2.estoqueLojas", "faunoradb2.nomeLoja",
                        "faunoradb2.pedidosModelosDiretos"});
        // A day inside August makes the six finished months before it, July back to February, the
        // ones the workbook shows.
        setClockForTests(QDateTime(QDate(2024, 8, 15), QTime(5, 0)));
        setProgramFolderForTests(home.path());
        pointMailAccountAt(peer);
        qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
        qunsetenv("FAUNORA_CNSTRING_PRODUTOS2");
        setUnattended(true); // mode "F" runs unattended
        setEndRunHookForTests([] {});
        setScreenShowHook([](QWidget* w, bool) { return sendsMailAtOnce(w); });
        // The inactive third store must give no rows. Sales name a store by nomeLive and stock by
        // numeroLive, so both columns are needed to tie the two tables to one store.
        execProdutos("INSERT INTO nomeLoja (idloja, numLoja, nomeLive, numeroLive, ativo) VALUES"
                     " (1, 1, 'LJ01 CENTRO', '101', 1), (2, 2, 'LJ02 PRAIA', '102', 1), (3, 3, 'LJ03 FECHADA', '103', 0)");
        // The products cover one case or more each: a barcode with a leading zero (11), no weight
        // (12), a blank barcode shared by two products (12 and 13), an inactive product (14),
        // stock without sales (15) and no family (21).
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, FAMILIA, unidade, peso, config3) VALUES"
                     " (11, '07891000100103', 'RACAO 1KG', 'RACAO', 'UN', 1.5, 'RACAO X'),"
                     " (12, '', 'PETISCO A', 'PETISCO', 'UN', NULL, 'RACAO X'),"
                     " (13, '', 'PETISCO B', 'PETISCO', 'UN', 0.2, 'RACAO X'),"
                     " (14, '7891000100400', 'RACAO ANTIGA', 'RACAO', 'IN', 2, 'RACAO X'),"
                     " (15, '7891000100500', 'SO ESTOQUE', 'RACAO', 'UN', 2, 'RACAO X'),"
                     " (21, '7891000200100', 'SHAMPOO', NULL, 'UN', 0.5, 'BANHO')");
        // For product 11 only 2.5, 1 and 4 fall within February to July, 7.5 in all. The 90 of
        // August and the 80 of January lie just past either end, so a window off by one month
        // would show in the total.
        execProdutos("INSERT INTO giroLoja (idProduto, mes, loja, quantidade) VALUES"
                     " (11, '2024-07-01', 'LJ01 CENTRO', 2.5), (11, '2024-06-01', 'LJ01 CENTRO', 1),"
                     " (11, '2024-02-01', 'LJ01 CENTRO', 4), (11, '2024-08-01', 'LJ01 CENTRO', 90),"
                     " (11, '2024-01-01', 'LJ01 CENTRO', 80), (12, '2024-05-01', 'LJ02 PRAIA', 3),"
                     " (13, '2024-05-01', 'LJ01 CENTRO', 7), (14, '2024-05-01', 'LJ01 CENTRO', 5),"
                     " (21, '2024-07-01', 'LJ02 PRAIA', 6)");
        execProdutos("INSERT INTO estoqueLojas (codigo, nomeLoja, estoque) VALUES (11, '102', 12), (11, '101', -2),"
                     " (15, '101', 9), (12, '101', 0.5)");
        execProdutos("INSERT INTO pedidosModelosDiretos (id, modelo, email, EnviaRelatorio) VALUES"
                     " (1, 'RACAO X', 'compras@racaox.test', 1), (2, 'BANHO', '', 1), (3, 'MORDIDA', 'm@x.test', 0)");
    }
    // GoogleTest calls this after a skipped SetUp as well, so each reset has to work when nothing
    // was set.
    void TearDown() override
    {
        setScreenShowHook(nullptr);
        setEndRunHookForTests({});
        setUnattended(false);
        resetClockForTests();
        setProgramFolderForTests(QString());
        clearMailAccountSettings();
        for (const char* n : {"FAUNORA_RUN_LOG", "FAUNORA_CNSTRING_PRODUTOS2"})
            qunsetenv(n);
    }
    QString log() const { return QString::fromUtf8(fileContents(home.filePath("run.log"))); }

    SmtpPeer peer;
    TempProgramFolder home;
};

// The cells of the sheet, row by row: a number as "n:" and its value, a text as it is.
QList<QStringList> sheetRows(const QString& path)
{
    const WorkbookSheet folha = Workbook::open(path).sheets().value(0);
    QList<QStringList> linhas;
    for (auto linha = folha.rows().cbegin(); linha != folha.rows().cend(); ++linha) {
        QStringList celulas;
        for (int c = 0; c < kColunasDoGiro; ++c) {
            const QVariant v = linha->value(c);
            // The prefix keeps the cell's type in the comparison: a weight of 1.5 reads "n:1.5",
            // while a barcode must stay the text "07891000100103", whose leading zero a number
            // would lose.
            celulas << (v.typeId() == QMetaType::Double ? "n:" + QString::number(v.toDouble()) : v.toString());
        }
        linhas << celulas;
    }
    return linhas;
}

TEST_F(SupplierTurnover, EachMarkedModelGetsItsWorkbookMailedAndTheRunEndsByItself)
{
    GiroFornecedor tela;
    EXPECT_EQ(tela.windowTitle(), "Form5");
    EXPECT_EQ(tela.geraRelatorios(), 2);

    const QString arquivo = home.filePath("2024-AGO-RACAO_X.xlsx");
    ASSERT_TRUE(QFile::exists(arquivo)) << QDir(home.path()).entryList(QDir::Files).join(", ").toStdString();
    const QList<QStringList> linhas = sheetRows(arquivo);
    ASSERT_EQ(linhas.size(), 7) << "the titles, then two active stores by three listed products";
    EXPECT_EQ(linhas[0], QStringList({"Loja", "CodBarra", "Familia", "Descr", "Ativo", "Peso", "2024-07", "2024-06",
                                      "2024-05", "2024-04", "2024-03", "2024-02", "Total", "Estoque"}));
    // August (the current month) and January are outside; the inactive product and the one with
    // stock but no sales are not listed; a stock below zero shows 0; the two products without a
    // barcode keep their own figures.
    EXPECT_EQ(linhas[1], QStringList({"LJ01 CENTRO", "", "PETISCO", "PETISCO A", "SIM", "", "n:0", "n:0", "n:0", "n:0",
                                      "n:0", "n:0", "n:0", "n:0.5"}));
    // May is the third month back, so the sale of 7 stands in the ninth cell, after six
    // descriptive cells and two months at zero.
    EXPECT_EQ(linhas[2], QStringList({"LJ01 CENTRO", "", "PETISCO", "PETISCO B", "SIM", "n:0.2", "n:0", "n:0", "n:7",
                                      "n:0", "n:0", "n:0", "n:7", "n:0"}));
    EXPECT_EQ(linhas[3], QStringList({"LJ01 CENTRO", "07891000100103", "RACAO", "RACAO 1KG", "SIM", "n:1.5", "n:2.5", "n:1",
                                      "n:0", "n:0", "n:0", "n:4", "n:7.5", "n:0"}));
    // Compared from the description on. The sale of 3 belongs to this store and the stock of 0.5
    // to the other, so neither figure may cross over.
    EXPECT_EQ(linhas[4].mid(3, 11), QStringList({"PETISCO A", "SIM", "", "n:0", "n:0", "n:3", "n:0", "n:0", "n:0", "n:3", "n:0"}));
    EXPECT_EQ(linhas[6], QStringList({"LJ02 PRAIA", "07891000100103", "RACAO", "RACAO 1KG", "SIM", "n:1.5", "n:0", "n:0",
                                      "n:0", "n:0", "n:0", "n:0", "n:0", "n:12"}))
        << "a store that never sold the product has its row, with its stock";
    // The grid holds the texts the workbook's cells come from.
    QTableWidget* grade = child<QTableWidget>(&tela, "Flex1");
    EXPECT_EQ(grade->item(0, 6)->text(), "2024-07");
    EXPECT_EQ(grade->columnCount(), 14);

    ASSERT_TRUE(peer.waitForMessages(1, 10000));
    const ReceivedMail mail = peer.messages().value(0);
    EXPECT_EQ(mail.rcptTos, QStringList{"compras@racaox.test"});
    EXPECT_TRUE(mail.content.contains("Subject: Relatorio de Vendas Mensal - RACAO X")) << mail.content.toStdString();
    EXPECT_TRUE(mail.content.contains("filename=\"2024-AGO-RACAO_X.xlsx\"")) << "the file saved is the file attached";
    EXPECT_EQ(peer.messages().size(), 1);

    // The model without an address: its workbook is written, the mail is logged, the run goes on.
    EXPECT_EQ(sheetRows(home.filePath("2024-AGO-BANHO.xlsx")).size(), 3);
    EXPECT_TRUE(log().contains("Email \"Relatorio de Vendas Mensal - BANHO\" não enviado para \"\"")) << log().toStdString();

    QTimer* timer = child<QTimer>(&tela, "Timer1");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 3000);
    // Restarting with a zero interval saves the three seconds; qWaitFor then runs the event loop,
    // without which the timer could not fire.
    timer->start(0);
    EXPECT_TRUE(QTest::qWaitFor([] { return runEndRequested(); }, 5000));
}

TEST_F(SupplierTurnover, AModelWithoutSalesGetsTheTitlesAloneAndNoModelEndsTheRunAllTheSame)
{
    // Only the third model is marked now, and no product carries its name in config3, so its
    // workbook has nothing to list.
    execProdutos("UPDATE pedidosModelosDiretos SET EnviaRelatorio = IF(id = 3, 1, 0)");
    GiroFornecedor tela;
    EXPECT_EQ(tela.geraRelatorios(), 1);
    EXPECT_EQ(sheetRows(home.filePath("2024-AGO-MORDIDA.xlsx")).size(), 1);

    execProdutos("UPDATE pedidosModelosDiretos SET EnviaRelatorio = 0");
    // A second screen has a timer of its own, so the check below can't be met by the one the first
    // screen started.
    GiroFornecedor outra;
    EXPECT_EQ(outra.geraRelatorios(), 0);
    EXPECT_TRUE(child<QTimer>(&outra, "Timer1")->isActive());
}

// A run that passes midnight into a new month keeps the months it started with: every workbook's
// figures stand under the titles its grid shows, in files of the month the run began.
TEST_F(SupplierTurnover, ARunThatPassesIntoANewMonthKeepsItsMonths)
{
    setClockForTests(QDateTime(QDate(2024, 8, 31), QTime(23, 59)));
    // The hook moves the clock past midnight while it deals with a mail, so the month changes with
    // geraRelatorios() still at work on its models.
    setScreenShowHook([](QWidget* w, bool) {
        return sendsMailAtOnce(w, [] { setClockForTests(QDateTime(QDate(2024, 9, 1), QTime(0, 0, 30))); });
    });
    GiroFornecedor tela;
    EXPECT_EQ(tela.geraRelatorios(), 2);
    ASSERT_TRUE(QFile::exists(home.filePath("2024-AGO-BANHO.xlsx")))
        << QDir(home.path()).entryList(QDir::Files).join(", ").toStdString();
    const QList<QStringList> banho = sheetRows(home.filePath("2024-AGO-BANHO.xlsx"));
    ASSERT_EQ(banho.size(), 3);
    // Were the months taken again from the clock after midnight, the first column would be 2024-08
    // and July's sale would stand one column further right.
    EXPECT_EQ(banho[0].mid(6, 2), QStringList({"2024-07", "2024-06"}));
    EXPECT_EQ(banho[2].mid(3, 4), QStringList({"SHAMPOO", "SIM", "n:0.5", "n:6"})) << "July's sale under July";
}

TEST_F(SupplierTurnover, TheFileNameStaysInTheProgramFolder)
{
    // Spaces, slashes, backslashes and colons turn into underscores and letters into capitals,
    // accented ones too. Dots stay: "../../etc/x" becomes ".._.._ETC_X", which has no separator
    // left and so names a file in the folder itself.
    const struct { const char* modelo; const char* arquivo; } casos[] = {
        {"RACAO X", "2024-AGO-RACAO_X.xlsx"},
        {"ração pet", "2024-AGO-RAÇÃO_PET.xlsx"},
        {"../../etc/x", "2024-AGO-.._.._ETC_X.xlsx"},
        {"A\\B:C", "2024-AGO-A_B_C.xlsx"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(arquivoDoGiro(QString::fromUtf8(c.modelo), Hoje()), home.filePath(QString::fromUtf8(c.arquivo)));
}

// The tables are read from the second central server when one is set, for the rest of the run.
TEST_F(SupplierTurnover, TheSecondServerServesTheTablesForTheRestOfTheRun)
{
    const QString inicial = CnStringProdutos;
    MontaGiro("RACAO X", "%", Hoje());
    EXPECT_EQ(CnStringProdutos, inicial) << "unset: start-up's text";

    QString segundo = inicial;
    segundo.replace(QStringLiteral("Database=faunoradb2"), QStringLiteral("Database=faunoradb_segundo_inexistente"));
    // If the text did not hold this database name, the replacement would change nothing and the
    // test would go on against the first schema; the assertion stops it here.
    ASSERT_NE(segundo, inicial);
    qputenv("FAUNORA_CNSTRING_PRODUTOS2", segundo.toUtf8());
    GiroFornecedor tela;
    EXPECT_THROW(tela.geraRelatorios(), DbError) << "the models come from start-up's server, the tables from the second";
    // The new text outlives the exception. It is process-wide, and the next test gets its own back
    // from CoreDbTest::SetUp.
    EXPECT_EQ(CnStringProdutos, segundo);
}

} // namespace
