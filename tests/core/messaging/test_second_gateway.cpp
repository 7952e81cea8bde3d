// The second text-message gateway: request addresses with and without a schedule, every answer
// code, and a gateway that refuses or fails.
#include "core/ProcessContext.h"
#include "core/messaging/SecondGateway.h"
#include "support/HttpStub.h"
#include "support/ScriptedUi.h"
#include "support/SmtpPeer.h"

#include <gtest/gtest.h>

using namespace faunora;
using faunora::test::HttpStub;
using faunora::test::ScriptedUi;

namespace {

// Each test gets its own stub, and the host setting carries that stub's port. User and password
// are unset first, so a request shows the default account unless the test sets another.
class SecondGatewayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("FAUNORA_SMS2_HOST", QStringLiteral("127.0.0.1:%1").arg(stub.port()).toLatin1());
        qunsetenv("FAUNORA_SMS2_USER");
        qunsetenv("FAUNORA_SMS2_PASSWORD");
    }
    void TearDown() override { qunsetenv("FAUNORA_SMS2_HOST"); }

    // Gives the target only when exactly one request was recorded. Otherwise it returns text such
    // as "<2 requests>", so a failed comparison shows the count. A test that sends again must call
    // clearRequests first.
    QByteArray onlyTarget()
    {
        const auto requests = stub.requests();
        return requests.size() == 1 ? requests[0].target : QByteArray("<" + QByteArray::number(requests.size()) + " requests>");
    }
    HttpStub stub;
};

TEST_F(SecondGatewayTest, AddressAtOnceAndScheduled)
{
    stub.respond(200, "6123");
    // 1 January 2001 stands for sending at once: the expected address has no day, month, year or
    // hour keys, although a time of 10:00 is passed.
    ASSERT_TRUE(EnviaSMSAgendado(u"19998765432"_qs, u"Vacina do Rex amanhã"_qs, QDate(2001, 1, 1), u"10:00"_qs).ok);
    // The "ã" goes out as the single Windows-1252 byte E3. UTF-8 would give %C3%A3 here.
    EXPECT_EQ(onlyTarget(), "/api/simpleSend.ft?user=faunora&password=19573602&destinatario=19998765432"
                            "&msg=Vacina%20do%20Rex%20amanh%E3");
    EXPECT_EQ(stub.requests()[0].header("User-Agent"), "Faunora");

    stub.clearRequests();
    stub.respond(200, "5999");
    ASSERT_TRUE(EnviaSMSAgendado(u"19998765432"_qs, u"Retorno"_qs, QDate(2026, 3, 9), u"10:00"_qs).ok);
    EXPECT_TRUE(onlyTarget().endsWith("&msg=Retorno&day=09&month=03&year=2026&formHour=10&formMinute=00"))
        << onlyTarget().toStdString();

    // A past date is a schedule like any other; hour and minute keep two digits.
    stub.clearRequests();
    // The stub keeps its last reply until respond is called again, so this send is answered with
    // 5999 too.
    ASSERT_TRUE(EnviaSMSAgendado(u"1"_qs, u"x"_qs, QDate(2020, 12, 1), u"08:05"_qs).ok);
    EXPECT_TRUE(onlyTarget().endsWith("&day=01&month=12&year=2020&formHour=08&formMinute=05"));
}

TEST_F(SecondGatewayTest, AccountFromSettingsAndEveryValueEncoded)
{
    qputenv("FAUNORA_SMS2_USER", "outra conta");
    qputenv("FAUNORA_SMS2_PASSWORD", "p&w=1");
    stub.respond(200, "6");
    // Encoding turns "&" into %26 and "=" into %3D, so a value cannot start a new query key. The
    // "+" must become %2B, because a bare plus in a query is commonly read as a space.
    ASSERT_TRUE(EnviaSMSAgendado(u"119&user=x"_qs, u"a+b"_qs, QDate(2001, 1, 1), u"00:00"_qs).ok);
    EXPECT_EQ(onlyTarget(), "/api/simpleSend.ft?user=outra%20conta&password=p%26w%3D1"
                            "&destinatario=119%26user%3Dx&msg=a%2Bb");
    qunsetenv("FAUNORA_SMS2_USER");
    qunsetenv("FAUNORA_SMS2_PASSWORD");
}

