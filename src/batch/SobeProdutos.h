#pragma once
// The legacy product upload: the ERP's product table (`produto` of the folder "superdb", its 76 fields
// by name) into the central catalogue `produtos`, then the local product table PRCADAST into its
// central copy `prcadast`. Every value is bound as the column takes it: texts exactly as read, numbers
// from their number or regional text (an empty one 0), logicals 1 and 0, dates as dates (an empty one
// NULL). A row that does not fit, or that the server refuses (a barcode another product holds), is left
// out and logged, and the pass goes on; each half is one transaction. An updated product keeps its
// sync pair (what came from the ERP is not sent back to it). Nothing in the system runs these
// routines; they take the batch window for their progress line ("DBF " and the code, then "MDB ").
class QWidget;

namespace faunora {

struct ResultadoEnvio {
    int gravados = 0;  // rows inserted or updated
    int recusados = 0; // rows left out, each logged
};

struct ResultadoSobeProdutos {
    ResultadoEnvio produtos; // the ERP's products into `produtos`
    ResultadoEnvio prcadast; // PRCADAST into `prcadast`
};

// The full upload: every ERP product whose code is above 1, highest first, inserted or (every column
// but CODIGO and ORIGEM) overwritten; every local row inserted or (name, department, barcode, group,
// model, unit, cost, price, second and third prices, loyalty class) overwritten.
ResultadoSobeProdutos SobeProdutosDBF(QWidget* janelaDoLote);

// The new-products upload, in ascending code order up to code 99998 (codes 0 and 1 are never sent):
// an ERP product whose code is above the highest code `produtos` held before the call (0 when empty)
// is inserted, unless it is 23323; any other updates its row (ORIGEM included) when there is one. The
// local half the same against the highest `prcadast` code below 99999.
ResultadoSobeProdutos SobeProdutosNovosDBF(QWidget* janelaDoLote);

} // namespace faunora
