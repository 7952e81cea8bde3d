/*
 * Rebuilds monthly sales figures per product and store from till receipts. The store map is read
 * first; then, for each store name, one grouped query on the receipts database feeds block writes
 * into giroLoja on the products database. The period builders give a half-open range, and a
 * running count passes through the stores to the progress text and the result.
 */
#include "batch/GiroMensal.h"

#include "core/ProcessContext.h"

#include <QMap>

namespace faunora {

namespace {

constexpr int kFigurasPorBloco = 1000;

// The receipt store numbers (`IdLive`) of each store's ERP name: the name is the store key of the
// figures, so numbers that share a name add up.
QMap<QString, QVariantList> lojasDoGiro()
{
    CentralDb db = dbClientes();
    QSqlQuery q = db.query(QStringLiteral("SELECT NomeLive, IdLive FROM relacaoLojaServico"));
    QMap<QString, QVariantList> lojas;
    while (q.next())
        lojas[q.value(0).toString()] << q.value(1);
    // An entry exists only once a number has been appended to it, so no list is empty and the IN
    // clause built from it always has a placeholder.
    return lojas;
}

// The figures of one store, by product and month: rows (CodigoProduto, mes, quantidade).
QSqlQuery vendasDaLoja(SqlSession& db, const QVariantList& numeros, const PeriodoDoGiro& periodo)
{
    // The values must follow the order of the question marks: store numbers, then the start, then
    // the end if there is one.
    QVariantList valores = numeros;
    valores << QDateTime(periodo.inicio, QTime(0, 0));
    QString fim;
    if (periodo.fim.isValid()) {
        fim = QStringLiteral(" AND c.DataHora < ?");
        valores << QDateTime(periodo.fim, QTime(0, 0));
    }
    // DATE_FORMAT turns a receipt of 17 March into 1 March, the month key. QString::arg replaces
    // only a % followed by a digit, so %Y and %m reach the server intact.
    return db.query(QStringLiteral("SELECT i.CodigoProduto, CAST(DATE_FORMAT(c.DataHora, '%Y-%m-01') AS DATE) AS mes,"
                                   " SUM(i.Quantidade) FROM cupomFiscal c"
                                   " JOIN cupomFiscalItens i ON i.idcupomFiscal = c.idcupomFiscal"
                                   " WHERE c.NumeroLoja IN (%1) AND c.situacao = 'A' AND c.DataHora >= ?%2"
                                   " GROUP BY i.CodigoProduto, mes")
                        .arg(placeholders(numeros.size()), fim),
                    valores);
}

void gravaBlocoDoGiro(SqlSession& db, const QVariantList& valores)
{
    // An existing figure is overwritten, not added to, so rebuilding the same period does not
    // double it.
    db.execute(QStringLiteral("INSERT INTO giroLoja (idProduto, mes, loja, quantidade) VALUES %1"
                              " ON DUPLICATE KEY UPDATE quantidade = VALUES(quantidade)")
                   .arg(placeholders(valores.size() / 4, QStringLiteral("(?, ?, ?, ?)"))),
               valores);
}

// Writes the store's figures in blocks, in one transaction; `escritas` counts them across stores.
void gravaLoja(QSqlQuery& vendas, const QString& loja, int& escritas,
               const std::function<void(const QString&)>& progresso)
{
    CentralDb db = dbProdutos();
    // One transaction per store: a failure here leaves the stores committed before it in place.
    Transaction transacao(db);
    QVariantList bloco;
    QVariant produto;
    auto grava = [&] {
        gravaBlocoDoGiro(db, bloco);
        escritas += int(bloco.size() / 4);
        bloco.clear();
        progresso(QStringLiteral("Atualizando GiroLoja - %1 - Cod Prod: %2 - Loja: %3")
                      .arg(escritas).arg(produto.toString(), loja));
    };
    while (vendas.next()) {
        produto = vendas.value(0);
        bloco << produto << vendas.value(1) << loja << vendas.value(2);
        // Each figure takes four values, so a block is full at 4000; 2500 figures go out as 1000,
        // 1000 and, after the loop, 500.
        if (bloco.size() == 4 * kFigurasPorBloco)
            grava();
    }
    if (!bloco.isEmpty())
        grava();
    transacao.commit();
}

} // namespace

PeriodoDoGiro periodoDoMesCorrente(const QDate& hoje) { return {QDate(hoje.year(), hoje.month(), 1), QDate()}; }

PeriodoDoGiro periodoDoMes(const QDate& mes)
{
    const QDate inicio(mes.year(), mes.month(), 1);
    // The end is exclusive, so the last day counts whole; 15 December gives 1 December up to 1
    // January of the next year.
    return {inicio, inicio.addMonths(1)};
}

int atualizaGiroLoja(const PeriodoDoGiro& periodo, const std::function<void(const QString&)>& progresso)
{
    int escritas = 0;
    const QMap<QString, QVariantList> lojas = lojasDoGiro();
    for (auto loja = lojas.cbegin(); loja != lojas.cend(); ++loja) {
        CentralDb db = dbClientes();
        QSqlQuery vendas = vendasDaLoja(db, loja.value(), periodo);
        gravaLoja(vendas, loja.key(), escritas, progresso);
    }
    return escritas;
}

} // namespace faunora
