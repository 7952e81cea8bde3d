#pragma once
// A value written as one field of a delimited text file that another program reads (the supplier
// order file, the ERP files): the reader must find the value's line, its columns and the lines after
// it where the writer put them.
#include <QChar>
#include <QString>

namespace faunora {

// `value` as one field between `separator`s: the separator, CR and LF become blanks, so the line keeps
// its fields and the file its lines. A double quote that opens the field (blanks before it allowed)
// would make a CSV reader read on to a closing quote, over separators and lines: in such a field every
// double quote becomes a single one. Any other value is returned as it is, a quote inside it included.
QString delimitedField(QString value, QChar separator);

} // namespace faunora
