/*
 * Copies one till's product and customer tables into central tables, as the full replacement of
 * the rows kept under that store and till. The till's number is settled first, then both source
 * tables are read and converted to rows in memory, and only then are the databases opened. Rows
 * pass two filters, each logging what it drops: the conversion of the product records, and a check
 * of each row against its target table just before the write. Each target is replaced in a
 * transaction of its own, products before customers.
 */
#include "batch/TabelasPDV.h"

#include "batch/LegendaDoProgresso.h"
#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "core/routines/ErpTables.h"
#include "core/routines/FieldCheck.h"
#include "platform/ChunkedStatements.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/SqlSession.h"


namespace faunora {

namespace {

// Rows per INSERT. A product row binds 9 values (store, till and 7 columns), so a full block binds
// 4500.
constexpr qsizetype kLinhasDoPdvPorEscrita = 500;
// Positions in the list of product columns below; reordering that list means changing these and
// the row built in produtosDoPdv.
constexpr int kCodigoPdv = 0, kPrecoPdv = 1, kDescmaxPdv = 6;

// One list serves both as the fields read from the till's table and as the columns of the INSERT,
// so a name added here must exist on both sides.
const QStringList& colunasProdutoPdv()
{
    static const QStringList colunas{QStringLiteral("codigo"), QStringLiteral("preco"), QStringLiteral("tribut"),
                                     QStringLiteral("cod_alt"), QStringLiteral("config3"), QStringLiteral("config4"),
                                     QStringLiteral("descmax")};
    return colunas;
}

const QStringList& colunasClientePdv()
{
    static const QStringList colunas{QStringLiteral("CPF"), QStringLiteral("Atividade")};
    return colunas;
}

// A number of the till's table as the column takes it: its decimal text, NULL when it has none.
std::optional<QVariant> numeroDaTabelaDoPdv(const QVariant& v)
{
    // Two kinds of absence leave this function: a null value inside the optional is an empty field
    // and is stored as NULL, while an empty optional is content that does not read as a number.
    if (!v.isValid() || (!holdsNumber(v) && v.toString().trimmed().isEmpty()))
        return QVariant(QMetaType(QMetaType::Double));
    const std::optional<DecimalText> lido = readNumberBR(v);
    // The value goes on as decimal text, not as a double, so its digits do not pass through binary
    // rounding.
    return lido ? std::optional<QVariant>(lido->text) : std::nullopt;
}

QList<int> camposDaTabelaDoPdv(const DbfTable& tabela, const QStringList& nomes)
{
    QList<int> campos;
    for (const QString& nome : nomes)
        campos << tabela.field(nome);
    return campos;
}

// Why a row does not fit its table; empty when it does.
QString linhaDoPdvNaoCabe(SqlSession& db, const QString& tabela, const QStringList& colunas, const QVariantList& linha)
{
    // Expects the row without store and till, so that value i belongs to column i.
    QList<FieldValue> campos;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        campos << FieldValue{colunas[i], linha.value(i), colunas[i]};
    return fieldMisfit(db, tabela, campos);
}

QString perguntaNumeroDoPdv()
{
    // Not a box for a person: under the scheduler nobody is there, and the box answers the setting.
    return InputBox(QStringLiteral("Digite o Numero desse PDV"), QStringLiteral("Numero PDV"),
                    setting(QStringLiteral("NUMERO_PDV")));
}

} // namespace

std::optional<short> numeroDoPdv(const QString& resposta)
{
    bool ok = false;
    // The range is that of a short: "32767" is taken and "32768" is not. Zero and negative numbers
    // pass.
    const short numero = resposta.trimmed().toShort(&ok);
    return ok ? std::optional<short>(numero) : std::nullopt;
}

QList<QVariantList> produtosDoPdv(const DbfTable& produto)
{
    const QList<int> campos = camposDaTabelaDoPdv(produto, colunasProdutoPdv());
    QList<QVariantList> linhas;
    linhas.reserve(produto.records().size());
    for (const QVariantList& r : produto.records()) {
        const std::optional<qint64> codigo = codigoDaTabela(r.value(campos[kCodigoPdv]));
        const std::optional<QVariant> preco = numeroDaTabelaDoPdv(r.value(campos[kPrecoPdv])), descmax = numeroDaTabelaDoPdv(r.value(campos[kDescmaxPdv]));
        // Tests the optionals, not the values inside them, so an empty price or discount does not
        // drop the record. The log names just the first failure, in the order code, price,
        // discount.
        if (!codigo || !preco || !descmax) {
            writeRunLog(QStringLiteral("Produto do PDV %1 não copiado: %2 não é um número")
                            .arg(textoDaTabela(r.value(campos[kCodigoPdv])),
                                 !codigo ? QStringLiteral("o código") : !preco ? QStringLiteral("o preço") : QStringLiteral("o desconto máximo")));
            continue;
        }
        // Values are bound by position, so this order must match the column list. The code comes
        // first because the log and the progress line identify a row by its first value.
        linhas << QVariantList{*codigo, *preco, textoDaTabela(r.value(campos[2])), textoDaTabela(r.value(campos[3])),
                               textoDaTabela(r.value(campos[4])), textoDaTabela(r.value(campos[5])), *descmax};
    }
    return linhas;
}

QList<QVariantList> clientesDoPdv(const DbfTable& clientes)
{
    const int cpf = clientes.field(QStringLiteral("CPF")), atividade = clientes.field(QStringLiteral("ATIVIDADE"));
    QList<QVariantList> linhas;
    linhas.reserve(clientes.records().size());
    // No record is dropped here: both values are taken as text, and repeated or empty CPFs go on
    // as they are.
    for (const QVariantList& r : clientes.records())
        linhas << QVariantList{textoDaTabela(r.value(cpf)), textoDaTabela(r.value(atividade))};
    return linhas;
}

int substituiLinhasDoPdv(SqlSession& db, const QString& tabela, const QStringList& colunas, short loja, short pdv,
                         const QList<QVariantList>& linhas, const std::function<void(const QString&)>& progresso)
{
    QList<QVariantList> cabem;
    cabem.reserve(linhas.size());
    for (const QVariantList& l : linhas) {
        // Checked before the transaction opens, so a row that does not fit costs only itself and
        // not the whole replacement.
        if (const QString motivo = linhaDoPdvNaoCabe(db, tabela, colunas, l); !motivo.isEmpty())
            writeRunLog(QStringLiteral("%1 do PDV %2: linha %3 não copiada: %4").arg(tabela).arg(pdv).arg(l.value(0).toString(), motivo));
        else
            cabem << (QVariantList{loja, pdv} + l);
    }
    // The two extra placeholders are store and till: a customer row, with 2 columns, takes 4.
    const QString linha = QStringLiteral("(%1)").arg(placeholders(colunas.size() + 2));
    Transaction t(db);
    // Runs even when no row is left to write; an empty source therefore clears this till's rows
    // and the function returns 0.
    db.execute(QStringLiteral("DELETE FROM %1 WHERE numeroLoja = ? AND numeroPDV = ?").arg(tabela), {loja, pdv});
    inChunks(cabem, kLinhasDoPdvPorEscrita, [&](qsizetype quantas, const QVariantList& valores) {
        // Called once per block. Index 2 is the first row's own first value, since store and till
        // occupy 0 and 1.
        if (progresso)
            progresso(valores.value(2).toString());
        db.execute(QStringLiteral("INSERT INTO %1 (numeroLoja, numeroPDV, %2) VALUES %3")
                       .arg(tabela, colunas.join(QStringLiteral(", ")), placeholders(quantas, linha)),
                   valores);
    });
    t.commit();
    return int(cabem.size());
}

void SobeTabelasPDV(QWidget* janelaDoLote)
{
    const QString resposta = perguntaNumeroDoPdv();
    const std::optional<short> pdv = numeroDoPdv(resposta);
    // Leaves before any table is read or database opened, so the rows already stored stay as they
    // were.
    if (!pdv) {
        writeRunLog(QStringLiteral("Tabelas do PDV não copiadas: o número do PDV \"%1\" não é um número inteiro").arg(resposta));
        return;
    }
    const QString produto = tabelaDoPdv(QStringLiteral("Produto")), clientes = tabelaDoPdv(QStringLiteral("clientes"));
    const QList<QVariantList> produtos = produtosDoPdv(leTabelaDbf(produto, colunasProdutoPdv()));
    const QList<QVariantList> clientesDoTill =
        clientesDoPdv(leTabelaDbf(clientes, {QStringLiteral("CPF"), QStringLiteral("ATIVIDADE")}));
    CentralDb dbP = dbProdutos();
    const int p = substituiLinhasDoPdv(dbP, QStringLiteral("produtosPDV"), colunasProdutoPdv(), numLoja, *pdv, produtos,
                                       progressoNaLegenda(janelaDoLote, QStringLiteral("Produto ")));
    // The products are already committed at this point: a failure from here on leaves them
    // replaced and the customers as they were.
    CentralDb dbC = dbClientes();
    const int c = substituiLinhasDoPdv(dbC, QStringLiteral("clientesPDV"), colunasClientePdv(), numLoja, *pdv, clientesDoTill,
                                       progressoNaLegenda(janelaDoLote, QStringLiteral("Cliente ")));
    writeRunLog(QStringLiteral("Tabelas do PDV %1 da loja %2 copiadas: %3 produtos (%4), %5 clientes (%6)")
                    .arg(*pdv).arg(numLoja).arg(p).arg(produto).arg(c).arg(clientes));
}

} // namespace faunora
