#include "decklink.h"

#include <QDebug>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "decklink_test_device.h"

namespace dl {
bool operator==(const Guid& a, const Guid& b) {
    return a.d1 == b.d1 && a.d2 == b.d2 && a.d3 == b.d3 && std::memcmp(a.d4, b.d4, sizeof a.d4) == 0;
}
const Guid IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const Guid IID_IDeckLinkIterator = {
    0x50FB36CD, 0x3063, 0x4B73, {0xBD, 0xBB, 0x95, 0x80, 0x87, 0xF2, 0xD8, 0xBA}};
const Guid IID_IDeckLinkInput = {
    0xAF22762B, 0xDFAC, 0x4846, {0xAA, 0x79, 0xFA, 0x88, 0x83, 0x56, 0x09, 0x95}};
const Guid IID_IDeckLinkOutput = {
    0xCC5C8A6E, 0x3F2F, 0x4B3A, {0x87, 0xEA, 0xFD, 0x78, 0xAF, 0x30, 0x05, 0x64}};
const Guid IID_IDeckLinkInputCallback = {
    0xDD04E5EC, 0x7415, 0x42AB, {0xAE, 0x4A, 0xE8, 0x0C, 0x4D, 0xFC, 0x04, 0x4A}};
const Guid IID_IDeckLinkInputCallbackOld = {
    0xB002A1EC, 0x070D, 0x4288, {0x82, 0x89, 0xBD, 0x5D, 0x36, 0xE5, 0xFF, 0x0D}};
}   // namespace dl

using namespace dl;

namespace {

DeckLinkIteratorFactory& Driver() {
    static DeckLinkIteratorFactory factory;
    return factory;
}

QString NameOf(IDeckLink* card, bool model) {
    std::wstring name;
    const HRESULT r = model ? card->GetModelName(&name) : card->GetDisplayName(&name);
    return r == S_OK ? QString::fromStdWString(name) : QString();
}

}   // namespace

void SetDeckLinkDriver(DeckLinkIteratorFactory factory) { Driver() = std::move(factory); }

bool SelectDeckLinkBackend(const QString& name) {
    if (name == QLatin1String("none")) {
        SetDeckLinkDriver({});
        return true;
    }
    if (name == QLatin1String("test")) {
        SetDeckLinkDriver([](IDeckLinkIterator** out) { return CreateTestDeckLinkIterator(out); });
        return true;
    }
    return false;
}

// No COM on this platform: the driver needs no start-up.
HRESULT InitializeCom() { return S_OK; }

HRESULT CreateDeckLinkIterator(IDeckLinkIterator** out) {
    *out = nullptr;
    const DeckLinkIteratorFactory& factory = Driver();
    if (!factory || factory(out) != S_OK || !*out) {
        *out = nullptr;
        std::fprintf(
            stderr,
            "A DeckLink iterator could not be created.  The DeckLink drivers may not be installed.\n");
        return E_FAIL;
    }
    return S_OK;
}

int DeckLinkFrameRate(BMDTimeValue frameDuration, BMDTimeScale timeScale) {
    const float rate =
        frameDuration != 0 ? float(timeScale) / float(frameDuration) : float(timeScale) / 1000.0f;
    return int((double(rate) + 0.0005) * 1000.0);
}

