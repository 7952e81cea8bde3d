#pragma once
// Numbers as the price routines receive them (a number, or a text typed with the regional decimal
// comma) written with a decimal point, the way the central tables store them.
#include <QString>
#include <QVariant>
#include <optional>

namespace faunora {

struct DecimalText {
    QString text;   // "7.5", "12.50", "-3"
    double value = 0;
};

// Whether the value is held as a number (any integer or floating type), not as a text.
bool holdsNumber(const QVariant& value);

// A number as its text with the decimal comma turned into a point ("7,5" -> "7.5"; 7.5 -> "7.5").
// Nothing when the value is empty or is no plain decimal number ("1.234,5", "abc").
std::optional<DecimalText> decimalComPonto(const QVariant& value);

// A money value as the price routines take it: a number is used as it is; a text is read the one
// pt-BR way, decimal comma and a point only between groups of three digits ("1.234,56", "12,5",
// "1.000"). Nothing for an empty text or one that fits neither ("12.50", "1,2,3", "abc"), so that a
// point meant as a decimal is never taken for thousands. The text is written with a decimal point.
std::optional<DecimalText> moneyBR(const QVariant& value);

// A typed key for comparison with a numeric column: its number when the text is all digits (up to
// 18), else NULL, so that a name or a barcode with letters never matches number 0.
QVariant digitsOrNull(const QString& text);

} // namespace faunora
