/*
 * Turns raw video frames into a QImage held by a scene item and paints it fitted into the widget.
 * A frame enters through ShowFrame or ShowNV12Frame, is copied or converted into picture_ under
 * the item's lock, and a scene update then leads to paint, which takes the same lock. YUV pictures
 * can be thinned out on the way, by a step chosen from the video size and the item size. The lock
 * is a plain QMutex, so a method holding it must not call one that takes it.
 */
#include "video_view.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsVideoItem>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPainter>
#include <QThread>
#include <QTransform>
#include <QVideoFrame>

#include <cmath>
#include <cstring>

#include "video_convert.h"

void VideoScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    // Tested before the base class runs, because that ends an item's mouse grab on release. A
    // release that belongs to an item is thus not a click on the scene.
    if (!mouseGrabberItem()) emit clicked();
    QGraphicsScene::mouseReleaseEvent(event);
}

VideoItem::VideoItem() = default;

void VideoItem::SetSize(qreal w, qreal h) {
    setRect(0, 0, w, h);
    setTransformOriginPoint(w / 2, h / 2);
    if (ModeFlags() & kDecimateForSize) SetDecimation(int(w), int(h));
}

void VideoItem::UpdateDecimation() {
    if (ModeFlags() & kDecimateForSize) SetDecimation(int(rect().width()), int(rect().height()));
}

void VideoItem::SetDecimation(int tw, int th) {
    QMutexLocker lock(&lock_);
    // A zero target, as with a collapsed widget, keeps the previous step.
    if (tw == 0 || th == 0) return;
    decimation_ = ChooseDecimation(videoSize_.width(), videoSize_.height(), tw, th);
}

void VideoItem::SetModeFlags(int flags) {
    QMutexLocker lock(&lock_);
    flags_ = flags;
}

int VideoItem::ModeFlags() const {
    QMutexLocker lock(&lock_);
    return flags_;
}

void VideoItem::SetVideoSize(QSize size) {
    QMutexLocker lock(&lock_);
    videoSize_ = size;
}

QSize VideoItem::VideoSizeValue() const {
    QMutexLocker lock(&lock_);
    return videoSize_;
}

int VideoItem::Decimation() const {
    QMutexLocker lock(&lock_);
    return decimation_;
}

QImage VideoItem::Picture() const {
    QMutexLocker lock(&lock_);
    return picture_.copy();
}

// Formats that QImage can hold are copied at full size and return early; the YUV formats go on to
// the converters. A format known to neither leaves the old picture in place.
void VideoItem::SetFrame(const uint8_t* data, int w, int h, int bytesPerLine, int pixelFormat) {
    if (!data || w <= 0 || h <= 0) return;
    if (pixelFormat == kPixBGR24) pixelFormat = kPixRGB24;
    const QImage::Format imageFormat =
        QVideoFrame::imageFormatFromPixelFormat(static_cast<QVideoFrame::PixelFormat>(pixelFormat));
    if (imageFormat != QImage::Format_Invalid) {
        QMutexLocker lock(&lock_);
        if (picture_.width() != w || picture_.height() != h || picture_.format() != imageFormat)
            picture_ = QImage(w, h, imageFormat);
        const int dstLine = picture_.bytesPerLine();
        // Without a stride the source is taken to have QImage's row length, padded to four bytes:
        // 5 RGB888 pixels are 15 bytes, so rows lie 16 apart.
        const int n = bytesPerLine ? bytesPerLine : dstLine;
        const bool flip = (flags_ & kUpsideDown) != 0;
        if (imageFormat == QImage::Format_RGB888) {
            for (int i = 0; i < h; ++i) {
                const uint8_t* src = data + int64_t(i) * n;
                uchar* dst = picture_.scanLine(flip ? h - 1 - i : i);
                for (int x = 0; x < w; ++x) {
                    dst[3 * x] = src[3 * x + 2];
                    dst[3 * x + 1] = src[3 * x + 1];
                    dst[3 * x + 2] = src[3 * x];
                }
            }
        } else if (n == dstLine && !flip) {
            std::memcpy(picture_.bits(), data, size_t(dstLine) * size_t(h));
        } else {
            for (int i = 0; i < h; ++i)
                std::memcpy(picture_.scanLine(flip ? h - 1 - i : i), data + int64_t(i) * n, size_t(dstLine));
        }
        return;
    }
    // No lock is held here, since each of these calls takes it. The step has to be chosen before
    // converting, or this frame would be thinned for the previous size.
    if (QSize(w, h) != VideoSizeValue()) {
        SetVideoSize(QSize(w, h));
        UpdateDecimation();
    }
    switch (pixelFormat) {
    case kPixYUV420P: ConvertPlanar(data, w, h, bytesPerLine ? bytesPerLine : w, false); break;
    case kPixYV12: ConvertPlanar(data, w, h, bytesPerLine ? bytesPerLine : w, true); break;
    case kPixUYVY: ConvertPacked(data, w, h, bytesPerLine ? bytesPerLine : 2 * w, true); break;
    case kPixYUYV: ConvertPacked(data, w, h, bytesPerLine ? bytesPerLine : 2 * w, false); break;
    case kPixNV12:
    case kPixNV21: {
        const int s = bytesPerLine ? bytesPerLine : w;
        ConvertSemiPlanar(data, data + int64_t(h) * s, w, h, s, pixelFormat == kPixNV21);
        break;
    }
    default: break;
    }
}

