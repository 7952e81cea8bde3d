/*
 * Reproduces Visual Basic's conversions between numbers, dates and text, with a decimal comma,
 * points between thousands and Portuguese names. Format() resolves a named format, lets maskKind()
 * decide whether the mask is for numbers or dates, turns the value into that kind and hands it to
 * formatNumber() or formatDate(). Both formatNumber() and sqlNumber() with a fixed number of
 * places take their digits from toDecimal(), so they round alike. CInt, CLng and CDbl go through
 * toNumber(), which throws on bad input, while the parsers return false or an invalid date. Dates
 * and numbers convert into each other as day serials.
 */
#include "platform/VbFormat.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace faunora {

namespace {

// Day 0 of the date serials: 1 is the day after it, and a time without a date is kept on this day.
const QDate serialZero(1899, 12, 30);

const char16_t* const monthNames[12] = {u"janeiro", u"fevereiro", u"março",    u"abril",
                                        u"maio",    u"junho",     u"julho",    u"agosto",
                                        u"setembro", u"outubro",  u"novembro", u"dezembro"};
const char16_t* const monthAbbrev[12] = {u"jan", u"fev", u"mar", u"abr", u"mai", u"jun",
                                         u"jul", u"ago", u"set", u"out", u"nov", u"dez"};
// Sunday first, as Visual Basic counts weekdays.
const char16_t* const weekdayNames[7] = {u"domingo",      u"segunda-feira", u"terça-feira", u"quarta-feira",
                                         u"quinta-feira", u"sexta-feira",   u"sábado"};
const char16_t* const weekdayAbbrev[7] = {u"dom", u"seg", u"ter", u"qua", u"qui", u"sex", u"sáb"};

// ---------------------------------------------------------------- decimal digits

// |value| as decimal digits rounded half away from zero at `decimals` places. Works on the
// 15 significant digits Visual Basic keeps, so 2.675 rounds to 2.68 as the user expects.
struct Decimal {
    QString intDigits; // no leading zeros; empty for 0
    QString fracDigits; // exactly `decimals` digits
    bool negative = false;
};

// Prints 15 significant digits, then rounds that text by hand. For 2.675 at 2 places the digits
// are 2675 and zeros and the point follows 1 digit, so keep is 3; digits[3] is 5 and the kept 267
// becomes 268, giving "2" and "68". `decimals` must not be negative.
Decimal toDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        throw VbOverflow(); // no Visual Basic number is infinite or NaN
    Decimal d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    // Skips the decimal point at buf[1]. The exponent plus one is the number of digits before the
    // point: 1 for 2.675, and -1 for 0.05, which then needs one zero in front.
    QString digits = QChar(buf[0]) + QString::fromLatin1(buf + 2, 14);
    int pointPos = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    if (pointPos < 0) {
        digits.prepend(QString(-pointPos, u'0'));
        pointPos = 0;
    }
    const int keep = pointPos + decimals;
    // Zeros are added until digits[keep] exists: 1E+20 has 21 integer digits and only 15 printed
    // ones.
    if (digits.size() < keep + 1)
        digits += QString(keep + 1 - digits.size(), u'0');
    const bool roundUp = digits[keep] >= u'5';
    digits.truncate(keep);
    if (roundUp) {
        int i = keep - 1;
        while (i >= 0 && digits[i] == u'9')
            digits[i--] = u'0';
        // The kept digits were all nines, or none were kept: 9.995 at 2 places turns 999 into 1000
        // and the point moves to give 10 and 00; 0.5 at 0 places becomes 1.
        if (i < 0) {
            digits.prepend(u'1');
            ++pointPos;
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
        }
    }
    d.intDigits = digits.left(pointPos);
    d.fracDigits = digits.mid(pointPos);
    while (!d.intDigits.isEmpty() && d.intDigits[0] == u'0')
        d.intDigits.remove(0, 1);
    static const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
    const bool isZero = d.intDigits.isEmpty() && !d.fracDigits.contains(nonZeroDigit);
    d.negative = value < 0 && !isZero; // a value that rounds to zero shows no minus sign
    return d;
}

// ---------------------------------------------------------------- mask tokens

// Splits a mask at unquoted ";" and unquoted characters; quoted text and "\x" become literals.
struct MaskChar {
    QChar c;
    bool literal = false;
};

