/*
 * Supplies the product record screen with its lists, one product's row, and the release of new
 * products. Counting, releasing and fetching the next product share the condition kAguardando:
 * liberaCadastro sets the flag that it tests, so a released product leaves both the count and the
 * search. produtoPorChave and alteracaoNaoGravada are helpers for other editors, giving them one
 * rule for typed keys and one wording for failed changes.
 */
#include "catalogue/ProductRecord.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "platform/DbError.h"

#include <QSqlQuery>

namespace faunora {

namespace {

// A product awaits release once its photo is published: every address the photo publishing writes
// holds the word.
const char* const kAguardando = "config3 = ? AND cadastroLiberado = 0 AND urlFoto LIKE '%faunora%'";

} // namespace

ListasCadastro CarregaCombos()
{
    CentralDb db = dbProdutos();
    ListasCadastro l;
    l.grupos = db.column(QStringLiteral("SELECT DISTINCT config2 FROM produtos ORDER BY config2"));
    l.modelos = db.column(QStringLiteral("SELECT DISTINCT config3 FROM produtos ORDER BY config3"));
    // Builds the same "007-Higiene" form as corredorDoProduto, so a product's text matches its
    // entry in the list; the three-digit form holds ids up to 999.
    l.corredores = db.column(QStringLiteral("SELECT CONCAT(LPAD(idcategoriasOpa, 3, '0'), '-', descricao) FROM categoriasOpa"));
    l.subCorredores = db.column(QStringLiteral("SELECT DISTINCT RappiSubCorredor FROM produtos ORDER BY RappiSubCorredor"));
    l.classesFidelidade = db.column(QStringLiteral("SELECT classificador FROM classificadoresFidelidade ORDER BY classificador"));
    return l;
}

std::optional<QSqlRecord> lerProduto(const QString& codigo)
{
    const QVariant chave = digitsOrNull(codigo.trimmed());
    if (chave.isNull())
        return std::nullopt;
    CentralDb db = dbProdutos();
    // The LEFT JOIN keeps a product without a category; its idcategoriasOpa is then NULL, which
    // corredorDoProduto shows as "-".
    QSqlQuery q = db.query(QStringLiteral("SELECT p.*, c.idcategoriasOpa, c.descricao FROM produtos p"
                                          " LEFT JOIN categoriasOpa c ON c.idcategoriasOpa = p.categoriaOpa"
                                          " WHERE p.codigo = ?"),
                           {chave});
    if (!q.next())
        return std::nullopt;
    return q.record();
}

QString corredorDoProduto(const QVariant& idCategoria, const QVariant& descricao)
{
    if (idCategoria.isNull())
        return QStringLiteral("-");
    return QStringLiteral("%1-%2").arg(idCategoria.toInt(), 3, 10, QLatin1Char('0')).arg(descricao.toString());
}

QVariant categoriaDoCorredor(const QString& corredor)
{
    bool ok = false;
    // "007-Higiene" gives 7. The "-" shown for no category is no number, so it goes back to NULL.
    const int id = corredor.left(3).trimmed().toInt(&ok);
    return ok ? QVariant(id) : QVariant(QMetaType(QMetaType::Int));
}

int aguardandoLiberacao(const QString& modelo)
{
    CentralDb db = dbProdutos();
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM produtos WHERE ") + QLatin1String(kAguardando), {modelo}).toInt();
}

bool liberaCadastro(const QString& codigo)
{
    const QVariant chave = digitsOrNull(codigo.trimmed());
    if (chave.isNull())
        return false;
    CentralDb db = dbProdutos();
    // Call this before proximoNaoLiberado: until the flag is 1, the same product can be returned
    // as the next one.
    db.execute(QStringLiteral("UPDATE produtos SET cadastroLiberado = 1 WHERE codigo = ?"), {chave});
    return true;
}

QString proximoNaoLiberado(const QString& modelo)
{
    CentralDb db = dbProdutos();
    // There is no ORDER BY, so which waiting product comes back is up to the database.
    return db.scalar(QStringLiteral("SELECT codigo FROM produtos WHERE ") + QLatin1String(kAguardando) + " LIMIT 1", {modelo})
        .toString();
}

QVariant produtoPorChave(SqlSession& db, const QString& chave, QString* motivo)
{
    // Two rows are enough to tell a single match from an ambiguous one. A key that is no number
    // makes the `codigo` test NULL and matches by barcode alone; a product whose barcode equals
    // its own code is still one row.
    QSqlQuery q = db.query(QStringLiteral("SELECT codigo FROM produtos WHERE cod_alt = ? OR codigo = ? LIMIT 2"),
                           {chave, digitsOrNull(chave)});
    // An empty key is refused even if the query found a row, since it could match a product with
    // an empty barcode.
    if (chave.isEmpty() || !q.next()) {
        *motivo = QStringLiteral("Produto não encontrado: %1").arg(chave);
        return {};
    }
    const QVariant codigo = q.value(0);
    if (q.next()) {
        *motivo = QStringLiteral("%1 é código de um produto e código de barras de outro: informe o outro código").arg(chave);
        // Both refusals return an invalid QVariant, which callers test with isValid.
        return {};
    }
    return codigo;
}

QString textoAguardando(int quantidade)
{
    return QStringLiteral("Fornecedor possui %1 produtos aguardando liberação").arg(quantidade);
}

QString alteracaoNaoGravada(const DbError& e, const QString& conferir)
{
    // mayHaveRun separates a lost answer from a refusal; `conferir` appears only in the first
    // text, as a refused change leaves nothing to look up.
    if (e.mayHaveRun())
        return QStringLiteral("O servidor central não respondeu a tempo: a alteração pode ter sido gravada. %1 (%2)")
            .arg(conferir, e.text());
    return QStringLiteral("Nada foi gravado: o banco de dados recusou a alteração (%1)").arg(e.text());
}

} // namespace faunora
