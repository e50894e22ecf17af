// Two engines in a full-duplex call over plain RTP on loopback, each station's
// audio running through a Linux layer: over the PulseAudio layer a tone fed into
// station A's capture source arrives at station B's playback sink; with A over
// JACK and B over ALSA (the pulse PCM to a private PulseAudio) a tone goes each way.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "devices/driver_callbacks.h"
#include "devices/alsa/alsa_driver.h"
#include "devices/jack/jack_host.h"
#include "devices/pulse/pulse_driver.h"
#include "engine_setup.h"
#include "jack_tester.h"
#include "livelib.h"
#include "ports.h"
#include "sound_servers.h"
#include "tempdir.h"
#include "tone.h"

namespace zd = zenu_devices;

namespace {

constexpr int kRate = 48000;
constexpr double kToneHz = 1000.0;

// The send callback has no context: one UDP socket per direction, set before the engines run.
int gSocketA = -1, gSocketB = -1;
sockaddr_in gToB{}, gToA{};
void SendFromA(const uint8_t* p, int n) {
    sendto(gSocketA, p, static_cast<size_t>(n), 0, reinterpret_cast<const sockaddr*>(&gToB), sizeof gToB);
}
void SendFromB(const uint8_t* p, int n) {
    sendto(gSocketB, p, static_cast<size_t>(n), 0, reinterpret_cast<const sockaddr*>(&gToA), sizeof gToA);
}

int BoundUdp(int port) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval tv{0, 100000};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    return s;
}

// A socket each on a free loopback port, each station sending to the other's.
void OpenCallSockets() {
    const int portA = zt::FreeUdpPort(), portB = zt::FreeUdpPort();
    gSocketA = BoundUdp(portA);
    gSocketB = BoundUdp(portB);
    gToB.sin_family = gToA.sin_family = AF_INET;
    gToB.sin_addr.s_addr = gToA.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    gToB.sin_port = htons(static_cast<uint16_t>(portB));
    gToA.sin_port = htons(static_cast<uint16_t>(portA));
}

struct Station {
    LivelibEngine* engine = nullptr;
    StationProfile profile{};
    LivelibConfig config;
    bool Start(LivelibSendCallback send) {
        return zt::StartLinearRtpStation(&engine, &config, &profile, send, 40, {kRate, 2, 2, 10});
    }
    ~Station() { LivelibEnd(&engine); }
};

// The layer's blocks go to the engine, as the audio hand-over will take them.
class EngineCallback : public zd::BlockCallback {
public:
    explicit EngineCallback(LivelibEngine** e) : engine_(e), block_(zd::kPulseScratchBytes / 4) {}
    int Input(const int32_t* block, int bytes, int64_t) override {
        const int n = std::min<int>(bytes / 4, static_cast<int>(block_.size()));
        std::memcpy(block_.data(), block, static_cast<size_t>(n) * 4);
        // The engine takes at most kLivelibMaxBlockFrames a call.
        for (int done = 0; done < n / 2;) {
            const int frames = std::min(kLivelibMaxBlockFrames, n / 2 - done);
            LivelibAudioInput(engine_, block_.data() + 2 * done, frames, true);
            done += frames;
        }
        return bytes;
    }
    int Output(int32_t* block, int bytes) override {
        LivelibAudioOutput(engine_, block, bytes / 8);
        return bytes;
    }

private:
    LivelibEngine** engine_;
    std::vector<int32_t> block_;
};

// 100 ms windows' levels of one channel, sorted: the receiver's jitter buffer slips a
// few samples now and then, which a coherent measure over seconds reads as a loss of
// 5-20 dB although every window holds the tone at its level.
std::vector<double> WindowLevels(const float* x, size_t frames, int channels, double hz) {
    return zt::WindowLevelsDbfs(x, frames, channels, 0, kRate, hz);
}

void Receive(int socket, LivelibEngine** engine, std::atomic<bool>* run, std::atomic<int>* count) {
    std::vector<uint8_t> buf(65536);
    while (run->load()) {
        const ssize_t n = recv(socket, buf.data(), buf.size(), 0);
        if (n <= 0) continue;
        LivelibReceiveDatagram(engine, buf.data(), static_cast<int>(n));
        count->fetch_add(1);
    }
}

// Both stations' receive threads, stopped and joined on every way out of the test (a
// failed assertion returns early; a joinable thread left behind aborts the program
// before the failure is printed).
struct Receivers {
    Receivers(LivelibEngine** a, LivelibEngine** b)
        : ra(Receive, gSocketA, a, &run, &toA), rb(Receive, gSocketB, b, &run, &toB) {}
    ~Receivers() { Stop(); }
    void Stop() {
        run = false;
        if (ra.joinable()) ra.join();
        if (rb.joinable()) rb.join();
    }
    std::atomic<bool> run{true};
    std::atomic<int> toA{0}, toB{0};
    std::thread ra, rb;
};

