/*
 * Splits an amount into the texts of a units box and a cents box, joins the two again, and builds
 * the cents box with its input limits.
 */
#include "grooming/AmountBoxes.h"
#include "core/routines/DecimalText.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <cmath>

namespace faunora {

PartesDoValor partesDoValor(const QVariant& valor)
{
    const std::optional<DecimalText> numero = readNumberBR(valor);
    if (!numero)
        return {valor.toString(), QStringLiteral("00")};
    // Working on the absolute value keeps division and remainder positive: -49,5 becomes 4950,
    // then "-49" and "50".
    const qint64 centavos = std::llround(std::abs(numero->value) * 100);
    // An amount that rounds to zero loses its sign, so -0,004 shows "0" and not "-0".
    const QString sinal = numero->value < 0 && centavos > 0 ? QStringLiteral("-") : QString();
    return {sinal + QString::number(centavos / 100), QStringLiteral("%1").arg(centavos % 100, 2, 10, QLatin1Char('0'))};
}

QString valorDasPartes(const QString& inteiros, const QString& centavos)
{
    // Cents that are empty or not a number count as 0 here.
    if (inteiros.trimmed().isEmpty() || centavos.toInt() == 0)
        return inteiros;
    return inteiros + QLatin1Char(',') + centavos;
}

QLineEdit* caixaDeCentavos(QWidget* pai, const QString& nome)
{
    QLineEdit* centavos = makeBox(pai, nome, 2);
    centavos->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), centavos));
    centavos->setText(QStringLiteral("00"));
    selectAllOnFocus(centavos);
    return centavos;
}

} // namespace faunora
