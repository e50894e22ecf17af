#pragma once
// The DeckLink input camera: one input of a card as a camera of the view finder.
// Its settings list is every (frame size, rate, pixel format) of the card's
// progressive input modes; the input callback copies each captured picture into
// one shared frame, stamps it in microseconds of the local time of day on the
// card's clock, and presents it to the surface.
//
// Threads: load, start, stop and unload run on the GUI thread; the input callback
// runs on a driver thread and presents there. Start makes the shared frame before
// the input is enabled; stop stops the streams (no frame arrives after that) before
// the frame is freed.

#include <QCameraViewfinderSettings>
#include <QList>
#include <QString>
#include <QVideoFrame>

#include <atomic>
#include <cstdint>
#include <functional>

#include "decklink_api.h"
#include "video/universal_camera.h"

// The local time of day in ms since midnight the first picture is stamped from;
// replaced by tests (the default reads QTime::currentTime). Set before load.
void SetDeckLinkTimeOfDay(std::function<int64_t()> msSinceMidnight);

// Fps x 1000 as the frame rate of a settings entry (29970 -> 29.97f).
float DeckLinkSettingsRate(int fpsTimes1000);
// The input's pixel format and bytes per pixel for a Qt pixel format.
void DeckLinkInputFormatFor(QVideoFrame::PixelFormat qt, uint32_t* format, int* bytesPerPixel);

class InputCallback : public dl::IDeckLinkInputCallback {
public:
    InputCallback(dl::IDeckLinkInput* input, QAbstractVideoSurface* surface);
    dl::HRESULT QueryInterface(const dl::Guid& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    dl::HRESULT VideoInputFormatChanged(uint32_t events, dl::IDeckLinkDisplayMode* mode,
                                        uint32_t flags) override;
    dl::HRESULT VideoInputFrameArrived(dl::IDeckLinkVideoInputFrame* video, void* audio) override;
    int64_t LastTimeStamp() const { return lastTimeStamp_.load(); }

private:
    ~InputCallback() override;
    std::atomic<int32_t> refs_{1};
    dl::IDeckLinkInput* input_;
    QAbstractVideoSurface* surface_;
    int64_t timeOffset_ = -1;
    std::atomic<int64_t> lastTimeStamp_{-1};
};

class BMCamera : public UniversalCamera {
    Q_OBJECT
public:
    explicit BMCamera(const QString& deviceName, QObject* parent = nullptr);
    ~BMCamera() override;

    void setViewfinder(QAbstractVideoSurface* surface) override { surface_ = surface; }
    QList<QCameraViewfinderSettings> supportedViewfinderSettings(
        const QCameraViewfinderSettings& filter = QCameraViewfinderSettings()) const override;
    void setViewfinderSettings(const QCameraViewfinderSettings& settings) override;
    QCameraViewfinderSettings viewfinderSettings() const override;
    QCamera::Error error() const override { return QCamera::NoError; }
    QString errorString() const override { return QString(); }
    QMediaObject* mediaObject() override { return nullptr; }
    QCamera::State state() const override { return QCamera::State(state_); }
    QCamera::LockStatus lockStatus() const override { return QCamera::Unlocked; }

    QList<uint32_t> DisplayModes() const { return modes_; }
    int SelectedIndex() const { return selected_; }
    // The callback of the current load (null when unloaded).
    static InputCallback* CurrentCallback();

public slots:
    void load() override;
    void unload() override;
    void start() override;
    void stop() override;

private:
    void ReleaseAll();

    QAbstractVideoSurface* surface_ = nullptr;
    QList<QCameraViewfinderSettings> settings_;
    QList<uint32_t> modes_;
    int selected_ = -1;
    int state_ = 0;
    dl::IDeckLinkInput* input_ = nullptr;
    dl::IDeckLinkIterator* iterator_ = nullptr;
    dl::IDeckLink* device_ = nullptr;
    InputCallback* callback_ = nullptr;   // the current callback while this camera made it
    QString deviceName_;
};
