#pragma once
// The end of every benchmark program's main: run what it registered (the Qt application, if any, is
// the caller's).
#include <benchmark/benchmark.h>

namespace faunora::bench {

inline int runRegisteredBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace faunora::bench
