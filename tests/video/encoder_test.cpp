// The encoder front end and its thread: the settings it derives, the bounded
// queue, the drain on Stop, the sticky error, and a stream ffmpeg decodes cleanly.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <mutex>
#include <vector>

extern "C" {
#include <x264.h>
}

#include "tempdir.h"
#include "video_test_util.h"
#include "x264_encoder.h"
#include "x264thread.h"

namespace {

// One call of the sink. The bytes are copied because the tests look at them long after the call,
// often once the encoder is closed.
struct Picture {
    std::vector<uint8_t> bytes;
    int64_t timeUs;
};

// Guards the picture list and the sink's answer, since the sink may run on the encoder thread
// while the test runs on its own.
std::mutex sinkMutex;
std::vector<Picture> pictures;
int sinkResult = 1;   // 1: take every picture; 0: refuse

// Answers with the full size for a taken picture and with 0 for a refused one. A refused picture
// is stored too, so a test can tell that output has begun.
int CollectingSink(const uint8_t* data, int size, int64_t timeUs) {
    std::lock_guard<std::mutex> lock(sinkMutex);
    pictures.push_back({std::vector<uint8_t>(data, data + size), timeUs});
    return sinkResult ? size : 0;
}

// The list and the answer outlive a test, so this runs before each open; otherwise pictures of an
// earlier round would be counted again.
void ResetSink(int result = 1) {
    std::lock_guard<std::mutex> lock(sinkMutex);
    pictures.clear();
    sinkResult = result;
}

// An I420 picture whose luma ramp moves with n, so that every picture differs.
std::vector<uint8_t> I420Picture(int w, int h, int n) {
    // A full luma plane and two chroma planes of a quarter each: 320x240 gives 115200 bytes. The
    // fill of 128 is neutral chroma, and the loop overwrites the luma part only.
    std::vector<uint8_t> p(size_t(w * h * 3 / 2), 128);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[size_t(y * w + x)] = uint8_t(16 + ((x + y + 3 * n) % 200));
    return p;
}

// The negative codes tell which setting failed and stay apart from the -1 of a failed open. The
// preset goes first and the single options are laid over it.
int OpenProgramSettings(float fps, int w, int h, int csp, int bitrate, int keyMs, int vbv) {
    if (X264SetPreset("ultrafast", "zerolatency") != 0) return -10;
    // The zerolatency tuning of x264 switches sliced threads on. Switching them off gives one
    // slice per picture, at the price that frame threads may hold pictures back until the close.
    if (X264SetParam("sliced-threads", "0") != 0) return -11;
    if (X264SetParam("fullrange", "off") != 0) return -12;
    return X264Open(fps, w, h, csp, bitrate, keyMs, vbv, -1, &CollectingSink);
}

}   // namespace

