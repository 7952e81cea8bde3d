// The real executable in mode "4" against the test database: it treats the shop mails one second
// after its window opens, writes its run log, and ends by itself with status 0, or with status 1 when
// its job fails; in mode "G" too, and within its time limits on a partner file the engine wedges on.
#include "platform/FileWrite.h"
#include "support/DbfFile.h"
#include "support/FirebirdFiles.h"
#include "support/FullFolder.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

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

// Another instance holds the run log, stopped in the middle of a line (or anything else holds it): the
// run waits for its turn at the file only briefly, once, goes on as it would, and its lines go to the
// standard error alone; the file keeps what it had.
TEST_F(StandAloneBatchRun, ModeFourWithItsRunLogHeldElsewhereEndsAsSoonAndLogsOnTheStandardError)
{
    truncateTables({"faunoradb4.eCommerceOpa"});
    execClientes("INSERT INTO eCommerceOpa (idOpa, assunto, CORPOEMAIL) VALUES (1, 'Pedido 512 foi entregue', NULL)");
    const QString log = home.filePath("run.log");
    ASSERT_TRUE(faunora::writeWholeFile(log, "linha de outra instancia, pela metade"));
    extraEnvironment.insert("FAUNORA_RUN_LOG", log);
    const int holder = ::open(QFile::encodeName(log).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    const auto release = qScopeGuard([&] { ::close(holder); });
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run(FAUNORA_EXECUTABLE, "A4"), 0) << output.toStdString();
    EXPECT_LT(clock.elapsed(), 10000) << "one short wait for the file, then on as it would";
    EXPECT_TRUE(output.contains("Lote: emails do e-commerce tratados: 1")) << output.toStdString();
    EXPECT_TRUE(output.contains("Lote terminado")) << output.toStdString();
    EXPECT_EQ(fileContents(log), "linha de outra instancia, pela metade");
}

// A job that cannot be done ends the run with status 1 (the scheduler goes on past such a slot; a
// single run does not), and the run log says which step failed and why.
TEST_F(StandAloneBatchRun, ASubTaskThatFailsEndsTheRunWithStatusOneAndItsStepInTheLog)
{
    const struct { const char* command; bool mailsTable; const char* step; const char* cause; } cases[] = {
        {"A40", true, "[Erro] Lote, tarefa 0 (pre\xc3\xa7os e operadores do ERP): ", "produto.dbf"}, // no ERP table here
        {"A4", false, "[Erro] Lote, emails do e-commerce: ", "Table 'faunoradb4.eCommerceOpa' doesn't exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        truncateTables({"faunoradb4.eCommerceOpa"});
        QFile::remove(home.filePath("run.log"));
        extraEnvironment.insert("FAUNORA_RUN_LOG", home.filePath("run.log"));
        if (!c.mailsTable)
            execClientes("RENAME TABLE eCommerceOpa TO eCommerceOpaFora");
        const int status = run(FAUNORA_EXECUTABLE, c.command);
        if (!c.mailsTable)
            execClientes("RENAME TABLE eCommerceOpaFora TO eCommerceOpa");

        EXPECT_EQ(status, 1) << output.toStdString();
        const QString log = QString::fromUtf8(fileContents(home.filePath("run.log")));
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.step))) << log.toStdString();
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.cause))) << log.toStdString();
        EXPECT_FALSE(log.contains("Lote terminado")) << log.toStdString();
    }
}

