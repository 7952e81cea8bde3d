#include "purchasing/SetQueries.h"

#include "platform/SqlSession.h"

namespace faunora {

namespace {
constexpr qsizetype kChunk = 1000;
}

QVariantList textValues(const QStringList& texts)
{
    QVariantList values;
    values.reserve(texts.size());
    for (const QString& t : texts)
        values << t;
    return values;
}

void queryInChunks(SqlSession& db, const QString& sql, const QVariantList& fixed, const QVariantList& values,
                   const std::function<void(const QSqlQuery&)>& row)
{
    for (qsizetype start = 0; start < values.size(); start += kChunk) {
        const QVariantList chunk = values.mid(start, kChunk);
        QSqlQuery q = db.query(sql.arg(placeholders(chunk.size())), fixed + chunk);
        while (q.next())
            row(q);
    }
}

} // namespace faunora
