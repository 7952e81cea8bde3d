// What a shelf-label print hands each label window, as the demo chain would: the screen gallery
// pictures every window with the demo's first product and a promotion of the window's own type.
#include "labels/LabelDemoHandOvers.h"

#include "core/ProcessContext.h"
#include "labels/ShelfLabelList.h"
#include "platform/ScreenRegistry.h"

namespace faunora {

namespace {

struct DemoPromotion {
    const char* tipo;
    const char* args[3];
    const char* modo; // the loyalty mode, for the windows an untyped row picks by it
};

// Each type with values a store would give it; the untyped rows last.
const DemoPromotion kDemoPromotions[] = {
    {"PAGLEV", {"2", "3", ""}, ""},
    {"F_PAGLEV", {"2", "3", ""}, ""},
    {"PARTIR_P", {"3", "179,90", ""}, ""},
    {"F_PARTIR_P", {"3", "179,90", ""}, ""},
    {"PARTIR_D", {"3", "10", ""}, ""},
    {"OUTRA_D", {"50", "2", "SEGUNDA"}, ""},
    {"F_OUTRA_D", {"50", "2", "SEGUNDA"}, ""},
    {"OUTRA_P", {"99,90", "2", "SEGUNDA"}, ""},
    {"DE_POR", {"199,90", "189,90", ""}, ""},
    {"FIDELIDADE", {"189,90", "179,90", ""}, ""},
    {"ZIDUVOR", {"", "", ""}, ""},
    {"", {"", "", ""}, "DESTAQUE"},
    {"", {"", "", ""}, "SIMPLES"},
};

const QString kLoyaltyPrice = QStringLiteral("179,90");

QStringList demoRow(const DemoPromotion& p)
{
    QStringList row(kShelfLabelColumns);
    const std::pair<ShelfLabelColumn, QString> cells[] = {
        {colCodigo, QStringLiteral("1001")},         {colDescricao, QStringLiteral("RACAO PREMIUM CAES ADULTOS 15KG")},
        {colBarra, QStringLiteral("7891000100103")}, {colPreco, QStringLiteral("189,90")},
        {colPeso, QStringLiteral("15")},             {colUltimaAtu, QStringLiteral("10/03/2026")},
        {colFidelidade, kLoyaltyPrice},              {colTipo, QString::fromLatin1(p.tipo)},
        {colArg1, QString::fromUtf8(p.args[0])},     {colArg2, QString::fromUtf8(p.args[1])},
        {colArg3, QString::fromUtf8(p.args[2])},     {colValidade, QStringLiteral("31/03/2026")},
        {colLojas, QStringLiteral("01,")},           {colModoFidelidade, QString::fromLatin1(p.modo)},
    };
    for (const auto& [column, text] : cells)
        row[column] = text;
    return row;
}

// Hands over the demo row whose type (and loyalty mode) picks `window`, as printing the list would;
// a window no row picks (a divider, a plain label) gets the untyped one.
void handOverFor(const QString& window)
{
    const DemoPromotion* chosen = &kDemoPromotions[std::size(kDemoPromotions) - 1];
    LabelChoice choice;
    for (const DemoPromotion& p : kDemoPromotions) {
        const LabelChoice c = labelWindowFor(QString::fromLatin1(p.tipo), kLoyaltyPrice, QString::fromLatin1(p.modo));
        if (c.window == window) {
            chosen = &p;
            choice = c;
            break;
        }
    }
    ListaEtiquetas list;
    list.add(demoRow(*chosen));
    handOverRow(list, 0);
    if (choice.zeroLoyalty)
        Parametro[7] = 0;
    if (window == QLatin1String("GONDOLAS_ZEBRA_DIVISOR"))
        Parametro[0] = QStringLiteral("<<<< INICIO >>>>");
}

} // namespace

void registerLabelDemoHandOvers(const QStringList& windows)
{
    for (const QString& window : windows)
        registerDemoHandOver(window, [window] {
            handOverFor(window);
            return nullptr;
        });
}

} // namespace faunora
