// Campaign coupon messages against the central database (CentralDbTest rig) and a loopback gateway.
#include "core/messaging/CampaignCoupons.h"
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "platform/Text1252.h"
#include "support/CoreDbTest.h"
#include "support/HttpStub.h"
#include "support/TestDatabase.h"

#include <QScopeGuard>
#include <QSet>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <thread>

using namespace faunora;
using namespace faunora::test;

namespace {

const QString kWelcome = QString::fromUtf16(kBoasVindas);
const QString kSignature = QString::fromUtf16(kAssinatura);

// Each test gets a fresh fixture and so a fresh stub, which makes request counts and message
// positions start at zero. A test fills the two truncated tables, calls EnviaCupomCampanha, then
// compares its result with the coupon rows and with the requests the stub recorded.
class CouponsTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the lines below would still go on to the database.
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.campanha", "faunoradb4.cupons"});
        // The day is fixed at 20 May 2026, inside the default campaign window of 1 to 31 May, so a
        // start on the 21st is tomorrow and an end on the 20th is today.
        setClockForTests(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        numLoja = 5;
        // The order of the parameters matters: sentNumbers() expects the number first, and
        // sentTexts() takes everything after "msg=" as the text.
        urlSMS = stub.url(u"/sms?to=<CELULAR>&msg=<MSG>"_qs);
    }
    void TearDown() override
    {
        resetClockForTests();
        CoreDbTest::TearDown();
    }

    // The store is either "999" for the whole chain or a list with a comma on both sides of every
    // entry, such as ",3,5,".
    int campaign(const QString& tipo, const QString& mensagem, const QString& loja, const QString& inicio = u"2026-05-01"_qs,
                 const QString& fim = u"2026-05-31"_qs, int ativo = 1)
    {
        // The counter runs on through all tests of the process and is not reset when the tables
        // are truncated, so tests must use the returned id to attach coupons.
        static int next = 1;
        const int id = next++;
        execClientes(u"insert into campanha (idcampanha, TipoCampanha, mensagem, MsgExibe, datainicio, datafinal, loja, ativo)"
                     " values (?, ?, ?, '', ?, ?, ?, ?)"_qs,
                     {id, tipo, mensagem, inicio, fim, loja, ativo});
        return id;
    }
    void coupon(const QString& code, int campaignId, int enviado = 0)
    {
        execClientes(u"insert into cupons (cupom, idcampanha, enviado) values (?, ?, ?)"_qs, {code, campaignId, enviado});
    }
    // Gives the sent mark as an int and the CPF as stored, so that a null CPF can be told from a
    // blank one. A code that is not in the table gives an empty list, which fails a comparison
    // instead of crashing.
    QVariantList couponRow(const QString& code)
    {
        CentralDb db(CnStringClientes);
        QSqlQuery q = db.query(u"select enviado, cpf from cupons where cupom = ?"_qs, {code});
        return q.next() ? QVariantList{q.value(0).toInt(), q.value(1)} : QVariantList{};
    }
    int unsent()
    {
        CentralDb db(CnStringClientes);
        return db.scalar(u"select count(*) from cupons where enviado = 0"_qs).toInt();
    }
    // The texts the gateway received, decoded back from the request.
    QStringList sentTexts() const
    {
        QStringList texts;
        for (const HttpStubRequest& r : stub.requests()) {
            const QByteArray query = r.query();
            const QByteArray msg = query.mid(query.indexOf("msg=") + 4);
            // The percent codes are undone to bytes first and only then read as Windows-1252. A
            // "+" is not turned into a space here, so spaces must arrive percent-encoded for the
            // texts to match.
            texts << fromWindows1252(QByteArray::fromPercentEncoding(msg));
        }
        return texts;
    }
    QStringList sentNumbers() const
    {
        // Skips the three characters of "to=" and stops at the first "&": in
        // "to=19991112222&msg=..." the "&" is at index 14, so 14 - 3 = 11 digits are taken.
        QStringList numbers;
        for (const HttpStubRequest& r : stub.requests())
            numbers << QString::fromLatin1(r.query().mid(3, r.query().indexOf('&') - 3));
        return numbers;
    }

    HttpStub stub;
};

