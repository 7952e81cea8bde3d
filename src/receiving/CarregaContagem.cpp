/*
 * Builds the preview grid of a count in steps whose order matters. Box codes become items first,
 * because the catalogue and the requests are searched by the item's code; the catalogue match then
 * writes the product text and cost that the request check and the total read; the invoice
 * comparison comes last. ContagemEmCurso runs beside the grid with one entry per line, holding as
 * a number the quantity that the grid shows as text. A count file that cannot be read ends the
 * load before the database is opened.
 */
#include "receiving/CarregaContagem.h"

#include "core/ProcessContext.h"
#include "core/routines/FimDoCodigo.h"
#include "platform/ChunkedStatements.h"
#include "platform/VbFormat.h"
#include "receiving/ConfereNotaFiscal.h"

#include <QHash>
#include <QSet>
#include <optional>

namespace faunora {

namespace {

// A line of the count while it is matched: its quantity in units, and whether it is a box code
// registered without an item (which no barcode may stand for).
struct ContagemEmCurso {
    // Index i belongs to g.linhas[i] in both lists, so a line added to or taken from the grid
    // during the load must be added or taken here too.
    QList<double> quantidades;
    QList<bool> caixaSemItem;
};

struct ProdutoDoFim {
    QString barra;
    QVariant descr, preco, tribut, prcompra, ncm;
};

// When several stores share the name, the lowest idloja decides. No row gives no number, and then
// the requests are not checked.
std::optional<int> numeroDaLojaDestino(SqlSession& db, const QString& nome)
{
    const QVariant n = db.scalar(QStringLiteral("SELECT numLoja FROM nomeLoja WHERE nomeLive = ? ORDER BY idloja LIMIT 1"), {nome});
    return n.isValid() ? std::optional<int>(n.toInt()) : std::nullopt;
}

// The factor on the cost of goods between the two names; 1 without a row (or with an empty one).
double markupDaTransferencia(SqlSession& db, const QString& origem, const QString& destino)
{
    const QVariant m = db.scalar(QStringLiteral("SELECT mkup FROM mkupTransferencia WHERE lojaorigem = ? AND lojadestino = ?"
                                                " ORDER BY idmkupTransferencia LIMIT 1"),
                                 {origem, destino});
    // Without the null test a missing factor would read as 0 and turn every cost into 0,00.
    return m.isNull() ? 1.0 : m.toDouble();
}

QStringList codigosDasLinhas(const GradeContagem& g)
{
    QStringList codigos;
    for (const LinhaContagem& l : g.linhas)
        codigos << l.texto[kCodigo];
    return codigos;
}

// Counted box codes become their item's barcode and units; a box registered without an item is
// kept as counted, to show as not found.
void trocaCaixas(SqlSession& db, GradeContagem& g, ContagemEmCurso& c)
{
    QHash<QString, QPair<QString, double>> caixas;
    const QStringList codigos = codigosDasLinhas(g);
    queryInChunks(db, QStringLiteral("SELECT DUC, EAN, FATOR FROM relacaoDucEan WHERE DUC IN (%1)"), {},
                  QVariantList(codigos.cbegin(), codigos.cend()), [&](const QSqlQuery& q) {
                      // Stored and looked up in upper case, because QHash tells letter case apart
                      // and the database's own comparison may not.
                      caixas.insert(q.value(0).toString().toUpper(), {q.value(1).toString().trimmed(), q.value(2).toDouble()});
                  });
    for (qsizetype i = 0; i < g.linhas.size(); ++i) {
        const auto caixa = caixas.constFind(g.linhas[i].texto[kCodigo].toUpper());
        if (caixa == caixas.cend())
            continue;
        if (caixa->first.isEmpty()) {
            c.caixaSemItem[i] = true;
            continue;
        }
        g.linhas[i].texto[kCodigo] = caixa->first;
        // Three boxes with a FATOR of 12 become 36 units. The number and the text change together:
        // conferePedidos compares the number, totalACusto reads the text.
        c.quantidades[i] *= caixa->second;
        g.linhas[i].texto[kQtdade] = quantidadeNaContagem(c.quantidades[i]);
    }
}

// The codes once each, in their order, without the empty ones.
QStringList distintos(QStringList codigos)
{
    // An empty code would match every product, as every barcode ends with an empty text.
    codigos.removeAll(QString());
    codigos.removeDuplicates();
    return codigos;
}

// For each code, the first product in barcode order whose barcode ends with it.
QHash<QString, ProdutoDoFim> produtosDosCodigos(SqlSession& db, const QStringList& codigos)
{
    const FinsDeCodigo fins(codigos);
    // achados shares its indexes with codigos; an entry without a value is a code that no product
    // ends with.
    QList<std::optional<ProdutoDoFim>> achados(codigos.size());
    consultaPorFins(db, QStringLiteral("SELECT cod_alt, descr, preco, TRIBUT, PRCOMPRA, CL_FISCAL FROM produtos WHERE %1"),
                    QStringLiteral("cod_alt_invertido"), {}, codigos, [&](const QSqlQuery& q) {
                        const ProdutoDoFim p{q.value(0).toString(), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)};
                        // The query sets no order, so the first barcode is chosen here: for code
                        // "1234", 7890001234 replaces 7891111234 whichever comes first. A product
                        // that ends with several codes is tried for each of them.
                        for (qsizetype i : fins.terminacoes(p.barra))
                            if (!achados[i] || QString::compare(p.barra, achados[i]->barra, Qt::CaseInsensitive) < 0)
                                achados[i] = p;
                    });
    QHash<QString, ProdutoDoFim> porCodigo;
    for (qsizetype i = 0; i < codigos.size(); ++i)
        if (achados[i])
            porCodigo.insert(codigos[i], *achados[i]);
    return porCodigo;
}

bool zero(const QVariant& v) { return !v.isNull() && v.toDouble() == 0; }

// An NCM that is zero or no number at all (an empty text included); a NULL is never counted.
bool semNcm(const QVariant& ncm)
{
    if (ncm.isNull())
        return false;
    double valor = 0;
    return !parseNumberBR(ncm.toString(), &valor) || valor == 0;
}

// The text put in the product cell is also a flag: conferePedidos reads it to leave the colours of
// such a line as they are.
void naoEncontrado(LinhaContagem& l, GradeContagem& g)
{
    l.texto[kProduto] = kNaoEncontrado;
    l.pinta(kCorSemCadastro);
    ++g.semCadastro;
}

void preencheProduto(LinhaContagem& l, const ProdutoDoFim& p, double markup, GradeContagem& g)
{
    // A NULL column leaves its cell untouched, so a product without a cost keeps an empty cost
    // cell, which totalACusto skips.
    const auto poe = [&l](int coluna, const QVariant& v, const QString& texto) {
        if (!v.isNull())
            l.texto[coluna] = texto;
    };
    poe(kProduto, p.descr, p.descr.toString());
    poe(kPreco, p.preco, Format(p.preco.toDouble(), QStringLiteral("0.00")));
    poe(kTR, p.tribut, p.tribut.toString());
    // With a factor of 1.05 a cost of 10 shows as 10,50, and the total is later worked out from
    // this rounded text.
    poe(kCusto, p.prcompra, Format(markup * p.prcompra.toDouble(), QStringLiteral("0.00")));
    poe(kNCM, p.ncm, p.ncm.toString());
    // The two tests are independent: a product that fails both raises both counters, and the NCM
    // colour is painted last.
    if (zero(p.preco) || zero(p.prcompra) || (!p.tribut.isNull() && p.tribut.toString().trimmed().isEmpty())) {
        l.pinta(kCorPrecoTribut);
        ++g.precoTribut;
    }
    if (semNcm(p.ncm)) {
        l.pinta(kCorSemNcm);
        ++g.semNcm;
    }
}

void confereCatalogo(SqlSession& db, GradeContagem& g, const ContagemEmCurso& c, double markup)
{
    QStringList procurados;
    for (qsizetype i = 0; i < g.linhas.size(); ++i)
        if (!c.caixaSemItem[i])
            procurados << g.linhas[i].texto[kCodigo];
    const QHash<QString, ProdutoDoFim> produtos = produtosDosCodigos(db, distintos(procurados));
    for (qsizetype i = 0; i < g.linhas.size(); ++i) {
        LinhaContagem& l = g.linhas[i];
        const auto p = produtos.constFind(l.texto[kCodigo]);
        // The flag is tested here as well as above, because another line's item could carry the
        // same text as this box code and so be among the products found.
        if (c.caixaSemItem[i] || p == produtos.cend())
            naoEncontrado(l, g);
        else
            preencheProduto(l, *p, markup, g);
    }
}

// The pending requested quantity of the store for each code (the lines whose barcode ends with it).
QHash<QString, double> pendentesDaLoja(SqlSession& db, int loja, const QStringList& codigos)
{
    // Built from all the codes, not one chunk, so the first time a line comes back it is added to
    // every code it ends with. A request of 10 for barcode 7891234 gives 10 to "1234" and 10 to
    // "234"; counting its second return would double both.
    const FinsDeCodigo fins(codigos);
    QHash<QString, double> somas;
    QSet<qint64> vistas; // a line that ends two codes of different chunks comes back twice
    consultaPorFins(db, QStringLiteral("SELECT idpedidos, codigobarra, quantidade FROM pedidos"
                                       " WHERE codigoloja = ? AND status = '1-PENDENTE' AND %1"),
                    QStringLiteral("codigobarra_invertido"), {QString::number(loja)}, codigos, [&](const QSqlQuery& q) {
                        if (vistas.contains(q.value(0).toLongLong()))
                            return;
                        vistas.insert(q.value(0).toLongLong());
                        for (qsizetype i : fins.terminacoes(q.value(1).toString()))
                            somas[codigos[i]] += q.value(2).toDouble();
                    });
    return somas;
}

// The caller must have made sure that numLojaDestino has a value, as it is read here without a
// test.
void conferePedidos(SqlSession& db, GradeContagem& g, const ContagemEmCurso& c)
{
    const QHash<QString, double> pendentes = pendentesDaLoja(db, *g.numLojaDestino, distintos(codigosDasLinhas(g)));
    for (qsizetype i = 0; i < g.linhas.size(); ++i) {
        LinhaContagem& l = g.linhas[i];
        const double pedido = pendentes.value(l.texto[kCodigo]);
        // A code without pending lines shows a quantity of 0. This cell is what the write-off
        // later reads to choose between "OK" and the green "Baixa" cell.
        l.texto[kPedidoLoja] = quantidadeNaContagem(pedido);
        // Five pending against eight counted colours both cells; eight against eight does not.
        if (pedido < c.quantidades[i] && l.texto[kProduto] != kNaoEncontrado) {
            l.fundo[kQtdade] = kCorPedidoMenor;
            l.fundo[kPedidoLoja] = kCorPedidoMenor;
        }
    }
}

double totalACusto(const GradeContagem& g)
{
    // Works from the texts of the grid, so the total agrees with what the user sees: 36 units at
    // 10,50 add 378.
    double total = 0;
    for (const LinhaContagem& l : g.linhas)
        if (!l.texto[kCusto].trimmed().isEmpty())
            total += numeroNaContagem(l.texto[kQtdade]).value_or(0) * numeroNaContagem(l.texto[kCusto]).value_or(0);
    return total;
}

} // namespace

