// Hostile datagrams: nothing may crash or read out of bounds (the test build runs
// under AddressSanitizer and UBSan).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "catalogue/catalogue.h"
#include "config/livelib_config.h"
#include "rtp/receiver.h"

namespace {

// Builds small RTP datagrams, breaks them, and feeds them to a receiver through RcvUDP. The table
// test changes one part of a good packet at a time and checks the exact return code. The mutation
// run has no expectations: it passes by finishing, while draining and resetting keep the receiver
// moving through its states. Both start from packets made here, a 12-byte header followed by the
// extra bytes that types 22, 14 and 21 carry before their payload.
std::vector<uint8_t> Valid(int pt, int seq, int payload) {
    std::vector<uint8_t> p = {0x80,
                              static_cast<uint8_t>(pt),
                              static_cast<uint8_t>(seq >> 8),
                              static_cast<uint8_t>(seq),
                              0,
                              0,
                              0,
                              0,
                              1,
                              2,
                              3,
                              4};
    if (pt == 22) p.push_back(0xC9);
    if (pt == 14) p.insert(p.end(), {0, 0, 0, 0, 0xFF, 0xFD, 0x84, 0xC0});
    if (pt == 21) p.push_back(16);
    for (int i = 0; i < payload; ++i) p.push_back(static_cast<uint8_t>(i * 7));
    return p;
}

// Clearing inUse stands in for the playback side, which gives the buffers back here.
void Drain(RtpReceiver* r) {
    DecodeBuffer* out[kDecodeBufferCount];
    const int n = SendAudio(r, out);
    for (int i = 0; i < n; ++i) out[i]->inUse = 0;   // played
}

TEST(Malformed, TableOfBrokenHeaders) {
    LivelibConfig config;
    config.protocol = ProtoRtp;
    RtpReceiver* r = ReceiverCreate(&config);
    struct Case {
        std::vector<uint8_t> bytes;
        int want;
    };
    // 53 bytes: 12 of header, the format byte and 40 of payload. The lambda below copies it, so
    // each case differs from it in one byte.
    std::vector<uint8_t> base = Valid(22, 1, 40);
    auto with = [&](size_t at, uint8_t v) {
        std::vector<uint8_t> b = base;
        b[at] = v;
        return b;
    };
    std::vector<uint8_t> ext = base;
    ext[0] = 0x90;
    // Cut to the header plus one extension header, whose length then claims 65535 words with no
    // byte behind it.
    ext.resize(16);
    ext[14] = 0xFF;
    ext[15] = 0xFF;
    std::vector<uint8_t> zf = {0x90, 22, 0, 9, 0, 0, 0, 0, 1, 2, 3, 4, 0x5A, 0x46, 0x00, 0x40};
    const Case cases[] = {
        {{}, -1},
        {std::vector<uint8_t>(11, 0x80), -1},
        {with(0, 0x00), 1},
        {with(0, 0xC0), 1},
        {with(0, 0x8F), 2},   // fifteen CSRCs
        {ext, 2},   // extension longer than the datagram
        {zf, 2},   // "ZF" claiming 64 words
        {with(base.size() - 1, 255), 0},   // padding flag clear: a plain byte
        {std::vector<uint8_t>(kSlotBytes + 1000, 0x80), 3},
        {Valid(0, 2, 0), 1},   // a stop packet
    };
    // One receiver takes the cases in order, so state left by one carries into the next.
    for (const Case& c : cases) {
        // data() of an empty vector may be null, so the empty case passes a real address with
        // length 0.
        const uint8_t* data = c.bytes.empty() ? nullptr : c.bytes.data();
        uint8_t none = 0;
        EXPECT_EQ(RcvUDP(r, data ? data : &none, static_cast<int>(c.bytes.size())), c.want);
    }
    ReceiverDestroy(r);
}

// Seeded mutations of valid packets of every kind, and plain random bytes, fed
// through the pool, the detection and the decoders.
TEST(Malformed, SeededMutationRun) {
    for (int protocol :
         {static_cast<int>(ProtoRtp), static_cast<int>(ProtoZenu), static_cast<int>(ProtoNacip)}) {
        LivelibConfig config;
        config.protocol = protocol;
        config.codec = CodecL24;
        config.outputChannels = 2;
        RtpReceiver* r = ReceiverCreate(&config);
        // A fixed seed per protocol lets a failing run be repeated.
        std::mt19937 random(1234 + protocol);
        const int types[] = {22, 14, 21, 97, 10, 11, 0, 8, 9, 111};
        int seq = 0;
        for (int i = 0; i < 20000; ++i) {
            std::vector<uint8_t> p;
            // One datagram in ten is pure noise and does not advance seq.
            if (i % 10 == 9) {
                p.resize(random() % 2100);
                for (auto& b : p) b = static_cast<uint8_t>(random());
            } else {
                p = Valid(types[random() % 10], seq++, static_cast<int>(random() % 1900));
                const int flips = 1 + static_cast<int>(random() % 6);
                for (int f = 0; f < flips; ++f) {
                    // About half the flips fall in the first 24 bytes, where the header fields
                    // are; the rest range over the whole packet.
                    const size_t at =
                        random() % (p.size() < 24 ? p.size() : 24 + (random() % 2) * (p.size() - 24));
                    p[at % p.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
                }
                // The new length runs from 0 to the full size, so a packet can end inside its
                // header or be empty.
                if (random() % 20 == 0) p.resize(random() % (p.size() + 1));
            }
            const uint8_t byte = 0;
            RcvUDP(r, p.empty() ? &byte : p.data(), static_cast<int>(p.size()));
            if (i % 3 == 0) Drain(r);
            // Also fires at i = 0, then nine times mid-stream with packets possibly still queued.
            if (i % 2000 == 0) ReceiverReset(r);
        }
        ReceiverDestroy(r);
    }
}

}   // namespace
