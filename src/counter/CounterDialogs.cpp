/*
 * Builds labels and dialog frames with object names, by which findChild and name-based lookups can
 * reach them.
 */
#include "counter/CounterDialogs.h"

#include <QDialog>
#include <QLabel>

namespace faunora {

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

void frameToolDialog(QDialog* dialog, const char* name, const QString& title)
{
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(title);
    // CustomizeWindowHint drops the default title bar buttons; the title alone is asked for again.
    dialog->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

} // namespace faunora
