/*
 * Edits a product's unit and supplier data, and keeps the list of substitute pairs. The unit
 * editor works from the typed key: leDadosUnidade hands it back inside the record, and
 * gravaDadosUnidade resolves it again before writing. Refused values and database errors there
 * become a text in *motivo, whereas the substitute functions and reativaProduto catch nothing and
 * leave errors to their caller.
 */
#include "catalogue/ProductEditors.h"

#include "catalogue/ProductRecord.h"
#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "core/routines/FieldCheck.h"
#include "core/routines/SaveKey.h"
#include "core/screens/RefusedInput.h"
#include "platform/DbError.h"
#include "core/routines/TextUtilities.h"
#include "platform/VbFormat.h"

#include <QDateTime>
#include <QSqlQuery>

namespace faunora {

std::optional<DadosUnidade> leDadosUnidade(const QString& chave, QString* motivo)
{
    CentralDb db = dbProdutos();
    // The key is resolved to one code first, so the read below goes by `codigo` alone; on failure
    // produtoPorChave has already set *motivo.
    const QVariant codigo = produtoPorChave(db, chave.trimmed(), motivo);
    if (codigo.isNull() || !codigo.isValid())
        return std::nullopt;
    QSqlQuery q = db.query(QStringLiteral("SELECT descr, unidade, unidade_fornecedor, fator_conversao, cnpj_fornecedor,"
                                          " codigo_fornecedor, peso FROM produtos WHERE codigo = ?"),
                           {codigo});
    q.next();
    // `chave` goes back as typed, not as the code found, because saving looks the product up by it
    // again. A NULL weight becomes an empty box, which saving turns back into NULL.
    return DadosUnidade{chave, q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                        q.value(6).isNull() ? QString() : CStr(q.value(6).toDouble())};
}

bool gravaDadosUnidade(const DadosUnidade& d, QString* motivo)
{
    // Cleared first so that false with an empty *motivo can only mean the empty description tested
    // next.
    motivo->clear();
    if (d.descr.isEmpty())
        return false;
    try {
        // The order must match the placeholders of the UPDATE below, where the weight comes before
        // the supplier code: the values are bound by position, and a swap would write into the
        // wrong column. The column names here serve only checkFields.
        const QList<FieldValue> campos = {
            {QStringLiteral("descr"), NomeProprio(d.descr), QStringLiteral("Descrição")},
            {QStringLiteral("unidade"), d.unidade.toUpper(), QStringLiteral("Unidade Venda")},
            {QStringLiteral("unidade_fornecedor"), d.unidadeFornecedor.toUpper(), QStringLiteral("Unidade Fornecedor")},
            {QStringLiteral("fator_conversao"), d.fatorConversao.toUpper(), QStringLiteral("Fator de Conversao")},
            {QStringLiteral("cnpj_fornecedor"), d.cnpj.toUpper(), QStringLiteral("CNPJ Fornecedor")},
            {QStringLiteral("peso"), typedNumber(d.peso, QStringLiteral("Peso"), QVariant(QMetaType(QMetaType::QString))),
             QStringLiteral("Peso")},
            {QStringLiteral("codigo_fornecedor"), d.codigoFornecedor.toUpper(), QStringLiteral("Codigo Fornecedor")}};
        CentralDb db = dbProdutos();
        checkFields(db, QStringLiteral("produtos"), campos);
        // Looked up after the field checks and before the UPDATE, so an unknown or ambiguous key
        // also ends with nothing written.
        const QVariant codigo = produtoPorChave(db, d.chave.trimmed(), motivo);
        if (!codigo.isValid())
            return false;
        QVariantList valores;
        for (const FieldValue& c : campos)
            valores << c.value;
        // The code is appended last, for the WHERE. The statement sets fixed values, so running it
        // twice leaves the same row; the advice to save again after a lost answer relies on that.
        db.execute(QStringLiteral("UPDATE produtos SET descr = ?, unidade = ?, unidade_fornecedor = ?, fator_conversao = ?,"
                                  " cnpj_fornecedor = ?, peso = ?, codigo_fornecedor = ? WHERE codigo = ?"),
                   valores << codigo);
        return true;
    } catch (const RefusedInput& e) {
        *motivo = e.text();
    } catch (const DbError& e) {
        *motivo = alteracaoNaoGravada(e, QStringLiteral("Carregue o produto de novo para conferir; Salvar de novo grava a "
                                                        "mesma alteração."));
    }
    // Reached only from the two handlers, each of which has set *motivo.
    return false;
}

QList<QStringList> substitutos()
{
    CentralDb db = dbProdutos();
    // `produtos` is joined twice, as b for the staying product and c for the leaving one. Both are
    // LEFT joins, so a pair whose product is gone is still listed, with its id for
    // excluiSubstituto.
    QSqlQuery q = db.query(QStringLiteral(
        "SELECT a.idprodutosSubstitutos, a.codFica, b.descr, a.codSai, c.descr, a.DataInclusao"
        " FROM produtosSubstitutos a LEFT JOIN produtos b ON b.codigo = a.codFica"
        " LEFT JOIN produtos c ON c.codigo = a.codSai ORDER BY a.idprodutosSubstitutos DESC"));
    QList<QStringList> linhas;
    while (q.next())
        linhas << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                              q.value(4).toString(),
                              q.value(5).isNull() ? QString() : q.value(5).toDateTime().toString(QStringLiteral("dd/MM/yyyy"))};
    return linhas;
}

std::optional<QString> rotuloDoProduto(const QString& codigo)
{
    // Text that is no code ends here, before a session is opened.
    const QVariant chave = digitsOrNull(codigo.trimmed());
    if (chave.isNull())
        return std::nullopt;
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT descr, config3 FROM produtos WHERE codigo = ?"), {chave});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString();
}

void insereSubstituto(const QString& codFica, const QString& codSai, const QString& chave)
{
    CentralDb db = dbProdutos();
    // A retry must pass the same `chave` as the first try; the same pair under a new key counts as
    // a new pair. `fator` is written as a constant 1.
    insertOnce(db, QStringLiteral("ux_produtosSubstitutos_gravacao"),
               QStringLiteral("INSERT INTO produtosSubstitutos (codFica, codSai, fator, chaveGravacao) VALUES (?, ?, 1, ?)"),
               {digitsOrNull(codFica.trimmed()), digitsOrNull(codSai.trimmed()), textOrNull(chave)});
}

void excluiSubstituto(const QString& id)
{
    CentralDb db = dbProdutos();
    // An id that digitsOrNull reads as NULL deletes nothing, since "= NULL" matches no row.
    db.execute(QStringLiteral("DELETE FROM produtosSubstitutos WHERE idprodutosSubstitutos = ?"), {digitsOrNull(id)});
}

void reativaProduto(const QString& codigo)
{
    CentralDb db = dbProdutos();
    // The unit itself carries the active state, so whatever unit the product had is replaced by
    // "UN".
    db.execute(QStringLiteral("UPDATE produtos SET unidade = 'UN' WHERE codigo = ?"), {digitsOrNull(codigo)});
}

} // namespace faunora
