#include "platform/XlsNumberFormats.h"

#include "platform/VbFormat.h"

#include <QDateTime>

#include <algorithm>

namespace faunora {

namespace {

// Days from 30/12/1899 (the 1900 system's day 0 as the date serials count) to 1/1/1904.
constexpr double k1904Offset = 1462;
// 31/12/9999, the last day a workbook holds, plus one.
constexpr double kDaysEnd = 2958466;

} // namespace

bool isBuiltInFormat(int id) { return (id >= 0 && id <= 22) || (id >= 27 && id <= 58); }

CellDateKind builtInFormatDateKind(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return CellDateKind::Date;
    if (id == 22)
        return CellDateKind::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || id == 45 || id == 47)
        return CellDateKind::Time;
    return CellDateKind::None; // 46 is "[h]:mm:ss", an elapsed time
}

namespace {

// The first section of a format code (up to its first ';') without its literals: a quoted text, and a
// character after '\' (shown as is), '_' (a space as wide as it) or '*' (repeated to fill the cell).
// One pass: a quote that no later quote closes is kept, as every one after it is.
QString withoutLiterals(QStringView code)
{
    const qsizetype end = code.indexOf(QLatin1Char(';'));
    const QStringView section = end < 0 ? code : code.left(end);
    QString kept;
    bool quotesClose = true;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"') && quotesClose) {
            const qsizetype close = section.indexOf(QLatin1Char('"'), i + 1);
            if (close >= 0) {
                i = close;
                continue;
            }
            quotesClose = false;
        } else if ((c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) && i + 1 < section.size()
                   && section[i + 1] != QLatin1Char('\n')) {
            ++i;
            continue;
        }
        kept += c;
    }
    return kept;
}

bool isLetter(QChar c, char lower) { return c == QLatin1Char(lower) || c == QLatin1Char(char(lower - 'a' + 'A')); }

// Whether the code has an elapsed-time part: "[h]", "[mm]", "[ss]" (one letter repeated, any case).
bool hasElapsedPart(const QString& code)
{
    for (qsizetype i = 0; i + 2 < code.size(); ++i) {
        if (code[i] != QLatin1Char('[') || !(isLetter(code[i + 1], 'h') || isLetter(code[i + 1], 'm') || isLetter(code[i + 1], 's')))
            continue;
        const char letter = char(code[i + 1].toLower().unicode());
        qsizetype j = i + 1;
        while (j < code.size() && isLetter(code[j], letter))
            ++j;
        if (j < code.size() && code[j] == QLatin1Char(']'))
            return true;
        i = j - 1; // a run of letters holds no '[': each character is looked at once
    }
    return false;
}

// The code without its bracketed parts ("[Red]", "[$R$-416]"); a '[' that no ']' closes is kept.
QString withoutBrackets(const QString& code)
{
    QString kept;
    bool bracketsClose = true;
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (code[i] == QLatin1Char('[') && bracketsClose) {
            const qsizetype close = code.indexOf(QLatin1Char(']'), i + 1);
            if (close >= 0) {
                i = close;
                continue;
            }
            bracketsClose = false;
        }
        kept += code[i];
    }
    return kept;
}

} // namespace

// Each pass looks at each character a bounded number of times: a workbook's format codes are read in
// the time of their characters, however they are made.
CellDateKind formatCodeDateKind(const QString& formatCode)
{
    const QString literalsOut = withoutLiterals(formatCode);
    if (hasElapsedPart(literalsOut))
        return CellDateKind::None;
    const QString code = withoutBrackets(literalsOut);
    const auto has = [&code](char lower) {
        return std::any_of(code.cbegin(), code.cend(), [lower](QChar c) { return isLetter(c, lower); });
    };
    const bool date = has('d') || has('y');
    const bool time = has('h') || has('s');
    if (date)
        return time ? CellDateKind::DateTime : CellDateKind::Date;
    if (time)
        return CellDateKind::Time;
    return has('m') ? CellDateKind::Date : CellDateKind::None;
}

QVariant numberCellValue(double serial, CellDateKind kind, bool dates1904)
{
    const double days = dates1904 ? serial + k1904Offset : serial;
    if (kind == CellDateKind::None || !(days >= 0 && days < kDaysEnd))
        return serial;
    // A QDateTime is made only for a cell that holds one.
    const SerialDay day = serialDay(days);
    switch (kind) {
    case CellDateKind::Date:
        return day.date;
    case CellDateKind::DateTime:
        return QDateTime(day.date, day.time);
    case CellDateKind::Time:
        return day.time;
    case CellDateKind::None:
        break;
    }
    return serial;
}

} // namespace faunora
