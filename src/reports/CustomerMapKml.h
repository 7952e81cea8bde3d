#pragma once
// The customer map file: the geocoded customers written as one KML 2.2 document for a map viewer, one
// folder per city and one pin per customer, all pins in one colour. The coordinate columns of
// `clientes` hold the latitude in `longitude` and the longitude in `latitude`; the file writes
// `latitude` first, so every point reads longitude,latitude as KML wants it.
#include <QString>

namespace faunora {

// The six pin colours of the export, in the order of their options on the screen.
enum class CorDoPino { Amarelo, Azul, Vermelho, Rosa, Verde, Cyan };

// The style every pin of that colour refers to ("#IconeAmarelo", ...).
QString referenciaDoEstilo(CorDoPino cor);

// The query the map screen offers: the customers looked up and found, by city.
QString consultaPadraoDoMapa();

struct ExportacaoDoMapa {
    bool ok = false;
    int registros = 0; // pins written
    QString erro;      // what staff read when nothing was written
};

// Runs `consulta` and writes its rows (fields nome, cidade, bairro, latitude and longitude, in any
// case) to `arquivo`, each pin with the style `referenciaEstilo`. The query is whatever staff typed:
// it must be one SELECT (that writes no file on the database server), and it runs inside a read-only
// transaction that is rolled back afterwards, so it can read but never change data. The file (UTF-8, CR LF) replaces an existing one only once
// it is complete; a refused query, a missing field or a file that cannot be written leave it as it
// was and say why. The central server out of reach rises.
ExportacaoDoMapa exportaMapaKml(const QString& consulta, const QString& referenciaEstilo, const QString& arquivo);

} // namespace faunora
