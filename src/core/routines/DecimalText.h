#pragma once
// The one reader of numbers typed in a box, read from a workbook or a file, or kept as text in a
// column (promotion prices), and the one form prices kept as text are written in.
#include <QString>
#include <QVariant>
#include <optional>

namespace faunora {

struct DecimalText {
    QString text;   // "7.5", "1234.56", "-3": the number as a statement binds it, with a decimal point
    double value = 0;
};

// Whether the value is held as a number (any integer or floating type), not as a text.
bool holdsNumber(const QVariant& value);

// A number as the store computers write it. A value held as a number is taken as it is; a text is
// read the pt-BR way: blanks around and a sign allowed, "," the decimal comma and "." only between
// groups of three digits ("1.234,56", "12,5", "1.500" is 1500). A lone point that cannot group
// thousands is a decimal point ("139.90", "0.5", "1234.5"), so a price typed with a point is never
// read a hundred times too big. Nothing for an empty text and for anything else: "nan", "inf", an
// exponent, "1,2,3", "1.23,4", "1,234.5", a number past what a double holds.
std::optional<DecimalText> readNumberBR(const QVariant& value);

// A price kept as text, written the one way: two decimals with the decimal comma, no thousands
// points ("139,90", "1299,90").
QString priceText(double value);
// A price kept as text as the screens, the kiosk and the labels show it: read by readNumberBR and
// written by priceText ("139.90", "139,9" and "139,90" all give "139,90"); a text that is no number
// is shown as it stands.
QString shownPrice(const QVariant& value);

// A typed key for comparison with a numeric column: its number when the text is all digits (up to
// 18), else NULL, so that a name or a barcode with letters never matches number 0.
QVariant digitsOrNull(const QString& text);

} // namespace faunora
