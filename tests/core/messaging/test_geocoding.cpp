// Geocoding answers read into the eleven entries, the request sent to the service, and distances.
#include "core/messaging/Geocoding.h"
#include "core/ProcessContext.h"
#include "fuzz/repeats/GeocodeRepeats.h"
#include "support/HttpStub.h"
#include "support/ReadBudget.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <tuple>

using namespace faunora;
using faunora::test::HttpStub;
using faunora::test::HttpStubReply;

namespace {

QByteArray component(const char* longName, const char* shortName, std::initializer_list<const char*> types)
{
    QByteArray xml = QByteArray("  <address_component>\n   <long_name>") + longName + "</long_name>\n   <short_name>"
        + shortName + "</short_name>\n";
    for (const char* type : types)
        xml += QByteArray("   <type>") + type + "</type>\n";
    return xml + "  </address_component>\n";
}

const QByteArray kGeometry = "  <geometry>\n   <location>\n    <lat>-22.9056391</lat>\n    <lng>-47.0608810</lng>\n"
                             "   </location>\n   <location_type>ROOFTOP</location_type>\n  </geometry>\n";

QByteArray answer(const QByteArray& results)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse>\n <status>OK</status>\n" + results
        + "</GeocodeResponse>\n";
}

QByteArray result(const QByteArray& firstChildren, const QByteArray& components, const QByteArray& tail = kGeometry)
{
    return " <result>\n" + firstChildren + components + tail + "  <place_id>ChIJabc</place_id>\n </result>\n";
}

const QByteArray kFullComponents = component("123", "123", {"street_number"})
    + component("Rua Barão de Jaguara", "R. Barão de Jaguara", {"route"})
    + component("Centro", "Centro", {"political", "sublocality", "sublocality_level_1"})
    + component("Campinas", "Campinas", {"administrative_area_level_2", "political"})
    + component("São Paulo", "SP", {"administrative_area_level_1", "political"})
    + component("Brasil", "BR", {"country", "political"})
    + component("13015-001", "13015-001", {"postal_code"});

const QByteArray kFull = answer(result(
    "  <type>street_address</type>\n  <formatted_address>R. Barão de Jaguara, 123 - Centro, Campinas - SP, "
    "13015-001, Brasil</formatted_address>\n",
    kFullComponents));

TEST(GeocodeAnswer, FullResultUsesSublocalityAsCity)
{
    const GeocodeEntries e = parseGeocodeAnswer(kFull);
    EXPECT_EQ(e[0], u"TRUE"_qs);
    EXPECT_EQ(e[1], u"Rua Barão de Jaguara"_qs);
    EXPECT_EQ(e[2], u"123"_qs);
    EXPECT_EQ(e[3], QString()); // no neighbourhood component
    EXPECT_EQ(e[4], u"Centro"_qs); // "sublocality" matches "*locality*"; the level-2 area is not used
    EXPECT_EQ(e[5], u"São Paulo"_qs);
    EXPECT_EQ(e[6], u"Brasil"_qs);
    EXPECT_EQ(e[7], u"13015-001"_qs);
    EXPECT_EQ(e[8], u"R. Barão de Jaguara, 123 - Centro, Campinas - SP, 13015-001, Brasil"_qs);
    EXPECT_EQ(e[9], u"-22.9056391"_qs);
    EXPECT_EQ(e[10], u"-47.0608810"_qs);
}

TEST(GeocodeAnswer, NoLocalityFallsBackToLevelTwoArea)
{
    const QByteArray xml = answer(result("  <type>route</type>\n  <formatted_address>Rod. X, SP</formatted_address>\n",
                                         component("Rodovia X", "Rod. X", {"route"})
                                             + component("Valinhos", "Valinhos", {"administrative_area_level_2", "political"})
                                             + component("São Paulo", "SP", {"administrative_area_level_1", "political"})
                                             + component("Brasil", "BR", {"country", "political"})));
    const GeocodeEntries e = parseGeocodeAnswer(xml);
    EXPECT_EQ(e[0], u"TRUE"_qs);
    EXPECT_EQ(e[4], u"Valinhos"_qs);
    EXPECT_EQ(e[9], u"-22.9056391"_qs);
}

