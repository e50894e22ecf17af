// RTP path: engine-added latency per codec, receiver and sender cost per packet,
// and the CPU share of a full-duplex Opus call between two engines.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "build_paths.h"
#include "catalogue/catalogue.h"
#include "codecs/codec_adapters.h"
#include "codecs/telephone.h"
#include "mixer/engine.h"
#include "livelib.h"
#include "rtp_harness.h"
#include "rtp/receiver.h"
#include "rtp/sender.h"
#include "test_clock.h"

extern char** environ;

#include "wire_capture.h"

namespace {

using zb::gLock;
using zb::gWire;
using zb::ToWire;
void Discard(const uint8_t*, int) {}

struct Side {
    LivelibEngine* engine = nullptr;
    LivelibConfig config;
    StationProfile station;
    void Start(int codec, int rate, int channels, int bitrate, LivelibSendCallback send,
               int framesPerPacket = 0) {
        StationProfileInitDefaults(&station);
        station.protocol = ProtoRtp;
        station.codec = static_cast<int8_t>(codec);
        station.channels = static_cast<int8_t>(channels);
        station.sampleRate = rate;
        station.bitrate = bitrate;
        station.jitter = 0;   // the smallest setting: no extra buffer, no dynamic range
        station.frames = static_cast<uint8_t>(framesPerPacket);
        std::snprintf(station.user, sizeof station.user, "%s", kDefaultUserText);
        config.station = &station;
        config.inputRate = config.outputRate = 48000;
        config.inputChannels = config.outputChannels = channels;
        config.outputLatencyMs = 10;   // two device blocks: the decode buffers must cover one
        config.sendCallback = send;
        LivelibStart(&engine);
        LivelibConfigure(&engine, &config);
        LivelibSetSendGain(&engine, 0.0, 0.0);
        LivelibSetHeadphoneGain(&engine, 0.0, 0.0);
    }
    ~Side() { LivelibEnd(&engine); }
};

// An impulse (a 1 ms burst after silence) through sender, loopback and
// receiver, in simulated time: each 5 ms step is one capture block, the packets
// it produced, and one playback block, and the receivers' clock moves by 5 ms. Reports the engine latency, the packet
// time, and the excess over packet time plus the codec's algorithmic delay.
void MeasureLatency(benchmark::State& state, int codec, int channels, double algorithmicMs,
                    int framesPerPacket) {
    if (!zt::CoderAvailable(codec)) {
        state.SkipWithError("coder not available in this build");
        return;
    }
    constexpr int kBlock = 240;
    double latencyMs = 0, packetMs = 0;
    for (auto _ : state) {
        gWire.clear();
        Side b, a;
        b.Start(codec, 48000, channels, 128000, Discard, framesPerPacket);
        a.Start(codec, 48000, channels, 128000, ToWire, framesPerPacket);
        // The receivers' clock is the simulated one: the loop runs faster than real
        // time for the codecs coded on the capture thread, and the start-up fill and
        // the jitter estimate go by the packets' time.
        zt::TestClock clock;
        for (Side* s : {&a, &b})
            ReceiverSetTimeSource(s->engine->receiver, TimeSource{&zt::TestClock::Read, &clock});
        packetMs = 1000.0 * a.config.frameSize / 48000.0;
        std::vector<int32_t> in(kBlock * channels), out(kBlock * channels);
        const int64_t burstAt = 48000;   // after 1 s
        int64_t onsetOut = -1;
        for (int64_t t = 0; t < 3 * 48000 && onsetOut < 0; t += kBlock) {
            for (int i = 0; i < kBlock; ++i) {
                const int64_t f = t + i;
                const bool burst = f >= burstAt && f < burstAt + 48;
                const int32_t v =
                    burst ? static_cast<int32_t>(0.8 * 2147483647.0 *
                                                 std::sin(2 * M_PI * 3000.0 * (f - burstAt) / 48000.0))
                          : 0;
                for (int k = 0; k < channels; ++k) in[i * channels + k] = v;
            }
            LivelibAudioInput(&a.engine, in.data(), kBlock, true);
            // Let the sender thread code what was queued.
            SenderQueue& q = a.engine->senderQueue;
            for (int spin = 0; spin < 2000 && q.index.Taken() != q.index.Written(); ++spin)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            std::vector<std::vector<uint8_t>> wire;
            {
                std::lock_guard<std::mutex> lock(gLock);
                wire.swap(gWire);
            }
            for (const auto& p : wire)
                LivelibReceiveDatagram(&b.engine, p.data(), static_cast<int>(p.size()));
            LivelibAudioOutput(&b.engine, out.data(), kBlock);
            clock.Advance(kBlock * 1000 / 48000);
            for (int i = 0; i < kBlock && onsetOut < 0; ++i)
                if (t + i > burstAt - 48000 / 2 &&
                    std::abs(static_cast<double>(out[i * channels])) > 0.1 * 2147483647.0)
                    onsetOut = t + i;
        }
        latencyMs = onsetOut < 0 ? -1 : 1000.0 * static_cast<double>(onsetOut - burstAt) / 48000.0;
    }
    state.counters["latency_ms"] = latencyMs;
    state.counters["packet_ms"] = packetMs;
    state.counters["excess_ms"] = latencyMs - packetMs - algorithmicMs;
}
void BM_EngineLatency(benchmark::State& state) {
    MeasureLatency(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                   static_cast<double>(state.range(2)) / 10.0, 0);
}
// Arguments: codec, channels, algorithmic delay of encoder plus decoder in 0.1 ms.
// The XDPC codecs are coded on the capture thread inside LivelibAudioInput.
BENCHMARK(BM_EngineLatency)
    ->ArgNames({"codec", "ch", "algo_x10"})
    ->Args({CodecL16, 2, 0})
    ->Args({CodecL24, 2, 0})
    ->Args({CodecL24, 8, 0})
    ->Args({CodecXdpc, 1, 0})
    ->Args({CodecXdpc, 2, 0})
    ->Args({CodecXdpc24, 2, 0})
    ->Args({CodecXdpc24, 8, 0})
    ->Args({CodecXdpc24Surround, 6, 0})
    ->Args({CodecXdpc24Surround, 8, 0})
    ->Args({CodecXdpcVoice, 1, 3})   // the decimator's 27 taps at 48 kHz
    ->Args({CodecOpusLowDelay, 1, 25})
    ->Args({CodecOpusAudio, 2, 65})
    ->Args({CodecMp2, 2, 0})
    ->Args({CodecAacLd, 2, 0})
    ->Args({CodecAacEld, 2, 0})
    ->Args({CodecG711A, 1, 0})
    ->Args({CodecG722, 1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// XDPC stereo with the short packets its frames-per-packet setting selects
// (2: 192, 3: 96, 4: 64 frames); L24 stereo above sends 192 frames a packet.
void BM_EngineLatencyXdpcShort(benchmark::State& state) {
    MeasureLatency(state, CodecXdpc, 2, 0.0, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_EngineLatencyXdpcShort)
    ->ArgNames({"frames"})
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

std::vector<uint8_t> RtpPacket(int seq, int pt, const uint8_t* payload, int length) {
    std::vector<uint8_t> p = {0x80,
                              static_cast<uint8_t>(pt),
                              static_cast<uint8_t>(seq >> 8),
                              static_cast<uint8_t>(seq),
                              0,
                              0,
                              0,
                              0,
                              1,
                              2,
                              3,
                              4};
    p.insert(p.end(), payload, payload + length);
    return p;
}

// One packet stored, taken in order, decoded into a decode buffer and played.
void BM_ReceiverPacketL16Stereo(benchmark::State& state) {
    LivelibConfig config;
    config.outputRate = 48000;
    config.outputChannels = 2;
    config.jitter = 0;
    RtpReceiver* r = ReceiverCreate(&config);
    std::vector<uint8_t> payload(1 + 1024, 0x11);
    payload[0] = 0xC9;
    int seq = 0;
    DecodeBuffer* out[kDecodeBufferCount];
    for (auto _ : state) {
        std::vector<uint8_t> p =
            RtpPacket(seq++ & 0xFFFF, 22, payload.data(), static_cast<int>(payload.size()));
        RcvUDP(r, p.data(), static_cast<int>(p.size()));
        const int n = SendAudio(r, out);
        for (int i = 0; i < n; ++i) out[i]->inUse = 0;
    }
    ReceiverDestroy(r);
}
BENCHMARK(BM_ReceiverPacketL16Stereo)->Unit(benchmark::kMicrosecond);

// One 20 ms stereo frame coded and packed.
void BM_SenderPacket(benchmark::State& state) {
    const int codec = static_cast<int>(state.range(0));
    if (!zt::CoderAvailable(codec)) {
        state.SkipWithError("coder not available in this build");
        return;
    }
    LivelibConfig config;
    config.protocol = ProtoRtp;
    config.codec = codec;
    config.channels = 2;
    config.sampleRate = 48000;
    config.inputRate = 48000;
    config.bitrate = 128000;
    config.sendCallback = Discard;
    RtpSender* s = SenderCreate();
    SenderSetup(s, &config);
    std::vector<int32_t> frame(static_cast<size_t>(s->settings.frameSize) * 2);
    int64_t n = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] =
                static_cast<int32_t>(std::sin(0.01 * static_cast<double>(n + static_cast<int64_t>(i))) * 1e9);
        benchmark::DoNotOptimize(EncodeFrame(s, frame.data()));
        n += s->settings.frameSize;
    }
    state.counters["frame"] = s->settings.frameSize;
    SenderDestroy(s);
}
BENCHMARK(BM_SenderPacket)
    ->Arg(CodecL16)
    ->Arg(CodecL24)
    ->Arg(CodecOpusAudio)
    ->Arg(CodecAacLc)
    ->Unit(benchmark::kMicrosecond);

// A full-duplex 48 kHz stereo Opus call between two engines: two copies of the
// engine tool (the codec adapters are process-wide, so one process per engine)
// run against each other for 5 s; their CPU time over the wall time.
void BM_OpusCallCpu(benchmark::State& state) {
#ifdef ZENU_HAS_ENGINE_TOOL
    if (!zt::CoderAvailable(CodecOpusAudio)) {
        state.SkipWithError("Opus adapter not available in this build");
        return;
    }
    double share = 0;
    for (auto _ : state) {
        const int portA = 47000 + static_cast<int>(getpid() % 1000) * 2, portB = portA + 1;
        auto spawn = [](int local, int remote) {
            std::vector<std::string> args = {zt::paths::kEngineTool,
                                             "--local",
                                             std::to_string(local),
                                             "--remote",
                                             "127.0.0.1:" + std::to_string(remote),
                                             "--codec",
                                             "22",
                                             "--channels",
                                             "2",
                                             "--bitrate",
                                             "128000",
                                             "--duration",
                                             "5"};
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            pid_t pid = -1;
            posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            return pid;
        };
        const auto start = std::chrono::steady_clock::now();
        const pid_t a = spawn(portA, portB), b = spawn(portB, portA);
        double cpu = 0;
        for (pid_t pid : {a, b}) {
            int status = 0;
            rusage usage{};
            if (pid > 0 && wait4(pid, &status, 0, &usage) == pid)
                cpu += usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                       usage.ru_stime.tv_usec / 1e6;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        share = cpu / wall;
    }
    state.counters["core_share"] = share;
#else
    state.SkipWithError("built without the engine tool");
#endif
}
BENCHMARK(BM_OpusCallCpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}   // namespace
