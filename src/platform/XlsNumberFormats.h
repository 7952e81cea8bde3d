#pragma once
// Which numbers a workbook shows as dates or times, in both kinds (.xls and .xlsx): a cell's format,
// built in (by its number) or the workbook's own code, and the workbook's date system.
#include <QString>
#include <QVariant>

namespace faunora {

enum class CellDateKind { None, Date, DateTime, Time };

// Whether the number is one of the formats every spreadsheet program knows by number (the workbook
// need not spell them out); its date kind then comes from `builtInFormatDateKind`.
bool isBuiltInFormat(int id);
CellDateKind builtInFormatDateKind(int id);
// From a format code ("dd/mm/yyyy", "hh:mm", "#,##0.00"): the first section without its literals.
// An elapsed time ("[h]:mm", "[mm]:ss") counts days, so it is a number, not a date.
CellDateKind formatCodeDateKind(const QString& code);

// A number cell's value: a QDate, QDateTime or QTime when its format is a date or a time and the
// number is a day the calendar holds (else the number itself). `dates1904`: the workbook counts its
// days from 1 January 1904.
QVariant numberCellValue(double serial, CellDateKind kind, bool dates1904);

} // namespace faunora
