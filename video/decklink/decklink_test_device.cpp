/*
 * Simulates one capture and playout card in memory. A single Card holds the options and both
 * directions under one mutex; the stateless Input and Output objects and the TestDeckLink
 * functions work on it. For capture, a generator thread draws a pattern and hands it to the input
 * callback. For playout, a clock thread moves a playhead, takes due frames off a sorted queue,
 * logs them and reports them completed. In manual mode the test's own thread drives these steps.
 * The lock is given up around callbacks, so card state has to be read again after them.
 */
#include "decklink_test_device.h"

#include <QVideoFrame>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "video/test_pattern_camera.h"

using namespace dl;

// TestCard::GetDisplayName returns the same text as a wide string; the two must change together if
// the card is to be found by this name.
const char* const kTestDeckLinkName = "DeckLink Test 1";

namespace {

// Reference counting for the heap objects of the device. The count starts at 1, so whoever calls
// new owns the first reference and owes one Release. QueryInterface refuses each id, and TestCard
// overrides it.
template <typename Base>
class Counted : public Base {
public:
    HRESULT QueryInterface(const Guid&, void** out) override {
        if (out) *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override {
        // The new count is kept in a local because refs_ no longer exists after the delete. The
        // atomic decrement lets just one thread see zero.
        const uint32_t n = --refs_;
        if (n == 0) delete this;
        return n;
    }

protected:
    // Virtual through the interface, so the delete in Release also runs the destructor of the
    // derived class, such as the one that lowers g_framesAlive.
    ~Counted() override = default;

private:
    std::atomic<uint32_t> refs_{1};
};

// One row of a mode table; scale divided by duration gives the frames per second. The tables are
// static, so the card can keep plain pointers to their rows.
struct ModeSpec {
    BMDDisplayMode mode;
    int width, height;
    BMDFieldDominance field;
    BMDTimeValue duration;
    BMDTimeScale scale;
};

// The interlaced entry counts whole frames: 25000 / 1000 is 25 a second, each of two fields, hence
// the 50 in its name.
const ModeSpec kInputModes[] = {
    {bmdModeHD1080p25, 1920, 1080, bmdProgressiveFrame, 1000, 25000},
    {bmdModeHD1080p2997, 1920, 1080, bmdProgressiveFrame, 1001, 30000},
    {bmdModeHD1080i50, 1920, 1080, bmdUpperFieldFirst, 1000, 25000},
    {bmdModeHD720p50, 1280, 720, bmdProgressiveFrame, 1000, 50000},
};
const ModeSpec kOutputModes[] = {
    {bmdModeHD720p50, 1280, 720, bmdProgressiveFrame, 1000, 50000},
    {bmdModeHD720p60, 1280, 720, bmdProgressiveFrame, 1000, 60000},
    {bmdModeHD1080p25, 1920, 1080, bmdProgressiveFrame, 1000, 25000},
    {bmdModeHD1080p30, 1920, 1080, bmdProgressiveFrame, 1000, 30000},
    {bmdModeHD1080p50, 1920, 1080, bmdProgressiveFrame, 1000, 50000},
    {bmdModeHD1080p6000, 1920, 1080, bmdProgressiveFrame, 1000, 60000},
};

template <size_t N>
const ModeSpec* FindMode(const ModeSpec (&table)[N], BMDDisplayMode mode) {
    for (const ModeSpec& m : table)
        if (m.mode == mode) return &m;
    return nullptr;
}

class Mode : public Counted<IDeckLinkDisplayMode> {
public:
    explicit Mode(const ModeSpec& s) : s_(s) {}
    long GetWidth() override { return s_.width; }
    long GetHeight() override { return s_.height; }
    BMDFieldDominance GetFieldDominance() override { return s_.field; }
    HRESULT GetFrameRate(BMDTimeValue* d, BMDTimeScale* sc) override {
        if (d) *d = s_.duration;
        if (sc) *sc = s_.scale;
        return S_OK;
    }
    BMDDisplayMode GetDisplayMode() override { return s_.mode; }

private:
    ModeSpec s_;
};

class ModeIterator : public Counted<IDeckLinkDisplayModeIterator> {
public:
    HRESULT Next(IDeckLinkDisplayMode** out) override {
        *out = nullptr;
        // The end is S_FALSE with a null mode, and stays so on further calls. Only the input table
        // is walked, as IDeckLinkOutput offers no iterator.
        if (next_ >= std::size(kInputModes)) return S_FALSE;
        *out = new Mode(kInputModes[next_++]);
        return S_OK;
    }

private:
    size_t next_ = 0;
};

// Playout frames not yet destroyed, which lets a test find a missing Release. It is atomic rather
// than under the card's lock because the last Release can come from code that does not hold that
// lock.
std::atomic<int> g_framesAlive{0};

class Frame : public Counted<IDeckLinkMutableVideoFrame> {
public:
    Frame(int w, int h, int rowBytes, BMDPixelFormat f)
        : w_(w), h_(h), rowBytes_(rowBytes), format_(f), bytes_(size_t(rowBytes) * size_t(h)) {
        ++g_framesAlive;
    }
    long GetWidth() override { return w_; }
    long GetHeight() override { return h_; }
    long GetRowBytes() override { return rowBytes_; }
    BMDPixelFormat GetPixelFormat() override { return format_; }
    uint32_t GetFlags() override { return 0; }
    HRESULT GetBytes(void** b) override {
        *b = bytes_.data();
        return S_OK;
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    ~Frame() override { --g_framesAlive; }
    int w_, h_, rowBytes_;
    BMDPixelFormat format_;
    std::vector<uint8_t> bytes_;
};

class InputFrame : public Counted<IDeckLinkVideoInputFrame> {
public:
    // Borrows its pixels from the card's pattern buffer, which the next DrawInput may overwrite.
    // Holding a reference keeps this object alive but not the picture, so a receiver has to copy
    // the bytes during the callback.
    InputFrame(const ModeSpec& m, BMDPixelFormat f, uint8_t* bytes, int rowBytes, BMDTimeValue time,
               uint32_t flags)
        : m_(m), format_(f), bytes_(bytes), rowBytes_(rowBytes), time_(time), flags_(flags) {}
    long GetWidth() override { return m_.width; }
    long GetHeight() override { return m_.height; }
    long GetRowBytes() override { return rowBytes_; }
    BMDPixelFormat GetPixelFormat() override { return format_; }
    uint32_t GetFlags() override { return flags_; }
    HRESULT GetBytes(void** b) override {
        *b = bytes_;
        return S_OK;
    }
    HRESULT GetStreamTime(BMDTimeValue* t, BMDTimeValue* d, BMDTimeScale scale) override {
        // Stream time counts frames on the mode's clock, given in the asked scale.
        if (t) *t = time_ * scale / m_.scale;
        // Multiplied before dividing to keep precision, then cut to a whole number: 1001 at scale
        // 30000 asked in 10000000 gives 333666.
        if (d) *d = m_.duration * scale / m_.scale;
        return S_OK;
    }

private:
    ModeSpec m_;
    BMDPixelFormat format_;
    uint8_t* bytes_;
    int rowBytes_;
    BMDTimeValue time_;
    uint32_t flags_;
};

// ---- the card ----

struct Scheduled {
    // Carries the reference taken in ScheduleVideoFrame; ShowDue releases it after the completion,
    // DropQueue when the output is disabled or reset.
    Frame* frame;
    BMDTimeValue time;
};

struct Card {
    std::mutex lock;
    // options
    bool inputManual = false;
    bool outputManual = false;
    bool signal = true;
    double speed = 1.0;
    std::vector<BMDDisplayMode> refused;
    int scheduleDelayUs = 0;
    bool refuseSchedules = false;
    QVector<QPoint> probes;
    // input
    IDeckLinkInputCallback* inputCallback = nullptr;
    // Null means the input is not enabled. The generator reads this on each round, so it must stay
    // set while streams run.
    const ModeSpec* inputMode = nullptr;
    BMDPixelFormat inputFormat = 0;
    bool streaming = false;
    // Number of the next frame to draw; multiplied by the mode's duration it also becomes that
    // frame's stream time.
    int inputFrames = 0;
    std::thread generator;
    std::condition_variable generatorWake;
    QVideoFrame pattern;
    // output
    IDeckLinkVideoOutputCallback* outputCallback = nullptr;
    // Stays set after the output is disabled, because a clock thread that has not yet ended may
    // still read it.
    const ModeSpec* outputMode = nullptr;
    bool outputEnabled = false;
    bool playing = false;
    // Current playback time in the output mode's units, where one frame is the mode's duration,
    // for example 1000.
    BMDTimeValue playhead = 0;
    BMDTimeValue playStart = 0;
    std::deque<Scheduled> queue;
    QVector<TestPlayoutRecord> log;
    std::thread clock;
    std::condition_variable clockWake;
    bool clockQuit = false;
    int schedulesDisabled = 0;
    int nullSchedules = 0;

