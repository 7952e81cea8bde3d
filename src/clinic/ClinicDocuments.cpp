#include "clinic/ClinicDocuments.h"

#include "clinic/ClinicFiles.h"
#include "platform/Clock.h"
#include "platform/LocalDb.h"

#include <QCryptographicHash>
#include <QSqlQuery>

#include <algorithm>
#include <future>
#include <vector>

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
// What a document's column is read as: its type and its bytes (the UTF-8 the file holds, for 7-bit RTF
// the document's own bytes).
const QString kMemoAsStored = QStringLiteral("typeof(MEMO), CAST(MEMO AS BLOB)");
QByteArray document(const QByteArray& utf8) { return sevenBit(utf8) ? utf8 : QString::fromUtf8(utf8).toLatin1(); }
// What a document is bound as, to a placeholder written kMemoText.
const QString kMemoText = QStringLiteral("CAST(? AS TEXT)");
QByteArray stored(const QByteArray& rtf) { return sevenBit(rtf) ? rtf : QString::fromLatin1(rtf).toUtf8(); }

// The digest of a document's column as the file holds it: its type, then its bytes, so that a text
// that reads back alike through another encoding still counts as what it is. A screen keeps this
// (twenty bytes) rather than a second copy of a document that may hold hundreds of megabytes. The
// bytes are digested in pieces side by side, each piece's SHA-1 then digested in order: a save takes
// it while it holds the file's write lock, and a report of hundreds of megabytes takes a fraction of
// the time of one pass.
QByteArray digestAsStored(const QVariant& type, const QByteArray& bytes)
{
    constexpr qsizetype kPiece = qsizetype(32) << 20;
    std::vector<std::future<QByteArray>> pieces;
    for (qsizetype at = 0; at < bytes.size(); at += kPiece) {
        const QByteArrayView piece = QByteArrayView(bytes).sliced(at, std::min(kPiece, bytes.size() - at));
        pieces.push_back(std::async(std::launch::async, [piece] { return QCryptographicHash::hash(piece, QCryptographicHash::Sha1); }));
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(type.toByteArray());
    hash.addData(QByteArrayView(":"));
    for (std::future<QByteArray>& piece : pieces)
        hash.addData(piece.get());
    return hash.result();
}
// What a write leaves in the row for the bytes it bound: text with those bytes, since a cast to text
// keeps them in the program's files (SQLite's UTF-8). Taken on a thread of its own while the write
// goes on, so that a large document's save does not wait for its digest too.
std::future<QByteArray> digestOfWritten(const QByteArray& bound)
{
    return std::async(std::launch::async, [bound] { return digestAsStored(QStringLiteral("text"), bound); });
}

// The document of a row read with kMemoAsStored, its type at column `at`.
StoredDocument storedDocumentAt(const QSqlQuery& q, int at)
{
    const QByteArray bytes = q.value(at + 1).toByteArray();
    return {document(bytes), digestAsStored(q.value(at), bytes)};
}

// Writes `rtf` as the document of the row of `table` that `where` finds (and `alsoSet`, further
// columns with `alsoValues`), only while the row still holds what `inFile` names: the row is found,
// read and written under the file's write lock, so nothing another computer saved since the screen
// read the row is written over, whoever comes first. The row's key may name another row by now (a
// file gives a deleted newest row's key to the next row made): such a row holds other bytes, and is
// left alone too.
DocumentSave writeWhileInFile(const QString& table, const QString& where, const QVariantList& whereValues,
                              QByteArray& inFile, const QByteArray& rtf, const QString& alsoSet = QString(),
                              const QVariantList& alsoValues = {})
{
    const QByteArray bound = stored(rtf);
    std::future<QByteArray> written = digestOfWritten(bound);
    LocalDb db(kClinicHistory);
    WriteLockedTransaction t(db);
    QVariant row;
    {
        // The stored copy is let go before the write.
        QSqlQuery q = db.query(QStringLiteral("SELECT ID, %1 FROM %2 WHERE %3").arg(kMemoAsStored, table, where), whereValues);
        if (!q.next())
            return DocumentSave::Gone;
        if (digestAsStored(q.value(1), q.value(2).toByteArray()) != inFile)
            return DocumentSave::Changed;
        row = q.value(0);
    }
    db.execute(QStringLiteral("UPDATE %1 SET MEMO = %2%3 WHERE ID = ?").arg(table, kMemoText, alsoSet),
               QVariantList{bound} + alsoValues + QVariantList{row});
    t.commit();
    inFile = written.get();
    return DocumentSave::Saved;
}
} // namespace

QString documentNotSavedText(DocumentSave outcome, const QString& document)
{
    const bool gone = outcome == DocumentSave::Gone;
    return document
           + (gone ? QStringLiteral(" não existe mais: foi excluído em outro computador.")
                   : QStringLiteral(" acabou de ser alterado ou excluído em outro computador."))
           + QStringLiteral(" Nada foi gravado.\nO seu texto continua na tela: copie o que quiser guardar")
           + (gone ? QStringLiteral(" e feche sem salvar.")
                   : QStringLiteral(", feche sem salvar e abra-o de novo para ver o que foi gravado."));
}

