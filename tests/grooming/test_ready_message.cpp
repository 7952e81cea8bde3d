// The pet-ready text message over the central campaigns and coupons and a real HTTP peer: which
// campaign speaks, the coupon claimed (and put back when the send fails), the closing hour and store
// phone, the built-in texts, and the numbers the detail screen sends to.
#include "grooming/AppointmentDetail.h"
#include "GroomingTestSupport.h"
#include "support/CoreDbTest.h"
#include "support/HttpStub.h"

#include <QRegularExpression>
#include <QUrl>
#include <thread>

using namespace faunora;
using namespace faunora::test;

namespace {

const QDate kReadyWednesday(2024, 3, 6);

// Each test fills the campaign and coupon tables, calls EnviaSmsPronto, then reads back two
// things: what the stub received and what the coupon row now holds.
class ReadyMessage_ : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip in the base SetUp only leaves that function, so this one must return as well or
        // it would go on to truncate tables.
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.campanha", "faunoradb4.cupons"});
        setClockForTests(QDateTime(kReadyWednesday, QTime(11, 0)));
        // msg stays the last parameter because received() takes everything after "msg=" to the end
        // of the query.
        urlSMS = stub.url("/sms?fone=<CELULAR>&msg=<MSG>");
        // Only store 4 is given a phone, so a message for store 15 shows what an unset one leaves.
        // Environment variables outlive the test, hence the unset in TearDown.
        qputenv("FAUNORA_TELEFONE_LOJA_4", "(19)3232-4444");
    }
    void TearDown() override
    {
        qunsetenv("FAUNORA_TELEFONE_LOJA_4");
        resetClockForTests();
        CoreDbTest::TearDown();
    }
    static void campaign(int id, const QString& tipo, const QString& loja, const QString& text, int ativo = 1)
    {
        // The values follow the column order, so text comes before loja although the parameters
        // are the other way round.
        execClientes("INSERT INTO campanha (idcampanha, TipoCampanha, mensagem, loja, ativo) VALUES (?, ?, ?, ?, ?)",
                     {id, tipo, text, loja, ativo});
    }
    static void coupon(const QString& code, int campaignId)
    {
        execClientes("INSERT INTO cupons (cupom, idcampanha, enviado) VALUES (?, ?, 0)", {code, campaignId});
    }
    static QVariant couponColumn(const QString& code, const QString& column)
    {
        // The column name is put into the SQL text because a name cannot be bound, while the code
        // is. Connecting with testCnStringClientes() keeps this working when a test redirects
        // CnStringClientes.
        CentralDb db(testCnStringClientes());
        return db.scalar(QString("SELECT %1 FROM cupons WHERE cupom = ?").arg(column), {code});
    }
    // The text the peer received, decoded from the message's Windows-1252 bytes.
    QString received(int i = 0) const
    {
        const QByteArray query = stub.requests().at(i).query();
        const QByteArray msg = query.mid(query.indexOf("msg=") + 4);
        return QString::fromLatin1(QByteArray::fromPercentEncoding(msg).replace('+', ' '));
    }
    // googletest builds a new fixture for each test, so request counts and indexes start at zero.
    HttpStub stub;
};

TEST_F(ReadyMessage_, TheBreedCampaignComesFirstWithItsCoupon)
{
    campaign(1, "SMS_TOSA", "999", "Geral <NOME_PET>");
    // The XXX mask gives way to the coupon and "|" becomes a CR LF, so "Cupom XXX.XXX.XXX-X|ate"
    // arrives as "Cupom P-1\r\nate".
    campaign(2, "SMS_TOSA POODLE", "4", "Oi <NOME_CLIENTE>, <NOME_PET> pronto! Cupom XXX.XXX.XXX-X|ate <HORARIO_FECHAMENTO> <TELEFONE_LOJA>");
    coupon("P-1", 2);
    const ResultadoPronto r = EnviaSmsPronto("19987654321", "ANA", "REX", "POODLE", 4);
    ASSERT_TRUE(r.enviado) << r.motivo.toStdString();
    EXPECT_EQ(received(), "Oi ANA, REX pronto! Cupom P-1\r\nate 19:30 (19)3232-4444");
    EXPECT_EQ(couponColumn("P-1", "enviado").toInt(), 1);
    // The claim also notes who holds the coupon: "BT " and the phone the message went to.
    EXPECT_EQ(couponColumn("P-1", "cpf").toString(), "BT 19987654321");
}

TEST_F(ReadyMessage_, TheStoresOwnCampaignBeforeTheChainsAndText2WithoutCoupons)
{
    campaign(1, "SMS_TOSA", "999", "Geral");
    campaign(2, "SMS_TOSA", "4", "Da loja XXX.XXX.XXX-X");
    campaign(3, "SMS_TOSA", "5", "Outra loja");
    // One coupon for two sends: the first takes L-1, the second finds none left in campaign 2 and
    // gets the built-in text, not the chain's "Geral".
    coupon("L-1", 2);
    ASSERT_TRUE(EnviaSmsPronto("19987654321", "ANA", "REX", "SRD", 4).enviado);
    EXPECT_EQ(received(0), "Da loja L-1");
    ASSERT_TRUE(EnviaSmsPronto("19987654321", "ANA", "REX", "SRD", 4).enviado);
    EXPECT_EQ(received(1), "Bom dia ANA, REX ja esta pronto(a) no ZaradIdod.\r\nFuncionamos ate 19:30hrs.\r\nFaunora (19)3232-4444");
}

