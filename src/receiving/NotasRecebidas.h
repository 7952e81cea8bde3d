#pragma once
// What the collector check reads of the recorded supplier invoices (`nfeRecebida`, written by the
// invoice check): whether an approved invoice matches a typed key, and the items of an invoice's
// latest recording. A key is matched anywhere in the recorded key ("contains"), typed characters
// taken literally.
#include <QList>
#include <QString>

namespace faunora {

// The recorded items whose key contains `chave` and whose status contains "APROVADA" (any case).
int contaItensAprovados(const QString& chave);

struct ItemRecebido {
    QString eanLive;   // the item's barcode in the catalogue, as the invoice check matched it
    double quantidade; // summed over the items of that barcode, in catalogue units
    QString descricao; // one description of those items, as the invoice wrote it
};

// The items of the latest recording (`dataupdate`) of the invoices whose key contains `chave`,
// summed per barcode; none when nothing was recorded.
QList<ItemRecebido> itensDaUltimaGravacao(const QString& chave);

} // namespace faunora
