#pragma once
// Groomer totals: after the groomer's identification and password, the sum and number of the
// groomer's services on the day the grooming book shows and in its month; and the password change.
#include <QDialog>

class QLabel;
class QLineEdit;

namespace faunora {

class Form8 : public QDialog {
    Q_OBJECT
public:
    explicit Form8(QWidget* parent = nullptr);

private:
    void buildControls();
    void identifica();
    void confereSenha();
    void limpa();
    void trocaSenha();
    void identificacaoInvalida();
    QDate diaDaAgenda() const;

    QLineEdit *m_ident = nullptr, *m_senha = nullptr;
    QLabel *m_dia = nullptr, *m_mes = nullptr;
};

} // namespace faunora
