// Interoperability with an independent RTP implementation: ffmpeg receives what
// the engine sends (through an SDP file) and sends what the engine receives.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/resampler.h"
#include "build_paths.h"
#include "catalogue/catalogue.h"
#include "codecs/codec_adapters.h"
#include "codecs/telephone.h"
#include "ports.h"
#include "process.h"
#include "rtp/sender.h"
#include "rtp_harness.h"
#include "sim_playout.h"
#include "tempdir.h"
#include "tone.h"

namespace {

using namespace std::chrono_literals;
using zt::EndpointOptions;
using zt::EngineEndpoint;
using zt::PeerProcess;

constexpr double kToneHz = 1000.0;
constexpr double kLevel = -12.0;

zt::AudioSource Tone(int rate) {
    return [rate](int32_t* block, int frames, int channels, int64_t position) {
        zt::FillTone(zt::BlockTone{rate, kLevel, kToneHz, 0.0, 16}, block, frames, channels, position);
    };
}

void ExpectTone(const zt::AudioData& a, double tolerance, const std::string& what) {
    ASSERT_GT(a.frames, static_cast<size_t>(a.rate)) << what;
    // Skip the first half second (start-up), measure one second.
    const size_t from = static_cast<size_t>(a.rate) / 2;
    const size_t n = std::min(static_cast<size_t>(a.rate), a.frames - from);
    const float* x = a.samples.data() + from * a.channels;
    for (int k = 0; k < a.channels; ++k) {
        EXPECT_NEAR(zt::DominantFrequency(x, n, a.channels, k, a.rate), kToneHz, 2.0)
            << what << " channel " << k;
        EXPECT_NEAR(zt::GoertzelDbfs(x, n, a.channels, k, a.rate, kToneHz), kLevel, tolerance)
            << what << " channel " << k;
    }
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

struct OutCase {
    const char* name;
    int codec, rate, channels, bitrate, payloadType;
    const char* rtpmap;   // after "a=rtpmap:<pt> "
    double tolerance;
};

class FfmpegReceives : public testing::TestWithParam<OutCase> {};

TEST_P(FfmpegReceives, DecodesOurTone) {
    const OutCase c = GetParam();
    if (!PeerProcess::ProgramAvailable("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    if (!zt::CoderAvailable(c.codec)) GTEST_SKIP() << c.name << " coder not available in this build";
    zt::TempDir dir;
    const int port = zt::FreeUdpPortPair();
    ASSERT_GT(port, 0);
    std::ostringstream sdp;
    sdp << "v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=zenu\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
        << "m=audio " << port << " RTP/AVP " << c.payloadType << "\r\n"
        << "a=rtpmap:" << c.payloadType << " " << c.rtpmap << "\r\n";
    WriteText(dir.File("stream.sdp"), sdp.str());
    PeerProcess ffmpeg;
    ASSERT_TRUE(
        ffmpeg.Start({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "info", "-protocol_whitelist",
                      "file,udp,rtp", "-i", dir.File("stream.sdp"), "-t", "2.5", "-y", dir.File("out.wav")},
                     dir.path()))
        << ffmpeg.Error();
    ASSERT_TRUE(ffmpeg.WaitForUdpBound(port, 10s)) << ffmpeg.Output();

    EndpointOptions o;
    o.codec = c.codec;
    o.sampleRate = c.rate;
    o.channels = c.channels;
    o.bitrate = c.bitrate;
    o.deviceRate = c.rate == 44100 ? 44100 : 48000;
    EngineEndpoint sender;
    ASSERT_TRUE(sender.Start(o, 0, port, Tone(o.deviceRate))) << sender.error();
    const bool exited = ffmpeg.WaitForExit(8s);
    sender.Stop();
    if (!exited) ffmpeg.Stop();
    ASSERT_TRUE(exited) << ffmpeg.Output();
    zt::AudioData a;
    ASSERT_TRUE(zt::ReadAudioFile(dir.File("out.wav"), &a)) << ffmpeg.Output();
    EXPECT_EQ(a.channels, c.channels);
    ExpectTone(a, c.tolerance, c.name);
}

INSTANTIATE_TEST_SUITE_P(Codecs, FfmpegReceives,
                         testing::Values(OutCase{"PCMU", CodecG711U, 48000, 1, 64000, 0, "PCMU/8000", 1.0},
                                         OutCase{"PCMA", CodecG711A, 48000, 1, 64000, 8, "PCMA/8000", 1.0},
                                         OutCase{"G722", CodecG722, 48000, 1, 64000, 9, "G722/8000", 1.5},
                                         OutCase{"L16", CodecL16, 44100, 2, 0, 10, "L16/44100/2", 0.2},
                                         OutCase{"L16Mono", CodecL16, 44100, 1, 0, 11, "L16/44100/1", 0.2},
                                         OutCase{"MPA", CodecMp2, 48000, 2, 192000, 14, "MPA/90000", 1.0}),
                         [](const testing::TestParamInfo<OutCase>& info) {
                             return std::string(info.param.name);
                         });

// AAC leaves in RFC 3640 form (AU headers, raw frames) as in a SIP call.
std::vector<std::vector<uint8_t>> gAacPackets;
std::mutex gAacLock;
void CaptureAac(const uint8_t* p, int n) {
    std::lock_guard<std::mutex> lock(gAacLock);
    gAacPackets.emplace_back(p, p + n);
}

TEST(FfmpegReceivesAac, DecodesOurTone) {
    if (!PeerProcess::ProgramAvailable("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    if (!zt::CoderAvailable(CodecAacLc)) GTEST_SKIP() << "AAC adapter not available in this build";
    LivelibConfig config;
    char aacConfig[kAacConfigSize] = {};
    config.aacConfig = aacConfig;
    config.protocol = ProtoNacip;
    config.codec = CodecAacLc;
    config.channels = 2;
    config.sampleRate = 48000;
    config.inputRate = 48000;
    config.bitrate = 128000;
    config.sendCallback = CaptureAac;
    RtpSender* s = SenderCreate();
    ASSERT_EQ(SenderSetup(s, &config), 0);
    s->settings.sendPayloadType = 96;
    const uint8_t* asc = nullptr;
    const int ascLength = AacEncoderConfig(&asc);
    ASSERT_GT(ascLength, 0);
    std::string hex;
    for (int i = 0; i < ascLength; ++i) {
        char b[3];
        std::snprintf(b, sizeof b, "%02X", asc[i]);
        hex += b;
    }
    // Code 3 s of tone first, then send it paced.
    std::vector<int32_t> frame(2048);
    const zt::AudioSource tone = Tone(48000);
    for (int64_t f = 0; f < 48000 * 3; f += 1024) {
        tone(frame.data(), 1024, 2, f);
        EncodeFrame(s, frame.data());
    }
    SenderDestroy(s);
    ASSERT_GT(gAacPackets.size(), 100u);

    zt::TempDir dir;
    const int port = zt::FreeUdpPortPair();
    std::ostringstream sdp;
    sdp << "v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=zenu\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
        << "m=audio " << port << " RTP/AVP 96\r\na=rtpmap:96 MPEG4-GENERIC/48000/2\r\n"
        << "a=fmtp:96 streamtype=5;profile-level-id=1;mode=AAC-hbr;sizelength=13;indexlength=3;"
        << "indexdeltalength=3;config=" << hex << "\r\n";
    WriteText(dir.File("stream.sdp"), sdp.str());
    PeerProcess ffmpeg;
    ASSERT_TRUE(ffmpeg.Start({"ffmpeg", "-hide_banner", "-nostdin", "-protocol_whitelist", "file,udp,rtp",
                              "-i", dir.File("stream.sdp"), "-t", "2", "-y", dir.File("out.wav")},
                             dir.path()));
    ASSERT_TRUE(ffmpeg.WaitForUdpBound(port, 10s)) << ffmpeg.Output();
    zt::UdpSocket socket;
    ASSERT_TRUE(socket.Bind(0));
    for (const auto& p : gAacPackets) {
        socket.SendTo(port, p.data(), static_cast<int>(p.size()));
        std::this_thread::sleep_for(std::chrono::microseconds(21333));
    }
    const bool exited = ffmpeg.WaitForExit(5s);
    if (!exited) ffmpeg.Stop();
    ASSERT_TRUE(exited) << ffmpeg.Output();
    zt::AudioData a;
    ASSERT_TRUE(zt::ReadAudioFile(dir.File("out.wav"), &a)) << ffmpeg.Output();
    ExpectTone(a, 1.0, "AAC-LC");
}

struct InCase {
    const char* name;
    int codec, rate, channels;
    std::vector<std::string> encode;   // ffmpeg output options before -f rtp
};

class FfmpegSends : public testing::TestWithParam<InCase> {};

TEST_P(FfmpegSends, EngineDecodesItsTone) {
    const InCase c = GetParam();
    if (!PeerProcess::ProgramAvailable("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    if (!zt::CoderAvailable(c.codec)) GTEST_SKIP() << c.name << " decoder not available in this build";
    zt::TempDir dir;
    EndpointOptions o;
    o.codec = c.codec;   // what a dynamic payload type means on plain RTP
    o.sampleRate = c.rate;
    o.channels = c.channels;
    o.deviceRate = c.rate == 44100 ? 44100 : 48000;
    o.outputChannels = c.channels;
    o.jitter = 60;
    o.outputLatencyMs = 30;
    EngineEndpoint receiver;
    ASSERT_TRUE(receiver.Start(o, 0, 0, nullptr)) << receiver.error();
    // One expression per channel: ffmpeg's own mono-to-stereo mix would lower the level.
    std::string tone = "0.25*sin(2*PI*1000*t)";
    if (c.channels == 2) tone += "|" + tone;
    std::vector<std::string> argv = {
        "ffmpeg", "-hide_banner", "-nostdin", "-re",
        "-f",     "lavfi",        "-i",       "aevalsrc=" + tone + ":s=48000:d=3"};
    argv.insert(argv.end(), c.encode.begin(), c.encode.end());
    argv.insert(argv.end(), {"-f", "rtp", "rtp://127.0.0.1:" + std::to_string(receiver.port())});
    PeerProcess ffmpeg;
    ASSERT_TRUE(ffmpeg.Start(argv, dir.path())) << ffmpeg.Error();
    const bool exited = ffmpeg.WaitForExit(10s);
    if (!exited) ffmpeg.Stop();
    std::this_thread::sleep_for(300ms);
    const std::vector<int32_t> got = receiver.Received();
    LivelibConfig& rc = receiver.config();
    const int codec = rc.receiveCodec, channels = rc.receiveChannels;
    const NetStatistics stats = receiver.Statistics();
    receiver.Stop();
    ASSERT_TRUE(exited) << ffmpeg.Output();
    EXPECT_EQ(codec, IsOpus(c.codec) ? CodecOpusAudio : c.codec) << ffmpeg.Output();
    EXPECT_EQ(channels, c.channels);
    EXPECT_EQ(stats.lostPackets, 0);
    zt::AudioData a;
    a.rate = o.deviceRate;
    a.channels = c.channels;
    const size_t start = zt::FirstSound(got, c.channels, 1 << 22);
    a.samples =
        zt::ToFloat(std::vector<int32_t>(got.begin() + static_cast<long>(start * c.channels), got.end()));
    a.frames = a.samples.size() / c.channels;
    // What the receiver saw, for telling a late peer from a decode fault.
    const std::string seen = std::string(c.name) + " (latency " + std::to_string(stats.latencyMs) +
                             " ms, jitter " + std::to_string(stats.jitterPercent) + " %, flushes " +
                             std::to_string(stats.flushes) + ", sequence errors " +
                             std::to_string(stats.sequenceErrors) + ")";
    ExpectTone(a, IsLinearPcm(c.codec) ? 0.2 : 1.0, seen);
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, FfmpegSends,
    testing::Values(InCase{"Opus", CodecOpusAudio, 48000, 2, {"-c:a", "libopus", "-b:a", "128k"}},
                    InCase{"L16", CodecL16, 44100, 2, {"-ar", "44100", "-c:a", "pcm_s16be"}},
                    InCase{"PCMA", CodecG711A, 8000, 1, {"-ar", "8000", "-ac", "1", "-c:a", "pcm_alaw"}},
                    InCase{"MP2", CodecMp2, 48000, 2, {"-c:a", "mp2", "-b:a", "192k"}}),
    [](const testing::TestParamInfo<InCase>& info) { return std::string(info.param.name); });

// The engine tool against ffmpeg, as an operator would run it.
TEST(EngineTool, ReceivesFfmpegL16AndReportsJson) {
    if (!PeerProcess::ProgramAvailable("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    zt::TempDir dir;
    const int port = zt::FreeUdpPort();
    PeerProcess tool;
    ASSERT_TRUE(
        tool.Start({zt::paths::kEngineTool, "--local", std::to_string(port), "--codec", "L16", "--rate",
                    "44100", "--channels", "2", "--duration", "4", "--output", dir.File("got.wav")},
                   dir.path()));
    ASSERT_TRUE(tool.WaitForUdpBound(port, 5s)) << tool.Output();
    PeerProcess ffmpeg;
    ASSERT_TRUE(ffmpeg.Start({"ffmpeg", "-hide_banner", "-nostdin", "-re", "-f", "lavfi", "-i",
                              "aevalsrc=0.25*sin(2*PI*1000*t)|0.25*sin(2*PI*1000*t):s=44100:d=2.5", "-c:a",
                              "pcm_s16be", "-f", "rtp", "rtp://127.0.0.1:" + std::to_string(port)},
                             dir.path()));
    ASSERT_TRUE(ffmpeg.WaitForExit(10s)) << ffmpeg.Output();
    ASSERT_TRUE(tool.WaitForExit(10s)) << tool.Output();
    const std::string out = tool.Output();
    EXPECT_TRUE(std::regex_search(out, std::regex("\"lost\":0,"))) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("\"name\":\"L16\",\"channels\":2,\"rate\":44100"))) << out;
    zt::AudioData a;
    ASSERT_TRUE(zt::ReadAudioFile(dir.File("got.wav"), &a));
    EXPECT_EQ(a.rate, 44100);
    // Cut the silence before the stream began.
    size_t first = 0;
    while (first < a.frames && std::fabs(a.samples[first * 2]) < 0.01f) ++first;
    a.samples.erase(a.samples.begin(), a.samples.begin() + static_cast<long>(first * 2));
    a.frames -= first;
    ExpectTone(a, 0.2, "tool");
}

}   // namespace

namespace {

// A 1 kHz sine at 48 kHz: rising zero crossings are 48 frames apart, give or take
// one; a skipped or repeated stretch breaks that. Looks at `span` frames from 100 ms
// after start.
void ExpectSteadyPhase(const std::vector<int32_t>& got, int channels, size_t start, size_t span) {
    const size_t frames = got.size() / static_cast<size_t>(channels);
    ASSERT_GT(frames, start + span);
    std::vector<size_t> rising;
    for (size_t m = start + 4800; m + 1 < start + span; ++m)
        if (got[m * channels] < 0 && got[(m + 1) * channels] >= 0) rising.push_back(m);
    ASSERT_GT(rising.size(), (span - 4800) / 48 * 9 / 10);
    int jumps = 0;
    for (size_t i = 1; i < rising.size(); ++i) {
        const size_t d = rising[i] - rising[i - 1];
        if (d < 47 || d > 49) {
            ++jumps;
            ADD_FAILURE() << "phase jump or gap at output frame " << rising[i] - start << ": " << d
                          << " frames";
            if (jumps > 5) break;
        }
    }
    EXPECT_EQ(jumps, 0);
}

uint32_t StampOf(const std::vector<uint8_t>& p) {
    return (static_cast<uint32_t>(p[4]) << 24) | (static_cast<uint32_t>(p[5]) << 16) |
           (static_cast<uint32_t>(p[6]) << 8) | p[7];
}

// ffmpeg cuts each 1024-sample input frame of PCMU into 160-byte packets (its
// -pkt_size 172 with the 12-byte header): six of 20 ms, then one of 8 ms. Captured
// here as fast as ffmpeg makes them; the time stamps advance by each packet's samples.
struct VaryingPackets {
    std::vector<std::vector<uint8_t>> packets;
    std::vector<int> samples;   // each packet's duration
    // ms from the first packet's time stamp to packet i's
    int64_t Ms(size_t i) const { return static_cast<int64_t>(StampOf(packets[i]) - StampOf(packets[0])) / 8; }
};

void CaptureVaryingPackets(VaryingPackets* captured) {
    std::vector<std::vector<uint8_t>>* packets = &captured->packets;
    std::vector<int>* samples = &captured->samples;
    zt::TempDir dir;
    zt::UdpSocket socket;
    ASSERT_TRUE(socket.Bind(0));
    PeerProcess ffmpeg;
    ASSERT_TRUE(ffmpeg.Start(
        {"ffmpeg", "-hide_banner", "-nostdin", "-f", "lavfi", "-i",
         "aevalsrc=0.25*sin(2*PI*1000*t):s=8000:d=5", "-c:a", "pcm_mulaw", "-ar", "8000", "-ac", "1", "-f",
         "rtp", "-pkt_size", "172", "rtp://127.0.0.1:" + std::to_string(socket.port())},
        dir.path()));
    uint8_t buffer[2048];
    for (int n; (n = socket.Receive(buffer, sizeof buffer, packets->empty() ? 5000 : 500)) > 0;)
        packets->emplace_back(buffer, buffer + n);
    ASSERT_TRUE(ffmpeg.WaitForExit(10s)) << ffmpeg.Output();
    ASSERT_GT(packets->size(), 100u) << ffmpeg.Output();
    // Durations in samples: the payload length (one byte a sample).
    int shortOnes = 0;
    for (const auto& p : *packets) {
        samples->push_back(static_cast<int>(p.size()) - 12);
        shortOnes += samples->back() < 160;
    }
    ASSERT_GT(shortOnes, 10) << "ffmpeg no longer cuts short packets: nothing to test";
    for (size_t i = 1; i < packets->size(); ++i)
        ASSERT_EQ(StampOf((*packets)[i]) - StampOf((*packets)[i - 1]),
                  static_cast<uint32_t>((*samples)[i - 1]))
            << i;
}

// Plays the stream on simulated time into a 60 ms jitter buffer: the 1 kHz sine
// must come out without loss, gap or phase jump.
void ExpectCleanPlayout(const std::vector<zt::Datagram>& stream) {
    zt::SimOptions o;
    o.jitter = 60;
    o.outputLatencyMs = 30;
    o.codec = CodecG711U;
    o.channels = 1;
    o.sampleRate = 8000;
    zt::SimPlayout sim(o);
    sim.Play(stream, stream.back().atMs + 500);
    const NetStatistics s = sim.Statistics();
    EXPECT_EQ(sim.config().receiveCodec, CodecG711U);
    EXPECT_EQ(s.lostPackets, 0);
    EXPECT_EQ(sim.shortBlocks(), 0) << "no gap in the output";
    const std::vector<int32_t>& got = sim.output();
    const size_t start = zt::FirstSound(got, 2, 1 << 22);
    const size_t frames = got.size() / 2;
    ASSERT_GT(frames, start + 4 * 48000u);
    ExpectSteadyPhase(got, 2, start, 4 * 48000u);
}

// Each packet arrives when the input frame it belongs to is complete (at the end
// of the next short packet), replayed on simulated time as ffmpeg -re paces them.
TEST(FfmpegSendsVaryingPackets, PlayoutFollowsEachPacketsDuration) {
    if (!PeerProcess::ProgramAvailable("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    VaryingPackets v;
    ASSERT_NO_FATAL_FAILURE(CaptureVaryingPackets(&v));
    std::vector<zt::Datagram> stream;
    for (size_t i = 0; i < v.packets.size(); ++i) {
        size_t begin = i;
        while (begin > 0 && v.samples[begin - 1] == 160) --begin;
        // ffmpeg -re sends a frame's packets together at the frame's start, the second
        // frame early (53 ms after the first, measured), then one frame per 128 ms.
        const int64_t frameStart = v.Ms(begin);
        const int64_t at = frameStart == 0 ? 0 : frameStart - 128 + 53;
        stream.push_back(zt::Datagram{at, v.packets[i]});
    }
    ExpectCleanPlayout(stream);
}

// ffmpeg -re sends each 128 ms input frame's seven packets in one burst at the
// frame's start, so the frame's last packets come up to 120 ms ahead of their
// time; the bursts themselves keep to the schedule within a few ms either way, and
// the first one may come well after the schedule the later ones keep (measured
// through a relay). A fill that counted only packets was met by the first burst
// and played with no cushion: the next burst a millisecond late left a gap. With a
// late first burst the pool held more than its target, and the latency control
// skipped down to the target from the level just after a burst, which emptied the
// pool before the next one: a gap of a new fill, about 90 ms, after two seconds.
struct BurstCase {
    const char* name;
    int64_t offsets[3];   // ms added to the bursts' schedule, in turn after the first
};

void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.name; }

class FfmpegBursts : public testing::TestWithParam<BurstCase> {};

TEST_P(FfmpegBursts, BurstsAheadOfTimeKeepTheFillsCushion) {
    if (!PeerProcess::ProgramAvailable("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    VaryingPackets v;
    ASSERT_NO_FATAL_FAILURE(CaptureVaryingPackets(&v));
    std::vector<zt::Datagram> stream;
    int64_t burst = 0, at = 0;
    for (size_t i = 0; i < v.packets.size(); ++i) {
        if (i > 0 && v.samples[i - 1] < 160) {
            // A new input frame: its packets leave together at its start.
            ++burst;
            at = v.Ms(i) + GetParam().offsets[(burst - 1) % 3];
        }
        stream.push_back(zt::Datagram{at, v.packets[i]});
    }
    ExpectCleanPlayout(stream);
}

INSTANTIATE_TEST_SUITE_P(Schedules, FfmpegBursts,
                         testing::Values(BurstCase{"OnTime", {0, 0, 0}}, BurstCase{"SlightlyLate", {1, 2, 1}},
                                         BurstCase{"EarlyAndLate", {-13, 2, -7}},
                                         BurstCase{"Early", {-22, -12, -9}},
                                         BurstCase{"FirstLate", {-67, -64, -70}},
                                         BurstCase{"FirstLateUneven", {-63, -56, -70}}),
                         [](const testing::TestParamInfo<BurstCase>& info) { return info.param.name; });

// Live: ffmpeg -re paces the same stream to a running engine through a relay that
// notes how early or late each packet came against its time stamp.
TEST(FfmpegSendsVaryingPackets, LiveStreamPlaysWithoutGapOrPhaseJump) {
    if (!PeerProcess::ProgramAvailable("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    zt::TempDir dir;
    EndpointOptions o;
    o.codec = CodecG711U;
    o.sampleRate = 8000;
    o.channels = 1;
    o.deviceRate = 48000;
    o.outputChannels = 1;
    o.jitter = 60;
    o.outputLatencyMs = 30;
    EngineEndpoint receiver;
    ASSERT_TRUE(receiver.Start(o, 0, 0, nullptr)) << receiver.error();
    zt::UdpSocket relay;
    ASSERT_TRUE(relay.Bind(0));
    std::atomic<bool> relaying{true};
    std::vector<std::pair<int64_t, uint32_t>> arrivals;
    std::thread forward([&] {
        uint8_t buffer[2048];
        while (relaying) {
            const int n = relay.Receive(buffer, sizeof buffer, 50);
            if (n < 12) continue;
            const uint32_t ts = (uint32_t(buffer[4]) << 24) | (uint32_t(buffer[5]) << 16) |
                                (uint32_t(buffer[6]) << 8) | buffer[7];
            arrivals.emplace_back(std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::steady_clock::now().time_since_epoch())
                                      .count(),
                                  ts);
            relay.SendTo(receiver.port(), buffer, n);
        }
    });
    PeerProcess ffmpeg;
    ASSERT_TRUE(ffmpeg.Start(
        {"ffmpeg", "-hide_banner", "-nostdin", "-re", "-f", "lavfi", "-i",
         "aevalsrc=0.25*sin(2*PI*1000*t):s=8000:d=4", "-c:a", "pcm_mulaw", "-ar", "8000", "-ac", "1", "-f",
         "rtp", "-pkt_size", "172", "rtp://127.0.0.1:" + std::to_string(relay.port())},
        dir.path()))
        << ffmpeg.Error();
    const bool exited = ffmpeg.WaitForExit(15s);
    if (!exited) ffmpeg.Stop();
    std::this_thread::sleep_for(300ms);
    relaying = false;
    forward.join();
    double early = 1e9, late = -1e9;
    for (const auto& a : arrivals) {
        const double d = (a.first - arrivals[0].first) / 1000.0 - (a.second - arrivals[0].second) / 8.0;
        early = std::min(early, d);
        late = std::max(late, d);
    }
    std::printf("arrival spread %.1f ms (early %.1f, late %.1f)\n", late - early, early, late);
    const std::vector<int32_t> got = receiver.Received();
    const NetStatistics stats = receiver.Statistics();
    receiver.Stop();
    ASSERT_TRUE(exited) << ffmpeg.Output();
    EXPECT_EQ(stats.lostPackets, 0);
    const size_t start = zt::FirstSound(got, 1, 1 << 22);
    ExpectSteadyPhase(got, 1, start, 3 * 48000u);
}

}   // namespace
