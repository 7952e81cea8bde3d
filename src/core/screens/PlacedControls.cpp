/*
 * Creates form controls with a parent, an object name and a geometry in one call, and recolours
 * them through their palettes. The makers pass a new control through placed(), which returns it in
 * its own type, so each call can be a single expression.
 */
#include "core/screens/PlacedControls.h"

#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace faunora {

namespace {

template <class Control>
Control* placed(Control* control, const char* name, const QRect& where)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(where);
    return control;
}

} // namespace

QLabel* placedLabel(QWidget* parent, const char* name, const QString& text, const QRect& where)
{
    return placed(makeLabel(parent, text), name, where);
}

QPushButton* placedButton(QWidget* parent, const char* name, const QString& caption, const QRect& where)
{
    return placed(makeButton(parent, QLatin1String(name), caption), name, where);
}

QLineEdit* placedBox(QWidget* parent, const char* name, int limit, const QRect& where)
{
    // Named and placed first, then set to select its text on focus, so typing replaces the old
    // value.
    QLineEdit* box = placed(makeBox(parent, QLatin1String(name), limit), name, where);
    selectAllOnFocus(box);
    return box;
}

QRadioButton* placedOption(QWidget* parent, const char* name, const QString& caption, const QRect& where)
{
    return placed(new QRadioButton(caption, parent), name, where);
}

QCheckBox* placedCheck(QWidget* parent, const char* name, const QString& caption, const QRect& where)
{
    return placed(new QCheckBox(caption, parent), name, where);
}

QGroupBox* placedFrame(QWidget* parent, const char* name, const QString& title, const QRect& where)
{
    return placed(new QGroupBox(title, parent), name, where);
}

void paintControl(QWidget* control, const QColor& back)
{
    QPalette p = control->palette();
    // Different controls draw their background from different roles: a label from Window, a button
    // from Button, an edit box from Base. Setting all three makes one function serve them all.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
        p.setColor(role, back);
    control->setPalette(p);
    // A plain child such as a label does not fill its background by default, and the colour would
    // not show.
    control->setAutoFillBackground(true);
}

void paintControl(QWidget* control, const QColor& back, const QColor& text)
{
    // The back colour must be set before the palette is read again, or the copy below would write
    // the old one back.
    paintControl(control, back);
    QPalette p = control->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(role, text);
    control->setPalette(p);
}

} // namespace faunora
