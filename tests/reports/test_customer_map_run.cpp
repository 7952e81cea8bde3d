// Mode "M" run by the real executable: three seconds after its window shows it geocodes the customers
// without coordinates, one per tick, and ends by itself when none is left; a geocoding service that
// cannot be reached ends the run with its reason, storing nothing and naming no key.
#include "support/HttpStub.h"
#include "support/ProgramRun.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace faunora::test;

namespace {

class CustomerMapRun : public ProgramRunTest {
protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.clientes"});
        execProdutos("INSERT INTO apiGoogleKey (apikey, ativo) VALUES ('chave-do-mapa', 1)");
        execClientes("INSERT INTO clientes (idcliente, cpf, endereco, numero_end, cidade, uf, cep, DataModificacao) VALUES"
                     " (41, '41', 'Rua Barao de Jaguara', '1100', 'Campinas', 'SP', '13015001', '2024-05-06 07:08:09')");
    }
    QStringList gravado() const
    {
        return rowsProdutos("SELECT CONCAT_WS('|', longitude, latitude, DataModificacao) FROM faunoradb4.clientes");
    }
};

TEST_F(CustomerMapRun, ModeMGeocodesTheCustomersAndEndsByItself)
{
    HttpStub geocodificador;
    geocodificador.respond(200, "<GeocodeResponse><status>OK</status><result><type>street_address</type>"
                                "<formatted_address>R. Barao de Jaguara, 1100</formatted_address><geometry><location>"
                                "<lat>-22.9056</lat><lng>-47.0608</lng></location></geometry></result></GeocodeResponse>",
                           "application/xml");
    extraEnvironment.insert("FAUNORA_GEOCODING_URL", geocodificador.url(QString()));

    QElapsedTimer relogio;
    relogio.start();
    ASSERT_EQ(run(FAUNORA_EXECUTABLE, "AM"), 0) << output.toStdString();
    // Two ticks of about three seconds (a coarse timer may fire a little early): the customer, then none left.
    EXPECT_GE(relogio.elapsed(), 5500);

    EXPECT_EQ(gravado(), QStringList({"-22.9056|-47.0608|2024-05-06 07:08:09"}));
    EXPECT_TRUE(output.contains("Mapa de clientes: cliente 41 gravado com -22.9056 -47.0608")) << output.toStdString();
    ASSERT_EQ(geocodificador.requestCount(), 1);
    EXPECT_EQ(geocodificador.requests()[0].query(),
              "address=Rua%20Barao%20de%20Jaguara%2C1100%2C%20Campinas%2C%20Brasil&sensor=false&key=chave-do-mapa");
}

TEST_F(CustomerMapRun, AGeocodingServiceOutOfReachEndsTheRunWithItsReason)
{
    extraEnvironment.insert("FAUNORA_GEOCODING_URL", closedLoopbackUrl(QString()));
    EXPECT_EQ(run(FAUNORA_EXECUTABLE, "AM"), 1);
    EXPECT_TRUE(QString::fromUtf8(output).contains(QString::fromUtf8("Falha na geocodificação"))) << output.toStdString();
    EXPECT_FALSE(output.contains("chave-do-mapa")) << output.toStdString();
    EXPECT_EQ(gravado(), QStringList({"||2024-05-06 07:08:09"}));
}

} // namespace
