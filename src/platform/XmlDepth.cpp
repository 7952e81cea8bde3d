#include "platform/XmlDepth.h"

#include <QXmlStreamReader>

namespace faunora {

bool xmlDepthWithin(const QByteArray& xml, int limit)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > limit)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace faunora
