/*
 * Hands decoded pictures to a VideoView and keeps the dialog's size and place in step with them.
 * SetSize records the picture size in atomics and announces it by signal; SetVideoSize then passes
 * it to the view and caps the dialog. Both show methods go through PassSkip, which drops pictures
 * before a seek target and reads the recorded size. saved_ holds the normal window geometry
 * between showing and hiding.
 */
#include "preview_window.h"

#include <QSettings>
#include <QShowEvent>
#include <QVBoxLayout>

#include "binding/dialogs/dialog_services.h"
#include "video/video_view.h"
#include "video/view_finder.h"

namespace {
const QString kGeometryKey = QStringLiteral("Geometry/VideoPreview");
}

PreviewWindow::PreviewWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowFlags(windowFlags() | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new VideoView(this, 0);
    view_->setObjectName(QStringLiteral("videoview"));
    layout->addWidget(view_);
    // Without stored geometry the window opens 20 pixels right of its parent: a parent at x 100,
    // 800 wide, gives x 920.
    QRect fallback(0, 0, 640, 480);
    if (parent) {
        const QRect g = parent->geometry();
        fallback = QRect(g.x() + g.width() + 20, g.y(), 640, 480);
    }
    saved_ = VideoSettings().value(kGeometryKey, fallback).toRect();
    connect(this, &PreviewWindow::setVideoSize, this, &PreviewWindow::SetVideoSize);
}

QSize PreviewWindow::VideoSizeValue() const { return QSize(videoW_.load(), videoH_.load()); }

void PreviewWindow::SetSize(int width, int height) {
    if (width == 0 || height == 0) return;
    videoW_ = width;
    videoH_ = height;
    emit setVideoSize(QSizeF(width, height), false, false);
}

bool PreviewWindow::PassSkip(int64_t stamp, int* w, int* h) {
    // With a target of 9000, stamp 6000 is dropped and 9000 is shown. That resets the target to
    // -1, so lower stamps pass again after a rewind.
    if (stamp < skipUntil.load()) return false;
    skipUntil.store(-1);
    *w = videoW_.load();
    *h = videoH_.load();
    return true;
}

bool PreviewWindow::ShowNV12(const uint8_t* luma, const uint8_t* chroma, int64_t stamp) {
    int w = 0, h = 0;
    // A skipped picture counts as handled; false means that no size is known yet.
    if (!PassSkip(stamp, &w, &h)) return true;
    if (w <= 0 || h <= 0) return false;
    view_->ShowNV12Frame(luma, chroma, w, h);
    return true;
}

bool PreviewWindow::ShowFrame(const uint8_t* data, int width, int height, int bytesPerLine, int format,
                              int64_t stamp) {
    int w = 0, h = 0;
    if (!PassSkip(stamp, &w, &h)) return true;
    // The recorded size is just a gate here; the picture is passed on with its own width and
    // height.
    if (w <= 0 || h <= 0) return false;
    view_->ShowFrame(data, width, height, bytesPerLine, format);
    return true;
}

QGraphicsVideoItem* PreviewWindow::GraphicsVideoItem() { return view_->QtVideoItem(); }

void PreviewWindow::SetVideoSize(const QSizeF s, bool mirror, bool upsidedwn) {
    view_->setVideoSize(s, mirror, upsidedwn);
    if (isSizeGripEnabled()) setMaximumSize(s.toSize());
}

void PreviewWindow::nativeSizeChanged(QSizeF s) { SetSize(int(s.width()), int(s.height())); }

void PreviewWindow::showEvent(QShowEvent* event) {
    if (isSizeGripEnabled()) {
        if (!isMaximized()) restoreGeometryOnScreen(this, saved_);
        const QSize s = view_->VideoSize();
        if (s.isValid()) setMaximumSize(s);
    }
    QDialog::showEvent(event);
}

void PreviewWindow::hideEvent(QHideEvent* event) {
    if (isSizeGripEnabled()) {
        // A maximised window keeps the earlier normal geometry, which is what gets stored.
        if (!isMaximized()) saved_ = geometry();
        VideoSettings().setValue(kGeometryKey, saved_);
    }
    QDialog::hideEvent(event);
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const QSize s = VideoSizeValue();
    if (s.isValid() && !s.isEmpty()) emit setVideoSize(QSizeF(s), false, false);
}
