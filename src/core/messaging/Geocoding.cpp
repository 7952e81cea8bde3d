#include "core/messaging/Geocoding.h"

#include "core/ProcessContext.h"
#include "core/messaging/TextMessages.h"
#include "core/routines/TextUtilities.h"
#include "platform/Http.h"
#include "platform/Like.h"
#include "platform/Settings.h"
#include "platform/VbFormat.h"

#include <QDomDocument>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>

namespace faunora {

namespace {

constexpr int kStatus = 0, kStreet = 1, kNumber = 2, kNeighbourhood = 3, kCity = 4, kState = 5, kCountry = 6,
              kPostalCode = 7, kFormatted = 8, kLatitude = 9, kLongitude = 10;

GeocodeEntries notFound()
{
    GeocodeEntries entries;
    entries[kStatus] = QStringLiteral("FALSE");
    return entries;
}

// Service answers never declare a document type; one that does is refused whole, so no entity
// (external or not) is ever expanded.
bool isPlainXml(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::DTD)
            return false;
    }
    return !reader.hasError();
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
    GeocodeEntries entries;
    QString fallbackCity;
    int points = 0;
};

// Tests one child of the result against the component patterns, in order; a child may match several.
void scanChild(const QDomElement& child, Scan& scan)
{
    struct Component {
        const char* pattern;
        int entry; // -1: the fallback city
    };
    static const Component components[] = {
        {"*route*", kStreet},
        {"*street_number*", kNumber},
        {"*neighborhood*", kNeighbourhood},
        {"*administrative_area_level_2*", -1},
        {"*locality*", kCity},
        {"*administrative_area_level_1*", kState},
        {"*country*", kCountry},
        {"*postal_code*", kPostalCode},
    };
    const QString text = child.text();
    const QString longName = nodeText(child.firstChild());
    for (const Component& c : components) {
        if (!Like(text, QLatin1String(c.pattern)))
            continue;
        (c.entry < 0 ? scan.fallbackCity : scan.entries[c.entry]) = longName;
        scan.points += 1;
    }
    if (Like(text, QStringLiteral("*-??.*-??*"))) {
        const QDomNode location = child.firstChild();
        scan.entries[kLatitude] = nodeText(location.childNodes().at(0));
        scan.entries[kLongitude] = nodeText(location.childNodes().at(1));
        scan.points += 10;
    }
}

} // namespace

GeocodeEntries parseGeocodeAnswer(const QByteArray& xml)
{
    QDomDocument document;
    if (xml.trimmed().isEmpty() || !isPlainXml(xml) || !document.setContent(xml))
        return notFound();
    const QDomNodeList results = document.elementsByTagName(QStringLiteral("result"));
    if (results.size() != 1)
        return notFound();

    const QDomElement result = results.at(0).toElement();
    Scan scan;
    scan.entries[kFormatted] = nodeText(nthChildElement(result, 1).firstChild());
    QDomElement child = nthChildElement(result, 1);
    for (int number = 1; number <= 99 && !child.isNull(); ++number, child = child.nextSiblingElement()) {
        scanChild(child, scan);
        if (scan.points >= 8)
            break;
    }
    scan.entries[kStatus] = scan.points < 5 ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
    if (scan.entries[kStatus] == QLatin1String("TRUE") && scan.entries[kCity].isEmpty())
        scan.entries[kCity] = scan.fallbackCity;
    return scan.entries;
}

QString geocodeAddress(const QString& address)
{
    QString base = setting(QStringLiteral("GEOCODING_URL"), QStringLiteral("https://maps.googleapis.com")).trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/maps/api/geocode/xml?address=") + URLEncode(address, false)
        + QStringLiteral("&sensor=false&key=") + URLEncode(apiGoogleKey.toString(), false);
}

GeocodeResult Geocodifica(const QString& address)
{
    HttpOptions options = serviceRequestOptions(QStringLiteral("GEOCODING_TIMEOUT"));
    options.maxBodyBytes = 4 * 1024 * 1024;
    options.peer = QStringLiteral("serviço de geocodificação");
    const HttpResponse response = httpGet(geocodeAddress(address), options);

    GeocodeResult result;
    result.ok = response.ok;
    result.error = response.ok ? QString() : QStringLiteral("Falha na geocodificação: ") + response.error;
    result.entries = response.ok ? parseGeocodeAnswer(response.body) : notFound();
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
    position.error = answer.error;
    if (!answer.entries[kLatitude].isEmpty() || !answer.entries[kLongitude].isEmpty()) {
        position.latitude = answer.entries[kLatitude];
        position.longitude = answer.entries[kLongitude];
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
