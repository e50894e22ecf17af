#pragma once

// The editor's waveform view and the overview bar beneath it. The view counts in
// points of 20 ms (sample rate / 50 samples of the shown item); times leave it as
// points x 20 ms. The selection is the shown item's first play region: the view
// writes part 0 whenever the user moves a selection mark.
//
// Threads: GUI thread only.

#include <QFrame>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "files/render_job.h"

// A peak byte's level in tenths of a dB below full scale, floor -380; values
// above 255 read entry 255.
int PeakTenthsDb(int value);

constexpr int kEnvelopeMargin = 6;
constexpr int kEnvelopeEdgePoints = 25;   // 0.5 s: a mark this close to an end takes the whole item
constexpr int kEnvelopeDragPixels = 3;   // a press moved less than this stays a click

class Envelope : public QFrame {
    Q_OBJECT
public:
    explicit Envelope(QWidget* parent = nullptr);
    ~Envelope() override;

    // Shows items[index] (items[0] when index is out of range); count 0 shows
    // nothing, and so does an item below 50 Hz (no whole samples per point).
    void SetItems(PlaylistItem* items, int count, int index);
    void SetCursorMs(int ms);
    void ShowPlayPosition(int ms);
    void Nudge(int points);
    void JumpToMark(int direction);
    void Zoom(int direction);
    void EnsureCursorVisible();
    int PointAt(int x) const;
    int PixelOf(int point) const;
    int plotWidth() const { return width() - 2 * kEnvelopeMargin; }
    int plotHeight() const { return height() - 2 * kEnvelopeMargin; }
    int spp() const { return spp_; }
    PlaylistItem* shownItem() const { return shownCount ? item_ : nullptr; }
    const std::vector<uint16_t>& points() const { return points_; }
    double gain() const { return gain_; }
    bool clipping() const { return clipping_; }
    // The time axis: a mark per round step of time inside the window, its plot column
    // and text, spaced so that no two texts touch.
    struct TimeMark {
        int column;
        QString text;
    };
    std::vector<TimeMark> TimeMarks() const;
    // The columns of the last partial repaint (first, last), -1 when the last was full.
    QPair<int, int> lastStrip() const { return lastStrip_; }

    int shownCount = 0;
    int total = 0;
    int cursor = 0;
    int selStart = 0;
    int selEnd = 0;
    int windowOffset = 0;
    int windowPoints = 0;
    QTimer repaintTimer;

public slots:
    bool SetLevel(double dB);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

signals:
    void Clicked(qlonglong ms);
    void NewTime();
    void NewLength(qlonglong ms);
    void NewZoomDisplay(int x, int totalw, int displayw);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdatePart();
    int Level(int point) const;

    PlaylistItem* item_ = nullptr;
    std::vector<uint16_t> points_;
    int spp_ = 0;
    double gain_ = 1.0;
    bool clipping_ = false;
    QPoint pressPos_;
    bool pressPending_ = false;
    QPair<int, int> lastStrip_{-1, -1};
};

// The overview bar: selection and cursor over the whole file in per mille, and
// the progress of a running render.
class SlideBack : public QWidget {
    Q_OBJECT
public:
    explicit SlideBack(QWidget* parent = nullptr) : QWidget(parent) {}
    // Selection and cursor from the view's points; all 0 when it shows nothing.
    void SetFromView(const Envelope& view);

    int32_t selStart = 0;
    int32_t selLength = 0;
    int32_t cursor = 0;
    int32_t progressTotal = 0;
    int32_t progressDone = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};
