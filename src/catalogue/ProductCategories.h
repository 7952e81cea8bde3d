#pragma once
// The online-shop categories (kept outside the system in `categorias`) and a product's links to them
// (`produtosCategorias`, one row per pair).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace faunora {

struct CategoriaLoja {
    int codigo = 0;
    QVariant pai;   // NULL for a top-level category
    QString descr;
};

// The active categories in code order.
QList<CategoriaLoja> categoriasAtivas();
// The product's links as the list shows them: category code, " - ", its name (empty when missing).
QStringList categoriasDoProduto(const QVariant& codigoProduto);
// Links the category; a pair already linked is left as it is.
void associaCategoria(const QVariant& codigoProduto, int codigoCategoria);
void removeCategoria(const QVariant& codigoProduto, const QVariant& codigoCategoria);
// The category code at the start of a list line (up to " - "), or NULL.
QVariant categoriaDaLinha(const QString& linha);

} // namespace faunora
