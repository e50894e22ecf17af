/*
 * Lists a DeckLink card's input modes as camera settings, opens the card by display name and feeds
 * its captured pictures to a video surface. The calls go in order: choose a setting, load to find
 * the card and install the callback, start to allocate the shared frame and run the streams, then
 * stop and unload. The callback and the frame are file-wide pointers, so the driver's callback
 * finds the frame that start made without holding the camera. The state number, 0, 1 or 2, decides
 * which of these calls take effect.
 */
#include "bm_camera.h"

#include <QTime>
#include <QVideoSurfaceFormat>

#include <cstring>
#include <mutex>

#include "decklink.h"

using namespace dl;

namespace {

// An empty function means the Qt clock is used. The driver's callback reads this without a lock,
// hence the rule to set it before load.
std::function<int64_t()>& TimeOfDay() {
    static std::function<int64_t()> clock;
    return clock;
}

int64_t MsSinceMidnight() {
    if (TimeOfDay()) return TimeOfDay()();
    const QTime now = QTime::currentTime();
    return now.isValid() ? now.msecsSinceStartOfDay() : 0;
}

// One DeckLink camera at a time: its callback and the frame every picture is
// copied into.
InputCallback* g_callback = nullptr;
QVideoFrame* g_shared = nullptr;

}   // namespace

void SetDeckLinkTimeOfDay(std::function<int64_t()> msSinceMidnight) {
    TimeOfDay() = std::move(msSinceMidnight);
}

// The added 0.0005 is half a millionth of a frame per second, less than float can resolve near 25,
// so 25000 still gives exactly 25.0f.
float DeckLinkSettingsRate(int fpsTimes1000) { return float((double(fpsTimes1000) + 0.0005) / 1000.0); }

// Formats other than ARGB32 and UYVY fall back to BGRA at 4 bytes a pixel.
void DeckLinkInputFormatFor(QVideoFrame::PixelFormat qt, uint32_t* format, int* bytesPerPixel) {
    if (qt == QVideoFrame::Format_ARGB32) {
        *format = bmdFormat8BitARGB;
        *bytesPerPixel = 4;
    } else if (qt == QVideoFrame::Format_UYVY) {
        *format = bmdFormat8BitYUV;
        *bytesPerPixel = 2;
    } else {
        *format = bmdFormat8BitBGRA;
        *bytesPerPixel = 4;
    }
}

// ---- InputCallback ----

InputCallback::InputCallback(IDeckLinkInput* input, QAbstractVideoSurface* surface)
    : input_(input), surface_(surface) {
    // Holding its own reference keeps the input alive for as long as the callback exists, even
    // after the camera has released its own.
    if (input_) input_->AddRef();
}

InputCallback::~InputCallback() {
    if (input_) input_->Release();
}

