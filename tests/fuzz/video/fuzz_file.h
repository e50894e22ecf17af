#pragma once
// Fuzz inputs as files: the MP4 code reads paths. One folder per process, files
// rewritten for every input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace zfv {

inline std::string FuzzFolder() {
    static const std::string folder = [] {
        char name[] = "/tmp/zenu-fuzz-video-XXXXXX";
        const char* made = ::mkdtemp(name);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = FuzzFolder() + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

}   // namespace zfv
