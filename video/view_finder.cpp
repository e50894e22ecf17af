/*
 * Runs the camera side of the video window: picks a camera and one of its modes, starts it, and
 * shows the pictures in a dialog that remembers its place. VideoInputOn is the switch; it hands
 * the encoder values and output function to the probe, then OpenCamera creates, configures and
 * starts the camera, and CloseCamera undoes this. SetVideoParameters has to come before switching
 * on, since its values are read while the camera opens.
 */
#include "view_finder.h"

#include <QCameraInfo>
#include <QMessageBox>
#include <QSettings>
#include <QShowEvent>
#include <QVBoxLayout>

#include "binding/dialogs/dialog_services.h"
#include "kit/globals.h"
#include "video_convert.h"
#include "video_render_probe.h"
#include "x264_encoder.h"

QSettings& VideoSettings() {
    if (appSettings) return *appSettings;
    static QSettings fallback;
    return fallback;
}

// ---- QTCamera ----

int QTCamera::ChooseCamera(const QString& description, const QString& defaultDescription,
                           const QStringList& available) {
    // -1 stands for the default camera, and is also the result when the wanted name is not in the
    // list, as after unplugging. With A, B, A available, default B and wanted A, the result is 2.
    int chosen = -1;
    if (description.isEmpty() || description == defaultDescription) return chosen;
    for (int i = 0; i < available.size(); ++i)
        if (available[i] == description) chosen = i;   // the last match wins
    return chosen;
}

QTCamera::QTCamera(const QString& description, QObject* parent) : UniversalCamera(parent) {
    QCameraInfo info = QCameraInfo::defaultCamera();
    const QList<QCameraInfo> cameras = QCameraInfo::availableCameras();
    QStringList names;
    for (const QCameraInfo& c : cameras) names.append(c.description());
    const int index = ChooseCamera(description, info.description(), names);
    if (index >= 0) info = cameras[index];
    // Without a device no QCamera is created and the methods below answer with fixed values;
    // error() then gives ServiceMissingError, which makes VideoInputOn return 1.
    if (info.isNull()) return;
    camera_ = new QCamera(info);
    connect(camera_, &QCamera::stateChanged, this, &QTCamera::stateChanged);
    connect(camera_, QOverload<QCamera::Error>::of(&QCamera::error), this,
            QOverload<QCamera::Error>::of(&UniversalCamera::error));
    connect(camera_,
            QOverload<QCamera::LockStatus, QCamera::LockChangeReason>::of(&QCamera::lockStatusChanged), this,
            &QTCamera::lockStatusChanged);
}

QTCamera::~QTCamera() { delete camera_; }

void QTCamera::setViewfinder(QAbstractVideoSurface* surface) {
    if (camera_) camera_->setViewfinder(surface);
}

QList<QCameraViewfinderSettings> QTCamera::supportedViewfinderSettings(
    const QCameraViewfinderSettings& f) const {
    return camera_ ? camera_->supportedViewfinderSettings(f) : QList<QCameraViewfinderSettings>();
}

void QTCamera::setViewfinderSettings(const QCameraViewfinderSettings& s) {
    if (camera_) camera_->setViewfinderSettings(s);
}

QCameraViewfinderSettings QTCamera::viewfinderSettings() const {
    return camera_ ? camera_->viewfinderSettings() : QCameraViewfinderSettings();
}

QCamera::Error QTCamera::error() const { return camera_ ? camera_->error() : QCamera::ServiceMissingError; }

QString QTCamera::errorString() const { return camera_ ? camera_->errorString() : tr("Camera not set"); }

void QTCamera::load() {
    if (camera_) camera_->load();
}
void QTCamera::unload() {
    if (camera_) camera_->unload();
}
void QTCamera::start() {
    if (camera_) camera_->start();
}
void QTCamera::stop() {
    if (camera_) camera_->stop();
}
QCamera::State QTCamera::state() const { return camera_ ? camera_->state() : QCamera::UnloadedState; }
QCamera::LockStatus QTCamera::lockStatus() const {
    return camera_ ? camera_->lockStatus() : QCamera::Unlocked;
}

// ---- matching rules ----

QSize MatchCameraResolution(QSize wanted, const QList<QCameraViewfinderSettings>& settings) {
    if (wanted.isNull() && !settings.isEmpty()) wanted = settings.first().resolution();
    QSize best(0, 0);
    // An exact size ends the search. Otherwise the last mode of equal width wins, and the first
    // one high enough serves only while nothing else was found. Wanted 640x480 among 320x240,
    // 1280x720 and 640x360: 1280x720 is held, then replaced by 640x360. No match gives 0x0.
    for (const auto& s : settings) {
        const QSize r = s.resolution();
        if (r == wanted) return r;
        if (r.width() == wanted.width()) best = r;
        if (best == QSize(0, 0) && r.height() >= wanted.height()) best = r;
    }
    return best;
}

