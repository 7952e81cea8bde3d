#pragma once
// Small behaviours many screens share: a key preview (the window sees every key before its
// controls), select-all when a text box gets the focus, sizes given in twips, and the bold
// "Courier New" and coloured buttons of the old forms.
#include <QRect>
#include <functional>

class QColor;
class QFont;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QWidget;

namespace faunora {

// `handler` sees every key press of the window and of all its controls first; returning true
// swallows the key. Controls added later are covered too.
void installKeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler);

// The whole text is selected whenever the box gets the focus, so typing replaces it.
void selectAllOnFocus(QLineEdit* box);

// Screen measures of the original forms were in twips: 15 to a pixel at 96 dpi, taken to the
// nearest pixel.
constexpr int twips(int value) { return value >= 0 ? (value + 7) / 15 : -((7 - value) / 15); }
constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

// Bold "Courier New" (a fixed-width face where the machine lacks it) of the given size.
QFont boldCourier(double pointSize);
// A button in the back colour of the original form.
void setButtonColour(QPushButton* button, const QColor& colour);

} // namespace faunora
