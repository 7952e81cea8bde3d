// Text messages through the gateway template: percent-encoding, placeholder filling and the send
// against a recording HTTP peer on loopback.
#include "core/ProcessContext.h"
#include "core/messaging/TextMessages.h"
#include "platform/Clock.h"
#include "support/HttpStub.h"
#include "support/SmtpPeer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace faunora;
using faunora::test::HttpStub;

namespace {

TEST(URLEncode, WindowsBytesAndSpaces)
{
    // Each character becomes one Windows-1252 byte, written as %XX unless it is a letter, a digit
    // or one of "-._~". So "á" gives %E1 and "€" gives %80. The plus flag changes only how a space
    // is written.
    const struct {
        QString in;
        bool plus;
        QString out;
    } cases[] = {
        {u"Olá 50% off"_qs, false, u"Ol%E1%2050%25%20off"_qs},
        {u"Olá 50% off"_qs, true, u"Ol%E1+50%25+off"_qs},
        {u"€"_qs, false, u"%80"_qs},
        {u"a\rb\nc"_qs, false, u"a%0Db%0Ac"_qs},
        {u"-._~azAZ09"_qs, false, u"-._~azAZ09"_qs},
        {u"ração"_qs, false, u"ra%E7%E3o"_qs},
        {u"&=?#+/<>"_qs, false, u"%26%3D%3F%23%2B%2F%3C%3E"_qs},
        {u"日"_qs, false, u"%3F"_qs}, // outside the code page: "?"
        {QString(), false, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(URLEncode(c.in, c.plus), c.out) << c.in.toStdString();
}

TEST(SmsTemplate, PlaceholdersFilledEveryTimeInOrder)
{
    // Day, month, hour and minute all have one digit here, which shows that the template gets them
    // without leading zeros: 5/3/2026 and 9:7. The second gateway pads its own values to two
    // digits.
    const QDateTime moment(QDate(2026, 3, 5), QTime(9, 7));
    EXPECT_EQ(fillSmsTemplate(u"http://gw/s?to=<CELULAR>&m=<MSG>&d=<DIA>/<MES>/<ANO>&t=<HORA>:<MINUTO>&again=<CELULAR>"_qs,
                              u"11987654321"_qs, u"Oi, tudo bem?"_qs, moment),
              u"http://gw/s?to=11987654321&m=Oi%2C%20tudo%20bem%3F&d=5/3/2026&t=9:7&again=11987654321"_qs);
    // A template without date placeholders is the same whatever the moment.
    EXPECT_EQ(fillSmsTemplate(u"http://gw/s?m=<MSG>"_qs, u"1"_qs, u"x"_qs, moment),
              fillSmsTemplate(u"http://gw/s?m=<MSG>"_qs, u"1"_qs, u"x"_qs, moment.addDays(40)));
    // Case must match exactly; an empty message fills nothing.
    EXPECT_EQ(fillSmsTemplate(u"<msg>|<MSG>|"_qs, u"1"_qs, QString(), moment), u"<msg>||"_qs);
}

TEST(SmsTemplate, NumberCannotAddQueryKeysOrPlaceholders)
{
    const QDateTime moment(QDate(2026, 3, 5), QTime(9, 7));
    // The number itself contains "<MSG>". Its angle brackets are encoded as %3C and %3E, so the
    // message is not filled in there, and "&admin=1" stays part of the number.
    EXPECT_EQ(fillSmsTemplate(u"http://gw/s?to=<CELULAR>&m=<MSG>"_qs, u"119&admin=1<MSG>"_qs, u"x"_qs, moment),
              u"http://gw/s?to=119%26admin%3D1%3CMSG%3E&m=x"_qs);
}

TEST(SmsTemplate, SendMoment)
{
    const QDateTime now(QDate(2026, 6, 12), QTime(14, 30, 20));
    // "At once" and anything not later than now take the present moment.
    EXPECT_EQ(smsSendMoment(QDate(2001, 1, 1), u"00:00"_qs, now), now);
    // 14:29 is already past at 14:30:20, so the result is now itself, with its seconds, and not
    // the requested minute.
    EXPECT_EQ(smsSendMoment(QDate(2026, 6, 12), u"14:29"_qs, now), now);
    // One minute ahead, and a smaller day number of a later month, are scheduled.
    EXPECT_EQ(smsSendMoment(QDate(2026, 6, 12), u"14:31"_qs, now), QDateTime(QDate(2026, 6, 12), QTime(14, 31)));
    EXPECT_EQ(smsSendMoment(QDate(2026, 7, 3), u"08:05:00"_qs, now), QDateTime(QDate(2026, 7, 3), QTime(8, 5)));
    // A time that cannot be read gives an invalid moment, not the present one, so a caller can
    // tell it from sending at once.
    EXPECT_FALSE(smsSendMoment(QDate(2026, 7, 3), u"amanhã"_qs, now).isValid());
}

TEST(ServiceRequests, TimeOutSettingIsBounded)
{
    // The setting is in seconds and the result in milliseconds, so "5" gives 5000. Unset, zero and
    // non-numeric values fall back to 30000, and 5000000 seconds is capped at 3600000 ms, one
    // hour. A null value means the variable is unset.
    const struct {
        const char* value;
        int totalMs;
    } cases[] = {{nullptr, 30000}, {"5", 5000}, {"0", 30000}, {"abc", 30000}, {"5000000", 3600000}};
    for (const auto& c : cases) {
        if (c.value)
            qputenv("FAUNORA_SMS_TIMEOUT", c.value);
        else
            qunsetenv("FAUNORA_SMS_TIMEOUT");
        // The name is passed without the FAUNORA_ prefix that the environment variable carries.
        const HttpOptions options = serviceRequestOptions(u"SMS_TIMEOUT"_qs);
        EXPECT_EQ(options.totalTimeoutMs, c.totalMs) << (c.value ? c.value : "unset");
        // The time allowed for connecting must stay within the total, even when the setting
        // shortens the total to 5 seconds.
        EXPECT_LE(options.connectTimeoutMs, options.totalTimeoutMs);
    }
    qunsetenv("FAUNORA_SMS_TIMEOUT");
}

class EnviaSMSTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessContext();
        // The clock stands 30 seconds before the end of January. An immediate message is thus
        // stamped 31-1-2026 at 23h59, while one for midnight on 1 February still lies ahead and
        // counts as scheduled.
        setClockForTests(QDateTime(QDate(2026, 1, 31), QTime(23, 59, 30)));
        urlSMS = stub.url(u"/send?to=<CELULAR>&msg=<MSG>&when=<DIA>-<MES>-<ANO>+<HORA>h<MINUTO>"_qs);
    }
    void TearDown() override
    {
        // The fixed time must not carry over into tests that need the real clock.
        resetClockForTests();
        resetProcessContext();
    }
    HttpStub stub;
};

TEST_F(EnviaSMSTest, SendsNowOrScheduledAcrossTheMonthBoundary)
{
    ASSERT_TRUE(EnviaSMS(u"11987654321"_qs, u"Olá 50% off"_qs, envioImediato(), u"00:00"_qs, u"1"_qs, true).ok);
    ASSERT_TRUE(EnviaSMS(u"11987654321"_qs, u"Olá 50% off"_qs, QDate(2026, 2, 1), u"00:00"_qs).ok);
    const auto requests = stub.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, "GET");
    // The plus in the template comes through unchanged, since only the values filled into
    // placeholders are encoded.
    EXPECT_EQ(requests[0].target, "/send?to=11987654321&msg=Ol%E1%2050%25%20off&when=31-1-2026+23h59");
    // Whole dates must be compared. By day number alone, 1 would look earlier than 31 and this
    // message would be stamped with the present moment.
    EXPECT_EQ(requests[1].target, "/send?to=11987654321&msg=Ol%E1%2050%25%20off&when=1-2-2026+0h0");
}

