#include "clinic/ClinicDocuments.h"

#include "clinic/ClinicFiles.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"

#include <QSqlQuery>

namespace faunora {

namespace {
QString today() { return Hoje().toString(Qt::ISODate); }
QString timeNow() { return Agora().time().toString(QStringLiteral("HH:mm:ss")); }
// RTF is 7-bit text; the columns hold it as Latin-1 so that any stored byte comes back unchanged.
QString stored(const QByteArray& rtf) { return QString::fromLatin1(rtf); }
} // namespace

QByteArray examDocument(int pet, const QByteArray& empty)
{
    LocalDb db(kClinicHistory);
    const QVariant memo = db.scalar(QStringLiteral("SELECT MEMO FROM EXAMES WHERE PET_CODIGO = ? ORDER BY rowid LIMIT 1"), {pet});
    if (memo.isValid())
        return memo.toString().toLatin1();
    db.execute(QStringLiteral("INSERT INTO EXAMES (PET_CODIGO, MEMO) VALUES (?, ?)"), {pet, stored(empty)});
    return empty;
}

void saveExamDocument(int pet, const QByteArray& rtf)
{
    LocalDb db(kClinicHistory);
    Transaction t(db);
    const QVariant row = db.scalar(QStringLiteral("SELECT ID FROM EXAMES WHERE PET_CODIGO = ? ORDER BY rowid LIMIT 1"), {pet});
    if (row.isValid())
        db.execute(QStringLiteral("UPDATE EXAMES SET MEMO = ? WHERE ID = ?"), {stored(rtf), row});
    else
        db.execute(QStringLiteral("INSERT INTO EXAMES (PET_CODIGO, MEMO) VALUES (?, ?)"), {pet, stored(rtf)});
    t.commit();
}

std::optional<PhotoReport> findPhotoReport(int pet, qint64 key, const QString& title)
{
    auto report = [](QSqlQuery q) -> std::optional<PhotoReport> {
        if (!q.next())
            return std::nullopt;
        return PhotoReport{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString().toLatin1()};
    };
    LocalDb db(kClinicHistory);
    if (auto byKey = report(db.query(QStringLiteral("SELECT ID, TITULO, MEMO FROM FOTOGRAFICO WHERE PET_CODIGO = ? AND ID = ?"),
                                     {pet, key})))
        return byKey;
    return report(db.query(QStringLiteral("SELECT ID, TITULO, MEMO FROM FOTOGRAFICO WHERE PET_CODIGO = ? AND TITULO = ? "
                                          "ORDER BY rowid LIMIT 1"),
                           {pet, title}));
}

qint64 addPhotoReport(int pet, const QString& title, const QByteArray& rtf)
{
    LocalDb db(kClinicHistory);
    return db
        .lastInsertId(QStringLiteral("INSERT INTO FOTOGRAFICO (PET_CODIGO, TITULO, MEMO, DATA_CRIACAO, DATA_MODIFICACAO, "
                                     "HORA_MODIFICACAO) VALUES (?, ?, ?, ?, ?, ?)"),
                      {pet, title, stored(rtf), today(), today(), timeNow()})
        .toLongLong();
}

bool savePhotoReport(qint64 key, const QByteArray& rtf)
{
    LocalDb db(kClinicHistory);
    return db.execute(QStringLiteral("UPDATE FOTOGRAFICO SET MEMO = ?, DATA_MODIFICACAO = ?, HORA_MODIFICACAO = ? WHERE ID = ?"),
                      {stored(rtf), today(), timeNow(), key})
        > 0;
}

void addPrescription(const Prescription& p)
{
    LocalDb db(kClinicHistory);
    db.execute(QStringLiteral("INSERT INTO RECEITAS (PET_CODIGO, PET_NOME, PET_RACA, PET_PESO, CL_NOME, DATA, HORA, MEMO, "
                              "VETERINARIO, CRMV) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {p.pet, p.petName, p.breed, p.weight ? QVariant(*p.weight) : QVariant(), p.owner, today(), timeNow(),
                stored(p.rtf), p.veterinarian, p.crmv});
}

} // namespace faunora
