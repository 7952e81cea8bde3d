#pragma once
// "Lançamento de Serviços": the services performed on one appointment, each with its value, launched
// unpaid; a double-click on "EXCLUIR" deletes one.
#include "core/routines/SaveKey.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace faunora {

class Agenda_Lancamento : public QDialog {
    Q_OBJECT
public:
    explicit Agenda_Lancamento(QWidget* parent = nullptr);

private:
    void buildControls();
    void CarregaServicosLancados();
    void CarregaCabecalho();
    void onGravar();
    void onGridDoubleClick(int row, int column);

    // The key of the line Gravar tried last, until it is in: Gravar again with the same service and
    // value after a failure launches it once.
    PendingSaveKey m_chaveGravacao;

    int m_idAgendamento = 0;
    QLabel* m_header[5] = {};
    QComboBox* m_servico = nullptr;
    QLineEdit* m_valor = nullptr;
    QLineEdit* m_total = nullptr;
    QTableWidget* m_grid = nullptr;
};

} // namespace faunora
