/*
 * Turns a store's promotions of the day into rows of text for the three grids and holds the grids'
 * names, captions, colours and columns.
 */
#include "counter/CounterPromotions.h"

namespace faunora {

namespace {

// Indexed by the value of PromotionList, so the rows must stay in the order of that enumeration.
const PromotionListLook kLooks[3] = {
    {"Flex1", "Label14", "Promoções Vigentes", 0, 0, 255},
    {"Flex2", "Label15", "Ativas Hoje", 0, 255, 0},
    {"Flex3", "Label16", "Encerram Hoje", 255, 0, 0},
};

} // namespace

// Column order must match the cells that loadPromotionLists puts in a row.
const std::array<PromotionColumn, 8> kPromotionColumns = {{
    {"COD", 700}, {"DESCRICAO", 4000}, {"TIPO", 3100}, {"'X'", 800},
    {"'Y'", 800}, {"'Z'", 1300}, {"Inicio", 1000}, {"Final", 1000},
}};

QString promotionTypeText(const QString& tipo, PromotionList list)
{
    if (tipo == QLatin1String("OUTRA_D") && list != PromotionList::InForce)
        return QStringLiteral("A CADA X un, Y% DESCONTO NA Z unidade");
    return promotionTypeDescription(tipo);
}

const PromotionListLook& promotionListLook(PromotionList list) { return kLooks[int(list)]; }

std::array<PromotionRows, 3> loadPromotionLists(const QDate& today, int store)
{
    const std::array<PromotionsOfDay, 3> found = loadPromotionsOfDay(today, store);
    std::array<PromotionRows, 3> lists;
    for (int i = 0; i < 3; ++i) {
        // The position in the result doubles as the PromotionList value, which decides the text
        // for OUTRA_D. A list without promotions stays empty.
        for (const PromotionOfDay& p : found[i])
            lists[i] << QStringList{p.codigo, p.descricao, promotionTypeText(p.tipo, PromotionList(i)),
                                    p.arg1, p.arg2, p.arg3, p.inicio, p.final};
    }
    return lists;
}

} // namespace faunora
