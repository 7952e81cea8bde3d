#pragma once
// What the floating store menu and the store chooser share: their orange look, the caption, the
// "Loja não encontrada" message and the keys the window sees before its controls.
#include <QColor>
#include <QString>

class QComboBox;
class QEvent;
class QObject;
class QPushButton;
class QWidget;

namespace faunora {

void setStoreMenuBackground(QWidget* window);
// After the button has its place and caption.
void setStoreMenuButtonLook(QPushButton* button, const QColor& colour, double pointSize);
// The editable store list, named Combo1, in bold large "Courier New".
QComboBox* makeStoreCombo(QWidget* window);

// "Versão: 5.1.971  -  Menu de Lojas".
QString storeMenuCaption();
void showStoreNotFound();

// The window's event filter sees the keys of every control first (Esc ends the run).
void watchKeysFirst(QWidget* window);
bool isEscape(const QEvent* event);
// Focus really leaving the control: not a message box or a pop-up taking it for a moment.
bool isLostFocus(const QEvent* event);

} // namespace faunora
