/*
 * Spreads long lists of values or rows over several statements with bound placeholders.
 * queryInChunks slices a flat list itself, while insertInChunks builds the placeholder group of
 * one row and has inChunks flatten each slice of rows to match it.
 */
#include "platform/ChunkedStatements.h"

#include "platform/SqlSession.h"

#include <algorithm>

namespace faunora {

namespace {
constexpr qsizetype kValuesPerQuery = 1000;
}

void queryInChunks(SqlSession& db, const QString& sql, const QVariantList& fixed, const QVariantList& values,
                   const std::function<void(const QSqlQuery&)>& row)
{
    for (qsizetype start = 0; start < values.size(); start += kValuesPerQuery) {
        const QVariantList chunk = values.mid(start, kValuesPerQuery);
        // The fixed values are bound first, so their placeholders must stand before "%1" in the
        // statement. 2500 values make runs of 1000, 1000 and 500.
        QSqlQuery q = db.query(sql.arg(placeholders(chunk.size())), fixed + chunk);
        while (q.next())
            row(q);
    }
}

QString valuesTable(const QStringList& columns, qsizetype rows)
{
    // A UNION takes its column names from its first SELECT, so the later ones carry bare
    // placeholders. That first SELECT is written whatever the count, so `rows` must be at least 1.
    QStringList first;
    for (const QString& c : columns)
        first << QStringLiteral("? AS ") + c;
    QStringList parts{QStringLiteral("SELECT ") + first.join(QStringLiteral(", "))};
    const QString other = QStringLiteral("SELECT ") + placeholders(columns.size());
    for (qsizetype i = 1; i < rows; ++i)
        parts << other;
    return parts.join(QStringLiteral(" UNION ALL "));
}

void inChunks(const QList<QVariantList>& rows, qsizetype size,
              const std::function<void(qsizetype count, const QVariantList& values)>& chunk)
{
    // `size` must be positive, or the loop would not advance.
    for (qsizetype start = 0; start < rows.size(); start += size) {
        const qsizetype count = std::min(size, rows.size() - start);
        QVariantList values;
        for (qsizetype i = start; i < start + count; ++i)
            values << rows[i];
        chunk(count, values);
    }
}

void insertInChunks(SqlSession& db, const QString& sql, const QList<QVariantList>& rows, qsizetype size)
{
    const QString row = u'(' + placeholders(rows.value(0).size()) + u')';
    inChunks(rows, size, [&](qsizetype count, const QVariantList& values) { db.execute(sql.arg(placeholders(count, row)), values); });
}

} // namespace faunora
