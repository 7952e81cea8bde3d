#pragma once
// Geocoding answers made to fill the service's answer: one sound answer of one result, one of whose
// elements the reader reads is repeated as many times as the answer holds, or holds a text that fills
// it; and the shapes every XML reader meets (fuzz/repeats/XmlRepeats.h) inside the result. The bounds
// test reads each one and holds the reader to its budget, its time and its memory.
#include "fuzz/repeats/XmlRepeats.h"

namespace faunora::repeats {

inline QList<XmlRepeat> geocodeRepeats(qint64 bytes)
{
    const QByteArray start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><GeocodeResponse><status>OK</status>";
    const QByteArray result = "<result><type>street_address</type><formatted_address>Rua</formatted_address>";
    const QByteArray component = "<address_component><long_name>Campinas</long_name><short_name>Campinas</short_name>"
                                 "<type>locality</type></address_component>";
    const QByteArray geometry = "<geometry><location><lat>-22.9</lat><lng>-47.0</lng></location></geometry>";
    const QByteArray end = "</result></GeocodeResponse>";
    QList<XmlShape> shapes = {
        {"result", start, "<result><type>@</type></result>", "</GeocodeResponse>"},
        {"type of the result", start + "<result>", "<type>@</type>",
         "<formatted_address>Rua</formatted_address>" + component + geometry + end},
        {"formatted_address", start + result, "<formatted_address>@</formatted_address>", component + geometry + end},
        {"address_component", start + result,
         "<address_component><long_name>@</long_name><short_name>x</short_name><type>route</type></address_component>",
         geometry + end},
        {"type of a component", start + result + "<address_component><long_name>Campinas</long_name>", "<type>@</type>",
         "</address_component>" + geometry + end},
        {"location", start + result + component + "<geometry>", "<location><lat>@</lat><lng>-47.0</lng></location>",
         "</geometry>" + end},
    };
    shapes += commonShapes(start + result + component, geometry + end);
    return filledShapes(shapes, bytes);
}

} // namespace faunora::repeats
