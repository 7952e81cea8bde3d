// What the grooming desk waits for on the central appointment book: one professional's day loaded for
// the day grid (the appointments with their pets, services, agendas and breeds, and each cell's
// text), against the bare indexed select of that professional's appointments of that day, in the same
// run, on a book of two million appointments.
#include "AppointmentBenchBook.h"
#include "appointments/DayAppointments.h"
#include "core/ProcessContext.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace faunora;
using namespace faunora::bench;

namespace {

void BM_BareDaySelect(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state) {
        CentralDb db = dbClientes();
        QSqlQuery q = db.query(QStringLiteral("SELECT * FROM agendamentos WHERE idProfissional = ? AND Data = ?"),
                               {benchProfessional(), benchDay()});
        rows = 0;
        while (q.next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_BareDaySelect)->Unit(benchmark::kMicrosecond);

void BM_CarregaAgendamentos(benchmark::State& state)
{
    int cells = 0;
    for (auto _ : state) {
        const QList<DayAppointment> day = CarregaAgendamentos(benchProfessional(), benchDay());
        cells = 0;
        for (const DayAppointment& a : day)
            cells += appointmentCaption(a).isEmpty() ? 0 : 1;
        benchmark::DoNotOptimize(cells);
    }
    state.counters["rows"] = cells;
}
BENCHMARK(BM_CarregaAgendamentos)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString test = qEnvironmentVariable("FAUNORA_TEST_CNSTRING_CLIENTES");
    if (test.isEmpty()) {
        std::fprintf(stderr, "FAUNORA_TEST_CNSTRING_CLIENTES is not set: no central database to measure\n");
        return 0;
    }
    buildBook(test);
    CnStringClientes = bookConnection(test);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CentralDb::closeAll();
    return 0;
}
