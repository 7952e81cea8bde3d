/*
 * Lists the store's request lines in a grid and carries out the actions on them. Each change is
 * written to the database first and the list is then read again, so the grid is a snapshot and not
 * the source of the data. A double click hands the line to the chooser and the quantity dialog
 * through the shared Parametro slots 17 to 20, and applyAction acts on what they leave there.
 * Those slots must be filled before a dialog is constructed, because the dialogs read them in
 * their constructors.
 */
#include "counter/Pedido.h"

#include "core/ProcessContext.h"
#include "counter/Pedido_Altera_Quantidade.h"
#include "counter/Pedido_Editar_Item.h"
#include "counter/Pedido_Incluir.h"
#include "counter/RequestGrid.h"
#include "counter/StoreRequests.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace faunora {

namespace {

// The store code's column is as wide as its title; the product gives up the room.
const RequestGridColumn kColumns[] = {
    {"QTD", 600, Qt::AlignLeft | Qt::AlignBottom},     {"PRODUTO", 6700, Qt::AlignLeft | Qt::AlignVCenter},
    {"COD", 900, Qt::AlignHCenter | Qt::AlignTop},     {"LOCAL", 900, Qt::AlignLeft | Qt::AlignVCenter},
    {"URG", 800, Qt::AlignHCenter | Qt::AlignTop},     {"codigoLOJA", 1100, Qt::AlignHCenter | Qt::AlignTop},
    {"STATUS", 2500, Qt::AlignLeft | Qt::AlignBottom}, {"", 10, Qt::AlignLeft | Qt::AlignVCenter},
};
// The untitled last entry of kColumns, which carries idpedidos. Moving a column means changing
// this index, the order of the cells in CarregaPedidos and the numbers used in editarLinha
// together.
constexpr int kColId = 7;

QPushButton* bottomButton(QWidget* parent, const char* name, const QString& caption, const char* colour)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(boldCourier(12));
    // Without this, Enter inside the dialog could press one of the buttons, since QDialog makes
    // its push buttons auto-default.
    b->setAutoDefault(false);
    setButtonColour(b, QColor(QLatin1String(colour)));
    return b;
}

} // namespace

Pedido::Pedido(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Pedido"));
    setWindowTitle(QStringLiteral("Formulario de Pedido"));
    resize(twips(14055), twips(9255));

    m_grid = makeRequestGrid(this, "FlexGrid1", QFont(QStringLiteral("Courier New"), 12), std::size(kColumns));
    auto* incluirButton = bottomButton(this, "cmd_INCLUIR", QStringLiteral("[INSERT] - Incluir Itens"), "#c0e0ff");
    auto* sair = bottomButton(this, "Command1", QStringLiteral("Sair"), "#ffc0c0");
    // A small yellow button whose caption does not fit: it clears the store's open lines.
    auto* limpar = new QPushButton(this);
    limpar->setObjectName(QStringLiteral("Cmd_LimparF9"));
    limpar->setFixedSize(twips(195), twips(105));
    limpar->setAutoDefault(false);
    setButtonColour(limpar, Qt::yellow);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(incluirButton);
    buttons->addStretch();
    buttons->addWidget(limpar, 0, Qt::AlignBottom);
    buttons->addStretch();
    buttons->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    connect(incluirButton, &QPushButton::clicked, this, &Pedido::incluir);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(limpar, &QPushButton::clicked, this, &Pedido::limparPendentes);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &Pedido::editarLinha);
    installKeyPreview(this, [this](QKeyEvent* key) {
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key->key() == Qt::Key_Insert) {
            incluir();
            return true;
        }
        return false;
    });
    // Comes last because it fills m_grid, which must exist by then.
    CarregaPedidos();
}

