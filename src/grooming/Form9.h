#pragma once
// Pick-up and delivery of the open appointment (linhaAgendamento): the times the store fetches and
// brings back the pet, the address and the fee; and the cancelling of the pick-up (access code 16).
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace faunora {

class Form9 : public QDialog {
    Q_OBJECT
public:
    explicit Form9(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void buildControls();
    void preenche();
    bool teclas(class QKeyEvent* key);
    void confereEndereco();
    void salva();
    void cancelaBusca();

    QLineEdit *m_buscaHora = nullptr, *m_buscaMinuto = nullptr, *m_levaHora = nullptr, *m_levaMinuto = nullptr;
    QLineEdit* m_valor = nullptr;
    QLineEdit* m_centavos = nullptr;
    QPlainTextEdit* m_endereco = nullptr;
};

// "hh:mm:00" of a typed hour and minute ("8", "5" -> "08:05:00"); empty when either is no number.
QString horaDaBusca(const QString& hora, const QString& minuto);

} // namespace faunora
