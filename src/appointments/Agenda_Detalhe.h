#pragma once
// "Detalhes do Agendamento": one appointment's header, the services launched on it with their total,
// and the buttons that move it to a later status (stamped with the server's clock). From here the
// services are launched and the appointment is changed.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace faunora {

class Agenda_Detalhe : public QDialog {
    Q_OBJECT
public:
    explicit Agenda_Detalhe(QWidget* parent = nullptr);

private:
    void buildControls();
    void buildButtons();
    void CarregaDetalhe();
    void CarregaServicosRealizados();
    void stepStatus(int status);
    void openLaunch();
    void openChange();

    int m_idAgendamento = 0;
    QLabel* m_header[4] = {};
    QLineEdit* m_nome = nullptr;
    QLineEdit* m_raca = nullptr;
    QLineEdit* m_contato = nullptr;
    QLineEdit* m_cel = nullptr;
    QLineEdit* m_total = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_status[5] = {};
    QPushButton* m_apagar = nullptr;
};

} // namespace faunora
