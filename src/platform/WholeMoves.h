#pragma once
// A move arrives whole or leaves everything where it was. A text dragged as a move is taken out of its
// source once the target answers "moved" (Qt's boxes answer so as soon as they insert anything, and a
// file manager deletes a file moved so); but a box may take less than was dropped: a length limit or a
// mask cuts it, a box's rule takes it back, a text box takes only the text of a selection that also
// held pictures or files, or the path of a file. Such a drop is answered as a copy, so the source keeps
// what it had. The application object routes every drag over a text box and every drop into one
// through deliverDragMove and deliverDrop.
//
// A program that dragged something into another takes the answer the target gave while the pointer
// moved over it (the display server's protocol carries no later one): so a drag from another program
// is answered as a copy there already unless the box will surely take it whole. Inside the program the
// drop's own outcome decides.
//
// A box that takes back or cuts a drop by a rule of its own says so with dropNotWhole() while the drop
// is delivered, and with mayTakeBackDrops() once, since no drag can tell beforehand; a box that takes
// everything a selection may hold (the clinic's documents) says so once with takesWholeSelections(),
// and answers a drag it cannot take whole itself. A selection that holds more than its text offers the
// format kMoreThanText, so that any program of the system knows its plain text is not the whole of it.
#include <QString>
#include <functional>

class QDragMoveEvent;
class QDropEvent;
class QEvent;
class QObject;
class QWidget;

namespace faunora {

inline const QString kMoreThanText = QStringLiteral("application/x-faunora-more-than-text");

// `deliver` hands the event on to Qt's own delivery.
bool deliverDragMove(QObject* receiver, QDragMoveEvent* drag, const std::function<bool(QEvent*)>& deliver);
bool deliverDrop(QObject* receiver, QDropEvent* drop, const std::function<bool(QEvent*)>& deliver);

// Inside the delivery of a drop: what was dropped did not go in whole (taken back, cut or refused).
// Outside one it does nothing.
void dropNotWhole();
// Whether a drop is being delivered to `box` now.
bool droppingInto(const QWidget* box);

// `box` takes whatever a selection of the system holds, so a selection's other formats do not make a
// drop into it less than whole.
void takesWholeSelections(QWidget* box);
// `box` has a rule that may take back what is dropped into it (a page's line limit).
void mayTakeBackDrops(QWidget* box);

} // namespace faunora
