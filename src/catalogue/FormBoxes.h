#pragma once
// A text box with its label, as the catalogue's forms lay them out: the label's and the box's
// places given, the box selecting its text when it gets the focus.
#include <QRect>
#include <QString>

class QLineEdit;
class QWidget;

namespace faunora {

QLineEdit* caixaRotulada(QWidget* pai, const QString& nome, const QString& rotulo, const QRect& areaRotulo,
                         const QRect& areaCaixa, int maxLength = 0);

} // namespace faunora
