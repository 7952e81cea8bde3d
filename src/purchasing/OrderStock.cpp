// Stock figures of an order's lines: the distribution centre's free stock and the store's stock, from
// the stock table or from a collector count file; substitutes add the stock of the products they
// replace.
#include "purchasing/OrderPreview.h"

#include "core/ProcessContext.h"
#include "core/routines/CountFile.h"
#include "platform/MsgBox.h"
#include "purchasing/OrderColumns.h"
#include "purchasing/SetQueries.h"

#include <QSqlQuery>
#include <algorithm>

namespace faunora {

namespace {

// Product codes as the stock table keys them (whole numbers); a code that is none has no stock.
QVariantList numerosDosCodigos(const QStringList& codigos)
{
    QVariantList numeros;
    for (const QString& c : codigos) {
        bool ok = false;
        const int n = c.toInt(&ok);
        if (ok)
            numeros << n;
    }
    return numeros;
}

// Sums per product code of a grouped statement (code, sum).
QHash<QString, double> somasPorCodigo(SqlSession& db, const QString& sql, const QVariantList& fixos, const QVariantList& codigos)
{
    QHash<QString, double> somas;
    queryInChunks(db, sql, fixos, codigos, [&](const QSqlQuery& q) { somas[q.value(0).toString()] = q.value(1).toDouble(); });
    return somas;
}

// The substitutes' condition on the leaving product `p` for the order's origin.
struct OrigemDoSubstituto {
    QString sql;
    QVariantList params;
};

OrigemDoSubstituto condicaoDoSubstituto(const QString& origem)
{
    if (origem == kOrigemCDFaunora)
        return {};
    if (origem == kOrigemFarmacia)
        return {QStringLiteral("AND p.config2 LIKE ? "), {likeStartsWith(origem)}};
    return {QStringLiteral("AND p.config3 = ? "), {origem}};
}

// Adds each leaving product's positive stock in the store named `lojaDoEstoque` to the lines of its
// substitute; `linhaAumentada` sees every line that received some.
void somaSubstitutos(SqlSession& db, OrderRows& rows, const QString& origem, const QString& lojaDoEstoque, int coluna,
                     const std::function<void(int)>& linhaAumentada)
{
    const OrigemDoSubstituto cond = condicaoDoSubstituto(origem);
    QSqlQuery q = db.query(QStringLiteral("SELECT s.codSai, s.codFica, e.estoque FROM produtos p"
                                          " JOIN produtosSubstitutos s ON s.codSai = p.codigo"
                                          " JOIN estoqueLojas e ON e.codigo = p.codigo"
                                          " JOIN nomeLoja n ON n.numeroLive = e.nomeLoja"
                                          " WHERE n.nomeLive = ? ") +
                               cond.sql + QStringLiteral("AND e.estoque > 0 ORDER BY p.descr"),
                           QVariantList{lojaDoEstoque} + cond.params);
    if (!q.next())
        return;
    const QHash<QString, QList<int>> linhas = rows.rowsByText(kCodLive);
    do {
        for (int r : linhas.value(q.value(1).toString())) {
            rows.setText(Grid::Flex1, r, coluna, orderCellText(orderCellNumber(rows.text(Grid::Flex1, r, coluna)) + q.value(2).toDouble()));
            linhaAumentada(r);
        }
    } while (q.next());
}

const QString kEstoqueDaLoja = QStringLiteral("SELECT e.codigo, SUM(e.estoque) FROM estoqueLojas e"
                                              " JOIN nomeLoja n ON n.numeroLive = e.nomeLoja"
                                              " WHERE n.nomeLive = ? AND e.codigo IN (%1) GROUP BY e.codigo");

} // namespace

void OrderPreview::CarregaEstoqueCD()
{
    OrderRows::Batch lote(*m_rows);
    CentralDb db = dbProdutos();
    const QStringList codigos = codigosDasLinhas();
    const QHash<QString, double> estoque = somasPorCodigo(db, kEstoqueDaLoja, {kLojaCD}, numerosDosCodigos(codigos));
    const QHash<QString, double> empenhado = somasPorCodigo(
        db,
        QStringLiteral("SELECT codigo, SUM(quantidade) FROM pedidos WHERE status LIKE '%PENDENTE%' AND loja NOT LIKE '%CD%'"
                       " AND codigo IN (%1) GROUP BY codigo"),
        {}, textValues(codigos));
    const bool pintaLinhas = loja != kLojaVerdalia && !lojaEhCD();
    for (int r = 1; r <= m_rows->lastRow(); ++r) {
        const QString codigo = m_rows->text(Grid::Flex1, r, kCodLive);
        const double livre = estoque.value(codigo) - empenhado.value(codigo);
        if (pintaLinhas)
            m_rows->paintBack(Grid::Flex1, r, 0, kUltimaColunaCD,
                              !lojaDireta && (forcaCD || livre > 0) ? CellColour::LightYellow : CellColour::Window);
        m_rows->setText(Grid::Flex1, r, kCD, (!lojaEhCD() || !empenho) && livre <= 0 ? QStringLiteral("0") : orderCellText(livre));
        if (lojaEhCD())
            m_rows->setText(Grid::Flex1, r, kEstoq, QStringLiteral("0"));
    }
    somaSubstitutos(db, *m_rows, origem, kLojaCD, kCD, [this](int r) {
        if (!lojaEhCD() && orderCellNumber(m_rows->text(Grid::Flex1, r, kCD)) > 0)
            m_rows->paintBack(Grid::Flex1, r, 0, gridColumnCount(Grid::Flex1) - 1, CellColour::LightYellow);
    });
}

void OrderPreview::CarregaEstoqueLoja()
{
    OrderRows::Batch lote(*m_rows);
    CentralDb db = dbProdutos();
    const QHash<QString, double> estoque = somasPorCodigo(db, kEstoqueDaLoja, {loja}, numerosDosCodigos(codigosDasLinhas()));
    for (int r = 1; r <= m_rows->lastRow(); ++r) {
        const double e = estoque.value(m_rows->text(Grid::Flex1, r, kCodLive));
        m_rows->setText(Grid::Flex1, r, kEstoq, e > 0 ? orderCellText(e) : QStringLiteral("0"));
    }
    somaSubstitutos(db, *m_rows, origem, loja, kEstoq, [](int) {});
}

void OrderPreview::CarregaArquivoContagem()
{
    const OrderManagerChoices gerente = currentOrderManagerChoices();
    if (gerente.arquivoContagem.isEmpty())
        return;
    // A replaced product's barcode in the file counts for the product that replaces it.
    QHash<QString, QString> substitutos;
    {
        CentralDb db = dbProdutos();
        QSqlQuery q = db.query(QStringLiteral("SELECT a.cod_alt, b.cod_alt FROM produtosSubstitutos s"
                                              " JOIN produtos a ON a.codigo = s.codFica JOIN produtos b ON b.codigo = s.codSai"
                                              " WHERE a.cod_alt <> '' AND b.cod_alt <> '' ORDER BY s.idprodutosSubstitutos"));
        while (q.next())
            if (!substitutos.contains(q.value(1).toString())) // the first pair of an old code wins
                substitutos.insert(q.value(1).toString(), q.value(0).toString());
    }
    const CountFileResult contagem = readCountFile(gerente.arquivoContagem, gerente.layoutContagem,
                                                   [&](const QString& codigo) { return substitutos.value(codigo, codigo); });
    if (!contagem) {
        MsgBox(contagem.error + QStringLiteral("\nO estoque da loja não foi lido do arquivo."), vbExclamation,
               QStringLiteral("Arquivo de Contagem"));
        return;
    }
    OrderRows::Batch lote(*m_rows);
    const QHash<QString, QList<int>> linhas = m_rows->rowsByText(kCodBarra);
    for (const CountPair& par : contagem.pairs) {
        // The first line whose barcode is the code, or the code with its leading zero.
        const QList<int> candidatas = linhas.value(par.code) + linhas.value(QLatin1Char('0') + par.code);
        if (!candidatas.isEmpty())
            m_rows->setText(Grid::Flex1, *std::min_element(candidatas.begin(), candidatas.end()), kEstoq, orderCellText(par.quantity));
    }
}

} // namespace faunora
