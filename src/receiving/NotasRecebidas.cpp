/*
 * Reads the recorded supplier invoices with two parameterised queries, both matching the key
 * through likeContains. The item list takes two steps: find the newest `dataupdate` among the
 * matching rows, then sum the rows that carry exactly that stamp.
 */
#include "receiving/NotasRecebidas.h"

#include "core/ProcessContext.h"

#include <QDateTime>

namespace faunora {

int contaItensAprovados(const QString& chave)
{
    CentralDb db = dbProdutos();
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM nfeRecebida WHERE Chave LIKE ? AND status LIKE '%APROVADA%'"),
                     {likeContains(chave)})
        .toInt();
}

QList<ItemRecebido> itensDaUltimaGravacao(const QString& chave)
{
    CentralDb db = dbProdutos();
    const QString contem = likeContains(chave);
    const QVariant ultima = db.scalar(QStringLiteral("SELECT MAX(dataupdate) FROM nfeRecebida WHERE Chave LIKE ?"), {contem});
    QList<ItemRecebido> itens;
    // MAX over no rows still returns one row holding NULL, so this test is what tells that nothing
    // was recorded.
    if (ultima.isNull())
        return itens;
    // Two rows of one barcode with quantities 2 and 3 come back as one item of 5; MIN settles on
    // one description for the group.
    QSqlQuery q = db.query(QStringLiteral("SELECT eanLive, SUM(qtdNota), MIN(descricaoNota) FROM nfeRecebida"
                                          " WHERE Chave LIKE ? AND dataupdate = ? GROUP BY eanLive"),
                           {contem, ultima});
    while (q.next())
        itens << ItemRecebido{q.value(0).toString(), q.value(1).toDouble(), q.value(2).toString()};
    return itens;
}

} // namespace faunora
