#pragma once
// The statements of the store report over the whole chain: the stores past the cut-off, each store's
// figures in a period, and the chain's.
#include "reports/QuadrantePeriodos.h"

#include <QtGlobal>

namespace faunora {

class GradeQuadrante;

// One row per store whose lines sold by active identified salespeople in the whole span outnumber
// the cut-off: its ERP name in capitals, by that name.
void CarregaLojasRelatorio(GradeQuadrante& grade, qint64 corte, const QDate& primeiro, const QDate& ultimo);
// Each listed store's figures over all its valid receipts of the period, with the mark.
void TotalizaLojas(GradeQuadrante& grade, const PeriodoQuadrante& periodo, int k);
// The chain row ("Faunora"): every valid receipt of the period, whatever its store number.
void TotalizaRede(GradeQuadrante& grade, const PeriodoQuadrante& periodo, int k);

} // namespace faunora