TEST_F(EnviaSMSTest, SameTextToTwoNumbersIsNotEncodedTwice)
{
    // The same string serves both sends, so the first must leave it as it was. Encoding it a
    // second time would turn %20 into %2520.
    const QString text = u"Seu pet está pronto!\rFaunora"_qs;
    ASSERT_TRUE(EnviaSMS(u"1111"_qs, text, envioImediato(), u"00:00"_qs).ok);
    ASSERT_TRUE(EnviaSMS(u"2222"_qs, text, envioImediato(), u"00:00"_qs).ok);
    const auto requests = stub.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(text, u"Seu pet está pronto!\rFaunora"_qs);
    for (const auto& r : requests)
        EXPECT_TRUE(r.target.contains("msg=Seu%20pet%20est%E1%20pronto%21%0DFaunora&")) << r.target.toStdString();
}

TEST_F(EnviaSMSTest, ErrorStatusIsAFailure)
{
    stub.respond(500, "erro interno");
    const SendResult result = EnviaSMS(u"1111"_qs, u"oi"_qs, envioImediato(), u"00:00"_qs);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, u"Falha no envio do SMS: o servidor de mensagens recusou o pedido (código 500)"_qs);
    // One recorded request shows that an error status is not followed by a retry.
    EXPECT_EQ(stub.requestCount(), 1);
}

