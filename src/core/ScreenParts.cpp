/*
 * Creates each control as a child of the given parent, which then deletes it, and sets the object
 * name it can be found by.
 */
#include "core/ScreenParts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace faunora {

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // A button whose parent is a dialog starts out auto-default, so both flags are cleared.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLineEdit* makeBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // Zero or less keeps Qt's own limit of 32767 characters.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QLineEdit* makePasswordBox(QWidget* parent, const QString& name)
{
    QLineEdit* box = makeBox(parent, name, 6);
    box->setEchoMode(QLineEdit::Password);
    return box;
}

QLabel* makeLabel(QWidget* parent, const QString& text, const QString& name)
{
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

} // namespace faunora
