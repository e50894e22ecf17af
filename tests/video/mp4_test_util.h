#pragma once
// Helpers of the MP4 tests: synthetic NAL units and pictures, and a walk over the
// boxes of a file as bytes (independent of the reader under test).

#include <cstdint>
#include <string>
#include <vector>

namespace zmt {

// A unit with this header byte and a body of n bytes that names its index.
inline std::vector<uint8_t> Unit(uint8_t header, int n, uint32_t index) {
    std::vector<uint8_t> u(size_t(n) + 1);
    u[0] = header;
    for (int i = 1; i <= n; ++i) u[size_t(i)] = uint8_t(index * 7 + uint32_t(i));
    return u;
}

inline void AppendPrefixed(std::vector<uint8_t>& frame, const std::vector<uint8_t>& unit) {
    const uint32_t n = uint32_t(unit.size());
    const uint8_t len[4] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    frame.insert(frame.end(), len, len + 4);
    frame.insert(frame.end(), unit.begin(), unit.end());
}

const std::vector<uint8_t> kSps = {0x67, 0x42, 0xC0, 0x1E, 0xD9, 0x00, 0xA0, 0x47, 0xFE, 0xC8};
const std::vector<uint8_t> kPps = {0x68, 0xCE, 0x38, 0x80};

// Picture i: SPS, PPS and an IDR when key, else a reference P slice.
inline std::vector<uint8_t> Picture(uint32_t i, bool key) {
    std::vector<uint8_t> f;
    if (key) {
        AppendPrefixed(f, kSps);
        AppendPrefixed(f, kPps);
        AppendPrefixed(f, Unit(0x65, 200 + int(i % 13), i));
    } else {
        AppendPrefixed(f, Unit(0x41, 40 + int(i % 11), i));
    }
    return f;
}

inline uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) |
           uint32_t(b[at + 3]);
}
inline uint64_t Be64(const std::vector<uint8_t>& b, size_t at) {
    return (uint64_t(Be32(b, at)) << 32) | Be32(b, at + 4);
}

struct TopBox {
    std::string type;
    uint64_t offset;
    uint64_t size;
};

// The top-level boxes; stops at the first that does not fit.
inline std::vector<TopBox> TopLevel(const std::vector<uint8_t>& b) {
    std::vector<TopBox> out;
    uint64_t at = 0;
    while (at + 8 <= b.size()) {
        uint64_t size = Be32(b, size_t(at));
        if (size == 1 && at + 16 <= b.size()) size = Be64(b, size_t(at + 8));
        if (size < 8 || at + size > b.size()) break;
        out.push_back({std::string(reinterpret_cast<const char*>(b.data() + at + 4), 4), at, size});
        at += size;
    }
    return out;
}

// Offset of the first box of this type anywhere in the bytes (by its type code
// preceded by a plausible size), or npos.
inline size_t FindBox(const std::vector<uint8_t>& b, const std::string& type, size_t from = 0) {
    for (size_t i = from + 4; i + 4 <= b.size(); ++i)
        if (std::equal(type.begin(), type.end(), b.begin() + long(i))) {
            const uint32_t size = Be32(b, i - 4);
            if (size >= 8 && i - 4 + size <= b.size()) return i - 4;
        }
    return std::string::npos;
}

}   // namespace zmt
