/*
 * Holds two fixed tables, the promotion types and the store names, and answers lookups in them: a
 * type by its exact code, a box caption by store number. Both tables are constant, so the
 * references and pointers handed out stay good while the program runs.
 */
#include "promotions/PromotionTypes.h"

namespace faunora {

namespace {

constexpr const char* kPagueLeve = "PAGUE X LEVE Y";
constexpr const char* kPartirPreco = "A PARTIR DE X un, PAGUE Y REAIS";
constexpr const char* kOutraDesconto = "X% DESCONTO NA Y unidade";

// An empty caption differs from nullptr: BRINDE keeps the boxes of ARG2 and ARG3 with blank
// captions, while PAGLEV hides ARG3. The size is part of the type, so a new row needs the 11
// raised here and in both declarations of promotionTypes().
const std::array<PromotionType, 11> kTypes = {{
    {"PAGLEV", kPagueLeve, {"PAGUE:", "LEVE:", nullptr}, PromotionFill::Nothing},
    {"F_PAGLEV", kPagueLeve, {"PAGUE:", "LEVE:", nullptr}, PromotionFill::Nothing},
    {"PARTIR_P", kPartirPreco, {"A PARTIR DE:", "PAGUE ($):", nullptr}, PromotionFill::PromotionalPrice},
    {"F_PARTIR_P", kPartirPreco, {"A PARTIR DE:", "PAGUE ($):", nullptr}, PromotionFill::PromotionalPrice},
    {"PARTIR_D", "A PARTIR DE X un, TENHA Y% DE DESCONTO", {"A PARTIR DE:", "DESCONTO (%):", nullptr},
     PromotionFill::Nothing},
    {"OUTRA_D", kOutraDesconto, {"DESCONTO DE:", "NA ", "EXTENSO "}, PromotionFill::Nothing},
    {"F_OUTRA_D", kOutraDesconto, {"DESCONTO DE:", "NA ", "EXTENSO "}, PromotionFill::Nothing},
    {"OUTRA_P", "PAGUE $X NA Y (Z) unidade", {"PAGUE R$:", "NA ", "EXTENSO "}, PromotionFill::Nothing},
    {"DE_POR", "DE X POR Y", {"DE:", "POR:", nullptr}, PromotionFill::SaleAndPromotional},
    {"BRINDE", "BRINDE", {"BRINDE:", "", ""}, PromotionFill::Nothing},
    {"FIDELIDADE", "PREÇO EXCLUSIVO FIDELIDADE - DE POR", {"DE:", "POR:", nullptr}, PromotionFill::SaleAndPromotional},
}};

// The position is the store number, so a new store goes at the end, with kRegisterStores raised.
const char* const kStoreNames[kRegisterStores] = {
    "CERRADO",    "CAS CATA", "IPEZAL",  "ALAMEDA",    "FIGUEIRAL", "SERRANA",      "GIRASSOL",   "BOSQUINHO",
    "VL.RECANTO", "VELMORA",  "TARVINA", "FN ALAMEDA", "POMARINA",  "VERDALIA",     "LAVANDA",    "FN FIGUEIRAL",
    "RIBEIRINHA", "ECCOMERCE", "CAMPESTRE", "BRISOLA", "COLINAS",   "QUELINA",
};

} // namespace

const std::array<PromotionType, 11>& promotionTypes() { return kTypes; }

const PromotionType* findPromotionType(const QString& text)
{
    for (const PromotionType& t : kTypes) {
        if (text == QLatin1String(t.code))
            return &t;
    }
    return nullptr;
}

// `store` must be 0 to 21, the bounds of the table; 17 gives "ECCOMERCE (17)".
QString registerStoreCaption(int store)
{
    return QStringLiteral("%1 (%2)").arg(QLatin1String(kStoreNames[store])).arg(store);
}

} // namespace faunora