TEST(GeocodeAnswer, AreaOnlyAnswerReportsPolitical)
{
    const QByteArray xml = answer(result("  <type>locality</type>\n  <type>political</type>\n"
                                         "  <formatted_address>Campinas - SP, Brasil</formatted_address>\n",
                                         component("Campinas", "Campinas", {"locality", "political"})));
    const GeocodeEntries e = parseGeocodeAnswer(xml);
    EXPECT_EQ(e[8], u"political"_qs);
    EXPECT_EQ(e[0], u"TRUE"_qs); // locality and geometry give 11 points
}

TEST(GeocodeAnswer, WalkGoesOnToTheCoordinatesAfterEightPatterns)
{
    // Eight address patterns match before the geometry: the walk still reads the coordinates.
    const QByteArray xml = answer(result(
        "  <type>street_address</type>\n  <formatted_address>R. Barão de Jaguara, 123</formatted_address>\n",
        kFullComponents + component("Centro", "Centro", {"neighborhood", "political"})));
    const GeocodeEntries e = parseGeocodeAnswer(xml);
    EXPECT_EQ(e[kGeoStatus], u"TRUE"_qs);
    EXPECT_EQ(e[kGeoNeighbourhood], u"Centro"_qs);
    EXPECT_EQ(e[kGeoLatitude], u"-22.9056391"_qs);
    EXPECT_EQ(e[kGeoLongitude], u"-47.0608810"_qs);

    // A child that matches a pattern but lacks the part it reads ends the walk there: a formatted
    // address that looks like coordinates has no location inside it.
    const QByteArray odd = answer(result("  <type>x</type>\n  <formatted_address>-22.90, -47.06</formatted_address>\n",
                                         kFullComponents));
    const GeocodeEntries o = parseGeocodeAnswer(odd);
    EXPECT_EQ(o[kGeoStatus], u"FALSE"_qs);
    EXPECT_TRUE(o[kGeoLatitude].isEmpty());
    EXPECT_TRUE(o[kGeoStreet].isEmpty());
}

TEST(GeocodeAnswer, SecondAnswerReadOverTheFirstKeepsWhatItLacks)
{
    GeocodeEntries e = parseGeocodeAnswer(kFull);
    // An area without coordinates: its own parts replace, the street and coordinates stay.
    readGeocodeAnswer(answer(result("  <type>locality</type>\n  <type>political</type>\n",
                                    component("Jundiaí", "Jundiaí", {"locality", "political"})
                                        + component("São Paulo", "SP", {"administrative_area_level_1", "political"})
                                        + component("Brasil", "BR", {"country", "political"})
                                        + component("13201-000", "13201-000", {"postal_code"}),
                                    QByteArray())),
                      e);
    EXPECT_EQ(e[kGeoStatus], u"FALSE"_qs); // four points
    EXPECT_EQ(e[kGeoCity], u"Jundiaí"_qs);
    EXPECT_EQ(e[kGeoPostalCode], u"13201-000"_qs);
    EXPECT_EQ(e[kGeoFormatted], u"political"_qs);
    EXPECT_EQ(e[kGeoStreet], u"Rua Barão de Jaguara"_qs);
    EXPECT_EQ(e[kGeoLatitude], u"-22.9056391"_qs);
    // An answer without a result writes only the status.
    readGeocodeAnswer("<GeocodeResponse><status>ZERO_RESULTS</status></GeocodeResponse>", e);
    EXPECT_EQ(e[kGeoStatus], u"FALSE"_qs);
    EXPECT_EQ(e[kGeoLongitude], u"-47.0608810"_qs);
}

TEST(GeocodeAnswer, UnusableAnswersGiveFalseAndNothingElse)
{
    const QByteArray twoResults
        = answer(result("  <type>route</type>\n  <formatted_address>A</formatted_address>\n", kFullComponents)
                 + result("  <type>route</type>\n  <formatted_address>B</formatted_address>\n", kFullComponents));
    const QByteArray few = answer(result("  <type>x</type>\n  <formatted_address>Y</formatted_address>\n",
                                         component("Brasil", "BR", {"country", "political"}), QByteArray()));
    const QByteArray withEntity = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                                  "<GeocodeResponse><result><type>a</type><formatted_address>&x;</formatted_address>"
                                  "</result></GeocodeResponse>";
    for (const QByteArray& xml : {twoResults, QByteArray("<html>erro</html"), QByteArray("not xml at all"),
                                  QByteArray(), answer(QByteArray()), withEntity}) {
        const GeocodeEntries e = parseGeocodeAnswer(xml);
        EXPECT_EQ(e[0], u"FALSE"_qs) << xml.left(60).toStdString();
        for (int i = 1; i <= 10; ++i)
            EXPECT_TRUE(e[i].isEmpty()) << i << " " << xml.left(60).toStdString();
    }
    // Too few points: FALSE, but what was read stays.
    const GeocodeEntries e = parseGeocodeAnswer(few);
    EXPECT_EQ(e[0], u"FALSE"_qs);
    EXPECT_EQ(e[6], u"Brasil"_qs);
}

class GeocodingServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessContext();
        apiGoogleKey = u"chave&123"_qs;
        qputenv("FAUNORA_GEOCODING_URL", stub.url(QString()).toLatin1());
    }
    void TearDown() override
    {
        qunsetenv("FAUNORA_GEOCODING_URL");
        resetProcessContext();
    }
    HttpStub stub;
};

TEST_F(GeocodingServiceTest, RequestAndBuscaLatLong)
{
    stub.respond(200, kFull, "application/xml; charset=UTF-8");
    const LatLong position = BuscaLatLong(u"Rua Barão de Jaguara, 123"_qs, u"São Paulo"_qs, u"SP"_qs, QString());
    EXPECT_TRUE(position.ok);
    EXPECT_TRUE(position.found());
    EXPECT_EQ(position.latitude, u"-22.9056391"_qs);
    EXPECT_EQ(position.longitude, u"-47.0608810"_qs);
    const auto requests = stub.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].target, "/maps/api/geocode/xml?address=Rua%20Barao%20de%20Jaguara%2C%20123%2C%20Sao%20Paulo"
                                  "%2C%20Brasil&sensor=false&key=chave%26123");
}

TEST_F(GeocodingServiceTest, NotFoundAndServiceFailures)
{
    stub.respond(200, "<GeocodeResponse><status>ZERO_RESULTS</status></GeocodeResponse>");
    LatLong position = BuscaLatLong(u"Rua Inexistente"_qs, u"Lugar"_qs, u"SP"_qs, u"13000000"_qs);
    EXPECT_TRUE(position.ok);
    EXPECT_FALSE(position.found());
    EXPECT_EQ(position.latitude, u"0"_qs);
    EXPECT_EQ(position.longitude, u"0"_qs);

    stub.respond(500, kFull);
    const GeocodeResult failed = Geocodifica(u"Rua X"_qs);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_EQ(failed.entries[0], u"FALSE"_qs);
    EXPECT_TRUE(failed.entries[9].isEmpty());
}

// An answer nested 80,000 deep (0.6 MB) froze the customer map's window for a minute and more inside
// the document parser, after the request's own time-out: it is refused before any document is built,
// said as the service's failure (the map stops with it, the shop import names the order), and
// nothing of it is read.
TEST_F(GeocodingServiceTest, AnAnswerNestedTooDeepIsRefusedFastAndSaid)
{
    const QByteArray deep = answer(result("  <type>route</type>\n  <formatted_address>"
                                          + QByteArray("<a>").repeated(80000) + "Rua X" + QByteArray("</a>").repeated(80000)
                                          + "</formatted_address>\n",
                                          kFullComponents));
    ASSERT_GT(deep.size(), 550000);
    stub.respond(200, deep, "application/xml; charset=UTF-8");
    GeocodeEntries before;
    before[kGeoCity] = u"Campinas"_qs;
    QElapsedTimer clock;
    clock.start();
    const GeocodeResult refused = Geocodifica(u"Rua X"_qs, before);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.timedOut);
    EXPECT_EQ(refused.error, u"A resposta do serviço de geocodificação tem elementos aninhados demais."_qs);
    EXPECT_EQ(refused.entries[kGeoStatus], u"FALSE"_qs);
    EXPECT_EQ(refused.entries[kGeoCity], u"Campinas"_qs);
    for (int i : {kGeoStreet, kGeoFormatted, kGeoLatitude, kGeoLongitude})
        EXPECT_TRUE(refused.entries[i].isEmpty()) << i;

    const LatLong position = BuscaLatLong(u"Rua X"_qs, u"Campinas"_qs, u"SP"_qs, QString());
    EXPECT_FALSE(position.ok);
    EXPECT_EQ(position.error, refused.error);
    EXPECT_FALSE(position.found());

    // Read alone (as the shop import's routing may), it gives nothing either.
    clock.restart();
    const GeocodeEntries alone = parseGeocodeAnswer(deep);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(alone[kGeoStatus], u"FALSE"_qs);
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(alone[i].isEmpty()) << i;
}