HRESULT InputCallback::QueryInterface(const Guid& iid, void** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDeckLinkInputCallback || iid == IID_IDeckLinkInputCallbackOld) {
        *out = static_cast<IDeckLinkInputCallback*>(this);
        // The caller receives a counted reference and must release it.
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

uint32_t InputCallback::AddRef() { return uint32_t(++refs_); }

uint32_t InputCallback::Release() {
    // The count is taken from the atomic decrement itself, because the object may be gone once
    // another thread drops the last reference.
    const int32_t n = --refs_;
    if (n == 0) {
        delete this;
        return 0;
    }
    return uint32_t(n);
}

HRESULT InputCallback::VideoInputFormatChanged(uint32_t, IDeckLinkDisplayMode*, uint32_t) { return S_OK; }

HRESULT InputCallback::VideoInputFrameArrived(IDeckLinkVideoInputFrame* video, void*) {
    if (!video) return S_OK;
    BMDTimeValue frameTime = 0, frameDuration = 0;
    // The time scale of 1000000 makes both values microseconds.
    video->GetStreamTime(&frameTime, &frameDuration, 1000000);
    // The clock is read once per callback object, at its first picture; later stamps follow the
    // card's stream time alone. At 10:00:00 the offset is 36,000,000,000, so a stream time of
    // 40,000 is stamped 36,000,040,000.
    if (timeOffset_ < 0) timeOffset_ = MsSinceMidnight() * 1000;
    const int64_t stamp = timeOffset_ + frameTime;
    lastTimeStamp_ = stamp;
    QVideoFrame* frame = g_shared;
    if (!frame) return S_OK;
    if (frame->map(QAbstractVideoBuffer::WriteOnly)) {
        void* bytes = nullptr;
        // A picture of another size or layout (the source changed its format) is
        // not copied: the shared frame is only as large as the mode it was made for.
        const bool fits = video->GetWidth() == frame->width() && video->GetHeight() == frame->height() &&
                          video->GetRowBytes() == frame->bytesPerLine();
        if (fits && video->GetBytes(&bytes) == S_OK && bytes) {
            const int64_t have = int64_t(video->GetRowBytes()) * video->GetHeight();
            const int64_t n = std::min<int64_t>(frame->mappedBytes(), have);
            std::memcpy(frame->bits(), bytes, size_t(n));
            frame->setStartTime(stamp);
            frame->setEndTime(stamp + frameDuration);
        }
        // Unmapped before presenting, so the surface can map the frame for reading.
        frame->unmap();
    }
    if (surface_) surface_->present(*frame);
    return S_OK;
}

// ---- BMCamera ----

BMCamera::BMCamera(const QString& deviceName, QObject* parent)
    : UniversalCamera(parent), deviceName_(deviceName) {
    const QList<DeckLinkDeviceInfo> devices = ListDeckLinkDevices(1);
    for (const DeckLinkDeviceInfo& d : devices) {
        if (d.displayName != deviceName) continue;
        // settings_ and modes_ grow together, so one index serves both. A mode with 3 rates and 2
        // pixel formats adds 6 entries, and each rate's display mode is stored twice.
        for (const DeckLinkModeInfo& m : d.modes)
            for (const DeckLinkRateInfo& r : m.rates)
                for (QVideoFrame::PixelFormat f : m.pixelFormats) {
                    QCameraViewfinderSettings s;
                    s.setPixelFormat(f);
                    s.setResolution(m.frameSize);
                    const float rate = DeckLinkSettingsRate(r.frameRate);
                    s.setMinimumFrameRate(qreal(rate));
                    s.setMaximumFrameRate(qreal(rate));
                    settings_.append(s);
                    modes_.append(r.displayMode);
                }
        break;
    }
}

BMCamera::~BMCamera() {
    // The view finder stops a camera first; a running one is stopped here so that
    // no picture reaches the surface after it is gone.
    stop();
    ReleaseAll();
}

InputCallback* BMCamera::CurrentCallback() { return g_callback; }

QList<QCameraViewfinderSettings> BMCamera::supportedViewfinderSettings(
    const QCameraViewfinderSettings& filter) const {
    // Only the resolution of the filter counts; its rate and pixel format are ignored.
    if (filter.isNull() || filter.resolution().width() == 0) return settings_;
    QList<QCameraViewfinderSettings> out;
    for (const QCameraViewfinderSettings& s : settings_)
        if (s.resolution() == filter.resolution()) out.append(s);
    return out;
}

void BMCamera::setViewfinderSettings(const QCameraViewfinderSettings& settings) {
    // Settings not in the list give -1, which makes start do nothing.
    selected_ = settings_.indexOf(settings);
}

QCameraViewfinderSettings BMCamera::viewfinderSettings() const {
    if (selected_ >= 0 && selected_ < settings_.size()) return settings_[selected_];
    return QCameraViewfinderSettings();
}

void BMCamera::load() {
    InitializeCom();
    if (CreateDeckLinkIterator(&iterator_) != S_OK) {
        iterator_ = nullptr;
        return;
    }
    IDeckLink* card = nullptr;
    while (iterator_->Next(&card) == S_OK && card) {
        std::wstring name;
        const bool same = card->GetDisplayName(&name) == S_OK && QString::fromStdWString(name) == deviceName_;
        // The first card with the name keeps the reference Next gave out; the rest are released at
        // once. On a repeated load device_ is already set, so the earlier card stays.
        if (same && !device_) device_ = card;
        else card->Release();
        card = nullptr;
    }
    iterator_->Release();
    iterator_ = nullptr;
    if (!device_) return;
    IDeckLinkInput* input = nullptr;
    if (device_->QueryInterface(IID_IDeckLinkInput, reinterpret_cast<void**>(&input)) != S_OK || !input) {
        device_->Release();
        device_ = nullptr;
        return;
    }
    if (input_) {   // loaded twice: the earlier input and callback go first
        input_->SetCallback(nullptr);
        input_->Release();
    }
    input_ = input;
    if (g_callback) g_callback->Release();
    // The new object's initial reference belongs to g_callback, while callback_ is an uncounted
    // copy. The surface is handed over here, so setViewfinder has to come before load.
    g_callback = callback_ = new InputCallback(input_, surface_);
    input_->SetCallback(g_callback);
    state_ = 1;
}

void BMCamera::start() {
    // Needs a loaded camera with a valid selection; a second start while running is ignored.
    if (state_ != 1 || selected_ < 0 || selected_ >= settings_.size() || !input_) return;
    const QCameraViewfinderSettings s = settings_[selected_];
    uint32_t format = 0;
    int bpp = 0;
    DeckLinkInputFormatFor(s.pixelFormat(), &format, &bpp);
    delete g_shared;
    const QSize size = s.resolution();
    // A 1920x1080 UYVY picture takes 1920 * 1080 * 2 = 4,147,200 bytes in rows of 3840. The
    // callback compares the card's row length with this one before copying.
    g_shared = new QVideoFrame(size.width() * size.height() * bpp, size, size.width() * bpp, s.pixelFormat());
    // On refusal the state stays 1 and the surface is not started, so start can be tried again.
    if (input_->EnableVideoInput(modes_[selected_], format, bmdVideoInputFlagDefault) != S_OK) return;
    if (surface_) surface_->start(QVideoSurfaceFormat(size, s.pixelFormat(), QAbstractVideoBuffer::NoHandle));
    input_->StartStreams();
    state_ = 2;
}

void BMCamera::stop() {
    if (state_ != 2) return;
    if (input_) {
        input_->StopStreams();
        input_->DisableVideoInput();
    }
    if (surface_) surface_->stop();
    delete g_shared;
    g_shared = nullptr;
    state_ = 1;
}

void BMCamera::unload() {
    stop();
    ReleaseAll();
}

void BMCamera::ReleaseAll() {
    if (iterator_) iterator_->Release();
    iterator_ = nullptr;
    if (input_) {
        // The driver lets go of the callback before the camera's own reference goes.
        input_->SetCallback(nullptr);
        input_->Release();
    }
    input_ = nullptr;
    if (device_) device_->Release();
    device_ = nullptr;
    // Another camera may have replaced the callback since; only the one this camera made is
    // released here.
    if (g_callback && g_callback == callback_) {
        g_callback->Release();
        g_callback = nullptr;
    }
    callback_ = nullptr;
    state_ = 0;
}
