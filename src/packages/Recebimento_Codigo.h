#pragma once
// Shown after a confirmed service payment: the card control code (Parametro(8)) and the amount and
// type it belongs to (Parametro(9)), to be written on the card receipt. Only Esc closes it.
#include <QDialog>

namespace faunora {

class Recebimento_Codigo : public QDialog {
    Q_OBJECT
public:
    explicit Recebimento_Codigo(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_closing = false;
};

} // namespace faunora
