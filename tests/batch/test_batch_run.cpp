// The real executable in mode "4" against the test database: it treats the shop mails one second
// after its window opens, writes its run log, and ends by itself with status 0, or with status 1 when
// its job fails.
#include "support/FirebirdFiles.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace faunora::test;

namespace {

using StandAloneBatchRun = ProgramRunTest;

TEST_F(StandAloneBatchRun, ModeFourTreatsTheShopMailsAndEndsByItself)
{
    truncateTables({"faunoradb4.eCommerceOpa"});
    execClientes("INSERT INTO eCommerceOpa (idOpa, assunto, CORPOEMAIL) VALUES"
                 " (1, 'Pedido 512 - Pagamento Confirmado', 'Total: R$ 189,90'), (2, 'Pedido 512 foi entregue', NULL)");
    extraEnvironment.insert("FAUNORA_RUN_LOG", home.filePath("run.log"));

    EXPECT_EQ(run(FAUNORA_EXECUTABLE, "A4"), 0) << output.toStdString();

    EXPECT_EQ(rowsProdutos("SELECT tratado, entregue, TotalLiquido FROM faunoradb4.eCommerceOpa WHERE idOpa = 1"),
              QStringList({"1|1|189.90"}));
    QFile log(home.filePath("run.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("Lote: emails do e-commerce tratados: 2")) << text.toStdString();
    EXPECT_TRUE(text.contains("Lote terminado")) << text.toStdString();
}

// A job that cannot be done ends the run with status 1, and the run log says which step failed and why.
TEST_F(StandAloneBatchRun, ASubTaskThatFailsEndsTheRunWithStatusOneAndItsStepInTheLog)
{
    truncateTables({"faunoradb4.eCommerceOpa"});
    extraEnvironment.insert("FAUNORA_RUN_LOG", home.filePath("run.log")); // no ERP table in the program folder

    EXPECT_EQ(run(FAUNORA_EXECUTABLE, "A40"), 1) << output.toStdString();

    const QString log = QString::fromUtf8(fileContents(home.filePath("run.log")));
    EXPECT_TRUE(log.contains("[Erro] Lote, tarefa 0 (pre\xc3\xa7os e operadores do ERP): ")) << log.toStdString();
    EXPECT_TRUE(log.contains("produto.dbf")) << log.toStdString();
    EXPECT_FALSE(log.contains("Lote terminado")) << log.toStdString();
}

// "A41": the daily upkeep of the central tables in the batch window, then the run ends by itself.
TEST_F(StandAloneBatchRun, ModeFourWithDigitOneRebuildsTheMonthAndEndsByItself)
{
    truncateTables({"faunoradb4.cupomFiscal", "faunoradb4.cupomFiscalItens", "faunoradb4.relacaoLojaServico",
                    "faunoradb2.giroLoja", "faunoradb4.eCommerceOpa"});
    execClientes("INSERT INTO relacaoLojaServico (idServico, NomeLoja, NomeLive, IdLive) VALUES (1, 'CENTRO', 'LJ01 CENTRO', 101)");
    execClientes("INSERT INTO cupomFiscal (idcupomFiscal, NumeroLoja, DataHora) VALUES (1, 101, NOW())");
    execClientes("INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoProduto, Quantidade) VALUES (1, 5, 2.5)");
    EXPECT_EQ(run(FAUNORA_EXECUTABLE, "A41"), 0) << output.toStdString();
    EXPECT_EQ(rowsProdutos("SELECT idProduto, loja, quantidade, mes = DATE_FORMAT(CURDATE(), '%Y-%m-01') FROM giroLoja"),
              QStringList{"5|LJ01 CENTRO|2.5|1"});
}

// "AG": the partner store's file (made as the demo set-up makes it) copied by the embedded engine of
// the program, which ends by itself.
TEST_F(StandAloneBatchRun, ModeGCopiesThePartnersFileAndEndsByItself)
{
    truncateTables({"faunoradb4.clientesVERDALIA", "faunoradb2.giroLoja", "faunoradb2.estoqueLojas"});
    makePartnerFile(home.filePath("GESTAO.FDB"),
                    {"INSERT INTO pessoas VALUES (1, '12.345.678/0001-90', 'PET D''OURO', CURRENT_DATE - 1)",
                     "INSERT INTO produto VALUES (1, '7891000100103', 3, 'RACAO')",
                     "INSERT INTO prod_nfs VALUES (1, 1, 2, CURRENT_DATE, 'N')"});
    EXPECT_EQ(run(FAUNORA_EXECUTABLE, "AG"), 0) << output.toStdString();
    EXPECT_EQ(rowsProdutos("SELECT CNPJ, RAZAOSOCIAL FROM faunoradb4.clientesVERDALIA"), QStringList{"12345678000190|PET DOURO"});
    EXPECT_EQ(rowsProdutos("SELECT loja, quantidade FROM giroLoja"), QStringList{"VERDALIA|2"});
    EXPECT_EQ(rowsProdutos("SELECT nomeLoja, estoque FROM estoqueLojas"), QStringList{"VERDALIA|3"});
}

} // namespace
