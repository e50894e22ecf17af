#pragma once
// Helpers of the video-in tests: ffmpeg-made H.264 test streams split into NAL
// units with 90 kHz stamps, ffmpeg's own NV12 decode for reference, and a
// preview that records what a decoder shows.

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "decoder_preview.h"
#include "video_test_util.h"

namespace zvi {

struct Unit {
    int type;
    std::vector<uint8_t> bytes;
    int64_t stamp;
};

// Annex-B split; a slice whose first macroblock is 0 starts a picture, parameter
// sets take the stamp of the picture they precede.
inline std::vector<Unit> SplitAnnexB(const std::vector<uint8_t>& s, int64_t ticksPerPicture) {
    std::vector<size_t> starts;
    for (size_t i = 0; i + 3 <= s.size(); ++i) {
        if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
            starts.push_back(i + 3);
            i += 2;
        }
    }
    std::vector<Unit> out;
    int64_t stamp = -ticksPerPicture;
    for (size_t k = 0; k < starts.size(); ++k) {
        size_t end = k + 1 < starts.size() ? starts[k + 1] - 3 : s.size();
        while (end > starts[k] && s[end - 1] == 0) --end;   // the zero of a 4-byte start code
        if (end <= starts[k]) continue;
        Unit u{s[starts[k]] & 0x1F, std::vector<uint8_t>(s.begin() + long(starts[k]), s.begin() + long(end)),
               -1};
        // first_mb_in_slice is ue(v): 0 is the single bit 1.
        if ((u.type == 1 || u.type == 5) && u.bytes.size() > 1 && (u.bytes[1] & 0x80))
            stamp += ticksPerPicture;
        if (u.type == 1 || u.type == 5) u.stamp = stamp;
        out.push_back(std::move(u));
    }
    int64_t next = stamp < 0 ? 0 : stamp;
    for (size_t i = out.size(); i-- > 0;) {
        if (out[i].stamp < 0) out[i].stamp = next;
        else next = out[i].stamp;
    }
    return out;
}

inline uint32_t Fnv1a(const uint8_t* d, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) h = (h ^ d[i]) * 16777619u;
    return h;
}

// An x264 stream of ffmpeg's test source (no B pictures); slices > 1 gives
// pictures of that many slices.
inline bool MakeTestStream(const std::string& dir, const std::string& name, int w, int h, int frames, int gop,
                           int slices = 1, const std::string& source = "testsrc") {
    const zvt::ToolRun r =
        zvt::RunTool({"ffmpeg",
                      "-nostdin",
                      "-y",
                      "-v",
                      "error",
                      "-f",
                      "lavfi",
                      "-i",
                      source + "=size=" + std::to_string(w) + "x" + std::to_string(h) + ":rate=15",
                      "-frames:v",
                      std::to_string(frames),
                      "-c:v",
                      "libx264",
                      "-preset",
                      "ultrafast",
                      "-tune",
                      "zerolatency",
                      "-bf",
                      "0",
                      "-threads",
                      "1",
                      "-x264-params",
                      "sliced-threads=0:slices=" + std::to_string(slices),
                      "-g",
                      std::to_string(gop),
                      "-pix_fmt",
                      "yuv420p",
                      "-f",
                      "h264",
                      dir + "/" + name},
                     dir);
    return r.exitCode == 0;
}

// Checksums of ffmpeg's decode of a file to NV12, one per picture.
inline std::vector<uint32_t> ReferenceChecksums(const std::string& dir, const std::string& input, int w,
                                                int h) {
    const std::string out = dir + "/reference.nv12";
    zvt::RunTool(
        {"ffmpeg", "-nostdin", "-y", "-v", "error", "-i", input, "-f", "rawvideo", "-pix_fmt", "nv12", out},
        dir);
    const std::vector<uint8_t> raw = zvt::ReadFile(out);
    const size_t frame = size_t(w) * size_t(h) * 3 / 2;
    std::vector<uint32_t> sums;
    for (size_t at = 0; at + frame <= raw.size(); at += frame) sums.push_back(Fnv1a(raw.data() + at, frame));
    return sums;
}

struct Shown {
    int64_t stamp;
    int width, height;
    uint32_t checksum;
};

// Logs (stamp, width, height, checksum) of every picture it is given.
class RecordingPreview : public DecoderPreviewIF {
public:
    void SetSize(int w, int h) override {
        std::lock_guard<std::mutex> g(lock);
        ++sizeCalls;
        width = w;
        height = h;
    }
    bool ShowFrame(const uint8_t*, int, int, int, int, int64_t) override { return false; }
    bool ShowNV12(const uint8_t* luma, const uint8_t* chroma, int64_t stamp) override {
        std::lock_guard<std::mutex> g(lock);
        if (stamp < skipUntil.load()) return true;
        skipUntil.store(-1);
        const size_t l = size_t(width) * size_t(height);
        std::vector<uint8_t> all(luma, luma + l);
        all.insert(all.end(), chroma, chroma + l / 2);
        shown.push_back({stamp, width, height, Fnv1a(all.data(), all.size())});
        return true;
    }
    std::vector<Shown> Log() {
        std::lock_guard<std::mutex> g(lock);
        return shown;
    }
    size_t Count() {
        std::lock_guard<std::mutex> g(lock);
        return shown.size();
    }

    std::mutex lock;
    int width = 0, height = 0, sizeCalls = 0;
    std::vector<Shown> shown;
};

// Waits (bounded) until the preview logged n pictures.
template <typename Pred>
inline bool WaitFor(Pred done, int timeoutMs = 30000) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

}   // namespace zvi
