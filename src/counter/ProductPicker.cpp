/*
 * Finds products for a picker grid and turns a chosen grid row into the cells of a target line.
 * Both functions rely on one cell order: makePickerLine takes the code from cell 0, the
 * description from 1 and the price text from 3, where searchPickerProducts puts them.
 */
#include "counter/ProductPicker.h"

#include "core/ProcessContext.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

QVector<QStringList> searchPickerProducts(const QString& start)
{
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT codigo, descr, preco, cod_alt, config1, config2, config3 FROM produtos"
                                          " WHERE inativo = 0 AND unidade <> 'IN' AND descr LIKE ? ORDER BY descr"),
                           {likeStartsWith(start)});
    QVector<QStringList> rows;
    while (q.next()) {
        // The cells leave the SELECT's order: cod_alt goes ahead of the price, and config3 ahead
        // of config1 and config2.
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(3).toString(),
                            Format(q.value(2).toDouble(), QStringLiteral("0.00")), q.value(6).toString(),
                            q.value(4).toString(), q.value(5).toString()};
    }
    return rows;
}

bool makePickerLine(const QStringList& product, const QString& quantity, int item, QStringList* line,
                    double* lineTotal)
{
    // Quantity "2" at price "3,50" makes a line total of 7. Both outputs stay untouched on
    // failure.
    double qtd = 0, preco = 0;
    if (product.size() < 4 || !parseNumberBR(quantity, &qtd) || !parseNumberBR(product.at(3), &preco))
        return false;
    *lineTotal = qtd * preco;
    *line = QStringList{product.at(0), quantity, product.at(1), product.at(3), CStr(*lineTotal),
                        QString::number(item), QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("APAGAR")};
    return true;
}

} // namespace faunora
