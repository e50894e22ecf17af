// The decoded-video preview window, offscreen: skip and size rules, geometry
// only with the size grip, and ffmpeg's test pattern decoded into it (screenshot).
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include "build_paths.h"
#include "h264_decoder.h"
#include "preview_window.h"
#include "tempdir.h"
#include "video_view.h"
#include "view_finder.h"
#include "videoin_util.h"

namespace {

// The geometry test removes this key before it starts and again halfway, because a rectangle left
// in the settings by an earlier run would replace the defaults it expects.
const QString kKey = QStringLiteral("Geometry/VideoPreview");

// Runs the event loop for at least 50 ms (five rounds of 10 ms). Sizes, showing and hiding take
// effect through events, so a check made straight after the call could still see the old state.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(10);
    }
}

// The directory is made first because saving an image does not create missing directories. A
// failed save is reported, but the test goes on.
void SaveShot(QWidget* w, const QString& name) {
    QDir().mkpath(zt::paths::kScreenshotDir);
    EXPECT_TRUE(w->grab().save(QString(zt::paths::kScreenshotDir) + "/" + name));
}

}   // namespace

TEST(PreviewWindow, SkipAndSizeRules) {
    PreviewWindow w;
    // NV12 layout: 64 x 48 luma bytes, then half as many rows of interleaved chroma, again 64
    // bytes wide. ShowNV12 is told no sizes, so these buffers must hold what SetSize announces.
    std::vector<uint8_t> luma(64 * 48, 100), chroma(64 * 24, 128);
    // Before SetSize nothing can be shown; a size with a zero changes nothing.
    EXPECT_FALSE(w.ShowNV12(luma.data(), chroma.data(), 0));
    w.SetSize(0, 480);
    EXPECT_FALSE(w.VideoSizeValue().isValid());
    EXPECT_FALSE(w.ShowNV12(luma.data(), chroma.data(), 0));
    w.SetSize(64, 48);
    EXPECT_EQ(w.VideoSizeValue(), QSize(64, 48));

    struct Step {
        int64_t stamp;
        bool returned;
        bool shown;
    };
    // A skipped picture still returns true, so the result alone does not tell whether it was
    // shown. 437999 is one below the limit and is skipped, 438000 is shown and ends the skipping,
    // which is why the much smaller 1000 is shown after it.
    w.SetSkipUntil(438000);
    const Step steps[] = {
        {432000, true, false}, {437999, true, false}, {438000, true, true}, {1000, true, true}};
    int shade = 20;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.stamp);
        // Every step gets its own grey (60, 100, 140, 180), and the item is handed a null frame
        // before the first grab, so a difference between the two grabs comes from this step's
        // ShowNV12.
        luma.assign(luma.size(), uint8_t(shade += 40));
        w.View()->Item()->SetFrame(nullptr, 0, 0, 0, 0);
        const QImage before = w.View()->Item()->Picture();
        EXPECT_EQ(w.ShowNV12(luma.data(), chroma.data(), s.stamp), s.returned);
        const QImage after = w.View()->Item()->Picture();
        EXPECT_EQ(after != before, s.shown);
    }
    EXPECT_EQ(w.skipUntil.load(), -1);
    // The size reaches the window (and its maximum) on the GUI thread.
    Settle();
    EXPECT_EQ(w.View()->VideoSize(), QSize(64, 48));
    EXPECT_EQ(w.maximumSize(), QSize(64, 48));
}

