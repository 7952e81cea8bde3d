#include "receiving/ReceivingQueries.h"

#include "platform/ChunkedStatements.h"
#include "platform/SqlSession.h"

namespace faunora {

namespace {
constexpr qsizetype kLinhasPorConsulta = 400;
}

QString tabelaDeValores(const QStringList& colunas, qsizetype linhas) { return valuesTable(colunas, linhas); }

void porPartes(const QList<QVariantList>& linhas, qsizetype tamanho,
               const std::function<void(qsizetype quantas, const QVariantList& valores)>& parte)
{
    inChunks(linhas, tamanho, parte);
}

void consultaPorLinhas(SqlSession& db, const QString& sql, const QStringList& colunas,
                       const QList<QVariantList>& linhas, const QVariantList& depois,
                       const std::function<void(const QSqlQuery&)>& cadaLinha)
{
    porPartes(linhas, kLinhasPorConsulta, [&](qsizetype quantas, const QVariantList& valores) {
        QSqlQuery q = db.query(sql.arg(tabelaDeValores(colunas, quantas)), valores + depois);
        while (q.next())
            cadaLinha(q);
    });
}

} // namespace faunora
