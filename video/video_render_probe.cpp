/*
 * Acts as the Qt video surface of a UniversalCamera: converts each frame to a layout x264 reads,
 * stamps it with a time, queues it for the encoding thread and shows the original in the view.
 * SetCamera connects the camera, start opens the encoder from the camera's settings, and frames
 * reach processFrame either through the QVideoProbe or through present. When a frame differs from
 * what the encoder was opened for, FitEncoderTo opens it again. Frames may arrive on a camera's
 * own thread, so lock_ guards the encoder state, and the functions ending in Locked expect it to
 * be held.
 */
#include "video_render_probe.h"

#include <QMutexLocker>
#include <QTime>
#include <QVideoSurfaceFormat>

#include "video_convert.h"
#include "video_view.h"

namespace {
// Advances in steps of 1000 µs and starts again at 0 at midnight.
int64_t TimeOfDayUs() {
    const QTime now = QTime::currentTime();
    return now.isValid() ? int64_t(now.msecsSinceStartOfDay()) * 1000 : 0;
}
}   // namespace

VideoRenderProbe::VideoRenderProbe(QObject* parent, VideoView* view)
    : QAbstractVideoSurface(parent), view_(view), clock_(&TimeOfDayUs) {}

VideoRenderProbe::~VideoRenderProbe() {
    // The front end is process-wide: a probe that goes away closes what it opened.
    QMutexLocker lock(&lock_);
    CloseLocked();
}

void VideoRenderProbe::SetCamera(UniversalCamera* camera, int mirrorMode, bool upsideDown) {
    QMutexLocker lock(&lock_);
    camera_ = camera;
    mirror_ = mirrorMode == 2;
    upsideDown_ = upsideDown;
    if (!camera) return;
    // Each camera opened (each call) says its problem again: the window shows it anew.
    refused_.clear();
    problem_.clear();
    // The frame probe is made when first needed (Qt 5.15 leaks the private part of a
    // probe that never had a source); once it failed it is not made again.
    if (frameProbeAllowed_) {
        QMediaObject* media = camera->mediaObject();
        if (media && !frameProbe_) {
            frameProbe_ = new QVideoProbe(this);
            connect(frameProbe_, &QVideoProbe::videoFrameProbed, this, &VideoRenderProbe::processFrame);
        }
        // A camera with a null mediaObject(), such as the test pattern, also ends here. From then
        // on present() feeds processFrame, for later cameras too.
        if (!media || !frameProbe_->setSource(media)) {
            delete frameProbe_;
            frameProbe_ = nullptr;
            frameProbeAllowed_ = false;
        }
    }
    camera->setViewfinder(this);
}

// The values are read when the encoder is next opened; one already open keeps its own. A key
// interval of 0 becomes 500 ms.
void VideoRenderProbe::SetEncoderParameters(int bitrateKbps, int keyIntervalMs) {
    QMutexLocker lock(&lock_);
    bitrate_ = bitrateKbps;
    keyInterval_ = keyIntervalMs == 0 ? 500 : keyIntervalMs;
}

void VideoRenderProbe::CloseLocked() {
    // The front end must not be closed under a running encode: past Stop's own
    // wait, wait on.
    if (!thread_.Stop()) thread_.wait();
    if (encoderOpen_) X264Close();
    buffer_.clear();
    buffer_.shrink_to_fit();
    encoderOpen_ = false;
}

bool VideoRenderProbe::OpenEncoder(bool on) {
    // processFrame calls this while it already holds lock_, so the mutex has to be recursive.
    QMutexLocker lock(&lock_);
    if (!on) {
        CloseLocked();
        return true;
    }
    if (encoderOpen_) CloseLocked();
    if (!camera_) return false;
    const QCameraViewfinderSettings s = camera_->viewfinderSettings();
    return OpenEncoderLocked(s.resolution().width(), s.resolution().height(), int(s.pixelFormat()),
                             float(s.maximumFrameRate()));
}

