#include <benchmark/benchmark.h>

#include "livelib.h"

// Full reconfiguration, as on every station change: children rebuilt, buffers cleared.
static void BM_Configure(benchmark::State& state) {
    LivelibEngine* engine = nullptr;
    LivelibStart(&engine);
    LivelibConfig config;
    for (auto _ : state) benchmark::DoNotOptimize(LivelibConfigure(&engine, &config));
    LivelibEnd(&engine);
}
BENCHMARK(BM_Configure)->Unit(benchmark::kMicrosecond);

// Meter steps are looked up for 16 meters on every level refresh.
static void BM_LevelToStep(benchmark::State& state) {
    int level = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LevelToStep(level));
        level = (level + 97) & 0x7FFF;
    }
}
BENCHMARK(BM_LevelToStep);
