#pragma once
// Every new online-shop order goes to the nearest store whose delivery radius covers its address,
// or to the online shop's own store 17 when none does.
#include <QList>
#include <QString>
#include <QVariant>

namespace faunora {

class SqlSession;

// A store that serves online orders (a positive radius), from relacaoLojaServico.
struct LojaEcommerce {
    QString idServico;       // the store's number, as numLoja on its computers
    QString nomeLive;        // its label on the order
    QVariant latitude, longitude;
    double raio = 0;         // km
};

struct LojaResponsavel {
    QString codigo = QStringLiteral("17");
    QString nome = QStringLiteral("LJ-ECOMMERCE");
};

// The stores with a positive radius, in store-number order (read once for a whole import).
QList<LojaEcommerce> lojasEcommerce(SqlSession& db);

// The nearest store strictly within its radius (distances kept exact); of stores at the same
// distance, the first. Store 17 when none: also for an address that was not found ("0", "0").
LojaResponsavel escolheLoja(const QList<LojaEcommerce>& lojas, const QString& latitude, const QString& longitude);

// Chooses the order's store and writes it on the order row.
LojaResponsavel DefineLojaResponsavel(SqlSession& db, const QString& codigo, const QString& latitude,
                                      const QString& longitude, const QList<LojaEcommerce>& lojas);

} // namespace faunora
