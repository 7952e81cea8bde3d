#pragma once
// The results of the formula cells of an .xls workbook (BIFF8), as the spreadsheet program stored them
// when it saved the file: a number, a text, a boolean, or empty for an error. The general reader
// gives no value for a formula cell; this one reads the file's records for them, every length checked.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

namespace faunora {

struct XlsCell {
    int row = 0, column = 0;
    bool operator==(const XlsCell& other) const { return row == other.row && column == other.column; }
};
inline size_t qHash(const XlsCell& cell, size_t seed = 0) { return ::qHash(qint64(cell.row) << 16 | cell.column, seed); }

// Sheet name -> cell -> stored result. Empty when the file is no BIFF8 workbook or holds no formula.
using XlsFormulaResults = QHash<QString, QHash<XlsCell, QVariant>>;

XlsFormulaResults readXlsFormulaResults(const QByteArray& file);

} // namespace faunora
