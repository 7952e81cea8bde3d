#pragma once
// Coordinates for the customers of `clientes`: the next customer without them, its address looked up
// by the geocoding service (by street and city, then by postal code), and the two texts stored back.
// The column `longitude` receives the service's first coordinate (the latitude) and `latitude` the
// second, as the rows already stored and the map file expect; "-" in both means not found.
#include "core/messaging/Geocoding.h"

#include <QString>
#include <optional>

namespace faunora {

// A customer as the map screen's boxes hold it: `idcliente`, street and number ("endereco,numero"),
// city, state and postal code.
struct ClienteDoMapa {
    QString id, endereco, cidade, uf, cep;
};

// The customer without coordinates (either column empty) with the highest `idcliente` below
// `abaixoDe` whose city matches `filtroCidade` followed by "%" (a LIKE pattern as typed, "%" and "_"
// included); nothing when none is left. A NULL part reads as empty.
std::optional<ClienteDoMapa> proximoClienteSemCoordenadas(qint64 abaixoDe, const QString& filtroCidade);

struct CoordenadasDoCliente {
    QString longitude; // the service's latitude
    QString latitude;  // the service's longitude
};

// The geocoding step over the answer boxes `respostas` (nothing is cleared between the answers, so a
// part the second answer lacks keeps the first's): "<street>, <city>, Brasil" without accents; then,
// when the customer has a postal code and the first answer was no match or only an area
// ("political"), "<postal code as 00000-000>, <state>, Brasil", after which an answer naming the
// customer's city puts "CEP - " before the formatted address. Gives the texts to store: the answer's
// coordinates, or "-" in both when it has none. A request that fails raises its reason (the run ends
// with it; nothing is stored).
CoordenadasDoCliente geocodificaCliente(const ClienteDoMapa& cliente, GeocodeEntries& respostas);

// The postal code of the second request: eight digits as "00000-000" (leading zeros kept); any other
// text as it stands.
QString cepDaBusca(const QString& cep);

// Stores the coordinates of customer `id`, leaving its change time as it was, so the row is not
// marked for the ERP connector.
void gravaCoordenadas(qint64 id, const CoordenadasDoCliente& coordenadas);

} // namespace faunora
