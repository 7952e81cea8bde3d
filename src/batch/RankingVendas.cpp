/*
 * Sums the recent receipts per product over the customers' connection, numbers the totals in
 * memory and stores the positions over the products' connection. atualizaRankings drives the three
 * steps: totaisVendidos reads, numeraRankings computes without a database, and gravaPosicoes
 * writes inside the transaction its caller has opened. Totals and positions are tied by list
 * index, so neither list may be reordered between the steps.
 */
#include "batch/RankingVendas.h"

#include "core/ProcessContext.h"
#include "platform/ChunkedStatements.h"

#include <algorithm>

namespace faunora {

namespace {

constexpr int kSemVenda = 99999;
constexpr int kDiasDoRanking = 90;
constexpr int kPosicoesPorBloco = 1000;

QList<TotalVendido> totaisVendidos(const QDate& desde)
{
    CentralDb db = dbClientes();
    // The window opens at midnight and has no upper end: for 7 June it starts on 9 March at 00:00
    // and takes in today's receipts so far. Grouping gives one row per code, which the tie rule of
    // the rankings relies on.
    QSqlQuery q = db.query(QStringLiteral("SELECT i.CodigoProduto, SUM(i.Quantidade), SUM(i.ValorTotalLiquido)"
                                          " FROM cupomFiscalItens i JOIN cupomFiscal c ON c.idcupomFiscal = i.idcupomFiscal"
                                          " WHERE c.situacao = 'A' AND c.DataHora >= ? GROUP BY i.CodigoProduto"),
                           {QDateTime(desde, QTime(0, 0))});
    QList<TotalVendido> totais;
    while (q.next())
        totais << TotalVendido{q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble()};
    return totais;
}

// Numbers `ordem` from 1 in descending order of `medida`, ties by code, into the field `posicao`.
template <class Medida, class Campo>
void numera(QList<int>& ordem, const QList<TotalVendido>& totais, Medida medida, QList<PosicoesNoRanking>& posicoes,
            Campo posicao)
{
    // Only the indexes are sorted. Figures 5, 8, 5 for codes 10, 20, 30 give the order 1, 0, 2 and
    // so the positions 2, 1, 3.
    std::sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        const double ma = medida(totais[a]), mb = medida(totais[b]);
        return ma != mb ? ma > mb : totais[a].codigo < totais[b].codigo;
    });
    for (int p = 0; p < ordem.size(); ++p)
        posicoes[ordem[p]].*posicao = p + 1;
}

void gravaPosicoes(SqlSession& db, const QList<PosicoesNoRanking>& posicoes)
{
    // The reset must come before the new positions, or it would wipe them. Rows already at 99999
    // in both rankings are skipped.
    db.execute(QStringLiteral("UPDATE produtos SET rankQTD = ?, rankVALOR = ?, DataModificacao = DataModificacao"
                              " WHERE codigo > 1 AND (rankQTD <> ? OR rankVALOR <> ?)"),
               {kSemVenda, kSemVenda, kSemVenda, kSemVenda});
    QList<QVariantList> linhas;
    for (const PosicoesNoRanking& p : posicoes)
        linhas << QVariantList{p.codigo, p.porQuantidade, p.porValor};
    inChunks(linhas, kPosicoesPorBloco, [&db](qsizetype n, const QVariantList& valores) {
        db.execute(QStringLiteral("UPDATE produtos p JOIN (%1) r ON p.codigo = r.codigo SET p.rankQTD = r.qtd,"
                                  " p.rankVALOR = r.valor, p.DataModificacao = p.DataModificacao")
                       .arg(valuesTable({QStringLiteral("codigo"), QStringLiteral("qtd"), QStringLiteral("valor")}, n)),
                   valores);
    });
}

} // namespace

QList<PosicoesNoRanking> numeraRankings(const QList<TotalVendido>& totais)
{
    QList<PosicoesNoRanking> posicoes(totais.size());
    QList<int> ordem(totais.size());
    for (int i = 0; i < totais.size(); ++i) {
        posicoes[i].codigo = totais[i].codigo;
        ordem[i] = i;
    }
    numera(ordem, totais, [](const TotalVendido& t) { return t.quantidade; }, posicoes, &PosicoesNoRanking::porQuantidade);
    numera(ordem, totais, [](const TotalVendido& t) { return t.valor; }, posicoes, &PosicoesNoRanking::porValor);
    return posicoes;
}

bool rankeiaHoje(const QDate& hoje, bool reprocessa) { return reprocessa || hoje.day() == 7; }

int atualizaRankings(const QDate& hoje)
{
    const QList<TotalVendido> totais = totaisVendidos(hoje.addDays(-kDiasDoRanking));
    const QList<PosicoesNoRanking> posicoes = numeraRankings(totais);
    CentralDb db = dbProdutos();
    // Reset and new positions are committed together, so a failure halfway does not leave the
    // catalogue unranked.
    Transaction transacao(db);
    gravaPosicoes(db, posicoes);
    transacao.commit();
    return int(totais.size());
}

} // namespace faunora
