/*
 * Draws a touch keyboard and turns touches into Qt key events. One static key table feeds both the
 * constructor, which lays a zone for each entry, and press(), which finds the entry again by its
 * index. press() flashes the marker first and then hands the key to sendKey(), which delivers it
 * to the control holding the screen's focus.
 */
#include "kiosk/SignUpKeyboard.h"

#include "kiosk/KioskKit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace faunora {

namespace {

constexpr QPoint kPictureAt(12, 504);
constexpr QSize kPictureSize(998, 264);
constexpr int kMarkerSide = 60;
constexpr int kMarkerMs = 500;

// `indexes` runs parallel to `letters` and needs an entry for each one. The offset is rounded from
// the row's start, so a fractional step adds up no error: the third key of the second row lies at
// 51 + qRound(152.25) = 203.
QList<TeclaTotem> letterRow(const QString& letters, const QList<int>& indexes, int top, int firstLeft, double step)
{
    QList<TeclaTotem> row;
    for (int i = 0; i < letters.size(); ++i) {
        const QChar c = letters.at(i);
        // Qt's letter keys run in the alphabet's order like the character codes, so Q is Key_A +
        // 16. The comma and Ç fall outside that run.
        const int key = c == u',' ? Qt::Key_Comma : c == u'Ç' ? Qt::Key_Ccedilla : Qt::Key_A + (c.unicode() - 'A');
        row << TeclaTotem{indexes.at(i), QRect(firstLeft + qRound(step * i), top, 69, 60), key, QString(c)};
    }
    return row;
}

// The number block: three keys of 66 x 58 at the same lefts in each of the first three rows.
QList<TeclaTotem> numberRow(const QString& digits, int firstIndex, int top)
{
    static constexpr int kLefts[3] = {789, 867, 945};
    QList<TeclaTotem> row;
    // With the first indexes that buildKeys() passes, a digit's index is 100 plus its value: "789"
    // from 107 makes 7 the key 107.
    for (int i = 0; i < 3; ++i)
        row << TeclaTotem{firstIndex + i, QRect(kLefts[i], top, 66, 58), Qt::Key_0 + digits.at(i).digitValue(),
                          digits.mid(i, 1)};
    return row;
}

QList<TeclaTotem> buildKeys()
{
    QList<TeclaTotem> keys;
    keys << letterRow(QStringLiteral("QWERTYUIOP"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 504, 18, 77)
         << numberRow(QStringLiteral("789"), 107, 504);
    keys << letterRow(QStringLiteral("ASDFGHJKL"), {17, 16, 15, 14, 12, 13, 11, 10, 18}, 570, 51, 76.125)
         << TeclaTotem{28, QRect(735, 570, 45, 72), Qt::Key_Return, QString()}
         << numberRow(QStringLiteral("456"), 104, 570);
    keys << letterRow(QStringLiteral(",ZXCVBNMÇ"), {42, 27, 26, 25, 24, 23, 22, 21, 20}, 636, 18, 75)
         << TeclaTotem{19, QRect(693, 639, 87, 123), Qt::Key_Return, QString()}
         << numberRow(QStringLiteral("123"), 101, 636);
    keys << TeclaTotem{43, QRect(18, 702, 69, 60), Qt::Key_Period, QStringLiteral(".")}
         << TeclaTotem{29, QRect(90, 702, 73, 60), Qt::Key_At, QStringLiteral("@")}
         << TeclaTotem{30, QRect(165, 702, 368, 60), Qt::Key_Space, QStringLiteral(" ")}
         << TeclaTotem{31, QRect(543, 702, 139, 60), Qt::Key_Backspace, QString()}
         << TeclaTotem{100, QRect(864, 702, 66, 58), Qt::Key_0, QStringLiteral("0")};
    return keys;
}

} // namespace

const QList<TeclaTotem>& teclasTotem()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<TeclaTotem> keys = buildKeys();
    return keys;
}

SignUpKeyboard::SignUpKeyboard(QWidget* screen) : QObject(screen), m_screen(screen)
{
    m_picture = addPicture(screen, QStringLiteral("Image_TECLADO"), QRect(kPictureAt, kPictureSize),
                           QStringLiteral(":/kiosk/TECLADO.png"));
    for (const TeclaTotem& tecla : teclasTotem())
        addTouchZone(screen, QStringLiteral("TECLADO(%1)").arg(tecla.index), tecla.zone,
                     [this, index = tecla.index] { press(index); });
    m_marker = new QWidget(screen);
    m_marker->setObjectName(QStringLiteral("TECLADO_RETORNO"));
    m_marker->resize(kMarkerSide, kMarkerSide);
    // press() raises the marker above the zones. Without this, a second touch on the same key
    // during the flash would hit the marker and type nothing.
    m_marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_marker->setAttribute(Qt::WA_StyledBackground);
    m_marker->setStyleSheet(QStringLiteral(
        "#TECLADO_RETORNO { border: 4px solid rgb(255,128,0); border-radius: 10px; background: rgba(255,200,0,90); }"));
    m_marker->hide();
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer_TECLADO"));
    m_timer->setInterval(kMarkerMs);
    connect(m_timer, &QTimer::timeout, m_marker, &QWidget::hide);
}

void SignUpKeyboard::press(int index)
{
    const auto& keys = teclasTotem();
    const auto tecla = std::find_if(keys.cbegin(), keys.cend(), [index](const TeclaTotem& t) { return t.index == index; });
    if (tecla == keys.cend())
        return;
    const QRect& zone = tecla->zone;
    // Centres the marker on the key whatever the key's size: Q, at (18, 504) and 69 x 60, puts it
    // at (22, 504).
    m_marker->move(zone.left() + zone.width() / 2 - kMarkerSide / 2, zone.top() + zone.height() / 2 - kMarkerSide / 2);
    m_marker->raise();
    m_marker->show();
    // Starting a running timer begins its half second anew, so a quick next touch gets a full
    // flash.
    m_timer->start(); // keeps ticking; each tick hides the marker
    if (m_picture->isHidden())
        return; // the keyboard is put away while the sign-up is saved
    sendKey(*tecla);
}

// As a physical key: a press and a release to the focused control, through the application object.
void SignUpKeyboard::sendKey(const TeclaTotem& tecla)
{
    QWidget* target = m_screen->focusWidget();
    if (target == nullptr)
        return;
    // Enter carries "\r" though its table text is empty; Backspace goes out with no text and is
    // known by its key code alone. Neither is a single printable character, so the mask filter of
    // MaskedTyping lets both through.
    const QString text = tecla.key == Qt::Key_Return ? QStringLiteral("\r") : tecla.text;
    QKeyEvent press(QEvent::KeyPress, tecla.key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    // The press may have moved the focus, as Enter does in the sign-up, so the focus is asked for
    // again and the release goes to the control that holds it now.
    if (QWidget* still = m_screen->focusWidget()) {
        QKeyEvent release(QEvent::KeyRelease, tecla.key, Qt::NoModifier, text);
        QApplication::sendEvent(still, &release);
    }
}

} // namespace faunora
