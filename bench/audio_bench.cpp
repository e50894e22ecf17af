// Cost of the device-thread paths and throughput of the sample-rate converter,
// beside libsoxr's quick, low and medium recipes in the same run.

#include <benchmark/benchmark.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <utility>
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

// SINAD of a 1 kHz tone after conversion: the tone fitted over whole cycles, the rest
// summed directly (subtracting the tone's power from the total loses the last 20 dB
// to rounding once the rest is 120 dB down).
double Sinad(const std::vector<int32_t>& y, int channels, int rate, int skip) {
    const int period = rate / std::gcd(rate, 1000);   // 441 frames at 44.1 kHz
    int n = static_cast<int>(y.size()) / channels - skip;
    n -= n % period;
    if (n <= 0) return 0;
    auto at = [&](int i) { return static_cast<long double>(y[static_cast<size_t>(i + skip) * channels]); };
    long double re = 0, im = 0;
    for (int i = 0; i < n; ++i) {
        re += at(i) * std::cos(2 * M_PI * 1000.0 * i / rate);
        im += at(i) * std::sin(2 * M_PI * 1000.0 * i / rate);
    }
    re *= 2.0L / n;
    im *= 2.0L / n;
    long double rest = 0;
    for (int i = 0; i < n; ++i) {
        const long double e =
            at(i) - re * std::cos(2 * M_PI * 1000.0 * i / rate) - im * std::sin(2 * M_PI * 1000.0 * i / rate);
        rest += e * e;
    }
    const long double tone = (re * re + im * im) / 2 * n;
    return static_cast<double>(10 * std::log10(tone / std::max(rest, 1e-30L)));
}

constexpr int kSeconds = 1;

// Device-sized calls of 480 output frames, as the sender and the player make them.
template <typename Convert>
void ConvertInBlocks(int outFrames, Convert convert) {
    int pos = 0;
    for (int done = 0; done < outFrames; done += 480)
        pos += convert(pos, done, std::min(480, outFrames - done));
}

void BM_ResampleOwn(benchmark::State& state) {
    const int inRate = static_cast<int>(state.range(0));
    const int outRate = static_cast<int>(state.range(1));
    auto in = Signal(inRate * kSeconds + 64, 2, 1000, inRate);
    const int outFrames = outRate * kSeconds;
    std::vector<int32_t> out(static_cast<size_t>(outFrames) * 2);
    auto s = std::make_unique<ResamplerState>();
    for (auto _ : state) {
        ResamplerInit(s.get(), inRate, outRate);
        ConvertInBlocks(outFrames, [&](int pos, int done, int n) {
            return ResampleStereo(in.data() + 2 * pos, out.data() + 2 * done, n, s.get());
        });
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(outFrames) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["SINAD_dB"] = Sinad(out, 2, outRate, 100);
}

// What the converter's filter allows, whatever the arithmetic: the same taps and
// phases summed in long double, once with the stored table ("table") and once with
// the windowed sinc it is truncated from, unquantised ("rule"). Not a speed figure.
double WindowedSinc(double i) {
    if (i < 102 || i > 7578) return 0;
    const double x = i - 3840;
    const double u = x / (7680.0 / 14.7);
    const double sinc = x == 0 ? 1.0 : std::sin(M_PI * u) / (M_PI * u);
    return 27658.56 * sinc * (0.5 + 0.5 * std::cos(2.0 * M_PI * x / 7681));
}

std::vector<int32_t> ConvertExactly(const std::vector<int32_t>& in, int inRate, int outRate, bool quantised) {
    const int32_t* table = ResamplerPrototype();
    // The converter's tap rule: from 48 kHz output up 480 indices apart, the phase scaled;
    // from a far higher input rate stride x step / inc apart (rounded), read between entries.
    const int step = outRate / 100, inc = inRate / 100, stride = std::min(step, 480);
    const bool stretched = int64_t{inc} * stride * 147 > int64_t{step} * 76800;
    const int spacing = stretched ? (stride * step + inc / 2) / inc : stride;
    auto c = [&](long double i) -> long double {
        if (!quantised) return WindowedSinc(static_cast<double>(i));
        const int k = static_cast<int>(i);
        return table[k] + (i - k) * (table[k + 1] - table[k]);
    };
    std::vector<int32_t> out(static_cast<size_t>(outRate) * kSeconds * 2);
    int phase = 0, pos = 0;
    for (size_t j = 0; j < out.size() / 2; ++j) {
        const long double first = stretched    ? static_cast<long double>(step - phase) * spacing / step
                                  : step > 480 ? 480 - phase * 480 / step
                                               : step - phase;
        for (int ch = 0; ch < 2; ++ch) {
            long double sum = 0;
            int k = 0;
            for (long double index = first; index < 7680; index += spacing, ++k)
                sum += c(index) * in[static_cast<size_t>(pos + k) * 2 + ch];
            out[j * 2 + ch] = static_cast<int32_t>(std::lround(sum * spacing / stride / 32768));
        }
        for (phase += inc; phase >= step; phase -= step) ++pos;
    }
    return out;
}

void BM_ResampleFilterCeiling(benchmark::State& state) {
    const int inRate = static_cast<int>(state.range(0));
    const int outRate = static_cast<int>(state.range(1));
    const auto in = Signal(inRate * kSeconds + 64, 2, 1000, inRate);
    std::vector<int32_t> table, rule;
    for (auto _ : state) {
        table = ConvertExactly(in, inRate, outRate, true);
        rule = ConvertExactly(in, inRate, outRate, false);
    }
    state.counters["SINAD_table_dB"] = Sinad(table, 2, outRate, 100);
    state.counters["SINAD_rule_dB"] = Sinad(rule, 2, outRate, 100);
}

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

// Each rate pair beside soxr's quick, low and medium recipes.
void RatePairs(benchmark::internal::Benchmark* b, bool recipes) {
    for (const auto& p : {std::pair{48000, 96000}, {44100, 48000}, {48000, 44100}, {96000, 48000}}) {
        if (!recipes) b->Args({p.first, p.second});
        else
            for (long recipe : {SOXR_QQ, SOXR_LQ, SOXR_MQ}) b->Args({p.first, p.second, recipe});
    }
}

BENCHMARK(BM_ResampleOwn)->Apply([](auto* b) { RatePairs(b, false); }) -> Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleSoxr)->Apply([](auto* b) { RatePairs(b, true); }) -> Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleFilterCeiling)
    ->Apply([](auto* b) { RatePairs(b, false); }) -> Iterations(1) -> Unit(benchmark::kMillisecond);

}   // namespace
