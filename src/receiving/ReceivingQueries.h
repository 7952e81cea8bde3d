#pragma once
// Statements over many grid rows at once: the rows' values travel as a small table of bound values
// joined with the central tables, so an invoice costs a few statements, not a few per item (the
// chunks and the tables of values: platform/ChunkedStatements.h).
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace faunora {

class SqlSession;

// Runs `sql`, whose "%1" stands for the table of values, once per chunk of `linhas` (each row the
// values of `colunas` in order), binding a chunk's values and then `depois`, and hands every row of
// every result to `cadaLinha`. Nothing runs for no rows.
void consultaPorLinhas(SqlSession& db, const QString& sql, const QStringList& colunas,
                       const QList<QVariantList>& linhas, const QVariantList& depois,
                       const std::function<void(const QSqlQuery&)>& cadaLinha);

// Runs the statement `sql` (an UPDATE joined with the table of values in "%1") once per chunk of
// `linhas`, binding a chunk's values and then `depois`; how many rows they changed. Nothing runs for
// no rows.
int executaPorLinhas(SqlSession& db, const QString& sql, const QStringList& colunas,
                     const QList<QVariantList>& linhas, const QVariantList& depois = {});

} // namespace faunora
