/*
 * Finds products by barcode or description and puts them into the shelf-label list it was given. A
 * look-up goes to the opened price sheet when there is one, otherwise to the product functions.
 * Whatever the route, a product passes through eight hidden text fields, from which includeFields
 * adds it to the list. A barcode match is added at once, while description matches wait in the
 * grid for a pick. An imported file is fed through the same two look-ups, entry by entry.
 */
#include "labels/GONDOLA2.h"

#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "labels/PlacedButtons.h"
#include "labels/ShelfLabelList.h"
#include "platform/FileDialog.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/VbFormat.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

namespace faunora {

namespace {

const QColor kDarkRed(128, 0, 0);

// Columns 4 to 7 are all but invisible: they carry what a pick hands on.
const FlexColumn kResultColumns[] = {
    {"Codigo", 900}, {"Descricao", 5000}, {"CodBar", 1800}, {"Preco", 1200},
    {"Preco2", 10},  {"Peso", 10},        {"Pr_perc2", 10}, {"Pr_prec3", 10},
};

// The fields follow the grid's column order, so field n takes the text of column n. Changing one
// order means changing the other, and setFields and fields with it.
const char* const kFieldNames[] = {"Text2", "Text3", "Text4", "Text5", "Text6", "Text8", "Text9", "Text10"};

// A character typed outside the search box sends the focus there (the space bar and Tab do not).
bool typedCharacter(const QKeyEvent* key)
{
    return !key->text().isEmpty() && key->text() != QLatin1String(" ") && key->key() != Qt::Key_Tab &&
           key->key() != Qt::Key_Backtab;
}


} // namespace

GONDOLA2::GONDOLA2(QWidget* parent, ListaEtiquetas* list)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_list(list)
{
    // Without a list from the caller the dialog makes its own and owns it as a child, so the other
    // methods can use m_list without a null test.
    if (!m_list)
        m_list = new ListaEtiquetas(this);
    buildControls();
    installKeyPreview(this, [this](QKeyEvent* key) { return keyPreview(key); });
}

GONDOLA2::~GONDOLA2() = default;

void GONDOLA2::buildControls()
{
    setObjectName(QStringLiteral("GONDOLA2"));
    setWindowTitle(QStringLiteral("Pesquisa"));
    setFixedSize(twips(9810), twips(3480));
    move(twips(1170), twips(5175));
    QPalette back = palette();
    back.setColor(QPalette::Window, kDarkRed);
    back.setColor(QPalette::WindowText, Qt::white);
    setPalette(back);
    setAutoFillBackground(true);

    makeLabel(this, QStringLiteral("Produto"), QStringLiteral("Label1"))->setGeometry(twipsRect(120, 180, 780, 255));
    m_search = makeBox(this, QStringLiteral("Text1"));
    m_search->setGeometry(twipsRect(960, 120, 4200, 345));
    selectAllOnFocus(m_search);
    connect(m_search, &QLineEdit::returnPressed, this, &GONDOLA2::FiltraProduto);

    placeButtons<GONDOLA2>(this, {
        {"Command3", "F&iltrar", twipsRect(5280, 90, 1095, 405), &GONDOLA2::FiltraProduto},
        {"Command2", "&Incluir Produto", twipsRect(6480, 90, 1575, 405), &GONDOLA2::addCurrentGridRow},
        {"Command1", "&Fechar", twipsRect(8160, 90, 1455, 405), &GONDOLA2::reject},
        {"cmd_importar", "Importar Arquivo", twipsRect(6480, 540, 1575, 405), &GONDOLA2::importList},
    });

    m_sheetMode = new QCheckBox(QStringLiteral("Ziduvor"), this);
    m_sheetMode->setObjectName(QStringLiteral("Check1"));
    m_sheetMode->setGeometry(twipsRect(5280, 600, 1170, 285)); // its bold caption whole
    m_sheetMode->setStyleSheet(QStringLiteral("QCheckBox { color: white; font-weight: bold; }"));
    connect(m_sheetMode, &QCheckBox::toggled, this, &GONDOLA2::sheetModeToggled);

    m_grid = makeFlexGrid(this, QStringLiteral("Flex1"), kResultColumns, twipsRect(120, 1020, 9570, 2340));
    m_grid->horizontalHeader()->setMinimumSectionSize(1); // the carrying columns stay all but invisible
    // The widths are set again after the minimum has been lowered, since a header does not make a
    // section narrower than its minimum and would widen the carrying columns.
    for (int c = 0; c < int(std::size(kResultColumns)); ++c)
        m_grid->setColumnWidth(c, twips(kResultColumns[c].width));
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { addCurrentGridRow(); });

