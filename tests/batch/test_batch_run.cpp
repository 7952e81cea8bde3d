// The real executable in mode "4" against the test database: it treats the shop mails one second
// after its window opens, writes its run log, and ends by itself with status 0.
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

} // namespace
