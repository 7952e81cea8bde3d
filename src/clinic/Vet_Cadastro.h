#pragma once
// The clinic staff register: one member of CADASTRO_VET at a time in table order, new, edited and
// deleted members under the clinic codes, and the member's 17 module rights in a panel that widens
// the window.
#include "clinic/ClinicLogin.h"
#include "core/screens/RecordMoves.h"

#include <QDialog>
#include <QHash>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace faunora {

class RecordSet;
class TwoModeEditing;

class Vet_Cadastro : public QDialog {
    Q_OBJECT
public:
    explicit Vet_Cadastro(QWidget* parent = nullptr);
    ~Vet_Cadastro() override;

    int shownCode() const; // -1 when no member is shown
    bool rightsShown() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QGroupBox* buildRightsPanel();
    bool hasCurrent() const;
    void showMember();
    void setEditing(bool editing);
    void dropPending();
    void tellMemberChanged();
    void reloadChangedMember();

    void onNovo();
    void onEditar();
    void onSalvar();
    void onCancelar();
    void onApagar();
    void onPorNome() {} // never had an action of its own
    void onAcessos();
    void onSalvarAcessos();
    void onCancelarAcessos();
    void onFirst();
    void onLast();
    void onNext();
    void onPrevious();
    void step(bool forward);

    std::unique_ptr<RecordSet> m_members;
    TwoModeEditing* m_modes = nullptr;
    RecordMoves m_moves;
    QHash<int, QLineEdit*> m_boxes;      // txt_VET(n)
    QHash<QString, QPushButton*> m_buttons;
    QCheckBox* m_checks[kClinicRightCount] = {}; // CHK(1) to CHK(17)
    QGroupBox* m_rights = nullptr;
};

} // namespace faunora
