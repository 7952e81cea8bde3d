#include "reports/QuadrantePeriodos.h"

namespace faunora {

namespace {

constexpr int kPeriodos = 4;

// The last day of the date's month, reached as the report always did it: a month ahead, back to its
// first day, one day less.
QDate ultimoDiaDoMes(const QDate& data)
{
    const QDate seguinte = data.addMonths(1);
    return QDate(seguinte.year(), seguinte.month(), 1).addDays(-1);
}

} // namespace

QDate dataFinalDoProcessamento(const QDate& digitada, const QDate& anterior, const QDate& hoje)
{
    return anterior == hoje ? digitada.addDays(-1) : digitada;
}

SpanQuadrante periodosDoQuadrante(const QDate& dataFinal, bool mensal)
{
    SpanQuadrante span;
    if (mensal) {
        span.final_ = ultimoDiaDoMes(dataFinal);
        span.inicial = span.final_.addMonths(-kPeriodos).addDays(1);
        for (int k = 1; k <= kPeriodos; ++k)
            span.periodos << PeriodoQuadrante{span.inicial.addMonths(k - 1), span.final_.addMonths(-(kPeriodos - k))};
    } else {
        span.final_ = dataFinal;
        span.inicial = dataFinal.addDays(-(7 * kPeriodos - 1));
        for (int k = 0; k < kPeriodos; ++k)
            span.periodos << PeriodoQuadrante{span.inicial.addDays(7 * k), span.inicial.addDays(7 * k + 6)};
    }
    return span;
}

QString textoDoPeriodo(const PeriodoQuadrante& periodo)
{
    return periodo.inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
           + periodo.fim.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace faunora
