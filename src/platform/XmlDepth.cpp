#include "platform/XmlDepth.h"

#include <QXmlStreamReader>

namespace faunora {

XmlGuard guardXml(const QByteArray& xml, XmlNamespaces namespaces, int limit)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(namespaces == XmlNamespaces::On);
    XmlGuard guard;
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > limit) {
                guard.verdict = XmlGuard::TooDeep;
                return guard;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::DTD:
            guard.verdict = XmlGuard::DocumentType;
            return guard;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        guard.verdict = XmlGuard::NotWellFormed;
        guard.error = reader.errorString();
        guard.line = reader.lineNumber();
        guard.column = reader.columnNumber();
    }
    return guard;
}

} // namespace faunora
