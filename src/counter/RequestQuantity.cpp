/*
 * Checks quantities typed into the request dialogs and hands an accepted answer back through
 * Parametro[19].
 */
#include "counter/RequestQuantity.h"

#include "counter/StoreRequests.h"
#include "core/ProcessContext.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"

#include <QKeyEvent>

namespace faunora {

bool checkQuantity(const QString& typed, bool fracionada)
{
    if (QuantidadePedido(typed, fracionada))
        return true;
    MsgBox(fracionada ? QStringLiteral("QUANTIDADE INVÁLIDA: digite um número, com vírgula para a fração.")
                      : QStringLiteral("QUANTIDADE INVÁLIDA: digite um número inteiro de unidades."),
           vbExclamation, QStringLiteral("Atenção"));
    return false;
}

QFont quantityFont() { return boldCourier(21.75); }

void QuantityDialog::keyPressEvent(QKeyEvent* event)
{
    // Returning before the base class matters, because QDialog rejects itself on Esc.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void QuantityDialog::answerWhenValid(const QString& typed, const QString& answer, bool fracionada)
{
    if (!checkQuantity(typed, fracionada))
        return;
    // The check is on `typed`, but `answer` is what gets stored, so the two may differ. It is set
    // before accept() so that it is ready when the dialog closes.
    Parametro[19] = answer;
    accept();
}

} // namespace faunora
