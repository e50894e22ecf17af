#pragma once
// A recording as the program makes one: the encoder's pictures appended to the
// video companion (Mp4Recording, our writer) on a test clock, and a WAV beside it
// from sox. Pictures are gradients that move with the picture number, so every
// picture differs from the one before.

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "mp4_recording.h"
#include "video_test_util.h"
#include "x264_encoder.h"

namespace zvr {

struct TakeSink {
    Mp4Recording* target = nullptr;
    int64_t clockMs = 0;
    uint32_t pictures = 0;
};
inline TakeSink takeSink;

inline int TakeSinkAppend(const uint8_t* data, int size, int64_t timeUs) {
    takeSink.clockMs = timeUs / 1000 + 40;   // the picture reaches the writer 40 ms after it was taken
    takeSink.target->AppendVideo(data, size, timeUs);
    ++takeSink.pictures;
    return size;
}

// frames pictures at fps (whole numbers), a key picture every keyMs; true when the
// companion finished and holds at least one sample.
inline bool RecordCompanion(const std::string& mp4, int width, int height, int fps, int frames, int keyMs) {
    Mp4Recording companion;
    takeSink = TakeSink{&companion, 0, 0};
    companion.OpenForRecording(QString::fromStdString(mp4));
    companion.SetClock([] { return takeSink.clockMs; });
    companion.SetVideoFormat(width, height, fps * 1000, 90000);
    companion.StartRecording();
    if (X264SetPreset("ultrafast", "zerolatency") != 0 || X264SetParam("sliced-threads", "0") != 0)
        return false;
    if (X264Open(float(fps), width, height, kCspI420, 0, keyMs, 0, -1, &TakeSinkAppend) != 0) return false;
    std::vector<uint8_t> pic(size_t(X264PictureBytes(kCspI420, width, height)));
    const int64_t base = int64_t(36000) * 1000000;   // 10:00 in µs of the day
    for (int n = 0; n < frames; ++n) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pic[size_t(y * width + x)] = uint8_t((x + 3 * n) ^ (y + n));
        std::fill(pic.begin() + width * height, pic.end(), uint8_t(128 + (n % 40)));
        X264FeedFrame(pic.data(), base + int64_t(n) * 1000000 / fps);
    }
    X264Flush();
    X264Close();
    companion.FinishRecording();
    takeSink = TakeSink{};
    return companion.Finished();
}

// A 48 kHz stereo 16-bit tone of this length.
inline bool RecordWav(const std::string& wav, double seconds, const std::string& logDir) {
    return zvt::RunTool({"sox", "-n", "-r", "48000", "-c", "2", "-b", "16", wav, "synth",
                         std::to_string(seconds), "sine", "440"},
                        logDir)
               .exitCode == 0;
}

}   // namespace zvr
