#include "platform/DragEnds.h"

#include "platform/FormHelpers.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

#include <utility>

namespace faunora {

namespace {

// The text box the left button was pressed in and that has had no release since; and how many events
// to it are being delivered now (a drag from it runs inside one of them, its drop included).
QPointer<QWidget> g_pressed;
int g_delivering = 0;

bool leftHeld() { return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); }

// Where the box takes its mouse events: a scroll area's viewport, a line box itself.
QWidget* mouseTargetOf(QWidget* box)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(box);
    return area ? area->viewport() : box;
}

// The pressed box gets the release it never had, where the pointer is now: its auto-scroll timer
// stops and its text control leaves the pressed state, as after any release.
void releasePressedBox()
{
    const QPointer<QWidget> box = std::exchange(g_pressed, nullptr);
    if (!box)
        return;
    QWidget* target = mouseTargetOf(box);
    const QPointF global = QCursor::pos();
    Qt::MouseButtons held = QGuiApplication::mouseButtons();
    held.setFlag(Qt::LeftButton, false);
    QMouseEvent release(QEvent::MouseButtonRelease, target->mapFromGlobal(global), target->window()->mapFromGlobal(global), global,
                        Qt::LeftButton, held, QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(target, &release);
}

// Outside any delivery to the pressed box (so not while a drag from it runs), the box gets its
// release once the left button is no longer held.
void releaseIfLetGo()
{
    if (g_pressed && g_delivering == 0 && !leftHeld())
        releasePressedBox();
}

bool isLeft(const QEvent* event) { return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton; }

// Whether a drag from the pressed box runs: a move or a tick delivered to it runs a loop of its own
// only for a drag.
bool dragFromPressedBoxRuns() { return g_delivering > 0; }

// A tick of a box's auto-scroll while a drag from it runs and the pointer is off its text area: Qt
// takes each for a move with the left button down, from which the box asks for another drag (refused,
// and kept with the selection's data), ever faster the farther the pointer goes. The drag is not over
// the box there, so the box is told that it left, as Qt tells a box a drag leaves: its auto-scroll stops
// and the tick is not delivered. Over its text area the ticks scroll the box under the drag, as ever.
bool stopAutoScrollOffBox(QWidget* box)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(box);
    if (!area || area->viewport()->rect().contains(area->viewport()->mapFromGlobal(QCursor::pos())))
        return false;
    QDragLeaveEvent left;
    QCoreApplication::sendEvent(area->viewport(), &left);
    return true;
}

// The drags a box made: it makes each a child of where it takes its mouse events.
QList<QDrag*> dragsOf(QWidget* target) { return target->findChildren<QDrag*>(Qt::FindDirectChildrenOnly); }

// A drag the box asked for while one from it ran was refused by Qt, and left to the box with the
// selection's data until the box goes: it goes as soon as the event that asked for it was handled.
void freeRefusedDrags(QWidget* target, const QList<QDrag*>& before)
{
    for (QDrag* refused : dragsOf(target))
        if (!before.contains(refused))
            delete refused;
}

// A move or a tick delivered to the pressed box: either may start a drag, which takes the release.
bool deliverToPressedBox(QEvent* event, const std::function<bool(QEvent*)>& deliver)
{
    const bool dragRuns = dragFromPressedBoxRuns();
    if (event->type() == QEvent::Timer) {
        releaseIfLetGo();
        if (dragRuns && stopAutoScrollOffBox(g_pressed))
            return true;
    }
    const QPointer<QWidget> target = mouseTargetOf(g_pressed);
    const QList<QDrag*> before = dragRuns ? dragsOf(target) : QList<QDrag*>();
    ++g_delivering;
    bool result = false;
    {
        const auto delivered = qScopeGuard([] { --g_delivering; });
        result = deliver(event);
    }
    if (dragRuns && target)
        freeRefusedDrags(target, before);
    releaseIfLetGo();
    return result;
}

} // namespace

bool mayEndDrag(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Timer:
        return true;
    default:
        return false;
    }
}

bool deliverEndingDrags(QObject* receiver, QEvent* event, const std::function<bool(QEvent*)>& deliver)
{
    // Boxes are widgets, whose events come on the window's thread only (a timer of another thread's
    // object does not touch what is kept here).
    if (!receiver->isWidgetType())
        return deliver(event);
    // Presses and releases made while a drag from the pressed box runs (in a window its drop opened)
    // leave it as it is.
    const bool outside = g_delivering == 0;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (outside && isLeft(event)) {
            releasePressedBox(); // a box whose release never came
            g_pressed = textBoxOf(receiver);
        }
        return deliver(event);
    case QEvent::MouseButtonRelease:
        if (outside && isLeft(event) && g_pressed && textBoxOf(receiver) == g_pressed)
            g_pressed = nullptr;
        return deliver(event);
    default: // a move or a tick
        if (!g_pressed || textBoxOf(receiver) != g_pressed)
            return deliver(event);
        return deliverToPressedBox(event, deliver);
    }
}

} // namespace faunora
