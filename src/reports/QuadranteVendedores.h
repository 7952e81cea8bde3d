#pragma once
// The statements of the salesperson report over one store (its number in the service list): the
// salespeople past the cut-off, their figures in a period, and the store's own.
#include "reports/QuadrantePeriodos.h"

#include <QtGlobal>

namespace faunora {

class GradeQuadrante;

// One row per active salesperson of the store with more lines than the cut-off in the whole span,
// by name: the name in capitals, the admission and birth dates as day/month/year (empty when none).
void CarregaVendedores(GradeQuadrante& grade, int loja, qint64 corte, const QDate& primeiro, const QDate& ultimo);
// The period's figures of each salesperson with more receipts than the cut-off in it (active or
// not), the cut-off mark and the newcomer flag: "SIM" when admitted less than 30 days before the
// period's last day, "NÃO" otherwise and when no admission date is known.
void TotalizaVendedores(GradeQuadrante& grade, int loja, qint64 corte, const PeriodoQuadrante& periodo, int k);
// The store row: ticket and items per customer over the lines of its identified salespeople,
// customers and takings over all its receipts.
void TotalizaLoja(GradeQuadrante& grade, int loja, const PeriodoQuadrante& periodo, int k);

// The statements themselves, for a measure of them run bare. Their values, in order: the first and
// last moment, the store, and the cut-off where there is one.
namespace quadrante {
QString sqlVendedoresDaLoja();
QString sqlFigurasDosVendedores();
QString sqlFigurasIdentificadasDaLoja();
QString sqlFigurasDaLoja();
} // namespace quadrante

} // namespace faunora
