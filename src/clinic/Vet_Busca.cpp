/*
 * Shows a searchable list of pets with their clients and hands the chosen client and pet codes
 * back through Parametro. The constructor fills the list once in pet-name mode; clicking an option
 * reloads it through setMode, while typing only moves the current row through search. A double
 * click or Enter in the grid ends in choose, which writes both codes before accepting. m_rows and
 * the grid's model hold the same rows in the same order, so one row number serves both.
 */
#include "clinic/Vet_Busca.h"

#include "clinic/ClinicWidgets.h"
#include "core/ProcessContext.h"
#include "core/screens/ScreenParts.h"
#include "platform/FormHelpers.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

namespace faunora {

namespace {
// The index is the SearchMode value: button i calls setMode(SearchMode(i)), so these captions must
// stay in the order of that enum.
const char* const kOptions[] = {"NOME DO CLIENTE", "PET - NOME", "TELEFONE"};
const char* const kHeaders[] = {"CODIGO", "NOME DO PET", "RAÇA", "NOME DO CLIENTE", "FONE¹", "FONE²", "FONE³"};
const int kWidths[] = {60, 180, 130, 220, 90, 90, 90};
} // namespace

// A tool window without a close box: it is left by a choice or by Esc in the search box.
Vet_Busca::Vet_Busca(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Vet_Busca"));
    setWindowTitle(QStringLiteral("Busca"));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);

    auto* layout = new QGridLayout(this);
    m_text = makeBox(this, QStringLiteral("txt_PESQUISA"));
    selectAllOnFocus(m_text);
    layout->addWidget(m_text, 0, 0, 1, 3);
    for (int i = 0; i < 3; ++i) {
        m_options[i] = new QRadioButton(QString::fromUtf8(kOptions[i]), this);
        m_options[i]->setObjectName(QStringLiteral("opt_PESQUISA(%1)").arg(i));
        // Tab passes the options by, since ClickFocus takes the focus from the mouse only.
        m_options[i]->setFocusPolicy(Qt::ClickFocus);
        connect(m_options[i], &QRadioButton::clicked, this, [this, i] { setMode(SearchMode(i)); });
        layout->addWidget(m_options[i], 1, i);
    }
    // Checking a button from code emits no clicked signal, so setMode does not run here, before
    // the model and grid it needs exist.
    m_options[int(SearchMode::PetName)]->setChecked(true);

    m_model = new QStandardItemModel(0, 7, this);
    for (int c = 0; c < 7; ++c)
        m_model->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(kHeaders[c]));
    m_grid = makeClinicGrid(this, m_model, QStringLiteral("grid_PESQUISA"));
    // 40 pixels beyond the columns: 60 + 180 + 130 + 220 + 3 x 90 = 860, so the grid is at least
    // 900 wide.
    int width = 40;
    for (int c = 0; c < 7; ++c) {
        m_grid->setColumnWidth(c, kWidths[c]);
        width += kWidths[c];
    }
    m_grid->setMinimumSize(width, 320);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { choose(true); });
    layout->addWidget(m_grid, 2, 0, 1, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_text, &QLineEdit::textEdited, this, &Vet_Busca::search);
    installKeyPreview(this, [this](QKeyEvent* e) { return onKey(e); });
    reload();
    m_text->setFocus();
}

// Centred on the main screen.
void Vet_Busca::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

int Vet_Busca::currentRow() const { return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1; }

// Returns true for a key dealt with here. With the grid in focus, Esc goes back to the search box
// and Enter chooses; elsewhere Esc cancels and Enter chooses nothing yet.
bool Vet_Busca::onKey(QKeyEvent* event)
{
    const bool enter = isEnterKey(event);
    const bool esc = event->key() == Qt::Key_Escape;
    if (!enter && !esc)
        return false;
    if (m_grid->hasFocus()) {
        if (esc)
            m_text->setFocus();
        else
            choose(false);
        return true;
    }
    if (esc) {
        Parametro[0] = 0;
        reject();
    } else {
        moveFocusAfterKey(m_grid);
    }
    return true;
}

// The list is reloaded in the mode's order from its first row; the typed text stays for the next key.
void Vet_Busca::setMode(SearchMode mode)
{
    m_mode = mode;
    reload();
    m_text->setFocus();
    m_text->selectAll();
}

void Vet_Busca::reload()
{
    m_rows = searchRows(m_mode);
    // Emptying the model first drops the old items and the current index, so an empty result
    // leaves currentRow at -1.
    m_model->setRowCount(0);
    m_model->setRowCount(m_rows.size());
    for (int r = 0; r < m_rows.size(); ++r) {
        const SearchRow& row = m_rows[r];
        const QString cells[] = {QString::number(row.petCode), row.petName, row.breed, row.clientName,
                                 row.phone1, row.phone2, row.phone3};
        for (int c = 0; c < 7; ++c)
            m_model->setItem(r, c, new QStandardItem(cells[c]));
    }
    if (!m_rows.isEmpty())
        m_grid->setCurrentIndex(m_model->index(0, 0));
}

// The current row moves to the first match; the list itself is never filtered.
void Vet_Busca::search()
{
    const int row = findSearchRow(m_rows, m_mode, m_text->text(), currentRow());
    // A negative result leaves the current row where it is.
    if (row >= 0) {
        m_grid->setCurrentIndex(m_model->index(row, 0));
        m_grid->scrollTo(m_model->index(row, 0));
    }
}

void Vet_Busca::choose(bool byDoubleClick)
{
    const int row = currentRow();
    if (row < 0 || row >= m_rows.size())
        return; // an empty list chooses nothing
    const SearchChoice choice = searchChoice(m_rows[row], m_mode, byDoubleClick);
    Parametro[0] = choice.clientCode;
    Parametro[1] = choice.petCode;
    accept();
}

} // namespace faunora
