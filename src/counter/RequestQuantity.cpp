#include "counter/RequestQuantity.h"

#include "counter/StoreRequests.h"
#include "core/ProcessContext.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"

#include <QKeyEvent>

namespace faunora {

bool checkWholeQuantity(const QString& typed)
{
    if (QuantidadeInteira(typed))
        return true;
    MsgBox(QStringLiteral("QUANTIDADE INVÁLIDA: digite um número inteiro de unidades."), vbExclamation,
           QStringLiteral("Atenção"));
    return false;
}

QFont quantityFont() { return boldCourier(21.75); }

void QuantityDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void QuantityDialog::answerWhenWhole(const QString& typed, const QString& answer)
{
    if (!checkWholeQuantity(typed))
        return;
    Parametro[19] = answer;
    accept();
}

} // namespace faunora
