/*
 * Turns the peak levels of one playlist item into a decibel curve and lets the user move a cursor
 * and two selection marks over it. SetItems has to run first, since it builds the points and the
 * visible window that painting, mouse handling and zooming read. The mouse, Nudge and JumpToMark
 * change cursor or marks, and UpdatePart carries changed marks into the item. Signals then tell
 * the owner that time, length or window changed; NewTime carries no value, so the receiver reads
 * the cursor. The overview bar keeps its own per mille copy, which is stale until SetFromView is
 * called again.
 */
#include "envelope.h"

#include <cmath>
#include <cstdlib>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Built once, on first use. The lowest eight entries run straight from -380 to -310 because the
// logarithm has no value at 0; the curve takes over at 8 with -300, so the table never falls.
// Entry 128 gives -59, entry 255 gives 0.
const int* TenthsTable() {
    static const std::vector<int> table = [] {
        std::vector<int> t(256);
        for (int i = 0; i < 8; ++i) t[i] = (i - 38) * 10;
        for (int i = 8; i < 256; ++i) t[i] = int(200.0 * std::log10(i / 255.0));   // truncated toward zero
        return t;
    }();
    return table.data();
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// "m:ss" below an hour, "h:mm:ss" from there; tenths while a step is below a second.
QString TimeText(int64_t ms, bool tenths) {
    // With tenths, 3725400 ms becomes "1:02:05.4"; the fraction is cut off, not rounded.
    const int64_t s = ms / 1000;
    QString text = s >= 3600 ? QStringLiteral("%1:%2:%3")
                                   .arg(s / 3600)
                                   .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                                   .arg(s % 60, 2, 10, QLatin1Char('0'))
                             : QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    if (tenths) text += QStringLiteral(".%1").arg(ms / 100 % 10);
    return text;
}

constexpr int kMarkGap = 24;   // pixels between two mark texts at least

}   // namespace

int PeakTenthsDb(int value) { return TenthsTable()[Clamp(value, 0, 255)]; }

Envelope::Envelope(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("env"));
    setCursor(Qt::ArrowCursor);
    // Moves then arrive with no button held as well; mouseMoveEvent drops those in its first test.
    setMouseTracking(true);
    setStyleSheet(QStringLiteral("border: 1px solid black;"));
    repaintTimer.setSingleShot(true);
    connect(&repaintTimer, &QTimer::timeout, this, [this] { repaint(); });
}

Envelope::~Envelope() = default;

// Keeps a pointer into the caller's array, not a copy, so the item must stay in place while it is
// shown: UpdatePart writes through it later. Gain, cursor, marks and window are reset first, so an
// empty call leaves nothing of the previous item.
void Envelope::SetItems(PlaylistItem* items, int count, int index) {
    gain_ = 1.0;
    clipping_ = false;
    cursor = 0;
    points_.clear();
    total = selStart = selEnd = windowOffset = windowPoints = 0;
    shownCount = 0;
    item_ = nullptr;
    spp_ = 0;
    if (count > 0 && items) {
        PlaylistItem* item = (index >= 0 && index < count) ? &items[index] : &items[0];
        // Below 50 Hz a point holds no whole sample: nothing to show.
        if (item->sampleRate >= 50 && item->totalSamples > 0) {
            item_ = item;
            shownCount = 1;
            // At 44100 Hz a point is 882 samples, so 441000 samples make 500 points. A rest
            // shorter than one point is not counted in total.
            spp_ = item->sampleRate / 50;
            total = item->totalSamples / spp_;
        }
    }
    if (shownCount) {
        // Part 0 must exist from here on, because the marks are read from it below and UpdatePart
        // writes to it unchecked.
        if (item_->partCount <= 0 || !item_->parts) {
            item_->parts = static_cast<ItemPart*>(std::malloc(sizeof(ItemPart)));
            item_->parts[0] = {0, int32_t(int64_t(total) * spp_)};
            item_->partCount = 1;
        }
        points_.assign(size_t(total), 0);
        const int64_t peaks = item_->levels ? item_->levelSize : 0;
        int64_t from = 0;
        // Spreads the peaks over the points in proportion, keeping the loudest of each group. Each
        // group starts where the last one ended, so no peak is lost or used twice: with 1000 peaks
        // for 400 points, the first point takes peaks 0-1 and the second 2-4. Without levels all
        // points stay 0.
        for (int j = 0; j < total; ++j) {
            const int64_t to = (int64_t(j) + 1) * peaks / total;
            uint16_t m = 0;
            for (int64_t k = from; k < to; ++k) m = std::max<uint16_t>(m, item_->levels[k]);
            points_[size_t(j)] = m;
            from = to;
        }
        selStart = Clamp(item_->parts[0].start / spp_, 0, total);
        selEnd = Clamp(item_->parts[0].end / spp_, 0, total);
        emit NewLength(qlonglong(selStart - selEnd) * 20);
        windowOffset = 0;
        windowPoints = total;
        emit NewZoomDisplay(0, total, total);
    }
    lastStrip_ = {-1, -1};
    repaint();
}

