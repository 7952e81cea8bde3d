#pragma once
// Rules that several label designs share.
#include <QString>

namespace faunora {

class LabelCanvas;

// The wide labels (105 x 28 mm) and the narrow ones (64.3 x 28 mm), in twips.
constexpr int kWideLabelWidth = 5955;
constexpr int kNarrowLabelWidth = 3645;
constexpr int kLabelHeight = 1590;

// The chain's monochrome logo (300 x 175 pixels), stretched to its box.
inline const char* const kLogoPicture = ":/labels/logo.png";

// The "R$" box `lbl_REAL` moves right for short prices: 650 twips when the price text (slot 4) has 4
// characters, 400 when it has 5; otherwise it stays.
void moveCurrencySign(LabelCanvas& canvas, const QString& priceText);

} // namespace faunora
