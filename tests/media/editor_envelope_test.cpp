// The waveform view: points, level table, geometry, mouse and mark rules, zoom,
// the level preview and the overview bar; a screenshot for review.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "build_paths.h"
#include "editor_fixture.h"
#include "envelope.h"

namespace {

// An item as the engine fills it: levels are one byte per 256 frames per channel.
struct Item {
    Item(int seconds, int rate, int channels, bool withPart, int32_t start = 0, int32_t end = 0) {
        item.sampleRate = rate;
        item.channels = channels;
        item.totalSamples = seconds * rate;
        item.levelSize = (item.totalSamples / 256) * channels;
        item.levels = static_cast<uint8_t*>(std::malloc(size_t(std::max(1, item.levelSize))));
        for (int i = 0; i < item.levelSize; ++i) item.levels[i] = uint8_t((i * 37) % 200);
        if (withPart) {
            item.parts = static_cast<ItemPart*>(std::malloc(sizeof(ItemPart)));
            item.parts[0] = {start, end ? end : item.totalSamples};
            item.partCount = 1;
        }
    }
    ~Item() {
        std::free(item.parts);
        std::free(item.levels);
    }
    PlaylistItem item{};
};

struct View {
    View() {
        view.resize(812, 212);   // plot 800 x 200
        view.show();
        QApplication::processEvents();
    }
    void Press(int x) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, 50), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    }
    void Move(int x, Qt::MouseButtons buttons = Qt::LeftButton) {
        QMouseEvent e(QEvent::MouseMove, QPointF(x, 50), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    }
    // The widget x of a point's column, with the window at the whole item.
    int X(int point) const { return 6 + (point * 800 + view.total - 1) / view.total; }
    Envelope view;
};

TEST(Envelope, LevelTable) {
    const std::pair<int, int> cases[] = {{0, -380},  {7, -310}, {8, int(200 * std::log10(8 / 255.0))},
                                         {128, -59}, {249, -2}, {250, -1},
                                         {255, 0},   {256, 0},  {1000, 0},
                                         {-5, -380}};
    for (auto [value, tenths] : cases) EXPECT_EQ(PeakTenthsDb(value), tenths) << value;
}

TEST(Envelope, PointsOfAnItem) {
    View v;
    Item it(3, 48000, 2, true, 10000);
    QSignalSpy length(&v.view, &Envelope::NewLength);
    QSignalSpy zoom(&v.view, &Envelope::NewZoomDisplay);
    v.view.SetItems(&it.item, 1, 0);
    EXPECT_EQ(v.view.spp(), 960);
    EXPECT_EQ(v.view.total, 150);
    EXPECT_EQ(v.view.selStart, 10);
    EXPECT_EQ(v.view.selEnd, 150);
    ASSERT_EQ(length.size(), 1);
    EXPECT_EQ(length[0][0].toLongLong(), (10 - 150) * 20);   // negated: shown, not changed
    ASSERT_EQ(zoom.size(), 1);
    EXPECT_EQ(zoom[0], QList<QVariant>({0, 150, 150}));
    // Point j is the largest peak byte of its share of the level values.
    ASSERT_EQ(v.view.points().size(), 150u);
    const int peaks = it.item.levelSize;
    for (int j = 0; j < 150; ++j) {
        int m = 0;
        for (int k = int(int64_t(j) * peaks / 150); k < int(int64_t(j + 1) * peaks / 150); ++k)
            m = std::max<int>(m, it.item.levels[k]);
        ASSERT_EQ(v.view.points()[size_t(j)], m) << j;
    }
    // An item index out of range shows the first; an item without a part gets one.
    Item bare(2, 44100, 1, false);
    PlaylistItem two[2] = {bare.item, it.item};
    v.view.SetItems(two, 2, 7);
    ASSERT_EQ(two[0].partCount, 1);
    EXPECT_EQ(two[0].parts[0].start, 0);
    EXPECT_EQ(two[0].parts[0].end, 88200);
    EXPECT_EQ(v.view.total, 100);
    std::free(two[0].parts);
    v.view.SetItems(nullptr, 0, 0);
    EXPECT_EQ(v.view.total, 0);
    EXPECT_EQ(v.view.shownItem(), nullptr);
}