TEST_F(CouponsTest, NoCampaignSendsTheFixedGreetings)
{
    campaign(u"FIDELIDADE"_qs, u"outro tipo XXX.XXX.XXX-X"_qs, u"999"_qs, u"2026-05-21"_qs); // starts tomorrow
    campaign(u"FIDELIDADE"_qs, u"inativa XXX.XXX.XXX-X"_qs, u"999"_qs, u"2026-05-01"_qs, u"2026-05-31"_qs, 0);
    coupon(u"AAA1"_qs, 1);

    const CouponSendResult loyalty = EnviaCupomCampanha(u"FIDELIDADE"_qs, u"19991112222"_qs, u"12345678901"_qs);
    EXPECT_TRUE(loyalty.ok);
    EXPECT_TRUE(loyalty.cupom.isEmpty());
    const CouponSendResult mobile = EnviaCupomCampanha(u"CELULAR"_qs, u"19993334444"_qs, u" "_qs);
    EXPECT_TRUE(mobile.ok);
    // With no campaign running, two carriage returns stand before the signature; a running
    // campaign without stock gives only one, as the next test checks.
    EXPECT_EQ(sentTexts(), (QStringList{kWelcome + u"\r\r"_qs + kSignature,
                                        u"Faunora - Celular cadastrado com sucesso! \r\r"_qs + kSignature}));
    EXPECT_EQ(sentNumbers(), (QStringList{u"19991112222"_qs, u"19993334444"_qs}));
    EXPECT_EQ(unsent(), 1);

    // Right after a loyalty sign-up the mobile opt-in has nothing to say: nothing is sent.
    Parametro[12] = u"FIDELIDADE"_qs;
    const CouponSendResult silent = EnviaCupomCampanha(u"CELULAR"_qs, u"19993334444"_qs, u" "_qs);
    EXPECT_TRUE(silent.ok);
    // Still the two earlier requests: the silent case reports success without calling the gateway.
    EXPECT_EQ(stub.requestCount(), 2);
}

TEST_F(CouponsTest, CouponPutIntoTheTextAndMarked)
{
    const int id = campaign(u"FIDELIDADE"_qs, u"Seu cupom: XXX.XXX.XXX-X|Valido ate sexta"_qs, u"999"_qs,
                            u"2026-05-01"_qs, u"2026-05-20"_qs); // last day is today
    coupon(u"K4Q9ZT"_qs, id);

    const CouponSendResult result = EnviaCupomCampanha(u"FIDELIDADE"_qs, u"19991112222"_qs, u"12345678901"_qs);
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_EQ(result.cupom, u"K4Q9ZT"_qs);
    // The code replaces the whole XXX.XXX.XXX-X mark, and the "|" of the stored message goes out
    // as a carriage return.
    EXPECT_EQ(sentTexts(), QStringList{u"Seu cupom: K4Q9ZT\rValido ate sexta"_qs});
    EXPECT_EQ(couponRow(u"K4Q9ZT"_qs), (QVariantList{1, u"12345678901"_qs}));

    // Stock now empty: the welcome with a single line break, no code.
    const CouponSendResult empty = EnviaCupomCampanha(u"FIDELIDADE"_qs, u"19995556666"_qs, u"98765432100"_qs);
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.cupom.isEmpty());
    EXPECT_EQ(sentTexts().value(1), kWelcome + u"\r"_qs + kSignature);
}

TEST_F(CouponsTest, StoreListMatchesWholeEntriesAndWinsOverChainWide)
{
    const int chain = campaign(u"FIDELIDADE"_qs, u"rede XXX.XXX.XXX-X"_qs, u"999"_qs);
    // The list ",3,15," contains "5," but not ",5,", so a search without the leading comma would
    // wrongly match store 5.
    const int other = campaign(u"FIDELIDADE"_qs, u"loja 15 XXX.XXX.XXX-X"_qs, u",3,15,"_qs);
    coupon(u"REDE1"_qs, chain);
    coupon(u"L15A"_qs, other);
    // Store 5 is not store 15: the chain-wide campaign is used.
    EXPECT_EQ(EnviaCupomCampanha(u"FIDELIDADE"_qs, u"1"_qs, u"111"_qs).cupom, u"REDE1"_qs);

    const int mine = campaign(u"FIDELIDADE"_qs, u"loja 5 XXX.XXX.XXX-X"_qs, u",3,5,"_qs);
    coupon(u"L5A"_qs, mine);
    // Puts the chain-wide campaign back in stock, so that L5A is chosen because the store's own
    // campaign has precedence and not because nothing else was left.
    coupon(u"REDE2"_qs, chain);
    EXPECT_EQ(EnviaCupomCampanha(u"FIDELIDADE"_qs, u"2"_qs, u"222"_qs).cupom, u"L5A"_qs);
    numLoja = 15;
    EXPECT_EQ(EnviaCupomCampanha(u"FIDELIDADE"_qs, u"3"_qs, u"333"_qs).cupom, u"L15A"_qs);
    EXPECT_EQ(sentTexts(), (QStringList{u"rede REDE1"_qs, u"loja 5 L5A"_qs, u"loja 15 L15A"_qs}));
}

