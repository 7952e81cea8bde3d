#pragma once
// A drag ends at its drop, and no drag starts without a button held. A drag takes the release of the
// button that started it, so the text box it came from (a line box, a text or plain text box,
// editable or read-only) never gets that release and is left as if the button were still down. Qt's
// multi-line boxes then go on by themselves: when the pointer left the text area before the drag
// began, their auto-scroll timer runs, and each of its ticks is a move with the left button down, from
// which the box's text control (which still "might start a drag") starts another drag with no button
// held; every later click drops it and starts another. So a text box pressed with the left button
// gets a release of its own once the button is no longer held: right after the event whose handling
// ran a drag (a move, a tick of a timer), before any tick of its timers, and before the next press
// anywhere. No release comes while a drag from the box runs (its drop may still take the selection);
// but the box starts no other meanwhile: the ticks of its auto-scroll, which ask for one each (Qt
// refuses it and leaves it to the box with the selection's data), are stopped while the pointer is off
// its text area, as when a drag leaves a box, and a drag refused all the same goes at once.
// The application object routes every mouse press, release and move and every timer event through
// deliverEndingDrags.
#include <functional>

class QEvent;
class QObject;

namespace faunora {

// Whether `event` is one that deliverEndingDrags looks at.
bool mayEndDrag(const QEvent* event);

// `deliver` hands the event on to Qt's own delivery.
bool deliverEndingDrags(QObject* receiver, QEvent* event, const std::function<bool(QEvent*)>& deliver);

} // namespace faunora