std::vector<std::vector<MaskChar>> maskSections(const QString& mask)
{
    // There is a first section even for an empty mask, so callers may use front() and [0]. A quote
    // left open makes the rest of the mask literal, and a backslash at the very end stands for
    // itself.
    std::vector<std::vector<MaskChar>> sections(1);
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'"') {
            const qsizetype end = mask.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? mask.size() : end;
            for (qsizetype j = i + 1; j < stop; ++j)
                sections.back().push_back({mask[j], true});
            i = stop;
        } else if (c == u'\\' && i + 1 < mask.size()) {
            sections.back().push_back({mask[++i], true});
        } else if (c == u';') {
            sections.emplace_back();
        } else {
            sections.back().push_back({c, false});
        }
    }
    return sections;
}

enum class MaskKind { General, Number, Date };

MaskKind maskKind(const QString& mask)
{
    bool dateLetters = false, numberMarks = false;
    for (const auto& section : maskSections(mask)) {
        for (const MaskChar& m : section) {
            if (m.literal)
                continue;
            // A digit placeholder in any section decides at once, whatever letters stand around
            // it; quoted letters never make a mask a date.
            if (m.c == u'0' || m.c == u'#')
                return MaskKind::Number;
            dateLetters = dateLetters || QStringLiteral("dmyhnswqc").contains(m.c.toLower());
            numberMarks = numberMarks || m.c == u'%' || m.c == u'.' || m.c == u',';
        }
    }
    // "dd.MM.yyyy" is a date; a mask of only "%", "." or "," is a number
    if (dateLetters)
        return MaskKind::Date;
    return numberMarks ? MaskKind::Number : MaskKind::General;
}

// ---------------------------------------------------------------- numbers

bool isPlaceholder(const MaskChar& m) { return !m.literal && (m.c == u'0' || m.c == u'#'); }

// A number section split at its first decimal point; "," before the point asks for thousands
// points, "%" for the value times 100.
struct NumberMask {
    std::vector<MaskChar> integer, fraction;
    bool hasPoint = false, grouping = false, percent = false;
};

NumberMask splitNumberMask(const std::vector<MaskChar>& section)
{
    // Unquoted commas never reach the output; they only switch grouping on. A second point stays
    // in the fraction as plain text, and "%" is kept as well as noted, so it is printed. Without a
    // placeholder before the point a "#" is added last: 12.5 under ".00" is "12,50", and a section
    // of only quoted text still shows just that text for 0.
    NumberMask mask;
    for (const MaskChar& m : section) {
        if (!m.literal && m.c == u'.' && !mask.hasPoint) {
            mask.hasPoint = true;
        } else if (!m.literal && m.c == u',') {
            mask.grouping = mask.grouping || !mask.hasPoint;
        } else {
            mask.percent = mask.percent || (!m.literal && m.c == u'%');
            (mask.hasPoint ? mask.fraction : mask.integer).push_back(m);
        }
    }
    // ".00": the integer digits go right before the comma.
    if (std::none_of(mask.integer.begin(), mask.integer.end(), isPlaceholder))
        mask.integer.push_back({u'#', false});
    return mask;
}

// Integer digits the mask always shows: from its first "0" on, every placeholder.
int minimumIntegerDigits(const std::vector<MaskChar>& integer)
{
    int minimum = 0;
    for (const MaskChar& m : integer)
        if (isPlaceholder(m) && (m.c == u'0' || minimum > 0))
            ++minimum;
    return minimum;
}

// Right to left: each placeholder takes one digit, the leftmost takes the rest.
QString formatIntegerPart(const QString& digits, const std::vector<MaskChar>& integer, bool grouping)
{
    // 1234567 under "#,##0": the three right placeholders take 7, 6 and 5, the leftmost takes 4,
    // 3, 2 and 1, and the result is 1.234.567. Marks between placeholders keep their place from
    // the right, so 123456 under "000-000" is 123-456.
    QString out;
    qsizetype left = digits.size();
    int emitted = 0;
    auto emitDigit = [&] {
        if (grouping && emitted > 0 && emitted % 3 == 0)
            out.prepend(u'.');
        out.prepend(digits[--left]);
        ++emitted;
    };
    int placeholdersLeft = int(std::count_if(integer.begin(), integer.end(), isPlaceholder));
    for (auto it = integer.rbegin(); it != integer.rend(); ++it) {
        if (!isPlaceholder(*it)) {
            out.prepend(it->c);
        } else if (--placeholdersLeft == 0) {
            while (left > 0)
                emitDigit();
        } else if (left > 0) {
            emitDigit();
        }
    }
    return out;
}

