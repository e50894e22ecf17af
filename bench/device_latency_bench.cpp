// Audio device paths against a private PulseAudio daemon: the loop latency of
// capture → engine → playback through Qt audio and through the PulseAudio layer,
// beside the same loop made of parec | pacat; the round trip through our JACK host
// beside jack_iodelay on the same server; and the layers' per-period work.
//
// A loop records a sink's monitor and plays into that sink, so one click fed into
// the sink comes round again after one loop latency, and again after two: the
// spacing of the clicks in one parec recording of the monitor is the latency, on
// one clock, whatever the start times of the processes.
//
// Threads: the benchmark thread; the device threads are the binding's own (JACK's
// process thread for the JACK host).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "binding_station.h"
#include "clivelib.h"
#include "devices/driver_callbacks.h"
#include "devices/jack/jack_host.h"
#include "devices/layer_adapters.h"
#include "process.h"
#include "sound_servers.h"
#include "tempdir.h"
#include "tone.h"

namespace {

namespace zd = zenu_devices;

constexpr int kRate = 48000;

// Stopped by main before the test support's statics go.
std::unique_ptr<zt::PulseServer> gPulse;

zt::PulseServer* Pulse() {
    if (!gPulse) {
        gPulse = std::make_unique<zt::PulseServer>();
        if (gPulse->Start({{"lat_q", 2, kRate, ""},
                           {"lat_s", 2, kRate, ""},
                           {"lat_p", 2, kRate, ""},
                           {"lat_d", 2, kRate, ""}})) {
            // The system's defaults, for the choice of a fresh install.
            gPulse->Pactl("set-default-sink lat_d");
            gPulse->Pactl("set-default-source lat_d.monitor");
            gPulse->ExportToEnvironment();
            InstallLinuxAudioLayers();
        }
    }
    return gPulse.get();
}

// Starts of the clicks in a recording: runs above -40 dBFS, 20 ms apart at least.
std::vector<size_t> Clicks(const std::vector<float>& x, size_t channels = 2) {
    std::vector<size_t> at;
    const float threshold = 0.01f;
    size_t last = 0;
    for (size_t f = 0; f < x.size() / channels; ++f) {
        if (std::fabs(x[channels * f]) < threshold) continue;
        if (at.empty() || f - last > kRate / 50) at.push_back(f);
        last = f;
    }
    return at;
}

// Feeds one click into `sink`, records its monitor for 3 s and returns the median
// spacing of the clicks in ms (0 when fewer than two came round).
double OneLoopLatencyMs(const std::string& sink, benchmark::State& state) {
    zt::PulseServer& pulse = *Pulse();
    zt::TempDir dir("latency");
    const std::string click = dir.File("click.wav");
    // 1 ms at -6 dBFS, 100 ms into 1 s of silence (a stream's first block may be cut).
    std::vector<float> c(static_cast<size_t>(kRate) * 2, 0.0f);
    for (int i = 4800; i < 4848; ++i) c[2 * i] = c[2 * i + 1] = 0.5f;
    zt::WriteWav(click, c, kRate, 2, 16);
    const std::string raw = dir.File("monitor.raw");
    zt::PeerProcess feed;
    bool started = false;
    std::thread rec([&] { started = pulse.Record(sink + ".monitor", 2, kRate, 3.0, raw); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const bool fed =
        feed.Start({"pacat", "--playback", "--latency-msec=20", "-d", sink, "--file-format=wav", click},
                   dir.path(), pulse.Env());
    rec.join();
    feed.Stop();
    std::ifstream in(raw, std::ios::binary);
    std::vector<int16_t> s;
    for (int16_t v; in.read(reinterpret_cast<char*>(&v), 2);) s.push_back(v);
    const std::vector<size_t> at = Clicks(zt::FromInt16(s));
    if (!fed || !started || at.size() < 2) return 0;
    std::vector<double> gaps;
    for (size_t i = 1; i < at.size(); ++i) gaps.push_back(1000.0 * double(at[i] - at[i - 1]) / kRate);
    std::sort(gaps.begin(), gaps.end());
    state.counters["rounds"] = double(gaps.size());
    return gaps[gaps.size() / 2];
}

// On a loaded machine a stream may take the click up late, after the recording; the
// measure is tried again, three times at most.
double LoopLatencyMs(const std::string& sink, benchmark::State& state) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const double ms = OneLoopLatencyMs(sink, state);
        if (ms > 0) return ms;
    }
    state.SkipWithError("the click did not come round");
    return 0;
}

ZenuAudioDevice Find(const QList<ZenuAudioDevice>& list, const QString& name) {
    for (const ZenuAudioDevice& d : list)
        if (d.name == name) return d;
    ZenuAudioDevice d = ZenuAudioDevice::Default();
    d.name = name;
    return d;
}

// The engine's own monitor carries the capture to the playback; 6 dB down each round.
// A null interface text: the choice of a fresh install ("Off", the system's default
// devices, the audio dialog's default latency), which plays on the sink lat_d.
void RunEngineLoop(benchmark::State& state, const char* interfaceText, const QString& sink, int latency) {
    Pulse();
    CLiveLib lib;
    AttachLinuxAudioLayers(&lib);
    zbt::SetupL16Station(lib);
    if (interfaceText) {
        const QString monitor = sink + ".monitor";
        ZenuAudioDevice in = Find(lib.ListAudioDevices(0, interfaceText, QString()), monitor);
        ZenuAudioDevice out = Find(lib.ListAudioDevices(1, interfaceText, QString()), sink);
        lib.NewAudioIO(interfaceText, in, out, 0, 0, latency);
    } else {
        lib.NewAudioIO(kInterfaceOff, ZenuAudioDevice::Default(), ZenuAudioDevice::Default(), 0, 0, latency);
    }
    if (lib.StartEngine(0) != 0) {
        state.SkipWithError("engine did not start");
        return;
    }
    QString error;
    if (!lib.StartAudio(error, 0)) {
        state.SkipWithError(error.toStdString().c_str());
        lib.StopEngine();
        return;
    }
    LivelibEngine* e = lib.engine.load();
    LivelibSetMonitorGain(&e, -6.0);
    lib.live.store(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (auto _ : state) {
        const double ms = LoopLatencyMs(sink.toStdString(), state);
        state.SetIterationTime(ms / 1000.0);
        state.counters["latency_ms"] = ms;
    }
    lib.live.store(false);
    lib.StopAudioIO();
    lib.StopEngine();
}

void BM_LoopQtAudio(benchmark::State& state) { RunEngineLoop(state, kInterfaceQt, "lat_q", 0); }
BENCHMARK(BM_LoopQtAudio)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A fresh install: nothing chosen yet.
void BM_LoopFreshInstall(benchmark::State& state) { RunEngineLoop(state, nullptr, "lat_d", -10); }
BENCHMARK(BM_LoopFreshInstall)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The shared layer at the default (-10) and the minimum (0) latency.
void BM_LoopPulseLayer(benchmark::State& state) {
    RunEngineLoop(state, kInterfaceShared, "lat_s", static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LoopPulseLayer)->Arg(-10)->Arg(0)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The same loop made of parec | pacat at PulseAudio's own small latency.
void BM_LoopParecPacat(benchmark::State& state) {
    zt::PulseServer& pulse = *Pulse();
    zt::TempDir dir("pipe");
    zt::PeerProcess loop;
    const std::string msec = std::to_string(state.range(0));
    loop.Start({"sh", "-c",
                "parec -d lat_p.monitor --latency-msec=" + msec +
                    " --raw | pacat -d lat_p --latency-msec=" + msec + " --raw"},
               dir.path(), pulse.Env());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (auto _ : state) {
        const double ms = LoopLatencyMs("lat_p", state);
        state.SetIterationTime(ms / 1000.0);
        state.counters["latency_ms"] = ms;
    }
    loop.Stop();
}
BENCHMARK(BM_LoopParecPacat)->Arg(10)->Arg(40)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The layers' own work per period besides the hand-over: the list gather and scatter
// of an 8-channel device (PulseAudio/ALSA), and the JACK ports' float conversion.
void BM_GatherScatter8(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    std::vector<int32_t> device(static_cast<size_t>(frames) * 8, 12345),
        list(static_cast<size_t>(frames) * 2);
    const zd::LayerChannel channels[2] = {{"", 2}, {"", 3}};
    for (auto _ : state) {
        zd::GatherChannels(device.data(), 8, frames, channels, 2, list.data());
        zd::ScatterChannels(list.data(), channels, 2, frames, device.data(), 8);
        benchmark::DoNotOptimize(device.data());
    }
}
BENCHMARK(BM_GatherScatter8)->Arg(480)->Arg(4800);

void BM_JackPortConversion(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const int channels = 8;
    std::vector<float> ports(static_cast<size_t>(frames) * channels, 0.25f);
    std::vector<int32_t> interleave(static_cast<size_t>(frames) * channels);
    for (auto _ : state) {
        for (int k = 0; k < channels; ++k)
            for (int f = 0; f < frames; ++f)
                interleave[size_t(f * channels + k)] = zd::FloatToInt32Clamped(ports[size_t(k * frames + f)]);
        for (int k = 0; k < channels; ++k)
            for (int f = 0; f < frames; ++f)
                ports[size_t(k * frames + f)] = zd::Int32ToFloat(interleave[size_t(f * channels + k)]);
        benchmark::DoNotOptimize(ports.data());
    }
}
BENCHMARK(BM_JackPortConversion)->Arg(128)->Arg(256);

// ---- JACK round trip ----
// Our JACK host's output port is connected back into its own input port; a click
// written at a known output frame comes back at an input frame, and the difference
// is the round trip in frames, measured as jack_iodelay measures its own loop.

// One click every 200 ms on the first channel; the delay of each one heard back.
// Its calls come from JACK's process thread; the benchmark thread reads `heard`.
class ClickLoop : public zd::BlockCallback {
public:
    static constexpr int kSpacing = 9600;   // longer than any round trip expected here
    static constexpr int kMaxHeard = 256;
    explicit ClickLoop(int channels) : channels_(channels) {}
    ~ClickLoop() override { zd::JackStop(); }   // the host calls us until it stops
    int Input(const int32_t* block, int bytes, int64_t) override {
        const int frames = bytes / 4 / channels_;
        for (int f = 0; f < frames; ++f) {
            const int64_t at = inFrames_ + f;
            if (block[f * channels_] < (1 << 29) || at - lastHeard_ < kSpacing / 2) continue;
            lastHeard_ = at;
            const int n = heard.load();
            if (sent_ >= 0 && n < kMaxHeard) {
                delays_[n] = at - sent_;
                heard.store(n + 1);
            }
        }
        inFrames_ += frames;
        return bytes;
    }
    int Output(int32_t* block, int bytes) override {
        const int frames = bytes / 4 / channels_;
        std::fill(block, block + frames * channels_, 0);
        for (int f = 0; f < frames; ++f) {
            if ((outFrames_ + f) % kSpacing != 0) continue;
            block[f * channels_] = 1 << 30;   // -6 dBFS
            sent_ = outFrames_ + f;
        }
        outFrames_ += frames;
        return bytes;
    }
    // The median delay in frames of what was heard so far (-1: nothing).
    int64_t MedianDelay() const {
        const int n = heard.load();
        if (n == 0) return -1;
        std::vector<int64_t> d(delays_, delays_ + n);
        std::sort(d.begin(), d.end());
        return d[d.size() / 2];
    }
    int64_t Spread() const {
        const int n = heard.load();
        if (n == 0) return 0;
        const auto [lo, hi] = std::minmax_element(delays_, delays_ + n);
        return *hi - *lo;
    }
    std::atomic<int> heard{0};

private:
    const int channels_;
    int64_t inFrames_ = 0, outFrames_ = 0, sent_ = -1, lastHeard_ = -kSpacing;
    int64_t delays_[kMaxHeard] = {};
};

bool JackConnect(const std::string& server, const std::string& from, const std::string& to) {
    jack_status_t st;
    jack_client_t* c = jack_client_open(
        "connector", static_cast<jack_options_t>(JackNoStartServer | JackServerName), &st, server.c_str());
    if (!c) return false;
    const bool ok = jack_connect(c, from.c_str(), to.c_str()) == 0;
    jack_client_close(c);
    return ok;
}

// jack_iodelay on its own loop connection: its last "total roundtrip" figure in
// frames, 0 when it measured none.
double JackIodelayFrames(const zt::JackServer& jack, const std::string& logDir) {
    if (!zt::PeerProcess::ProgramAvailable("jack_iodelay")) return 0;
    zt::PeerProcess iodelay;
    // Unbuffered: it writes its figure with a carriage return, never a newline.
    if (!iodelay.Start({"stdbuf", "-o0", "jack_iodelay"}, logDir, jack.Env())) return 0;
    bool connected = false;
    for (int i = 0; i < 50 && !connected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        connected = JackConnect(jack.Name(), "jack_delay:out", "jack_delay:in");
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const std::string out = iodelay.Output();
    iodelay.Stop();
    const size_t at = out.rfind(" frames ");
    if (!connected || at == std::string::npos || out.find("total roundtrip", at) == std::string::npos)
        return 0;
    size_t begin = out.find_last_of("\r\n", at);
    begin = begin == std::string::npos ? 0 : begin + 1;
    return std::atof(out.c_str() + begin);
}

// The round trip through our host at 128 and 256 frames per period (jackd's dummy
// driver, 48 kHz), beside jack_iodelay's figure for the same server and period.
void BM_JackRoundTrip(benchmark::State& state) {
    const int period = static_cast<int>(state.range(0));
    zt::JackServer jack;
    if (!jack.Start(kRate, period, 2, 2)) {
        state.SkipWithError(jack.Error().c_str());
        return;
    }
    zt::TempDir dir("jackrt");
    const double iodelay = JackIodelayFrames(jack, dir.path());
    for (auto _ : state) {
        ClickLoop loop(1);
        const zd::HostStartResult r =
            zd::JackStart(jack.Name(), {{"capture_1", 0}}, {{"playback_1", 0}}, kRate, &loop);
        if (r.rate != kRate) {
            state.SkipWithError(("our host did not start: " + r.error).c_str());
            return;
        }
        const std::string us = zd::JackHostStatus().clientName;
        if (!JackConnect(jack.Name(), us + ":out_1", us + ":in_1")) {
            state.SkipWithError("no loop connection");
            return;
        }
        // Ten clicks at 200 ms; a loaded machine is given twice that.
        for (int i = 0; i < 40 && loop.heard.load() < 10; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const zd::HostStatus st = zd::JackHostStatus();
        zd::JackStop();
        state.counters["longest_cycle_us"] = double(st.longestCycleNs) / 1000.0;
        const int64_t frames = loop.MedianDelay();
        if (frames < 0) {
            state.SkipWithError("the click did not come back");
            return;
        }
        state.SetIterationTime(double(frames) / kRate);
        state.counters["frames"] = double(frames);
        state.counters["ms"] = 1000.0 * double(frames) / kRate;
        state.counters["spread_frames"] = double(loop.Spread());
        state.counters["clicks"] = loop.heard.load();
    }
    state.counters["period"] = period;
    state.counters["jack_iodelay_frames"] = iodelay;
}
BENCHMARK(BM_JackRoundTrip)
    ->Arg(128)
    ->Arg(256)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A JACK client that sends one click into a port and records another: the click
// starts the engine's loop, the recording holds its rounds. Its process callback
// runs in JACK's thread; the benchmark thread reads `fill`.
struct ClickClient {
    jack_client_t* client = nullptr;
    jack_port_t *out = nullptr, *in = nullptr;
    std::vector<float> recorded;
    std::atomic<size_t> fill{0};
    std::atomic<bool> send{false};
    bool sent = false;

    static int Process(jack_nframes_t n, void* p) {
        auto* c = static_cast<ClickClient*>(p);
        auto* o = static_cast<float*>(jack_port_get_buffer(c->out, n));
        const auto* i = static_cast<const float*>(jack_port_get_buffer(c->in, n));
        std::fill(o, o + n, 0.0f);
        if (c->send.load() && !c->sent) {
            for (jack_nframes_t k = 0; k < n && k < 48; ++k) o[k] = 0.5f;   // 1 ms at -6 dBFS
            c->sent = true;
        }
        const size_t have = c->fill.load();
        const size_t take = std::min<size_t>(n, c->recorded.size() - have);
        std::copy(i, i + take, c->recorded.data() + have);
        c->fill.store(have + take);
        return 0;
    }
    bool Open(const std::string& server, double seconds) {
        jack_status_t st;
        client = jack_client_open("clicker", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                  &st, server.c_str());
        if (!client) return false;
        recorded.assign(static_cast<size_t>(seconds * jack_get_sample_rate(client)), 0.0f);
        out = jack_port_register(client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        in = jack_port_register(client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client, Process, this);
        return out && in && jack_activate(client) == 0;
    }
    ~ClickClient() {
        if (client) jack_client_close(client);
    }
};

// The engine's loop over our JACK host: capture -> engine monitor (-6 dB) ->
// playback, and a JACK connection from our output port back into our input port.
// A click fed into the input goes round; the spacing of its rounds at our output
// is the loop latency through the layer and the engine.
void BM_LoopJackEngine(benchmark::State& state) {
    const int period = static_cast<int>(state.range(0));
    zt::JackServer jack;
    if (!jack.Start(kRate, period, 2, 2)) {
        state.SkipWithError(jack.Error().c_str());
        return;
    }
    InstallLinuxAudioLayers();
    CLiveLib lib;
    AttachLinuxAudioLayers(&lib);
    zbt::SetupL16Station(lib);
    lib.asioBufferFrames = period;
    const QString name = QString::fromStdString(jack.Name());
    const QList<ZenuAudioDevice> in = lib.ListAudioDevices(0, kInterfaceAsio, name);
    const QList<ZenuAudioDevice> out = lib.ListAudioDevices(1, kInterfaceAsio, name);
    if (in.isEmpty() || out.isEmpty()) {
        state.SkipWithError("no JACK devices listed");
        return;
    }
    lib.NewAudioIO(kInterfaceAsio, in[0], out[0], 0, 0, 0);
    QString error;
    if (lib.StartEngine(0) != 0 || !lib.StartAudio(error, 0)) {
        state.SkipWithError(("audio did not start: " + error.toStdString()).c_str());
        lib.StopEngine();
        return;
    }
    LivelibEngine* e = lib.engine.load();
    LivelibSetMonitorGain(&e, -6.0);
    lib.live.store(true);
    const std::string us = zd::JackHostStatus().clientName;
    const bool looped = JackConnect(jack.Name(), us + ":out_1", us + ":in_1");
    for (auto _ : state) {
        ClickClient clicker;
        if (!looped || !clicker.Open(jack.Name(), 2.0) ||
            jack_connect(clicker.client, "clicker:out", (us + ":in_1").c_str()) != 0 ||
            jack_connect(clicker.client, (us + ":out_1").c_str(), "clicker:in") != 0) {
            state.SkipWithError("no JACK connections");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        clicker.fill.store(0);
        clicker.send.store(true);
        for (int i = 0; i < 60 && clicker.fill.load() < clicker.recorded.size(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        jack_deactivate(clicker.client);
        // Our process callback with the hand-over and the engine's audio path in it.
        state.counters["longest_cycle_us"] = double(zd::JackHostStatus().longestCycleNs) / 1000.0;
        const std::vector<size_t> at = Clicks(clicker.recorded, 1);
        if (at.size() < 2) {
            state.SkipWithError("the click did not come round");
            break;
        }
        std::vector<double> gaps;
        for (size_t k = 1; k < at.size(); ++k) gaps.push_back(double(at[k] - at[k - 1]));
        std::sort(gaps.begin(), gaps.end());
        const double frames = gaps[gaps.size() / 2];
        state.SetIterationTime(frames / kRate);
        state.counters["frames"] = frames;
        state.counters["ms"] = 1000.0 * frames / kRate;
        state.counters["rounds"] = double(gaps.size());
    }
    state.counters["period"] = period;
    lib.live.store(false);
    lib.StopAudioIO();
    lib.StopEngine();
}
BENCHMARK(BM_LoopJackEngine)
    ->Arg(128)
    ->Arg(256)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gPulse.reset();
    return 0;
}
