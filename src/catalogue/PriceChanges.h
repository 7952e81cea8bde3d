#pragma once
// The sale prices that start to apply in a period, and the two files the shelf-label run exports:
// "ALTERACOES.CSV" (the list) and "PROMOCOES.CSV" (the store's promotions in force).
#include <QDate>
#include <QList>
#include <QStringList>

namespace faunora {

// One row per sale-price row of `Precos` starting from `de` to `ate` (both included), ordered by
// model and description: code, description, model, price "0,00" (empty when none), day "dd/MM/yyyy".
QList<QStringList> alteracoesDoPeriodo(const QDate& de, const QDate& ate);

// The grid's rows (header first) as the lines of "ALTERACOES.CSV": an apostrophe, then each cell
// followed by ";".
QStringList linhasAlteracoes(const QList<QStringList>& grade);

// The lines of "PROMOCOES.CSV": the fixed header, then one line per promotion shown, started and not
// ended on `hoje` whose store list holds the store's two digits, each value followed by ";".
QStringList linhasPromocoes(const QDate& hoje, int loja);

} // namespace faunora
