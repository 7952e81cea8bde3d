/*
 * Brings products, prices and lookup tables from the ERP's Firebird database into the local
 * product file, and answers the recent sales per product and store. All reads open the database
 * through abreBancoErp and pass texts and numbers through the same small converters, so keys from
 * different tables compare equal. Both imports hold the ERP rows in memory before they write, so a
 * failed read leaves the local file as it was. Products are written in one transaction, while the
 * lookup tables are replaced one by one, each in its own.
 */
#include "batch/ErpFirebird.h"

#include "batch/LegendaDoProgresso.h"
#include "batch/ProdutosLocais.h"
#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/FirebirdFile.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"

#include <QHash>
#include <QSqlQuery>
#include <stdexcept>

namespace faunora {

namespace {

// The caption changes once per this many products, not at each row.
constexpr int kProdutosPorLegenda = 500;
constexpr int kDiasDeVendas = 30;

FirebirdFile abreBancoErp()
{
    // A blank path stops here, before any connection is tried, with a message that names the
    // setting.
    if (caminhoBancoERP.trimmed().isEmpty())
        throw std::runtime_error("O banco Firebird do ERP não está configurado (FAUNORA_ERP_FDB): nada foi lido do ERP.");
    return FirebirdFile(caminhoBancoERP, setting(QStringLiteral("ERP_FDB_USER"), QStringLiteral("sysdba")),
                        setting(QStringLiteral("ERP_FDB_PASSWORD"), QStringLiteral("vaultword")));
}

// A text of the ERP as it means it: a fixed-width text without the blanks that fill it.
QString textoDoErp(const QVariant& valor)
{
    QString texto = textoLido(valor);
    // Blanks are cut at the end only; leading ones belong to the value. "001  " and "001" thus
    // become the same key, whatever the column widths of the tables they come from.
    while (texto.endsWith(u' '))
        texto.chop(1);
    return texto;
}

// A number of the ERP: as the driver gives it (a text with a decimal point for exact decimals).
std::optional<double> numeroDoErp(const QVariant& valor)
{
    if (valor.isNull())
        return std::nullopt;
    bool ok = false;
    // A text that is no number counts as missing, like NULL, and does not turn into 0.
    const double numero = valor.toDouble(&ok);
    return ok ? std::optional<double>(numero) : std::nullopt;
}

// The empty case is a NULL that still has the type Double. It lets COALESCE in the product
// statement tell "no price" from a price of 0.
QVariant nuloSeVazio(const std::optional<double>& numero)
{
    return numero ? QVariant(*numero) : QVariant(QMetaType(QMetaType::Double));
}

// Pairs of a table of the ERP (a key and a name), in the ERP's order.
QList<std::pair<QString, QString>> paresDoErp(FirebirdFile& erp, const QString& sql)
{
    QList<std::pair<QString, QString>> pares;
    QSqlQuery q = erp.query(sql);
    while (q.next())
        pares.append({textoDoErp(q.value(0)), textoDoErp(q.value(1))});
    return pares;
}

// The name of each key (the first row of a key).
QHash<QString, QString> nomesPorChave(const QList<std::pair<QString, QString>>& pares)
{
    QHash<QString, QString> nomes;
    // insert replaces an earlier value, so walking backwards leaves the first row of a key in
    // place: with (1, A) and (1, B), B goes in first and A then overwrites it.
    for (auto p = pares.crbegin(); p != pares.crend(); ++p)
        nomes.insert(p->first, p->second);
    return nomes;
}

// The name of a number the ERP does not know: the empty text (never a null text, which would bind NULL).
const QString kSemNome = QStringLiteral("");

const QString kDepartamentos = QStringLiteral("SELECT NUMERO, NOME FROM CADDEP");
const QString kGrupos = QStringLiteral("SELECT NUMERO, NOME FROM CADGRU");
const QString kModelos = QStringLiteral("SELECT MODPROD, DESCRICAO FROM MODPROD");

// What the product load reads of the ERP, read whole before anything is written.
struct LeituraDoErp {
    QList<QVariantList> produtos; // COD ... INATIVO_GERAL, in code order
    QHash<QString, std::optional<double>> precos; // product code and type -> the first price of that type
    QHash<QString, QString> departamentos, grupos, modelos;

