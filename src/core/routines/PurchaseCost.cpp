#include "core/routines/PurchaseCost.h"

#include "core/routines/DecimalText.h"
#include "core/ProcessContext.h"
#include "core/screens/RefusedInput.h"
#include "core/routines/ScheduledPrices.h"
#include "platform/Clock.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

namespace {

struct ProdutoAchado {
    QVariant codigo;
    QDate dataCadastro;
};

struct Componentes {
    QString base, desconto, ipi, mva, frete;
};

QString chaveDoProduto(const QVariant& produto)
{
    QString chave = produto.toString().trimmed();
    chave.remove(u' ');
    chave.remove(u'.');
    return chave;
}

// Every money argument is read one way (moneyBR), so a text means the same as a price and as a component.
DecimalText valor(const QVariant& valor, const QString& nome)
{
    const auto lido = moneyBR(valor);
    if (!lido)
        throw RefusedInput(QStringLiteral("Valor inválido para %1: \"%2\". Use vírgula para os centavos (ex.: 1.234,56).")
                               .arg(nome, valor.toString()));
    return *lido;
}

QString componente(const QVariant& v, const QString& nome) { return valor(v, nome).text; }

QString precoDeVenda(const QVariant& v)
{
    return Format(valor(v, QStringLiteral("preço de venda")).value, QStringLiteral("0.00")).replace(u',', u'.');
}

QDate diaPedido(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    const QDateTime dia = parseDateBR(valor.toString());
    if (!dia.isValid())
        throw RefusedInput(QStringLiteral("Data de início inválida: \"%1\"").arg(valor.toString()));
    return dia.date();
}

// The key is a barcode (cod_alt) or an ERP code; one product only, so that a barcode equal to another
// product's code never changes two products.
ProdutoAchado achaProduto(SqlSession& db, const QString& chave)
{
    if (chave.isEmpty()) // an empty key would match every product without a barcode
        throw RefusedInput(QStringLiteral("Produto não informado."));
    QSqlQuery q = db.query(QStringLiteral("SELECT codigo, dataCadastro FROM produtos WHERE cod_alt = ? OR codigo = ?"
                                          " LIMIT 2"),
                           {chave, digitsOrNull(chave)});
    if (!q.next())
        throw RefusedInput(QStringLiteral("Produto não encontrado: %1").arg(chave));
    ProdutoAchado achado{q.value(0), q.value(1).toDate()};
    if (q.next())
        throw RefusedInput(QStringLiteral("O código %1 identifica mais de um produto (código de um e código de barras "
                                          "de outro). Informe o código do produto.")
                               .arg(chave));
    if (!achado.dataCadastro.isValid())
        throw RefusedInput(QStringLiteral("Produto %1 sem data de cadastro.").arg(achado.codigo.toString()));
    return achado;
}

void gravaComponentes(SqlSession& db, const QVariant& codigo, const Componentes& c)
{
    db.execute(QStringLiteral("UPDATE produtos SET prcompra_base = ?, prcompra_DESCONTO = ?, prcompra_IPI = ?,"
                              " prcompra_MVA = ?, prcompra_FRETE = ? WHERE codigo = ?"),
               {c.base, c.desconto, c.ipi, c.mva, c.frete, codigo});
    // The database computes the cost from the components as stored: net, net with IPI, and the MVA
    // term only when there is a margin.
    db.execute(QStringLiteral(
                   "UPDATE produtos SET PRCOMPRA = CASE WHEN prcompra_MVA > 0 THEN"
                   " (prcompra_base - prcompra_base * prcompra_DESCONTO / 100) * (prcompra_IPI + 100) / 100"
                   " + ((prcompra_base - prcompra_base * prcompra_DESCONTO / 100) * (prcompra_IPI + 100) / 100"
                   "    * (prcompra_MVA + 100) / 100 - (prcompra_base - prcompra_base * prcompra_DESCONTO / 100)) * 0.18"
                   " + prcompra_FRETE"
                   " ELSE (prcompra_base - prcompra_base * prcompra_DESCONTO / 100) * (prcompra_IPI + 100) / 100"
                   " + prcompra_FRETE END"
                   " WHERE codigo = ?"),
               {codigo});
}

void inserePreco(SqlSession& db, const QString& tabela, int tipo, const QVariant& codigo, const QDate& inicio,
                 const QString& preco, const QString& agora)
{
    db.execute(QStringLiteral("INSERT INTO Precos (tabela, tipopreco, vigenciapadrao, regiao, CodigoProduto,"
                              " InicioVigencia, Preco, DataSincronia, DataModificacao)"
                              " VALUES (?, ?, '2000-01-01 00:00:00', 'SP', ?, ?, ?, '2000-01-01 00:00:00', ?)"),
               {tabela, tipo, codigo, inicio.toString(Qt::ISODate), preco, agora});
}

// The sale price starts on the automatic day, or today for a product registered today; a day asked
// for that is today or later takes precedence.
QDate inicioDaVenda(const QDate& cadastro, const QDate& pedido, const QDate& hoje)
{
    if (pedido >= hoje)
        return pedido;
    return cadastro == hoje ? hoje : CalculaInicioVigencia();
}

} // namespace

void AtualizaCustoCompra(const QVariant& produto, const QVariant& precoVenda, const QVariant& base,
                         const QVariant& desconto, const QVariant& ipi, const QVariant& mva, const QVariant& frete,
                         const QVariant& inicioVenda)
{
    CentralDb db = dbProdutos();
    Transaction t(db);
    AtualizaCustoCompra(db, produto, precoVenda, base, desconto, ipi, mva, frete, inicioVenda);
    t.commit();
}

void AtualizaCustoCompra(SqlSession& db, const QVariant& produto, const QVariant& precoVenda, const QVariant& base,
                         const QVariant& desconto, const QVariant& ipi, const QVariant& mva, const QVariant& frete,
                         const QVariant& inicioVenda)
{
    const QString chave = chaveDoProduto(produto);
    const QString venda = precoDeVenda(precoVenda);
    const Componentes c{componente(base, QStringLiteral("preço base")),
                        componente(desconto, QStringLiteral("desconto")), componente(ipi, QStringLiteral("IPI")),
                        componente(mva, QStringLiteral("MVA")), componente(frete, QStringLiteral("frete"))};
    const QDate pedido = diaPedido(inicioVenda);
    const QDateTime agora = Agora();
    const QDate hoje = agora.date();

    const ProdutoAchado p = achaProduto(db, chave);
    gravaComponentes(db, p.codigo, c);
    const QVariant custo = db.scalar(QStringLiteral("SELECT PRCOMPRA FROM produtos WHERE codigo = ?"), {p.codigo});
    const QString quando = agora.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    inserePreco(db, QStringLiteral("TABELA DE PRECO COMPRA"), 0, p.codigo, hoje, sqlNumber(custo.toDouble(), 2), quando);
    inserePreco(db, QStringLiteral("TABELA DE PRECO VENDA"), 1, p.codigo, inicioDaVenda(p.dataCadastro, pedido, hoje),
                venda, quando);
}

} // namespace faunora