    ~Card() {
        // At process exit: a clock that was told to quit, or streams left running.
        {
            std::lock_guard<std::mutex> hold(lock);
            clockQuit = true;
            streaming = false;
        }
        clockWake.notify_all();
        generatorWake.notify_all();
        // The block above has given the lock up by now. Both threads need it to wake and see their
        // flag, so joining with it held would never end.
        if (clock.joinable()) clock.join();
        if (generator.joinable()) generator.join();
    }
};

Card& TheCard() {
    static Card c;
    return c;
}

// 32-bit FNV-1a over the whole buffer, row padding included, so two frames match only when the
// padding matches as well.
uint32_t Fnv(const std::vector<uint8_t>& b) {
    uint32_t h = 2166136261u;
    for (uint8_t x : b) h = (h ^ x) * 16777619u;
    return h;
}

// Fills the pattern for frame n (or black without signal) and returns its bytes.
uint8_t* DrawInput(Card& c, int n, int* rowBytes) {
    const QVideoFrame::PixelFormat qt =
        c.inputFormat == bmdFormat8BitYUV ? QVideoFrame::Format_UYVY : QVideoFrame::Format_ARGB32;
    const QSize size(c.inputMode->width, c.inputMode->height);
    // The buffer is kept from frame to frame and made anew only when the size or format differs,
    // as after a mode change. For 1280 x 720 UYVY that is 1843200 bytes in rows of 2560.
    if (!c.pattern.isValid() || c.pattern.size() != size || c.pattern.pixelFormat() != qt) {
        const int bpp = qt == QVideoFrame::Format_UYVY ? 2 : 4;
        c.pattern = QVideoFrame(size.width() * size.height() * bpp, size, size.width() * bpp, qt);
    }
    if (c.signal) {
        TestPatternCamera::FillFrame(&c.pattern, n);
    } else if (c.pattern.map(QAbstractVideoBuffer::WriteOnly)) {
        uint8_t* b = c.pattern.bits();
        const int bytes = c.pattern.mappedBytes();
        // Black in UYVY is a neutral chroma byte of 0x80 followed by a luma byte of 0x10; zeros
        // would show as green there, so clearing the memory serves only the ARGB case.
        if (qt == QVideoFrame::Format_UYVY)
            for (int i = 0; i + 1 < bytes; i += 2) b[i] = 0x80, b[i + 1] = 0x10;
        else std::memset(b, 0, size_t(bytes));
        c.pattern.unmap();
    }
    if (!c.pattern.map(QAbstractVideoBuffer::ReadOnly)) return nullptr;
    *rowBytes = c.pattern.bytesPerLine();
    uint8_t* bits = c.pattern.bits();
    c.pattern.unmap();   // the buffer of a memory frame stays where it is
    return bits;
}

// Called with the lock held; gives it up around the callback.
void DeliverInput(Card& c, std::unique_lock<std::mutex>& hold) {
    int rowBytes = 0;
    const int n = c.inputFrames;
    uint8_t* bytes = DrawInput(c, n, &rowBytes);
    // Returning here leaves the frame count as it was, so the next delivery draws the same number
    // again.
    if (!bytes || !c.inputCallback) return;
    auto* frame =
        new InputFrame(*c.inputMode, c.inputFormat, bytes, rowBytes, BMDTimeValue(n) * c.inputMode->duration,
                       c.signal ? 0 : bmdFrameHasNoInputSource);
    IDeckLinkInputCallback* cb = c.inputCallback;
    // A reference of its own keeps the callback alive if another thread replaces it through
    // SetCallback while the lock is given up.
    cb->AddRef();
    // Counted before the lock is given up, so a callback that asks for the count already finds its
    // own frame in it.
    ++c.inputFrames;
    hold.unlock();
    cb->VideoInputFrameArrived(frame, nullptr);
    cb->Release();
    frame->Release();
    hold.lock();
}

void Generate() {
    Card& c = TheCard();
    std::unique_lock<std::mutex> hold(c.lock);
    // Deadlines are added up from this start rather than measured from each delivery, so a slow
    // callback does not shift later frames; those already overdue follow without a wait.
    auto next = std::chrono::steady_clock::now();
    while (c.streaming) {
        if (!c.inputManual) DeliverInput(c, hold);
        // StopStreams may have run during the callback, so the flag is read again before the mode
        // is used and a further wait begins.
        if (!c.streaming) break;
        // The period follows the current mode, in whole microseconds: 1001 at 30000 gives 33366.
        next += std::chrono::microseconds(c.inputMode->duration * 1000000 / c.inputMode->scale);
        c.generatorWake.wait_until(hold, next, [&c] { return !c.streaming; });
    }
}

// Shows every frame due at the playhead; with the lock held, given up around each
// completion.
void ShowDue(Card& c, std::unique_lock<std::mutex>& hold) {
    // The conditions are tested anew on each round because a completion may schedule more frames,
    // stop playback or disable the output. With the playhead at 2000, frames at 1000 and 2000 are
    // shown and one at 3000 waits.
    while (c.playing && !c.queue.empty() && c.queue.front().time <= c.playhead) {
        const Scheduled s = c.queue.front();
        // Taken out before the lock is given up, so that a DropQueue on another thread cannot
        // release this frame a second time.
        c.queue.pop_front();
        TestPlayoutRecord r;
        r.displayTime = s.time;
        // No reference is taken for the log, so this value tells frames apart but must not be
        // followed once the frame may be gone.
        r.frame = s.frame;
        // Computed before the completion, since the receiver may then refill the frame with its
        // next picture.
        r.checksum = Fnv(s.frame->Bytes());
        const std::vector<uint8_t>& b = s.frame->Bytes();
        for (const QPoint& p : c.probes) {
            // Four bytes of UYVY hold two pixels, so x is rounded down to its pair. With rows of
            // 2560 bytes, the point (5, 1) reads from 2560 + 2 * 4 = 2568, the pair of pixels 4
            // and 5.
            const size_t at = size_t(p.y()) * size_t(s.frame->GetRowBytes()) + size_t(p.x() / 2) * 4;
            r.probes.append(at + 3 < b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 |
                                                    uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24
                                              : 0u);
        }
        // Logged ahead of the callback, so a completion that reads the log finds its own frame
        // there.
        c.log.append(r);
        IDeckLinkVideoOutputCallback* cb = c.outputCallback;
        if (cb) cb->AddRef();
        hold.unlock();
        if (cb) {
            cb->ScheduledFrameCompleted(s.frame, 0);
            cb->Release();
        }
        // The queue's reference is held until the callback has returned, which keeps the frame
        // valid throughout the completion.
        s.frame->Release();
        hold.lock();
    }
}

void RunClock() {
    Card& c = TheCard();
    std::unique_lock<std::mutex> hold(c.lock);
    auto last = std::chrono::steady_clock::now();
    while (!c.clockQuit) {
        // Worked out on each round, so a new speed counts from the next tick: 1000 at 50000 is
        // 20000 microseconds, and 10000 at speed 2. The lower bound of 1 keeps a very high speed
        // from giving a tick of zero.
        const auto tick = std::chrono::microseconds(std::max<int64_t>(
            1, int64_t(double(c.outputMode->duration) * 1e6 / double(c.outputMode->scale) / c.speed)));
        c.clockWake.wait_until(hold, last + tick, [&c] { return c.clockQuit; });
        if (c.clockQuit) break;
        last += tick;
        // The clock runs from EnableVideoOutput on, but the playhead stands still until playback
        // is started.
        if (!c.playing) continue;
        c.playhead += c.outputMode->duration;
        ShowDue(c, hold);
    }
}

// Ends the clock thread. Called with the lock held, which it gives up while waiting, so the caller
// must not rely on card state read before the call.
void JoinClock(Card& c, std::unique_lock<std::mutex>& hold) {
    if (!c.clock.joinable()) return;
    c.clockQuit = true;
    c.clockWake.notify_all();
    // Moved out under the lock, so that a second caller finds no joinable clock and returns
    // instead of joining the same thread.
    std::thread t = std::move(c.clock);
    hold.unlock();
    // A completion runs on the clock thread and may lead here; a thread cannot join itself, so in
    // that case it is detached.
    if (t.get_id() != std::this_thread::get_id()) t.join();
    else t.detach();
    hold.lock();
}

// The caller holds the lock. The dropped frames get no completion call.
void DropQueue(Card& c) {
    for (Scheduled& s : c.queue) s.frame->Release();
    c.queue.clear();
}

class Input : public IDeckLinkInput {
public:
    HRESULT QueryInterface(const Guid&, void** out) override {
        if (out) *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }   // part of the card, which lives for the process
    uint32_t Release() override { return 1; }
    HRESULT DoesSupportVideoMode(BMDDisplayMode mode, BMDPixelFormat format, uint32_t, int32_t* support,
                                 IDeckLinkDisplayMode** result) override {
        if (result) *result = nullptr;
        const ModeSpec* m = FindMode(kInputModes, mode);
        const bool ok = m && (format == bmdFormat8BitYUV || format == bmdFormat8BitBGRA);
        // An unsupported mode or format is reported only through support, while the call itself
        // returns S_OK. The output's version of this query returns E_FAIL as well.
        if (support) *support = ok ? bmdDisplayModeSupported : bmdDisplayModeNotSupported;
        if (ok && result) *result = new Mode(*m);
        return S_OK;
    }
    HRESULT GetDisplayModeIterator(IDeckLinkDisplayModeIterator** out) override {
        *out = new ModeIterator;
        return S_OK;
    }
    HRESULT SetCallback(IDeckLinkInputCallback* cb) override {
        Card& c = TheCard();
        std::lock_guard<std::mutex> hold(c.lock);
        // The new callback is counted before the old one is released, so setting the same object
        // again cannot destroy it in between. The release happens under the card's lock, so a
        // callback's destructor must not call the card.
        if (cb) cb->AddRef();
        if (c.inputCallback) c.inputCallback->Release();
        c.inputCallback = cb;
        return S_OK;
    }
    HRESULT EnableVideoInput(BMDDisplayMode mode, BMDPixelFormat format, uint32_t) override {
        Card& c = TheCard();
        std::lock_guard<std::mutex> hold(c.lock);
        const ModeSpec* m = FindMode(kInputModes, mode);
        // Refused while streams run, because the generator uses mode and format between
        // deliveries. Enabling again without streams simply replaces both.
        if (!m || c.streaming || (format != bmdFormat8BitYUV && format != bmdFormat8BitBGRA)) return E_FAIL;
        c.inputMode = m;
        c.inputFormat = format;
        return S_OK;
    }
    HRESULT DisableVideoInput() override {
        Card& c = TheCard();
        std::lock_guard<std::mutex> hold(c.lock);
        if (c.streaming) return E_FAIL;
        c.inputMode = nullptr;
        // Drops the card's hold on the pixel buffer that delivered input frames point into, so
        // their bytes must not be read after this.
        c.pattern = QVideoFrame();
        return S_OK;
    }
    HRESULT StartStreams() override {
        Card& c = TheCard();
        std::lock_guard<std::mutex> hold(c.lock);
        if (!c.inputMode || c.streaming) return E_FAIL;
        // Set before the thread is made, since Generate leaves its loop as soon as it finds the
        // flag false. The new thread then waits for the lock until this call returns.
        c.streaming = true;
        c.inputFrames = 0;
        c.generator = std::thread(Generate);
        return S_OK;
    }
    HRESULT StopStreams() override {
        Card& c = TheCard();
        std::unique_lock<std::mutex> hold(c.lock);
        if (!c.streaming) return E_FAIL;
        c.streaming = false;
        c.generatorWake.notify_all();
        std::thread t = std::move(c.generator);
        hold.unlock();
        // Waits for a delivery the generator is in, so none comes from that thread afterwards. For
        // the same reason this must not be called from a callback on the generator thread, nor
        // with a lock held that the callback needs.
        t.join();
        return S_OK;
    }
};

class Output : public IDeckLinkOutput {
public:
    HRESULT QueryInterface(const Guid&, void** out) override {
        if (out) *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT DoesSupportVideoMode(BMDDisplayMode mode, BMDPixelFormat format, uint32_t, int32_t* support,
                                 IDeckLinkDisplayMode** result) override {
        if (result) *result = nullptr;
        Card& c = TheCard();
        std::lock_guard<std::mutex> hold(c.lock);
        const ModeSpec* m = FindMode(kOutputModes, mode);
        const bool refused = std::find(c.refused.begin(), c.refused.end(), mode) != c.refused.end();
        // Modes refused by a test answer just like unknown ones: the support value says no and the
        // call fails too.
        if (!m || refused || format != bmdFormat8BitYUV) {
            if (support) *support = bmdDisplayModeNotSupported;
            return E_FAIL;
        }
        if (support) *support = bmdDisplayModeSupported;
        if (result) *result = new Mode(*m);
        return S_OK;
    }
    HRESULT EnableVideoOutput(BMDDisplayMode mode, uint32_t) override {
        Card& c = TheCard();
        std::unique_lock<std::mutex> hold(c.lock);
        const ModeSpec* m = FindMode(kOutputModes, mode);
        if (!m || c.outputEnabled) return E_FAIL;
        // DisableVideoOutput only tells the old clock to quit; the wait for it happens here,
        // before the mode and flags are set for the new run.
        JoinClock(c, hold);
        c.outputMode = m;
        c.outputEnabled = true;
        c.playing = false;
        // Cleared after the join, since an old clock that saw false here would carry on beside the
        // new one.
        c.clockQuit = false;
        // The manual option is read only at this point, so a test sets it before enabling the
        // output. Without a clock, TestDeckLinkAdvanceOutput moves the playhead.
        if (!c.outputManual) c.clock = std::thread(RunClock);
        return S_OK;
    }
    HRESULT DisableVideoOutput() override {
        // Returns at once, like a driver whose thread may still be in a completion.
        Card& c = TheCard();
        std::lock_guard<std::mutex> hold(c.lock);
        if (!c.outputEnabled) return E_FAIL;
        c.outputEnabled = false;
        c.playing = false;
        c.clockQuit = true;
        c.clockWake.notify_all();
        DropQueue(c);
        return S_OK;
    }
    HRESULT CreateVideoFrame(int32_t w, int32_t h, int32_t rowBytes, BMDPixelFormat f, uint32_t,
                             IDeckLinkMutableVideoFrame** out) override {
        *out = nullptr;
        // UYVY needs two bytes a pixel, so a width of 1920 asks for rows of at least 3840 bytes;
        // longer rows are accepted.
        if (w <= 0 || h <= 0 || rowBytes < 2 * w || f != bmdFormat8BitYUV) return E_FAIL;
        *out = new Frame(w, h, rowBytes, f);
        return S_OK;
    }
    HRESULT SetScheduledFrameCompletionCallback(IDeckLinkVideoOutputCallback* cb) override {
        Card& c = TheCard();
        std::lock_guard<std::mutex> hold(c.lock);
        if (cb) cb->AddRef();
        if (c.outputCallback) c.outputCallback->Release();
        c.outputCallback = cb;
        return S_OK;
    }
    // Duration and scale are ignored, so the time has to be in the output mode's own units to
    // match the playhead.
    HRESULT ScheduleVideoFrame(IDeckLinkVideoFrame* frame, BMDTimeValue time, BMDTimeValue,
                               BMDTimeScale) override {
        Card& c = TheCard();
        int delay = 0;
        {
            std::lock_guard<std::mutex> hold(c.lock);
            delay = c.scheduleDelayUs;
        }
        // Sleeps without the lock, so the output can be disabled meanwhile; the enabled test comes
        // after it and counts such late calls.
        if (delay > 0) std::this_thread::sleep_for(std::chrono::microseconds(delay));
        std::lock_guard<std::mutex> hold(c.lock);
        if (!c.outputEnabled) {
            ++c.schedulesDisabled;
            return E_FAIL;
        }
        if (!frame) {
            ++c.nullSchedules;
            return E_INVALIDARG;
        }
        if (c.refuseSchedules) return E_FAIL;
        frame->AddRef();
        // Keeps the queue sorted by time, with equal times in order of arrival: a new 2000 goes
        // behind one already there and before 3000.
        auto it = std::upper_bound(c.queue.begin(), c.queue.end(), time,
                                   [](BMDTimeValue t, const Scheduled& s) { return t < s.time; });
        // The cast relies on the frame coming from this device's CreateVideoFrame; another
        // implementation of the interface must not be passed.
        c.queue.insert(it, Scheduled{static_cast<Frame*>(frame), time});
        return S_OK;
    }
    HRESULT StartScheduledPlayback(BMDTimeValue start, BMDTimeScale, double) override {
        Card& c = TheCard();
        std::lock_guard<std::mutex> hold(c.lock);
        if (!c.outputEnabled) return E_FAIL;
        // The queue is left as it is, so frames scheduled beforehand are shown once the playhead
        // reaches them. The speed argument is ignored in favour of the test option.
        c.playing = true;
        c.playhead = start;
        c.playStart = start;
        return S_OK;
    }
    HRESULT StopScheduledPlayback(BMDTimeValue, BMDTimeValue* actual, BMDTimeScale) override {
        Card& c = TheCard();
        std::lock_guard<std::mutex> hold(c.lock);
        if (actual) *actual = c.playhead;
        // Stops at once, whatever stop time was asked, and neither clears the queue nor waits for
        // a completion in progress. Disabling the output is what drops the queued frames.
        c.playing = false;
        return S_OK;
    }
    HRESULT GetBufferedVideoFrameCount(uint32_t* count) override {
        Card& c = TheCard();
        std::lock_guard<std::mutex> hold(c.lock);
        *count = uint32_t(c.queue.size());
        return S_OK;
    }
};

Input& TheInput() {
    static Input i;
    return i;
}
Output& TheOutput() {
    static Output o;
    return o;
}

class TestCard : public Counted<IDeckLink> {
public:
    // The casts matter because the caller turns the void pointer straight back into the interface
    // it asked for. No reference is added, as both sides are static objects with fixed counts.
    HRESULT QueryInterface(const Guid& iid, void** out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        if (iid == IID_IDeckLinkInput) *out = static_cast<IDeckLinkInput*>(&TheInput());
        else if (iid == IID_IDeckLinkOutput) *out = static_cast<IDeckLinkOutput*>(&TheOutput());
        else return E_NOINTERFACE;
        return S_OK;
    }
    HRESULT GetDisplayName(std::wstring* name) override {
        *name = L"DeckLink Test 1";
        return S_OK;
    }
    HRESULT GetModelName(std::wstring* name) override {
        *name = L"DeckLink Test";
        return S_OK;
    }
};

// Yields one card and then S_FALSE. Each iterator makes a new TestCard, yet they all lead to the
// same shared state.
class CardIterator : public Counted<IDeckLinkIterator> {
public:
    HRESULT Next(IDeckLink** out) override {
        *out = nullptr;
        if (done_) return S_FALSE;
        done_ = true;
        *out = new TestCard;
        return S_OK;
    }

private:
    bool done_ = false;
};

}   // namespace

HRESULT CreateTestDeckLinkIterator(IDeckLinkIterator** out) {
    *out = new CardIterator;
    return S_OK;
}

// Restores the options, the log and the counters and empties the queue. Callbacks, modes, running
// streams and an enabled output are left alone, so a test shuts both directions down first.
void TestDeckLinkReset() {
    Card& c = TheCard();
    std::unique_lock<std::mutex> hold(c.lock);
    JoinClock(c, hold);
    c.inputManual = c.outputManual = false;
    c.signal = true;
    c.speed = 1.0;
    c.refused.clear();
    c.scheduleDelayUs = 0;
    c.refuseSchedules = false;
    c.probes.clear();
    c.log.clear();
    c.schedulesDisabled = c.nullSchedules = 0;
    DropQueue(c);
}

void TestDeckLinkSetInputManual(bool manual) {
    std::lock_guard<std::mutex> hold(TheCard().lock);
    TheCard().inputManual = manual;
}

// Runs the input callback on the calling thread. True means that streams run in manual mode; with
// no callback set, nothing is delivered.
bool TestDeckLinkPushInputFrame() {
    Card& c = TheCard();
    std::unique_lock<std::mutex> hold(c.lock);
    if (!c.streaming || !c.inputManual) return false;
    DeliverInput(c, hold);
    return true;
}

// Takes effect with the next frame drawn, which is then black and carries
// bmdFrameHasNoInputSource.
void TestDeckLinkSetSignal(bool present) {
    std::lock_guard<std::mutex> hold(TheCard().lock);
    TheCard().signal = present;
}

bool TestDeckLinkChangeInputMode(uint32_t displayMode) {
    Card& c = TheCard();
    std::unique_lock<std::mutex> hold(c.lock);
    const ModeSpec* m = FindMode(kInputModes, displayMode);
    if (!m || !c.inputMode) return false;
    IDeckLinkInputCallback* cb = c.inputCallback;
    if (cb) cb->AddRef();
    hold.unlock();
    if (cb) {
        auto* mode = new Mode(*m);
        cb->VideoInputFormatChanged(bmdVideoInputDisplayModeChanged, mode, 0);
        mode->Release();
        cb->Release();
    }
    hold.lock();
    // The callback runs first and may have disabled the input, so the mode is tested again;
    // setting it regardless would make a disabled input look enabled.
    if (c.inputMode) c.inputMode = m;
    return true;
}

int TestDeckLinkInputFrames() {
    std::lock_guard<std::mutex> hold(TheCard().lock);
    return TheCard().inputFrames;
}
uint32_t TestDeckLinkInputMode() {
    std::lock_guard<std::mutex> hold(TheCard().lock);
    return TheCard().inputMode ? TheCard().inputMode->mode : 0;
}
// Keeps the last enabled format after the input is disabled, unlike the mode, which then reads 0.
uint32_t TestDeckLinkInputFormat() {
    std::lock_guard<std::mutex> hold(TheCard().lock);
    return TheCard().inputFormat;
}

void TestDeckLinkSetOutputManual(bool manual) {
    std::lock_guard<std::mutex> hold(TheCard().lock);
    TheCard().outputManual = manual;
}

void TestDeckLinkAdvanceOutput(BMDTimeValue units) {
    Card& c = TheCard();
    std::unique_lock<std::mutex> hold(c.lock);
    if (!c.playing) return;
    const BMDTimeValue step = c.outputMode ? c.outputMode->duration : units;
    // Frames already due are shown before the playhead moves, so advancing by 0 plays one
    // scheduled at the start time.
    ShowDue(c, hold);
    // In frame steps, so that each completion sees the queue as a driver would.
    for (BMDTimeValue moved = 0; moved < units && c.playing; moved += step) {
        // The last step is cut to what remains: 2500 units at a duration of 1000 move by 1000,
        // 1000 and 500.
        c.playhead += std::min(step, units - moved);
        ShowDue(c, hold);
    }
}

void TestDeckLinkSetOutputSpeed(double speed) {
    std::lock_guard<std::mutex> hold(TheCard().lock);
    // The clock divides by this value, so zero and negative speeds fall back to normal speed.
    TheCard().speed = speed > 0 ? speed : 1.0;
}
void TestDeckLinkSetProbes(const QVector<QPoint>& pixels) {
    std::lock_guard<std::mutex> hold(TheCard().lock);
    TheCard().probes = pixels;
}
void TestDeckLinkRefuseOutputMode(uint32_t displayMode) {
    std::lock_guard<std::mutex> hold(TheCard().lock);
    // Refusals add up until the reset. They affect the support query alone; EnableVideoOutput does
    // not look at them.
    TheCard().refused.push_back(displayMode);
}
void TestDeckLinkSetScheduleDelayUs(int us) {
    std::lock_guard<std::mutex> hold(TheCard().lock);
    TheCard().scheduleDelayUs = us;
}
void TestDeckLinkRefuseSchedules(bool refuse) {
    std::lock_guard<std::mutex> hold(TheCard().lock);
    TheCard().refuseSchedules = refuse;
}
QVector<TestPlayoutRecord> TestDeckLinkOutputLog() {
    std::lock_guard<std::mutex> hold(TheCard().lock);
    return TheCard().log;
}
uint32_t TestDeckLinkBufferedFrames() {
    std::lock_guard<std::mutex> hold(TheCard().lock);
    // A frame whose completion is running has already left the queue and is not counted.
    return uint32_t(TheCard().queue.size());
}
bool TestDeckLinkPlaybackRunning() {
    std::lock_guard<std::mutex> hold(TheCard().lock);
    return TheCard().playing;
}
BMDTimeValue TestDeckLinkPlaybackStart() {
    std::lock_guard<std::mutex> hold(TheCard().lock);
    // Keeps the last start time after playback stops, so it does not tell whether playback runs.
    return TheCard().playStart;
}
int TestDeckLinkOutputFramesAlive() { return g_framesAlive.load(); }
int TestDeckLinkSchedulesWhileDisabled() {
    std::lock_guard<std::mutex> hold(TheCard().lock);
    return TheCard().schedulesDisabled;
}
int TestDeckLinkNullFrameSchedules() {
    std::lock_guard<std::mutex> hold(TheCard().lock);
    return TheCard().nullSchedules;
}
