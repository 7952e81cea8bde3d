// Promotions from a workbook and the download of its template, through the register's two buttons.
#include "platform/FileDialog.h"
#include "promotions/PROMOCAO.h"
#include "promotions/PromotionImport.h"
#include "platform/FileWrite.h"
#include "support/FullFolder.h"
#include "support/HttpStub.h"
#include "support/ProgramFolder.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"
#include "support/SilentLink.h"
#include "support/Workbooks.h"
#include "PromotionsTest.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

const QVariantList kHeader = {"CODIGO", "DESCRICAO", "TIPO", "ARG1", "ARG2", "ARG3", "INICIO",
                              "FINAL",  "EXIBE",     "IMAGEM", "LOJAS"};
const QDate kInicio(2026, 3, 20), kFinal(2026, 3, 31);

QVariantList row(const QVariant& codigo, const QString& descr, const QString& tipo, const QVariant& arg1,
                 const QVariant& arg2 = QVariant(), const QVariant& inicio = kInicio, const QVariant& exibe = 1.0)
{
    return {codigo, descr, tipo, arg1, arg2, QVariant(), inicio, kFinal, exibe, 0.0, "01,05,"};
}

class ImportTest : public PromotionsTest {
protected:
    void SetUp() override
    {
        PromotionsTest::SetUp();
        if (IsSkipped())
            return;
        setFileChooser([this](const FileDialogCall& c) {
            m_dialogs << c;
            return m_answer;
        });
        produto(101, "RACAO", 50);
    }
    void TearDown() override
    {
        setFileChooser({});
        qunsetenv("FAUNORA_DEVELOPER_HOST");
        PromotionsTest::TearDown();
    }
    // Runs a button of the register, the file dialog answering `file`.
    void button(const char* name, const QString& file)
    {
        m_answer = file;
        PROMOCAO screen;
        child<QPushButton>(&screen, QString::fromLatin1(name))->click();
        m_caption = screen.windowTitle();
    }
    QString sheet(const QList<QVariantList>& rows)
    {
        const QString path = m_folder.filePath("PlanilhaPromocao.xls");
        writeXls(path, {{"Sheet", QList<QVariantList>{kHeader} + rows}});
        return path;
    }
    // "MODELO DA PLANILHA" clicked on the shown register as staff click it, the save dialog answering
    // `file` (its name without the extension); the chosen file is `file` + ".xls".
    void downloadTemplate(const QString& file)
    {
        m_answer = file;
        PROMOCAO screen;
        screen.show();
        clickAt(child<QPushButton>(&screen, "CMD_DOWNLOAD"));
    }
    // The developer's host on `host`, answering `reply` to every request.
    static void developerHostOn(HttpStub& host, const HttpStubReply& reply)
    {
        qputenv("FAUNORA_DEVELOPER_HOST", QStringLiteral("127.0.0.1:%1").arg(host.port()).toUtf8());
        host.respond(reply);
    }
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }

    TempProgramFolder m_folder;
    ScriptedUi m_ui;
    QList<FileDialogCall> m_dialogs;
    QString m_answer;
    QString m_caption;
};

TEST_F(ImportTest, RowsAreWrittenByTheirRules)
{
    button("CMD_IMPORTAR", sheet({
        row(101.0, "racao + gato", "de_por", "10|5", "9,90"),
        row(QVariant(), "SEM CODIGO", "PAGLEV", "1"),
        row(101.0, "", "PAGLEV", "1"),
        row(101.0, "fidelidade", "FIDELIDADEEEEE", 10.0, "ignorado"),
        row(101.0, "Ração fiel", "FIDELIDADE", "60,00", "55,00", kInicio, QVariant()),
    }));
    EXPECT_EQ(m_dialogs.value(0).folder, m_folder.path());
    EXPECT_EQ(m_ui.lastPrompt(), QStringLiteral("Atualização concluida!"));
    EXPECT_EQ(linhas("SELECT CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3, DataInicio, DataFinal, Exibe,"
                     " imagem, loja, Cartaz FROM promocoes ORDER BY idPromocoes"),
              (QStringList{"101|RACAO  GATO|DE_POR|10,50|9,90||2026-03-20|2026-03-31|1|0|01,05,|0",
                           "101|FIDELIDADE|FIDELIDADEEEEE|50,00|45,00|10|2026-03-20|2026-03-31|1|0|01,05,|0",
                           QString::fromUtf8("101|RAÇÃO FIEL|FIDELIDADE|60,00|55,00||2026-03-20|2026-03-31|0|0|01,05,|0")}));
    // Prices in the one form of the register ("10|5" arrives as 10,5 and is kept 10,50); an empty ARG3
    // is an empty text, as the register writes it.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM promocoes WHERE ARG3 IS NULL").toInt(), 0);
    // The caption showed each row as it went.
    EXPECT_EQ(m_caption, QString::fromUtf8("Ração fiel"));
}