    for (const char* name : kFieldNames) {
        QLineEdit* field = makeBox(this, QString::fromLatin1(name));
        field->hide();
        m_fields << field;
    }
}

// Returns true when the key has been dealt with here. In the search box only Escape is taken, so
// Enter still reaches returnPressed and starts the search. In the grid Enter adds the row and goes
// back to the search box for the next product. Enter carries text of its own and would count as a
// typed character, hence the exception for buttons.
bool GONDOLA2::keyPreview(QKeyEvent* key)
{
    QWidget* focus = focusWidget();
    if (focus == m_search) {
        if (key->key() != Qt::Key_Escape)
            return false;
        reject();
        return true;
    }
    if (focus == m_grid && isEnterKey(key)) {
        addCurrentGridRow();
        focusSearchBox();
        return true;
    }
    // Enter on a button presses it, as on every screen.
    if (!typedCharacter(key) || (isEnterKey(key) && qobject_cast<QAbstractButton*>(focus)))
        return false;
    focusSearchBox();
    return true;
}

void GONDOLA2::focusSearchBox()
{
    m_search->setFocus();
    m_search->selectAll();
}

void GONDOLA2::warn(const QString& text) { MsgBox(text, vbOKOnly | vbExclamation, QStringLiteral("Gondolas")); }

void GONDOLA2::FiltraProduto()
{
    // A numeric text is taken as a barcode and added without a pick: 7891000315507 adds a product,
    // while a word fills the grid. Selecting the text afterwards lets the next code typed or
    // scanned replace it.
    const QString text = m_search->text();
    if (IsNumeric(text)) {
        addByBarcode(text);
        m_search->selectAll();
    } else {
        listByDescription(text);
    }
}

void GONDOLA2::addByBarcode(const QString& barcode)
{
    const std::optional<ProdutoEtiqueta> product = m_sheet ? m_sheet->byBarcode(barcode) : productByBarcode(barcode);
    // When nothing is found the method returns before touching the hidden fields, so they still
    // hold the previous product.
    if (!product) {
        warn(QStringLiteral("Codigo não encontrado"));
        return;
    }
    setFields(*product);
    includeFields();
}

void GONDOLA2::listByDescription(const QString& text)
{
    const QList<ProdutoEtiqueta> found = m_sheet ? m_sheet->byDescription(text) : productsByDescription(text);
    // An empty result leaves the rows of the earlier search in the grid.
    if (found.isEmpty()) {
        warn(QStringLiteral("Produto não encontrado"));
        return;
    }
    // Dropping to no rows first removes the old items, so nothing of the last search stays behind.
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(found.size()));
    for (int row = 0; row < found.size(); ++row) {
        const ProdutoEtiqueta& p = found.at(row);
        // Columns 4 to 6 carry modelo, peso and classe, whatever their titles say, and column 7 is
        // blank. The order must be that of setFields, because a pick copies the cells to the
        // fields by position.
        const QString cells[] = {p.codigo, p.descricao, p.barra, p.preco, p.modelo, p.peso, p.classe, QString()};
        for (int column = 0; column < int(std::size(cells)); ++column)
            m_grid->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    // With the first match current and the grid focused, Enter adds it straight away through
    // keyPreview.
    m_grid->setCurrentCell(0, 0);
    m_grid->setFocus();
}

