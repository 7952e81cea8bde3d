/*
 * Runs one statement over many rows in chunks, writing each chunk's table of values into "%1", and
 * either passes the result rows to a callback or adds up the changed rows.
 */
#include "receiving/ReceivingQueries.h"

#include "platform/ChunkedStatements.h"
#include "platform/SqlSession.h"

namespace faunora {

namespace {
// Counted in rows, not bound values: two columns bind up to 800 values per statement, plus those
// of `depois`.
constexpr qsizetype kLinhasPorConsulta = 400;
}

// An ORDER BY in `sql` sorts within one chunk only.
void consultaPorLinhas(SqlSession& db, const QString& sql, const QStringList& colunas,
                       const QList<QVariantList>& linhas, const QVariantList& depois,
                       const std::function<void(const QSqlQuery&)>& cadaLinha)
{
    inChunks(linhas, kLinhasPorConsulta, [&](qsizetype quantas, const QVariantList& valores) {
        // Values bind by position, so "%1" must stand ahead of the statement's own "?" marks.
        QSqlQuery q = db.query(sql.arg(valuesTable(colunas, quantas)), valores + depois);
        while (q.next())
            cadaLinha(q);
    });
}

int executaPorLinhas(SqlSession& db, const QString& sql, const QStringList& colunas,
                     const QList<QVariantList>& linhas, const QVariantList& depois)
{
    int afetadas = 0;
    inChunks(linhas, kLinhasPorConsulta, [&](qsizetype quantas, const QVariantList& valores) {
        afetadas += db.execute(sql.arg(valuesTable(colunas, quantas)), valores + depois);
    });
    return afetadas;
}

} // namespace faunora
