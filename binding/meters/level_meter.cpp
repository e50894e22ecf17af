/*
 * Converts the level steps and jitter figures polled from liveLib into counts of lit segments, and
 * draws them from rectangles worked out in advance. Data takes one path: myTimer fills the two
 * MeterGroup records, then triggers a paint, and paintEvent hands each group to paintGroup.
 * Geometry is recomputed from the current size wherever it is needed, while font_ and the segment
 * rectangles are cached, so they must be renewed when the size or a row count changes.
 * fullUpdates_ links the two halves: setChannelCounts raises it, paintEvent counts it down, and
 * myTimer repaints the whole widget until it is 0.
 */
#include "level_meter.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QTimer>

#include <algorithm>
#include <cstdint>

#include "binding/clivelib.h"
#include "display_awake.h"

namespace {

// The table must run from left to right, because MeterScaleFont compares neighbours only, and
// paintEvent matches the rectangles to the labels by index.
struct ScaleLabel {
    const char* text;
    int segment;   // the segment the label is centred on
};
// The leading space keeps " 0" as wide as the two-digit labels.
constexpr ScaleLabel kScale[] = {{"-50", 1},  {"-30", 7}, {"-25", 15}, {"-20", 24}, {"-15", 32},
                                 {"-10", 40}, {"-6", 47}, {"-3", 53},  {" 0", 58}};

// Rounds down to an even number, for negative values too: 5 gives 4 and -3 gives -4.
int EvenDown(int v) { return v - (v % 2 + 2) % 2; }

// Cuts 0..full into four equal steps and reaches the fifth at full. With full 100, 0..24 gives 1,
// 25 gives 2, and 100 or more gives 5.
int QualityFrom(int v, int full) {
    if (v < 0) return 0;
    // A peer's report is network input: widen before scaling.
    const int64_t q = int64_t(4) * v / full + 1;
    return static_cast<int>(std::min<int64_t>(5, q));
}

}   // namespace

// For 620 × 60 this gives tick 4, barH 20, x0 20, segStep 10, segWidth 8 and a 12 px font. Width
// left over from the division by 60 stays unused at the right.
MeterGeometry MeterGeometryFor(int width, int height) {
    MeterGeometry g;
    g.tick = EvenDown((height + 20) / 20);
    g.barH = EvenDown(height / 3);
    g.x0 = std::max(g.barH, 14);
    g.qualityWidth = g.x0 - g.tick;
    g.segStep = (width - g.x0) / kMeterSegments;
    g.segWidth = g.segStep - g.tick / 2;
    g.fontPixelSize = height - 2 * (g.barH + g.tick);
    g.sendTop = 0;
    g.receiveTop = height - g.barH;
    return g;
}

std::vector<QRect> MeterScaleRects(const QFont& font, const MeterGeometry& g, int height) {
    std::vector<QRect> rects;
    const QFontMetrics fm(font);
    for (const ScaleLabel& label : kScale) {
        const QString text = QString::fromLatin1(label.text);
        const int w = fm.horizontalAdvance(text);
        const int x = g.segStep * label.segment - w / 2 + g.segWidth / 2 + g.x0;
        rects.emplace_back(x, height / 2 - fm.height() / 2, w, fm.height());
    }
    return rects;
}

// Starts from the geometry's size, not the size the font came with, so the text can grow again
// after a small layout. If no size keeps the labels apart, 1 px remains.
QFont MeterScaleFont(QFont font, const MeterGeometry& g, int height) {
    if (g.fontPixelSize <= 0) return font;
    for (int size = g.fontPixelSize; size > 0; --size) {
        font.setPixelSize(size);
        const std::vector<QRect> r = MeterScaleRects(font, g, height);
        bool apart = true;
        // QRect::right() is the last pixel inside, so a difference of 3 means two blank pixels
        // between the labels.
        for (size_t i = 1; i < r.size() && apart; ++i) apart = r[i].left() - r[i - 1].right() > 2;
        if (apart) break;
    }
    return font;
}

// Step 0 lights 60 segments, step 40 lights 60 - 35 = 25, and from step 69 on nothing is lit.
int MeterSegmentsLit(int step) {
    // Steps come from the engine's 0..79 scale; anything outside still maps into the row.
    return std::clamp(kMeterSegments - step * 7 / 8, 0, kMeterSegments);
}

// A full bar that drops to silence takes 60 refreshes, about 1.8 s, to empty.
int MeterFall(int shown, int lit) { return std::max(lit, shown - kMeterFallPerRefresh); }

