#pragma once
// Percentage promotions of the ERP's two dBASE tables (the master table, one row per promotion, and
// the item table, one row per condition; settings FAUNORA_PROMOCAO_MST and FAUNORA_PROMOCAO_ITM) kept
// in the rule table REGRAS_PROMOCAO of the local product file, and turned into the second ("PET SHOP")
// and third ("DUV OZUZ") prices of every product of PRCADAST. Nothing in the system runs these routines.
#include <QString>

namespace faunora {

// Where the promotion master and item tables lie: the setting (a relative path lies under the program
// folder), by default "superdb\mst.dbf" and "superdb\itm.dbf".
QString tabelaMestreDePromocoes();
QString tabelaDeItensDePromocoes();

struct ResultadoRegras {
    int promocoes = 0; // master rows written
    int condicoes = 0; // item rows written
    int recusadas = 0; // rows left out (a promotion or condition number that is no whole number...), logged
};

// Replaces the rule table, in one transaction, with one row per promotion (idfilho 0, campo
// "DESCONTO", valor its description, its validity and its discount, 0 when cancelled) and one per
// condition (its campo and valor, validity 1 January 1900, discount 0). A key met twice keeps the
// values of its last row. Promotion numbers are read whole. A missing or damaged table, or one without
// the fields read, raises with its message and leaves the rule table as it was.
ResultadoRegras ImportaRegrasPromocao();

// Writes PR_PREC2 of every product that has a base price (PR_PRECO), in one transaction: the base
// price less the discount found, rounded to two decimals. The discount is the one of the first rule
// that names the product's code (13 digits) when its promotion is a "PET SHOP" one; a promotion that
// names the product's model (campo "CONFIG3", any price list) replaces it when it is 0 or greater than
// the model's (so the smaller wins, a model promotion of 0 % included). A promotion without its own
// row (idfilho 0) gives no discount. Returns the products written.
int CalculaPromocaoPreco2();

// Writes PR_PREC3 the same way for the price list "DUV OZUZ": the model's promotion gives the
// starting discount, and every rule naming the product's code whose promotion is a "DUV OZUZ" one
// replaces it when greater (the greatest wins). Returns the products written.
int CalculaPromocaoPreco3();

} // namespace faunora
