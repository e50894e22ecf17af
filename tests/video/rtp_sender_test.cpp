// The H.264 packetiser: single units, parameter sets sent together, FU-A with the
// pause before every fifth fragment, the stamps and the bounded stores.
#include <gtest/gtest.h>

#include <vector>

#include "h264_rtp_sender.h"

namespace {

// Builds H.264 units with predictable bytes, passes them to the packetiser and checks the RTP
// datagrams that come out. Unit makes one unit, AppendPrefixed joins units into a length-prefixed
// picture, and Capture supplies both the sink that stores datagrams and the sleep hook that counts
// pauses. Each stored datagram takes a copy of the pause count at its arrival, so the tests can
// tell where a pause fell without a clock. The packetiser keeps its sequence number and stored
// parameter sets between calls, so the order of sends within one Capture matters.
struct Datagram {
    std::vector<uint8_t> bytes;
    // A running total for the Capture, not the pauses directly before this datagram: after one
    // pause, each later datagram also holds 1.
    int pausesBefore;
    bool marker() const { return (bytes[1] & 0x80) != 0; }
    int pt() const { return bytes[1] & 0x7F; }
    uint16_t seq() const { return uint16_t((bytes[2] << 8) | bytes[3]); }
    uint32_t ts() const {
        return (uint32_t(bytes[4]) << 24) | (uint32_t(bytes[5]) << 16) | (uint32_t(bytes[6]) << 8) | bytes[7];
    }
};

// The sleep hook and the sink both capture this, so a Capture must stay where it was built and
// outlive the sinks taken from it.
struct Capture {
    H264Packetiser p;
    std::vector<Datagram> out;
    int pauses = 0;
    Capture() {
        p.sleepMs = [this](int ms) {
            EXPECT_EQ(ms, 1);
            ++pauses;
        };
    }
    DatagramSink Sink() {
        return [this](const uint8_t* d, int n) { out.push_back({std::vector<uint8_t>(d, d + n), pauses}); };
    }
};

// The first byte is the NAL header: type 7 with nri 3 gives 0x67. The rest follows i * 7 modulo
// 256, which repeats after 256 bytes, so 1400-byte fragments in the wrong order would not compare
// equal. The length must be at least 1.
std::vector<uint8_t> Unit(int type, int length, int nri = 3) {
    std::vector<uint8_t> u(static_cast<size_t>(length));
    u[0] = uint8_t((nri << 5) | type);
    for (int i = 1; i < length; ++i) u[size_t(i)] = uint8_t(i * 7);
    return u;
}

// The length goes in front as four big-endian bytes and does not count itself: a unit of 862 bytes
// gets 00 00 03 5E.
void AppendPrefixed(std::vector<uint8_t>* picture, const std::vector<uint8_t>& unit) {
    const uint32_t l = uint32_t(unit.size());
    picture->insert(picture->end(), {uint8_t(l >> 24), uint8_t(l >> 16), uint8_t(l >> 8), uint8_t(l)});
    picture->insert(picture->end(), unit.begin(), unit.end());
}

}   // namespace

