// The cost and IPI updates from an invoice: the component goes into the product, and the purchase
// cost follows from the stored components as the database computes it.
#include "core/ProcessContext.h"
#include "core/routines/FieldCheck.h"
#include "core/routines/PurchaseCost.h"
#include "platform/CentralDb.h"
#include "platform/ChunkedStatements.h"
#include "receiving/AtualizaCadastroLinhas.h"
#include "receiving/NotaGrid.h"

#include <QDate>
#include <QSqlQuery>

namespace faunora {

namespace {

// `base` comes first so that CustoDaLinha{l, *base} fills it and leaves `mkup` at 0 until
// leMarkups runs, which happens only when sale prices are wanted.
struct CustoDaLinha : LinhaProduto {
    double base = 0;
    double mkup = 0; // sale price over purchase cost, before anything changes
};

// The rate is kept as the reader's text, not as a double, and is bound that way in the write.
struct IpiDaLinha : LinhaProduto {
    QString ipi;
};

// The base cost that gives the invoice's net cost once the product's standing discount is taken off.
std::optional<double> baseDaLinha(const NotaGrid& g, const LinhaProduto& l, QString* porque)
{
    // A net cost of 90 with a discount of 10 gives 90 / (100 - 10) * 100 = 100. An empty discount
    // counts as 0, while an empty cost gets no default. From 100 up the divisor would be zero or
    // negative, so the row is refused before the division.
    const auto custo = numeroDaCelula(g, l.linha, kCustoNota);
    const auto desconto = numeroDaCelula(g, l.linha, kDesconto, DecimalText{QStringLiteral("0"), 0});
    if (!custo)
        *porque = QStringLiteral("CustoNota: não é um número");
    else if (!desconto)
        *porque = QStringLiteral("Desconto: não é um número");
    else if (desconto->value >= 100)
        *porque = QStringLiteral("desconto de %1%: não há custo base").arg(g.text(l.linha, kDesconto));
    else
        return custo->value / (100 - desconto->value) * 100;
    return std::nullopt;
}

// Only the rows that read well compete for a product's last row. With a product on rows 3 and 7
// and an unreadable cost on row 7, row 3's cost is written and row 7 is reported.
QList<CustoDaLinha> custosDaNota(SqlSession& db, const NotaGrid& g, QList<LinhaRecusada>& recusadas)
{
    return linhasLidas<CustoDaLinha>(
        linhasComProduto(g, recusadas, kCustoLive, kCustoNota),
        [&](const LinhaProduto& l, QString* porque) -> std::optional<CustoDaLinha> {
            const std::optional<double> base = baseDaLinha(g, l, porque);
            if (!base)
                return std::nullopt;
            *porque = naoCabe(db, {{QStringLiteral("prcompra_base"), *base, QStringLiteral("custo base")}});
            // An empty `porque` is the sign that the value fits; the text naoCabe gives otherwise
            // becomes the row's refusal.
            return porque->isEmpty() ? std::optional<CustoDaLinha>(CustoDaLinha{l, *base}) : std::nullopt;
        },
        recusadas);
}

QVariantList codigosDe(const QList<CustoDaLinha>& custos)
{
    QVariantList codigos;
    for (const CustoDaLinha& c : custos)
        codigos << c.codigo;
    return codigos;
}

// Each product's markup as the catalogue stands; a product without a purchase cost has none.
void leMarkups(SqlSession& db, QList<CustoDaLinha>& custos, QList<LinhaRecusada>& recusadas)
{
    // Prices by product code: sale price first, purchase cost second.
    QHash<qint64, QPair<double, double>> precos;
    queryInChunks(db, QStringLiteral("SELECT codigo, preco, PRCOMPRA FROM produtos WHERE codigo IN (%1)"), {},
                  codigosDe(custos), [&precos](const QSqlQuery& q) {
                      precos.insert(q.value(0).toLongLong(), {q.value(1).toDouble(), q.value(2).toDouble()});
                  });
    QList<CustoDaLinha> comMarkup;
    for (CustoDaLinha c : custos) {
        const auto p = precos.constFind(c.codigo);
        // A code missing from the answer has no row in `produtos`; it is told apart from a zero
        // cost so that the reason is exact.
        if (p == precos.cend()) {
            recusadas << c.recusa(QStringLiteral("produto não encontrado"));
        } else if (p->second == 0) {
            recusadas << c.recusa(QStringLiteral("custo zero, sem markup"));
        } else {
            // A sale price of 15 over a purchase cost of 10 gives 1.5; if the new cost comes to
            // 12, registraPrecos asks for a sale price of 18.
            c.mkup = p->first / p->second;
            comMarkup << c;
        }
    }
    // Refused rows leave the list here, so neither their cost nor their price is written later.
    custos = comMarkup;
}

// The purchase and sale price rows of the new costs, each sale price keeping its product's markup.
QList<LinhaRecusada> registraPrecos(SqlSession& db, const QList<CustoDaLinha>& custos)
{
    // Read after recalculaCusto on the same session, so PRCOMPRA is already the new cost although
    // nothing is committed yet. The components are cast to text and passed on as they come,
    // without a trip through double.
    QHash<qint64, QVariantList> produtos;
    queryInChunks(db,
                  QStringLiteral("SELECT codigo, PRCOMPRA, CAST(prcompra_base AS CHAR), CAST(prcompra_DESCONTO AS CHAR),"
                                 " CAST(prcompra_IPI AS CHAR), CAST(prcompra_MVA AS CHAR), CAST(prcompra_FRETE AS CHAR)"
                                 " FROM produtos WHERE codigo IN (%1)"),
                  {}, codigosDe(custos), [&produtos](const QSqlQuery& q) {
                      produtos.insert(q.value(0).toLongLong(),
                                      {q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6)});
                  });
    QList<PedidoCustoCompra> pedidos;
    for (const CustoDaLinha& c : custos) {
        // The list keeps the SELECT's order after the code: p[0] is the new purchase cost, p[1] to
        // p[5] are base, discount, IPI, MVA and freight. Six null values stand in for a product
        // that was not found, so the indexes stay valid.
        const QVariantList p = produtos.value(c.codigo, QVariantList(6));
        pedidos << PedidoCustoCompra{c.texto, c.mkup * p[0].toDouble(), p[1], p[2], p[3], p[4], p[5], QDate(2000, 1, 1)};
    }
    const QStringList recusas = AtualizaCustoCompraLote(db, pedidos);
    QList<LinhaRecusada> recusadas;
    // Refusals are matched by position: `recusas` must hold one text per request in the order of
    // `custos`, an empty one meaning accepted.
    for (int i = 0; i < custos.size(); ++i)
        if (!recusas[i].isEmpty())
            recusadas << custos[i].recusa(recusas[i]);
    return recusadas;
}

// Copies just the LinhaProduto part of each row, the type recalculaCusto takes.
QList<LinhaProduto> soLinhas(const auto& linhas)
{
    return QList<LinhaProduto>(linhas.cbegin(), linhas.cend());
}

} // namespace

