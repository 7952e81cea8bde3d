// The unattended invoice check ("XA") run by the real executable: it checks the whole incoming
// folder without a question, tells the buyers, moves what it recorded, writes the tax columns of
// the invoice read last, leaves what it cannot take in place and names it, and ends by itself; two
// runs at once record each invoice once, the second told, also when the first's turn is lost on the
// way; "AxA" is an interactive run.
#include "NfeFixtures.h"
#include "platform/CentralDb.h"
#include "platform/NamedLock.h"
#include "support/ProgramRun.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

class UnattendedInvoiceRun : public ProgramRunTest {
protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb2.produtos", "faunoradb2.TelaPedido", "faunoradb2.nfeRecebida"});
        execProdutos("UPDATE nomeLoja SET cnpj = '11222333000101'");
        execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, unidade, cadastroLiberado, prcompra_base, TRIBUT,"
                     " CL_FISCAL, cnpj_fornecedor, codigo_fornecedor) VALUES"
                     " (1, '7891000000001', 'RACAO', 'UN', 1, 10, '18', '23091000', '12345678000190', 'F-1')");
        execProdutos("INSERT INTO urlSMS (url, ativo) VALUES (?, 1)", {gateway.url("/sms?fone=<CELULAR>&texto=<MSG>")});
        extraEnvironment.insert("FAUNORA_NFE_BUYER_PHONE_1", "11911110001");
        extraEnvironment.insert("FAUNORA_NFE_BUYER_PHONE_2", "11922220002");
    }
    // An invoice of the supplier to store A: one item F-1 at the unit price.
    static QByteArray nota(const QString& numero, const QString& preco)
    {
        Nfe n;
        n.nNF = numero;
        n.chave = "NFe" + numero;
        n.itens[0].cProd = "F-1";
        n.itens[0].vUnCom = preco;
        return nfeXml(n);
    }
    QStringList arquivos(const QString& pasta) const { return QDir(home.filePath(pasta)).entryList(QDir::Files); }

    HttpStub gateway;
};

TEST_F(UnattendedInvoiceRun, ChecksTheFolderWithoutAQuestionAndEndsByItself)
{
    // One tree whatever the case of its names: the incoming folder and the processed one in it.
    gravaArquivo(home.filePath("Nfe/aprovada.xml"), nota("501", "10.00"));
    gravaArquivo(home.filePath("Nfe/diferenca.XML"), nota("502", "11.00"));
    gravaArquivo(home.filePath("Nfe/0-quebrada.xml"), "<nfeProc><NFe>");
    gravaArquivo(home.filePath("Nfe/evento.xml"), "<procEventoNFe><evento><infEvento/></evento></procEventoNFe>");
    gravaArquivo(home.filePath("Nfe/nfce.xml"), semDestinatario(nota("503", "10.00")));
    Nfe funda;
    funda.chave = "NFe504";
    gravaArquivo(home.filePath("Nfe/funda.xml"), notaAninhada(200000, funda)); // 1.4 MB: hours in a document parser
    QDir().mkpath(home.filePath("Nfe/PROCESSADO"));

    QElapsedTimer relogio;
    relogio.start();
    ASSERT_EQ(run(FAUNORA_EXECUTABLE, "AXA"), 0) << output.toStdString();
    EXPECT_GE(relogio.elapsed(), 4900) << "the screen stays five seconds";

    EXPECT_LT(relogio.elapsed(), 20000);
    const QString log = QString::fromUtf8(output);
    const QString pasta = QDir::toNativeSeparators(home.filePath("Nfe"));
    const QStringList ficaram = {QString::fromUtf8("0-quebrada.xml: Fim prematuro do documento"),
                                 QString::fromUtf8("evento.xml: não é uma NF-e"),
                                 QString::fromUtf8("funda.xml: o arquivo tem elementos aninhados demais (mais de 64 níveis) e não foi lido")};
    for (const QString& linha : ficaram)
        EXPECT_EQ(log.count(QString::fromUtf8("Conferência de NF-e: ") + linha), 1) << linha.toStdString() << log.toStdString();
    // The closing list names every file that stayed.
    const QStringList fim = log.split(u'\n').filter(QString::fromUtf8("Arquivos não processados (ficaram na pasta):"));
    ASSERT_EQ(fim.size(), 1) << log.toStdString();
    for (const QString& linha : ficaram)
        EXPECT_TRUE(fim[0].contains(linha)) << linha.toStdString();
    for (const char* pergunta : {"Processar todas", "Envia SMS?", "Deseja Mover"})
        EXPECT_FALSE(log.contains(pergunta)) << pergunta;
    EXPECT_EQ(rowsProdutos("SELECT numeroNota, status, DestinoCNPJ FROM nfeRecebida ORDER BY idNFE"),
              QStringList({"501|Aprovada Automatica|11222333000101", "502|ComErros - Aguardando Analise|11222333000101",
                           "503|Aprovada Automatica|"}));
    EXPECT_EQ(gateway.requestCount(), 2);
    EXPECT_EQ(rowsProdutos("SELECT CAST(PIS_P AS CHAR), COFINS_CST FROM produtos"), QStringList({"1.6500|1"}))
        << "the tax columns of the invoice read last";
    EXPECT_EQ(arquivos("Nfe/PROCESSADO"), QStringList({"aprovada.xml", "diferenca.XML", "nfce.xml"}));
    EXPECT_EQ(arquivos("Nfe"), QStringList({"0-quebrada.xml", "evento.xml", "funda.xml"}));
    EXPECT_EQ(QDir(home.path()).entryList({"nfe"}, QDir::Dirs), QStringList({"Nfe"})) << "no second tree";
}

