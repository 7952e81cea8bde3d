#pragma once
// Postal-code answers made to fill the service's answer: one sound answer, one of whose elements the
// reader reads is repeated as many times as the answer holds, or holds a text that fills it; and the
// shapes every XML reader meets (fuzz/repeats/XmlRepeats.h) after its elements. The bounds test reads
// each one and holds the reader to its budget, its time and its memory.
#include "fuzz/repeats/XmlRepeats.h"

namespace faunora::repeats {

inline QList<XmlRepeat> cepRepeats(qint64 bytes)
{
    const QByteArray start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xmlcep>";
    const QByteArray fields = "<cep>01001-000</cep><logradouro>Praca da Se</logradouro><bairro>Se</bairro>"
                              "<localidade>SAO PAULO</localidade><uf>SP</uf><ibge>3550308</ibge>";
    const QByteArray end = "</xmlcep>";
    QList<XmlShape> shapes;
    for (const char* name : {"cep", "logradouro", "bairro", "localidade", "uf", "ibge", "erro"})
        shapes.append({name, start, "<" + QByteArray(name) + ">@</" + QByteArray(name) + ">", fields + end});
    shapes += commonShapes(start + fields, end);
    return filledShapes(shapes, bytes);
}

} // namespace faunora::repeats
