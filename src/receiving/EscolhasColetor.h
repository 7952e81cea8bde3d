#pragma once
// What the collector check screen (`Valida_Arquivo`) hands its preview: the count file, where the
// goods come from and go to, the operation type, the file layout and the invoice key, as the user
// left them when "Processar." was pressed. The screen stays open and unchanged behind the preview.
#include "core/routines/CountFile.h"

#include <QString>

namespace faunora {

// The entry of both store lists that stands for a supplier or anyone outside the chain.
inline const QString kOutroFornecedor = QStringLiteral("Outro (Fornecedor)");

enum class TipoOperacao { Entrada, Inventario, Transferencia, Venda };

struct EscolhasColetor {
    QString arquivo; // the count file's full path
    QString origem;  // a store's nomeLive or kOutroFornecedor
    QString destino;
    TipoOperacao tipo = TipoOperacao::Transferencia;
    CountFileLayout leiaute = CountFileLayout::Code;
    QString chave; // the invoice key (or part of it), without blanks

    // A supplier's goods coming in: the invoice is compared with the count.
    bool entradaDeFornecedor() const { return tipo == TipoOperacao::Entrada && origem == kOutroFornecedor; }
};

} // namespace faunora
