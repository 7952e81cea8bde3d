#pragma once
// Every new online-shop order goes to the nearest store whose delivery radius covers its address,
// or to the online shop's own store 17 when none does.
#include <QList>
#include <QString>
#include <optional>

namespace faunora {

class SqlSession;

// A store that serves online orders (a positive radius), from relacaoLojaServico.
struct LojaEcommerce {
    QString idServico;       // the store's number, as numLoja on its computers
    QString nomeLive;        // its label on the order
    std::optional<double> latitude, longitude; // none when the store's position is no number
    double raio = 0;         // km
};

struct LojaResponsavel {
    QString codigo = QStringLiteral("17");
    QString nome = QStringLiteral("LJ-ECOMMERCE");
};

// The stores with a positive radius, in store-number order (read once for a whole import).
QList<LojaEcommerce> lojasEcommerce(SqlSession& db);

// The store of an order delivered at (latitude, longitude): the nearest store strictly within its
// radius (distances kept exact); of stores at the same distance, the first. Store 17 when none: also
// for an address that was not found ("0", "0"). The order row's own insert writes the choice.
LojaResponsavel DefineLojaResponsavel(const QList<LojaEcommerce>& lojas, const QString& latitude,
                                      const QString& longitude);

} // namespace faunora