TEST_F(EnviaSMSTest, RefusedUnreachableOrSilentGatewayIsAFailure)
{
    // Staff read a short cause in Portuguese; libcurl's own text goes to the run log only.
    urlSMS = u"http://127.0.0.1:%1/send?to=<CELULAR>"_qs.arg(test::closedLoopbackPort());
    const SendResult refused = EnviaSMS(u"1111"_qs, u"oi"_qs, envioImediato(), u"00:00"_qs);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.reason, u"Falha no envio do SMS: o servidor de mensagens não respondeu"_qs);

    // A peer that drops the connection without answering.
    urlSMS = stub.url(u"/send?to=<CELULAR>"_qs);
    test::HttpStubReply drop;
    drop.closeWithoutAnswer = true;
    stub.respond(drop);
    EXPECT_FALSE(EnviaSMS(u"1111"_qs, u"oi"_qs, envioImediato(), u"00:00"_qs).ok);

    // A peer slower than the time-out.
    qputenv("FAUNORA_SMS_TIMEOUT", "1");
    test::HttpStubReply slow;
    slow.delayMs = 3000;
    stub.respond(slow);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(EnviaSMS(u"1111"_qs, u"oi"_qs, envioImediato(), u"00:00"_qs).reason, u"Falha no envio do SMS: tempo esgotado"_qs);
    EXPECT_LT(timer.elapsed(), 2500);
    // TearDown does not unset this variable, so it is removed here to keep the short limit out of
    // later tests.
    qunsetenv("FAUNORA_SMS_TIMEOUT");
}

TEST_F(EnviaSMSTest, NoTemplateOrUnreadableTimeSendsNothing)
{
    // The date lies after the fixed clock, so the unreadable time is the only thing wrong with
    // this call.
    const SendResult badTime = EnviaSMS(u"1111"_qs, u"oi"_qs, QDate(2026, 3, 1), u"25:99"_qs);
    EXPECT_FALSE(badTime.ok);
    // An empty QVariant stands for a missing template.
    urlSMS = QVariant();
    const SendResult noTemplate = EnviaSMS(u"1111"_qs, u"oi"_qs, envioImediato(), u"00:00"_qs);
    EXPECT_FALSE(noTemplate.ok);
    EXPECT_FALSE(noTemplate.reason.isEmpty());
    // The count covers both calls: neither the unreadable time nor the missing template may reach
    // the gateway.
    EXPECT_EQ(stub.requestCount(), 0);
}

} // namespace
