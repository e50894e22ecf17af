// Two engines joined by UDP on loopback: every codec the adapters offer.
#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "audio/resampler.h"
#include "catalogue/catalogue.h"
#include "codecs/codec_adapters.h"
#include "codecs/telephone.h"
#include "linear_case.h"
#include "rtp_harness.h"
#include "tone.h"

namespace {

using zt::EndpointOptions;
using zt::EngineEndpoint;

// A distinct tone per channel (kept below Nyquist at every rate), as 16-bit
// values in the top bits so that L16 and L24 carry them exactly.
zt::BlockTone ChannelTones(int rate, double levelDbfs, int bits) {
    return zt::BlockTone{rate, levelDbfs, 500.0, 250.0, bits};
}
double ChannelFrequency(int channel) { return ChannelTones(48000, 0.0, 16).ChannelHz(channel); }

zt::AudioSource ToneSource(int rate, double levelDbfs, int bits) {
    return [rate, levelDbfs, bits](int32_t* block, int frames, int channels, int64_t position) {
        zt::FillTone(ChannelTones(rate, levelDbfs, bits), block, frames, channels, position);
    };
}

// The same signal, for comparing.
std::vector<int32_t> ToneFrames(int rate, double levelDbfs, int bits, int channels, int64_t first,
                                int frames) {
    std::vector<int32_t> out(static_cast<size_t>(frames) * channels);
    ToneSource(rate, levelDbfs, bits)(out.data(), frames, channels, first);
    return out;
}

struct Pair {
    EngineEndpoint a;   // sends
    EngineEndpoint b;   // receives
    bool Start(const EndpointOptions& o, zt::AudioSource source) {
        zt::UdpSocket probe;
        if (!b.Start(o, 0, 0, nullptr)) return false;
        return a.Start(o, 0, b.port(), std::move(source));
    }
};

using zt::LinearCase;

class LinearLoopback : public testing::TestWithParam<LinearCase> {};

TEST_P(LinearLoopback, ArrivesBitExactWithItsFormat) {
    const LinearCase c = GetParam();
    const int bits = zt::LinearBits(c);
    EndpointOptions o;
    o.codec = c.codec;
    o.sampleRate = c.rate;
    o.channels = c.channels;
    o.jitter = 40;   // room for a loaded test machine
    Pair pair;
    zt::CountLatencyEvents();
    ASSERT_TRUE(pair.Start(o, ToneSource(c.rate, -6.0, bits))) << pair.a.error() << pair.b.error();
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    pair.a.Stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::vector<int32_t> got = pair.b.Received();
    LivelibConfig& rc = pair.b.config();
    EXPECT_EQ(rc.receiveCodec, c.codec);
    EXPECT_EQ(rc.receiveChannels, c.channels);
    EXPECT_EQ(rc.receiveRate, c.rate);
    EXPECT_EQ(rc.receiveBitrate, zt::LinearReceiveBitrate(c));
    const NetStatistics s = pair.b.Statistics();
    EXPECT_EQ(s.lostPackets, 0);
    pair.b.Stop();
    LivelibSetLogSink(nullptr, 0);

    // Find the first received frame in the sent signal and compare what follows.
    const int ch = c.channels;
    const size_t start = zt::FirstSound(got, ch, 1 << 20);
    ASSERT_LT(start + c.rate / 2, got.size() / ch) << "too little audio arrived";
    const int compare = c.rate / 2;
    // The sender's first frame is position 0; the received audio must be the sent
    // signal sample for sample. A latency step of the receiver (traced; a loaded test
    // machine causes them) skips or inserts whole packets: after each step the signal
    // must line up again and stay exact, and there are no more realignments than steps.
    const std::vector<int32_t> ref = ToneFrames(c.rate, -6.0, bits, ch, 0, c.rate * 4);
    const size_t refFrames = ref.size() / ch;
    auto findOffset = [&](size_t at) -> int64_t {
        for (size_t p = 0; p + 4 < refFrames; ++p) {
            bool same = true;
            for (int i = 0; i < 4 * ch && same; ++i) same = ref[p * ch + i] == got[at * ch + i];
            if (same) return static_cast<int64_t>(p);
        }
        return -1;
    };
    int64_t offset = findOffset(start);
    ASSERT_GE(offset, 0) << "received audio is not the sent signal";
    int64_t realignments = 0;
    size_t at = start;
    const size_t end = start + static_cast<size_t>(compare);
    while (at < end) {
        while (
            at < end && static_cast<size_t>(offset) < refFrames &&
            std::equal(ref.begin() + offset * ch, ref.begin() + (offset + 1) * ch, got.begin() + at * ch)) {
            ++at;
            ++offset;
        }
        if (at >= end) break;
        ASSERT_LT(static_cast<size_t>(offset), refFrames) << "more audio than was sent";
        ++realignments;
        ASSERT_LE(realignments, zt::LatencyEvents())
            << "received audio differs from the sent signal at frame " << at - start
            << " with no latency step to explain it";
        // A dummy packet plays as silence or concealment: skip to where the signal resumes.
        int64_t next = -1;
        while (at + 4 < end && (next = findOffset(at)) < 0) ++at;
        if (next < 0) break;
        offset = next;
    }
}

// Every linear format is checked sample by sample on simulated time (SimLinear);
// over real sockets and threads a few formats show the whole path works.
INSTANTIATE_TEST_SUITE_P(Formats, LinearLoopback,
                         testing::Values(LinearCase{CodecL16, 48000, 2}, LinearCase{CodecL16, 44100, 1},
                                         LinearCase{CodecL24, 48000, 2}),
                         zt::LinearCaseName);

}   // namespace

