// The partner store's sync (mode "G") over a Firebird file made by the test, read by the embedded
// engine: new customers, the month's sales and the stock reach the central tables under 'VERDALIA',
// each partner product under the catalogue product whose barcode ends with the partner's.
#include "batch/Firebird_GESTAO.h"
#include "core/ProcessContext.h"
#include "core/startup/EndRun.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "platform/Settings.h"
#include "support/Controls.h"
#include "support/CoreDbTest.h"
#include "support/FirebirdFiles.h"
#include "support/ProgramFolder.h"

#include <QFile>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

class PartnerSync : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.clientesVERDALIA", "faunoradb2.produtos", "faunoradb2.giroLoja",
                        "faunoradb2.estoqueLojas"});
        setClockForTests(QDateTime(QDate(2024, 5, 20), QTime(7, 0)));
        setProgramFolderForTests(home.path());
        qputenv("FAUNORA_RUN_LOG", home.filePath("run.log").toUtf8());
        setEndRunHookForTests([] {});
        for (const char* p : {"PARTNER_LOCAL_FDB", "PARTNER_SERVER_FDB"})
            qunsetenv(QByteArray("FAUNORA_") + p);
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr) VALUES (101, '07891000100103', 'RACAO 1KG'),"
                     " (102, '7891000100202', 'AREIA'), (103, '7891000100301', 'BIFINHO')");
        // The partner's own file in the program folder, where the sync looks for it by default.
        makePartnerFile(home.filePath("GESTAO.FDB"), partnerRows());
    }
    void TearDown() override
    {
        setEndRunHookForTests({});
        resetClockForTests();
        setProgramFolderForTests(QString());
        for (const char* n : {"FAUNORA_RUN_LOG", "FAUNORA_PARTNER_LOCAL_FDB", "FAUNORA_PARTNER_SERVER_FDB"})
            qunsetenv(n);
    }
    static QStringList partnerRows()
    {
        return {
            "INSERT INTO pessoas VALUES (1, '12.345.678/0001-90', 'PET D''OURO LTDA', '2024-05-06')",
            "INSERT INTO pessoas VALUES (2, '98.765.432/0001-10', 'NO LIMITE', '2024-05-05')", // today - 15: outside
            "INSERT INTO pessoas VALUES (3, '11.111.111/0001-11', 'NOME NOVO', '2024-05-19')",
            "INSERT INTO pessoas VALUES (4, '', 'SEM CNPJ', '2024-05-19')",
            "INSERT INTO pessoas VALUES (5, NULL, 'CNPJ NULO', '2024-05-19')",
            "INSERT INTO pessoas VALUES (6, '22.222.222/0001-22', NULL, '2024-05-19')", // no name
            // Products: a 13-digit barcode of a catalogue barcode with a leading zero, one exactly,
            // two without a catalogue match (a LIKE wildcard matches nothing), one without a barcode.
            "INSERT INTO produto VALUES (1, '7891000100103', 2.7, 'A RACAO')",
            "INSERT INTO produto VALUES (2, '7891000100202', -0.5, 'B AREIA')",
            "INSERT INTO produto VALUES (3, '10_', 4, 'C CURINGA')",
            "INSERT INTO produto VALUES (4, '5550001112223', 6, 'D SEM PAR')",
            "INSERT INTO produto VALUES (5, '', 9, 'E SEM BARRA')",
            "INSERT INTO prod_nfs VALUES (1, 1, 2.5, '2024-05-02', 'N')",
            "INSERT INTO prod_nfs VALUES (2, 1, 1.4, '2024-05-20', 'N')", // 3.9 units this month
            "INSERT INTO prod_nfs VALUES (3, 1, 50, '2024-04-30', 'N')",  // last month
            "INSERT INTO prod_nfs VALUES (4, 1, 50, '2024-05-03', 'C')",  // not a normal line
            "INSERT INTO prod_nfs VALUES (5, 2, 1, '2024-05-10', 'N')",
            "INSERT INTO prod_nfs VALUES (6, 3, 7, '2024-05-10', 'N')",
            "INSERT INTO prod_nfs VALUES (7, 4, 8, '2024-05-10', 'N')",
            "INSERT INTO prod_nfs VALUES (8, 5, 9, '2024-05-10', 'N')",
        };
    }
    static QStringList clientes()
    {
        return rowsProdutos("SELECT CNPJ, RAZAOSOCIAL, CLASSIFICADOR FROM faunoradb4.clientesVERDALIA ORDER BY CNPJ");
    }
    static QStringList estoque() { return rowsProdutos("SELECT nomeLoja, codigo, estoque FROM estoqueLojas ORDER BY nomeLoja, codigo"); }

    TempProgramFolder home;
};

