/*
 * Builds the controls that the store menus share and connects their keys. addStoreChooserControls
 * puts the list and two buttons in place and hands the same leave and enter functions to the
 * buttons and to the keys, so a click and a key press run the same code. The list it returns is
 * still empty; fillStoreList puts the stores in.
 */
#include "core/startup/StoreMenuLook.h"

#include "core/startup/StoreLookup.h"
#include "core/Version.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"

#include <QColor>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace faunora {

namespace {

// Enter and the loss of focus of the store list.
class StoreListWatcher : public QObject {
public:
    // The list is the watcher's parent, so Qt deletes the watcher with it and nobody has to keep a
    // pointer.
    StoreListWatcher(QComboBox* list, std::function<void()> enter, std::function<void()> lostFocus)
        : QObject(list), m_enter(std::move(enter)), m_lostFocus(std::move(lostFocus))
    {
        list->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_enter();
                // Swallows Enter, so neither the combo box nor a dialog around it acts on the same
                // key press. Focus events are only observed and still reach the list.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Without this test, a message box opened by one of the callbacks would count as
            // leaving the list and call m_lostFocus while it is open.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_lostFocus();
        }
        return false;
    }

private:
    std::function<void()> m_enter;
    std::function<void()> m_lostFocus;
};

} // namespace

void setStoreMenuBackground(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(255, 128, 0));
    window->setPalette(palette);
    // Has Qt fill the widget with the palette's Window colour even when it is embedded in another
    // widget.
    window->setAutoFillBackground(true);
}

QPushButton* addStoreMenuButton(QWidget* window, const QString& name, const QString& caption, const QRect& place,
                                const QColor& colour, double pointSize)
{
    auto* button = new QPushButton(caption, window);
    button->setObjectName(name);
    button->setGeometry(place);
    // Inside a dialog a push button is auto-default and could take Enter as a click.
    button->setAutoDefault(false);
    button->setFont(boldCourier(pointSize)); // a long caption wraps, at this size
    setButtonColour(button, colour);
    return button;
}

QComboBox* addStoreList(QWidget* window, const QRect& labelPlace, const QRect& listPlace)
{
    auto* label = new QLabel(QStringLiteral("Loja"), window);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(labelPlace);
    auto* list = new QComboBox(window);
    list->setObjectName(QStringLiteral("Combo1"));
    list->setEditable(true);
    // An editable combo box would otherwise add the typed text as a new entry on Enter; this way
    // the list holds just the stores put into it.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setFont(boldCourier(21.75));
    list->setGeometry(listPlace);
    return list;
}

QComboBox* addStoreChooserControls(QWidget* window, const QString& enterCaption, std::function<void()> leave,
                                   std::function<void()> enter, std::function<void()> lostFocus)
{
    QComboBox* list = addStoreList(window, twipsRect(90, 60, 4065, 330), twipsRect(90, 420, 4065, 555));
    auto* enterButton = addStoreMenuButton(window, QStringLiteral("cmd_Entrar"), enterCaption,
                                           twipsRect(90, 1140, 1515, 570), QColor(128, 255, 128), 12);
    QObject::connect(enterButton, &QPushButton::clicked, window, enter);
    auto* leaveButton = addStoreMenuButton(window, QStringLiteral("Command6"), QStringLiteral("SAIR"),
                                           twipsRect(2640, 1140, 1515, 570), QColor(255, 128, 128), 12);
    QObject::connect(leaveButton, &QPushButton::clicked, window, leave);
    list->setFocus();
    // The moves come last because the two connects above still copy leave and enter.
    watchStoreMenuKeys(window, list, std::move(leave), std::move(enter), std::move(lostFocus));
    return list;
}

void fillStoreList(QComboBox* list)
{
    for (const ServiceStore& store : storesForMenus()) {
        list->addItem(store.nomeLoja);
        // Changes the shown text but not the current index. If store 3 is added first and store 99
        // second, the index stays 0 while the text names store 99, so the choice must be read from
        // the text. Without a store 99 the first entry stays shown.
        if (store.idServico == 99)
            list->setEditText(store.nomeLoja);
    }
}

QString storeMenuCaption()
{
    return QStringLiteral("Versão: %1  -  Menu de Lojas").arg(kProgramVersion.text());
}

void showStoreNotFound() { MsgBox(QStringLiteral("Loja não encontrada"), vbCritical, QStringLiteral("Atenção")); }

void watchStoreMenuKeys(QWidget* window, QComboBox* list, std::function<void()> leave,
                        std::function<void()> enter, std::function<void()> lostFocus)
{
    installKeyPreview(window, [leave = std::move(leave)](QKeyEvent* key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        leave();
        return true;
    });
    new StoreListWatcher(list, std::move(enter), std::move(lostFocus));
}

} // namespace faunora
