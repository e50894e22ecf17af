// The recording writer: the audio thread's cost per 10 ms block, and the
// timer thread's flush to disk.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <vector>

#include "recorder.h"

namespace {

std::vector<int32_t> Block(int frames, int channels) {
    std::vector<int32_t> s(size_t(frames) * channels);
    uint32_t x = 1;
    for (int32_t& v : s) v = int32_t(x = x * 1664525u + 1013904223u);
    return s;
}

// 480 frames at 48 kHz; the ring is emptied outside the timing, as the timer does.
void BM_RecorderWriteSamples(benchmark::State& state) {
    const int channels = int(state.range(0));
    QTemporaryDir dir;
    Recorder r(dir.path(), "bench", -1, "%b_%n");
    r.Start(RecorderFormat{channels, 48000, 24, 0, 0, 0});
    const std::vector<int32_t> s = Block(480, channels);
    int n = 0;
    for (auto _ : state) {
        r.WriteSamples(s.data(), 480, channels);
        if (++n % 8 == 0) {
            state.PauseTiming();
            r.Flush();
            state.ResumeTiming();
        }
    }
    r.Stop();
    state.counters["dropped"] = double(r.DroppedFrames());
}
BENCHMARK(BM_RecorderWriteSamples)->Arg(2)->Arg(8);

// Whole slots to the file, as the record timer writes them.
void BM_RecorderFlush(benchmark::State& state) {
    QTemporaryDir dir;
    Recorder r(dir.path(), "flush", -1, "%b_%n");
    r.Start(RecorderFormat{2, 48000, 16, 0, 0, 0});
    const int frames = kRecordSlotSamples / 2 * kRecordSlots;
    const std::vector<int32_t> s = Block(frames, 2);
    for (auto _ : state) {
        state.PauseTiming();
        r.WriteSamples(s.data(), frames, 2);
        state.ResumeTiming();
        r.Flush();
        if (r.LimitReached()) {
            state.PauseTiming();
            r.Stop();
            r.Start(RecorderFormat{2, 48000, 16, 0, 0, 0});
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kRecordSlotSamples * 2 * kRecordSlots);
    r.Stop();
}
BENCHMARK(BM_RecorderFlush);

}   // namespace
