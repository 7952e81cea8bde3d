/*
 * Adds units to a quantity that is already pending and shows the sum while the user types. The
 * constructor takes the product, the pending units and the proposed addition from the shared
 * Parametro slots, which must be filled beforehand. From then on the three boxes hold the state:
 * each change of the addition recomputes the total from their texts, and Enter answers the total
 * box.
 */
#include "counter/Pedido_Atualiza_Quantidade.h"

#include "core/ProcessContext.h"
#include "counter/CounterDialogs.h"
#include "counter/RequestQuantity.h"
#include "counter/StoreRequests.h"
#include "platform/FormHelpers.h"
#include "platform/VbFormat.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace faunora {

namespace {
QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = namedLabel(parent, name, text);
    l->setFont(quantityFont());
    l->setWordWrap(true); // the boxes keep the room for the quantities
    return l;
}

QLineEdit* box(QWidget* parent, const char* name, const QString& text, bool readOnly)
{
    auto* b = new QLineEdit(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(quantityFont());
    b->setReadOnly(readOnly);
    // Navy text sets the two boxes that cannot be edited apart from the one that takes typing.
    if (readOnly)
        b->setStyleSheet(QStringLiteral("color: #000080;"));
    return b;
}

// The pending units as the list shows them (a fraction with its comma) plus the leading whole units
// typed to be added.
QString sumText(const QString& pendente, const QString& acrescimo)
{
    // Pending "2,5" with "3" typed gives 5.5, shown as "5,5".
    return TextoQuantidade(ValorQuantidade(pendente) + Val(acrescimo));
}
} // namespace

Pedido_Atualiza_Quantidade::Pedido_Atualiza_Quantidade(QWidget* parent) : QuantityDialog(parent)
{
    frameToolDialog(this, "Pedido_Atualiza_Quantidade", QStringLiteral("Alterar Quantidade"));
    setFixedSize(twips(7080), twips(3255));

    auto* layout = new QGridLayout(this);
    auto* produto = namedLabel(this, "lbl_PRODUTO", Parametro[18].toString());
    m_pendente = box(this, "Txt_quantidade", Parametro[19].toString(), true);
    m_acrescimo = box(this, "txt_quantidade2", Parametro[17].toString(), false);
    // Worked out here because textChanged is connected further down and does not fire for the text
    // a box is constructed with.
    m_total = box(this, "txt_total", sumText(Parametro[19].toString(), Parametro[17].toString()), true);
    auto* line1 = new QFrame(this);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setFrameShape(QFrame::HLine);

    layout->addWidget(produto, 0, 0, 1, 3);
    layout->addWidget(label(this, "Label1", QStringLiteral("Consta no Pedido:")), 1, 0);
    layout->addWidget(m_pendente, 1, 1);
    layout->addWidget(label(this, "Label2", QStringLiteral("Acrescentar:")), 2, 0);
    layout->addWidget(m_acrescimo, 2, 1);
    layout->addWidget(label(this, "Label4", QStringLiteral("+")), 2, 2);
    layout->addWidget(line1, 3, 1);
    layout->addWidget(label(this, "Label3", QStringLiteral("Total:")), 4, 0);
    layout->addWidget(m_total, 4, 1);
    layout->addWidget(label(this, "Label5", QStringLiteral("=")), 4, 2);

    selectAllOnFocus(m_acrescimo);
    connect(m_acrescimo, &QLineEdit::textChanged, this, &Pedido_Atualiza_Quantidade::updateTotal);
    connect(m_acrescimo, &QLineEdit::returnPressed, this, &Pedido_Atualiza_Quantidade::confirm);
    m_acrescimo->setFocus();
}

// Reads the boxes and not the Parametro slots, so the sum always matches what is on the screen.
void Pedido_Atualiza_Quantidade::updateTotal() { m_total->setText(sumText(m_pendente->text(), m_acrescimo->text())); }

void Pedido_Atualiza_Quantidade::confirm()
{
    // The check falls on the added units and the answer is the total. With "2,5" pending and "3"
    // typed, "3" is checked and "5,5" answered, so a fraction in the pending part does not block a
    // whole addition.
    answerWhenValid(m_acrescimo->text(), m_total->text());
}

} // namespace faunora
