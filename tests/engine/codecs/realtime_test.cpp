// The sender thread and the audio output thread code frame after frame: once a
// coder is set up, encoding and decoding a frame must not allocate.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "codec_test_util.h"
#include "codecs/codec_adapters.h"
#include "codecs/telephone.h"

#if defined(__SANITIZE_ADDRESS__)
// Declared by hand instead of through a sanitizer header, so the signature must match the
// runtime's own. SetUp below takes a result of 0 to mean that the hooks were not installed.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace {

std::atomic<int> gAllocations{0};
std::atomic<bool> gCounting{false};

#if defined(__SANITIZE_ADDRESS__)
// Runs inside the allocator, so it must not allocate or log itself; it touches two atomics and
// nothing more. Relaxed order is enough because the counted body runs on the same thread that
// resets and reads the counter.
void OnMalloc(const volatile void*, size_t) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
}
// Does nothing, since frees do not count against a frame; the installer takes the two hooks as a
// pair.
void OnFree(const volatile void*) {}
#endif

// Allocations made by body, run with everything prepared beforehand.
template <typename F>
int AllocationsIn(F body) {
    // The counter is cleared before counting starts, and counting stops before the value is read,
    // so allocations by gtest or by the set-up code around the call stay out of the result.
    gAllocations = 0;
    gCounting = true;
    body();
    gCounting = false;
    return gAllocations.load();
}

class NoAllocation : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // A static local is initialised once per process, while SetUp runs for each test.
        // Installing the pair again would count one allocation twice.
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
        if (!installed) GTEST_SKIP() << "allocation hooks not available";
#else
        GTEST_SKIP() << "allocations are counted in the sanitizer build";
#endif
    }
};

TEST_F(NoAllocation, OpusFrames) {
    const std::vector<int32_t> in = ct::ToTop16(ct::TestSignal(48000, 2, 0.5));
    ASSERT_EQ(OpusEncoderInit(48000, 128000, 2, 2), 0);
    std::vector<uint8_t> packet(1500);
    // The first packet is coded outside the count because the decoder is set up from a real
    // packet.
    int n = OpusEncode(in.data(), 960, 2, packet.data(), 1500);
    ASSERT_EQ(OpusDecoderInit(packet.data(), n), 2);
    // 5760 samples per channel is 120 ms at 48 kHz, the longest Opus packet, so the output has
    // room for whatever a packet holds.
    std::vector<int32_t> out(5760 * 2);
    EXPECT_EQ(AllocationsIn([&] {
                  // Starts at 960 because the first frame was coded above. The size is halved
                  // because the samples are interleaved stereo: f counts sample pairs, and 2 * f
                  // indexes the vector.
                  for (size_t f = 960; f + 960 <= in.size() / 2; f += 960) {
                      n = OpusEncode(in.data() + 2 * f, 960, 2, packet.data(), 1500);
                      OpusDecode(out.data(), 5760, packet.data(), n, 2);
                  }
              }),
              0);
    OpusEncoderFree();
    OpusDecoderFree();
}

TEST_F(NoAllocation, AacFrames) {
    for (int profile : {0, 1, 2, 4}) {
        const std::vector<float> x = ct::TestSignal(48000, 2, 0.5);
        std::vector<int16_t> pcm(x.size());
        for (size_t i = 0; i < x.size(); i++) pcm[i] = static_cast<int16_t>(x[i] * 32767);
        // Profiles 1 and 4 ask for a frame length of 480 and, below, start the decoder with 1; the
        // others pass 0 for both. The two choices must change together.
        ASSERT_EQ(AacEncoderInit(48000, profile, 2, 128000, profile == 1 || profile == 4 ? 480 : 0, false),
                  0);
        // The length is read back from the encoder, since passing 0 above leaves the choice to it.
        const int frame = AacEncoderFrameLength();
        ASSERT_EQ(AacDecoderInit(profile == 1 || profile == 4 ? 1 : 0, nullptr), 0);
        std::vector<uint8_t> coded(8192);
        std::vector<int32_t> out(2048 * 8);
        // The first frames set the decoder up; after that nothing may allocate.
        for (int i = 0; i < 4; i++) {
            const int n = AacEncode(pcm.data() + i * frame * 2, frame * 2, coded.data(), 8192);
            // The encoder may take a frame and return no bytes yet, so only a positive length is
            // decoded.
            if (n > 0) AacDecode(out.data(), static_cast<int>(out.size()), coded.data(), n, 0);
        }
        EXPECT_EQ(AllocationsIn([&] {
                      // Continues at the fifth frame, right after the four used for warming up, so
                      // the signal runs on without a jump.
                      for (size_t f = 4 * frame; f + frame <= pcm.size() / 2; f += frame) {
                          const int n = AacEncode(pcm.data() + 2 * f, frame * 2, coded.data(), 8192);
                          if (n > 0) AacDecode(out.data(), static_cast<int>(out.size()), coded.data(), n, 0);
                      }
                  }),
                  0)
            << profile;
        AacEncoderFree();
        AacDecoderFree();
    }
}

// twolame allocates (and frees) a small bit-stream record inside every
// twolame_encode_buffer call; its interface offers no way around that, so the Layer
// II encoder is left out here.
TEST_F(NoAllocation, MpegDecodingAndTelephoneFrames) {
    std::vector<int> sizes;
    const std::vector<uint8_t> stream = ct::EncodeMp2(ct::TestSignal(48000, 2, 0.5), 2, 1, 10, &sizes);
    // A Layer II frame holds 1152 samples per channel, so 2304 values take one stereo frame.
    std::vector<int16_t> pcm(2304);
    uint8_t out[4096];
    MpegDecoderStart(stream.data());
    G711Encoder* g711 = G711EncoderCreate();
    G722Encoder* g722 = G722EncoderCreate();
    G722Decoder* g722d = G722DecoderCreate();
    std::vector<int32_t> samples(960, 1 << 20), decoded(320);
    EXPECT_EQ(AllocationsIn([&] {
                  // Stops one frame early: each copy takes the 576-byte frame plus the 4 bytes
                  // that follow it, and after the last frame there are none to read.
                  for (size_t k = 0; k + 1 < sizes.size(); k++) {
                      std::memcpy(MpegFrameBuffer(), stream.data() + k * 576, 580);
                      MpegDecodeFrame(pcm.data());
                      G711Encode(1, samples.data(), 960, out, g711);
                      G722Encode(samples.data(), 960, out, g722);
                      // G722Encode has just written over the G.711 codes in the shared buffer.
                      // That does not matter here, because each byte value is a valid G.711 code
                      // and only allocations are checked.
                      G711Decode(decoded.data(), out, 160, 0);
                      G722Decode(decoded.data(), out, 160, g722d);
                  }
              }),
              0);
    MpegDecoderFinish();
    TelephoneEncoderFree(g711);
    TelephoneEncoderFree(g722);
    G722DecoderFree(g722d);
}

}   // namespace
