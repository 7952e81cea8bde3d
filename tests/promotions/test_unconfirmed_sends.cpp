// A text-message pass whose process is killed while the gateway holds its message (the automatic
// campaigns, the loyalty messages, the keyword reply): the row says what is known (a send started at
// that moment, no answer recorded), the coupon stays with the message, nothing is sent again, and the
// next run names the message in its run log with its phone, text and since when.
#include "core/ProcessContext.h"
#include "promotions/AutomaticCampaigns.h"
#include "promotions/KeywordReply.h"
#include "promotions/LoyaltyMessages.h"
#include "TextMessagePassesTest.h"
#include "support/TestStep.h"

#include <QProcess>
#include <gtest/gtest.h>


using namespace faunora;
using namespace faunora::test;

namespace {

const QDateTime kSend(kToday, QTime(10, 0));

void runPass(const QString& pass)
{
    if (pass == QLatin1String("3"))
        (void)ProcessaCampanhaAutomatica();
    else if (pass == QLatin1String("5"))
        (void)ProcessaSuperFidelidade();
    else if (pass == QLatin1String("7"))
        RespondeSMSPalavraChave(nullptr);
    else
        FAIL() << "no pass " << pass.toStdString();
}

// Not a test of its own: the process a test below starts to run a pass (task 3, 5 or 7 of the batch
// robot, FAUNORA_TEST_PASS) against the gateway it names, and kills while the gateway holds the message.
TEST(UnconfirmedSendsChild, DISABLED_RunsThePassItsParentNames)
{
    CnStringProdutos = testCnStringProdutos();
    CnStringClientes = testCnStringClientes();
    urlSMS = qEnvironmentVariable("FAUNORA_TEST_SMS_URL");
    setClockForTests(kSend);
    runPass(qEnvironmentVariable("FAUNORA_TEST_PASS"));
}

class UnconfirmedSends : public TextMessagePassesTest {
public:
    // The pass run in a process of its own, killed once the gateway has its message (it never answers).
    void killedAtTheSend(const QString& pass)
    {
        HttpStubReply never;
        never.delayMs = 120000;
        m_gateway.enqueue(never);
        QProcess child;
        startTestStep(child, "UnconfirmedSendsChild", {{"FAUNORA_TEST_SMS_URL", urlSMS.toString()}, {"FAUNORA_TEST_PASS", pass}},
                      {"FAUNORA_RUN_LOG"});
        const bool sending = m_gateway.waitForRequests(1, 60000);
        child.kill();
        child.waitForFinished();
        ASSERT_TRUE(sending) << child.readAll().toStdString();
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the pass ended before it was killed";
    }
    static void customer() { execClientes("INSERT INTO clientes (nome, cpf, ddd_celular, celular) VALUES ('ANA', '111', '11', '911110001')"); }
    static void receipt(const QList<int>& units = {})
    {
        execClientes("INSERT INTO cupomFiscal (idcupomFiscal, NumeroLoja, DataHora, situacao, CPFCliente, Numero)"
                     " VALUES (1, 101, ?, 'A', '111', '5001')",
                     {QDateTime(kToday, QTime(9, 0))});
        for (int u : units)
            execClientes("INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoProduto, Quantidade) VALUES (1, 101, ?)", {u});
    }
    // A purchase of today that an automatic campaign of interval 0 answers at once.
    static void campaignPurchase()
    {
        customer();
        execClientes("INSERT INTO campanhaAutomaticaConfig (idConfig, ultimoIdCupomFiscal) VALUES (1, 0)");
        execClientes("INSERT INTO campanhaAutomatica (idcampanhaAutomatica, descricao, idcampanhaCupom, intervaloDias, SMS,"
                     " quantidade, ativo) VALUES (1, 'VOLTA', 70, 0, 'Volte sempre! Cupom XXX.XXX.XXX-X', 100, 1)");
        cupom("C-001", 70);
        receipt();
    }
    // A purchase of two units of an enrolled product.
    static void loyaltyPurchase()
    {
        produto(101, "RACAO X 15KG");
        execClientes("INSERT INTO relacaoLojaServico (idServico, NomeLive, IdLive) VALUES (1, 'LJ01 CENTRO', 101)");
        customer();
        execClientes("INSERT INTO fidelidadeAdesao (idFidelidadeAdesao, cpf, codbarra, apelido, obetivoQtd,"
                     " comprasRealizadas, dataTermino, smsCompra) VALUES (5, '111', '789101', 'RACAO X', 10, 7,"
                     " '2024-03-05', 'Faltam YY para WWWWWWWWWWWWWWW ate dd/mm/yyyy')");
        receipt({2});
    }
    // A received message whose keyword hands out a coupon.
    static void keywordMessage()
    {
        execClientes("INSERT INTO smsPalavraChave (idsmsPalavraChave, palavraChave, RESPOSTA) VALUES (7, 'CUPOM',"
                     " 'Seu cupom xxx.xxx.xxx-x')");
        cupom("AAA", 7);
        execClientes("INSERT INTO smsRecebido (telefone, mensagem, data, lida) VALUES ('11911110001', 'pet cupom', ?, 0)",
                     {QDateTime(kToday, QTime(9, 59))});
    }
};

// One pass killed at its send: its rows, the row of its message as the kill leaves it, the coupon
// handed out with it, and the next run's line naming it.
struct KilledPass {
    const char* pass;
    const char* name;
    void (*rows)();
    const char* row;
    const char* kept;
    const char* coupon; // empty: none
    const char* named;
};

class KilledAtTheSend : public UnconfirmedSends, public ::testing::WithParamInterface<KilledPass> {};

TEST_P(KilledAtTheSend, TheMessageIsKeptNotConfirmedNeverSentAgainAndNamedByTheNextRun)
{
    const KilledPass& c = GetParam();
    c.rows();
    ASSERT_NO_FATAL_FAILURE(killedAtTheSend(c.pass));
    EXPECT_EQ(rowsProdutos(c.row), QStringList{QString::fromUtf8(c.kept)});
    EXPECT_EQ(rowsProdutos("SELECT cupom, enviado, COALESCE(cpf, '-') FROM faunoradb4.cupons"),
              *c.coupon ? QStringList{c.coupon} : QStringList{});

    logToFile();
    m_gateway.respond(200, "OK");
    setClockForTests(kSend.addSecs(3600));
    runPass(c.pass);
    EXPECT_EQ(m_gateway.requestCount(), 1) << "never sent again";
    EXPECT_EQ(rowsProdutos(c.row), QStringList{QString::fromUtf8(c.kept)});
    const QStringList log = runLog().split('\n');
    EXPECT_EQ(log.filter(QString::fromUtf8("1 mensagem(ns) não confirmada(s) por execuções anteriores")).size(), 1)
        << runLog().toStdString();
    EXPECT_EQ(log.filter(QString::fromUtf8(c.named)).size(), 1) << runLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    TextMessagePasses, KilledAtTheSend,
    ::testing::Values(
        KilledPass{"3", "AutomaticCampaigns", UnconfirmedSends::campaignPurchase,
                   "SELECT enviado, resposta FROM faunoradb4.agendaSMS",
                   "1|NAO CONFIRMADO: envio iniciado em 18/03/2026 10:00:00, sem resposta registrada", "C-001|1|111",
                   "Campanha automática: Mensagem agendada 1 para 11911110001, NAO CONFIRMADO: envio iniciado em"
                   " 18/03/2026 10:00:00, sem resposta registrada: \"Volte sempre! Cupom C-001\""},
        KilledPass{"5", "LoyaltyMessages", UnconfirmedSends::loyaltyPurchase,
                   "SELECT SMS_ENVIADO, celular, SMS, envioIniciado FROM faunoradb4.fidelidadeCompras",
                   "2|11911110001|Faltam 1 para [2]RACAO X ate 05/03/24|2026-03-18T10:00:00.000", "",
                   "Mensagens de fidelidade: Mensagem de fidelidade do cupom 1 para 11911110001, envio iniciado em"
                   " 18/03/2026 10:00:00, sem confirmação do gateway: \"Faltam 1 para [2]RACAO X ate 05/03/24\""},
        KilledPass{"7", "KeywordReply", UnconfirmedSends::keywordMessage,
                   "SELECT lida, resposta, envioIniciado FROM faunoradb4.smsRecebido",
                   "2|Seu cupom xxx.xxx.xxx-x|2026-03-18T10:00:00.000", "AAA|1|C11911110001",
                   "Resposta automática de SMS: Resposta à mensagem recebida 1 para 11911110001, envio iniciado em"
                   " 18/03/2026 10:00:00, sem confirmação do gateway: \"Seu cupom xxx.xxx.xxx-x\""}),
    [](const ::testing::TestParamInfo<KilledPass>& info) { return std::string(info.param.name); });

} // namespace