TEST_F(ReadyMessage_, BuiltInTextWhenNoCampaignOrTheServerIsDown)
{
    // Store 15 has neither a closing hour nor a phone, so both gaps in the built-in text stay
    // empty.
    ASSERT_TRUE(EnviaSmsPronto("19987654321", "ANA", "REX", "SRD", 15).enviado);
    EXPECT_EQ(received(0), "Bom dia ANA, REX ja esta pronto(a) no ZaradIdod.\r\nFuncionamos ate as hrs.\r\nFaunora ");
    campaign(1, "SMS_TOSA", "999", "Geral");
    // Only the Socket entry, up to the next semicolon, is replaced. Campaign 1 exists but cannot
    // be reached, and the message must still go out.
    CnStringClientes = testCnStringClientes().replace(QRegularExpression("Socket=[^;]*"), "Socket=/nonexistent/x.sock");
    ASSERT_TRUE(EnviaSmsPronto("19987654321", "ANA", "REX", "SRD", 4).enviado);
    EXPECT_TRUE(received(1).startsWith("Bom dia ANA, REX ja esta pronto(a) no ZaradIdod.\r\nFuncionamos ate as 19:30hrs."));
}

TEST_F(ReadyMessage_, AFailedSendPutsTheCouponBackAndTwoClaimsGetTwoCoupons)
{
    campaign(2, "SMS_TOSA", "4", "Cupom XXX.XXX.XXX-X");
    coupon("A-1", 2);
    coupon("A-2", 2);
    stub.respond(500, "erro");
    const ResultadoPronto r = EnviaSmsPronto("19987654321", "ANA", "REX", "SRD", 4);
    EXPECT_FALSE(r.enviado);
    // An answered 500 is a definite refusal, not a doubtful delivery, which is why the coupon may
    // go back.
    EXPECT_FALSE(r.naoConfirmado);
    EXPECT_EQ(stub.requestCount(), 2); // refused: tried twice
    // Either coupon may have been claimed, so the flags are summed: 0 means both are free again,
    // and 2 at the end means both are taken.
    EXPECT_EQ(couponColumn("A-1", "enviado").toInt() + couponColumn("A-2", "enviado").toInt(), 0);

    stub.respond(200, "OK");
    ResultadoPronto first, second;
    std::thread a([&] { first = EnviaSmsPronto("19911111111", "ANA", "REX", "SRD", 4); });
    std::thread b([&] { second = EnviaSmsPronto("19922222222", "BIA", "TOM", "SRD", 4); });
    a.join();
    b.join();
    ASSERT_TRUE(first.enviado && second.enviado);
    // The campaign text names neither customer nor pet, so the two texts can differ only by their
    // coupons.
    EXPECT_NE(first.texto, second.texto);
    EXPECT_EQ(couponColumn("A-1", "enviado").toInt() + couponColumn("A-2", "enviado").toInt(), 2);
}

// A gateway answering after the time-out may have delivered the message: it is not tried again, and
// its coupon stays with this customer instead of going back for the next pet.
TEST_F(ReadyMessage_, AMessageTheGatewayMayHaveTakenIsNotSentTwiceAndKeepsItsCoupon)
{
    campaign(2, "SMS_TOSA", "4", "Cupom XXX.XXX.XXX-X");
    coupon("T-1", 2);
    HttpStubReply late;
    // The reply comes 2.5 seconds late, past the time-out set below, so the sender gives up on a
    // request the stub has already counted.
    late.delayMs = 2500;
    stub.enqueue(late);
    qputenv("FAUNORA_SMS_TIMEOUT", "1");
    const ResultadoPronto r = EnviaSmsPronto("19987654321", "ANA", "REX", "SRD", 4);
    qunsetenv("FAUNORA_SMS_TIMEOUT");
    EXPECT_FALSE(r.enviado);
    EXPECT_TRUE(r.naoConfirmado);
    EXPECT_EQ(stub.requestCount(), 1);
    EXPECT_EQ(couponColumn("T-1", "enviado").toInt(), 1);
    EXPECT_EQ(couponColumn("T-1", "cpf").toString(), "BT 19987654321");
}

TEST(ReadyMessageRules, ClosingHoursNumbersAndPlaceholders)
{
    // The same store closes at different hours by weekday, so the dates are picked for their day
    // of the week.
    const QDate sunday(2024, 3, 3), monday(2024, 3, 4), saturday(2024, 3, 9);
    EXPECT_EQ(horarioDeFechamento(4, kReadyWednesday), "19:30");
    EXPECT_EQ(horarioDeFechamento(6, monday), "20:00");
    EXPECT_EQ(horarioDeFechamento(6, saturday), "20");
    EXPECT_EQ(horarioDeFechamento(2, saturday), "13");
    EXPECT_EQ(horarioDeFechamento(2, sunday), "16");
    EXPECT_EQ(horarioDeFechamento(15, monday), "");
    EXPECT_EQ(telefoneDaLoja(15), "");
    // "&PRONTO" takes 9, 8, 7 and 6 as the first digit after the area code; the resend not 6.
    EXPECT_EQ(numeroParaAviso("1932221111", "1966665555", "9876"), "1966665555");
    // The digit after area code 19 decides: 2 in the first number and 6 in the second are both
    // outside "987", so there is nobody to send to.
    EXPECT_EQ(numeroParaAviso("1932221111", "1966665555", "987"), "");
    EXPECT_EQ(numeroParaAviso("19987654321", "1977776666", "987"), "19987654321");
    // A number with nothing after its area code is passed over, like an empty one.
    EXPECT_EQ(numeroParaAviso("19", "", "987"), "");
    // Both <NOME_PET> marks are replaced, and an empty coupon removes the mask but leaves the
    // space that followed it.
    EXPECT_EQ(preencheMensagemPronto("<NOME_PET>|XXX.XXX.XXX-X <NOME_PET>", "A", "REX", "", "", ""), "REX\r\n REX");
}

} // namespace
