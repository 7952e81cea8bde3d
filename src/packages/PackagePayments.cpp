#include "packages/PackagePayments.h"

#include "core/routines/GroomingPackages.h"
#include "packages/PackageVisits.h"
#include "platform/LocalDb.h"

#include <QSqlQuery>

namespace faunora {

namespace {

const QString kFaturas = QStringLiteral("HISTORICO_CLINICO");

struct FaturaEmAberto {
    qint64 codigo = 0;
    QString chave;
};

QList<FaturaEmAberto> faturasDePacoteVencidas(const QDate& hoje)
{
    LocalDb db(kFaturas);
    QSqlQuery q = db.query(QStringLiteral("SELECT CODIGO, VAC_FATURADO_USUARIO FROM VACINAS WHERE VAC_PAGO = 0 "
                                          "AND VAC_DATA < ? AND PET_CODIGO = -1 AND VAC_CODIGO = '9CV9' "
                                          "AND CLIENTE_NOME LIKE '\\_PACOTE - %' ESCAPE '\\' ORDER BY CODIGO"),
                           {hoje.toString(Qt::ISODate)});
    QList<FaturaEmAberto> faturas;
    while (q.next())
        faturas << FaturaEmAberto{q.value(0).toLongLong(), q.value(1).toString()};
    return faturas;
}

} // namespace

PagamentoDoPacote confirmaPagamentoDoPacote(const QString& chave)
{
    if (chaveDePacoteVazia(chave))
        return PagamentoDoPacote::SemFatura;
    const QVariant pago = LocalDb(kFaturas).scalar(
        QStringLiteral("SELECT VAC_PAGO FROM VACINAS WHERE VAC_FATURADO_USUARIO = ? ORDER BY CODIGO LIMIT 1"), {chave});
    if (!pago.isValid())
        return PagamentoDoPacote::SemFatura;
    if (pago.toInt() == 0)
        return PagamentoDoPacote::NaoPago;
    marcaVisitasDoPacotePagas(chave);
    return PagamentoDoPacote::Pago;
}

int LimpaPacotes(const QDate& hoje)
{
    const QList<FaturaEmAberto> faturas = faturasDePacoteVencidas(hoje);
    for (const FaturaEmAberto& f : faturas) {
        apagaVisitasDoPacote(f.chave);
        // Only while the row is still the package's bill: its key may meanwhile have gone to another charge.
        LocalDb(kFaturas).execute(
            QStringLiteral("UPDATE VACINAS SET VAC_OBS = ?, VAC_PAGO = 1 WHERE CODIGO = ? AND VAC_FATURADO_USUARIO = ?"),
            {QString::fromLatin1(kPacoteCancelado), f.codigo, f.chave});
    }
    return int(faturas.size());
}

} // namespace faunora