QList<LinhaRecusada> atualizaCusto(const NotaGrid& g, bool precoVenda)
{
    QList<LinhaRecusada> recusadas;
    CentralDb db = dbProdutos();
    QList<CustoDaLinha> custos = custosDaNota(db, g, recusadas);
    // Must come before gravaInteiro: the write recomputes PRCOMPRA, and a markup read afterwards
    // would compare the old sale price with the new cost. The markups stay in the rows, so a
    // repeated attempt uses the same ones.
    if (precoVenda)
        leMarkups(db, custos, recusadas);
    recusadas << gravaInteiro<CustoDaLinha>(db, custos, [&](const QList<CustoDaLinha>& lista) {
        QList<QVariantList> valores;
        for (const CustoDaLinha& c : lista)
            valores << QVariantList{c.codigo, c.base};
        gravaPorCodigo(db, {QStringLiteral("codigo"), QStringLiteral("base")}, QStringLiteral("p.prcompra_base = v.base"),
                       valores);
        QList<LinhaRecusada> fora = recalculaCusto(db, soLinhas(lista));
        // Prices are registered only once every cost in the list fits; otherwise this attempt is
        // undone anyway and gravaInteiro calls again without the refused rows.
        if (precoVenda && fora.isEmpty() && !lista.isEmpty())
            fora = registraPrecos(db, lista);
        return fora;
    });
    return emOrdemDeLinha(recusadas);
}

QList<LinhaRecusada> atualizaIpi(const NotaGrid& g)
{
    QList<LinhaRecusada> recusadas;
    CentralDb db = dbProdutos();
    const QList<IpiDaLinha> ipis = linhasLidas<IpiDaLinha>(
        linhasComProduto(g, recusadas, kIpiLive, kIpiNota),
        [&](const LinhaProduto& l, QString* porque) -> std::optional<IpiDaLinha> {
            // The fit is tested only when the cell reads as a number, since `ipi` is dereferenced
            // there.
            const auto ipi = numeroDaCelula(g, l.linha, kIpiNota);
            *porque = !ipi ? QStringLiteral("%IPI Nota: não é um número")
                           : naoCabe(db, {{QStringLiteral("prcompra_IPI"), ipi->text, QStringLiteral("IPI")}});
            return porque->isEmpty() ? std::optional<IpiDaLinha>(IpiDaLinha{l, ipi->text}) : std::nullopt;
        },
        recusadas);
    recusadas << gravaInteiro<IpiDaLinha>(db, ipis, [&](const QList<IpiDaLinha>& lista) {
        QList<QVariantList> valores;
        for (const IpiDaLinha& i : lista)
            valores << QVariantList{i.codigo, i.ipi};
        gravaPorCodigo(db, {QStringLiteral("codigo"), QStringLiteral("ipi")}, QStringLiteral("p.prcompra_IPI = v.ipi"),
                       valores);
        // The new rate must be stored first, as the recompute reads it from the product. A cost
        // that does not fit undoes the whole attempt, rates included, before the other rows are
        // tried again.
        return recalculaCusto(db, soLinhas(lista));
    });
    return emOrdemDeLinha(recusadas);
}

} // namespace faunora
