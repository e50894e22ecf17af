/*
 * Acts as a camera without hardware: it draws moving colour bars under a binary frame counter and
 * presents them to a video surface. The constructor offers one setting for each pixel format, all
 * with the same size and rate. start activates the camera, starts the surface and then launches a
 * thread running Generate, which refills one buffer for successive frames and stamps them at fixed
 * intervals. stop ends that thread before it stops the surface, and the state then falls back from
 * active to loaded.
 */
#include "test_pattern_camera.h"

#include <QTime>
#include <QVideoSurfaceFormat>

#include <algorithm>
#include <chrono>
#include <cstring>

// Bytes are in blue, green, red order, so the bars read white, yellow, cyan, green, magenta, red,
// blue, black.
const uint8_t TestPatternCamera::kBarColours[kBars][3] = {
    {255, 255, 255}, {0, 255, 255}, {255, 255, 0}, {0, 255, 0},
    {255, 0, 255},   {0, 0, 255},   {255, 0, 0},   {0, 0, 0},
};

// Fields left unset in the filter match anything. Rates are compared for equality, not as a range:
// a filter with minimum rate 15 rejects a 30 fps setting.
bool ViewfinderSettingsMatch(const QCameraViewfinderSettings& s, const QCameraViewfinderSettings& f) {
    if (!f.resolution().isEmpty() && f.resolution() != s.resolution()) return false;
    if (f.minimumFrameRate() > 0 && !qFuzzyCompare(f.minimumFrameRate(), s.minimumFrameRate())) return false;
    if (f.maximumFrameRate() > 0 && !qFuzzyCompare(f.maximumFrameRate(), s.maximumFrameRate())) return false;
    if (f.pixelFormat() != QVideoFrame::Format_Invalid && f.pixelFormat() != s.pixelFormat()) return false;
    return true;
}

TestPatternCamera::TestPatternCamera(int width, int height, int fpsTimes1000,
                                     QList<QVideoFrame::PixelFormat> formats, QObject* parent)
    : UniversalCamera(parent) {
    for (QVideoFrame::PixelFormat f : formats) {
        QCameraViewfinderSettings s;
        s.setResolution(width, height);
        // The rate comes in thousandths, so 29970 becomes 29.97 fps. Minimum and maximum are equal
        // because the rate is fixed.
        s.setMinimumFrameRate(fpsTimes1000 / 1000.0);
        s.setMaximumFrameRate(fpsTimes1000 / 1000.0);
        s.setPixelFormat(f);
        settings_.append(s);
    }
    if (!settings_.isEmpty()) chosen_ = settings_.first();
}

TestPatternCamera::~TestPatternCamera() { stop(); }

// The pattern moves left four pixels per frame and wraps at the picture width, which must not be
// zero. At width 640 a bar is 80 pixels, so in frame 20 the left edge shows bar 1. At width 645
// the five leftover pixels would give index 8 and are counted to the last bar.
int TestPatternCamera::BarAt(int n, int x, int width) {
    const int barWidth = width / kBars > 0 ? width / kBars : 1;
    const int shifted = ((x + 4 * n) % width + width) % width;
    const int bar = shifted / barWidth;
    return bar < kBars ? bar : kBars - 1;
}

namespace {
// Integer BT.601 conversion to limited range: white gives 235 and black 16.
uint8_t LumaOf(const uint8_t* bgr) {
    return uint8_t(((66 * bgr[2] + 129 * bgr[1] + 25 * bgr[0] + 128) >> 8) + 16);
}
// The weights sum to zero, so greys land on 128. Pure blue reaches 240 and yellow 16.
uint8_t UOf(const uint8_t* bgr) {
    return uint8_t(((112 * bgr[0] - 74 * bgr[1] - 38 * bgr[2] + 128) >> 8) + 128);
}
uint8_t VOf(const uint8_t* bgr) {
    return uint8_t(((112 * bgr[2] - 94 * bgr[1] - 18 * bgr[0] + 128) >> 8) + 128);
}

// The frame counter: 32 blocks of 16 x 16 pixels along the top, bit 0 first.
constexpr int kCounterRows = 16;
constexpr int kCounterBlock = 16;
const uint8_t kWhite[3] = {255, 255, 255};
const uint8_t kBlack[3] = {0, 0, 0};

const uint8_t* ColourAt(int n, int x, int y, int width) {
    if (y < kCounterRows) {
        const int bit = x / kCounterBlock;
        // Frame 5 is binary 101, so blocks 0 and 2 are white. The counter takes 512 pixels: a
        // narrower picture shows just the low bits, and in a wider one the bars continue to its
        // right.
        if (bit < 32) return ((uint32_t(n) >> bit) & 1u) ? kWhite : kBlack;
    }
    return TestPatternCamera::kBarColours[TestPatternCamera::BarAt(n, x, width)];
}
}   // namespace

