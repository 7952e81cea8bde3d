#include "platform/FormHelpers.h"

#include "platform/FontFaces.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace faunora {

namespace {

class SelectAll : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto* box = static_cast<QLineEdit*>(watched);
            // Now, for a key that follows at once, and again after the focus change is complete, or
            // the click that brought the focus unselects.
            box->selectAll();
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        return false;
    }
};

} // namespace

void selectAllOnFocus(QLineEdit* box) { box->installEventFilter(new SelectAll(box)); }

QFont boldCourier(double pointSize) { return windowsFont(QStringLiteral("Courier New"), pointSize, true); }

void setButtonColour(QPushButton* button, const QColor& colour)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(colour.name()));
}

} // namespace faunora