void GONDOLA2::addCurrentGridRow()
{
    const int row = m_grid->currentRow();
    // currentRow is -1 when nothing is selected. A row whose first cell is missing or not numeric
    // is no product and is passed over silently.
    if (row < 0 || !m_grid->item(row, 0) || !IsNumeric(m_grid->item(row, 0)->text()))
        return;
    for (int column = 0; column < m_fields.size(); ++column) {
        const QTableWidgetItem* item = m_grid->item(row, column);
        m_fields[column]->setText(item ? item->text() : QString());
    }
    includeFields();
}

void GONDOLA2::addOnSpace(int keyAscii)
{
    // 32 is the space character. The product added is the one still in the hidden fields, with no
    // new look-up.
    if (keyAscii == 32)
        includeFields();
}

void GONDOLA2::setFields(const ProdutoEtiqueta& p)
{
    // The loop runs over the fields, so this array needs at least as many entries as kFieldNames,
    // now eight.
    const QString values[] = {p.codigo, p.descricao, p.barra, p.preco, p.modelo, p.peso, p.classe, QString()};
    for (int i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(values[i]);
}

ProdutoEtiqueta GONDOLA2::fields() const
{
    // Reads back the first seven fields in the order setFields wrote them; the eighth is left out.
    return {m_fields[0]->text(), m_fields[1]->text(), m_fields[2]->text(), m_fields[3]->text(),
            m_fields[4]->text(), m_fields[5]->text(), m_fields[6]->text()};
}

// The last argument tells IncluiProduto whether a price sheet is open, that is, whether the
// product came from sheet mode.
void GONDOLA2::includeFields() { IncluiProduto(*m_list, fields(), m_sheet.has_value()); }

void GONDOLA2::sheetModeToggled(bool on)
{
    // The old sheet is dropped before anything can fail, so unticking the box, cancelling the
    // choice or a file that does not open all lead back to the normal look-ups.
    m_sheet.reset();
    if (!on)
        return;
    const auto refuse = [this](const QString& text) {
        warn(text);
        // Unticking the box would call this slot again; with its signals blocked the refusal gives
        // one message and ends.
        const QSignalBlocker block(m_sheetMode);
        m_sheetMode->setChecked(false);
    };
    const QString path = chooseOpenFile(
        this, {false, QStringLiteral("Planilha de preços"), programFolder(), QString(),
               QStringLiteral("Planilhas (*.xls *.xlsx)")});
    if (path.isEmpty())
        return refuse(QStringLiteral("Nenhuma planilha escolhida."));
    try {
        // If open throws, the assignment does not happen and m_sheet stays empty.
        m_sheet = PriceSheet::open(path);
    } catch (const WorkbookError& e) {
        return refuse(e.text());
    }
    if (m_sheet->rowCount() > 0) {
        MsgBox(QStringLiteral("Conexão com XLS OK!"));
        focusSearchBox();
    }
}

void GONDOLA2::importList()
{
    const QString path = chooseOpenFile(
        this, {false, QStringLiteral("Importar Arquivo"), programFolder(), QString(),
               QStringLiteral("Listas (*.txt *.xls *.xlsx);;Todos os arquivos (*)")});
    if (path.isEmpty())
        return warn(QStringLiteral("Nenhum arquivo escolhido."));
    MsgBox(path);
    importFile(path);
}

void GONDOLA2::importFile(const QString& path)
{
    QStringList entries;
    // A workbook that cannot be read becomes a warning here and nothing is imported, since the
    // entries are collected before the first one is looked up.
    try {
        entries = importedListEntries(path);
    } catch (const WorkbookError& e) {
        return warn(e.text());
    }
    if (entries.isEmpty())
        return warn(QStringLiteral("A lista não tem itens para importar."));
    ImportaLista(entries);
}

void GONDOLA2::ImportaLista(const QStringList& entries)
{
    // Each entry is shown in the search box and treated as if typed there: a number is added at
    // once, other text only fills the grid and adds nothing by itself. An entry that is not found
    // gives its warning and the loop goes on with the next.
    for (const QString& entry : entries) {
        const QString text = importedEntryText(entry);
        m_search->setText(text);
        if (IsNumeric(text))
            addByBarcode(text);
        else
            listByDescription(text);
    }
}

} // namespace faunora
