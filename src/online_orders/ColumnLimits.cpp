/*
 * Reads the declared lengths of the text columns of the given tables in one query, keeps them
 * under a case-insensitive table and column key, and then measures values against them in memory.
 */
#include "online_orders/ColumnLimits.h"

#include "platform/SqlSession.h"

#include <QSqlQuery>

namespace faunora {

namespace {
QString key(const QString& table, const QString& column) { return (table + u'.' + column).toLower(); }
} // namespace

ColumnLimits::ColumnLimits(SqlSession& db, const QStringList& tables)
{
    QVariantList params;
    for (const QString& t : tables)
        params << t;
    QSqlQuery q = db.query(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH"
                                          " FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"
                                          " AND CHARACTER_MAXIMUM_LENGTH IS NOT NULL AND TABLE_NAME IN (")
                               + placeholders(tables.size()) + u')',
                           params);
    while (q.next())
        m_widths.insert(key(q.value(0).toString(), q.value(1).toString()), q.value(2).toInt());
}

QString ColumnLimits::check(const QString& table, const QString& column, const QVariant& value,
                            const QString& label) const
{
    // The -1 stands for a column the query did not return, such as a numeric one, and lets its
    // value pass, as does a value not held as a QString.
    const int width = m_widths.value(key(table, column), -1);
    if (width < 0 || value.typeId() != QMetaType::QString)
        return QString();
    const qsizetype length = value.toString().size();
    // A text exactly as long as the column fits: with a width of 20, 20 characters pass and 21 are
    // refused.
    if (length <= width)
        return QString();
    return QStringLiteral("%1 tem %2 caracteres (cabem %3)").arg(label).arg(length).arg(width);
}

} // namespace faunora
