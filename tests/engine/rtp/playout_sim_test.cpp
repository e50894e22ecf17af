// The receiver and its playback path on simulated time: the engine's sender
// makes the packets, the test decides when each arrives (losses, reordering,
// duplicates, foreign datagrams), and the output is checked to the sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "codecs/telephone.h"
#include "config/livelib_config.h"
#include "rtp/decoder.h"
#include "linear_case.h"
#include "rtp/receiver.h"
#include "rtp_harness.h"
#include "sim_playout.h"

namespace {

using zt::Datagram;
using zt::SimOptions;
using zt::SimPlayout;
using zt::SimSender;

// A rising ramp on the left, a falling one on the right (others: offset ramps), as
// 16-bit values in the top bits: each frame tells where in the stream it is.
int32_t RampSample(int64_t frame, int channel) {
    const int32_t v = static_cast<int32_t>((frame * 8 + channel * 4096) & 0xFFFF) - 32768;
    return (channel == 1 ? -1 - v : v) * 65536;
}

void RampSource(int32_t* block, int frames, int channels, int64_t position) {
    for (int i = 0; i < frames; ++i)
        for (int k = 0; k < channels; ++k) block[i * channels + k] = RampSample(position + i, k);
}

// Where the output frame `at` lies in the ramp (the ramp repeats every 8192 frames).
int64_t RampOffset(const std::vector<int32_t>& got, int channels, size_t at) {
    const int32_t v = got[at * channels];
    const int64_t phase = ((static_cast<int64_t>(v / 65536) + 32768) / 8) & 0x1FFF;
    return static_cast<int64_t>(at) - phase;
}

bool IsRamp(const std::vector<int32_t>& got, int channels, size_t m, int64_t offset) {
    for (int k = 0; k < channels; ++k)
        if (got[m * channels + k] != RampSample(static_cast<int64_t>(m) - offset, k)) return false;
    return true;
}

size_t FirstSound(const std::vector<int32_t>& got, int channels) {
    for (size_t m = 0; m < got.size() / channels; ++m)
        for (int k = 0; k < channels; ++k)
            if (got[m * channels + k] != 0) return m;
    return got.size() / channels;
}

// Frames from `from` to `to` that are not the ramp at the offset found at `from`,
// and the number of places where the offset changes.
struct RampCheck {
    size_t wrong = 0;
    int jumps = 0;
};
RampCheck CheckRamp(const std::vector<int32_t>& got, int channels, size_t from, size_t to) {
    RampCheck c;
    int64_t offset = RampOffset(got, channels, from);
    for (size_t m = from; m < to; ++m) {
        if (IsRamp(got, channels, m, offset)) continue;
        ++c.wrong;
        const int64_t next = RampOffset(got, channels, m);
        if (next != offset && IsRamp(got, channels, m, next)) {
            ++c.jumps;
            offset = next;
        }
    }
    return c;
}

constexpr int kRate = 48000;

std::vector<Datagram> RampStream(int packets, int codec = CodecL16, int rate = kRate, int channels = 2) {
    SimSender sender(codec, rate, channels);
    EXPECT_TRUE(sender.ok());
    return sender.Send(packets, RampSource);
}

SimOptions Options(int jitter, int rate = kRate, int channels = 2) {
    return zt::SameFormatOptions(jitter, rate, channels);
}

// ---- A clean stream: format, latency and every sample ----

using zt::LinearCase;

class SimLinear : public testing::TestWithParam<LinearCase> {};

TEST_P(SimLinear, ArrivesBitExactAtAFixedLatency) {
    const LinearCase c = GetParam();
    SimSender sender(c.codec, c.rate, c.channels);
    ASSERT_TRUE(sender.ok());
    const int frameSize = sender.frameSize();
    const int packets = c.rate / frameSize;   // about a second
    SimPlayout sim(Options(20, c.rate, c.channels));
    sim.Play(sender.Send(packets, RampSource), 1500);
    const LivelibConfig& rc = sim.config();
    EXPECT_EQ(rc.receiveCodec, c.codec);
    EXPECT_EQ(rc.receiveChannels, c.channels);
    EXPECT_EQ(rc.receiveRate, c.rate);
    EXPECT_EQ(rc.receiveBitrate, zt::LinearReceiveBitrate(c));
    const NetStatistics s = sim.Statistics();
    EXPECT_EQ(s.lostPackets, 0);
    EXPECT_EQ(s.flushes, 0);

    const std::vector<int32_t>& got = sim.output();
    const int ch = c.channels;
    const size_t start = FirstSound(got, ch);
    ASSERT_LT(start, got.size() / ch);
    // Playback starts on a packet boundary (the start-up fill may drop whole packets
    // when its first decode lowers the pool target), then every sample follows.
    const int64_t first = static_cast<int64_t>(start) - RampOffset(got, ch, start);
    EXPECT_EQ(first % frameSize, 0) << "first frame played: " << first;
    const size_t rest = static_cast<size_t>(packets) * frameSize - static_cast<size_t>(first);
    ASSERT_LE(start + rest, got.size() / ch);
    const RampCheck check = CheckRamp(got, ch, start, start + rest);
    EXPECT_EQ(check.wrong, 0u);
    EXPECT_EQ(sim.shortBlocks(), 0);
    EXPECT_TRUE(IsRamp(got, ch, start + rest - 1, RampOffset(got, ch, start)))
        << "the last frame sent was played";
}

// 256-frame packets (5.33 ms) leave at 5, 10, 16, 21 and 26 ms. The third fills the
// pool to its target of 3 and is decoded; the fourth and fifth fill the three decode
// buffers (10 ms of output latency is less than three packets), so the output block
// of 30 ms plays the first frame sent.
TEST(SimLatency, StartsWithTheOutputBlockAfterTheFill) {
    SimPlayout sim(Options(20));
    sim.Play(RampStream(200), 1200);
    const std::vector<int32_t>& got = sim.output();
    const size_t start = FirstSound(got, 2);
    EXPECT_EQ(start, 30u * 48);
    EXPECT_EQ(RampOffset(got, 2, start), static_cast<int64_t>(start)) << "frame 0 first";
    EXPECT_EQ(sim.receiver()->state.poolTarget, 3);
    EXPECT_EQ(sim.receiver()->state.decodeTarget, 3);
    EXPECT_EQ(sim.Statistics().latencyMs, 20);
    EXPECT_EQ(sim.Statistics().bufferMs, 32) << "(3 + 3) packets of 5.33 ms";
    EXPECT_EQ(CheckRamp(got, 2, start, start + 200 * 256).wrong, 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, SimLinear,
                         testing::Values(LinearCase{CodecL16, 48000, 1}, LinearCase{CodecL16, 48000, 2},
                                         LinearCase{CodecL16, 48000, 8}, LinearCase{CodecL16, 44100, 1},
                                         LinearCase{CodecL16, 44100, 2}, LinearCase{CodecL16, 96000, 2},
                                         LinearCase{CodecL24, 48000, 1}, LinearCase{CodecL24, 48000, 2},
                                         LinearCase{CodecL24, 48000, 8}, LinearCase{CodecL24, 44100, 2},
                                         LinearCase{CodecL24, 96000, 1}, LinearCase{CodecL24, 96000, 8}),
                         zt::LinearCaseName);

}   // namespace

namespace {

// ---- Impairments, decided by a seed ----

struct Impaired {
    std::vector<Datagram> datagrams;
    int lost = 0, reordered = 0, duplicated = 0;
};

// Losses (never the first `spare` packets, so the start-up is clean), a packet
// held back behind the next one, or sent twice; then up to jitterMs of extra
// delay per packet, the order kept.
Impaired Impair(const std::vector<Datagram>& in, uint32_t seed, double loss, double reorder, double duplicate,
                int jitterMs = 0, size_t spare = 10) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    Impaired out;

