// The customer map file: a golden file for three customers in two cities and one without a city, the
// coordinates' order, the empty export, and a query text that can read but never change data.
#include "CustomerMapTest.h"
#include "platform/CentralDb.h"
#include "reports/CustomerGeocoding.h"
#include "reports/CustomerMapKml.h"

#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace faunora;
using namespace faunora::test;

namespace {

// Exports the customer table through exportaMapaKml to a file in the test's own folder and checks
// the result in two ways: byte by byte, and through leitura, which parses it as a map reader
// would. Most tests fill the table with clientesDoMapa, pass a query and a style reference, and
// look at ok, registros and erro before the file. This query turns an empty city into NULL, so the
// golden file covers a NULL city, while consultaPadraoDoMapa covers an empty one.
const QString kConsultaComCidadeNula = QStringLiteral(
    "SELECT nome, NULLIF(cidade, '') AS Cidade, bairro, cep, latitude, longitude FROM clientes"
    " WHERE longitude <> '-' and longitude <> '0' and longitude <> '' ORDER BY Cidade, idcliente");

// The file's placemarks and folders as a reader sees them: "folder NAME" and "pin COORDINATES DESCRIPTION".
QStringList leitura(const QByteArray& kml, QString* erro)
{
    QXmlStreamReader xml(kml);
    QStringList visto;
    // Placemarks may have names too; the flag limits the match to the first name after a Folder
    // starts, and is cleared once that name is read.
    bool nomeDaPasta = false;
    // atEnd is also true after a parse error, so a broken file ends the loop with what was read so
    // far, and the error goes out through erro.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // A description is added to the last pin in the list, so the coordinates must come before
        // it within a placemark. Descriptions ahead of the first pin are passed over.
        if (xml.name() == u"Folder")
            nomeDaPasta = true;
        else if (xml.name() == u"name" && nomeDaPasta)
            visto << QStringLiteral("folder ") + xml.readElementText(), nomeDaPasta = false;
        else if (xml.name() == u"coordinates")
            visto << QStringLiteral("pin ") + xml.readElementText();
        else if (xml.name() == u"description" && !visto.isEmpty() && visto.last().startsWith(u"pin"))
            visto.last() += u' ' + xml.readElementText();
    }
    *erro = xml.hasError() ? xml.errorString() : QString();
    return visto;
}

class CustomerMapFile : public CustomerMapTest {
protected:
    void SetUp() override
    {
        CustomerMapTest::SetUp();
        // A fixed host keeps the exported text the same on every machine, which the comparison
        // with the golden file needs.
        qputenv("FAUNORA_MAP_ICON_HOST", "pinos.teste");
    }
    void TearDown() override
    {
        qunsetenv("FAUNORA_MAP_ICON_HOST");
        // The function belongs to the database and outlives a truncated table. Left behind, it
        // would make the next CREATE FUNCTION fail.
        execClientes("DROP FUNCTION IF EXISTS apaga_clientes");
        CustomerMapTest::TearDown();
    }
    // The first value after the postal code goes to the latitude column, which here holds the true
    // longitude, as gravaCoordenadas leaves it. Customers 1 to 4 have coordinates, 5 was looked up
    // without success and 6 not yet. Campinas is written in two ways to show that both spellings
    // share one folder.
    void clientesDoMapa()
    {
        cliente(1, "Campinas", "13015001", "-47.0", "-22.9", "Rua A", "ANA", "Centro");
        cliente(2, "CAMPINAS", "13015001", "-47.05", "-22.89", "Rua B", "BETO", "Cambuí");
        cliente(3, "São Paulo", "01310100", "-46.63", "-23.55", "Rua C", "CAIO", "Sé");
        cliente(4, "", "01310100", "-47.1", "-23.0", "Rua D");        // no city
        cliente(5, "Campinas", "13015001", "-", "-", "Rua E", "NAO ACHADO");
        cliente(6, "Campinas", "13015001", "", "", "Rua F", "NAO PROCURADO");
    }
    QString arquivo() const { return pasta.filePath("mapa.kml"); }
};

