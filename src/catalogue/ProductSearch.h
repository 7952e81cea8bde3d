#pragma once
// The product search: products whose description starts with the typed text (a typed "%" or "_"
// keeps its wildcard meaning), or whose barcode or code is that text; and pasted lists of codes.
#include <QString>
#include <QStringList>
#include <QVector>

namespace faunora {

// Seven cells per product, by description: code, description, barcode, price "0,00", model,
// department, group. `inativos`: only the units "IN", "CR" and "OB"; otherwise every unit but "IN"
// and "CR". A product with `inativo` set is never found.
QVector<QStringList> pesquisaProdutos(const QString& texto, bool inativos);

// Whether Enter on this text splits a list instead of searching (a line break, ";" or ",").
bool ehListaDeCodigos(const QString& texto);
// The text as the box shows it after the split: separators made commas, trailing non-digits dropped.
QString normalizaListaCodigos(const QString& texto);
// The items of that text (empty parts included).
QStringList SeparaListaCodigos(const QString& texto);

} // namespace faunora
