// The unattended invoice check ("XA") run by the real executable: it checks the whole incoming
// folder without a question (an issuer's CNPJ with letters included), tells the buyers, moves what it
// recorded, writes the tax columns of the invoice read last, leaves what it cannot take in place and
// names it, and ends by itself; two runs at once record and tell each invoice once, the second told,
// also when the first's turn is lost on the way (a run then stops at its next file, or at its end, and
// says so); "AxA" is an interactive run.
#include "NfeFixtures.h"
#include "Vezes.h"
#include "core/ProcessContext.h"
#include "platform/CentralDb.h"
#include "platform/DbError.h"
#include "platform/Text1252.h"
#include "receiving/CarregaContagem.h"
#include "receiving/Valida_Arquivo.h"
#include "receiving/VezDaConferencia.h"
#include "support/Controls.h"
#include "support/ProgramRun.h"
#include "support/RealEvents.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

using namespace faunora;
using namespace faunora::test;

namespace {

// The run log's line of a run whose lock went.
const QString kPerdida = QString::fromUtf8("Conferência de NF-e: a trava \"faunora.conferenciaNfe\" desta execução no "
                                           "servidor central se perdeu (");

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
        n.chave = chaveDe(numero);
        n.itens[0].cProd = "F-1";
        n.itens[0].vUnCom = preco;
        return nfeXml(n);
    }
    QStringList arquivos(const QString& pasta) const { return QDir(home.filePath(pasta)).entryList(QDir::Files); }
    // A backup's table lock on a session of its own, held until released or the test ends.
    class BackupLock {
    public:
        BackupLock()
        {
            m_session.execute("SET SESSION wait_timeout = 600");
            m_session.execute("FLUSH TABLES WITH READ LOCK");
        }
        ~BackupLock()
        {
            try {
                release();
            } catch (const DbError&) {
                // The server went with the test's failure: the lock went with its session.
            }
        }
        void release()
        {
            if (std::exchange(m_held, false))
                m_session.execute("UNLOCK TABLES");
        }

    private:
        CentralDb m_session{testCnStringProdutos()};
        bool m_held = true;
    };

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
    funda.chave = chaveDe("504");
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
// gateway took its time over a notice, and a second run took the turn at once and checked the rest of
// the folder. The invoice's file had left the folder before its notice, so the second run never reads
// it; the first run's notice goes out (its invoice is recorded, and no other check can record it
// again), then it meets its next file moved away by the second run: it stops there, says in its log
// that its turn was lost and ends with status 1. Each invoice is recorded, told and moved once.
TEST_F(UnattendedInvoiceRun, ARunWhoseTurnIsLostStopsAtTheFileTheOtherMovedAndEachInvoiceIsRecordedOnce)
{
    for (int n = 1; n <= 3; ++n)
        gravaArquivo(home.filePath(QString("nfe/%1.xml").arg(n)), nota(QString::number(800 + n), "11.00"));
    HttpStubReply lento;
    lento.delayMs = 14000; // time enough for the second run to start and check the rest under load
    gateway.enqueue(lento);
    QProcess execucoes[2];
    QByteArray registros[2], saidas[2];
    for (QProcess& p : execucoes)
        p.setProcessEnvironment(environment(home.path()));
    execucoes[0].start(FAUNORA_EXECUTABLE, {"AXA"});
    ASSERT_TRUE(execucoes[0].waitForStarted());
    ASSERT_TRUE(gateway.waitForRequests(1, 30000));
    ASSERT_TRUE(endSessionHoldingLock(kVezDaConferencia));
    execucoes[1].start(FAUNORA_EXECUTABLE, {"AXA"});
    QDeadlineTimer prazo(12000);
    while (!arquivos("nfe").isEmpty() && !prazo.hasExpired())
        QThread::msleep(50);
    EXPECT_TRUE(arquivos("nfe").isEmpty()) << "the second run has moved the other files";
    EXPECT_FALSE(execucoes[0].waitForFinished(0)) << "while the first one's notice waits";
    EXPECT_EQ(finish(execucoes[0], registros[0], saidas[0]), 1) << registros[0].toStdString();
    EXPECT_EQ(finish(execucoes[1], registros[1], saidas[1]), 0) << registros[1].toStdString();

    EXPECT_TRUE(QString::fromUtf8(registros[0]).contains(kPerdida)) << registros[0].toStdString();
    EXPECT_FALSE(QString::fromUtf8(registros[0]).contains(QString::fromUtf8("Não foi possível abrir")));
    EXPECT_FALSE(QString::fromUtf8(registros[1]).contains(kPerdida)) << registros[1].toStdString();
    EXPECT_EQ(rowsProdutos("SELECT numeroNota, COUNT(*) FROM nfeRecebida GROUP BY numeroNota ORDER BY numeroNota"),
              QStringList({"801|1", "802|1", "803|1"}));
    EXPECT_EQ(gateway.requestCount(), 6) << "each invoice told to the two buyers once";
    EXPECT_EQ(arquivos("nfe/Processado"), QStringList({"1.xml", "2.xml", "3.xml"}));
}

