// The customer geocoding step over a geocoding service on loopback and the real customer table: the
// requests as the service gets them, each kind of answer and what is stored, and the search for the
// next customer without coordinates.
#include "CustomerMapTest.h"
#include "reports/CustomerGeocoding.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// Runs geocodificaCliente and proximoClienteSemCoordenadas against the loopback service and the
// real table. A test first loads the stub with answers and the table with rows, then calls the
// step with a ClienteDoMapa built by hand. The step fills a GeocodeEntries and returns the
// coordinates, but does not store them: geocodifica hands them to gravaCoordenadas and reads the
// row back. The requests the stub kept show whether the step asked once, by street, or a second
// time, by postal code.
class CustomerGeocodingStep : public CustomerMapTest {
protected:
    // The step for the customer's boxes as the search fills them, and the update; what was stored.
    QString geocodifica(const QVariant& cep, GeocodeEntries& respostas)
    {
        // A NULL postal code becomes an empty text here, the same form in which
        // proximoClienteSemCoordenadas returns it.
        const QString cepTexto = cep.isNull() ? QString() : cep.toString();
        const CoordenadasDoCliente c
            = geocodificaCliente(ClienteDoMapa{"7", "Rua São João,12", "Campinas", "SP", cepTexto}, respostas);
        // The update runs even when nothing was found. It then writes "-" in both columns, and
        // that mark keeps the customer out of later searches.
        gravaCoordenadas(7, c);
        return gravado(7);
    }
    // The addresses come in order of arrival, so comparing the whole list checks the number of
    // requests as well as the street before the postal code.
    QStringList enderecosPedidos() const
    {
        QStringList enderecos;
        for (const HttpStubRequest& pedido : geocodificador.requests())
            enderecos << enderecoPedido(pedido);
        return enderecos;
    }
};

TEST_F(CustomerGeocodingStep, RequestsCarryTheAddressWithoutAccentsAndTheKey)
{
    // One standing answer serves both customers. It is a single full street result, so neither
    // customer causes a second request and two requests in all are expected.
    geocodificador.respond(200, respostaDoMapa(enderecoAchado("Campinas", "-22.9", "-47.0")));
    GeocodeEntries respostas;
    geocodificaCliente(ClienteDoMapa{"1", "Rua São João,12", "Campinas", "SP", "13015001"}, respostas);
    geocodificaCliente(ClienteDoMapa{"2", "Rua Nº 5,12", "Jundiaí", "SP", ""}, respostas);
    const auto pedidos = geocodificador.requests();
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0].target, "/maps/api/geocode/xml?address=Rua%20Sao%20Joao%2C12%2C%20Campinas%2C%20Brasil"
                                 "&sensor=false&key=K");
    // The query is compared in its raw form because the º travels as the single Latin-1 byte %BA;
    // in UTF-8 it would be %C2%BA. The í of Jundiaí loses its accent, while º has none to lose and
    // stays.
    EXPECT_EQ(pedidos[1].query(), "address=Rua%20N%BA%205%2C12%2C%20Jundiai%2C%20Brasil&sensor=false&key=K");
    EXPECT_EQ(pedidos[0].method, "GET");
}

