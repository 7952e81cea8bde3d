#pragma once
// One key typed into an order quantity cell, as the preview's lines and the batch approval take it.
#include <QString>
#include <optional>

namespace faunora {

// Order quantities hold nine whole digits: a bigger one would only fail when the order is saved.
inline constexpr double kMaiorQuantidadePedido = 999999999;

struct TypedQuantity {
    QString text;
    bool digit = false; // a digit changed the quantity (Backspace or a digit too many did not)
};

// Backspace drops the last character ("0" when none is left). A digit replaces the text while
// `first` is set (then cleared) or is appended, and the result is kept as the number it reads (no
// leading zeros); a digit past nine whole digits is dropped. Nothing for any other key.
std::optional<TypedQuantity> typeQuantityKey(const QString& text, QChar key, bool& first);

} // namespace faunora
