#pragma once
// The counter's own look for its buttons, search box and grids, drawn by one style shared by the
// run instead of a style sheet per control: a sheet parses and restyles each control when the
// counter starts, which the shop waits for every morning.
#include <QColor>

class QLineEdit;
class QPushButton;
class QStyle;
class QTableWidget;

namespace faunora {

// Face colours by object name: the service buttons yellow, SAIR red, the rest light blue (a shade
// darker under the mouse).
QStyle* counterLook();

void lookAsCounterButton(QPushButton* button);
void lookAsSearchBox(QLineEdit* box);
// White cells, light blue grid lines; the scroll bars keep the window's colours.
void lookAsCounterGrid(QTableWidget* grid);

} // namespace faunora
