// The products of an order, one line each in the four grids, and the lines the centre supplies alone.
#include "purchasing/OrderPreview.h"

#include "core/ProcessContext.h"
#include "platform/VbFormat.h"
#include "purchasing/OrderColumns.h"
#include "purchasing/WeightFilter.h"

#include <QSqlQuery>

namespace faunora {

namespace {

// The columns every list statement reads, in the order writeLine takes them.
const QString kColunas = QStringLiteral(
    "SELECT p.codigo, p.cod_alt, p.descr, p.config3, p.codigo_fornecedor, p.QTDMULTCPR, p.preco, p.prcompra,"
    " p.prcompra_base, p.prcompra_ipi, p.prcompra_mva, p.prcompra_desconto, p.prcompra_frete, p.config1, p.config2,"
    " p.config4, p.urlFoto, p.BloqueadoEcommerce, p.IntegraECommerce, p.Rappi, p.RappiCorredor, p.RappiSubCorredor,"
    " p.Altura, p.Largura, p.Comprimento, p.peso, p.peso_liquido, p.unidade ");

// Positions of the columns in kColunas, counted from 0, so fCodigo is 0 and fUnidade 27. A column
// added, removed or moved there needs the same change here, or every later field reads its
// neighbour.
enum Campo {
    fCodigo, fCodAlt, fDescr, fConfig3, fCodFornecedor, fCaixa, fPreco, fCompra, fBase, fIpi, fMva, fDesconto, fFrete,
    fConfig1, fConfig2, fConfig4, fUrlFoto, fBloqueado, fIntegra, fRappi, fCorredor, fSubCorredor, fAltura, fLargura,
    fComprimento, fPeso, fPesoLiquido, fUnidade
};

// A number column read as a number (the driver may hand a decimal over as text); NULL stays NULL.
QVariant numero(const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toDouble()); }
// A number column as the grid shows it unformatted; NULL shows empty.
QString numeroCru(const QVariant& v) { return v.isNull() ? QString() : orderCellText(v.toDouble()); }
// A flag shown as "0" when off and "1" for any other value, NULL included.
QString marca(const QVariant& v) { return !v.isNull() && v.toDouble() == 0 ? QStringLiteral("0") : QStringLiteral("1"); }

// Appends one line and fills three of the grids at the same index n, so a product keeps one row
// number across them. The query must already stand on a record, and its columns must be those of
// kColunas.
void writeLine(OrderRows& rows, const QSqlQuery& q)
{
    const int n = rows.appendRow();
    auto preco = [&](int col, Campo f, const char* mask) { rows.setText(Grid::FLEX2, n, col, Format(numero(q.value(f)), QLatin1String(mask))); };
    // A NULL cost reads as 0 here, which the markup below treats like a missing cost.
    const double custo = q.value(fCompra).toDouble();
    preco(kVenda, fPreco, "0.00");
    // Markup over cost in whole percent: a price of 15 on a cost of 10 gives (1.5 - 1) * 100 = 50.
    // A cost of 0 or less shows "0" instead of dividing by it.
    rows.setText(Grid::FLEX2, n, kMkup,
                 custo > 0 ? Format((q.value(fPreco).toDouble() / custo - 1) * 100, QStringLiteral("0")) : QStringLiteral("0"));
    preco(kCFin, fCompra, "0.00");
    preco(kCBas, fBase, "0.00");
    preco(kDesc, fDesconto, "0");
    preco(kIpi, fIpi, "0");
    preco(kMva, fMva, "0.00");
    preco(kFrete, fFrete, "0.0");

    const QString zero = QStringLiteral("0");
    // Each position is the column number in Flex1, with the product code at 10. The zeros are
    // starting figures that later steps can overwrite, such as the sales rate in column 5.
    const QString principal[] = {
        q.value(fCodAlt).toString(), q.value(fDescr).toString(), q.value(fConfig3).toString(), zero, zero, zero, zero,
        q.value(fCodFornecedor).toString(), QString(), zero, q.value(fCodigo).toString(), q.value(fConfig1).toString(),
        q.value(fConfig2).toString(), q.value(fConfig3).toString(), numeroCru(q.value(fCompra)), numeroCru(q.value(fPeso)),
        numeroCru(q.value(fCaixa)), q.value(fUnidade).toString()};
    // The grid's column count drives the loop, so a column added to Flex1 needs its entry in the
    // array above, or the read runs past the end.
    for (int c = 0; c < gridColumnCount(Grid::Flex1); ++c)
        rows.setText(Grid::Flex1, n, c, principal[c]);

    // Again in grid column order, which is not the order of the SELECT: fIntegra comes before
    // fBloqueado here and after it in Campo.
    const QString classificadores[] = {
        q.value(fUrlFoto).toString(), marca(q.value(fIntegra)), marca(q.value(fBloqueado)), marca(q.value(fRappi)),
        q.value(fCorredor).toString(), q.value(fSubCorredor).toString(), q.value(fConfig4).toString(),
        q.value(fConfig2).toString(), numeroCru(q.value(fAltura)), numeroCru(q.value(fLargura)),
        numeroCru(q.value(fComprimento)), numeroCru(q.value(fPeso)), numeroCru(q.value(fPesoLiquido))};
    for (int c = 0; c < gridColumnCount(Grid::Flex_Classificadores); ++c)
        rows.setText(Grid::Flex_Classificadores, n, c, classificadores[c]);
}

// A statement and its values; params follow the order of the question marks in sql.
struct Statement {
    QString sql;
    QVariantList params;
};

// Picks the statement by origin, and the first case that fits wins: a group, the centre's stock,
// what the centre has and the store lacks, and otherwise a model. An origin starting with "**" is
// never read as a group, even with origemGrupo set.
Statement statementFor(const QString& origem, const QString& loja, const OrderManagerChoices& gerente, const WeightFilter& peso)
{
    // The parentheses keep the OR together once further AND conditions are joined on. It takes two
    // values, filtro1 and then filtro2.
    const QString descricoes = QStringLiteral("(p.descr LIKE ? OR p.descr LIKE ?) ");
    // An operator cannot be bound as a parameter, so it goes into the text, while the weight
    // itself is bound.
    const QString pesoCond = QStringLiteral("AND p.peso %1 ? ").arg(peso.op);
    // The group form leaves out the weight condition, so it binds three values and none of them is
    // the weight.
    if (gerente.origemGrupo && !origem.startsWith(QLatin1String("**")))
        return {kColunas + QStringLiteral("FROM produtos p WHERE p.config2 LIKE ? AND p.unidade <> 'IN' AND p.unidade <> 'CR'"
                                          " AND p.inativo = 0 AND ") +
                    descricoes + QStringLiteral("AND p.cadastroLiberado = 1 ORDER BY p.descr"),
                {likeStartsWith(origem), gerente.filtro1, gerente.filtro2}};
    // Lists what the centre has in stock. The optional condition on direct models holds no
    // question mark, so the same three values fit with or without it.
    if (origem == kOrigemCDFaunora)
        return {kColunas + QStringLiteral("FROM produtos p JOIN estoqueLojas e ON e.codigo = p.codigo"
                                          " JOIN nomeLoja n ON n.numeroLive = e.nomeLoja WHERE n.nomeLive = 'CD' ") +
                    (gerente.cdForaLista ? QStringLiteral("AND p.config3 NOT IN (SELECT modelo FROM pedidosModelosDiretos WHERE ativo = 1) ")
                                         : QString()) +
                    QStringLiteral("AND e.estoque > 0 AND p.config2 NOT LIKE 'FARMACIA%' AND ") + descricoes + pesoCond +
                    QStringLiteral("AND p.cadastroLiberado = 1 ORDER BY ") +
                    (gerente.cdOrdenaModelo ? QStringLiteral("p.config3, p.descr") : QStringLiteral("p.descr")),
                {gerente.filtro1, gerente.filtro2, peso.value}};
    // Joins the stock table to itself, one row for the centre and one for the store. A product
    // with no stock row for the store is left out, and a negative stock counts as none. The
    // description and weight filters do not apply here.
    if (origem == kOrigemTemCDNaoTemLoja)
        return {kColunas + QStringLiteral("FROM estoqueLojas iCD JOIN estoqueLojas iLoja ON iLoja.codigo = iCD.codigo"
                                          " JOIN produtos p ON p.codigo = iCD.codigo"
                                          " WHERE iLoja.nomeLoja = (SELECT numeroLive FROM nomeLoja WHERE nomeLive = ? LIMIT 1)"
                                          " AND iCD.nomeLoja = (SELECT numeroLive FROM nomeLoja WHERE nomeLive = 'CD' LIMIT 1)"
                                          " AND iCD.estoque > 0 AND iLoja.estoque <= 0 AND p.config2 NOT LIKE '%FARMACIA%'"
                                          " ORDER BY p.descr"),
                {loja}};
    // Any remaining origin is taken as a model and must equal config3. The added % makes each
    // filter a prefix: RACAO finds descriptions that begin with RACAO.
    return {kColunas + QStringLiteral("FROM produtos p WHERE p.config3 = ? AND p.unidade <> 'IN' AND p.unidade <> 'CR'"
                                      " AND p.inativo = 0 AND ") +
                descricoes + pesoCond + QStringLiteral("AND p.cadastroLiberado = 1 ORDER BY p.descr"),
            {origem, gerente.filtro1 + u'%', gerente.filtro2 + u'%', peso.value}};
}

} // namespace