QVideoFrame TestPatternCamera::MakeFrame(int n, int w, int h, QVideoFrame::PixelFormat format) {
    int bpl = 0;
    int bytes = 0;
    switch (format) {
    case QVideoFrame::Format_RGB32:
    case QVideoFrame::Format_ARGB32:
        bpl = 4 * w;
        bytes = bpl * h;
        break;
    case QVideoFrame::Format_RGB24:
    case QVideoFrame::Format_BGR24:
        bpl = 3 * w;
        bytes = bpl * h;
        break;
    case QVideoFrame::Format_YUYV:
    case QVideoFrame::Format_UYVY:
        bpl = 2 * w;
        bytes = bpl * h;
        break;
    case QVideoFrame::Format_NV12:
    case QVideoFrame::Format_NV21:
    case QVideoFrame::Format_YUV420P:
    case QVideoFrame::Format_YV12:
        bpl = w;
        // A full luma plane is followed by two chroma planes of a quarter the size: 640 x 480
        // takes 307200 + 2 * 76800 = 460800 bytes.
        bytes = w * h + 2 * (w / 2) * (h / 2);
        break;
    // Compressed data has no row length, so bpl stays 0; the size is a nominal quarter byte per
    // pixel, at least one.
    case QVideoFrame::Format_Jpeg: bytes = std::max(1, w * h / 4); break;
    default: return QVideoFrame();
    }
    QVideoFrame frame(bytes, QSize(w, h), bpl, format);
    if (!FillFrame(&frame, n)) return QVideoFrame();
    return frame;
}

bool TestPatternCamera::FillFrame(QVideoFrame* frame, int n) {
    const int w = frame->width(), h = frame->height();
    const QVideoFrame::PixelFormat format = frame->pixelFormat();
    if (!frame->map(QAbstractVideoBuffer::WriteOnly)) return false;
    // A compressed picture (a camera mode that cannot be sent): no bars, bytes only.
    if (format == QVideoFrame::Format_Jpeg) {
        // The fill byte is the low byte of the frame number, so frame 300 is filled with 44.
        std::memset(frame->bits(), n & 0xFF, size_t(frame->mappedBytes()));
        frame->unmap();
        return true;
    }
    const int bpl = frame->bytesPerLine();
    uint8_t* bits = frame->bits();
    const int64_t luma = int64_t(w) * h;
    // In the packed formats every row below the counter equals the first one, and
    // every counter row the first counter row: those are made once and copied, so
    // that large pictures keep up with their rate.
    const bool packed = format != QVideoFrame::Format_NV12 && format != QVideoFrame::Format_NV21 &&
                        format != QVideoFrame::Format_YUV420P && format != QVideoFrame::Format_YV12;
    for (int y = 0; y < h; ++y) {
        const int model = y < kCounterRows ? 0 : kCounterRows;
        // Rows 0 and 16 are drawn pixel by pixel; the rows after each copy it.
        if (packed && y > model) {
            std::memcpy(bits + int64_t(y) * bpl, bits + int64_t(model) * bpl, size_t(bpl));
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const uint8_t* c = ColourAt(n, x, y, w);
            switch (format) {
            case QVideoFrame::Format_RGB32:
            case QVideoFrame::Format_ARGB32: {
                uint8_t* p = bits + int64_t(y) * bpl + 4 * x;
                p[0] = c[0];
                p[1] = c[1];
                p[2] = c[2];
                p[3] = 255;
                break;
            }
            case QVideoFrame::Format_RGB24:
            case QVideoFrame::Format_BGR24: {
                uint8_t* p = bits + int64_t(y) * bpl + 3 * x;
                p[0] = c[0];
                p[1] = c[1];
                p[2] = c[2];
                break;
            }
            case QVideoFrame::Format_YUYV:
            case QVideoFrame::Format_UYVY: {
                // Two pixels share four bytes, with chroma taken from the even one. For YUYV,
                // pixel 5 is in the group at byte 8 and its luma goes to byte 10.
                uint8_t* g = bits + int64_t(y) * bpl + (x / 2) * 4;
                const bool uyvy = format == QVideoFrame::Format_UYVY;
                g[(uyvy ? 1 : 0) + 2 * (x & 1)] = LumaOf(c);
                if ((x & 1) == 0) {
                    g[uyvy ? 0 : 1] = UOf(c);
                    g[uyvy ? 2 : 3] = VOf(c);
                }
                break;
            }
            default: {
                bits[int64_t(y) * w + x] = LumaOf(c);
                // One chroma sample serves a 2 x 2 block and comes from its top left pixel,
                // without averaging.
                if ((x & 1) || (y & 1)) break;
                const int cx = x / 2, cy = y / 2;
                if (format == QVideoFrame::Format_NV12 || format == QVideoFrame::Format_NV21) {
                    // Interleaved chroma rows are as long as luma rows, since each pair of bytes
                    // covers two pixels.
                    uint8_t* pair = bits + luma + int64_t(cy) * w + 2 * cx;
                    const bool vu = format == QVideoFrame::Format_NV21;
                    pair[vu ? 1 : 0] = UOf(c);
                    pair[vu ? 0 : 1] = VOf(c);
                } else {
                    const int64_t plane = int64_t(w / 2) * (h / 2);
                    // At 640 x 480, pixel (2, 2) has its first chroma byte at 307200 + 320 + 1 =
                    // 307521 and its second 76800 bytes later. The first plane is U for YUV420P
                    // and V for YV12.
                    uint8_t* first = bits + luma + int64_t(cy) * (w / 2) + cx;
                    const bool yv = format == QVideoFrame::Format_YV12;
                    first[0] = yv ? VOf(c) : UOf(c);
                    first[plane] = yv ? UOf(c) : VOf(c);
                }
                break;
            }
            }
        }
    }
    frame->unmap();
    return true;
}

