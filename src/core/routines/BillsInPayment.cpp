#include "core/routines/BillsInPayment.h"

#include "platform/DbError.h"
#include "platform/LiveRun.h"
#include "platform/LocalDb.h"
#include "platform/MsgBox.h"

#include <QFileInfo>

namespace faunora {

namespace {

const QString kLivro = QStringLiteral("HISTORICO_CLINICO");

// The marks live beside the ledger, in the program folder every computer of the store shares.
QString pastaDoLivro() { return QFileInfo(LocalDb::pathOf(kLivro)).absolutePath(); }

} // namespace

QString marcaDoRecebimento() { return liveRunMark(pastaDoLivro()); }

int devolveCobrancasDeExecucoesEncerradas(SqlSession& ledger)
{
    try {
        const QString pasta = pastaDoLivro();
        QVariantList encerradas;
        for (const QString& marca : ledger.column(QStringLiteral("SELECT DISTINCT VAC_RECEBENDO FROM VACINAS "
                                                                 "WHERE VAC_RECEBENDO > '' AND VAC_PAGO = 1")))
            if (runHasEnded(pasta, marca))
                encerradas << marca;
        if (encerradas.isEmpty())
            return 0;
        return ledger.execute(QStringLiteral("UPDATE VACINAS SET VAC_PAGO = 0, VAC_RECEBENDO = NULL "
                                             "WHERE VAC_PAGO = 1 AND VAC_RECEBENDO IN (%1)")
                                  .arg(placeholders(encerradas.size())),
                              encerradas);
    } catch (const DbError& e) {
        writeRunLog(QStringLiteral("[Erro] cobranças tomadas para pagamento por execuções encerradas não puderam ser "
                                   "devolvidas: %1").arg(QString::fromUtf8(e.what())));
        return 0;
    }
}

} // namespace faunora
