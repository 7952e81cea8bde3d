#include "core/messaging/Geocoding.h"

#include "core/ProcessContext.h"
#include "core/messaging/TextMessages.h"
#include "core/routines/TextUtilities.h"
#include "platform/Http.h"
#include "platform/Like.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/VbFormat.h"
#include "platform/XmlDepth.h"

#include <QDomDocument>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>

namespace faunora {

namespace {

// The answer through the guard, charged to its own budget: a document is built only from an answer it
// passed whole. Service answers never declare a document type; one that does is refused whole, so no
// entity (external or not) is ever expanded. Prefixes must be declared, as they always had to be.
XmlGuard guardAnswer(const QByteArray& xml)
{
    XmlBudget budget(geocodeAnswerLimits());
    return guardXml(xml, XmlNamespaces::On, budget);
}

QString nodeText(const QDomNode& node)
{
    if (node.isElement())
        return node.toElement().text();
    return node.nodeValue();
}

QDomElement nthChildElement(const QDomNode& parent, int n)
{
    QDomElement child = parent.firstChildElement();
    for (int i = 0; i < n && !child.isNull(); ++i)
        child = child.nextSiblingElement();
    return child;
}

struct Scan {
    GeocodeEntries& entries;
    QString fallbackCity;
    int points = 0;
    bool coordinatesRead = false;
};

// Tests one child of the result against the component patterns, in order; a child may match several.
// False when the child matched a pattern but lacks the part that pattern reads: the walk ends there.
bool scanChild(const QDomElement& child, Scan& scan)
{
    struct Component {
        const char* pattern;
        int entry; // -1: the fallback city
    };
    static const Component components[] = {
        {"*route*", kGeoStreet},
        {"*street_number*", kGeoNumber},
        {"*neighborhood*", kGeoNeighbourhood},
        {"*administrative_area_level_2*", -1},
        {"*locality*", kGeoCity},
        {"*administrative_area_level_1*", kGeoState},
        {"*country*", kGeoCountry},
        {"*postal_code*", kGeoPostalCode},
    };
    const QString text = child.text();
    const QDomNode first = child.firstChild();
    for (const Component& c : components) {
        if (!Like(text, QLatin1String(c.pattern)))
            continue;
        if (first.isNull())
            return false;
        (c.entry < 0 ? scan.fallbackCity : scan.entries[c.entry]) = nodeText(first);
        scan.points += 1;
    }
    if (Like(text, QStringLiteral("*-??.*-??*"))) {
        const QDomNodeList coordinates = first.childNodes();
        if (coordinates.size() < 2)
            return false;
        scan.entries[kGeoLatitude] = nodeText(coordinates.at(0));
        scan.entries[kGeoLongitude] = nodeText(coordinates.at(1));
        scan.points += 10;
        scan.coordinatesRead = true;
    }
    return true;
}

// The one result of an answer the guard passed, or a null element when it has none or several (or
// was refused).
QDomElement onlyResult(const QByteArray& xml, const XmlGuard& verdict, QDomDocument& document)
{
    if (!verdict.sound() || !document.setContent(xml))
        return {};
    const QDomNodeList results = document.elementsByTagName(QStringLiteral("result"));
    return results.size() == 1 ? results.at(0).toElement() : QDomElement();
}

void readAnswer(const QByteArray& xml, const XmlGuard& verdict, GeocodeEntries& entries)
{
    QDomDocument document;
    const QDomElement result = onlyResult(xml, verdict, document);
    Scan scan{entries, QString(), 0, false};
    const QDomElement second = nthChildElement(result, 1);
    if (!second.isNull() && !second.firstChild().isNull())
        entries[kGeoFormatted] = nodeText(second.firstChild());
    // The first child, the result's first type, is not examined. A fully matched address reaches
    // eight points before its geometry: the walk goes on until the coordinates are read.
    QDomElement child = second;
    for (int number = 1; number <= 99 && !child.isNull(); ++number, child = child.nextSiblingElement()) {
        if (!scanChild(child, scan) || (scan.points >= 8 && scan.coordinatesRead))
            break;
    }
    entries[kGeoStatus] = scan.points < 5 ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
    if (entries[kGeoStatus] == QLatin1String("TRUE") && entries[kGeoCity].isEmpty())
        entries[kGeoCity] = scan.fallbackCity;
}

// What an answer the guard refused, and so no answer at all, was past: nested too deep, or the one
// limit it passed; empty for the others, which read as "nothing found".
QString refusalOf(const XmlGuard& verdict, qsizetype bytes)
{
    if (verdict.verdict != XmlGuard::TooDeep && verdict.verdict != XmlGuard::TooLarge)
        return {};
    const QString past = xmlBoundPassed(verdict.bound, geocodeAnswerLimits());
    writeRunLog(QStringLiteral("Geocodificação: resposta recusada (%1, %2 bytes)").arg(past).arg(bytes));
    return verdict.verdict == XmlGuard::TooDeep ? QStringLiteral("elementos aninhados demais") : past;
}

} // namespace

XmlLimits geocodeAnswerLimits() { return {.elements = 50000, .attributes = 50000, .characters = 1000000}; }

void readGeocodeAnswer(const QByteArray& xml, GeocodeEntries& entries) { readAnswer(xml, guardAnswer(xml), entries); }

GeocodeEntries parseGeocodeAnswer(const QByteArray& xml)
{
    GeocodeEntries entries;
    readGeocodeAnswer(xml, entries);
    return entries;
}

QString geocodeAddress(const QString& address)
{
    QString base = setting(QStringLiteral("GEOCODING_URL"), QStringLiteral("https://maps.googleapis.com")).trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/maps/api/geocode/xml?address=") + URLEncode(address, false)
        + QStringLiteral("&sensor=false&key=") + URLEncode(apiGoogleKey.toString(), false);
}

GeocodeResult Geocodifica(const QString& address, const GeocodeEntries& before)
{
    HttpOptions options = serviceRequestOptions(QStringLiteral("GEOCODING_TIMEOUT"));
    options.maxBodyBytes = 4 * 1024 * 1024;
    options.peer = QStringLiteral("serviço de geocodificação");
    const HttpResponse response = httpGet(geocodeAddress(address), options);

    GeocodeResult result;
    result.ok = response.ok;
    result.timedOut = response.timedOut;
    result.cause = response.error;
    result.error = response.ok ? QString() : QStringLiteral("Falha na geocodificação: ") + response.error;
    // An answer nested too deep or past its limits is no answer: said as a failure naming what it
    // was past, not read as "nothing found".
    const XmlGuard verdict = response.ok ? guardAnswer(response.body) : XmlGuard{};
    if (const QString past = refusalOf(verdict, response.body.size()); !past.isEmpty()) {
        result.ok = false;
        result.cause = QStringLiteral("a resposta do serviço de geocodificação tem ") + past;
        result.error = QStringLiteral("A resposta do serviço de geocodificação tem %1.").arg(past);
    }
    result.entries = before;
    if (result.ok)
        readAnswer(response.body, verdict, result.entries);
    else
        result.entries[kGeoStatus] = QStringLiteral("FALSE");
    return result;
}

LatLong BuscaLatLong(const QString& rua, const QString& cidade, const QString& estado, const QString& cep)
{
    Q_UNUSED(estado);
    Q_UNUSED(cep);
    const GeocodeResult answer
        = Geocodifica(RemoveAcentos(rua) + QStringLiteral(", ") + RemoveAcentos(cidade) + QStringLiteral(", Brasil"));
    LatLong position;
    position.ok = answer.ok;
    position.timedOut = answer.timedOut;
    position.error = answer.error;
    position.cause = answer.cause;
    if (!answer.entries[kGeoLatitude].isEmpty() || !answer.entries[kGeoLongitude].isEmpty()) {
        position.latitude = answer.entries[kGeoLatitude];
        position.longitude = answer.entries[kGeoLongitude];
    }
    return position;
}

std::optional<double> readDegrees(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    QString text = value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 17)
                                                       : value.toString();
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    double number = 0;
    if (!parseNumberBR(text, &number) || !std::isfinite(number))
        return std::nullopt;
    return number;
}

double CalculaDistancia(const QVariant& latitude1, const QVariant& longitude1, const QVariant& latitude2,
                        const QVariant& longitude2)
{
    return distanciaKm(readDegrees(latitude1), readDegrees(longitude1), readDegrees(latitude2),
                       readDegrees(longitude2));
}

double distanciaKm(std::optional<double> lat1, std::optional<double> lon1, std::optional<double> lat2,
                   std::optional<double> lon2)
{
    constexpr double pi = 3.14159265;
    constexpr double earthRadiusKm = 6371.0;

    double x = 0;
    if (lat1 && lon1 && lat2 && lon2) {
        const double c1 = (90 - *lat1) * pi / 180, c2 = (90 - *lat2) * pi / 180;
        const double d = (*lon2 - *lon1) * pi / 180;
        x = std::cos(c1) * std::cos(c2) + std::sin(c1) * std::sin(c2) * std::cos(d);
    }
    if (x >= 1)
        return 0; // the same point
    if (x <= -1)
        return pi * earthRadiusKm; // opposite points
    const double angle = std::atan(-x / std::sqrt(1 - x * x)) + 2 * std::atan(1.0);
    return angle * earthRadiusKm;
}

} // namespace faunora
