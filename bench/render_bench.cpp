/*
 * Generates a one-minute WAV, puts it through the renderer, through sox and ffmpeg commands, and
 * block by block through the file player, and reports audio seconds handled per second. The
 * benchmarks share one folder and one source file, both made on first use and kept for the rest of
 * the process. RenderBench and ToolBench hold the timed loops for the thin functions registered at
 * the end, and both finish in ReportRealTime. Those runs are timed by wall clock, because a child
 * process's work does not show in this process's CPU time; the player runs in-process and goes by
 * CPU time.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "codecs/codec_adapters.h"
#include "config/livelib_config.h"
#include "files/file_player.h"
#include "files/render.h"

// Render and conversion speed as multiples of real time, beside sox and ffmpeg
// doing the same work on the same file; and the file player's share of a device
// thread.

namespace {

constexpr int kRate = 48000;
// Length of the source and the audio time credited to each render, so changing it also means
// changing the st=59 in kFfmpegFade.
constexpr int kSeconds = 60;

const std::string& Folder() {
    static const std::string folder = [] {
        // mkdtemp writes the chosen name into this array, so it must be writable; if it fails, the
        // files go straight into /tmp.
        char pattern[] = "/tmp/render_bench_XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

// A minute of 48 kHz stereo programme-like signal (tones and noise).
const std::string& Source() {
    static const std::string path = [] {
        const std::string p = Folder() + "/source.wav";
        const int frames = kRate * kSeconds;
        // Interleaved, left at 2i and right at 2i + 1: 2,880,000 frames make 5,760,000 samples, or
        // 11,520,000 bytes of data.
        std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
        uint32_t seed = 1;
        for (int i = 0; i < frames; ++i) {
            // A linear congruential generator that relies on unsigned wrap-around. The fixed seed
            // gives the same noise in every run. Read as signed and divided by 2^31, the value
            // lies in -1 to 1, so noise adds at most about 1638 to a tone of 9000 and the sum
            // stays well inside 16 bits.
            seed = seed * 1664525u + 1013904223u;
            const double noise = (static_cast<int32_t>(seed) / 2147483648.0) * 0.05;
            const double t = static_cast<double>(i) / kRate;
            pcm[2 * i] = static_cast<int16_t>(9000 * std::sin(2 * M_PI * 440 * t) + 32767 * noise);
            pcm[2 * i + 1] = static_cast<int16_t>(9000 * std::sin(2 * M_PI * 1250 * t) + 32767 * noise);
        }
        uint8_t header[kPcmHeaderBytes];
        WavBuildPcmHeader(header, 2, kRate, 16, static_cast<uint32_t>(pcm.size() * 2), 0);
        FILE* f = std::fopen(p.c_str(), "wb");
        if (f) {
            std::fwrite(header, 1, sizeof header, f);
            std::fwrite(pcm.data(), 2, pcm.size(), f);
            std::fclose(f);
        }
        // Give it its level chunk now, so that no run pays for the first parse.
        WavFileDestroy(WavFileCreate(p.c_str()));
        return p;
    }();
    return path;
}

// One render of the source with a one-second fade at each end, written to a file.
bool RenderOnce(int codec, const std::string& out) {
    PlaylistItem item{};
    std::strcpy(item.path, Source().c_str());
    RenderJob job{};
    job.mode = RenderPlain;
    job.codec = codec;
    // The same bit rates as the -b:a options of the ffmpeg commands, so that both sides code to
    // the same size.
    job.bitRate = IsAacCodec(codec) ? 128000 : 256000;
    // Both equal the rate of the source file, which leaves no sample rate conversion in the render
    // figures.
    job.sourceRate = job.outputRate = kRate;
    job.firstItem = -1;
    job.startMs = -1;
    job.fadeIn = MakeFade(1000, FadeLinear);
    job.fadeOut = MakeFade(1000, FadeLinear);
    job.itemCount = 1;
    job.items = &item;
    Renderer* r = nullptr;
    RenderCreate(&r, &job);
    int32_t size = 0;
    char ext[5] = {};
    const uint8_t* header = RenderGetHeader(&r, &size, ext, false);
    FILE* f = std::fopen(out.c_str(), "wb");
    bool any = false;
    if (f && header) std::fwrite(header, 1, static_cast<size_t>(size), f);
    // Blocks are drawn until a null one. RenderBench takes a render without a single block to mean
    // that the encoder is missing.
    while (SampleBlock* b = RenderNextBlock(&r, false)) {
        any = true;
        if (f) std::fwrite(b->samples, 1, static_cast<size_t>(b->length), f);
    }
    if (f) std::fclose(f);
    RenderDestroy(&r);
    // The item itself is on the stack but these two arrays are heap memory. They go after the
    // renderer, whose job points at the item; if they were never filled they are still null from
    // the initialiser, and free accepts that.
    std::free(item.parts);
    std::free(item.levels);
    return any;
}

void ReportRealTime(benchmark::State& state) {
    // kIsRate divides the total by the elapsed time: 10 renders of 60 s in 2 s give 600 / 2 = 300.
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(kSeconds) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void RenderBench(benchmark::State& state, int codec) {
    const std::string out = Folder() + "/ours.out";
    for (auto _ : state) {
        if (!RenderOnce(codec, out)) {
            state.SkipWithError("encoder not available in this build");
            return;
        }
    }
    ReportRealTime(state);
}

// Runs the command through the shell, so starting the shell and the tool is part of the figure. A
// non-zero exit status, which a tool that is not installed also gives, ends the benchmark with the
// command in the message.
void ToolBench(benchmark::State& state, const std::string& command) {
    const std::string full = command + " >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(full.c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
    }
    ReportRealTime(state);
}

void BM_RenderWav(benchmark::State& state) { RenderBench(state, CodecL16); }
void BM_RenderMp2(benchmark::State& state) { RenderBench(state, CodecMp2); }
void BM_RenderAac(benchmark::State& state) { RenderBench(state, CodecAacLc); }

void BM_SoxWav(benchmark::State& state) {
    // -D keeps sox from adding dither.
    ToolBench(state, "sox -D '" + Source() + "' '" + Folder() + "/sox.wav' fade t 1 -0 1");
}
// The same one-second fades as in RenderOnce; the closing one starts at 60 - 1 = 59 s.
const char* const kFfmpegFade = " -af afade=t=in:d=1,afade=t=out:st=59:d=1";
void BM_FfmpegMp2(benchmark::State& state) {
    // -y overwrites the file left by the iteration before; without it the second run would not get
    // past the existing output.
    ToolBench(state, "ffmpeg -v error -y -i '" + Source() + "'" + kFfmpegFade + " -c:a mp2 -b:a 256k '" +
                         Folder() + "/ffmpeg.mp2'");
}
void BM_FfmpegAac(benchmark::State& state) {
    ToolBench(state, "ffmpeg -v error -y -i '" + Source() + "'" + kFfmpegFade + " -c:a aac -b:a 128k '" +
                         Folder() + "/ffmpeg.aac'");
}

// The player as the device thread sees it: 10 ms blocks of the 48 kHz source
// converted to a 44.1 kHz device, with the play timer's step between blocks.
void BM_PlayerConvertedBlocks(benchmark::State& state) {
    PlaylistItem item{};
    std::strcpy(item.path, Source().c_str());
    PlayRequest request{};
    request.fileRate = kRate;
    request.itemCount = 1;
    request.items = &item;
    request.itemIndex = -1;
    request.startMs = -1;
    LivelibConfig config;
    config.inputRate = config.outputRate = 44100;
    config.channels = config.outputChannels = 2;
    FilePlayer* player = FilePlayerCreate(44100, 44100);
    FilePlayerStart(player, &request, &config);
    FilePlayerSetPlayOn(player, true);
    // 441 frames at 44.1 kHz are 10 ms, with two interleaved channels.
    std::vector<int32_t> out(2 * 441);
    int64_t blocks = 0;
    for (auto _ : state) {
        // A step of 0 is taken as the end of play. The source lasts about 6000 blocks and the
        // library may ask for many more, so the player is started again with the clock paused, in
        // the same order as at first: start, then play on.
        if (FilePlayerStep(player, false) == 0) {
            state.PauseTiming();
            FilePlayerStart(player, &request, &config);
            FilePlayerSetPlayOn(player, true);
            state.ResumeTiming();
        }
        FilePlayerRead(player, out.data(), 441, 2, PlayerPlayback);
        benchmark::DoNotOptimize(out.data());
        ++blocks;
    }
    // Each block stands for 0.01 s of audio: 6000 blocks in 0.1 s come to 600 times real time.
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(blocks) * 0.01, benchmark::Counter::kIsRate);
    FilePlayerDestroy(player);
    std::free(item.parts);
    std::free(item.levels);
}

}   // namespace

BENCHMARK(BM_RenderWav)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoxWav)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderMp2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FfmpegMp2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderAac)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FfmpegAac)->Unit(benchmark::kMillisecond)->UseRealTime();
// No UseRealTime here: the time and the rate are CPU time, which is what a device thread would
// have to spend.
BENCHMARK(BM_PlayerConvertedBlocks)->Unit(benchmark::kMicrosecond);
