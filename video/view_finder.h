#pragma once
// The view finder: owns the camera whose pictures are sent and recorded and the
// frame probe they pass through, and answers the binding's VideoInputOn. QTCamera
// is the camera interface over Qt's QCamera ("System"); ShowViewFinder is the small
// camera window that holds the view finder.
//
// Threads: GUI thread only (VideoInputOn arrives on a direct connection from the
// binding's caller, which runs on the GUI thread).

#include <QCamera>
#include <QCameraViewfinderSettings>
#include <QDialog>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

#include "universal_camera.h"
#include "video_view.h"

class QSettings;
class VideoRenderProbe;

class QTCamera : public UniversalCamera {
    Q_OBJECT
public:
    explicit QTCamera(const QString& description, QObject* parent = nullptr);
    ~QTCamera() override;

    // The camera to use among the system's: the last whose description equals the
    // wanted one, unless it is empty or the default's; -1 = the default camera.
    static int ChooseCamera(const QString& description, const QString& defaultDescription,
                            const QStringList& available);

    void setViewfinder(QAbstractVideoSurface* surface) override;
    QList<QCameraViewfinderSettings> supportedViewfinderSettings(
        const QCameraViewfinderSettings& filter = QCameraViewfinderSettings()) const override;
    void setViewfinderSettings(const QCameraViewfinderSettings& settings) override;
    QCameraViewfinderSettings viewfinderSettings() const override;
    QCamera::Error error() const override;
    QString errorString() const override;
    QMediaObject* mediaObject() override { return camera_; }
    void load() override;
    void unload() override;
    void start() override;
    void stop() override;
    QCamera::State state() const override;
    QCamera::LockStatus lockStatus() const override;

private:
    QCamera* camera_ = nullptr;
};

// The resolution to ask a camera for among its settings, by the best-match rules:
// an exact size, else the last of the wanted width, else the first tall enough;
// 0 x 0 when none. A null wanted size takes the first setting's.
QSize MatchCameraResolution(QSize wanted, const QList<QCameraViewfinderSettings>& settings);
// Whether a setting's frame rates take x frames per second (rate r x 1000; r 0 = any).
bool FrameRateFits(const QCameraViewfinderSettings& s, int r);
// The first setting with an encodable format and a fitting rate, else the first.
QCameraViewfinderSettings PickViewfinderSetting(const QList<QCameraViewfinderSettings>& list, int r);

class ViewFinder : public VideoView {
    Q_OBJECT
public:
    explicit ViewFinder(QWidget* parent = nullptr);
    ~ViewFinder() override;

    void SetVideoParameters(int videoSize, int bitrateKbps, int fpsTimes1000, int keyIntervalMs);
    QSize CameraResolution();
    QSize VideoSize() override { return CameraResolution(); }
    void OpenCamera(const QString& device, const QString& driver);
    void ChooseViewfinderSettings(QSize size);

    UniversalCamera* Camera() const { return camera_; }
    VideoRenderProbe* Probe() const { return probe_; }
    // Makes the camera for a driver name other than "System"; a test or the DeckLink
    // layer installs it. Null result: no camera.
    using CameraFactory = std::function<UniversalCamera*(const QString& driver, const QString& device)>;
    void SetCameraFactory(CameraFactory factory) { factory_ = std::move(factory); }
    // The error box; replaced by tests (the default is a modal warning box).
    std::function<void(const QString& text)> errorBox;

signals:
    void ShowVideoIn(bool on);
    void SceneClicked();

public slots:
    int VideoInputOn(bool on, void* func);
    void sceneClicked();
    void updateCameraState(QCamera::State state);
    void updateLockStatus(QCamera::LockStatus status, QCamera::LockChangeReason reason);
    void displayCameraError();

private:
    void CloseCamera();

    UniversalCamera* camera_ = nullptr;
    VideoRenderProbe* probe_ = nullptr;
    int bitrate_ = 0;
    int keyInterval_ = 0;
    int videoSize_ = 0;
    int frameRate_ = 0;
    CameraFactory factory_;
};

class ShowViewFinder : public QDialog {
    Q_OBJECT
public:
    explicit ShowViewFinder(QWidget* parent = nullptr);
    ViewFinder* viewFinder() const { return view_; }
    QRect StoredRect() const { return rect_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;   // the title follows a language change

private:
    ViewFinder* view_ = nullptr;
    QRect rect_;
};

// The settings store the video windows read: the application's, else the default.
QSettings& VideoSettings();
