// Conversions of the camera path and the video view: the integer formulas, the
// chroma rules, mirroring, stride repacking, decimation and paint placement.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTransform>
#include <QVideoFrame>

#include <vector>

#include "build_paths.h"
#include "video_convert.h"
#include "video_view.h"

namespace {

std::vector<uint8_t> Bgrx(std::initializer_list<std::array<uint8_t, 3>> pixels) {
    std::vector<uint8_t> out;
    for (const auto& p : pixels) {
        out.insert(out.end(), p.begin(), p.end());
        out.push_back(0xEE);   // never read
    }
    return out;
}

}   // namespace

TEST(RgbToNv12, PixelValues) {
    struct Case {
        const char* name;
        uint8_t b, g, r;
        uint8_t y, u, v;
    } cases[] = {
        {"grey 128", 128, 128, 128, 126, 128, 128}, {"white", 255, 255, 255, 235, 128, 128},
        {"black", 0, 0, 0, 16, 128, 128},           {"red", 0, 0, 255, 82, 90, 240},
        {"blue", 255, 0, 0, 41, 240, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 2 x 2, all one colour; RGB32 and RGB24 alike.
        for (int bpp : {4, 3}) {
            std::vector<uint8_t> src;
            for (int i = 0; i < 4; ++i) {
                src.insert(src.end(), {c.b, c.g, c.r});
                if (bpp == 4) src.push_back(0);
            }
            uint8_t out[6] = {};
            ASSERT_EQ(RgbToNv12(src.data(), 2, 2, 0, bpp, out, sizeof out), 6);
            EXPECT_EQ(out[0], c.y);
            EXPECT_EQ(out[3], c.y);
            EXPECT_EQ(out[4], c.u);
            EXPECT_EQ(out[5], c.v);
        }
    }
}

TEST(RgbToNv12, ChromaFromSinglePixelsOfEvenRows) {
    // 4 x 2: row 0 red, blue, white, black; row 1 all green (never read for chroma).
    auto src = Bgrx({{0, 0, 255},
                     {255, 0, 0},
                     {255, 255, 255},
                     {0, 0, 0},
                     {0, 255, 0},
                     {0, 255, 0},
                     {0, 255, 0},
                     {0, 255, 0}});
    uint8_t out[16];
    std::fill(std::begin(out), std::end(out), 0xAA);
    ASSERT_EQ(RgbToNv12(src.data(), 4, 2, 16, 4, out, sizeof out), 12);
    const uint8_t expected[12] = {
        82, 41, 235, 16, 144, 144, 144, 144, 90 /*U of red*/, 110 /*V of blue*/, 128 /*U of white*/,
        128 /*V of black*/};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], expected[i]) << i;
    EXPECT_EQ(out[12], 0xAA);   // nothing beyond the 12 bytes
    // A target too small is left alone.
    uint8_t small[11];
    EXPECT_EQ(RgbToNv12(src.data(), 4, 2, 16, 4, small, sizeof small), -1);
}

TEST(PackedToI420, ChromaOfTwoRowsAveragedRoundedDownTwice) {
    // 4 x 2. Row 0: U 100 / V 200 and U 7 / V 9; row 1: U 51 / V 31 and U 7 / V 9.
    const uint8_t yuyv[16] = {10, 100, 11, 200, 12, 7, 13, 9, 20, 51, 21, 31, 22, 7, 23, 9};
    uint8_t uyvy[16];
    for (int g = 0; g < 4; ++g) {   // Y0 U Y1 V → U Y0 V Y1
        uyvy[4 * g] = yuyv[4 * g + 1];
        uyvy[4 * g + 1] = yuyv[4 * g];
        uyvy[4 * g + 2] = yuyv[4 * g + 3];
        uyvy[4 * g + 3] = yuyv[4 * g + 2];
    }
    const uint8_t expected[12] = {10, 11, 12, 13, 20, 21, 22, 23, 75, 6, 115, 8};
    for (bool isUyvy : {false, true}) {
        SCOPED_TRACE(isUyvy);
        uint8_t out[12] = {};
        ASSERT_EQ(PackedToI420(isUyvy ? uyvy : yuyv, 4, 2, 0, isUyvy, out, sizeof out), 12);
        for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], expected[i]) << i;
    }
}

