// XDPC coding cost against plain L24 packing, for 48 kHz audio in the packets the
// sender makes (512 frames; XDPC-s 960 frames of 48 kHz mono). The counter
// "xRealtime" is seconds of audio processed per second of CPU.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "codecs/xdpc/xdpc.h"

namespace {

// Sample rate of the test signal, and the divisor that turns frames into seconds of audio in
// SetRealtime.
constexpr int kRate = 48000;

// Interleaved test signal of two tones and a little noise. The generator starts from a fixed seed,
// so each run codes the same samples.
std::vector<int32_t> Programme(int frames, int channels) {
    std::vector<int32_t> v(static_cast<size_t>(frames) * channels);
    uint32_t r = 1;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            r = r * 1664525u + 1013904223u;
            // The top 24 bits divided by 2^24 give 0 up to just under 1; taking off 0.5 centres
            // the noise on zero.
            const double noise = static_cast<double>(r >> 8) / (1 << 24) - 0.5;
            // The 440 Hz tone is shifted by 50 frames per channel, close to half its 109-frame
            // period, so channels are not copies of each other. The peak is at most 0.5 + 0.2 +
            // 0.01 = 0.71, so scaling to 32 bits can't overflow.
            const double x = 0.5 * std::sin(2 * M_PI * 440.0 * (i + 50 * c) / kRate) +
                             0.2 * std::sin(2 * M_PI * 3100.0 * i / kRate) + 0.02 * noise;
            v[static_cast<size_t>(i) * channels + c] = static_cast<int32_t>(x * 2147483647.0);
        }
    return v;
}

// The sender's rounding of a captured sample to 16 bits.
inline int16_t To16(int32_t s) {
    // Adds half a 16-bit step before the shift: 0x00018000, one and a half steps, becomes 2. The
    // sum is 64-bit because 0x7FFFFFFF + 0x8000 doesn't fit in 32; that input gives 32768 and is
    // clamped. The lowest input gives -32768, so no lower clamp is needed.
    const int64_t v = (int64_t{s} + 0x8000) >> 16;
    return static_cast<int16_t>(v > 32767 ? 32767 : v);
}

// Call it after the timed loop, when the iteration count is final. For example, 1000 iterations of
// 512 frames are 10.67 seconds of audio; done in 0.01 seconds of CPU, that reads about 1067.
void SetRealtime(benchmark::State& state, int framesPerIteration) {
    state.counters["xRealtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * framesPerIteration / kRate, benchmark::Counter::kIsRate);
}

constexpr int kFrames = 512;

// The encoder writes its bytes over the samples in buf, so the buffer is refilled in every pass,
// and the rounding to 16 bits is part of the measured cost.
void BM_EncodeXdpcStereo(benchmark::State& state) {
    const auto in = Programme(kFrames, 2);
    std::vector<int16_t> buf(in.size());
    XdpcEncoder* enc = XdpcEncoderCreate(2, 16);
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); ++i) buf[i] = To16(in[i]);
        // DoNotOptimize keeps the result alive and ClobberMemory makes the compiler assume memory
        // was read, so the coding can't be removed as unused.
        benchmark::DoNotOptimize(XdpcEncode(buf.data(), static_cast<int>(buf.size()), enc));
        benchmark::ClobberMemory();
    }
    SetRealtime(state, kFrames);
    XdpcEncoderFree(enc);
}

void BM_EncodeXdpc24Stereo(benchmark::State& state) {
    const auto in = Programme(kFrames, 2);
    std::vector<int32_t> buf(in.size());
    XdpcEncoder* enc = XdpcEncoderCreate(2, 24);
    for (auto _ : state) {
        // Coding is in place here too, so the samples are copied afresh each time; the copy is
        // inside the timing.
        std::memcpy(buf.data(), in.data(), in.size() * sizeof(int32_t));
        benchmark::DoNotOptimize(Xdpc24Encode(buf.data(), static_cast<int>(buf.size()), enc));
        benchmark::ClobberMemory();
    }
    SetRealtime(state, kFrames);
    XdpcEncoderFree(enc);
}

