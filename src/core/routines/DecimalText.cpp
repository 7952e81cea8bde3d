#include "core/routines/DecimalText.h"

#include "platform/VbFormat.h"

#include <QRegularExpression>
#include <cmath>

namespace faunora {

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

std::optional<DecimalText> decimalComPonto(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    QString text = holdsNumber(value) ? sqlNumber(value.toDouble()) : value.toString().trimmed();
    text.replace(u',', u'.');
    static const QRegularExpression plain(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)");
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return DecimalText{text, number};
}

std::optional<DecimalText> moneyBR(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    if (holdsNumber(value)) {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return std::nullopt;
        return DecimalText{sqlNumber(number), number};
    }
    static const QRegularExpression money(R"(^([+-]?)(\d{1,3}(?:\.\d{3})+|\d*)(?:,(\d*))?$)");
    const auto m = money.match(value.toString().trimmed());
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return std::nullopt;
    const QString integer = m.captured(2).remove(u'.');
    const QString fraction = m.captured(3);
    const QString text = m.captured(1) + (integer.isEmpty() ? QStringLiteral("0") : integer)
        + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return DecimalText{text, number};
}

} // namespace faunora
