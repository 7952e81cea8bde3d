#include "receiving/ValidaItensNota.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "platform/Clock.h"
#include "platform/SqlSession.h"
#include "platform/VbFormat.h"
#include "receiving/NfeReader.h"
#include "receiving/ReceivingQueries.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <cmath>

namespace faunora {

namespace {

constexpr int kDiasDePedido = 20;

// What the check reads of a catalogue product (a missing value reads as empty text or 0).
struct ProdutoCatalogo {
    QString codigo, codAlt, descr, tribut, clFiscal, unidadeFornecedor, fatorConversao;
    double base = 0, desconto = 0, ipi = 0, frete = 0, mva = 0;
};

const QString kColunasProduto = QStringLiteral(
    "p.codigo, p.cod_alt, p.descr, p.TRIBUT, p.CL_FISCAL, p.unidade_fornecedor, p.fator_conversao,"
    " p.prcompra_base, p.prcompra_DESCONTO, p.prcompra_IPI, p.prcompra_FRETE, p.prcompra_MVA");
const QString kProdutoAtivo =
    QStringLiteral("p.cadastroLiberado > 0 AND p.unidade <> 'IN' AND p.unidade <> 'OB'");

ProdutoCatalogo produtoDe(const QSqlQuery& q)
{
    ProdutoCatalogo p;
    QString* textos[] = {&p.codigo, &p.codAlt, &p.descr, &p.tribut, &p.clFiscal, &p.unidadeFornecedor, &p.fatorConversao};
    for (int i = 0; i < 7; ++i)
        *textos[i] = q.value(1 + i).isNull() ? QStringLiteral("") : q.value(1 + i).toString(); // NULL: empty text
    double* numeros[] = {&p.base, &p.desconto, &p.ipi, &p.frete, &p.mva};
    for (int i = 0; i < 5; ++i)
        *numeros[i] = q.value(8 + i).toDouble();
    return p;
}

// The text's value in the regional format; a cell that holds no number counts 0.
double valor(const QString& texto)
{
    double v = 0;
    return parseNumberBR(texto, &v) ? v : 0;
}

// Products by grid row: first by the supplier's code (or its leading number, so 000123 also finds
// 123) among the issuer's products, then by the barcode; the lowest code wins among several.
QHash<int, ProdutoCatalogo> buscaProdutos(SqlSession& db, const NotaGrid& g, int primeira, const QString& cnpj)
{
    QHash<int, ProdutoCatalogo> achados;
    const auto guarda = [&achados](const QSqlQuery& q) {
        const int linha = q.value(0).toInt();
        if (!achados.contains(linha))
            achados.insert(linha, produtoDe(q));
    };
    QList<QVariantList> codigos;
    for (int r = primeira; r <= g.lastRow(); ++r) {
        const QString codigo = g.text(r, kCodNota);
        codigos << QVariantList{r, codigo} << QVariantList{r, CStr(Val(codigo))};
    }
    consultaPorLinhas(db, QStringLiteral("SELECT k.linha, ") + kColunasProduto + QStringLiteral(
                          " FROM (%1) k JOIN produtos p ON p.cnpj_fornecedor = ? AND p.codigo_fornecedor = k.codigo"
                          " WHERE ") + kProdutoAtivo + QStringLiteral(" ORDER BY k.linha, p.codigo"),
                      {QStringLiteral("linha"), QStringLiteral("codigo")}, codigos, {cnpj}, guarda);
    QList<QVariantList> eans;
    for (int r = primeira; r <= g.lastRow(); ++r)
        if (!achados.contains(r) && !g.text(r, kEanNota).isEmpty())
            eans << QVariantList{r, g.text(r, kEanNota)};
    consultaPorLinhas(db, QStringLiteral("SELECT k.linha, ") + kColunasProduto + QStringLiteral(
                          " FROM (%1) k JOIN produtos p ON p.cod_alt = k.ean WHERE ") + kProdutoAtivo
                          + QStringLiteral(" ORDER BY k.linha, p.codigo"),
                      {QStringLiteral("linha"), QStringLiteral("ean")}, eans, {}, guarda);
    return achados;
}

void preencheCatalogo(NotaGrid& g, int r, const ProdutoCatalogo& p)
{
    g.setText(r, kCodLive, p.codigo);
    g.setText(r, kEanLive, p.codAlt);
    g.setText(r, kDescricaoLive, p.descr);
    g.setText(r, kCustoLive, Format(p.base - p.base * p.desconto / 100, QStringLiteral("0.00")));
    g.setText(r, kIpiLive, Format(p.ipi, QStringLiteral("0.0")));
    g.setText(r, kFreteLive, Format(p.frete, QStringLiteral("0.00")));
    g.setText(r, kTrib, p.tribut);
    g.setText(r, kNcmLive, p.clFiscal);
    g.setText(r, kUnConv, p.unidadeFornecedor);
    g.setText(r, kFatorC, p.fatorConversao);
    g.setText(r, kDesconto, CStr(p.desconto));
}

// The supplier's unit into the catalogue's: quantity times the factor, unit price and unit tax
// divided by it. The factor is kept as text; one that is no number (or not above 0) converts nothing.
void converteUnidade(NotaGrid& g, int r, const ProdutoCatalogo& p)
{
    const auto fator = readNumberBR(p.fatorConversao);
    if (!fator || fator->value <= 0)
        return;
    const double f = fator->value;
    g.setText(r, kQtdNota, CStr(valor(g.text(r, kQtdNota)) * f));
    g.setText(r, kCustoNota, Format(valor(g.text(r, kCustoNota)) / f, QStringLiteral("0.00")));
    g.setText(r, kStNota, Format(valor(g.text(r, kStNota)) / f, QStringLiteral("0.00")));
}

// The substitution tax the catalogue expects per unit, at the fixed ICMS rate of 18 %.
void stEsperado(NotaGrid& g, int r, const ProdutoCatalogo& p)
{
    if (p.mva <= 0)
        return;
    const double c = valor(g.text(r, kCustoNota));
    g.setText(r, kStLive, Format(0.18 * (c * ((100 + p.ipi) / 100) * ((100 + p.mva) / 100) - c), QStringLiteral("0.00")));
}

bool leadingDiffers(const NotaGrid& g, int r, int a, int b) { return Val(g.text(r, a)) != Val(g.text(r, b)); }

void aplicaRegras(NotaGrid& g, int r, ContagemNota& n)
{
    const double custo = valor(g.text(r, kCustoLive)) - valor(g.text(r, kCustoNota));
    if (custo > 0.03 || custo < -0.03) {
        if (custo > 0) {
            g.pinta(r, kCustoLive, cor_nota::notaMaisBarata, true);
            ++n.preMenor;
        } else {
            g.pinta(r, kCustoNota, cor_nota::notaMaisCara, true);
            ++n.preMaior;
        }
    }
    if (leadingDiffers(g, r, kIpiNota, kIpiLive)) {
        g.pinta(r, kIpiLive, cor_nota::ipi);
        g.pinta(r, kIpiNota, cor_nota::ipi, true);
        ++n.ipi;
    }
    const double st = valor(g.text(r, kStLive)) - valor(g.text(r, kStNota));
    if (st > 0.02 || st < -0.02) {
        g.pinta(r, kStLive, cor_nota::st);
        g.pinta(r, kStNota, cor_nota::st);
        ++n.st;
    }
    if (leadingDiffers(g, r, kFreteNota, kFreteLive)) {
        g.pinta(r, kFreteLive, cor_nota::freteOuPedido);
        g.pinta(r, kFreteNota, cor_nota::freteOuPedido);
        ++n.frete;
    }
    if (leadingDiffers(g, r, kNcmNota, kNcmLive)) {
        g.pinta(r, kNcmLive, cor_nota::ncm);
        g.pinta(r, kNcmNota, cor_nota::ncm);
    }
}

void marcaTributo(NotaGrid& g, int r)
{
    const TributoConferido t = confereTributo(g.text(r, kTrib), g.text(r, kCstNota), g.text(r, kCfop));
    const QColor& cor = t.confere ? cor_nota::tributoConfere : cor_nota::tributoDifere;
    g.pinta(r, kTrib, cor);
    g.pinta(r, kCstNota, cor);
    g.alinhaEsquerdaTopo(r, kTrib);
    if (!t.confere && !t.sugestao.isEmpty())
        g.setText(r, kTrib, g.text(r, kTrib) + QStringLiteral(" > ") + t.sugestao);
}

struct LinhaPedido {
    QString pedido;
    QString id;
};

// The oldest open supplier-order line of the receiving store for each row's product: not delivered
// yet, or delivered by this very invoice, from the last 20 days, with a quantity. An invoice without
// addressee has no receiving store, and so no order.
QHash<int, LinhaPedido> buscaPedidos(SqlSession& db, const NotaGrid& g, const QList<int>& linhas, const NotaRotulos& r)
{
    if (r.destCnpj.trimmed().isEmpty())
        return {};
    QList<QVariantList> codigos;
    for (int linha : linhas)
        codigos << QVariantList{linha, g.text(linha, kCodLive).toLongLong()};
    QHash<int, LinhaPedido> achados;
    consultaPorLinhas(
        db,
        QStringLiteral("SELECT k.linha, t.Pedido, t.id FROM (%1) k JOIN TelaPedido t ON t.CodLive = k.codigo"
                       " JOIN nomeLoja n ON n.nomeLive = t.Loja"
                       " WHERE n.cnpj = ? AND t.dataPedido >= ? AND (t.entregue = 0 OR t.numeroNotaRecebida = ?)"
                       " AND t.LocalPedido = 'FORNECEDOR' AND t.Pedido > 0 ORDER BY k.linha, t.idTelaPedido, t.id"),
        {QStringLiteral("linha"), QStringLiteral("codigo")}, codigos,
        // An invoice without a number delivered no line: a NULL matches none.
        {r.destCnpj, Hoje().addDays(-kDiasDePedido).toString(Qt::ISODate), textOrNull(r.numero)},
        [&achados](const QSqlQuery& q) {
            const int linha = q.value(0).toInt();
            if (!achados.contains(linha))
                achados.insert(linha, {CStr(q.value(1).toDouble()), q.value(2).toString()});
        });
    return achados;
}

// The quantity the invoice bills of each product (catalogue code), over every item that lists it: the
// leading numbers the comparison has always read, added up.
QHash<QString, double> faturadoPorProduto(const NotaGrid& g, const QList<int>& linhas)
{
    QHash<QString, double> faturado;
    for (int r : linhas)
        faturado[g.text(r, kCodLive)] += Val(g.text(r, kQtdNota));
    return faturado;
}

// The items of one product answer its order line together: an order split over several items is one
// delivery, and a product billed beyond its order is marked on each of its items and counted once,
// however the invoice splits it.
void conferePedidos(SqlSession& db, NotaGrid& g, const QList<int>& linhas, const NotaRotulos& rotulos, ContagemNota& n)
{
    const QHash<int, LinhaPedido> pedidos = buscaPedidos(db, g, linhas, rotulos);
    const QHash<QString, double> faturado = faturadoPorProduto(g, linhas);
    QSet<QString> alemDoPedido;
    for (int r : linhas) {
        const auto p = pedidos.constFind(r);
        g.setText(r, kPedido, p == pedidos.cend() ? QStringLiteral("0") : p->pedido);
        if (p != pedidos.cend())
            g.setText(r, kIdPedido, p->id);
        const QString produto = g.text(r, kCodLive);
        if (Val(g.text(r, kPedido)) < faturado.value(produto)) {
            g.pinta(r, kQtdNota, cor_nota::freteOuPedido);
            g.pinta(r, kPedido, cor_nota::freteOuPedido);
            alemDoPedido.insert(produto);
        }
    }
    n.pedido += int(alemDoPedido.size());
}

} // namespace

TributoConferido confereTributo(const QString& trib, const QString& cst, const QString& cfop)
{
    const QString s2 = cst.right(2), s3 = cst.right(3), f3 = cfop.right(3);
    const auto um = [](const QString& v, std::initializer_list<const char*> opcoes) {
        for (const char* o : opcoes)
            if (v == QLatin1String(o))
                return true;
        return false;
    };
    TributoConferido t;
    t.confere = (trib == QLatin1String("18") && (um(s2, {"00", "01", "99"}) || s3 == QLatin1String("102")))
        || (trib == QLatin1String("FF") && um(s2, {"60", "10", "70"}))
        || (trib == QLatin1String("II") && um(s2, {"40", "02"}))
        || (f3 == QLatin1String("401") && trib == QLatin1String("FF"))
        || (f3 == QLatin1String("101") && trib == QLatin1String("18"));
    if (s2 == QLatin1String("40"))
        t.sugestao = QStringLiteral("II");
    else if (s2 == QLatin1String("60"))
        t.sugestao = QStringLiteral("FF");
    else if (s2 == QLatin1String("00"))
        t.sugestao = QStringLiteral("18");
    return t;
}

ContagemNota ValidaItensNota(NotaGrid& g, int primeira, const NotaRotulos& rotulos, bool verificaPedido)
{
    ContagemNota n;
    if (primeira < 1 || primeira > g.lastRow())
        return n;
    CentralDb db = dbProdutos();
    const QHash<int, ProdutoCatalogo> produtos = buscaProdutos(db, g, primeira, rotulos.cnpj);
    QList<int> comProduto;
    for (int r = primeira; r <= g.lastRow(); ++r) {
        const auto p = produtos.constFind(r);
        if (p == produtos.cend()) {
            g.pinta(r, kDescricaoLive, cor_nota::semCadastro);
            ++n.cadastro;
            continue;
        }
        preencheCatalogo(g, r, *p);
        converteUnidade(g, r, *p);
        stEsperado(g, r, *p);
        aplicaRegras(g, r, n);
        marcaTributo(g, r);
        comProduto << r;
    }
    if (verificaPedido && !comProduto.isEmpty())
        conferePedidos(db, g, comProduto, rotulos, n);
    return n;
}

} // namespace faunora
