/*
 * Writes float samples as a PCM WAV file and reads audio files back as float. The writer builds
 * the whole file in memory, header first, and converts samples through ToInt32; the reader leaves
 * decoding to libsndfile.
 */
#include <sndfile.h>

#include <algorithm>
#include <fstream>

#include "tone.h"

namespace zt {
namespace {

// Shifting out bytes makes the result independent of the host's byte order: 0x1234 in two bytes
// gives 34 12.
void PutLE(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}   // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate, int channels,
              int bitsPerSample) {
    if (rate <= 0 || channels <= 0 || samples.size() % channels != 0) return false;
    if (bitsPerSample != 16 && bitsPerSample != 24 && bitsPerSample != 32) return false;
    const int bytes = bitsPerSample / 8;
    const uint64_t dataSize = uint64_t{samples.size()} * bytes;
    const uint32_t pad = dataSize & 1;   // chunks are word aligned
    // The RIFF size is a 32-bit field. The 36 covers "WAVE" (4), the fmt chunk (24) and the data
    // chunk's header (8).
    if (dataSize + pad + 36 > 0xFFFFFFFFu) return false;

    std::string out = "RIFF";
    PutLE(out, static_cast<uint32_t>(36 + dataSize + pad), 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);   // integer PCM
    PutLE(out, channels, 2);
    PutLE(out, rate, 4);
    PutLE(out, rate * channels * bytes, 4);
    PutLE(out, channels * bytes, 2);
    PutLE(out, bitsPerSample, 2);
    out += "data";
    PutLE(out, static_cast<uint32_t>(dataSize), 4);
    // ToInt32 leaves the sample in the top bits; WAV wants the low bytes.
    for (int32_t v : ToInt32(samples, bitsPerSample))
        PutLE(out, static_cast<uint32_t>(v) >> (32 - bitsPerSample), bytes);
    // Needed only for 24-bit audio with an odd sample count; the data size above excludes it.
    if (pad) out += '\0';

    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    // A failed open or write leaves the stream in a failed state, and flushing brings out buffered
    // errors.
    return static_cast<bool>(f.flush());
}

bool ReadAudioFile(const std::string& path, AudioData* out) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return false;
    out->samples.assign(static_cast<size_t>(info.frames) * info.channels, 0.0f);
    const sf_count_t got = sf_readf_float(f, out->samples.data(), info.frames);
    sf_close(f);
    out->rate = info.samplerate;
    out->channels = info.channels;
    out->frames = static_cast<size_t>(std::max<sf_count_t>(got, 0));
    // Keeps only the frames actually decoded; a short read returns false but still leaves them in
    // out.
    out->samples.resize(out->frames * info.channels);
    return got == info.frames;
}

}   // namespace zt
