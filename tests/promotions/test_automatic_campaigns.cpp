// Automatic campaigns: a message with a coupon scheduled for 09:30 the campaign's days after each
// listed purchase, one waiting per campaign and phone, and the due ones handed to the gateway.
#include "platform/DbError.h"
#include "platform/NamedLock.h"
#include "promotions/AutomaticCampaigns.h"
#include "TextMessagePassesTest.h"

#include <gtest/gtest.h>

#include <QThread>

#include <thread>

using namespace faunora;
using namespace faunora::test;

namespace {

const QDate kD(2026, 3, 10);

class AutomaticCampaignTest : public TextMessagePassesTest {
protected:
    void SetUp() override
    {
        TextMessagePassesTest::SetUp();
        if (IsSkipped())
            return;
        execClientes("INSERT INTO clientes (nome, cpf, ddd_celular, celular) VALUES ('ANA', '111', '11', '911110001')");
        execClientes("INSERT INTO campanhaAutomaticaConfig (idConfig, ultimoIdCupomFiscal) VALUES (1, 0)");
        campanha(3, "Volte sempre! Cupom XXX.XXX.XXX-X|Faunora");
        for (const char* code : {"C-001", "C-002", "C-003"})
            cupom(QString::fromLatin1(code), 70);
    }
    static void campanha(int intervalo, const QString& sms)
    {
        execClientes("INSERT INTO campanhaAutomatica (idcampanhaAutomatica, descricao, idcampanhaCupom, intervaloDias,"
                     " SMS, quantidade, ativo) VALUES (1, 'VOLTA', 70, ?, ?, 100, 1)",
                     {intervalo, sms});
    }
    static void compra(int id, const QDateTime& quando, const QString& cpf = QStringLiteral("111"))
    {
        execClientes("INSERT INTO cupomFiscal (idcupomFiscal, NumeroLoja, DataHora, situacao, CPFCliente)"
                     " VALUES (?, 101, ?, 'A', ?)",
                     {id, quando, cpf});
    }
    // Two customers' receipts five minutes apart, the second of a customer added for it.
    static void duasComprasDeManha()
    {
        execClientes("INSERT INTO clientes (nome, cpf, ddd_celular, celular) VALUES ('BIA', '222', '11', '922220002')");
        compra(1, QDateTime(kD, QTime(9, 0)));
        compra(2, QDateTime(kD, QTime(9, 5)), "222");
    }
    // A second active campaign, of coupon campaign 71 with its own codes.
    static void segundaCampanha()
    {
        execClientes("INSERT INTO campanhaAutomatica (idcampanhaAutomatica, descricao, idcampanhaCupom, intervaloDias,"
                     " SMS, quantidade, ativo) VALUES (2, 'SEGUNDA', 71, 3, 'Segunda XXX.XXX.XXX-X', 100, 1)");
        for (const char* code : {"D-001", "D-002", "D-003"})
            cupom(QString::fromLatin1(code), 71);
    }
    static QStringList agenda()
    {
        return rowsProdutos("SELECT dataEnvio, celular, SMS, enviado FROM faunoradb4.agendaSMS ORDER BY idAgendaSMS");
    }
    static int quantidade() { return valor4("SELECT quantidade FROM campanhaAutomatica").toInt(); }
    static int watermark() { return valor4("SELECT ultimoIdCupomFiscal FROM campanhaAutomaticaConfig").toInt(); }
    AutomaticCampaignRun runAt(const QDateTime& now)
    {
        setClockForTests(now);
        return ProcessaCampanhaAutomatica();
    }
};

TEST_F(AutomaticCampaignTest, ScheduledForTheDayAfterTheIntervalAndMovedByALaterPurchase)
{
    EXPECT_EQ(automaticMessageMoment(QDateTime(kD, QTime(18, 0)), 3), QDateTime(kD.addDays(3), QTime(9, 30)));
    compra(1, QDateTime(kD, QTime(18, 0)));
    runAt(QDateTime(kD, QTime(20, 0)));
    EXPECT_EQ(agenda(), QStringList{"2026-03-13T09:30:00.000|11911110001|Volte sempre! Cupom C-001|Faunora|0"});
    EXPECT_EQ(watermark(), 1);
    compra(2, QDateTime(kD.addDays(1), QTime(11, 0)));
    const AutomaticCampaignRun run = runAt(QDateTime(kD.addDays(1), QTime(12, 0)));
    EXPECT_EQ(run.postponed, 1);
    EXPECT_EQ(agenda(), QStringList{"2026-03-14T09:30:00.000|11911110001|Volte sempre! Cupom C-001|Faunora|0"});
    EXPECT_EQ(quantidade(), 99);
    EXPECT_EQ(valor4("SELECT COUNT(*) FROM cupons WHERE enviado = 1").toInt(), 1);
    EXPECT_EQ(valor4("SELECT cpf FROM cupons WHERE cupom = 'C-001'").toString(), "111");
    EXPECT_EQ(watermark(), 2);
    EXPECT_EQ(m_gateway.requestCount(), 0);

    // Due at 09:30 tomorrow: not handed over at 08:00, handed over at 11:00 with its moment; "|" as a line break.
    runAt(QDateTime(kD.addDays(3), QTime(8, 0)));
    EXPECT_EQ(m_gateway.requestCount(), 0);
    runAt(QDateTime(kD.addDays(3), QTime(11, 0)));
    ASSERT_EQ(m_gateway.requestCount(), 1);
    EXPECT_EQ(sentTexts(), QStringList{"Volte sempre! Cupom C-001\r\nFaunora"});
    EXPECT_TRUE(QString::fromLatin1(m_gateway.requests().first().query()).endsWith("quando=14/3/2026-9:30"));
    EXPECT_TRUE(agenda().first().endsWith("|1"));
}

TEST_F(AutomaticCampaignTest, IntervalZeroGoesOutInTheSameRunAndTheCouponRules)
{
    execClientes("UPDATE campanhaAutomatica SET intervaloDias = 0, SMS = 'Sem marcador'");
    compra(1, QDateTime(kD, QTime(9, 0)));
    const AutomaticCampaignRun run = runAt(QDateTime(kD, QTime(10, 0)));
    EXPECT_EQ(run.scheduled, 1);
    EXPECT_EQ(run.sent, 1);
    EXPECT_EQ(sentTexts(), QStringList{"Sem marcador"});
    // Sent at once: the moment is past.
    EXPECT_TRUE(QString::fromLatin1(m_gateway.requests().first().query()).endsWith("quando=10/3/2026-10:0"));
    EXPECT_EQ(valor4("SELECT COUNT(*) FROM cupons WHERE enviado = 1").toInt(), 1);

    execClientes("UPDATE campanhaAutomatica SET SMS = 'XXX.XXX.XXX-X e XXX.XXX.XXX-X'");
    compra(2, QDateTime(kD, QTime(9, 30)));
    runAt(QDateTime(kD, QTime(10, 0)));
    EXPECT_EQ(sentTexts().last(), "C-002 e C-002");

    // No coupon left: nothing scheduled, the watermark moves on.
    execClientes("UPDATE cupons SET enviado = 1");
    compra(3, QDateTime(kD, QTime(9, 40)));
    EXPECT_EQ(runAt(QDateTime(kD, QTime(10, 0))).withoutCoupon, 1);
    EXPECT_EQ(agenda().size(), 2);
    EXPECT_EQ(watermark(), 3);
}

TEST_F(AutomaticCampaignTest, AFailureAfterTheInsertLeavesNothingOfThePurchase)
{
    compra(1, QDateTime(kD, QTime(18, 0)));
    injectFailure("BEFORE UPDATE", "campanhaAutomatica");
    setClockForTests(QDateTime(kD, QTime(20, 0)));
    EXPECT_THROW(ProcessaCampanhaAutomatica(), DbError);
    EXPECT_TRUE(agenda().isEmpty());
    EXPECT_EQ(valor4("SELECT COUNT(*) FROM cupons WHERE enviado = 1").toInt(), 0);
    EXPECT_EQ(watermark(), 0);
}

// Handed to a gateway that answers after the time-out, the message may have gone out: it stays sent,
// marked as not confirmed since its send, no later run sends it again, and each later run names it.
TEST_F(AutomaticCampaignTest, AMessageTheGatewayMayHaveTakenIsNeverSentAgain)
{
    execClientes("UPDATE campanhaAutomatica SET intervaloDias = 0");
    compra(1, QDateTime(kD, QTime(9, 0)));
    nextAnswerLate();
    const AutomaticCampaignRun late = runAt(QDateTime(kD, QTime(10, 0)));
    EXPECT_EQ(late.unconfirmed, 1);
    EXPECT_EQ(late.failed, 0);
    const QString mark = "NAO CONFIRMADO: o gateway nao respondeu a tempo (envio iniciado em 10/03/2026 10:00:00)";
    EXPECT_EQ(envioSemRespostaATempo(QDateTime(kD, QTime(10, 0))), mark);
    EXPECT_EQ(rowsProdutos("SELECT enviado, resposta FROM faunoradb4.agendaSMS"), QStringList{"1|" + mark});
    EXPECT_TRUE(runLog().contains(QString::fromUtf8("não confirmada"))) << runLog().toStdString();
    runAt(QDateTime(kD, QTime(11, 0)));
    runAt(QDateTime(kD.addDays(1), QTime(11, 0)));
    EXPECT_EQ(sentTexts(), QStringList{"Volte sempre! Cupom C-001\r\nFaunora"});
    EXPECT_EQ(valor4("SELECT COUNT(*) FROM cupons WHERE enviado = 1").toInt(), 1);
    EXPECT_EQ(runLog().count(QString::fromUtf8("Campanha automática: Mensagem agendada 1 para 11911110001, ") + mark
                             + ": \"Volte sempre! Cupom C-001|Faunora\""),
              2)
        << runLog().toStdString();
}

TEST_F(AutomaticCampaignTest, ARefusedSendStaysForALaterRunAndTwoRunsAtOnceSendOnce)
{
    execClientes("UPDATE campanhaAutomatica SET intervaloDias = 0");
    compra(1, QDateTime(kD, QTime(9, 0)));
    m_gateway.enqueue({500, "erro"});
    const AutomaticCampaignRun refused = runAt(QDateTime(kD, QTime(10, 0)));
    EXPECT_EQ(refused.failed, 1);
    EXPECT_TRUE(agenda().first().endsWith("|0"));

    // Two runs at once: one message handed over, and a new purchase gets one message and one coupon.
    compra(2, QDateTime(kD, QTime(9, 10)));
    execClientes("UPDATE agendaSMS SET enviado = 1");
    m_gateway.respond({200, "OK", "text/plain", 200});
    std::thread a([] { ProcessaCampanhaAutomatica(); });
    std::thread b([] { ProcessaCampanhaAutomatica(); });
    a.join();
    b.join();
    EXPECT_EQ(agenda().size(), 2);
    EXPECT_EQ(valor4("SELECT COUNT(*) FROM cupons WHERE enviado = 1").toInt(), 2);
    EXPECT_EQ(m_gateway.requestCount(), 2);
}

// The run's lock went with its connection (a restart, the server's idle time-out, a kill) while the
// gateway took its time over the first message: the run stops before it claims the next one, with
// its line, and the next run sends that one, once.
TEST_F(AutomaticCampaignTest, ARunWhoseLockIsLostStopsBeforeItsNextClaim)
{
    execClientes("UPDATE campanhaAutomatica SET intervaloDias = 0");
    duasComprasDeManha();
    HttpStubReply slow;
    slow.delayMs = 1500;
    m_gateway.enqueue(slow);
    const QString lost = runUntilLockLost(
        "faunora.campanhaAutomatica", [this] { return m_gateway.waitForRequests(1, 10000); },
        [this] { static_cast<void>(runAt(QDateTime(kD, QTime(10, 0)))); });
    EXPECT_TRUE(lost.startsWith("Campanha automática: a trava \"faunora.campanhaAutomatica\" desta execução no servidor"
                                " central se perdeu ("))
        << lost.toStdString();
    EXPECT_EQ(rowsProdutos("SELECT celular, enviado FROM faunoradb4.agendaSMS ORDER BY idAgendaSMS"),
              (QStringList{"11911110001|1", "11922220002|0"}));

    EXPECT_EQ(runAt(QDateTime(kD, QTime(10, 5))).sent, 1);
    EXPECT_EQ(m_gateway.requestCount(), 2) << "each message once";
    EXPECT_EQ(valor4("SELECT COUNT(*) FROM agendaSMS WHERE enviado = 1").toInt(), 2);
}

// A second active campaign: the run's lock session is killed while it handles a receipt's second
// campaign, after the first was committed. The next run schedules what was left, passes over what
// was done, and the watermark passes each receipt only once all its campaigns are handled.
TEST_F(AutomaticCampaignTest, ARunStoppedInsideAReceiptLeavesItsOtherCampaignsToTheNextRun)
{
    segundaCampanha();
    duasComprasDeManha();
    injectPause("BEFORE INSERT", "agendaSMS", "NEW.idCampanhaAutomatica = 2 AND NEW.celular = '11911110001'", 20);
    QString stopped;
    const QString lost = runUntilLockLost("faunora.campanhaAutomatica", [] {
        for (int i = 0; i < 500 && !pausedInjected(); ++i)
            QThread::msleep(20);
        return pausedInjected();
    }, [&] {
        try {
            runAt(QDateTime(kD, QTime(20, 0)));
        } catch (const DbError& e) {
            stopped = e.text();
        }
    });
    EXPECT_TRUE(stopped.contains("Nada desta operação foi gravado.")) << stopped.toStdString() << lost.toStdString();
    EXPECT_EQ(agenda(), QStringList{"2026-03-13T09:30:00.000|11911110001|Volte sempre! Cupom C-001|Faunora|0"});
    EXPECT_EQ(watermark(), 0);

    execClientes("DROP TRIGGER pausa_injetada");
    const AutomaticCampaignRun next = runAt(QDateTime(kD, QTime(20, 30)));
    EXPECT_EQ(next.alreadyHandled, 1);
    EXPECT_EQ(next.scheduled, 3);
    EXPECT_EQ(rowsProdutos("SELECT idCampanhaAutomatica, celular, SMS FROM faunoradb4.agendaSMS ORDER BY idAgendaSMS"),
              (QStringList{"1|11911110001|Volte sempre! Cupom C-001|Faunora", "2|11911110001|Segunda D-001",
                           "1|11922220002|Volte sempre! Cupom C-002|Faunora", "2|11922220002|Segunda D-002"}));
    EXPECT_EQ(rowsProdutos("SELECT quantidade FROM faunoradb4.campanhaAutomatica ORDER BY idcampanhaAutomatica"),
              (QStringList{"98", "98"}));
    EXPECT_EQ(valor4("SELECT COUNT(*) FROM cupons WHERE enviado = 1").toInt(), 4);
    EXPECT_EQ(watermark(), 2);
    const AutomaticCampaignRun again = runAt(QDateTime(kD, QTime(21, 0)));
    EXPECT_EQ(again.scheduled + again.postponed + again.alreadyHandled, 0);
}

// The run's lock went while the gateway held a message it then refused, and a run on another computer
// meanwhile scheduled the customer's next message of the campaign: the refused one does not wait
// again beside it, and says why.
TEST_F(AutomaticCampaignTest, AMessageRefusedAfterAnotherRunScheduledTheNextLeavesOneWaiting)
{
    compra(1, QDateTime(kD.addDays(-3), QTime(9, 0)));
    HttpStubReply refusedLate;
    refusedLate.status = 503;
    refusedLate.body = "indisponivel";
    refusedLate.delayMs = 4000;
    m_gateway.enqueue(refusedLate);
    setClockForTests(QDateTime(kD, QTime(10, 0)));
    AutomaticCampaignRun other;
    std::thread otherComputer([&] {
        if (!m_gateway.waitForRequests(1, 10000) || !endSessionHoldingLock("faunora.campanhaAutomatica"))
            return;
        compra(2, QDateTime(kD, QTime(9, 50)));
        other = ProcessaCampanhaAutomatica();
    });
    ProcessaCampanhaAutomatica(); // its one due message was its last step: nothing for the lost lock to stop
    otherComputer.join();
    EXPECT_EQ(other.scheduled, 1);
    EXPECT_EQ(rowsProdutos("SELECT dataEnvio, enviado, resposta FROM faunoradb4.agendaSMS ORDER BY idAgendaSMS"),
              QStringList({"2026-03-10T09:30:00.000|1|" + QString::fromUtf16(kRecusadaOutraAguarda),
                           "2026-03-13T09:30:00.000|0|"}));
}

// The server restarted while the gateway held a message it then refused (HTTP 503): the run gives
// the message back on a new connection, with its coupon, and stops before its next claim; the next
// run sends both messages, each once.
TEST_F(AutomaticCampaignTest, AMessageRefusedAcrossARestartIsGivenBackAndSentOnce)
{
    execClientes("UPDATE campanhaAutomatica SET intervaloDias = 0");
    duasComprasDeManha();
    HttpStubReply refusedLate;
    refusedLate.status = 503;
    refusedLate.body = "indisponivel";
    refusedLate.delayMs = 8000;
    QString lost;
    if (!restartDuringNextSend(refusedLate, [&] {
            try {
                runAt(QDateTime(kD, QTime(10, 0)));
            } catch (const LockLost& e) {
                lost = e.text();
            }
        }))
        GTEST_SKIP() << "no test server of this run to restart";
    EXPECT_TRUE(lost.contains("se perdeu")) << lost.toStdString();
    EXPECT_EQ(rowsProdutos("SELECT celular, enviado, resposta FROM faunoradb4.agendaSMS ORDER BY idAgendaSMS"),
              (QStringList{"11911110001|0|", "11922220002|0|"}));
    EXPECT_TRUE(runLog().contains(QString::fromUtf8("Mensagem agendada 1 para 11911110001: não enviada")))
        << runLog().toStdString();

    EXPECT_EQ(runAt(QDateTime(kD, QTime(10, 5))).sent, 2);
    EXPECT_EQ(rowsProdutos("SELECT celular, enviado, resposta FROM faunoradb4.agendaSMS ORDER BY idAgendaSMS"),
              (QStringList{"11911110001|1|", "11922220002|1|"}));
    EXPECT_EQ(sentTexts(), (QStringList{"Volte sempre! Cupom C-001\r\nFaunora", "Volte sempre! Cupom C-001\r\nFaunora",
                                        "Volte sempre! Cupom C-002\r\nFaunora"}));
    EXPECT_EQ(valor4("SELECT COUNT(*) FROM cupons WHERE enviado = 1").toInt(), 2);
    EXPECT_EQ(runAt(QDateTime(kD, QTime(11, 0))).sent, 0);
}

// A run that ended while its message was with the gateway leaves the message sent and marked not
// confirmed since its send, with no answer recorded: never taken for unsent or delivered, nor said to
// have had no answer in time.
TEST_F(AutomaticCampaignTest, AClaimedMessageSaysNotConfirmedUntilTheGatewayAnswers)
{
    execClientes("UPDATE campanhaAutomatica SET intervaloDias = 0");
    compra(1, QDateTime(kD, QTime(9, 0)));
    HttpStubReply slow;
    slow.delayMs = 1500;
    m_gateway.enqueue(slow);
    QStringList whileSending;
    std::thread observer([&] {
        if (m_gateway.waitForRequests(1, 10000))
            whileSending = rowsProdutos("SELECT enviado, resposta FROM faunoradb4.agendaSMS");
    });
    runAt(QDateTime(kD, QTime(10, 0)));
    observer.join();
    EXPECT_EQ(whileSending, QStringList{"1|NAO CONFIRMADO: envio iniciado em 10/03/2026 10:00:00, sem resposta registrada"});
    EXPECT_EQ(envioIniciadoSemResposta(QDateTime(kD, QTime(10, 0))), whileSending.value(0).mid(2));
    EXPECT_EQ(rowsProdutos("SELECT enviado, resposta FROM faunoradb4.agendaSMS"), QStringList{"1|"});
}

} // namespace
