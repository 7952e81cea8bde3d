/*
 * Turns a loosely typed quantity, product key and store key into a replacement of pending rows in
 * pedidos. The quantity is checked before a connection is taken; the two keys are then looked up,
 * and the rows are deleted and written with the values found there, not with what the user typed.
 * The transaction opens after every check that can refuse the input. Callers face two kinds of
 * refusal: false for a quantity, which the user has already been told about, and an exception for
 * a store or product.
 */
#include "core/routines/ManualRequestLine.h"

#include "core/routines/DecimalText.h"
#include "core/ProcessContext.h"
#include "core/screens/RefusedInput.h"
#include "platform/MsgBox.h"
#include "platform/VbFormat.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>
#include <optional>

namespace faunora {

namespace {

// Bounds both signs and both input kinds; anything up to it also fits a signed 32-bit integer.
constexpr qint64 kMaiorQuantidade = 999999999;

// The store as its table writes it: nomeLive selects the rows to delete and fills their loja
// column, numLoja fills codigoloja.
struct Loja {
    QString nomeLive;
    QString numLoja;
};

// Texts copied into the request row, where config1, config2 and config3 become departamento, grupo
// and modelo.
struct Produto {
    QString codigo, codAlt, descr, config1, config2, config3, peso;
};

// A number typed with a comma or a point is refused: requests are whole units.
std::optional<qint64> quantidadeInteira(const QVariant& valor)
{
    // Numeric values are judged by value and texts by spelling: the double 5.0 gives 5, while the
    // text "5.0" is refused.
    qint64 n = 0;
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float) {
        const double d = valor.toDouble();
        // These tests must come before the cast, because converting a NaN or an out-of-range
        // double to an integer is undefined.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > kMaiorQuantidade)
            return std::nullopt;
        n = qint64(d);
    } else {
        // Twelve digits at most keep toLongLong from overflowing; "1000000000" passes here and is
        // refused by the limit below. An empty text has no digit and is refused too.
        static const QRegularExpression inteiro(QStringLiteral("^[+-]?\\d{1,12}$"));
        const QString texto = valor.toString().trimmed();
        if (!inteiro.match(texto).hasMatch())
            return std::nullopt;
        n = texto.toLongLong();
        if (std::llabs(n) > kMaiorQuantidade)
            return std::nullopt;
    }
    return n;
}

Loja achaLoja(CentralDb& db, const QString& loja)
{
    if (loja.isEmpty())
        throw RefusedInput(QStringLiteral("Loja não informada."));
    // The key is tried as number and as name at once; if it matches several stores, the lowest
    // idloja wins, so the answer stays the same from call to call.
    QSqlQuery q = db.query(QStringLiteral("SELECT nomeLive, numLoja FROM nomeLoja WHERE numLoja = ? OR nomeLive = ?"
                                          " ORDER BY idloja LIMIT 1"),
                           {digitsOrNull(loja), loja});
    if (!q.next())
        throw RefusedInput(QStringLiteral("Loja não encontrada: %1").arg(loja));
    return {q.value(0).toString(), q.value(1).toString()};
}

Produto achaProduto(CentralDb& db, const QString& produto)
{
    if (produto.isEmpty()) // an empty key would match a product without a barcode
        throw RefusedInput(QStringLiteral("Produto não informado."));
    // Two products may share a barcode, or one's barcode may equal another's code; the lowest
    // codigo is then taken.
    QSqlQuery q = db.query(QStringLiteral("SELECT codigo, cod_alt, descr, config1, config2, config3, peso FROM produtos"
                                          " WHERE codigo = ? OR cod_alt = ? ORDER BY codigo LIMIT 1"),
                           {digitsOrNull(produto), produto});
    if (!q.next())
        throw RefusedInput(QStringLiteral("Produto não encontrado: %1").arg(produto));
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toString(), q.value(5).toString(), sqlNumber(q.value(6).toDouble())};
}

} // namespace

bool GravaPedidoManual(const QVariant& quantidade, const QVariant& produto, const QVariant& loja)
{
    const auto qtd = quantidadeInteira(quantidade);
    if (!qtd) {
        MsgBox(QStringLiteral("Quantidade inválida: \"%1\". Informe um número inteiro de unidades.")
                   .arg(quantidade.toString()),
               vbOKOnly + vbExclamation, QStringLiteral("Pedido Manual"));
        return false;
    }

    CentralDb db = dbProdutos();
    const Loja l = achaLoja(db, loja.toString().trimmed());
    const Produto p = achaProduto(db, produto.toString().trimmed());

    Transaction t(db);
    // Matches every status containing PENDENTE, including the '1-PENDENTE' written below, so a
    // repeated call replaces its own row: 12 pending and a new quantity of 5 leave 5, not 17.
    db.execute(QStringLiteral("DELETE FROM pedidos WHERE codigo = ? AND status LIKE '%PENDENTE%' AND loja = ?"),
               {p.codigo, l.nomeLive});
    if (*qtd > 0) {
        db.execute(QStringLiteral("INSERT INTO pedidos (quantidade, produto, peso, codigo, codigobarra, departamento,"
                                  " grupo, modelo, status, usuario, loja, codigoloja, urgente)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, '1-PENDENTE', 'MANUAL_VIA_CENTRAL', ?, ?, '')"),
                   {*qtd, p.descr, p.peso, p.codigo, p.codAlt, p.config1, p.config2, p.config3, l.nomeLive,
                    l.numLoja});
    }
    // Needed for a quantity of 0 or less as well, where the delete is the whole change.
    t.commit();
    return true;
}

} // namespace faunora
