/*
 * Creates single Qt controls for the forms. Each function makes a widget owned by the given
 * parent, sets it up and returns it without placing it in a layout, which is left to the caller.
 * makePasswordBox goes through makeBox, so its typing limit is applied in the same way.
 */
#include "core/screens/ScreenParts.h"

#include "platform/FormHelpers.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace faunora {

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Never a default button: Enter in a box must not press it. Enter on the focused button presses it
    // (the rule of every form).
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLineEdit* makeBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    setTypingLimit(box, maxLength);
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
    // An empty name leaves the label without an object name.
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QTableView* makeGrid(QWidget* parent, QAbstractItemModel* model)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    // The view does not take ownership of the model: it must outlive the grid or belong to
    // something that does.
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace faunora