bool VideoRenderProbe::OpenEncoderLocked(int w, int h, int pixelFormat, float fps) {
    if (encoderOpen_) CloseLocked();
    // The layout after conversion is what counts here, not the camera's format: YUYV opens the
    // encoder as I420.
    int csp = EncoderCspFor(pixelFormat);
    if (upsideDown_) csp |= kCspVflip;
    const int a = X264SetPreset("ultrafast", "zerolatency");
    const int b = X264SetParam("sliced-threads", "0");
    const int c = X264SetParam("fullrange", "off");
    const int d = X264Open(fps, w, h, csp, bitrate_, keyInterval_, 2 * bitrate_, -1, output_);
    // X264Open may have succeeded although a parameter was refused, so it is closed again. On
    // failure encoderOpen_ stays false, and an encoder that was open before is gone.
    if (a != 0 || b != 0 || c != 0 || d != 0) {
        if (d == 0) X264Close();
        return false;
    }
    // Two bytes per pixel leave room for any converted 4:2:0 picture, including the rounded-up
    // chroma row of an odd height: 640x480 needs 460800 of 614400 bytes.
    buffer_.assign(size_t(w) * size_t(h) * 2, 0);
    encWidth_ = w;
    encHeight_ = h;
    // Kept without the flip flag, because FitEncoderTo compares it with the plain result of
    // EncoderCspFor.
    encCsp_ = csp & ~kCspVflip;
    encFps_ = fps;
    encoderOpen_ = true;
    // Time stamping starts afresh with each opening: the next frame sets a new rebase offset, or
    // counts from the clock if it has no start time.
    lastTime_ = -1;
    haveRebase_ = false;
    // In µs, rounded down: 30 fps gives 33333. It is 0 for an unknown rate, and frames without a
    // start time then repeat the last stamp.
    frameInterval_ = fps > 0 ? int(1000000.0f / fps) : 0;
    thread_.Start();
    return true;
}

namespace {
// Must list the same formats as the cases of processFrame that queue a picture.
bool Converted(int f) {
    switch (f) {
    case kPixRGB32:
    case kPixARGB32:
    case kPixRGB24:
    case kPixBGR24:
    case kPixNV12:
    case kPixNV21:
    case kPixYV12:
    case kPixYUV420P:
    case kPixYUYV:
    case kPixUYVY: return true;
    default: return false;
    }
}
}   // namespace

QString VideoRenderProbe::Problem() const {
    QMutexLocker lock(&lock_);
    return problem_;
}

// A frame of another size or format than the encoder was opened for (a camera that
// falls back from what it announced): the encoder is opened again for what arrives.
// Where that cannot be, the frames are dropped and the camera's problem is said once.
bool VideoRenderProbe::FitEncoderTo(int w, int h, int f) {
    if (encoderOpen_ && w == encWidth_ && h == encHeight_ && EncoderCspFor(f) == encCsp_ && Converted(f))
        return true;
    const QString what = QStringLiteral("%1x%2, pixel format %3").arg(w).arg(h).arg(f);
    // The same refusal is neither retried nor reported for each frame. Only the latest one is
    // remembered, and SetCamera clears it.
    if (what == refused_) return false;
    // The rate of the last successful opening wins over the camera's settings.
    const float fps =
        encFps_ > 0 ? encFps_ : (camera_ ? float(camera_->viewfinderSettings().maximumFrameRate()) : 0);
    if (Converted(f) && w > 0 && h > 0 && OpenEncoderLocked(w, h, f, fps)) {
        ++reopened_;
        return true;
    }
    refused_ = what;
    // Set before the signal, so that a slot calling Problem() reads the new text.
    problem_ = tr("The camera delivers pictures of %1, which cannot be sent").arg(what);
    emit CameraProblem(problem_);
    return false;
}

QList<QVideoFrame::PixelFormat> VideoRenderProbe::supportedPixelFormats(
    QAbstractVideoBuffer::HandleType) const {
    QList<QVideoFrame::PixelFormat> formats;
    // Compressed formats are offered too. Such a frame is thus accepted by the surface and
    // reported through FitEncoderTo, instead of being rejected when the surface starts.
    for (int f = QVideoFrame::Format_ARGB32; f <= QVideoFrame::Format_AdobeDng; ++f)
        formats.append(static_cast<QVideoFrame::PixelFormat>(f));
    return formats;
}