int SendQualitySteps(int peerJitter) { return QualityFrom(peerJitter, 1000); }
int ReceiveQualitySteps(int jitterPercent) { return QualityFrom(jitterPercent, 100); }

// liveLib has to be set before a meter is constructed, or EngineStarted is not connected to
// wake().
LevelMeter::LevelMeter(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    font_.setFamily(QStringLiteral("Arial"));
    awake_ = new DisplayAwake(this);
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &LevelMeter::myTimer);
    timer_->start(kMeterRefreshMs);
    // The refresh rests while no engine exists (see myTimer); a new engine wakes it.
    if (liveLib) connect(liveLib, &CLiveLib::EngineStarted, this, &LevelMeter::wake);
}

// Starting a running QTimer would begin its interval anew, hence the check.
void LevelMeter::wake() {
    if (timer_ && !timer_->isActive()) timer_->start(kMeterRefreshMs);
}

LevelMeter::~LevelMeter() {
    // Deleting a child takes it off its parent's list, so QWidget does not delete it a second
    // time.
    delete timer_;
    timer_ = nullptr;
}

// No repaint is requested here: new colours appear with the next paint, and those of the scale
// once a paint reaches the area between the groups.
void LevelMeter::setColors(QString a, QString b, QString c, QString d) {
    warning_ = QBrush(QColor(a));
    unlit_ = QBrush(QColor(b));
    unlitAlternate_ = QBrush(QColor(b));
    qualityBackground_ = QBrush(QColor(b));
    lit_ = QBrush(QColor(c));
    scale_ = QBrush(QColor(d));
}

void LevelMeter::setChannelCounts(int receiveCount, int sendCount) {
    bool changed = false;
    auto apply = [&changed](MeterGroup& group, int count) {
        // The -1 reported without an engine ends here, so the rows stay as they were and count
        // never becomes 0, which layoutRects divides by.
        if (count <= 0) return;
        count = std::min(count, kMeterRows);
        if (count != group.count) changed = true;
        group.count = count;
    };
    apply(receive_, receiveCount);
    apply(send_, sendCount);
    if (changed) {
        fullUpdates_ = 4;
        // paintEvent lays out again only after a size change, so a new row count has to do it
        // here.
        layoutRects(MeterGeometryFor(width(), height()));
    }
}

void LevelMeter::layoutRects(const MeterGeometry& g) {
    for (MeterGroup* group : {&send_, &receive_}) {
        // The division truncates: three rows in a barH of 20 are 6 px each and leave 2 px free
        // below.
        const int rowHeight = g.barH / group->count;
        for (int c = 0; c < kMeterRows; ++c)
            for (int s = 0; s < kMeterSegments; ++s)
                group->rects[c][s] = QRect(g.x0 + s * g.segStep, c * rowHeight, g.segWidth, rowHeight);
    }
}

void LevelMeter::myTimer() {
    LevelRecord send, receive;
    CLiveLib* lib = liveLib;
    int live = 0;
    if (lib) {
        live = lib->GetLevels(&send, &receive);
    } else {
        std::fill(std::begin(send.level), std::end(send.level), kLevelStepSilence);
        std::fill(std::begin(send.peak), std::end(send.peak), kLevelStepSilence);
        receive = send;
        send.channels = receive.channels = -1;
    }
    // Comes before the timer can be stopped below, so the tick that finds no engine still passes
    // false on.
    awake_->request(live == 1);
    setChannelCounts(receive.channels, send.channels);

    PeerReport peer{-1, 0};
    NetStatistics stats{};
    stats.jitterPercent = -1;
    if (lib) lib->UpdateConnectionQuality(&peer, &stats);
    send_.quality = SendQualitySteps(peer.jitter);
    receive_.quality = ReceiveQualitySteps(stats.jitterPercent);

    for (int c = 0; c < kMeterRows; ++c) {
        send_.clip[c] = (send.peak[c] & kPeakClipBit) != 0;
        // The clip flag shares the integer with the peak step and must be removed before the
        // conversion.
        const int peak = send.peak[c] & ~kPeakClipBit;
        // Without an engine the bars go at once.
        send_.lit[c] = live == 1 ? MeterFall(send_.lit[c], MeterSegmentsLit(send.level[c])) : 0;
        send_.peak[c] = MeterSegmentsLit(peak);
        receive_.lit[c] = live == 1 ? MeterFall(receive_.lit[c], MeterSegmentsLit(receive.level[c])) : 0;
        receive_.peak[c] = MeterSegmentsLit(receive.peak[c]);
        receive_.clip[c] = false;
    }

    if (fullUpdates_ != 0) {
        update();
        // Delivers the paint just requested within this tick; other waiting events may run here
        // too.
        QCoreApplication::processEvents();
    } else {
        const MeterGeometry g = MeterGeometryFor(width(), height());
        // These two bands do not touch the scale, so its text is not drawn again at every refresh.
        repaint(0, g.sendTop, width(), g.barH);
        repaint(0, g.receiveTop, width(), g.barH);
    }
    // Without an engine the levels are silence and the quality bars hidden: once that
    // is drawn (a hidden meter draws at its next show anyway) nothing shown can change
    // until an engine starts.
    if (live == 0 && (fullUpdates_ == 0 || !isVisible())) timer_->stop();
}