QString formatFractionPart(const QString& digits, const std::vector<MaskChar>& fraction)
{
    QString out;
    qsizetype next = 0;
    for (const MaskChar& m : fraction) {
        if (!isPlaceholder(m))
            out += m.c;
        else if (next < digits.size())
            out += digits[next++];
    }
    return out;
}

QString formatNumberSection(double value, const std::vector<MaskChar>& section, bool withSign)
{
    const NumberMask mask = splitNumberMask(section);
    // Multiplied before rounding, so the places of the mask apply to the percentage: 0.12345 under
    // "0.00%" is "12,35%".
    if (mask.percent)
        value *= 100;

    // minDecimals is the place of the last "0" and maxDecimals the count of placeholders: "0.0#"
    // gives 1 and 2, so 2.5 stays "2,5" while 2.345 becomes "2,35".
    int minDecimals = 0, maxDecimals = 0;
    for (const MaskChar& m : mask.fraction) {
        if (isPlaceholder(m)) {
            ++maxDecimals;
            if (m.c == u'0')
                minDecimals = maxDecimals;
        }
    }

    Decimal d = toDecimal(value, maxDecimals);
    const int minInt = minimumIntegerDigits(mask.integer);
    if (d.intDigits.size() < minInt)
        d.intDigits.prepend(QString(minInt - d.intDigits.size(), u'0'));
    while (d.fracDigits.size() > minDecimals && d.fracDigits.endsWith(u'0'))
        d.fracDigits.chop(1);

    // The minus goes before everything, text included: -5 under "R$ 0.00" is "-R$ 5,00". The comma
    // depends on the mask alone, so 2 under "0.##" is "2,".
    const QString sign = (withSign && d.negative) ? QStringLiteral("-") : QString();
    return sign + formatIntegerPart(d.intDigits, mask.integer, mask.grouping) +
           (mask.hasPoint ? QStringLiteral(",") : QString()) + formatFractionPart(d.fracDigits, mask.fraction);
}

QString formatNumber(double value, const QString& mask)
{
    // The second section is for negatives and gets the absolute value, since the mask brings its
    // own sign; the third is for zero. An empty section falls back to the first. The choice is
    // made before rounding: 0.001 does not use the zero section even where it shows as 0,00.
    const auto sections = maskSections(mask);
    if (value < 0 && sections.size() >= 2 && !sections[1].empty())
        return formatNumberSection(-value, sections[1], false);
    if (value == 0 && sections.size() >= 3 && !sections[2].empty())
        return formatNumberSection(value, sections[2], true);
    return formatNumberSection(value, sections[0], true);
}

// ---------------------------------------------------------------- dates

QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }

int weekdaySundayFirst(const QDate& date) { return date.dayOfWeek() % 7; } // Sunday 0 .. Saturday 6

QString formatDate(const QDateTime& moment, const QString& mask);

// Text for one run of `count` equal letters. Longer runs fall to the last form of their letter, so
// "yyy" gives four digits and "hhh" two. `minutes` makes "m" read as minutes, and `twelveHour`
// puts the hour on a 12-hour clock, where 0 and 12 both show as 12.
QString dateToken(const QDateTime& moment, QChar letter, int count, bool minutes, bool twelveHour)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    switch (letter.unicode()) {
    case u'd':
        if (count == 1) return QString::number(date.day());
        if (count == 2) return twoDigits(date.day());
        if (count == 3) return QString::fromUtf16(weekdayAbbrev[weekdaySundayFirst(date)]);
        if (count == 4) return QString::fromUtf16(weekdayNames[weekdaySundayFirst(date)]);
        if (count == 5) return formatDate(moment, QStringLiteral("dd/mm/yyyy"));
        return formatDate(moment, QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy"));
    case u'm':
        if (minutes) return count == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
        if (count == 1) return QString::number(date.month());
        if (count == 2) return twoDigits(date.month());
        if (count == 3) return QString::fromUtf16(monthAbbrev[date.month() - 1]);
        return QString::fromUtf16(monthNames[date.month() - 1]);
    case u'y':
        if (count == 1) return QString::number(date.dayOfYear());
        if (count == 2) return twoDigits(date.year() % 100);
        return QString::number(date.year()).rightJustified(4, u'0');
    case u'h': {
        int hour = time.hour();
        if (twelveHour)
            hour = hour % 12 == 0 ? 12 : hour % 12;
        return count == 1 ? QString::number(hour) : twoDigits(hour);
    }
    case u'n': return count == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
    case u's': return count == 1 ? QString::number(time.second()) : twoDigits(time.second());
    case u'w':
        if (count == 1) return QString::number(weekdaySundayFirst(date) + 1);
        // Weeks start on Sunday and the one holding 1 January is week 1. In a year that begins on
        // a Monday, day 6 gives (6 + 1 - 1) / 7 + 1 = 1 and day 7, a Sunday, gives 2.
        return QString::number((date.dayOfYear() + weekdaySundayFirst(QDate(date.year(), 1, 1)) - 1) / 7 + 1);
    case u'q': return QString::number((date.month() - 1) / 3 + 1);
    }
    return QString();
}

