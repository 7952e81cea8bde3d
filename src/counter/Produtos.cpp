/*
 * Runs a keyboard-driven product dialog that appends chosen products to a list owned by the
 * calling screen. Enter moves the work along by focus: the name box searches, the grid passes on
 * to the quantity box, and the quantity box adds the line. After each added line the focus returns
 * to the name box, so the cycle starts again. setTarget has to come first, because adding needs
 * both the list and its total box.
 */
#include "counter/Produtos.h"

#include "core/screens/FlexGrid.h"
#include "counter/CounterDialogs.h"
#include "counter/ProductPicker.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/VbFormat.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace faunora {

namespace {

// The order must match the cells of searchPickerProducts. The last two columns hold department and
// group, without a heading and only 10 twips wide.
const QList<FlexColumn> kColumns = {{"Codigo", 1200}, {"Descrição", 7000}, {"CodBar", 2100}, {"Preço", 1200},
                                 {"Modelo", 2000}, {"", 10},           {"", 10}};

} // namespace

Produtos::Produtos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Produtos"));
    setWindowTitle(QStringLiteral("Incluisão de Produtos"));
    resize(twips(14000), twips(6000));

    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("Shape2"));
    band->setFixedHeight(twips(240));
    band->setStyleSheet(QStringLiteral("background-color: #3060a0; border-radius: 8px;"));

    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("Text_Nome"));
    m_qtd = new QLineEdit(QStringLiteral("1"), this);
    m_qtd->setObjectName(QStringLiteral("Text_Qtd"));
    m_qtd->setMaximumWidth(twips(1200));
    selectAllOnFocus(m_nome);
    selectAllOnFocus(m_qtd);

    m_grid = makeTitledGrid(this, kColumns, QRect()); // the layout places it
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* layout = new QGridLayout(this);
    layout->addWidget(band, 0, 0, 1, 4);
    layout->addWidget(namedLabel(this, "Label2", QStringLiteral("Pesquisar Produto:")), 1, 0);
    layout->addWidget(m_nome, 1, 1);
    layout->addWidget(namedLabel(this, "Label1", QStringLiteral("Quantidade")), 1, 2);
    layout->addWidget(m_qtd, 1, 3);
    layout->addWidget(m_grid, 2, 0, 1, 4);

    installKeyPreview(this, [this](QKeyEvent* key) {
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
        // accepted.
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (m_nome->hasFocus())
            search();
        else if (m_grid->hasFocus())
            m_qtd->setFocus();
        else if (m_qtd->hasFocus())
            addLine();
        else
            return false;
        return true;
    });
}

void Produtos::setTarget(QTableWidget* list, QLineEdit* total)
{
    // Only the pointers are kept; the widgets stay the caller's and must live as long as lines can
    // be added.
    m_target = list;
    m_total = total;
}

bool Produtos::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        m_item = 1;  // numbering starts anew whenever the window becomes active
    return QDialog::event(e);
}

void Produtos::search()
{
    // With no text there is no search: the grid keeps its earlier rows and the focus moves on to
    // the quantity.
    if (m_nome->text().isEmpty()) {
        m_qtd->setFocus();
        return;
    }
    fillTitledRows(m_grid, searchPickerProducts(m_nome->text()));
    // Row 0 holds the titles, so more than one row means at least one product, and the first one
    // is in row 1.
    if (m_grid->rowCount() > 1)
        m_grid->setCurrentCell(1, 0);
    m_grid->setFocus();
}

void Produtos::addLine()
{
    const int row = m_grid->currentRow();
    // currentRow() is -1 without a current cell and 0 on the title row; neither is a product.
    if (row < 1 || !m_target || !m_total)
        return;  // no product chosen, or no list to fill
    QStringList product;
    // A cell without an item gives an empty text, which keeps the later cells at the positions
    // makePickerLine expects.
    for (int c = 0; c < m_grid->columnCount(); ++c)
        product << (m_grid->item(row, c) ? m_grid->item(row, c)->text() : QString());
    QStringList line;
    double lineTotal = 0;
    if (!makePickerLine(product, m_qtd->text(), m_item, &line, &lineTotal)) {
        MsgBox(QStringLiteral("Quantidade inválida."), vbExclamation, QStringLiteral("Incluisão de Produtos"));
        m_qtd->setFocus();
        return;
    }
    double total = 0;
    parseNumberBR(m_total->text(), &total);
    const int r = m_target->rowCount();
    m_target->setRowCount(r + 1);
    // The list is only ever widened, since setItem needs an existing column; extra columns of the
    // caller stay.
    if (m_target->columnCount() < line.size())
        m_target->setColumnCount(line.size());
    for (int c = 0; c < line.size(); ++c)
        m_target->setItem(r, c, new QTableWidgetItem(line.at(c)));
    // The running total lives in the box's text: 10 in the box and a line of 7 leave 17.
    m_total->setText(CStr(total + lineTotal));
    m_qtd->setText(QStringLiteral("1"));
    m_nome->clear();
    m_nome->setFocus();
    ++m_item;
}

} // namespace faunora