TEST_F(CouponsTest, FailedSendPutsTheCouponBack)
{
    const int id = campaign(u"CELULAR"_qs, u"Cupom XXX.XXX.XXX-X"_qs, u"999"_qs);
    coupon(u"VOLTA1"_qs, id);
    // An answered error is a known failure, unlike a time-out, so the claim is undone: the mark
    // returns to 0 and the CPF to null.
    stub.respond(500, "erro");
    const CouponSendResult result = EnviaCupomCampanha(u"CELULAR"_qs, u"19991112222"_qs, u" "_qs);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_TRUE(result.cupom.isEmpty());
    EXPECT_EQ(couponRow(u"VOLTA1"_qs).value(0), QVariant(0));
    EXPECT_TRUE(couponRow(u"VOLTA1"_qs).value(1).isNull());

    stub.respond(200, "OK");
    // VOLTA1 is the only coupon, so getting it again proves that a returned code can really be
    // claimed anew.
    EXPECT_EQ(EnviaCupomCampanha(u"CELULAR"_qs, u"19991112222"_qs, u" "_qs).cupom, u"VOLTA1"_qs);
}

// After a time-out the gateway may have delivered the code: it stays claimed and never goes to a second
// customer. A refused connection surely delivered nothing: the code goes back.
TEST_F(CouponsTest, ATimeOutKeepsTheCouponClaimedAndARefusedConnectionPutsItBack)
{
    const int id = campaign(u"CELULAR"_qs, u"Cupom XXX.XXX.XXX-X"_qs, u"999"_qs);
    coupon(u"TALVEZ"_qs, id);
    HttpStubReply slow;
    // The reply comes after 2500 ms, later than the time-out set below, so the request has reached
    // the gateway while the sender is still without an answer.
    slow.delayMs = 2500;
    stub.respond(slow);
    qputenv("FAUNORA_SMS_TIMEOUT", "1");
    const CouponSendResult late = EnviaCupomCampanha(u"CELULAR"_qs, u"19991112222"_qs, u"12345678901"_qs);
    // Removed right after the call so that the shortened time-out does not carry over into later
    // sends.
    qunsetenv("FAUNORA_SMS_TIMEOUT");
    EXPECT_FALSE(late.ok);
    EXPECT_TRUE(late.uncertain);
    EXPECT_EQ(couponRow(u"TALVEZ"_qs), (QVariantList{1, u"12345678901"_qs}));
    EXPECT_EQ(unsent(), 0);

    // Added only now, while TALVEZ is still claimed, so the second send has just this code to
    // take.
    coupon(u"RECUSADO"_qs, id);
    urlSMS = closedLoopbackUrl(u"/sms?to=<CELULAR>&msg=<MSG>"_qs);
    const CouponSendResult refused = EnviaCupomCampanha(u"CELULAR"_qs, u"19991113333"_qs, u"98765432100"_qs);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.uncertain);
    EXPECT_EQ(couponRow(u"RECUSADO"_qs).value(0), QVariant(0));
    // The one unsent code is RECUSADO; a count of 2 would mean that TALVEZ had been released as
    // well.
    EXPECT_EQ(unsent(), 1);
}

TEST_F(CouponsTest, ConcurrentClaimsGetDifferentCoupons)
{
    const int id = campaign(u"FIDELIDADE"_qs, u"XXX.XXX.XXX-X"_qs, u"999"_qs);
    constexpr int kPerKiosk = 8;
    // The stock of 16 codes, C00 to C15, equals the 2 x 8 claims exactly, so a code handed out
    // twice leaves fewer than 16 distinct codes and one still unsent.
    for (int i = 0; i < 2 * kPerKiosk; ++i)
        coupon(u"C%1"_qs.arg(i, 2, 10, QLatin1Char('0')), id);

    // Each thread appends only to its own list, so no lock is needed; the lists are read after
    // both joins.
    QStringList handedOut[2];
    auto kiosk = [&](int k) {
        for (int i = 0; i < kPerKiosk; ++i) {
            const CouponSendResult r = EnviaCupomCampanha(u"FIDELIDADE"_qs, u"1999%1"_qs.arg(k), u"CPF%1"_qs.arg(k));
            handedOut[k] << r.cupom;
        }
    };
    std::thread a(kiosk, 0), b(kiosk, 1);
    a.join();
    b.join();

    QSet<QString> distinct;
    for (const QStringList& codes : handedOut)
        for (const QString& code : codes) {
            // An empty code would mean that a kiosk found no stock and sent the fixed greeting
            // instead.
            EXPECT_FALSE(code.isEmpty());
            distinct.insert(code);
        }
    EXPECT_EQ(distinct.size(), 2 * kPerKiosk);
    EXPECT_EQ(unsent(), 0);
    EXPECT_EQ(stub.requestCount(), 2 * kPerKiosk);
}

