#pragma once
// The store chooser: sets the store of the run when the command line names none that is known.
#include <QDialog>

class QComboBox;

namespace faunora {

class COLETOR_MENU_LOJA_ESCOLHE : public QDialog {
    Q_OBJECT
public:
    explicit COLETOR_MENU_LOJA_ESCOLHE(QWidget* parent = nullptr);
    // Closing the window (Alt+F4) ends the run as "SAIR" does.
    void reject() override;

private:
    void buildControls();
    void load();
    bool takeListedStore();
    void enter();
    void lostFocus();
    void leave();

    QComboBox* m_combo = nullptr;
};

} // namespace faunora