TEST_F(CustomerMapFile, ThreeCustomersInTwoCitiesAndOneWithoutMatchTheGoldenFile)
{
    clientesDoMapa();
    const ExportacaoDoMapa feita = exportaMapaKml(kConsultaComCidadeNula, referenciaDoEstilo(CorDoPino::Amarelo), arquivo());
    ASSERT_TRUE(feita.ok) << feita.erro.toStdString();
    EXPECT_EQ(feita.registros, 4);

    const QByteArray escrito = fileContents(arquivo());
    // With the CR LF pairs removed, a line feed that remains must have stood alone.
    EXPECT_FALSE(QByteArray(escrito).replace("\r\n", "").contains('\n')) << "every line ends with CR LF";
    EXPECT_TRUE(escrito.endsWith("</Document></kml>\r\n\r\n"));
    QByteArray esperado = fileContents(QStringLiteral(FAUNORA_TEST_SOURCE_DIR "/tests/fixtures/kml/customer_map.kml"));
    // The document contains its own path, which changes with the temporary folder, so the golden
    // file has a placeholder for it.
    esperado.replace("@ARQUIVO@", arquivo().toUtf8());
    // Line endings were checked above; they are reduced to LF here to match the golden file.
    QByteArray lido = escrito;
    lido.replace("\r\n", "\n");
    EXPECT_EQ(lido.toStdString(), esperado.toStdString());

    QString erro;
    // NULL sorts first in MySQL, so customer 4 leads, in a folder without a name. Cities are put
    // in capitals, districts are not: "São Paulo" becomes "SÃO PAULO" while "Cambuí" stays. Each
    // pin gives longitude before latitude, the order KML requires.
    EXPECT_EQ(leitura(escrito, &erro), QStringList({
        "folder ", "pin -47.1,-23.0 , , ",
        "folder CAMPINAS", "pin -47.0,-22.9 ANA, CAMPINAS, Centro", QString::fromUtf8("pin -47.05,-22.89 BETO, CAMPINAS, Cambuí"),
        QString::fromUtf8("folder SÃO PAULO"), QString::fromUtf8("pin -46.63,-23.55 CAIO, SÃO PAULO, Sé")}));
    EXPECT_EQ(erro, QString());
}

TEST_F(CustomerMapFile, TheDefaultQueryTheChosenColourAndValuesThatWouldBreakTheFile)
{
    clientesDoMapa();
    // "]]>" would end a CDATA section early, and "&" and "<" would break plain markup. The name
    // must come back from the parser unchanged.
    cliente(7, "Campinas", "13015001", "-47.2", "-22.7", "Rua G", "ZE ]]> & <CIA>", "B&B");
    const ExportacaoDoMapa feita = exportaMapaKml(consultaPadraoDoMapa(), referenciaDoEstilo(CorDoPino::Cyan), arquivo());
    ASSERT_TRUE(feita.ok) << feita.erro.toStdString();
    EXPECT_EQ(feita.registros, 5) << "neither the customers not found nor those not looked up";
    const QByteArray escrito = fileContents(arquivo());
    EXPECT_EQ(escrito.count("<styleUrl>#IconeCyan</styleUrl>"), 5);
    EXPECT_EQ(escrito.count("<Placemark>"), 5);
    QString erro;
    const QStringList visto = leitura(escrito, &erro);
    EXPECT_EQ(erro, QString());
    EXPECT_TRUE(visto.contains("pin -47.2,-22.7 ZE ]]> & <CIA>, CAMPINAS, B&B")) << visto.join('\n').toStdString();
    EXPECT_EQ(visto.first(), "folder ") << "an empty city comes first, in a folder without a name";
}

TEST_F(CustomerMapFile, NoRowsStillMakeAValidDocumentWithItsStyles)
{
    // The table is empty here, since SetUp truncates it and no customer is added.
    const ExportacaoDoMapa feita = exportaMapaKml(consultaPadraoDoMapa(), referenciaDoEstilo(CorDoPino::Amarelo), arquivo());
    ASSERT_TRUE(feita.ok) << feita.erro.toStdString();
    EXPECT_EQ(feita.registros, 0);
    const QByteArray escrito = fileContents(arquivo());
    EXPECT_EQ(escrito.count("<StyleMap id="), 14);
    EXPECT_FALSE(escrito.contains("<Folder>"));
    QString erro;
    EXPECT_EQ(leitura(escrito, &erro), QStringList());
    EXPECT_EQ(erro, QString());
}