// The kiosk's welcome (or the pet-ready message) whose code's mark the server takes longer to answer
// than the answer wait (the mark alone is slowed, by a trigger that sleeps past the bound): the mark
// was sent and its answer never came, so the message was not sent, and the mark lands afterwards. The
// kiosk's next try puts that code back before it claims, and the customer's message carries the one
// code marked for the customer: none is left marked sent and never sent.
TEST_F(CouponsTest, ACodeWhoseMarkIsLostGoesBackBeforeTheNextClaimAndTheMessageCarriesTheOneMarked)
{
    const ShortStatementBounds bounds(1, 3);
    const int id = campaign(u"FIDELIDADE"_qs, u"Cupom XXX.XXX.XXX-X"_qs, u"999"_qs);
    for (const char16_t* code : {u"B1", u"B2", u"B3"})
        coupon(QString::fromUtf16(code), id);
    const auto marked = [](const QString& cpf) {
        return rowsProdutos(u"select cupom from faunoradb4.cupons where enviado = 1 and cpf = ? order by cupom"_qs, {cpf});
    };
    // Takes B1 before the trigger exists, so the slowed claim below falls on B2 and the stub has
    // already counted one request.
    ASSERT_EQ(EnviaCupomCampanha(u"FIDELIDADE"_qs, u"19990000001"_qs, u"11111111111"_qs).cupom, u"B1"_qs);

    const auto dropTrigger = [] { execClientes(u"DROP TRIGGER IF EXISTS cupons_marca_lenta"_qs); };
    // Drops the trigger even if an assertion ends the test early; it would otherwise stay on the
    // table, since truncating does not remove triggers. IF EXISTS makes the second drop at the end
    // harmless.
    const auto dropped = qScopeGuard(dropTrigger);
    // Only updates that set the second customer's CPF sleep. The result goes into a variable
    // because a MySQL trigger may not return a result set.
    execClientes(u"CREATE TRIGGER cupons_marca_lenta BEFORE UPDATE ON cupons FOR EACH ROW"
                 " SET @espera = IF(NEW.cpf = '22222222222', SLEEP(5), 0)"_qs);
    try {
        (void)EnviaCupomCampanha(u"FIDELIDADE"_qs, u"19990000002"_qs, u"22222222222"_qs);
        ADD_FAILURE() << "the mark was answered within the bound";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.mayHaveRun()) << e.what();
    }
    // Waits until the late mark is visible in the table, so the next try meets a finished claim
    // and not one still under way.
    EXPECT_TRUE(QTest::qWaitFor([&] { return marked(u"22222222222"_qs) == QStringList{u"B2"_qs}; }, 5000))
        << "the mark sent never landed";
    // The retry marks a code for the same CPF, so with the trigger in place it would sleep past
    // the bound again.
    dropTrigger();
    EXPECT_EQ(stub.requestCount(), 1);

    const CouponSendResult again = EnviaCupomCampanha(u"FIDELIDADE"_qs, u"19990000002"_qs, u"22222222222"_qs);
    ASSERT_TRUE(again.ok) << again.reason.toStdString();
    // Does not fix which code is used, only that exactly one is marked for this customer and that
    // it is the one returned.
    EXPECT_EQ(marked(u"22222222222"_qs), QStringList{again.cupom});
    EXPECT_EQ(sentTexts().value(1), u"Cupom "_qs + again.cupom);
    // Of three codes, one went to each customer, so one is left; 0 would mean that the lost claim
    // was never put back.
    EXPECT_EQ(rowsProdutos(u"select count(*) from faunoradb4.cupons where enviado = 0"_qs), QStringList{u"1"_qs});
}

} // namespace
