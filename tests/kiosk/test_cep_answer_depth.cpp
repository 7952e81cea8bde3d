// The postal-code service's answer nested past the XML depth limit, or past what an answer may hold:
// nothing of it is read, the look-up comes back at once, and the run log says why.
#include "kiosk/AddressLookups.h"
#include "fuzz/repeats/CepRepeats.h"
#include "platform/XmlDepth.h"
#include "support/HttpStub.h"
#include "support/ProgramFolder.h"
#include "support/ReadBudget.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

using namespace faunora;
using namespace faunora::test;

namespace {

QByteArray answer(const QByteArray& street)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xmlcep><cep>01001-000</cep><logradouro>" + street
        + "</logradouro><bairro>Se</bairro><localidade>SAO PAULO</localidade><uf>SP</uf><ibge>3550308</ibge></xmlcep>";
}

QByteArray nested(int depth) { return QByteArray("<a>").repeated(depth) + "Praca" + QByteArray("</a>").repeated(depth); }

TEST(CepAnswerDepth, AnAnswerNestedTooDeepGivesNothingAndIsLogged)
{
    HttpStub cep;
    QTemporaryDir dir;
    const QString log = dir.filePath("run.log");
    qputenv("FAUNORA_CEP_URL", cep.url(QString()).toLatin1());
    qputenv("FAUNORA_RUN_LOG", log.toUtf8());

    // xmlcep and logradouro stand two deep.
    cep.respond(200, answer(nested(kXmlDepthLimit - 2)), "application/xml");
    EXPECT_TRUE(consultaCep("01001000").completa()) << "at the limit the answer is read";

    cep.respond(200, answer(nested(30000)), "application/xml");
    QElapsedTimer clock;
    clock.start();
    const RespostaCep deep = consultaCep("01001000");
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(deep.valores.isEmpty());
    EXPECT_FALSE(deep.erro);
    EXPECT_TRUE(lerRespostaCep(answer(nested(kXmlDepthLimit - 1))).valores.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(fileContents(log)).contains(
        QString::fromUtf8("Consulta do CEP 01001000: a resposta do serviço de CEP tem elementos aninhados demais")));

    qunsetenv("FAUNORA_CEP_URL");
    qunsetenv("FAUNORA_RUN_LOG");
}

// Every answer the service's 256 KiB may hold, each element the reader reads repeated or long, and
// the shapes every XML reader meets: refused (nothing read; every repeat passes the answer's budget)
// or read within it, in bounded time and memory.
TEST(CepAnswerDepth, EveryElementRepeatedOrLongIsRefusedOrReadWithinTheBudget)
{
    for (const repeats::XmlRepeat& r : repeats::cepRepeats(256 * 1024)) {
        RespostaCep resposta;
        const ReadCost cost = measureRead([&] { resposta = lerRespostaCep(r.xml); });
        const bool refused = resposta.valores.isEmpty() && !resposta.erro;
        EXPECT_TRUE(refused || !r.repeated) << r.what.toStdString();
        EXPECT_LT(cost.seconds, 2) << r.what.toStdString();
        EXPECT_LT(cost.peakGrowthMiB, 50 + kSanitizerQuarantineMiB) << r.what.toStdString();
        std::printf("%s (%lld kB): %s, %.2f s, %lld MiB\n", qPrintable(r.what), static_cast<long long>(r.xml.size() / 1024),
                    refused ? "refused" : "read", cost.seconds, static_cast<long long>(cost.peakGrowthMiB));
    }
}

// Through the service, each answer that gives nothing is logged for what it is: one whose elements'
// prefix is looked up through 63 levels of 63 namespace declarations, one of too many elements, one
// past the 256 KiB an answer may take, and one that comes after the time-out. The guard's refusals
// come back at once.
TEST(CepAnswerDepth, EachAnswerRefusedGivesNothingAndIsLoggedForWhatItIs)
{
    HttpStub cep;
    QTemporaryDir dir;
    const QString log = dir.filePath("run.log");
    qputenv("FAUNORA_CEP_URL", cep.url(QString()).toLatin1());
    qputenv("FAUNORA_RUN_LOG", log.toUtf8());
    qputenv("FAUNORA_CEP_TIMEOUT", "1");

    const repeats::NamespaceNesting nesting = repeats::namespacesInScope(63, 63);
    const QByteArray unit = repeats::prefixedElement();
    const QByteArray namespaces = "<xmlcep>" + nesting.head
        + unit.repeated((250 * 1024 - nesting.head.size() - nesting.tail.size()) / unit.size()) + nesting.tail
        + "<cep>01001-000</cep></xmlcep>";
    const QByteArray elements = "<xmlcep>" + QByteArray("<a/>").repeated(60000) + "<cep>01001-000</cep></xmlcep>";
    const QByteArray large = answer(QByteArray(256 * 1024, 'x'));
    const struct {
        const char* what;
        HttpStubReply reply;
        const char* logged;
    } cases[] = {
        {"namespaces", {200, namespaces, "application/xml"},
         "a resposta do serviço de CEP tem mais de 64 declarações de espaço de nomes de uma vez e não foi lida"},
        {"elements", {200, elements, "application/xml"}, "a resposta do serviço de CEP tem mais de 10.000 elementos e não foi lida"},
        {"past 256 KiB", {200, large, "application/xml"}, "a resposta do serviço de CEP é grande demais"},
        {"late", {200, answer("Praca da Se"), "application/xml", 2500}, "tempo esgotado"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QFile::resize(log, 0) || !QFile::exists(log)) << c.what;
        cep.respond(c.reply);
        QElapsedTimer clock;
        clock.start();
        const RespostaCep resposta = consultaCep("01001000");
        EXPECT_LT(clock.elapsed(), c.reply.delayMs + 1000) << c.what;
        EXPECT_TRUE(resposta.valores.isEmpty()) << c.what;
        const QString logged = QString::fromUtf8(fileContents(log));
        EXPECT_EQ(logged.count(QString::fromUtf8("Consulta do CEP 01001000: ") + QString::fromUtf8(c.logged)), 1)
            << c.what << ": " << logged.toStdString();
    }

    cep.respond(200, answer("Praca da Se"), "application/xml");
    EXPECT_TRUE(consultaCep("01001000").completa());

    qunsetenv("FAUNORA_CEP_URL");
    qunsetenv("FAUNORA_RUN_LOG");
    qunsetenv("FAUNORA_CEP_TIMEOUT");
}

} // namespace