TEST(PreviewWindow, GeometryOnlyWithTheSizeGrip) {
    VideoSettings().remove(kKey);
    QWidget parent;
    parent.setGeometry(100, 50, 400, 300);
    {
        // x is the parent's left 100 plus its width 400 plus 20, and y is the parent's top. The
        // window is a stack object with a parent: it must be destroyed before the parent, which
        // would otherwise delete it as a child.
        PreviewWindow w(&parent);
        // The default sits 20 pixels right of the parent.
        EXPECT_EQ(w.SavedGeometry(), QRect(520, 50, 640, 480));
    }
    {
        PreviewWindow w;
        EXPECT_EQ(w.SavedGeometry(), QRect(0, 0, 640, 480));
        w.show();
        Settle();
        w.setGeometry(40, 60, 300, 200);
        Settle();
        w.hide();
        Settle();
        EXPECT_EQ(VideoSettings().value(kKey).toRect(), QRect(40, 60, 300, 200));
        w.show();
        Settle();
        w.showMaximized();
        Settle();
        w.hide();   // maximised: the geometry from before is kept
        Settle();
        EXPECT_EQ(VideoSettings().value(kKey).toRect(), QRect(40, 60, 300, 200));
    }
    {
        PreviewWindow w;
        EXPECT_EQ(w.SavedGeometry(), QRect(40, 60, 300, 200));
    }
    // With the key gone, finding it at the end of this block could only mean that the embedded
    // window wrote it.
    VideoSettings().remove(kKey);
    {
        // Embedded as the editor does it: frameless, no size grip.
        QWidget host;
        PreviewWindow w(&host);
        w.setWindowFlags(Qt::FramelessWindowHint);
        w.setSizeGripEnabled(false);
        host.show();
        w.show();
        Settle();
        w.SetSize(320, 240);
        Settle();
        // QWIDGETSIZE_MAX is Qt's value for no limit: without the size grip the video size does
        // not become the window's maximum, unlike in the first test.
        EXPECT_EQ(w.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        w.hide();
        Settle();
        EXPECT_FALSE(VideoSettings().contains(kKey));
    }
}

// ffmpeg's test pattern decoded into the window shows the pattern's colours.
TEST(PreviewWindow, ShowsDecodedTestPattern) {
    zt::TempDir dir;
    ASSERT_TRUE(zvi::MakeTestStream(dir.path(), "in.h264", 320, 240, 15, 15));
    // The select filter counts from 0, so n = 14 is the fifteenth picture, the same one the window
    // holds once 15 have been shown. The backslash keeps ffmpeg from reading the comma as the end
    // of the filter.
    zvt::RunTool({"ffmpeg", "-nostdin", "-y", "-v", "error", "-i", dir.File("in.h264"), "-vf",
                  "select=eq(n\\,14)", "-frames:v", "1", dir.File("last.png")},
                 dir.path());
    const QImage reference(QString::fromStdString(dir.File("last.png")));
    ASSERT_FALSE(reference.isNull());
    PreviewWindow w;
    w.resize(640, 480);
    w.show();
    Settle();
    std::atomic<int> shown{0};
    // Passes everything on to the window and counts a picture after ShowNV12 has returned, so a
    // count of 15 means that the fifteenth was handed over and not just begun.
    struct Counting : DecoderPreviewIF {
        PreviewWindow* w;
        std::atomic<int>* n;
        void SetSize(int a, int b) override { w->SetSize(a, b); }
        bool ShowFrame(const uint8_t*, int, int, int, int, int64_t) override { return false; }
        bool ShowNV12(const uint8_t* l, const uint8_t* c, int64_t t) override {
            const bool r = w->ShowNV12(l, c, t);
            ++*n;
            return r;
        }
    } tap;
    tap.w = &w;
    tap.n = &shown;
    {
        // The decoder lives in an inner block and the tap outside it, so the tap outlives the
        // decoder even when the assertion below leaves the test early.
        H264Decoder d("");
        d.SetPreview(&tap);
        for (const zvi::Unit& u : zvi::SplitAnnexB(zvt::ReadFile(dir.File("in.h264")), 6000))
            d.PutNal(u.bytes.data(), int(u.bytes.size()), u.stamp);
        ASSERT_TRUE(zvi::WaitFor([&] { return shown.load() >= 15; }));
        d.SetPreview(nullptr);
    }
    Settle();
    EXPECT_EQ(w.View()->VideoSize(), QSize(320, 240));
    const QImage pic = w.View()->Item()->Picture();
    ASSERT_FALSE(pic.isNull());
    // The item's picture may have another size than the video, so points are scaled: at twice the
    // width, x = 8 is compared with column 16.
    const double sx = double(pic.width()) / 320, sy = double(pic.height()) / 240;
    int checked = 0;
    for (int y = 8; y < 240; y += 29) {
        for (int x = 8; x < 320; x += 37) {
            const QColor a = reference.pixelColor(x, y);
            const QColor b = pic.pixelColor(int(x * sx), int(y * sy));
            // Colour edges of the pattern and the converters' rounding: a loose bound.
            if (std::abs(a.red() - b.red()) <= 40 && std::abs(a.green() - b.green()) <= 40 &&
                std::abs(a.blue() - b.blue()) <= 40)
                ++checked;
        }
    }
    EXPECT_GE(checked, 70) << "of 81 points";
    SaveShot(&w, "preview_window_testsrc.png");
}
