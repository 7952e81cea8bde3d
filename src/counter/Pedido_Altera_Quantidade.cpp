/*
 * Asks for the new quantity of one line in a single field that starts with the old one. The
 * product text and the old quantity come from the shared Parametro slots, so the caller must fill
 * them before constructing the dialog. Enter hands the typed text to the check in the base class.
 */
#include "counter/Pedido_Altera_Quantidade.h"

#include "core/ProcessContext.h"
#include "counter/CounterDialogs.h"
#include "counter/RequestQuantity.h"
#include "counter/StoreRequests.h"
#include "platform/FormHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace faunora {

Pedido_Altera_Quantidade::Pedido_Altera_Quantidade(QWidget* parent) : QuantityDialog(parent)
{
    frameToolDialog(this, "Pedido_Altera_Quantidade", QStringLiteral("Alterar Quantidade"));
    setFixedSize(twips(7095), twips(1800));

    auto* layout = new QGridLayout(this);
    auto* produto = namedLabel(this, "lbl_PRODUTO", Parametro[18].toString());
    auto* label1 = namedLabel(this, "Label1", QStringLiteral("Nova Quantidade:"));
    auto* text1 = new QLineEdit(Parametro[19].toString(), this);
    text1->setObjectName(QStringLiteral("Text1"));
    text1->setFont(quantityFont());
    selectAllOnFocus(text1);
    layout->addWidget(produto, 0, 0, 1, 2);
    layout->addWidget(label1, 1, 0);
    layout->addWidget(text1, 1, 1);
    connect(text1, &QLineEdit::returnPressed, this, &Pedido_Altera_Quantidade::confirm);
    text1->setFocus();
}

void Pedido_Altera_Quantidade::confirm()
{
    // A line stored with a fraction takes one again; whole units stay whole.
    const QString typed = findChild<QLineEdit*>(QStringLiteral("Text1"))->text();
    // The typed text is both what is checked and what is answered. Slot 19 still holds the old
    // quantity when the third argument is worked out, so the stored line decides whether a
    // fraction is allowed.
    answerWhenValid(typed, typed, QuantidadeFracionada(Parametro[19].toString()));
}

} // namespace faunora