    for (size_t i = 0; i < in.size(); ++i) {
        const bool fair = i >= spare;
        if (fair && uniform(random) < loss) {
            ++out.lost;
            continue;
        }
        if (fair && i + 1 < in.size() && uniform(random) < reorder) {
            // The next packet overtakes this one; both arrive when the later was sent.
            out.datagrams.push_back(Datagram{in[i + 1].atMs, in[i + 1].bytes});
            out.datagrams.push_back(Datagram{in[i + 1].atMs, in[i].bytes});
            ++out.reordered;
            ++i;
            continue;
        }
        out.datagrams.push_back(in[i]);
        if (fair && uniform(random) < duplicate) {
            out.datagrams.push_back(Datagram{in[i].atMs + 1, in[i].bytes});
            ++out.duplicated;
        }
    }
    if (jitterMs > 0) {
        // Up to jitterMs later, order kept.
        std::uniform_int_distribution<int> delay(0, jitterMs);
        int64_t last = 0;
        for (Datagram& d : out.datagrams) {
            d.atMs += delay(random);
            if (d.atMs < last) d.atMs = last;
            last = d.atMs;
        }
    }
    return out;
}

// The engine binding's worker drains the media socket every 10 ms: datagrams reach
// the receiver in bursts at those ticks.
std::vector<Datagram> Polled(std::vector<Datagram> in, int periodMs = 10) {
    for (Datagram& d : in) d.atMs = (d.atMs + periodMs - 1) / periodMs * periodMs;
    return in;
}

struct LossCase {
    const char* name;
    int jitter;   // the receiver's setting
    int arrivalJitterMs;
    bool polled;
    uint32_t seed;
};

class SimLoss : public testing::TestWithParam<LossCase> {};

// Every sequence number that never arrived is one lost packet, whether the pool
// still held packets behind it (a concealed block) or had run dry (a refill).
TEST_P(SimLoss, EveryDroppedPacketIsCountedLost) {
    const LossCase c = GetParam();
    const Impaired stream = Impair(RampStream(375), c.seed, 0.05, 0, 0, c.arrivalJitterMs);
    ASSERT_GT(stream.lost, 10) << "the seed lost too little to test";
    SimPlayout sim(Options(c.jitter));
    sim.Play(c.polled ? Polled(stream.datagrams) : stream.datagrams, 2600);
    const NetStatistics s = sim.Statistics();
    EXPECT_EQ(s.lostPackets, stream.lost);
    EXPECT_EQ(s.sequenceErrors, stream.lost > 0 ? s.sequenceErrors : 0);
    EXPECT_EQ(s.flushedPackets, 0) << "nothing that arrived was thrown away";
}

INSTANTIATE_TEST_SUITE_P(
    Latencies, SimLoss,
    testing::Values(LossCase{"Minimum", 0, 0, false, 7}, LossCase{"MinimumPolled", 0, 0, true, 7},
                    LossCase{"MinimumJitteryPolled", 0, 4, true, 12},
                    LossCase{"FiveMsJittery", 5, 6, false, 8}, LossCase{"Twenty", 20, 0, true, 9},
                    LossCase{"FortyJittery", 40, 10, false, 10}),
    [](const testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

// A loss while the pool is empty: the packets behind it come late, so the decode
// buffers run dry and the receiver fills again from scratch. The missing packets
// are still lost packets, not merely a refill.
struct DryCase {
    const char* name;
    int jitter;
    std::vector<size_t> dropped;
    size_t lateFrom;   // also held back (a loss run ends before it)
    int lateMs;
};

TEST(SimLoss, LossesWhileThePoolRunsDryAreCounted) {
    const DryCase cases[] = {
        {"one lost, the next 30 ms late", 0, {100}, 101, 30},
        {"two lost apart, each with a late burst", 0, {100, 200}, 101, 40},
        {"three in a row, then late", 5, {150, 151, 152}, 153, 50},
    };
    for (const DryCase& c : cases) {
        std::vector<Datagram> stream;
        const std::vector<Datagram> clean = RampStream(375);
        int64_t last = 0;
        for (size_t i = 0; i < clean.size(); ++i) {
            if (std::find(c.dropped.begin(), c.dropped.end(), i) != c.dropped.end()) continue;
            Datagram d = clean[i];
            // After each loss the next packet is held back by lateMs; those behind it queue up (order kept).
            for (size_t lost : c.dropped)
                if (i == lost + 1 || (lost + 1 < c.lateFrom && i == c.lateFrom)) d.atMs += c.lateMs;
            d.atMs = std::max(d.atMs, last);
            last = d.atMs;
            stream.push_back(d);
        }
        SimPlayout sim(Options(c.jitter));
        sim.Play(stream, 2600);
        EXPECT_GT(sim.shortBlocks(), 0) << c.name << ": the output ran dry";
        EXPECT_EQ(sim.Statistics().lostPackets, static_cast<int>(c.dropped.size())) << c.name;
    }
}

// With a pool deep enough to hold the packet behind a loss, each loss is one
// backward block followed by a cross-fade, and nothing else differs.
TEST(SimImpairment, SingleLossesAreConcealedBlockByBlock) {
    const std::vector<Datagram> clean = RampStream(375);
    std::vector<Datagram> stream;
    std::vector<size_t> dropped = {40, 77, 78 + 20, 150, 151 + 40, 260};
    for (size_t i = 0; i < clean.size(); ++i)
        if (std::find(dropped.begin(), dropped.end(), i) == dropped.end()) stream.push_back(clean[i]);
    SimPlayout sim(Options(40));
    sim.Play(stream, 2600);
    EXPECT_EQ(sim.Statistics().lostPackets, static_cast<int>(dropped.size()));
    EXPECT_EQ(sim.shortBlocks(), 0);
    const std::vector<int32_t>& got = sim.output();
    constexpr int ch = 2, block = 256;
    const size_t start = FirstSound(got, ch);
    const int64_t offset = RampOffset(got, ch, start);
    // Packet i plays at output frame offset + i x 256: the lost one is the block
    // before it backwards, the next one fades in from the block before the loss.
    for (size_t i : dropped) {
        const size_t at = static_cast<size_t>(offset) + i * block;
        for (int f = 0; f < block; ++f)
            for (int k = 0; k < ch; ++k) {
                ASSERT_EQ(got[(at + f) * ch + k], got[(at - 1 - f) * ch + k])
                    << "packet " << i << " frame " << f;
                const int64_t fresh = RampSample(static_cast<int64_t>(at + block + f) - offset, k);
                const int64_t last = RampSample(static_cast<int64_t>(at - block + f) - offset, k);
                ASSERT_EQ(got[(at + block + f) * ch + k],
                          static_cast<int32_t>((f * fresh + (block - f) * last) / block))
                    << "packet " << i + 1 << " frame " << f;
            }
    }
    size_t wrong = 0;
    for (size_t m = start; m < static_cast<size_t>(offset) + clean.size() * block; ++m) {
        const size_t packet = (m - static_cast<size_t>(offset)) / block;
        const bool touched = std::find(dropped.begin(), dropped.end(), packet) != dropped.end() ||
                             std::find(dropped.begin(), dropped.end(), packet - 1) != dropped.end();
        if (!touched && !IsRamp(got, ch, m, offset)) ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
}

TEST(SimImpairment, TwoDeepReorderingLosesNothing) {
    const Impaired stream = Impair(RampStream(375), 11, 0, 0.2, 0);
    ASSERT_GT(stream.reordered, 20);
    SimPlayout sim(Options(40));
    sim.Play(stream.datagrams, 2600);
    const NetStatistics s = sim.Statistics();
    EXPECT_EQ(s.lostPackets, 0);
    EXPECT_EQ(sim.receiver()->stats.latePackets, 0);
    const std::vector<int32_t>& got = sim.output();
    const size_t start = FirstSound(got, 2);
    const RampCheck check = CheckRamp(got, 2, start, start + 375 * 256);
    EXPECT_EQ(check.wrong, 0u) << "reordered packets play in sequence, bit-exact";
}

TEST(SimImpairment, DuplicatesAreDroppedCountedAndInaudible) {
    const Impaired stream = Impair(RampStream(375), 5, 0, 0, 0.1);
    ASSERT_GT(stream.duplicated, 10);
    SimPlayout sim(Options(40));
    sim.Play(stream.datagrams, 2600);
    EXPECT_EQ(sim.receiver()->stats.dupTotal, stream.duplicated);
    EXPECT_EQ(sim.Statistics().lostPackets, 0);
    const std::vector<int32_t>& got = sim.output();
    const size_t start = FirstSound(got, 2);
    EXPECT_EQ(CheckRamp(got, 2, start, start + 375 * 256).wrong, 0u);
}

}   // namespace

namespace {

// ---- What the receiver must not let decide the stream's format ----

std::vector<uint8_t> RtpPacket(int pt, int seq, uint32_t ssrc, int payloadBytes, uint8_t fill) {
    std::vector<uint8_t> p(12, 0);
    p[0] = 0x80;
    p[1] = static_cast<uint8_t>(pt);
    p[2] = static_cast<uint8_t>(seq >> 8);
    p[3] = static_cast<uint8_t>(seq);
    for (int i = 0; i < 4; ++i) p[8 + i] = static_cast<uint8_t>(ssrc >> (24 - 8 * i));
    p.insert(p.end(), payloadBytes, fill);
    return p;
}

struct FirstPacketCase {
    const char* name;
    std::function<void(std::vector<Datagram>&)> spoil;
    int64_t firstFramePlayed;   // of the clean stream
    int rejects;   // packets refused at detection
};

TEST(SimFormat, OneOddPacketAtDetectionDoesNotDecideTheFormat) {
    const FirstPacketCase cases[] = {
        // Sequence 65500 plays before the stream's 0: it is the packet detection looks at.
        {"a stray G.722 packet first",
         [](std::vector<Datagram>& s) {
             s.insert(s.begin(), Datagram{1, RtpPacket(9, 65500, 0x0BADF00D, 160, 0x55)});
         },
         0, 1},
        {"a stray packet of another stream's format",
         [](std::vector<Datagram>& s) {
             s.insert(s.begin(), Datagram{1, RtpPacket(22, 65500, 0x0BADF00D, 97, 0xDF)});
         },
         0, 1},
        {"a stray G.722 packet of the same sender",
         [](std::vector<Datagram>& s) {
             std::vector<uint8_t> p = RtpPacket(9, 65535, 0, 160, 0x55);
             std::copy(s[0].bytes.begin() + 8, s[0].bytes.begin() + 12, p.begin() + 8);
             s.insert(s.begin(), Datagram{1, p});
         },
         0, 1},
        {"format byte says 8 channels", [](std::vector<Datagram>& s) { s[0].bytes[12] ^= 0x06; }, 256, 1},
        {"format byte says 96 kHz", [](std::vector<Datagram>& s) { s[0].bytes[12] ^= 0x10; }, 256, 1},
        {"format byte says L24", [](std::vector<Datagram>& s) { s[0].bytes[12] ^= 0x40; }, 256, 1},
    };
    for (const FirstPacketCase& c : cases) {
        std::vector<Datagram> stream = RampStream(200);
        ASSERT_EQ(stream[0].bytes[12], 0xC9) << "L16, 48 kHz, stereo";
        c.spoil(stream);
        SimPlayout sim(Options(20));
        sim.Play(stream, 1500);
        const LivelibConfig& rc = sim.config();
        EXPECT_EQ(rc.receiveCodec, CodecL16) << c.name;
        EXPECT_EQ(rc.receiveChannels, 2) << c.name;
        EXPECT_EQ(rc.receiveRate, 48000) << c.name;
        EXPECT_EQ(rc.receiveBitrate, 1536000) << c.name;
        EXPECT_EQ(sim.receiver()->stats.formatRejects, c.rejects) << c.name;
        EXPECT_EQ(sim.Statistics().lostPackets, 0) << c.name;
        const std::vector<int32_t>& got = sim.output();
        const size_t start = FirstSound(got, 2);
        ASSERT_LT(start, got.size() / 2) << c.name;
        EXPECT_EQ(static_cast<int64_t>(start) - RampOffset(got, 2, start), c.firstFramePlayed) << c.name;
        const size_t rest = 200 * 256 - static_cast<size_t>(c.firstFramePlayed);
        EXPECT_EQ(CheckRamp(got, 2, start, start + rest).wrong, 0u) << c.name;
        EXPECT_EQ(sim.shortBlocks(), 0) << c.name;
    }
}

// The engine's own Opus stream (type 21: a bit-rate byte, then the Opus packet): a
// packet whose bit-rate byte and TOC say another format (a flipped header or
// payload byte) is outvoted by the packets around it, wherever detection meets it.
TEST(SimFormat, AnOpusPacketThatSaysAnotherFormatDoesNotSetTheStreamUp) {
    for (const size_t spoiled : {size_t{0}, size_t{1}, size_t{2}}) {
        SCOPED_TRACE(testing::Message() << "packet " << spoiled);
        SimSender sender(CodecOpusAudio, kRate, 2, 64000);
        ASSERT_TRUE(sender.ok());
        std::vector<Datagram> stream = sender.Send(100, RampSource);
        ASSERT_GT(stream.size(), spoiled);
        std::vector<uint8_t>& b = stream[spoiled].bytes;
        ASSERT_EQ(b[1] & 0x7F, 21);
        size_t at = 12 + 4 * static_cast<size_t>(b[0] & 0x0F);
        if (b[0] & 0x10) at += 4 + 4 * static_cast<size_t>((b[at + 2] << 8) | b[at + 3]);
        ASSERT_LT(at + 1, b.size());
        ASSERT_EQ(b[at], 16) << "64 kb/s";
        ASSERT_TRUE(b[at + 1] & 0x04) << "stereo";
        b[at] = 102;
        b[at + 1] &= ~0x04;
        SimPlayout sim(Options(20));
        sim.Play(stream, 2500);
        const LivelibConfig& rc = sim.config();
        EXPECT_EQ(rc.receiveCodec, CodecOpusAudio);
        EXPECT_EQ(rc.receiveChannels, 2);
        EXPECT_EQ(rc.receiveBitrate, 64000);
        EXPECT_GE(sim.receiver()->stats.formatRejects, 1) << "the odd packet is refused";
    }
}

// ---- Datagrams on the media port that are not media ----

std::vector<uint8_t> StunBindingRequest(uint8_t id) {
    // RFC 5389 section 6: type, length 0, magic cookie, 96-bit transaction id.
    std::vector<uint8_t> p = {0x00, 0x01, 0x00, 0x00, 0x21, 0x12, 0xA4, 0x42};
    for (int i = 0; i < 12; ++i) p.push_back(static_cast<uint8_t>(id + i));
    return p;
}

std::vector<uint8_t> Rtcp(int type) {
    // A header and one report block's worth of bytes, as rtcp-mux peers send them.
    std::vector<uint8_t> p = {0x81, static_cast<uint8_t>(type), 0x00, 0x07, 0x01, 0x02, 0x03, 0x04};
    p.resize(32, 0x33);
    return p;
}

struct ForeignCase {
    const char* name;
    int every;   // one foreign datagram after every `every` packets
    std::function<std::vector<uint8_t>(int)> make;
    int stun, rtcp;
};

TEST(SimForeign, StunAndRtcpOnTheMediaPortAreIgnoredAndCounted) {
    const ForeignCase cases[] = {
        {"STUN keep-alive once a second", 188,
         [](int n) { return StunBindingRequest(static_cast<uint8_t>(n)); }, 1, 0},
        {"STUN after every fourth packet", 4,
         [](int n) { return StunBindingRequest(static_cast<uint8_t>(n)); }, 1, 0},
        {"RTCP sender reports", 4, [](int) { return Rtcp(200); }, 0, 1},
        {"every RTCP type", 2, [](int n) { return Rtcp(200 + n % 5); }, 0, 1},
    };
    for (const ForeignCase& c : cases) {
        const std::vector<Datagram> clean = RampStream(375);
        std::vector<Datagram> stream;
        int foreign = 0;
        for (size_t i = 0; i < clean.size(); ++i) {
            stream.push_back(clean[i]);
            if (i % c.every == static_cast<size_t>(c.every - 1))
                stream.push_back(Datagram{clean[i].atMs, c.make(foreign++)});
        }
        SimPlayout sim(Options(20));
        sim.Play(stream, 2600);
        const NetStatistics s = sim.Statistics();
        EXPECT_EQ(s.stunIgnored, c.stun * foreign) << c.name;
        EXPECT_EQ(s.rtcpIgnored, c.rtcp * foreign) << c.name;
        EXPECT_EQ(s.flushes, 0) << c.name;
        EXPECT_EQ(s.lostPackets, 0) << c.name;
        EXPECT_EQ(sim.shortBlocks(), 0) << c.name;
        const std::vector<int32_t>& got = sim.output();
        const size_t start = FirstSound(got, 2);
        EXPECT_EQ(RampOffset(got, 2, start), static_cast<int64_t>(start)) << c.name;
        EXPECT_EQ(CheckRamp(got, 2, start, start + 375 * 256).wrong, 0u) << c.name << ": not a sample lost";
    }
}

}   // namespace

namespace {

// ---- Targets and the format-known flag ----

struct TargetCase {
    const char* name;
    int codec;
    int framesPerPacket;
    int outputLatencyMs;
    int wantDecodeTarget;
};

// Decode buffers kept filled: the output latency in packets, 3 to 16, and at
// least four for XDPC sending more than two codec frames per packet.
TEST(SimTargets, DecodeTargetFollowsThePacketSize) {
    const TargetCase cases[] = {
        {"XDPC, 512-frame packets", CodecXdpc, 0, 80, 7},   // 48000 x 80 / 512000
        {"XDPC, 512-frame packets, short output", CodecXdpc, 0, 10, 3},
        {"XDPC, 2 frames: 192-frame packets", CodecXdpc, 2, 80, 16},
        {"XDPC, 2 frames, short output", CodecXdpc, 2, 5, 3},
        {"XDPC, 3 frames: 96-frame packets", CodecXdpc, 3, 80, 16},
        {"XDPC, 3 frames, short output", CodecXdpc, 3, 5, 4},   // 2.5 packets
        {"XDPC, 4 frames: 64-frame packets, short output", CodecXdpc, 4, 3, 4},
        {"L16 with 3 frames configured", CodecL16, 3, 80, 15},   // 256-frame packets, not XDPC
        {"L16 with 3 frames configured, short output", CodecL16, 3, 10, 3},
    };
    for (const TargetCase& c : cases) {
        SimSender sender(c.codec, kRate, 2, 0, c.framesPerPacket);
        ASSERT_TRUE(sender.ok()) << c.name;
        SimOptions o = Options(20);
        o.outputLatencyMs = c.outputLatencyMs;
        o.codec = c.codec;
        o.framesPerPacket = c.framesPerPacket;
        SimPlayout sim(o);
        const int packets = kRate / 2 / sender.frameSize();   // half a second
        sim.Play(sender.Send(packets, RampSource), 700);
        EXPECT_EQ(sim.config().receiveCodec, c.codec) << c.name;
        EXPECT_EQ(sim.receiver()->state.decodeTarget, c.wantDecodeTarget) << c.name;
    }
}

struct FlagCase {
    const char* name;
    int codec;
    int bitrate;
    bool afterASecondsFrames;   // else from the first decoded packet
};

// The binding takes the receive format at the rising edge of the flag: AAC outside
// the SIP family tells its real format only once it has decoded for a while.
TEST(SimTargets, FormatKnownFlagRisesAfterEnoughFrames) {
    const FlagCase cases[] = {
        {"L16", CodecL16, 0, false},
        {"AAC-LC over RTP", CodecAacLc, 128000, true},
        {"HE-AAC over RTP", CodecAacHe, 64000, true},
    };
    for (const FlagCase& c : cases) {
        if (!zt::CoderAvailable(c.codec)) {
            std::printf("%s: coder not available in this build\n", c.name);
            continue;
        }
        SimSender sender(c.codec, kRate, 2, c.bitrate);
        ASSERT_TRUE(sender.ok()) << c.name;
        const std::vector<Datagram> stream = sender.Send(2 * kRate / sender.frameSize(), RampSource);
        LivelibConfig config;
        config.protocol = ProtoRtp;
        config.outputRate = kRate;
        config.outputChannels = 2;
        RtpReceiver* r = ReceiverCreate(&config);
        ASSERT_NE(r, nullptr);
        r->state.startupFill = false;
        std::vector<int32_t> out(kDecodeBufferSamples);
        int risenAt = -1, framesWhenRisen = -1, ppsWhenRisen = -1;
        for (size_t i = 0; i < stream.size() && risenAt < 0; ++i) {
            RcvUDP(r, stream[i].bytes.data(), static_cast<int>(stream[i].bytes.size()));
            DecodeNext(r, out.data(), kDecodeBufferSamples);
            if (config.receiveFlags.load() & kReceiveFormatKnown) {
                risenAt = static_cast<int>(i);
                framesWhenRisen = r->state.aacFrames;
                ppsWhenRisen = r->state.packetsPerSecond;
            }
        }
        ReceiverDestroy(r);
        ASSERT_GE(risenAt, 0) << c.name << ": never known";
        if (c.afterASecondsFrames) {
            EXPECT_EQ(framesWhenRisen, ppsWhenRisen + 1)
                << c.name << ": at the first packet beyond a second's count";
        } else {
            EXPECT_EQ(risenAt, 0) << c.name;
        }
    }
}

}   // namespace

namespace {

// ---- Packets of varying duration in one stream ----

// Mu-law packets cut as ffmpeg cuts 1024-sample input frames into 160-byte
// packets: six of 20 ms, then one of 8 ms. Each packet arrives the moment its
// last sample exists, so the pool only ever holds what has been sent.
std::vector<Datagram> VaryingPcmuStream(int seconds, const std::function<uint8_t(int64_t)>& code,
                                        int inputFrame = 1024) {
    std::vector<Datagram> stream;
    int64_t sample = 0;
    int seq = 100;
    const int64_t total = static_cast<int64_t>(seconds) * 8000;
    while (sample < total) {
        const int64_t inFrame = sample % inputFrame;
        const int size = inputFrame - inFrame < 160 ? static_cast<int>(inputFrame - inFrame) : 160;
        std::vector<uint8_t> p(12, 0);
        p[0] = 0x80;
        p[2] = static_cast<uint8_t>(seq >> 8);
        p[3] = static_cast<uint8_t>(seq);
        const uint32_t ts = static_cast<uint32_t>(sample) + 0x1000;
        for (int i = 0; i < 4; ++i) p[4 + i] = static_cast<uint8_t>(ts >> (24 - 8 * i));
        p[8] = 0x12;
        p[11] = 0x34;
        for (int i = 0; i < size; ++i) p.push_back(code(sample + i));
        sample += size;
        seq = (seq + 1) & 0xFFFF;
        stream.push_back(Datagram{sample / 8, p});
    }
    return stream;
}

SimOptions PcmuOptions(int jitter, int outputRate) {
    SimOptions o;
    o.jitter = jitter;
    o.outputRate = outputRate;
    o.codec = CodecG711U;
    o.channels = 1;
    o.sampleRate = 8000;
    return o;
}

void ExpectCleanPlayout(SimPlayout& sim, int jitter) {
    const NetStatistics s = sim.Statistics();
    EXPECT_EQ(sim.config().receiveCodec, CodecG711U) << jitter;
    EXPECT_EQ(s.lostPackets, 0) << jitter;
    EXPECT_EQ(sim.receiver()->stats.latePackets, 0) << jitter;
    EXPECT_EQ(sim.receiver()->stats.flushes, 0) << jitter;
    EXPECT_EQ(sim.shortBlocks(), 0) << jitter << " ms: a gap in the output";
}

// At 8 kHz out every output frame is one stream sample: each must be the next.
TEST(SimVaryingPackets, EverySamplePlaysOnceInOrder) {
    // 127 positive mu-law codes: distinct values, so each frame tells its place.
    auto code = [](int64_t n) { return static_cast<uint8_t>(0x80 + n % 127); };
    for (int jitter : {20, 60}) {
        SimPlayout sim(PcmuOptions(jitter, 8000));
        const std::vector<Datagram> stream = VaryingPcmuStream(3, code);
        sim.Play(stream, stream.back().atMs + 300);
        ExpectCleanPlayout(sim, jitter);
        const std::vector<int32_t>& got = sim.output();
        const size_t start = zt::FirstSound(got, 2, 1);
        ASSERT_GT(got.size() / 2, start + 2 * 8000u) << jitter;
        // The start-up may skip packets to reach its target: take the place of the
        // first sample heard, then every following frame must be the next sample.
        int64_t first = -1;
        for (int64_t n = 0; n < 127 && first < 0; ++n)
            if (G711ExpandSample(1, code(n)) * 65536 == got[start * 2]) first = n;
        ASSERT_GE(first, 0) << jitter << " ms: the first frame is no stream sample";
        size_t wrong = 0;
        for (size_t m = start; m < start + 2 * 8000u; ++m) {
            const int32_t want = G711ExpandSample(1, code(first + static_cast<int64_t>(m - start))) * 65536;
            if (got[m * 2] != want && ++wrong <= 5)
                ADD_FAILURE() << jitter << " ms: frame " << m - start << ": " << got[m * 2] << " not "
                              << want;
        }
        EXPECT_EQ(wrong, 0u) << jitter;
    }
}

// Arrival as a network gives it: each packet some 0-10 ms after its last sample,
// or held and let through in bursts of two or three, the order kept.
std::vector<Datagram> Arrivals(std::vector<Datagram> stream, uint32_t seed, int jitterMs, int burst) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, jitterMs);
    std::uniform_int_distribution<int> burstSize(2, burst < 2 ? 2 : burst);
    int64_t last = 0;
    for (size_t i = 0; i < stream.size();) {
        const size_t n = burst >= 2 ? static_cast<size_t>(burstSize(random)) : 1;
        const size_t end = std::min(stream.size(), i + n);
        // A burst leaves with its last packet.
        int64_t at = stream[end - 1].atMs + (jitterMs > 0 ? delay(random) : 0);
        at = std::max(at, last);
        for (; i < end; ++i) stream[i].atMs = at;
        last = at;
    }
    return stream;
}

// Packets of two sizes arriving late or in bursts, within the latency the receiver
// was given: no gap, nothing lost, at 8 kHz out every sample once and in order.
// (Below the burst's span, with 0 or 5 ms, the output runs dry for 2-5 ms at some
// bursts, as it does for a stream of equal packets: that is the setting, not the
// packet sizes.)
TEST(SimVaryingPackets, NetworkArrivalPatterns) {
    auto code = [](int64_t n) { return static_cast<uint8_t>(0x80 + n % 127); };
    const struct {
        const char* name;
        int jitterMs, burst;
    } patterns[] = {{"0-10 ms late", 10, 0},
                    {"bursts of 2-3", 0, 3},
                    {"bursts of 2", 0, 2},
                    {"bursts and 0-10 ms late", 10, 3}};
    for (const auto& p : patterns)
        for (int jitter : {20, 60})
            for (int outputRate : {8000, 48000})
                for (uint32_t seed = 1; seed <= 2; ++seed) {
                    SCOPED_TRACE(testing::Message() << p.name << ", " << jitter << " ms, " << outputRate
                                                    << " Hz out, seed " << seed);
                    SimPlayout sim(PcmuOptions(jitter, outputRate));
                    const std::vector<Datagram> stream =
                        Arrivals(VaryingPcmuStream(3, code), seed, p.jitterMs, p.burst);
                    sim.Play(stream, stream.back().atMs + 300);
                    ExpectCleanPlayout(sim, jitter);
                    if (outputRate != 8000) continue;
                    const std::vector<int32_t>& got = sim.output();
                    const size_t start = zt::FirstSound(got, 2, 1);
                    ASSERT_GT(got.size() / 2, start + 2 * 8000u);
                    int64_t first = -1;
                    for (int64_t n = 0; n < 127 && first < 0; ++n)
                        if (G711ExpandSample(1, code(n)) * 65536 == got[start * 2]) first = n;
                    ASSERT_GE(first, 0) << "the first frame is no stream sample";
                    size_t wrong = 0;
                    for (size_t m = start; m < start + 2 * 8000u; ++m)
                        wrong += got[m * 2] !=
                                 G711ExpandSample(1, code(first + static_cast<int64_t>(m - start))) * 65536;
                    EXPECT_EQ(wrong, 0u);
                }
}

TEST(SimVaryingPackets, ConvertedToFortyEightKilohertzWithoutPhaseJumps) {
    // 440 Hz: no packet is a whole number of periods, so a skipped or repeated
    // packet shifts the phase.
    auto code = [](int64_t n) {
        const double v = 8192.0 * std::sin(2 * M_PI * 440.0 * static_cast<double>(n) / 8000.0);
        return G711CompressSample(1, static_cast<int32_t>(std::lround(v)));
    };
    for (int jitter : {20, 60}) {
        SimPlayout sim(PcmuOptions(jitter, 48000));
        const std::vector<Datagram> stream = VaryingPcmuStream(3, code);
        sim.Play(stream, stream.back().atMs + 300);
        ExpectCleanPlayout(sim, jitter);
        const std::vector<int32_t>& got = sim.output();
        const size_t start = zt::FirstSound(got, 2, 1 << 22);
        ASSERT_GT(got.size() / 2, start + 2 * 48000u) << jitter;
        // A rising zero crossing every 48000 / 440 = 109.1 frames.
        int jumps = 0;
        size_t previous = 0;
        for (size_t m = start + 480; m + 1 < start + 2 * 48000u; ++m) {
            if (!(got[m * 2] < 0 && got[(m + 1) * 2] >= 0)) continue;
            if (previous != 0 && (m - previous < 108 || m - previous > 110) && ++jumps <= 5)
                ADD_FAILURE() << jitter << " ms: phase jump at frame " << m - start << ": " << m - previous;
            previous = m;
        }
        EXPECT_EQ(jumps, 0) << jitter;
    }
}

}   // namespace

namespace {

// ---- An outage of the network ----

// The longest run of silent frames after the first sound.
size_t LongestSilence(const std::vector<int32_t>& got, int channels, size_t from) {
    size_t longest = 0, run = 0;
    for (size_t m = from; m < got.size() / channels; ++m) {
        bool silent = true;
        for (int k = 0; k < channels; ++k) silent = silent && got[m * channels + k] == 0;
        run = silent ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST(SimOutage, TwoSecondOutageResynchronisesAndAudioResumes) {
    std::vector<Datagram> stream = RampStream(900);
    stream.erase(stream.begin() + 150, stream.begin() + 525);   // 2 s of 5.33 ms packets
    SimPlayout sim(Options(20));
    sim.Play(stream, stream.back().atMs + 5);
    EXPECT_EQ(ConfigReceiveState(&sim.config()), 0) << "receiving normally again";
    EXPECT_GT(sim.receiver()->stats.flushes + sim.receiver()->stats.lostPackets, 0)
        << "the outage was noticed";
    const std::vector<int32_t>& got = sim.output();
    const size_t frames = got.size() / 2;
    ASSERT_GT(frames, static_cast<size_t>(2 * kRate));
    // The last second is the ramp again, without a gap or a jump.
    const size_t from = frames - kRate;
    const RampCheck after = CheckRamp(got, 2, from, frames);
    EXPECT_EQ(after.wrong, 0u) << "audio resumed cleanly after the outage";
    // During the outage there was silence, not a stuck buffer.
    const size_t silence = LongestSilence(got, 2, FirstSound(got, 2));
    EXPECT_GT(silence, 1700u * 48) << silence / 48 << " ms";
    EXPECT_LT(silence, 2600u * 48) << silence / 48 << " ms";
}

}   // namespace