// XDPC-s is mono only: decimation from 48 kHz plus coding at 9600 Hz.
void BM_EncodeXdpcsMono(benchmark::State& state) {
    const auto in = Programme(960, 1);
    // 960 frames at 48 kHz last 20 ms, which is 192 samples at 9600 Hz.
    int16_t low[192];
    XdpcEncoder* enc = XdpcsEncoderCreate();
    for (auto _ : state) {
        // The same encoder object serves both steps, and the coder is given the number of samples
        // the decimation returned.
        const int n = XdpcsDecimate(in.data(), 960, low, 192, enc);
        benchmark::DoNotOptimize(XdpcsEncode(low, n, enc));
        benchmark::ClobberMemory();
    }
    SetRealtime(state, 960);
    XdpcEncoderFree(enc);
}

// The surround form's 6 channels: stereo 1-2, mono 3, mono 4, stereo 5-6, 256 frames.
struct SurroundStream {
    int first, channels;
};
// The entries cover channels 0 to 5 once each. The loops and arrays below are written for exactly
// four streams, so a change here must be made there too.
constexpr SurroundStream kSurround6[] = {{0, 2}, {2, 1}, {3, 1}, {4, 2}};

void BM_EncodeXdpc24Surround6(benchmark::State& state) {
    const auto in = Programme(256, 6);
    std::vector<uint8_t> out(1200);
    XdpcEncoder* enc[4];
    // Each stream keeps an encoder of its own for the whole run, made for its channel count.
    for (int k = 0; k < 4; ++k) enc[k] = XdpcEncoderCreate(kSurround6[k].channels, 24);
    for (auto _ : state) {
        // Running byte position: each stream is written straight after the one before and is told
        // how much of the 1200 bytes is left.
        int n = 0;
        for (int k = 0; k < 4; ++k)
            n += Xdpc24EncodeChannels(in.data(), 256, 6, kSurround6[k].first, out.data() + n,
                                      static_cast<int>(out.size()) - n, enc[k]);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    SetRealtime(state, 256);
    for (auto* e : enc) XdpcEncoderFree(e);
}

void BM_DecodeXdpc24Surround6(benchmark::State& state) {
    const auto in = Programme(256, 6);
    std::vector<uint8_t> payload(1200);
    // Stream k lies between offsets[k] and offsets[k + 1], which is why four streams need five
    // entries. The first stays 0.
    int offsets[5] = {0, 0, 0, 0, 0};
    XdpcEncoder* enc[4];
    XdpcDecoder* dec[4];
    for (int k = 0; k < 4; ++k) {
        enc[k] = XdpcEncoderCreate(kSurround6[k].channels, 24);
        dec[k] = XdpcDecoderCreate(kSurround6[k].channels, 24);
        // The payload is coded once, before timing, so the loop measures decoding alone.
        offsets[k + 1] =
            offsets[k] + Xdpc24EncodeChannels(in.data(), 256, 6, kSurround6[k].first,
                                              payload.data() + offsets[k], 1200 - offsets[k], enc[k]);
    }
    std::vector<int32_t> out(256 * 6);
    for (auto _ : state) {
        // All four decoders write into the same six-channel block, each at its own first channel,
        // so together they fill it.
        for (int k = 0; k < 4; ++k)
            Xdpc24DecodeChannels(payload.data() + offsets[k], offsets[k + 1] - offsets[k], out.data(), 256, 6,
                                 kSurround6[k].first, dec[k]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetRealtime(state, 256);
    for (int k = 0; k < 4; ++k) {
        XdpcEncoderFree(enc[k]);
        XdpcDecoderFree(dec[k]);
    }
}

// The baseline: the top three bytes of each sample go out in big-endian order and the lowest is
// dropped, so 0x12345678 becomes 12 34 56.
void BM_PackL24Stereo(benchmark::State& state) {
    const auto in = Programme(kFrames, 2);
    std::vector<uint8_t> out(in.size() * 3);
    for (auto _ : state) {
        uint8_t* o = out.data();
        for (int32_t s : in) {
            const auto u = static_cast<uint32_t>(s);
            *o++ = static_cast<uint8_t>(u >> 24);
            *o++ = static_cast<uint8_t>(u >> 16);
            *o++ = static_cast<uint8_t>(u >> 8);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetRealtime(state, kFrames);
}

// Codes one block with a new encoder and returns just the coded bytes. The decoder used on them
// must be created with the same channels and bits.
std::vector<uint8_t> Coded(const std::vector<int32_t>& in, int channels, int bits) {
    XdpcEncoder* enc = XdpcEncoderCreate(channels, bits);
    std::vector<uint8_t> bytes;
    if (bits == 24) {
        // A copy, because the encoder overwrites its input with the coded bytes and the caller's
        // samples are const.
        std::vector<int32_t> buf(in);
        const int n = Xdpc24Encode(buf.data(), static_cast<int>(buf.size()), enc);
        bytes.assign(reinterpret_cast<uint8_t*>(buf.data()), reinterpret_cast<uint8_t*>(buf.data()) + n);
    } else {
        std::vector<int16_t> buf(in.size());
        for (size_t i = 0; i < in.size(); ++i) buf[i] = To16(in[i]);
        const int n = XdpcEncode(buf.data(), static_cast<int>(buf.size()), enc);
        bytes.assign(reinterpret_cast<uint8_t*>(buf.data()), reinterpret_cast<uint8_t*>(buf.data()) + n);
    }
    XdpcEncoderFree(enc);
    return bytes;
}

void BM_DecodeXdpcStereo(benchmark::State& state) {
    const auto payload = Coded(Programme(kFrames, 2), 2, 16);
    // Room for the full block, one value per channel and frame.
    std::vector<int16_t> out(kFrames * 2);
    XdpcDecoder* dec = XdpcDecoderCreate(2, 16);
    // The same payload is decoded every time by one decoder, which is not recreated between
    // passes.
    for (auto _ : state) {
        benchmark::DoNotOptimize(XdpcDecode(payload.data(), static_cast<int>(payload.size()), out.data(),
                                            static_cast<int>(out.size()), dec));
        benchmark::ClobberMemory();
    }
    SetRealtime(state, kFrames);
    XdpcDecoderFree(dec);
}

void BM_DecodeXdpc24Stereo(benchmark::State& state) {
    const auto payload = Coded(Programme(kFrames, 2), 2, 24);
    std::vector<int32_t> out(kFrames * 2);
    XdpcDecoder* dec = XdpcDecoderCreate(2, 24);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Xdpc24Decode(payload.data(), static_cast<int>(payload.size()), out.data(),
                                              static_cast<int>(out.size()), dec));
        benchmark::ClobberMemory();
    }
    SetRealtime(state, kFrames);
    XdpcDecoderFree(dec);
}

// One packet of XDPC-s is 192 samples at 9600 Hz, 960 frames of 48 kHz.
void BM_DecodeXdpcsMono(benchmark::State& state) {
    const auto in = Programme(960, 1);
    int16_t low[192];
    XdpcEncoder* enc = XdpcsEncoderCreate();
    XdpcsDecimate(in.data(), 960, low, 192, enc);
    const int bytes = XdpcsEncode(low, 192, enc);
    // The coded bytes have replaced the samples at the start of low, so they are copied out from
    // there.
    std::vector<uint8_t> payload(reinterpret_cast<uint8_t*>(low), reinterpret_cast<uint8_t*>(low) + bytes);
    XdpcEncoderFree(enc);
    int16_t out[192];
    XdpcDecoder* dec = XdpcsDecoderCreate();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            XdpcsDecode(payload.data(), static_cast<int>(payload.size()), out, 192, dec));
        benchmark::ClobberMemory();
    }
    SetRealtime(state, 960);
    XdpcDecoderFree(dec);
}

void BM_UnpackL24Stereo(benchmark::State& state) {
    std::vector<uint8_t> payload(kFrames * 2 * 3);
    // Filler bytes are enough, since unpacking does the same work for any value. Multiplying by
    // the odd number 37 runs through all 256 byte values.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 37);
    std::vector<int32_t> out(kFrames * 2);
    for (auto _ : state) {
        const uint8_t* p = payload.data();
        for (auto& s : out) {
            // The three bytes land in the top of the word and the lowest byte is zero, so the sign
            // comes out right: FF FF FF becomes 0xFFFFFF00, which is -256.
            s = static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8));
            p += 3;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetRealtime(state, kFrames);
}

}   // namespace

// None of these registrations asks for real time, so the xRealtime rate is divided by CPU time.
BENCHMARK(BM_EncodeXdpcStereo);
BENCHMARK(BM_EncodeXdpc24Stereo);
BENCHMARK(BM_EncodeXdpcsMono);
BENCHMARK(BM_EncodeXdpc24Surround6);
BENCHMARK(BM_PackL24Stereo);
BENCHMARK(BM_DecodeXdpcStereo);
BENCHMARK(BM_DecodeXdpc24Stereo);
BENCHMARK(BM_DecodeXdpcsMono);
BENCHMARK(BM_DecodeXdpc24Surround6);
BENCHMARK(BM_UnpackL24Stereo);