StoredDocument examDocument(int pet, const QByteArray& empty)
{
    LocalDb db(kClinicHistory);
    const QString read = QStringLiteral("SELECT %1 FROM EXAMES WHERE PET_CODIGO = ? ORDER BY rowid LIMIT 1").arg(kMemoAsStored);
    QSqlQuery q = db.query(read, {pet});
    if (q.next())
        return storedDocumentAt(q, 0);
    // The pet's row made by one statement, so two computers opening its exams at once make one.
    db.execute(QStringLiteral("INSERT INTO EXAMES (PET_CODIGO, MEMO) SELECT ?, %1 "
                              "WHERE NOT EXISTS (SELECT 1 FROM EXAMES WHERE PET_CODIGO = ?)")
                   .arg(kMemoText),
               {pet, stored(empty), pet});
    q = db.query(read, {pet});
    // (A row deleted at once elsewhere: shown empty, and a save says it is gone.)
    return q.next() ? storedDocumentAt(q, 0) : StoredDocument{empty, QByteArray()};
}

DocumentSave saveExamDocument(int pet, QByteArray& inFile, const QByteArray& rtf)
{
    return writeWhileInFile(QStringLiteral("EXAMES"),
                            QStringLiteral("ID = (SELECT ID FROM EXAMES WHERE PET_CODIGO = ? ORDER BY rowid LIMIT 1)"), {pet},
                            inFile, rtf);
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
    QSqlQuery q = db.query(QStringLiteral("SELECT ID, TITULO, %1 FROM FOTOGRAFICO WHERE ID = ?").arg(kMemoAsStored), {row});
    if (!q.next())
        return std::nullopt;
    StoredDocument report = storedDocumentAt(q, 2);
    return PhotoReport{q.value(0).toLongLong(), q.value(1).toString(), std::move(report.rtf), std::move(report.inFile)};
}

qint64 addPhotoReport(int pet, const QString& title, const QByteArray& rtf, QByteArray& inFile)
{
    LocalDb db(kClinicHistory);
    const QByteArray bound = stored(rtf);
    std::future<QByteArray> written = digestOfWritten(bound);
    const qint64 key =
        db.lastInsertId(QStringLiteral("INSERT INTO FOTOGRAFICO (PET_CODIGO, TITULO, MEMO, DATA_CRIACAO, DATA_MODIFICACAO, "
                                       "HORA_MODIFICACAO) VALUES (?, ?, %1, ?, ?, ?)")
                            .arg(kMemoText),
                        {pet, title, bound, today(), today(), timeNow()})
            .toLongLong();
    inFile = written.get();
    return key;
}

DocumentSave savePhotoReport(int pet, qint64 key, QByteArray& inFile, const QByteArray& rtf)
{
    return writeWhileInFile(QStringLiteral("FOTOGRAFICO"), QStringLiteral("ID = ? AND PET_CODIGO = ?"), {key, pet}, inFile, rtf,
                            QStringLiteral(", DATA_MODIFICACAO = ?, HORA_MODIFICACAO = ?"), {today(), timeNow()});
}

namespace {
QVariant weightOf(const Prescription& p) { return p.weight ? QVariant(*p.weight) : QVariant(); }
} // namespace

IssuedPrescription addPrescription(const Prescription& p)
{
    LocalDb db(kClinicHistory);
    const QByteArray bound = stored(p.rtf);
    std::future<QByteArray> written = digestOfWritten(bound);
    const qint64 key =
        db.lastInsertId(QStringLiteral("INSERT INTO RECEITAS (PET_CODIGO, PET_NOME, PET_RACA, PET_PESO, CL_NOME, DATA, HORA, "
                                       "MEMO, VETERINARIO, CRMV) VALUES (?, ?, ?, ?, ?, ?, ?, %1, ?, ?)")
                            .arg(kMemoText),
                        {p.pet, p.petName, p.breed, weightOf(p), p.owner, today(), timeNow(), bound, p.veterinarian, p.crmv})
            .toLongLong();
    return {key, written.get(), p};
}

DocumentSave savePrescription(IssuedPrescription& issued, const Prescription& p)
{
    const DocumentSave saved = writeWhileInFile(
        QStringLiteral("RECEITAS"), QStringLiteral("ID = ? AND PET_CODIGO = ?"), {issued.key, issued.stored.pet}, issued.inFile,
        p.rtf, QStringLiteral(", PET_CODIGO = ?, PET_NOME = ?, PET_RACA = ?, PET_PESO = ?, CL_NOME = ?, VETERINARIO = ?, CRMV = ?"),
        {p.pet, p.petName, p.breed, weightOf(p), p.owner, p.veterinarian, p.crmv});
    if (saved == DocumentSave::Saved)
        issued.stored = p;
    return saved;
}

} // namespace faunora
