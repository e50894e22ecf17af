// Cost of the device-thread paths and throughput of the sample-rate converter,
// against libsoxr at comparable quality in the same run.

#include <benchmark/benchmark.h>
#include <soxr.h>

#include <cmath>
#include <memory>
#include <vector>

#include "mixer/engine.h"
#include "livelib.h"
#include "audio/resampler.h"
#include "rtp/receiver.h"

namespace {

constexpr int kBlock = 480;   // 10 ms at 48 kHz

struct Engine {
    LivelibEngine* engine = nullptr;
    LivelibConfig config;
    std::vector<std::unique_ptr<DecodeBuffer>> blocks;

    Engine() {
        LivelibStart(&engine);
        config.protocol = 32;
        config.channels = config.inputChannels = config.outputChannels = 2;
        config.inputRate = config.outputRate = config.sampleRate = 48000;
        config.frameSize = 480;
        LivelibConfigure(&engine, &config);
        MicFilter filter{};
        filter.enabled = 1;
        filter.processing = 1;
        filter.type[0] = kMicFilterLoCut;
        filter.frequency[0] = 80;
        LivelibSetMicFilter(&engine, filter, 0, 0, 1);
        LivelibSetSendGain(&engine, 6, 6);
        LivelibSetMonitorGain(&engine, -6);
        LivelibSetHeadphoneGain(&engine, 3, 3);
        LivelibSetOption(&engine, OptRecordMode, 3);
        for (int i = 0; i < 4; ++i) {
            blocks.push_back(std::make_unique<DecodeBuffer>());
            blocks.back()->frames = kBlock;
            for (int s = 0; s < 2 * kBlock; ++s)
                blocks.back()->samples[s] = static_cast<int32_t>(1.5e9 * std::sin(s * 0.01));
        }
    }
    ~Engine() { LivelibEnd(&engine); }

    void Queue(int i) {
        AudioPathState& a = engine->audio;
        DecodeBuffer* b = blocks[i % 4].get();
        b->inUse = 1;
        ReceivedQueuePush(&a, b);
    }
};

std::vector<int32_t> Signal(int frames, int channels, double hz, int rate) {
    std::vector<int32_t> x(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            x[static_cast<size_t>(i) * channels + c] =
                static_cast<int32_t>(1.0e9 * std::sin(2 * M_PI * hz * i / rate + c));
    return x;
}

// One capture block: conversion, send stage with lo-cut and limiter, monitor ring,
// meters, delay line, sender hand-over and the record mix.
void BM_CaptureBlock(benchmark::State& state) {
    Engine e;
    auto in = Signal(kBlock, 2, 997, 48000);
    for (auto _ : state) {
        // The receive ring fed as the playback thread would (one block copy).
        e.engine->audio.receiveRing.Write(e.blocks[0]->samples, kBlock, 2);
        benchmark::DoNotOptimize(LivelibAudioInput(&e.engine, in.data(), kBlock, true));
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_CaptureBlock)->Unit(benchmark::kMicrosecond);

// One playback block: monitor ring, received audio mixed over the monitor with the
// limiter, the receive ring with the record limiter, meters and cross-talk.
void BM_PlaybackBlock(benchmark::State& state) {
    Engine e;
    auto in = Signal(kBlock, 2, 997, 48000);
    std::vector<int32_t> out(2 * kBlock);
    int i = 0;
    for (auto _ : state) {
        // The monitor ring fed as the capture thread would, and one decoded block.
        e.engine->audio.monitorRing.Write(in.data(), kBlock, 2);
        e.Queue(i++);
        benchmark::DoNotOptimize(LivelibAudioOutput(&e.engine, out.data(), kBlock));
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_PlaybackBlock)->Unit(benchmark::kMicrosecond);

// SINAD of a 1 kHz tone after conversion, from a DFT at the tone over whole cycles.
double Sinad(const std::vector<int32_t>& y, int channels, int rate, int skip) {
    const int frames = static_cast<int>(y.size()) / channels - skip;
    const int n = frames - frames % (rate / 1000);   // whole cycles of 1 kHz
    double re = 0, im = 0, total = 0;
    for (int i = 0; i < n; ++i) {
        const double v = y[static_cast<size_t>(i + skip) * channels];
        re += v * std::cos(2 * M_PI * 1000.0 * i / rate);
        im += v * std::sin(2 * M_PI * 1000.0 * i / rate);
        total += v * v;
    }
    const double tone = 2 * (re * re + im * im) / n;
    return 10 * std::log10(tone / std::max(total - tone, 1e-9));
}

constexpr int kSeconds = 1;

void BM_ResampleOwn(benchmark::State& state) {
    const int inRate = static_cast<int>(state.range(0));
    const int outRate = static_cast<int>(state.range(1));
    auto in = Signal(inRate * kSeconds + 64, 2, 1000, inRate);
    const int outFrames = outRate * kSeconds;
    std::vector<int32_t> out(static_cast<size_t>(outFrames) * 2);
    auto s = std::make_unique<ResamplerState>();
    for (auto _ : state) {
        ResamplerInit(s.get(), inRate, outRate);
        // Device-sized calls, as the sender and the player make them.
        int pos = 0;
        for (int done = 0; done < outFrames; done += 480)
            pos += ResampleStereo(in.data() + 2 * pos, out.data() + 2 * done, 480, s.get());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(outFrames) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["SINAD_dB"] = Sinad(out, 2, outRate, 100);
}
BENCHMARK(BM_ResampleOwn)->Args({44100, 48000})->Args({48000, 96000})->Unit(benchmark::kMillisecond);

void BM_ResampleSoxr(benchmark::State& state) {
    const int inRate = static_cast<int>(state.range(0));
    const int outRate = static_cast<int>(state.range(1));
    const unsigned long recipe = static_cast<unsigned long>(state.range(2));
    auto in = Signal(inRate * kSeconds + 64, 2, 1000, inRate);
    const int outFrames = outRate * kSeconds;
    std::vector<int32_t> out(static_cast<size_t>(outFrames) * 2 + 4096);
    const soxr_io_spec_t io = soxr_io_spec(SOXR_INT32_I, SOXR_INT32_I);
    const soxr_quality_spec_t q = soxr_quality_spec(recipe, 0);
    size_t made = 0;
    for (auto _ : state) {
        soxr_error_t err = nullptr;
        soxr_t soxr = soxr_create(inRate, outRate, 2, &err, &io, &q, nullptr);
        if (err) {
            state.SkipWithError(err);
            break;
        }
        // The same 10 ms device-sized input blocks.
        made = 0;
        const int inBlock = inRate / 100;
        for (int pos = 0; pos + inBlock <= inRate * kSeconds; pos += inBlock) {
            size_t got = 0;
            soxr_process(soxr, in.data() + 2 * pos, inBlock, nullptr, out.data() + 2 * made,
                         out.size() / 2 - made, &got);
            made += got;
        }
        soxr_delete(soxr);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(made) * state.iterations(), benchmark::Counter::kIsRate);
    out.resize(made * 2);
    state.counters["SINAD_dB"] = Sinad(out, 2, outRate, 2000);
}
BENCHMARK(BM_ResampleSoxr)
    ->Args({44100, 48000, SOXR_QQ})
    ->Args({44100, 48000, SOXR_LQ})
    ->Args({44100, 48000, SOXR_MQ})
    ->Args({48000, 96000, SOXR_QQ})
    ->Args({48000, 96000, SOXR_LQ})
    ->Args({48000, 96000, SOXR_MQ})
    ->Unit(benchmark::kMillisecond);

}   // namespace
