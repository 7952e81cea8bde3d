// Loyalty purchase messages: each purchase line of an enrolled product counts its units towards the
// goal, is recorded, and tells the customer how many units are missing.
#include "core/screens/RefusedInput.h"
#include "platform/DbError.h"
#include "platform/Outage.h"
#include "promotions/LoyaltyMessages.h"
#include "TextMessagePassesTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

using namespace faunora;
using namespace faunora::test;

namespace {

TEST(LoyaltyMessageText, PlaceholdersInTheirOrder)
{
    const QDate end(2024, 3, 5);
    EXPECT_EQ(loyaltyMessage("Faltam YY para WWWWWWWWWWWWWWW", 2, "RACAO X", 1, end), "Faltam 1 para [2]RACAO X");
    EXPECT_EQ(loyaltyMessage("YY ate dd/mm/yyyy|Faunora", 1, "", 0, end), "0 ate 05/03/24\r\nFaunora");
    EXPECT_EQ(loyaltyMessage("YY", 1, "", -1, end), "-1");
    // The short name is placed first, so a "YY" in it is replaced too.
    EXPECT_EQ(loyaltyMessage("WWWWWWWWWWWWWWW", 1, "TOY YY", 3, end), "[1]TOY 3");
    EXPECT_EQ(loyaltyMessage("Obrigado!", 1, "X", 3, end), "Obrigado!");
}

class LoyaltyTest : public TextMessagePassesTest {
protected:
    void SetUp() override
    {
        TextMessagePassesTest::SetUp();
        if (IsSkipped())
            return;
        produto(101, "RACAO X 15KG");
        execClientes("INSERT INTO relacaoLojaServico (idServico, NomeLive, IdLive) VALUES (1, 'LJ01 CENTRO', 101)");
        execClientes("INSERT INTO clientes (nome, cpf, ddd_celular, celular) VALUES ('ANA', '111', '11', '911110001')");
        execClientes("INSERT INTO fidelidadeAdesao (idFidelidadeAdesao, cpf, codbarra, apelido, obetivoQtd,"
                     " comprasRealizadas, dataTermino, smsCompra) VALUES (5, '111', '789101', 'RACAO X', 10, 7,"
                     " '2024-03-05', 'Faltam YY para WWWWWWWWWWWWWWW ate dd/mm/yyyy')");
    }
    static void compra(int id, const QList<int>& unidades)
    {
        execClientes("INSERT INTO cupomFiscal (idcupomFiscal, NumeroLoja, DataHora, situacao, CPFCliente, Numero)"
                     " VALUES (?, 101, '2026-03-18 09:15:00', 'A', '111', ?)",
                     {id, QString::number(5000 + id)});
        for (int u : unidades)
            execClientes("INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoProduto, Quantidade) VALUES (?, 101, ?)",
                         {id, u});
    }
    static double contagem() { return valor4("SELECT comprasRealizadas FROM fidelidadeAdesao").toDouble(); }
    // The recorded lines, as receipt and mark, in the order recorded.
    static QStringList counted()
    {
        return rowsProdutos("SELECT idCupomFiscal, SMS_ENVIADO FROM faunoradb4.fidelidadeCompras ORDER BY idfidelidadeCompras");
    }
};

TEST_F(LoyaltyTest, EachLineCountsIsRecordedAndToldInItsTurn)
{
    compra(1, {2});
    LoyaltyRun run = ProcessaSuperFidelidade();
    EXPECT_EQ(run.sent, 1);
    EXPECT_EQ(contagem(), 9);
    EXPECT_EQ(sentTexts(), QStringList{"Faltam 1 para [2]RACAO X ate 05/03/24"});
    EXPECT_EQ(rowsProdutos("SELECT idCupomFiscal, nomeLive, numeroCupom, idProduto, idCPF, DataRegistro, SMS_ENVIADO"
                           " FROM faunoradb4.fidelidadeCompras"),
              QStringList{"1|LJ01 CENTRO|5001|789101|111|2026-03-18T09:15:00.000|1"});
    EXPECT_EQ(valor4("SELECT ultimoIdCupomFiscal FROM fidelidadeConfig").toInt(), 1);
    EXPECT_EQ(ProcessaSuperFidelidade().lines, 0);

    // Two lines of one receipt: two messages, the second counting both (the goal reached, then passed).
    compra(2, {1, 1});
    run = ProcessaSuperFidelidade();
    EXPECT_EQ(run.sent, 2);
    EXPECT_EQ(sentTexts().mid(1), (QStringList{"Faltam 0 para [1]RACAO X ate 05/03/24",
                                               "Faltam -1 para [1]RACAO X ate 05/03/24"}));
    EXPECT_EQ(valor4("SELECT COUNT(*) FROM fidelidadeCompras WHERE idCupomFiscal = 2 AND SMS_ENVIADO = 1").toInt(), 2);
}

TEST_F(LoyaltyTest, ARefusedMessageIsNotMarkedByTheNextLineOfItsReceipt)
{
    compra(1, {1, 1});
    m_gateway.enqueue({500, "erro"});
    const LoyaltyRun run = ProcessaSuperFidelidade();
    EXPECT_EQ(run.failed, 1);
    EXPECT_EQ(run.sent, 1);
    EXPECT_EQ(contagem(), 9);
    EXPECT_EQ(rowsProdutos("SELECT SMS_ENVIADO FROM faunoradb4.fidelidadeCompras ORDER BY idfidelidadeCompras"),
              (QStringList{"0", "1"}));
}

// A gateway that answers after the time-out may have delivered the message: the line is marked not
// confirmed, and the run log says so once, never "não enviada".
TEST_F(LoyaltyTest, AGatewayThatAnswersLateLeavesTheMessageNotConfirmedAndLoggedOnce)
{
    compra(1, {1});
    nextAnswerLate();
    const LoyaltyRun run = ProcessaSuperFidelidade();
    EXPECT_EQ(run.unconfirmed, 1);
    EXPECT_EQ(run.failed, 0);
    EXPECT_EQ(rowsProdutos("SELECT SMS_ENVIADO FROM faunoradb4.fidelidadeCompras"), QStringList{"2"});
    const QString log = runLog();
    EXPECT_EQ(log.count(QStringLiteral("Mensagem de fidelidade do cupom 1")), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("não confirmada"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("não enviada"))) << log.toStdString();
}

// The run's lock went with its connection (a restart, the server's idle time-out, a kill) while the
// gateway took its time over the first message, and another computer's run took the lock at once: the
// first run marks the message it sent, on a session of its own, and stops before its next line with
// its run-log line; each line is counted, recorded and told once.
TEST_F(LoyaltyTest, ARunWhoseLockIsLostStopsAndEachLineIsToldOnce)
{
    compra(1, {2});
    compra(2, {1, 1});
    compra(3, {3});
    logToFile();
    HttpStubReply slow;
    slow.delayMs = 2000;
    m_gateway.enqueue(slow);
    std::optional<LoyaltyRun> second;
    std::thread otherComputer([&] {
        try {
            if (m_gateway.waitForRequests(1, 10000) && endSessionHoldingLock("faunora.superFidelidade"))
                second = ProcessaSuperFidelidade();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the second run: " << e.what();
        }
    });
    runScheduledTask("Lote, tarefa 5 (mensagens de fidelidade)", [] { ProcessaSuperFidelidade(); });
    otherComputer.join();
    ASSERT_TRUE(second) << "the first run's lock was not ended while it sent";
    EXPECT_EQ(second->sent, 3);

    const QStringList lines = runLog().split('\n').filter("[Erro] Lote, tarefa 5");
    ASSERT_EQ(lines.size(), 1) << runLog().toStdString();
    EXPECT_TRUE(lines[0].contains("[Erro] Lote, tarefa 5 (mensagens de fidelidade): Mensagens de fidelidade: a trava "
                                  "\"faunora.superFidelidade\" desta execução no servidor central se perdeu ("))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("a execução parou aqui e nada mais foi gravado.")) << lines[0].toStdString();
    EXPECT_EQ(counted(), (QStringList{"1|1", "2|1", "2|1", "3|1"}));
    EXPECT_EQ(m_gateway.requestCount(), 4) << "each message once";
    EXPECT_EQ(contagem(), 14);
    EXPECT_EQ(ProcessaSuperFidelidade().lines, 0);
}

