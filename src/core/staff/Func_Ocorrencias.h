#pragma once
// The incident record of one member of staff (handed over in Parametro(0) code and (1) name): the
// member's incidents newest first, added, edited and deleted under the two-mode editing convention.
#include <QDialog>
#include <memory>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace faunora {

class RecordSet;
class RecordSetModel;
class TwoModeEditing;

// The kinds of incident the list offers, in order.
const QStringList& incidentKinds();

class Func_Ocorrencias : public QDialog {
    Q_OBJECT
public:
    explicit Func_Ocorrencias(QWidget* parent = nullptr);
    ~Func_Ocorrencias() override;

private:
    void buildControls();
    QGridLayout* buildFields();
    QHBoxLayout* buildButtons();
    void buildGrid();
    void reload();
    bool hasCurrent() const;
    void showCurrent();
    void startEditing(QWidget* focus);
    void onNovo();
    void onEditar();
    void onSalvar();
    void onCancelar();
    void onApagar();

    QVariant m_codFunc;
    QString m_name;
    std::unique_ptr<RecordSet> m_list;
    RecordSetModel* m_model = nullptr;
    TwoModeEditing* m_modes = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_data = nullptr;
    QLineEdit* m_hora = nullptr;
    QLineEdit* m_cod = nullptr;
    QLineEdit* m_nome = nullptr;
    QLineEdit* m_responsavel = nullptr;
    QComboBox* m_tipo = nullptr;
    QPlainTextEdit* m_memo = nullptr;
};

} // namespace faunora