TEST(Mirror, PlanarAndSemiPlanarKeepChromaPairs) {
    // 4 x 2 I420: Y 0..7, U 8 9, V 10 11.
    uint8_t planar[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    MirrorPlanar(planar, 4, 2);
    const uint8_t planarExpected[12] = {3, 2, 1, 0, 7, 6, 5, 4, 9, 8, 11, 10};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(planar[i], planarExpected[i]) << i;
    // 4 x 2 NV12: UV pairs (8, 9), (10, 11) change places, each keeping its order.
    uint8_t semi[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    MirrorSemiPlanar(semi, 4, 2);
    const uint8_t semiExpected[12] = {3, 2, 1, 0, 7, 6, 5, 4, 10, 11, 8, 9};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(semi[i], semiExpected[i]) << i;
}

TEST(RepackPlanes, PaddedStridesArePackedToTheWidth) {
    // NV12 4 x 2 in rows of 8 bytes, the padding filled with 0xEE.
    const uint8_t nv12[24] = {1,    2,    3,    4,    0xEE, 0xEE, 0xEE, 0xEE, 5,    6,    7,    8,
                              0xEE, 0xEE, 0xEE, 0xEE, 9,    10,   11,   12,   0xEE, 0xEE, 0xEE, 0xEE};
    const uint8_t* planes[3];
    int strides[3];
    ASSERT_EQ(SplitPlanes(nv12, 8, 2, false, planes, strides), 2);
    uint8_t out[12];
    ASSERT_EQ(RepackPlanes(planes, strides, 2, 4, 2, out, sizeof out), 12);
    const uint8_t expected[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], expected[i]) << i;
    // I420 4 x 2 in rows of 8 (chroma rows of 4).
    const uint8_t i420[24] = {1,    2,    3,    4,    0xEE, 0xEE, 0xEE, 0xEE, 5,  6,  7,    8,
                              0xEE, 0xEE, 0xEE, 0xEE, 9,    10,   0xEE, 0xEE, 11, 12, 0xEE, 0xEE};
    ASSERT_EQ(SplitPlanes(i420, 8, 2, true, planes, strides), 3);
    ASSERT_EQ(RepackPlanes(planes, strides, 3, 4, 2, out, sizeof out), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], expected[i]) << i;
    // A stride below the width, or a target too small: nothing is written.
    uint8_t guard[11];
    std::fill(std::begin(guard), std::end(guard), 0x55);
    EXPECT_EQ(RepackPlanes(planes, strides, 3, 4, 2, guard, sizeof guard), -1);
    EXPECT_EQ(guard[0], 0x55);
    const int narrow[3] = {2, 2, 2};
    EXPECT_EQ(RepackPlanes(planes, narrow, 3, 4, 2, out, sizeof out), -1);
}

TEST(YuvToRgb, LimitedRangeFixedPoint) {
    struct Case {
        int y, u, v;
        int r, g, b;
    } cases[] = {
        {16, 128, 128, 0, 0, 0}, {235, 128, 128, 254, 254, 254}, {255, 128, 128, 255, 255, 255},
        {10, 128, 128, 0, 0, 0}, {81, 90, 240, 254, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        const uint32_t p = YuvToRgb32(c.y, c.u, c.v);
        EXPECT_EQ(int((p >> 16) & 0xFF), c.r);
        EXPECT_EQ(int((p >> 8) & 0xFF), c.g);
        EXPECT_EQ(int(p & 0xFF), c.b);
        EXPECT_EQ(p >> 24, 0xFFu);
    }
}

TEST(Decimation, Table) {
    struct Case {
        int vw, vh, tw, th, n;
    } cases[] = {
        {1920, 1080, 640, 480, 3}, {1280, 720, 500, 300, 2}, {1000, 720, 300, 200, 2},
        {640, 480, 640, 480, 1},   {640, 480, 1000, 100, 1}, {1920, 1080, 0, 480, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseDecimation(c.vw, c.vh, c.tw, c.th), c.n) << c.vw << "x" << c.vh;
}

class VideoViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(640, 480);
        view.show();
        view.FitItems();
    }
    void Screenshot(const char* name) {
        QDir().mkpath(zt::paths::kScreenshotDir);
        view.grab().save(QString(zt::paths::kScreenshotDir) + "/" + name + ".png");
    }
    VideoView view;
};

TEST_F(VideoViewTest, FullHdYuvIsDecimatedToTheItem) {
    view.setVideoSize(QSizeF(1920, 1080), false, false);
    EXPECT_EQ(view.Item()->Decimation(), 3);
    std::vector<uint8_t> i420(1920 * 1080 * 3 / 2, 128);
    std::fill(i420.begin(), i420.begin() + 1920 * 1080, 235);
    view.ShowFrame(i420.data(), 1920, 1080, 1920, QVideoFrame::Format_YUV420P);
    const QImage picture = view.Item()->Picture();
    EXPECT_EQ(picture.size(), QSize(640, 360));
    EXPECT_EQ(picture.pixel(10, 10), qRgb(254, 254, 254));
    Screenshot("video_view_decimated");
}