// The server restarted while the gateway held the first message of a receipt of two lines: the run
// marks the message sent on a new connection and stops; the next run counts the receipt's other line
// and the rest, and passes over the line already counted. Every line counted and told once.
TEST_F(LoyaltyTest, ARestartDuringTheFirstMessageLeavesTheReceiptsOtherLinesToTheNextRun)
{
    compra(1, {2, 1});
    compra(2, {1});
    HttpStubReply slow;
    slow.delayMs = 8000;
    if (!restartDuringNextSend(slow, [] {
            runScheduledTask("Lote, tarefa 5 (mensagens de fidelidade)", [] { ProcessaSuperFidelidade(); });
        }))
        GTEST_SKIP() << "no test server of this run to restart";
    EXPECT_EQ(counted(), QStringList{"1|1"});
    EXPECT_EQ(valor4("SELECT COUNT(*) FROM fidelidadeConfig").toInt(), 0) << "the watermark passed a receipt half counted";
    EXPECT_TRUE(runLog().contains("se perdeu")) << runLog().toStdString();

    const LoyaltyRun next = ProcessaSuperFidelidade();
    EXPECT_EQ(next.alreadyCounted, 1);
    EXPECT_EQ(next.sent, 2);
    EXPECT_EQ(counted(), (QStringList{"1|1", "1|1", "2|1"}));
    EXPECT_EQ(contagem(), 11);
    EXPECT_EQ(sentTexts(), (QStringList{"Faltam 1 para [2]RACAO X ate 05/03/24", "Faltam 0 para [1]RACAO X ate 05/03/24",
                                        "Faltam -1 para [1]RACAO X ate 05/03/24"}));
    EXPECT_EQ(valor4("SELECT ultimoIdCupomFiscal FROM fidelidadeConfig").toInt(), 2);
    EXPECT_EQ(ProcessaSuperFidelidade().lines, 0);
}