TEST(X264FrontEnd, FrameRateFractions) {
    // The expected fractions are cut to hundredths, not rounded: 14.999 gives 1499/100, and 25.005
    // gives 2500/100, which is written as 25/1.
    struct Case {
        float fps;
        uint32_t num, den;
    } cases[] = {
        {25.0f, 25, 1}, {29.97f, 2997, 100}, {25.005f, 25, 1}, {14.999f, 1499, 100}, {0.0f, 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        ResetSink();
        ASSERT_EQ(X264SetPreset("ultrafast", "zerolatency"), 0);
        // A rate of 0 keeps what the parameter set holds.
        ASSERT_EQ(X264SetParam("fps", "30"), 0);
        ASSERT_EQ(X264Open(c.fps, 64, 48, kCspI420, 0, 0, 0, -1, &CollectingSink), 0);
        EXPECT_EQ(X264Params()->i_fps_num, c.num);
        EXPECT_EQ(X264Params()->i_fps_den, c.den);
        // The time base is the inverse of the rate, so one tick lasts one picture: 2997/100
        // pictures per second makes a tick of 100/2997 s.
        EXPECT_EQ(X264Params()->i_timebase_num, c.den);
        EXPECT_EQ(X264Params()->i_timebase_den, c.num);
        X264Close();
    }
}

TEST(X264FrontEnd, KeyIntervalAndRateControl) {
    // A kbps or crf of -1 means the value is not checked in that row. A bitrate of 0 selects
    // constant quality at 20, any other row average bitrate. The key interval is rate times
    // milliseconds, cut: 15 * 500 / 1000 = 7.5 becomes 7.
    struct Case {
        const char* name;
        float fps;
        int bitrate, keyMs, vbv;
        int keyintMax, method, kbps, vbvSize;
        float crf;
    } cases[] = {
        {"500 ms at 15 fps truncates 7.5", 15.0f, 0, 500, 0, 7, X264_RC_CRF, -1, 0, 20.0f},
        {"2000 ms at 15 fps", 15.0f, 0, 2000, 0, 30, X264_RC_CRF, -1, 0, 20.0f},
        {"ABR with the caller's VBV", 15.0f, 1000, 500, 2000, 7, X264_RC_ABR, 1000, 2000, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSink();
        ASSERT_EQ(OpenProgramSettings(c.fps, 320, 240, kCspI420, c.bitrate, c.keyMs, c.vbv), 0);
        const x264_param_t* p = X264Params();
        EXPECT_EQ(p->i_keyint_max, c.keyintMax);
        EXPECT_EQ(p->rc.i_rc_method, c.method);
        if (c.kbps >= 0) { EXPECT_EQ(p->rc.i_bitrate, c.kbps); }
        if (c.crf >= 0) { EXPECT_FLOAT_EQ(p->rc.f_rf_constant, c.crf); }
        EXPECT_EQ(p->rc.i_vbv_buffer_size, c.vbvSize);
        // Repeated headers put SPS and PPS before the key pictures, and Annex B off means length
        // prefixes, the form SplitLengthPrefixed takes apart in the stream tests.
        EXPECT_EQ(p->b_repeat_headers, 1);
        EXPECT_EQ(p->b_annexb, 0);
        EXPECT_EQ(p->vui.b_fullrange, 0);   // "fullrange off" stays off
        X264Close();
    }
}

TEST(X264FrontEnd, ErrorFlagIsStickyOnlyWhenTheOutputRefuses) {
    for (int result : {1, 0}) {
        SCOPED_TRACE(result);
        ResetSink(result);
        ASSERT_EQ(OpenProgramSettings(15.0f, 160, 120, kCspI420, 0, 1000, 0), 0);
        // Frame threads may hold a few pictures back; from the first picture out on,
        // a refused one makes every feed report the error.
        bool seenOutput = false;
        for (int n = 0; n < 10; ++n) {
            const auto pic = I420Picture(160, 120, n);
            const int failed = X264FeedFrame(pic.data(), n * 66666);
            // Works in both rounds because the sink stores refused pictures as well. The feed that
            // brings the first picture out must already report the error.
            seenOutput = seenOutput || !pictures.empty();
            EXPECT_EQ(failed, (!result && seenOutput) ? 1 : 0) << n;
        }
        ASSERT_TRUE(seenOutput);
        EXPECT_EQ(X264Status().error, result ? 0 : -1);
        // Only accepted pictures count as bytes out, so the refusing round stays at 0.
        EXPECT_EQ(X264Status().bytesOut > 0, result == 1);
        const size_t beforeClose = pictures.size();
        X264Close();
        // Taking pictures: the close drains the rest. Refusing: it skips them.
        EXPECT_EQ(pictures.size(), result ? 10u : beforeClose);
    }
    // The next open clears it.
    ResetSink();
    ASSERT_EQ(OpenProgramSettings(15.0f, 160, 120, kCspI420, 0, 1000, 0), 0);
    EXPECT_EQ(X264Status().error, 0);
    X264Close();
}

TEST(X264FrontEnd, OpenFailuresLeaveNothingRunning) {
    ResetSink();
    ASSERT_EQ(X264SetPreset("ultrafast", "zerolatency"), 0);
    EXPECT_EQ(X264Open(15.0f, 0, 0, kCspI420, 0, 0, 0, -1, &CollectingSink), -1);
    EXPECT_FALSE(X264Status().open);
    // The preset is set again before the second attempt, so that the null sink is the only thing
    // wrong with it.
    ASSERT_EQ(X264SetPreset("ultrafast", "zerolatency"), 0);
    EXPECT_EQ(X264Open(15.0f, 64, 48, kCspI420, 0, 0, 0, -1, nullptr), -1);
    EXPECT_FALSE(X264Status().open);
    // The two setters report a bad name differently: the preset call returns 1, the option call a
    // negative number.
    EXPECT_EQ(X264SetPreset("no-such-preset", "zerolatency"), 1);
    EXPECT_LT(X264SetParam("no-such-option", "1"), 0);
    X264Close();   // releases the parameter set the failed calls left
}

TEST(X264Thread, QueueRefusesTheTwelfthAndStopDrains) {
    ResetSink();
    ASSERT_EQ(OpenProgramSettings(15.0f, 160, 120, kCspI420, 0, 1000, 0), 0);
    x264thread thread;
    const auto pic = I420Picture(160, 120, 0);
    // The thread is not started yet, so nothing leaves the queue and its limit is met exactly:
    // eleven pictures go in and the twelfth is refused.
    for (int n = 0; n < 11; ++n) EXPECT_TRUE(thread.Enqueue(pic.data(), int64_t(pic.size()), n * 1000)) << n;
    // The text says 10 after eleven accepted pictures, while Waiting() below says 11; the two
    // counts differ by one.
    EXPECT_EQ(thread.Status().toStdString(), "x264thread enqueued 10");
    EXPECT_FALSE(thread.Enqueue(pic.data(), int64_t(pic.size()), 11000));
    EXPECT_EQ(thread.Status().toStdString(), "Queue to large to catchup");
    EXPECT_EQ(thread.Waiting(), 11);
    thread.Start();
    ASSERT_TRUE(thread.Stop());
    EXPECT_EQ(thread.Waiting(), 0);
    EXPECT_TRUE(thread.Status().isEmpty());
    // Stop has handed the queue to the encoder, but frame threads may still hold pictures. Only
    // after the close is the list complete and free to read without the lock.
    X264Close();
    ASSERT_EQ(pictures.size(), 11u);
    for (size_t i = 0; i < pictures.size(); ++i) EXPECT_EQ(pictures[i].timeUs, int64_t(i) * 1000);
}

TEST(X264Stream, HundredPicturesCarryParameterSetsAndDecodeClean) {
    zt::TempDir dir;
    ResetSink();
    const int w = 320, h = 240;
    ASSERT_EQ(OpenProgramSettings(15.0f, w, h, kCspI420, 0, 1000, 0), 0);
    for (int n = 0; n < 100; ++n) {
        const auto pic = I420Picture(w, h, n);
        ASSERT_EQ(X264FeedFrame(pic.data(), int64_t(n) * 66666), 0);
    }
    X264Close();
    ASSERT_EQ(pictures.size(), 100u);
    std::vector<uint8_t> annexB;
    int idr = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictures[i].timeUs, int64_t(i) * 66666);   // no B-frames: input order
        std::vector<zvt::Nal> units;
        ASSERT_TRUE(
            zvt::SplitLengthPrefixed(pictures[i].bytes.data(), int(pictures[i].bytes.size()), &units));
        // Reset for each picture, so an IDR needs both parameter sets in its own picture, not in
        // an earlier one.
        bool sps = false, pps = false;
        for (const auto& u : units) {
            if (u.type == 7) sps = true;
            // A PPS counts only if an SPS came before it, so the check covers the order as well.
            if (u.type == 8) pps = sps;
            if (u.type == 5) {
                EXPECT_TRUE(sps && pps) << "IDR without SPS and PPS before it";
                ++idr;
            }
        }
        zvt::AppendAnnexB(units, &annexB);
    }
    // Key interval 1000 ms at 15 fps: pictures 0, 15, ... 90, and no more (the
    // encoder is deterministic here; 7 read with the sanitizer build under load).
    EXPECT_EQ(idr, 100 / 15 + 1);
    const std::string file = dir.File("stream.h264");
    zvt::WriteFile(file, annexB);
    const auto decode =
        zvt::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", file, "-f", "null", "-"}, dir.path());
    // Both are checked because ffmpeg can print decoding errors and still exit with 0.
    EXPECT_EQ(decode.exitCode, 0);
    EXPECT_EQ(decode.output, "");
    const auto probe =
        zvt::RunTool({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                      "stream=nb_read_frames,width,height", "-of", "csv=p=0", file},
                     dir.path());
    // ffprobe prints the fields in its own order, width and height first, not in the order of the
    // request.
    EXPECT_EQ(probe.output, "320,240,100\n");
}

