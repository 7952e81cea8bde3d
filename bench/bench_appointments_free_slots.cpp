// What the booking desk waits for on each day picked in the booking wizard: the free times of one
// professional for one service on one day, against the bare indexed select of that professional's
// appointments of that day in the store, in the same run, on a book of two million appointments.
#include "AppointmentBenchBook.h"
#include "appointments/BookingSlots.h"

#include <benchmark/benchmark.h>

using namespace faunora;
using namespace faunora::bench;

namespace {

// The professional's store, as the book gives it.
int benchStore() { return 1 + benchProfessional() % kStores; }

void BM_BareStoreDaySelect(benchmark::State& state) { bareDaySelect(state, benchStore()); }
BENCHMARK(BM_BareStoreDaySelect)->Unit(benchmark::kMicrosecond);

void BM_BuscaHorariosLivres(benchmark::State& state)
{
    const SlotSearch search{3, benchProfessional(), benchStore(), benchDay(), {}};
    int free = 0;
    for (auto _ : state) {
        free = int(BuscaHorariosLivres(search).size());
        benchmark::DoNotOptimize(free);
    }
    state.counters["slots"] = free;
}
BENCHMARK(BM_BuscaHorariosLivres)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return runBookBenchmarks(argc, argv); }
