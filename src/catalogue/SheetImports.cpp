/*
 * Reads workbook rows one by one and writes them to the product tables, answering with texts that
 * say how rows fared. Each importer first resolves its columns by heading, then reports the row in
 * work through emTrabalho, checks it and writes it, and a refused row does not stop those after
 * it. The price import gives one result per row, which folhaComRetorno places beside the rows in a
 * copy of the sheet; the other two return only the refusals.
 */
#include "catalogue/SheetImports.h"

#include "catalogue/ProductRecord.h"
#include "catalogue/SheetTools.h"
#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "core/routines/FieldCheck.h"
#include "core/routines/PurchaseCost.h"
#include "core/screens/RefusedInput.h"
#include "platform/DbError.h"
#include "platform/Workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace faunora {

namespace {

// linha counts data rows from 0, while the user sees the heading as row 1. Index 0 is therefore
// reported as "Linha 2".
QString recusa(int linha, const QString& motivo) { return QStringLiteral("Linha %1: %2").arg(linha + 2).arg(motivo); }

} // namespace

QStringList importaPrecosFornecedor(const WorkbookSheet& folha, const EmTrabalho& emTrabalho)
{
    // c follows the order of this list, not that of the sheet: c[0] is the barcode, c[1] to c[5]
    // the cost parts, c[6] the sale price.
    const QList<int> c = folha.requireColumns(
        {"Código de Barras", "CustoBASE", "CustoDESCONTO", "CustoIPI", "CustoMVA", "CustoFRETE", "Preço Venda"});
    // Gets exactly one entry per row on every path through the loop, since folhaComRetorno matches
    // results to rows by position.
    QStringList retornos;
    for (int i = 0; i < folha.rowCount(); ++i) {
        const QString codBar = folha.text(i, c[0]);
        if (emTrabalho)
            emTrabalho(codBar);
        // The lambda limits the connection to this lookup, so it is released before the cost
        // routine, which is called here without one.
        const QVariant descr = [&] {
            CentralDb db = dbProdutos();
            return db.scalar(QStringLiteral("SELECT descr FROM produtos WHERE cod_alt = ?"), {codBar});
        }();
        // An invalid variant means that no product has this barcode.
        if (!descr.isValid()) {
            retornos << QStringLiteral("Sem Cadastro");
            continue;
        }
        try {
            // The sale price comes first although its column is the last in c; the cost parts
            // follow in heading order.
            AtualizaCustoCompra(codBar, folha.value(i, c[6]), folha.value(i, c[1]), folha.value(i, c[2]),
                                folha.value(i, c[3]), folha.value(i, c[4]), folha.value(i, c[5]), QDate(2000, 1, 1));
            retornos << QStringLiteral("Alterado com Sucesso - ") + descr.toString();
        } catch (const RefusedInput& e) {
            retornos << e.text();
        } catch (const DbError& e) {
            // Separates a write that may have reached the server from one that was refused,
            // because only the first must be looked up before the row is imported again.
            retornos << (e.mayHaveRun() ? QStringLiteral("Pode ter sido gravado: o servidor central não respondeu a tempo (%1). "
                                                         "Confira o produto antes de importar esta linha de novo.")
                                        : QStringLiteral("Não gravado: o banco de dados recusou a linha (%1)"))
                            .arg(e.text());
        }
    }
    return retornos;
}

WorkbookSheet folhaComRetorno(const WorkbookSheet& folha, const QStringList& retornos)
{
    WorkbookSheet copia = folha;
    int coluna = folha.column(QStringLiteral("Retorno"));
    if (coluna < 0) {
        // The index after the last column, so a sheet with seven columns gets its results at index
        // 7. qMax keeps column 0 free even when the sheet has no columns.
        coluna = qMax(1, folha.columnCount());
        copia.setCell(0, coluna, QStringLiteral("Retorno"));
    }
    // Cell row 0 is the heading, so result i belongs in row i + 1.
    for (int i = 0; i < retornos.size(); ++i)
        copia.setCell(i + 1, coluna, retornos[i]);
    return copia;
}

QString arquivoDeRetorno(const QString& planilha)
{
    const QFileInfo f(planilha);
    // completeBaseName drops only the last suffix: "precos.maio.xls" gives
    // "precos.maio_Retorno.xlsx".
    return f.dir().filePath(f.completeBaseName() + QStringLiteral("_Retorno.xlsx"));
}

