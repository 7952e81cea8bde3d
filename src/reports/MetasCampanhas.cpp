/*
 * Builds a campaign's store ranking in memory from two grouped queries. resultadoDaCampanha lays
 * down one row per store it is given, leItens and leVendas fill those rows by matching NomeLive,
 * and the percentages and the sort can run only after that, since each step reads what the one
 * before wrote. The figures travel between the steps as formatted text, so the arithmetic and the
 * ordering parse back what the grid shows and work on its rounded values.
 */
#include "reports/MetasCampanhas.h"

#include "platform/SqlSession.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace faunora {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Returns a pointer into the list itself, so the callers write straight into the row; it holds
// only while no row is added or removed. The comparison is exact, case included, and the first of
// two equal names wins.
LinhaDeMetas* linhaDaLoja(QList<LinhaDeMetas>& linhas, const QString& nomeLive)
{
    for (LinhaDeMetas& linha : linhas)
        if (linha.nomeLive == nomeLive)
            return &linha;
    return nullptr; // a store missing from the active list
}

// A sum as the grid shows it: "#,##0.00", empty for none.
QString valorMostrado(const QVariant& soma)
{
    return soma.isNull() ? QString() : Format(soma.toDouble(), QStringLiteral("#,##0.00"));
}

// Keeps "no figure" (nullopt) apart from a real zero: the sort puts a share of 0,00 before a store
// that has no share.
std::optional<double> numeroMostrado(const QString& texto)
{
    double valor = 0;
    if (texto.isEmpty() || !parseNumberBR(texto, &valor))
        return std::nullopt;
    return valor;
}

void leItens(SqlSession& db, const CampanhaDeMetas& campanha, QList<LinhaDeMetas>& linhas)
{
    // The WHERE conditions on cupomFiscal and metasItens drop the rows that those LEFT JOINs would
    // leave null, so only the store can be missing. Its name then reads as an empty text.
    QSqlQuery q = db.query(
        QStringLiteral("SELECT relacaoLojaServico.NomeLive AS NomeLive, SUM(cupomFiscalItens.Quantidade) AS Qtd,"
                       " SUM(cupomFiscalItens.ValorTotalLiquido) AS ValorTotalLiquido"
                       " FROM cupomFiscalItens"
                       " LEFT JOIN cupomFiscal ON cupomFiscal.idcupomFiscal = cupomFiscalItens.idcupomFiscal"
                       " LEFT JOIN relacaoLojaServico ON relacaoLojaServico.IdLive = cupomFiscal.NumeroLoja"
                       " LEFT JOIN metasItens ON cupomFiscalItens.CodigoProduto = metasItens.codigo"
                       " WHERE cupomFiscal.DataHora >= ? AND cupomFiscal.DataHora <= ?"
                       " AND metasItens.codigo IS NOT NULL AND cupomFiscal.Situacao = 'A' AND metasItens.idMeta = ?"
                       " GROUP BY relacaoLojaServico.NomeLoja ORDER BY relacaoLojaServico.NomeLoja"),
        {campanha.inicio, campanha.fim, campanha.idMeta});
    while (q.next())
        if (LinhaDeMetas* linha = linhaDaLoja(linhas, q.value(0).toString())) {
            // A null sum stays empty instead of turning into 0, so calculaPercentuais can still
            // tell that the store sold no campaign item.
            linha->qtdItens = q.value(1).isNull() ? QString() : CStr(q.value(1).toDouble());
            linha->valorItens = valorMostrado(q.value(2));
        }
}

void leVendas(SqlSession& db, const CampanhaDeMetas& campanha, QList<LinhaDeMetas>& linhas)
{
    // Takings are summed from the payment lines, so a receipt paid in two ways adds both parts,
    // and all the store's products count, not just the campaign's. A payment with a null
    // description fails the <> test and is left out too.
    QSqlQuery q = db.query(
        QStringLiteral("SELECT relacaoLojaServico.NomeLive AS NomeLive, SUM(cupomFiscalFormaPagamento.ValorPagamento) AS ValorTotal"
                       " FROM cupomFiscalFormaPagamento"
                       " LEFT JOIN cupomFiscal ON cupomFiscal.idcupomFiscal = cupomFiscalFormaPagamento.idcupomFiscal"
                       " LEFT JOIN relacaoLojaServico ON relacaoLojaServico.IdLive = cupomFiscal.NumeroLoja"
                       " WHERE cupomFiscalFormaPagamento.DescricaoFormaPagamento <> '9 - VALE TROCA'"
                       " AND cupomFiscal.DataHora >= ? AND cupomFiscal.DataHora <= ? AND cupomFiscal.Situacao = 'A'"
                       " GROUP BY relacaoLojaServico.NomeLive ORDER BY relacaoLojaServico.NomeLive"),
        {campanha.inicio, campanha.fim});
    while (q.next())
        if (LinhaDeMetas* linha = linhaDaLoja(linhas, q.value(0).toString()))
            linha->valorVenda = valorMostrado(q.value(1));
}

} // namespace

