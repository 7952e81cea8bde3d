#pragma once
// The buyer's catalogue updates from a checked invoice: the grid's values carried into the matched
// products. Each update works on the grid as it stands (item rows 1 to the last), passes over rows
// without a product ("0,0"), writes in one transaction on one session, and returns the rows it left
// out with the reason, in grid order; a product on several rows takes its last row's values.
#include <QList>
#include <QString>

namespace faunora {

class NotaGrid;

// An item row an update left out.
struct LinhaRecusada {
    int linha = 0;  // grid row
    QString codigo; // the product's code as the grid shows it
    QString motivo;

    // "Linha 3 (produto 2028): custo zero, sem markup"
    QString texto() const;
};

// The closing text of an update: its message, then the rows left out, one per line.
QString mensagemComRecusas(const QString& mensagem, const QList<LinhaRecusada>& recusadas);

// "ATUALIZA CUSTO": the rows whose "CustoLive" and "CustoNota" texts differ get the supplier's base
// cost that gives the invoice's net cost ("CustoNota" / (100 - "Desconto") x 100) and the purchase
// cost the database computes from the components. With `precoVenda` also a dated purchase price and
// a sale price that keeps the product's markup (sale price / purchase cost read before anything
// changes), through AtualizaCustoCompra. A discount of 100, a zero cost (with `precoVenda`), a value
// that does not fit or a product AtualizaCustoCompra refuses leaves the row out.
QList<LinhaRecusada> atualizaCusto(const NotaGrid& grade, bool precoVenda);

// "ATUALIZA IPI": the rows whose IPI texts differ get the invoice's IPI rate and the recomputed cost.
QList<LinhaRecusada> atualizaIpi(const NotaGrid& grade);

// "ATUALIZA NCM": the rows whose NCM texts differ get the invoice's NCM in CL_FISCAL and CODIGONCM;
// an item whose invoice carries no NCM is left out.
QList<LinhaRecusada> atualizaNcm(const NotaGrid& grade);

// "CST PIS/COFINS/vCredICMS": every row with a product gets the invoice's CEST (when it has one), the
// Simples Nacional ICMS credit and the IPI, PIS and COFINS rates and situation codes, without
// marking the product for the ERP connector (its modification time is kept).
QList<LinhaRecusada> atualizaTributos(const NotaGrid& grade);

} // namespace faunora
