#pragma once
// A camera without hardware: moving colour bars with the frame number drawn in
// binary along the top, at a chosen size, rate and pixel format. Every path of the
// camera chain runs with it on machines without a camera.
//
// Threads: the interface runs on the GUI thread; frames are made and presented on
// the camera's own generator thread, which stop() joins.

#include <QCameraViewfinderSettings>
#include <QMutex>
#include <QVideoFrame>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "universal_camera.h"

class TestPatternCamera : public UniversalCamera {
    Q_OBJECT
public:
    static constexpr int kBars = 8;
    // The bars, B, G, R, left to right: white, yellow, cyan, green, magenta, red,
    // blue, black (75 % amplitude would hide clamping; full range shows it).
    static const uint8_t kBarColours[kBars][3];

    // Offers one setting per format given, all at width x height and fps x 1000.
    TestPatternCamera(int width, int height, int fpsTimes1000,
                      QList<QVideoFrame::PixelFormat> formats = {QVideoFrame::Format_RGB32},
                      QObject* parent = nullptr);
    ~TestPatternCamera() override;

    // Frames to deliver after start (0 = until stop), and the time-of-day clock in µs
    // of the first frame's start time (unset: now). Set before start.
    void SetFrameLimit(int frames) { frameLimit_ = frames; }
    void SetStartTimeUs(int64_t us) { startTimeUs_ = us; }
    // Delivers frames of this size and format whatever the settings announce, as a
    // camera that falls back to another mode does. Set before start.
    void SetDeliveredFormat(QSize size, QVideoFrame::PixelFormat format) {
        deliveredSize_ = size;
        deliveredFormat_ = format;
    }
    // Paced by the real clock (default) or as fast as the surface takes them.
    void SetPaced(bool paced) { paced_ = paced; }
    int FramesDelivered() const { return delivered_.load(); }
    bool Finished() const { return finished_.load(); }

    // The picture of frame n in the given format (bytes per line = the format's
    // minimum); the bars move 4 pixels per frame. Format_Jpeg gives bytes without
    // bars, as a camera in a compressed mode delivers them.
    static QVideoFrame MakeFrame(int n, int width, int height, QVideoFrame::PixelFormat format);
    // Draws frame n into an existing frame of a handled format.
    static bool FillFrame(QVideoFrame* frame, int n);
    // Bar index at column x of frame n.
    static int BarAt(int n, int x, int width);

    void setViewfinder(QAbstractVideoSurface* surface) override;
    QList<QCameraViewfinderSettings> supportedViewfinderSettings(
        const QCameraViewfinderSettings& filter = QCameraViewfinderSettings()) const override;
    void setViewfinderSettings(const QCameraViewfinderSettings& settings) override;
    QCameraViewfinderSettings viewfinderSettings() const override;
    QCamera::Error error() const override { return QCamera::NoError; }
    QString errorString() const override { return QString(); }
    QMediaObject* mediaObject() override { return nullptr; }
    void load() override;
    void unload() override;
    void start() override;
    void stop() override;
    QCamera::State state() const override { return state_; }
    QCamera::LockStatus lockStatus() const override { return QCamera::Unlocked; }

private:
    void Generate();
    void SetState(QCamera::State s);

    QList<QCameraViewfinderSettings> settings_;
    QCameraViewfinderSettings chosen_;
    QAbstractVideoSurface* surface_ = nullptr;
    QCamera::State state_ = QCamera::UnloadedState;
    std::thread generator_;
    std::atomic<bool> running_{false};
    std::atomic<int> delivered_{0};
    std::atomic<bool> finished_{false};
    int frameLimit_ = 0;
    int64_t startTimeUs_ = -1;
    bool paced_ = true;
    QSize deliveredSize_;
    QVideoFrame::PixelFormat deliveredFormat_ = QVideoFrame::Format_Invalid;
};
