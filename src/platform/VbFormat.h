#pragma once
// The Visual-Basic-like conversions the system relies on, with the Brazilian regional settings of
// the store computers: decimal comma, thousands point, day-first dates, Portuguese month and
// weekday names.
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <stdexcept>

namespace faunora {

// A run-time error of a conversion, with Visual Basic's message ("Overflow", "Type mismatch",
// "Invalid use of Null"); left to rise like any other failure.
class VbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class VbOverflow : public VbError {
public:
    VbOverflow() : VbError("Overflow") {}
};
class VbTypeMismatch : public VbError {
public:
    VbTypeMismatch() : VbError("Type mismatch") {}
};
class VbInvalidUseOfNull : public VbError {
public:
    VbInvalidUseOfNull() : VbError("Invalid use of Null") {}
};

// Format(value, mask).
// Numbers (and texts that read as pt-BR numbers) with a number mask: "0" digit or zero, "#" digit
// or nothing, "." the decimal comma, "," thousands points, "%" times 100; other characters are
// written as they stand ("R$ #,##0.00", "00000-000"); "\x" and "..." are literals; ";" separates
// positive;negative;zero sections. Rounding is half away from zero on the decimal value. A text
// that is no number comes back unchanged.
// Dates (QDate/QDateTime/QTime, texts that read as dates, numbers as date serials) with a date mask:
// d dd ddd dddd, m mm mmm mmmm (minutes right after an hour token), yy yyyy, h hh, n nn, s ss,
// w (weekday, Sunday = 1), q, AM/PM; letters in any case. An empty mask gives the general form.
// An empty or null value gives "". An infinite or NaN number raises VbOverflow (also in
// FormatNumberBR and sqlNumber).
QString Format(const QVariant& value, const QString& mask = QString());

// Text to number as Visual Basic converts under pt-BR settings: blanks around, sign, "." thousands
// points anywhere in the integer part, "," decimal comma, exponent, "&H" hex. "12.5" reads 125.
bool parseNumberBR(const QString& text, double* result);
bool IsNumeric(const QVariant& value);

// Conversions: texts read as parseNumberBR, dates as their serial, booleans True = -1, an empty
// QVariant as 0. CInt and CLng round half to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Throw VbTypeMismatch for texts that are no number, VbOverflow outside the type's range
// (CInt: -32768..32767, CLng: 32-bit), VbInvalidUseOfNull for a null value (a database NULL).
int CInt(const QVariant& value);
qint32 CLng(const QVariant& value);
double CDbl(const QVariant& value);
// Number as Visual Basic writes it in text: up to 15 significant digits, decimal comma (12,5).
QString CStr(double value);

// Val(text): leading number of the text; blanks anywhere are skipped, "." is the decimal point,
// stops at the first other character; "&H" hex and "&O" octal. Val("12,5") = 12, Val("") = 0.
double Val(const QString& text);

// 1234.5, 2 -> "1.234,50" (thousands points, half away from zero).
QString FormatNumberBR(double value, int decimals);

// A number written for an SQL text or a peer that expects a decimal point: decimals < 0 gives the
// shortest form (12.5), otherwise exactly that many decimals (12.50).
QString sqlNumber(double value, int decimals = -1);
// The same from a pt-BR text ("12,5", 2 -> "12.50"); a text that is no number gives "0" and *ok false.
QString sqlNumber(const QString& textBR, int decimals, bool* ok = nullptr);

// Date serial of Visual Basic (days since 30/12/1899, the fraction is the time of day, to the
// millisecond) and back. An invalid QDateTime for a serial past the calendar.
double dateToSerial(const QDateTime& moment);
QDateTime serialToDate(double serial);
// The day and the time of day a serial names, as serialToDate gives them, by arithmetic alone: a
// serial is a calendar value in no time zone, and a reader of many dates need not make a QDateTime
// (whose local time asks the machine's time zone) for each. The day is invalid past the calendar.
struct SerialDay {
    QDate date;
    QTime time;
};
SerialDay serialDay(double serial);
// A text as the pt-BR settings read a date: "dd/mm/yyyy", "dd/mm/yy", "yyyy-mm-dd", each with an
// optional time "hh:mm[:ss]", or a time alone. Invalid QDateTime when it is none of these.
QDateTime parseDateBR(const QString& text);

} // namespace faunora
