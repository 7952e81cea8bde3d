#pragma once
// Controls made where a form's design placed them (in twips, through twipsRect), named as the design
// named them.
#include <QRect>
#include <QString>

class QCheckBox;
class QColor;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace faunora {

QLabel* placedLabel(QWidget* parent, const char* name, const QString& text, const QRect& where);
QPushButton* placedButton(QWidget* parent, const char* name, const QString& caption, const QRect& where);
// A box with a typing limit (0: none) whose text is selected when it gets the focus.
QLineEdit* placedBox(QWidget* parent, const char* name, int limit, const QRect& where);
QRadioButton* placedOption(QWidget* parent, const char* name, const QString& caption, const QRect& where);
QCheckBox* placedCheck(QWidget* parent, const char* name, const QString& caption, const QRect& where);
QGroupBox* placedFrame(QWidget* parent, const char* name, const QString& title, const QRect& where);
// The control's back colour (and its text colour when given), as the form's design set them.
void paintControl(QWidget* control, const QColor& back);
void paintControl(QWidget* control, const QColor& back, const QColor& text);

} // namespace faunora
