#pragma once
// Addresses to coordinates through the geocoding service, and the distance between two points,
// used to route online-shop orders to the nearest store.
#include <QString>
#include <QVariant>

#include "platform/XmlDepth.h"

#include <array>
#include <optional>

namespace faunora {

// The eleven texts of a geocoding answer: 0 status "TRUE"/"FALSE", 1 street, 2 house number,
// 3 neighbourhood, 4 city, 5 state, 6 country, 7 postal code, 8 formatted address (or "political"),
// 9 latitude, 10 longitude. A part the answer does not hold stays empty.
using GeocodeEntries = std::array<QString, 11>;
enum GeocodeEntry : int {
    kGeoStatus = 0, kGeoStreet, kGeoNumber, kGeoNeighbourhood, kGeoCity, kGeoState, kGeoCountry, kGeoPostalCode,
    kGeoFormatted, kGeoLatitude, kGeoLongitude,
};

struct GeocodeResult {
    bool ok = false;        // the service answered (2xx); otherwise `error` says why
    bool timedOut = false;  // the service kept the whole time-out without answering
    QString error;
    // The failure's cause alone, as it reads after an order's number ("tempo esgotado", "o serviço de
    // geocodificação recusou o pedido (código 503)", "a resposta do serviço de geocodificação é grande
    // demais", "a resposta do serviço de geocodificação tem mais de 50.000 elementos").
    QString cause;
    GeocodeEntries entries; // entries[0] is "FALSE" whenever nothing usable was read

    bool found() const { return entries[0] == QLatin1String("TRUE"); }
};

struct LatLong {
    bool ok = false;       // the service answered; otherwise `error` and `cause` say why
    bool timedOut = false; // the service kept the whole time-out without answering
    QString error;
    QString cause;
    QString latitude = QStringLiteral("0");  // as the service writes it, "0" when none was found
    QString longitude = QStringLiteral("0");

    bool found() const { return latitude != QLatin1String("0") || longitude != QLatin1String("0"); }
};

// What one answer may cost before a document is built from it: elements (comments and CDATA sections
// among them), attributes and characters of text, far past any answer of the service (a few hundred
// elements) and far short of what its 4 MiB could hold.
XmlLimits geocodeAnswerLimits();

// Reads one answer of the service (XML) into `entries`, the way a screen's answer boxes take it: a
// part the answer supplies replaces the entry, every other entry keeps its text (so a second answer
// read over a first keeps what it lacks), and the status entry is always written. Not XML, a
// document type declaration, nesting deeper than kXmlDepthLimit, past geocodeAnswerLimits() or
// kXmlNamespacesInScope (platform/XmlDepth.h), no "result" or several "result" elements: status
// "FALSE" and nothing else. The walk over the result's children stops early only once the coordinates
// are read.
void readGeocodeAnswer(const QByteArray& xml, GeocodeEntries& entries);
// The same over empty entries.
GeocodeEntries parseGeocodeAnswer(const QByteArray& xml);

// The request address: FAUNORA_GEOCODING_URL, "/maps/api/geocode/xml?address=", the encoded
// address, "&sensor=false&key=" and the encoded `apiGoogleKey`.
QString geocodeAddress(const QString& address);

// Looks the free-form address up (time-out FAUNORA_GEOCODING_TIMEOUT seconds, default 30); the
// answer is read over `before` (readGeocodeAnswer). A request that fails ("Falha na geocodificação:
// <cause>", an answer past 4 MiB among them), or an answer nested deeper than kXmlDepthLimit or past
// its limits (refused before it is read: "A resposta do serviço de geocodificação tem <what it was
// past>."), leaves `before` with the status "FALSE"; `error` never holds the request address (the
// key travels in it).
GeocodeResult Geocodifica(const QString& address, const GeocodeEntries& before = {});

// Latitude and longitude of street (house number after a comma), city, state and postal code,
// looked up as "<street>, <city>, Brasil" without accents.
LatLong BuscaLatLong(const QString& rua, const QString& cidade, const QString& estado, const QString& cep);

// Great-circle distance in km (law of cosines, Earth radius 6371 km) between two points given in
// degrees, as numbers or texts with a decimal point or comma. A value that is no number counts as
// 0 for the cosine (a quarter of the circumference, about 10007.5 km); equal points give 0.
double CalculaDistancia(const QVariant& latitude1, const QVariant& longitude1, const QVariant& latitude2,
                        const QVariant& longitude2);

// The same over positions already read (readDegrees), for callers that measure one point against many:
// a missing value counts as above.
double distanciaKm(std::optional<double> latitude1, std::optional<double> longitude1,
                   std::optional<double> latitude2, std::optional<double> longitude2);
// A position in degrees as CalculaDistancia reads it: a number, or a text with a decimal point or
// comma; nothing for anything else.
std::optional<double> readDegrees(const QVariant& value);

} // namespace faunora
