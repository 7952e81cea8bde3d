#pragma once
// The monthly sales of every product in every store (`giroLoja`, faunoradb2), rebuilt from the valid
// till receipts (faunoradb4): the units of each product a store sold in a month, under the first day
// of that month. A rebuild replaces the figures it computes and deletes none.
#include <QDate>
#include <QString>
#include <functional>

namespace faunora {

// The month a receipt period starts from: `mes` is any day of it.
struct PeriodoDoGiro {
    QDate inicio; // the first day of the first month
    QDate fim;    // the first day after the period; invalid: no end (every later receipt counts)
};

// Without the option "R": the current month of `hoje` and every receipt after it, each in the month
// of its own date. With "R": the month of `mes` alone.
PeriodoDoGiro periodoDoMesCorrente(const QDate& hoje);
PeriodoDoGiro periodoDoMes(const QDate& mes);

// Rebuilds the figures of the period, store by store (one transaction each); `progresso` gets the
// progress line after each block of rows written. Returns the number of (product, month, store)
// figures written.
int atualizaGiroLoja(const PeriodoDoGiro& periodo, const std::function<void(const QString&)>& progresso);

} // namespace faunora