    std::optional<double> preco(const QString& produto, const char* tipo) const
    {
        // A product without a row of this type and one whose price is NULL both give an empty
        // value. The key must be built just as in leProdutosDoErp: code, "|", type.
        return precos.value(produto + u'|' + QLatin1String(tipo));
    }
};

LeituraDoErp leProdutosDoErp()
{
    // The connection belongs to this function and ends with it; the caller works on the copies in
    // memory.
    FirebirdFile erp = abreBancoErp();
    LeituraDoErp leitura;
    // The column order is a contract: valoresDoProduto picks the values by position, from 0 (COD)
    // to 11 (INATIVO_GERAL). A column added or moved here must be followed there and in the loop
    // bound below.
    QSqlQuery q = erp.query(QStringLiteral("SELECT COD, DESCRICAO, PESO, COMPROD, RESPONSAVEL, DEPTO, GRUPO, MODPROD, CODINT, CUSTO,"
                                           " DATAPRE, INATIVO_GERAL FROM APROD ORDER BY COD"));
    while (q.next()) {
        QVariantList linha;
        for (int i = 0; i < 12; ++i)
            linha << q.value(i);
        leitura.produtos << linha;
    }
    q = erp.query(QStringLiteral("SELECT PRODUTO, TIPO, VALOR FROM PRECOS WHERE TIPO IN ('01', '02', 'M5') ORDER BY PRODUTO, TIPO"));
    while (q.next()) {
        const QString chave = textoDoErp(q.value(0)) + u'|' + textoDoErp(q.value(1));
        // The presence of the key decides, not its value: a first row with a NULL price still
        // keeps later rows of the same product and type out.
        if (!leitura.precos.contains(chave))
            leitura.precos.insert(chave, numeroDoErp(q.value(2)));
    }
    leitura.departamentos = nomesPorChave(paresDoErp(erp, kDepartamentos));
    leitura.grupos = nomesPorChave(paresDoErp(erp, kGrupos));
    leitura.modelos = nomesPorChave(paresDoErp(erp, kModelos));
    return leitura;
}

// The three prices and their percentages of the first: nothing where the product lacks the price.
QVariantList precosDoProduto(const LeituraDoErp& leitura, const QString& codigo)
{
    // A first price of 80 and a second of 100 give 125 percent. Without a first price the
    // percentages are missing, but a second or third price is still passed on.
    const std::optional<double> primeiro = leitura.preco(codigo, "01"), segundo = leitura.preco(codigo, "02"),
                                terceiro = leitura.preco(codigo, "M5");
    const auto percentual = [&](const std::optional<double>& preco) -> std::optional<double> {
        // Tested first, since it prevents a division by zero: a first price of 0 makes the
        // percentage 0 even where the other price is missing.
        if (primeiro && *primeiro == 0)
            return 0.0;
        if (!primeiro || !preco)
            return std::nullopt;
        return *preco / *primeiro * 100;
    };
    // A first price of 0 also forces the second and third prices to 0, whatever the ERP holds for
    // them.
    const auto outro = [&](const std::optional<double>& preco) { return primeiro && *primeiro == 0 ? std::optional<double>(0) : preco; };
    // Seven values in the order PR_PRECO, PR_PERC1, PR_PREC1, PR_PERC2, PR_PREC2, PR_PERC3,
    // PR_PREC3. The first price fills two columns, and its percentage is a fixed 100 even when the
    // price is missing.
    return {nuloSeVazio(primeiro), 100.0, nuloSeVazio(primeiro), nuloSeVazio(percentual(segundo)), nuloSeVazio(outro(segundo)),
            nuloSeVazio(percentual(terceiro)), nuloSeVazio(outro(terceiro))};
}

// The values of PR_COD ... PR_INATIVO_GERAL of one product, in the order of the statement below.
QVariantList valoresDoProduto(const LeituraDoErp& leitura, const QVariantList& p)
{
    const QString codigo = textoDoErp(p[0]);
    const QString responsavel = textoDoErp(p[4]), depto = textoDoErp(p[5]), codint = textoDoErp(p[8]);
    const std::optional<QDate> dataDoPreco = dataLida(p[10]);
    // Thirteen values here and seven from precosDoProduto match the twenty placeholders of
    // kGravaProduto, so the order must stay in step with it. An empty responsible becomes "0", and
    // department "000" gives "P" while any other, the empty one included, gives "F". A missing
    // weight, commission, cost, maker's code or date is bound as NULL and clears the value of an
    // existing row, because the update shields only prices and the second and third percentages.
    return QVariantList{codigo,
                        textoDoErp(p[1]),
                        nuloSeVazio(numeroDoErp(p[2])),
                        nuloSeVazio(numeroDoErp(p[3])),
                        responsavel.isEmpty() ? QStringLiteral("0") : responsavel,
                        leitura.departamentos.value(depto, kSemNome),
                        leitura.grupos.value(textoDoErp(p[6]), kSemNome),
                        leitura.modelos.value(textoDoErp(p[7]), kSemNome),
                        depto == QLatin1String("000") ? QStringLiteral("P") : QStringLiteral("F"),
                        codint.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(codint),
                        nuloSeVazio(numeroDoErp(p[9])),
                        dataDoPreco ? QVariant(dataDoPreco->toString(Qt::ISODate)) : QVariant(QMetaType(QMetaType::QString)),
                        textoDoErp(p[11])}
           + precosDoProduto(leitura, codigo);
}

// Adds the product or updates its row; a price left out (NULL) keeps the row's own.
const QString kGravaProduto = QStringLiteral(
    "INSERT INTO PRCADAST (PR_COD, PR_NOME, PR_PESO, PR_COMISSAO, PR_UNID, PR_APLIC, PR_PRMARCA, PR_MODELO, PR_LOCAL,"
    " PR_CODFABR, PR_CUSTO, PR_ULTATU, PR_INATIVO_GERAL, PR_PRECO, PR_PERC1, PR_PREC1, PR_PERC2, PR_PREC2, PR_PERC3, PR_PREC3)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (PR_COD) DO UPDATE SET"
    " PR_NOME = excluded.PR_NOME, PR_PESO = excluded.PR_PESO, PR_COMISSAO = excluded.PR_COMISSAO, PR_UNID = excluded.PR_UNID,"
    " PR_APLIC = excluded.PR_APLIC, PR_PRMARCA = excluded.PR_PRMARCA, PR_MODELO = excluded.PR_MODELO,"
    " PR_LOCAL = excluded.PR_LOCAL, PR_CODFABR = excluded.PR_CODFABR, PR_CUSTO = excluded.PR_CUSTO,"
    " PR_ULTATU = excluded.PR_ULTATU, PR_INATIVO_GERAL = excluded.PR_INATIVO_GERAL,"
    " PR_PRECO = COALESCE(excluded.PR_PRECO, PR_PRECO), PR_PERC1 = excluded.PR_PERC1,"
    " PR_PREC1 = COALESCE(excluded.PR_PREC1, PR_PREC1), PR_PERC2 = COALESCE(excluded.PR_PERC2, PR_PERC2),"
    " PR_PREC2 = COALESCE(excluded.PR_PREC2, PR_PREC2), PR_PERC3 = COALESCE(excluded.PR_PERC3, PR_PERC3),"
    " PR_PREC3 = COALESCE(excluded.PR_PREC3, PR_PREC3)");

// Emptying and refilling are committed together, so the table is not left half filled. An empty
// list leaves it empty. Table and column names go into the statement as text and must come from
// constants; the values are bound.
void trocaTabela(LocalDb& local, const QString& tabela, const QStringList& colunas, const QList<std::pair<QString, QString>>& linhas)
{
    Transaction t(local);
    local.execute(QStringLiteral("DELETE FROM %1").arg(tabela));
    for (const auto& [chave, nome] : linhas)
        local.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?)").arg(tabela, colunas.join(QStringLiteral(", "))), {chave, nome});
    t.commit();
}

} // namespace

