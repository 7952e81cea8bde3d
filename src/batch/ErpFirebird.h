#pragma once
// The ERP's Firebird file (its path in `caminhoBancoERP`, set at start-up from FAUNORA_ERP_FDB; user
// and password FAUNORA_ERP_FDB_USER and FAUNORA_ERP_FDB_PASSWORD) read into the local product file:
// products with their three prices and the names of their department, group and model into PRCADAST;
// departments, groups and models into PRDEPARTAMENTO, PRGRUPO and PRMODELO; and the sales of the last
// 30 days handed to the caller. Each reads the ERP whole before it writes, and writes in one
// transaction, so a failure leaves the local tables as they were. Without a file configured each
// refuses with a message. Nothing in the system runs these routines.
#include <QList>
#include <QString>

class QWidget;

namespace faunora {

struct ResultadoProdutosErp {
    int gravados = 0;  // products added or updated
    int recusados = 0; // products left out, each logged
};

// Every product of APROD into PRCADAST by its code (added, or its row updated; rows of products APROD
// no longer holds stay): name, weight, commission, unit (the responsible code, "0" when empty),
// department, group and model names (empty when the ERP does not know the number), "P" for department
// "000" else "F", second code (NULL when empty), cost, date of the price, inactive flag, and the prices
// of types "01" (base and first price, 100 %), "02" (second) and "M5" (third) with their percentages
// of the first price (0 for both when the first price is 0). A price type the product lacks leaves its
// columns as they were. The caption shows the product's code.
ResultadoProdutosErp ImportaProdutosERP(QWidget* janelaDoLote);

struct ResultadoTabelasErp {
    int departamentos = 0;
    int grupos = 0;
    int modelos = 0;
};

// Replaces PRDEPARTAMENTO (NUMERO, NOME from CADDEP), PRGRUPO (NUMERO, NOME from CADGRU) and PRMODELO
// (MODPROD, DESCRICAO from MODPROD) with the ERP's rows, each table emptied and filled in one transaction.
ResultadoTabelasErp ImportaTabelasERP(QWidget* janelaDoLote);

// Units of one product sold in one store since the cut-off.
struct VendaErp {
    QString produto;
    double venda = 0;
    QString loja;
};

// The ERP's sales (CADINT) from today less 30 days on, per product and store, in that order.
QList<VendaErp> BuscaVendasERP(QWidget* janelaDoLote);

} // namespace faunora
