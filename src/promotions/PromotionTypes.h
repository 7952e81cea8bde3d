#pragma once
// The promotion types the register offers, with what each shows on the register, and the stores of
// the register's store boxes.
#include <QString>
#include <array>

namespace faunora {

// What choosing a type fills in from the sale price of the product picked.
enum class PromotionFill {
    Nothing,
    PromotionalPrice,     // ARG2: the sale price times the factor (not while editing)
    SaleAndPromotional,   // ARG1: the sale price (also while editing); ARG2 as above
};

struct PromotionType {
    const char* code;
    const char* caption;        // the template caption, UTF-8
    const char* arguments[3];   // captions of ARG1 to ARG3; nullptr hides the box and its caption
    PromotionFill fill;
};

// The eleven types in the order the type box offers them.
const std::array<PromotionType, 11>& promotionTypes();
// The type whose code is exactly `text`, or nullptr.
const PromotionType* findPromotionType(const QString& text);

// Stores 0 to 21 have a box on the register; "CERRADO (0)".
constexpr int kRegisterStores = 22;
QString registerStoreCaption(int store);

} // namespace faunora
