#pragma once
// Statements over many rows at once, so that a check or an import costs a few statements instead of
// one per row: a list of values bound in chunks ("IN (?, ?, ...)"), and rows bound as a small table of
// values that a statement joins with the central tables.
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace faunora {

class SqlSession;

// Runs `sql` once per chunk of at most a thousand `values`, its "%1" replaced by the chunk's
// placeholders, binding `fixed` and then the chunk, and hands every row of every run to `row`.
// Nothing runs for no values.
void queryInChunks(SqlSession& db, const QString& sql, const QVariantList& fixed, const QVariantList& values,
                   const std::function<void(const QSqlQuery&)>& row);

// "SELECT ? AS a, ? AS b UNION ALL SELECT ?, ? ..." for `rows` rows of the named columns: a derived
// table of bound values ("UPDATE t JOIN (%1) v ON ...").
QString valuesTable(const QStringList& columns, qsizetype rows);

// Hands the rows to `chunk` in chunks of at most `size` rows: each call gets the chunk's row count and
// its values in order, row after row. Nothing for no rows.
void inChunks(const QList<QVariantList>& rows, qsizetype size,
              const std::function<void(qsizetype count, const QVariantList& values)>& chunk);

// A multi-row INSERT in chunks of at most `size` rows: `sql` runs once per chunk, its "%1" replaced by
// the chunk's rows as "(?, ?), (?, ?)" (as many "?" a row as the first row has values). Nothing for no
// rows.
void insertInChunks(SqlSession& db, const QString& sql, const QList<QVariantList>& rows, qsizetype size);

} // namespace faunora