ResultadoProdutosErp ImportaProdutosERP(QWidget* janelaDoLote)
{
    // Read in full before the local file is opened: an ERP that fails midway costs no local row.
    const LeituraDoErp leitura = leProdutosDoErp();
    ProdutosLocais local;
    ResultadoProdutosErp resultado;
    // One transaction spans all products, so an error at any of them leaves none of this run's
    // rows committed. Products that have left the ERP are not deleted.
    Transaction t(local);
    for (qsizetype i = 0; i < leitura.produtos.size(); ++i) {
        const QVariantList& produto = leitura.produtos[i];
        const QString codigo = textoDoErp(produto[0]);
        // With 1200 products the caption shows numbers 1, 501, 1001 and, through the second test,
        // the last one.
        if (i % kProdutosPorLegenda == 0 || i + 1 == leitura.produtos.size())
            mostraNaLegenda(janelaDoLote, codigo);
        // The code is the key on which kGravaProduto finds an existing row, so a blank one is
        // logged, counted as refused and skipped without stopping the load.
        if (codigo.isEmpty()) {
            writeRunLog(QStringLiteral("Produto do ERP sem código (%1) fora do arquivo local").arg(textoDoErp(produto[1])));
            ++resultado.recusados;
            continue;
        }
        local.execute(kGravaProduto, valoresDoProduto(leitura, produto));
        // Counts statements, not distinct rows: a code that occurs twice updates its row and is
        // counted twice.
        ++resultado.gravados;
    }
    t.commit();
    writeRunLog(QStringLiteral("Produtos do banco do ERP no arquivo local: %1 gravados, %2 recusados").arg(resultado.gravados).arg(resultado.recusados));
    return resultado;
}

