/*
 * Takes test signals through the codec adapters and back, and measures how much of the known tones
 * survives. Samples travel as interleaved floats; the MP2 and AAC encoders get them as 16-bit
 * integers, and decoded blocks are scaled back and appended. The adapter calls used here take no
 * instance handle, so each coding helper runs its whole sequence of init, feed and free before
 * returning, and an init that reports an error gives an empty result. The Ogg code needs no
 * adapter: it builds the pages in memory around packets that are already coded.
 */
#include "codec_test_util.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "codecs/codec_adapters.h"
#include "process.h"

namespace ct {

int RunTool(const std::vector<std::string>& argv, const std::string& logDir, int timeoutMs) {
    zt::PeerProcess tool;
    if (!tool.Start(argv, logDir)) return -1000;
    if (!tool.WaitForExit(std::chrono::milliseconds(timeoutMs))) {
        // After a timeout Stop() ends the tool and its value is dropped for -1000; after a normal
        // exit the value of Stop() is the result.
        tool.Stop();
        return -1000;
    }
    return tool.Stop();
}

std::vector<zt::ToneSpec> TestTones(int channels) {
    std::vector<zt::ToneSpec> tones = {{440, -14, 0}, {1250, -18, 0}, {3100, -22, 0}};
    if (channels > 1) tones.insert(tones.end(), {{660, -14, 1}, {1900, -18, 1}, {2700, -22, 1}});
    // Further channels get one tone each, still on whole hertz as ToneSnrDb needs: with six
    // channels the loop adds 640, 810, 980 and 1150 Hz.
    for (int c = 2; c < channels; c++) tones.push_back({300.0 + 170 * c, -16, c});
    return tones;
}

std::vector<float> TestSignal(int rate, int channels, double seconds) {
    return zt::MultiTone(rate, channels, seconds, TestTones(channels));
}

std::vector<int32_t> ToTop16(const std::vector<float>& x) { return zt::ToInt32(x, 16); }

// Copies the range first because FromInt32 takes a vector; x must have count readable samples,
// counted over all channels.
std::vector<float> FromTop16(const int32_t* x, size_t count) {
    return zt::FromInt32(std::vector<int32_t>(x, x + count));
}

// For each channel the known tones are fitted and subtracted one after another, and what is left
// counts as noise. Every channel needs a matching tone: without one the tone power is 0 and the
// result is minus infinity.
double ToneSnrDb(const std::vector<float>& decoded, int channels, int rate,
                 const std::vector<zt::ToneSpec>& tones, size_t startFrame) {
    const size_t n = static_cast<size_t>(rate);
    // Too short a signal gives -999, which fails the callers' thresholds. From frame 12000 at
    // 48000 Hz, 60000 frames are needed.
    if (decoded.size() / channels < startFrame + n) return -999;
    double worst = 1e300;
    for (int c = 0; c < channels; c++) {
        std::vector<double> residual(n);
        double energy = 0;
        for (size_t i = 0; i < n; i++) {
            residual[i] = decoded[(startFrame + i) * channels + c];
            energy += residual[i] * residual[i];
        }
        // Over one second every whole-hertz tone has whole cycles, so each projection
        // is exact and independent of the others and of the codec's delay.
        double tonePower = 0;
        for (const zt::ToneSpec& t : tones) {
            // A tone with channel -1 belongs to every channel.
            if (t.channel != c && t.channel != -1) continue;
            double re = 0, im = 0;
            const double w = 2 * M_PI * t.freqHz / rate;
            for (size_t i = 0; i < n; i++) {
                re += residual[i] * std::cos(w * i);
                im += residual[i] * std::sin(w * i);
            }
            // A squared sine sums to n/2 over whole cycles, so 2/n turns the sums into amplitudes.
            // A sine of amplitude 0.5 gives im = 0.5 and a power of 0.125.
            re *= 2.0 / n;
            im *= 2.0 / n;
            for (size_t i = 0; i < n; i++) residual[i] -= re * std::cos(w * i) + im * std::sin(w * i);
            tonePower += (re * re + im * im) / 2;
        }
        double noise = 0;
        for (double v : residual) noise += v * v;
        noise /= n;
        // A residual of exactly zero would divide by zero, so it is reported as 200 dB.
        const double snr = noise > 0 ? 10 * std::log10(tonePower / noise) : 200;
        (void)energy;
        worst = std::min(worst, snr);
    }
    return worst;
}

std::vector<uint8_t> EncodeMp2(const std::vector<float>& x, int channels, int rateIndex, int bitrateIndex,
                               std::vector<int>* frameSizes) {
    std::vector<uint8_t> stream;
    if (Mp2EncoderInit(rateIndex, bitrateIndex, channels == 2 ? 1 : 3) != 0) return stream;
    const size_t frames = x.size() / channels;
    std::vector<int16_t> left(1152), right(1152);
    std::vector<uint8_t> out(8192);
    // Whole blocks only: of 96000 sample periods 83 blocks take 95616, and the last 384 are not
    // coded.
    for (size_t f = 0; f + 1152 <= frames; f += 1152) {
        for (int i = 0; i < 1152; i++) {
            const auto q = [](float v) {
                // Full scale would round to 32768 and overflow int16_t; the upper limit times
                // 32768 rounds to 32767.
                return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 0.99997f) * 32768));
            };
            left[i] = q(x[(f + i) * channels]);
            // With one channel the offset is 0, so both inputs carry the same samples.
            right[i] = q(x[(f + i) * channels + (channels - 1)]);
        }
        const int n = Mp2EncodeFrame(left.data(), right.data(), out.data(), static_cast<int>(out.size()));
        // Sizes are noted only for calls that wrote bytes, so the entries added here sum to the
        // length of the stream.
        if (n > 0) {
            stream.insert(stream.end(), out.begin(), out.begin() + n);
            if (frameSizes) frameSizes->push_back(n);
        }
    }
    Mp2EncoderFree();
    return stream;
}

