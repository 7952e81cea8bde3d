/*
 * Gives the store windows their colours and fonts, and sorts the events they act on. Most look
 * functions change a widget the caller already has; the combo builder returns a new child of the
 * window. watchKeysFirst sends the controls' events to the window's own eventFilter, where
 * isEscape and isLostFocus can classify them.
 */
#include "core/StoreMenuLook.h"

#include "core/Version.h"
#include "platform/MsgBox.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace faunora {

namespace {
QFont courier(double pointSize)
{
    QFont font(QStringLiteral("Courier New"));
    // The hint steers Qt to another typewriter-style font where Courier New is missing.
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(pointSize);
    font.setBold(true);
    return font;
}
} // namespace

void setStoreMenuBackground(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(255, 128, 0));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

void setStoreMenuButtonLook(QPushButton* button, const QColor& colour, double pointSize)
{
    // Long captions ("FECHAR CAIXA SERVICO") get a smaller size so that they fit the button.
    QFont font = courier(pointSize);
    // Shrinks until the caption leaves 8 pixels spare: starting at 8 points it tries 8, then 7.5,
    // and stops at 7 whether or not it fits.
    while (font.pointSizeF() > 7 && QFontMetrics(font).horizontalAdvance(button->text()) > button->width() - 8)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(colour.name()));
}

QComboBox* makeStoreCombo(QWidget* window)
{
    auto* combo = new QComboBox(window);
    combo->setObjectName(QStringLiteral("Combo1"));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFont(courier(21.75));
    return combo;
}

QString storeMenuCaption()
{
    return QStringLiteral("Versão: %1.%2.%3  -  Menu de Lojas")
        .arg(kProgramVersion.major)
        .arg(kProgramVersion.minor)
        .arg(kProgramVersion.revision);
}

void showStoreNotFound() { MsgBox(QStringLiteral("Loja não encontrada"), vbCritical, QStringLiteral("Atenção")); }

void watchKeysFirst(QWidget* window)
{
    window->installEventFilter(window);
    // The children are listed once, so call this after the controls are built; one added later is
    // not watched.
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(window);
}

bool isEscape(const QEvent* event)
{
    return event->type() == QEvent::KeyPress && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

bool isLostFocus(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    // Tab or a click on another control gives true; opening a combo's list gives false.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace faunora
