/*
 * Switches the registered widgets of a form between rest and editing, and gives its fields a
 * shared focus and Enter behaviour. A screen registers its widgets first; setEditing then applies
 * the new state to all that still exist. Events of the watched fields arrive in eventFilter, which
 * colours, restores or moves on. The pointers in the lists clear themselves, so a deleted widget
 * is skipped.
 */
#include "core/screens/TwoModeEditing.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

namespace faunora {

TwoModeEditing::TwoModeEditing(QWidget* form) : QObject(form), m_form(form) {}

void TwoModeEditing::addField(QWidget* field, bool editable)
{
    // The field is locked whatever the current mode, so one added during editing stays locked
    // until the next setEditing(true). A field that is not editable never enters m_fields, so
    // setEditing cannot unlock it.
    watch(field);
    if (editable)
        m_fields << field;
    lock(field, true);
}

void TwoModeEditing::addFocusOnly(QWidget* field) { watch(field); }

void TwoModeEditing::watch(QWidget* field)
{
    field->installEventFilter(this);
    // An editable combo box has an inner line edit that receives events of its own. It is mapped
    // back to the combo, so both share one saved palette. The combo must be editable before it is
    // registered.
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) {
        combo->lineEdit()->installEventFilter(this);
        m_inner.insert(combo->lineEdit(), combo);
    }
}

void TwoModeEditing::addRestButton(QAbstractButton* button) { m_restButtons << button; button->setEnabled(!m_editing); }
void TwoModeEditing::addEditButton(QAbstractButton* button) { m_editButtons << button; button->setEnabled(m_editing); }
void TwoModeEditing::addRestWidget(QWidget* widget) { m_restWidgets << widget; widget->setEnabled(!m_editing); }

void TwoModeEditing::setEditing(bool editing)
{
    m_editing = editing;
    for (const auto& field : m_fields)
        if (field)
            lock(field, !editing);
    for (const auto& b : m_restButtons)
        if (b)
            b->setEnabled(!editing);
    for (const auto& b : m_editButtons)
        if (b)
            b->setEnabled(editing);
    for (const auto& w : m_restWidgets)
        if (w)
            w->setEnabled(!editing);
}

void TwoModeEditing::lock(QWidget* field, bool locked)
{
    // Text fields become read-only instead of disabled, so they can still take the focus and have
    // their text selected and copied.
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setReadOnly(locked);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(field))
        text->setReadOnly(locked);
    else
        field->setEnabled(!locked); // check boxes and combo boxes
}

QWidget* TwoModeEditing::fieldOf(QObject* watched) const
{
    if (QWidget* outer = m_inner.value(watched))
        return outer;
    return qobject_cast<QWidget*>(watched);
}

bool TwoModeEditing::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* field = fieldOf(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        focusIn(field);
        break;
    case QEvent::FocusOut:
        focusOut(field);
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            moveToNextField(field);
            // The key is consumed here, so it neither adds a line to a plain-text field nor
            // reaches the dialog's default button.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// As Tab does: the next widget of the focus chain that takes the focus by Tab.
void TwoModeEditing::moveToNextField(QWidget* field)
{
    // The chain is a ring, so the search ends back at the field, and the focus stays there if
    // nothing qualifies. StrongFocus (11) contains the TabFocus bit (1) and passes; ClickFocus (2)
    // does not.
    for (QWidget* w = field->nextInFocusChain(); w && w != field; w = w->nextInFocusChain()) {
        if (w->window() != m_form->window() || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()
            || !w->isVisibleTo(m_form->window()) || w->focusProxy())
            continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

void TwoModeEditing::focusIn(QWidget* field)
{
    // A second FocusIn without a FocusOut between them would save the focus colour as the colour
    // to restore.
    if (!field || m_restPalettes.contains(field))
        return;
    m_restPalettes.insert(field, field->palette());
    QPalette p = field->palette();
    p.setColor(QPalette::Base, m_focusColour);
    p.setColor(QPalette::Button, m_focusColour);
    p.setColor(QPalette::Window, m_focusColour);
    field->setPalette(p);
    if (qobject_cast<QCheckBox*>(field))
        field->setAutoFillBackground(true);
    // After the click that gave the focus has been handled, or it would undo the selection.
    QPointer<QWidget> guard(field);
    auto selectAll = [guard] {
        if (auto* line = qobject_cast<QLineEdit*>(guard.data()))
            line->selectAll();
        else if (auto* text = qobject_cast<QPlainTextEdit*>(guard.data()))
            text->selectAll();
        else if (auto* combo = qobject_cast<QComboBox*>(guard.data()); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
    };
    selectAll();
    QTimer::singleShot(0, field, selectAll);
}

void TwoModeEditing::focusOut(QWidget* field)
{
    if (!field || !m_restPalettes.contains(field))
        return;
    // take() also removes the entry, so the next FocusIn saves the palette afresh.
    field->setPalette(m_restPalettes.take(field));
    if (qobject_cast<QCheckBox*>(field))
        field->setAutoFillBackground(false);
}

} // namespace faunora
