// Play and record control over the real audio path: a private PulseAudio server
// with null sinks behind the shared layer, the real engine and the media
// recorders; the files read back by soxi, ffprobe and libsndfile. A 44.1 kHz file
// played into a protocol-32 stream that ffmpeg receives, and a JACK server that
// runs at another rate than the station asks for.
#include <QElapsedTimer>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "baresip_folder.h"
#include "clivelib.h"
#include "devices/layer_adapters.h"
#include "files/render.h"
#include "render_probe.h"
#include "media_install.h"
#include "ports.h"
#include "process.h"
#include "recorder.h"
#include "sender_drops.h"
#include "sound_servers.h"
#include "sound_test_util.h"
#include "tempdir.h"
#include "tone.h"
#include "udp_probe.h"

// libpulse has no frame pointers: leak stacks through it need the slow unwinder.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

using namespace std::chrono_literals;
using zbt::Pump;

constexpr double kToneDbfs = -12.0;

std::string Shell(const std::string& command) { return zt::ShellOutput(command + " 2>&1"); }

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

using zbt::FindDevice;

// The levl points of a recording, and the points its own data gives
// (max |sample| >> 23 per 256 frames and channel, samples left-justified).
struct LevlCheck {
    std::vector<uint8_t> stored, fromData;
};
LevlCheck ReadLevl(const std::string& path) {
    LevlCheck out;
    const std::vector<uint8_t> b = ReadBytes(path);
    if (b.size() < 656) return out;
    const int channels = b[634] | b[635] << 8;
    const int width = (b[646] | b[647] << 8) / 8;
    const size_t n = Get32(b, 652);
    if (channels <= 0 || width <= 0 || 656 + n + 128 > b.size()) return out;
    const size_t levl = 656 + n;
    if (std::string(b.begin() + levl, b.begin() + levl + 4) != "levl") return out;
    const size_t points = Get32(b, levl + 4) - 120;
    if (levl + 128 + points > b.size()) return out;
    out.stored.assign(b.begin() + levl + 128, b.begin() + levl + 128 + points);
    const size_t frames = n / (size_t(channels) * width);
    for (size_t f0 = 0; f0 + 256 <= frames; f0 += 256)
        for (int c = 0; c < channels; ++c) {
            int64_t m = 0;
            for (size_t f = f0; f < f0 + 256; ++f) {
                const uint8_t* s = b.data() + 656 + (f * channels + c) * width;
                uint32_t v = 0;
                for (int k = 0; k < width; ++k) v |= uint32_t(s[k]) << (8 * (4 - width + k));
                const int64_t x = int32_t(v);
                m = std::max(m, x < 0 ? -x : x);
            }
            out.fromData.push_back(uint8_t(std::min<int64_t>(255, m >> 23)));
        }
    return out;
}

class PlayRecordAudio : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pulse = std::make_unique<zt::PulseServer>();
        zbt::StartPulseForLayers(
            pulse.get(),
            {{"zp_tone", 4, 48000, "Tone"}, {"zp_out", 2, 48000, "Out"}, {"zp_quiet", 2, 48000, "Quiet"}});
    }
    static void TearDownTestSuite() { pulse.reset(); }

    void SetUp() override {
        liveLib = &lib;
        AttachLinuxAudioLayers(&lib);
        InstallMediaServices(lib.media);
        lib.playApi.probe = zbt::RenderProbe;
        lib.freeBytes = [](const QString&) { return int64_t(30000000000); };
    }
    void TearDown() override {
        lib.Connect(false);
        lib.StopAudioIO();
        lib.StopEngine();
        liveLib = nullptr;
    }

    // A protocol-32 (plain RTP) L16 station sending to 127.0.0.1:port.
    void Station(int rate, int port) {
        zbt::SetupL16Station(lib);
        static_assert(ProtoRtp == 32, "plain RTP");
        lib.profile.sampleRate = lib.settings.sampleRate = rate;
        server = "127.0.0.1:" + QByteArray::number(port);
        lib.settings.server = server.constData();
        std::snprintf(lib.profile.server, sizeof lib.profile.server, "%s", server.constData());
    }
    void Devices(const QString& input, const QString& output) {
        const ZenuAudioDevice in = FindDevice(lib.ListAudioDevices(0, kInterfaceShared, QString()), input);
        const ZenuAudioDevice out = FindDevice(lib.ListAudioDevices(1, kInterfaceShared, QString()), output);
        ASSERT_FALSE(in.channels.isEmpty()) << input.toStdString();
        ASSERT_FALSE(out.channels.isEmpty()) << output.toStdString();
        lib.NewAudioIO(kInterfaceShared, in, out, 0, 0, 20);
    }

    static std::unique_ptr<zt::PulseServer> pulse;
    CLiveLib lib;
    QByteArray server;
};
std::unique_ptr<zt::PulseServer> PlayRecordAudio::pulse;

