// The MP4 reader on a file from outside (replay opens any .mp4 beside a played
// recording): open, read every sample, seek to a key picture and read on. What is
// read never exceeds the file; a refusal always says why.
#include <cstdint>
#include <cstdlib>

#include "fuzz_file.h"
#include "mp4_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4 << 20) return 0;
    const std::string path = zfv::WriteInput("in.mp4", data, size);
    Mp4File f;
    if (!f.Open(QString::fromStdString(path))) {
        if (f.ErrorText().isEmpty()) std::abort();
        return 0;
    }
    if (!f.StartReading()) {
        if (f.ErrorText().isEmpty()) std::abort();
        f.Close();
        return 0;
    }
    uint64_t bytes = 0;
    for (std::vector<uint8_t> s = f.ReadSample(); !s.empty(); s = f.ReadSample()) {
        bytes += s.size();
        f.SampleDuration();
    }
    if (bytes > size) std::abort();
    // A seek somewhere from the input's own bytes, then a few samples on.
    const int64_t ticks = size >= 4 ? int64_t(data[size - 1]) << 16 | int64_t(data[size - 2]) << 8 : 0;
    if (f.SeekToKeyBefore(ticks) >= 0)
        for (int i = 0; i < 8 && !f.ReadSample().empty(); ++i) f.SampleDuration();
    f.OffsetOfTime(uint32_t(ticks / 90));
    if (f.BytesRead() > 2 * uint64_t(size)) std::abort();
    f.Close();
    return 0;
}
