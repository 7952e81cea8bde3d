#pragma once
// Small builders for the controls of the staff screens, named as the original controls.
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace faunora {

// A push button that Enter in a box never presses (the screens move between fields with Enter).
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption);
QLineEdit* makeBox(QWidget* parent, const QString& name, int maxLength = 0);
QLineEdit* makePasswordBox(QWidget* parent, const QString& name);
QLabel* makeLabel(QWidget* parent, const QString& text, const QString& name = QString());

} // namespace faunora