// Below 50 Hz a point holds no sample: nothing is shown and nothing divides by it.
TEST(Envelope, RateBelowFiftyShowsNothing) {
    View v;
    for (int rate : {0, 1, 49}) {
        SCOPED_TRACE(rate);
        Item it(0, rate, 1, false);
        it.item.totalSamples = 1000;
        v.view.SetItems(&it.item, 1, 0);
        EXPECT_EQ(v.view.shownCount, 0);
        EXPECT_EQ(v.view.total, 0);
        v.view.Zoom(1);
        v.view.Nudge(1);
        v.view.JumpToMark(1);
        v.view.SetCursorMs(5000);
        v.view.ShowPlayPosition(5000);
        v.Press(100);
        v.Move(200);
        EXPECT_FALSE(v.view.SetLevel(6));
        EXPECT_EQ(v.view.cursor, 0);
        v.view.repaint();
    }
}

TEST(Envelope, Geometry) {
    View v;
    Item it(60, 48000, 2, true);
    v.view.SetItems(&it.item, 1, 0);   // 3000 points in 800 columns
    struct Case {
        int x, point;
    } const cases[] = {{0, 0}, {6, 0}, {7, 3}, {406, 1500}, {806, 3000}, {2000, 3000}};
    for (const Case& c : cases) EXPECT_EQ(v.view.PointAt(c.x), c.point) << c.x;
    EXPECT_EQ(v.view.PixelOf(1500), 400);
    v.view.windowOffset = 1000;
    v.view.windowPoints = 400;
    EXPECT_EQ(v.view.PointAt(6), 0);   // the margin is point 0, also when scrolled
    EXPECT_EQ(v.view.PointAt(7), 1000);
    EXPECT_EQ(v.view.PixelOf(999), 0);
    EXPECT_EQ(v.view.PixelOf(1401), 800);
    EXPECT_EQ(v.view.PixelOf(1200), 400);
    v.Press(3);
    EXPECT_EQ(v.view.cursor, 0);
}

