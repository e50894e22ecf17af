#pragma once
// Helpers of the fuzz targets: a private folder per process for the inputs that the
// code under test reads as files, and a check that stops the run with a message
// (libFuzzer and the replay both take an abort as a finding).

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace zf {

inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// A folder only this process uses, made once (under TMPDIR) and left for the OS.
inline const std::string& PrivateFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zenu-fuzz-XXXXXX";
        Check(mkdtemp(pattern.data()) != nullptr, "cannot make the private folder");
        return pattern;
    }();
    return folder;
}

// Writes the input to name inside folder; the path written.
inline std::string WriteInput(const std::string& folder, const std::string& name, const uint8_t* data,
                              size_t size) {
    const std::string path = folder + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Check(out.good(), "cannot write the input");
    return path;
}

// The names directly inside folder.
inline std::string Listing(const std::string& folder) {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names += entry.path().filename().string() + "\n";
    return names;
}

}   // namespace zf
