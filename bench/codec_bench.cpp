// Encode and decode cost of each codec for one 48 kHz stream, as multiples of real
// time (counter "x_realtime": seconds of audio coded per second). For Opus, AAC-LC
// and MP2, ffmpeg's encoder of the same codec (through libavcodec) runs beside ours.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <cstring>
#include <vector>

#include "codecs/codec_adapters.h"
#include "codecs/telephone.h"

namespace {

constexpr int kRate = 48000;
// Two seconds give 96000 frames per channel. The encode loops that step through the signal wrap
// modulo this length less one codec frame, so it must stay longer than the largest frame or the
// modulus reaches zero.
constexpr int kSeconds = 2;

// Two seconds of a multi-tone with a little noise, interleaved int16.
std::vector<int16_t> Signal(int channels) {
    std::vector<int16_t> x(static_cast<size_t>(kRate) * kSeconds * channels);
    uint32_t noise = 1;
    for (size_t i = 0; i < x.size() / channels; i++) {
        for (int c = 0; c < channels; c++) {
            // The unsigned product wraps modulo 2^32 by definition, and the fixed seed gives every
            // benchmark the same samples on each run. The noise advances once per channel, so left
            // and right get different values.
            noise = noise * 1664525u + 1013904223u;
            const double t = static_cast<double>(i) / kRate;
            // The amplitudes add up to at most 0.32, so the scaled sample stays near 10485 and
            // cannot overflow int16. The first tone is 440 Hz in channel 0 and 660 Hz in channel
            // 1, which keeps a stereo coder from seeing two identical channels.
            const double v = 0.2 * std::sin(2 * M_PI * (440 + 220 * c) * t) +
                             0.1 * std::sin(2 * M_PI * 3100 * t) +
                             0.02 * (static_cast<int32_t>(noise) / 2147483648.0);
            x[i * channels + c] = static_cast<int16_t>(v * 32767);
        }
    }
    return x;
}

// Call it after the timing loop, when state.iterations() is the final count. kIsRate then divides
// the seconds of audio by the measured time: 1000 iterations of 960 frames are 20 s of audio, and
// if they took 0.1 s the counter reads 200.
void SetRealTime(benchmark::State& state, int64_t framesPerIteration) {
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(framesPerIteration) / kRate * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

// ---- Opus ----

void BM_OpusEncode(benchmark::State& state) {
    const int channels = 2;
    const std::vector<int16_t> x = Signal(channels);
    std::vector<int32_t> in(x.size());
    // Moves the 16-bit sample into the upper half of the 32-bit word. Even -32768 fits, as it
    // becomes exactly -2^31.
    for (size_t i = 0; i < x.size(); i++) in[i] = x[i] * 65536;
    // The Opus calls pass no handle, so init, encode and free all work on one encoder kept behind
    // them and must run in this order.
    OpusEncoderInit(kRate, 128000, channels, 2);
    uint8_t out[1500];
    size_t f = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(OpusEncode(in.data() + f * channels, 960, channels, out, sizeof out));
        // The modulus is 95040, or 99 blocks of 960, so the last start is 94080 and the read ends
        // at 95040, inside the signal.
        f = (f + 960) % (x.size() / channels - 960);
    }
    OpusEncoderFree();
    SetRealTime(state, 960);
}
BENCHMARK(BM_OpusEncode);

// Encoding happens before the timing loop, so the loop measures decoding alone. The two seconds
// make 100 packets of 20 ms, which are then decoded round and round.
void BM_OpusDecode(benchmark::State& state) {
    const int channels = 2;
    const std::vector<int16_t> x = Signal(channels);
    std::vector<int32_t> in(x.size());
    for (size_t i = 0; i < x.size(); i++) in[i] = x[i] * 65536;
    OpusEncoderInit(kRate, 128000, channels, 2);
    std::vector<std::vector<uint8_t>> packets;
    uint8_t out[1500];
    for (size_t f = 0; f + 960 <= x.size() / channels; f += 960) {
        const int n = OpusEncode(in.data() + f * channels, 960, channels, out, sizeof out);
        packets.emplace_back(out, out + n);
    }
    OpusEncoderFree();
    OpusDecoderInit(packets[0].data(), static_cast<int>(packets[0].size()));
    // 5760 frames are 120 ms at 48 kHz, the longest audio one Opus packet can hold, here for two
    // channels.
    std::vector<int32_t> pcm(5760 * 2);
    size_t i = 0;
    for (auto _ : state) {
        const auto& p = packets[i++ % packets.size()];
        benchmark::DoNotOptimize(
            OpusDecode(pcm.data(), 5760, p.data(), static_cast<int>(p.size()), channels));
    }
    OpusDecoderFree();
    SetRealTime(state, 960);
}
BENCHMARK(BM_OpusDecode);

// ---- AAC: profile, channels, bit rate and frame length as args ----

void BM_AacEncode(benchmark::State& state) {
    const int profile = static_cast<int>(state.range(0)), channels = 2;
    const std::vector<int16_t> x = Signal(channels);
    if (AacEncoderInit(kRate, profile, channels, static_cast<int>(state.range(1)),
                       static_cast<int>(state.range(2)), false) != 0) {
        state.SkipWithError("encoder refused");
        return;
    }
    // The length comes from the encoder because the frame argument is 0 in several cases. It
    // counts frames per channel.
    const int frame = AacEncoderFrameLength();
    std::vector<uint8_t> out(8192);
    size_t f = 0;
    for (auto _ : state) {
        // Input length is given in samples over both channels, unlike OpusEncode, which takes
        // frames per channel.
        benchmark::DoNotOptimize(
            AacEncode(x.data() + f * channels, frame * channels, out.data(), static_cast<int>(out.size())));
        // A frame length that does not divide the modulus shifts the starts after each wrap: with
        // 1024 the modulus is 94976, and 94208 is followed by 256. The read still ends inside the
        // signal.
        f = (f + frame) % (x.size() / channels - frame);
    }
    AacEncoderFree();
    SetRealTime(state, frame);
}
BENCHMARK(BM_AacEncode)
    ->ArgNames({"profile", "bitrate", "frame"})
    ->Args({0, 128000, 0})   // LC
    ->Args({2, 64000, 0})   // HE
    ->Args({3, 32000, 0})   // HEv2
    ->Args({1, 128000, 480})   // LD
    ->Args({4, 96000, 480});   // ELD

void BM_AacDecode(benchmark::State& state) {
    const int profile = static_cast<int>(state.range(0)), channels = 2;
    const std::vector<int16_t> x = Signal(channels);
    if (AacEncoderInit(kRate, profile, channels, static_cast<int>(state.range(1)),
                       static_cast<int>(state.range(2)), false) != 0) {
        state.SkipWithError("encoder refused");
        return;
    }
    const int frame = AacEncoderFrameLength();
    std::vector<std::vector<uint8_t>> packets;
    std::vector<uint8_t> out(8192);
    for (size_t f = 0; f + frame <= x.size() / channels; f += frame) {
        const int n =
            AacEncode(x.data() + f * channels, frame * channels, out.data(), static_cast<int>(out.size()));
        // A call that yields no bytes adds no packet, so there can be fewer packets than input
        // frames.
        if (n > 0) packets.emplace_back(out.begin(), out.begin() + n);
    }
    AacEncoderFree();
    // The first argument is 1 for the low-delay profiles, 1 (LD) and 4 (ELD), and 0 for the
    // others.
    AacDecoderInit(profile == 1 || profile == 4 ? 1 : 0, nullptr);
    std::vector<int32_t> pcm(2048 * 8);
    size_t i = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto& p = packets[i++ % packets.size()];
        const int n =
            AacDecode(pcm.data(), static_cast<int>(pcm.size()), p.data(), static_cast<int>(p.size()), 0);
        // Counts what the decoder really delivered, since a call may return nothing. The sum
        // already covers all iterations, so the counter below is set directly; SetRealTime would
        // multiply by the iterations again.
        if (n > 0) frames += n;
    }
    AacDecoderFree();
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AacDecode)
    ->ArgNames({"profile", "bitrate", "frame"})
    ->Args({0, 128000, 0})
    ->Args({2, 64000, 0})
    ->Args({3, 32000, 0})
    ->Args({1, 128000, 480})
    ->Args({4, 96000, 480});