TEST_F(CustomerMapFile, TheQueryReadsButNeverChangesAndARefusalLeavesTheOldFile)
{
    clientesDoMapa();
    {
        // The inner block closes this file before the export starts, so its text is on disk when
        // the refusals are tested.
        QFile antigo(arquivo());
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("mapa de ontem");
    }
    // A statement that calls this function is a plain SELECT by its text, so only the read-only
    // transaction on the server can stop the deletion.
    execClientes("CREATE FUNCTION apaga_clientes() RETURNS INT MODIFIES SQL DATA BEGIN DELETE FROM clientes; RETURN 1; END");
    // Queries are refused at three points. The text check turns away what is not a single SELECT;
    // the server turns away what passes that check but cannot run, such as "SELECT 1; DELETE FROM
    // clientes"; and a result without a needed column is refused by the name of that column.
    const struct {
        QString consulta;
        const char* mensagem;
    } recusadas[] = {
        {"delete from clientes", "deve ser um único SELECT"},
        {"  DROP TABLE clientes;", "deve ser um único SELECT"},
        {"BEGIN NOT ATOMIC SET SESSION TRANSACTION READ WRITE; COMMIT; DELETE FROM clientes; END", "deve ser um único SELECT"},
        {"/*!BEGIN NOT ATOMIC DELETE FROM clientes; END*/", "deve ser um único SELECT"},
        {"SELECT 1; DELETE FROM clientes", "não pôde ser executada"},
        {"SELECT nome, cidade, bairro, latitude, longitude FROM clientes INTO OUTFILE '/tmp/clientes.txt'",
         "deve ser um único SELECT"},
        {"SELECT apaga_clientes() AS nome, cidade, bairro, latitude, longitude FROM clientes", "não pôde ser executada"},
        {"SELECT nome, cidade FROM clientes", "não traz o campo bairro"},
        {"SELECT * FROM tabela_que_nao_existe", "não pôde ser executada"},
    };
    for (const auto& r : recusadas) {
        const ExportacaoDoMapa feita = exportaMapaKml(r.consulta, referenciaDoEstilo(CorDoPino::Amarelo), arquivo());
        EXPECT_FALSE(feita.ok) << r.consulta.toStdString();
        EXPECT_TRUE(feita.erro.contains(QString::fromUtf8(r.mensagem))) << r.consulta.toStdString() << ": " << feita.erro.toStdString();
        EXPECT_FALSE(feita.erro.contains("QMYSQL")) << "the server's words are not for staff: " << feita.erro.toStdString();
    }
    const QByteArray log = fileContents(pasta.filePath("run.log"));
    EXPECT_TRUE(log.contains("READ ONLY") && log.contains("tabela_que_nao_existe")) << "but for the run log: " << log.toStdString();
    EXPECT_EQ(rowsProdutos("SELECT COUNT(*) FROM faunoradb4.clientes"), QStringList({"6"}));
    // None of the refused queries touched the earlier export, not even those that failed after
    // reaching the server.
    EXPECT_EQ(fileContents(arquivo()), "mapa de ontem");

    // The program's connection goes on writing after the read-only export.
    gravaCoordenadas(6, CoordenadasDoCliente{"-22.1", "-47.1"});
    // This write would fail if the read-only state had stayed on the connection. The first value
    // lands in the longitude column.
    EXPECT_EQ(gravado(6), "-22.1|-47.1|2024-05-06 07:08:09");

    // A query ending with a semicolon is still one statement; the old file is replaced whole.
    const ExportacaoDoMapa feita = exportaMapaKml(consultaPadraoDoMapa() + " ;", referenciaDoEstilo(CorDoPino::Rosa), arquivo());
    ASSERT_TRUE(feita.ok) << feita.erro.toStdString();
    // Customers 1 to 4, plus customer 6, who has just been given coordinates.
    EXPECT_EQ(feita.registros, 5);
    EXPECT_TRUE(fileContents(arquivo()).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

TEST_F(CustomerMapFile, AFileThatCannotBeWrittenIsNamedWithItsCause)
{
    clientesDoMapa();
    // A missing parent folder makes the opening fail whatever rights the user running the tests
    // has.
    const QString semPasta = pasta.filePath("nao-existe/mapa.kml");
    const ExportacaoDoMapa feita = exportaMapaKml(consultaPadraoDoMapa(), referenciaDoEstilo(CorDoPino::Amarelo), semPasta);
    EXPECT_FALSE(feita.ok);
    EXPECT_TRUE(feita.erro.contains(semPasta)) << feita.erro.toStdString();
    EXPECT_FALSE(QFile::exists(semPasta));
}

} // namespace
