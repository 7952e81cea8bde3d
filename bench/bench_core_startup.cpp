// What store staff wait for each morning: the program launched with "A3" on the demo database until
// the counter is on the screen, against a bare Qt window launched the same way in the same run. Both
// report their first window through the start-up probe (FAUNORA_STARTUP_PROBE) and end.
// Needs the demo database: FAUNORA_CNSTRING_PRODUTOS and FAUNORA_CNSTRING_CLIENTES (scripts/bench
// sets them).
#include "BenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

QTemporaryDir* programFolder = nullptr;

QProcessEnvironment probeEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FAUNORA_STARTUP_PROBE", "1");
    env.insert("FAUNORA_HOME", programFolder->path());
    env.insert("FAUNORA_REMOTE_CONFIG_URL", ""); // the demo has no web host
    if (!env.contains("DISPLAY") && !env.contains("WAYLAND_DISPLAY"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// Milliseconds from the launch to the first window's line; negative when none came.
double launchToFirstWindow(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.setProcessEnvironment(probeEnvironment());
    QElapsedTimer clock;
    clock.start();
    p.start(program, arguments);
    QByteArray out;
    while (!out.contains("first window") && p.waitForReadyRead(60000))
        out += p.readAllStandardOutput();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (!p.waitForFinished(30000))
        p.kill();
    p.waitForFinished();
    return out.contains("first window") ? ms : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Launches alternate between the two programs, so that a busy machine slows both alike; the figures
// are the medians, and the benchmark's time is the program's.
void BM_CounterAgainstBareWindow(benchmark::State& state)
{
    const QStringList counter{QStringLiteral("A3")};
    launchToFirstWindow(FAUNORA_BARE_WINDOW, {}); // warm caches; the first run also makes the local files
    launchToFirstWindow(FAUNORA_EXECUTABLE, counter);
    std::vector<double> bare, program;
    for (auto _ : state) {
        const double b = launchToFirstWindow(FAUNORA_BARE_WINDOW, {});
        const double p = launchToFirstWindow(FAUNORA_EXECUTABLE, counter);
        if (b < 0 || p < 0) {
            state.SkipWithError("no first window");
            break;
        }
        bare.push_back(b);
        program.push_back(p);
        state.SetIterationTime(p / 1000.0);
    }
    state.counters["bare_window_ms"] = median(bare);
    state.counters["counter_ms"] = median(program);
    state.counters["ratio"] = median(bare) > 0 ? median(program) / median(bare) : 0;
}
BENCHMARK(BM_CounterAgainstBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariable("FAUNORA_CNSTRING_PRODUTOS").isEmpty()) {
        std::fprintf(stderr, "FAUNORA_CNSTRING_PRODUTOS is not set: no demo database to start against\n");
        return 0;
    }
    QTemporaryDir folder;
    programFolder = &folder;
    return faunora::bench::runRegisteredBenchmarks(argc, argv);
}
