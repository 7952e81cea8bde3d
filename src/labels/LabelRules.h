#pragma once
// Rules that several label designs share.
#include "labels/LabelCanvas.h"

#include <QString>

namespace faunora {

// The wide labels (105 x 28 mm) and the narrow ones (64.3 x 28 mm), in twips.
constexpr int kWideLabelWidth = 5955;
constexpr int kNarrowLabelWidth = 3645;
constexpr int kLabelHeight = 1590;

// The chain's monochrome logo (300 x 175 pixels), stretched to its box.
inline const char* const kLogoPicture = ":/labels/logo.png";

// The "R$" box `lbl_REAL` moves right for short prices: 650 twips when the price text (slot 4) has 4
// characters, 400 when it has 5; otherwise it stays.
void moveCurrencySign(LabelCanvas& canvas, const QString& priceText);

// A label of the wide size with these elements.
LabelCanvas wideLabel(QList<LabelElement> elements);
// Arial bold in white, for a text on a black band or box.
LabelElement whiteBold(const QString& name, const QRect& twips, const QString& design, double points,
                       Qt::Alignment align = Qt::AlignHCenter);

// Boxes most shelf labels carry, at the places each design gives.
LabelElement codeBox(int left, bool hidden = true);  // lbl_COD, Arial 6.75, 840 x 180, top 120
LabelElement barcodeBox(int left, int width = 2085); // lbl_BARRA, Arial 6.75, top 120
LabelElement discountBox(int left, int top = 120);   // lbl_DESC, Arial 6.75, right-aligned
LabelElement logoBox(const QRect& twips);            // Image1, the chain's logo
// The instalment box ("EM ATÉ", "6x", "S/juros no Visa/Master") at 4140, 0, hidden.
QList<LabelElement> instalmentPanel();

// The top lines: lbl_COD = code prefix + slot 0, lbl_BARRA = barcode prefix + slot 1,
// lbl_DESC = "**" + slot 2 + "**", lbl_PRODUTO = slot 3.
void fillTopLines(LabelCanvas& canvas, const QString& codePrefix, const QString& barcodePrefix);
inline void fillTopLines(LabelCanvas& canvas) { fillTopLines(canvas, QStringLiteral("C:"), QStringLiteral("C.Bar:")); }

// The top lines and the regular price (slot 4) in its box.
void fillTopLinesAndPrice(LabelCanvas& canvas, const QString& priceBox = QStringLiteral("lbl_PRECO"));
// The promotion fills that the store-wide and the loyalty labels share, each after the top lines and
// price: from a quantity at a price ("A partir de " + slot 16 + "un", slot 17 as "0.00"; above 100 the
// validity moves to 2340, 630 and the instalment box shows where the design has one); the n-th unit
// (slot 16 as it stands, "na " + slot 18 + " unidade"); pay and take (slots 16 and 17).
void fillFromQuantity(LabelCanvas& canvas);
void fillNthUnit(LabelCanvas& canvas);
void fillPayAndTake(LabelCanvas& canvas);

// The price-per-kilo line: hidden when slot 5 is 0, empty or no number; otherwise prefix + slot 5 + suffix.
void showPerKilo(LabelCanvas& canvas, const QString& prefix, const QString& suffix = QString());

} // namespace faunora
