#pragma once
// A product's offer prices in the online shop and in the delivery app, each with its period.
#include <QString>
#include <optional>

namespace faunora {

// The boxes of the offer screen: prices "0,00", moments "dd/MM/yyyy hh:mm:ss" (empty when unset).
struct OfertaProduto {
    QString codigo, descr;
    QString ofertaEcommerce, inicioEcommerce, finalEcommerce;
    QString ofertaApp, inicioApp, finalApp;
};

// Nothing when the code is no whole number or names no product.
std::optional<OfertaProduto> leOferta(const QString& codigo);

// Writes both offers in one transaction. A price with "," or "." as decimal; a moment "dd/mm/yyyy"
// with an optional time ("hh:mm" or "hh:mm:ss"; none is 00:00:00); an empty box writes NULL.
// Returns false with the reason in *erro, writing nothing, when a box holds neither.
bool gravaOferta(const OfertaProduto& oferta, QString* erro);

} // namespace faunora
