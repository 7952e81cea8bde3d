#pragma once
// The clinical history of one pet (Parametro(0)): its dated entries browsed one at a time, added,
// changed and deleted under the clinic codes 907, 908 and 909. Parametro(1) 1 starts a new entry at
// once.
#include "clinic/ClinicWidgets.h"

#include <QDialog>
#include <memory>

class QCalendarWidget;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace faunora {

class RecordSet;

class Vet_Historico : public QDialog {
    Q_OBJECT
public:
    explicit Vet_Historico(QWidget* parent = nullptr);
    ~Vet_Historico() override;

    bool isWriting() const { return m_writing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void showPet();
    void showEntry();
    void setWriting(bool writing);
    bool hasCurrent() const;

    void onNovo(bool focusText = true);
    void onAlterar();
    void onSalvar();
    void onApagar();
    void onAnterior();
    void onProximo();
    void pickDate();

    int m_pet = 0;
    std::unique_ptr<RecordSet> m_entries;
    bool m_writing = false;
    PetHeaderLabels m_petHeader;
    QLabel* m_date = nullptr;
    QLabel* m_hour = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QPushButton* m_novo = nullptr;
    QPushButton* m_alterar = nullptr;
    QPushButton* m_salvar = nullptr;
    QPushButton* m_apagar = nullptr;
    QPushButton* m_anterior = nullptr;
    QPushButton* m_proximo = nullptr;
};

} // namespace faunora
