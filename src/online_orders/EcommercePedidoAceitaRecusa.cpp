/*
 * Shows one order in a modal dialog and hands the store's answer back. The constructor takes the
 * order code from Parametro[0], builds the widgets and then reads the order and its items; mostra
 * fills labels that are found by object name. Accept, sent, refuse and back go through responde,
 * which puts the answer in Parametro[0] and closes the dialog; nothing is written to the order
 * here. The label and stock screens opened from the dialog take their input from the same shared
 * Parametro slots, so the contents of a slot change while the dialog is open.
 */
#include "online_orders/EcommercePedidoAceitaRecusa.h"

#include "core/ProcessContext.h"
#include "core/screens/EventHook.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenParts.h"
#include "online_orders/OrderDetail.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

namespace faunora {

namespace {

// The order of the columns counts: estoqueDoItem takes the item's code from column 0 and its
// description from column 2.
const FlexColumn kItens[] = {{"Cod", 900},        {"Qtd", 600},        {"Descrição", 7000}, {"Unit Bruto", 1000},
                             {"Unit Liqui", 1000}, {"Total Liqu", 1400}, {"Disp.", 650}};
// The buttons switched off when there is no order to show. cmd_Voltar is not among them, so the
// dialog can still be left.
const char* const kAnswerButtons[] = {"CMD_ACEITAR", "cmd_Etiqueta", "CMD_ENVIADO", "CMD_RECUSAR"};

QString estiloDoAviso(const QColor& fundo, const QColor& letra)
{
    // name() gives the colour as #rrggbb, the form a style sheet reads: QColor(255, 255, 0)
    // becomes #ffff00.
    return QStringLiteral("background-color: %1; color: %2; font-weight: bold;").arg(fundo.name(), letra.name());
}

} // namespace

EcommercePedidoAceitaRecusa::EcommercePedidoAceitaRecusa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EcommercePedidoAceitaRecusa"));
    setWindowTitle(QStringLiteral("Detalhes do Pedido"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips(15045), twips(7260));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Half a second for each colour, one second for a whole blink. The timer stands still until
    // mostra starts it for an order to be collected.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &EcommercePedidoAceitaRecusa::Timer1_Timer);
    // The widgets come before the order is read, because the code below and mostra use what
    // findChild returns without testing it for null.
    buildLabels();
    buildItemsGrid();
    buildButtons();

    const QString codigo = Parametro[0].toString();
    findChild<QLabel*>(QStringLiteral("lbl_Codigo"))->setText(codigo);
    // An empty code is not looked up and ends without a message; a code that was given but not
    // found is reported once the answer buttons are off.
    if (const std::optional<PedidoDetalhado> pedido = codigo.isEmpty() ? std::nullopt : lePedido(codigo)) {
        mostra(*pedido);
        fillGridRows(Flex1, itensDoPedido(codigo));
        return;
    }
    // No order, or one gone since the list was loaded: nothing to answer.
    for (const char* name : kAnswerButtons)
        findChild<QPushButton*>(QLatin1String(name))->setEnabled(false);
    if (!codigo.isEmpty())
        MsgBox(QStringLiteral("O pedido %1 não foi encontrado: ele pode ter sido removido.").arg(codigo),
               vbOKOnly + vbExclamation, QStringLiteral("Detalhes do Pedido"));
}

// The name given here is the key by which mostra, texto and the constructor find the label again,
// so a renamed label must be renamed there too. The design text stays on screen until something
// replaces it, as it does in most labels when no order is found.
QLabel* EcommercePedidoAceitaRecusa::label(const char* name, const char* design, const QRect& where)
{
    QLabel* l = makeLabel(this, QString::fromUtf8(design), QString::fromLatin1(name));
    l->setGeometry(where);
    return l;
}

void EcommercePedidoAceitaRecusa::buildLabels()
{
    label("lbl_Codigo", "CODIGO", twipsRect(90, 90, 1545, 285))->setStyleSheet(QStringLiteral("font-weight: bold;"));
    label("LBL_NOME", "NOME", twipsRect(1890, 90, 4875, 285))->setStyleSheet(QStringLiteral("font-weight: bold;"));
    label("LBL_CPF", "CPF", twipsRect(7830, 90, 2895, 285));
    label("LBL_CELULAR", "CELULAR", twipsRect(11070, 90, 2805, 285));
    label("LBL_ENDERECO", "ENDERECO", twipsRect(90, 630, 13785, 285));
    label("LBL_BAIRRO", "BAIRRO", twipsRect(90, 990, 7935, 285));
    label("LBL_CIDADE", "CIDADE", twipsRect(8280, 990, 3165, 285));
    label("LBL_CEP", "CEP", twipsRect(11700, 990, 2175, 285));
    label("LBL_CUPOM", "CUPOM", twipsRect(90, 6840, 2175, 285));
    label("LBL_TOTAL", "TOTAL", twipsRect(2880, 6840, 2535, 285))->setStyleSheet(QStringLiteral("font-weight: bold;"));
    label("LBL_PARCELAS", "PARCELAS", twipsRect(6030, 6840, 2175, 285));
    LBL_RETIRA = label("LBL_RETIRA", "RETIRADA EM LOJA", twipsRect(8460, 6840, 4515, 285));
    LBL_RETIRA->setAlignment(Qt::AlignCenter);
    LBL_RETIRA->setStyleSheet(estiloDoAviso(QColor(255, 255, 0), QColor(0, 0, 255)));
    // Hidden until mostra finds that the order is to be collected in a store.
    LBL_RETIRA->hide();
    QLabel* recusar = label("LBL_RECUSAR", "Será enviado ao ECOMMERCE", twipsRect(13230, 6660, 1725, 465));
    recusar->setAlignment(Qt::AlignCenter);
    recusar->setWordWrap(true);
    recusar->setStyleSheet(QStringLiteral("background-color: rgb(255,192,192); font-size: 7pt;"));
}

void EcommercePedidoAceitaRecusa::buildItemsGrid()
{
    Flex1 = makeFlexGrid(this, QStringLiteral("Flex1"), kItens, twipsRect(90, 1440, 12975, 5235));
    // The white of the item rule would also cover selected cells, so the selection needs a rule of
    // its own with the palette's highlight colours.
    Flex1->setStyleSheet(QStringLiteral("QTableWidget { background-color: rgb(128,128,128); }"
                                        " QTableWidget::item { background-color: white; color: black; }"
                                        " QTableWidget::item:selected { background-color: palette(highlight);"
                                        " color: palette(highlighted-text); }"));
    aoEvento(Flex1, QEvent::KeyPress, [this](QEvent* e) {
        if (static_cast<QKeyEvent*>(e)->key() != Qt::Key_F3)
            return false;
        estoqueDoItem();
        return true;
    });
}

QPushButton* EcommercePedidoAceitaRecusa::button(const char* name, const char* caption, const QRect& where,
                                                 const QColor& colour)
{
    QPushButton* b = makeButton(this, QString::fromLatin1(name), QString::fromUtf8(caption));
    b->setGeometry(where);
    setButtonColour(b, colour);
    return b;
}

void EcommercePedidoAceitaRecusa::buildButtons()
{
    // The literal is the whole answer: responde leaves it in Parametro[0], and EcommercePedidos
    // passes it to respondePedido once the dialog has closed.
    connect(button("CMD_ACEITAR", "Aceitar Pedido", twipsRect(13230, 1620, 1725, 915), QColor(192, 255, 192)),
            &QPushButton::clicked, this, [this] { responde(QStringLiteral("ACEITAR")); });
    connect(button("cmd_Etiqueta", "Etiqueta", twipsRect(13230, 2790, 1725, 915), QColor(255, 255, 128)),
            &QPushButton::clicked, this, &EcommercePedidoAceitaRecusa::cmd_Etiqueta_Click);
    connect(button("CMD_ENVIADO", "Pedido Enviado", twipsRect(13230, 3960, 1725, 915), QColor(192, 192, 255)),
            &QPushButton::clicked, this, [this] { responde(QStringLiteral("ENVIADO")); });
    connect(button("CMD_RECUSAR", "Recusar Pedido", twipsRect(13230, 5670, 1725, 915), QColor(255, 128, 128)),
            &QPushButton::clicked, this, [this] { responde(QStringLiteral("RECUSAR")); });
    QPushButton* voltar = button("cmd_Voltar", "Voltar", twipsRect(13950, 90, 1005, 915), QColor(224, 224, 224));
    voltar->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    connect(voltar, &QPushButton::clicked, this, [this] { responde(QString()); });
}

// Puts the order's fields into the labels made by buildLabels, then switches the dialog to its
// pick-up form if the order is collected in a store. Each name passed to poe must belong to an
// existing label, since the pointer is used unchecked.
void EcommercePedidoAceitaRecusa::mostra(const PedidoDetalhado& p)
{
    const auto poe = [this](const char* name, const QString& text) { findChild<QLabel*>(QLatin1String(name))->setText(text); };
    poe("lbl_Codigo", p.codigo);
    poe("LBL_NOME", p.nome.toUpper());
    poe("LBL_CPF", QStringLiteral("CPF: ") + p.cpf);
    // With ddd 11 and telefone 5555 the label reads "Fone: 11-5555".
    poe("LBL_CELULAR", QStringLiteral("Fone: ") + p.ddd + u'-' + p.telefone);
    poe("LBL_ENDERECO", QStringLiteral("Endereço: ") + p.endereco + QStringLiteral(", ") + p.numero);
    poe("LBL_BAIRRO", p.bairro.toUpper());
    poe("LBL_CIDADE", p.cidade.toUpper());
    poe("LBL_CEP", QStringLiteral("CEP: ") + p.cep);
    poe("LBL_CUPOM", QStringLiteral("Cupom: ") + p.cupom);
    poe("LBL_TOTAL", QStringLiteral("Total: ") + p.subtotal);
    poe("LBL_PARCELAS", QStringLiteral("Parcelas: ") + p.parcelas);
    if (!p.retiraNaLoja())
        return;
    LBL_RETIRA->show();
    // Hiding the button is what keeps "RECUSAR" from being answered for a pick-up order;
    // accepting, printing the label and marking as sent stay possible. The note under the button
    // goes with it.
    findChild<QPushButton*>(QStringLiteral("CMD_RECUSAR"))->hide();
    findChild<QLabel*>(QStringLiteral("LBL_RECUSAR"))->hide();
    Timer1->start();
}

QString EcommercePedidoAceitaRecusa::texto(const char* name) const
{
    return findChild<QLabel*>(QLatin1String(name))->text();
}

void EcommercePedidoAceitaRecusa::Timer1_Timer()
{
    // The label itself carries the blink's state. The property is not set at first and reads as
    // false, so the first tick turns the yellow banner red, the second turns it yellow again, and
    // so on.
    const bool vermelho = LBL_RETIRA->property("vermelho").toBool();
    LBL_RETIRA->setProperty("vermelho", !vermelho);
    LBL_RETIRA->setStyleSheet(vermelho ? estiloDoAviso(QColor(255, 255, 0), QColor(0, 0, 255))
                                       : estiloDoAviso(QColor(255, 0, 0), QColor(255, 255, 255)));
}

// Every answer closes the dialog with accept, "Voltar" included, so the caller has to tell them
// apart by the text in slot 0 and not by the dialog's result.
void EcommercePedidoAceitaRecusa::responde(const QString& resposta)
{
    Parametro[0] = resposta;
    accept();
}

// The printer first; a chooser left without a printer prints nothing (the label would only say that
// it found no printer, after asking for the volumes).
void EcommercePedidoAceitaRecusa::cmd_Etiqueta_Click()
{
    openScreenModal(QStringLiteral("Impressora"), this);
    // The printer screen reports through slot 19; anything other than "OK" ends here, before slot
    // 1 is changed.
    if (Parametro[19].toString() != QLatin1String("OK"))
        return;
    // The order code is taken from the label because slot 0 no longer holds it once F3 has put an
    // item's code there.
    Parametro[1] = texto("lbl_Codigo");
    openScreenModal(QStringLiteral("ecommerceGondolas"), this);
}

void EcommercePedidoAceitaRecusa::estoqueDoItem()
{
    const int linha = Flex1->currentRow();
    // The current row is -1 while no cell is current, as in an empty grid; item() would then
    // return null and the lines below would use it.
    if (linha < 0)
        return;
    // This replaces the order code in slot 0 with the item's; responde writes the slot again when
    // one of its buttons is pressed.
    Parametro[0] = Flex1->item(linha, 0)->text();
    Parametro[1] = Flex1->item(linha, 2)->text();
    openScreenModal(QStringLiteral("EstoqueRapido"), this);
}

} // namespace faunora
