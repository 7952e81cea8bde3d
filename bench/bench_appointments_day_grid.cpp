// What the grooming desk waits for on the central appointment book: one professional's day loaded for
// the day grid (the appointments with their pets, services, agendas and breeds, and each cell's
// text), against the bare indexed select of that professional's appointments of that day, in the same
// run, on a book of two million appointments.
#include "AppointmentBenchBook.h"
#include "appointments/DayAppointments.h"

#include <benchmark/benchmark.h>

using namespace faunora;
using namespace faunora::bench;

namespace {

void BM_BareDaySelect(benchmark::State& state) { bareDaySelect(state, 0); }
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

int main(int argc, char** argv) { return runBookBenchmarks(argc, argv); }