// Takes a widget x, margin included, whereas PixelOf returns a plot column without it. With a plot
// 500 wide showing 1000 points from 200, x 256 gives point 700, and PixelOf(700) gives 250. An x
// at or left of the margin gives 0, the item's start, even in a scrolled window.
int Envelope::PointAt(int x) const {
    const int w = plotWidth();
    if (!shownCount || x <= kEnvelopeMargin || w <= 0) return 0;
    const int p = int(int64_t(x - kEnvelopeMargin) * windowPoints / w) + windowOffset;
    return std::min(p, total);
}

// Points outside the window are pinned to the nearer edge, so a selection that runs past the view
// still fills it to that edge.
int Envelope::PixelOf(int point) const {
    const int w = plotWidth();
    if (point < windowOffset) return 0;
    if (point > windowOffset + windowPoints) return w;
    if (windowPoints <= 0) return 0;
    return int(int64_t(point - windowOffset) * w / windowPoints);
}

void Envelope::UpdatePart() {
    if (!shownCount) return;
    item_->parts[0].start = int32_t(int64_t(selStart) * spp_);
    // A selection reaching the last point takes the samples after it too.
    item_->parts[0].end = selEnd >= total ? item_->totalSamples : int32_t(int64_t(selEnd) * spp_);
}

// Gain is applied only between the marks, so the curve previews a level change while the stored
// points keep their original values.
int Envelope::Level(int point) const {
    const int v = points_[size_t(point)];
    if (point > selStart && point < selEnd) return std::min(0, PeakTenthsDb(int(v * gain_)));
    return PeakTenthsDb(v);
}

