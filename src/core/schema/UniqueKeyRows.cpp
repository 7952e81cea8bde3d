/*
 * Groups the table by the parts of the coming key and reads back each value held by more than one
 * row. The loop counts all of them but describes only the first few, so the message stays short
 * while the count stays exact. A count of zero tells makeKey to go ahead with its ALTER.
 */
#include "core/schema/UniqueKeyRows.h"

#include "platform/SqlSession.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace faunora {

namespace {

// The values named in the message; the rest are counted.
constexpr int kValuesNamed = 10;

// One part of a key as an expression: its column, or the column's first characters for a prefix part.
QString partExpression(const QString& column, const QString& part)
{
    // A prefix part compares only the first characters: "`nome`(10)" becomes LEFT(`nome`, 10),
    // while "`nome`" stays the whole column.
    static const QRegularExpression prefix(QStringLiteral("`\\((\\d+)\\)"));
    const auto m = prefix.match(part);
    return m.hasMatch() ? QStringLiteral("LEFT(%1, %2)").arg(quotedName(column), m.captured(1)) : quotedName(column);
}

QStringList quotedNames(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << quotedName(name);
    return quoted;
}

// One value that repeats, with the keys of its rows (or their count).
QString repeatedValue(const KeyShape& key, const KeyShape* primary, const QSqlQuery& q)
{
    const QString rows = primary ? QStringLiteral("%1 %2").arg(primary->columns.join(u'/'), q.value(1).toString())
                                 : QStringLiteral("%1 linhas").arg(q.value(1).toString());
    return QStringLiteral("%1 = %2 (%3)").arg(key.columns.join(QStringLiteral(", ")), q.value(0).toString(), rows);
}

} // namespace

RowsRefusingKey rowsRefusingKey(SqlSession& db, const QString& table, const KeyShape& key, const KeyShape* primary)
{
    QStringList parts, quotedParts, present;
    for (qsizetype i = 0; i < key.columns.size(); ++i) {
        const QString part = partExpression(key.columns[i], key.parts.value(i));
        parts << part;
        quotedParts << QStringLiteral("QUOTE(%1)").arg(part);
        present << part + QStringLiteral(" IS NOT NULL");
    }
    QString rows = QStringLiteral("COUNT(*)");
    if (primary) {
        const QString primaryKey = quotedNames(primary->columns).join(QStringLiteral(", "));
        // For a primary key (a, b) the rows read "1/2, 1/5": the columns of one row joined by a
        // slash, the rows by commas.
        rows = QStringLiteral("GROUP_CONCAT(CONCAT_WS('/', %1) ORDER BY %1 SEPARATOR ', ')").arg(primaryKey);
    }
    // Grouping follows the column's collation, as the key will, so 'Ana' and 'ANA' repeat where
    // case is ignored.
    QSqlQuery q = db.query(QStringLiteral("SELECT CONCAT_WS(', ', %1), %2 FROM %3 WHERE %4 GROUP BY %5 HAVING COUNT(*) > 1"
                                          " ORDER BY %5")
                               .arg(quotedParts.join(QStringLiteral(", ")), rows, quotedName(table),
                                    present.join(QStringLiteral(" AND ")), parts.join(QStringLiteral(", "))));
    RowsRefusingKey refusing;
    QStringList named;
    while (q.next()) {
        if (++refusing.values <= kValuesNamed)
            named << repeatedValue(key, primary, q);
    }
    refusing.description = named.join(QStringLiteral("; "));
    // With 12 repeated values, ten are named and the text ends in "; e mais 2".
    if (refusing.values > kValuesNamed)
        refusing.description += QStringLiteral("; e mais %1").arg(refusing.values - kValuesNamed);
    return refusing;
}

} // namespace faunora
