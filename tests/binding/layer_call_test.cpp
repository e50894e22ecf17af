// Two engines in a full-duplex call over plain RTP on loopback, each station's
// audio running through the PulseAudio layer: a tone fed into station A's
// capture source arrives at station B's playback sink.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "devices/driver_callbacks.h"
#include "devices/pulse/pulse_driver.h"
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

struct Station {
    LivelibEngine* engine = nullptr;
    StationProfile profile{};
    LivelibConfig config;
    bool Start(LivelibSendCallback send) {
        if (!LivelibStart(&engine) || !engine) return false;
        StationProfileInitDefaults(&profile);
        profile.protocol = ProtoRtp;
        profile.codec = static_cast<int8_t>(CodecL16);
        profile.channels = 2;
        profile.sampleRate = kRate;
        profile.jitter = 40;
        std::snprintf(profile.user, sizeof profile.user, "%s", kDefaultUserText);
        config.station = &profile;
        config.inputRate = kRate;
        config.outputRate = kRate;
        config.inputChannels = 2;
        config.outputChannels = 2;
        config.outputLatencyMs = 10;
        config.sendCallback = send;
        if (LivelibConfigure(&engine, &config) != 0) return false;
        LivelibSetSendGain(&engine, 0.0, 0.0);
        LivelibSetHeadphoneGain(&engine, 0.0, 0.0);
        return LivelibConnectOn(&engine) == 0;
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
        LivelibAudioInput(engine_, block_.data(), n / 2, true);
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

void Receive(int socket, LivelibEngine** engine, std::atomic<bool>* run, std::atomic<int>* count) {
    std::vector<uint8_t> buf(65536);
    while (run->load()) {
        const ssize_t n = recv(socket, buf.data(), buf.size(), 0);
        if (n <= 0) continue;
        LivelibReceiveDatagram(engine, buf.data(), static_cast<int>(n));
        count->fetch_add(1);
    }
}

TEST(LayerCall, ToneFromOneStationsCaptureArrivesAtTheOthersPlayback) {
    zt::PulseServer pulse;
    ASSERT_TRUE(pulse.Start(
        {{"a_in", 2, kRate, ""}, {"a_out", 2, kRate, ""}, {"b_in", 2, kRate, ""}, {"b_out", 2, kRate, ""}}))
        << pulse.Error();
    zt::TempDir dir;
    const std::vector<int16_t> pcm = zt::ToInt16(zt::Tone(kRate, 2, 12.0, kToneHz, -12.0));
    const std::string raw = dir.File("tone.raw");
    std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(pcm.data()), pcm.size() * 2);
    zt::PeerProcess pacat;
    ASSERT_TRUE(pacat.Start(
        {"pacat", "--raw", "--format=s16le", "--rate=48000", "--channels=2", "--device=a_in", raw},
        dir.path(), pulse.Env()));

    const int portA = zt::FreeUdpPort(), portB = zt::FreeUdpPort();
    gSocketA = BoundUdp(portA);
    gSocketB = BoundUdp(portB);
    gToB.sin_family = gToA.sin_family = AF_INET;
    gToB.sin_addr.s_addr = gToA.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    gToB.sin_port = htons(static_cast<uint16_t>(portB));
    gToA.sin_port = htons(static_cast<uint16_t>(portA));

    Station a, b;
    ASSERT_TRUE(a.Start(SendFromA));
    ASSERT_TRUE(b.Start(SendFromB));
    std::atomic<bool> run{true};
    std::atomic<int> toA{0}, toB{0};
    std::thread ra(Receive, gSocketA, &a.engine, &run, &toA);
    std::thread rb(Receive, gSocketB, &b.engine, &run, &toB);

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
    run = false;
    ra.join();
    rb.join();
    close(gSocketA);
    close(gSocketB);
    ASSERT_TRUE(recorded);
    EXPECT_GT(toB.load(), 0);
    EXPECT_GT(toA.load(), 0) << "the call is full duplex: B sends too";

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
    std::vector<double> levels;
    for (size_t at = 0; at + 4800 <= frames; at += 4800)
        levels.push_back(zt::GoertzelDbfs(x.data() + 2 * at, 4800, 2, 0, kRate, kToneHz));
    std::sort(levels.begin(), levels.end());
    EXPECT_NEAR(levels[levels.size() / 2], -12.0, 1.0);
    // Most windows carry the tone whole: neither dropouts nor a falling level.
    EXPECT_GT(levels[levels.size() / 4], -13.5);
}

}   // namespace
