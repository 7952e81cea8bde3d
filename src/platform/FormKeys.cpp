#include "platform/FormKeys.h"

#include "platform/FormHelpers.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMultiHash>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QWidget>
#include <memory>

namespace faunora {

namespace {

// One key press on its way; a key handler may open a modal window whose keys nest inside it.
struct Delivery {
    QEvent* event;
    QPointer<QWidget> receiver;
    bool staysInReceiver; // Enter taken by a text box goes no further
    QList<QPointer<QWidget>> focusAfter;
};
QList<Delivery*> g_deliveries;

class KeyPreview;
QMultiHash<const QWidget*, KeyPreview*>& previews()
{
    static QMultiHash<const QWidget*, KeyPreview*> map;
    return map;
}

class KeyPreview : public QObject {
public:
    KeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler)
        : QObject(window), m_window(window), m_handler(std::move(handler))
    {
        previews().insert(window, this);
    }
    ~KeyPreview() override { previews().remove(m_window, this); }
    bool handle(QKeyEvent* key) { return m_handler(key); }

private:
    const QWidget* m_window;
    std::function<bool(QKeyEvent*)> m_handler;
};

// The previews of the receiver's own window (and of widgets between), innermost and latest first.
// Keys typed in another window, a dialog opened from this one included, are that window's.
bool previewed(QWidget* receiver, QKeyEvent* key)
{
    for (QWidget* w = receiver; w; w = w->parentWidget()) {
        QList<QPointer<KeyPreview>> found;
        for (KeyPreview* p : previews().values(w))
            found << p;
        for (const QPointer<KeyPreview>& p : found)
            if (p && p->handle(key))
                return true;
        if (w->isWindow())
            break;
    }
    return false;
}

bool isEnter(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && !(key->modifiers() & ~Qt::KeypadModifier);
}

// Enter on a focused button presses it, as Space does.
bool pressButton(QWidget* receiver)
{
    QAbstractButton* button = qobject_cast<QPushButton*>(receiver);
    if (!button)
        button = qobject_cast<QToolButton*>(receiver);
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

bool isTextBox(const QWidget* w) { return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w); }

// A prompt's box is the prompt's only input: Enter there answers the prompt (its default button), as
// in the input boxes and the file dialogs' name box.
bool isPromptBox(const QWidget* w)
{
    const QWidget* window = w->window();
    return qobject_cast<const QInputDialog*>(window) || qobject_cast<const QFileDialog*>(window);
}

// Enter taken by a form's text box goes no further; a prompt's box hands it on to the prompt.
bool enterStaysIn(const QWidget* receiver, const QKeyEvent* key)
{
    return isEnter(key) && isTextBox(receiver) && !isPromptBox(receiver);
}

bool hasLowerCase(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLower(); });
}

// The same key with its character upper-cased, for boxes that upper-case typing.
std::unique_ptr<QKeyEvent> upperCased(const QWidget* receiver, const QKeyEvent* key)
{
    if (!upperCasesTyping(receiver) || !hasLowerCase(key->text()))
        return nullptr;
    return std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                       key->nativeVirtualKey(), key->nativeModifiers(), key->text().toUpper(),
                                       key->isAutoRepeat(), key->count(), key->device());
}

// Stops Enter that a text box took from travelling on to the box's parents (the window's own key
// handling, a default button).
class EnterStaysInBox : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || g_deliveries.isEmpty())
            return false;
        const Delivery* d = g_deliveries.last();
        return d->staysInReceiver && d->event == event && watched != d->receiver;
    }
};

void runFocusMoves(const Delivery& d)
{
    for (const QPointer<QWidget>& target : d.focusAfter)
        if (target)
            target->setFocus(Qt::OtherFocusReason);
}

} // namespace

void installKeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler)
{
    new KeyPreview(window, std::move(handler));
}

void onEscape(QWidget* window, std::function<void()> action)
{
    installKeyPreview(window, [action = std::move(action)](QKeyEvent* key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        action();
        return true;
    });
}

bool isEnterKey(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

void moveFocusAfterKey(QWidget* target)
{
    if (g_deliveries.isEmpty())
        target->setFocus(Qt::OtherFocusReason);
    else
        g_deliveries.last()->focusAfter << target;
}

bool deliverKeyPress(QObject* receiver, QKeyEvent* key, const std::function<bool(QEvent*)>& deliver)
{
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget)
        return deliver(key);
    if (const std::unique_ptr<QKeyEvent> upper = upperCased(widget, key)) {
        const bool result = deliverKeyPress(receiver, upper.get(), deliver);
        key->setAccepted(upper->isAccepted());
        return result;
    }
    Delivery d{key, widget, enterStaysIn(widget, key), {}};
    g_deliveries.push_back(&d);
    const auto done = qScopeGuard([&d] {
        g_deliveries.removeOne(&d);
        runFocusMoves(d);
    });
    if (previewed(widget, key) || !d.receiver || (isEnter(key) && pressButton(widget))) {
        key->accept();
        return true;
    }
    return deliver(key);
}

void installFormKeys()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(new EnterStaysInBox(QCoreApplication::instance()));
}

} // namespace faunora
