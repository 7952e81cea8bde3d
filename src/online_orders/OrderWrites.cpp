/*
 * Writes the imported orders, customers and item lines in multi-row statements. For new orders the
 * receipts go in first, their ids are read back by order code, then come the order rows and the
 * customers that have a CPF. The returned ids are what the item lines need to hang on their
 * receipts in gravaLinhas. No transaction is opened here, so writing an order whole or not at all
 * depends on one held by the caller. In each statement the values are bound by position and must
 * follow its placeholders.
 */
#include "online_orders/OrderWrites.h"

#include "core/routines/Cnpj.h"
#include "core/routines/CustomerByCpf.h"
#include "core/routines/DecimalText.h"
#include "core/screens/RefusedInput.h"
#include "online_orders/OrderRouting.h"
#include "online_orders/ShopWorkbook.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "platform/Settings.h"
#include "platform/SqlSession.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

namespace faunora {

namespace {

// Demands an exact count of digits, leading zeros included: with nine required, "000000123" is
// accepted and "123" is refused. The exception names the setting and its meaning, so the user can
// correct it.
QString digitosExatos(const QString& nome, int digitos, const QString& significado)
{
    const QString valor = setting(nome).trimmed();
    static const QRegularExpression soDigitos(QStringLiteral("^\\d+$"));
    if (valor.size() != digitos || !soDigitos.match(valor).hasMatch())
        throw RefusedInput(QStringLiteral("A configuração FAUNORA_%1 (%2) deve ter %3 dígitos: nenhum pedido foi"
                                          " importado.")
                               .arg(nome, significado)
                               .arg(digitos));
    return valor;
}

// Each line binds nine values, so a full block carries 4,500.
constexpr int kLinhasPorBloco = 500;

// A line that meets an existing unique key takes the new Observacao and keeps its stored quantity
// and amounts. COD_ALT is looked up inside the insert and stays null for a product that is not in
// produtos.
QString insercaoDeLinhas(qsizetype linhas)
{
    return QStringLiteral("INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoAlternativo, CodigoProduto,"
                          " DescricaoTipoOperacao, IdentificacaoVendedor, numeroItem, Observacao, Quantidade,"
                          " ValorTotalBruto, ValorTotalLiquido, ValorUnitarioBruto, ValorUnitarioLiquido) VALUES ")
        + placeholders(linhas, QStringLiteral("(?, (SELECT COD_ALT FROM produtos WHERE CODIGO = ?), ?, 'ECOMMERCE',"
                                              " '99999999999', 1, ?, ?, ?, ?, ?, ?)"))
        + QStringLiteral(" ON DUPLICATE KEY UPDATE Observacao = VALUES(Observacao)");
}

// Nine values for the nine placeholders of one line. The product code goes twice, for the COD_ALT
// look-up and for the column itself; sub-total and price go twice because gross and net receive
// the same amount.
void valoresDaLinha(const LinhaDoCupom& l, QVariantList& params)
{
    const ItemPlanilha& i = *l.item;
    params << l.idCupomFiscal << i.codigoVariante << i.codigoVariante << i.passoPedido << i.quantidade << i.subtotal
           << i.subtotal << i.preco << i.preco;
}

// Needs at least one line, since an insert without rows is not valid SQL. gravaLinhas also calls
// it with a single line to find the one refused.
void gravaBloco(SqlSession& db, const QList<LinhaDoCupom>& bloco)
{
    QVariantList params;
    for (const LinhaDoCupom& l : bloco)
        valoresDaLinha(l, params);
    db.execute(insercaoDeLinhas(bloco.size()), params);
}

} // namespace

// Also used by the column check, so the text measured is the very text written.
QString observacaoDoCupom(const PedidoPlanilha& p) { return QStringLiteral("PARCELAS: ") + p.texto("parcelas"); }

// Checks both settings and raises RefusedInput on a bad one, so it has to run before the first
// write.
ConstantesEcommerce constantesEcommerce()
{
    const QString cnpj = cnpjDigitado(setting(QStringLiteral("CNPJ_ECOMMERCE")));
    if (!cnpjBemFormado(cnpj))
        throw RefusedInput(QStringLiteral("A configuração FAUNORA_CNPJ_ECOMMERCE (o CNPJ da loja virtual) deve ser um CNPJ"
                                          " sem pontuação, 12 dígitos ou letras e 2 dígitos verificadores: nenhum pedido"
                                          " foi importado."));
    const QString loja = digitosExatos(QStringLiteral("NUMERO_LOJA_ECOMMERCE"), 9,
                                       QStringLiteral("o número da loja virtual no ERP"));
    // Nine digits fit a 64-bit integer; leading zeros disappear here, "000000123" becoming 123.
    return {cnpj, loja.toLongLong()};
}

Coordenadas coordenadasLidas(const QString& latitude, const QString& longitude)
{
    // Degrees: at most three whole digits, so no answer is longer than its column.
    static const QRegularExpression numero(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{1,20})?$"));
    // Each coordinate is judged on its own and keeps the default of Coordenadas when it does not
    // match: "-23.5505" is taken, while "-23,5505", "1234.5" and an empty text are not.
    Coordenadas c;
    if (numero.match(latitude).hasMatch())
        c.latitude = latitude;
    if (numero.match(longitude).hasMatch())
        c.longitude = longitude;
    return c;
}

namespace {

// Expects a non-empty list; gravaPedidosNovos returns earlier otherwise. The order's date is bound
// twice, as DataHora and as DataHoraServidor.
void gravaCupons(SqlSession& db, const QList<PedidoNovo>& novos, const ConstantesEcommerce& constantes)
{
    QVariantList params;
    for (const PedidoNovo& n : novos) {
        const PedidoPlanilha& p = *n.pedido;
        const QVariant dia = p.valor("dataPedido");
        params << dia << dia << p.codigo() << observacaoDoCupom(p) << p.valor("qtdeProdutos") << p.valor("passo")
               << p.valor("subtotal") << p.valor("valorFrete") << p.valor("total") << constantes.cnpj << p.valor("cpf")
               << p.situacao() << constantes.numeroLoja;
    }
    db.execute(QStringLiteral("INSERT INTO cupomFiscal (DataHora, DataHoraServidor, Numero, Observacao, QuantidadeItens,"
                              " DescricaoTipoDocumento, DescricaoTipoOperacao, ValorBruto, ValorFrete, ValorLiquido,"
                              " CodigoLoja, CPFCliente, NumeroPDV, Situacao, NumeroLoja) VALUES ")
                   + placeholders(novos.size(), QStringLiteral("(?, ?, ?, ?, ?, 'ECOMMERCE', ?, ?, ?, ?, ?, ?, '9999', ?, ?)")),
               params);
}

// The receipts just written, by order code (none of them had one before).
QHash<QString, qint64> cuponsGravados(SqlSession& db, const QList<PedidoNovo>& novos)
{
    QVariantList codigos;
    for (const PedidoNovo& n : novos)
        codigos << n.pedido->codigo();
    // The ids are read back by code because a multi-row insert does not hand over an id for each
    // order. MAX takes the newest receipt should a code have several.
    QSqlQuery q = db.query(QStringLiteral("SELECT Numero, MAX(idcupomFiscal) FROM cupomFiscal"
                                          " WHERE DescricaoTipoDocumento = 'ECOMMERCE' AND Numero IN (")
                               + placeholders(codigos.size()) + QStringLiteral(") GROUP BY Numero"),
                           codigos);
    QHash<QString, qint64> cupons;
    while (q.next())
        cupons.insert(q.value(0).toString(), q.value(1).toLongLong());
    return cupons;
}

void gravaPedidos(SqlSession& db, const QList<PedidoNovo>& novos)
{
    QStringList colunas;
    // The column names come from the same list the workbook values follow, so names and values
    // stay in step.
    for (const ColunaPedido& c : colunasPedido())
        colunas << u'`' + QString::fromLatin1(c.nome) + u'`';
    QVariantList params;
    // The list valores is appended element by element, not as one nested value; the position and
    // the store follow in the order of the four extra columns.
    for (const PedidoNovo& n : novos)
        params << n.pedido->valores << n.posicao.latitude << n.posicao.longitude << n.loja.codigo << n.loja.nome;
    const QString linha = u'(' + placeholders(colunas.size() + 4) + QStringLiteral(", 'NOVO')");
    // An order row that already exists takes the position, the platform state and the store. Its
    // passoPET is not in the update, so an answer already given by a store is kept.
    db.execute(QStringLiteral("INSERT INTO eCommercePedido (") + colunas.join(u',')
                   + QStringLiteral(",`Latitude`,`Longitude`,`CodigoLojaResponsavel`,`LojaResponsavel`,`passoPET`)"
                                    " VALUES ")
                   + placeholders(novos.size(), linha)
                   + QStringLiteral(" ON DUPLICATE KEY UPDATE Latitude = VALUES(Latitude), Longitude = VALUES(Longitude),"
                                    " passo = VALUES(passo), CodigoLojaResponsavel = VALUES(CodigoLojaResponsavel),"
                                    " LojaResponsavel = VALUES(LojaResponsavel)"),
               params);
}

// A known CPF's customer takes the e-mail, the delivery address and the last purchase; a new one is
// written whole. Found by CPF even where the customers' unique key on it waits (core/routines).
void gravaClientes(SqlSession& db, const QList<PedidoNovo>& novos)
{
    const QString agora = Agora().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Columns, placeholders and update clause must change together: the 27 columns take 20 bound
    // values, and the rest are fixed. A known customer's name and telephones are not in the
    // update, so they stay as stored. LIMIT 1 keeps the city look-up to a single value when
    // several rows share the name; an unknown city gives null.
    CustomerRows clientes{
        QStringLiteral("codigo, nome, cpf, rg, datanascimento, sexo, endereco, numero_end, bairro, cidade, cidade_ibge, cep,"
                       " uf, end_complemento, contato, ddd, tel_complemento, telefone, tipoclassificador, classificador,"
                       " email, DataModificacao, loja, ddd_celular, celular, ultimaCompra, ultimaLoja")
            .split(QStringLiteral(", ")),
        QStringLiteral("?, ?, ?, ?, '2000-01-01', 1, ?, ?, ?, ?, (SELECT idIBGE FROM cidades_ibge WHERE cidade = ? LIMIT 1), ?, ?,"
                       " ?, ?, ?, '', ?, 'CLIENTE FIDELIDADE', 'UPA', ?, ?, 17, ?, ?, ?, 'ECOMMERCE'"),
        QStringLiteral("email = VALUES(email), ultimaCompra = VALUES(ultimaCompra), ultimaLoja = 'ECOMMERCE',"
                       " endereco = VALUES(endereco), numero_end = VALUES(numero_end), bairro = VALUES(bairro),"
                       " cidade = VALUES(cidade), cidade_ibge = VALUES(cidade_ibge), cep = VALUES(cep), uf = VALUES(uf),"
                       " end_complemento = VALUES(end_complemento)"),
        {},
        {}};
    for (const PedidoNovo& n : novos) {
        const PedidoPlanilha& p = *n.pedido;
        const QVariant nome = p.valor("nome"), ddd = p.valor("dddTelefone"), telefone = p.valor("telefone");
        // Twenty values in placeholder order. The CPF also fills rg, the name also fills contato,
        // the city goes once as text and once for the IBGE look-up, and the telephone also serves
        // as the mobile number.
        clientes.rows << QVariantList{digitsOrNull(p.codigo().trimmed()), nome, p.valor("cpf"), p.valor("cpf"),
                                      p.valor("endereco"), p.valor("numeroEndereco"), p.valor("bairro"), p.valor("cidade"),
                                      p.valor("cidade"), cepComOitoDigitos(p.texto("cep")), p.valor("estado"),
                                      p.valor("complementoEndereco"), nome, ddd, telefone, p.valor("email"), agora, ddd,
                                      telefone, p.valor("dataPedido")};
    }
    writeCustomersByCpf(db, clientes);
}

} // namespace

// Returns the receipt id by order code, for the item lines that follow. A DbError from any step
// passes through to the caller, with the earlier steps already executed.
QHash<QString, qint64> gravaPedidosNovos(SqlSession& db, const QList<PedidoNovo>& novos,
                                         const ConstantesEcommerce& constantes)
{
    // Without orders the statements below would have an empty VALUES or IN list, which is not
    // valid SQL.
    if (novos.isEmpty())
        return {};
    gravaCupons(db, novos, constantes);
    // Has to follow gravaCupons, since it looks for the rows just inserted.
    const QHash<QString, qint64> cupons = cuponsGravados(db, novos);
    gravaPedidos(db, novos);
    // The customer's key is the CPF: an order without one would take the row of every other buyer
    // without one.
    QList<PedidoNovo> comCpf;
    for (const PedidoNovo& n : novos)
        if (n.pedido->temCpf())
            comCpf << n;
    if (!comCpf.isEmpty())
        gravaClientes(db, comCpf);
    return cupons;
}

// Touches the state alone: the receipt is found by its id and the order row by its code. Amounts,
// address, store and customer stay as first imported.
void atualizaPedidoConhecido(SqlSession& db, const PedidoPlanilha& p, qint64 idCupomFiscal)
{
    db.execute(QStringLiteral("UPDATE cupomFiscal SET DescricaoTipoOperacao = ?, situacao = ? WHERE idcupomFiscal = ?"),
               {p.valor("passo"), p.situacao(), idCupomFiscal});
    db.execute(QStringLiteral("UPDATE eCommercePedido SET passo = ? WHERE codigo = ?"), {p.valor("passo"), p.codigo()});
}

// Returns the refused lines with the database's text for each; the lines not named were executed
// without error. The result points at the caller's items, which must outlive it.
QList<QPair<const ItemPlanilha*, QString>> gravaLinhas(SqlSession& db, const QList<LinhaDoCupom>& linhas)
{
    QList<QPair<const ItemPlanilha*, QString>> recusadas;
    // 1,200 lines go as blocks of 500, 500 and 200; mid shortens the last one by itself.
    for (qsizetype inicio = 0; inicio < linhas.size(); inicio += kLinhasPorBloco) {
        const QList<LinhaDoCupom> bloco = linhas.mid(inicio, kLinhasPorBloco);
        try {
            gravaBloco(db, bloco);
        } catch (const DbError& e) {
            // A lost server is no fault of a line: trying the lines singly would fail too and
            // report them as refused, so the error goes up and ends the writing.
            if (e.serverUnreachable())
                throw;
            // Which line it was: each on its own.
            for (const LinhaDoCupom& l : bloco) {
                // A refused line is noted and the loop goes on, so one bad line does not hold back
                // the rest of its block. A full block that fails costs up to 500 further
                // statements.
                try {
                    gravaBloco(db, {l});
                } catch (const DbError& e) {
                    // The server can also be lost during the single tries; the lines not yet tried
                    // must then not appear as refused.
                    if (e.serverUnreachable())
                        throw;
                    recusadas.append({l.item, e.text()});
                }
            }
        }
    }
    return recusadas;
}

} // namespace faunora
