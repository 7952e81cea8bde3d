#pragma once
// The customer map's tests: the customer table of the test server, a geocoding service on loopback
// that records each request, and the service's answers as the tests need them.
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "support/CoreDbTest.h"
#include "support/HttpStub.h"
#include "support/ProgramFolder.h"

#include <QByteArray>
#include <QUrlQuery>
#include <initializer_list>

namespace faunora::test {

// One address component of an answer.
inline QByteArray componenteDoMapa(const char* nome, std::initializer_list<const char*> tipos)
{
    QByteArray xml = QByteArray("  <address_component>\n   <long_name>") + nome + "</long_name>\n   <short_name>" + nome
        + "</short_name>\n";
    for (const char* tipo : tipos)
        xml += QByteArray("   <type>") + tipo + "</type>\n";
    return xml + "  </address_component>\n";
}

inline QByteArray geometriaDoMapa(const char* lat, const char* lng)
{
    return QByteArray("  <geometry>\n   <location>\n    <lat>") + lat + "</lat>\n    <lng>" + lng
        + "</lng>\n   </location>\n  </geometry>\n";
}

inline QByteArray respostaDoMapa(const QByteArray& resultados)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse>\n <status>OK</status>\n" + resultados
        + "</GeocodeResponse>\n";
}

// A street address of `cidade`: its eight parts come before the geometry.
inline QByteArray enderecoAchado(const char* cidade, const char* lat, const char* lng)
{
    return " <result>\n  <type>street_address</type>\n  <formatted_address>R. Sao Joao, 12 - Centro, "
        + QByteArray(cidade) + " - SP</formatted_address>\n"
        + componenteDoMapa("12", {"street_number"}) + componenteDoMapa("Rua São João", {"route"})
        + componenteDoMapa("Centro", {"neighborhood", "political"})
        + componenteDoMapa(cidade, {"locality", "political"})
        + componenteDoMapa(cidade, {"administrative_area_level_2", "political"})
        + componenteDoMapa("São Paulo", {"administrative_area_level_1", "political"})
        + componenteDoMapa("Brasil", {"country", "political"}) + componenteDoMapa("13015-001", {"postal_code"})
        + geometriaDoMapa(lat, lng) + " </result>\n";
}

// A town as a whole (its second child is the type word "political"), with or without coordinates.
inline QByteArray areaAchada(const char* cidade, const char* lat = nullptr, const char* lng = nullptr)
{
    return " <result>\n  <type>locality</type>\n  <type>political</type>\n"
        + componenteDoMapa(cidade, {"locality", "political"})
        + componenteDoMapa("São Paulo", {"administrative_area_level_1", "political"})
        + componenteDoMapa("Brasil", {"country", "political"}) + (lat ? geometriaDoMapa(lat, lng) : QByteArray())
        + " </result>\n";
}

inline const QByteArray kNadaAchado = "<?xml version=\"1.0\"?>\n<GeocodeResponse><status>ZERO_RESULTS</status></GeocodeResponse>\n";

// The address a request asked for, decoded from its query.
inline QString enderecoPedido(const HttpStubRequest& pedido)
{
    return QUrlQuery(QString::fromLatin1(pedido.query())).queryItemValue(QStringLiteral("address"), QUrl::FullyDecoded);
}

class CustomerMapTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        if (IsSkipped())
            return;
        truncateTables({"faunoradb4.clientes"});
        apiGoogleKey = QStringLiteral("K");
        qputenv("FAUNORA_GEOCODING_URL", geocodificador.url(QString()).toLatin1());
        qputenv("FAUNORA_RUN_LOG", pasta.filePath("run.log").toUtf8());
        setProgramFolderForTests(pasta.path());
    }
    void TearDown() override
    {
        qunsetenv("FAUNORA_GEOCODING_URL");
        qunsetenv("FAUNORA_RUN_LOG");
        setProgramFolderForTests(QString());
        resetProcessContext();
    }
    // A customer; its change time is fixed, so a test sees whether anything touched it.
    static void cliente(int id, const QString& cidade, const QVariant& cep = "01310100", const QString& latitude = QString(),
                        const QString& longitude = QString(), const QString& endereco = "Rua São João", const QString& nome = QString(),
                        const QString& bairro = QString())
    {
        const auto texto = [](const QString& s) { return s.isNull() ? QStringLiteral("") : s; }; // NULL is no text
        execClientes("INSERT INTO clientes (idcliente, cpf, nome, endereco, numero_end, bairro, cidade, uf, cep, latitude,"
                     " longitude, DataModificacao) VALUES (?, ?, ?, ?, '12', ?, ?, 'SP', ?, ?, ?, '2024-05-06 07:08:09')",
                     {id, QString::number(id), texto(nome), texto(endereco), texto(bairro), texto(cidade), cep, texto(latitude),
                      texto(longitude)});
    }
    // The coordinate columns and change time of a customer: "longitude|latitude|DataModificacao".
    static QString gravado(int id)
    {
        const QStringList linhas = rowsProdutos(
            "SELECT CONCAT_WS('|', longitude, latitude, DataModificacao) FROM faunoradb4.clientes WHERE idcliente = ?", {id});
        return linhas.value(0);
    }

    HttpStub geocodificador;
    TempProgramFolder pasta;
};

} // namespace faunora::test