bool VideoRenderProbe::isFormatSupported(const QVideoSurfaceFormat&) const { return true; }

QVideoSurfaceFormat VideoRenderProbe::nearestFormat(const QVideoSurfaceFormat& format) const {
    return format;
}

bool VideoRenderProbe::start(const QVideoSurfaceFormat& format) {
    if (view_) view_->setVideoSize(QSizeF(format.frameSize()), mirror_, upsideDown_);
    // The result is not needed: the surface starts either way, and processFrame tries again while
    // no encoder is open.
    OpenEncoder(true);
    return QAbstractVideoSurface::start(format);
}

void VideoRenderProbe::stop() {
    QMutexLocker lock(&lock_);
    if (!isActive()) return;
    QAbstractVideoSurface::stop();
    CloseLocked();
}

void VideoRenderProbe::viewportDestroyed() {
    QMutexLocker lock(&lock_);
    // Cleared under the lock, so processFrame cannot draw into the view once this has returned.
    view_ = nullptr;
    if (isActive()) QAbstractVideoSurface::stop();
    CloseLocked();
}

bool VideoRenderProbe::present(const QVideoFrame& frame) {
    // With a frame probe the same picture also arrives by signal; processing it here too would
    // encode it twice.
    if (!frameProbe_) processFrame(frame);
    return true;
}

// Gives the frame's time in µs. It also runs for frames that are not queued, so that times made up
// from frameInterval_ keep pace with the camera.
int64_t VideoRenderProbe::StampFrame(const QVideoFrame& frame) {
    int64_t t = 0;
    if (frame.startTime() >= 0) {
        t = frame.startTime();
        if (rebase_) {
            if (!haveRebase_) {
                // The first frame lands on the clock's present time and later ones keep their
                // distance to it: start times 5000 and 38333 stay 33333 apart.
                rebaseOffset_ = clock_() - t;
                haveRebase_ = true;
            }
            t += rebaseOffset_;
        }
    } else if (lastTime_ > 0) {
        t = lastTime_ + frameInterval_;
    } else {
        // At 30 fps and a clock of 36000000000, the first frame gets 35999933334 and the next
        // 35999966667.
        t = clock_() - 2 * int64_t(frameInterval_);
    }
    lastTime_ = t;
    if (videoTimes_) {
        videoTimes_[1].store(t / 1000);
        int64_t unknown = -1;
        // Only the first frame replaces the -1, so [0] holds the first time and [1] the latest,
        // both in ms.
        videoTimes_[0].compare_exchange_strong(unknown, t / 1000);
    }
    return t;
}

void VideoRenderProbe::Enqueue(const uint8_t* data, int64_t size, int64_t t) {
    if (!encoderOpen_) return;
    // The data is valid only until the frame is unmapped or buffer_ is filled again.
    if (!thread_.Enqueue(data, size, t)) dropped_.fetch_add(1);
}

