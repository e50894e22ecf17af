// The engine's receive path as the audio device drives it, on the test clock:
// the engine's sender makes the packets, the test decides when each arrives,
// and the device pulls its blocks from the engine on a fixed grid. Every output
// frame of a counting ramp tells how late it is, so gaps and latency steps show
// to the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "config/livelib_config.h"
#include "livelib.h"
#include "mixer/engine.h"
#include "rtp/receiver.h"
#include "sim_playout.h"
#include "test_clock.h"

namespace {

using zt::Datagram;

constexpr int kRate = 48000;

// Left: the frame's position modulo 65536 as a 16-bit value; right: its negative.
// The ramp steps by one a frame, so a played frame tells its position exactly.
int32_t CountSample(int64_t frame, int channel) {
    const int32_t v = static_cast<int32_t>(frame & 0xFFFF) - 32768;
    return (channel == 1 ? -1 - v : v) * 65536;
}

void CountSource(int32_t* block, int frames, int channels, int64_t position) {
    for (int i = 0; i < frames; ++i)
        for (int k = 0; k < channels; ++k) block[i * channels + k] = CountSample(position + i, k);
}

// A 2 ms burst of 3 kHz at -6 dBFS every 250 ms, silence between.
constexpr int64_t kClickEvery = kRate / 4;
void ClickSource(int32_t* block, int frames, int channels, int64_t position) {
    for (int i = 0; i < frames; ++i) {
        const int64_t phase = (position + i) % kClickEvery;
        const double v = phase < kRate / 500 ? 0.5 * std::sin(2 * M_PI * 3000.0 * phase / kRate) : 0.0;
        for (int k = 0; k < channels; ++k) block[i * channels + k] = static_cast<int32_t>(v * 2147483647.0);
    }
}

struct CallSetup {
    int codec = CodecL16;
    int channels = 2;
    int jitter = 40;   // the engine tool's default receive buffer
    int outputLatencyMs = 20;
    int outputFrames = 240;   // device block
    int captureFrames = 240;   // the sender's frames leave at the capture block that completes them
    int seconds = 30;
    int ptimeMs = 0;   // Opus packet time
    bool clicks = false;   // clicks instead of the counting ramp, for lossy codecs
    std::function<bool(int64_t ms)> deviceHeld;   // the device thread is late (it catches up after)
};

// One value per output frame: its lateness in frames behind the sender's capture
// of it, or -1 where the output was silent.
struct CallResult {
    std::vector<int32_t> lateness;
    std::vector<float> played;   // the first channel
    NetStatistics stats{};
};

// Arrival in ms for packet i sent at `sentMs`, or -1 when the network drops it.
using Network = std::function<int64_t(size_t i, int64_t sentMs)>;

CallResult RunCall(const CallSetup& s, const Network& network) {
    CallResult result;
    LivelibEngine* engine = nullptr;
    EXPECT_TRUE(LivelibStart(&engine));
    LivelibConfig config;
    config.protocol = ProtoRtp;
    config.codec = s.codec;
    config.channels = s.channels;
    config.sampleRate = kRate;
    config.inputRate = config.outputRate = kRate;
    config.inputChannels = config.outputChannels = s.channels;
    config.outputLatencyMs = s.outputLatencyMs;
    config.jitter = s.jitter;
    EXPECT_EQ(LivelibConfigure(&engine, &config), 0);
    zt::TestClock clock;
    ReceiverSetTimeSource(engine->receiver, TimeSource{&zt::TestClock::Read, &clock});

    zt::SimSender sender(s.codec, kRate, s.channels, 128000, 0, s.ptimeMs);
    EXPECT_TRUE(sender.ok());
    std::vector<Datagram> sent =
        sender.Send(s.seconds * kRate / sender.frameSize(), s.clicks ? ClickSource : CountSource);
    std::vector<Datagram> arriving;
    for (size_t i = 0; i < sent.size(); ++i) {
        Datagram d = std::move(sent[i]);
        const int64_t frame = (d.atMs * kRate / 1000 + s.captureFrames - 1) / s.captureFrames;
        d.atMs = frame * s.captureFrames * 1000 / kRate;
        const int64_t at = network(i, d.atMs);
        if (at < 0) continue;
        d.atMs = at;
        arriving.push_back(std::move(d));
    }
    std::stable_sort(arriving.begin(), arriving.end(),
                     [](const Datagram& a, const Datagram& b) { return a.atMs < b.atMs; });

    const int ch = s.channels;
    std::vector<int32_t> out(static_cast<size_t>(s.outputFrames) * ch);
    const int64_t start = clock.Now();
    int64_t outputDue = 0;   // frames
    size_t next = 0;
    for (int64_t ms = 0; ms < static_cast<int64_t>(s.seconds) * 1000; ++ms) {
        clock.Set(start + ms);
        for (; next < arriving.size() && arriving[next].atMs <= ms; ++next)
            LivelibReceiveDatagram(&engine, arriving[next].bytes.data(),
                                   static_cast<int>(arriving[next].bytes.size()));
        if (s.deviceHeld && s.deviceHeld(ms)) continue;
        for (const int64_t now = ms * kRate / 1000; outputDue <= now; outputDue += s.outputFrames) {
            std::fill(out.begin(), out.end(), 0);
            const int32_t* played = LivelibAudioOutput(&engine, out.data(), s.outputFrames);
            for (int f = 0; f < s.outputFrames; ++f) {
                const int32_t v = played[static_cast<size_t>(f) * ch];
                result.played.push_back(static_cast<float>(v / 2147483648.0));
                const int64_t at = outputDue + f;
                if (v == 0) {
                    result.lateness.push_back(-1);
                    continue;
                }
                const int64_t position = static_cast<int64_t>(v / 65536 + 32768);
                result.lateness.push_back(static_cast<int32_t>((at - position) & 0xFFFF));
            }
        }
    }
    PeerReport peer{};
    LivelibGetStatistics(&engine, &peer, &result.stats);
    LivelibEnd(&engine);
    return result;
}

struct Silence {
    size_t from, frames;
    bool silent;
};

// Silent runs of at least minMs between `from` and `to` (frames).
std::vector<Silence> Silences(const std::vector<int32_t>& late, size_t from, size_t to, double minMs) {
    std::vector<Silence> runs;
    size_t i = from;
    while (i < to) {
        if (late[i] >= 0) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < to && late[j] < 0) ++j;
        if (1000.0 * static_cast<double>(j - i) / kRate >= minMs) runs.push_back(Silence{i, j - i, true});
        i = j;
    }
    return runs;
}