TEST_F(SecondGatewayTest, EveryAnswerCode)
{
    // The leading character decides the outcome: 5 and 6 succeed, 1 to 4 fail with a named cause,
    // and the other answers fail without a box. On success the box repeats the whole answer after
    // "ID", so "6-XYZ" ends as "ID6-XYZ".
    const struct {
        QByteArray answer;
        bool ok;
        QString box; // empty: no box
    } cases[] = {
        {"1", false, u"SMS - Login Invalido"_qs},
        {"2", false, u"SMS - Sem Creditos"_qs},
        {"3", false, u"SMS - Numero Celular Invalido"_qs},
        {"4", false, u"SMS - Mensagem Invalida"_qs},
        {"5-ABC123", true, u"SMS - Mensagem Agendada com Sucesso\rID5-ABC123"_qs},
        {"6-XYZ", true, u"SMS - Mensagem Enviada com Sucesso\rID6-XYZ"_qs},
        {"7", false, QString()},
        {"A", false, QString()},
        {"", false, QString()},
    };
    for (const auto& c : cases) {
        stub.respond(200, c.answer);
        ScriptedUi ui;
        const SendResult shown = EnviaSMSAgendado(u"1"_qs, u"x"_qs, QDate(2026, 3, 9), u"10:00"_qs, u"1"_qs, false);
        EXPECT_EQ(shown.ok, c.ok) << c.answer.toStdString();
        EXPECT_EQ(shown.reply, QString::fromLatin1(c.answer));
        if (c.box.isEmpty()) {
            EXPECT_TRUE(ui.msgBoxes().isEmpty()) << c.answer.toStdString();
        } else {
            ASSERT_EQ(ui.msgBoxes().size(), 1) << c.answer.toStdString();
            EXPECT_EQ(ui.msgBoxes()[0].prompt, c.box);
            EXPECT_EQ(ui.msgBoxes()[0].buttons, int(vbOKOnly));
            // A refusal with a known code gives the caller the same text as the box. For codes
            // without a box the reason is left unchecked.
            if (!c.ok) {
                EXPECT_EQ(shown.reason, c.box);
            }
        }

        ScriptedUi quiet;
        // The last argument set to true suppresses the box but must leave the result unchanged.
        EXPECT_EQ(EnviaSMSAgendado(u"1"_qs, u"x"_qs, QDate(2026, 3, 9), u"10:00"_qs, u"1"_qs, true).ok, c.ok);
        EXPECT_TRUE(quiet.msgBoxes().isEmpty());
    }
}

TEST_F(SecondGatewayTest, LongAnswerReadWhole)
{
    // The answer is 1 + 5000 + 3 = 5004 bytes long. The size check catches a cut reply, and the
    // closing "END" catches a cut box text.
    const QByteArray answer = "5" + QByteArray(5000, 'x') + "END";
    stub.respond(200, answer);
    ScriptedUi ui;
    const SendResult result = EnviaSMSAgendado(u"1"_qs, u"x"_qs, QDate(2026, 3, 9), u"10:00"_qs, u"1"_qs, false);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.reply.size(), answer.size());
    ASSERT_EQ(ui.msgBoxes().size(), 1);
    EXPECT_TRUE(ui.msgBoxes()[0].prompt.endsWith(u"END"_qs));
}

TEST_F(SecondGatewayTest, ErrorStatusAndUnreachableGatewayAreFailuresWithoutBox)
{
    ScriptedUi ui;
    // The body starts with 6, which would mean success under status 200. The HTTP status must
    // therefore be judged before the answer code.
    stub.respond(503, "6 fora do ar");
    const SendResult refused = EnviaSMSAgendado(u"1"_qs, u"x"_qs, QDate(2001, 1, 1), u"00:00"_qs, u"1"_qs, false);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.reason.contains(u"503"_qs));

    qputenv("FAUNORA_SMS2_HOST", QStringLiteral("127.0.0.1:%1").arg(test::closedLoopbackPort()).toLatin1());
    const SendResult unreachable = EnviaSMSAgendado(u"1"_qs, u"x"_qs, QDate(2001, 1, 1), u"00:00"_qs, u"1"_qs, false);
    EXPECT_FALSE(unreachable.ok);
    EXPECT_FALSE(unreachable.reason.isEmpty());
    EXPECT_FALSE(unreachable.reason.contains(u"19573602"_qs)); // the account never shows
    // Both sends ran under the same ScriptedUi, so this one check covers the refused and the
    // unreachable gateway.
    EXPECT_TRUE(ui.msgBoxes().isEmpty());
}

} // namespace
