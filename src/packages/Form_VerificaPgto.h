#pragma once
// The grooming book's check of a package's payment, opened from a visit's detail screen (Form3): it
// reads the package key from the detail's box, and when the bill is paid marks every visit of the
// package and the detail's package box paid. It closes itself as soon as the check is done.
#include <QDialog>

namespace faunora {

class Form_VerificaPgto : public QDialog {
    Q_OBJECT
public:
    explicit Form_VerificaPgto(QWidget* parent = nullptr);

    // The check, run once the window is up.
    void verifica();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace faunora
