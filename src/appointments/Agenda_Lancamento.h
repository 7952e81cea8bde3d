#pragma once
// "Lançamento de Serviços": the services performed on one appointment, each with its value, launched
// unpaid; a double-click on "EXCLUIR" deletes one.
#include <QDialog>

#include <optional>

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

    // The line Gravar tried last, with its key, until it is known to be in: Gravar again with the same
    // service and value after a failure launches it once.
    struct Tentativa {
        QString servico, valor, chave;
    };
    std::optional<Tentativa> m_tentativa;

    int m_idAgendamento = 0;
    QLabel* m_header[5] = {};
    QComboBox* m_servico = nullptr;
    QLineEdit* m_valor = nullptr;
    QLineEdit* m_total = nullptr;
    QTableWidget* m_grid = nullptr;
};

} // namespace faunora