void VideoRenderProbe::processFrame(QVideoFrame frame) {
    QMutexLocker lock(&lock_);
    if (!camera_ || camera_->state() != QCamera::ActiveState) return;
    if (!encoderOpen_) OpenEncoder(true);
    // A frame that lives in a texture or cannot be mapped has no bytes to read; it only moves the
    // time on.
    if (frame.handleType() != QAbstractVideoBuffer::NoHandle || !frame.map(QAbstractVideoBuffer::ReadOnly)) {
        StampFrame(frame);
        return;
    }
    const int w = frame.width();
    const int h = frame.height();
    const int f = int(frame.pixelFormat());
    // The encoder reads a picture of the size it was opened with; a frame it cannot
    // be opened for would read past the queued copy or garble the picture, so it is
    // not queued.
    const bool fits = FitEncoderTo(w, h, f);
    // The switch does not count formats it has no case for, so they are counted here; the others
    // are counted in their own case, which keeps it to one drop per frame.
    if (!fits && !Converted(f)) dropped_.fetch_add(1);
    const int64_t t = StampFrame(frame);
    // Fetched only after FitEncoderTo, because reopening the encoder reallocates buffer_.
    uint8_t* buffer = buffer_.data();
    const int64_t capacity = int64_t(buffer_.size());
    const int64_t pictureBytes = X264PictureBytes(encCsp_, w, h);
    switch (f) {
    case kPixRGB32:
    case kPixARGB32:
    case kPixRGB24:
    case kPixBGR24: {
        if (!fits) {
            dropped_.fetch_add(1);
            break;
        }
        const int bpp = (f == kPixRGB32 || f == kPixARGB32) ? 4 : 3;
        const int64_t n = RgbToNv12(frame.bits(), w, h, frame.bytesPerLine(), bpp, buffer, capacity);
        if (n < 0) {
            dropped_.fetch_add(1);
            break;
        }
        if (mirror_) MirrorSemiPlanar(buffer, w, h);
        // The encoder reads whole planes; an odd height leaves the last chroma row short.
        Enqueue(buffer, std::max(n, pictureBytes), t);
        break;
    }
    case kPixNV12:
    case kPixNV21:
    case kPixYV12:
    case kPixYUV420P: {
        if (!fits) {
            dropped_.fetch_add(1);
            break;
        }
        const bool planar = f == kPixYV12 || f == kPixYUV420P;
        const uint8_t* planes[3] = {nullptr, nullptr, nullptr};
        int strides[3] = {0, 0, 0};
        int count = frame.planeCount();
        if (count >= (planar ? 3 : 2)) {
            for (int i = 0; i < (planar ? 3 : 2); ++i) {
                planes[i] = frame.bits(i);
                strides[i] = frame.bytesPerLine(i);
            }
            count = planar ? 3 : 2;
        } else {
            // Fewer planes than the layout has means the picture lies in one block, so the chroma
            // positions are computed from the luma stride.
            count = SplitPlanes(frame.bits(), frame.bytesPerLine(), h, planar, planes, strides);
        }
        const int chromaWidth = planar ? w / 2 : w;
        bool gapless =
            strides[0] == w && strides[1] == chromaWidth && planes[1] == planes[0] + int64_t(w) * h;
        if (planar)
            gapless = gapless && strides[2] == chromaWidth &&
                      planes[2] == planes[1] + int64_t(chromaWidth) * (h / 2);
        // Mirroring works in place and the frame is mapped read-only, so a mirrored picture goes
        // through buffer_ even when it is gapless.
        if (gapless && !mirror_ && frame.mappedBytes() >= pictureBytes) {
            Enqueue(frame.bits(), frame.mappedBytes(), t);
            break;
        }
        // Padded rows are packed to the width; the copy never exceeds the buffer.
        const int64_t n = RepackPlanes(planes, strides, count, w, h, buffer, capacity);
        // Catches both the -1 of a refused copy and a copy shorter than the picture the encoder
        // will read.
        if (n < pictureBytes) {
            dropped_.fetch_add(1);
            break;
        }
        if (mirror_) {
            if (planar) MirrorPlanar(buffer, w, h);
            else MirrorSemiPlanar(buffer, w, h);
        }
        Enqueue(buffer, n, t);
        break;
    }
    case kPixYUYV:
    case kPixUYVY: {
        if (!fits) {
            dropped_.fetch_add(1);
            break;
        }
        const int64_t n =
            PackedToI420(frame.bits(), w, h, frame.bytesPerLine(), f == kPixUYVY, buffer, capacity);
        if (n < 0) {
            dropped_.fetch_add(1);
            break;
        }
        // The packed input has become I420 by now, hence the planar variant.
        if (mirror_) MirrorPlanar(buffer, w, h);
        Enqueue(buffer, n, t);
        break;
    }
    default: break;
    }
    // The view gets the camera's own bytes, even of a frame that was dropped, and must do so
    // before unmap() ends their validity. Mirroring and flipping were passed to it in start.
    if (view_) view_->ShowFrame(frame.bits(), w, h, frame.bytesPerLine(), f);
    frame.unmap();
}
