#pragma once
// The quantity boxes of the request dialogs: whole units only, refused with a clear message.
#include <QDialog>
#include <QFont>
#include <QString>

namespace faunora {

// True for a whole number; otherwise tells the user and returns false (nothing is written).
bool checkWholeQuantity(const QString& typed);
// Courier New 21.75 bold, the quantity boxes' font.
QFont quantityFont();

// The two quantity dialogs: Esc does not close them (a change is given up by answering the unchanged
// quantity), and Enter on a whole number answers in Parametro(19) and closes.
class QuantityDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Checks `typed` (telling the user when it is no whole number); on success answers `answer`.
    void answerWhenWhole(const QString& typed, const QString& answer);
};

} // namespace faunora