// "AM/PM", "am/pm", "A/P", "a/p" and "AMPM" at `i`: the length taken, 0 when none.
qsizetype amPmAt(const std::vector<MaskChar>& m, size_t i, QString* upper, QString* lower)
{
    // Compares without regard to case and never matches quoted characters. *upper receives the
    // text for the afternoon and *lower the one for the morning, both in the case of the mask's
    // first letter; when 0 is returned they are left untouched.
    auto textAt = [&](const char* word) {
        const size_t n = std::strlen(word);
        if (i + n > m.size())
            return false;
        for (size_t k = 0; k < n; ++k)
            if (m[i + k].literal || m[i + k].c.toUpper() != QChar(word[k]).toUpper())
                return false;
        return true;
    };
    const bool lowerCase = m[i].c.isLower();
    if (textAt("AM/PM") || textAt("AMPM")) {
        *upper = lowerCase ? "pm" : "PM";
        *lower = lowerCase ? "am" : "AM";
        return textAt("AMPM") ? 4 : 5;
    }
    if (textAt("A/P")) {
        *upper = lowerCase ? "p" : "P";
        *lower = lowerCase ? "a" : "A";
        return 3;
    }
    return 0;
}

QString formatDate(const QDateTime& moment, const QString& mask)
{
    // Only the first section counts for dates. The whole mask is searched for an AM/PM mark first,
    // because the hour can stand before it: 14:05 under "hh:mm AM/PM" must already print 02.
    const std::vector<MaskChar> m = maskSections(mask).front();
    bool twelveHour = false;
    for (size_t i = 0; i < m.size(); ++i) {
        QString pm, am;
        twelveHour = twelveHour || amPmAt(m, i, &pm, &am) > 0;
    }
    QString out;
    // Set by an hour token and cleared by the next other letter token, not by the marks between:
    // in "hh:mm" the "mm" is minutes, in "hh dd/mm" it is the month.
    bool afterHour = false;
    for (size_t i = 0; i < m.size();) {
        const QChar letter = m[i].c.toLower();
        QString pm, am;
        if (m[i].literal) {
            out += m[i++].c;
        } else if (const qsizetype len = amPmAt(m, i, &pm, &am)) {
            // Tested before the letters, or the "m" of "AM/PM" would be taken as a month.
            out += moment.time().hour() < 12 ? am : pm;
            i += len;
        } else if (letter == u'c') {
            out += Format(moment);
            ++i;
        } else if (QStringLiteral("dmyhnswq").contains(letter)) {
            int count = 0;
            while (i < m.size() && !m[i].literal && m[i].c.toLower() == letter)
                ++count, ++i;
            out += dateToken(moment, letter, count, letter == u'm' && count <= 2 && afterHour, twelveHour);
            afterHour = letter == u'h';
        } else {
            out += m[i++].c;
        }
    }
    return out;
}

