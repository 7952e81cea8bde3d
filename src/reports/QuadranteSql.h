#pragma once
// What the statements of both performance reports share: the joins of a receipt line to its receipt,
// its store and its salesperson, the valid receipts, and the bounds of a period (its first day from
// 00:00:00 to its last day at 23:59:59, both included), bound as values.
#include "reports/QuadrantePeriodos.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>

namespace faunora::quadrante {

// Lines of valid receipts with their store; the salesperson's join is added where it counts.
inline const QString kLinhasDaLoja =
    QStringLiteral(" FROM cupomFiscalItens JOIN cupomFiscal JOIN relacaoLojaServico"
                   " WHERE cupomFiscal.idCupomFiscal = cupomFiscalItens.idCupomFiscal"
                   " AND cupomFiscal.NumeroLoja = relacaoLojaServico.IdLive AND cupomFiscal.Situacao = 'A'");
inline const QString kLinhasDoVendedor =
    QStringLiteral(" FROM cupomFiscalItens JOIN cupomFiscal JOIN relacaoLojaServico JOIN operadorPDV"
                   " WHERE cupomFiscal.idCupomFiscal = cupomFiscalItens.idCupomFiscal"
                   " AND cupomFiscal.NumeroLoja = relacaoLojaServico.IdLive"
                   " AND cupomFiscalItens.IdentificacaoVendedor = operadorPDV.cpf AND cupomFiscal.Situacao = 'A'");
inline const QString kNoPeriodo = QStringLiteral(" AND cupomFiscal.DataHora BETWEEN ? AND ?");
// Customers (distinct receipts), items and takings of the lines.
inline const QString kFiguras =
    QStringLiteral("COUNT(DISTINCT cupomFiscal.idcupomFiscal) AS CLI, SUM(cupomFiscalItens.Quantidade) AS Qitens,"
                   " SUM(cupomFiscalItens.ValorTotalLiquido) AS Vvenda");

inline QVariantList limites(const QDate& primeiro, const QDate& ultimo)
{
    return {QDateTime(primeiro, QTime(0, 0)), QDateTime(ultimo, QTime(23, 59, 59))};
}
inline QVariantList limites(const PeriodoQuadrante& periodo) { return limites(periodo.inicio, periodo.fim); }

} // namespace faunora::quadrante
