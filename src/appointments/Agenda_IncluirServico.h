#pragma once
// "Agendamento de Serviço": books an appointment in the central book, or changes one, in three
// stacked panels: the client and pet found by phone, the store, professional and service, and a free
// time of a day. Parametro(0) carries the appointment to change (0 for a new one).
#include "appointments/BookingSlots.h"

#include <QDialog>

class QCalendarWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace faunora {

class Agenda_IncluirServico : public QDialog {
    Q_OBJECT
public:
    explicit Agenda_IncluirServico(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPanel(int index, const QString& name, const QString& caption);
    void buildClientPanel();
    void buildPlacePanel();
    void buildDayPanel();
    void load();
    void showPanel(int index);
    void advance(int panel);
    bool petChosen();
    bool placeChosen();

    void searchPhone();
    void chooseClientRow();
    void leaveBreed();

    void enterList(int level);
    void chooseListItem(int level);
    void fillList(int level, const QList<NumberedItem>& items);

    void searchSlots();
    void takeSlot();
    void confirm();
    void loadForChange(int idAgendamento);
    Booking booking() const;

    QGroupBox* m_frames[3] = {};
    QWidget* m_bodies[3] = {};
    QPushButton* m_avancar[3] = {};
    QLineEdit* m_cel = nullptr;
    QLineEdit* m_nome = nullptr;
    QComboBox* m_raca = nullptr;
    QLineEdit* m_contato = nullptr;
    QTableWidget* m_grid = nullptr;
    QLabel* m_idPet = nullptr;
    QLabel* m_idCliente = nullptr;
    QListWidget* m_lists[3] = {};
    QLabel* m_captions[3] = {};
    QLabel* m_numbers[3] = {};
    QCalendarWidget* m_calendar = nullptr;
    QListWidget* m_horarios = nullptr;
    QLabel* m_horario = nullptr;
    QLabel* m_idAgenda = nullptr;
    QLabel* m_idAgendamento = nullptr;
    OwnSlot m_own;
    const QString m_chaveGravacao; // a new booking's key, kept while the window is open
    bool m_checkingBreed = false;
};

} // namespace faunora
