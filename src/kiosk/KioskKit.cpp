/*
 * Builds kiosk windows from a background held in the window's palette and child widgets laid over
 * it at pixel positions. The window's size has to be final before the rest: the background is
 * scaled to it, centring is computed from it and touch zones are clipped to it. Zones and pictures
 * are children of the widget they are placed on, which deletes them.
 */
#include "kiosk/KioskKit.h"

#include "imaging/ImageHelpers.h"
#include "platform/ProgramPaths.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>

namespace faunora {

namespace {

// Swallows the mouse events of the controls it watches.
class TouchKeeper : public QObject {
public:
    using QObject::QObject;
    // Returning true ends delivery before the control's own handlers run, so the control does not
    // react to these events either; moves and the wheel still pass.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            event->accept();
            return true;
        default:
            return false;
        }
    }
};

} // namespace

void makeKioskScreen(QWidget* window, const QString& name, const QString& caption, const QString& background,
                     QSize size)
{
    window->setObjectName(name);
    window->setWindowTitle(caption);
    // Changing the flags hides a window that is already shown, so this belongs before the first
    // show.
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    window->setFixedSize(size);
    setKioskBackground(window, background.isEmpty() ? QPixmap() : QPixmap(background));
    centreOnScreen(window);
}

void setKioskBackground(QWidget* window, const QPixmap& picture)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    // The brush replaces the white set above. A picture of another size is stretched without
    // keeping its proportions, because a smaller one would repeat as tiles.
    if (!picture.isNull())
        palette.setBrush(QPalette::Window,
                         QBrush(picture.size() == window->size()
                                    ? picture
                                    : picture.scaled(window->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

void centreOnScreen(QWidget* window)
{
    const QWidget* parent = window->parentWidget();
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // Uses the whole screen, task bar area included: a 1024 x 768 window on a 1920 x 1080 screen
    // at 0,0 goes to 448,156.
    QRect frame(QPoint(), window->size());
    frame.moveCenter(screen->geometry().center());
    window->move(frame.topLeft());
}

TouchZone::TouchZone(QWidget* parent, const QString& name, const QRect& pixels) : QWidget(parent)
{
    setObjectName(name);
    setGeometry(pixels);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

// Accepting the press keeps it from the window below and makes this zone receive the matching
// release, even when the finger has moved off it.
void TouchZone::mousePressEvent(QMouseEvent* event) { event->accept(); }

// The zone acts on release, and only if the finger is still inside, so sliding off before letting
// go cancels the touch.
void TouchZone::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

TouchZone* addTouchZone(QWidget* window, const QString& name, const QRect& pixels, std::function<void()> action)
{
    // Some of the original's zones ran a few pixels past the window's edge, where nothing is touched.
    auto* zone = new TouchZone(window, name, pixels.intersected(window->rect()));
    // With the window as context, the action is disconnected when the window is destroyed.
    QObject::connect(zone, &TouchZone::clicked, window, std::move(action));
    return zone;
}

QLabel* addPicture(QWidget* parent, const QString& name, const QRect& pixels, const QString& picture)
{
    return addPicture(parent, name, pixels, QPixmap::fromImage(ImageHelpers::ReadPictureFile(picture, pixels.size())));
}

QLabel* addPicture(QWidget* parent, const QString& name, const QRect& pixels, const QPixmap& picture)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(pixels);
    label->setPixmap(picture.scaled(pixels.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

TouchZone* addPictureButton(QWidget* parent, const QString& name, const QRect& pixels, const QString& picture,
                            std::function<void()> action)
{
    TouchZone* zone = addTouchZone(parent, name, pixels, std::move(action));
    // The picture lies inside the zone and lets mouse events through, so the zone gets the touch.
    // It takes the zone's clipped size, not `pixels`.
    addPicture(zone, QString(), zone->rect(), picture);
    return zone;
}

void keepTouches(QWidget* control)
{
    // One keeper without state serves all the watched controls; it belongs to qApp, which must
    // exist by the first call.
    static TouchKeeper* keeper = new TouchKeeper(qApp);
    control->installEventFilter(keeper);
}

QPixmap programPicture(const QString& windowsRelative, const QSize& shown)
{
    const QString path = programPath(windowsRelative);
    return path.isEmpty() ? QPixmap() : QPixmap::fromImage(ImageHelpers::ReadPictureFile(path, shown));
}

} // namespace faunora
