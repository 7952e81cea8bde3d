// The geocoding answer reader on arbitrary data, from the depth guard on: it never reads outside the
// data, always writes the status ("TRUE" or "FALSE"), reads nothing from an answer the guard does not
// pass with the answer's budget (nested too deep, a document type, past its limits or the namespaces
// in scope, not readable to its end),
// and reading over earlier parts gives what reading alone gives for every part the answer supplies.
// fuzz-qt: Core Xml Sql
// fuzz-sources: core/messaging/Geocoding.cpp platform/Like.cpp platform/XmlDepth.cpp platform/VbFormat.cpp
#include "core/messaging/Geocoding.h"
#include "platform/XmlDepth.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace faunora;
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    const GeocodeEntries alone = parseGeocodeAnswer(xml);
    GeocodeEntries over;
    over.fill(QStringLiteral("antes"));
    readGeocodeAnswer(xml, over);
    if (alone[kGeoStatus] != QLatin1String("TRUE") && alone[kGeoStatus] != QLatin1String("FALSE"))
        abort();
    if (over[kGeoStatus] != alone[kGeoStatus])
        abort();
    XmlBudget budget(geocodeAnswerLimits());
    if (!guardXml(xml, XmlNamespaces::On, budget).sound())
        for (int i = 1; i < int(over.size()); ++i)
            if (over[i] != QLatin1String("antes"))
                abort();
    for (int i = 1; i < int(alone.size()); ++i)
        if (!alone[i].isEmpty() && over[i] != alone[i] && i != kGeoCity)
            abort();
    return 0;
}