QString formatGeneralDate(const QDateTime& moment)
{
    // Day 0 with a time is a time alone; day 0 at midnight has no time to show and is written as a
    // date.
    const bool noTime = moment.time() == QTime(0, 0);
    if (moment.date() == serialZero && !noTime)
        return formatDate(moment, "hh:nn:ss");
    return formatDate(moment, noTime ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss");
}

// ---------------------------------------------------------------- values

bool isDateValue(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

bool isTextValue(const QVariant& v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

QDateTime dateOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime: return QDateTime(serialZero, v.toTime());
    default: return v.toDateTime();
    }
}

QString namedFormat(const QString& mask)
{
    // Keys are in lower case because the mask is lowered for the search; a mask that is no name
    // comes back unchanged. The two empty ones lead to MaskKind::General, and "dddddd" is expanded
    // by dateToken().
    static const QHash<QString, QString> named = {
        {"currency", "R$ #,##0.00;-R$ #,##0.00"},
        {"fixed", "0.00"},
        {"standard", "#,##0.00"},
        {"percent", "0.00%"},
        {"short date", "dd/mm/yyyy"},
        {"long date", "dddddd"},
        {"short time", "hh:nn"},
        {"medium time", "hh:nn AM/PM"},
        {"long time", "hh:nn:ss"},
        {"general date", ""},
        {"general number", ""},
    };
    return named.value(mask.toLower(), mask);
}

// Hex ("&H") or octal ("&O") digits of Visual Basic; 4 digits or fewer are a 16-bit Integer,
// up to 8 a 32-bit Long (so &HFFFF is -1).
double radixValue(const QString& digits, int base)
{
    bool ok = false;
    const qulonglong n = digits.toULongLong(&ok, base);
    if (!ok)
        return 0;
    // The number of digits matters as well as the value: &HFFFF is -1 but &H0FFFF, with 5 digits,
    // is 65535. A number too long for 64 bits has already given 0.
    if (n <= 0xFFFF && digits.size() <= (base == 16 ? 4 : 6))
        return double(qint16(quint16(n)));
    if (n <= 0xFFFFFFFFull)
        return double(qint32(quint32(n)));
    return double(n);
}

double toNumber(const QVariant& value)
{
    // Tested before isNull(), which is also true for an invalid QVariant: no value at all counts
    // as 0, while a null one throws.
    if (!value.isValid())
        return 0;
    if (value.isNull())
        throw VbInvalidUseOfNull();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (isDateValue(value))
        return dateToSerial(dateOf(value));
    if (isTextValue(value)) {
        double result = 0;
        if (!parseNumberBR(value.toString(), &result))
            throw VbTypeMismatch();
        return result;
    }
    bool ok = false;
    const double result = value.toDouble(&ok);
    if (!ok)
        throw VbTypeMismatch();
    return result;
}

double roundHalfEven(double value, double low, double high)
{
    const double r = std::nearbyint(value); // the default rounding mode sends halves to even
    // 2.5 has become 2 and 3.5 has become 4. The range is checked after rounding, so 32767.4 fits
    // a CInt and 32767.5 does not, and the negated test also turns NaN into an overflow.
    if (!(r >= low && r <= high))
        throw VbOverflow();
    return r;
}

} // namespace

// ---------------------------------------------------------------- public

QString Format(const QVariant& value, const QString& maskIn)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const QString mask = namedFormat(maskIn);
    const MaskKind kind = maskKind(mask);

    // Text that cannot be read as the mask's kind comes back unchanged rather than throwing.
    if (isTextValue(value)) {
        const QString text = value.toString();
        double number = 0;
        const bool numeric = parseNumberBR(text, &number);
        if (kind == MaskKind::Number)
            return numeric ? formatNumber(number, mask) : text;
        if (kind == MaskKind::Date) {
            // The date is tried first, because a date written with points would also pass as a
            // number, its points dropped as thousands points.
            const QDateTime moment = parseDateBR(text);
            if (moment.isValid())
                return formatDate(moment, mask);
            return numeric ? formatDate(serialToDate(number), mask) : text;
        }
        return text;
    }
    if (value.typeId() == QMetaType::Bool && kind == MaskKind::General)
        return value.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    if (isDateValue(value)) {
        const QDateTime moment = dateOf(value);
        if (kind == MaskKind::Number)
            return formatNumber(dateToSerial(moment), mask);
        return kind == MaskKind::Date ? formatDate(moment, mask) : formatGeneralDate(moment);
    }
    const double number = toNumber(value);
    if (kind == MaskKind::Date)
        return formatDate(serialToDate(number), mask);
    return kind == MaskKind::Number ? formatNumber(number, mask) : CStr(number);
}

