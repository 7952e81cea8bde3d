#include "batch/CuponsDuplicados.h"

#include "core/ProcessContext.h"

namespace faunora {

namespace {

// The tables that hold rows of a receipt, in the order they are emptied: the receipt itself last.
const char* const kTabelasDoCupom[] = {"cupomFiscalDesconto",        "cupomFiscalFormaPagamento",
                                       "cupomFiscalItens",           "cupomFiscalItensCancelados",
                                       "cupomFiscalItensDesconto",   "cupomFiscalTributo",
                                       "cupomFiscal"};

} // namespace

QStringList cuponsDuplicados(const QDateTime& desde)
{
    CentralDb db = dbClientes();
    return db.column(QStringLiteral("SELECT MAX(idcupomFiscal) FROM cupomFiscal"
                                    " WHERE DataHora > ? AND ChaveNFCe <> '' AND CodigoLoja IS NOT NULL"
                                    " GROUP BY DataHora, CodigoLoja, ChaveNFCe HAVING COUNT(*) > 1"),
                     {desde});
}

void removeCupons(const QStringList& ids)
{
    if (ids.isEmpty())
        return;
    QVariantList valores;
    for (const QString& id : ids)
        valores << id.toLongLong();
    CentralDb db = dbClientes();
    Transaction transacao(db);
    const QString lista = placeholders(valores.size());
    for (const char* tabela : kTabelasDoCupom)
        db.execute(QStringLiteral("DELETE FROM %1 WHERE idcupomFiscal IN (%2)").arg(QLatin1String(tabela), lista), valores);
    transacao.commit();
}

} // namespace faunora
