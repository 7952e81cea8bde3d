// "AF" run by the real executable: the turnover workbook of each marked model is written in the
// program folder and mailed through a real SMTP peer on loopback, and the run ends by itself.
#include "support/ProgramRun.h"

#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

using namespace faunora::test;

namespace {

class SupplierTurnoverRun : public MailingProgramRunTest {
protected:
    void SetUp() override
    {
        MailingProgramRunTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.produtos", "faunoradb2.giroLoja", "faunoradb2.estoqueLojas",
                        "faunoradb2.pedidosModelosDiretos"});
    }
};

TEST_F(SupplierTurnoverRun, ModeFWritesAndMailsEachMarkedModelsWorkbookAndEndsByItself)
{
    execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, unidade, config3) VALUES (11, '7891000100103', 'RACAO', 'UN', 'RACAO X')");
    execProdutos("INSERT INTO giroLoja (idProduto, mes, loja, quantidade) VALUES (11, ?, 'LJ01 CENTRO', 4)",
                 {QDate::currentDate().addMonths(-2).toString("yyyy-MM-01")});
    execProdutos("INSERT INTO pedidosModelosDiretos (modelo, email, EnviaRelatorio) VALUES ('RACAO X', 'compras@racaox.test', 1)");

    EXPECT_EQ(run(FAUNORA_EXECUTABLE, "AF"), 0) << output.toStdString();
    const QStringList arquivos = QDir(home.path()).entryList({"*.xlsx"}, QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_TRUE(arquivos[0].endsWith("-RACAO_X.xlsx")) << arquivos[0].toStdString();
    ASSERT_TRUE(peer.waitForMessages(1, 10000));
    EXPECT_TRUE(peer.messages().value(0).content.contains(("filename=\"" + arquivos[0] + "\"").toUtf8()));
}

} // namespace