CargaContagem carregaContagem(const EscolhasColetor& escolhas)
{
    CargaContagem carga;
    const CountFileResult lido = readCountFile(escolhas.arquivo, escolhas.leiaute);
    if (!lido) {
        carga.erro = lido.error;
        return carga;
    }
    GradeContagem& g = carga.grade;
    g.origem = escolhas.origem;
    g.destino = escolhas.destino;
    ContagemEmCurso c;
    for (const CountPair& par : lido.pairs) {
        LinhaContagem l;
        l.texto[kQtdade] = quantidadeNaContagem(par.quantity);
        l.texto[kCodigo] = par.code;
        g.linhas << l;
        c.quantidades << par.quantity;
        c.caixaSemItem << false;
    }
    {
        // The block ends the life of the database handle before the total and the invoice
        // comparison, which do not use it.
        CentralDb db = dbProdutos();
        // The entry for a supplier is no store name, so it is not looked up and the store number
        // stays empty.
        if (escolhas.destino != kOutroFornecedor)
            g.numLojaDestino = numeroDaLojaDestino(db, escolhas.destino);
        trocaCaixas(db, g, c);
        confereCatalogo(db, g, c, markupDaTransferencia(db, escolhas.origem, escolhas.destino));
        // A transfer to anyone outside the chain has no store whose requests it answers.
        if (escolhas.tipo == TipoOperacao::Transferencia && g.numLojaDestino)
            conferePedidos(db, g, c);
    }
    g.total = totalACusto(g);
    if (escolhas.entradaDeFornecedor())
        ConfereNotaFiscal(g, escolhas.chave);
    carga.ok = true;
    return carga;
}

} // namespace faunora
