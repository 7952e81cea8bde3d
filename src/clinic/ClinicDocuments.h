#pragma once
// The clinic's documents in HISTORICO_CLINICO: a pet's exam document, its photographic reports and
// its issued prescriptions, each stored whole as RTF.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace faunora {

// The pet's exam document; a pet without one gets a row holding `empty` first.
QByteArray examDocument(int pet, const QByteArray& empty);
void saveExamDocument(int pet, const QByteArray& rtf);

struct PhotoReport {
    qint64 key = 0;
    QString title;
    QByteArray rtf;
};
// The report by its key when it is the pet's, else the pet's first report of that title.
std::optional<PhotoReport> findPhotoReport(int pet, qint64 key, const QString& title);
// A new report, made and changed now; returns its key.
qint64 addPhotoReport(int pet, const QString& title, const QByteArray& rtf);
// The report's text, changed now; false when the report is gone.
bool savePhotoReport(qint64 key, const QByteArray& rtf);

struct Prescription {
    int pet = 0;
    QString petName, breed, owner, veterinarian, crmv;
    std::optional<double> weight;
    QByteArray rtf;
};
// Stores an issued prescription, dated now.
void addPrescription(const Prescription& prescription);

} // namespace faunora
