#pragma once
// What the counter's small dialogs share: a named label and the frame of a tool window without a
// close box (they end only through their own buttons or keys).
#include <QString>

class QDialog;
class QLabel;
class QWidget;

namespace faunora {

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text);
void frameToolDialog(QDialog* dialog, const char* name, const QString& title);

} // namespace faunora
