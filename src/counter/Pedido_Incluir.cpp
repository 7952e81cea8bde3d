/*
 * Searches the products, lets the user pick one and type a quantity, and stores it as a request
 * line. The keyboard leads the way: Enter in the search field fills the grid, Enter in the grid
 * moves to the quantity, and Enter there stores the item and returns to the search for the next
 * one. When the store already has an open line of the product, a second dialog settles how many
 * units are added to it. The search result is kept in m_found beside the grid, and the current
 * grid row is the index into it.
 */
#include "counter/Pedido_Incluir.h"

#include "core/ProcessContext.h"
#include "counter/CounterDialogs.h"
#include "counter/Pedido_Atualiza_Quantidade.h"
#include "counter/RequestGrid.h"
#include "counter/RequestQuantity.h"
#include "platform/DbError.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"
#include "platform/VbFormat.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace faunora {

namespace {

// Same order as the cells in Pesquisa. The two untitled columns carry config1 and config2 and are
// hidden by the constructor.
const RequestGridColumn kIncluirColumns[] = {
    {"Codigo", 1200, Qt::AlignLeft | Qt::AlignVCenter}, {"Descrição", 7000, Qt::AlignLeft | Qt::AlignVCenter},
    {"CodBar", 2100, Qt::AlignLeft | Qt::AlignVCenter}, {"Preço", 1200, Qt::AlignRight | Qt::AlignVCenter},
    {"Modelo", 2000, Qt::AlignLeft | Qt::AlignVCenter}, {"", 10, Qt::AlignLeft | Qt::AlignVCenter},
    {"", 10, Qt::AlignLeft | Qt::AlignVCenter},
};
const QColor kModeloDireto(220, 100, 100);

} // namespace

Pedido_Incluir::Pedido_Incluir(QWidget* parent, QTableWidget* requestGrid)
    : QDialog(parent), m_requestGrid(requestGrid)
{
    frameToolDialog(this, "Pedido_Incluir", QStringLiteral("Incluir Item"));
    setFixedSize(twips(14445), twips(5895));
    move(twips(240), twips(5475));

    m_produto = new QLineEdit(this);
    m_produto->setObjectName(QStringLiteral("txt_PRODUTO"));
    m_produto->setFont(boldCourier(15.75));
    m_inativo = new QCheckBox(this);
    m_inativo->setObjectName(QStringLiteral("CHK_INATIVO"));
    QFont gridFont(QStringLiteral("Courier New"));
    gridFont.setPointSizeF(11.25);
    m_flex = makeRequestGrid(this, "Flex1", gridFont, std::size(kIncluirColumns));
    setupRequestGrid(m_flex, kIncluirColumns, std::size(kIncluirColumns));
    m_flex->setColumnHidden(5, true);
    m_flex->setColumnHidden(6, true);
    m_quantidade = new QLineEdit(QStringLiteral("0"), this);
    m_quantidade->setObjectName(QStringLiteral("txt_QUANTIDADE"));
    m_quantidade->setFont(quantityFont());
    selectAllOnFocus(m_produto);
    selectAllOnFocus(m_quantidade);

    auto* layout = new QGridLayout(this);
    layout->addWidget(namedLabel(this, "Label2", QStringLiteral("Pesquisar Produto:")), 0, 0);
    layout->addWidget(m_produto, 0, 1);
    layout->addWidget(namedLabel(this, "Label4", QStringLiteral("INATIVO")), 0, 2);
    layout->addWidget(m_inativo, 0, 3);
    layout->addWidget(m_flex, 1, 0, 1, 4);
    layout->addWidget(namedLabel(this, "Label3", QStringLiteral("Produto:")), 2, 0);
    layout->addWidget(namedLabel(this, "Label1", QStringLiteral("Quantidade:")), 2, 2);
    layout->addWidget(m_quantidade, 2, 3);

    connect(m_produto, &QLineEdit::returnPressed, this, &Pedido_Incluir::Pesquisa);
    connect(m_quantidade, &QLineEdit::returnPressed, this, &Pedido_Incluir::quantityEntered);
    installKeyPreview(this, [this](QKeyEvent* key) {
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Applies while the grid has the focus; in the two text fields Enter reaches their own
        // returnPressed handlers.
        if (m_flex->hasFocus() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            m_quantidade->setFocus();
            return true;
        }
        return false;
    });
    m_produto->setFocus();
}

void Pedido_Incluir::Pesquisa()
{
    // Row n of the grid shows m_found[n]. IncluiItemPedido relies on this, so the grid must not be
    // sorted or filtered apart from the list.
    m_found = BuscaProdutosPedido(m_produto->text(), m_inativo->isChecked());
    setupRequestGrid(m_flex, kIncluirColumns, std::size(kIncluirColumns));
    for (const RequestProduct& p : m_found) {
        const int row = m_flex->rowCount();
        m_flex->insertRow(row);
        const QString cells[] = {p.codigo, p.descr, p.cod_alt, Format(p.preco, QStringLiteral("0.00")),
                                 p.config3, p.config1, p.config2};
        for (int c = 0; c < int(std::size(cells)); ++c)
            setRequestCell(m_flex, row, c, cells[c], kIncluirColumns[c].alignment,
                           p.modeloDireto ? kModeloDireto : QColor());
    }
    // With the first match already current, Enter alone is enough to accept it and go on to the
    // quantity.
    if (!m_found.isEmpty())
        m_flex->setCurrentCell(0, 0);
    m_flex->setFocus();
}

