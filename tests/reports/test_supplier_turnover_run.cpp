// "AF" run by the real executable: the turnover workbook of each marked model is written in the
// program folder and mailed through a real SMTP peer on loopback, and the run ends by itself.
#include "platform/Workbook.h"
#include "support/FullFolder.h"
#include "support/ProgramRun.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace faunora;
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

// The attachment `name` of a message as it was sent (its base64 lines decoded).
QByteArray attachment(const QByteArray& message, const QString& name)
{
    const QByteArray header = "filename=\"" + name.toUtf8() + "\"\r\n\r\n";
    const qsizetype start = message.indexOf(header);
    if (start < 0)
        return QByteArray();
    const qsizetype from = start + header.size();
    return QByteArray::fromBase64(message.mid(from, message.indexOf("\r\n--", from) - from).replace("\r\n", ""));
}

// With the temporary folder full (a small file system, filled), where the workbook library builds a
// workbook's parts: each partner still gets the whole workbook that the log counts, never an empty one.
TEST_F(SupplierTurnoverRun, AFullTemporaryFolderMailsEachWorkbookWhole)
{
    FullFolder temporaria;
    if (!temporaria.mounted())
        GTEST_SKIP() << temporaria.skipReason().toStdString();
    const QString mes = QDate::currentDate().addMonths(-2).toString("yyyy-MM-01");
    for (int p = 0; p < 40; ++p) {
        const QString modelo = p % 2 ? "RACAO X" : "BANHO Y";
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, unidade, config3) VALUES (?, ?, ?, 'UN', ?)",
                     {100 + p, QString("78910001%1").arg(100 + p), QString("PRODUTO %1").arg(p), modelo});
        execProdutos("INSERT INTO giroLoja (idProduto, mes, loja, quantidade) VALUES (?, ?, 'LJ01 CENTRO', ?)", {100 + p, mes, p + 1});
    }
    execProdutos("INSERT INTO pedidosModelosDiretos (modelo, email, EnviaRelatorio) VALUES ('RACAO X', 'compras@racaox.test', 1),"
                 " ('BANHO Y', 'compras@banhoy.test', 1)");
    temporaria.fill();
    extraEnvironment.insert("TMPDIR", temporaria.path());
    extraEnvironment.insert("FAUNORA_RUN_LOG", home.filePath("run.log"));

    EXPECT_EQ(run(FAUNORA_EXECUTABLE, "AF"), 0) << output.toStdString();
    const QStringList arquivos = QDir(home.path()).entryList({"*.xlsx"}, QDir::Files, QDir::Name);
    ASSERT_EQ(arquivos.size(), 2);
    ASSERT_TRUE(peer.waitForMessages(2, 10000));
    const QString log = QString::fromUtf8(fileContents(home.filePath("run.log")));
    for (const QString& arquivo : arquivos) {
        SCOPED_TRACE(arquivo.toStdString());
        const WorkbookSheet folha = Workbook::open(home.filePath(arquivo)).sheet("Planilha1");
        EXPECT_EQ(folha.rowCount(), 20);
        EXPECT_TRUE(log.contains(QRegularExpression(QRegularExpression::escape(arquivo) + " \\(20 linhas\\)"))) << log.toStdString();
        int mailed = 0;
        for (const ReceivedMail& mail : peer.messages())
            if (mail.content.contains(("filename=\"" + arquivo + "\"").toUtf8())) {
                ++mailed;
                EXPECT_EQ(attachment(mail.content, arquivo), fileContents(home.filePath(arquivo)));
            }
        EXPECT_EQ(mailed, 1);
    }
}

} // namespace
