// Cost of one 10 ms device block through each hand-over direction at 48 kHz, for
// 2 and 8 channels and 16, 24 and 32-bit devices: the conversion plus the engine's
// audio path (L16 stream, engine running, microphone live).
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <vector>

#include "binding_station.h"
#include "clivelib.h"

namespace {

// Channel counts go into the settings before StartEngine, while the running and live flags and the
// sample widths are stored only once it has returned. Both benchmarks call this outside their
// timed loop.
void Setup(CLiveLib& lib, int channels, int bits) {
    zbt::SetupL16Station(lib);
    lib.settings.inputChannels = channels;
    lib.settings.outputChannels = channels;
    lib.StartEngine(0);
    lib.settings.outputLatencyMs = 0;
    lib.audioRunning.store(true);
    lib.live.store(true);
    lib.inputBits.store(bits);
    lib.outputBits.store(bits);
}

void BM_CaptureBlock(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0)), bits = static_cast<int>(state.range(1));
    CLiveLib lib;
    Setup(lib, channels, bits);
    // 480 frames are 10 ms at 48 kHz, so 2 channels of 24 bits give 480 * 2 * 24 / 8 = 2880 bytes.
    // Channels and bits must be the values passed to Setup.
    const int bytes = 480 * channels * bits / 8;
    std::vector<uint8_t> block(static_cast<size_t>(bytes));
    // 31 is odd, so the pattern runs through all 256 byte values before it repeats, and the input
    // is not silence.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 31);
    for (auto _ : state)
        benchmark::DoNotOptimize(lib.AudioInputBuffer(reinterpret_cast<int*>(block.data()), bytes));
    state.SetLabel("480 frames");
    lib.audioRunning.store(false);
    lib.StopEngine();
}

void BM_PlaybackBlock(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0)), bits = static_cast<int>(state.range(1));
    CLiveLib lib;
    Setup(lib, channels, bits);
    const int bytes = 480 * channels * bits / 8;
    std::vector<uint8_t> block(static_cast<size_t>(bytes));
    for (auto _ : state) {
        benchmark::DoNotOptimize(lib.AudioOutputBuffer(reinterpret_cast<int*>(block.data()), bytes));
        // Makes the compiler treat the block's bytes as read, so writes into it can't be dropped
        // as unused.
        benchmark::ClobberMemory();
    }
    state.SetLabel("480 frames");
    lib.audioRunning.store(false);
    lib.StopEngine();
}

// The order matters: range(0) is read as the channel count and range(1) as the sample width. The
// loops give six runs per benchmark.
void Args(benchmark::internal::Benchmark* b) {
    for (int channels : {2, 8})
        for (int bits : {16, 24, 32}) b->Args({channels, bits});
}

BENCHMARK(BM_CaptureBlock)->Apply(Args)->ArgNames({"channels", "bits"});
BENCHMARK(BM_PlaybackBlock)->Apply(Args)->ArgNames({"channels", "bits"});

}   // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
