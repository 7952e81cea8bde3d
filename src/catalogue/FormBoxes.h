#pragma once
// What the catalogue's forms share: a text box with its label, and Esc leaving the window.
#include <QRect>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace faunora {

// The label's and the box's places given, the box selecting its text when it gets the focus.
QLineEdit* caixaRotulada(QWidget* pai, const QString& nome, const QString& rotulo, const QRect& areaRotulo,
                         const QRect& areaCaixa, int maxLength = 0);

} // namespace faunora
