#include "clinic/ClinicWidgets.h"

#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

namespace faunora {

QString textOf(const QWidget* box)
{
    if (auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (auto* lines = qobject_cast<const QPlainTextEdit*>(box))
        return lines->toPlainText();
    return QString();
}

void setTextOf(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(box))
        lines->setPlainText(text);
}

QPlainTextEdit* makeLinesBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (maxLength > 0)
        setTypingLimit(box, maxLength);
    return box;
}

QTableView* makeClinicGrid(QWidget* parent, QAbstractItemModel* model, const QString& name)
{
    QTableView* grid = makeGrid(parent, model);
    grid->setObjectName(name);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    return grid;
}

QCalendarWidget* makeClinicCalendar(QWidget* parent, const QString& name)
{
    auto* calendar = new QCalendarWidget(parent);
    calendar->setObjectName(name);
    calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return calendar;
}

void paintBackground(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

} // namespace faunora
