#include "online_orders/OrderWrites.h"

#include "core/routines/DecimalText.h"
#include "core/screens/RefusedInput.h"
#include "core/routines/FieldCheck.h"
#include "online_orders/ShopWorkbook.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "platform/Settings.h"
#include "platform/SqlSession.h"

#include <QRegularExpression>

namespace faunora {

namespace {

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

// The order's values headed for a column of another table, named by their cell.
struct Destino {
    const char* coluna;
    const char* origem;
};

const Destino kCupom[] = {{"Numero", "codigo"}, {"DataHora", "dataPedido"}, {"QuantidadeItens", "qtdeProdutos"},
                          {"DescricaoTipoOperacao", "passo"}, {"ValorBruto", "subtotal"}, {"ValorFrete", "valorFrete"},
                          {"ValorLiquido", "total"}, {"CPFCliente", "cpf"}};
const Destino kCliente[] = {{"nome", "nome"},          {"cpf", "cpf"},
                            {"rg", "cpf"},              {"endereco", "endereco"},
                            {"numero_end", "numeroEndereco"}, {"bairro", "bairro"},
                            {"cidade", "cidade"},       {"uf", "estado"},
                            {"end_complemento", "complementoEndereco"}, {"contato", "nome"},
                            {"ddd", "dddTelefone"},     {"telefone", "telefone"},
                            {"email", "email"},         {"ddd_celular", "dddTelefone"},
                            {"celular", "telefone"}};

template <size_t N>
QList<FieldValue> valoresPara(const PedidoPlanilha& p, const Destino (&destinos)[N])
{
    QList<FieldValue> campos;
    for (const Destino& d : destinos)
        campos << FieldValue{QLatin1String(d.coluna), p.valor(QLatin1String(d.origem)), QLatin1String(d.origem)};
    return campos;
}

QString observacaoDoCupom(const PedidoPlanilha& p) { return QStringLiteral("PARCELAS: ") + p.texto("parcelas"); }

constexpr int kLinhasPorBloco = 500;

QString insercaoDeLinhas(qsizetype linhas)
{
    return QStringLiteral("INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoAlternativo, CodigoProduto,"
                          " DescricaoTipoOperacao, IdentificacaoVendedor, numeroItem, Observacao, Quantidade,"
                          " ValorTotalBruto, ValorTotalLiquido, ValorUnitarioBruto, ValorUnitarioLiquido) VALUES ")
        + placeholders(linhas, QStringLiteral("(?, (SELECT COD_ALT FROM produtos WHERE CODIGO = ?), ?, 'ECOMMERCE',"
                                              " '99999999999', 1, ?, ?, ?, ?, ?, ?)"))
        + QStringLiteral(" ON DUPLICATE KEY UPDATE Observacao = VALUES(Observacao)");
}

void valoresDaLinha(const LinhaDoCupom& l, QVariantList& params)
{
    const ItemPlanilha& i = *l.item;
    params << l.idCupomFiscal << i.codigoVariante << i.codigoVariante << i.passoPedido << i.quantidade << i.subtotal
           << i.subtotal << i.preco << i.preco;
}

void gravaBloco(SqlSession& db, const QList<LinhaDoCupom>& bloco)
{
    QVariantList params;
    for (const LinhaDoCupom& l : bloco)
        valoresDaLinha(l, params);
    db.execute(insercaoDeLinhas(bloco.size()), params);
}

} // namespace

ConstantesEcommerce constantesEcommerce()
{
    const QString cnpj = digitosExatos(QStringLiteral("CNPJ_ECOMMERCE"), 14, QStringLiteral("o CNPJ da loja virtual"));
    const QString loja = digitosExatos(QStringLiteral("NUMERO_LOJA_ECOMMERCE"), 9,
                                       QStringLiteral("o número da loja virtual no ERP"));
    return {cnpj, loja.toLongLong()};
}

Coordenadas coordenadasLidas(const QString& latitude, const QString& longitude)
{
    // Degrees: at most three whole digits, so no answer is longer than its column.
    static const QRegularExpression numero(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{1,20})?$"));
    Coordenadas c;
    if (numero.match(latitude).hasMatch())
        c.latitude = latitude;
    if (numero.match(longitude).hasMatch())
        c.longitude = longitude;
    return c;
}

QStringList impedimentosDoPedidoNovo(SqlSession& db, const PedidoPlanilha& p)
{
    QList<FieldValue> doPedido;
    const QList<ColunaPedido>& colunas = colunasPedido();
    for (int c = 0; c < colunas.size(); ++c) {
        const QString nome = QString::fromLatin1(colunas.at(c).nome);
        doPedido << FieldValue{nome, p.valores.value(c), nome};
    }
    QList<FieldValue> doCupom = valoresPara(p, kCupom);
    doCupom << FieldValue{QStringLiteral("Observacao"), observacaoDoCupom(p), QStringLiteral("parcelas")};
    QList<FieldValue> doCliente = valoresPara(p, kCliente);
    doCliente << FieldValue{QStringLiteral("cep"), cepComOitoDigitos(p.texto("cep")), QStringLiteral("cep")};
    QStringList impedimentos = p.falhas;
    impedimentos << fieldMisfit(db, QStringLiteral("eCommercePedido"), doPedido)
                 << fieldMisfit(db, QStringLiteral("cupomFiscal"), doCupom)
                 << fieldMisfit(db, QStringLiteral("clientes"), doCliente);
    impedimentos.removeAll(QString());
    impedimentos.removeDuplicates();
    return impedimentos;
}

QStringList impedimentosDoPedidoConhecido(SqlSession& db, const PedidoPlanilha& p)
{
    const FieldValue passo{QStringLiteral("passo"), p.valor("passo"), QStringLiteral("passo")};
    QStringList impedimentos{
        fieldMisfit(db, QStringLiteral("eCommercePedido"), {passo}),
        fieldMisfit(db, QStringLiteral("cupomFiscal"),
                    {{QStringLiteral("DescricaoTipoOperacao"), p.valor("passo"), QStringLiteral("passo")}})};
    impedimentos.removeAll(QString());
    impedimentos.removeDuplicates();
    return impedimentos;
}

QStringList impedimentosDaLinha(SqlSession& db, const ItemPlanilha& i)
{
    if (!i.falhas.isEmpty())
        return i.falhas;
    const QString porque = fieldMisfit(db, QStringLiteral("cupomFiscalItens"),
                                       {{QStringLiteral("CodigoProduto"), i.codigoVariante, QStringLiteral("codigoVariante")},
                                        {QStringLiteral("Observacao"), i.passoPedido, QStringLiteral("passoPedido")},
                                        {QStringLiteral("Quantidade"), i.quantidade, QStringLiteral("Quantidade")},
                                        {QStringLiteral("ValorTotalBruto"), i.subtotal, QStringLiteral("Subtotal")},
                                        {QStringLiteral("ValorUnitarioBruto"), i.preco, QStringLiteral("PRECO")}});
    return porque.isEmpty() ? QStringList() : QStringList{porque};
}

qint64 gravaCupom(SqlSession& db, const PedidoPlanilha& p, const ConstantesEcommerce& constantes)
{
    const QVariant dia = p.valor("dataPedido");
    return db
        .lastInsertId(QStringLiteral("INSERT INTO cupomFiscal (DataHora, DataHoraServidor, Numero, Observacao,"
                                     " QuantidadeItens, DescricaoTipoDocumento, DescricaoTipoOperacao, ValorBruto,"
                                     " ValorFrete, ValorLiquido, CodigoLoja, CPFCliente, NumeroPDV, Situacao, NumeroLoja)"
                                     " VALUES (?, ?, ?, ?, ?, 'ECOMMERCE', ?, ?, ?, ?, ?, ?, '9999', ?, ?)"),
                      {dia, dia, p.codigo(), observacaoDoCupom(p), p.valor("qtdeProdutos"), p.valor("passo"),
                       p.valor("subtotal"), p.valor("valorFrete"), p.valor("total"), constantes.cnpj, p.valor("cpf"),
                       p.situacao(), constantes.numeroLoja})
        .toLongLong();
}

void gravaPedido(SqlSession& db, const PedidoPlanilha& p, const Coordenadas& posicao)
{
    QStringList colunas;
    for (const ColunaPedido& c : colunasPedido())
        colunas << u'`' + QString::fromLatin1(c.nome) + u'`';
    QVariantList params = p.valores;
    params << posicao.latitude << posicao.longitude;
    db.execute(QStringLiteral("INSERT INTO eCommercePedido (") + colunas.join(u',')
                   + QStringLiteral(",`Latitude`,`Longitude`,`passoPET`) VALUES (") + placeholders(params.size())
                   + QStringLiteral(", 'NOVO') ON DUPLICATE KEY UPDATE Latitude = VALUES(Latitude),"
                                    " Longitude = VALUES(Longitude), passo = VALUES(passo)"),
               params);
}

void gravaCliente(SqlSession& db, const PedidoPlanilha& p)
{
    const QString cep = cepComOitoDigitos(p.texto("cep"));
    const QVariant nome = p.valor("nome"), ddd = p.valor("dddTelefone"), telefone = p.valor("telefone");
    db.execute(QStringLiteral("INSERT INTO clientes (codigo, nome, cpf, rg, datanascimento, sexo, endereco, numero_end,"
                              " bairro, cidade, cidade_ibge, cep, uf, end_complemento, contato, ddd, tel_complemento,"
                              " telefone, tipoclassificador, classificador, email, DataModificacao, loja, ddd_celular,"
                              " celular) VALUES (?, ?, ?, ?, '2000-01-01', 1, ?, ?, ?, ?,"
                              " (SELECT idIBGE FROM cidades_ibge WHERE cidade = ? LIMIT 1), ?, ?, ?, ?, ?, '', ?,"
                              " 'CLIENTE FIDELIDADE', 'UPA', ?, ?, 17, ?, ?)"
                              " ON DUPLICATE KEY UPDATE email = VALUES(email), ultimaCompra = ?,"
                              " ultimaLoja = 'ECOMMERCE', endereco = VALUES(endereco), numero_end = VALUES(numero_end),"
                              " bairro = VALUES(bairro), cidade = VALUES(cidade), cidade_ibge = VALUES(cidade_ibge),"
                              " cep = VALUES(cep), uf = VALUES(uf), end_complemento = VALUES(end_complemento)"),
               {digitsOrNull(p.codigo().trimmed()), nome, p.valor("cpf"), p.valor("cpf"), p.valor("endereco"),
                p.valor("numeroEndereco"), p.valor("bairro"), p.valor("cidade"), p.valor("cidade"), cep,
                p.valor("estado"), p.valor("complementoEndereco"), nome, ddd, telefone, p.valor("email"),
                Agora().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), ddd, telefone, p.valor("dataPedido")});
}

void atualizaPedidoConhecido(SqlSession& db, const PedidoPlanilha& p, qint64 idCupomFiscal)
{
    db.execute(QStringLiteral("UPDATE cupomFiscal SET DescricaoTipoOperacao = ?, situacao = ? WHERE idcupomFiscal = ?"),
               {p.valor("passo"), p.situacao(), idCupomFiscal});
    db.execute(QStringLiteral("UPDATE eCommercePedido SET passo = ? WHERE codigo = ?"), {p.valor("passo"), p.codigo()});
}

QList<QPair<const ItemPlanilha*, QString>> gravaLinhas(SqlSession& db, const QList<LinhaDoCupom>& linhas)
{
    QList<QPair<const ItemPlanilha*, QString>> recusadas;
    for (qsizetype inicio = 0; inicio < linhas.size(); inicio += kLinhasPorBloco) {
        const QList<LinhaDoCupom> bloco = linhas.mid(inicio, kLinhasPorBloco);
        try {
            gravaBloco(db, bloco);
        } catch (const DbError& e) {
            if (e.serverUnreachable())
                throw;
            // Which line it was: each on its own.
            for (const LinhaDoCupom& l : bloco) {
                try {
                    gravaBloco(db, {l});
                } catch (const DbError& e) {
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