TEST_F(PartnerSync, CustomersSalesAndStockReachTheCentralTablesUnderThePartnersKey)
{
    execClientes("INSERT INTO clientesVERDALIA VALUES ('11111111000111', 'NOME ANTIGO', 'VERDALIA')");
    execProdutos("INSERT INTO estoqueLojas (codigo, nomeLoja, estoque) VALUES (103, 'VERDALIA', 12), (103, '101', 5)");

    Firebird_GESTAO tela;
    EXPECT_EQ(tela.windowTitle(), "Firebird_Cliente");
    tela.sincroniza();

    EXPECT_EQ(clientes(), QStringList({"11111111000111|NOME ANTIGO|VERDALIA", "12345678000190|PET DOURO LTDA|VERDALIA",
                                       "22222222000122||VERDALIA"}))
        << "registered strictly after today less 15 days; a known CNPJ keeps its row; a missing name is stored empty";
    // 3.9 units give 3; the two products without a match share code 0, the later in description
    // order (D SEM PAR) stays; the product without a barcode is left out.
    EXPECT_EQ(rowsProdutos("SELECT idProduto, mes, loja, quantidade FROM giroLoja ORDER BY idProduto"),
              QStringList({"0|2024-05-01|VERDALIA|8", "101|2024-05-01|VERDALIA|3", "102|2024-05-01|VERDALIA|1"}));
    // 2.7 gives 2 and -0.5 gives -1; 103, gone from the partner's list, keeps a zero; the chain's own
    // rows stay as they are.
    EXPECT_EQ(estoque(), QStringList({"101|103|5", "VERDALIA|0|6", "VERDALIA|101|2", "VERDALIA|102|-1", "VERDALIA|103|0"}));

    // The log tells the customers read from those added; a second run adds none.
    Firebird_GESTAO outra;
    outra.sincroniza();
    const QByteArray log = fileContents(home.filePath("run.log"));
    EXPECT_EQ(log.count("Parceiro: 3 clientes lidos, 2 novos gravados"), 1) << log.toStdString();
    EXPECT_EQ(log.count("Parceiro: 3 clientes lidos, 0 novos gravados"), 1) << log.toStdString();
}

TEST_F(PartnerSync, AnUnreadableSalesSourceEndsTheRunAfterTheCustomersAndLeavesTheStock)
{
    execProdutos("INSERT INTO estoqueLojas (codigo, nomeLoja, estoque) VALUES (103, 'VERDALIA', 12)");
    qputenv("FAUNORA_PARTNER_SERVER_FDB", home.filePath("SERVIDOR/gestao.fdb").toUtf8());
    Firebird_GESTAO tela;
    try {
        tela.sincroniza();
        ADD_FAILURE() << "the run goes on";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), QString("Parceiro, vendas do mês: O banco Firebird %1 não existe.").arg(home.filePath("SERVIDOR/gestao.fdb")));
    }
    EXPECT_EQ(clientes().size(), 3);
    EXPECT_EQ(estoque(), QStringList{"VERDALIA|103|12"});
    EXPECT_FALSE(child<QTimer>(&tela, "Timer1")->isActive());
}

// As a run shows it: the steps start when the window is activated, and one second later the run ends.
// The run has no cancel: the close box before its steps leaves the window open.
TEST_F(PartnerSync, TheWindowSyncsWhenActivatedAndEndsTheRunASecondLater)
{
    Firebird_GESTAO tela;
    tela.show();
    tela.windowHandle()->close(); // what the close box asks of the window
    EXPECT_TRUE(tela.isVisible());
    QTimer* timer = child<QTimer>(&tela, "Timer1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return timer->isActive(); }, 10000));
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_EQ(clientes().size(), 3);
    EXPECT_FALSE(runEndRequested());
    EXPECT_TRUE(QTest::qWaitFor([] { return runEndRequested(); }, 5000));
    QFile log(home.filePath("run.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Parceiro: 1 produtos sem c\xc3\xb3" "digo de barras deixados de fora de estoqueLojas"));
}

} // namespace
