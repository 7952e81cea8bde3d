#include "core/routines/DecimalText.h"

#include "platform/VbFormat.h"

#include <QRegularExpression>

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

} // namespace faunora
