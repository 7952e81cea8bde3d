/*
 * Raises the error for a bad slot index and puts the shared globals back to their starting values.
 */
#include "core/ProcessContext.h"

#include <stdexcept>

namespace faunora {

void throwSlotOutOfRange(int index, int size)
{
    // The text names the last valid index: 21 slots read "0 a 20".
    throw std::out_of_range(QStringLiteral("Índice %1 fora do intervalo 0 a %2.").arg(index).arg(size - 1).toStdString());
}

void resetProcessContext()
{
    numLoja = 0;
    lojaSelecionada = 0;
    letraLoja.clear();
    nomeLive.clear();
    CnStringProdutos.clear();
    CnStringClientes.clear();
    urlSMS = QVariant();
    apiGoogleKey = QVariant();
    caminhoBancoERP.clear();
    iGlobal = QVariant();
    Parametro.clear();
    Acesso.clear();
}

} // namespace faunora
