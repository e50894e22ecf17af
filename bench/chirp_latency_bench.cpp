// End-to-end latency over a call, chirp by chirp: our engine sending to itself on
// loopback (the engine tool, whose one audio thread reads the chirps and writes
// what it hears, so both files share one clock), beside two baresip sending the
// same chirps over loopback through a private JACK server (our client plays the
// chirps into one baresip and records the other's output in the same process
// cycle). A call that is steady has every chirp near its median.
//
// Threads: the benchmark thread; our JACK client's process callback runs in
// JACK's thread and only touches the preallocated buffers.
#include <benchmark/benchmark.h>

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "build_paths.h"
#include "ports.h"
#include "process.h"
#include "sound_servers.h"
#include "tempdir.h"
#include "tone.h"

namespace {

using namespace std::chrono_literals;

constexpr int kRate = 48000;
constexpr int kChirps = 19;
constexpr double kFirstChirpS = 1.0;
constexpr double kChirpSpacingS = 0.5;
constexpr double kChirpS = 0.02;
constexpr double kRunS = kFirstChirpS + kChirps * kChirpSpacingS + 1.0;

size_t ChirpFrame(int k) { return static_cast<size_t>((kFirstChirpS + k * kChirpSpacingS) * kRate); }

// Mono: a 20 ms sweep from 500 Hz to 3 kHz at -6 dBFS (inside every codec's band).
std::vector<float> ChirpTrack() {
    std::vector<float> x(static_cast<size_t>(kRunS * kRate), 0.0f);
    const std::vector<float> c = zt::Chirp(kRate, 1, kChirpS, 500.0, 3000.0, -6.0);
    for (int k = 0; k < kChirps; ++k) std::copy(c.begin(), c.end(), x.begin() + ChirpFrame(k));
    return x;
}

// Latency of each chirp in ms: its first sample above -26 dBFS in the 400 ms after it was sent.
std::vector<double> ChirpLatencies(const float* x, size_t frames, int channels) {
    std::vector<double> at;
    for (int k = 0; k < kChirps; ++k) {
        const size_t from = ChirpFrame(k), to = std::min(frames, from + kRate * 4 / 10);
        for (size_t f = from; f < to; ++f)
            if (std::fabs(x[f * channels]) > 0.05f) {
                at.push_back(1000.0 * static_cast<double>(f - from) / kRate);
                break;
            }
    }
    return at;
}

struct Spread {
    double median = -1, min = -1, max = -1;
    int found = 0;
};
Spread Summarise(std::vector<double> v) {
    Spread s;
    s.found = static_cast<int>(v.size());
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.min = v.front();
    s.max = v.back();
    return s;
}

void Report(benchmark::State& state, const std::string& who, const Spread& s) {
    state.counters[who + "_median_ms"] = s.median;
    state.counters[who + "_min_ms"] = s.min;
    state.counters[who + "_max_ms"] = s.max;
    state.counters[who + "_chirps"] = s.found;
}

// Our engine: the tool sends the chirps to its own port for the run's length.
Spread EngineChirps(const std::string& codec, int channels, const std::string& ptime,
                    const std::string& dir) {
    const std::vector<float> mono = ChirpTrack();
    std::vector<float> track(mono.size() * channels);
    for (size_t f = 0; f < mono.size(); ++f)
        for (int k = 0; k < channels; ++k) track[f * channels + k] = mono[f];
    const std::string in = dir + "/chirps.wav", out = dir + "/heard.wav";
    if (!zt::WriteWav(in, track, kRate, channels, 16)) return {};
    const int port = zt::FreeUdpPort();
    std::vector<std::string> argv = {zt::paths::kEngineTool, "--local", std::to_string(port), "--remote",
                                     "127.0.0.1:" + std::to_string(port), "--codec", codec, "--channels",
                                     std::to_string(channels), "--input", in, "--output", out, "--duration",
                                     std::to_string(kRunS),
                                     // no receive buffer beyond the decode target: the engine's own floor
                                     "--jitter", "0",
                                     // the local monitor plays the chirps after 50 ms: only what came back
                                     "--no-monitor"};
    if (!ptime.empty()) argv.insert(argv.end(), {"--ptime", ptime});
    zt::PeerProcess tool;
    if (!tool.Start(argv, dir) || !tool.WaitForExit(30s)) return {};
    tool.Stop(100ms);
    zt::AudioData heard;
    if (!zt::ReadAudioFile(out, &heard) || heard.channels < 1) return {};
    return Summarise(ChirpLatencies(heard.samples.data(), heard.frames, heard.channels));
}

// Our JACK client: plays the chirp track from the moment `send` is set and
// records its input from the same frame on.
struct ChirpClient {
    jack_client_t* client = nullptr;
    jack_port_t *out = nullptr, *in = nullptr;
    std::vector<float> track, recorded;
    std::atomic<size_t> pos{0};
    std::atomic<bool> send{false};

