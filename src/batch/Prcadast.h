#pragma once
// The local product table PRCADAST from the ERP's product table (`produto` of the folder "superdb"):
// new products added and known ones updated by code, the weight read from the end of the name, and
// each product's unit copied to the order rows of PEDIDO_RESPONSAVEL. Nothing in the system runs these
// routines; they take the batch window for their progress line.
#include <QString>

class QWidget;

namespace faunora {

// The weight at the end of a product name, after its last backslash, with "." read as the decimal
// comma ("RACAO 15KG\15" 15, "AREIA\2.5" and "AREIA\2,5" 2.5, "X\1.000" 1); 0 when there is none.
double Extrair_Peso(const QString& produto);

struct ResultadoPrcadast {
    int incluidos = 0;
    int atualizados = 0;
    int recusados = 0; // records left out, each logged
};

// Copies every product of the ERP's table into PRCADAST, in one transaction: a code PRCADAST holds
// (compared as a number) has its row updated, keeping its code as written; a new one is added. Name,
// price, cost, barcode (PR_CODFABR), department, group, model, loyalty class, unit, inactive flag ("S"
// or "N") and the weight that the name stored before read gives (0 for a new product or an empty
// name). A record whose code is no whole number, or whose price or cost is no number, is left out and
// logged. A missing or damaged table, or one without the fields read, raises with its message.
ResultadoPrcadast AtualizaPrcadast(QWidget* janelaDoLote);

// Gives each row of PEDIDO_RESPONSAVEL the unit (PR_UNID) of the product whose PR_COD is its CODIGO
// (any case); a row whose code PRCADAST does not hold keeps its RESPONSAVEL. Returns the rows given one.
int BuscaProdutoPrcadast();

} // namespace faunora
