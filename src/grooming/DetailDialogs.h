#pragma once
// The small dialogs of the appointment detail: the breed picker, the phone editor and the outcome of
// a call to the customer.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace faunora {

// In and out: Parametro(0), the breed (answered upper-cased, once the breed list accepts it).
class Form_AlteraRaca : public QDialog {
    Q_OBJECT
public:
    explicit Form_AlteraRaca(QWidget* parent = nullptr);

private:
    QComboBox* m_raca = nullptr;
};

// In: Parametro(0) the area code, (1) the number; out (accepted only): (2) and (3).
class Form_AlteraFone : public QDialog {
    Q_OBJECT
public:
    explicit Form_AlteraFone(QWidget* parent = nullptr);

private:
    bool teclas(class QKeyEvent* key);
    QLineEdit *m_ddd = nullptr, *m_fone = nullptr;
};

// Out: resultadoLigacao, the button chosen (0 when closed any other way).
class Form_LIGAR : public QDialog {
    Q_OBJECT
public:
    explicit Form_LIGAR(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPushButton*> m_botoes;
};

// A phone editor entry: digits only, of the given lengths.
bool digitosDeTamanho(const QString& texto, std::initializer_list<int> tamanhos);

} // namespace faunora