// Every answer the service's 4 MiB may hold, each element the reader reads repeated or long, and the
// shapes every XML reader meets: refused (status FALSE, nothing read; every repeat passes the
// answer's budget) or read within it, in bounded time and memory. A million empty elements took
// 8.4 s and 304 MB, the namespace shape 30 s and 681 MB.
TEST(GeocodeAnswerBounds, EveryElementRepeatedOrLongIsRefusedOrReadWithinTheBudget)
{
    for (const repeats::XmlRepeat& r : repeats::geocodeRepeats(4 * 1024 * 1024)) {
        GeocodeEntries entries;
        const test::ReadCost cost = test::measureRead([&] { readGeocodeAnswer(r.xml, entries); });
        const bool refused = entries[kGeoStatus] == u"FALSE"_qs
                             && std::all_of(entries.begin() + 1, entries.end(), [](const QString& e) { return e.isEmpty(); });
        EXPECT_TRUE(refused || !r.repeated) << r.what.toStdString();
        EXPECT_LT(cost.seconds, 5) << r.what.toStdString();
        EXPECT_LT(cost.peakGrowthMiB, 100 + test::kSanitizerQuarantineMiB) << r.what.toStdString();
        std::printf("%s (%lld kB): %s, %.2f s, %lld MiB\n", qPrintable(r.what), static_cast<long long>(r.xml.size() / 1024),
                    refused ? "refused" : qPrintable(entries[kGeoStatus]), cost.seconds,
                    static_cast<long long>(cost.peakGrowthMiB));
    }
}

// Every new online order is geocoded: an answer of a million empty elements, or of elements whose
// prefix is looked up through 63 levels of 63 namespace declarations, is refused before any document
// is built, said as the service's failure naming the one limit it was past (not every limit the
// answer has), and nothing of it is read.
TEST_F(GeocodingServiceTest, AnAnswerOfTooManyElementsIsRefusedFastAndSaid)
{
    const repeats::NamespaceNesting nesting = repeats::namespacesInScope(63, 63);
    const QByteArray head = "<GeocodeResponse><status>OK</status>", tail = "</GeocodeResponse>";
    const QByteArray unit = repeats::prefixedElement();
    const qsizetype room = 4 * 1024 * 1024 - head.size() - tail.size() - 1000;
    const struct {
        const char* what;
        QByteArray answer;
        const char* past;
    } cases[] = {
        {"a million empty elements", head + QByteArray("<a/>").repeated(room / 4) + tail, "mais de 50.000 elementos"},
        {"prefixed elements under 63 levels of 63 namespaces",
         head + nesting.head + unit.repeated((room - nesting.head.size() - nesting.tail.size()) / unit.size()) + nesting.tail + tail,
         "mais de 64 declarações de espaço de nomes de uma vez"},
    };
    for (const auto& c : cases) {
        ASSERT_LE(c.answer.size(), 4 * 1024 * 1024) << c.what;
        stub.respond(200, c.answer, "application/xml; charset=UTF-8");
        GeocodeEntries before;
        before[kGeoCity] = u"Campinas"_qs;
        GeocodeResult refused;
        const test::ReadCost cost = test::measureRead([&] { refused = Geocodifica(u"Rua X"_qs, before); });
        EXPECT_LT(cost.seconds, 3) << c.what;
        EXPECT_LT(cost.peakGrowthMiB, 100 + test::kSanitizerQuarantineMiB) << c.what;
        std::printf("%s: %.2f s, %lld MiB\n", c.what, cost.seconds, static_cast<long long>(cost.peakGrowthMiB));
        EXPECT_FALSE(refused.ok) << c.what;
        EXPECT_EQ(refused.error, QString::fromUtf8("A resposta do serviço de geocodificação tem %1.").arg(QString::fromUtf8(c.past)))
            << c.what;
        EXPECT_EQ(refused.entries[kGeoStatus], u"FALSE"_qs) << c.what;
        EXPECT_EQ(refused.entries[kGeoCity], u"Campinas"_qs) << c.what;
        for (int i : {kGeoStreet, kGeoFormatted, kGeoLatitude, kGeoLongitude})
            EXPECT_TRUE(refused.entries[i].isEmpty()) << c.what << ": " << i;
    }

    // An answer of a real size reads as before.
    stub.respond(200, kFull, "application/xml; charset=UTF-8");
    EXPECT_TRUE(Geocodifica(u"Rua X"_qs).found());
}