void Envelope::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    const int w = plotWidth(), h = plotHeight();
    if (w <= 0 || h <= 0) return;
    p.translate(kEnvelopeMargin, kEnvelopeMargin);
    p.setClipRect(0, 0, w, h);
    if (windowPoints <= 0 && total > 0) return;
    p.fillRect(0, 0, w, h, QColor(158, 152, 128));
    if (total <= 0 || windowPoints <= 0) return;
    QPainterPath path;
    auto vertex = [&](int x, int level) {
        // Level 0 lands on the top row and -380 on the bottom: in a plot 190 high, -60 gives y 30.
        const QPointF pt(x, level * h / -380);
        if (path.elementCount() == 0) path.moveTo(pt);
        else path.lineTo(pt);
    };
    // With no more points than columns, each point becomes a vertex and the lines bridge the gaps.
    // Otherwise each column shows the loudest of its points, so short peaks survive in a wide
    // window.
    if (windowPoints <= w) {
        for (int j = 0; j < windowPoints && windowOffset + j < total; ++j)
            vertex(int(int64_t(j) * w / windowPoints), Level(windowOffset + j));
    } else {
        int from = windowOffset;
        for (int x = 0; x < w; ++x) {
            int to = windowOffset + int(int64_t(x) * windowPoints / w);
            // Each column moves on by at least one point, even where the rounded bound has not
            // advanced.
            if (to <= from) to = from + 1;
            int best = -380, bestValue = -1;
            for (int k = from; k < to && k < total; ++k) {
                const int v = points_[size_t(k)];
                if (v > bestValue) {
                    bestValue = v;
                    best = Level(k);
                }
            }
            vertex(x, best);
            from = to;
        }
    }
    // Runs down and back along the bottom edge so that the curve closes into a fillable shape.
    path.lineTo(w, h);
    path.lineTo(0, h);
    path.closeSubpath();
    p.setPen(QColor(78, 76, 63));
    p.setBrush(QColor(78, 76, 63));
    p.drawPath(path);
    // The time axis along the bottom: a tick and the time right of it, dark on the
    // plot's own colour so it reads over the curve too.
    const QFontMetrics fm = fontMetrics();
    for (const TimeMark& m : TimeMarks()) {
        const QRect box(m.column + 2, h - fm.height() - 2, fm.horizontalAdvance(m.text) + 4, fm.height() + 2);
        p.fillRect(box, QColor(158, 152, 128));
        p.setPen(Qt::black);
        p.drawLine(m.column, h - fm.height() - 2, m.column, h);
        p.drawText(box.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m.text);
    }
    const int a = PixelOf(selStart), b = PixelOf(selEnd);
    // An empty selection still gets a one-pixel bar; the tint turns red while the chosen gain
    // clips.
    p.fillRect(a, 0, std::max(1, b - a), h, clipping_ ? QColor(255, 0, 0, 40) : QColor(255, 255, 255, 40));
    // A cursor at the window's end maps to column w, which the clip rectangle cuts off, so it is
    // drawn one column earlier.
    const int c = std::min(PixelOf(cursor), w - 1);
    if (c >= 0) {
        p.setPen(QColor(232, 52, 35));
        p.drawLine(c, 0, c, h);
    }
}

std::vector<Envelope::TimeMark> Envelope::TimeMarks() const {
    std::vector<TimeMark> marks;
    const int w = plotWidth();
    if (!shownCount || total <= 0 || windowPoints <= 0 || w <= 0) return marks;
    static const int kStepsMs[] = {100,     200,     500,     1000,     2000,    5000,   10000,
                                   15000,   30000,   60000,   120000,   300000,  600000, 900000,
                                   1800000, 3600000, 7200000, 18000000, 36000000};
    const int64_t firstMs = int64_t(windowOffset) * 20, lastMs = int64_t(windowOffset + windowPoints) * 20;
    const QFontMetrics fm = fontMetrics();
    for (int step : kStepsMs) {
        const bool tenths = step < 1000;
        // Room is measured on the window's last time, the one with the most digits.
        const int room = fm.horizontalAdvance(TimeText(lastMs, tenths)) + kMarkGap;
        // Takes the first step whose marks are at least that far apart. For 30 s on 600 pixels and
        // a room of 60, a step needs 3000 ms, so 5000 is chosen. The largest step is accepted even
        // when it is too tight, so the search always ends with one.
        if (int64_t(step) * w < int64_t(room) * (lastMs - firstMs) && step != kStepsMs[18]) continue;
        // Starts at the first multiple of the step inside the window: from 1300 ms with step 500
        // that is 1500.
        for (int64_t t = (firstMs + step - 1) / step * step; t <= lastMs; t += step) {
            const TimeMark m{int((t - firstMs) * w / (lastMs - firstMs)), TimeText(t, tenths)};
            if (m.column + fm.horizontalAdvance(m.text) + 4 <= w) marks.push_back(m);   // whole or not at all
        }
        break;
    }
    return marks;
}

// Moves only the cursor. The marks wait until mouseMoveEvent sees the press become a drag, so a
// plain click keeps the selection.
void Envelope::mousePressEvent(QMouseEvent* event) {
    pressPos_ = event->pos();
    cursor = PointAt(event->pos().x());
    emit Clicked(qlonglong(cursor) * 20);
    repaint();
    pressPending_ = true;
}

