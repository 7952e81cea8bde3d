#pragma once
// Figures of many order lines read with one statement per thousand lines instead of one per line:
// the statement's "%1" becomes the list of placeholders of a chunk of the values.
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>

namespace faunora {

class SqlSession;

// Texts as values to bind.
QVariantList textValues(const QStringList& texts);

// Runs `sql` once per chunk of `values`, binding `fixed` and then the chunk, and hands every row of
// every run to `row`. Nothing runs for no values.
void queryInChunks(SqlSession& db, const QString& sql, const QVariantList& fixed, const QVariantList& values,
                   const std::function<void(const QSqlQuery&)>& row);

} // namespace faunora
