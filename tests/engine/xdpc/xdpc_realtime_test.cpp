// The coders run on the capture and playback threads: once created they must not
// allocate. This program counts every allocation while a coder call runs.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "alloc_guard.h"
#include "codecs/xdpc/xdpc.h"

namespace {

TEST(XdpcRealtime, CodingAndDecodingAllocateNothing) {
    XdpcEncoder* e16 = XdpcEncoderCreate(2, 16);
    XdpcEncoder* e24 = XdpcEncoderCreate(2, 24);
    XdpcEncoder* ev = XdpcsEncoderCreate();
    XdpcDecoder* d16 = XdpcDecoderCreate(2, 16);
    XdpcDecoder* d24 = XdpcDecoderCreate(2, 24);
    XdpcDecoder* dv = XdpcsDecoderCreate();
    // Every buffer is sized before counting starts, since a vector that grew later would be
    // counted too. The copies below read at most 256 * 6 = 1536 samples of the 1920 in frame.
    std::vector<int32_t> frame(960 * 2), wide(512 * 2), multi(256 * 6);
    std::vector<int16_t> narrow(512 * 2), low(192), out16(1024);
    std::vector<int32_t> out32(1024 * 6);
    std::vector<uint8_t> coded(2000);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<int32_t>(1e9 * std::sin(0.01 * static_cast<double>(i)));

    // The counter itself works.
    {
        zt::AllocCounter probeCounter;
        // The volatile pointer keeps the compiler from removing the unused new. Without this
        // check, a counter that never counted would let the final zero pass.
        int* volatile probe = new int(1);
        probeCounter.Stop();
        delete probe;
        ASSERT_EQ(probeCounter.count(), 1);
    }

    zt::AllocCounter counting;
    // Repeating the calls on the same coders also catches an allocation that happens only after
    // the first round.
    for (int round = 0; round < 4; ++round) {
        // Refilled each round because the encoder leaves its bytes in narrow, where the decoder
        // reads them. The shift brings the 1e9 peak down to about 15258, which fits 16 bits.
        for (size_t i = 0; i < narrow.size(); ++i) narrow[i] = static_cast<int16_t>(frame[i] >> 16);
        const int n16 = XdpcEncode(narrow.data(), static_cast<int>(narrow.size()), e16);
        XdpcDecode(reinterpret_cast<const uint8_t*>(narrow.data()), n16, out16.data(), 1024, d16);
        for (size_t i = 0; i < wide.size(); ++i) wide[i] = frame[i];
        const int n24 = Xdpc24Encode(wide.data(), static_cast<int>(wide.size()), e24);
        Xdpc24Decode(reinterpret_cast<const uint8_t*>(wide.data()), n24, out32.data(), 1024, d24);
        for (size_t i = 0; i < multi.size(); ++i) multi[i] = frame[i];
        const int nm = Xdpc24EncodeChannels(multi.data(), 256, 6, 4, coded.data(), 2000, e24);
        Xdpc24DecodeChannels(coded.data(), nm, out32.data(), 256, 6, 4, d24);
        // The decimator's return value m is the sample count for the next encode, which again
        // codes in place, in low.
        const int m = XdpcsDecimate(frame.data(), 960, low.data(), 192, ev);
        const int nv = XdpcsEncode(low.data(), m, ev);
        XdpcsDecode(reinterpret_cast<const uint8_t*>(low.data()), nv, out16.data(), 192, dv);
        // A call that gave up early would allocate nothing either, so each encoder must have
        // produced output.
        ASSERT_TRUE(n16 > 0 && n24 > 0 && nm > 0 && nv > 0);
    }
    // Stops before the check below, so that the test framework's own allocations stay out of the
    // count.
    counting.Stop();
    EXPECT_EQ(counting.count(), 0);

    XdpcEncoderFree(e16);
    XdpcEncoderFree(e24);
    XdpcEncoderFree(ev);
    XdpcDecoderFree(d16);
    XdpcDecoderFree(d24);
    XdpcDecoderFree(dv);
}

}   // namespace