TEST_F(CustomerGeocodingStep, EachAnswerGivesTheRetryAndTheTextsStored)
{
    const QByteArray achado = respostaDoMapa(enderecoAchado("Campinas", "-22.9", "-47.0"));
    const QByteArray outroLugar = respostaDoMapa(enderecoAchado("Valinhos", "-22.97", "-46.99"));
    // The cases show when the postal code is asked: after two results, a town or no result,
    // provided there is a code. The code is padded to eight digits, so "1310100" goes out as
    // "01310-100". The "CEP - " mark appears when the town held after the second request is the
    // customer's own: Campinas gets it, Valinhos does not. A town has no formatted address as
    // second child, hence the text "political".
    const struct {
        const char* caso;
        QVariant cep;
        QList<QByteArray> respostas;
        QStringList enderecos; // asked, in order
        QString gravado;       // longitude column | latitude column
        QString endereco8;     // the formatted address box
    } casos[] = {
        {"a full result (eight parts before its geometry): the columns swapped", "01310100", {achado},
         {"Rua Sao Joao,12, Campinas, Brasil"}, "-22.9|-47.0", "R. Sao Joao, 12 - Centro, Campinas - SP"},
        {"two results: the postal code, then its answer", "01310100",
         {respostaDoMapa(areaAchada("Campinas", "-1.0", "-1.0") + areaAchada("Campinas", "-2.0", "-2.0")), achado},
         {"Rua Sao Joao,12, Campinas, Brasil", "01310-100, SP, Brasil"}, "-22.9|-47.0",
         "CEP - R. Sao Joao, 12 - Centro, Campinas - SP"},
        {"a town first: the postal code; another town's answer is stored without the mark", "1310100",
         {respostaDoMapa(areaAchada("Campinas", "-22.8", "-47.1")), outroLugar},
         {"Rua Sao Joao,12, Campinas, Brasil", "01310-100, SP, Brasil"}, "-22.97|-46.99",
         "R. Sao Joao, 12 - Centro, Valinhos - SP"},
        {"a town first and nothing by postal code: the town's coordinates (and city) stay", "13015-001",
         {respostaDoMapa(areaAchada("Campinas", "-22.8", "-47.1")), kNadaAchado},
         {"Rua Sao Joao,12, Campinas, Brasil", "13015-001, SP, Brasil"}, "-22.8|-47.1", "CEP - political"},
        {"no coordinates in either answer", "01310100", {kNadaAchado, respostaDoMapa(areaAchada("Campinas"))},
         {"Rua Sao Joao,12, Campinas, Brasil", "01310-100, SP, Brasil"}, "-|-", "CEP - political"},
        {"two results and no postal code", "", {respostaDoMapa(areaAchada("A", "-1.0", "-1.0") + areaAchada("B", "-2.0", "-2.0"))},
         {"Rua Sao Joao,12, Campinas, Brasil"}, "-|-", ""},
        {"not XML, and a NULL postal code", QVariant(), {"<html>quota</html"}, {"Rua Sao Joao,12, Campinas, Brasil"}, "-|-", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Every case uses customer 7 again, so the row of the case before must go first, with the
        // coordinates it was given.
        truncateTables({"faunoradb4.clientes"});
        cliente(7, "Campinas", c.cep);
        geocodificador.clearRequests();
        // Answers are queued in the order of the requests: the first goes to the street, the
        // second to the postal code.
        for (const QByteArray& resposta : c.respostas) {
            HttpStubReply r;
            r.body = resposta;
            r.contentType = "application/xml; charset=UTF-8";
            geocodificador.enqueue(r);
        }
        GeocodeEntries respostas;
        // The fixed time at the end proves that storing coordinates leaves DataModificacao as it
        // was.
        EXPECT_EQ(geocodifica(c.cep, respostas), c.gravado + "|2024-05-06 07:08:09");
        EXPECT_EQ(enderecosPedidos(), c.enderecos);
        EXPECT_EQ(respostas[kGeoFormatted], c.endereco8);
    }
}

TEST_F(CustomerGeocodingStep, AServiceThatFailsOrAnswersLateStopsTheStepWithItsReasonAndStoresNothing)
{
    cliente(7, "Campinas");
    apiGoogleKey = QStringLiteral("chave-secreta-123");
    // The late answer is held for 2500 ms, well beyond this limit, so the second round ends in a
    // timeout and the first in the 403.
    qputenv("FAUNORA_GEOCODING_TIMEOUT", "1");
    HttpStubReply recusa, tarde;
    recusa.status = 403;
    recusa.body = "REQUEST_DENIED";
    tarde.delayMs = 2500;
    for (const HttpStubReply& resposta : {recusa, tarde}) {
        geocodificador.respond(resposta);
        GeocodeEntries respostas;
        try {
            geocodificaCliente(ClienteDoMapa{"7", "Rua São João,12", "Campinas", "SP", "01310100"}, respostas);
            ADD_FAILURE() << "a failed request must stop the step";
        } catch (const std::exception& e) {
            const QString texto = QString::fromUtf8(e.what());
            EXPECT_TRUE(texto.startsWith(QString::fromUtf8("Falha na geocodificação: "))) << texto.toStdString();
            EXPECT_FALSE(texto.contains("chave-secreta")) << texto.toStdString();
        }
    }
    // TearDown does not unset this variable, so it is taken away here; otherwise later tests in
    // the same process would run with the short limit.
    qunsetenv("FAUNORA_GEOCODING_TIMEOUT");
    // Two empty columns, not "-", leave the customer a candidate, so a later run can try again
    // once the service answers.
    EXPECT_EQ(gravado(7), "||2024-05-06 07:08:09");
    QFile log(pasta.filePath("run.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains("chave-secreta")) << "the key is never logged";
}

TEST_F(CustomerGeocodingStep, TheSearchTakesTheHighestCustomerWithoutCoordinatesBelowTheLimit)
{
    cliente(1, "Salto");
    cliente(2, "SALVADOR", QVariant(), QString(), "-22.1");       // one column empty: a candidate
    cliente(3, "Campinas");
    cliente(4, "Salto", "01310100", "-", "-");                    // not found: never again
    cliente(5, "Salto", "01310100", "-47.1", "-22.9");            // found
    cliente(6, "Sal_Rosa");
    cliente(9, "Salto");

    // The limit is exclusive: passing 9 gives 6, and passing 6 gives 3, so using the last id as
    // the next limit walks down the table. The filter matches the start of the city in either case
    // of letters: "Sal" below 6 finds SALVADOR. It works as a LIKE pattern, so "Sal_" also matches
    // Salto and gives 9, where a literal underscore would give 6.
    const struct {
        qint64 abaixoDe;
        const char* filtro;
        QString id; // empty: none left
    } casos[] = {
        {9999999, "%", "9"}, {9, "%", "6"}, {6, "%", "3"}, {6, "Sal", "2"}, {2, "Sal", "1"},
        {1, "%", ""}, {9999999, "Campinas", "3"}, {9999999, "Sal_", "9"}, {9999999, "Recife", ""},
    };
    for (const auto& c : casos) {
        const std::optional<ClienteDoMapa> achado = proximoClienteSemCoordenadas(c.abaixoDe, QString::fromLatin1(c.filtro));
        EXPECT_EQ(achado ? achado->id : QString(), c.id) << c.abaixoDe << ' ' << c.filtro;
    }
    // Below 3 the highest candidate is customer 2, the one stored with a NULL postal code.
    const std::optional<ClienteDoMapa> semCep = proximoClienteSemCoordenadas(3, "%");
    ASSERT_TRUE(semCep);
    EXPECT_EQ(semCep->cep, QString()) << "a NULL postal code reads as empty";
    // The street and the house number come from two columns and are joined by a comma without a
    // space, the form the requests carry.
    EXPECT_EQ(semCep->endereco, "Rua São João,12");
    EXPECT_EQ(semCep->uf, "SP");
}

} // namespace
