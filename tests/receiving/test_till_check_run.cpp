// The till price check (mode "B") run by the real executable: it checks the till's table three
// seconds after its window shows, tries the four mails (here to a port where nothing listens: each is
// logged as not sent) and ends by itself.
#include "support/DbfFile.h"
#include "support/ProgramRun.h"
#include "support/SmtpPeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace faunora::test;

namespace {

using TillPriceCheckRun = ProgramRunTest;

TEST_F(TillPriceCheckRun, ModeBChecksMailsAndEndsByItself)
{
    truncateTables({"faunoradb2.produtos"});
    execProdutos("INSERT INTO produtos (codigo, descr, preco, TRIBUT) VALUES (1, 'RACAO', 12.50, '18'), (2, 'AREIA', 10, '18')");
    QDir(home.path()).mkpath("caixa");
    writeDbf(home.filePath("caixa/PRODUTO.DBF"), {{"CODIGO", 'I'}, {"DESCR", 'C', 20}, {"PRECO", 'Y'}, {"TRIBUT", 'C', 4}},
             {{1, "RACAO", 12.5, "18"}, {2, "AREIA", 9.99, "FF"}});
    extraEnvironment.insert("FAUNORA_PDV_DIR", home.filePath("caixa"));
    extraEnvironment.insert("FAUNORA_SMTP_SERVER", "127.0.0.1");
    extraEnvironment.insert("FAUNORA_SMTP_PORT", QString::number(closedLoopbackPort()));
    extraEnvironment.insert("FAUNORA_PRECO_PDV_EMAILS", "a@faunora.test;b@faunora.test;c@faunora.test;d@faunora.test");

    QElapsedTimer relogio;
    relogio.start();
    ASSERT_EQ(run(FAUNORA_EXECUTABLE, "AB1"), 0) << output.toStdString();
    EXPECT_GE(relogio.elapsed(), 3000) << "the check waits three seconds";

    const QString log = QString::fromUtf8(output);
    EXPECT_TRUE(log.contains(QString::fromUtf8("Conferência de preços do PDV (LJ01 CENTRO - PDV: 1): 2 produtos, 2 divergências")))
        << log.toStdString();
    for (const char* para : {"\"a@faunora.test\"", "\"b@faunora.test\"", "\"c@faunora.test\"", "\"d@faunora.test\""})
        EXPECT_TRUE(log.contains(QString::fromUtf8("E-mail das divergências de preço do PDV não enviado para ") + para))
            << para << log.toStdString();
    EXPECT_FALSE(log.contains("Finalizado"));
}

TEST_F(TillPriceCheckRun, AMissingTillTableEndsTheRunWithItsName)
{
    extraEnvironment.insert("FAUNORA_PDV_DIR", home.filePath("nao-existe"));
    EXPECT_EQ(run(FAUNORA_EXECUTABLE, "AB1"), 1);
    EXPECT_TRUE(output.contains("nao-existe/Produto.dbf")) << output.toStdString();
}

} // namespace