QList<DeckLinkDeviceInfo> ListDeckLinkDevices(int direction) {
    static QList<DeckLinkDeviceInfo> devices;
    devices.clear();
    InitializeCom();
    IDeckLinkIterator* iterator = nullptr;
    if (CreateDeckLinkIterator(&iterator) != S_OK) return devices;
    IDeckLink* card = nullptr;
    while (iterator->Next(&card) == S_OK && card) {
        DeckLinkDeviceInfo info;
        if (direction == 2) {
            IDeckLinkOutput* output = nullptr;
            if (card->QueryInterface(IID_IDeckLinkOutput, reinterpret_cast<void**>(&output)) == S_OK &&
                output) {
                info.displayName = NameOf(card, false);
                info.modelName = NameOf(card, true);
                output->Release();
                devices.append(info);
            }
            card->Release();
            continue;
        }
        IDeckLinkInput* input = nullptr;
        if (card->QueryInterface(IID_IDeckLinkInput, reinterpret_cast<void**>(&input)) != S_OK || !input) {
            card->Release();
            continue;
        }
        info.displayName = NameOf(card, false);
        info.modelName = NameOf(card, true);
        card->Release();
        IDeckLinkDisplayModeIterator* modes = nullptr;
        if (input->GetDisplayModeIterator(&modes) == S_OK && modes) {
            IDeckLinkDisplayMode* mode = nullptr;
            while (modes->Next(&mode) == S_OK && mode) {
                const QSize size(int(mode->GetWidth()), int(mode->GetHeight()));
                const BMDFieldDominance field = mode->GetFieldDominance();
                if (field == bmdLowerFieldFirst || field == bmdUpperFieldFirst) {
                    mode->Release();
                    continue;
                }
                BMDTimeValue duration = 0;
                BMDTimeScale scale = 0;
                mode->GetFrameRate(&duration, &scale);
                const DeckLinkRateInfo rate{mode->GetDisplayMode(), DeckLinkFrameRate(duration, scale),
                                            false};
                DeckLinkModeInfo* same = nullptr;
                for (DeckLinkModeInfo& m : info.modes)
                    if (m.frameSize == size) {
                        same = &m;
                        break;
                    }
                if (same) {
                    same->rates.append(rate);
                } else {
                    DeckLinkModeInfo m;
                    m.frameSize = size;
                    m.rates.append(rate);
                    const struct {
                        BMDPixelFormat format;
                        QVideoFrame::PixelFormat qt;
                    } formats[] = {{bmdFormat8BitYUV, QVideoFrame::Format_UYVY},
                                   {bmdFormat8BitBGRA, QVideoFrame::Format_BGRA32},
                                   {bmdFormat8BitARGB, QVideoFrame::Format_ARGB32}};
                    for (const auto& f : formats) {
                        int32_t support = bmdDisplayModeNotSupported;
                        if (input->DoesSupportVideoMode(rate.displayMode, f.format, 0, &support, nullptr) ==
                                S_OK &&
                            support != bmdDisplayModeNotSupported)
                            m.pixelFormats.append(f.qt);
                    }
                    info.modes.append(m);
                }
                mode->Release();
            }
            modes->Release();
        }
        input->Release();
        devices.append(info);
    }
    iterator->Release();
    return devices;
}

uint32_t ChooseDeckLinkOutputMode(int width, int frameRate, const std::function<bool(uint32_t)>& supports) {
    if (width == 352 || width == 640) return bmdModeHD720p60;
    if (width == 1280) return frameRate == 30 ? bmdModeHD720p60 : bmdModeHD720p50;
    if (frameRate == 30) return supports(bmdModeHD1080p6000) ? bmdModeHD1080p6000 : bmdModeHD1080p30;
    return supports(bmdModeHD1080p50) ? bmdModeHD1080p50 : bmdModeHD1080p25;
}

QPoint PlaceNv12InUyvy(int width, int height, const uint8_t* luma, const uint8_t* chroma, uint8_t* raster,
                       int rasterWidth, int rasterHeight, int rowBytes) {
    if (width <= 0 || height <= 0 || !luma || !raster) return QPoint();
    const int w = std::min(width, rasterWidth), h = std::min(height, rasterHeight);
    const int x0 = (rasterWidth - w) / 2, y0 = (rasterHeight - h) / 2;
    for (int i = 0; i < h; ++i) {
        uint8_t* out = raster + int64_t(y0 + i) * rowBytes + 2 * x0;
        if (chroma) {
            const uint8_t* y = luma + int64_t(i) * width;
            const uint8_t* c = chroma + int64_t(i / 2) * width;
            for (int k = 0; k < w / 2; ++k) {
                out[4 * k] = c[2 * k];
                out[4 * k + 1] = y[2 * k];
                out[4 * k + 2] = c[2 * k + 1];
                out[4 * k + 3] = y[2 * k + 1];
            }
        } else {
            const uint8_t* s = luma + int64_t(i) * 2 * width;
            for (int k = 0; k < w / 2; ++k) {
                out[4 * k] = s[4 * k + 1];
                out[4 * k + 1] = s[4 * k];
                out[4 * k + 2] = s[4 * k + 3];
                out[4 * k + 3] = s[4 * k + 2];
            }
        }
    }
    return QPoint(x0, y0);
}

// ---- playout ----

