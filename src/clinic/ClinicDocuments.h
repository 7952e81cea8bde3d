#pragma once
// The clinic's documents in HISTORICO_CLINICO: a pet's exam document, its photographic reports and
// its issued prescriptions, each stored whole as RTF.
//
// The store's computers share the file, and a screen keeps a document open for as long as staff
// write in it: a screen's save writes only while the row still holds what the screen read or last
// wrote there (`inFile`, the digest of the row's document as stored), else it writes nothing and
// says why (DocumentSave), so no one's saved work is written over unseen.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace faunora {

// How a screen's save of a stored document ended.
enum class DocumentSave {
    Saved,   // written; `inFile` now names what was written
    Changed, // the row holds another document now (saved, or deleted and made again, elsewhere): nothing written
    Gone,    // the row is no longer there: nothing written
};
// What staff are told of a save that was not made: `document` is how the message names it ("Este
// relatório"), and the clerk's text stays on the screen.
QString documentNotSavedText(DocumentSave outcome, const QString& document);

// A stored document as a screen reads it: its text, and the digest of what its row held (see above).
struct StoredDocument {
    QByteArray rtf;
    QByteArray inFile;
};

// The pet's exam document; a pet without one gets a row holding `empty` first.
StoredDocument examDocument(int pet, const QByteArray& empty);
// The pet's exam document written as `rtf`, while its row still holds `inFile`.
DocumentSave saveExamDocument(int pet, QByteArray& inFile, const QByteArray& rtf);

struct PhotoReport {
    qint64 key = 0;
    QString title;
    QByteArray rtf;
    QByteArray inFile;
};
// The report by its key when it is the pet's, else the pet's first report of that title.
std::optional<PhotoReport> findPhotoReport(int pet, qint64 key, const QString& title);
// A new report, made and changed now; returns its key, and what its row holds in `inFile`.
qint64 addPhotoReport(int pet, const QString& title, const QByteArray& rtf, QByteArray& inFile);
// The pet's report `key` written as `rtf`, changed now, while its row still holds `inFile`.
DocumentSave savePhotoReport(int pet, qint64 key, QByteArray& inFile, const QByteArray& rtf);

struct Prescription {
    int pet = 0;
    QString petName, breed, owner, veterinarian, crmv;
    std::optional<double> weight;
    QByteArray rtf;
    bool operator==(const Prescription&) const = default;
};
// An issued prescription as its screen stored it: its row, what the row holds (`inFile`) and what
// was stored there.
struct IssuedPrescription {
    qint64 key = 0;
    QByteArray inFile;
    Prescription stored;
};
// Stores an issued prescription, dated now.
IssuedPrescription addPrescription(const Prescription& prescription);
// The issued prescription's row written as `prescription` (its day and hour kept), while it still
// holds what its screen stored there.
DocumentSave savePrescription(IssuedPrescription& issued, const Prescription& prescription);

} // namespace faunora
