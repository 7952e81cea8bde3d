#include "purchasing/WeightFilter.h"

#include <QRegularExpression>

namespace faunora {

std::optional<WeightFilter> readWeightFilter(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(<=|>=|<>|=|<|>)\\s*(-?\\d+(?:[.,]\\d+)?)\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString number = m.captured(2);
    number.replace(u',', u'.');
    return WeightFilter{m.captured(1), number.toDouble()};
}

} // namespace faunora
