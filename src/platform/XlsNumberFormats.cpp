#include "platform/XlsNumberFormats.h"

#include "platform/VbFormat.h"

#include <QDateTime>
#include <QRegularExpression>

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

CellDateKind formatCodeDateKind(const QString& formatCode)
{
    static const QRegularExpression quoted(QStringLiteral(R"("[^"]*"|\\.|_.|\*.)"));
    static const QRegularExpression elapsed(QStringLiteral(R"(\[(h+|m+|s+)\])"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bracketed(QStringLiteral(R"(\[[^\]]*\])"));
    QString code = formatCode.section(QLatin1Char(';'), 0, 0).remove(quoted);
    if (code.contains(elapsed))
        return CellDateKind::None;
    code = code.remove(bracketed).toLower();
    const bool date = code.contains(QLatin1Char('d')) || code.contains(QLatin1Char('y'));
    const bool time = code.contains(QLatin1Char('h')) || code.contains(QLatin1Char('s'));
    if (date)
        return time ? CellDateKind::DateTime : CellDateKind::Date;
    if (time)
        return CellDateKind::Time;
    return code.contains(QLatin1Char('m')) ? CellDateKind::Date : CellDateKind::None;
}

QVariant numberCellValue(double serial, CellDateKind kind, bool dates1904)
{
    const double days = dates1904 ? serial + k1904Offset : serial;
    if (kind == CellDateKind::None || !(days >= 0 && days < kDaysEnd))
        return serial;
    const QDateTime moment = serialToDate(days);
    switch (kind) {
    case CellDateKind::Date:
        return moment.date();
    case CellDateKind::DateTime:
        return moment;
    case CellDateKind::Time:
        return moment.time();
    case CellDateKind::None:
        break;
    }
    return serial;
}

} // namespace faunora
