/*
 * Lets the user pick what to do with one request line and leaves the choice as a number in
 * Parametro slot 20. The buttons and Escape go through answer, and closing the window is covered
 * by closeEvent. The caller has to read slot 20 and not the dialog's result, because going back
 * also ends in accept.
 */
#include "counter/Pedido_Editar_Item.h"

#include "core/ProcessContext.h"
#include "counter/CounterDialogs.h"
#include "platform/FormHelpers.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace faunora {

namespace {
// The position of a caption is the number its button answers, so this order must match the enum
// Acao; swapping two entries in one place alone would run the wrong action.
const char* const kCaptions[] = {"Alterar Quantidade", "Excluir Item", "Definir Urgencia", "Cancelar Urgencia",
                                 "VOLTAR"};
}

Pedido_Editar_Item::Pedido_Editar_Item(QWidget* parent) : QDialog(parent)
{
    frameToolDialog(this, "Pedido_Editar_Item", QStringLiteral("Alterar Item"));
    resize(twips(3630), twips(4365));

    auto* layout = new QVBoxLayout(this);
    auto* produto = namedLabel(this, "lbl_PRODUTO", Parametro[18].toString());
    produto->setWordWrap(true);
    auto* label1 = namedLabel(this, "Label1", QStringLiteral("Quantidade:"));
    auto* quantidade = namedLabel(this, "lbl_QUANTIDADE", Parametro[19].toString());
    layout->addWidget(produto);
    layout->addWidget(label1);
    layout->addWidget(quantidade);

    const QFont font = boldCourier(11.25);
    for (int i = 0; i < 5; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(kCaptions[i]), this);
        button->setObjectName(QStringLiteral("Acao(%1)").arg(i));
        button->setFont(font);
        button->setAutoDefault(false);
        button->setMinimumHeight(twips(615));
        // i is captured by value, since the loop variable is gone when the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, i] { answer(i); });
        layout->addWidget(button);
    }
    installKeyPreview(this, [this](QKeyEvent* key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        answer(Voltar);
        return true;
    });
}

void Pedido_Editar_Item::answer(int acao)
{
    Parametro[20] = short(acao);
    // Set before accept, so that a close event arriving afterwards cannot replace the chosen
    // action with Voltar.
    m_answered = true;
    accept();
}

void Pedido_Editar_Item::closeEvent(QCloseEvent* event)
{
    // Closed by the window system: the same as "VOLTAR".
    if (!m_answered)
        Parametro[20] = short(Voltar);
    QDialog::closeEvent(event);
}

} // namespace faunora