void Pedido_Incluir::quantityEntered()
{
    // A rejected quantity stops here with the typed text still in the field, so it can be
    // corrected.
    if (!checkQuantity(m_quantidade->text()))
        return;
    IncluiItemPedido();
    m_produto->setFocus();
    // Must come after IncluiItemPedido, which reads the quantity from this field, as does the
    // interim row. It also runs when the user declined one of the questions, so the next item
    // starts again from zero.
    m_quantidade->setText(QStringLiteral("0"));
}

void Pedido_Incluir::IncluiItemPedido()
{
    // Without a picked product there is nothing to add.
    const int row = m_flex->currentRow();
    if (row < 0 || row >= m_found.size())
        return;
    const RequestProduct& product = m_found[row];
    // Parsed here as well because this method is public and can be called without the check in
    // quantityEntered.
    const auto quantidade = QuantidadeInteira(m_quantidade->text());
    if (!quantidade)
        return;
    // The second button, No, is the default, so an Enter pressed out of habit does not add the
    // item.
    if (product.modeloDireto &&
        MsgBox(QStringLiteral("Esse item está disponivel para pedido pelo sistema de Pedidos\r\n"
                              "Deseja continuar mesmo assim?"),
               vbYesNo + vbCritical + vbDefaultButton2, QStringLiteral("Sistema de Pedidos")) != vbYes)
        return;
    // The block covers both writes, the new line and the units added to an open one, since either
    // can fail after reaching the server.
    try {
        // An empty result means a new line was written; otherwise the result is the store's open
        // line of this product and the user is asked about it.
        const auto open = InsereLinhaPedido(numLoja, product, *quantidade, Acesso[3].toString());
        if (!open) {
            // Runs after the write came back without an error, so a failed insert leaves no row in
            // the list.
            AdicionaLinhaPedido(product);
            return;
        }
        if (MsgBox(QStringLiteral("Produto já está no pedido. Atualiza Quantidade?"), vbQuestion + vbYesNo,
                   QStringLiteral("Atenção")) == vbYes)
            addToOpenLine(product, *open, *quantidade);
    } catch (const DbError& e) {
        // The line or its new quantity may be on the server: the list shows it before a second try.
        if (!e.mayHaveRun())
            throw;
        // Reached when the statement may have taken effect, where a blind second try could count
        // the units twice. Errors that surely wrote nothing were rethrown above to the caller.
        MsgBox(QStringLiteral("O servidor não respondeu a tempo e pode ter gravado este item no pedido. Feche esta tela e "
                              "confira a quantidade do produto na lista do pedido antes de incluí-lo de novo."),
               vbExclamation, QStringLiteral("Atenção"));
    }
}

void Pedido_Incluir::addToOpenLine(const RequestProduct& product, const OpenLine& open, int quantidade)
{
    // The dialog reads slots 17, 18 and 19 in its constructor, so they are filled first: 17 holds
    // the units to add and 19 the pending ones, which the answer then overwrites with the total.
    Parametro[16] = open.idpedidos;
    Parametro[17] = QString::number(quantidade);
    Parametro[18] = open.produto;
    Parametro[19] = TextoQuantidade(open.quantidade);
    Pedido_Atualiza_Quantidade dialog(this);
    showModal(&dialog);
    // Closed without an answer, slot 19 still holds the pending units: nothing is added.
    const auto total = QuantidadePedido(Parametro[19].toString(), true);
    // Passes on the difference and not the total, because the user may have changed the addition
    // in the dialog. With 2.5 pending, 3 proposed and 4 finally typed, the total is 6.5 and 4
    // units are added. The total is parsed with fractions allowed, since the pending part may have
    // one.
    if (total)
        AcrescentaNaLinha(numLoja, open.idpedidos, product, *total - open.quantidade, Acesso[3].toString());
}

void Pedido_Incluir::AdicionaLinhaPedido(const RequestProduct& product)
{
    // The grid is optional; without it the line is stored all the same and just not shown here.
    if (!m_requestGrid)
        return;
    m_requestGrid->insertRow(0);
    // Follows the first six columns of the request list, with the urgency left blank. Status and
    // id get no cell, so the row cannot be edited until Pedido reads the list again.
    const QString cells[] = {m_quantidade->text(), product.descr, product.codigo, product.cod_alt, QString(),
                             QString::number(numLoja)};
    for (int c = 0; c < int(std::size(cells)); ++c)
        m_requestGrid->setItem(0, c, new QTableWidgetItem(cells[c]));
}

} // namespace faunora
