#include "batch/SincroniaParceiro.h"

#include "core/ProcessContext.h"
#include "core/routines/FieldCheck.h"
#include "core/routines/FimDoCodigo.h"
#include "platform/ChunkedStatements.h"
#include "platform/ColumnLimits.h"
#include "platform/FirebirdFile.h"
#include "platform/MsgBox.h"
#include "platform/ProgramPaths.h"
#include "platform/RunTimeLimit.h"
#include "platform/Settings.h"

#include <QHash>
#include <QSet>
#include <cmath>

namespace faunora {

namespace {

const QString kLojaParceira = QStringLiteral("VERDALIA");
constexpr int kDiasDeCadastro = 15;
constexpr int kLinhasPorBlocoParceiro = 500;
// A big file on a slow share opens within seconds; two minutes leave room to spare.
constexpr double kSegundosParaAbrir = 120;

struct ClienteDoParceiro {
    QString cnpj;
    QString razao;
};

struct ProdutoDoParceiro {
    QString barra;
    double quantidade = 0; // whole units, rounded down
};

QString arquivoLocalDoParceiro() { return setting(QStringLiteral("PARTNER_LOCAL_FDB"), programPath(QStringLiteral("GESTAO.FDB"))); }
QString arquivoServidorDoParceiro() { return setting(QStringLiteral("PARTNER_SERVER_FDB"), arquivoLocalDoParceiro()); }

// A damaged file (a header whose page size is not its pages') can keep the engine's open waiting for
// ever, deaf to SIGTERM: the open has a limit of its own, shorter than the run's.
FirebirdFile abreParceiro(const QString& arquivo)
{
    const TimeLimit limite(QStringLiteral("abertura do banco do parceiro %1").arg(arquivo),
                           secondsSetting(QStringLiteral("PARTNER_OPEN_LIMIT_S"), kSegundosParaAbrir));
    return FirebirdFile(arquivo, setting(QStringLiteral("PARTNER_FDB_USER"), QStringLiteral("sysdba")),
                        setting(QStringLiteral("PARTNER_FDB_PASSWORD"), QStringLiteral("vaultword")));
}

QList<ClienteDoParceiro> clientesDoParceiro(const QDate& desde, const ProgressoParceiro& progresso)
{
    FirebirdFile parceiro = abreParceiro(arquivoLocalDoParceiro());
    QSqlQuery q = parceiro.query(QStringLiteral("SELECT CGC, RAZAO FROM pessoas"
                                                " WHERE CGC IS NOT NULL AND CGC <> '' AND datacadastro > ?"),
                                 {desde});
    QList<ClienteDoParceiro> clientes;
    while (q.next()) {
        // A name the partner left out is stored empty: the column takes no NULL.
        const QString razao = q.value(1).isNull() ? QStringLiteral("") : q.value(1).toString();
        progresso(razao);
        QString cnpj = q.value(0).toString().trimmed();
        cnpj.remove(u'.').remove(u'/').remove(u'-');
        clientes << ClienteDoParceiro{cnpj, QString(razao).remove(u'\'')};
    }
    return clientes;
}

// The partner's products with a figure each (its barcode, then the figure), as `sql` lists them; the
// caption shows `legenda` of each barcode.
QList<ProdutoDoParceiro> produtosDoParceiro(const QString& sql, const QVariantList& valores,
                                            const std::function<QString(const QString&)>& legenda,
                                            const ProgressoParceiro& progresso)
{
    FirebirdFile parceiro = abreParceiro(arquivoServidorDoParceiro());
    QSqlQuery q = parceiro.query(sql, valores);
    QList<ProdutoDoParceiro> produtos;
    while (q.next()) {
        const QString barra = q.value(0).toString().trimmed();
        progresso(legenda(barra));
        produtos << ProdutoDoParceiro{barra, std::floor(q.value(1).toDouble())};
    }
    return produtos;
}

// The lowest catalogue code among the products whose barcode ends with each barcode (upper-cased
// keys, as the server compares them); a barcode that ends no product's has none.
QHash<QString, int> codigosPorFimDaBarra(const QList<ProdutoDoParceiro>& produtos)
{
    QSet<QString> distintas;
    for (const ProdutoDoParceiro& p : produtos)
        if (!p.barra.isEmpty())
            distintas.insert(p.barra.toUpper());
    const QStringList barras(distintas.cbegin(), distintas.cend());
    const FinsDeCodigo fins(barras);
    QHash<QString, int> codigos;
    CentralDb db = dbProdutos();
    consultaPorFins(db, QStringLiteral("SELECT codigo, cod_alt FROM produtos WHERE %1"), QStringLiteral("cod_alt_invertido"),
                    {}, barras, [&](const QSqlQuery& q) {
                        const int codigo = q.value(0).toInt();
                        for (const qsizetype i : fins.terminacoes(q.value(1).toString()))
                            if (!codigos.contains(barras[i]) || codigo < codigos.value(barras[i]))
                                codigos.insert(barras[i], codigo);
                    });
    return codigos;
}

// The rows (code, figure, then `fixos`) of the products with a barcode, in the partner's order; a
// figure that does not fit `coluna` of `tabela` is logged and left out.
QList<QVariantList> linhasDoParceiro(SqlSession& db, const QList<ProdutoDoParceiro>& produtos, const QString& tabela,
                                     const QString& coluna, const QVariantList& fixos)
{
    const QHash<QString, int> codigos = codigosPorFimDaBarra(produtos);
    const ColumnLimit limite = columnLimits(db, tabela).value(coluna.toLower());
    QList<QVariantList> linhas;
    int semBarra = 0;
    for (const ProdutoDoParceiro& p : produtos) {
        if (p.barra.isEmpty()) {
            ++semBarra;
        } else if (misfit(limite, p.quantidade) != Misfit::None) {
            writeRunLog(QStringLiteral("Parceiro: o produto %1 não foi gravado em %2: %3 fora do limite")
                            .arg(p.barra, tabela).arg(p.quantidade));
        } else {
            linhas << (QVariantList{codigos.value(p.barra.toUpper(), 0), p.quantidade} + fixos);
        }
    }
    if (semBarra > 0)
        writeRunLog(QStringLiteral("Parceiro: %1 produtos sem código de barras deixados de fora de %2").arg(semBarra).arg(tabela));
    return linhas;
}

// Returns how many rows were added.
int gravaClientesDoParceiro(const QList<ClienteDoParceiro>& clientes)
{
    CentralDb db = dbClientes();
    QList<QVariantList> linhas;
    for (const ClienteDoParceiro& c : clientes) {
        const QString erro = c.cnpj.isEmpty() ? QStringLiteral("CNPJ vazio")
                                              : fieldMisfit(db, QStringLiteral("clientesVERDALIA"),
                                                            {{QStringLiteral("CNPJ"), c.cnpj, QStringLiteral("CNPJ")},
                                                             {QStringLiteral("RAZAOSOCIAL"), c.razao, QStringLiteral("Razão social")}});
        if (erro.isEmpty())
            linhas << QVariantList{c.cnpj, c.razao, kLojaParceira};
        else
            writeRunLog(QStringLiteral("Parceiro: o cliente \"%1\" não foi copiado: %2").arg(c.razao, erro));
    }
    const QString contagem = QStringLiteral("SELECT COUNT(*) FROM clientesVERDALIA");
    Transaction transacao(db);
    const qint64 antes = db.scalar(contagem).toLongLong();
    // A CNPJ already there keeps its row as it is.
    insertInChunks(db, QStringLiteral("INSERT INTO clientesVERDALIA (CNPJ, RAZAOSOCIAL, CLASSIFICADOR) VALUES %1"
                                      " ON DUPLICATE KEY UPDATE CNPJ = CNPJ"),
                   linhas, kLinhasPorBlocoParceiro);
    const qint64 depois = db.scalar(contagem).toLongLong();
    transacao.commit();
    return int(depois - antes);
}

} // namespace

ClientesDoParceiro ImportaClientesParceiro(const QDate& hoje, const ProgressoParceiro& progresso)
{
    const QList<ClienteDoParceiro> clientes = clientesDoParceiro(hoje.addDays(-kDiasDeCadastro), progresso);
    const int novos = gravaClientesDoParceiro(clientes);
    return {int(clientes.size()), novos};
}

int ImportaGiroParceiro(const QDate& hoje, const ProgressoParceiro& progresso)
{
    const QDate mes(hoje.year(), hoje.month(), 1);
    const QString legendaDoMes = QStringLiteral("%1-%2   -   ").arg(mes.year()).arg(mes.month());
    const QList<ProdutoDoParceiro> vendas = produtosDoParceiro(
        QStringLiteral("SELECT produto.cod_barra, SUM(prod_nfs.qtde) AS GIRO FROM produto, prod_nfs"
                       " WHERE produto.codigo = prod_nfs.cod_prod AND prod_nfs.dta_emissao >= ?"
                       " AND prod_nfs.dta_emissao < ? AND prod_nfs.situacao = 'N'"
                       " GROUP BY produto.cod_barra, produto.desc_entr, produto.qtde ORDER BY produto.desc_entr"),
        {mes, mes.addMonths(1)}, [&legendaDoMes](const QString& barra) { return legendaDoMes + barra; }, progresso);
    CentralDb db = dbProdutos();
    const QList<QVariantList> linhas =
        linhasDoParceiro(db, vendas, QStringLiteral("giroLoja"), QStringLiteral("quantidade"), {mes, kLojaParceira});
    Transaction transacao(db);
    // Products that share a row (code 0, or one barcode) leave the figure of the last one written.
    insertInChunks(db, QStringLiteral("INSERT INTO giroLoja (idProduto, quantidade, mes, loja) VALUES %1"
                                      " ON DUPLICATE KEY UPDATE quantidade = VALUES(quantidade)"),
                   linhas, kLinhasPorBlocoParceiro);
    transacao.commit();
    return int(linhas.size());
}

int ImportaEstoqueParceiro(const ProgressoParceiro& progresso)
{
    const QList<ProdutoDoParceiro> estoque = produtosDoParceiro(
        QStringLiteral("SELECT produto.cod_barra, produto.qtde AS Estoque FROM produto"), {},
        [](const QString& barra) { return barra; }, progresso);
    CentralDb db = dbProdutos();
    const QList<QVariantList> linhas =
        linhasDoParceiro(db, estoque, QStringLiteral("estoqueLojas"), QStringLiteral("estoque"), {kLojaParceira});
    Transaction transacao(db);
    db.execute(QStringLiteral("UPDATE estoqueLojas SET estoque = 0 WHERE nomeLoja = ?"), {kLojaParceira});
    insertInChunks(db, QStringLiteral("INSERT INTO estoqueLojas (codigo, estoque, nomeLoja) VALUES %1"
                                      " ON DUPLICATE KEY UPDATE estoque = VALUES(estoque)"),
                   linhas, kLinhasPorBlocoParceiro);
    transacao.commit();
    return int(linhas.size());
}

} // namespace faunora
