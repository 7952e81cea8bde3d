#include "counter/RequestQuantity.h"

#include "counter/StoreRequests.h"
#include "platform/MsgBox.h"

namespace faunora {

bool checkWholeQuantity(const QString& typed)
{
    if (QuantidadeInteira(typed))
        return true;
    MsgBox(QStringLiteral("QUANTIDADE INVÁLIDA: digite um número inteiro de unidades."), vbExclamation,
           QStringLiteral("Atenção"));
    return false;
}

QFont quantityFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(21.75);
    font.setBold(true);
    return font;
}

} // namespace faunora
