#pragma once
// The catalogue's rankings of the products sold in the last 90 days (`rankQTD` by units, `rankVALOR`
// by net value, of faunoradb2's `produtos`): position 1 for the largest total, ties in code order, and
// 99999 for a product without a valid sale in the window; codes 0 and 1, kept for special uses, keep
// their positions unless they sold. A new ranking leaves the products' change date as it was, so no
// product goes to the ERP connector again for it.
#include <QDate>
#include <QList>

namespace faunora {

struct TotalVendido {
    int codigo = 0;
    double quantidade = 0;
    double valor = 0;
};

struct PosicoesNoRanking {
    int codigo = 0;
    int porQuantidade = 0;
    int porValor = 0;
};

// The positions of the products of `totais` in both rankings.
QList<PosicoesNoRanking> numeraRankings(const QList<TotalVendido>& totais);

// Whether the pass ranks today: on the 7th of each month, and on every run with "R".
bool rankeiaHoje(const QDate& hoje, bool reprocessa);

// Ranks the products from the receipts since 90 days before `hoje`, in one transaction; returns the
// number of products sold in the window.
int atualizaRankings(const QDate& hoje);

} // namespace faunora
