#pragma once
// How a key press reaches the controls of a form, for every window of the program alike:
// - the key preview of a window (installKeyPreview) sees the key first, but only for keys pressed in
//   its own window, never for keys typed in a dialog it opened;
// - Enter on a focused push button presses it;
// - Enter taken by a text box (its search, its move to the next field) goes no further: it never
//   reaches the window or a default button behind it; the box of a prompt (an input box, a file
//   dialog's name) is the exception: there Enter answers the prompt with its default button;
// - a box that upper-cases typing (upperCaseTyping) gets the typed character upper-cased;
// - a focus move asked for while a key is being handled (moveFocusAfterKey) waits until the box has
//   taken the key, so typing over a selected text replaces it.
// The application object routes every key press through deliverKeyPress.
#include <functional>

class QEvent;
class QKeyEvent;
class QObject;

namespace faunora {

// `deliver` hands the event on to Qt's own delivery (the receiver, then its parents while ignored).
bool deliverKeyPress(QObject* receiver, QKeyEvent* key, const std::function<bool(QEvent*)>& deliver);

// Makes the rules above hold for the running application (called once by the application object).
void installFormKeys();

} // namespace faunora