// The surface is started in start and used by the generator thread, so it has to be set beforehand
// and outlive the run.
void TestPatternCamera::setViewfinder(QAbstractVideoSurface* surface) { surface_ = surface; }

QList<QCameraViewfinderSettings> TestPatternCamera::supportedViewfinderSettings(
    const QCameraViewfinderSettings& filter) const {
    QList<QCameraViewfinderSettings> out;
    for (const auto& s : settings_)
        if (ViewfinderSettingsMatch(s, filter)) out.append(s);
    return out;
}

void TestPatternCamera::setViewfinderSettings(const QCameraViewfinderSettings& settings) {
    // Taken without a check against the offered settings. Generate reads them at its beginning, so
    // a change made during a run shows at the next start.
    chosen_ = settings;
}

QCameraViewfinderSettings TestPatternCamera::viewfinderSettings() const { return chosen_; }

void TestPatternCamera::SetState(QCamera::State s) {
    if (state_ == s) return;
    state_ = s;
    emit stateChanged(s);
}

void TestPatternCamera::load() {
    if (state_ == QCamera::UnloadedState) SetState(QCamera::LoadedState);
}

void TestPatternCamera::unload() {
    // Stopping first means listeners see an active camera go through loaded before unloaded.
    stop();
    SetState(QCamera::UnloadedState);
}

void TestPatternCamera::start() {
    // Besides avoiding a restart, this keeps a new thread from being assigned over a joinable one,
    // which would terminate the program.
    if (state_ == QCamera::ActiveState) return;
    load();
    delivered_ = 0;
    finished_ = false;
    // Active before the first frame: the probe ignores frames of an inactive camera.
    SetState(QCamera::ActiveState);
    if (surface_) {
        const QVideoSurfaceFormat format(chosen_.resolution(), chosen_.pixelFormat());
        surface_->start(format);
    }
    // Set before the thread exists, or its loop could end before the first frame.
    running_ = true;
    generator_ = std::thread([this] { Generate(); });
}

void TestPatternCamera::stop() {
    running_ = false;
    // Joining first ensures that no frame is presented to a stopped surface. A thread that ended
    // at its frame limit is joined here too, and the camera stays active until then. This must not
    // run on the generator thread, which cannot join itself.
    if (generator_.joinable()) generator_.join();
    if (state_ == QCamera::ActiveState) {
        if (surface_ && surface_->isActive()) surface_->stop();
        SetState(QCamera::LoadedState);
    }
}

void TestPatternCamera::Generate() {
    // A valid deliveredSize_ replaces both the chosen size and format, so the pictures can differ
    // from what the settings promise.
    const bool other = deliveredSize_.isValid();
    const int w = other ? deliveredSize_.width() : chosen_.resolution().width();
    const int h = other ? deliveredSize_.height() : chosen_.resolution().height();
    const QVideoFrame::PixelFormat format = other ? deliveredFormat_ : chosen_.pixelFormat();
    const double fps = chosen_.maximumFrameRate() > 0 ? chosen_.maximumFrameRate() : 25.0;
    // Whole microseconds: 30 fps gives 33333, and the fallback of 25 fps gives 40000.
    const auto interval = std::chrono::microseconds(int64_t(1000000.0 / fps));
    const int64_t first =
        startTimeUs_ >= 0 ? startTimeUs_ : int64_t(QTime::currentTime().msecsSinceStartOfDay()) * 1000;
    const auto begin = std::chrono::steady_clock::now();
    QVideoFrame frame;
    for (int n = 0; running_ && (frameLimit_ == 0 || n < frameLimit_); ++n) {
        // Due times count from the beginning of the run, so one slow frame does not delay the
        // later ones. The sleep is not interrupted by stop, hence the second look at running_
        // below.
        if (paced_) std::this_thread::sleep_until(begin + n * interval);
        if (!running_) break;
        // One picture buffer for the whole run: the surface is done with a frame when
        // present returns, and a fresh 720p buffer per frame costs more than the frame.
        if (!frame.isValid()) frame = MakeFrame(n, w, h, format);
        else FillFrame(&frame, n);
        // Stamps follow the frame number rather than the clock, so they stay evenly spaced when
        // frames are late or unpaced.
        frame.setStartTime(first + n * int64_t(interval.count()));
        if (surface_) surface_->present(frame);
        // Frames count as delivered even without a surface.
        ++delivered_;
    }
    finished_ = true;
}
