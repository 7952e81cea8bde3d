#pragma once
// The loading of the collector check's preview: the count file read into one line per code, box codes
// turned into their items, every line matched against the catalogue (the first product, in barcode
// order, whose barcode ends with the code) at cost raised by the transfer markup, transfers against
// the destination store's pending requests, the colours, counters and total, and for a supplier entry
// the invoice comparison. Problems of the count show only as colours, counters and texts; a file the
// count reader refuses gives its message and no grid.
#include "receiving/EscolhasColetor.h"
#include "receiving/GradeContagem.h"

namespace faunora {

struct CargaContagem {
    bool ok = false;
    QString erro; // the count reader's message
    GradeContagem grade;
};

CargaContagem carregaContagem(const EscolhasColetor& escolhas);

} // namespace faunora
