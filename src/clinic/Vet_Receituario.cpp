#include "clinic/Vet_Receituario.h"

#include "clinic/ClinicDocuments.h"
#include "clinic/ClinicPrinting.h"
#include "clinic/ClinicRecords.h"
#include "clinic/ClinicTextEdit.h"
#include "clinic/ClinicWidgets.h"
#include "clinic/PetSummary.h"
#include "clinic/PrescriptionPage.h"
#include "clinic/RichTextToolbar.h"
#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/WholeMoves.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace faunora {

Vet_Receituario::Vet_Receituario(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vet_Receituario"));
    setWindowTitle(QStringLiteral("EMITIR RECEITUARIO"));
    m_pet = petCodeOf(Parametro[0].toString());
    auto* layout = new QVBoxLayout(this);
    m_page = new PrescriptionPage(this, false);
    m_toolbar = new RichTextToolbar(this, m_page->text(), false);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_page);
    QPushButton* print = makeButton(this, QStringLiteral("cmd_IMPRIMIR"), QStringLiteral("&IMPRIMIR"));
    connect(print, &QPushButton::clicked, this, &Vet_Receituario::imprimir);
    layout->addWidget(print, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The page's width never changes under the lines: a scroll bar coming and going would re-wrap them.
    m_page->text()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The line limit holds on every change, pasted text too.
    QTextDocument* document = m_page->text()->document();
    connect(document, &QTextDocument::contentsChange, this, [this](int from, int removed, int added) {
        m_changeFrom = from;
        m_changeRemoved = removed;
        m_changeAdded = added;
    });
    connect(document, &QTextDocument::contentsChanged, this, &Vet_Receituario::holdLineLimit);
    mayTakeBackDrops(m_page->text());
    onEscape(this, [this] { askCancel(); });
    showPet();
}

void Vet_Receituario::showPet()
{
    const std::optional<PetHeader> pet = petHeader(m_pet);
    PrescriptionValues values;
    values.code = QString::number(m_pet);
    if (pet) {
        values.name = pet->name;
        values.breed = pet->breed;
        values.weight = pet->weight;
        values.owner = pet->owner;
    }
    values.veterinarian = Acesso[5].toString();
    values.crmv = Acesso[6].toString();
    m_page->setValues(values);
    m_page->text()->setFocus();
}

// Each time it becomes the active window, as the pet or the login may have changed.
void Vet_Receituario::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showPet();
}

int Vet_Receituario::shownLines() const
{
    QTextDocument* document = m_page->text()->document();
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        document->documentLayout()->blockBoundingRect(block); // lays the block out
        lines += block.layout() ? qMax(1, block.layout()->lineCount()) : 1;
    }
    return lines;
}

// Whether the text fits the page: its lines, and its height, since larger letters make fewer lines fit
// than the line count allows and the page prints only what its box shows.
bool Vet_Receituario::textFits() const
{
    const ClinicTextEdit* text = m_page->text();
    const double height = text->document()->documentLayout()->documentSize().height();
    return shownLines() <= kPrescriptionLines && height <= text->viewport()->height();
}

// A change that goes past the page is taken back, typed, pasted or dropped. What it added alone goes:
// undoing would also take the typing that the editor merged into the same undo step. A drop taken
// back was no move (its source keeps what it had), and is told once the drop is answered.
void Vet_Receituario::holdLineLimit()
{
    if (m_undoing || textFits())
        return;
    const bool dropped = droppingInto(m_page->text());
    dropNotWhole();
    m_undoing = true;
    QTextDocument* document = m_page->text()->document();
    if (m_changeFrom >= 0 && m_changeRemoved == 0 && m_changeAdded > 0) {
        QTextCursor added(document);
        added.setPosition(m_changeFrom);
        added.setPosition(m_changeFrom + m_changeAdded, QTextCursor::KeepAnchor);
        added.removeSelectedText();
    } else {
        document->undo();
    }
    m_undoing = false;
    const auto tell = [] {
        MsgBox(QStringLiteral("LIMITE MAXIMO DE LINHAS ATINGIDO.\n     INICIE OUTRO RECEITUARIO."), vbCritical,
               QStringLiteral("Atenção"));
    };
    if (dropped)
        QTimer::singleShot(0, this, tell);
    else
        tell();
}

Prescription Vet_Receituario::shownPrescription() const
{
    Prescription p;
    p.pet = m_pet;
    const std::optional<PetHeader> pet = petHeader(m_pet);
    if (pet) {
        p.petName = pet->name;
        p.breed = pet->breed;
        p.owner = pet->owner;
        p.weight = typedWeight(pet->weight);
    }
    p.veterinarian = Acesso[5].toString();
    p.crmv = Acesso[6].toString();
    p.rtf = m_page->text()->rtf();
    return p;
}

// Stored once: after a print that failed, "&IMPRIMIR" writes nothing when the prescription is as
// stored, and writes the screen's own row again when it was changed meanwhile (a new row only when
// that row was deleted or changed on another computer).
void Vet_Receituario::issue(const Prescription& p)
{
    if (m_issued && m_issued->stored == p)
        return;
    if (m_issued && savePrescription(*m_issued, p) == DocumentSave::Saved)
        return;
    m_issued = addPrescription(p);
}

void Vet_Receituario::imprimir()
{
    const Prescription p = shownPrescription();
    // Stored before the printer is chosen: it stays issued when printing is cancelled.
    issue(p);
    // The page as printed; a print that fails leaves the screen as it was, to print again.
    const bool weightShown = m_page->weightShown();
    auto restore = qScopeGuard([this, weightShown] {
        m_page->setPrinting(false);
        m_page->setWeightShown(weightShown);
        m_toolbar->show();
    });
    m_toolbar->hide();
    if (!p.weight || *p.weight == 0)
        m_page->setWeightShown(false);
    m_page->setPrinting(true);
    if (chooseClinicPrinter(this))
        printClinicWindow(m_page, QStringLiteral("Receituario"), chosenCopies());
    else
        MsgBox(QStringLiteral("Impressão Cancelada pelo Usuario"), vbCritical, QStringLiteral("Impressão"));
    restore.dismiss();
    accept();
}

void Vet_Receituario::askCancel()
{
    if (MsgBox(QStringLiteral("Cancelar Receituario?"), vbQuestion | vbYesNo, QStringLiteral("Voltar")) == vbYes)
        reject();
}

} // namespace faunora
