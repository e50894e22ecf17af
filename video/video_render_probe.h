#pragma once
// The surface every camera renders into: stamps each frame, converts it into a
// colour space the encoder takes, mirrors it when asked, queues it to the encoder
// thread and shows the frame in the view.
//
// Threads: present runs on the camera's delivering thread (the GUI thread for Qt
// cameras, a generator or driver thread otherwise); processFrame from the frame
// probe on this object's thread. Opening and closing the encoder (start, stop,
// OpenEncoder) and the work of one frame are serialised by one lock, so the
// conversion buffer and the open flag never change under a frame.

#include <QAbstractVideoSurface>
#include <QPointer>
#include <QRecursiveMutex>
#include <QVideoFrame>
#include <QVideoProbe>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "universal_camera.h"
#include "x264_encoder.h"
#include "x264thread.h"

class VideoView;

class VideoRenderProbe : public QAbstractVideoSurface {
    Q_OBJECT
public:
    VideoRenderProbe(QObject* parent, VideoView* view);
    ~VideoRenderProbe() override;

    // mirrorMode 2 = mirrored; any other value = not.
    void SetCamera(UniversalCamera* camera, int mirrorMode, bool upsideDown);
    void SetEncoderParameters(int bitrateKbps, int keyIntervalMs);   // 0 ms is stored as 500
    void SetOutputFunction(VideoOutputFunction output) { output_ = output; }
    // Where the first and latest frame times in ms go (a CLiveLib's videoTimeMs).
    void SetVideoTimeSink(std::atomic<int64_t>* firstAndLast) { videoTimes_ = firstAndLast; }
    // Time of day in µs since midnight; the default reads the local clock.
    void SetClock(std::function<int64_t()> clockUs) { clock_ = std::move(clockUs); }
    // Start times that count from a pipeline start (GStreamer's running time) are
    // moved onto the time-of-day clock at the first frame after each open.
    void SetRebaseStartTimes(bool on) { rebase_ = on; }

    bool OpenEncoder(bool on);
    bool EncoderOpen() const { return encoderOpen_; }
    int FrameIntervalUs() const { return frameInterval_; }
    x264thread& EncoderThread() { return thread_; }
    int64_t DroppedFrames() const { return dropped_.load(); }
    // Times the encoder was opened again for frames of another size or format
    // than announced; and what the camera delivers that cannot be sent (empty: none
    // since the camera was set).
    int ReopenedForFrames() const { return reopened_.load(); }
    QString Problem() const;

    QList<QVideoFrame::PixelFormat> supportedPixelFormats(
        QAbstractVideoBuffer::HandleType type = QAbstractVideoBuffer::NoHandle) const override;
    bool isFormatSupported(const QVideoSurfaceFormat& format) const override;
    QVideoSurfaceFormat nearestFormat(const QVideoSurfaceFormat& format) const override;
    bool start(const QVideoSurfaceFormat& format) override;
    void stop() override;
    bool present(const QVideoFrame& frame) override;

signals:
    // Said once per kind of frame that cannot be sent (the camera window shows it).
    void CameraProblem(const QString& text);

public slots:
    void processFrame(QVideoFrame frame);
    void viewportDestroyed();

private:
    int64_t StampFrame(const QVideoFrame& frame);
    void Enqueue(const uint8_t* data, int64_t size, int64_t t);
    void CloseLocked();
    bool OpenEncoderLocked(int w, int h, int pixelFormat, float fps);
    bool FitEncoderTo(int w, int h, int pixelFormat);

    mutable QRecursiveMutex lock_;
    int64_t lastTime_ = -1;
    int frameInterval_ = 0;
    int bitrate_ = 0;
    int keyInterval_ = 0;
    std::atomic<bool> encoderOpen_{false};
    bool mirror_ = false;
    bool upsideDown_ = false;
    std::vector<uint8_t> buffer_;
    int encWidth_ = 0, encHeight_ = 0, encCsp_ = 0;
    QVideoProbe* frameProbe_ = nullptr;
    bool frameProbeAllowed_ = true;
    UniversalCamera* camera_ = nullptr;
    VideoOutputFunction output_ = nullptr;
    QPointer<VideoView> view_;
    x264thread thread_;
    std::atomic<int64_t>* videoTimes_ = nullptr;
    std::function<int64_t()> clock_;
    bool rebase_ = false;
    bool haveRebase_ = false;
    int64_t rebaseOffset_ = 0;
    std::atomic<int64_t> dropped_{0};
    std::atomic<int> reopened_{0};
    float encFps_ = 0;
    QString refused_;   // the size and format last found unsendable
    QString problem_;
};
