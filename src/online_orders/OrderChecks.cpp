/*
 * Measures the values of a workbook order or item against the limits of their destination columns
 * before any statement runs. The constructor reads the limits and pairs each column with the cell
 * that feeds it. The three public checks then line up their values in the order of those lists,
 * because naoCabem walks fields and values by the same index. A quick test passes values that
 * plainly fit and leaves the exact measure to misfit. An empty result means that no obstacle was
 * found.
 */
#include "online_orders/OrderChecks.h"

#include "core/routines/FieldCheck.h"
#include "online_orders/OrderWrites.h"
#include "online_orders/ShopWorkbook.h"
#include "platform/SqlSession.h"

#include <iterator>
#include <stdexcept>

namespace faunora {

namespace {

// The order's values headed for a column of another table, named by their cell.
const MedidasDasColunas::Destino kCupom[] = {
    {"Numero", "codigo"},           {"DataHora", "dataPedido"},  {"QuantidadeItens", "qtdeProdutos"},
    {"DescricaoTipoOperacao", "passo"}, {"ValorBruto", "subtotal"}, {"ValorFrete", "valorFrete"},
    {"ValorLiquido", "total"},      {"CPFCliente", "cpf"}};
// One cell may feed several columns (cpf goes to cpf and rg, telefone to telefone and celular),
// and each column is measured by its own limit. The customer's cep is absent here because its
// value is reshaped first; the constructor adds it.
const MedidasDasColunas::Destino kCliente[] = {
    {"nome", "nome"},     {"cpf", "cpf"},         {"rg", "cpf"},         {"endereco", "endereco"},
    {"numero_end", "numeroEndereco"}, {"bairro", "bairro"}, {"cidade", "cidade"}, {"uf", "estado"},
    {"end_complemento", "complementoEndereco"}, {"contato", "nome"}, {"ddd", "dddTelefone"},
    {"telefone", "telefone"}, {"email", "email"}, {"ddd_celular", "dddTelefone"}, {"celular", "telefone"}};

// Most values plainly fit: a text no longer than the column in UTF-16 units (never fewer than its
// characters), a number well inside the column's range. Only the others are measured in full.
bool cabeSemDuvida(const ColumnLimit& limite, const QVariant& v)
{
    // A null has no length or range to measure, so it passes. Whether the column accepts nulls is
    // not tested here.
    if (v.isNull() || !v.isValid())
        return true;
    // A value bound for a text column that is not a string goes on to the full measure, since its
    // length as text is not known yet.
    if (limite.kind == ColumnLimit::Kind::Text)
        return v.typeId() == QMetaType::QString && v.toString().size() <= limite.maxChars;
    // Kinds other than text and number pass without being measured.
    if (limite.kind != ColumnLimit::Kind::Number)
        return true;
    bool numero = false;
    const double d = v.typeId() == QMetaType::QString ? v.toString().toDouble(&numero) : v.toDouble(&numero);
    // The margin of one leaves values near the edges to the exact measure: with a range of 0 to
    // 255, 100 passes here, while 0, 254.5 and 255 go on to misfit. A text that is not a number
    // goes there too.
    return numero && d > limite.lowest + 1 && d < limite.highest - 1;
}

} // namespace

MedidasDasColunas::MedidasDasColunas(SqlSession& db) : m_db(db)
{
    QList<Destino> doPedido;
    for (const ColunaPedido& c : colunasPedido())
        doPedido << Destino{c.nome, c.nome};
    // The fields keep the order of colunasPedido(), because doPedidoNovo hands over p.valores as
    // it stands.
    m_pedido = campos("eCommercePedido", doPedido);
    // Observacao carries a text built from parcelas, so a misfit is reported under that cell's
    // name.
    m_cupom = campos("cupomFiscal", QList<Destino>(std::begin(kCupom), std::end(kCupom)) << Destino{"Observacao", "parcelas"});
    m_cliente = campos("clientes", QList<Destino>(std::begin(kCliente), std::end(kCliente)) << Destino{"cep", "cep"});
    // The same cell measured for two tables; doPedidoConhecido therefore passes its value twice.
    m_passo = campos("eCommercePedido", {{"passo", "passo"}}) + campos("cupomFiscal", {{"DescricaoTipoOperacao", "passo"}});
    m_linha = campos("cupomFiscalItens", {{"CodigoProduto", "codigoVariante"}, {"Observacao", "passoPedido"},
                                          {"Quantidade", "Quantidade"}, {"ValorTotalBruto", "Subtotal"},
                                          {"ValorUnitarioBruto", "PRECO"}});
}

QList<MedidasDasColunas::Campo> MedidasDasColunas::campos(const char* tabela, const QList<Destino>& destinos) const
{
    const QString nome = QLatin1String(tabela);
    const QHash<QString, ColumnLimit> limites = columnLimits(m_db, nome);
    QList<Campo> lista;
    for (const Destino& d : destinos) {
        const auto limite = limites.constFind(QString::fromLatin1(d.coluna).toLower());
        // A column missing from the table's definition stops the construction, so no order is
        // measured against an incomplete list.
        if (limite == limites.cend())
            throw std::logic_error(QStringLiteral("%1 não tem a coluna %2").arg(nome, QLatin1String(d.coluna)).toStdString());
        lista << Campo{nome, QLatin1String(d.coluna), QLatin1String(d.origem), *limite};
    }
    return lista;
}

// Each value measured against its column; the first that does not fit in each table is named in the
// words of the shared check.
QStringList MedidasDasColunas::naoCabem(const QList<Campo>& campos, const QVariantList& valores) const
{
    QStringList porque;
    // Holds the table that already has a misfit, so that its later fields are skipped. This works
    // because the fields of one table stand together in each list; m_passo, with two tables, can
    // give two messages.
    QString tabelaCheia;
    for (int i = 0; i < campos.size(); ++i) {
        const Campo& c = campos.at(i);
        const QVariant v = boundValue(valores.at(i)); // measured as the statement will bind it
        if (cabeSemDuvida(c.limite, v) || c.tabela == tabelaCheia || misfit(c.limite, v) == Misfit::None)
            continue;
        tabelaCheia = c.tabela;
        porque << fieldMisfit(m_db, c.tabela, {{c.coluna, v, c.rotulo}});
    }
    return porque;
}

QStringList MedidasDasColunas::doPedidoNovo(const PedidoPlanilha& p) const
{
    QVariantList doCupom;
    // Looping over the fields themselves keeps the values aligned with them, even if the
    // destination lists are reordered.
    for (const Campo& c : m_cupom)
        doCupom << (c.coluna == u"Observacao" ? QVariant(observacaoDoCupom(p)) : p.valor(c.rotulo));
    QStringList impedimentos = p.falhas;
    impedimentos << naoCabem(m_pedido, p.valores) << naoCabem(m_cupom, doCupom);
    if (p.temCpf()) { // without one no customer row is written
        QVariantList doCliente;
        for (const Campo& c : m_cliente)
            doCliente << (c.coluna == u"cep" ? QVariant(cepComOitoDigitos(p.texto("cep"))) : p.valor(c.rotulo));
        impedimentos << naoCabem(m_cliente, doCliente);
    }
    // A cell that fits neither the receipt nor the customer column can give the same words twice;
    // they are reported once.
    impedimentos.removeDuplicates();
    return impedimentos;
}

QStringList MedidasDasColunas::doPedidoConhecido(const PedidoPlanilha& p) const
{
    QStringList impedimentos = naoCabem(m_passo, {p.valor("passo"), p.valor("passo")});
    impedimentos.removeDuplicates();
    return impedimentos;
}

QStringList MedidasDasColunas::daLinha(const ItemPlanilha& i) const
{
    // Failed cells are reported alone, without measuring the remaining values.
    if (!i.falhas.isEmpty())
        return i.falhas;
    // The order must be that of m_linha: product, state, quantity, sub-total, unit price.
    return naoCabem(m_linha, {i.codigoVariante, i.passoPedido, i.quantidade, i.subtotal, i.preco});
}

} // namespace faunora