QStringList importaCategorias(const WorkbookSheet& folha, const EmTrabalho& emTrabalho)
{
    const QList<int> c = folha.requireColumns({"Codigo Produto", "Codigo Categoria"});
    QStringList recusadas;
    CentralDb db = dbProdutos();
    for (int i = 0; i < folha.rowCount(); ++i) {
        const QString produto = folha.text(i, c[0]).trimmed(), categoria = folha.text(i, c[1]).trimmed();
        if (emTrabalho)
            emTrabalho(produto);
        const QVariant p = digitsOrNull(produto), k = digitsOrNull(categoria);
        if (p.isNull() || k.isNull()) {
            recusadas << recusa(i, QStringLiteral("códigos \"%1\" e \"%2\" devem ser números").arg(produto, categoria));
            continue;
        }
        // fieldMisfit returns the reason as text, empty when both codes fit, so the row can be
        // listed without an exception.
        const QString fora = fieldMisfit(db, QStringLiteral("produtosCategorias"),
                                         {{QStringLiteral("CODIGO_PRODUTO"), p, QStringLiteral("Codigo Produto")},
                                          {QStringLiteral("CODIGO_CATEGORIA"), k, QStringLiteral("Codigo Categoria")}});
        if (!fora.isEmpty()) {
            recusadas << recusa(i, fora);
            continue;
        }
        // IGNORE passes over a pair that already exists, but it also reduces other data errors to
        // warnings. That is why the codes are checked against their columns first.
        db.execute(QStringLiteral("INSERT IGNORE INTO produtosCategorias (CODIGO_PRODUTO, CODIGO_CATEGORIA) VALUES (?, ?)"),
                   {p, k});
    }
    return recusadas;
}

QStringList importaDimensoes(const WorkbookSheet& folha, const EmTrabalho& emTrabalho)
{
    // Headings paired with columns. The order must match the placeholders of the UPDATE below,
    // which takes the values by position.
    const std::pair<const char*, const char*> medidas[] = {
        {"Altura", "altura"}, {"Largura", "largura"}, {"Comprimento", "comprimento"}, {"Peso", "peso"},
        {"Peso_Liquido", "peso_liquido"}};
    QStringList nomes;
    for (const auto& [nome, coluna] : medidas)
        nomes << QLatin1String(nome);
    // The product code is put in front, so measure k is found at c[k + 1].
    const QList<int> c = folha.requireColumns(QStringList{"Codigo Produto"} + nomes);
    QStringList recusadas;
    CentralDb db = dbProdutos();
    for (int i = 0; i < folha.rowCount(); ++i) {
        if (emTrabalho)
            emTrabalho(folha.text(i, 0));
        QString motivo;
        QVariant codigo;
        QVariantList valores;
        // The whole row is checked before anything is written: one bad measure refuses all five.
        // Both kinds of refusal, thrown or set by produtoPorChave, end up in motivo.
        try {
            QList<FieldValue> campos;
            for (int k = 0; k < nomes.size(); ++k) // an empty cell keeps the column
                campos << FieldValue{QLatin1String(medidas[k].second), typedNumber(folha.value(i, c[k + 1]), nomes[k]), nomes[k]};
            checkFields(db, QStringLiteral("produtos"), campos);
            for (const FieldValue& campo : std::as_const(campos))
                valores << campo.value;
            codigo = produtoPorChave(db, folha.text(i, c[0]).trimmed(), &motivo);
        } catch (const RefusedInput& e) {
            motivo = e.text();
        }
        if (!motivo.isEmpty()) {
            recusadas << recusa(i, motivo);
            continue;
        }
        // An empty cell arrives as NULL and COALESCE then takes the stored value, so a row with
        // only Altura filled changes altura alone. A measure cannot be cleared this way.
        db.execute(QStringLiteral("UPDATE produtos SET altura = COALESCE(?, altura), largura = COALESCE(?, largura),"
                                  " comprimento = COALESCE(?, comprimento), peso = COALESCE(?, peso),"
                                  " peso_liquido = COALESCE(?, peso_liquido) WHERE codigo = ?"),
                   valores + QVariantList{codigo});
    }
    return recusadas;
}

} // namespace faunora
