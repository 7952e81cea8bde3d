#pragma once
// What the benchmark programs' mains share: the command line they run with and the run of what they
// registered (the Qt application, if any, is the caller's).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace faunora::bench {

// The program's command line with the benchmarks' runs interleaved at random unless it says otherwise
// (a later flag wins): a passing load on the machine then falls on both sides of a comparison alike.
class InterleavedCommandLine {
public:
    InterleavedCommandLine(int argc, char** argv) : m_args(argv, argv + argc)
    {
        m_args.insert(m_args.begin() + 1, m_interleave.data());
        m_args.push_back(nullptr);
    }
    InterleavedCommandLine(const InterleavedCommandLine&) = delete;
    InterleavedCommandLine& operator=(const InterleavedCommandLine&) = delete;
    int argc() const { return int(m_args.size()) - 1; }
    char** argv() { return m_args.data(); }

private:
    std::string m_interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> m_args;
};

inline int runRegisteredBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace faunora::bench
