/*
 * Gives tests one way to drive the codec in five stream forms, so they can loop over the table
 * without choosing between the 16-bit, 24-bit and voice calls themselves. Samples travel as int32
 * vectors and payloads as byte vectors, and the encode and decode wrappers convert to the buffer
 * type each codec call takes. The encoder or decoder passed in must have been made from the same
 * form, because the form alone picks the call. The record functions flatten lists of such vectors
 * into one byte string and back, which the file functions store and load.
 */
#pragma once
// Form dispatch and record files shared by the XDPC tests.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "codecs/xdpc/xdpc.h"

namespace xt {

struct Form {
    const char* name;   // as the reference model names it
    int channels;
    int bits;
    bool voice;
    int blockBytes;
    // Counts both channels: s16 has 64, which is 32 per channel. In m16, 32 samples, 64 bytes as
    // int16, pack into 21 bytes.
    int blockSamples;   // interleaved samples per block
};

inline void PrintTo(const Form& f, std::ostream* os) { *os << f.name; }

inline const std::vector<Form>& Forms() {
    static const std::vector<Form> forms = {
        {"m16", 1, 16, false, 21, 32}, {"s16", 2, 16, false, 41, 64},  {"m24", 1, 24, false, 23, 32},
        {"s24", 2, 24, false, 45, 64}, {"voice", 1, 16, true, 64, 96},
    };
    return forms;
}

// unique_ptr skips its deleter for a null pointer, so a create call that returned null never
// reaches the codec's free function.
struct EncoderDeleter {
    void operator()(XdpcEncoder* e) const { XdpcEncoderFree(e); }
};
struct DecoderDeleter {
    void operator()(XdpcDecoder* d) const { XdpcDecoderFree(d); }
};
using EncoderPtr = std::unique_ptr<XdpcEncoder, EncoderDeleter>;
using DecoderPtr = std::unique_ptr<XdpcDecoder, DecoderDeleter>;

inline EncoderPtr MakeEncoder(const Form& f) {
    return EncoderPtr(f.voice ? XdpcsEncoderCreate() : XdpcEncoderCreate(f.channels, f.bits));
}
inline DecoderPtr MakeDecoder(const Form& f) {
    return DecoderPtr(f.voice ? XdpcsDecoderCreate() : XdpcDecoderCreate(f.channels, f.bits));
}

// One encoder call. Samples hold the int16 value for the 16-bit forms and the whole
// int32 word for the 24-bit forms.
inline std::vector<uint8_t> Encode(const Form& f, XdpcEncoder* e, const std::vector<int32_t>& samples) {
    const int n = static_cast<int>(samples.size());
    int bytes;
    std::vector<uint8_t> out;
    if (f.bits == 24) {
        std::vector<int32_t> buf(samples);
        // The codec writes the payload over the samples in the same buffer, so it works on a copy
        // and the caller's samples stay intact.
        bytes = Xdpc24Encode(buf.data(), n, e);
        const auto* p = reinterpret_cast<const uint8_t*>(buf.data());
        out.assign(p, p + bytes);
    } else {
        // Each value is narrowed to int16, so samples outside -32768 to 32767 do not survive
        // unchanged.
        std::vector<int16_t> buf(samples.begin(), samples.end());
        bytes = f.voice ? XdpcsEncode(buf.data(), n, e) : XdpcEncode(buf.data(), n, e);
        const auto* p = reinterpret_cast<const uint8_t*>(buf.data());
        out.assign(p, p + bytes);
    }
    return out;
}

// One decoder call with room for every block; returns the samples (interleaved).
inline std::vector<int32_t> Decode(const Form& f, XdpcDecoder* d, const std::vector<uint8_t>& payload,
                                   int* returned = nullptr) {
    const int len = static_cast<int>(payload.size());
    // The extra block covers a partial one at the end and keeps the buffer from being empty. For
    // m16, 50 bytes give 50 / 21 + 1 = 3 blocks, or 96 samples.
    const int capacity = (len / f.blockBytes + 1) * f.blockSamples;
    std::vector<int32_t> out;
    int r;
    if (f.bits == 24) {
        out.assign(capacity, 0);
        r = Xdpc24Decode(payload.data(), len, out.data(), capacity, d);
        // The decoder's result is taken as samples per channel, so a stereo result of 32 keeps 64
        // values.
        out.resize(static_cast<size_t>(r) * f.channels);
    } else {
        std::vector<int16_t> o(capacity);
        r = f.voice ? XdpcsDecode(payload.data(), len, o.data(), capacity, d)
                    : XdpcDecode(payload.data(), len, o.data(), capacity, d);
        out.assign(o.begin(), o.begin() + static_cast<long>(r) * f.channels);
    }
    // Hands back the codec's own count, before the multiplication by channels.
    if (returned) *returned = r;
    return out;
}

// A file that cannot be opened yields an empty vector, just as an empty file does.
inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

// Records: a little-endian uint32 count, then that many items of itemBytes each.
inline void PutU32(std::vector<uint8_t>* b, uint32_t v) {
    // Shifting fixes the byte order whatever the host uses: 258 is stored as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The count written is of items, not bytes. Only the low itemBytes bytes of each value are kept,
// so -2 with itemBytes 2 becomes FE FF.
inline std::vector<uint8_t> PackRecords(const std::vector<std::vector<int32_t>>& recs, int itemBytes) {
    std::vector<uint8_t> b;
    for (const auto& r : recs) {
        PutU32(&b, static_cast<uint32_t>(r.size()));
        for (int32_t v : r)
            for (int i = 0; i < itemBytes; ++i)
                b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }
    return b;
}

inline std::vector<uint8_t> PackRecords(const std::vector<std::vector<uint8_t>>& recs) {
    std::vector<uint8_t> b;
    for (const auto& r : recs) {
        PutU32(&b, static_cast<uint32_t>(r.size()));
        b.insert(b.end(), r.begin(), r.end());
    }
    return b;
}

// False when the data does not split into whole records.
inline bool UnpackRecords(const std::vector<uint8_t>& b, int itemBytes,
                          std::vector<std::vector<int32_t>>* out) {
    // Empty data is valid and gives no records. On failure, records read before the bad one are
    // already in out.
    size_t at = 0;
    while (at < b.size()) {
        if (b.size() - at < 4) return false;
        uint32_t n = 0;
        for (int i = 0; i < 4; ++i) n |= uint32_t{b[at + i]} << (8 * i);
        at += 4;
        // Dividing the bytes left avoids overflow from a huge count and rejects it before memory
        // is reserved. With 10 bytes left and 4-byte items, a count of 3 fails because only 2 fit.
        if ((b.size() - at) / itemBytes < n) return false;
        std::vector<int32_t> r(n);
        for (uint32_t k = 0; k < n; ++k) {
            uint32_t v = 0;
            for (int i = 0; i < itemBytes; ++i) v |= uint32_t{b[at + i]} << (8 * i);
            // Two-byte items are sign-extended, so FE FF reads back as -2. Single bytes stay 0 to
            // 255, and four bytes already fill the word.
            if (itemBytes == 2) v = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v)));
            r[k] = static_cast<int32_t>(v);
            at += itemBytes;
        }
        out->push_back(std::move(r));
    }
    return true;
}

inline bool UnpackRecords(const std::vector<uint8_t>& b, std::vector<std::vector<uint8_t>>* out) {
    std::vector<std::vector<int32_t>> r;
    // Reads into a local list first, so out is untouched when the data is refused.
    if (!UnpackRecords(b, 1, &r)) return false;
    for (auto& v : r) out->emplace_back(v.begin(), v.end());
    return true;
}

// A 24-bit sample is stored as its whole 32-bit word, hence 4 bytes and not 3.
inline int SampleBytes(const Form& f) { return f.bits == 24 ? 4 : 2; }

// A small deterministic generator (xorshift32), the same on every machine.
struct Rng {
    uint32_t s;
    // Xorshift never leaves a state of zero, so a zero seed becomes 1.
    explicit Rng(uint32_t seed) : s(seed ? seed : 1) {}
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    int32_t Range(int32_t lo, int32_t hi) {   // inclusive
        // Needs hi >= lo and a span that fits in int32. For -2 to 2 the span is 5, so a draw of 13
        // gives 3 and the result 1.
        return lo + static_cast<int32_t>(Next() % static_cast<uint32_t>(hi - lo + 1));
    }
};

}   // namespace xt
