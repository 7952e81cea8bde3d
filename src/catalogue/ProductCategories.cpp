/*
 * Lists the active categories and reads, adds and removes a product's links to them. The screen's
 * list lines are the only link between reading and removing: categoriasDoProduto writes the code
 * before " - " and categoriaDaLinha takes it back out for removeCategoria, so both must keep the
 * same separator.
 */
#include "catalogue/ProductCategories.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"

#include <QSqlQuery>

namespace faunora {

QList<CategoriaLoja> categoriasAtivas()
{
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT CODIGO, codigoPai, Descr FROM categorias WHERE ativo = 1 ORDER BY CODIGO"));
    QList<CategoriaLoja> lista;
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1), q.value(2).toString()});
    return lista;
}

QStringList categoriasDoProduto(const QVariant& codigoProduto)
{
    QStringList linhas;
    if (codigoProduto.isNull())
        return linhas;
    CentralDb db = dbProdutos();
    // The LEFT JOIN keeps a link whose category no longer exists; it shows as "12 - " and its code
    // can still be read back and removed.
    QSqlQuery q = db.query(QStringLiteral("SELECT pc.CODIGO_CATEGORIA, c.Descr FROM produtosCategorias pc"
                                          " LEFT JOIN categorias c ON c.CODIGO = pc.CODIGO_CATEGORIA"
                                          " WHERE pc.CODIGO_PRODUTO = ?"),
                           {codigoProduto});
    while (q.next())
        linhas << q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString();
    return linhas;
}

void associaCategoria(const QVariant& codigoProduto, int codigoCategoria)
{
    CentralDb db = dbProdutos();
    // IGNORE skips the row only when a unique key refuses it, so one row per pair rests on such a
    // key in the table.
    db.execute(QStringLiteral("INSERT IGNORE INTO produtosCategorias (CODIGO, CODIGO_PRODUTO, CODIGO_CATEGORIA)"
                              " VALUES (NULL, ?, ?)"),
               {codigoProduto, codigoCategoria});
}

void removeCategoria(const QVariant& codigoProduto, const QVariant& codigoCategoria)
{
    CentralDb db = dbProdutos();
    db.execute(QStringLiteral("DELETE FROM produtosCategorias WHERE CODIGO_PRODUTO = ? AND CODIGO_CATEGORIA = ?"),
               {codigoProduto, codigoCategoria});
}

QVariant categoriaDaLinha(const QString& linha)
{
    // Only the part before the first separator counts: "12 - Higiene - Banho" gives 12. A line
    // without the separator is taken whole.
    return digitsOrNull(linha.section(QStringLiteral(" - "), 0, 0).trimmed());
}

} // namespace faunora
