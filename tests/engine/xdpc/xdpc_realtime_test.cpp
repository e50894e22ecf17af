// The coders run on the capture and playback threads: once created they must not
// allocate. This program counts every operator new while a coder call runs.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "codecs/xdpc/xdpc.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(XdpcRealtime, CodingAndDecodingAllocateNothing) {
    XdpcEncoder* e16 = XdpcEncoderCreate(2, 16);
    XdpcEncoder* e24 = XdpcEncoderCreate(2, 24);
    XdpcEncoder* ev = XdpcsEncoderCreate();
    XdpcDecoder* d16 = XdpcDecoderCreate(2, 16);
    XdpcDecoder* d24 = XdpcDecoderCreate(2, 24);
    XdpcDecoder* dv = XdpcsDecoderCreate();
    std::vector<int32_t> frame(960 * 2), wide(512 * 2), multi(256 * 6);
    std::vector<int16_t> narrow(512 * 2), low(192), out16(1024);
    std::vector<int32_t> out32(1024 * 6);
    std::vector<uint8_t> coded(2000);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<int32_t>(1e9 * std::sin(0.01 * static_cast<double>(i)));

    // The counter itself works.
    gCounting = true;
    int* volatile probe = new int(1);
    delete probe;
    gCounting = false;
    ASSERT_EQ(gAllocations.load(), 1);

    gAllocations = 0;
    gCounting = true;
    for (int round = 0; round < 4; ++round) {
        for (size_t i = 0; i < narrow.size(); ++i) narrow[i] = static_cast<int16_t>(frame[i] >> 16);
        const int n16 = XdpcEncode(narrow.data(), static_cast<int>(narrow.size()), e16);
        XdpcDecode(reinterpret_cast<const uint8_t*>(narrow.data()), n16, out16.data(), 1024, d16);
        for (size_t i = 0; i < wide.size(); ++i) wide[i] = frame[i];
        const int n24 = Xdpc24Encode(wide.data(), static_cast<int>(wide.size()), e24);
        Xdpc24Decode(reinterpret_cast<const uint8_t*>(wide.data()), n24, out32.data(), 1024, d24);
        for (size_t i = 0; i < multi.size(); ++i) multi[i] = frame[i];
        const int nm = Xdpc24EncodeChannels(multi.data(), 256, 6, 4, coded.data(), 2000, e24);
        Xdpc24DecodeChannels(coded.data(), nm, out32.data(), 256, 6, 4, d24);
        const int m = XdpcsDecimate(frame.data(), 960, low.data(), 192, ev);
        const int nv = XdpcsEncode(low.data(), m, ev);
        XdpcsDecode(reinterpret_cast<const uint8_t*>(low.data()), nv, out16.data(), 192, dv);
        ASSERT_TRUE(n16 > 0 && n24 > 0 && nm > 0 && nv > 0);
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);

    XdpcEncoderFree(e16);
    XdpcEncoderFree(e24);
    XdpcEncoderFree(ev);
    XdpcDecoderFree(d16);
    XdpcDecoderFree(d24);
    XdpcDecoderFree(dv);
}

}  // namespace