// A sheet whose COMMIT reached the server as it stopped answering, past the window's answer bound,
// and landed once it went on: the clerk is told the promotions may be in, not that nothing was
// imported; the same sheet imported again, as the clerk then does, writes none of them twice. A sheet
// imported again after that, on purpose, is imported again as before.
TEST_F(ImportTest, ASheetWhoseCommitAnswerWasLostIsImportedOnceWhenImportedAgain)
{
    PausableServer link;
    if (!link.ready())
        GTEST_SKIP() << "no test server socket to link to";
    CnStringProdutos = link.connectionText(testCnStringProdutos());
    m_answer = sheet({row(101.0, "UMA", "PAGLEV", "1"), row(101.0, "OUTRA", "PAGLEV", "2")});
    PROMOCAO screen;
    screen.show();
    QApplication::setActiveWindow(&screen);
    QWidget* importar = child<QPushButton>(&screen, "CMD_IMPORTAR");
    link.silenceAt("COMMIT", 10000);
    clickAt(importar);
    link.speak();
    EXPECT_TRUE(m_ui.lastPrompt().startsWith(QString::fromUtf8(
        "O servidor central não respondeu a tempo: as promoções da planilha podem ter sido importadas. Confira na lista de "
        "promoções; importar a mesma planilha de novo não as grava duas vezes.")))
        << m_ui.lastPrompt().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return valor("SELECT COUNT(*) FROM promocoes").toInt() == 2; }, 5000))
        << "the COMMIT sent never landed";

    clickAt(importar);
    EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("A planilha já estava importada: a importação anterior chegou ao servidor. "
                                                   "Nada foi importado de novo."));
    EXPECT_EQ(linhas("SELECT DescricaoProduto FROM promocoes ORDER BY idPromocoes"), (QStringList{"UMA", "OUTRA"}));
    clickAt(importar);
    EXPECT_EQ(m_ui.lastPrompt(), QStringLiteral("Atualização concluida!"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM promocoes").toInt(), 4);
}

TEST_F(ImportTest, ARefusedRowRollsTheSheetBackAndIsNamed)
{
    const struct {
        QVariantList bad;
        const char* why;
    } cases[] = {
        {row(101.0, "DATA RUIM", "PAGLEV", "1", QVariant(), "amanha"), "INICIO \"amanha\" não é uma data"},
        {row(999.0, "SEM PRODUTO", "FIDELIDADEEEEE", 10.0), "o produto 999 não está cadastrado"},
        {row("10A", "CODIGO RUIM", "PAGLEV", "1"), "o código \"10A\" não é um número"},
        {row(101.0, "HORA", "PAGLEV", "1", QVariant(), "10:30"), "INICIO \"10:30\" não é uma data"},
        {row(101.0, "EXIBE", "PAGLEV", "1", QVariant(), kInicio, 5.0), "EXIBE \"5\" não é 0 nem 1"},
        {row(101.0, "PRECO", "DE_POR", "dez", "9,90"), "ARG1 (DE): \"DEZ\" não é um preço (ex.: 139,90)"},
        {row(101.0, "LONGO", "PAGLEV", QString(61, '1')), "ARG1: texto acima do limite de 60 caracteres"},
    };
    for (const auto& c : cases) {
        m_ui.clear();
        button("CMD_IMPORTAR", sheet({row(101.0, "BOA", "PAGLEV", "1"), c.bad}));
        EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("A linha 3 da planilha foi recusada: %1.\nNenhuma promoção foi importada.")
                                         .arg(QString::fromUtf8(c.why)));
        EXPECT_EQ(valor("SELECT COUNT(*) FROM promocoes").toInt(), 0);
    }
    // A workbook without the sheet is told, and nothing is written.
    const QString other = m_folder.filePath("outra.xls");
    writeXls(other, {{"Plan1", {kHeader}}});
    button("CMD_IMPORTAR", other);
    EXPECT_TRUE(m_ui.lastPrompt().contains("Sheet"));
    // Leaving the dialog does nothing.
    m_ui.clear();
    button("CMD_IMPORTAR", QString());
    EXPECT_TRUE(m_ui.msgBoxes().isEmpty());
}