void Envelope::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::LeftButton) return;
    if (pressPending_) {
        if (std::abs(event->pos().x() - pressPos_.x()) < kEnvelopeDragPixels) return;
        if (shownCount) {
            // The start mark comes from where the button went down, not from where the drag was
            // recognised.
            selStart = PointAt(pressPos_.x());
            if (selStart > total - kEnvelopeEdgePoints) {
                selStart = 0;
                selEnd = total;
            } else if (selStart >= selEnd) {
                selEnd = total;
            }
            UpdatePart();
            repaint();
            emit NewLength(qlonglong(selEnd - selStart) * 20);
        }
        pressPending_ = false;
    }
    cursor = PointAt(event->pos().x());
    if (shownCount) {
        // The end mark follows the pointer. Dragging to or left of the start mark moves that mark
        // to 0 for the rest of the drag: press at 400, drag to 300, and the selection is 0 to 300.
        selEnd = cursor;
        if (cursor < kEnvelopeEdgePoints) {
            selStart = 0;
            selEnd = total;
        } else if (cursor <= selStart) {
            selStart = 0;
        }
        UpdatePart();
        repaint();
        emit NewLength(qlonglong(selEnd - selStart) * 20);
    }
}

// A cursor standing on a mark takes the mark along; where both marks coincide, the start mark
// moves. A mark pushed past the other carries it with it, so selStart never exceeds selEnd here:
// with both at 100, a nudge of 5 puts both at 105.
void Envelope::Nudge(int k) {
    if (k == 0) {
        emit NewTime();
        return;
    }
    if (cursor == selStart) {
        selStart = Clamp(selStart + k, 0, total);
        if (selStart > selEnd) selEnd = selStart;
        cursor = selStart;
        UpdatePart();
        emit NewLength(qlonglong(selEnd - selStart) * 20);
    } else if (cursor == selEnd) {
        selEnd = Clamp(selEnd + k, 0, total);
        if (selEnd < selStart) selStart = selEnd;
        cursor = selEnd;
        UpdatePart();
        emit NewLength(qlonglong(selEnd - selStart) * 20);
    } else {
        cursor = Clamp(cursor + k, 0, total);
    }
    emit NewTime();
    repaint();
}

// Steps to the next stop in the given direction: with marks at 100 and 400 in 1000 points, going
// forward from 0 visits 100, 400 and 1000. Direction 0 returns to the start mark.
void Envelope::JumpToMark(int d) {
    if (d > 0) {
        cursor = cursor < selStart ? selStart : (cursor < selEnd ? selEnd : total);
    } else if (d < 0) {
        cursor = cursor > selEnd ? selEnd : (cursor > selStart ? selStart : 0);
    } else {
        cursor = selStart;
    }
    EnsureCursorVisible();
    emit NewTime();
    repaint();
}

// A cursor left of the window is put at its middle, one to the right at its first quarter, which
// leaves more of the item ahead visible. NewZoomDisplay goes out even if nothing moved; Zoom
// relies on that to report its new window.
void Envelope::EnsureCursorVisible() {
    if (cursor < windowOffset) windowOffset = cursor - windowPoints / 2;
    if (cursor > windowOffset + windowPoints) windowOffset = cursor - windowPoints / 4;
    if (windowOffset < 0) windowOffset = 0;
    if (windowOffset + windowPoints > total) windowOffset = std::max(0, total - windowPoints);
    emit NewZoomDisplay(windowOffset, total, windowPoints);
}

