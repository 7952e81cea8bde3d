/*
 * Runs the phone book window over one record set, m_list, whose current row feeds the grid, the
 * boxes and the delete. A search or a finished write replaces m_list through reload, which then
 * fills the boxes through showCurrent; picking a grid row moves m_list's position and does the
 * same. Between startEntry and endEntry the boxes belong to the user and showCurrent leaves them
 * alone. An edit is saved through m_shown, a copy of the row taken when the edit began, so a
 * search made meanwhile cannot redirect it.
 */
#include "core/staff/ListaTelefonica.h"

#include "core/staff/PhoneBook.h"
#include "core/screens/RecordSetModel.h"
#include "core/screens/ScreenParts.h"
#include "core/screens/TwoModeEditing.h"
#include "platform/MsgBox.h"
#include "platform/RecordSet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace faunora {

namespace {
struct BoxSpec {
    const char* name;
    const char* label;
    int limit;
};
// The order is a contract: showCurrent pairs box i with column i of phoneBookColumns, and onSalvar
// fills PhoneContact from the boxes by index. Moving a line here without the other two would store
// a value in the wrong column.
const BoxSpec kBoxes[] = {
    {"TXT_NOME", "Nome:", 70},    {"TXT_EMPRESA", "Empresa:", 70}, {"TXT_FONE1", "Fone 1:", 10},
    {"TXT_FONE2", "Fone 2:", 10}, {"TXT_FONE3", "Fone 3:", 10},    {"TXT_EMAIL", "Email:", 70},
};
} // namespace

ListaTelefonica::ListaTelefonica(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ListaTelefonica"));
    setWindowTitle(QStringLiteral("LISTA TELEFONICA."));
    // The controls come first because reload uses the model, the grid and m_modes without checking
    // them for null.
    buildControls();
    reload();
}

ListaTelefonica::~ListaTelefonica() = default;

void ListaTelefonica::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(makeLabel(this, QStringLiteral("Nome:"), QStringLiteral("Label1")));
    m_searchBox = makeBox(this, QStringLiteral("txt_pesquisar"), 14);
    m_searchBox->installEventFilter(this);
    searchRow->addWidget(m_searchBox);
    QPushButton* search = makeButton(this, QStringLiteral("cmd_Pesquisar"), QStringLiteral("Pesquisar"));
    connect(search, &QPushButton::clicked, this, &ListaTelefonica::onPesquisar);
    searchRow->addWidget(search);
    searchRow->addStretch();
    layout->addLayout(searchRow);

    m_model = new RecordSetModel(phoneBookColumns(),
                                 {QStringLiteral("Nome"), QStringLiteral("Empresa"), QStringLiteral("Fone1"),
                                  QStringLiteral("Fone2"), QStringLiteral("Fone3"), QStringLiteral("Email")},
                                 this);
    m_grid = makeGrid(this, m_model);
    // Connected after the grid has its model, since a Qt view gets a new selection model whenever
    // a model is set on it.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { onGridRow(current.row()); });
    layout->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    auto* boxes = new QGridLayout;
    m_modes = new TwoModeEditing(this);
    int row = 0;
    for (const BoxSpec& spec : kBoxes) {
        QLineEdit* box = makeBox(this, QString::fromLatin1(spec.name), spec.limit);
        // m_boxes is still empty on the first pass only, so just the first label gets an object
        // name.
        const QString labelName = m_boxes.isEmpty() ? QStringLiteral("Label16") : QString();
        boxes->addWidget(makeLabel(this, QString::fromUtf8(spec.label), labelName), row, 0);
        boxes->addWidget(box, row, 1);
        ++row;
        m_modes->addField(box);
        m_boxes << box;
    }
    bottom->addLayout(boxes, 1);

    auto* buttons = new QGridLayout;
    using B = ScreenButton<ListaTelefonica>;
    const QList<QPushButton*> made = makeButtons<ListaTelefonica>(
        this, m_modes,
        {B{"cmdNOVO", "&NOVO", &ListaTelefonica::onNovo, ButtonMode::Rest},
         B{"cmdEDITAR", "&EDITAR", &ListaTelefonica::onEditar, ButtonMode::Rest},
         B{"cmdAPAGAR", "&APAGAR", &ListaTelefonica::onApagar, ButtonMode::Rest},
         B{"cmdSALVAR", "&SALVAR", &ListaTelefonica::onSalvar, ButtonMode::Editing},
         B{"cmdCANCELAR", "&CANCELAR", &ListaTelefonica::onCancelar, ButtonMode::Editing},
         B{"cmdSAIR", "SAI&R", &ListaTelefonica::reject, ButtonMode::Rest}});
    // For example, i = 4 (cmdCANCELAR) gives row 4 / 3 = 1 and column 4 % 3 = 1, the middle of the
    // second row.
    for (int i = 0; i < made.size(); ++i) // two rows of three
        buttons->addWidget(made[i], i / 3, i % 3);
    bottom->addLayout(buttons);
    layout->addLayout(bottom);
}

bool ListaTelefonica::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!m_searchBox->text().isEmpty())
                onPesquisar();
            // Enter is consumed even when the box is empty; passed on, it would reach the dialog,
            // which clicks its default button on Enter. Listing everyone again therefore takes the
            // Pesquisar button with an empty box.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ListaTelefonica::hasCurrent() const { return m_list && m_list->hasCurrent(); }