void LevelMeter::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (!p.isActive()) return;
    const int W = width(), H = height();
    const MeterGeometry g = MeterGeometryFor(W, H);
    if (W != lastW_ || H != lastH_) {
        // A pixel size of 0 or less is refused by QFont; a meter that small shows no text.
        if (g.fontPixelSize > 0) font_ = MeterScaleFont(font_, g, H);
        lastW_ = W;
        lastH_ = H;
        layoutRects(g);
    }
    if (fullUpdates_ > 0) --fullUpdates_;

    const QRect r = event->rect();
    // bottom is one past the last row. At height 60 the send band ends at 20 and the receive band
    // starts at 40, so neither passes the scale's test below.
    const int top = r.y(), bottom = r.y() + r.height();
    if (top < H - g.barH && bottom > g.barH) {
        p.setFont(font_);
        p.setPen(scale_.color());
        p.setBrush(scale_);
        const std::vector<QRect> at = MeterScaleRects(font_, g, H);
        for (size_t i = 0; i < at.size(); ++i)
            p.drawStaticText(at[i].topLeft(), QStaticText(QString::fromLatin1(kScale[i].text)));
        p.setPen(Qt::NoPen);
        for (const ScaleLabel& label : kScale) {
            // The tick mark fills the gap after its segment, which is tick / 2 wide: with the 620
            // × 60 figures, segment 7 has its mark at 98 and segment 8 starts at 100.
            const int x = g.segStep * label.segment + g.x0 + g.segWidth;
            p.drawRect(x, g.barH, g.tick / 2, g.tick);
            p.drawRect(x, H - g.barH - g.tick, g.tick / 2, g.tick);
        }
    }
    if (top < g.barH) {
        p.save();
        p.translate(0, g.sendTop);
        paintGroup(p, send_, g, true);
        p.restore();
    }
    if (bottom > H - g.barH) {
        p.save();
        p.translate(0, g.receiveTop);
        paintGroup(p, receive_, g, false);
        p.restore();
    }
}

void LevelMeter::paintGroup(QPainter& p, const MeterGroup& group, const MeterGeometry& g, bool sendSide) {
    if (group.quality > 0) {
        const int w5 = g.qualityWidth / 5;
        p.fillRect(0, 0, g.qualityWidth, g.barH, qualityBackground_);
        p.fillRect(0, 0, std::min(group.quality, 2) * w5, g.barH, good_);
        if (group.quality > 2) p.fillRect(2 * w5, 0, std::min(group.quality - 2, 2) * w5, g.barH, warning_);
        // The fifth step takes the rest of the division: a width of 16 makes four steps of 3 and a
        // last one of 4.
        if (group.quality > 4) p.fillRect(4 * w5, 0, g.qualityWidth - 4 * w5, g.barH, clipBrush_);
    }
    p.setPen(Qt::NoPen);
    for (int c = 0; c < group.count; ++c) {
        const QRect* row = group.rects[c];
        const int lit = group.lit[c];
        const int peak = group.peak[c];
        p.setBrush(group.count >= 3 && c % 2 == 1 ? unlitAlternate_ : unlit_);
        if (lit < kMeterSegments) p.drawRects(row + lit, kMeterSegments - lit);
        p.setBrush(lit_);
        if (lit > 0) p.drawRects(row, lit);
        // The marker covers the segments peak - 2 and peak - 1, so a peak below 2 would point
        // before the row. It is drawn last, over the bar.
        if (peak > 1) {
            const QBrush* marker = &lit_;
            if (sendSide && group.clip[c]) marker = &clipBrush_;
            else if (sendSide && peak == kMeterSegments) marker = &warning_;
            p.setBrush(*marker);
            p.drawRects(row + peak - 2, 2);
        }
    }
}
