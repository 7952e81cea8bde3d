#pragma once
// The grooming store chooser of the counter and the kiosk: picks the store whose grooming book opens.
#include <QDialog>

class QComboBox;

namespace faunora {

class frm_AgendaLoja : public QDialog {
    Q_OBJECT
public:
    explicit frm_AgendaLoja(QWidget* parent = nullptr);

private:
    void buildControls();
    void carregaLojas();
    void entrar();
    void sair();

    QComboBox* m_lojas = nullptr;
};

} // namespace faunora
