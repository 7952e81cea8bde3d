#include "platform/FormHelpers.h"

#include "platform/FontFaces.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCalendarWidget>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace faunora {

namespace {

// Now, for a key that follows at once, and again after the focus change is complete, or the click
// that brought the focus unselects.
void selectWholeText(QLineEdit* box)
{
    box->selectAll();
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
}

class SelectAll : public QObject {
public:
    explicit SelectAll(QLineEdit* box) : QObject(box), m_box(box) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            selectWholeText(m_box);
        return false;
    }

private:
    QLineEdit* m_box;
};

// The text box of an editable list box gets its focus from the list box, which hands the focus event
// on without any filter seeing it: the rule watches both.
void watchFocusOf(QLineEdit* box, QObject* rule)
{
    box->installEventFilter(rule);
    if (auto* list = qobject_cast<QComboBox*>(box->parentWidget()); list && list->lineEdit() == box)
        list->installEventFilter(rule);
}

const char* const kPlaceholderProperty = "faunoraPlaceholder";

// Watches an editable list box and its text box (either may receive the focus).
class SelectPlaceholder : public QObject {
public:
    explicit SelectPlaceholder(QComboBox* box) : QObject(box), m_box(box) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && m_box->lineEdit()
            && m_box->currentText() == m_box->property(kPlaceholderProperty).toString())
            selectWholeText(m_box->lineEdit());
        return false;
    }

private:
    QComboBox* m_box;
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

// A calendar's day names in the form its columns can hold: the short names ("qua.") where they fit,
// else their first letters, never a name cut to "q…".
class CalendarDayNames : public QObject {
public:
    explicit CalendarDayNames(QCalendarWidget* calendar) : QObject(calendar), m_calendar(calendar)
    {
        if (QTableView* days = calendar->findChild<QTableView*>())
            days->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fit(static_cast<QWidget*>(watched)->width());
        return false;
    }

private:
    void fit(int width)
    {
        const bool weekNumbers = m_calendar->verticalHeaderFormat() != QCalendarWidget::NoVerticalHeader;
        const int column = width / (weekNumbers ? 8 : 7);
        const QFontMetrics metrics(m_calendar->font());
        const int margin = cellTextMargin(m_calendar);
        int widest = 0;
        for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
            widest = std::max(widest, metrics.horizontalAdvance(m_calendar->locale().dayName(day, QLocale::ShortFormat)));
        const auto format = widest + 2 * margin <= column ? QCalendarWidget::ShortDayNames : QCalendarWidget::SingleLetterDayNames;
        if (m_calendar->horizontalHeaderFormat() != QCalendarWidget::NoHorizontalHeader && m_calendar->horizontalHeaderFormat() != format)
            m_calendar->setHorizontalHeaderFormat(format);
    }

    QCalendarWidget* m_calendar;
};

// Gives every push button of the program the wrapped caption, and every calendar day names that fit,
// as each is first polished.
class WidgetLooks : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Polish || watched->property(kFitted).toBool())
            return false;
        if (auto* button = qobject_cast<QPushButton*>(watched)) {
            button->setProperty(kFitted, true);
            button->installEventFilter(new WrappedCaption(button));
        } else if (auto* calendar = qobject_cast<QCalendarWidget*>(watched)) {
            calendar->setProperty(kFitted, true);
            new CalendarDayNames(calendar);
        }
        return false;
    }

private:
    static constexpr const char* kFitted = "faunoraFittedLook";
};

} // namespace

void installWrappingCaptions()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(new WidgetLooks(QCoreApplication::instance()));
}

void selectAllOnFocus(QLineEdit* box) { watchFocusOf(box, new SelectAll(box)); }

QWidget* textBoxOf(QObject* receiver)
{
    const auto isTextBox = [](const QWidget* w) {
        return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
    };
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget)
        return nullptr;
    if (isTextBox(widget))
        return widget;
    auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget && isTextBox(area) ? area : nullptr;
}

void showPlaceholder(QComboBox* box, const QString& text)
{
    if (!box->property(kPlaceholderProperty).isValid() && box->lineEdit())
        watchFocusOf(box->lineEdit(), new SelectPlaceholder(box));
    box->setProperty(kPlaceholderProperty, text);
    box->setEditText(text);
}

int cellTextMargin(const QWidget* view)
{
    return view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
}

QFont boldCourier(double pointSize) { return windowsFont(QStringLiteral("Courier New"), pointSize, true); }

void setButtonColour(QPushButton* button, const QColor& colour)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(colour.name()));
}

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

} // namespace faunora
