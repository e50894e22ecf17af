#pragma once
// The one camera interface of the view finder and the frame probe, whatever
// delivers the pictures (a Qt camera, a DeckLink input, the test pattern).
//
// Threads: every operation runs on the GUI thread. A camera hands its frames to
// the surface it was given, on a thread of its own choosing (the GUI thread for Qt
// cameras, a driver or generator thread otherwise); once stop() has returned it
// delivers no further frame.

#include <QAbstractVideoSurface>
#include <QCamera>
#include <QCameraViewfinderSettings>
#include <QList>
#include <QObject>
#include <QString>

class QMediaObject;

class UniversalCamera : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~UniversalCamera() override = default;

    virtual void setViewfinder(QAbstractVideoSurface* surface) = 0;
    virtual QList<QCameraViewfinderSettings> supportedViewfinderSettings(
        const QCameraViewfinderSettings& filter = QCameraViewfinderSettings()) const = 0;
    virtual void setViewfinderSettings(const QCameraViewfinderSettings& settings) = 0;
    virtual QCameraViewfinderSettings viewfinderSettings() const = 0;
    virtual QCamera::Error error() const = 0;
    virtual QString errorString() const = 0;
    virtual QMediaObject* mediaObject() = 0;   // null: frames come through the surface only

public slots:
    virtual void load() = 0;
    virtual void unload() = 0;
    virtual void start() = 0;
    virtual void stop() = 0;

public:
    virtual QCamera::State state() const = 0;
    virtual QCamera::LockStatus lockStatus() const = 0;

signals:
    void stateChanged(QCamera::State state);
    void error(QCamera::Error error);
    void lockStatusChanged(QCamera::LockStatus status, QCamera::LockChangeReason reason);
};

// Whether a settings entry matches a filter the way QCamera filters: every field the
// filter sets must be equal.
bool ViewfinderSettingsMatch(const QCameraViewfinderSettings& setting,
                             const QCameraViewfinderSettings& filter);
