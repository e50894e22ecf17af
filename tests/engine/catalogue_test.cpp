/*
 * Compares the codec, bitrate and protocol lookups with expected values spelled out in tables.
 * Table-driven tests pin exact contents, and sweeps over the whole codec id range check rules that
 * hold for each id, such as ascending bitrates and family membership. The lookups hand out lists
 * closed by an end marker, so the tests check the marker as well as the entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"

namespace {

// Copies a list up to its 0 terminator. The limit of 32 stops the scan if the terminator is
// missing; -1 is kept as an ordinary entry.
std::vector<int> List(const int32_t* values) {
    std::vector<int> out;
    for (int i = 0; i < 32 && values[i] != 0; ++i) out.push_back(values[i]);
    return out;
}

// Expected catalogue entry for one codec id. An empty channel list means the codec must not be
// offered, even when it still lists sample rates.
struct CodecRow {
    int id;
    const char* name;
    const char* display;
    std::vector<int> channels;
    std::vector<int> rates;
};

// These lists must be defined before the table that copies them, because objects at namespace
// scope in one file are initialised in order of definition.
const std::vector<int> k441_48 = {44100, 48000};
const std::vector<int> kHigh = {44100, 48000, 88200, 96000, 176400, 192000};

// One row per codec id, reserved ones included. Ids 32 and 33 stand apart: the first carries -1
// for both channels and rates, the second has no channels and -1 as its rate.
const std::vector<CodecRow> kCodecTable = {
    {0, "MP2", "MP2", {1, 2}, {16000, 24000, 32000, 44100, 48000}},
    {1, "AAC-LDOLD", "NI", {}, k441_48},
    {2, "AAC", "NI", {}, k441_48},
    {3, "AAC-HE", "AAC-HE", {1, 2}, k441_48},
    {4, "AAC-HEv2", "AAC-HEv2", {2}, k441_48},
    {5, "HQ SBR", "NI", {}, k441_48},
    {6, "eAPTX", "NI", {}, k441_48},
    {7, "G711-A", "G711-A", {1}, {48000}},
    {8, "G711-u", "G711-u", {1}, {48000}},
    {9, "G722", "G722", {1}, {48000}},
    {10, "L16", "Linear 16 bit", {1, 2, 4, 6, 8}, k441_48},
    {11, "L16-SURR", "Linear 16 bit Surround", {6, 8}, k441_48},
    {12, "XDPC", "XDPC", {1, 2}, kHigh},
    {13, "XDPC-24", "XDPC-24", {1, 2, 4, 6, 8}, kHigh},
    {14, "XDPC24-SURR", "XDPC-24 Surround", {6, 8}, kHigh},
    {15, "AAC", "NI", {}, k441_48},
    {16, "AAC", "NI", {}, k441_48},
    {17, "AAC", "NI", {}, k441_48},
    {18, "XDPC-s", "XDPC Voice", {1}, {48000}},
    {19, "FLAC", "NI", {}, {48000}},
    {20, "Opus Low delay", "Opus Low delay", {1}, {48000}},
    {21, "Opus Voice", "Opus Voice", {1}, {48000}},
    {22, "Opus Audio", "Opus Audio", {1, 2}, {48000}},
    {23, "L24", "Linear 24 bit", {1, 2, 4, 6, 8}, kHigh},
    {24, "L24-SURR", "Linear 24 bit Surround", {6, 8}, kHigh},
    {25, "AAC-LC", "AAC-LC", {1, 2}, k441_48},
    {26, "AAC-LD", "AAC-LD", {1, 2}, k441_48},
    {27, "AAC-LD-SURR", "AAC-LD Surround", {6}, k441_48},
    {28, "AAC-ELD", "AAC-ELD", {1, 2}, k441_48},
    {29, "AAC-ELD-SURR", "AAC-ELD Surround", {6}, k441_48},
    {30, "AAC-ELDV2", "AAC-ELDV2", {2}, k441_48},
    {31, "MP2-DM", "MP2 Dual Mono", {2}, {32000, 44100, 48000}},
    {32, "Follow caller", "Follow caller", {-1}, {-1}},
    {33, "No encoding", "No encoding", {}, {-1}},
};

TEST(Catalogue, EveryCodecEntry) {
    // Fails when a codec is added to the catalogue without a row here, which the loop over the
    // rows could not notice.
    ASSERT_EQ(kCodecTable.size(), static_cast<size_t>(kCodecCount));
    for (const CodecRow& row : kCodecTable) {
        SCOPED_TRACE(row.id);
        const CodecInfo* info = LivelibGetCodecInfo(row.id);
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ(info->name, row.name);
        EXPECT_STREQ(info->displayName, row.display);
        EXPECT_EQ(List(info->channelCounts), row.channels);
        EXPECT_EQ(List(info->sampleRates), row.rates);
        // Ties the offer to the channel list, so id 33 is not offered either, although it is not
        // among the reserved ids tested below.
        EXPECT_EQ(CodecOffered(row.id), !row.channels.empty());
    }
    // Both ends of the valid range 0 to kCodecCount - 1 are probed one step outside.
    EXPECT_EQ(LivelibGetCodecInfo(-1), nullptr);
    EXPECT_EQ(LivelibGetCodecInfo(kCodecCount), nullptr);
}

TEST(Catalogue, ReservedCodecsAreNeverOffered) {
    for (int id : {1, 2, 5, 6, 15, 16, 17, 19}) {
        EXPECT_TRUE(CodecReserved(id)) << id;
        EXPECT_FALSE(CodecOffered(id)) << id;
    }
    // A menu built from the catalogue shows "AAC-LC" once and no bare "AAC".
    int aacLc = 0, aac = 0;
    for (int id = 0; id < kCodecCount; ++id) {
        // Without this skip the reserved ids 2, 15, 16 and 17 would count as "AAC", since they
        // carry that bare name.
        if (!CodecOffered(id)) continue;
        const std::string name = LivelibGetCodecInfo(id)->name;
        aacLc += name == "AAC-LC";
        aac += name == "AAC";
    }
    EXPECT_EQ(aacLc, 1);
    EXPECT_EQ(aac, 0);
}

// Expected bitrates in bit/s for one codec, channel count and sample rate, in the order the lookup
// returns them. A list holding only -1 is an answer with one entry, not an empty one.
struct BitrateRow {
    int codec;
    int channels;
    int rate;
    std::vector<int> rates;
};

// Uncompressed formats have one rate, channels * sample rate * bits: 2 * 48000 * 16 = 1536000 for
// codec 10. The formulas ending in / 32 must multiply first: 44100 * 168 / 32 is exactly 231525,
// while dividing first would truncate and give 231504. Compressed lists can depend on the sample
// rate too: codec 0 in stereo reaches 384000 at 48000 Hz but stops at 256000 at 44100 Hz.
const std::vector<BitrateRow> kBitrateTable = {
    {0, 2, 48000, {112000, 128000, 160000, 192000, 224000, 256000, 320000, 384000}},
    {0, 2, 44100, {112000, 128000, 160000, 192000, 224000, 256000}},
    {0, 1, 48000, {40000, 48000, 56000, 64000, 80000, 96000, 112000, 128000, 160000, 192000}},
    {0, 1, 32000, {24000, 32000, 40000, 48000, 56000, 64000, 80000, 96000, 112000, 128000, 160000, 192000}},
    {0, 1, 16000, {24000, 32000, 40000, 48000, 56000, 64000}},
    {0, 1, 24000, {24000, 32000, 40000, 48000, 56000, 64000, 80000, 96000, 112000, 128000}},
    {0, 2, 24000, {112000, 128000, 160000, 192000, 224000, 256000}},
    {31, 2, 32000, {112000, 128000, 160000, 192000, 224000, 256000}},
    {3, 2, 48000, {12000, 14000, 16000, 20000, 24000, 32000, 40000, 48000, 56000, 64000, 96000, 128000}},
    {4, 2, 48000, {18000, 24000, 32000, 40000, 48000, 56000, 64000, 96000, 128000}},
    {7, 1, 48000, {64000}},
    {8, 1, 48000, {64000}},
    {9, 1, 48000, {64000}},
    {10, 2, 48000, {2 * 48000 * 16}},
    {11, 8, 44100, {8 * 44100 * 16}},
    {23, 2, 48000, {2 * 48000 * 24}},
    {24, 6, 96000, {6 * 96000 * 24}},
    {12, 2, 48000, {48000 * 328 / 32}},
    {12, 1, 44100, {44100 * 168 / 32}},
    {13, 2, 96000, {96000 * 360 / 32}},
    {13, 6, 44100, {6 * 44100 * 184 / 32}},
    {14, 8, 48000, {48000 * 368 / 32 + 48000 * 1080 / 32}},
    {14, 6, 44100, {44100 * 368 / 32 + 44100 * 720 / 32}},
    {18, 1, 48000, {51200}},
    {20, 1, 48000, {16000, 24000, 32000, 40000, 48000, 56000, 64000}},
    {21, 1, 48000, {16000, 24000, 32000, 40000, 48000, 56000, 64000}},
    {22,
     1,
     48000,
     {16000, 24000, 32000, 40000, 48000, 56000, 64000, 80000, 96000, 112000, 128000, 160000, 192000}},
    {22, 2, 48000, {64000, 80000, 96000, 112000, 128000, 160000, 192000, 224000, 256000, 320000, 384000}},
    {22, 2, 44100, {64000, 80000, 96000, 112000, 128000, 160000, 192000, 224000, 256000}},
    {25, 1, 48000, {56000, 64000, 80000, 96000, 128000, 160000, 192000, 256000}},
    {25, 2, 48000, {96000, 128000, 192000, 256000, 320000, 384000}},
    {26, 1, 48000, {50000, 64000, 80000, 96000, 128000, 160000, 192000}},
    {27, 6, 48000, {76000, 96000, 128000, 192000, 256000, 320000, 384000}},
    {28, 1, 44100, {18000, 24000, 32000, 40000, 48000, 56000, 64000}},
    {29, 6, 48000, {32000, 40000, 48000, 56000, 64000, 80000, 96000, 128000, 160000, 192000, 256000, 320000}},
    {30, 2, 48000, {32000, 40000, 48000, 56000, 64000, 80000, 96000, 128000, 160000, 192000}},
    {19, 1, 48000, {-1}},
    {2, 2, 48000, {-1}},
    {32, 2, 48000, {-1}},
    {33, 2, 48000, {-1}},
};

TEST(Catalogue, BitrateLists) {
    for (const BitrateRow& row : kBitrateTable) {
        SCOPED_TRACE(testing::Message()
                     << "codec " << row.codec << " ch " << row.channels << " rate " << row.rate);
        // The four spare slots keep the read of out[count + 1] inside the array even for a list
        // that fills the capacity.
        int32_t out[kBitrateListCapacity + 4];
        // The filler is neither 0 nor an expected bitrate, so a missing terminator and a write
        // beyond it both show.
        std::fill(std::begin(out), std::end(out), 0x55555555);
        const int count = LivelibGetBitrates(out, row.codec, row.channels, row.rate);
        // This has to stop the test on a mismatch, because count is used as an index and as a
        // range end below.
        ASSERT_EQ(count, static_cast<int>(row.rates.size()));
        EXPECT_EQ(std::vector<int>(out, out + count), row.rates);
        EXPECT_EQ(out[count], 0) << "terminator";
        // Nothing is written past the terminator.
        EXPECT_EQ(out[count + 1], 0x55555555);
    }
}

// Sweeps combinations that a codec does not support as well, because a caller may ask for them and
// its buffer has the same size.
TEST(Catalogue, EveryBitrateListFitsTheCallersRoom) {
    for (int codec = 0; codec < kCodecCount; ++codec)
        for (int channels : {1, 2, 4, 6, 8})
            for (int rate : {16000, 24000, 32000, 44100, 48000, 96000, 192000}) {
                int32_t out[kBitrateListCapacity];
                const int count = LivelibGetBitrates(out, codec, channels, rate);
                // Strictly less, since the 0 terminator needs a slot of its own.
                ASSERT_LT(count, kBitrateListCapacity);
                // Strict ordering also rules out duplicates. Lists with one entry, such as -1,
                // pass without a comparison.
                for (int i = 1; i < count; ++i) ASSERT_LT(out[i - 1], out[i]) << codec;
            }
}

TEST(Catalogue, ProtocolMenu) {
    // The order is part of the expectation: entries are compared by position, and the codes do not
    // ascend.
    const std::vector<std::pair<int, std::string>> expected = {{32, "RTP"},
                                                               {38, "SC-RTP"},
                                                               {34, "SIP"},
                                                               {44, "SC-SIP"},
                                                               {40, "Audio/Video via RTP"},
                                                               {41, "Audio/Video via SC-RTP"},
                                                               {35, "RTP Multicast receiver"},
                                                               {36, "RTP Multicast source"},
                                                               {2, "SHOUTcast"},
                                                               {0, "Icecast"},
                                                               {37, "ZENU"}};
    const ProtocolInfo* menu = LivelibGetProtocols();
    size_t i = 0;
    for (; menu[i].code != -1; ++i) {
        // Stops before expected is read past its end if the menu has grown. A menu that is too
        // short is caught by the count after the loop.
        ASSERT_LT(i, expected.size());
        EXPECT_EQ(menu[i].code, expected[i].first);
        EXPECT_EQ(menu[i].name, expected[i].second);
    }
    EXPECT_EQ(i, expected.size());
    EXPECT_STREQ(menu[i].name, "");
}

TEST(Catalogue, ProtocolNames) {
    // Several spellings may share a code, as with 34 and 44, and "webrtc" resolves to 32, the same
    // code as "rtp".
    const std::vector<std::pair<std::string, int>> table = {
        {"icecast", 0}, {"shoutcast", 2}, {"rtp", 32},      {"udp", 33},    {"nacip", 34},
        {"sip", 34},    {"mc-rcv", 35},   {"mc-src", 36},   {"zenu", 37},   {"sc-rtp", 38},
        {"avsip", 39},  {"avrtp", 40},    {"sc-avrtp", 41}, {"srt-tx", 42}, {"srt-rx", 43},
        {"sc-sip", 44}, {"sc-nacip", 44}, {"", 32},         {"webrtc", 32}};
    for (const auto& [name, code] : table) EXPECT_EQ(NameToProtocol(name.c_str()), code) << name;
    // A null name is accepted and also gives 32.
    EXPECT_EQ(NameToProtocol(nullptr), 32);
    // The written name is the first spelling and reads back as the same code.
    for (int code : {0, 2, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44})
        EXPECT_EQ(NameToProtocol(ProtocolName(code)), code);
    // Of the two spellings for 34, "nacip" is the one written out, so changing the preferred name
    // fails here even though the round trip above would still pass.
    EXPECT_STREQ(ProtocolName(34), "nacip");
    EXPECT_STREQ(ProtocolName(44), "sc-sip");
    // The directions differ for unknown input: a code without a name gives null instead of falling
    // back to a default.
    EXPECT_EQ(ProtocolName(1), nullptr);
}

TEST(Catalogue, Families) {
    // Expected answer of each family predicate for one protocol code. Families may overlap, so the
    // flags are independent.
    struct Row {
        int protocol;
        bool stream, sip, rtp, plain, srt;
    };
    // Plain RTP and SRT are both subsets of the RTP family: 42 and 43 are RTP but not plain, and
    // 37 is RTP without being either. Code 33 belongs to no family here.
    const Row rows[] = {
        {0, true, false, false, false, false},  {2, true, false, false, false, false},
        {32, false, false, true, true, false},  {33, false, false, false, false, false},
        {34, false, true, false, false, false}, {35, false, false, true, true, false},
        {36, false, false, true, true, false},  {37, false, false, true, false, false},
        {38, false, false, true, true, false},  {39, false, true, false, false, false},
        {40, false, false, true, true, false},  {41, false, false, true, true, false},
        {42, false, false, true, false, true},  {43, false, false, true, false, true},
        {44, false, true, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.protocol);
        EXPECT_EQ(IsStreamServerProtocol(r.protocol), r.stream);
        EXPECT_EQ(IsSipProtocol(r.protocol), r.sip);
        EXPECT_EQ(IsRtpProtocol(r.protocol), r.rtp);
        EXPECT_EQ(IsPlainRtpProtocol(r.protocol), r.plain);
        EXPECT_EQ(IsSrtProtocol(r.protocol), r.srt);
    }
    // Reserved ids such as 2 and 15 to 17 are left out although their names say AAC. Ids 27 and 29
    // appear in both lists, being AAC and surround at once.
    const std::vector<int> aac = {3, 4, 25, 26, 27, 28, 29, 30};
    const std::vector<int> surround = {11, 14, 24, 27, 29};
    for (int c = 0; c < kCodecCount; ++c) {
        SCOPED_TRACE(c);
        // The count serves as a membership test, and running it for each codec id catches a
        // predicate that accepts too much as well as one that misses an id.
        EXPECT_EQ(IsAacCodec(c), std::count(aac.begin(), aac.end(), c) == 1);
        EXPECT_EQ(IsSurround(c), std::count(surround.begin(), surround.end(), c) == 1);
        EXPECT_EQ(IsMpegLayer2(c), c == 0 || c == 31);
        EXPECT_EQ(IsG711(c), c == 7 || c == 8);
        EXPECT_EQ(IsLinearPcm(c), c == 10 || c == 11 || c == 23 || c == 24);
        EXPECT_EQ(IsXdpc(c), c == 12 || c == 13 || c == 14 || c == 18);
        EXPECT_EQ(IsOpus(c), c >= 20 && c <= 22);
    }
}

}   // namespace