// A backup's table lock (FLUSH TABLES WITH READ LOCK) holds the first run's record; meanwhile the
// run's server lock goes (the server's idle time-out, or its session killed) and a second run takes it
// and reads the same file, its record waiting for the backup too. When the backup ends, one records the
// invoice and tells the buyers; the other's transaction finds the invoice recorded and refuses it: its
// log and closing list name the file as another check's and the file is treated as processed. The
// first run says that its lock was lost and ends with status 1; the second ends with 0.
class UnattendedRunUnderABackup : public UnattendedInvoiceRun, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override
    {
        ocioso.reset();
        UnattendedInvoiceRun::TearDown();
    }
    bool porOciosidade() const { return GetParam(); }
    std::optional<ShortIdleTimeOut> ocioso;
};

TEST_P(UnattendedRunUnderABackup, TheInvoiceIsRecordedAndToldOnce)
{
    gravaArquivo(home.filePath("nfe/7002.xml"), nota("7002", "11.00"));
    if (porOciosidade())
        ocioso.emplace(5);
    BackupLock backup;
    QProcess execucoes[2];
    QByteArray registros[2], saidas[2];
    for (QProcess& p : execucoes)
        p.setProcessEnvironment(environment(home.path()));
    QElapsedTimer desdeAPrimeira;
    desdeAPrimeira.start();
    execucoes[0].start(FAUNORA_EXECUTABLE, {"AXA"});
    ASSERT_TRUE(esperaNaVez(1)) << "the first run's record waits for the backup";
    if (porOciosidade())
        ASSERT_TRUE(esperaTravaLivre(kVezDaConferencia)) << "the idle session of the first run's lock was ended";
    else
        ASSERT_TRUE(endSessionHoldingLock(kVezDaConferencia));
    // As scheduled runs come: the second some seconds after the first, so their records have moments of
    // their own (a recording of the same moment is refused anyway).
    QThread::msleep(std::max<qint64>(0, 6500 - desdeAPrimeira.elapsed()));
    execucoes[1].start(FAUNORA_EXECUTABLE, {"AXA"});
    ASSERT_TRUE(esperaNaVez(2)) << "the second run read the file and its record waits too";
    backup.release();
    EXPECT_EQ(finish(execucoes[0], registros[0], saidas[0]), 1) << registros[0].toStdString();
    EXPECT_EQ(finish(execucoes[1], registros[1], saidas[1]), 0) << registros[1].toStdString();

    const QString log[2] = {QString::fromUtf8(registros[0]), QString::fromUtf8(registros[1])};
    EXPECT_TRUE(log[0].contains(kPerdida)) << log[0].toStdString();
    const QString recusa = "Conferência de NF-e: 7002.xml: A nota não foi gravada de novo: a chave " + chaveDe("7002")
        + " já foi gravada por outra conferência em ";
    const int recusadas = log[0].count(recusa) + log[1].count(recusa);
    EXPECT_EQ(recusadas, 1) << log[0].toStdString() << "\n----\n" << log[1].toStdString();
    for (const QString& l : log) {
        if (!l.contains(recusa))
            continue;
        EXPECT_TRUE(l.contains("(arquivo tratado como processado)"));
        EXPECT_TRUE(l.contains(QString::fromUtf8("Arquivos tratados por outra conferência:")));
        EXPECT_FALSE(l.contains(QString::fromUtf8("Arquivos não processados"))) << l.toStdString();
    }
    EXPECT_EQ(rowsProdutos("SELECT numeroNota, status, COUNT(DISTINCT idNFE), COUNT(*) FROM nfeRecebida"
                           " GROUP BY numeroNota, status"),
              QStringList({"7002|ComErros - Aguardando Analise|1|1"}));
    EXPECT_EQ(gateway.requestCount(), 2) << "the buyers told once";
    EXPECT_EQ(arquivos("nfe/Processado"), QStringList({"7002.xml"}));
    EXPECT_TRUE(arquivos("nfe").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(LockLost, UnattendedRunUnderABackup, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "ByIdleTimeOut" : "ByKill"; });

// Two invoices without an access key (`infNFe` without `Id`): the second was taken for the first's
// recording and moved away without a row, a notice or a word but "a chave  já foi gravada". Each is
// no invoice to record: it stays in the folder, named with why in the run log and the closing list.
// Two files of one invoice: the first is recorded and told, the second said to be of an invoice this
// very run recorded (no other check's) and moved with it.
TEST_F(UnattendedInvoiceRun, AFileWithoutAnAccessKeyStaysAndASecondFileOfAnInvoiceIsSaidToBeThisRuns)
{
    gravaArquivo(home.filePath("nfe/7101.xml"), comId(nota("7101", "11.00")));
    gravaArquivo(home.filePath("nfe/7102.xml"), comId(nota("7102", "11.00")));
    gravaArquivo(home.filePath("nfe/7103-a.xml"), nota("7103", "11.00"));
    gravaArquivo(home.filePath("nfe/7103-b.xml"), nota("7103", "11.00"));
    ASSERT_EQ(run(FAUNORA_EXECUTABLE, "AXA"), 0) << output.toStdString();

    const QString log = QString::fromUtf8(output);
    const QStringList linhas = log.split(u'\n');
    const QString semChave = QString::fromUtf8(": a nota não tem chave de acesso (o atributo Id de infNFe) e não foi lida");
    const QString pasta = QDir::toNativeSeparators(home.filePath("nfe"));
    const QStringList ficaram = linhas.filter(QString::fromUtf8("Arquivos não processados (ficaram na pasta):"));
    ASSERT_EQ(ficaram.size(), 1) << log.toStdString();
    for (const QString arquivo : {"7101.xml", "7102.xml"}) {
        EXPECT_EQ(log.count(QString::fromUtf8("Conferência de NF-e: ") + arquivo + semChave + " (o arquivo ficou em " + pasta + ")"), 1)
            << log.toStdString();
        EXPECT_TRUE(ficaram[0].contains(arquivo + semChave)) << ficaram[0].toStdString();
    }
    const QString segunda = QString::fromUtf8("7103-b.xml: A nota não foi gravada de novo: esta conferência já gravou a chave ")
        + chaveDe("7103") + " em ";
    EXPECT_EQ(log.count(QString::fromUtf8("Conferência de NF-e: ") + segunda), 1) << log.toStdString();
    const QStringList jaGravadas =
        linhas.filter(QString::fromUtf8("Arquivos de notas que esta conferência já tinha gravado (tratados como processados):"));
    ASSERT_EQ(jaGravadas.size(), 1) << log.toStdString();
    EXPECT_TRUE(jaGravadas[0].contains(segunda)) << jaGravadas[0].toStdString();
    EXPECT_FALSE(log.contains(QString::fromUtf8("outra conferência"))) << log.toStdString();
    EXPECT_EQ(rowsProdutos("SELECT numeroNota, COUNT(*) FROM nfeRecebida GROUP BY numeroNota"), QStringList({"7103|1"}));
    EXPECT_EQ(gateway.requestCount(), 2) << "the buyers told of 7103 once, and of nothing else";
    EXPECT_EQ(arquivos("nfe"), QStringList({"7101.xml", "7102.xml"}));
    EXPECT_EQ(arquivos("nfe/Processado"), QStringList({"7103-a.xml", "7103-b.xml"}));
}

// The order lines an invoice delivers are matched when its file is read. A backup's table lock holds
// the first run's record of 7001 while that run's server lock idles out; a second run takes the turn
// and reads first a new invoice, 7003, of the same item: both files were read while the store's order
// line was open, and both invoices were recorded against it ("qtdPedido 24"), the line naming one.
// When the backup ends, the invoice recorded first takes the line; the transaction of the other locks
// the line, finds it taken and refuses, and that file stays, named in its run's log and closing list,
// for a later reading (the second run's own, or the next run's) that finds no open line. Each invoice
// is recorded once, one with the order and the line naming it, the other with none, as when one run
// follows the other.
TEST_F(UnattendedInvoiceRun, TwoInvoicesReadWhileTheirOrderLineWasOpenTakeItOnce)
{
    execProdutos("INSERT INTO TelaPedido (idTelaPedido, Modelo, Loja, CodLive, Pedido, LocalPedido, status, dataPedido) VALUES"
                 " ('2026/03/12 10:00:00', 'MODELO', 'LJ01 CENTRO', 1, 24, 'FORNECEDOR', 'ENVIADO', NOW() - INTERVAL 3 DAY)");
    const QString linha = rowsProdutos("SELECT id FROM TelaPedido").value(0);
    gravaArquivo(home.filePath("nfe/2-7001.xml"), nota("7001", "10.00"));
    ShortIdleTimeOut ocioso(5);
    BackupLock backup;
    QProcess execucoes[2];
    QByteArray registros[2], saidas[2];
    for (QProcess& p : execucoes)
        p.setProcessEnvironment(environment(home.path()));
    execucoes[0].start(FAUNORA_EXECUTABLE, {"AXA"});
    ASSERT_TRUE(esperaNaVez(1)) << "the first run's record of 7001 waits for the backup";
    gravaArquivo(home.filePath("nfe/1-7003.xml"), nota("7003", "10.00"));
    ASSERT_TRUE(esperaTravaLivre(kVezDaConferencia)) << "the idle session of the first run's lock was ended";
    execucoes[1].start(FAUNORA_EXECUTABLE, {"AXA"});
    ASSERT_TRUE(esperaNaVez(2)) << "the second run read 7003 and its record waits too";
    backup.release();
    EXPECT_EQ(finish(execucoes[0], registros[0], saidas[0]), 1) << registros[0].toStdString();
    EXPECT_EQ(finish(execucoes[1], registros[1], saidas[1]), 0) << registros[1].toStdString();
    if (!arquivos("nfe").isEmpty()) { // the next scheduled run
        EXPECT_EQ(run(FAUNORA_EXECUTABLE, "AXA"), 0) << output.toStdString();
    }

    const QStringList gravadas = rowsProdutos("SELECT numeroNota, qtdPedido FROM nfeRecebida ORDER BY idNFE");
    ASSERT_EQ(gravadas.size(), 2) << gravadas.join(", ").toStdString();
    const QString primeira = gravadas[0].section(u'|', 0, 0);
    const QString segunda = primeira == "7001" ? "7003" : "7001";
    EXPECT_EQ(gravadas, QStringList({primeira + "|24", segunda + "|0"}));
    EXPECT_EQ(rowsProdutos("SELECT entregue, numeroNotaRecebida FROM TelaPedido"), QStringList({"4|" + primeira}));
    const QString tomada = "A nota não foi gravada: a linha de pedido " + linha + " (item 1) foi entregue pela nota " + primeira
        + " depois que este arquivo foi lido.";
    EXPECT_EQ(QString::fromUtf8(registros[0]).count(tomada) + QString::fromUtf8(registros[1]).count(tomada), 2)
        << "the refusal in the run log and the closing list of the run that read the line open";
    EXPECT_TRUE(arquivos("nfe").isEmpty());
    EXPECT_EQ(arquivos("nfe/Processado"), QStringList({"1-7003.xml", "2-7001.xml"}));
}

// The demo's invoice 7001 re-issued as 7004 by a supplier whose CNPJ has letters (12ABC345000188, as
// firms registered since July 2026 have, its access key carrying them) was left in the folder on
// every run as no access key, so its goods could never be received. It is read and recorded like any
// other: the supplier's products found by its CNPJ, the store's order delivered, a dearer 7005 of the
// same supplier told to the buyers, both moved; and the collector check lets 7004's goods in.
TEST_F(UnattendedInvoiceRun, AnInvoiceOfACnpjWithLettersIsCheckedRecordedAndLetIn)
{
    const QString cnpj = "12ABC345000188";
    const QString chaves[] = {"35261212ABC345000188550010000070041401130047", "35261212ABC345000188550010000070051401130050"};
    execProdutos("INSERT INTO produtos (codigo, cod_alt, descr, unidade, cadastroLiberado, prcompra_base, TRIBUT, CL_FISCAL,"
                 " cnpj_fornecedor, codigo_fornecedor, unidade_fornecedor, fator_conversao) VALUES"
                 " (2020, '7892000000202', 'RACAO CAES', 'UN', 1, 78.33, '18', '23091000', ?, 'F-20', 'CX', '6'),"
                 " (2024, '7892000000240', 'RACAO GATOS', 'UN', 1, 92.96, '18', '23091000', ?, 'F-24', 'CX', '6')",
                 {cnpj, cnpj});
    execProdutos("INSERT INTO TelaPedido (idTelaPedido, Modelo, Loja, CodLive, Pedido, LocalPedido, status, dataPedido)"
                 " SELECT '2026/12/07 10:00:00', 'PREMIERPET', 'LJ01 CENTRO', codigo, 24, 'FORNECEDOR', 'ENVIADO',"
                 " NOW() - INTERVAL 3 DAY FROM produtos WHERE codigo IN (2020, 2024)");
    QFile demo(FAUNORA_TEST_SOURCE_DIR "/db/demo/files/nfe/35261212345678000190550010000070011401130013-nfe.xml");
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QByteArray de7001 = demo.readAll();
    const auto reemitida = [&](const QString& chave, const QString& numero, const QByteArray& preco) {
        QByteArray xml = de7001;
        xml.replace("35261212345678000190550010000070011401130013", chave.toLatin1())
            .replace("12345678000190", cnpj.toLatin1())
            .replace("<nNF>7001</nNF>", "<nNF>" + numero.toLatin1() + "</nNF>")
            .replace("<vUnCom>469.9800000000</vUnCom>", "<vUnCom>" + preco + "</vUnCom>");
        return gravaArquivo(home.filePath("nfe/" + chave + "-nfe.xml"), xml);
    };
    reemitida(chaves[0], "7004", "469.9800000000");
    reemitida(chaves[1], "7005", "499.9800000000");

    ASSERT_EQ(run(FAUNORA_EXECUTABLE, "AXA"), 0) << output.toStdString();
    EXPECT_FALSE(QString::fromUtf8(output).contains(QString::fromUtf8("chave de acesso"))) << output.toStdString();
    EXPECT_EQ(rowsProdutos("SELECT numeroNota, status, OrigemCNPJ, Chave, codigoLive, qtdNota + 0, qtdPedido + 0"
                           " FROM nfeRecebida ORDER BY idnfeRecebida"),
              QStringList({"7004|Aprovada Automatica|" + cnpj + "|NFe" + chaves[0] + "|2020|24|24",
                           "7004|Aprovada Automatica|" + cnpj + "|NFe" + chaves[0] + "|2024|24|24",
                           "7005|ComErros - Aguardando Analise|" + cnpj + "|NFe" + chaves[1] + "|2020|24|0",
                           "7005|ComErros - Aguardando Analise|" + cnpj + "|NFe" + chaves[1] + "|2024|24|0"}));
    EXPECT_EQ(rowsProdutos("SELECT CodLive, entregue + 0, numeroNotaRecebida FROM TelaPedido ORDER BY CodLive"),
              QStringList({"2020|24|7004", "2024|24|7004"}));
    ASSERT_EQ(gateway.requestCount(), 2) << "7005 told to the two buyers";
    for (const HttpStubRequest& r : gateway.requests()) {
        const QString texto = QUrl::fromPercentEncoding(QByteArray(r.query()).replace('+', ' '));
        EXPECT_TRUE(texto.contains("DISTRIBUID 7005\r\nPreMaior 1\r\n")) << texto.toStdString();
    }
    EXPECT_TRUE(arquivos("nfe").isEmpty());
    EXPECT_EQ(arquivos("nfe/Processado"), QStringList({chaves[0] + "-nfe.xml", chaves[1] + "-nfe.xml"}));

    // The goods arrive: the store types 7004's key on the collector check (the lamp turns green, as it
    // stays red for 7005 under review), and its count of the two foods agrees with the invoice.
    resetProcessContext();
    CnStringProdutos = testCnStringProdutos();
    CnStringClientes = testCnStringClientes();
    numLoja = 1;
    ScriptedUi ui;
    Valida_Arquivo tela;
    tela.show();
    QApplication::processEvents();
    clickAt(child<QRadioButton>(&tela, "Opt_Entrada"));
    auto* chave = child<QLineEdit>(&tela, "TXT_CHAVE");
    const auto lampada = [&tela] { return child<QFrame>(&tela, "Shape1")->palette().color(QPalette::Window); };
    for (const auto& [digitada, cor] : {std::pair{chaves[1], QColor(255, 0, 0)}, std::pair{chaves[0], QColor(0, 255, 0)}}) {
        clickAt(chave);
        chave->selectAll();
        typeKeys(chave, digitada);
        pressEnter(chave);
        EXPECT_EQ(lampada(), cor) << digitada.toStdString();
    }
    const QString contagem = home.filePath("contagem.csv");
    ASSERT_TRUE(writeTextFile(contagem, {"7892000000202;24", "7892000000240;24"}));
    const CargaContagem carga = carregaContagem(
        {contagem, kOutroFornecedor, "LJ01 CENTRO", TipoOperacao::Entrada, CountFileLayout::CodeQuantity, chaves[0]});
    ASSERT_TRUE(carga.ok) << carga.erro.toStdString();
    ASSERT_EQ(carga.grade.linhas.size(), 2);
    for (const LinhaContagem& l : carga.grade.linhas)
        EXPECT_EQ(l.texto[kQtdNF], "24") << l.texto[kCodigo].toStdString();
    EXPECT_FALSE(carga.grade.gerarOculto) << "the count agrees with the invoice: its entry file may be written";
    EXPECT_TRUE(ui.msgBoxes().isEmpty()) << ui.prompts().join(" | ").toStdString();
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