namespace {
// Output row oy of a picture with h rows, bottom up when the source is upside down.
inline uint32_t* OutputRow(QImage& image, int oy, bool flip) {
    return reinterpret_cast<uint32_t*>(image.scanLine(flip ? image.height() - 1 - oy : oy));
}
}   // namespace

// Takes one pixel from each n by n block without averaging: 1280x720 with n = 2 gives 640x360.
// Chroma has half the rows and one byte pair for two columns, so output column 5 of row 3 reads
// luma column 10 of row 6 and the pair at byte 10 of chroma row 3.
void VideoItem::ConvertSemiPlanar(const uint8_t* luma, const uint8_t* chroma, int w, int h, int s,
                                  bool vuOrder) {
    if (!luma || !chroma || w <= 0 || h <= 0 || s < w) return;
    QMutexLocker lock(&lock_);
    const int n = decimation_;
    const int ow = w / n, oh = h / n;
    if (ow <= 0 || oh <= 0) return;
    if (picture_.width() != ow || picture_.height() != oh || picture_.format() != QImage::Format_RGB32)
        picture_ = QImage(ow, oh, QImage::Format_RGB32);
    const bool flip = (flags_ & kUpsideDown) != 0;
    for (int oy = 0; oy < oh; ++oy) {
        const int sy = oy * n;
        const uint8_t* y = luma + int64_t(sy) * s;
        const uint8_t* c = chroma + int64_t(sy / 2) * s;
        uint32_t* out = OutputRow(picture_, oy, flip);
        for (int ox = 0; ox < ow; ++ox) {
            const int sx = ox * n;
            const uint8_t* pair = c + (sx & ~1);
            const int u = vuOrder ? pair[1] : pair[0];
            const int v = vuOrder ? pair[0] : pair[1];
            out[ox] = YuvToRgb32(y[sx], u, v);
        }
    }
}

void VideoItem::ConvertPlanar(const uint8_t* data, int w, int h, int s, bool vFirst) {
    if (w > s || w <= 0 || h <= 0) return;   // a width beyond the stride is not a picture
    QMutexLocker lock(&lock_);
    const int n = decimation_;
    const int ow = w / n, oh = h / n;
    if (ow <= 0 || oh <= 0) return;
    if (picture_.width() != ow || picture_.height() != oh || picture_.format() != QImage::Format_RGB32)
        picture_ = QImage(ow, oh, QImage::Format_RGB32);
    const bool flip = (flags_ & kUpsideDown) != 0;
    // A chroma row is half a luma row, padding included. With h = 480 and s = 640 the first plane
    // starts at byte 307200 and the second 320 * 240 bytes later, at 384000; vFirst tells which is
    // V.
    const int cs = s / 2;
    const uint8_t* first = data + int64_t(h) * s;
    const uint8_t* second = first + int64_t(cs) * (h / 2);
    const uint8_t* uPlane = vFirst ? second : first;
    const uint8_t* vPlane = vFirst ? first : second;
    for (int oy = 0; oy < oh; ++oy) {
        const int sy = oy * n;
        const uint8_t* y = data + int64_t(sy) * s;
        const uint8_t* u = uPlane + int64_t(sy / 2) * cs;
        const uint8_t* v = vPlane + int64_t(sy / 2) * cs;
        uint32_t* out = OutputRow(picture_, oy, flip);
        for (int ox = 0; ox < ow; ++ox) {
            const int sx = ox * n;
            out[ox] = YuvToRgb32(y[sx], u[sx / 2], v[sx / 2]);
        }
    }
}