// A server that closes idle connections sooner than the gateway answers takes every run's lock during
// its first message: each run counts one line and stops, and the runs together count and tell every
// line once, the receipt's second line included.
TEST_F(LoyaltyTest, RunsStoppedByTheServersIdleTimeOutTogetherCountEveryLineOnce)
{
    compra(1, {2, 1});
    compra(2, {1});
    logToFile();
    shortWaitTimeout(2);
    m_gateway.respond({200, "OK", "text/plain", 3000});
    int runs = 0;
    for (; runs < 6 && m_gateway.requestCount() < 3; ++runs)
        runScheduledTask("Lote, tarefa 5 (mensagens de fidelidade)", [] { ProcessaSuperFidelidade(); });
    EXPECT_EQ(runs, 3) << "each run counts one line before its lock goes";
    EXPECT_EQ(runLog().count("se perdeu"), 2) << runLog().toStdString();
    m_gateway.respond(200, "OK");
    EXPECT_EQ(ProcessaSuperFidelidade().lines, 0);
    EXPECT_EQ(counted(), (QStringList{"1|1", "1|1", "2|1"}));
    EXPECT_EQ(contagem(), 11);
    EXPECT_EQ(m_gateway.requestCount(), 3) << "each message once";
}

// The server went down while the gateway delivered the message and is still down when the run would
// mark it: the line stays not confirmed, never "not sent", and the run log says the message may have
// gone before the run stops.
TEST_F(LoyaltyTest, AMarkThatCannotBeWrittenLeavesTheLineNotConfirmedAndSaysSo)
{
    if (qEnvironmentVariableIsEmpty("FAUNORA_TEST_DB_DIR"))
        GTEST_SKIP() << "no test server of this run to stop";
    compra(1, {2});
    logToFile();
    HttpStubReply slow;
    slow.delayMs = 6000;
    m_gateway.enqueue(slow);
    bool down = false;
    struct StartAgain {
        bool& down;
        ~StartAgain()
        {
            if (down)
                controlTestServer("start");
        }
    } startAgain{down};
    std::thread server([&] { down = m_gateway.waitForRequests(1, 30000) && controlTestServer("stop"); });
    EXPECT_THROW(ProcessaSuperFidelidade(), DbError);
    server.join();
    ASSERT_TRUE(down) << "the server was not stopped during the send";
    down = !controlTestServer("start");
    ASSERT_FALSE(down);
    EXPECT_EQ(counted(), QStringList{"1|2"});
    EXPECT_EQ(contagem(), 9);
    EXPECT_TRUE(runLog().contains(QString::fromUtf8(
        "Mensagem de fidelidade do cupom 1 para 11911110001: entregue ao gateway, mas isso não pôde ser gravado (")))
        << runLog().toStdString();
    EXPECT_TRUE(runLog().contains(QString::fromUtf8(
        "a linha 1 de fidelidadeCompras fica como não confirmada (a mensagem pode ter sido entregue).")))
        << runLog().toStdString();
    EXPECT_EQ(ProcessaSuperFidelidade().lines, 0);
    EXPECT_EQ(m_gateway.requestCount(), 1) << "never sent again";
}

TEST_F(LoyaltyTest, AViewThatDoesNotGiveTheLinesKeyCountsNothing)
{
    compra(1, {2});
    execClientes("CREATE OR REPLACE VIEW vw_ultimasComprasCPF AS SELECT c.idcupomFiscal AS idCupomFiscal, 'LJ' AS NomeLive,"
                 " c.Numero AS numero, '789101' AS CodigoAlternativo, c.CPFCliente, c.DataHora, 2 AS Quantidade"
                 " FROM cupomFiscal c");
    EXPECT_THROW(ProcessaSuperFidelidade(), RefusedInput);
    EXPECT_EQ(contagem(), 7);
    EXPECT_EQ(m_gateway.requestCount(), 0);
}

TEST_F(LoyaltyTest, AFailureBeforeTheRecordLeavesTheCountAsItWas)
{
    compra(1, {2});
    injectFailure("BEFORE INSERT", "fidelidadeCompras");
    EXPECT_THROW(ProcessaSuperFidelidade(), DbError);
    EXPECT_EQ(contagem(), 7);
    EXPECT_EQ(m_gateway.requestCount(), 0);
    EXPECT_EQ(valor4("SELECT COUNT(*) FROM fidelidadeConfig").toInt(), 0);
}

} // namespace