void Pedido::CarregaPedidos()
{
    const QHash<int, int> colours = CoresStatus();
    setupRequestGrid(m_grid, kColumns, std::size(kColumns));
    // The id stays in the row for editarLinha to read, but out of the user's sight.
    m_grid->setColumnHidden(kColId, true);
    for (const RequestLine& line : CarregaLinhasPedido(numLoja)) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        const QString cells[] = {line.quantidade, line.produto, line.codigo, line.codigobarra, line.urgente,
                                 line.codigoloja, line.status, QString::number(line.idpedidos)};
        const QColor colour = CorDaLinha(line, colours);
        // The index c picks the text, the column and the alignment alike, so cells must keep the
        // order of kColumns. The id cell gets an invalid QColor instead of the status colour.
        for (int c = 0; c < int(std::size(cells)); ++c)
            setRequestCell(m_grid, row, c, cells[c], kColumns[c].alignment, c < kColId ? colour : QColor());
    }
}

void Pedido::incluir()
{
    Pedido_Incluir dialog(this, m_grid);
    showModal(&dialog);
    // The dialog puts interim rows without status or id into this grid, so the list is read again
    // however the dialog ended.
    CarregaPedidos();
}

void Pedido::editarLinha()
{
    const int row = m_grid->currentRow();
    // currentRow is -1 when no cell is current.
    if (row < 0 || row >= m_grid->rowCount())
        return;
    // A cell without an item reads as empty text instead of dereferencing a null pointer.
    auto cell = [&](int c) { return m_grid->item(row, c) ? m_grid->item(row, c)->text() : QString(); };
    // Column 6 is the status text, which decides whether the line may still be changed.
    if (!LinhaEditavel(cell(6)))
        return;
    const qint64 id = cell(kColId).toLongLong();
    Parametro[15] = id;
    Parametro[16] = cell(2);
    // Slots 17 and 19 start with the same quantity. The quantity dialog overwrites 19 and leaves
    // 17 alone, so applyAction can compare them: with "3" stored and "5" typed, 17 holds "3" and
    // 19 holds "5".
    Parametro[17] = cell(0);
    Parametro[19] = cell(0);
    Parametro[18] = cell(1);
    Pedido_Editar_Item chooser(this);
    showModal(&chooser);
    // The chooser writes slot 20 on a button, on Escape and on closing the window, so the number
    // read here belongs to this line and not to an earlier one.
    applyAction(Parametro[20].toInt(), id);
}

// Branches that wrote something break out of the switch and reach the reload at the end; those
// that changed nothing return early and keep the grid and its current row.
void Pedido::applyAction(int acao, qint64 id)
{
    switch (acao) {
    case Pedido_Editar_Item::AlterarQuantidade: {
        Pedido_Altera_Quantidade dialog(this);
        showModal(&dialog);
        // The same text means no change: nothing is written and the list stays as it is.
        if (Parametro[19].toString() == Parametro[17].toString())
            return;
        // The old quantity decides whether a fraction is accepted: a line stored in whole units
        // does not take one. A text that gives no quantity leaves the line unchanged.
        const auto quantidade = QuantidadePedido(Parametro[19].toString(), QuantidadeFracionada(Parametro[17].toString()));
        if (!quantidade)
            return;
        AlteraQuantidade(id, *quantidade);
        break;
    }
    case Pedido_Editar_Item::ExcluirItem:
        if (MsgBox(QStringLiteral("CONFIRMA EXCLUSÃO DO ITEM\r") + Parametro[18].toString(), vbQuestion + vbYesNo,
                   QStringLiteral("Excluir Item")) != vbYes)
            return;
        ExcluiLinha(id);
        break;
    case Pedido_Editar_Item::DefinirUrgencia: DefineUrgencia(id, true); break;
    case Pedido_Editar_Item::CancelarUrgencia: DefineUrgencia(id, false); break;
    // Voltar arrives here, as would any number outside the four actions.
    default: return;
    }
    CarregaPedidos();
}

void Pedido::limparPendentes()
{
    if (MsgBox(QStringLiteral("Confirma apagar TODOS OS PRODUTOS?"), vbCritical + vbYesNo, QStringLiteral("Atenção")) !=
        vbYes)
        return;
    LimpaPendentes(numLoja);
    // Closes the screen after clearing, so no reload is needed. Refusing the question leaves both
    // the lines and the screen as they were.
    accept();
}

} // namespace faunora