TEST_F(VideoViewTest, PaintOffsetsFollowTheNarrowerSide) {
    std::vector<uint8_t> rgb(640 * 480 * 4, 0x40);
    view.ShowFrame(rgb.data(), 640, 480, 0, QVideoFrame::Format_RGB32);
    struct Case {
        int w, h;
        QRect target;
    } cases[] = {
        {320, 480, QRect(0, 120, 320, 240)},
        {640, 240, QRect(160, 0, 320, 240)},
        {640, 480, QRect(0, 0, 640, 480)},
        // Equal ratios: drawn at its own size, centred, so the offsets go negative.
        {320, 240, QRect(-160, -120, 640, 480)},
    };
    for (const Case& c : cases) {
        view.Item()->SetSize(c.w, c.h);
        EXPECT_EQ(view.Item()->PaintTarget(), c.target) << c.w << "x" << c.h;
    }
}

TEST_F(VideoViewTest, BgrBytesShowTheirColoursAndUpsideDownReversesRows) {
    // 2 x 2 BGR24: top row blue, bottom row red.
    const uint8_t bgr[12] = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255};
    view.ShowFrame(bgr, 2, 2, 6, QVideoFrame::Format_BGR24);
    QImage p = view.Item()->Picture();
    EXPECT_EQ(p.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(p.pixel(0, 1), qRgb(255, 0, 0));
    view.setVideoSize(QSizeF(2, 2), false, true);
    view.ShowFrame(bgr, 2, 2, 6, QVideoFrame::Format_BGR24);
    p = view.Item()->Picture();
    EXPECT_EQ(p.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(p.pixel(0, 1), qRgb(0, 0, 255));
}

TEST_F(VideoViewTest, SemiPlanarOrdersAndMirrorIsSetNotToggled) {
    // 2 x 2 NV12 and NV21 of red (Y 81, U 90, V 240).
    const uint8_t nv12[6] = {81, 81, 81, 81, 90, 240};
    const uint8_t nv21[6] = {81, 81, 81, 81, 240, 90};
    view.ShowFrame(nv12, 2, 2, 2, QVideoFrame::Format_NV12);
    EXPECT_EQ(view.Item()->Picture().pixel(1, 1), qRgb(254, 0, 0));
    view.ShowFrame(nv21, 2, 2, 2, QVideoFrame::Format_NV21);
    EXPECT_EQ(view.Item()->Picture().pixel(1, 1), qRgb(254, 0, 0));
    view.ShowNV12Frame(nv12, nv12 + 4, 2, 2);
    EXPECT_EQ(view.Item()->Picture().pixel(0, 0), qRgb(254, 0, 0));
    view.setVideoSize(QSizeF(640, 480), true, false);
    view.setVideoSize(QSizeF(640, 480), true, false);
    const QTransform t = view.Item()->transform();
    EXPECT_LT(t.m11(), 0.0);   // one mirror left, not two
    view.setVideoSize(QSizeF(640, 480), false, false);
    EXPECT_TRUE(view.Item()->transform().isIdentity());
}

TEST_F(VideoViewTest, PackedYuvAndPlanarOrders) {
    // 2 x 1 of red as YUYV and UYVY; 2 x 2 of red as I420 and YV12.
    const uint8_t yuyv[4] = {81, 90, 81, 240};
    const uint8_t uyvy[4] = {90, 81, 240, 81};
    view.ShowFrame(yuyv, 2, 1, 4, QVideoFrame::Format_YUYV);
    EXPECT_EQ(view.Item()->Picture().pixel(1, 0), qRgb(254, 0, 0));
    view.ShowFrame(uyvy, 2, 1, 4, QVideoFrame::Format_UYVY);
    EXPECT_EQ(view.Item()->Picture().pixel(1, 0), qRgb(254, 0, 0));
    const uint8_t i420[6] = {81, 81, 81, 81, 90, 240};
    const uint8_t yv12[6] = {81, 81, 81, 81, 240, 90};
    view.ShowFrame(i420, 2, 2, 2, QVideoFrame::Format_YUV420P);
    EXPECT_EQ(view.Item()->Picture().pixel(0, 1), qRgb(254, 0, 0));
    view.ShowFrame(yv12, 2, 2, 2, QVideoFrame::Format_YV12);
    EXPECT_EQ(view.Item()->Picture().pixel(0, 1), qRgb(254, 0, 0));
    // A planar frame wider than its stride is not a picture: the last one stays.
    const QImage before = view.Item()->Picture();
    view.ShowFrame(i420, 4, 2, 2, QVideoFrame::Format_YUV420P);
    EXPECT_EQ(view.Item()->Picture(), before);
}
