#pragma once
// Blocks or unblocks one slot of the grid, behind the store's block password. The grid hands over
// in Parametro: 17 "BLOQUEAR" or "DESBLOQUEAR", 19 the shown day, 20 the slot key.
#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace faunora {

class frm_BloqueioAgenda : public QDialog {
    Q_OBJECT
public:
    explicit frm_BloqueioAgenda(QWidget* parent = nullptr);

private:
    void confirma();
    void bloqueia(int loja, int indice, const QDate& dia);
    void desbloqueia(int loja, int indice, const QDate& dia);

    bool m_desbloqueio = false;
    QLabel* m_titulo = nullptr;
    QRadioButton *m_apenasODia = nullptr, *m_semana = nullptr, *m_todosOsDias = nullptr;
    QLineEdit* m_senha = nullptr;
};

} // namespace faunora
