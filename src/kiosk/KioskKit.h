#pragma once
// What every kiosk screen shares: a borderless 1024 x 768 window, centred, off the task bar, painted
// from one background picture that carries the whole decoration, with transparent touch zones laid
// over the drawn buttons. Positions are the pictures' own pixels.
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace faunora {

inline constexpr int kKioskWidth = 1024;
inline constexpr int kKioskHeight = 768;

// Makes `window` a kiosk screen named `name`: borderless, off the task bar, white, of the given size
// (the whole kiosk display unless said), painted from `background` (a picture resource; empty for
// plain white) and centred on the screen.
void makeKioskScreen(QWidget* window, const QString& name, const QString& caption, const QString& background,
                     QSize size = QSize(kKioskWidth, kKioskHeight));
// Centres the window on the screen that shows it.
void centreOnScreen(QWidget* window);
// Paints the window from `picture`, drawn to the window's size; a null picture (a file that is missing
// or unreadable) leaves the window plain white, so the screen still works.
void setKioskBackground(QWidget* window, const QPixmap& picture);

// A transparent area that reacts to a touch (a mouse click); it never takes the focus.
class TouchZone : public QWidget {
    Q_OBJECT
public:
    TouchZone(QWidget* parent, const QString& name, const QRect& pixels);
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

TouchZone* addTouchZone(QWidget* window, const QString& name, const QRect& pixels, std::function<void()> action);

// A picture that acts on a touch: a touch zone showing `picture` (a resource) drawn to its size.
TouchZone* addPictureButton(QWidget* parent, const QString& name, const QRect& pixels, const QString& picture,
                            std::function<void()> action);
// A fixed picture of a screen (a resource drawn to the box's size) that touches pass through.
QLabel* addPicture(QWidget* parent, const QString& name, const QRect& pixels, const QString& picture);
QLabel* addPicture(QWidget* parent, const QString& name, const QRect& pixels, const QPixmap& picture);

// Keeps touches on a control to itself, so they do not reach the screen's background below it.
void keepTouches(QWidget* control);

// A picture file of the program folder ("TOTEM\LOJAS\1.JPG"), read under the pixel cap at the size it
// is shown (no larger than what covers `shown`, its proportions kept), so that a camera's photo on a
// small tile never takes its whole size in memory; a null pixmap when it is missing, cannot be read or
// is over the rule.
QPixmap programPicture(const QString& windowsRelative, const QSize& shown);

} // namespace faunora
