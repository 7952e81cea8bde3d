/*
 * Inserts an item's key, turning a duplicate into an empty answer, and moves the watermark row of
 * either pass forward.
 */
#include "promotions/ReceiptProgress.h"

#include "platform/DbError.h"
#include "platform/SqlSession.h"

namespace faunora {

std::optional<QVariant> insertOnce(SqlSession& db, const QString& insert, const QVariantList& values)
{
    try {
        return db.lastInsertId(insert, values);
    } catch (const DbError& e) {
        if (!e.duplicateKey())
            throw;
    }
    return std::nullopt;
}

void passReceipt(SqlSession& db, Watermark which, const QVariant& receipt)
{
    const QString table = which == Watermark::Campaigns ? QStringLiteral("campanhaAutomaticaConfig")
                                                        : QStringLiteral("fidelidadeConfig");
    // The first receipt inserts row 1; later ones update it through GREATEST, so with 500 stored a
    // receipt 480 leaves 500.
    db.execute(QStringLiteral("INSERT INTO %1 (idConfig, ultimoIdCupomFiscal) VALUES (1, ?) ON DUPLICATE KEY UPDATE"
                              " ultimoIdCupomFiscal = GREATEST(ultimoIdCupomFiscal, VALUES(ultimoIdCupomFiscal))")
                   .arg(table),
               {receipt});
}

} // namespace faunora
