#pragma once
// One photographic report of the pet of Parametro(0): a new one (Parametro(1) 0), titled at its first
// save, or the one the report list chose (Parametro(1) 1, its key in Parametro(3), its title in
// Parametro(2)). Saved (only while its row still holds what the screen read or last wrote there,
// ClinicDocuments.h), exported as an .rtf file, its pictures scaled or inserted. Modeless.
#include "clinic/ClinicWidgets.h"

#include <QWidget>

class QLabel;

namespace faunora {

class ClinicTextEdit;

class Vet_Fotografico : public QWidget {
    Q_OBJECT
public:
    // The open report screen brought forward, or a new one; none (after a message) when the chosen
    // report is gone.
    static QWidget* open(QWidget* parent);

    bool isNew() const { return m_key == 0; }
    qint64 key() const { return m_key; }
    ClinicTextEdit* editor() const { return m_editor; }

    // "Salvar": true once the report is stored; false, with the report left on the screen, when it
    // is not (no title, too large, saved or deleted on another computer since).
    bool salvar();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Vet_Fotografico(QWidget* parent, qint64 key, const QString& title, QByteArray rtf, QByteArray inFile);
    QWidget* buildTools();
    void exportar();
    void scale(double factor);
    void inserirImagem();
    void markStored();

    int m_pet = 0;
    qint64 m_key = 0; // 0 while the report is new
    QString m_title;
    QByteArray m_stored; // the digest of the report as loaded or last saved
    QByteArray m_inFile; // what the report's row held when this screen read or last wrote it
    ClinicTextEdit* m_editor = nullptr;
    QLabel* m_titleLabel = nullptr;
    QWidget* m_tools = nullptr;
    PetHeaderLabels m_header;
};

} // namespace faunora