    static int Process(jack_nframes_t n, void* p) {
        auto* c = static_cast<ChirpClient*>(p);
        auto* o = static_cast<float*>(jack_port_get_buffer(c->out, n));
        const auto* i = static_cast<const float*>(jack_port_get_buffer(c->in, n));
        std::fill(o, o + n, 0.0f);
        if (!c->send.load()) return 0;
        const size_t at = c->pos.load();
        const size_t take = std::min<size_t>(n, c->track.size() - at);
        std::copy(c->track.data() + at, c->track.data() + at + take, o);
        std::copy(i, i + take, c->recorded.data() + at);
        c->pos.store(at + take);
        return 0;
    }
    bool Open(const std::string& server) {
        track = ChirpTrack();
        recorded.assign(track.size(), 0.0f);
        jack_status_t st;
        client = jack_client_open("chirps", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                  &st, server.c_str());
        if (!client) return false;
        out = jack_port_register(client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        in = jack_port_register(client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client, Process, this);
        return out && in && jack_activate(client) == 0;
    }
    // The first port of a baresip client whose name ends in `suffix` (input_1: the
    // source of the caller, output_1: the player of the callee).
    std::string Find(const std::string& suffix) const {
        std::string found;
        const char** ports = jack_get_ports(client, "baresip", JACK_DEFAULT_AUDIO_TYPE, 0);
        for (const char** p = ports; p && *p; ++p) {
            const std::string name = *p;
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                found = name;
        }
        if (ports) jack_free(ports);
        return found;
    }
    ~ChirpClient() {
        if (client) jack_client_close(client);
    }
};

void WriteBaresipConfig(const std::string& folder, int sipPort, int rtpPort, const std::string& source,
                        const std::string& player, const std::string& codec, const std::string& user) {
    std::filesystem::create_directories(folder);
    std::ofstream config(folder + "/config");
    config << "poll_method epoll\nsip_listen 127.0.0.1:" << sipPort << "\naudio_source " << source
           << "\naudio_player " << player
           << "\nausrc_srate 48000\nauplay_srate 48000\nausrc_channels 2\nauplay_channels 2\n"
           // JACK carries float; the sine source and the null player only 16-bit.
           << (source.rfind("jack", 0) == 0 ? "ausrc_format float\n" : "")
           << (player.rfind("jack", 0) == 0 ? "auplay_format float\n" : "") << "rtp_ports " << rtpPort << "-"
           << rtpPort + 1 << "\nmodule_path /usr/lib/baresip/modules\n";
    for (const char* m : {"l16", "g711", "g722", "opus", "ausine", "alsa", "jack", "account", "menu"})
        config << "module " << m << ".so\n";
    std::ofstream(folder + "/accounts")
        << "<sip:" << user << "@127.0.0.1>;regint=0;answermode=auto;audio_codecs=" << codec << "\n";
    std::ofstream(folder + "/contacts") << "";
}

// Two baresip on loopback: the caller's source is our chirp port, the callee's
// player our recording port, on one JACK server of 256 frames a period.
Spread BaresipChirps(const std::string& codec, const std::string& dir, std::string* error) {
    zt::JackServer jack;
    if (!jack.Start(kRate, 256, 2, 2)) {
        *error = jack.Error();
        return {};
    }
    ChirpClient us;
    if (!us.Open(jack.Name())) {
        *error = "our JACK client did not start";
        return {};
    }
    const int sipA = zt::FreeUdpPort(), sipB = zt::FreeUdpPort();
    const int rtpA = zt::FreeUdpPortPair(), rtpB = zt::FreeUdpPortPair();
    WriteBaresipConfig(dir + "/callee", sipB, rtpB, "ausine,440", "jack,", codec, "b");
    WriteBaresipConfig(dir + "/caller", sipA, rtpA, "jack,", "alsa,null", codec, "a");
    zt::PeerProcess callee, caller;
    if (!callee.Start({"stdbuf", "-oL", "baresip", "-f", dir + "/callee", "-n", "127.0.0.1"}, dir,
                      jack.Env()) ||
        !callee.WaitForLine("baresip is ready", 10s)) {
        *error = "callee did not start: " + callee.Output();
        return {};
    }
    if (!caller.Start({"stdbuf", "-oL", "baresip", "-f", dir + "/caller", "-n", "127.0.0.1", "-e",
                       "/dial sip:b@127.0.0.1:" + std::to_string(sipB)},
                      dir, jack.Env()) ||
        !caller.WaitForLine("Call established", 10s)) {
        *error = "no call: " + caller.Output();
        return {};
    }
    std::string source, player;
    for (int i = 0; i < 50 && (source.empty() || player.empty()); ++i) {
        std::this_thread::sleep_for(100ms);
        source = us.Find(":input_1");
        player = us.Find(":output_1");
    }
    const std::string source2 = source.substr(0, source.size() - 1) + "2";
    if (source.empty() || player.empty() ||
        jack_connect(us.client, jack_port_name(us.out), source.c_str()) != 0 ||
        jack_connect(us.client, jack_port_name(us.out), source2.c_str()) != 0 ||
        jack_connect(us.client, player.c_str(), jack_port_name(us.in)) != 0) {
        *error = "baresip's JACK ports not found or not connected";
        return {};
    }
    std::this_thread::sleep_for(1s);   // the call's start behind us
    us.send = true;
    while (us.pos.load() < us.track.size()) std::this_thread::sleep_for(50ms);
    caller.Stop();
    callee.Stop();
    return Summarise(ChirpLatencies(us.recorded.data(), us.recorded.size(), 1));
}

struct ChirpCase {
    const char* name;
    const char* tool;   // our codec id
    int channels;
    const char* ptime;   // Opus packet time in whole ms, or empty
    const char* baresip;   // baresip's codec, or empty where it has no such packet time
};

const ChirpCase kCases[] = {
    {"L16", "10", 2, "", "L16/48000/2"},  {"PCMU", "8", 1, "", "PCMU"},
    {"G722", "9", 1, "", "G722/16000/1"}, {"Opus 20 ms", "22", 2, "", "opus"},
    {"Opus 2.5 ms", "22", 2, "2", ""},   // the shortest Opus frame the sender makes for 2 ms
};

void BM_ChirpLatency(benchmark::State& state) {
    const ChirpCase& c = kCases[state.range(0)];
    state.SetLabel(c.name);
    if (!zt::PeerProcess::ProgramAvailable("baresip") || !zt::PeerProcess::ProgramAvailable("jackd")) {
        state.SkipWithError("baresip or jackd not installed");
        return;
    }
    for (auto _ : state) {
        zt::TempDir dir("chirps");
        const Spread ours = EngineChirps(c.tool, c.channels, c.ptime, dir.path());
        Report(state, "zenu", ours);
        state.counters["zenu_spread_ms"] = ours.max - ours.min;
        if (*c.baresip) {
            std::string error;
            const Spread theirs = BaresipChirps(c.baresip, dir.path(), &error);
            if (theirs.found == 0 && !error.empty())
                state.SetLabel(std::string(c.name) + "; baresip: " + error.substr(0, 200));
            Report(state, "baresip", theirs);
            state.counters["baresip_spread_ms"] = theirs.max - theirs.min;
        }
    }
}
BENCHMARK(BM_ChirpLatency)
    ->DenseRange(0, static_cast<int>(sizeof kCases / sizeof kCases[0]) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}   // namespace
