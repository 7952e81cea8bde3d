#pragma once
// The staff register: one member at a time from the list of the store's current staff, moving,
// finding by code or name, new and edited members (passwords included) under the two-mode editing
// convention, and the member's access flags.
#include "core/screens/RecordMoves.h"

#include <QDialog>
#include <QHash>
#include <memory>

class QCheckBox;
class QGroupBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace faunora {

class RecordSet;
class TwoModeEditing;

class Func_Cadastro : public QDialog {
    Q_OBJECT
public:
    explicit Func_Cadastro(QWidget* parent = nullptr);
    ~Func_Cadastro() override;

    // The member the window shows (boxes 0 and 1): the code is -1 when none is shown.
    int shownCode() const;
    QString shownName() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building
    void buildControls();
    QWidget* addBox(QGridLayout* grid, int box, const QString& label, int row, int col, QWidget* parent);
    QCheckBox* addCheck(QGridLayout* grid, int box, const QString& label, int row);
    void buildSchedule(QGridLayout* grid, int row);
    QGridLayout* buildPlan();
    void buildHiddenBoxes(QVBoxLayout* column);
    QGridLayout* buildButtons();
    void buildHelpBoxes();

    // The list and the shown member
    void openList(const QString& where, const QString& orderBy, const QVariantList& params = {});
    bool hasCurrent() const;
    void showMember();
    QString boxText(int box) const;
    void setBoxText(int box, const QString& text);
    void clearBoxes();
    void setEditing(bool editing);

    // Buttons
    void onNovo();
    void onEditar();
    void onSalvar();
    void onCancelar();
    void onApagar() {}
    void onFirst();
    void onPrevious();
    void onNext();
    void onLast();
    void onPesqCod();
    void onPesqNome();
    void onAcessos();
    void onOcorrencia();
    void onSalario();
    void onPonto();
    void onApenasAtivos();
    void step(bool forward);

    void fillContractEnds();
    void showHelpFor(QObject* focused);

    std::unique_ptr<RecordSet> m_list;
    TwoModeEditing* m_modes = nullptr;
    RecordMoves m_moves;
    QHash<int, QWidget*> m_boxes; // txtFields(n), 99 the confirmation
    QCheckBox* m_registrado = nullptr;
    QCheckBox* m_convenio = nullptr;
    QCheckBox* m_apenasAtivos = nullptr;
    QPlainTextEdit* m_helpStatus = nullptr;
    QPlainTextEdit* m_helpLojas = nullptr;
    QGroupBox* m_salaryBlock = nullptr;
    QHash<QString, QPushButton*> m_buttons;
};

} // namespace faunora