std::vector<std::vector<uint8_t>> EncodeAac(const std::vector<float>& x, int rate, int profile, int channels,
                                            int bitrate, int frameLength, bool raw,
                                            std::vector<uint8_t>* config) {
    std::vector<std::vector<uint8_t>> packets;
    if (AacEncoderInit(rate, profile, channels, bitrate, frameLength, raw) != 0) return packets;
    if (config) {
        const uint8_t* asc = nullptr;
        const int n = AacEncoderConfig(&asc);
        // Copied while the encoder is still open, so the caller's bytes outlive AacEncoderFree.
        config->assign(asc, asc + n);
    }
    // Asked of the encoder after init, because callers may pass a frameLength of 0.
    const int periods = AacEncoderFrameLength();
    const size_t frames = x.size() / channels;
    std::vector<int16_t> pcm(static_cast<size_t>(periods) * channels);
    std::vector<uint8_t> out(16384);
    // Run the signal and then silence through, so the encoder's delay is flushed.
    for (size_t f = 0; f < frames + 4 * periods; f += periods) {
        for (size_t i = 0; i < pcm.size(); i++) {
            const size_t index = f * channels + i;
            // Reading zeros past the end also pads a last frame that the signal fills only partly.
            const float v = index < x.size() ? x[index] : 0.0f;
            pcm[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 0.99997f) * 32768));
        }
        const int n =
            AacEncode(pcm.data(), static_cast<int>(pcm.size()), out.data(), static_cast<int>(out.size()));
        if (n > 0) packets.emplace_back(out.begin(), out.begin() + n);
    }
    AacEncoderFree();
    return packets;
}

// chunk must be above 0 or the loop never advances. channels and rate are written once a call
// yields samples; until then they keep the caller's values.
std::vector<float> DecodeAacStream(const std::vector<uint8_t>& stream, int transport, int chunk,
                                   int* channels, int* rate) {
    std::vector<float> out;
    if (AacDecoderInit(transport, nullptr) != 0) return out;
    std::vector<int32_t> pcm(2048 * 8 * 4);
    for (size_t pos = 0; pos < stream.size(); pos += chunk) {
        const int n = static_cast<int>(std::min<size_t>(chunk, stream.size() - pos));
        const int frames = AacDecode(pcm.data(), static_cast<int>(pcm.size()), stream.data() + pos, n, 0);
        // A chunk that yields no samples is no reason to stop: later bytes may complete the frame.
        if (frames <= 0) continue;
        int ch = 0, sr = 0, aot = 0, flags = 0, br = 0;
        AacStreamInfo(&ch, &sr, &aot, &flags, &br);
        *channels = ch;
        *rate = sr;
        const std::vector<float> block = FromTop16(pcm.data(), static_cast<size_t>(frames) * ch);
        out.insert(out.end(), block.begin(), block.end());
    }
    AacDecoderFree();
    return out;
}

