/*
 * Runs the dialog that chooses a printer and a number of copies, and leaves the answer in the
 * shared Parametro slots. The constructor builds the controls first, then clears the answer and
 * fills the list, since filling reads the check box. A double click or the OK button leads to
 * ok(), which checks the selection and the copies before it writes anything. The event filter on
 * the list and the copies box moves the focus along as keys are pressed.
 */
#include "core/screens/Impressora.h"

#include "core/CommandLine.h"
#include "core/screens/PrinterSelection.h"
#include "core/ProcessContext.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/Printing.h"
#include "platform/VbFormat.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>

namespace faunora {

namespace {
const QString kAtencao = QStringLiteral("Atenção");
} // namespace

Impressora::Impressora(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Impressora"));
    setWindowTitle(QStringLiteral("Impressão"));
    buildControls();
    // Cleared at the start, so a dialog closed by Escape, which goes through neither ok() nor
    // cancel(), leaves an empty answer and not one from an earlier use.
    Parametro[19] = QString();
    Parametro[20] = QString();
    fillList();
}

namespace {
QPushButton* addButton(QWidget* frame, const QString& name, const QString& caption, const QRect& place,
                       const QColor& colour)
{
    auto* button = new QPushButton(caption, frame);
    button->setObjectName(name);
    button->setGeometry(place);
    setButtonColour(button, colour);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter in a field could then
    // press one of them.
    button->setAutoDefault(false);
    return button;
}
} // namespace

void Impressora::buildControls()
{
    // The size comes first because both the centring and the frame's geometry are taken from
    // rect().
    setFixedSize(twips(9180), twips(3825));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* frame = new QGroupBox(QStringLiteral("Selecione a Impressora"), this);
    frame->setObjectName(QStringLiteral("Frame4"));
    frame->setGeometry(rect());
    buildPrinterList(frame);
    buildCopiesAndButtons(frame);
    setTabOrder(m_list, m_all);
    m_list->setFocus();
}

void Impressora::buildPrinterList(QWidget* frame)
{
    m_list = new QListWidget(frame);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(twipsRect(120, 300, 8955, 2700));
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &Impressora::ok);

    m_all = new QCheckBox(QStringLiteral("Mostrar Todas Impressoras"), frame);
    m_all->setObjectName(QStringLiteral("Check1"));
    m_all->setGeometry(twipsRect(120, 3240, 3000, 400));
    // The list is rebuilt on each click, which also drops the selection made so far.
    connect(m_all, &QCheckBox::clicked, this, &Impressora::fillList);
}

void Impressora::buildCopiesAndButtons(QWidget* frame)
{
    auto* cancel = addButton(frame, QStringLiteral("cmd_IMP_CANCEL"), QStringLiteral("&Cancelar"),
                             twipsRect(3960, 3120, 1500, 555), QColor(255, 192, 192));
    connect(cancel, &QPushButton::clicked, this, &Impressora::cancel);

    auto* label = new QLabel(QStringLiteral("Cópias:"), frame);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(twipsRect(6000, 3120, 900, 555));

    m_copies = new QLineEdit(QStringLiteral("01"), frame);
    m_copies->setObjectName(QStringLiteral("Text1"));
    m_copies->setGeometry(twipsRect(6960, 3060, 900, 615));
    m_copies->setFont(boldCourier(14));
    setTypingLimit(m_copies, 3);
    m_copies->installEventFilter(this);
    selectAllOnFocus(m_copies);

    m_ok = addButton(frame, QStringLiteral("cmd_IMP_OK"), QStringLiteral("&OK"), twipsRect(7920, 3120, 1140, 555),
                     QColor(192, 255, 192));
    connect(m_ok, &QPushButton::clicked, this, &Impressora::ok);
}

void Impressora::fillList()
{
    m_list->clear();
    const QStringList printers = installedPrinters();
    // Unchecked, only the printers matching the command line's first character are listed; with an
    // empty command line that is none, and the check box is the way to see printers.
    m_list->addItems(m_all->isChecked() ? printers : storePrinters(printers, Command()));
    // No row is preselected, so ok() insists on a deliberate choice.
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
}

void Impressora::ok()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        MsgBox(QStringLiteral("Selecione uma impressora"), vbCritical, kAtencao);
        return;
    }
    // The dialog stays open with Parametro untouched until the copies are valid.
    if (!copiesAreValid())
        return;
    const QString printer = selected.first()->text();
    Parametro[20] = printer;
    Parametro[19] = QStringLiteral("OK");
    Parametro[18] = m_copies->text();
    // The installed printers are asked for again, as one may have gone since the list was filled.
    // In that case the current printer is left as it was, though the name is still answered.
    if (installedPrinters().contains(printer))
        setCurrentPrinterName(printer);
    accept();
}

void Impressora::cancel()
{
    Parametro[20] = QString();
    // Slot 18 is not touched here, so callers must look at slot 19 before they use the copies.
    Parametro[19] = QStringLiteral("CANCELAR");
    reject();
}

// A copies text that reads as a number; otherwise the message, and the focus back in the box.
bool Impressora::copiesAreValid()
{
    if (IsNumeric(m_copies->text()))
        return true;
    MsgBox(QStringLiteral("Numero de Cópias Invalido"), vbCritical, kAtencao);
    m_copies->setFocus();
    return false;
}

// Looks at the text before the key takes effect; the key still reaches the box (replacing the
// selected copies), and only then does the focus move on.
void Impressora::copiesKeyPressed()
{
    // With "01" selected, pressing 2 checks "01", and the box then holds "2" when the focus
    // reaches OK. Text that is no number keeps the focus here.
    if (copiesAreValid())
        moveFocusAfterKey(m_ok);
}

bool Impressora::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_list && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            m_ok->setFocus();
            // The key is used up, so neither the list nor the dialog acts on it as well.
            return true;
        }
        // Keys that carry no text, such as the arrows, move within the box without a check.
        if (watched == m_copies && !key->text().isEmpty())
            copiesKeyPressed();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace faunora
