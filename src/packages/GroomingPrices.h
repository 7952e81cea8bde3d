#pragma once
// The chain's grooming prices as the price table lists them: active rows only, by pet type, breed
// and service.
#include <QList>
#include <QString>
#include <QVariant>

namespace faunora {

struct PrecoDeTosa {
    QString tipo, raca, servico;
    QVariant preco, precoPromo; // Thursday to Sunday, Monday to Wednesday; null when not priced
};

// Every active price row; with `trechoRaca` not empty, only the breeds whose name holds it
// (upper-cased; typed text matches literally).
QList<PrecoDeTosa> precosDeTosa(const QString& trechoRaca = QString());

// A price as the table shows it: "45,00"; empty for a null price.
QString textoDoPreco(const QVariant& preco);

} // namespace faunora