void VideoItem::ConvertPacked(const uint8_t* data, int w, int h, int s, bool uyvy) {
    if (w < 2 || h <= 0 || s < 2 * (w / 2) * 2) return;
    QMutexLocker lock(&lock_);
    const int n = decimation_;
    const int ow = w / n, oh = h / n;
    if (ow <= 0 || oh <= 0) return;
    if (picture_.width() != ow || picture_.height() != oh || picture_.format() != QImage::Format_RGB32)
        picture_ = QImage(ow, oh, QImage::Format_RGB32);
    const bool flip = (flags_ & kUpsideDown) != 0;
    // Four bytes carry two pixels: U Y V Y for uyvy, otherwise Y U Y V. The second pixel's luma
    // lies two bytes after the first's, and both share U and V.
    const int yo = uyvy ? 1 : 0, uo = uyvy ? 0 : 1, vo = uyvy ? 2 : 3;
    for (int oy = 0; oy < oh; ++oy) {
        const uint8_t* row = data + int64_t(oy) * n * s;
        uint32_t* out = OutputRow(picture_, oy, flip);
        for (int ox = 0; ox < ow; ++ox) {
            const int sx = ox * n;
            // An odd width can end in an incomplete group: with w = 5, s = 10 and n = 1, column 4
            // would need byte 11, so the row stops and that pixel is not written.
            if (sx / 2 * 4 + 3 >= s) break;
            const uint8_t* g = row + (sx / 2) * 4;
            out[ox] = YuvToRgb32(g[yo + 2 * (sx & 1)], g[uo], g[vo]);
        }
    }
}

QRect VideoItem::PaintTarget() const {
    QMutexLocker lock(&lock_);
    return PaintTargetLocked();
}

// Fits the picture by the side that limits it and centres it along the other; the caller holds
// lock_. A 640x360 picture in a 640x480 item has rw = 1 and rh = 0.75, so the width decides and it
// sits 60 down. A 480x480 picture there is limited by height and starts at x = 80.
QRect VideoItem::PaintTargetLocked() const {
    if (picture_.isNull()) return QRect();
    const QRectF r = rect();
    if (r.width() <= 0 || r.height() <= 0) return QRect();
    const float rw = float(picture_.width()) / float(r.width());
    const float rh = float(picture_.height()) / float(r.height());
    if (rw < rh) {
        const int th = int(r.height());
        const int tw = th > 0 ? picture_.scaledToHeight(th, Qt::FastTransformation).width() : 0;
        return QRect(int(std::floor((r.width() - tw) / 2)), 0, tw, th);
    }
    if (rw > rh) {
        const int tw = int(r.width());
        const int th = tw > 0 ? picture_.scaledToWidth(tw, Qt::FastTransformation).height() : 0;
        return QRect(0, int(std::floor((r.height() - th) / 2)), tw, th);
    }
    return QRect(int(std::floor((r.width() - picture_.width()) / 2)),
                 int(std::floor((r.height() - picture_.height()) / 2)), picture_.width(), picture_.height());
}

void VideoItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    QMutexLocker lock(&lock_);
    if (picture_.isNull()) return;
    // The lock spans measuring and drawing, so both see the same picture. Calling PaintTarget here
    // would deadlock.
    const QRect target = PaintTargetLocked();
    if (target.isEmpty()) return;
    // Unless the sizes match, the picture is scaled by the side that was fixed to the item, which
    // gives the same rounding as the target.
    if (target.size() == picture_.size()) painter->drawImage(target.topLeft(), picture_);
    else if (target.height() == int(rect().height()) && target.width() != int(rect().width()))
        painter->drawImage(target.topLeft(),
                           picture_.scaledToHeight(target.height(), Qt::FastTransformation));
    else painter->drawImage(target.topLeft(), picture_.scaledToWidth(target.width(), Qt::FastTransformation));
}