// r is frames per second times 1000, and 0 accepts any range. The tolerance absorbs rounding in
// the reported limits: 29970 fits a camera fixed at 29.97, while 30000 gives 30 and exceeds the
// 29.971 allowed.
bool FrameRateFits(const QCameraViewfinderSettings& s, int r) {
    if (r == 0) return true;
    const float x = float((r + 0.0005) / 1000.0);
    const float tol = 0.001f;
    const float lo = float(s.minimumFrameRate()), hi = float(s.maximumFrameRate());
    return (x >= lo - tol && x <= hi + tol) || (x >= hi - tol && x <= hi + tol);
}

QCameraViewfinderSettings PickViewfinderSetting(const QList<QCameraViewfinderSettings>& list, int r) {
    // List order decides between fitting modes. If none fits, the first is used although its
    // format or rate failed the test.
    for (const auto& s : list)
        if (IsEncodablePixelFormat(int(s.pixelFormat())) && FrameRateFits(s, r)) return s;
    return list.isEmpty() ? QCameraViewfinderSettings() : list.first();
}

// ---- ViewFinder ----

ViewFinder::ViewFinder(QWidget* parent) : VideoView(parent, 0) {
    // As a child, the probe is deleted only after the destructor body has closed the camera.
    probe_ = new VideoRenderProbe(this, this);
    connect(this, &VideoView::sceneclicked, this, &ViewFinder::sceneClicked);
}

ViewFinder::~ViewFinder() {
    // The camera must not go on delivering into a probe that is about to go.
    CloseCamera();
}

void ViewFinder::CloseCamera() {
    if (!camera_) return;
    // The order matters: the camera stops delivering, then the probe and encoder are closed, and
    // the probe is given a null camera before the object it was using is deleted.
    if (camera_->state() == QCamera::ActiveState) camera_->stop();
    probe_->stop();
    probe_->OpenEncoder(false);
    probe_->SetCamera(nullptr, 0, false);
    delete camera_;
    camera_ = nullptr;
}

void ViewFinder::SetVideoParameters(int videoSize, int bitrateKbps, int fpsTimes1000, int keyIntervalMs) {
    videoSize_ = videoSize;
    bitrate_ = bitrateKbps;
    frameRate_ = fpsTimes1000;
    keyInterval_ = keyIntervalMs;
}

QSize ViewFinder::CameraResolution() {
    QSize wanted;
    // The size is packed as width * 65536 + height, so 640x480 is 41943520. 65537, which would
    // unpack to 1x1, means that the stored setting decides.
    if (videoSize_ == 65537)
        wanted = VideoSettings().value(QStringLiteral("Video/InputResolution"), QSize(640, 480)).toSize();
    else wanted = QSize(videoSize_ >> 16, videoSize_ & 0xFFFF);
    if (!camera_) return wanted.isNull() ? QSize(320, 240) : wanted;
    return MatchCameraResolution(wanted, camera_->supportedViewfinderSettings(QCameraViewfinderSettings()));
}

void ViewFinder::ChooseViewfinderSettings(QSize size) {
    if (!camera_) return;
    // A rate of 0 defers to the settings, with 15000 (15 frames per second) as default. A stored 0
    // leaves the rate open.
    const int r = frameRate_ ? frameRate_
                             : VideoSettings().value(QStringLiteral("Video/InputFramerate"), 15000).toInt();
    const float x = float((r + 0.0005) / 1000.0);
    QCameraViewfinderSettings filter;
    if (size.isValid()) filter.setResolution(size);
    QList<QCameraViewfinderSettings> list = camera_->supportedViewfinderSettings(filter);
    // A camera that lists no modes gets one composed here. As the only entry it is what
    // PickViewfinderSetting returns, whether or not it passes the test there.
    if (list.isEmpty()) {
        if (r != 0) {
            filter.setMinimumFrameRate(x);
            filter.setMaximumFrameRate(x);
        }
        filter.setPixelFormat(QVideoFrame::Format_NV21);
        list.append(filter);
    }
    // A running camera may deliver another size or format after the change, so the encoder is
    // closed first.
    if (camera_->state() == QCamera::ActiveState) probe_->OpenEncoder(false);
    camera_->setViewfinderSettings(PickViewfinderSetting(list, r));
}

