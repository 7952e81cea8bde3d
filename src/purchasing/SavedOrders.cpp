// Saved orders in TelaPedido: the lines of a save, and an order reloaded or laid over a rebuilt list.
#include "purchasing/OrderPreview.h"

#include "core/ProcessContext.h"
#include "platform/VbFormat.h"
#include "purchasing/OrderColumns.h"
#include "purchasing/OrderLines.h"

#include <QRandomGenerator>
#include <QSqlQuery>

namespace faunora {

namespace {

// The LEFT JOIN keeps a saved line whose product has since left produtos; its weight and box size
// then come back NULL and stay blank in the grid. The columns are read by position, so this list
// and the enum below must change together.
const QString kSelecaoDoPedido = QStringLiteral(
    "SELECT t.CodBarra, t.Descricao, t.Modelo, t.EstCD, t.Estoq, t.Giro1Mes, t.Pedido, t.CodFornecedor, t.`JustificaAlteração`,"
    " t.`SugestãoOriginal`, t.CodLive, t.Departamento, t.Grupo, t.Loja, t.TempoProjetado, t.Preco, t.Prcompra, t.Base,"
    " t.Desconto, t.Ipi, t.MVA, t.Frete, t.LocalPedido, p.peso, p.QTDMULTCPR"
    " FROM TelaPedido t LEFT JOIN produtos p ON p.codigo = t.CodLive"
    " WHERE t.idTelaPedido = ? AND t.Modelo = ? AND t.Loja = ? ORDER BY t.id");

// Position of each column in kSelecaoDoPedido: the first is 0, t.Preco is 15 and p.QTDMULTCPR is
// 24. A column added in the middle of the SELECT needs its name at the same place here, or every
// later value lands in the wrong cell.
enum Salvo {
    sCodBarra, sDescricao, sModelo, sEstCD, sEstoq, sGiro, sPedido, sCodFornecedor, sJustifica, sSugestao, sCodLive,
    sDepartamento, sGrupo, sLoja, sTempo, sPreco, sPrcompra, sBase, sDesconto, sIpi, sMva, sFrete, sLocal, sPeso, sCaixa
};

// A NULL gives a blank cell, so it stays distinct from a saved 0.
QString numeroSalvo(const QVariant& v) { return v.isNull() ? QString() : orderCellText(v.toDouble()); }

// Adds one row and fills it in both grids under the same row number, the price grid first and then
// the main one.
void escreveLinhaSalva(OrderRows& rows, const QSqlQuery& q)
{
    const int n = rows.appendRow();
    const double custo = q.value(sPrcompra).toDouble();
    const std::pair<int, std::pair<Salvo, const char*>> precos[] = {
        {kVenda, {sPreco, "0.00"}}, {kCFin, {sPrcompra, "0.00"}}, {kCBas, {sBase, "0.00"}}, {kDesc, {sDesconto, "0"}},
        {kIpi, {sIpi, "0"}},        {kMva, {sMva, "0.00"}},       {kFrete, {sFrete, "0.0"}}};
    for (const auto& [coluna, fonte] : precos)
        rows.setText(Grid::FLEX2, n, coluna, Format(q.value(fonte.first).toDouble(), QLatin1String(fonte.second)));
    // The markup is worked out again from the saved price and cost instead of being read: a price
    // of 15 over a cost of 10 gives 50. A cost of zero or less gives "0", which also avoids the
    // division.
    rows.setText(Grid::FLEX2, n, kMkup,
                 custo > 0 ? Format((q.value(sPreco).toDouble() / custo - 1) * 100, QStringLiteral("0")) : QStringLiteral("0"));
    // The entries stand in the column order of the main grid. The loop below takes its bound from
    // gridColumnCount, so a column added to that grid needs an entry here too. The saved model
    // fills two of the columns, and the last one starts blank.
    const QString principal[] = {
        q.value(sCodBarra).toString(),  q.value(sDescricao).toString(),  q.value(sModelo).toString(),
        numeroSalvo(q.value(sEstCD)),   numeroSalvo(q.value(sEstoq)),    numeroSalvo(q.value(sGiro)),
        numeroSalvo(q.value(sPedido)),  q.value(sCodFornecedor).toString(), q.value(sJustifica).toString(),
        numeroSalvo(q.value(sSugestao)), q.value(sCodLive).toString(),   q.value(sDepartamento).toString(),
        q.value(sGrupo).toString(),     q.value(sModelo).toString(),     numeroSalvo(q.value(sPrcompra)),
        numeroSalvo(q.value(sPeso)),    numeroSalvo(q.value(sCaixa)),    QString()};
    for (int c = 0; c < gridColumnCount(Grid::Flex1); ++c)
        rows.setText(Grid::Flex1, n, c, principal[c]);
    // GravaTelaPedido writes "CD" for the lines the centre supplies, and the colour brings that
    // mark back.
    if (q.value(sLocal).toString() == QLatin1String("CD"))
        rows.paintBack(Grid::Flex1, n, 0, kUltimaColunaCD, CellColour::LightYellow);
}

} // namespace

// The key has 89 digits: 14 for the moment down to the second, then 75 drawn one by one from the
// system's random generator.
QString novaChaveUrl(const QDateTime& momento)
{
    QString chave = momento.toString(QStringLiteral("yyyyMMddHHmmss"));
    QRandomGenerator* fonte = QRandomGenerator::system();
    for (int i = 0; i < 75; ++i)
        chave += QChar(u'0' + int(fonte->bounded(10)));
    return chave;
}

// Reads the saved order's lines; the first row's stock days, store and origin become the order's.
bool OrderPreview::lePedidoSalvo(const std::function<void(const QSqlQuery&)>& linha)
{
    // Both refusals, here and for a query without rows, come before the order's fields are
    // assigned, so a false result leaves the order as it was.
    if (!pedidoSalvo)
        return false;
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(kSelecaoDoPedido, {pedidoSalvo->chave, pedidoSalvo->modelo, pedidoSalvo->loja});
    if (!q.next())
        return false;
    // GravaTelaPedido writes the same days, store and model on each line of a save, so the first
    // row speaks for them all.
    periodo = q.value(sTempo).toString();
    loja = q.value(sLoja).toString();
    origem = q.value(sModelo).toString();
    if (lojaEhCD())
        empenhoVisivel = true;
    OrderRows::Batch lote(*m_rows);
    // The cursor already stands on the first row after the check above; a plain while (q.next())
    // would skip that line.
    do
        linha(q);
    while (q.next());
    // The supplier's address from the last line's model.
    QSqlQuery endereco = db.query(QStringLiteral("SELECT email FROM pedidosModelosDiretos WHERE modelo = ? ORDER BY id LIMIT 1"),
                                  {m_rows->text(Grid::Flex1, m_rows->lastRow(), kModeloProduto)});
    // A model without a row leaves the address as it was.
    if (endereco.next())
        email = endereco.value(0).toString();
    emit changed();
    return true;
}

// Rows are appended and none is cleared first, so lines already in the grids stay above the saved
// ones.
void OrderPreview::CarregaPedidoSalvo()
{
    lePedidoSalvo([this](const QSqlQuery& q) { escreveLinhaSalva(*m_rows, q); });
}

// Only the quantity comes from the saved lines; prices, stock and descriptions stay those of the
// rebuilt list. A barcode found on several rows changes just the first of them, and a saved line
// whose barcode is no longer listed is passed over. If two saved lines share a barcode, the later
// quantity stays.
void OrderPreview::AplicaPedidoSalvo()
{
    QHash<QString, QList<int>> linhas = m_rows->rowsByText(kCodBarra);
    lePedidoSalvo([&](const QSqlQuery& q) {
        const QList<int> achadas = linhas.value(q.value(sCodBarra).toString());
        if (!achadas.isEmpty())
            m_rows->setText(Grid::Flex1, achadas.first(), kPedido, numeroSalvo(q.value(sPedido)));
    });
}

// Inserts one record per grid row, rows without a quantity included, through the caller's session;
// no transaction is opened here, so keeping the lines together is up to the caller. Modelo
// receives the order's origem and not the row's own model, and lePedidoSalvo reads it back into
// origem.
void OrderPreview::GravaTelaPedido(SqlSession& db, const QDateTime& momento, const QString& status, const QString& chaveUrl,
                                   bool* temFornecedor)
{
    // All lines of the save share this key, which goes down to the second; kSelecaoDoPedido finds
    // them by it together with model and store.
    const QString chave = momento.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    // CInt raises VbError on a text that is no valid number. Converting before the loop means that
    // no line has been inserted by then.
    const int dias = CInt(periodo);
    *temFornecedor = false;
    for (int r = 1; r <= m_rows->lastRow(); ++r) {
        const bool cd = linhaDoCD(*m_rows, r);
        const double pedido = quantidadeEmUnidades(*m_rows, r, modoCaixa);
        // One line with a quantity above zero that the centre does not supply is enough to tell
        // the caller that the supplier has something to deliver.
        if (!cd && pedido > 0)
            *temFornecedor = true;
        auto numero = [&](Grid g, int c) { return QVariant(orderCellNumber(m_rows->text(g, r, c))); };
        auto texto = [&](int c) { return QVariant(m_rows->text(Grid::Flex1, r, c)); };
        // Prcompra is the cost the total was computed with (the main grid's, unrounded; the price grid
        // shows it with two places), so that the order reopened adds up to what the buyer saw.
        db.execute(QStringLiteral("INSERT INTO TelaPedido (idTelaPedido, CodBarra, Descricao, Modelo, EstCD, Estoq, Giro1Mes, Pedido,"
                                  " CodFornecedor, `JustificaAlteração`, `SugestãoOriginal`, CodLive, Departamento, Grupo, Loja,"
                                  " TempoProjetado, Caixa, Preco, Mkup, Prcompra, Base, Desconto, Ipi, MVA, Frete, ChaveURL,"
                                  " LocalPedido, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?,"
                                  " ?, ?, ?)"),
                   {chave, texto(kCodBarra), texto(kDescricao), origem, numero(Grid::Flex1, kCD), numero(Grid::Flex1, kEstoq),
                    numero(Grid::Flex1, kGiro1Mes), pedido, texto(kCodFornecedor), texto(kJustificativa),
                    numero(Grid::Flex1, kSugestaoOriginal), m_rows->text(Grid::Flex1, r, kCodLive).toInt(), texto(kDepartamento),
                    texto(kGrupo), loja, dias, numero(Grid::FLEX2, kVenda), numero(Grid::FLEX2, kMkup), numero(Grid::Flex1, kCusto),
                    numero(Grid::FLEX2, kCBas), numero(Grid::FLEX2, kDesc), numero(Grid::FLEX2, kIpi), numero(Grid::FLEX2, kMva),
                    numero(Grid::FLEX2, kFrete), chaveUrl, cd ? QStringLiteral("CD") : QStringLiteral("FORNECEDOR"), status});
    }
}

} // namespace faunora