// ---- MPEG Layer II ----

void BM_Mp2Encode(benchmark::State& state) {
    const std::vector<int16_t> x = Signal(2);
    std::vector<int16_t> left(1152), right(1152);
    // The Layer II encoder takes separate channels, so the interleaved signal is split. This one
    // frame of 1152 samples per channel is encoded in every iteration.
    for (int i = 0; i < 1152; i++) left[i] = x[2 * i], right[i] = x[2 * i + 1];
    Mp2EncoderInit(1, 10, 1);   // 48 kHz, 192 kbit/s, stereo
    uint8_t out[4096];
    for (auto _ : state) benchmark::DoNotOptimize(Mp2EncodeFrame(left.data(), right.data(), out, sizeof out));
    Mp2EncoderFree();
    SetRealTime(state, 1152);
}
BENCHMARK(BM_Mp2Encode);

void BM_Mp2Decode(benchmark::State& state) {
    const std::vector<int16_t> x = Signal(2);
    std::vector<int16_t> left(1152), right(1152);
    Mp2EncoderInit(1, 10, 1);
    std::vector<uint8_t> stream;
    uint8_t out[4096];
    for (size_t f = 0; f + 1152 <= x.size() / 2; f += 1152) {
        for (int i = 0; i < 1152; i++) left[i] = x[2 * (f + i)], right[i] = x[2 * (f + i) + 1];
        const int n = Mp2EncodeFrame(left.data(), right.data(), out, sizeof out);
        stream.insert(stream.end(), out, out + n);
    }
    Mp2EncoderFree();
    // A frame at 192 kbit/s and 48 kHz has 192000 * 1152 / 48000 / 8 = 576 bytes with no padding,
    // so frame k starts at k * 576. A change of bit rate in the init call must change this number
    // too.
    const size_t frames = stream.size() / 576;
    MpegDecoderStart(stream.data());
    std::vector<int16_t> pcm(2304);
    size_t i = 0;
    for (auto _ : state) {
        // The last frame is left out because the copy takes 580 bytes, the frame and the first 4
        // bytes of the one after it. For the last frame those 4 bytes would lie past the end of
        // the stream.
        const size_t k = i++ % (frames - 1);
        std::memcpy(MpegFrameBuffer(), stream.data() + k * 576, 580);
        benchmark::DoNotOptimize(MpegDecodeFrame(pcm.data()));
    }
    MpegDecoderFinish();
    SetRealTime(state, 1152);
}
BENCHMARK(BM_Mp2Decode);

