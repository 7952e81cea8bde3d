#pragma once
// Small behaviours many screens share: a key preview (the window sees every key before its
// controls), select-all when a text box gets the focus, and sizes given in twips.
#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace faunora {

// `handler` sees every key press of the window and of all its controls first; returning true
// swallows the key. Controls added later are covered too.
void installKeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler);

// The whole text is selected whenever the box gets the focus, so typing replaces it.
void selectAllOnFocus(QLineEdit* box);

// Screen measures of the original forms were in twips (15 to a pixel at 96 dpi).
constexpr int twips(int value) { return value / 15; }

} // namespace faunora
