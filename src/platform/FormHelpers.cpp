#include "platform/FormHelpers.h"

#include <QChildEvent>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace faunora {

namespace {

class KeyPreview : public QObject {
public:
    KeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler)
        : QObject(window), m_handler(std::move(handler))
    {
        watch(window);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                watch(w);
        } else if (event->type() == QEvent::KeyPress) {
            // A key the handler takes stops here; one it leaves may travel up to the parents and
            // be offered again, which is harmless since the handler leaves it again.
            return m_handler(static_cast<QKeyEvent*>(event));
        }
        return false;
    }

private:
    void watch(QWidget* w)
    {
        w->installEventFilter(this);
        for (QWidget* child : w->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

    std::function<bool(QKeyEvent*)> m_handler;
};

class SelectAll : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto* box = static_cast<QLineEdit*>(watched);
            // After the focus change is complete, or the click that brought the focus unselects.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        return false;
    }
};

} // namespace

void installKeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler)
{
    new KeyPreview(window, std::move(handler));
}

void selectAllOnFocus(QLineEdit* box) { box->installEventFilter(new SelectAll(box)); }

QFont boldCourier(double pointSize)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(pointSize);
    font.setBold(true);
    return font;
}

void setButtonColour(QPushButton* button, const QColor& colour)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(colour.name()));
}

} // namespace faunora