TEST(LayerCall, ToneFromOneStationsCaptureArrivesAtTheOthersPlayback) {
    zt::PulseServer pulse;
    ASSERT_TRUE(pulse.Start(
        {{"a_in", 2, kRate, ""}, {"a_out", 2, kRate, ""}, {"b_in", 2, kRate, ""}, {"b_out", 2, kRate, ""}}))
        << pulse.Error();
    zt::TempDir dir;
    zt::PeerProcess pacat;
    ASSERT_TRUE(pulse.Play(&pacat, "a_in", zt::Tone(kRate, 2, 12.0, kToneHz, -12.0), kRate, 2, dir.path()))
        << pacat.Error();

    OpenCallSockets();

    Station a, b;
    ASSERT_TRUE(a.Start(SendFromA));
    ASSERT_TRUE(b.Start(SendFromB));
    Receivers receivers(&a.engine, &b.engine);

    EngineCallback cbA(&a.engine), cbB(&b.engine);
    zd::PulseDriver da(pulse.Server()), db(pulse.Server());
    zd::PulseFormat in, out;
    da.getDeviceInfo("", "");
    db.getDeviceInfo("", "");
    ASSERT_TRUE(da.openDevices("a_in.monitor", "a_out", 10, &in, &out)) << da.errorText();
    ASSERT_TRUE(db.openDevices("b_in.monitor", "b_out", 10, &in, &out)) << db.errorText();
    const std::vector<zd::LayerChannel> lr{{"L", 0}, {"R", 1}};
    ASSERT_TRUE(da.StartDriver(&cbA, lr, lr, kRate));
    ASSERT_TRUE(db.StartDriver(&cbB, lr, lr, kRate));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const std::string heard = dir.File("b_out.raw");
    const bool recorded = pulse.Record("b_out.monitor", 2, kRate, 3.0, heard);
    da.stopThread();
    db.stopThread();
    receivers.Stop();
    close(gSocketA);
    close(gSocketB);
    ASSERT_TRUE(recorded);
    EXPECT_GT(receivers.toB.load(), 0);
    EXPECT_GT(receivers.toA.load(), 0) << "the call is full duplex: B sends too";

    std::ifstream f(heard, std::ios::binary);
    std::vector<int16_t> s;
    int16_t v;
    while (f.read(reinterpret_cast<char*>(&v), 2)) s.push_back(v);
    const std::vector<float> x = zt::FromInt16(s);
    const size_t frames = x.size() / 2;
    ASSERT_GT(frames, static_cast<size_t>(kRate));
    EXPECT_NEAR(zt::DominantFrequency(x.data(), frames, 2, 0, kRate), kToneHz, 2.0);
    // The level in 100 ms windows: the receiver's jitter buffer slips a few
    // samples now and then, which a coherent measure over seconds reads as a
    // loss of 5-20 dB although every window holds the tone at its level.
    const std::vector<double> levels = zt::WindowLevelsDbfs(x.data(), frames, 2, 0, kRate, kToneHz);
    EXPECT_NEAR(levels[levels.size() / 2], -12.0, 1.0);
    // Most windows carry the tone whole: neither dropouts nor a falling level.
    EXPECT_GT(levels[levels.size() / 4], -13.5);
}