// The channel count comes from the first header alone: mode bits 11 at the top of byte 3 mean one
// channel, so 0xC4 gives 1 and 0x44 gives 2. Streams under four bytes leave it unset.
std::vector<float> DecodeMpegStream(const std::vector<uint8_t>& stream, int* channels) {
    std::vector<float> out;
    if (stream.size() < 4) return out;
    MpegDecoderStart(stream.data());
    *channels = (stream[3] >> 6) == 3 ? 1 : 2;
    std::vector<int16_t> pcm(1152 * 2);
    size_t pos = 0;
    uint8_t* buffer = MpegFrameBuffer();
    while (pos + 4 <= stream.size()) {
        // The header goes in first because the frame length is worked out from it; the whole frame
        // follows once its length is known.
        std::memcpy(buffer, stream.data() + pos, 4);
        const int length = MpegFrameLength();
        // Ends at an unusable header or a cut-off last frame, with no search for a later sync
        // word.
        if (length <= 0 || pos + length > stream.size()) break;
        std::memcpy(buffer, stream.data() + pos, length);
        // The next header, or the first one again as the guard behind the last frame.
        const uint8_t* next =
            pos + length + 4 <= stream.size() ? stream.data() + pos + length : stream.data();
        std::memcpy(buffer + length, next, 4);
        const int periods = MpegDecodeFrame(pcm.data());
        for (int i = 0; i < periods * *channels; i++) out.push_back(pcm[i] / 32768.0f);
        pos += length;
    }
    MpegDecoderFinish();
    return out;
}

namespace {

// Ogg's page checksum: most significant bit first, starting from 0, with no final inversion.
uint32_t OggCrc(const uint8_t* data, size_t length) {
    static uint32_t table[256];
    // Entry 1 equals the polynomial once the table is built, so it can serve as the flag; entry 0
    // stays 0 for good.
    if (!table[1]) {
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t r = i << 24;
            for (int b = 0; b < 8; b++) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            table[i] = r;
        }
    }
    uint32_t crc = 0;
    for (size_t i = 0; i < length; i++) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

// Puts one whole packet on one page. The segment count is a single byte, so a packet may have at
// most 65024 bytes.
void OggPage(std::vector<uint8_t>& out, const std::vector<uint8_t>& packet, int headerType, uint64_t granule,
             uint32_t sequence) {
    std::vector<uint8_t> page = {'O', 'g', 'g', 'S', 0, static_cast<uint8_t>(headerType)};
    for (int i = 0; i < 8; i++) page.push_back(static_cast<uint8_t>(granule >> (8 * i)));
    for (int i = 0; i < 4; i++) page.push_back(static_cast<uint8_t>(0x5A17 >> (8 * i)));   // serial
    for (int i = 0; i < 4; i++) page.push_back(static_cast<uint8_t>(sequence >> (8 * i)));
    for (int i = 0; i < 4; i++) page.push_back(0);   // CRC, filled below
    std::vector<uint8_t> lacing;
    // A value below 255 ends the packet: 600 bytes give 255, 255, 90, and 510 bytes give 255, 255,
    // 0.
    size_t rest = packet.size();
    while (rest >= 255) lacing.push_back(255), rest -= 255;
    lacing.push_back(static_cast<uint8_t>(rest));
    page.push_back(static_cast<uint8_t>(lacing.size()));
    page.insert(page.end(), lacing.begin(), lacing.end());
    page.insert(page.end(), packet.begin(), packet.end());
    // Summed while the CRC field at bytes 22 to 25 is still zero, as Ogg requires; filling it
    // earlier would change the sum.
    const uint32_t crc = OggCrc(page.data(), page.size());
    for (int i = 0; i < 4; i++) page[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    out.insert(out.end(), page.begin(), page.end());
}

}   // namespace

std::vector<uint8_t> OggOpus(const std::vector<std::vector<uint8_t>>& packets, int channels, int preSkip,
                             int frameSamples) {
    std::vector<uint8_t> out;
    // Multi-byte fields are little-endian: 48000 is 0xBB80, stored as 80 BB 00 00. The last three
    // zeros are the output gain and channel mapping family 0, which covers mono and stereo.
    std::vector<uint8_t> head = {'O',
                                 'p',
                                 'u',
                                 's',
                                 'H',
                                 'e',
                                 'a',
                                 'd',
                                 1,
                                 static_cast<uint8_t>(channels),
                                 static_cast<uint8_t>(preSkip),
                                 static_cast<uint8_t>(preSkip >> 8),
                                 0x80,
                                 0xBB,
                                 0,
                                 0,   // 48000 Hz
                                 0,
                                 0,
                                 0};
    OggPage(out, head, 2, 0, 0);
    std::vector<uint8_t> tags = {'O', 'p', 'u', 's', 'T', 'a', 'g', 's', 4, 0,
                                 0,   0,   'z', 'e', 'n', 'u', 0,   0,   0, 0};
    OggPage(out, tags, 0, 0, 1);
    uint64_t granule = 0;
    for (size_t i = 0; i < packets.size(); i++) {
        // The granule position is that of the page's last sample, so it is raised before writing:
        // 960 for the first 20 ms packet, then 1920.
        granule += frameSamples;
        // Flag 4 marks the last page of the stream; the two header pages took sequence numbers 0
        // and 1.
        OggPage(out, packets[i], i + 1 == packets.size() ? 4 : 0, granule, static_cast<uint32_t>(i + 2));
    }
    return out;
}

}   // namespace ct
