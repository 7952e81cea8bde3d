#pragma once
// Small behaviours many screens share: a key preview (the window sees every key before its
// controls), select-all when a text box gets the focus, typing rules of text boxes, sizes given in
// twips, and the bold "Courier New" and coloured buttons of the old forms. The rules that hold for
// every key of every window (platform/FormKeys.h) need no call: the application object applies them.
#include <QRect>
#include <QtGlobal>
#include <functional>

class QColor;
class QComboBox;
class QFont;
class QKeyEvent;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace faunora {

// `handler` sees every key press of the window and of all its controls first; returning true
// swallows the key. Controls added later are covered too; keys typed in another window (a dialog
// opened from this one) are not this window's.
void installKeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler);
// Esc anywhere in the window runs `action` (and goes no further).
void onEscape(QWidget* window, std::function<void()> action);
// Return or the keypad's Enter, whatever modifier is held.
bool isEnterKey(const QKeyEvent* key);

// Moves the focus once the key being handled has reached its box (at once when no key is being
// handled), so a key that moves on from a box with a selected text still replaces that text.
void moveFocusAfterKey(QWidget* target);

// What an edit put in a text: where it went and how long it is, the part between what the text after it
// shares with the text before (at its start and at its end).
struct Insertion {
    qsizetype at = 0;
    qsizetype length = 0;
};
Insertion insertionOf(const QString& before, const QString& after);

// The most characters a person may type in a line or multi-line box. It limits typing only: a value
// the program puts in the box is shown and kept whole. (QLineEdit::setMaxLength would cut it.)
void setTypingLimit(QWidget* box, int limit);
// The box's typing limit (also a plain QLineEdit::maxLength); 0 when it has none.
int typingLimit(const QWidget* box);

// Whether the box (a line or multi-line box) would take `typed`, put in at `at`, whole: not refused or
// cut by its typing limit, mask or other rule. (A box's rules take what a person types, pastes or drops
// as far as they allow.)
bool takesTypedWhole(const QWidget* box, const QString& typed, int at);

// The text box (a line box, a text or plain text box, a read-only view) that an event sent to
// `receiver` is for: the box itself, or the box whose text area (viewport) it is; null for any other.
QWidget* textBoxOf(QObject* receiver);

// Letters typed (or pasted) in the box become capitals as they arrive; the rest of the text is left
// as it is.
void upperCaseTyping(QLineEdit* box);
bool upperCasesTyping(const QWidget* box);

// The whole text is selected whenever the box gets the focus, so typing replaces it.
void selectAllOnFocus(QLineEdit* box);
// Shows `text` in an editable list box as its placeholder (the "Selecione" first entry of a breed
// box): whenever the box gets the focus while it still shows the placeholder, the placeholder is
// selected, so the first key typed replaces it.
void showPlaceholder(QComboBox* box, const QString& text);

// Screen measures of the original forms were in twips: 15 to a pixel at 96 dpi, taken to the
// nearest pixel.
constexpr int twips(int value) { return value >= 0 ? (value + 7) / 15 : -((7 - value) / 15); }
constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

// The blank a cell of a grid or calendar leaves on each side of its text, as the view draws it: what a
// text needs beyond its own width to show whole.
int cellTextMargin(const QWidget* view);

// A push button's caption that does not fit on one line wraps onto more lines at its own font size,
// never shrinking or being cut; a calendar whose columns cannot hold the short day names ("qua.")
// shows their first letters (installed for every button and calendar by the application object).
void installWrappingCaptions();

// Bold "Courier New" (a fixed-width face where the machine lacks it) of the given size.
QFont boldCourier(double pointSize);
// A button in the back colour of the original form.
void setButtonColour(QPushButton* button, const QColor& colour);

// The wait cursor while a screen works and waits: from construction to destruction.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace faunora
