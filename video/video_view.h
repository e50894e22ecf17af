#pragma once
// The widget that shows video pictures: RGB frames copied, YUV frames converted
// to RGB32 with decimation, NV12 planes from a decoder; mirrored or upside down.
//
// Threads: ShowFrame and ShowNV12Frame may run on any thread (the item's lock
// guards the picture); the scene update is posted to the GUI thread. Everything
// else, and painting, runs on the GUI thread.

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QSizeF>

#include <cstdint>

class QGraphicsVideoItem;

class VideoScene : public QGraphicsScene {
    Q_OBJECT
public:
    using QGraphicsScene::QGraphicsScene;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
};

class VideoItem : public QGraphicsRectItem {
public:
    enum : int { kDecimateForSize = 2, kUpsideDown = 8 };

    VideoItem();
    void SetSize(qreal w, qreal h);
    void UpdateDecimation();
    void SetDecimation(int tw, int th);
    void SetFrame(const uint8_t* data, int w, int h, int bytesPerLine, int pixelFormat);
    // Semi-planar conversion; vuOrder: V before U (NV21).
    void ConvertSemiPlanar(const uint8_t* luma, const uint8_t* chroma, int w, int h, int stride,
                           bool vuOrder);

    void SetModeFlags(int flags);
    int ModeFlags() const;
    void SetVideoSize(QSize size);
    QSize VideoSizeValue() const;
    int Decimation() const;
    QImage Picture() const;   // a copy, for inspection
    // Where paint puts the picture in the rectangle, and the size it is drawn at.
    QRect PaintTarget() const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void ConvertPlanar(const uint8_t* data, int w, int h, int s, bool vFirst);
    void ConvertPacked(const uint8_t* data, int w, int h, int s, bool uyvy);
    QRect PaintTargetLocked() const;

    QImage picture_;
    QSize videoSize_;
    int flags_ = 0;
    int decimation_ = 1;
    mutable QMutex lock_;
};

class VideoView : public QGraphicsView {
    Q_OBJECT
public:
    explicit VideoView(QWidget* parent = nullptr, int mode = 0);

    void ShowFrame(const uint8_t* data, int w, int h, int bytesPerLine, int pixelFormat);
    void ShowNV12Frame(const uint8_t* luma, const uint8_t* chroma, int w, int h);
    virtual void FitItems();
    virtual QSize VideoSize();

    VideoItem* Item() const { return item_; }
    QGraphicsVideoItem* QtVideoItem() const { return videoItem_; }
    VideoScene* Scene() const { return scene_; }

signals:
    void sceneclicked();

public slots:
    void setVideoSize(QSizeF videosize, bool mirror, bool upsidedwn);
    void SceneClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void RequestUpdate();

    int mode_ = 0;
    VideoScene* scene_ = nullptr;
    VideoItem* item_ = nullptr;
    QGraphicsVideoItem* videoItem_ = nullptr;
    QSize videoSize_;
};
