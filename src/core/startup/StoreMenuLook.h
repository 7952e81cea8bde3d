#pragma once
// What the floating store menu and the store chooser share: their orange look, the caption, the
// "Loja não encontrada" message and the keys the window sees before its controls.
#include <functional>

class QColor;
class QComboBox;
class QPushButton;
class QRect;
class QString;
class QWidget;

namespace faunora {

void setStoreMenuBackground(QWidget* window);
// A button of the menus in bold "Courier New" and its colour, at its place (in pixels); a long
// caption wraps onto more lines at that size.
QPushButton* addStoreMenuButton(QWidget* window, const QString& name, const QString& caption, const QRect& place,
                                const QColor& colour, double pointSize);
// The label "Loja" (Label1) and under it the editable store list (Combo1) in bold large "Courier New".
QComboBox* addStoreList(QWidget* window, const QRect& labelPlace, const QRect& listPlace);

// A store chooser's controls: the store list under its label (which gets the focus), the button that
// takes the listed store (cmd_Entrar, `enterCaption`) and "SAIR" (Command6), with the keys of
// watchStoreMenuKeys.
QComboBox* addStoreChooserControls(QWidget* window, const QString& enterCaption, std::function<void()> leave,
                                   std::function<void()> enter, std::function<void()> lostFocus);

// The stores of the menus by name, starting on the head office's.
void fillStoreList(QComboBox* list);

// "Versão: 5.1.971  -  Menu de Lojas".
QString storeMenuCaption();
void showStoreNotFound();

// Esc anywhere in the window calls `leave` (the window sees it before its controls); Enter in the
// store list calls `enter`, and the list really losing the focus (not to a message box or a
// pop-up for a moment) calls `lostFocus`.
void watchStoreMenuKeys(QWidget* window, QComboBox* list, std::function<void()> leave,
                        std::function<void()> enter, std::function<void()> lostFocus);

} // namespace faunora