// Each failure is told for what it is, in `error` and in the cause alone that the shop import puts
// after an order: an answer past the 4 MiB an answer may take is no silence of the service, nor is an
// answer the guard refused or a refusal of the service; only an answer that comes after the time-out
// is the service not answering.
TEST_F(GeocodingServiceTest, EachFailureIsToldForWhatItIs)
{
    qputenv("FAUNORA_GEOCODING_TIMEOUT", "1");
    const QByteArray tooLarge = answer(result("  <type>route</type>\n  <formatted_address>" + QByteArray(4 * 1024 * 1024, 'x')
                                                  + "</formatted_address>\n",
                                              kFullComponents));
    const QByteArray manyAttributes = "<GeocodeResponse a0=\"\"" + QByteArray(" a=\"\"").repeated(kXmlAttributesPerElement)
                                      + "><status>OK</status></GeocodeResponse>";
    const struct {
        const char* what;
        HttpStubReply reply;
        bool timedOut;
        const char* cause;
        const char* error;
    } cases[] = {
        {"past 4 MiB", {200, tooLarge, "application/xml"}, false, "a resposta do serviço de geocodificação é grande demais",
         "Falha na geocodificação: a resposta do serviço de geocodificação é grande demais"},
        {"an element of too many attributes", {200, manyAttributes, "application/xml"}, false,
         "a resposta do serviço de geocodificação tem um elemento de mais de 64 atributos",
         "A resposta do serviço de geocodificação tem um elemento de mais de 64 atributos."},
        {"refused", {503, "indisponivel"}, false, "o serviço de geocodificação recusou o pedido (código 503)",
         "Falha na geocodificação: o serviço de geocodificação recusou o pedido (código 503)"},
        {"late", {200, kFull, "application/xml", 2500}, true, "tempo esgotado", "Falha na geocodificação: tempo esgotado"},
    };
    for (const auto& c : cases) {
        stub.respond(c.reply);
        GeocodeEntries before;
        before[kGeoCity] = u"Campinas"_qs;
        const GeocodeResult failed = Geocodifica(u"Rua X"_qs, before);
        EXPECT_FALSE(failed.ok) << c.what;
        EXPECT_EQ(failed.timedOut, c.timedOut) << c.what;
        EXPECT_EQ(failed.cause, QString::fromUtf8(c.cause)) << c.what;
        EXPECT_EQ(failed.error, QString::fromUtf8(c.error)) << c.what;
        EXPECT_EQ(failed.entries[kGeoStatus], u"FALSE"_qs) << c.what;
        EXPECT_EQ(failed.entries[kGeoCity], u"Campinas"_qs) << c.what;
        EXPECT_TRUE(failed.entries[kGeoLatitude].isEmpty()) << c.what;
        const LatLong position = BuscaLatLong(u"Rua X"_qs, u"Campinas"_qs, u"SP"_qs, QString());
        EXPECT_EQ(std::tuple(position.ok, position.timedOut, position.cause, position.error),
                  std::tuple(false, c.timedOut, failed.cause, failed.error))
            << c.what;
    }
    qunsetenv("FAUNORA_GEOCODING_TIMEOUT");
}

TEST(CalculaDistancia, Table)
{
    const struct {
        QVariant lat1, lon1, lat2, lon2;
        double km;
    } cases[] = {
        {-22.9, -47.06, -22.9, -47.06, 0.0},
        {u"-22,9"_qs, u"-47,06"_qs, u"-22.9"_qs, u"-47.06"_qs, 0.0},
        {-22.0, -47.06, -23.0, -47.06, 111.19},
        {u"-22"_qs, u"-47,06"_qs, u"-23.0"_qs, -47.06, 111.19},
        {QString(), -47.06, -23.0, -47.06, 10007.54},
        {u"abc"_qs, -47.06, -23.0, -47.06, 10007.54},
        {-22.9056, -47.0609, -23.5505, -46.6333, 83.97}, // Campinas to São Paulo
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CalculaDistancia(c.lat1, c.lon1, c.lat2, c.lon2), c.km, 0.05)
            << c.lat1.toString().toStdString() << " " << c.lat2.toString().toStdString();
}

} // namespace
