/*
 * Builds and fills the small widgets that clinic screens share, giving most of them an object name
 * by which they can be found. The pet header works in two steps: makePetHeader creates the labels
 * and stores their pointers in the caller's PetHeaderLabels, and showPetHeader later writes
 * through those pointers, so it must come second.
 */
#include "clinic/ClinicWidgets.h"

#include "clinic/ClinicRecords.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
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
    // A null pointer or another kind of widget reads the same as an empty box.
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
    // Tab moves on to the next field instead of typing a tab character.
    box->setTabChangesFocus(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Zero or a negative length leaves the box without a limit.
    if (maxLength > 0)
        setTypingLimit(box, maxLength);
    return box;
}

QTableView* makeClinicGrid(QWidget* parent, QAbstractItemModel* model, const QString& name)
{
    QTableView* grid = makeGrid(parent, model);
    grid->setObjectName(name);
    grid->verticalHeader()->hide();
    // Rows follow the font in use now: a height of 15 gives rows of 21 pixels.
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

QHBoxLayout* makePetHeader(QWidget* parent, PetHeaderLabels* labels)
{
    // The layout has no parent yet; the caller must add it to one that will own it.
    auto* row = new QHBoxLayout;
    const struct {
        const char* caption;
        const char* name;
        // A pointer to member tells the loop which field of PetHeaderLabels receives this label.
        QLabel* PetHeaderLabels::*slot;
        int width;
    } parts[] = {{"Cod:", "lbl_PET_CODIGO", &PetHeaderLabels::code, 60},
                 {"Nome:", "lbl_PET_NOME", &PetHeaderLabels::name, 160},
                 {"Raça:", "lbl_PET_RACA", &PetHeaderLabels::breed, 160},
                 {"Peso(kg):", "lbl_PET_PESO", &PetHeaderLabels::weight, 60}};
    for (const auto& part : parts) {
        row->addWidget(makeLabel(parent, QString::fromUtf8(part.caption)));
        QLabel* value = makeLabel(parent, QString(), QString::fromLatin1(part.name));
        value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        value->setMinimumWidth(part.width);
        row->addWidget(value);
        labels->*part.slot = value;
    }
    row->addStretch();
    return row;
}

void showPetHeader(const PetHeaderLabels& labels, int petCode)
{
    // With no record found, the code still shows and the other labels are blanked, so nothing of
    // the previous pet remains.
    const std::optional<PetHeader> pet = petHeader(petCode);
    labels.code->setText(QString::number(petCode));
    labels.name->setText(pet ? pet->name : QString());
    labels.breed->setText(pet ? pet->breed : QString());
    labels.weight->setText(pet ? pet->weight : QString());
}

QLabel* makeHeading(QWidget* parent, const QString& text)
{
    QLabel* heading = makeLabel(parent, text, QStringLiteral("Label1"));
    QFont big = heading->font();
    big.setPointSize(14);
    big.setBold(true);
    heading->setFont(big);
    return heading;
}

void closeOnEscape(QWidget* window)
{
    // Closing goes through the window's closeEvent, which can still refuse it.
    onEscape(window, [window] { window->close(); });
}

void paintBackground(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    // Text boxes and lists paint with Base, plain widgets with Window; setting both covers either
    // kind.
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

} // namespace faunora
