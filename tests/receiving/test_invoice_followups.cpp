// The buyer's follow-ups on the invoice in the grid, pressed as a buyer presses them: "NOTIFICA" to a
// typed number, "PROCESSADO", the single files ("Abrir Arquivo", "Processa Selecionado") and the
// export of the grid.
#include "InvoiceScreenTest.h"
#include "platform/Text1252.h"

#include <QFile>
#include <QTableView>

using namespace faunora;
using namespace faunora::test;

namespace {

class InvoiceFollowUps : public InvoiceScreenTest {
protected:
    void abreArquivo(const QString& arquivo)
    {
        escolhas << arquivo;
        clica("cmd_Avulso");
    }
    // "NOTIFICA" answered with the number.
    void notifica(const QString& celular)
    {
        ui.clear();
        ui.answerInputBox(celular);
        clica("CMD_NOTIFICA");
    }
    QStringList exportado(const QString& arquivo) const { return readTextFileLines(arquivo); }
};

TEST_F(InvoiceFollowUps, NotifyOnACleanCheckRecordsAndSendsTheFirstLineAndTheLink)
{
    const QString arquivo = nota("a.xml", aprovada());
    abre();
    abreArquivo(arquivo);
    notifica("(11) 95555-0001");
    ASSERT_EQ(ui.inputBoxes().size(), 1);
    EXPECT_EQ(ui.inputBoxes()[0].prompt, "Digite o Celular do Destinatario");
    EXPECT_EQ(ui.inputBoxes()[0].title, "Envio SMS");
    EXPECT_EQ(ui.inputBoxes()[0].defaultText, "");
    EXPECT_EQ(gravadas(), QStringList({"1|1001|ComErros - Aguardando Analise"}));
    EXPECT_EQ(mensagens(), QStringList({"11955550001: DISTRIBUID 1001\r\nhttp://web.test/nf.php?id=1"}));
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_EQ(ui.msgBoxes()[0].prompt, "NOTIFICACAO ENVIADA VIA SMS!");
    EXPECT_EQ(ui.msgBoxes()[0].title, "Envio Notificação");
    EXPECT_EQ(lista(), QStringList({"a.xml"})) << "the notice moves no file";

    setClockForTests(QDateTime(QDate(2026, 3, 15), QTime(10, 1)));
    notifica("11955550001");
    EXPECT_EQ(mensagens().value(1), "11955550001: DISTRIBUID 1001\r\nhttp://web.test/nf.php?id=2")
        << "each press records anew";
}

// The number is asked and checked first: a cancelled or wrong number records and sends nothing.
TEST_F(InvoiceFollowUps, NotifyAsksTheNumberBeforeItRecordsAnything)
{
    abre();
    abreArquivo(nota("cara.xml", comDiferenca()));
    const struct {
        const char* digitado;
        QStringList caixas;
    } casos[] = {
        {"", {}},
        {"1234", {"Celular inválido: \"1234\". Digite o DDD e o número (10 ou 11 dígitos)."}},
        {"11 9555A0001", {"Celular inválido: \"11 9555A0001\". Digite o DDD e o número (10 ou 11 dígitos)."}},
        {"+55 11 95555-0001", {"Celular inválido: \"+55 11 95555-0001\". Digite o DDD e o número (10 ou 11 dígitos)."}},
    };
    for (const auto& c : casos) {
        notifica(c.digitado);
        EXPECT_EQ(ui.prompts(), c.caixas) << c.digitado;
    }
    EXPECT_TRUE(gravadas().isEmpty());
    EXPECT_EQ(gateway.requestCount(), 0);
}

// "enviada" only when the gateway took the message; one that may have gone out is said so.
TEST_F(InvoiceFollowUps, NotifyTellsWhenTheGatewayDidNotTakeTheMessage)
{
    abre();
    abreArquivo(nota("cara.xml", comDiferenca()));
    gateway.respond(500, "fora do ar");
    notifica("11955550001");
    EXPECT_EQ(mensagens(), QStringList({"11955550001: DISTRIBUID 1002\r\nPreMaior 1\r\nhttp://web.test/nf.php?id=1"}));
    EXPECT_TRUE(ui.lastPrompt().startsWith("A notificação não foi enviada: ")) << ui.lastPrompt().toStdString();

    HttpStubReply tarde;
    tarde.delayMs = 2500;
    gateway.respond(tarde);
    qputenv("FAUNORA_SMS_TIMEOUT", "1");
    setClockForTests(QDateTime(QDate(2026, 3, 15), QTime(10, 1)));
    notifica("11955550001");
    qunsetenv("FAUNORA_SMS_TIMEOUT");
    EXPECT_TRUE(ui.lastPrompt().contains("pode ter sido enviada")) << ui.lastPrompt().toStdString();
    EXPECT_EQ(ui.msgBoxes().last().title, "Envio Notificação");
    EXPECT_EQ(gravadas().size(), 2) << "recorded before sending";
}

// A grid without an invoice, or with several (a list run without recording), is refused by both.
TEST_F(InvoiceFollowUps, NotifyAndProcessedNeedOneInvoiceInTheGrid)
{
    abre();
    clica("CMD_NOTIFICA");
    EXPECT_EQ(ui.prompts(), QStringList({"Não há nota na grade para notificar."}));

    nota("1.xml", aprovada("1"));
    nota("2.xml", aprovada("2"));
    tela->leLista();
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    ASSERT_EQ(tela->grade().rows(), 3);
    for (const QString botao : {"CMD_NOTIFICA", "CMD_PROCESSADO"}) {
        ui.clear();
        clica(botao);
        EXPECT_TRUE(ui.inputBoxes().isEmpty());
        ASSERT_EQ(ui.msgBoxes().size(), 1) << botao.toStdString();
        EXPECT_TRUE(ui.msgBoxes()[0].prompt.startsWith("A grade tem 2 notas.")) << ui.msgBoxes()[0].prompt.toStdString();
    }
    EXPECT_TRUE(gravadas().isEmpty());
    EXPECT_EQ(lista(), QStringList({"1.xml", "2.xml"}));
}

// After the check recorded the invoice for review and moved its file, "PROCESSADO" approves it, with
// its order delivered, and has no file left to move: the collector check then takes its key.
TEST_F(InvoiceFollowUps, ProcessedApprovesAnInvoiceWhoseFileWasMovedAlready)
{
    abre();
    marca("CHK_NOTIFICA");
    ui.answerMsgBox(vbYes); // move it
    ui.answerMsgBox(vbNo);  // no text message
    abreArquivo(nota("cara.xml", comDiferenca()));
    ASSERT_EQ(processados(), QStringList({"cara.xml"}));
    ui.clear();
    setClockForTests(QDateTime(QDate(2026, 3, 15), QTime(10, 30))); // the buyer's review
    clica("CMD_PROCESSADO");
    EXPECT_TRUE(ui.prompts().isEmpty()) << ui.prompts().join(" | ").toStdString();
    EXPECT_EQ(gravadas(), QStringList({"1|1002|ComErros - Aguardando Analise", "2|1002|Aprovada Automatica"}));
    EXPECT_EQ(rowsProdutos("SELECT entregue FROM TelaPedido WHERE id = ?", {linhaPedido}), QStringList({"24"}));
    EXPECT_EQ(rowsProdutos("SELECT COUNT(*) FROM nfeRecebida WHERE Chave LIKE ? AND status LIKE '%APROVADA%'",
                           {"%" + comDiferenca().chave.mid(3) + "%"}),
              QStringList({"1"}));
}

TEST_F(InvoiceFollowUps, ProcessedMovesTheFileReadLast)
{
    abre();
    abreArquivo(nota("a.xml", comDiferenca()));
    ui.answerMsgBox(vbYes);
    clica("CMD_PROCESSADO");
    EXPECT_EQ(ui.prompts(), QStringList({"Deseja Mover Arquivo para a Pasta Processado?"}));
    EXPECT_EQ(gravadas(), QStringList({"1|1002|Aprovada Automatica"}));
    EXPECT_EQ(processados(), QStringList({"a.xml"}));
    EXPECT_TRUE(lista().isEmpty());
}

// The file moved is that of the invoice in the grid: not a file that did not parse after it in the list,
// nor one that "Abrir Arquivo" could not read.
TEST_F(InvoiceFollowUps, ProcessedMovesTheFileOfTheInvoiceInTheGrid)
{
    nota("1-boa.xml", comDiferenca());
    nota("2-quebrada.xml", QByteArray("<nfeProc><NFe>"));
    abre();
    ui.answerMsgBox(vbYes); // the list run
    clica("cmdLista");
    ASSERT_EQ(tela->grade().rows(), 2);
    ui.answerMsgBox(vbYes); // the move
    clica("CMD_PROCESSADO");
    EXPECT_EQ(gravadas(), QStringList({"1|1002|Aprovada Automatica"}));
    EXPECT_EQ(processados(), QStringList({"1-boa.xml"}));
    EXPECT_EQ(lista(), QStringList({"2-quebrada.xml"}));

    abreArquivo(home.filePath("nfe/2-quebrada.xml"));
    ui.clear();
    clica("CMD_PROCESSADO");
    EXPECT_TRUE(ui.prompts().isEmpty()) << ui.prompts().join(" | ").toStdString();
    EXPECT_EQ(lista(), QStringList({"2-quebrada.xml"}));
}

// "Processa Selecionado" reads the file picked in the list; a cancelled "Abrir Arquivo" changes nothing,
// and its dialog is its own, whatever the export set before.
TEST_F(InvoiceFollowUps, SingleFilesFromTheListOrADialog)
{
    nota("1.xml", aprovada("1"));
    nota("2.xml", comDiferenca("2"));
    abre();
    auto* arquivos = tela->findChild<QListWidget*>("File1");
    clique(arquivos->viewport(), arquivos->visualItemRect(arquivos->item(1)).center());
    clica("cmd_proximo");
    ASSERT_EQ(tela->grade().rows(), 2);
    EXPECT_EQ(tela->grade().text(1, kNumeroNota), "2");
    EXPECT_EQ(tela->contagem().preMaior, 1);

    escolhas << home.filePath("exportada.CSV");
    clica("Command1");
    clica("cmd_Avulso"); // cancelled
    EXPECT_EQ(tela->grade().text(1, kNumeroNota), "2");
    EXPECT_EQ(tela->arquivoXML, home.filePath("nfe/2.xml"));
    ASSERT_EQ(dialogos.size(), 2);
    EXPECT_FALSE(dialogos[1].save);
    EXPECT_EQ(dialogos[1].folder, programFolder());
    EXPECT_EQ(dialogos[1].filter, "Notas fiscais (*.xml *.XML)");
    EXPECT_TRUE(dialogos[1].proposedName.isEmpty());
}

TEST_F(InvoiceFollowUps, ExportWritesTheFirst34ColumnsOfEveryRow)
{
    abre();
    escolhas << home.filePath("vazia.CSV");
    clica("Command1");
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].save);
    EXPECT_EQ(dialogos[0].folder, programFolder());
    EXPECT_EQ(dialogos[0].proposedName, "Chave.CSV");
    EXPECT_EQ(dialogos[0].filter, "*.CSV");
    const QStringList cabecalho = exportado(home.filePath("vazia.CSV"));
    ASSERT_EQ(cabecalho.size(), 1);
    EXPECT_EQ(cabecalho[0].split(u';').size(), 34);
    EXPECT_TRUE(cabecalho[0].startsWith("CodLive;Descricao Live;") && cabecalho[0].endsWith(";Chave;Pedido"));

    Nfe segunda = aprovada("2");
    segunda.itens[0].xProd = "RAÇÃO; 15KG";
    nota("1.xml", aprovada("1"));
    nota("2.xml", segunda);
    tela->leLista();
    ui.answerMsgBox(vbYes);
    clica("cmdLista");
    escolhas << home.filePath("duas"); // no extension: the export's own
    clica("Command1");
    EXPECT_EQ(dialogos[1].proposedName, segunda.chave + ".CSV");
    const QString arquivo = home.filePath("duas.CSV");
    const QStringList linhas = exportado(arquivo);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0], cabecalho[0]);
    EXPECT_EQ(linhas[1].section(u';', 31, 31), "1");
    EXPECT_EQ(linhas[2].section(u';', 2, 3), "RAÇÃO; 15KG") << "nothing quoted: the line has one field more";
    EXPECT_EQ(linhas[2].split(u';').size(), 35);
    QFile bytes(arquivo);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    const QByteArray tudo = bytes.readAll();
    EXPECT_TRUE(tudo.contains("RA\xC7\xC3O")) << "Windows-1252";
    EXPECT_TRUE(tudo.endsWith("\r\n"));

    clica("Command1"); // cancelled
    EXPECT_EQ(QDir(home.path()).entryList({"*.CSV"}, QDir::Files), QStringList({"duas.CSV", "vazia.CSV"}));
}

} // namespace