// Two scheduled runs at once on one folder recorded every invoice twice under one moment (the collector
// check then counted 48 against 24). Started together, one run checks the folder while holding the
// check's turn, the other says so in its log and ends cleanly (it did nothing wrong: status 0 for the
// scheduler); each invoice is recorded, told and moved once.
TEST_F(UnattendedInvoiceRun, TwoRunsAtOnceRecordEachInvoiceOnceAndTheSecondIsTold)
{
    for (int n = 1; n <= 4; ++n)
        gravaArquivo(home.filePath(QString("nfe/%1.xml").arg(n)), nota(QString::number(700 + n), n % 2 ? "10.00" : "11.00"));
    HttpStubReply lento; // the first text message keeps the run that checks busy while the other starts
    lento.delayMs = 8000;
    gateway.enqueue(lento);
    QProcess execucoes[2];
    for (QProcess& p : execucoes) {
        p.setProcessEnvironment(environment(home.path()));
        p.start(FAUNORA_EXECUTABLE, {"AXA"});
    }
    QByteArray registros[2], saidas[2];
    int avisadas = 0;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(finish(execucoes[i], registros[i], saidas[i]), 0) << registros[i].toStdString();
        avisadas += QString::fromUtf8(registros[i]).contains(QString::fromUtf8("já está em andamento em outro computador"));
    }
    EXPECT_EQ(avisadas, 1) << registros[0].toStdString() << "\n----\n" << registros[1].toStdString();
    EXPECT_EQ(rowsProdutos("SELECT numeroNota, status, COUNT(*), COUNT(DISTINCT dataupdate) FROM nfeRecebida"
                           " GROUP BY numeroNota, status ORDER BY numeroNota"),
              QStringList({"701|Aprovada Automatica|1|1", "702|ComErros - Aguardando Analise|1|1",
                           "703|Aprovada Automatica|1|1", "704|ComErros - Aguardando Analise|1|1"}));
    EXPECT_EQ(gateway.requestCount(), 4) << "each invoice with differences told to the two buyers once";
    EXPECT_EQ(arquivos("nfe/Processado").size(), 4);
    EXPECT_TRUE(arquivos("nfe").isEmpty());
}

// A run's turn went with its connection (a restart, the server's idle time-out, a kill) while the
// gateway took its time over a notice, and a second run took the turn at once. The invoice's file had
// left the folder before its notice, so the second run never reads it; the first run stops before its
// next record, says so in its log and ends with status 1; the second records the rest (once another
// computer has recorded its own invoice). Each invoice is recorded, told and moved once.
TEST_F(UnattendedInvoiceRun, ARunWhoseTurnIsLostStopsAndEachInvoiceIsRecordedOnce)
{
    for (int n = 1; n <= 3; ++n)
        gravaArquivo(home.filePath(QString("nfe/%1.xml").arg(n)), nota(QString::number(800 + n), "11.00"));
    HttpStubReply lento;
    lento.delayMs = 4000;
    gateway.enqueue(lento);
    QProcess execucoes[2];
    QByteArray registros[2], saidas[2];
    for (QProcess& p : execucoes)
        p.setProcessEnvironment(environment(home.path()));
    execucoes[0].start(FAUNORA_EXECUTABLE, {"AXA"});
    ASSERT_TRUE(gateway.waitForRequests(1, 30000));
    {
        CentralDb outroComputador(testCnStringProdutos());
        const NamedLock gravando(outroComputador, "faunoradb2.nfeRecebida", 0, "Gravação da nota fiscal");
        ASSERT_TRUE(endSessionHoldingLock("faunora.conferenciaNfe"));
        execucoes[1].start(FAUNORA_EXECUTABLE, {"AXA"});
        EXPECT_EQ(finish(execucoes[0], registros[0], saidas[0]), 1) << registros[0].toStdString();
    }
    EXPECT_EQ(finish(execucoes[1], registros[1], saidas[1]), 0) << registros[1].toStdString();

    const QString perdida = QString::fromUtf8("Conferência de NF-e: a trava \"faunora.conferenciaNfe\" desta execução no "
                                              "servidor central se perdeu (");
    EXPECT_TRUE(QString::fromUtf8(registros[0]).contains(perdida)) << registros[0].toStdString();
    EXPECT_FALSE(QString::fromUtf8(registros[1]).contains(perdida)) << registros[1].toStdString();
    EXPECT_EQ(rowsProdutos("SELECT numeroNota, COUNT(*) FROM nfeRecebida GROUP BY numeroNota ORDER BY numeroNota"),
              QStringList({"801|1", "802|1", "803|1"}));
    EXPECT_EQ(gateway.requestCount(), 6) << "each invoice told to the two buyers once";
    EXPECT_EQ(arquivos("nfe/Processado"), QStringList({"1.xml", "2.xml", "3.xml"}));
    EXPECT_TRUE(arquivos("nfe").isEmpty());
}

TEST_F(UnattendedInvoiceRun, ALowerCaseModeIsAnInteractiveRun)
{
    gravaArquivo(home.filePath("nfe/aprovada.xml"), nota("601", "10.00"));
    extraEnvironment.insert("FAUNORA_STARTUP_PROBE", "1");
    ASSERT_EQ(run(FAUNORA_EXECUTABLE, "AxA"), 0) << output.toStdString();
    EXPECT_TRUE(standardOutput.startsWith("first window: ValidaXML")) << standardOutput.toStdString();
    EXPECT_EQ(arquivos("nfe"), QStringList({"aprovada.xml"}));
    EXPECT_TRUE(rowsProdutos("SELECT idNFE FROM nfeRecebida").isEmpty());
}

} // namespace