QList<CampanhaDeMetas> campanhasDeOntem(SqlSession& db, const QDate& ontem)
{
    // With 10 March as yesterday, a campaign running from 00:00:00 to 23:59:59 of that day is
    // taken, while one that starts at 08:00 or ends at 18:00 on it is not.
    QSqlQuery q = db.query(QStringLiteral("SELECT idMeta, NomeCampanha, dataInicio, DataFinal FROM metas"
                                          " WHERE dataInicio <= ? AND DataFinal >= ? ORDER BY idMeta"),
                           {QDateTime(ontem, QTime(0, 0)), QDateTime(ontem, QTime(23, 59, 59))});
    QList<CampanhaDeMetas> campanhas;
    while (q.next())
        campanhas << CampanhaDeMetas{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toDateTime(),
                                     q.value(3).toDateTime()};
    return campanhas;
}

QList<LojaDaCampanha> lojasAtivas(SqlSession& db)
{
    // The order matters beyond this list: the ranking sort is stable, so stores with equal shares
    // stay in the order given here.
    QSqlQuery q = db.query(QStringLiteral("SELECT NomeLive, email FROM relacaoLojaServico WHERE Ativo = 1 ORDER BY idServico"));
    QList<LojaDaCampanha> lojas;
    while (q.next())
        lojas << LojaDaCampanha{q.value(0).toString(), q.value(1).toString().trimmed()};
    return lojas;
}

QList<LinhaDeMetas> resultadoDaCampanha(SqlSession& db, const CampanhaDeMetas& campanha, const QList<LojaDaCampanha>& lojas)
{
    QList<LinhaDeMetas> linhas;
    // The rows exist before any figure is read, so a store without sales still appears in the
    // ranking, with empty texts.
    for (const LojaDaCampanha& loja : lojas)
        linhas << LinhaDeMetas{loja.nomeLive, {}, {}, {}, {}};
    leItens(db, campanha, linhas);
    leVendas(db, campanha, linhas);
    calculaPercentuais(linhas);
    ordenaPorPercentual(linhas);
    return linhas;
}

void calculaPercentuais(QList<LinhaDeMetas>& linhas)
{
    for (LinhaDeMetas& linha : linhas) {
        const std::optional<double> venda = numeroMostrado(linha.valorVenda);
        // Skipping here avoids a division by zero and leaves the share empty, which sends the
        // store to the end of the ranking.
        if (!venda || *venda == 0)
            continue;
        if (linha.valorItens.isEmpty())
            linha.valorItens = QStringLiteral("0");
        // Items worth 250 over takings of 1000 give 25, kept with two decimals.
        linha.percentual = Format(numeroMostrado(linha.valorItens).value_or(0) / *venda * 100, QStringLiteral("0.00"));
    }
}

void ordenaPorPercentual(QList<LinhaDeMetas>& linhas)
{
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaDeMetas& a, const LinhaDeMetas& b) {
        // Shares are compared as displayed, so 12.336 and 12.344 both read 12.34 and tie. Two rows
        // without a share compare false both ways, which keeps the ordering consistent, as
        // std::stable_sort requires.
        const std::optional<double> pa = numeroMostrado(a.percentual);
        const std::optional<double> pb = numeroMostrado(b.percentual);
        if (pa && pb)
            return *pa > *pb;
        return pa.has_value() && !pb.has_value();
    });
}

QString ClassificaMetas(const QString& nomeCampanha, const QList<LinhaDeMetas>& linhas, const QDate& ontem)
{
    QString texto = QStringLiteral("Classificação da Campanha de Metas - ") + ontem.toString(QStringLiteral("dd/MM/yyyy")) + kCrLf
                    + QStringLiteral("Campanha: ") + nomeCampanha + kCrLf + kCrLf;
    // Places run on without gaps, so tied stores still get successive numbers, and a store without
    // a share ends in a bare "%".
    int lugar = 0;
    for (const LinhaDeMetas& linha : linhas)
        texto += Format(++lugar, QStringLiteral("00")) + QStringLiteral(" - ") + linha.nomeLive + QStringLiteral(" - ")
                 + linha.percentual + QStringLiteral("%") + kCrLf;
    return texto + kCrLf.repeated(4);
}

QString assuntoDasMetas(const QDate& ontem)
{
    return QStringLiteral("Campanha de Metas - ") + ontem.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace faunora
