#pragma once
// The window that shows decoded video (replay of a recording's companion): a
// VideoView filling a dialog, fed by a decoder through DecoderPreviewIF. With the
// size grip on it keeps its geometry in "Geometry/VideoPreview" and is never
// larger than the picture; embedded (frameless, grip off) it stores nothing.
//
// Threads: SetSize and ShowNV12/ShowFrame run on the decoder's thread (the size
// travels to the GUI thread by a queued signal; the view copies the picture
// under its own lock); everything else on the GUI thread.

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <atomic>

#include "video/decoder/decoder_preview.h"

class VideoView;

class PreviewWindow : public QDialog, public DecoderPreviewIF {
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget* parent = nullptr);

    void SetSize(int width, int height) override;
    bool ShowFrame(const uint8_t* data, int width, int height, int bytesPerLine, int format,
                   int64_t stamp) override;
    bool ShowNV12(const uint8_t* luma, const uint8_t* chroma, int64_t stamp) override;
    QGraphicsVideoItem* GraphicsVideoItem() override;

    VideoView* View() const { return view_; }
    QRect SavedGeometry() const { return saved_; }
    QSize VideoSizeValue() const;

signals:
    void setVideoSize(QSizeF s, bool mirror, bool upsidedwn);

public slots:
    void SetVideoSize(const QSizeF s, bool mirror, bool upsidedwn);
    void nativeSizeChanged(QSizeF s);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shown pictures skip up to the seek target; false when nothing may be shown yet.
    bool PassSkip(int64_t stamp, int* w, int* h);

    VideoView* view_ = nullptr;
    QRect saved_;
    std::atomic<int> videoW_{-1}, videoH_{-1};   // invalid until SetSize
};