TEST(X264Stream, VerticalFlipReadsTheBottomRowFirst) {
    zt::TempDir dir;
    ResetSink();
    const int w = 64, h = 64;
    ASSERT_EQ(OpenProgramSettings(15.0f, w, h, kCspI420 | kCspVflip, 0, 1000, 0), 0);
    // Top half white, bottom half black.
    std::vector<uint8_t> pic(size_t(w * h * 3 / 2), 128);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pic[size_t(y * w + x)] = y < h / 2 ? 235 : 16;
    ASSERT_EQ(X264FeedFrame(pic.data(), 0), 0);
    // The single picture may still sit in the encoder after the feed; the close pushes it out to
    // the sink.
    X264Close();
    ASSERT_EQ(pictures.size(), 1u);
    std::vector<zvt::Nal> units;
    ASSERT_TRUE(zvt::SplitLengthPrefixed(pictures[0].bytes.data(), int(pictures[0].bytes.size()), &units));
    std::vector<uint8_t> annexB;
    zvt::AppendAnnexB(units, &annexB);
    zvt::WriteFile(dir.File("flip.h264"), annexB);
    const auto run = zvt::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", dir.File("flip.h264"), "-f",
                                   "rawvideo", "-pix_fmt", "gray", dir.File("flip.gray")},
                                  dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto gray = zvt::ReadFile(dir.File("flip.gray"));
    ASSERT_EQ(gray.size(), size_t(w * h));
    // ffmpeg's gray is full range: limited 16 → 0, 235 → 255.
    EXPECT_LT(gray[size_t(4 * w + 32)], 20);
    // Row 60 was black in the input and must now be white. Both probes lie far from the edge at
    // row 32, where compression could blur the values.
    EXPECT_GT(gray[size_t((h - 4) * w + 32)], 235);
}
