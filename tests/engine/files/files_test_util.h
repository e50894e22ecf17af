#pragma once
// Small helpers of the file tests: running a reference tool and reading bytes.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bytes.h"
#include "process.h"

namespace ft {

// Runs a shell command; its output (stdout and stderr) and exit code.
inline int Run(const std::string& command, std::string* output = nullptr) {
    int status = -1;
    const std::string text = zt::ShellOutput(command + " 2>&1", &status);
    if (output) *output = text;
    return status;
}

inline bool HaveTool(const char* name) { return zt::PeerProcess::ProgramAvailable(name); }

using zt::Le32;
using zt::ReadBytes;
using zt::WriteBytes;

// Offset of a chunk id found by walking the RIFF chunks (with pad bytes), or -1.
inline long FindChunk(const std::vector<uint8_t>& b, const char* id) {
    size_t at = 12;
    while (at + 8 <= b.size()) {
        if (std::string(reinterpret_cast<const char*>(&b[at]), 4) == id) return static_cast<long>(at);
        const uint32_t size = Le32(b, at + 4);
        at += 8 + size + (size & 1);
    }
    return -1;
}

// ffprobe's value of one stream or format entry ("" when absent).
inline std::string Probe(const std::string& path, const std::string& entry) {
    std::string out;
    Run("ffprobe -v error -show_entries " + entry + " -of default=nw=1:nk=1 '" + path + "'", &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}   // namespace ft