// Station A over JACK, station B over ALSA through the jack PCM of libasound2-plugins,
// both on one dummy-driver JACK server (a steady clock). Test client 1 feeds A's
// input ports and records A's output; test client 2 feeds B's ALSA capture and
// records B's ALSA playback: a tone each way.
TEST(LayerCall, JackAndAlsaStationsHearEachOther) {
    constexpr double kToB = 1000.0, kToA = 700.0;
    zt::JackServer jack;
    ASSERT_TRUE(jack.Start(kRate, 256, 2, 2)) << jack.Error();
    jack.ExportToEnvironment();

    OpenCallSockets();
    Station a, b;
    ASSERT_TRUE(a.Start(SendFromA));
    ASSERT_TRUE(b.Start(SendFromB));
    // Each station's own capture off its playback: what plays is the far end alone.
    LivelibSetMonitorGain(&a.engine, -99.5);
    LivelibSetMonitorGain(&b.engine, -99.5);
    Receivers receivers(&a.engine, &b.engine);

    const double amp = std::pow(10.0, -12.0 / 20.0);
    zbt::Tester atA, atB;
    atA.freq = kToB;
    atB.freq = kToA;
    atA.amp = atB.amp = amp;
    ASSERT_TRUE(atA.Open(jack.Name(), 3.0, "tester_a"));
    ASSERT_TRUE(atB.Open(jack.Name(), 3.0, "tester_b"));
    EngineCallback cbA(&a.engine), cbB(&b.engine);
    // The host calls cbA from its process thread until stopped, also on an early return.
    struct JackStopper {
        ~JackStopper() {
            zd::JackStop();
            zd::JackCloseDriver();
        }
    } stopJackFirst;
    const zd::HostStartResult started = zd::JackStart(jack.Name(), {{"capture_1", 0}, {"capture_2", 1}},
                                                      {{"playback_1", 0}, {"playback_2", 1}}, kRate, &cbA);
    ASSERT_EQ(started.rate, kRate) << started.error;
    const std::string us = zd::JackHostStatus().clientName;
    ASSERT_EQ(jack_connect(atA.client, atA.Port("out").c_str(), (us + ":in_1").c_str()), 0);
    ASSERT_EQ(jack_connect(atA.client, atA.Port("out").c_str(), (us + ":in_2").c_str()), 0);
    ASSERT_EQ(jack_connect(atA.client, (us + ":out_1").c_str(), atA.Port("in").c_str()), 0);
    zd::AlsaDriver alsa;
    // Through ALSA's plug layer: the jack PCM takes floats, the layer writes s32le.
    ASSERT_TRUE(alsa.openDevices("plug:jack", "plug:jack", 10, kRate, 2, 2)) << alsa.errorText();
    const std::vector<zd::LayerChannel> lr{{"L", 0}, {"R", 1}};
    ASSERT_TRUE(alsa.Start(&cbB, lr, lr));
    // The jack PCM's own client: its inputs carry B's playback, its outputs B's capture.
    const auto clientPorts = [&](unsigned long flags) {
        std::vector<std::string> out;
        const char** ports = jack_get_ports(atB.client, nullptr, JACK_DEFAULT_AUDIO_TYPE, flags);
        for (int i = 0; ports && ports[i]; ++i) {
            const std::string p = ports[i];
            if (p.rfind("system:", 0) != 0 && p.rfind("tester", 0) != 0 && p.rfind(us + ":", 0) != 0)
                out.push_back(p);
        }
        jack_free(ports);
        return out;
    };
    const std::vector<std::string> alsaIns = clientPorts(JackPortIsInput);
    const std::vector<std::string> alsaOuts = clientPorts(JackPortIsOutput);
    ASSERT_EQ(alsaIns.size(), 2u);
    ASSERT_EQ(alsaOuts.size(), 2u);
    for (const std::string& p : alsaIns)
        ASSERT_EQ(jack_connect(atB.client, atB.Port("out").c_str(), p.c_str()), 0);
    ASSERT_EQ(jack_connect(atB.client, alsaOuts[0].c_str(), atB.Port("in").c_str()), 0);

    std::this_thread::sleep_for(std::chrono::seconds(3));
    atA.fill = 0;
    atB.fill = 0;
    const auto t0 = std::chrono::steady_clock::now();
    while ((atA.fill.load() < atA.recorded.size() || atB.fill.load() < atB.recorded.size()) &&
           std::chrono::steady_clock::now() - t0 < std::chrono::seconds(8))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    alsa.stopThread();
    zd::JackStop();
    zd::JackCloseDriver();
    receivers.Stop();
    close(gSocketA);
    close(gSocketB);
    ASSERT_EQ(atA.fill.load(), atA.recorded.size());
    ASSERT_EQ(atB.fill.load(), atB.recorded.size());
    EXPECT_GT(receivers.toB.load(), 0);
    EXPECT_GT(receivers.toA.load(), 0);
    struct Direction {
        const char* what;
        const zbt::Tester* heard;
        double hz;
    };
    for (const Direction& d : {Direction{"A to B", &atB, kToB}, Direction{"B to A", &atA, kToA}}) {
        const float* x = d.heard->recorded.data();
        const size_t frames = d.heard->recorded.size();
        EXPECT_NEAR(zt::DominantFrequency(x, frames, 1, 0, kRate), d.hz, 2.0) << d.what;
        const std::vector<double> levels = WindowLevels(x, frames, 1, d.hz);
        EXPECT_NEAR(levels[levels.size() / 2], -12.0, 1.0) << d.what;
        EXPECT_GT(levels[levels.size() / 4], -13.5) << d.what;
    }
}

}   // namespace