// The ERP's tables damaged as a copy that stopped leaves them: "A40" over a product table cut after its
// first record, "A8" over scheduled prices whose header claims records of 65535 bytes. Each run names
// the damaged table and ends with status 1; nothing is written.
TEST_F(StandAloneBatchRun, ADamagedErpTableEndsTheRunWithStatusOneAndNamesIt)
{
    truncateTables({"faunoradb4.eCommerceOpa", "faunoradb2.precosnc"});
    execProdutos("DELETE FROM produtos WHERE codigo BETWEEN 101 AND 107");
    extraEnvironment.insert("FAUNORA_RUN_LOG", home.filePath("run.log"));
    QDir(home.path()).mkdir("superdb");
    QList<QVariantList> sete;
    for (int i = 1; i <= 7; ++i) {
        execProdutos("INSERT INTO produtos (codigo, descr, preco) VALUES (?, 'P', 1)", {100 + i});
        sete << QVariantList{QString::number(100 + i), 9.5, "18"};
    }
    const QString produto = home.filePath("superdb/produto.dbf");
    writeDbf(produto, {{"CODIGO", 'C', 8}, {"PRECO", 'N', 10, 2}, {"TRIBUT", 'C', 4}}, sete);
    const int umRegistro = 32 + 3 * 32 + 1 + 1 + 8 + 10 + 4;
    QFile::resize(produto, umRegistro);

    EXPECT_EQ(run(FAUNORA_EXECUTABLE, "A40"), 1) << output.toStdString();
    QString log = QString::fromUtf8(fileContents(home.filePath("run.log")));
    EXPECT_TRUE(log.contains(QString("[Erro] Lote, tarefa 0 (pre\u00e7os e operadores do ERP): Tabela %1 danificada").arg(produto)))
        << log.toStdString();
    EXPECT_FALSE(log.contains("Lote terminado")) << log.toStdString();
    EXPECT_EQ(rowsProdutos("SELECT COUNT(*) FROM produtos WHERE codigo BETWEEN 101 AND 107 AND preco = 1"), QStringList{"7"});

    const QString precos = home.filePath("superdb/precosnc.dbf");
    writeDbf(precos, {{"CODIGO", 'N', 8}, {"DATAINICIO", 'D', 8}, {"LOJA", 'C', 4}, {"PRVENDA", 'N', 10, 2},
                      {"PRCOMPRA", 'N', 10, 2}, {"ATUALIZADO", 'C', 1}, {"ESPECIFICO", 'C', 1}, {"EXCLUIR", 'C', 1}},
             {{101.0, QDate::currentDate().addDays(1), "X", 9.9, 5.0, "S", "N", "N"}});
    QFile f(precos);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(10);
    f.write("\xFF\xFF", 2);
    f.close();
    QFile::remove(home.filePath("run.log"));

    EXPECT_EQ(run(FAUNORA_EXECUTABLE, "A8"), 1) << output.toStdString();
    log = QString::fromUtf8(fileContents(home.filePath("run.log")));
    EXPECT_TRUE(log.contains(QString("Tabela %1 danificada").arg(precos))) << log.toStdString();
    EXPECT_EQ(rowsProdutos("SELECT COUNT(*) FROM precosnc"), QStringList{"0"});
}

// A till's Produto whose fields have no length, its header counting forty thousand records of one
// byte (two thousand empty values each): the till price check ("AB1") refuses it as damaged once its
// wait is over, names it and ends with status 1, never checking forty thousand empty codes. (Task "2"
// of the scheduler over the same table: tests/batch/test_till_tables.cpp.)
TEST_F(StandAloneBatchRun, ATillTableOfFieldsWithNoLengthEndsTheRunWithStatusOne)
{
    QDir(home.path()).mkpath("caixa");
    const QString produto = home.filePath("caixa/Produto.dbf");
    writeDbfOfEmptyFields(produto, {"CODIGO", "DESCR", "PRECO", "TRIBUT"}, 40000);
    extraEnvironment.insert("FAUNORA_PDV_DIR", home.filePath("caixa"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run(FAUNORA_EXECUTABLE, "AB1"), 1) << output.toStdString();
    EXPECT_LT(clock.elapsed(), 20000) << "the check waits three seconds, then refuses the table at once";
    const QString log = QString::fromUtf8(output);
    EXPECT_TRUE(log.contains(QString("Tabela %1 danificada").arg(produto))) << log.toStdString();
    EXPECT_FALSE(log.contains(QString::fromUtf8("não é um número inteiro")) || log.contains("produtos,")) << log.toStdString();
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

// "AG" with the temporary folder full (a small file system, filled), where the embedded engine would
// map its lock files: the run never ends by a bus error; it says why in its log and ends with status 1,
// having written nothing.
TEST_F(StandAloneBatchRun, ModeGOnAFullTemporaryFolderSaysWhyAndEndsWithStatusOne)
{
    truncateTables({"faunoradb4.clientesVERDALIA", "faunoradb2.giroLoja", "faunoradb2.estoqueLojas"});
    makePartnerFile(home.filePath("GESTAO.FDB"),
                    {"INSERT INTO pessoas VALUES (1, '12.345.678/0001-90', 'PET D''OURO', CURRENT_DATE - 1)"});
    FullFolder temporaria;
    if (!temporaria.mounted())
        GTEST_SKIP() << temporaria.skipReason().toStdString();
    temporaria.fill();
    extraEnvironment.insert("TMPDIR", temporaria.path());
    extraEnvironment.insert("FAUNORA_RUN_LOG", home.filePath("run.log"));
    QProcessEnvironment env = environment(home.path());
    for (const char* engineSetting : {"FIREBIRD_LOCK", "FIREBIRD_TMP"})
        env.remove(engineSetting); // this test's own engine folder, not the run's

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(FAUNORA_EXECUTABLE, {"AG"});
    ASSERT_EQ(finish(program, output, standardOutput), 1) << "a crash is -2 (the bus error: 135)\n" << output.toStdString();
    const QString log = QString::fromUtf8(fileContents(home.filePath("run.log")));
    EXPECT_TRUE(log.contains(QString::fromUtf8("Não foi possível abrir o banco Firebird %1: a pasta temporária %2/")
                                 .arg(home.filePath("GESTAO.FDB"), temporaria.path())))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QString::fromUtf8("está sem espaço (0,0 MB livres; o banco precisa de 8,0 MB)"))) << log.toStdString();
    EXPECT_TRUE(rowsProdutos("SELECT CNPJ FROM faunoradb4.clientesVERDALIA").isEmpty());
}

} // namespace