void ViewFinder::OpenCamera(const QString& device, const QString& driver) {
    CloseCamera();
    const bool upsideDown = VideoSettings().value(QStringLiteral("Video/InputVflip"), false).toBool();
    const bool mirror = VideoSettings().value(QStringLiteral("Video/InputHflip"), false).toBool();
    UniversalCamera* camera = nullptr;
    if (driver == QLatin1String("System")) camera = new QTCamera(device);
    else if (factory_) camera = factory_(driver, device);
    if (!camera) return;
    camera_ = camera;
    // GStreamer stamps frames with pipeline running time, not the time of day.
    probe_->SetRebaseStartTimes(driver == QLatin1String("System"));
    // The probe and the signal receivers are in place before load, so early errors are not missed.
    // Loading precedes the choice of mode because Qt lists a camera's modes only once it is
    // loaded, and the mode is set before start.
    probe_->SetCamera(camera_, mirror ? 2 : 1, upsideDown);
    connect(camera_, &UniversalCamera::stateChanged, this, &ViewFinder::updateCameraState);
    connect(camera_, qOverload<QCamera::Error>(&UniversalCamera::error), this,
            &ViewFinder::displayCameraError);
    connect(camera_, &UniversalCamera::lockStatusChanged, this, &ViewFinder::updateLockStatus);
    camera_->load();
    ChooseViewfinderSettings(CameraResolution());
    camera_->start();
}

int ViewFinder::VideoInputOn(bool on, void* func) {
    // Sent before the outcome is known, so listeners hear true even when opening fails.
    emit ShowVideoIn(on);
    if (on) {
        probe_->SetEncoderParameters(bitrate_, keyInterval_);
        probe_->SetOutputFunction(reinterpret_cast<VideoOutputFunction>(func));
        const QString driver =
            VideoSettings().value(QStringLiteral("Video/InputDriver"), QStringLiteral("System")).toString();
        const QString device =
            VideoSettings().value(QStringLiteral("Video/InputDevice"), QString()).toString();
        OpenCamera(device, driver);
        // 0 means running. After a 1 the camera object may still exist; the next call, on or off,
        // removes it through CloseCamera.
        return (camera_ && camera_->error() == QCamera::NoError && camera_->state() == QCamera::ActiveState)
                   ? 0
                   : 1;
    }
    CloseCamera();
    return 0;
}

void ViewFinder::sceneClicked() { emit SceneClicked(); }
void ViewFinder::updateCameraState(QCamera::State) {}
void ViewFinder::updateLockStatus(QCamera::LockStatus, QCamera::LockChangeReason) {}

void ViewFinder::displayCameraError() {
    const QString text = camera_ ? camera_->errorString() : QString();
    // An installed errorBox replaces the message box, whose exec() waits here until the user
    // closes it.
    if (errorBox) {
        errorBox(text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, tr("Camera error"), text, QMessageBox::Ok, this);
    box.exec();
}

// ---- ShowViewFinder ----

ShowViewFinder::ShowViewFinder(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ShowViewFinder"));
    resize(320, 240);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new ViewFinder(this);
    view_->setObjectName(QStringLiteral("viewwidget"));
    layout->addWidget(view_);
    setWindowTitle(tr("Camera"));
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint);
    // Used until a rectangle has been stored: the parent's size, 20 pixels to its right. A parent
    // at x = 100 and 800 wide gives x = 920.
    QRect fallback(0, 0, 640, 480);
    if (parent) {
        const QRect g = parent->geometry();
        fallback = g.translated(g.width() + 20, 0);
    }
    rect_ = VideoSettings().value(QStringLiteral("Geometry/ShowViewFinder"), fallback).toRect();
}

void ShowViewFinder::showEvent(QShowEvent* event) {
    if (!isMaximized()) restoreGeometryOnScreen(this, rect_);
    const QSize s = view_->VideoSize();
    // The window may not outgrow the video. Before a video size is set the value is invalid and no
    // limit applies.
    if (s.isValid()) setMaximumSize(s);
    QDialog::showEvent(event);
}

void ShowViewFinder::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) setWindowTitle(tr("Camera"));
    QDialog::changeEvent(event);
}

void ShowViewFinder::hideEvent(QHideEvent* event) {
    // While maximised, rect_ keeps the last normal rectangle, so the maximised size is not stored
    // as the normal one.
    if (!isMaximized()) rect_ = geometry();
    VideoSettings().setValue(QStringLiteral("Geometry/ShowViewFinder"), rect_);
    QDialog::hideEvent(event);
}