ResultadoTabelasErp ImportaTabelasERP(QWidget* janelaDoLote)
{
    mostraNaLegenda(janelaDoLote, QStringLiteral("Tabelas do ERP"));
    QList<std::pair<QString, QString>> departamentos, grupos, modelos;
    {
        // The inner block ends the ERP connection before the local file is opened, and all three
        // lists are complete before the first table is emptied.
        FirebirdFile erp = abreBancoErp();
        departamentos = paresDoErp(erp, kDepartamentos);
        grupos = paresDoErp(erp, kGrupos);
        modelos = paresDoErp(erp, kModelos);
    }
    ProdutosLocais local;
    // Each call commits on its own: if a later table fails, the ones before it keep their new
    // content.
    trocaTabela(local, QStringLiteral("PRDEPARTAMENTO"), {QStringLiteral("NUMERO"), QStringLiteral("NOME")}, departamentos);
    trocaTabela(local, QStringLiteral("PRGRUPO"), {QStringLiteral("NUMERO"), QStringLiteral("NOME")}, grupos);
    trocaTabela(local, QStringLiteral("PRMODELO"), {QStringLiteral("MODPROD"), QStringLiteral("DESCRICAO")}, modelos);
    const ResultadoTabelasErp resultado{int(departamentos.size()), int(grupos.size()), int(modelos.size())};
    writeRunLog(QStringLiteral("Tabelas do banco do ERP no arquivo local: %1 departamentos, %2 grupos, %3 modelos")
                    .arg(resultado.departamentos)
                    .arg(resultado.grupos)
                    .arg(resultado.modelos));
    return resultado;
}

QList<VendaErp> BuscaVendasERP(QWidget* janelaDoLote)
{
    // The cut-off day itself is included by the ">=" below: on 31 March the sales from 1 March on
    // count.
    const QDate corte = Hoje().addDays(-kDiasDeVendas);
    mostraNaLegenda(janelaDoLote, QStringLiteral("Vendas do ERP desde ") + corte.toString(QStringLiteral("dd.MM.yyyy")));
    FirebirdFile erp = abreBancoErp();
    // The grouping gives one row per product and store, and the date is bound as a value,
    // independent of the format shown in the caption.
    QSqlQuery q = erp.query(QStringLiteral("SELECT CADINT.COD, SUM(CADINT.QTDADE) AS VENDA, CADINT.LOJA FROM CADINT WHERE CADINT.DATA >= ?"
                                           " GROUP BY CADINT.COD, CADINT.LOJA ORDER BY CADINT.COD, CADINT.LOJA"),
                            {corte});
    QList<VendaErp> vendas;
    // A sum that is NULL or unreadable is taken as 0, so the pair of product and store still
    // appears in the list.
    while (q.next())
        vendas.append({textoDoErp(q.value(0)), numeroDoErp(q.value(1)).value_or(0), textoDoErp(q.value(2))});
    return vendas;
}

} // namespace faunora
