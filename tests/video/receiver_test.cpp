// The RTP video receiver: reordering, give-up, wrap, FU-A and STAP-A reassembly,
// loss counting, stamps past 32 bits, and malformed or mutated packets.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "rtp_video_receiver.h"

namespace {

struct Got {
    std::vector<uint8_t> unit;
    int64_t stamp;
};

struct Rx {
    RtpVideoReceiver r;
    std::vector<Got> got;
    void Feed(const std::vector<uint8_t>& p) {
        ReceiveRtpVideo(r, p.data(), int(p.size()), [this](const uint8_t* u, int n, int64_t t) {
            got.push_back({std::vector<uint8_t>(u, u + n), t});
        });
    }
};

std::vector<uint8_t> Packet(int seq, uint32_t ts, std::vector<uint8_t> payload, bool marker = true) {
    std::vector<uint8_t> p{0x80,
                           uint8_t((marker ? 0x80 : 0) | 96),
                           uint8_t(seq >> 8),
                           uint8_t(seq),
                           uint8_t(ts >> 24),
                           uint8_t(ts >> 16),
                           uint8_t(ts >> 8),
                           uint8_t(ts),
                           0x12,
                           0x34,
                           0x56,
                           0x78};
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

// A single-unit packet whose unit carries its sequence number.
std::vector<uint8_t> Single(int seq, uint32_t ts = 0) {
    return Packet(seq, ts, {0x41, uint8_t(seq >> 8), uint8_t(seq)});
}

std::vector<int> Order(const Rx& rx) {
    std::vector<int> o;
    for (const Got& g : rx.got) o.push_back((g.unit[1] << 8) | g.unit[2]);
    return o;
}

}   // namespace

TEST(RtpVideoReceiver, SequenceOrderTable) {
    struct Case {
        const char* name;
        std::vector<int> arrivals;
        std::vector<int> processed;
    };
    const std::vector<Case> cases = {
        {"in order", {10, 11, 12}, {10, 11, 12}},
        {"10, 12, 11", {10, 12, 11}, {10, 11, 12}},
        {"give-up after eleven queued",
         {10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22},
         {10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
        {"ten queued still wait", {10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, {10}},
        {"65535 then 0", {65535, 0, 1}, {65535, 0, 1}},
        {"reordered across the wrap", {65534, 0, 65535, 1}, {65534, 65535, 0, 1}},
        {"old and duplicate packets dropped", {10, 11, 9, 11, 12}, {10, 11, 12}},
        {"a late packet after give-up is dropped",
         {10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 11, 23},
         {10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rx rx;
        for (int s : c.arrivals) rx.Feed(Single(s));
        EXPECT_EQ(Order(rx), c.processed);
    }
}

TEST(RtpVideoReceiver, LossCountFromStampGaps) {
    struct Case {
        std::vector<uint32_t> stamps;
        int loss;
    };
    const std::vector<Case> cases = {
        {{0, 3000, 12000}, 2},
        {{0, 3000, 6000, 9000}, 0},
        {{0, 3000, 7500}, 0},   // 4500 is not above the gap
        {{0, 3000, 7501}, 1},
        {{4294961296u, 4294964296u, 2704}, 1},   // 6000 ticks across the 32-bit wrap
        {{0, 6000, 12000, 18000}, 0},   // 15 fps: a step of 6000 is one picture
        {{0, 6000, 24000}, 2},
        // One stray 1-tick step leaves the interval at the stream's own.
        {{0, 3000, 6000, 6001, 9000, 12000, 15000}, 0},
        {{0, 3000, 6000, 6001, 9000, 18000}, 2},
        // A step of hours (a sender's clock set anew) starts a new stream.
        {{0, 3000, 6000, 813966000u, 813969000u}, 0},
    };
    for (const Case& c : cases) {
        Rx rx;
        int seq = 100;
        for (uint32_t t : c.stamps) rx.Feed(Packet(seq++, t, {0x41, 1, 2}));
        EXPECT_EQ(rx.r.lossCount, c.loss) << c.stamps.back();
    }
}

// Hostile stamps: tiny steps set a 1-tick interval, then long steps each count
// almost a million pictures; the count stops at its largest value.
TEST(RtpVideoReceiver, LossCountStopsAtItsLargestValue) {
    Rx rx;
    int seq = 0;
    uint32_t t = 0;
    for (int i = 0; i < 16; ++i) rx.Feed(Packet(seq++, t++, {0x41, 1, 2}));
    for (int i = 0; i < 3000; ++i) {
        t += uint32_t(RtpVideoReceiver::kRestartTicks);
        rx.Feed(Packet(seq++ & 0xFFFF, t, {0x41, 1, 2}));
        rx.Feed(Packet(seq++ & 0xFFFF, ++t, {0x41, 1, 2}));
    }
    EXPECT_EQ(rx.r.lossCount, INT_MAX);
    EXPECT_EQ(rx.got.size(), 16u + 6000u);
}

// The first source is kept: another SSRC mixed in is refused; one that alone keeps
// sending (the far end restarted its sender) is taken, in its own order.
TEST(RtpVideoReceiver, KeepsTheFirstSource) {
    auto from = [](uint32_t ssrc, int seq, uint32_t ts) {
        std::vector<uint8_t> p = Packet(seq, ts, {0x41, uint8_t(seq >> 8), uint8_t(seq)});
        for (int i = 0; i < 4; ++i) p[size_t(8 + i)] = uint8_t(ssrc >> (24 - 8 * i));
        return p;
    };
    Rx rx;
    for (int i = 0; i < 10; ++i) {
        rx.Feed(from(0xAAAA, 100 + i, uint32_t(i) * 3000));
        rx.Feed(from(0xBBBB, 5000 + i, uint32_t(i) * 3000 + 77));
    }
    EXPECT_EQ(Order(rx), (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109}));
    EXPECT_EQ(rx.r.refusedSource, 10u);
    EXPECT_EQ(rx.r.lossCount, 0);
    rx.got.clear();
    const int alone = RtpVideoReceiver::kNewSourceAfter + 5;
    for (int i = 0; i < alone; ++i) rx.Feed(from(0xCCCC, 9000 + i, 500000 + uint32_t(i) * 3000));
    ASSERT_EQ(int(rx.got.size()), 6);
    EXPECT_EQ(Order(rx), (std::vector<int>{9000 + alone - 6, 9000 + alone - 5, 9000 + alone - 4,
                                           9000 + alone - 3, 9000 + alone - 2, 9000 + alone - 1}));
    EXPECT_EQ(rx.r.source, 0xCCCCu);
}

// Stamps handed on are unwrapped: a stream running past 2^32 ticks (6.6 hours)
// keeps counting up.
TEST(RtpVideoReceiver, StampsUnwrapPastThirtyTwoBits) {
    Rx rx;
    const uint32_t start = 4294967296u - 6000;
    for (int i = 0; i < 4; ++i) rx.Feed(Packet(i, uint32_t(start + uint32_t(i) * 3000u), {0x41, 1, 2}));
    ASSERT_EQ(rx.got.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rx.got[size_t(i)].stamp, int64_t(start) + i * 3000);
    EXPECT_GT(rx.got[3].stamp, int64_t(UINT32_MAX));
}

// A sender that stamps from the time of day wraps at midnight (86400 s x 90 kHz
// modulo 2^32 reads as a 9044 s step): the stamps handed on go on by one picture.
TEST(RtpVideoReceiver, MidnightOfAnOlderSenderKeepsTheStampsGoing) {
    Rx rx;
    const int64_t day = 86400LL * 90000;
    int seq = 0;
    for (int64_t t = day - 5 * 3600; t < day + 5 * 3600; t += 3600)
        rx.Feed(Packet(seq++, uint32_t(uint64_t(t % day) & 0xFFFFFFFFu), {0x41, 1, 2}));
    ASSERT_EQ(rx.got.size(), 10u);
    for (size_t i = 1; i < rx.got.size(); ++i) EXPECT_EQ(rx.got[i].stamp - rx.got[i - 1].stamp, 3600) << i;
    EXPECT_EQ(rx.r.lossCount, 0);
}

TEST(RtpVideoReceiver, FuAReassembly) {
    // FU indicator NRI 3 (0x60) | 28; FU header type 5.
    Rx rx;
    rx.Feed(Packet(1, 9000, {0x7C, 0x85, 1, 2, 3}, false));
    rx.Feed(Packet(2, 9000, {0x7C, 0x05, 4, 5}, false));
    rx.Feed(Packet(3, 9000, {0x7C, 0x45, 6}, true));
    ASSERT_EQ(rx.got.size(), 1u);
    EXPECT_EQ(rx.got[0].unit, (std::vector<uint8_t>{0x65, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rx.got[0].stamp, 9000);
}

TEST(RtpVideoReceiver, StapAUnpacked) {
    Rx rx;
    rx.Feed(Packet(1, 0, {0x78, 0, 3, 0x67, 1, 2, 0, 2, 0x68, 3}));
    ASSERT_EQ(rx.got.size(), 2u);
    EXPECT_EQ(rx.got[0].unit, (std::vector<uint8_t>{0x67, 1, 2}));
    EXPECT_EQ(rx.got[1].unit, (std::vector<uint8_t>{0x68, 3}));
}

// Every read stays within the packet; broken fragments never produce a unit
// that starts with fragment data.
TEST(RtpVideoReceiver, MalformedPacketsTable) {
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> packets;
        std::vector<std::vector<uint8_t>> units;
    };
    auto header = [](uint8_t b0) { return std::vector<uint8_t>{b0, 0xE0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}; };
    auto with = [](std::vector<uint8_t> h, std::vector<uint8_t> tail) {
        h.insert(h.end(), tail.begin(), tail.end());
        return h;
    };
    const std::vector<Case> cases = {
        {"shorter than a header", {{0x80, 0x60, 0, 1, 0}}, {}},
        {"header only", {header(0x80)}, {}},
        {"FU-A without its FU header", {with(header(0x80), {0x7C})}, {}},
        {"FU-A end without a start", {Packet(1, 0, {0x7C, 0x45, 9, 9})}, {}},
        {"FU-A middle without a start", {Packet(1, 0, {0x7C, 0x05, 9}), Packet(2, 0, {0x7C, 0x45, 9})}, {}},
        {"end of another picture after a lost end",
         {Packet(1, 0, {0x7C, 0x85, 1}, false), Packet(2, 3000, {0x7C, 0x45, 3})},
         {}},
        {"CSRC count past the end", {with(header(0x8F), {0x41, 1})}, {}},
        {"extension length past the end", {with(header(0x90), {0, 0, 0xFF, 0xFF, 0x41})}, {}},
        {"padding longer than the payload", {with(header(0xA0), {0x41, 200})}, {}},
        {"STAP-A size past the end", {Packet(1, 0, {0x78, 0, 9, 0x67})}, {}},
        {"STAP-A good unit then a cut one", {Packet(1, 0, {0x78, 0, 1, 0x67, 0, 5, 0x68})}, {{0x67}}},
        {"not version 2", {with(header(0x40), {0x41, 1})}, {}},
        {"extension skipped", {with(header(0x90), {0, 0, 0, 1, 9, 9, 9, 9, 0x41, 7})}, {{0x41, 7}}},
        {"padding removed", {with(header(0xA0), {0x41, 7, 0, 0, 3})}, {{0x41, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rx rx;
        for (const auto& p : c.packets) rx.Feed(p);
        std::vector<std::vector<uint8_t>> units;
        for (const Got& g : rx.got) units.push_back(g.unit);
        EXPECT_EQ(units, c.units);
    }
}

// A unit that would reach the unit buffer's size is discarded, and the next one
// is whole.
TEST(RtpVideoReceiver, OversizedUnitDiscarded) {
    Rx rx;
    int seq = 0;
    std::vector<uint8_t> frag(1400, 0xAB);
    std::vector<uint8_t> first{0x7C, 0x85};
    first.insert(first.end(), frag.begin(), frag.end());
    rx.Feed(Packet(seq++, 0, first, false));
    std::vector<uint8_t> middle{0x7C, 0x05};
    middle.insert(middle.end(), frag.begin(), frag.end());
    for (int i = 0; i < RtpVideoReceiver::kUnitBytes / 1400 + 2; ++i)
        rx.Feed(Packet(seq++, 0, middle, false));
    rx.Feed(Packet(seq++, 0, {0x7C, 0x45, 1}, true));
    EXPECT_TRUE(rx.got.empty());
    rx.Feed(Packet(seq++, 3000, {0x41, 5}));
    ASSERT_EQ(rx.got.size(), 1u);
    EXPECT_EQ(rx.got[0].unit, (std::vector<uint8_t>{0x41, 5}));
}

// Random mutations of well-formed packets (bytes flipped, cut short, stretched)
// under the sanitizers: nothing reads outside a packet.
TEST(RtpVideoReceiver, MutatedStreamNeverCrashes) {
    std::mt19937 rng(20261215);
    std::vector<std::vector<uint8_t>> base;
    for (int i = 0; i < 40; ++i) {
        std::vector<uint8_t> body(size_t(20 + i * 37 % 1300), uint8_t(i));
        std::vector<uint8_t> fu{0x7C, uint8_t(i % 4 == 0 ? 0x85 : i % 4 == 3 ? 0x45 : 0x05)};
        fu.insert(fu.end(), body.begin(), body.end());
        base.push_back(Packet(i, uint32_t(i / 4 * 3000),
                              i % 5 == 0 ? std::vector<uint8_t>{0x78, 0, 2, 0x67, 1, 0, 1, 0x68} : fu,
                              i % 4 == 3));
    }
    Rx rx;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> p = base[size_t(round) % base.size()];
        switch (rng() % 4) {
        case 0: p[rng() % p.size()] = uint8_t(rng()); break;
        case 1: p.resize(rng() % p.size()); break;
        case 2: p[0] = uint8_t(0x80 | (rng() & 0x3F)); break;
        default: p[12 + rng() % (p.size() - 12)] = uint8_t(rng()); break;
        }
        rx.Feed(p);
        for (const Got& g : rx.got) ASSERT_LT(g.unit.size(), size_t(RtpVideoReceiver::kUnitBytes));
        rx.got.clear();
    }
}
