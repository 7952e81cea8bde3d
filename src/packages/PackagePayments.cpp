#include "packages/PackagePayments.h"

#include "core/routines/BillsInPayment.h"
#include "core/routines/GroomingPackages.h"
#include "core/routines/RunMarks.h"
#include "packages/PackageVisits.h"
#include "platform/DbError.h"
#include "platform/LocalDb.h"

#include <QSqlQuery>

namespace faunora {

namespace {

const QString kFaturas = QStringLiteral("HISTORICO_CLINICO");

struct FaturaEmAberto {
    qint64 codigo = 0;
    QString chave;
};

QList<FaturaEmAberto> faturasDePacoteVencidas(SqlSession& db, const QDate& hoje)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT CODIGO, VAC_FATURADO_USUARIO FROM VACINAS WHERE VAC_PAGO = 0 "
                                          "AND VAC_DATA < ? AND PET_CODIGO = -1 AND VAC_CODIGO = '9CV9' "
                                          "AND CLIENTE_NOME LIKE '\\_PACOTE - %' ESCAPE '\\' ORDER BY CODIGO"),
                           {hoje.toString(Qt::ISODate)});
    QList<FaturaEmAberto> faturas;
    while (q.next())
        faturas << FaturaEmAberto{q.value(0).toLongLong(), q.value(1).toString()};
    return faturas;
}

const QString kEsquemaDaAgenda = QStringLiteral("agenda");

// The grooming book attached to a session of the ledger's file while this lives, so that a bill and
// its visits change in one transaction: SQLite commits the two files together or neither.
class AgendaAnexada {
public:
    explicit AgendaAnexada(SqlSession& db) : m_db(db)
    {
        const QString agenda = QStringLiteral("AGENDA_TOSA");
        LocalDb{agenda}; // made from its script when missing
        // One left by a detach that failed is used as it is.
        if (!m_db.scalar(QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = ?"), {kEsquemaDaAgenda}).isValid())
            m_db.execute(QStringLiteral("ATTACH DATABASE ? AS %1").arg(kEsquemaDaAgenda), {LocalDb::pathOf(agenda)});
    }
    ~AgendaAnexada()
    {
        try {
            m_db.execute(QStringLiteral("DETACH DATABASE %1").arg(kEsquemaDaAgenda));
        } catch (const DbError&) {
            // Still attached: the next clean-up on this connection uses it as it is.
        }
    }
    AgendaAnexada(const AgendaAnexada&) = delete;
    AgendaAnexada& operator=(const AgendaAnexada&) = delete;

private:
    SqlSession& m_db;
};

// A counter may claim the bill at any moment (VAC_PAGO = 1 while still 0) and take the money: the
// clean-up claims it first, in the same way, and deletes the visits only when its claim changed the
// row, in the same transaction (`db`: the ledger's session, with the grooming book attached). Only
// while the row is still the package's bill: its key may meanwhile have gone to another charge. False
// when the bill was paid or is gone.
bool cancelaPacote(SqlSession& db, const FaturaEmAberto& f)
{
    Transaction t(db);
    if (db.execute(QStringLiteral("UPDATE VACINAS SET VAC_OBS = ?, VAC_PAGO = 1 "
                                  "WHERE CODIGO = ? AND VAC_FATURADO_USUARIO = ? AND VAC_PAGO = 0"),
                   {QString::fromLatin1(kPacoteCancelado), f.codigo, f.chave})
        != 1)
        return false;
    apagaVisitasDoPacote(db, kEsquemaDaAgenda, f.chave);
    t.commit();
    return true;
}

// The marks of the runs whose package form may still hold a package of the book: a package on an open
// form is not the clean-up's, whatever its day.
QVariantList formulariosAbertos(SqlSession& db)
{
    QVariantList abertos;
    for (const QString& marca : db.column(QStringLiteral("SELECT DISTINCT PACOTE_ABERTO FROM %1.AGENDA "
                                                         "WHERE PACOTE = 'A' AND PACOTE_ABERTO > ''")
                                              .arg(kEsquemaDaAgenda)))
        if (!execucaoEncerrada(marca))
            abertos << marca;
    return abertos;
}

// The visits of packages whose bill never came (the run that sold them ended before the package
// closed): package visits (PACOTE "A") with a key, booked before `hoje`, whose key has no bill in the
// ledger and whose form is no longer open. A package booked today may still be on a form too, and a
// paid package's visits are "S".
int apagaPacotesSemFatura(SqlSession& db, const QDate& hoje)
{
    const QVariantList abertos = formulariosAbertos(db);
    const QString foraDosAbertos = abertos.isEmpty() ? QString()
                                                     : QStringLiteral(" AND IFNULL(PACOTE_ABERTO, '') NOT IN (%1)")
                                                           .arg(placeholders(int(abertos.size())));
    return db.execute(QStringLiteral("DELETE FROM %1.AGENDA WHERE PACOTE = 'A' AND TRIM(IFNULL(BUSCAR_ENDERECO, '')) <> '' "
                                     "AND DATA_MARCADO GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' AND DATA_MARCADO < ? "
                                     "AND NOT EXISTS (SELECT 1 FROM main.VACINAS WHERE VAC_FATURADO_USUARIO = AGENDA.BUSCAR_ENDERECO)")
                              .arg(kEsquemaDaAgenda)
                          + foraDosAbertos,
                      QVariantList{hoje.toString(Qt::ISODate)} + abertos);
}

} // namespace

PagamentoDoPacote confirmaPagamentoDoPacote(const QString& chave)
{
    if (chaveDePacoteVazia(chave))
        return PagamentoDoPacote::SemFatura;
    // A bill a counter is still taking (or one a run that ended took) has no money recorded yet.
    LocalDb faturas(kFaturas);
    const QVariant pago = faturas.scalar(
        QStringLiteral("SELECT %1 FROM VACINAS WHERE VAC_FATURADO_USUARIO = ? ORDER BY CODIGO LIMIT 1")
            .arg(condicaoCobrancaPaga(faturas)),
        {chave});
    if (!pago.isValid())
        return PagamentoDoPacote::SemFatura;
    if (pago.toInt() == 0)
        return PagamentoDoPacote::NaoPago;
    marcaVisitasDoPacotePagas(chave);
    return PagamentoDoPacote::Pago;
}

int LimpaPacotes(const QDate& hoje)
{
    LocalDb db(kFaturas);
    acertaCobrancasDeExecucoesEncerradas(db);
    const QList<FaturaEmAberto> faturas = faturasDePacoteVencidas(db, hoje);
    AgendaAnexada agenda(db);
    int canceladas = 0;
    for (const FaturaEmAberto& f : faturas)
        canceladas += cancelaPacote(db, f) ? 1 : 0;
    apagaPacotesSemFatura(db, hoje);
    return canceladas;
}

} // namespace faunora