// ---- G.711 and G.722: one channel, 48 kHz in, as the sender feeds them ----

void BM_TelephoneEncode(benchmark::State& state) {
    const int codec = static_cast<int>(state.range(0));   // 0 A-law, 1 mu-law, 2 G.722
    const std::vector<int16_t> x = Signal(1);
    std::vector<int32_t> in(960), work(960);
    for (int i = 0; i < 960; i++) in[i] = x[i] * 65536;
    G711Encoder* g711 = G711EncoderCreate();
    G722Encoder* g722 = G722EncoderCreate();
    for (auto _ : state) {
        // The encoder writes its bytes over its own input, as out points into work. Without a
        // fresh copy the next iteration would encode the previous output. The copy is part of the
        // measured time.
        std::memcpy(work.data(), in.data(), 960 * sizeof(int32_t));
        uint8_t* out = reinterpret_cast<uint8_t*>(work.data());
        benchmark::DoNotOptimize(codec == 2 ? G722Encode(work.data(), 960, out, g722)
                                            : G711Encode(codec, work.data(), 960, out, g711));
    }
    TelephoneEncoderFree(g711);
    TelephoneEncoderFree(g722);
    SetRealTime(state, 960);
}
BENCHMARK(BM_TelephoneEncode)->ArgName("codec")->Arg(0)->Arg(1)->Arg(2);

