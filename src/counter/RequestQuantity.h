#pragma once
// The quantity boxes of the request dialogs: whole units, or a decimal comma for a line stored with a
// fraction; anything else is refused with a clear message.
#include <QDialog>
#include <QFont>
#include <QString>

namespace faunora {

// True for a whole number (or, when `fracionada`, a number with a decimal comma); otherwise tells
// the user and returns false (nothing is written).
bool checkQuantity(const QString& typed, bool fracionada = false);
// Courier New 21.75 bold, the quantity boxes' font.
QFont quantityFont();

// The two quantity dialogs: Esc does not close them (a change is given up by answering the unchanged
// quantity), and Enter on a valid quantity answers in Parametro(19) and closes.
class QuantityDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Checks `typed` (telling the user when it is no valid quantity); on success answers `answer`.
    void answerWhenValid(const QString& typed, const QString& answer, bool fracionada = false);
};

} // namespace faunora
