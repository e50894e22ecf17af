/*
 * Reads and writes whole files as byte vectors and handles the little-endian fields inside them.
 * The append functions grow a buffer, and SetRiffSize then patches its header once the length is
 * final.
 */
#include "bytes.h"

#include <fstream>
#include <iterator>

namespace zt {

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, just as an empty file does.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing first lets a write error held back by buffering show in the result.
    return static_cast<bool>(out.flush());
}

// Needs at + 3 inside b; nothing checks it.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

void AppendLe16(std::vector<uint8_t>* b, uint32_t v) {
    b->push_back(static_cast<uint8_t>(v));
    b->push_back(static_cast<uint8_t>(v >> 8));
}

void AppendLe32(std::vector<uint8_t>* b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void SetRiffSize(std::vector<uint8_t>* b) {
    if (b->size() < 8) return;
    // A 144-byte file stores 136, as bytes 88 00 00 00 in hex.
    const uint32_t size = static_cast<uint32_t>(b->size() - 8);
    for (int i = 0; i < 4; ++i) (*b)[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
}

}   // namespace zt