// Adds the products after the lines already in m_rows and clears nothing itself. True means the
// list was read, even if no product matched.
bool OrderPreview::CarregaProdutos()
{
    const OrderManagerChoices gerente = currentOrderManagerChoices();
    // Checked before the query, so a refused weight leaves the grids as they were. This also stops
    // a group origin, whose statement does not use the weight.
    const std::optional<WeightFilter> peso = acceptWeightFilter(gerente.filtroPeso);
    if (!peso)
        return false;
    const Statement s = statementFor(origem, loja, gerente, *peso);
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(s.sql, s.params);
    OrderRows::Batch lote(*m_rows);
    while (q.next())
        writeLine(*m_rows, q);
    return true;
}

// Paints lines already in the grids, so it has an effect only after CarregaProdutos.
void OrderPreview::MarcaItensCD()
{
    CentralDb db = dbProdutos();
    // The LEFT JOIN keeps products without a row in pedidosItensCD, so those with unit OB are
    // found too.
    QSqlQuery q = db.query(QStringLiteral("SELECT p.codigo, p.unidade FROM produtos p LEFT JOIN pedidosItensCD i ON p.codigo = i.idProduto"
                                          " WHERE p.config3 = ? AND (i.idProduto IS NOT NULL OR p.unidade = 'OB')"),
                           {origem});
    // The first record is fetched ahead of the loop, so the index of lines is built only when
    // there is something to paint.
    if (!q.next())
        return;
    const QHash<QString, QList<int>> linhas = m_rows->rowsByText(kCodLive);
    do {
        // At the centre itself, being listed in pedidosItensCD is not enough: only unit OB is
        // painted.
        if (lojaEhCD() && q.value(1).toString() != QLatin1String("OB"))
            continue;
        // A code can stand on several lines, or on none when a filter kept the product out of the
        // list.
        for (int r : linhas.value(q.value(0).toString()))
            m_rows->paintBack(Grid::Flex1, r, 0, kUltimaColunaCD, CellColour::LightYellow);
    } while (q.next());
}

} // namespace faunora
