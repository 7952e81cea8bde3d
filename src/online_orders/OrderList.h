#pragma once
// What the store order list reads and writes: the open orders of a store line by line, their count,
// the state a store's answer gives an order, and the ten-minute marks of the count's refresh.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace faunora {

// The store's pattern on the order's responsible store: every order with a store for the head
// office (99), else exactly the store's number.
QString filtroLoja(int loja);

// The lines of the store's open orders (platform state "Pagamento Aprovado", state "NOVO" or
// "ACEITO"), ten texts each: order, product, quantity, description, pick-up "SIM"/"NÃO", city,
// address, date, store label, state. The lines of one order come together. A missing value shows empty.
QList<QStringList> pedidosDaLoja(const QString& filtro);
// The store's open orders, counted once each.
int contaPedidos(const QString& filtro);

// The store's answer from the order dialog: "ACEITAR", "ENVIADO" or "RECUSAR" (back to store 17 as
// "NOVO"). Any other answer changes nothing. True when the order was written.
bool respondePedido(const QString& resposta, const QString& codigo);

// For each line of the list, whether it is shaded grey: the shade changes with every change of
// order code from the line above, and the first order is white.
QList<bool> linhasCinzas(const QStringList& codigos);

// The count is refreshed at minute 05, 15, ..., 55 of every hour: once whenever a mark has passed
// since the last refresh, even when no tick falls on the mark's own second.
class MarcasDeDezMinutos {
public:
    // The marks up to `inicio` count as done (the screen has just opened).
    explicit MarcasDeDezMinutos(const QDateTime& inicio);
    // Whether a mark has passed since the last refresh.
    bool devida(const QDateTime& agora) const { return periodo(agora) != m_ultimo; }
    // The refresh of `agora` was made.
    void feita(const QDateTime& agora) { m_ultimo = periodo(agora); }

private:
    static qint64 periodo(const QDateTime& momento);
    qint64 m_ultimo;
};

} // namespace faunora
