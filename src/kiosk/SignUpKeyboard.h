#pragma once
// The on-screen keyboard of the loyalty sign-up: the keyboard picture `Image_TECLADO`, one touch zone
// `TECLADO(n)` over each drawn key, and the marker `TECLADO_RETORNO` that flashes on a touched key. A
// touch types the key into the control that has the screen's focus as a key press of its own, routed by
// the application object like a physical key, so the control's own rules (its mask, its Enter rule)
// apply. The zones never take the focus.
#include <QObject>
#include <QRect>
#include <QString>
#include <QList>

class QLabel;
class QTimer;
class QWidget;

namespace faunora {

// One key: its index (the key's identity; the index map does not follow the screen's order), its place
// on the screen, and what it types.
struct TeclaTotem {
    int index;
    QRect zone;
    int key;      // Qt::Key
    QString text; // the character typed; empty for Enter and Backspace
};

// The 44 keys, row by row from the top, each row from the left. Zones 19 and 28 both send Enter (the
// two parts of the one tall key drawn).
const QList<TeclaTotem>& teclasTotem();

class SignUpKeyboard : public QObject {
public:
    // Lays the picture, the zones and the marker on `screen` (the keyboard's own coordinates are the
    // screen's, from (12, 504) down).
    explicit SignUpKeyboard(QWidget* screen);

    QLabel* picture() const { return m_picture; }
    // A touch on key `index`: the marker flashes on it; the key is typed while the picture shows.
    void press(int index);

private:
    void sendKey(const TeclaTotem& tecla);

    QWidget* m_screen;
    QLabel* m_picture = nullptr;
    QWidget* m_marker = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace faunora
