#pragma once
// A saved order is named by three values: its key (`idTelaPedido`), its origin (`Modelo`) and its
// store (`Loja`). The order manager hands them to the preview as one condition text, which it also
// shows; this pair of functions makes that text and reads the three values back, so that no text
// handed over ever reaches a statement: the values are bound.
#include <QString>
#include <optional>

namespace faunora {

struct SavedOrderKey {
    QString chave;
    QString modelo;
    QString loja;
    bool operator==(const SavedOrderKey&) const = default;
};

// "idTelaPedido = '<key>' and MODELO = '<origin>' and LOJA = '<store>'", each value's apostrophes
// doubled.
QString savedOrderCondition(const SavedOrderKey& key);
// The three values of such a text; nothing when the text is not of that form.
std::optional<SavedOrderKey> readSavedOrderCondition(const QString& condition);

} // namespace faunora
