#pragma once
// The dates of a performance report: the final date of a processing, the span it covers and its four
// periods (four weeks, or four months whose steps keep the day of the month and lower it to the
// month's last day where the month is shorter).
#include <QDate>
#include <QList>
#include <QString>

namespace faunora {

struct PeriodoQuadrante {
    QDate inicio;
    QDate fim;
};

struct SpanQuadrante {
    QDate inicial; // dataInicialRelatorio
    QDate final_;  // dataFinalRelatorio
    QList<PeriodoQuadrante> periodos; // four, in order
};

// The final date of a processing: the date typed, or the day before it when the previous processing
// of the screen ended today (so a second processing on the same day ends yesterday).
QDate dataFinalDoProcessamento(const QDate& digitada, const QDate& anterior, const QDate& hoje);

// The span and the four periods ending on `dataFinal`: weekly, 28 days; monthly, the four calendar
// steps ending on the last day of the final date's month.
SpanQuadrante periodosDoQuadrante(const QDate& dataFinal, bool mensal);

// "dd/mm/yyyy - dd/mm/yyyy", the caption over a period's columns.
QString textoDoPeriodo(const PeriodoQuadrante& periodo);

} // namespace faunora
