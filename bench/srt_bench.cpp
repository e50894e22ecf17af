#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "config/livelib_config.h"
#include "config/station_profile.h"
#include "mixer/engine.h"
#include "livelib.h"
#include "stream/srt_transport.h"

// SRT latency on loopback. BM_SrtLoopbackLatency: send-to-receive time of one marked
// RTP packet from our caller transport to our listener, against the latency SRT
// agreed for the stream (its TSBPD delay). BM_EngineClick*: a click through two whole
// engines (below).
namespace {

using Clock = std::chrono::steady_clock;

int ListenablePort() {
    // The SRT listener binds every IPv4 address; let the kernel pick a port there.
    for (int port = 20000 + (static_cast<int>(Clock::now().time_since_epoch().count()) % 20000);; ++port) {
        LivelibConfig probe;
        probe.protocol = 43;
        const std::string text = "0.0.0.0:" + std::to_string(port);
        probe.server = text.c_str();
        SrtTransport* t = SrtTransportCreate(&probe);
        const bool ok = SrtTransportOpen(t) == 0;
        SrtTransportClose(t);
        SrtTransportCleanup(t);
        SrtTransportDestroy(t);
        if (ok) return port;
    }
}

void BM_SrtLoopbackLatency(benchmark::State& state) {
    const int port = ListenablePort();
    const std::string listenText = "0.0.0.0:" + std::to_string(port);
    const std::string callText = "127.0.0.1:" + std::to_string(port);
    LivelibConfig listenConfig;
    listenConfig.protocol = 43;
    listenConfig.server = listenText.c_str();
    LivelibConfig callConfig;
    callConfig.protocol = 42;
    callConfig.server = callText.c_str();
    SrtTransport* listener = SrtTransportCreate(&listenConfig);
    SrtTransport* caller = SrtTransportCreate(&callConfig);
    if (SrtTransportOpen(listener) != 0 || SrtTransportOpen(caller) != 0) {
        state.SkipWithError("SRT open failed");
        return;
    }
    uint8_t packet[12 + 288] = {0x80, 96};
    uint8_t buffer[kSrtMaxPayload];
    uint16_t sequence = 0;
    double totalMs = 0;
    double worstMs = 0;
    int64_t count = 0;
    for (auto _ : state) {
        packet[2] = static_cast<uint8_t>(sequence >> 8);
        packet[3] = static_cast<uint8_t>(sequence);
        const auto sent = Clock::now();
        SrtTransportSend(caller, packet, sizeof packet);
        bool got = false;
        const auto end = sent + std::chrono::seconds(2);
        while (!got && Clock::now() < end) {
            int32_t length = 0;
            if (SrtTransportReceive(listener, buffer, &length) == 0 && length == sizeof packet &&
                buffer[2] == packet[2] && buffer[3] == packet[3])
                got = true;
            else std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        if (!got) {
            state.SkipWithError("packet lost");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
        if (ms > worstMs) worstMs = ms;
        ++count;
        ++sequence;
    }
    const int configured = SrtTransportLatencyMs(listener);
    state.counters["configured_ms"] = configured;
    if (count > 0) {
        state.counters["mean_ms"] = totalMs / static_cast<double>(count);
        state.counters["added_ms"] = totalMs / static_cast<double>(count) - configured;
        state.counters["worst_ms"] = worstMs;
    }
    SrtTransportClose(caller);
    SrtTransportCleanup(caller);
    SrtTransportDestroy(caller);
    SrtTransportClose(listener);
    SrtTransportCleanup(listener);
    SrtTransportDestroy(listener);
}
BENCHMARK(BM_SrtLoopbackLatency)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// ---- Whole engines: capture -> encoder -> sender -> transport -> receiver -> playback ----
//
// A click enters the calling engine's capture path (LivelibAudioInput) and is timed
// until it leaves the listening engine's playback path (LivelibAudioOutput), both
// audio threads paced in real time with 5 ms blocks. The same click over plain RTP,
// handed from one engine's send callback straight to the other's receive call, is
// the engines' own share (packet framing, receive buffer, output blocks); what SRT
// adds is the difference, against the latency the two ends agreed.

constexpr int kRate = 48000;
constexpr int kBlock = 240;
constexpr int32_t kClick = 1 << 30;   // -6 dBFS
constexpr int32_t kHeard = 1 << 27;   // -24 dBFS

struct BenchEngine {
    LivelibEngine* engine = nullptr;
    LivelibConfig config{};
    StationProfile station{};
    std::atomic<bool> running{false};
    // Only the sending engine captures: the codec adapters are process-wide.
    bool feed = false;
    std::thread audio;
    std::thread reader;
    // Sending side: a click is asked for; its capture time.
    std::atomic<bool> clickWanted{false};
    std::atomic<int64_t> clickNs{0};
    // Receiving side: the playback time of the first loud sample after arming.
    std::atomic<bool> armed{false};
    std::atomic<int64_t> heardNs{0};

    bool Start(int protocol, const std::string& server, int codec, LivelibSendCallback callback, bool sends) {
        feed = sends;
        if (!LivelibStart(&engine) || !engine) return false;
        StationProfileInitDefaults(&station);
        station.protocol = protocol;
        station.codec = static_cast<int8_t>(codec);
        station.channels = 2;
        station.sampleRate = kRate;
        station.bitrate = 192000;
        station.jitter = 20;
        std::snprintf(station.server, sizeof station.server, "%s", server.c_str());
        std::snprintf(station.user, sizeof station.user, "%s", kDefaultUserText);
        config.station = &station;
        config.inputRate = kRate;
        config.outputRate = kRate;
        config.inputChannels = 2;
        config.outputChannels = 2;
        config.outputLatencyMs = 10;
        config.sendCallback = callback;
        if (protocol == 42 || protocol == 43) LivelibSetOption(&engine, OptStatsExtension, 0);
        if (LivelibConfigure(&engine, &config) != 0) return false;
        LivelibSetSendGain(&engine, 0.0, 0.0);
        LivelibSetHeadphoneGain(&engine, 0.0, 0.0);
        if (LivelibConnectOn(&engine) != 0) return false;
        running = true;
        audio = std::thread([this] { Audio(); });
        if (protocol == 42 || protocol == 43) reader = std::thread([this] { Read(); });
        return true;
    }
    void Stop() {
        if (running.exchange(false)) {
            if (audio.joinable()) audio.join();
            if (reader.joinable()) reader.join();
            LivelibConnectOff(&engine);
        }
        if (engine) LivelibEnd(&engine);
    }
    void Audio() {
        int32_t in[kBlock * 2];
        int32_t out[kBlock * 2];
        const auto period = std::chrono::nanoseconds(1000000000LL * kBlock / kRate);
        auto next = Clock::now();
        while (running) {
            std::memset(in, 0, sizeof in);
            const auto now = Clock::now();
            if (clickWanted.exchange(false)) {
                // 5 ms of 3 kHz: a click that a perceptual coder keeps.
                for (int i = 0; i < kBlock; ++i)
                    in[2 * i] = in[2 * i + 1] =
                        static_cast<int32_t>(kClick * std::sin(2.0 * M_PI * 3000.0 * i / kRate));
                clickNs =
                    std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
            }
            LivelibAudioInput(&engine, in, kBlock, feed);
            LivelibAudioOutput(&engine, out, kBlock);
            if (armed.load()) {
                for (int i = 0; i < kBlock; ++i) {
                    if (out[2 * i] > kHeard || out[2 * i] < -kHeard) {
                        const auto at = now + std::chrono::nanoseconds(1000000000LL * i / kRate);
                        heardNs = std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch())
                                      .count();
                        armed = false;
                        break;
                    }
                }
            }
            next += period;
            std::this_thread::sleep_until(next);
        }
    }
    void Read() {
        uint8_t buffer[1700];
        while (running) {
            for (;;) {
                const int result = LivelibReceiveDatagram(&engine, buffer, 0);
                if (result == 2) LivelibResetReceiver(&engine);
                if (result != 0) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

std::atomic<BenchEngine*> gPlainReceiver{nullptr};
void HandOver(const uint8_t* packet, int length) {
    if (BenchEngine* r = gPlainReceiver.load()) LivelibReceiveDatagram(&r->engine, packet, length);
}

// One click from sender to receiver in ms; -1 when it was not heard within 2 s.
double OneClick(BenchEngine& sender, BenchEngine& receiver) {
    receiver.armed = true;
    sender.clickWanted = true;
    const auto end = Clock::now() + std::chrono::seconds(2);
    while (receiver.armed.load() && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (receiver.armed.exchange(false)) return -1;
    const double ms = static_cast<double>(receiver.heardNs.load() - sender.clickNs.load()) / 1e6;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));   // the click has passed
    return ms;
}

// Times clicks from sender to receiver; false when one was not heard.
bool TimeClicks(benchmark::State& state, BenchEngine& sender, BenchEngine& receiver) {
    std::this_thread::sleep_for(std::chrono::seconds(1));   // the receive buffer settles
    double total = 0, worst = 0;
    int64_t count = 0;
    for (auto _ : state) {
        const double ms = OneClick(sender, receiver);
        if (ms < 0) {
            state.SkipWithError("click not heard");
            return false;
        }
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        if (ms > worst) worst = ms;
        ++count;
    }
    if (count > 0) {
        state.counters["mean_ms"] = total / static_cast<double>(count);
        state.counters["worst_ms"] = worst;
    }
    return true;
}

// Mean click time of the same codec over plain RTP; -1 when a click was lost.
double PlainRtpMeanMs(int codec, int clicks) {
    BenchEngine receiver, sender;
    gPlainReceiver = &receiver;
    double total = 0;
    bool ok = receiver.Start(32, "", codec, nullptr, false) && sender.Start(32, "", codec, HandOver, true);
    if (ok) std::this_thread::sleep_for(std::chrono::seconds(1));
    for (int i = 0; ok && i < clicks; ++i) {
        const double ms = OneClick(sender, receiver);
        ok = ms >= 0;
        total += ms;
    }
    sender.Stop();
    gPlainReceiver = nullptr;
    receiver.Stop();
    return ok ? total / clicks : -1;
}

void BM_EngineClickPlainRtp(benchmark::State& state) {
    const int codec = static_cast<int>(state.range(0));
    BenchEngine receiver, sender;
    gPlainReceiver = &receiver;
    if (!receiver.Start(32, "", codec, nullptr, false) || !sender.Start(32, "", codec, HandOver, true)) {
        state.SkipWithError("engine start failed");
    } else {
        TimeClicks(state, sender, receiver);
    }
    sender.Stop();
    gPlainReceiver = nullptr;
    receiver.Stop();
}

// srt_adds_ms: the SRT path's mean less the plain RTP path's, to set against the
// agreed latency (srt_latency_ms).
void BM_EngineClickSrt(benchmark::State& state) {
    const int codec = static_cast<int>(state.range(0));
    const double plain = PlainRtpMeanMs(codec, 5);
    const int port = ListenablePort();
    BenchEngine listener, caller;
    if (plain < 0) {
        state.SkipWithError("plain RTP click lost");
    } else if (!listener.Start(43, "0.0.0.0:" + std::to_string(port), codec, nullptr, false) ||
               !caller.Start(42, "127.0.0.1:" + std::to_string(port), codec, nullptr, true)) {
        state.SkipWithError("SRT engines did not connect");
    } else if (TimeClicks(state, caller, listener)) {
        const int configured = SrtTransportLatencyMs(listener.engine->srt);
        const double adds = state.counters["mean_ms"].value - plain;
        state.counters["plain_rtp_ms"] = plain;
        state.counters["srt_latency_ms"] = configured;
        state.counters["srt_adds_ms"] = adds;
        state.counters["adds_over_latency_ms"] = adds - configured;
        if (SrtTransportOversized(caller.engine->srt) != 0) state.SkipWithError("packets too large for SRT");
    }
    caller.Stop();
    listener.Stop();
}

// L16 (10) and MP2 (0), stereo 48 kHz.
BENCHMARK(BM_EngineClickPlainRtp)
    ->Arg(10)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineClickSrt)->Arg(10)->Arg(0)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}   // namespace