TEST_F(ImportTest, TheTemplateReplacesTheChosenFileOnlyWhenItCame)
{
    HttpStub host;
    qputenv("FAUNORA_DEVELOPER_HOST", QStringLiteral("127.0.0.1:%1").arg(host.port()).toUtf8());
    const QString chosen = m_folder.filePath("modelo");
    QFile old(chosen + ".xls");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'x'));
    old.close();

    host.respond(404, "<html>nao encontrado</html>", "text/html");
    button("CMD_DOWNLOAD", chosen);
    EXPECT_EQ(m_dialogs.last().proposedName, "PlanilhaPromocao.xls");
    EXPECT_EQ(m_ui.msgBoxes().last().prompt,
              QString::fromUtf8("Falha ao Salvar Planilha de Promocoes: o servidor da planilha modelo recusou o pedido (código 404)"));
    EXPECT_EQ(m_ui.msgBoxes().last().title, QString::fromUtf8("Bichomundo - Importação Via Planilha"));
    EXPECT_EQ(contents(chosen + ".xls"), QByteArray(5000, 'x'));

    host.respond(200, "MODELO", "application/vnd.ms-excel");
    button("CMD_DOWNLOAD", chosen);
    EXPECT_EQ(host.requests().last().path(), "/PlanilhaPromocao.xls");
    EXPECT_EQ(m_ui.msgBoxes().last().prompt, "Download realizado com Sucesso");
    EXPECT_EQ(m_ui.msgBoxes().last().title, QString::fromUtf8("Bichomundo - Importação Via Planilhas"));
    EXPECT_EQ(contents(chosen + ".xls"), "MODELO");
}

// A template the developer's host does not give (an error answer, an answer later than
// FAUNORA_WEB_TIMEOUT) names the download's cause after the message; the chosen file stays as it was.
TEST_F(ImportTest, ATemplateTheHostDoesNotGiveNamesTheCause)
{
    HttpStub host;
    qputenv("FAUNORA_WEB_TIMEOUT", "1");
    const auto unset = qScopeGuard([] { qunsetenv("FAUNORA_WEB_TIMEOUT"); });
    const QString chosen = m_folder.filePath("modelo");
    ASSERT_TRUE(writeWholeFile(chosen + ".xls", QByteArray(5000, 'x')));
    const struct {
        const char* what;
        HttpStubReply reply;
        const char* cause;
    } cases[] = {
        {"an error answer", {.status = 500, .body = "erro interno"}, "o servidor da planilha modelo recusou o pedido (código 500)"},
        {"an answer too late", {.body = "MODELO", .delayMs = 3000}, "tempo esgotado"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        developerHostOn(host, c.reply);
        m_ui.clear();
        downloadTemplate(chosen);
        ASSERT_EQ(m_ui.msgBoxes().size(), 1);
        EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Falha ao Salvar Planilha de Promocoes: %1").arg(QString::fromUtf8(c.cause)));
        EXPECT_EQ(m_ui.msgBoxes().last().title, QString::fromUtf8("Bichomundo - Importação Via Planilha"));
        EXPECT_EQ(contents(chosen + ".xls"), QByteArray(5000, 'x'));
    }
}

// A template the chosen folder does not take (no room left, a read-only disk) names the file's cause
// after the message; the file chosen stays as it was.
TEST_F(ImportTest, ATemplateTheFolderDoesNotTakeNamesTheCause)
{
    HttpStub host;
    developerHostOn(host, {.body = QByteArray(256 * 1024, 'M'), .contentType = "application/vnd.ms-excel"});
    const struct {
        const char* what;
        std::function<bool(FullFolder&)> refuse;
        const char* cause;
    } cases[] = {
        {"no room left", [](FullFolder& f) { return f.fill(); }, "sem espaço em disco"},
        {"a read-only disk", [](FullFolder& f) { return f.makeReadOnly(); }, "a pasta é somente para leitura"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FullFolder folder;
        if (!folder.mounted())
            GTEST_SKIP() << folder.skipReason().toStdString();
        const QString chosen = folder.filePath("modelo");
        ASSERT_TRUE(writeWholeFile(chosen + ".xls", QByteArray(5000, 'x')));
        ASSERT_TRUE(c.refuse(folder));
        m_ui.clear();
        downloadTemplate(chosen);
        ASSERT_EQ(m_ui.msgBoxes().size(), 1);
        EXPECT_EQ(m_ui.lastPrompt(), QString::fromUtf8("Falha ao Salvar Planilha de Promocoes: %1").arg(QString::fromUtf8(c.cause)));
        EXPECT_EQ(contents(chosen + ".xls"), QByteArray(5000, 'x'));
    }
}

} // namespace
