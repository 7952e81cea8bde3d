#pragma once
// The first step of the loyalty sign-up: the customer types a CPF on the keypad (or a physical keypad
// with Num Lock off, or the digit keys). Once eleven digits are in, the check digits are tested and the
// CPF looked up in `clientes`: a valid new CPF shows a check mark and opens the sign-up
// (`TOTEM_CADASTRO`, the CPF in Parametro(14)) on AVANÇAR, ENTRA or Enter; a known one shows a cross
// and "CPF Já Cadastrado" and puts the customer's row in the ERP connector's queue again; a CPF with
// wrong check digits shows a cross and "CPF Invalído".
#include <QDialog>
#include <QString>

class QLabel;

namespace faunora {

class TOTEM_CADASTRO_PRE : public QDialog {
    Q_OBJECT
public:
    explicit TOTEM_CADASTRO_PRE(QWidget* parent = nullptr);

    // The display with nothing typed, and the two marks of a complete CPF.
    static const QString kMascara;
    static const QString kMarcaNovo;
    static const QString kMarcaRecusado;

private:
    void digito(int valor);
    void apaga();
    void confere();
    void recusa(const QString& mensagem);
    void avanca(); // img_AVANCA

    QLabel* m_display = nullptr;      // LBL_CELULAR
    QLabel* m_marca = nullptr;        // lbl_check(0)
    QLabel* m_jaCadastrado = nullptr; // lbl_jaCadastrado
};

} // namespace faunora