// Both items exist in either mode; mode only decides which one is visible. The scene is a child of
// the view and owns the items added to it, so none is deleted by hand.
VideoView::VideoView(QWidget* parent, int mode) : QGraphicsView(parent), mode_(mode) {
    scene_ = new VideoScene(this);
    connect(scene_, &VideoScene::clicked, this, &VideoView::SceneClicked);
    setScene(scene_);
    setFrameShape(QFrame::NoFrame);
    setLineWidth(0);
    setBackgroundBrush(QBrush(Qt::black, Qt::SolidPattern));
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    setInteractive(true);
    item_ = new VideoItem;
    item_->setZValue(-10);
    scene_->addItem(item_);
    item_->SetSize(640, 480);
    item_->setVisible(mode == 0);
    videoItem_ = new QGraphicsVideoItem;
    videoItem_->setZValue(-10);
    scene_->addItem(videoItem_);
    videoItem_->setVisible(mode == 1);
    // Set after SetSize, so that call does not choose a step while the video size is still
    // unknown.
    item_->SetModeFlags(VideoItem::kDecimateForSize);
}

// Frames may arrive on another thread, but a scene may be touched only on its own. The scene is
// also the context of the queued call, so Qt drops the call if the scene is destroyed first.
void VideoView::RequestUpdate() {
    if (QThread::currentThread() == scene_->thread()) scene_->update();
    else
        QMetaObject::invokeMethod(
            scene_, [scene = scene_] { scene->update(); }, Qt::QueuedConnection);
}

void VideoView::ShowFrame(const uint8_t* data, int w, int h, int bytesPerLine, int pixelFormat) {
    item_->SetFrame(data, w, h, bytesPerLine, pixelFormat);
    RequestUpdate();
}

void VideoView::ShowNV12Frame(const uint8_t* luma, const uint8_t* chroma, int w, int h) {
    // Both planes are taken to have w bytes per row. The video size is not updated on this path,
    // so the step is the one chosen earlier.
    item_->ConvertSemiPlanar(luma, chroma, w, h, w, false);
    RequestUpdate();
}

void VideoView::setVideoSize(QSizeF videosize, bool mirror, bool upsidedwn) {
    videoSize_ = videosize.toSize();
    if (!videosize.isEmpty()) {
        item_->SetVideoSize(videoSize_);
        item_->UpdateDecimation();
        item_->update();
    }
    // Changes the flip bit alone, so decimation stays on: flags 2 become 10 when upside down, and
    // 2 again afterwards.
    int flags = item_->ModeFlags();
    flags = upsidedwn ? (flags | VideoItem::kUpsideDown) : (flags & ~VideoItem::kUpsideDown);
    item_->SetModeFlags(flags);
    if (mirror) {
        // Half a turn about the vertical axis through the centre maps x to 2 * centre - x: with
        // the centre at 320, x = 100 shows at 540. Mirroring thus happens when painting, while the
        // flip is done as a frame is written.
        const QPointF centre = item_->pos() + item_->transformOriginPoint();
        QTransform t;
        t.translate(centre.x(), centre.y());
        t.rotate(180, Qt::YAxis);
        t.translate(-centre.x(), -centre.y());
        item_->setTransform(t);
    } else {
        item_->resetTransform();
    }
    FitItems();
}

// Resizing the item also chooses a new step for the next converted frame; until then paint scales
// the picture already there.
void VideoView::FitItems() {
    const QSize s = size();
    item_->SetSize(s.width(), s.height());
    videoItem_->setSize(QSizeF(s.width(), s.height()));
}

QSize VideoView::VideoSize() { return videoSize_; }

void VideoView::SceneClicked() { emit sceneclicked(); }

void VideoView::resizeEvent(QResizeEvent*) { FitItems(); }