TEST(Envelope, PressAndDragRules) {
    View v;
    Item it(10, 48000, 2, true, 96000, 192000);   // 500 points, selection 100..200
    v.view.SetItems(&it.item, 1, 0);
    QSignalSpy clicked(&v.view, &Envelope::Clicked);
    QSignalSpy length(&v.view, &Envelope::NewLength);
    // Moves under 3 px move nothing but the press's cursor.
    v.Press(v.X(300));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toLongLong(), 300 * 20);
    v.Move(v.X(300) + 2);
    v.Move(v.X(300) - 2);
    EXPECT_EQ(length.size(), 0);
    EXPECT_EQ(v.view.selStart, 100);
    EXPECT_EQ(v.view.selEnd, 200);
    EXPECT_EQ(v.view.cursor, 300);
    // A move without exactly the left button is ignored.
    v.Move(v.X(400), Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(v.view.cursor, 300);
    struct Case {
        const char* name;
        int press, to;
        int start, end;
    } const cases[] = {
        {"drag right from after the selection", 300, 400, 300, 400},
        {"press in the last 0.5 s selects from the start", 480, 450, 0, 450},
        {"drag into the first 0.5 s selects all", 300, 20, 0, 500},
        {"drag left of the start selects from the start", 300, 250, 0, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        it.item.parts[0] = {96000, 192000};
        v.view.SetItems(&it.item, 1, 0);
        length.clear();
        v.Press(v.X(c.press));
        // Two steps of the drag: every one reports a length of 0 or more.
        v.Move((v.X(c.press) + v.X(c.to)) / 2);
        v.Move(v.X(c.to));
        EXPECT_EQ(v.view.selStart, c.start);
        EXPECT_EQ(v.view.selEnd, c.end);
        EXPECT_EQ(v.view.cursor, c.to);
        ASSERT_GE(length.size(), 2);
        for (const auto& args : length) EXPECT_GE(args[0].toLongLong(), 0);
        EXPECT_EQ(length.last()[0].toLongLong(), (c.end - c.start) * 20);
        // The selection is the item's first play region.
        EXPECT_EQ(it.item.parts[0].start, c.start * 960);
        EXPECT_EQ(it.item.parts[0].end, c.end == 500 ? it.item.totalSamples : c.end * 960);
    }
}

TEST(Envelope, NudgeAndJumpToMark) {
    View v;
    Item it(10, 48000, 2, true, 96000, 192000);   // 100..200 of 500
    v.view.SetItems(&it.item, 1, 0);
    QSignalSpy time(&v.view, &Envelope::NewTime);
    QSignalSpy length(&v.view, &Envelope::NewLength);
    auto state = [&] { return std::vector<int>{v.view.cursor, v.view.selStart, v.view.selEnd}; };
    v.view.cursor = 100;
    v.view.Nudge(1);   // on the start: the start moves 20 ms later
    EXPECT_EQ(state(), (std::vector<int>{101, 101, 200}));
    EXPECT_EQ(it.item.parts[0].start, 101 * 960);
    v.view.Nudge(150);   // past the end: the end comes along
    EXPECT_EQ(state(), (std::vector<int>{251, 251, 251}));
    v.view.Nudge(-1000);   // clamped at 0
    EXPECT_EQ(state(), (std::vector<int>{0, 0, 251}));
    v.view.cursor = 300;
    v.view.Nudge(1000);   // a free cursor, clamped at the end
    EXPECT_EQ(state(), (std::vector<int>{500, 0, 251}));
    EXPECT_EQ(length.size(), 3);
    EXPECT_EQ(time.size(), 4);
    v.view.Nudge(0);
    EXPECT_EQ(time.size(), 5);
    EXPECT_EQ(length.size(), 3);

    it.item.parts[0] = {96000, 192000};
    v.view.SetItems(&it.item, 1, 0);
    v.view.cursor = 50;
    std::vector<int> forward, backward;
    for (int i = 0; i < 4; ++i) {
        v.view.JumpToMark(1);
        forward.push_back(v.view.cursor);
    }
    for (int i = 0; i < 4; ++i) {
        v.view.JumpToMark(-1);
        backward.push_back(v.view.cursor);
    }
    EXPECT_EQ(forward, (std::vector<int>{100, 200, 500, 500}));
    EXPECT_EQ(backward, (std::vector<int>{200, 100, 0, 0}));
    v.view.cursor = 321;
    v.view.JumpToMark(0);
    EXPECT_EQ(v.view.cursor, 100);
}

TEST(Envelope, ZoomLimits) {
    View v;
    Item it(60, 48000, 2, true);   // 3000 points, plot 800 px
    v.view.SetItems(&it.item, 1, 0);
    v.view.cursor = 1500;
    std::vector<int> windows;
    for (int i = 0; i < 6; ++i) {
        v.view.Zoom(1);
        windows.push_back(v.view.windowPoints);
        EXPECT_LE(v.view.windowOffset, 1500);
        EXPECT_GE(v.view.windowOffset + v.view.windowPoints, 1500);
    }
    // Halving stops once the window holds a fourth of the plot width or fewer.
    EXPECT_EQ(windows, (std::vector<int>{1500, 750, 375, 187, 187, 187}));
    for (int i = 0; i < 6; ++i) v.view.Zoom(-1);
    EXPECT_EQ(v.view.windowPoints, 3000);
    EXPECT_EQ(v.view.windowOffset, 0);
    // An item shorter than an eighth of the plot: the whole item, never more.
    Item short_(1, 48000, 2, true);   // 50 points
    v.view.SetItems(&short_.item, 1, 0);
    v.view.Zoom(1);
    EXPECT_EQ(v.view.windowPoints, 50);
    v.view.Zoom(-1);
    EXPECT_EQ(v.view.windowPoints, 50);
    EXPECT_EQ(v.view.windowOffset, 0);
    // The cursor keeps its column when zooming in.
    v.view.SetItems(&it.item, 1, 0);
    v.view.cursor = 600;   // column 160
    v.view.Zoom(1);
    EXPECT_EQ(v.view.PixelOf(600), 160);
    // EnsureCursorVisible keeps a fourth of the window behind a cursor that ran past it.
    v.view.windowOffset = 0;
    v.view.windowPoints = 750;
    v.view.cursor = 1000;
    v.view.EnsureCursorVisible();
    EXPECT_EQ(v.view.windowOffset, 1000 - 750 / 4);
    v.view.cursor = 2900;   // and never past the end
    v.view.EnsureCursorVisible();
    EXPECT_EQ(v.view.windowOffset, 3000 - 750);
}

TEST(Envelope, HiddenViewMovesOnlyTheCursor) {
    View v;
    Item it(60, 48000, 2, true);
    v.view.SetItems(&it.item, 1, 0);
    v.view.cursor = 0;
    v.view.Zoom(1);
    v.view.Zoom(1);   // 750 points from 0
    v.view.hide();
    v.view.SetCursorMs(40000);
    EXPECT_EQ(v.view.cursor, 2000);
    EXPECT_EQ(v.view.windowOffset, 0);
    v.view.ShowPlayPosition(50000);
    EXPECT_EQ(v.view.cursor, 2500);
    EXPECT_EQ(v.view.windowOffset, 0);
    v.view.show();
    QApplication::processEvents();
    // Inside the window only the strip between the old and the new cursor is repainted.
    v.view.SetCursorMs(0);
    EXPECT_EQ(v.view.windowOffset, 0);
    v.view.ShowPlayPosition(2000);   // point 100: column 106
    EXPECT_EQ(v.view.lastStrip(), qMakePair(0, 106));
    v.view.ShowPlayPosition(20000);   // point 1000: outside, the window follows
    EXPECT_EQ(v.view.lastStrip(), qMakePair(-1, -1));
    EXPECT_GT(v.view.windowOffset, 0);
    EXPECT_LE(v.view.windowOffset, 1000);
    v.view.ShowPlayPosition(-500);
    EXPECT_EQ(v.view.cursor, 0);
}

QColor BandColour(Envelope& view, int point) {
    const QImage img = view.grab().toImage();
    return img.pixelColor(6 + view.PixelOf(point), 8);   // near the top: above the curve
}

TEST(Envelope, LevelPreviewTurnsRedAtTwoHundredFifty) {
    View v;
    Item it(10, 48000, 1, true, 96000, 192000);
    std::memset(it.item.levels, 100, size_t(it.item.levelSize));
    it.item.levels[480] = 200;   // inside the selection (point 130)
    it.item.levels[1700] = 250;   // outside (point 453)
    v.view.SetItems(&it.item, 1, 0);
    EXPECT_FALSE(v.view.SetLevel(0));
    const QColor white = BandColour(v.view, 150);
    struct Case {
        double dB;
        bool clips;
    } const cases[] = {{0, false}, {1.9, false}, {1.94, true}, {2, true}, {-20, false}, {20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dB);
        // 200 x 10^(dB/20), truncated, reaches 250 at 1.94 dB.
        EXPECT_EQ(v.view.SetLevel(c.dB), c.clips);
        EXPECT_EQ(v.view.clipping(), c.clips);
        const QColor band = BandColour(v.view, 150);
        if (c.clips) EXPECT_GT(band.red() - band.green(), white.red() - white.green() + 10);
        else EXPECT_EQ(band, white);
    }
    // Outside the selection a loud peak does not count.
    it.item.levels[480] = 100;
    v.view.SetItems(&it.item, 1, 0);
    EXPECT_FALSE(v.view.SetLevel(6));
}

TEST(Envelope, OverviewBar) {
    View v;
    SlideBack bar;
    bar.resize(400, 10);
    bar.show();
    Item it(10, 48000, 2, true, 96000, 192000);
    v.view.SetItems(&it.item, 1, 0);
    v.view.cursor = 250;
    bar.SetFromView(v.view);
    EXPECT_EQ(std::vector<int>({bar.selStart, bar.selLength, bar.cursor}), std::vector<int>({200, 200, 500}));
    v.view.cursor = 0;
    bar.SetFromView(v.view);
    EXPECT_EQ(bar.cursor, 0);
    v.view.SetItems(nullptr, 0, 0);
    bar.SetFromView(v.view);
    EXPECT_EQ(std::vector<int>({bar.selStart, bar.selLength, bar.cursor}), std::vector<int>({0, 0, 0}));
    // Blank while the selection is 0 per mille, also with progress.
    bar.progressTotal = 100;
    bar.progressDone = 50;
    const QImage blank = bar.grab().toImage();
    EXPECT_EQ(blank.pixelColor(10, 5), bar.palette().color(QPalette::Window));
    bar.selStart = 0;
    bar.selLength = 1000;
    const QImage busy = bar.grab().toImage();
    EXPECT_EQ(busy.pixelColor(100, 5).blue() > busy.pixelColor(300, 5).blue(), true);
}

// The time axis names round times between the ends, evenly and with room between
// the texts, and names finer steps once zoomed in.
TEST(Envelope, TimeAxisMarksRoundTimesBetweenTheEnds) {
    Item a(60, 48000, 1, false);
    View v;
    v.view.SetItems(&a.item, 1, 0);
    auto seconds = [](const QString& text) {
        const QStringList parts = text.split(QLatin1Char(':'));
        return parts.size() == 2 ? parts[0].toDouble() * 60 + parts[1].toDouble() : -1.0;
    };
    const QFontMetrics fm = v.view.fontMetrics();
    for (int zoom = 0; zoom < 3; ++zoom) {
        SCOPED_TRACE(zoom);
        const std::vector<Envelope::TimeMark> marks = v.view.TimeMarks();
        const double first = v.view.windowOffset * 0.02, span = v.view.windowPoints * 0.02;
        int inside = 0;
        for (size_t i = 0; i < marks.size(); ++i) {
            const double t = seconds(marks[i].text);
            ASSERT_GE(t, first) << marks[i].text.toStdString();
            EXPECT_NEAR(marks[i].column, (t - first) * 800 / span, 1.0) << marks[i].text.toStdString();
            EXPECT_LE(marks[i].column + fm.horizontalAdvance(marks[i].text), 800);
            if (t > first && t < first + span) ++inside;
            if (i == 0) continue;
            EXPECT_GE(marks[i].column - marks[i - 1].column, fm.horizontalAdvance(marks[i - 1].text) + 8);
            EXPECT_NEAR(t - seconds(marks[i - 1].text), seconds(marks[1].text) - seconds(marks[0].text),
                        1e-9);
        }
        EXPECT_GE(inside, 4);
        const double step = marks.size() > 1 ? seconds(marks[1].text) - seconds(marks[0].text) : 0;
        EXPECT_GT(step, 0);
        EXPECT_LE(step, span / 4);
        v.view.cursor = v.view.total / 2;
        v.view.Zoom(+1);
        v.view.Zoom(+1);
    }
}

TEST(Envelope, ScreenshotWithASelection) {
    zt::TempDir dir;
    const std::string file = dir.File("tone.wav");
    edt::Shell("sox -n -r 48000 -c 2 -b 16 '" + file + "' synth 6 sine 300 fade t 0.5 6 1.5 vol 0.8");
    edt::Editor e(dir.File("work"));
    e.Load(file);
    ASSERT_NE(e.core->currentItem(), nullptr);
    e.Select(72000, 168000);
    e.view->cursor = 100;
    e.core->Envelope_NewTime();
    e.core->Envelope_NewLength(-1);
    e.slider->setValue(4);
    QApplication::processEvents();
    QDir().mkpath(zt::paths::kScreenshotDir);
    const QString path = QString(zt::paths::kScreenshotDir) + "/editor_waveform_selection.png";
    ASSERT_TRUE(e.window.grab().save(path));
    EXPECT_EQ(e.cursorTime->text(), "2s.00");
    EXPECT_EQ(e.lengthTime->text(), "0s.00");
    EXPECT_EQ(e.view->selStart, 75);
    EXPECT_EQ(e.view->selEnd, 175);
}

}   // namespace