bool parseNumberBR(const QString& textIn, double* result)
{
    static const QRegularExpression number(
        R"(^([+-]?)\s*(?:R\$\s*)?([0-9.]*)(?:,([0-9]*))?(?:[eEdD]([+-]?[0-9]+))?$)");
    static const QRegularExpression radix(R"(^&([hHoO]?)([0-9A-Fa-f]+)$)");
    // Each return of false below leaves *result as it was.
    const QString text = textIn.trimmed();
    const auto r = radix.match(text);
    if (r.hasMatch()) {
        // Without a letter "&" means octal. Up to 8 hex or 11 octal digits are taken; an octal
        // text with an 8 or a letter among its digits is refused.
        const bool hex = r.captured(1).toLower() == "h";
        bool ok = false;
        r.captured(2).toULongLong(&ok, hex ? 16 : 8);
        if (!ok || r.captured(2).size() > (hex ? 8 : 11))
            return false;
        *result = radixValue(r.captured(2), hex ? 16 : 8);
        return true;
    }
    const auto m = number.match(text);
    if (!m.hasMatch())
        return false;
    QString integer = m.captured(2);
    // Points are dropped wherever they stand, so "1.234,56" is 1234.56 and "1.5" is 15.
    integer.remove(u'.');
    const QString fraction = m.captured(3);
    if (integer.isEmpty() && fraction.isEmpty())
        return false;
    QString canonical = m.captured(1) + (integer.isEmpty() ? "0" : integer) + "." + fraction + "0";
    if (m.capturedLength(4) > 0)
        canonical += "e" + m.captured(4);
    bool ok = false;
    const double value = canonical.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    *result = value;
    return true;
}

bool IsNumeric(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return !value.isValid(); // Empty is numeric (0), Null is not
    if (isDateValue(value))
        return false;
    if (isTextValue(value)) {
        double ignored = 0;
        return parseNumberBR(value.toString(), &ignored);
    }
    bool ok = false;
    value.toDouble(&ok);
    return ok || value.typeId() == QMetaType::Bool;
}

int CInt(const QVariant& value) { return int(roundHalfEven(toNumber(value), -32768, 32767)); }

qint32 CLng(const QVariant& value)
{
    return qint32(roundHalfEven(toNumber(value), std::numeric_limits<qint32>::min(),
                                std::numeric_limits<qint32>::max()));
}

double CDbl(const QVariant& value) { return toNumber(value); }

QString CStr(double value)
{
    // 15 digits hide the noise of binary fractions: 0.1 + 0.2 gives "0,3". From 1E+15 on the
    // exponent form appears.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    QString text = QString::fromLatin1(buf).replace(u'.', u',');
    return text == "-0" ? QStringLiteral("0") : text;
}

// Reads the number at the start of the text and ignores the rest, with the point as decimal sign:
// "12abc" is 12, "1.5" is 1.5 and "1,5" is 1. Blanks are removed first, so "1 2" is 12. Text that
// starts with no number gives 0; only a number too large throws.
double Val(const QString& textIn)
{
    static const QRegularExpression blanks(QStringLiteral("[ \t\n]"));
    static const QRegularExpression hexEnd(QStringLiteral("[^0-9A-Fa-f]"));
    static const QRegularExpression octalEnd(QStringLiteral("[^0-7]"));
    static const QRegularExpression anyDigit(QStringLiteral("[0-9]"));
    QString text = textIn;
    text.remove(blanks);
    static const QRegularExpression radix(R"(^&([hHoO]?)([0-9A-Fa-f]*))");
    const auto r = radix.match(text);
    if (r.hasMatch()) {
        const bool hex = r.captured(1).toLower() == "h";
        QString digits = r.captured(2);
        const qsizetype valid = digits.indexOf(hex ? hexEnd : octalEnd);
        if (valid >= 0)
            digits.truncate(valid);
        return digits.isEmpty() ? 0 : radixValue(digits, hex ? 16 : 8);
    }
    // An exponent counts only after a digit: "1D2" is 100, while "D5" (a class code, say) is 0.
    static const QRegularExpression number(R"(^([+-]?[0-9]*(?:\.[0-9]*)?)([eEdD][+-]?[0-9]+)?)");
    const auto m = number.match(text);
    const QString mantissa = m.captured(1);
    if (!mantissa.contains(anyDigit))
        return 0;
    QString exponent = m.captured(2);
    if (!exponent.isEmpty())
        exponent[0] = u'e';
    bool ok = false;
    const double value = (mantissa + exponent).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw VbOverflow();
    return value;
}

