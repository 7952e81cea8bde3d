#include "platform/FormHelpers.h"

#include "platform/FontFaces.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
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

// Paints a push button whose caption does not fit on one line with the caption wrapped onto more
// lines at its own size, as the original's buttons did; a caption that fits is left to Qt.
class WrappedCaption : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* button = static_cast<QPushButton*>(watched);
        QStyleOptionButton option;
        option.initFrom(button);
        option.state |= button->isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        if (button->isChecked())
            option.state |= QStyle::State_On;
        if (button->isFlat())
            option.features |= QStyleOptionButton::Flat;
        const QRect text = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        if (!button->icon().isNull() || button->menu() || captionFits(button, text))
            return false;
        QStylePainter painter(button);
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
        painter.drawItemText(text, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, button->palette(),
                             button->isEnabled(), button->text(), QPalette::ButtonText);
        return true;
    }

private:
    static bool captionFits(const QPushButton* button, const QRect& room)
    {
        return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() <= room.width();
    }
};

// Gives every push button of the program the wrapped caption, as it is first polished.
class CaptionsWrap : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto* button = qobject_cast<QPushButton*>(watched); button && !button->property(kWrapped).toBool()) {
                button->setProperty(kWrapped, true);
                button->installEventFilter(new WrappedCaption(button));
            }
        return false;
    }

private:
    static constexpr const char* kWrapped = "faunoraWrappedCaption";
};

} // namespace

void installWrappingCaptions()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(new CaptionsWrap(QCoreApplication::instance()));
}

void selectAllOnFocus(QLineEdit* box) { box->installEventFilter(new SelectAll(box)); }

QFont boldCourier(double pointSize) { return windowsFont(QStringLiteral("Courier New"), pointSize, true); }

void setButtonColour(QPushButton* button, const QColor& colour)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(colour.name()));
}

} // namespace faunora
