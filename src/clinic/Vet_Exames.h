#pragma once
// The exam document of the pet of Parametro(0): a rich-text page of pasted exam files and remarks,
// kept in EXAMES (made at the first opening). Modeless, one at a time. Saved on closing, and only
// while the row still holds what the screen read or last wrote (ClinicDocuments.h).
#include "clinic/ClinicWidgets.h"

#include <QWidget>

namespace faunora {

class ClinicTextEdit;

class Vet_Exames : public QWidget {
    Q_OBJECT
public:
    explicit Vet_Exames(QWidget* parent = nullptr);

    // The open exam screen brought forward, or a new one.
    static QWidget* open(QWidget* parent);

    int pet() const { return m_pet; }
    ClinicTextEdit* editor() const { return m_editor; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int m_pet = 0;
    QByteArray m_stored; // the digest of the document as loaded or saved: what "unchanged" means
    QByteArray m_inFile; // what the pet's exam row held when this screen read or last wrote it
    ClinicTextEdit* m_editor = nullptr;
    PetHeaderLabels m_header;
};

} // namespace faunora
