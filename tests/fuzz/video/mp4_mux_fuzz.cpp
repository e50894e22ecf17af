// The muxer and trimming on files from outside (the editor's render joins a
// recording's video with other sound). Input: one byte of kinds (bit 0: the sound
// is WAV, else ADTS AAC; bit 1: the video is an H.264 stream, else MP4; bit 2:
// trimmed), four bytes of video length, the video, the sound. A mux that reports
// success leaves a file the program's own reader opens.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <QFile>

#include "fuzz_file.h"
#include "mp4_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5 || size > 4 << 20) return 0;
    const uint8_t kinds = data[0];
    const size_t videoLength = std::min<size_t>(
        size - 5, (size_t(data[1]) << 24) | (size_t(data[2]) << 16) | (size_t(data[3]) << 8) | data[4]);
    const std::string video = zfv::WriteInput((kinds & 2) ? "in.h264" : "in.mp4", data + 5, videoLength);
    const std::string audio =
        zfv::WriteInput((kinds & 1) ? "in.wav" : "in.aac", data + 5 + videoLength, size - 5 - videoLength);
    const QString out = QString::fromStdString(zfv::FuzzFolder() + "/out.mp4");
    QFile::remove(out);
    Mp4File m;
    if (kinds & 4) {
        m.trimStart = kinds >> 4;
        m.trimEnd = 1000 + (kinds >> 4) * 100;
    }
    const bool muxed = m.Mux(out, QString::fromStdString(video), QString::fromStdString(audio));
    if (!muxed && QFile::exists(out)) std::abort();   // a failed mux leaves nothing behind
    if (muxed) {
        Mp4File r;
        if (!r.Open(out)) std::abort();
        r.Close();
    }
    return 0;
}
