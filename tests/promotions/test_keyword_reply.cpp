// The keyword auto-reply: its pass (selection, keywords, coupons, marks, failures, two passes at
// once) and the screen of mode "S" that runs it once a minute.
#include "platform/CentralDb.h"
#include "promotions/KeywordReply.h"
#include "promotions/SMS_RECEBE.h"
#include "support/RealEvents.h"
#include "support/SilentLink.h"
#include "TextMessagePassesTest.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <thread>

using namespace faunora;
using namespace faunora::test;

namespace {

class KeywordReplyTest : public TextMessagePassesTest {
protected:
    static void palavra(int id, const QVariant& chave, const QString& resposta)
    {
        execClientes("INSERT INTO smsPalavraChave (idsmsPalavraChave, palavraChave, RESPOSTA) VALUES (?, ?, ?)",
                     {id, chave, resposta});
    }
    // "pet banho" received at 10:00 and answered by the keyword BANHO; the clock at 10:00:30 and the
    // run log in a file.
    void oneMessageToAnswer()
    {
        logToFile();
        palavra(1, "BANHO", "Banho!");
        recebida("11911110001", "pet banho");
        setClockForTests(QDateTime(kToday, QTime(10, 0, 30)));
    }
    // A received message, `minutos` before now.
    static int recebida(const QString& telefone, const QString& mensagem, int minutos = 0)
    {
        CentralDb db(testCnStringClientes());
        return db.lastInsertId("INSERT INTO smsRecebido (telefone, mensagem, data, lida) VALUES (?, ?, ?, 0)",
                               {telefone, mensagem, QDateTime(kToday, QTime(10, 0)).addSecs(-60 * minutos)})
            .toInt();
    }
    static QStringList marcas()
    {
        return rowsProdutos("SELECT telefone, mensagem, lida, COALESCE(resposta, '-') FROM faunoradb4.smsRecebido"
                            " ORDER BY idsmsRecebido");
    }
    static QStringList cupons()
    {
        return rowsProdutos("SELECT cupom, enviado, COALESCE(cpf, '-') FROM faunoradb4.cupons ORDER BY cupom");
    }
};

TEST_F(KeywordReplyTest, KeywordsMatchTheUpperCasedTextOfMessagesThatBeginWithPet)
{
    palavra(1, "BANHO", "Banho com 10% de desconto!");
    palavra(2, "banho", "nunca");
    palavra(3, QVariant(), "nulo");
    palavra(4, "TOSA", "Tosa d'hoje");
    recebida("11911110001", "pet banho");
    recebida("11911110002", "quero pet banho");
    recebida("11911110003", "pet nada");
    recebida("11911110004", "PET TOSA E BANHO");
    EXPECT_EQ(keywordReplyPass(), 3);
    EXPECT_EQ(sentTexts(), (QStringList{"Banho com 10% de desconto!", "Banho com 10% de desconto!", "Tosa d'hoje"}));
    // Two keywords: two replies, the later one's text stored; a reply with a quote is marked.
    EXPECT_EQ(marcas(), (QStringList{"11911110001|pet banho|1|Banho com 10% de desconto!",
                                     "11911110002|quero pet banho|0|-", "11911110003|pet nada|0|-",
                                     "11911110004|PET TOSA E BANHO|1|Tosa d'hoje"}));
    EXPECT_EQ(keywordReplyPass(), 0);

    // An empty keyword answers every selected message.
    palavra(5, "", "Ola!");
    EXPECT_EQ(keywordReplyPass(), 1);
    EXPECT_EQ(sentTexts().last(), "Ola!");
    EXPECT_EQ(valor4("SELECT COUNT(*) FROM smsRecebido WHERE lida = 0").toInt(), 1);
}

TEST_F(KeywordReplyTest, OneCouponPerPhoneAndCampaign)
{
    palavra(7, "CUPOM", "Seu cupom xxx.xxx.xxx-x vale 10%");
    cupom("AAA", 7);
    cupom("BBB", 7);
    recebida("11911110001", "pet cupom", 30);
    recebida("11911110001", "pet cupom de novo", 5);
    EXPECT_EQ(keywordReplyPass(), 2);
    // The newer message gets the coupon, the older the notice; both keep the text as stored.
    EXPECT_EQ(sentTexts(), (QStringList{"Seu cupom AAA vale 10%",
                                        "FAUNORA informa - esse numero de celular ja foi utilizado para essa campanha."}));
    EXPECT_EQ(marcas(), (QStringList{"11911110001|pet cupom|1|Seu cupom xxx.xxx.xxx-x vale 10%",
                                     "11911110001|pet cupom de novo|1|Seu cupom xxx.xxx.xxx-x vale 10%"}));
    EXPECT_EQ(cupons(), (QStringList{"AAA|1|C11911110001", "BBB|0|-"}));

    // No coupon left: nothing sent, the message marked and counted.
    execClientes("UPDATE cupons SET enviado = 1");
    recebida("11922220002", "pet cupom");
    EXPECT_EQ(keywordReplyPass(), 1);
    EXPECT_EQ(m_gateway.requestCount(), 2);
    EXPECT_EQ(valor4("SELECT lida FROM smsRecebido WHERE telefone = '11922220002'").toInt(), 1);
}

TEST_F(KeywordReplyTest, ARefusedReplyGivesMessageAndCouponBackForTheNextPass)
{
    palavra(7, "CUPOM", "Cupom xxx.xxx.xxx-x");
    cupom("AAA", 7);
    recebida("11911110001", "pet cupom");
    recebida("11933330003", "pet cupom", 5);
    m_gateway.enqueue({500, "erro"});
    EXPECT_EQ(keywordReplyPass(), 1);
    EXPECT_EQ(valor4("SELECT COUNT(*) FROM smsRecebido WHERE lida = 0").toInt(), 1);
    EXPECT_EQ(cupons(), QStringList{"AAA|1|C11933330003"});
    // The other phone got the coupon; the refused one is answered (with the notice-free reply) next time.
    execClientes("INSERT INTO cupons (cupom, idcampanha, enviado) VALUES ('BBB', 7, 0)");
    EXPECT_EQ(keywordReplyPass(), 1);
    EXPECT_EQ(sentTexts().last(), "Cupom BBB");
    EXPECT_EQ(valor4("SELECT COUNT(*) FROM smsRecebido WHERE lida = 0").toInt(), 0);
}

// A gateway answering after the time-out may have delivered the reply: its coupon stays with the phone,
// the message is marked not confirmed, and no pass sends it again or gives the coupon to another phone.
TEST_F(KeywordReplyTest, AReplyTheGatewayMayHaveTakenIsNeverSentTwice)
{
    palavra(7, "CUPOM", "seu cupom xxx.xxx.xxx-x");
    cupom("SMS902-0001", 7);
    cupom("SMS902-0002", 7);
    recebida("11911110001", "pet cupom");
    nextAnswerLate();
    EXPECT_EQ(keywordReplyPass(), 0);
    EXPECT_EQ(marcas(), QStringList{"11911110001|pet cupom|2|seu cupom xxx.xxx.xxx-x"});
    EXPECT_EQ(cupons(), (QStringList{"SMS902-0001|1|C11911110001", "SMS902-0002|0|-"}));
    EXPECT_TRUE(runLog().contains(QString::fromUtf8("Resposta a 11911110001: não confirmada"))) << runLog().toStdString();
    recebida("11933330003", "pet cupom");
    EXPECT_EQ(keywordReplyPass(), 1);
    EXPECT_EQ(keywordReplyPass(), 0);
    EXPECT_EQ(sentTexts(), (QStringList{"seu cupom SMS902-0001", "seu cupom SMS902-0002"}));
    EXPECT_EQ(cupons(), (QStringList{"SMS902-0001|1|C11911110001", "SMS902-0002|1|C11933330003"}));
}

// The server restarted while the gateway held a coupon reply it then refused (HTTP 503): the pass
// gives the message and its coupon back on a new connection, and the next pass answers it once.
TEST_F(KeywordReplyTest, AReplyRefusedAcrossARestartIsGivenBack)
{
    palavra(7, "CUPOM", "Cupom xxx.xxx.xxx-x");
    cupom("AAA", 7);
    recebida("11911110001", "pet cupom");
    HttpStubReply refusedLate;
    refusedLate.status = 503;
    refusedLate.body = "indisponivel";
    refusedLate.delayMs = 8000;
    int answered = -1;
    if (!restartDuringNextSend(refusedLate, [&] { answered = keywordReplyPass(); }))
        GTEST_SKIP() << "no test server of this run to restart";
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(marcas(), QStringList{"11911110001|pet cupom|0|-"});
    EXPECT_EQ(cupons(), QStringList{"AAA|0|-"});
    EXPECT_EQ(keywordReplyPass(), 1);
    EXPECT_EQ(keywordReplyPass(), 0);
    EXPECT_EQ(sentTexts(), (QStringList{"Cupom AAA", "Cupom AAA"}));
}

TEST_F(KeywordReplyTest, TwoPassesAtOnceAnswerOnce)
{
    palavra(7, "CUPOM", "Cupom xxx.xxx.xxx-x");
    cupom("AAA", 7);
    cupom("BBB", 7);
    recebida("11911110001", "pet cupom");
    m_gateway.respond({200, "OK", "text/plain", 300});
    int a = -1, b = -1;
    std::thread first([&] { a = keywordReplyPass(); });
    std::thread second([&] { b = keywordReplyPass(); });
    first.join();
    second.join();
    EXPECT_EQ(a + b, 1);
    EXPECT_EQ(m_gateway.requestCount(), 1);
    EXPECT_EQ(valor4("SELECT COUNT(*) FROM cupons WHERE enviado = 1").toInt(), 1);
}

TEST_F(KeywordReplyTest, TheScreenRunsAPassAtSecondZeroAndOnDemand)
{
    palavra(1, "BANHO", "Banho!");
    recebida("11911110001", "pet banho");
    recebida("11911110002", "pet banho");
    SMS_RECEBE screen;
    EXPECT_EQ(screen.windowTitle(), "Iniciando");
    setClockForTests(QDateTime(kToday, QTime(10, 0, 59)));
    screen.AtualizaHora();
    EXPECT_EQ(screen.findChild<QLabel*>("lbl_HORA")->text(), "10:00:59");
    EXPECT_EQ(m_gateway.requestCount(), 0);
    setClockForTests(QDateTime(kToday, QTime(10, 1, 0)));
    screen.AtualizaHora();
    screen.AtualizaHora(); // the same second again: no second pass
    EXPECT_EQ(m_gateway.requestCount(), 2);
    EXPECT_EQ(screen.windowTitle(), "10:01:00 - 2 Respostas Enviadas");

    recebida("11911110003", "pet banho");
    setClockForTests(QDateTime(kToday, QTime(10, 1, 20)));
    screen.findChild<QPushButton*>("CMD_BUSCARSMS")->click();
    EXPECT_EQ(screen.windowTitle(), "10:01:20 - 3 Respostas Enviadas");

    // A pass that fails leaves the caption and the total.
    CnStringClientes = QStringLiteral("Server=127.0.0.1;Port=1;Database=faunoradb4;User=x;Password=x;Option=3;");
    recebida("11911110004", "pet banho");
    screen.findChild<QPushButton*>("CMD_BUSCARSMS")->click();
    EXPECT_EQ(screen.windowTitle(), "10:01:20 - 3 Respostas Enviadas");
    EXPECT_EQ(screen.total(), 3);
}

// `WS`, Iniciar while a backup or another task holds the received messages locked: the window waits
// for the table no longer than its sessions' lock wait; the pass stops, the log says why, and the
// window goes on (its clock still turns); once the table is free, Iniciar answers.
TEST_F(KeywordReplyTest, IniciarUnderATableLockedElsewhereEndsWithinTheBoundAndTheWindowGoesOn)
{
    const ShortStatementBounds bounds(1, 3);
    oneMessageToAnswer();
    SMS_RECEBE screen;
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QPushButton* iniciar = screen.findChild<QPushButton*>("CMD_BUSCARSMS");
    {
        TableLockedElsewhere locked("faunoradb4.smsRecebido", 10000);
        ASSERT_TRUE(locked.held());
        QElapsedTimer waited;
        waited.start();
        clickAt(iniciar);
        EXPECT_LT(waited.elapsed(), 2900) << "the window waited for the lock past its bound";
        EXPECT_TRUE(runLog().contains(QString::fromUtf8(
            "Resposta automática de SMS falhou: Uma tabela ou um registro que a operação usa está bloqueado por outra "
            "tarefa (uma cópia de segurança, outro computador) há mais de 1 s.")))
            << runLog().toStdString();
        EXPECT_EQ(screen.windowTitle(), "Iniciando");
        EXPECT_EQ(m_gateway.requestCount(), 0);
        setClockForTests(QDateTime(kToday, QTime(10, 0, 31)));
        deliverTick(screen.findChild<QTimer*>("Timer1"));
        EXPECT_EQ(screen.findChild<QLabel*>("lbl_HORA")->text(), "10:00:31");
    }
    clickAt(iniciar);
    EXPECT_EQ(screen.windowTitle(), "10:00:31 - 1 Respostas Enviadas");
    EXPECT_EQ(sentTexts(), QStringList{"Banho!"});
}

// `WS` over a link to the server that falls silent mid-use (the server accepts and never answers):
// Iniciar waits no longer than its sessions' answer wait, the pass stops as in an outage, told in the
// log, and nothing is answered twice; once the server answers again, Iniciar answers what came
// meanwhile.
TEST_F(KeywordReplyTest, IniciarWithASilentServerEndsWithinTheBoundAndTheWindowGoesOn)
{
    PausableServer link;
    if (!link.ready())
        GTEST_SKIP() << "no test server socket to link to";
    CnStringClientes = link.connectionText(testCnStringClientes());
    oneMessageToAnswer();
    SMS_RECEBE screen;
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QPushButton* iniciar = screen.findChild<QPushButton*>("CMD_BUSCARSMS");
    clickAt(iniciar);
    EXPECT_EQ(screen.windowTitle(), "10:00:30 - 1 Respostas Enviadas");

    recebida("11911110002", "pet banho");
    link.silence(10000);
    QElapsedTimer waited;
    waited.start();
    clickAt(iniciar);
    EXPECT_LT(waited.elapsed(), 5000) << "the window waited for the server past its bound";
    EXPECT_TRUE(runLog().contains(QString::fromUtf8("Resposta automática de SMS falhou: A conexão com o banco faunoradb4 "
                                                    "foi perdida: o servidor não respondeu em 3 s.")))
        << runLog().toStdString();
    EXPECT_EQ(screen.windowTitle(), "10:00:30 - 1 Respostas Enviadas");

    link.speak();
    setClockForTests(QDateTime(kToday, QTime(10, 0, 40)));
    clickAt(iniciar);
    EXPECT_EQ(screen.windowTitle(), "10:00:40 - 2 Respostas Enviadas");
    EXPECT_EQ(sentTexts(), (QStringList{"Banho!", "Banho!"}));
}

TEST_F(KeywordReplyTest, TheBatchTaskWritesItsCountOnTheBatchWindow)
{
    palavra(1, "BANHO", "Banho!");
    recebida("11911110001", "pet banho");
    QWidget batch;
    RespondeSMSPalavraChave(&batch);
    EXPECT_EQ(batch.windowTitle(), "10:00:00 - 1 Respostas Enviadas");
}

} // namespace
