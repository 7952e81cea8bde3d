/*
 * Splits a typed weight condition into its comparison sign and number, with or without a warning
 * for text that does not fit.
 */
#include "purchasing/WeightFilter.h"

#include "platform/MsgBox.h"

#include <QRegularExpression>

namespace faunora {

std::optional<WeightFilter> readWeightFilter(const QString& text)
{
    // The anchors refuse anything around the one comparison. A single comma or point is taken as
    // the decimal mark, so "1.234,5" is refused.
    static const QRegularExpression form(QStringLiteral("^\\s*(<=|>=|<>|=|<|>)\\s*(-?\\d+(?:[.,]\\d+)?)\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString number = m.captured(2);
    number.replace(u',', u'.');
    return WeightFilter{m.captured(1), number.toDouble()};
}

std::optional<WeightFilter> acceptWeightFilter(const QString& text)
{
    std::optional<WeightFilter> filtro = readWeightFilter(text);
    if (!filtro)
        MsgBox(QStringLiteral("Filtro de Peso inválido: \"%1\".\nUse um sinal (=, <>, <, <=, >, >=) e um número, por exemplo >= 1,5.")
                   .arg(text.trimmed()),
               vbExclamation, QStringLiteral("Filtro de Peso"));
    return filtro;
}

} // namespace faunora