void Envelope::Zoom(int d) {
    const int w = plotWidth();
    if (total <= 0 || w <= 0) return;
    if (d > 0 && windowPoints <= w / 4) return;
    // Must be read before the window changes, as it is the column the cursor should keep. At width
    // 800 with points 0 to 1600 shown and the cursor at 400, x is 200; zooming in shows 200 to
    // 1000, with the cursor still at 200.
    const int x = PixelOf(cursor);
    windowPoints = d > 0 ? windowPoints / 2 : windowPoints * 2;
    // Never an empty window, however narrow the plot.
    windowPoints = std::max({windowPoints, w / 8, 1});
    windowOffset = cursor - int(int64_t(x) * windowPoints / w);
    if (windowOffset < 0) windowOffset = 0;
    if (windowOffset + windowPoints > total) {
        windowOffset = total - windowPoints;
        if (windowOffset < 0) {
            windowOffset = 0;
            windowPoints = total;
        }
    }
    EnsureCursorVisible();
    repaint();
}

void Envelope::SetCursorMs(int ms) {
    const int p = std::min(std::max(ms, 0) / 20, total);
    if (p == cursor) return;
    cursor = p;
    // A hidden view only stores the cursor; it neither scrolls nor repaints.
    if (!isVisible()) return;
    if (p < windowOffset || p >= windowOffset + windowPoints) EnsureCursorVisible();
    lastStrip_ = {-1, -1};
    repaint();
}

void Envelope::ShowPlayPosition(int ms) {
    const int p = Clamp(ms / 20, 0, total);
    if (p == cursor) return;
    // The old column has to be taken before the cursor changes, because the strip repainted below
    // must cover the old line to erase it as well as the new one.
    const int old = PixelOf(cursor);
    cursor = p;
    if (!isVisible()) return;
    if (p < windowOffset || p >= windowOffset + windowPoints) {
        EnsureCursorVisible();
        lastStrip_ = {-1, -1};
        repaint();
        return;
    }
    const int now = PixelOf(cursor);
    const int a = std::min(old, now), b = std::max(old, now);
    lastStrip_ = {a, b};
    repaint(kEnvelopeMargin + a, 0, b - a + 1, height());
}

// Changes the display gain only and scales from the stored peaks, so repeated calls do not add up.
// Clipping means a selected peak reaches -0.1 dB in the table: a peak of 200 at +2 dB becomes 251
// and clips, at +1 dB it becomes 224 and does not.
bool Envelope::SetLevel(double dB) {
    clipping_ = false;
    if (dB == 0) {
        gain_ = 1.0;
    } else {
        gain_ = std::pow(10.0, dB / 20.0);
        for (int p = std::max(selStart, 0); p < selEnd && p < total; ++p)
            if (PeakTenthsDb(int(points_[size_t(p)] * gain_)) >= -1) {
                clipping_ = true;
                break;
            }
    }
    repaint();
    return clipping_;
}

void SlideBack::SetFromView(const Envelope& v) {
    if (v.total <= 0) {
        selStart = selLength = cursor = 0;
    } else {
        // The product needs 64 bits: twelve hours are 2160000 points, and a thousand times that
        // exceeds an int32_t.
        selStart = int32_t(int64_t(v.selStart) * 1000 / v.total);
        selLength = int32_t(int64_t(v.selEnd - v.selStart) * 1000 / v.total);
        cursor = v.cursor <= 0 ? 0 : int32_t(int64_t(v.cursor) * 1000 / v.total);
    }
    update();
}

void SlideBack::paintEvent(QPaintEvent*) {
    // Without a selection nothing is drawn, the render progress included.
    if (selLength == 0) return;
    QPainter p(this);
    const int W = width(), H = height();
    p.fillRect(0, 0, W, H, QColor(158, 152, 128));
    p.fillRect(W * selStart / 1000, 0, W * selLength / 1000, H, QColor(255, 255, 255, 40));
    const int c = W * cursor / 1000;
    if (c >= 0) {
        p.setPen(QColor(232, 52, 35));
        p.drawLine(c, 0, c, H);
    }
    if (progressTotal != 0) {
        // The counts are read as unsigned and multiplied in 64 bits, so values above the int32_t
        // range still scale properly. One of four done fills 100 of 400 pixels.
        const int done = int(uint64_t(uint32_t(W)) * uint32_t(progressDone) / uint32_t(progressTotal));
        p.fillRect(0, 0, done, H, QColor(49, 122, 255, 180));
    }
}
