#pragma once
// Whole files as bytes, and the little-endian numbers of RIFF files, for tests
// that build or take apart files by hand.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zt {

std::vector<uint8_t> ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

uint32_t Le32(const std::vector<uint8_t>& b, size_t at);
void AppendLe16(std::vector<uint8_t>* b, uint32_t v);
void AppendLe32(std::vector<uint8_t>* b, uint32_t v);
// The RIFF size field (bytes 4 to 7) set to what follows it, after chunks were
// added or taken away.
void SetRiffSize(std::vector<uint8_t>* b);

}   // namespace zt
