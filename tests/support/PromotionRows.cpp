#include "support/PromotionRows.h"

#include "platform/CentralDb.h"
#include "support/TestDatabase.h"

namespace faunora::test {

int insertPromotion(const PromotionRow& row)
{
    // A text left out goes in as the table's empty text, not as NULL.
    CentralDb db(testCnStringProdutos());
    const QVariant id = db.lastInsertId(
        QStringLiteral("INSERT INTO promocoes (CodigoProduto, DescricaoProduto, Tipo, ARG1, ARG2, ARG3, DataInicio,"
                       " DataFinal, Exibe, loja, Cartaz)"
                       " VALUES (?, COALESCE(?, ''), ?, ?, ?, ?, ?, ?, ?, COALESCE(?, ''), ?)"),
        {row.codigo, row.descr, row.tipo, row.arg1, row.arg2, row.arg3, row.inicio, row.fim, row.exibe, row.loja,
         row.cartaz});
    return id.toInt();
}

} // namespace faunora::test