TEST(H264Rtp, KeyframeOfNineHundredBytesIsTwoDatagrams) {
    Capture c;
    c.p.sequence = 65535;   // the counter wraps in the header, never resets
    // The slice fills what three prefixes and the two parameter sets leave: 900 - 12 - 26 = 862
    // bytes.
    const auto sps = Unit(7, 20), pps = Unit(8, 6), idr = Unit(5, 900 - 4 * 3 - 20 - 6);
    std::vector<uint8_t> picture;
    AppendPrefixed(&picture, sps);
    AppendPrefixed(&picture, pps);
    AppendPrefixed(&picture, idr);
    ASSERT_EQ(picture.size(), 900u);
    // The result counts units, not datagrams: the SPS waits for the PPS and shares its datagram,
    // so three units make two datagrams.
    EXPECT_EQ(PacketisePicture(c.p, picture.data(), int(picture.size()), 1000000, c.Sink()), 3);
    ASSERT_EQ(c.out.size(), 2u);
    const Datagram& params = c.out[0];
    EXPECT_EQ(params.bytes[0], 0x80);
    EXPECT_EQ(params.pt(), 14);
    EXPECT_FALSE(params.marker());
    // The stamp runs at 90 kHz, so 1,000,000 µs becomes 90,000.
    EXPECT_EQ(params.ts(), 90000u);
    // Bytes 8 to 11 of an RTP header are the SSRC; its first and last bytes are checked.
    EXPECT_EQ(params.bytes[8], 0x78);
    EXPECT_EQ(params.bytes[11], 0x12);
    std::vector<uint8_t> expected(sps);
    // The two sets are separated by a three-byte start code instead of a length, and none precedes
    // the SPS: 20 + 3 + 6 = 29 payload bytes.
    expected.insert(expected.end(), {0, 0, 1});
    expected.insert(expected.end(), pps.begin(), pps.end());
    EXPECT_EQ(std::vector<uint8_t>(params.bytes.begin() + 12, params.bytes.end()), expected);
    const Datagram& slice = c.out[1];
    EXPECT_TRUE(slice.marker());
    EXPECT_EQ(slice.ts(), 90000u);
    EXPECT_EQ(params.seq(), 65535);
    EXPECT_EQ(slice.seq(), 0);
    EXPECT_EQ(std::vector<uint8_t>(slice.bytes.begin() + 12, slice.bytes.end()), idr);
}

TEST(H264Rtp, FragmentTable) {
    struct Case {
        // Counts the NAL header byte, which fragments do not carry as such. A unit of 1401
        // therefore has 1400 bytes to spread, and goes as 1399 + 1 because an FU-A fragment may
        // not be both start and end.
        int length;
        std::vector<int> fragments;   // payload bytes behind the two FU bytes
        int pauseBeforeIndex;   // -1: none
    } cases[] = {
        {1400, {}, -1},   // fits one datagram
        {1401, {1399, 1}, -1},   // never a lone fragment with only the start bit
        {1402, {1400, 1}, -1},
        {2801, {1400, 1400}, -1},
        {7001, {1400, 1400, 1400, 1400, 1400}, 4},
        {7002, {1400, 1400, 1400, 1400, 1400, 1}, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.length);
        Capture c;
        // An nri of 2 makes the header 0x41, so a packetiser that wrote a fixed nri of 3 into the
        // fragments would be noticed.
        const auto slice = Unit(1, k.length, 2);
        const int fragmented = SendVideoRtp(c.p, slice.data(), int(slice.size()), 11111, true, c.Sink());
        for (const auto& d : c.out) EXPECT_EQ(d.ts(), 999u);   // 11,111 µs truncated
        if (k.fragments.empty()) {
            EXPECT_EQ(fragmented, 0);
            ASSERT_EQ(c.out.size(), 1u);
            EXPECT_TRUE(c.out[0].marker());
            EXPECT_EQ(c.out[0].bytes.size(), size_t(12 + k.length));
            continue;
        }
        EXPECT_EQ(fragmented, 1);
        // Must stop the test on a mismatch, since the loop below indexes k.fragments by datagram.
        ASSERT_EQ(c.out.size(), k.fragments.size());
        // Starts with the original header, because the fragments hold it split between their two
        // FU bytes.
        std::vector<uint8_t> joined{slice[0]};
        for (size_t i = 0; i < c.out.size(); ++i) {
            SCOPED_TRACE(i);
            const Datagram& d = c.out[i];
            const bool first = i == 0, last = i + 1 == c.out.size();
            ASSERT_EQ(d.bytes.size(), size_t(14 + k.fragments[i]));
            // The FU indicator keeps the top three bits of the header and takes type 28: 0x41
            // becomes 0x5C.
            EXPECT_EQ(d.bytes[12], uint8_t((slice[0] & 0xE0) | 28));
            // Start bit, end bit and the original type 1: 0x81 for the first fragment, 0x01 in
            // between, 0x41 for the last.
            EXPECT_EQ(d.bytes[13], uint8_t((first ? 0x80 : 0) | (last ? 0x40 : 0) | 1));
            EXPECT_EQ(d.marker(), last);
            EXPECT_EQ(d.seq(), uint16_t(i));
            EXPECT_EQ(d.pausesBefore, (k.pauseBeforeIndex >= 0 && int(i) >= k.pauseBeforeIndex) ? 1 : 0);
            joined.insert(joined.end(), d.bytes.begin() + 14, d.bytes.end());
        }
        EXPECT_EQ(joined, slice);   // the unit comes back whole
    }
}