QString FormatNumberBR(double value, int decimals)
{
    return formatNumber(value, decimals > 0 ? "#,##0." + QString(decimals, u'0') : QStringLiteral("#,##0"));
}

// Writes the number with a decimal point and no thousands points. A negative `decimals` keeps up
// to 15 significant digits and may use an exponent; otherwise exactly that many places are
// written, so -0.001 at 2 places is "0.00".
QString sqlNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        throw VbOverflow();
    if (decimals < 0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", value);
        const QString text = QString::fromLatin1(buf);
        return text == "-0" ? QStringLiteral("0") : text;
    }
    const Decimal d = toDecimal(value, decimals);
    return (d.negative ? "-" : "") + (d.intDigits.isEmpty() ? "0" : d.intDigits) +
           (decimals > 0 ? "." + d.fracDigits : QString());
}

QString sqlNumber(const QString& textBR, int decimals, bool* ok)
{
    double value = 0;
    const bool numeric = parseNumberBR(textBR, &value);
    if (ok)
        *ok = numeric;
    // Text that is no number is written as 0, so *ok is what tells it from a real zero.
    return sqlNumber(numeric ? value : 0, decimals);
}

double dateToSerial(const QDateTime& moment)
{
    const double days = double(serialZero.daysTo(moment.date()));
    const double fraction = moment.time().msecsSinceStartOfDay() / 86400000.0;
    // Before day 0 the time is taken away, as serialDay() expects: the day before it at 06:00 is
    // -1.25, not -0.75.
    return days >= 0 ? days + fraction : days - fraction;
}

SerialDay serialDay(double serial)
{
    // Far past the days a QDate holds (some two thousand million years), or no number: no day.
    if (!(std::fabs(serial) < 1e12))
        return {};
    constexpr qint64 msecsPerDay = 86400000;
    // -1.25 splits into day -1 and 0.25, which is 06:00.
    const double whole = std::trunc(serial);
    // The fraction is the time after the day's midnight, before the day 0 as after it.
    qint64 msecs = std::llround(std::fabs(serial - whole) * double(msecsPerDay));
    qint64 days = qint64(whole);
    if (msecs == msecsPerDay) { // rounded up to the next midnight
        ++days;
        msecs = 0;
    }
    return {serialZero.addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs))};
}

QDateTime serialToDate(double serial)
{
    const SerialDay day = serialDay(serial);
    return day.date.isValid() ? QDateTime(day.date, day.time) : QDateTime();
}

QDateTime parseDateBR(const QString& textIn)
{
    static const QRegularExpression dayFirst(
        R"(^(\d{1,2})([/.-])(\d{1,2})\2(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)");
    static const QRegularExpression yearFirst(
        R"(^(\d{4})([/-])(\d{1,2})\2(\d{1,2})(?:[ T](\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)");
    static const QRegularExpression timeOnly(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?$)");
    const QString text = textIn.trimmed();
    // A group that took no part in the match is empty: no hour means midnight, and missing seconds
    // read as 0.
    auto timeFrom = [](const QRegularExpressionMatch& m, int first) {
        return m.capturedLength(first) ? QTime(m.captured(first).toInt(), m.captured(first + 1).toInt(),
                                               m.captured(first + 2).toInt())
                                       : QTime(0, 0);
    };
    auto build = [](int y, int mo, int d, const QTime& t) {
        const QDate date(y, mo, d);
        return date.isValid() && t.isValid() ? QDateTime(date, t) : QDateTime();
    };
    // The first pattern that matches decides: "\2" wants the same separator twice, and a day,
    // month or hour out of range gives an invalid result without another order being tried.
    if (const auto m = dayFirst.match(text); m.hasMatch()) {
        int year = m.captured(4).toInt();
        // 29 becomes 2029 and 30 becomes 1930.
        if (m.capturedLength(4) == 2)
            year += year < 30 ? 2000 : 1900; // the Windows two-digit year window
        return build(year, m.captured(3).toInt(), m.captured(1).toInt(), timeFrom(m, 5));
    }
    if (const auto m = yearFirst.match(text); m.hasMatch())
        return build(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), timeFrom(m, 5));
    // The date is that of serialZero, so formatGeneralDate() shows such a value as a time again,
    // unless it is midnight.
    if (const auto m = timeOnly.match(text); m.hasMatch())
        return build(1899, 12, 30, timeFrom(m, 1));
    return QDateTime();
}

} // namespace faunora
