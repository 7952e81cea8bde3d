#include "core/routines/DecimalText.h"

#include "platform/VbFormat.h"

#include <QRegularExpression>
#include <cmath>

namespace faunora {

namespace {

std::optional<DecimalText> fromParts(const QString& sign, QString integer, const QString& fraction)
{
    integer.remove(u'.');
    if (integer.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    const QString text = sign + (integer.isEmpty() ? QStringLiteral("0") : integer)
        + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return DecimalText{sign == u"-" && number == 0 ? text.mid(1) : text, number};
}

} // namespace

QVariant digitsOrNull(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,18}$"));
    // Bound as a number: compared with an integer column as a text, the column's index would not serve.
    return digits.match(text).hasMatch() ? QVariant(text.toLongLong()) : QVariant();
}

bool holdsNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

std::optional<DecimalText> readNumberBR(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    if (holdsNumber(value)) {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return std::nullopt;
        return DecimalText{sqlNumber(number), number};
    }
    const QString text = value.toString().trimmed();
    // Thousands points in groups of three, with or without a decimal comma; or a decimal comma alone.
    static const QRegularExpression grouped(R"(^([+-]?)\s*(\d{1,3}(?:\.\d{3})+|\d*)(?:,(\d*))?$)");
    if (const auto m = grouped.match(text); m.hasMatch())
        return fromParts(m.captured(1), m.captured(2), m.captured(3));
    // One point that cannot be a thousands point: a decimal point.
    static const QRegularExpression pointed(R"(^([+-]?)\s*(\d*)\.(\d*)$)");
    if (const auto m = pointed.match(text); m.hasMatch())
        return fromParts(m.captured(1), m.captured(2), m.captured(3));
    return std::nullopt;
}

QString priceText(double value) { return Format(value, QStringLiteral("0.00")); }

QString shownPrice(const QVariant& value)
{
    const std::optional<DecimalText> number = readNumberBR(value);
    return number ? priceText(number->value) : value.toString();
}

} // namespace faunora