// Re-reads the list with the current search; `currentId` becomes current when listed, else the first.
void ListaTelefonica::reload(qint64 currentId)
{
    m_list = openPhoneBook(m_search);
    showRecordSet(*m_list, m_model, m_grid, currentId); // ID is the table's rowid
    // Every contact's name, company, phones and address shown whole (the grid scrolls sideways).
    m_grid->resizeColumnsToContents();
    showCurrent();
}

void ListaTelefonica::showCurrent()
{
    // This guard also lets a search or a refused save reload the list during an entry without
    // overwriting what was typed.
    if (m_modes->isEditing())
        return; // the boxes hold the entry being made
    const QStringList& columns = phoneBookColumns();
    for (int i = 0; i < m_boxes.size(); ++i) {
        m_boxes[i]->setText(hasCurrent() ? m_list->value(columns[i]).toString() : QString());
        m_boxes[i]->setCursorPosition(0); // a name longer than its box shows from its start
    }
}

void ListaTelefonica::onGridRow(int row)
{
    // The row is -1 when the grid loses its current index, for instance while its rows are
    // replaced.
    if (!m_list || row < 0 || row >= m_list->recordCount())
        return;
    // Keeps the record set on the row picked in the grid, because onEditar and onApagar act on the
    // record set's current row and not on the grid's selection.
    m_list->setAbsolutePosition(row);
    showCurrent();
}

void ListaTelefonica::startEntry(bool isNew)
{
    // Changing a contact needs a current row, which onEditar checks before calling; a new one does
    // not read m_list at all.
    m_editingId = isNew ? -1 : m_list->value(QStringLiteral("ID")).toLongLong();
    m_shown.reset(isNew ? nullptr : new RecordSet(*m_list));
    if (isNew)
        for (QLineEdit* box : m_boxes)
            box->clear();
    m_modes->setEditing(true);
    m_boxes.first()->setFocus();
}

void ListaTelefonica::endEntry()
{
    m_modes->setEditing(false);
    m_boxes.first()->setFocus();
}

void ListaTelefonica::onNovo() { startEntry(true); }

void ListaTelefonica::onEditar()
{
    if (hasCurrent())
        startEntry(false);
}

void ListaTelefonica::onSalvar()
{
    const PhoneContact contact{m_boxes[0]->text(), m_boxes[1]->text(), m_boxes[2]->text(),
                               m_boxes[3]->text(), m_boxes[4]->text(), m_boxes[5]->text()};
    qint64 id = m_editingId;
    // There are three cases: a negative ID adds a contact, an ID with its copy changes that
    // contact, and an ID without a copy belongs to an entry already refused once, so that pressing
    // SALVAR again only repeats the message. Such an entry can be left only by cancelling.
    if (m_editingId < 0) {
        id = addPhoneContact(contact);
    } else if (!m_shown) {
        tellNotSaved();
        return;
    } else {
        try {
            changePhoneContact(*m_shown, contact);
        } catch (const RowChanged&) {
            // Dropping the copy is what makes later saves of this entry take the refusing branch
            // above.
            m_shown.reset();
            tellNotSaved();
            return;
        }
    }
    m_shown.reset();
    // Editing mode must end before the reload, or showCurrent would return early and leave the
    // typed text in the boxes instead of the stored upper-case values.
    endEntry();
    reload(id);
}

// The contact was changed or deleted on another computer since it was shown: nothing was written,
// and the entry writes nowhere now, since its ID may name another contact by now. The boxes keep what
// was typed, so nothing of it is lost before the user decides; the list shows the contacts as they stand.
void ListaTelefonica::tellNotSaved()
{
    MsgBox(phoneContactExists(m_editingId) ? RowChanged().text()
                                           : QStringLiteral("O contato não foi gravado: ele foi excluído em outro computador."),
           vbExclamation, QStringLiteral("Salvar"));
    // Editing mode is still on here, so only the grid and m_list change.
    reload(m_editingId);
}

void ListaTelefonica::onCancelar()
{
    m_shown.reset();
    endEntry();
    // With editing over, this puts the current row's stored values back, or empties the boxes when
    // the list has no row.
    showCurrent();
}

void ListaTelefonica::onApagar()
{
    if (!hasCurrent())
        return;
    const QString prompt = QStringLiteral("Confirma exclusão do Contato") + QChar(13) + m_boxes[0]->text()
        + QStringLiteral(" - ") + m_boxes[1]->text();
    if (MsgBox(prompt, vbYesNo + vbQuestion, QStringLiteral("Excluir")) != vbYes)
        return;
    writeRowOrTell([this] { m_list->deleteCurrent(); }, QStringLiteral("Excluir"));
    // The list is read again with the same search, and its first contact becomes current because
    // no ID is passed.
    reload();
}

void ListaTelefonica::onPesquisar()
{
    m_searchBox->setText(m_searchBox->text().toUpper());
    m_searchBox->selectAll();
    // The search is kept so that the reloads after a save or a delete stay filtered. A new contact
    // whose name does not match it is saved but not listed.
    m_search = m_searchBox->text();
    reload();
}

} // namespace faunora