struct RecordCase {
    int mode;   // "Options/ReturnStreamRecording"
    int bits;
    std::vector<const char*> files;
    int channels;
};

class RecordModes : public PlayRecordAudio, public ::testing::WithParamInterface<RecordCase> {};

// Ten seconds from a null sink's monitor (4 channels, a 1 kHz tone on each) through
// the shared layer, the capture and playback hand-over and the recorders.
TEST_P(RecordModes, TenSecondsFromASinkMonitor) {
    if (!zt::PeerProcess::ProgramAvailable("pacat")) GTEST_SKIP() << "pacat not installed";
    const RecordCase c = GetParam();
    zt::UdpProbe peer;
    ASSERT_TRUE(peer.Bind("127.0.0.1"));
    zt::TempDir dir("rec");
    zt::PeerProcess source;
    ASSERT_TRUE(
        pulse->Play(&source, "zp_tone", zt::Tone(48000, 4, 13.0, 1000.0, kToneDbfs), 48000, 4, dir.path()))
        << source.Error();
    Station(48000, peer.port());
    ASSERT_NO_FATAL_FAILURE(Devices("zp_tone.monitor", "zp_out"));
    EXPECT_EQ(lib.settings.inputChannels, 4);
    lib.recordMode = lib.returnStreamRecording = c.mode;
    lib.recordNrBits = c.bits;
    ASSERT_EQ(lib.Connect(true).toStdString(), "");
    ASSERT_EQ(lib.MicOnOff(true).toStdString(), "");
    ASSERT_TRUE(lib.audioRunning.load());
    ASSERT_EQ(lib.OpenRecorder(QString::fromStdString(dir.path()), "take", -1, "%b_%n"), 0);
    Pump(1500);
    ASSERT_EQ(lib.StartStopRecord(true), 0);
    Pump(10000);
    const int handed = lib.recordFrames;   // capture frames the hand-over gave the recorder
    const Recorder* writer = dynamic_cast<const Recorder*>(lib.outRecorder.get());
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->DroppedFrames(), 0u);
    ASSERT_EQ(lib.StartStopRecord(false), 0);
    lib.Connect(false);
    source.Stop();
    if (c.files.size() == 2) {
        // What came back is recorded as the output side takes it, one frame per
        // captured frame: both recordings span the same time (the same frame count
        // in four measured runs on four busy cores). A device stall on a loaded machine
        // may cost one side a block of 20 ms (seen: 962 frames on two busy cores).
        const long out = std::stol(Shell("soxi -s '" + dir.File(c.files[0]) + "'"));
        const long in = std::stol(Shell("soxi -s '" + dir.File(c.files[1]) + "'"));
        RecordProperty("out_frames", std::to_string(out));
        RecordProperty("in_frames", std::to_string(in));
        EXPECT_NEAR(in, out, 2 * 960) << "out " << out << " in " << in;
    }
    for (const char* name : c.files) {
        SCOPED_TRACE(name);
        const std::string f = dir.File(name);
        ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(f)));
        // The device's pace on a loaded machine bounds the length (a capture stall
        // restarts the stream); the recorder keeps every frame it was handed.
        EXPECT_NEAR(std::stod(Shell("soxi -D '" + f + "'")), 10.0, 0.5);
        if (std::string(name).find(".in.") == std::string::npos) {
            EXPECT_EQ(Shell("soxi -s '" + f + "'"), std::to_string(handed) + "\n");
        }
        EXPECT_EQ(Shell("soxi -c '" + f + "'"), std::to_string(c.channels) + "\n");
        EXPECT_EQ(Shell("soxi -b '" + f + "'"), std::to_string(c.bits) + "\n");
        const std::string probe =
            Shell("ffprobe -v error -show_entries stream=channels,duration -of default=nw=1 '" + f + "'");
        const size_t at = probe.find("duration=");
        ASSERT_NE(at, std::string::npos) << probe;
        EXPECT_NEAR(std::stod(probe.substr(at + 9)), 10.0, 0.5) << probe;
        EXPECT_NE(probe.find("channels=" + std::to_string(c.channels)), std::string::npos) << probe;
        const std::string info = Shell("sndfile-info '" + f + "'");
        EXPECT_NE(info.find("bext"), std::string::npos) << info;
        EXPECT_NE(info.find("levl"), std::string::npos) << info;
        EXPECT_EQ(info.find("rror"), std::string::npos) << info;
        // The levl points are those of the samples in the file (a 16-bit file
        // lost the low bits the points were taken from: one step either way).
        const LevlCheck levl = ReadLevl(f);
        ASSERT_FALSE(levl.stored.empty());
        ASSERT_EQ(levl.stored.size(), levl.fromData.size());
        size_t off = 0;
        for (size_t i = 0; i < levl.stored.size(); ++i) {
            const int d = std::abs(int(levl.stored[i]) - int(levl.fromData[i]));
            EXPECT_LE(d, 1) << "point " << i;
            off += d != 0;
        }
        EXPECT_LE(off, levl.stored.size() / 100);
        zt::AudioData a;
        ASSERT_TRUE(zt::ReadAudioFile(f, &a));
        ASSERT_GT(a.frames, 48000u * 9);
        const float* mid = a.samples.data() + size_t(a.channels) * 24000;
        const size_t n = a.frames - 48000;
        if (std::string(name).find(".in.") != std::string::npos) {
            // Nothing returns on this stream.
            EXPECT_LT(zt::RmsDbfs(mid, n, a.channels, -1), -60.0);
            return;
        }
        EXPECT_NEAR(zt::GoertzelDbfs(mid, n, a.channels, 0, 48000, 1000.0), kToneDbfs, 3.0);
        EXPECT_GT(*std::max_element(levl.stored.begin(), levl.stored.end()), 20);
        if (c.mode == 6) {
            for (int ch = 1; ch < 4; ++ch) {
                EXPECT_NEAR(zt::GoertzelDbfs(mid, n, a.channels, ch, 48000, 1000.0), kToneDbfs, 3.0) << ch;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RecordModes,
    ::testing::Values(
        RecordCase{4, 16, {"take_001.wav"}, 2},   // the input and the returning stream side by side
        RecordCase{5, 24, {"take_001.out.wav", "take_001.in.wav"}, 2},
        RecordCase{6, 32, {"take_001.wav"}, 4},   // the device's own channels
        RecordCase{0, 16, {"take_001.wav"}, 2}),
    [](const ::testing::TestParamInfo<RecordCase>& info) {
        return "Mode" + std::to_string(info.param.mode);
    });

// A minute of a plain RTP call recorded as two channels: our input (a 700 Hz tone
// from a sink monitor) on the left, the far end (ffmpeg's 1 kHz tone in 5 ms L16
// packets) on the right. Both channels hold their tone without a gap, the far end's
// at the level the playback sink plays it, and its gaps are no more than the sink's
// (a busy machine may cost the sink a period: the recording must not add any).
TEST_F(PlayRecordAudio, BothChannelsOfACallRecordingAreWhole) {
    if (!zt::PeerProcess::ProgramAvailable("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    if (!zt::PeerProcess::ProgramAvailable("pacat")) GTEST_SKIP() << "pacat not installed";
    constexpr double kSeconds = 60.0, kNearHz = 700.0, kFarHz = 1000.0;
    constexpr double kFarDbfs = -24.08;   // ffmpeg's sine (1/8 of full scale) at half volume
    zt::TempDir dir("call");
    zt::PeerProcess near;
    ASSERT_TRUE(pulse->Play(&near, "zp_tone", zt::Tone(48000, 4, kSeconds + 8.0, kNearHz, kToneDbfs), 48000,
                            4, dir.path()))
        << near.Error();
    zt::UdpProbe peer;
    ASSERT_TRUE(peer.Bind("127.0.0.1"));
    Station(48000, peer.port());
    ASSERT_NO_FATAL_FAILURE(Devices("zp_tone.monitor", "zp_out"));
    lib.recordMode = lib.returnStreamRecording = 4;
    lib.recordNrBits = 24;
    ASSERT_EQ(lib.Connect(true).toStdString(), "");
    ASSERT_EQ(lib.MicOnOff(true).toStdString(), "");
    // The station's socket: the peer's port, or the next free one beside it.
    ASSERT_EQ(lib.sockets.size(), 1);
    const int listen = lib.sockets[0]->socket->localPort();
    ASSERT_EQ(lib.OpenRecorder(QString::fromStdString(dir.path()), "call", -1, "%b_%n"), 0);
    ASSERT_EQ(lib.StartStopRecord(true), 0);
    zt::PeerProcess ffmpeg;
    const std::string heardRaw = dir.File("heard.raw");
    const bool recorded =
        zbt::RecordWhilePumping(*pulse, "zp_out.monitor", 2, 48000, kSeconds + 2.0, heardRaw, [&] {
            ASSERT_TRUE(ffmpeg.Start(
                {"ffmpeg", "-hide_banner", "-nostdin", "-re", "-f", "lavfi", "-i",
                 "sine=f=1000:r=48000:d=" + std::to_string(kSeconds) + ",volume=0.5,pan=stereo|c0=c0|c1=c0",
                 "-c:a", "pcm_s16be", "-f", "rtp", "-pkt_size", "972",
                 "rtp://127.0.0.1:" + std::to_string(listen)},
                dir.path()))
                << ffmpeg.Error();
        });
    ffmpeg.WaitForExit(5s);
    ASSERT_EQ(lib.StartStopRecord(false), 0);
    NetStatistics stats{};
    PeerReport report{};
    LivelibGetStatistics(&lib.engineSlot, &report, &stats);
    const int codec = lib.settings.receiveCodec;
    lib.Connect(false);
    near.Stop();
    ASSERT_TRUE(recorded);
    EXPECT_EQ(codec, CodecL16);
    EXPECT_EQ(stats.lostPackets, 0);

    zt::AudioData a;
    ASSERT_TRUE(zt::ReadAudioFile(dir.File("call_001.wav"), &a));
    ASSERT_EQ(a.channels, 2);
    ASSERT_EQ(a.rate, 48000);
    const std::vector<float> heard = zbt::ReadRawS16(heardRaw);
    struct Side {
        const char* name;
        const float* x;
        size_t frames;
        int channel;
        double hz;
    } sides[] = {{"playback sink", heard.data(), heard.size() / 2, 0, kFarHz},
                 {"recording's far end", a.samples.data(), a.frames, 1, kFarHz},
                 {"recording's input", a.samples.data(), a.frames, 0, kNearHz}};
    double level[3] = {}, silentMs[3] = {};
    size_t gaps[3] = {};
    for (int i = 0; i < 3; ++i) {
        const Side& s = sides[i];
        SCOPED_TRACE(s.name);
        // The far tone's span, from a second after it starts to a second before it ends.
        const auto onset = zt::FirstOnset(s.x, s.frames, 2, i == 2 ? 1 : s.channel, -40.0);
        ASSERT_TRUE(onset.has_value());
        const size_t from = *onset + 48000, n = static_cast<size_t>(kSeconds - 2.0) * 48000;
        ASSERT_GE(s.frames, from + n);
        const float* x = s.x + from * 2;
        const auto found = zt::FindGaps(x, n, 2, s.channel, 48000, -50.0, 20.0);
        gaps[i] = found.size();
        for (const auto& g : found) silentMs[i] += g.LengthMs(48000);
        level[i] = zt::RmsDbfs(x, n, 2, s.channel);
        EXPECT_NEAR(zt::DominantFrequency(x, n, 2, s.channel, 48000), s.hz, 20.0);
        RecordProperty(std::string(s.name) + " gaps", std::to_string(gaps[i]));
    }
    EXPECT_LE(gaps[1], gaps[0]) << silentMs[1] << " ms silent in the recording, " << silentMs[0]
                                << " ms at the sink";
    EXPECT_LE(silentMs[1], silentMs[0] + 5.0);
    EXPECT_EQ(gaps[2], 0u) << silentMs[2] << " ms silent";
    EXPECT_NEAR(level[1], level[0], 0.5) << "far end in the recording against the sink";
    EXPECT_NEAR(level[0], kFarDbfs, 1.5);
    EXPECT_NEAR(level[2], kToneDbfs, 0.5);
}

// Twenty SIP calls from the station to baresip (auto answer, PCMA, its sine source),
// one after the other, heard at our playback sink: in the first second after each
// call's far tone starts no run of 20 ms or more falls below -50 dBFS. One recording
// runs through all calls (a null sink's monitor that starts idle takes up to its 2 s
// block to deliver), each call's part from the silence before it is placed.
TEST_F(PlayRecordAudio, TwentyCallsToAPeerHaveNoGapInTheirFirstSecond) {
    if (!zt::PeerProcess::ProgramAvailable("baresip")) GTEST_SKIP() << "baresip not installed";
    zt::TempDir dir("calls");
    zt::BaresipFolder b;
    b.sipPort = zt::FreeSipPort();
    b.rtpPort = zt::FreeUdpPortPair();
    b.toneHz = 1000;
    b.modules = {"g711", "ausine", "aubridge", "account", "menu"};
    b.account = "<sip:zenu@127.0.0.1>;regint=0;answermode=auto;audio_codecs=PCMA";
    zt::WriteBaresipFolder(dir.File("baresip"), b);
    zt::PeerProcess peer;
    ASSERT_TRUE(peer.Start({"baresip", "-f", dir.File("baresip"), "-n", "127.0.0.1"}, dir.path()));
    ASSERT_TRUE(peer.WaitForUdpBound(b.sipPort, 10s)) << peer.Output();

    zbt::SetupL16Station(lib);
    std::snprintf(lib.profile.name, sizeof lib.profile.name, "Studio");
    lib.profile.protocol = lib.settings.protocol = ProtoNacip;
    lib.profile.codec = static_cast<int8_t>(CodecG711A);
    lib.settings.codec = CodecG711A;
    lib.profile.sampleRate = lib.settings.sampleRate = 8000;
    lib.profile.channels = 1;
    lib.settings.channels = 1;
    server = QByteArray::fromStdString("zenu@127.0.0.1:" + std::to_string(b.sipPort));
    lib.settings.server = server.constData();
    std::snprintf(lib.profile.server, sizeof lib.profile.server, "%s", server.constData());
    lib.SetPollInterval(20);
    ASSERT_NO_FATAL_FAILURE(Devices("zp_quiet.monitor", "zp_out"));

    constexpr int kCalls = 20;
    constexpr double kSeconds = 4.0;   // the longest a call may take to its second of tone
    const std::string raw = dir.File("calls.raw");
    // The recording from frame `from` on.
    const auto framesFrom = [&](size_t from) {
        std::ifstream in(raw, std::ios::binary);
        in.seekg(std::streamoff(from * 4));
        std::vector<int16_t> pcm(1 << 16);
        std::vector<int16_t> all;
        while (in.read(reinterpret_cast<char*>(pcm.data()), std::streamsize(pcm.size() * 2)) ||
               in.gcount() > 0)
            all.insert(all.end(), pcm.begin(), pcm.begin() + in.gcount() / 2);
        all.resize(all.size() / 2 * 2);
        return zt::FromInt16(all);
    };
    const auto recordedFrames = [&] {
        struct stat st {};
        return stat(raw.c_str(), &st) == 0 ? size_t(st.st_size) / 4 : size_t(0);
    };
    std::atomic<bool> done{false}, finished{false};
    bool recorded = false;
    std::thread rec([&] {
        recorded = pulse->Record("zp_out.monitor", 2, 48000, kCalls * (kSeconds + 2.0), raw,
                                 [&] { return finished.load(); });
        done.store(true);
    });
    // The station's input, a silent sink's monitor, kept as prompt as a microphone: an
    // idle null sink delivers in 2 s blocks until a low-latency reader asks for less.
    std::thread awake([&] {
        pulse->Record("zp_quiet.monitor", 2, 48000, kCalls * (kSeconds + 2.0), dir.File("input.raw"),
                      [&] { return finished.load(); });
    });
    const auto pumpFor = [&](int ms) {
        QElapsedTimer t;
        t.start();
        while (!done.load() && t.elapsed() < ms) {
            lib.PollEngine();
            Pump(5);
        }
    };
    std::string found;
    int heardCalls = 0;
    for (int call = 0; call < kCalls && !done.load(); ++call) {
        SCOPED_TRACE("call " + std::to_string(call));
        // The previous call's sound has left the sink: its last 100 ms are silent.
        QElapsedTimer waited;
        waited.start();
        size_t from = 0;
        while (!done.load() && waited.elapsed() < 5000) {
            pumpFor(20);
            const size_t n = recordedFrames();
            if (n < 4800) continue;
            const std::vector<float> tail = framesFrom(n - 4800);
            if (tail.size() == 2 * 4800 && zt::RmsDbfs(tail.data(), 4800, 2, 0) < -60.0) {
                from = n;
                break;
            }
        }
        ASSERT_GT(from, 0u) << "the sink never fell silent";
        EXPECT_EQ(lib.Connect(true).toStdString(), "");
        EXPECT_EQ(lib.MicOnOff(true).toStdString(), "");
        std::vector<float> x;
        std::optional<size_t> onset;
        waited.restart();
        while (!done.load() && waited.elapsed() < kSeconds * 1000) {
            pumpFor(100);
            x = framesFrom(from);
            onset = zt::FirstOnset(x.data(), x.size() / 2, 2, 0, -40.0);
            if (onset && *onset + 48000 <= x.size() / 2) break;
        }
        EXPECT_EQ(lib.MicOnOff(false).toStdString(), "");
        lib.Connect(false);
        const size_t frames = x.size() / 2;
        if (!onset || *onset + 48000 > frames) {
            float peak = 0;
            for (float v : x) peak = std::max(peak, std::fabs(v));
            found += " call " + std::to_string(call) + ": no second of tone (peak " +
                     std::to_string(20 * std::log10(peak + 1e-9f)) + " dBFS, " +
                     std::to_string(onset ? static_cast<int>(*onset) : -1) + ");";
            continue;
        }
        ++heardCalls;
        for (const zt::Gap& g : zt::FindGaps(x.data() + *onset * 2, 48000, 2, 0, 48000, -50.0, 20.0))
            found += " call " + std::to_string(call) + ": " + std::to_string(g.LengthMs(48000)) + " ms at " +
                     std::to_string(g.StartMs(48000)) + " ms;";
    }
    finished.store(true);
    rec.join();
    awake.join();
    peer.Stop();
    EXPECT_TRUE(recorded);
    EXPECT_EQ(heardCalls, kCalls) << found;
    EXPECT_TRUE(found.empty()) << found;
}

// A 2 s 1 kHz file at 44.1 kHz, played into a 44.1 kHz L16 stream while the devices
// run at 48 kHz: ffmpeg hears 1 kHz for 2 s.
TEST_F(PlayRecordAudio, FilePlayedIntoAStreamReachesFfmpegAtItsPitchAndLength) {
    if (!zt::PeerProcess::ProgramAvailable("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    zt::TempDir dir("play");
    const std::string wav = dir.File("tone44.wav");
    ASSERT_TRUE(zt::WriteWav(wav, zt::Tone(44100, 2, 2.0, 1000.0, kToneDbfs), 44100, 2, 16));
    const int port = zt::FreeUdpPortPair();
    ASSERT_GT(port, 0);
    zt::PeerProcess ffmpeg;
    ASSERT_NO_FATAL_FAILURE(zbt::StartL16Listener(dir, port, &ffmpeg));

    Station(44100, port);
    ASSERT_NO_FATAL_FAILURE(Devices("zp_quiet.monitor", "zp_out"));
    ASSERT_EQ(lib.Connect(true).toStdString(), "");
    ASSERT_EQ(lib.MicOnOff(true).toStdString(), "");
    EXPECT_EQ(lib.settings.inputRate, 48000);
    ASSERT_EQ(lib.LoadPlayFile(QString::fromStdString(wav)), 0);
    ASSERT_EQ(lib.playItems.size(), 1u);
    EXPECT_EQ(lib.playItems[0].sampleRate, 44100);
    Pump(500);
    // Counted from just before the tone to just after it: silence dropped around it
    // is not missing from the tone.
    const size_t droppedBefore = zbt::DroppedSendFrames(lib.engineSlot);
    ASSERT_EQ(lib.StartStopPlay(-1, false), 0);
    EXPECT_TRUE(lib.playing.load());
    // The play timer thread's steps, every 50 ms, until the player runs dry.
    QElapsedTimer t;
    t.start();
    bool ended = false;
    while (!ended && t.elapsed() < 8000) {
        ended = !lib.myplayTimer();
        Pump(50);
    }
    ASSERT_TRUE(ended);
    Pump(50);
    const size_t dropped = zbt::DroppedSendFrames(lib.engineSlot) - droppedBefore;
    lib.myplayFileEnd();
    EXPECT_EQ(lib.StartStopPlay(-2, false), 0);
    const bool exited = ffmpeg.WaitForExit(10s);
    if (!exited) ffmpeg.Stop();
    ASSERT_TRUE(exited) << ffmpeg.Output();

    ASSERT_NO_FATAL_FAILURE(
        zbt::ExpectTwoSecondsOfTone(dir.File("heard.wav"), kToneDbfs, ffmpeg.Output(), dropped));
}

// A JACK server at 44.1 kHz under a 48 kHz station: the audio start reconfigures
// the engine, and the file the start had just given to the player still plays.
TEST(PlayOverJack, RateChangeAtAudioStartKeepsTheFirstPlayback) {
    zt::JackServer jack;
    ASSERT_TRUE(jack.Start(44100, 256, 2, 2)) << jack.Error();
    jack.ExportToEnvironment();
    InstallLinuxAudioLayers();
    zt::TempDir dir("jackplay");
    const std::string wav = dir.File("tone48.wav");
    ASSERT_TRUE(zt::WriteWav(wav, zt::Tone(48000, 2, 2.0, 1000.0, kToneDbfs), 48000, 2, 16));
    CLiveLib lib;
    liveLib = &lib;
    AttachLinuxAudioLayers(&lib);
    lib.playApi.probe = zbt::RenderProbe;
    zbt::SetupL16Station(lib);
    const QString name = QString::fromStdString(jack.Name());
    const QList<ZenuAudioDevice> in = lib.ListAudioDevices(0, kInterfaceAsio, name);
    const QList<ZenuAudioDevice> out = lib.ListAudioDevices(1, kInterfaceAsio, name);
    ASSERT_EQ(in.size(), 1);
    ASSERT_EQ(out.size(), 1);
    lib.NewAudioIO(kInterfaceAsio, in[0], out[0], 0, 0, 0);
    lib.settings.inputRate = lib.settings.outputRate = 48000;   // the station's rate
    ASSERT_EQ(lib.StartEngine(0), 0);
    ASSERT_EQ(lib.LoadPlayFile(QString::fromStdString(wav)), 0);
    ASSERT_EQ(lib.StartStopPlay(-1, false), 0);
    EXPECT_EQ(lib.runningDriver, AudioDriverKind::Jack);
    EXPECT_EQ(lib.settings.inputRate, 44100);   // the engine was reconfigured
    EXPECT_NE(LivelibGetPlayInfo(&lib.engineSlot), nullptr);
    QElapsedTimer t;
    t.start();
    bool ended = false;
    while (!ended && t.elapsed() < 8000) {
        ended = !lib.myplayTimer();
        if (!ended) Pump(50);
    }
    EXPECT_TRUE(ended);
    // Not at once: the 2 s file plays (generous for a loaded machine).
    EXPECT_GT(t.elapsed(), 1000);
    lib.StartStopPlay(-2, false);
    lib.StopAudioIO();
    lib.StopEngine();
    liveLib = nullptr;
}

}   // namespace
