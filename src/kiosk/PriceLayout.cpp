/*
 * Turns nine loosely typed slots into the texts, positions and sizes of the price display.
 * ExibePreco() lays out the plain price first, then layPromotion() overwrites what the promotion
 * type changes, so a type it does not know leaves the plain price standing.
 */
#include "kiosk/PriceLayout.h"

#include "core/routines/DecimalText.h"

namespace faunora {

namespace {

constexpr int kConditionTop = 4050;
constexpr int kValueTop = 4230;
constexpr int kUnitTop = 5310;

LayoutLabel shown(const QString& text, int top, double size = 0) { return {true, text, top, size}; }
LayoutLabel hiddenAt(int top) { return {false, QString(), top, 0}; }

// The promotion rows of the layout; false for a type outside them (the plain price).
bool layPromotion(PriceLayout& l, const QString& tipo, const QString& arg1, const QString& arg2,
                  const QString& arg3)
{
    // The price from slot 3 gives way to the promotion's own former price: ARG1 "139.90" and ARG2
    // "99.90" show "R$ 139,90" struck through and "R$ 99,90" as the value.
    if (tipo == QLatin1String("DE_POR")) {
        l.preco = reais(arg1);
        l.line = true;
        l.tipo = hiddenAt(kConditionTop);
        l.promo = shown(reais(arg2), kValueTop);
    } else if (tipo == QLatin1String("PARTIR_P")) {
        l.tipo = shown(QStringLiteral("A partir de ") + arg1 + QStringLiteral(" un, pague apenas:"), kConditionTop);
        l.promo = shown(reais(arg2), kValueTop);
    } else if (tipo == QLatin1String("PARTIR_D")) {
        l.tipo = shown(QStringLiteral("A partir de ") + arg1 + QStringLiteral(" un:"), kConditionTop);
        l.promo = shown(arg2 + QStringLiteral(" desconto"), kValueTop);
    } else if (tipo == QLatin1String("FIDELIDADE")) {
        l.tipo = shown(QStringLiteral("Preço exclusivo para clientes FIDELIDADE"), kConditionTop);
        l.promo = shown(reais(precoFidelidade(arg1, arg2)), kValueTop);
    } else if (tipo == QLatin1String("OUTRA_D")) {
        l.tipo = shown(QStringLiteral("NA ") + arg3 + QStringLiteral(" UNIDADE"), kUnitTop);
        l.promo = shown(arg1 + QStringLiteral(" DESC."), 3780);
    } else if (tipo == QLatin1String("OUTRA_P")) {
        l.tipo = shown(QStringLiteral("NA ") + arg3 + QStringLiteral(" UNIDADE"), kUnitTop);
        l.promo = shown(QStringLiteral("PAGUE ") + reais(arg1), 4280, 50);
    } else if (tipo == QLatin1String("PAGLEV")) {
        l.tipo = hiddenAt(kConditionTop);
        l.promo = shown(QStringLiteral("Pague ") + arg1 + QStringLiteral("  Leve ") + arg2, kValueTop);
    } else {
        return false;
    }
    // An unknown type has returned before this point and keeps the default of 72.
    l.precoSize = 48;
    return true;
}

} // namespace

// Prices kept as text are read by the one rule ("139.90" is 139,90, never 13990,00).
QString reais(const QVariant& amount) { return QStringLiteral("R$ ") + shownPrice(amount); }

// Blanks count as empty: "12.90" with "  " gives "12.90", with "9.90" it gives "9.90".
QString precoFidelidade(const QString& arg1, const QString& arg2) { return arg2.trimmed().isEmpty() ? arg1 : arg2; }

PriceLayout ExibePreco(const QVariant (&handed)[9])
{
    PriceLayout l;
    l.codigo = handed[0].toString() + u' ';
    l.descr = handed[1].toString();
    l.codAlt = u' ' + handed[2].toString();
    l.preco = reais(handed[3]);
    const QString tipo = handed[4].toString();
    // layPromotion() has to stay first, as it fills l besides answering. The loyalty band needs an
    // empty type and a filled slot 8; an unknown type that is not empty shows neither promotion
    // nor band.
    if (!layPromotion(l, tipo, handed[5].toString(), handed[6].toString(), handed[7].toString()) && tipo.isEmpty() &&
        !handed[8].toString().isEmpty())
        l.fidelidade = shown(QStringLiteral("Cliente Fidelidade paga mais barato: ") + reais(handed[8]), -1);
    // Zero means that no size was chosen. OUTRA_P alone sets one (50), so the other types get 72,
    // as does the unused label of a plain price.
    if (l.promo.size == 0)
        l.promo.size = 72;
    return l;
}

} // namespace faunora
