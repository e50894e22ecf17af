#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "config/livelib_config.h"
#include "stream/srt_transport.h"

// Send-to-receive time of one marked RTP packet from our caller to our listener on
// loopback, against the latency SRT agreed for the stream (its TSBPD delay): the
// time on top of the configured latency is what the transport adds.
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
            else
                std::this_thread::sleep_for(std::chrono::microseconds(200));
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

}  // namespace