namespace {

// The partner's file as the walk found it: made by the engine, then its header says 16 kB pages while
// its pages are 8 kB. The engine's open never returns on it, and SIGTERM does not end it.
class WedgedPartnerFile : public ProgramRunTest {
protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.clientesVERDALIA", "faunoradb2.giroLoja", "faunoradb2.estoqueLojas"});
        makePartnerFile(home.filePath("GESTAO.FDB"),
                        {"INSERT INTO pessoas VALUES (1, '12.345.678/0001-90', 'PET D''OURO', CURRENT_DATE - 1)"});
        QFile file(home.filePath("GESTAO.FDB"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The header page: its page size, a 16-bit number after the 16 bytes every page begins with.
        ASSERT_TRUE(file.seek(16));
        ASSERT_EQ(file.read(2), QByteArray::fromHex("0020")) << "8 kB pages";
        ASSERT_TRUE(file.seek(16));
        ASSERT_EQ(file.write(QByteArray::fromHex("0040")), 2);
        file.close();
        extraEnvironment.insert("FAUNORA_RUN_LOG", home.filePath("run.log"));
    }
};

} // namespace

// The open wedged, the run ends within its limits with a non-zero status and one line that names the
// step and the file; nothing is written. The partner file's own limit is the shorter one; the run's
// limit covers what no shorter limit does.
TEST_F(WedgedPartnerFile, ModeGEndsWithinItsLimitNamingThePartnersFile)
{
    const struct { const char* openLimitS; const char* runLimitMin; const char* limitText; } cases[] = {
        {"2", nullptr, "tempo limite de 2 s esgotado"},
        {"600", "0.05", "tempo limite de 0.05 min esgotado"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limitText);
        QFile::remove(home.filePath("run.log"));
        extraEnvironment.insert("FAUNORA_PARTNER_OPEN_LIMIT_S", c.openLimitS);
        if (c.runLimitMin)
            extraEnvironment.insert("FAUNORA_RUN_TIME_LIMIT_MIN", c.runLimitMin);
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(run(FAUNORA_EXECUTABLE, "AG"), 124) << output.toStdString();
        EXPECT_LT(took.elapsed(), 30000);

        const QString log = QString::fromUtf8(fileContents(home.filePath("run.log")));
        const QString line = QStringLiteral("[Erro] Execu\u00e7\u00e3o AG: Parceiro, clientes: abertura do banco do parceiro %1: %2;"
                                            " a execu\u00e7\u00e3o termina (status 124).")
                                 .arg(home.filePath("GESTAO.FDB"), QString::fromUtf8(c.limitText));
        EXPECT_EQ(log.count(line), 1) << log.toStdString();
        EXPECT_TRUE(rowsProdutos("SELECT CNPJ FROM faunoradb4.clientesVERDALIA").isEmpty());
    }
}
