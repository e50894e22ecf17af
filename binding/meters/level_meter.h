#pragma once
// LevelMeter: the live panel's level display. A send group on top and a receive
// group at the bottom, each with one row of 60 segments per channel, peak markers
// and a five-step connection quality bar at its left end, and a dB scale between
// them. It refreshes itself every 30 ms from liveLib while an engine exists (and
// keeps the display awake then); without one it rests until liveLib's next engine.
//
// Threads: GUI thread only (the refresh timer is the widget's child).

#include <QBrush>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

class QTimer;
class DisplayAwake;

constexpr int kMeterSegments = 60;
// The level record and the rectangle table hold 8 channels; a device with more
// shows its first 8.
constexpr int kMeterRows = 8;
constexpr int kMeterRefreshMs = 30;

// Geometry of a W × H meter; divisions truncate.
struct MeterGeometry {
    int tick;   // tick mark height, even
    int barH;   // height of each group, even
    int x0;   // left edge of segment 0
    int qualityWidth;   // the quality bar, from x 0
    int segStep;
    int segWidth;
    int fontPixelSize;
    int sendTop;
    int receiveTop;
};
MeterGeometry MeterGeometryFor(int width, int height);
// The scale's font: the geometry's pixel size, smaller where two neighbouring labels
// would come closer than 2 px (a meter wide for its height's font runs "-50" into "-30").
QFont MeterScaleFont(QFont font, const MeterGeometry& g, int height);
// Where each scale label is drawn, left to right, with that font.
std::vector<QRect> MeterScaleRects(const QFont& font, const MeterGeometry& g, int height);

// Segments lit from the left for a meter step (0 full scale .. 79 silence), 0..60.
int MeterSegmentsLit(int step);
// A bar rises at once and falls by at most kMeterFallPerRefresh segments a refresh:
// the engine's meters read as silence when no audio block came between two reads,
// which devices deliver in blocks longer than a refresh.
constexpr int kMeterFallPerRefresh = 1;
int MeterFall(int shown, int lit);
// Quality bar steps, 0..5: from the peer's jitter figure (send) and from the
// receiver's jitter percentage (receive); a negative figure hides the bar.
int SendQualitySteps(int peerJitter);
int ReceiveQualitySteps(int jitterPercent);

// One group's state; rectangles relative to the group's top edge.
struct MeterGroup {
    int count = 2;   // rows shown, 1..kMeterRows
    int quality = -1;   // -1: no bar yet
    int lit[kMeterRows] = {};
    int peak[kMeterRows] = {};
    bool clip[kMeterRows] = {};   // send group only
    QRect rects[kMeterRows][kMeterSegments];
};

class LevelMeter : public QWidget {
    Q_OBJECT
public:
    explicit LevelMeter(QWidget* parent = nullptr);
    ~LevelMeter() override;
    LevelMeter(const LevelMeter&) = delete;
    LevelMeter& operator=(const LevelMeter&) = delete;

    // Four colour names QColor reads: the warning brush, the unlit brushes and the
    // quality background, the lit brush, the scale.
    void setColors(QString a, QString b, QString c, QString d);

    const MeterGroup& sendGroup() const { return send_; }
    const MeterGroup& receiveGroup() const { return receive_; }
    int fullUpdates() const { return fullUpdates_; }
    QTimer* refreshTimer() const { return timer_; }
    DisplayAwake* displayAwake() const { return awake_; }

    // Counts above 0 replace a group's rows (at most kMeterRows); a change forces
    // four full repaints.
    void setChannelCounts(int receiveCount, int sendCount);

public slots:
    void myTimer();
    // Restarts the refresh after it rested for want of an engine.
    void wake();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutRects(const MeterGeometry& g);
    void paintGroup(QPainter& p, const MeterGroup& group, const MeterGeometry& g, bool sendSide);

    MeterGroup send_;
    MeterGroup receive_;
    int lastW_ = -1, lastH_ = -1;
    int fullUpdates_ = 0;
    QTimer* timer_ = nullptr;
    DisplayAwake* awake_ = nullptr;
    QFont font_;
    QBrush lit_{QColor(0, 0, 0)};
    QBrush clipBrush_{QColor(232, 52, 35)};
    QBrush warning_{QColor(255, 148, 0)};
    QBrush good_{QColor(20, 216, 20)};
    QBrush unlit_{QColor(135, 130, 108)};
    QBrush unlitAlternate_{QColor(135, 130, 108)};
    QBrush qualityBackground_{QColor(116, 110, 86)};
    QBrush scale_{QColor(0, 0, 0)};
};
