// The till price check (mode "B") run by the real executable: it checks the till's table three
// seconds after its window shows, tries the four mails (here to a port where nothing listens: each is
// logged as not sent) and ends by itself.
#include "support/DbfFile.h"
#include "support/ProgramRun.h"
#include "support/SmtpPeer.h"

#include <QDir>
#include <QFile>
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

// A till table cut after its first record, whose header claims records of 65535 bytes, or whose header
// counts none of the records it holds, is damaged: the run names it and ends with status 1, never
// checking a shorter table.
TEST_F(TillPriceCheckRun, ADamagedTillTableEndsTheRunWithItsName)
{
    truncateTables({"faunoradb2.produtos"});
    QList<QVariantList> sete;
    for (int i = 1; i <= 7; ++i) {
        execProdutos("INSERT INTO produtos (codigo, descr, preco, TRIBUT) VALUES (?, 'RACAO', 10, '18')", {i});
        sete << QVariantList{i, "RACAO", i == 1 ? 10.0 : 9.99, "18"};
    }
    QDir(home.path()).mkpath("caixa");
    const QString tabela = home.filePath("caixa/PRODUTO.DBF");
    extraEnvironment.insert("FAUNORA_PDV_DIR", home.filePath("caixa"));
    const QList<DbfColumn> campos{{"CODIGO", 'I'}, {"DESCR", 'C', 20}, {"PRECO", 'Y'}, {"TRIBUT", 'C', 4}};
    const qint64 umRegistro = 32 + 4 * 32 + 1 + 263 + 1 + 4 + 20 + 8 + 4; // FoxPro: the backlink area after the fields
    for (int caso = 0; caso < 3; ++caso) {
        writeDbf(tabela, campos, sete);
        QFile f(tabela);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        if (caso == 0) {
            ASSERT_TRUE(f.resize(umRegistro));
        } else if (caso == 1) {
            f.seek(10);
            f.write("\xFF\xFF", 2);
        } else {
            f.seek(4); // counts none of the 7 records that follow its header
            f.write(QByteArray(4, '\0'));
        }
        f.close();
        EXPECT_EQ(run(FAUNORA_EXECUTABLE, "AB1"), 1) << caso;
        EXPECT_TRUE(output.contains(QString("Tabela %1 danificada").arg(tabela).toUtf8())) << output.toStdString();
        EXPECT_FALSE(output.contains("produtos, ")) << output.toStdString();
    }
}

} // namespace
