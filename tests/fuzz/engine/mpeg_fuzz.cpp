// An MPEG audio file as the player opens it, decoded to its end.
#include <cstdint>
#include <cstdio>
#include <string>

#include "files/mpx_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = zf::WriteInput(zf::PrivateFolder(), "in.mp2", data, size);
    MpxReader reader;
    MpxOpen(&reader, path.c_str());
    // A positive channel count is the sign that the file opened; the close below runs either way.
    if (reader.channels > 0) {
        // The cap bounds the time one input can take, while a null or empty block ends the loop
        // sooner.
        for (int frames = 0; frames < 4096; ++frames) {
            SampleBlock* block = MpxDecodeFrame(&reader);
            if (!block || block->length <= 0) break;
            zf::Check(block->length <= 1152, "a frame longer than MPEG allows");
        }
        MpxProgress(&reader);
    }
    MpxClose(&reader);
    std::remove(path.c_str());
    return 0;
}
