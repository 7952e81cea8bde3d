#pragma once
// `Valida_DUN`, the box-code dialog: registers which item (EAN) and how many units a box code (DUN)
// stands for. Answers in `Parametro` slot 15: "GRAVADO" after a saved row, "CANCELAR" after
// "CANCELAR"; the slot is cleared when the dialog opens, so closing it any other way answers nothing.
#include <QDialog>

class QLineEdit;

namespace faunora {

class Valida_DUN : public QDialog {
public:
    explicit Valida_DUN(QWidget* parent = nullptr);

private:
    void gravar();
    void cancelar();

    QLineEdit* m_dun = nullptr;
    QLineEdit* m_ean = nullptr;
    QLineEdit* m_fator = nullptr;
};

} // namespace faunora