TEST(H264Rtp, OtherUnitsAloneWithoutMarkerAndTheStoreIsBounded) {
    Capture c;
    const auto sei = Unit(6, 20, 0);
    // The marker is requested with true, yet a unit that is not a slice must go without it.
    SendVideoRtp(c.p, sei.data(), int(sei.size()), 0, true, c.Sink());
    ASSERT_EQ(c.out.size(), 1u);
    EXPECT_FALSE(c.out[0].marker());
    EXPECT_EQ(c.out[0].bytes.size(), 32u);
    // A PPS before any SPS goes alone.
    const auto pps = Unit(8, 5);
    SendVideoRtp(c.p, pps.data(), int(pps.size()), 0, true, c.Sink());
    ASSERT_EQ(c.out.size(), 2u);
    EXPECT_EQ(std::vector<uint8_t>(c.out[1].bytes.begin() + 12, c.out[1].bytes.end()), pps);
    // An SPS of 61 bytes fits the 64-byte store with its 00 00 01; one of 62 is
    // dropped and counted, and the older SPS is not sent with the next PPS.
    const auto fits = Unit(7, 61);
    SendVideoRtp(c.p, fits.data(), int(fits.size()), 0, true, c.Sink());
    EXPECT_EQ(c.p.paramSetsLength, 64);
    const auto tooLong = Unit(7, 62);
    SendVideoRtp(c.p, tooLong.data(), int(tooLong.size()), 0, true, c.Sink());
    EXPECT_EQ(c.p.droppedUnits, 1u);
    SendVideoRtp(c.p, pps.data(), int(pps.size()), 0, true, c.Sink());
    ASSERT_EQ(c.out.size(), 3u);
    // 12 + 5 = 17 bytes; with the 64 stored bytes in front it would be 81.
    EXPECT_EQ(c.out[2].bytes.size(), 12u + pps.size());
}

TEST(H264Rtp, MalformedLengthsEndTheWalk) {
    Capture c;
    std::vector<uint8_t> picture;
    AppendPrefixed(&picture, Unit(1, 30));
    picture.insert(picture.end(), {0, 0, 0x10, 0, 0x65});   // claims 4096 bytes, holds 1
    // The truncated second unit is not counted, and the good one before it still gets the marker
    // as the last unit of the picture.
    EXPECT_EQ(PacketisePicture(c.p, picture.data(), int(picture.size()), 0, c.Sink()), 1);
    ASSERT_EQ(c.out.size(), 1u);
    EXPECT_TRUE(c.out[0].marker());
    // Three bytes cannot even hold a length prefix.
    EXPECT_EQ(PacketisePicture(c.p, picture.data(), 3, 0, c.Sink()), 0);
}

TEST(H264Rtp, SeveralSlicesShareTheStampAndOnlyTheLastCarriesTheMarker) {
    Capture c;
    std::vector<uint8_t> picture;
    AppendPrefixed(&picture, Unit(1, 100));
    AppendPrefixed(&picture, Unit(1, 3000));
    AppendPrefixed(&picture, Unit(1, 50));
    EXPECT_EQ(PacketisePicture(c.p, picture.data(), int(picture.size()), 2000000, c.Sink()), 3);
    // The middle slice has 2999 bytes behind its header, sent as 1400 + 1400 + 199. Its last
    // fragment ends a unit but not the picture, so it has no marker.
    ASSERT_EQ(c.out.size(), 1u + 3u + 1u);
    for (size_t i = 0; i < c.out.size(); ++i) {
        EXPECT_EQ(c.out[i].ts(), 180000u);
        EXPECT_EQ(c.out[i].marker(), i + 1 == c.out.size()) << i;
    }
}
