#include "clinic/ClinicDocuments.h"

#include "clinic/ClinicFiles.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"

#include <QSqlQuery>

#include <algorithm>

namespace faunora {

namespace {
QString today() { return Hoje().toString(Qt::ISODate); }
QString timeNow() { return Agora().time().toString(QStringLiteral("HH:mm:ss")); }

// RTF is 7-bit text; the columns hold it as text, each byte a Latin-1 character, so that any stored
// byte comes back unchanged. The text goes in and out as the UTF-8 bytes the file holds (read cast to
// bytes, bound as bytes and cast to text by the statement), which for 7-bit text are the document's
// own bytes: a document of many photos is neither copied as UTF-16 (twice its size) nor converted,
// and the column keeps the same text as before, byte for byte. (The program makes its files in
// SQLite's UTF-8.)
bool sevenBit(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}
// The document of a column read as kMemoBytes.
const QString kMemoBytes = QStringLiteral("CAST(MEMO AS BLOB)");
QByteArray document(const QVariant& memo)
{
    const QByteArray utf8 = memo.toByteArray();
    return sevenBit(utf8) ? utf8 : QString::fromUtf8(utf8).toLatin1();
}
// What a document is bound as, to a placeholder written kMemoText.
const QString kMemoText = QStringLiteral("CAST(? AS TEXT)");
QByteArray stored(const QByteArray& rtf) { return sevenBit(rtf) ? rtf : QString::fromLatin1(rtf).toUtf8(); }
} // namespace

QByteArray examDocument(int pet, const QByteArray& empty)
{
    LocalDb db(kClinicHistory);
    const QVariant memo =
        db.scalar(QStringLiteral("SELECT %1 FROM EXAMES WHERE PET_CODIGO = ? ORDER BY rowid LIMIT 1").arg(kMemoBytes), {pet});
    if (memo.isValid())
        return document(memo);
    db.execute(QStringLiteral("INSERT INTO EXAMES (PET_CODIGO, MEMO) VALUES (?, %1)").arg(kMemoText), {pet, stored(empty)});
    return empty;
}

void saveExamDocument(int pet, const QByteArray& rtf)
{
    LocalDb db(kClinicHistory);
    Transaction t(db);
    const QVariant row = db.scalar(QStringLiteral("SELECT ID FROM EXAMES WHERE PET_CODIGO = ? ORDER BY rowid LIMIT 1"), {pet});
    if (row.isValid())
        db.execute(QStringLiteral("UPDATE EXAMES SET MEMO = %1 WHERE ID = ?").arg(kMemoText), {stored(rtf), row});
    else
        db.execute(QStringLiteral("INSERT INTO EXAMES (PET_CODIGO, MEMO) VALUES (?, %1)").arg(kMemoText), {pet, stored(rtf)});
    t.commit();
}

std::optional<PhotoReport> findPhotoReport(int pet, qint64 key, const QString& title)
{
    LocalDb db(kClinicHistory);
    // The row first, then its text by its key: the report is read once, never copied into the sort
    // of its pet's rows.
    QVariant row = db.scalar(QStringLiteral("SELECT ID FROM FOTOGRAFICO WHERE PET_CODIGO = ? AND ID = ?"), {pet, key});
    if (!row.isValid())
        row = db.scalar(QStringLiteral("SELECT ID FROM FOTOGRAFICO WHERE PET_CODIGO = ? AND TITULO = ? ORDER BY rowid LIMIT 1"),
                        {pet, title});
    if (!row.isValid())
        return std::nullopt;
    QSqlQuery q = db.query(QStringLiteral("SELECT ID, TITULO, %1 FROM FOTOGRAFICO WHERE ID = ?").arg(kMemoBytes), {row});
    if (!q.next())
        return std::nullopt;
    return PhotoReport{q.value(0).toLongLong(), q.value(1).toString(), document(q.value(2))};
}

qint64 addPhotoReport(int pet, const QString& title, const QByteArray& rtf)
{
    LocalDb db(kClinicHistory);
    return db
        .lastInsertId(QStringLiteral("INSERT INTO FOTOGRAFICO (PET_CODIGO, TITULO, MEMO, DATA_CRIACAO, DATA_MODIFICACAO, "
                                     "HORA_MODIFICACAO) VALUES (?, ?, %1, ?, ?, ?)")
                          .arg(kMemoText),
                      {pet, title, stored(rtf), today(), today(), timeNow()})
        .toLongLong();
}

bool savePhotoReport(qint64 key, const QByteArray& rtf)
{
    LocalDb db(kClinicHistory);
    return db.execute(
               QStringLiteral("UPDATE FOTOGRAFICO SET MEMO = %1, DATA_MODIFICACAO = ?, HORA_MODIFICACAO = ? WHERE ID = ?").arg(kMemoText),
               {stored(rtf), today(), timeNow(), key})
        > 0;
}

void addPrescription(const Prescription& p)
{
    LocalDb db(kClinicHistory);
    db.execute(QStringLiteral("INSERT INTO RECEITAS (PET_CODIGO, PET_NOME, PET_RACA, PET_PESO, CL_NOME, DATA, HORA, MEMO, "
                              "VETERINARIO, CRMV) VALUES (?, ?, ?, ?, ?, ?, ?, %1, ?, ?)")
                   .arg(kMemoText),
               {p.pet, p.petName, p.breed, p.weight ? QVariant(*p.weight) : QVariant(), p.owner, today(), timeNow(),
                stored(p.rtf), p.veterinarian, p.crmv});
}

} // namespace faunora