size_t stallsFrame(const std::vector<std::pair<int64_t, int64_t>>& stalls) {
    return static_cast<size_t>(stalls.front().first) * kRate / 1000;
}

size_t FirstSounding(const std::vector<int32_t>& late) {
    for (size_t i = 0; i < late.size(); ++i)
        if (late[i] >= 0) return i;
    return late.size();
}

// Lowest and highest lateness in ms over output frames [from, to).
std::pair<double, double> LatenessRange(const std::vector<int32_t>& late, size_t from, size_t to) {
    int lo = 1 << 30, hi = -1;
    for (size_t i = from; i < std::min(to, late.size()); ++i)
        if (late[i] >= 0) {
            lo = std::min(lo, late[i]);
            hi = std::max(hi, late[i]);
        }
    if (hi < 0) return {-1.0, -1.0};
    return {lo * 1000.0 / kRate, hi * 1000.0 / kRate};
}

struct StallCase {
    const char* name;
    int outputLatencyMs;
    int outputFrames;
    int stallMs;   // the sender holds its packets this long, then they come at once
};

class SteadyPlayoutStall : public testing::TestWithParam<StallCase> {};

// A sender stalled on a busy machine: its packets are late and come in one burst.
// The output may fall silent only for as long as the stall outlasts the buffer
// (plus a packet and the device's block grid), and plays the burst as it comes.
TEST_P(SteadyPlayoutStall, LateBurstPlaysWithoutAFurtherFill) {
    const StallCase c = GetParam();
    CallSetup s;
    s.outputLatencyMs = c.outputLatencyMs;
    s.outputFrames = c.outputFrames;
    s.seconds = 4;
    constexpr int64_t kStallAt = 1000;
    const CallResult r = RunCall(s, [&](size_t, int64_t sent) {
        return sent >= kStallAt && sent < kStallAt + c.stallMs ? kStallAt + c.stallMs : sent;
    });
    const size_t stallFrame = static_cast<size_t>(kStallAt) * kRate / 1000;
    const double before = LatenessRange(r.lateness, FirstSounding(r.lateness), stallFrame).second;
    ASSERT_GT(before, 0.0);
    const double blockMs = 1000.0 * c.outputFrames / kRate;
    const double packetMs = 4.0;   // L16 stereo at 48 kHz: 192 frames a packet
    const double allowed = std::max(0.0, c.stallMs - before) + packetMs + 2 * blockMs;
    for (const Silence& g : Silences(r.lateness, FirstSounding(r.lateness), r.lateness.size(), 1.0))
        EXPECT_LE(g.frames * 1000.0 / kRate, allowed) << "silent from " << g.from * 1000.0 / kRate
                                                      << " ms; latency before the stall " << before << " ms";
    EXPECT_EQ(r.stats.lostPackets, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Stalls, SteadyPlayoutStall,
    testing::Values(StallCase{"Stall60Blocks5", 20, 240, 60}, StallCase{"Stall120Blocks5", 20, 240, 120},
                    StallCase{"Stall80Blocks10", 20, 480, 80}, StallCase{"Stall70Latency10", 10, 240, 70}),
    [](const testing::TestParamInfo<StallCase>& info) { return std::string(info.param.name); });

// Latency in ms of every click: its first sample above -26 dBFS in the 400 ms after it was sent.
std::vector<std::pair<size_t, double>> ClickLateness(const std::vector<float>& x) {
    std::vector<std::pair<size_t, double>> at;
    for (size_t c = 0; c + kRate / 2 < x.size(); c += kClickEvery)
        for (size_t f = c; f < c + kRate * 4 / 10; ++f)
            if (std::fabs(x[f]) > 0.05f) {
                at.emplace_back(c, 1000.0 * static_cast<double>(f - c) / kRate);
                break;
            }
    return at;
}

// The lowest latency in ms over output frames [from, to): of the ramp, or of the clicks sent then.
double LowestLatency(const CallResult& r, bool clicks, size_t from, size_t to) {
    if (!clicks) return LatenessRange(r.lateness, from, to).first;
    double low = -1;
    for (const auto& c : ClickLateness(r.played))
        if (c.first >= from && c.first < to && (low < 0 || c.second < low)) low = c.second;
    return low;
}

struct LongCallCase {
    const char* name;
    int codec;
    int channels;
    int ptimeMs;
    bool clicks;
    double packetMs;
};

class SteadyPlayoutLongCall : public testing::TestWithParam<LongCallCase> {};

// A long call on a busy machine: the sender stalls for 20-120 ms every 2-5 s and its
// packets carry a few ms of jitter besides. Each stall may raise the latency for
// a while, but the latency control must bring it back: the low point of every
// 10 s stays within the control's tolerance (packets per second / 64 + 2 packets)
// and a device block of where the call began.
TEST_P(SteadyPlayoutLongCall, LatencyReturnsAfterEachStall) {
    const LongCallCase c = GetParam();
    CallSetup s;
    s.codec = c.codec;
    s.channels = c.channels;
    s.ptimeMs = c.ptimeMs;
    s.clicks = c.clicks;
    s.seconds = 200;
    std::mt19937 random(11);
    std::vector<std::pair<int64_t, int64_t>> stalls;   // start, length ms
    for (int64_t t = 1000; t < s.seconds * 1000; t += 2000 + static_cast<int64_t>(random() % 3000))
        stalls.emplace_back(t, 20 + static_cast<int64_t>(random() % 100));
    std::mt19937 jitter(5);
    size_t k = 0;
    const CallResult r = RunCall(s, [&](size_t, int64_t sent) {
        while (k < stalls.size() && sent >= stalls[k].first + stalls[k].second) ++k;
        if (k < stalls.size() && sent >= stalls[k].first) return stalls[k].first + stalls[k].second;
        return sent + static_cast<int64_t>(std::uniform_int_distribution<int>(0, 3)(jitter));
    });
    const size_t first = c.clicks ? 0 : FirstSounding(r.lateness);
    const double start = LowestLatency(r, c.clicks, first, stallsFrame(stalls));
    ASSERT_GT(start, 0.0);
    const int packetsPerSecond = static_cast<int>(1000.0 / c.packetMs + 0.5);
    const double tolerance = (packetsPerSecond / 64 + 2) * c.packetMs + 1000.0 * s.outputFrames / kRate;
    std::vector<double> lows;
    for (size_t from = first; from + 10 * kRate <= r.played.size(); from += 10 * kRate)
        lows.push_back(LowestLatency(r, c.clicks, from, from + 10 * kRate));
    ASSERT_GE(lows.size(), 18u);
    std::string shown;
    for (double low : lows) shown += " " + std::to_string(static_cast<int>(low));
    EXPECT_GT(*std::min_element(lows.begin(), lows.end()), 0.0) << "a 10 s without sound:" << shown;
    EXPECT_LE(*std::max_element(lows.begin(), lows.end()), start + tolerance)
        << "low points per 10 s (ms):" << shown;
    EXPECT_EQ(r.stats.lostPackets, 0);
}

INSTANTIATE_TEST_SUITE_P(Codecs, SteadyPlayoutLongCall,
                         testing::Values(LongCallCase{"L16", CodecL16, 2, 0, false, 4.0},
                                         LongCallCase{"Opus2ms5", CodecOpusAudio, 2, 2, true, 2.5},
                                         LongCallCase{"Pcmu", CodecG711U, 1, 0, true, 20.0}),
                         [](const testing::TestParamInfo<LongCallCase>& info) {
                             return std::string(info.param.name);
                         });

struct SteadyCase {
    const char* name;
    int codec;
    int channels;
    int ptimeMs;
    bool clicks;
    // The device thread stalls, not the sender: capture and output are late together
    // and catch up block after block, faster than the packets of those blocks come back.
    bool deviceStalls = false;
};

class SteadyPlayoutWithinABlock : public testing::TestWithParam<SteadyCase> {};

// A call on a line with a few ms of jitter and a sender (or the device thread of
// a program that sends to itself) that stalls for 20-120 ms every 9-11 s: once the latency control had its time after a stall (4 s), every
// click (or ramp frame) plays within one device block of the call's median latency.
TEST_P(SteadyPlayoutWithinABlock, EveryChirpWithinOneDeviceBlockOfTheMedian) {
    const SteadyCase c = GetParam();
    CallSetup s;
    s.codec = c.codec;
    s.channels = c.channels;
    s.ptimeMs = c.ptimeMs;
    s.clicks = c.clicks;
    s.seconds = 60;
    std::mt19937 random(7);
    std::vector<std::pair<int64_t, int64_t>> stalls;   // start, length ms
    for (int64_t t = 3000; t < s.seconds * 1000; t += 9000 + static_cast<int64_t>(random() % 2000))
        stalls.emplace_back(t, 20 + static_cast<int64_t>(random() % 100));
    if (c.deviceStalls)
        s.deviceHeld = [&stalls](int64_t ms) {
            for (const auto& st : stalls)
                if (ms >= st.first && ms < st.first + st.second) return true;
            return false;
        };
    // Held packets come after the output blocks that caught up were played, and
    // before any captured later.
    const int64_t after = c.deviceStalls ? 1 : 0;
    std::mt19937 jitter(5);
    size_t k = 0;
    int64_t last = 0;
    const CallResult r = RunCall(s, [&](size_t, int64_t sent) {
        while (k < stalls.size() && sent >= stalls[k].first + stalls[k].second) ++k;
        int64_t at = sent + static_cast<int64_t>(std::uniform_int_distribution<int>(0, 3)(jitter));
        if (k < stalls.size() && sent >= stalls[k].first) at = stalls[k].first + stalls[k].second + after;
        if (c.deviceStalls) at = std::max(at, last);
        last = at;
        return at;
    });
    constexpr int64_t kSettleMs = 4000;
    auto settled = [&](size_t frame) {
        const int64_t ms = static_cast<int64_t>(frame) * 1000 / kRate;
        if (ms < 1000) return false;   // the call's start
        for (const auto& st : stalls)
            if (ms >= st.first && ms < st.first + st.second + kSettleMs) return false;
        return true;
    };
    // (output frame, latency ms) of what is measured: each click, or every 10 ms of the ramp.
    std::vector<std::pair<size_t, double>> at;
    if (c.clicks) {
        at = ClickLateness(r.played);
    } else {
        for (size_t f = 0; f < r.lateness.size(); f += kRate / 100)
            if (r.lateness[f] >= 0) at.emplace_back(f, r.lateness[f] * 1000.0 / kRate);
    }
    std::vector<double> steady;
    for (const auto& a : at)
        if (settled(a.first)) steady.push_back(a.second);
    ASSERT_GE(steady.size(), 100u);
    std::vector<double> sorted = steady;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double blockMs = 1000.0 * s.outputFrames / kRate;
    int outside = 0;
    std::string shown;
    for (const auto& a : at)
        if (settled(a.first) && std::fabs(a.second - median) > blockMs) {
            if (++outside <= 8)
                shown += " " + std::to_string(static_cast<int>(a.first * 1000 / kRate)) +
                         " ms: " + std::to_string(a.second) + ";";
        }
    EXPECT_EQ(outside, 0) << "median " << median << " ms, lowest " << sorted.front() << ", highest "
                          << sorted.back() << "; outside:" << shown;
    EXPECT_EQ(r.stats.lostPackets, 0);
}

INSTANTIATE_TEST_SUITE_P(Codecs, SteadyPlayoutWithinABlock,
                         testing::Values(SteadyCase{"L16", CodecL16, 2, 0, false},
                                         SteadyCase{"Opus2ms5", CodecOpusAudio, 2, 2, true},
                                         SteadyCase{"Pcmu", CodecG711U, 1, 0, true},
                                         SteadyCase{"G722", CodecG722, 1, 0, true},
                                         SteadyCase{"Opus20ms", CodecOpusAudio, 2, 20, true},
                                         SteadyCase{"L16DeviceStalls", CodecL16, 2, 0, false, true},
                                         SteadyCase{"Opus2ms5DeviceStalls", CodecOpusAudio, 2, 2, true, true},
                                         SteadyCase{"PcmuDeviceStalls", CodecG711U, 1, 0, true, true}),
                         [](const testing::TestParamInfo<SteadyCase>& info) {
                             return std::string(info.param.name);
                         });

class SteadyPlayoutStart : public testing::TestWithParam<SteadyCase> {};

// Where the first packets land between two output blocks must not move the call's
// latency by more than the block grid itself: the start-up fill plays from the
// first block after it is complete, whatever the arrival phase (no receive buffer
// beyond the decode target, as the latency bench runs it).
TEST_P(SteadyPlayoutStart, LatencyWithinOneBlockAtEveryArrivalPhase) {
    const SteadyCase c = GetParam();
    std::vector<double> starts;
    std::string shown;
    for (int phase = 0; phase < 20; ++phase) {
        CallSetup s;
        s.codec = c.codec;
        s.channels = c.channels;
        s.ptimeMs = c.ptimeMs;
        s.clicks = c.clicks;
        s.jitter = 0;
        s.seconds = 2;
        const CallResult r = RunCall(s, [phase](size_t, int64_t sent) { return sent + phase; });
        const size_t first = c.clicks ? 0 : FirstSounding(r.lateness);
        const double low = LowestLatency(r, c.clicks, first, r.played.size());
        ASSERT_GT(low, 0.0) << "phase " << phase;
        starts.push_back(low - phase);
        shown += " " + std::to_string(low - phase);
        EXPECT_EQ(r.stats.lostPackets, 0);
    }
    const double blockMs = 1000.0 * CallSetup{}.outputFrames / kRate;
    EXPECT_LT(
        *std::max_element(starts.begin(), starts.end()) - *std::min_element(starts.begin(), starts.end()),
        blockMs)
        << "latency less the line's delay, per ms of arrival phase:" << shown;
}

INSTANTIATE_TEST_SUITE_P(Codecs, SteadyPlayoutStart,
                         testing::Values(SteadyCase{"L16", CodecL16, 2, 0, false},
                                         SteadyCase{"Pcmu", CodecG711U, 1, 0, true},
                                         SteadyCase{"G722", CodecG722, 1, 0, true},
                                         SteadyCase{"Opus20ms", CodecOpusAudio, 2, 20, true}),
                         [](const testing::TestParamInfo<SteadyCase>& info) {
                             return std::string(info.param.name);
                         });

// A network cut of 10 s on a line with a few ms of jitter, the last 200 ms of it
// queued and let through at once when the line comes back (as a relay does): the
// output stops for the cut and then plays on without a further gap.
TEST(SteadyPlayout, NoDropoutAfterANetworkCut) {
    CallSetup s;
    s.seconds = 40;
    constexpr int64_t kCutFrom = 5000, kCutTo = 15000;
    std::mt19937 jitter(3);
    const CallResult r = RunCall(s, [&](size_t, int64_t sent) -> int64_t {
        if (sent >= kCutTo - 200 && sent < kCutTo) return kCutTo;
        if (sent >= kCutFrom && sent < kCutTo) return -1;
        return sent + static_cast<int64_t>(std::uniform_int_distribution<int>(0, 8)(jitter));
    });
    const std::vector<Silence> gaps = Silences(r.lateness, FirstSounding(r.lateness), r.lateness.size(), 1.0);
    ASSERT_GE(gaps.size(), 1u);
    EXPECT_EQ(gaps.size(), 1u) << "a second gap at "
                               << (gaps.size() > 1 ? gaps[1].from * 1000.0 / kRate : 0.0) << " ms";
    EXPECT_LE(gaps[0].frames * 1000.0 / kRate, kCutTo - kCutFrom + 60.0);
}

}   // namespace