void BM_TelephoneDecode(benchmark::State& state) {
    const int codec = static_cast<int>(state.range(0));
    // 160 bytes are 20 ms at 64 kbit/s, the rate of both G.711 and G.722 here. Pseudo-random bytes
    // will do, as any byte value can be decoded.
    std::vector<uint8_t> payload(160);
    uint32_t r = 7;
    for (auto& b : payload) b = static_cast<uint8_t>((r = r * 1103515245u + 12345u) >> 24);
    // Room for the larger case: G.722 gives two samples per byte, 320 at 16 kHz, while G.711 gives
    // 160 at 8 kHz. The real-time figure below still counts the 20 ms as 960 frames at 48 kHz.
    std::vector<int32_t> out(320);
    G722Decoder* decoder = G722DecoderCreate();
    for (auto _ : state)
        benchmark::DoNotOptimize(codec == 2 ? G722Decode(out.data(), payload.data(), 160, decoder)
                                            : G711Decode(out.data(), payload.data(), 160, codec));
    G722DecoderFree(decoder);
    SetRealTime(state, 960);   // 20 ms of audio per packet
}
BENCHMARK(BM_TelephoneDecode)->ArgName("codec")->Arg(0)->Arg(1)->Arg(2);

// ---- ffmpeg's encoders through libavcodec ----

void BM_FfmpegEncode(benchmark::State& state, const char* name, int64_t bitrate) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) {
        state.SkipWithError("encoder not in this libavcodec");
        return;
    }
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->sample_rate = kRate;
    ctx->bit_rate = bitrate;
    av_channel_layout_default(&ctx->ch_layout, 2);
    // Takes the first sample format the encoder lists, so no converter is needed; the switch below
    // writes the signal in that format.
    ctx->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        state.SkipWithError("open failed");
        avcodec_free_context(&ctx);
        return;
    }
    // Opening the codec sets frame_size. It stays 0 for encoders that accept any length, and these
    // get 960 frames.
    const int frameSize = ctx->frame_size > 0 ? ctx->frame_size : 960;
    AVFrame* frame = av_frame_alloc();
    frame->nb_samples = frameSize;
    frame->format = ctx->sample_fmt;
    av_channel_layout_copy(&frame->ch_layout, &ctx->ch_layout);
    frame->sample_rate = kRate;
    // The buffer is sized from the sample count, format and channel layout, so those must be set
    // first.
    av_frame_get_buffer(frame, 0);
    const std::vector<int16_t> x = Signal(2);
    // Fill the frame once from the signal in the encoder's own sample format.
    for (int i = 0; i < frameSize; i++) {
        for (int c = 0; c < 2; c++) {
            const int16_t v = x[2 * i + c];
            // Packed formats interleave both channels in data[0] at 2 * i + c; planar ones (the
            // names ending in P) keep channel c in its own plane at i. Float samples are scaled to
            // the range from -1 to just under 1.
            switch (ctx->sample_fmt) {
            case AV_SAMPLE_FMT_S16: reinterpret_cast<int16_t*>(frame->data[0])[2 * i + c] = v; break;
            case AV_SAMPLE_FMT_FLT: reinterpret_cast<float*>(frame->data[0])[2 * i + c] = v / 32768.0f; break;
            case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(frame->data[c])[i] = v / 32768.0f; break;
            case AV_SAMPLE_FMT_S16P: reinterpret_cast<int16_t*>(frame->data[c])[i] = v; break;
            default: break;
            }
        }
    }
    AVPacket* packet = av_packet_alloc();
    int64_t pts = 0;
    for (auto _ : state) {
        // Time stamps count samples and rise by one frame each time, so the repeated frame looks
        // like a continuous stream to the encoder.
        frame->pts = pts;
        pts += frameSize;
        // An encoder may hold a frame back or release several packets at once, so packets are
        // drained until none is ready. Left undrained, the encoder would in time refuse new
        // frames.
        avcodec_send_frame(ctx, frame);
        while (avcodec_receive_packet(ctx, packet) == 0) av_packet_unref(packet);
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    SetRealTime(state, frameSize);
}
// The bit rates for Opus, AAC-LC and MP2 equal those of our own encode benchmarks, so the counters
// can be compared side by side.
BENCHMARK_CAPTURE(BM_FfmpegEncode, libopus_128k, "libopus", 128000);
BENCHMARK_CAPTURE(BM_FfmpegEncode, aac_native_128k, "aac", 128000);
BENCHMARK_CAPTURE(BM_FfmpegEncode, mp2_192k, "mp2", 192000);
BENCHMARK_CAPTURE(BM_FfmpegEncode, libtwolame_192k, "libtwolame", 192000);

}   // namespace