namespace {

struct CodedCase {
    const char* name;
    int codec;
    int rate;
    int channels;
    int bitrate;
    int wantCodec;
    int wantChannels;
    int wantRate;
    int protocol = ProtoRtp;
};

class CodedLoopback : public testing::TestWithParam<CodedCase> {};

TEST_P(CodedLoopback, ToneArrivesWithItsFormat) {
    const CodedCase c = GetParam();
    if (!zt::CoderAvailable(c.codec, c.rate, c.channels)) GTEST_SKIP() << "coder not available in this build";
    EndpointOptions o;
    o.codec = c.codec;
    o.sampleRate = c.rate;
    o.channels = c.channels;
    o.bitrate = c.bitrate;
    o.protocol = c.protocol;
    o.deviceRate = 48000;
    o.outputChannels = c.wantChannels;
    o.jitter = 40;
    o.outputLatencyMs = 50;
    Pair pair;
    ASSERT_TRUE(pair.Start(o, ToneSource(48000, -12.0, 16))) << pair.a.error() << pair.b.error();
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    pair.a.Stop();
    const std::vector<int32_t> got = pair.b.Received();
    LivelibConfig& rc = pair.b.config();
    EXPECT_EQ(rc.receiveCodec, c.wantCodec);
    EXPECT_EQ(rc.receiveChannels, c.wantChannels);
    EXPECT_EQ(rc.receiveRate, c.wantRate);
    EXPECT_EQ(rc.receiveFlags.load() & 1, 1);
    pair.b.Stop();

    const int ch = c.wantChannels;
    const size_t start = zt::FirstSound(got, ch, 1 << 22);
    ASSERT_LT(start + 24000 + 4800, got.size() / ch) << "too little audio arrived";
    const std::vector<float> x = zt::ToFloat(
        std::vector<int32_t>(got.begin() + (start + 4800) * ch, got.begin() + (start + 4800 + 24000) * ch));
    for (int k = 0; k < ch; ++k) {
        // Dual mono and parametric stereo carry what they carry; each channel has its own tone otherwise.
        const int sentChannel = c.channels == 1 ? 0 : k;
        const double f = ChannelFrequency(sentChannel);
        EXPECT_NEAR(zt::DominantFrequency(x.data(), 24000, ch, k, 48000), f, 2.0) << "channel " << k;
        EXPECT_NEAR(zt::GoertzelDbfs(x.data(), 24000, ch, k, 48000, f), -12.0, 1.5) << "channel " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, CodedLoopback,
    testing::Values(CodedCase{"OpusLowDelay", CodecOpusLowDelay, 48000, 1, 64000, CodecOpusAudio, 1, 48000},
                    CodedCase{"OpusVoice", CodecOpusVoice, 48000, 1, 64000, CodecOpusAudio, 1, 48000},
                    CodedCase{"OpusAudioStereo", CodecOpusAudio, 48000, 2, 128000, CodecOpusAudio, 2, 48000},
                    CodedCase{"Mp2Mono", CodecMp2, 48000, 1, 128000, CodecMp2, 1, 48000},
                    CodedCase{"Mp2Stereo", CodecMp2, 48000, 2, 256000, CodecMp2, 2, 48000},
                    CodedCase{"Mp2DualMono", CodecMp2DualMono, 48000, 2, 256000, CodecMp2DualMono, 2, 48000},
                    CodedCase{"AacLc", CodecAacLc, 48000, 2, 128000, CodecAacLc, 2, 48000},
                    CodedCase{"AacHe", CodecAacHe, 48000, 2, 64000, CodecAacHe, 2, 48000},
                    CodedCase{"AacHeV2", CodecAacHeV2, 48000, 2, 48000, CodecAacHeV2, 2, 48000},
                    CodedCase{"AacLd", CodecAacLd, 48000, 2, 128000, CodecAacLd, 2, 48000},
                    CodedCase{"AacEld", CodecAacEld, 48000, 2, 96000, CodecAacEld, 2, 48000},
                    CodedCase{"G711A", CodecG711A, 48000, 1, 64000, CodecG711A, 1, 8000},
                    CodedCase{"G711U", CodecG711U, 48000, 1, 64000, CodecG711U, 1, 8000},
                    CodedCase{"G722", CodecG722, 48000, 1, 64000, CodecG722, 1, 16000},
                    // The own protocol's format: payload type 22, which its control packets share.
                    CodedCase{"XdpcOwnProtocol", CodecXdpc, 48000, 2, 48000, CodecXdpc, 2, 48000, ProtoZenu}),
    [](const testing::TestParamInfo<CodedCase>& info) { return std::string(info.param.name); });

}   // namespace
