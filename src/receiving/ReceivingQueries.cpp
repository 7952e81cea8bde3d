#include "receiving/ReceivingQueries.h"

#include "platform/SqlSession.h"

#include <algorithm>

namespace faunora {

namespace {
constexpr qsizetype kLinhasPorConsulta = 400;
}

QString tabelaDeValores(const QStringList& colunas, qsizetype linhas)
{
    QStringList primeira;
    for (const QString& c : colunas)
        primeira << QStringLiteral("? AS ") + c;
    QStringList partes{QStringLiteral("SELECT ") + primeira.join(QStringLiteral(", "))};
    const QString outra = QStringLiteral("SELECT ") + placeholders(colunas.size());
    for (qsizetype i = 1; i < linhas; ++i)
        partes << outra;
    return partes.join(QStringLiteral(" UNION ALL "));
}

void porPartes(const QList<QVariantList>& linhas, qsizetype tamanho,
               const std::function<void(qsizetype quantas, const QVariantList& valores)>& parte)
{
    for (qsizetype inicio = 0; inicio < linhas.size(); inicio += tamanho) {
        const qsizetype quantas = std::min(tamanho, linhas.size() - inicio);
        QVariantList valores;
        for (qsizetype i = inicio; i < inicio + quantas; ++i)
            valores << linhas[i];
        parte(quantas, valores);
    }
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
