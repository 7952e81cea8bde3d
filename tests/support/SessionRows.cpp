/*
 * Runs a query and flattens its result to one text per row, in the order the rows arrive.
 */
#include "support/SessionRows.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace faunora::test {

QStringList joinedRows(SqlSession& db, const QString& sql, const QVariantList& params,
                       const std::optional<QString>& nullText)
{
    QSqlQuery q = db.query(sql, params);
    QStringList rows;
    while (q.next()) {
        QStringList values;
        // Without `nullText` a NULL and an empty text look alike: 1, NULL, 2 gives "1||2".
        for (int i = 0; i < q.record().count(); ++i)
            values << (nullText && q.value(i).isNull() ? *nullText : q.value(i).toString());
        rows << values.join(u'|');
    }
    return rows;
}

} // namespace faunora::test
