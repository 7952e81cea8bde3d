#pragma once
// The kiosk's mobile-number opt-in: the customer types a mobile number (area code and nine digits) on
// the keypad to receive offers without joining the loyalty programme. The display punctuates as the
// digits come, "(19) 98765-4321"; a complete number goes on to the interest survey (the number in
// Parametro(15), Parametro(12) emptied). AVANÇAR and Enter take any complete number; ENTRA only one
// that shows the check mark (a first digit 9 with nine digits, or 7 with eight or more).
#include <QDialog>
#include <QString>

class QLabel;

namespace faunora {

class TOTEM_CELULAR : public QDialog {
    Q_OBJECT
public:
    explicit TOTEM_CELULAR(QWidget* parent = nullptr);

    static const QString kMascara;

private:
    void digito(int valor);
    void apaga();
    void avanca(); // img_AVANCA

    QLabel* m_display = nullptr; // LBL_CELULAR
    QLabel* m_marca = nullptr;   // lbl_check(0)
};

} // namespace faunora
