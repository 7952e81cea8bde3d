#include "batch/CuponsDuplicados.h"

#include "core/ProcessContext.h"
#include "platform/ChunkedStatements.h"

namespace faunora {

namespace {

constexpr qsizetype kCuponsPorInstrucao = 1000;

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
    QList<QVariantList> valores;
    for (const QString& id : ids)
        valores << QVariantList{id.toLongLong()};
    CentralDb db = dbClientes();
    Transaction transacao(db);
    // A connector that sent days again leaves more copies than one statement can name.
    inChunks(valores, kCuponsPorInstrucao, [&db](qsizetype n, const QVariantList& lote) {
        for (const char* tabela : kTabelasDoCupom)
            db.execute(QStringLiteral("DELETE FROM %1 WHERE idcupomFiscal IN (%2)").arg(QLatin1String(tabela), placeholders(n)),
                       lote);
    });
    transacao.commit();
}

} // namespace faunora