namespace {

constexpr int kRing = 32;
constexpr unsigned kPreroll = 3;
constexpr unsigned kHold = 3;

class OutputCallback;

struct Slot {
    IDeckLinkMutableVideoFrame* frame = nullptr;
    BMDTimeValue displayTime = 0;
    int held = 0;   // schedules of this frame the card has not completed yet
};

// One output at a time. The lock covers the ring, its indices and times: the
// decode thread writes pictures, the driver's thread schedules them, and stop
// frees the frames only once no completion can still be using them. The control
// lock orders starts and stops; the driver is never called to stop, disable or
// enable an output while the playout lock is held, since a completion may be
// waiting for that lock on the driver's thread.
struct Playout {
    std::mutex control;
    std::mutex lock;
    IDeckLinkIterator* iterator = nullptr;
    IDeckLink* card = nullptr;
    IDeckLinkOutput* output = nullptr;
    OutputCallback* callback = nullptr;
    IDeckLinkDisplayMode* mode = nullptr;
    BMDDisplayMode displayMode = 0;
    int rowBytes = 0;
    int rasterWidth = 0, rasterHeight = 0;
    BMDTimeValue frameDuration = 0;
    BMDTimeScale timeScale = 0;
    Slot ring[kRing];
    int writeIndex = 0, readIndex = 0;
    BMDTimeValue baseTime = 0;
    BMDTimeValue lastScheduled = 0;
    unsigned pictures = 0;
    bool playing = false;
    int lastShown = -1;   // slot of the frame scheduled last
    unsigned dropped = 0;
    QPoint lastOffset;
};

Playout& State() {
    static Playout p;
    return p;
}

// Under the playout lock. The card keeps a scheduled frame until its completion,
// so no picture is written into it before then.
// A frame the card refused is not on its timeline: the times go on from the last
// one it took.
void Schedule(Playout& p, int slot, BMDTimeValue t) {
    Slot& s = p.ring[slot];
    if (p.output->ScheduleVideoFrame(s.frame, t, 0, p.timeScale) != S_OK) return;
    ++s.held;
    p.lastScheduled = t;
    p.lastShown = slot;
}

void ScheduleNextFrame(Playout& p) {
    if (p.readIndex == p.writeIndex) return;
    const Slot& s = p.ring[p.readIndex];
    if (s.displayTime > p.lastScheduled + p.frameDuration / 2) Schedule(p, p.readIndex, s.displayTime);
    p.readIndex = (p.readIndex + 1) % kRing;
}

// Keeps at least preroll + 1 frames with the card; an empty ring repeats the
// picture scheduled last. A driver that refuses frames would never fill its
// queue: at most one ring's worth per call, so the lock is never held for good.
void FillQueue(Playout& p) {
    int turns = kRing + int(kPreroll) + 1;
    uint32_t buffered = 0;
    do {
        if (p.readIndex == p.writeIndex) {
            if (p.lastShown >= 0) Schedule(p, p.lastShown, p.lastScheduled + p.frameDuration);
        } else {
            ScheduleNextFrame(p);
        }
        buffered = 0;
        p.output->GetBufferedVideoFrameCount(&buffered);
    } while (buffered <= kPreroll && --turns > 0);
}

void Completed(Playout& p, IDeckLinkVideoFrame* frame) {
    for (Slot& s : p.ring)
        if (s.frame && static_cast<IDeckLinkVideoFrame*>(s.frame) == frame && s.held > 0) {
            --s.held;
            return;
        }
}

// Makes the slot at the write index free for the next picture. Pictures decoded
// further ahead than the ring holds would overwrite frames that wait for their
// turn or that the card still shows: the oldest waiting picture is dropped
// instead (counted), its frame taking the place of one the card holds. False
// when every frame is with the card.
bool FreeWriteSlot(Playout& p) {
    auto full = [&p] { return p.ring[p.writeIndex].held > 0 || (p.writeIndex + 1) % kRing == p.readIndex; };
    while (full()) {
        if (p.readIndex == p.writeIndex) {
            ++p.dropped;
            return false;
        }
        Slot& oldest = p.ring[p.readIndex];
        Slot& next = p.ring[p.writeIndex];
        if (next.held > 0) {
            std::swap(oldest.frame, next.frame);
            std::swap(oldest.held, next.held);
            if (p.lastShown == p.writeIndex) p.lastShown = p.readIndex;
        }
        p.readIndex = (p.readIndex + 1) % kRing;
        ++p.dropped;
    }
    return true;
}

// Counted properly: the driver may hold it while a completion is on its way, so
// the last Release, not stop, deletes it. stopped is set under the playout lock.
class OutputCallback : public IDeckLinkVideoOutputCallback {
public:
    explicit OutputCallback(IDeckLinkOutput* output) : output_(output) { output_->AddRef(); }
    HRESULT QueryInterface(const Guid&, void**) override { return E_NOINTERFACE; }
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override {
        const uint32_t n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT ScheduledFrameCompleted(IDeckLinkVideoFrame* frame, int32_t) override {
        Playout& p = State();
        std::lock_guard<std::mutex> hold(p.lock);
        if (stopped_) return S_OK;
        Completed(p, frame);
        uint32_t buffered = 0;
        p.output->GetBufferedVideoFrameCount(&buffered);
        if (buffered > kPreroll) return S_OK;
        FillQueue(p);
        return S_OK;
    }
    HRESULT ScheduledPlaybackHasStopped() override { return S_OK; }
    void MarkStopped() { stopped_ = true; }

private:
    ~OutputCallback() override { output_->Release(); }
    std::atomic<uint32_t> refs_{1};
    IDeckLinkOutput* output_;
    bool stopped_ = false;
};

// What one output holds of the driver, out of the shared state.
struct Held {
    IDeckLinkIterator* iterator = nullptr;
    IDeckLink* card = nullptr;
    IDeckLinkOutput* output = nullptr;
    OutputCallback* callback = nullptr;
    IDeckLinkDisplayMode* mode = nullptr;
    IDeckLinkMutableVideoFrame* frames[kRing] = {};
};

// Under the playout lock. The callback is marked first: a completion that is about
// to take the lock then returns without touching the ring.
Held TakeOut(Playout& p) {
    Held h;
    if (p.callback) p.callback->MarkStopped();
    h.iterator = p.iterator;
    h.card = p.card;
    h.output = p.output;
    h.callback = p.callback;
    h.mode = p.mode;
    for (int i = 0; i < kRing; ++i) {
        h.frames[i] = p.ring[i].frame;
        p.ring[i] = Slot();
    }
    p.iterator = nullptr;
    p.card = nullptr;
    p.output = nullptr;
    p.callback = nullptr;
    p.mode = nullptr;
    p.playing = false;
    p.pictures = 0;
    p.lastShown = -1;
    return h;
}

// Without the playout lock.
void Finish(Held& h) {
    if (h.output) {
        h.output->StopScheduledPlayback(0, nullptr, 0);
        h.output->DisableVideoOutput();
        h.output->SetScheduledFrameCompletionCallback(nullptr);
        h.output->Release();
    }
    if (h.card) h.card->Release();
    if (h.iterator) h.iterator->Release();
    if (h.mode) h.mode->Release();
    for (IDeckLinkMutableVideoFrame*& f : h.frames)
        if (f) f->Release();
    if (h.callback) h.callback->Release();
    h = Held();
}

// Under the control lock.
void StopControlled(Playout& p) {
    Held h;
    {
        std::lock_guard<std::mutex> hold(p.lock);
        h = TakeOut(p);
    }
    Finish(h);
}

}   // namespace

int StopDeckLinkOutput() {
    Playout& p = State();
    std::lock_guard<std::mutex> control(p.control);
    StopControlled(p);
    return 0;
}

int StartDeckLinkOutput(int width, int /*height*/, int frameRate, const QString& deviceName) {
    Playout& p = State();
    std::lock_guard<std::mutex> control(p.control);
    StopControlled(p);
    InitializeCom();
    // Built aside and made visible to the decode and driver threads only when ready.
    Held h;
    auto fail = [&h] {
        Finish(h);
        return 1;
    };
    if (CreateDeckLinkIterator(&h.iterator) != S_OK) return fail();
    IDeckLink* card = nullptr;
    while (h.iterator->Next(&card) == S_OK && card) {
        if (!h.card && NameOf(card, false) == deviceName) h.card = card;
        else card->Release();
        card = nullptr;
    }
    if (!h.card) return fail();
    if (h.card->QueryInterface(IID_IDeckLinkOutput, reinterpret_cast<void**>(&h.output)) != S_OK ||
        !h.output) {
        h.output = nullptr;
        return fail();
    }
    h.callback = new OutputCallback(h.output);
    const BMDDisplayMode displayMode = ChooseDeckLinkOutputMode(width, frameRate, [&h](uint32_t mode) {
        int32_t support = 0;
        IDeckLinkDisplayMode* m = nullptr;
        const bool ok =
            h.output->DoesSupportVideoMode(mode, bmdFormat8BitYUV, bmdVideoOutputRP188, &support, &m) == S_OK;
        if (m) m->Release();
        return ok;
    });
    int32_t support = 0;
    if (h.output->DoesSupportVideoMode(displayMode, bmdFormat8BitYUV, bmdVideoOutputRP188, &support,
                                       &h.mode) != S_OK ||
        support == bmdDisplayModeNotSupported || !h.mode)
        return fail();
    const int rasterWidth = int(h.mode->GetWidth());
    const int rasterHeight = int(h.mode->GetHeight());
    const int rowBytes = rasterWidth * 2;
    BMDTimeValue frameDuration = 0;
    BMDTimeScale timeScale = 0;
    h.mode->GetFrameRate(&frameDuration, &timeScale);
    if (h.output->EnableVideoOutput(displayMode, bmdVideoOutputRP188) != S_OK) return fail();
    for (IDeckLinkMutableVideoFrame*& f : h.frames) {
        h.output->CreateVideoFrame(rasterWidth, rasterHeight, rowBytes, bmdFormat8BitYUV, bmdFrameFlagDefault,
                                   &f);
        void* bytes = nullptr;
        if (!f || f->GetBytes(&bytes) != S_OK || !bytes) return fail();
        auto* b = static_cast<uint8_t*>(bytes);
        for (int row = 0; row < rasterHeight; ++row)
            for (int g = 0; g < rowBytes / 4; ++g) {
                uint8_t* q = b + int64_t(row) * rowBytes + 4 * g;
                q[0] = 0x80;
                q[1] = 0x00;
                q[2] = 0x80;
                q[3] = 0x00;
            }
    }
    if (h.output->SetScheduledFrameCompletionCallback(h.callback) != S_OK) return fail();
    std::lock_guard<std::mutex> hold(p.lock);
    p.iterator = h.iterator;
    p.card = h.card;
    p.output = h.output;
    p.callback = h.callback;
    p.mode = h.mode;
    for (int i = 0; i < kRing; ++i) p.ring[i] = Slot{h.frames[i], 0, 0};
    p.displayMode = displayMode;
    p.rasterWidth = rasterWidth;
    p.rasterHeight = rasterHeight;
    p.rowBytes = rowBytes;
    p.frameDuration = frameDuration;
    p.timeScale = timeScale;
    p.writeIndex = p.readIndex = 0;
    p.baseTime = p.lastScheduled = 0;
    p.pictures = 0;
    p.playing = false;
    p.lastShown = -1;
    p.dropped = 0;
    return 0;
}

void SendDeckLinkFrame(int width, int height, const uint8_t* luma, int64_t time, const uint8_t* chroma) {
    Playout& p = State();
    std::lock_guard<std::mutex> hold(p.lock);
    if (!p.output || !p.ring[p.writeIndex].frame) return;
    if (!FreeWriteSlot(p)) return;
    Slot& s = p.ring[p.writeIndex];
    void* bytes = nullptr;
    if (s.frame->GetBytes(&bytes) != S_OK || !bytes) return;
    p.lastOffset = PlaceNv12InUyvy(width, height, luma, chroma, static_cast<uint8_t*>(bytes), p.rasterWidth,
                                   p.rasterHeight, p.rowBytes);
    const BMDTimeValue t = BMDTimeValue(time) * p.timeScale / 10000000;
    if (p.baseTime == 0) p.baseTime = t;
    s.displayTime = t;
    p.writeIndex = (p.writeIndex + 1) % kRing;
    // Start-up: pictures 1 to 4 fill the ring, 5 and 6 are scheduled here, and
    // playback starts with 6; from then on the completions schedule.
    if (p.pictures <= kHold) {
        ++p.pictures;
        return;
    }
    if (p.pictures == kHold + 1 || p.pictures == kHold + 2) {
        ScheduleNextFrame(p);
        if (p.pictures == kHold + 2) {
            p.output->StartScheduledPlayback(p.baseTime, p.timeScale, 1.0);
            p.playing = true;
        }
        ++p.pictures;
        return;
    }
    // Completions come only while the card has frames: once its queue ran dry
    // (frames refused or lost), this picture starts the scheduling again.
    uint32_t buffered = 0;
    if (p.playing && p.output->GetBufferedVideoFrameCount(&buffered) == S_OK && buffered == 0) FillQueue(p);
}

DeckLinkOutputStatus DeckLinkOutputState() {
    Playout& p = State();
    std::lock_guard<std::mutex> hold(p.lock);
    DeckLinkOutputStatus s;
    s.running = p.output != nullptr;
    s.displayMode = p.displayMode;
    s.rasterWidth = p.rasterWidth;
    s.rasterHeight = p.rasterHeight;
    s.frameDuration = p.frameDuration;
    s.timeScale = p.timeScale;
    s.lastOffset = p.lastOffset;
    s.lastScheduled = p.lastScheduled;
    s.pictures = p.pictures;
    s.playbackStarted = p.playing;
    s.dropped = p.dropped;
    return s;
}
