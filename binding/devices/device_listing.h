#pragma once
// The device lists of an interface text, asked on a thread of their own. Asking a
// sound server connects to it and waits for its answer, Qt's back end opens every
// device, a JACK probe joins the server: a stopped or slow server must not stop the
// window that asks.
//
// Threads: DeviceLister is made, asked and destroyed in the GUI thread; the listing
// runs on its worker thread and Listed is emitted in the GUI thread. A listing still
// running when the lister goes is left to finish on its own and is not delivered.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "binding/devices/audio_device.h"

struct DeviceListing {
    int request = 0;   // the number Request returned
    QString interfaceText;
    QList<ZenuAudioDevice> devices[2];   // inputs, outputs: the listing without a name
    // The multi-channel interfaces: each listed device with its channels, as the
    // listing by that device's name gives it.
    QHash<QString, ZenuAudioDevice> named[2];

    // The listing by name: that one device, or none.
    QList<ZenuAudioDevice> Named(int mode, const QString& name) const;
};

class DeviceLister : public QObject {
    Q_OBJECT
public:
    using ListFunction =
        std::function<QList<ZenuAudioDevice>(int mode, const QString& interfaceText, const QString& name)>;
    // `list` runs on the worker thread; CLiveLib::ListAudioDevices when empty.
    explicit DeviceLister(ListFunction list = {}, QObject* parent = nullptr);
    ~DeviceLister() override;
    DeviceLister(const DeviceLister&) = delete;
    DeviceLister& operator=(const DeviceLister&) = delete;

    // Lists `interfaceText` on the worker; returns the request's number. A request made
    // while an older one waits replaces it; one already running is still delivered.
    int Request(const QString& interfaceText);

    // Both lists of `interfaceText` (and, for the multi-channel interfaces, each
    // device by name), as the worker makes them.
    static DeviceListing List(const ListFunction& list, const QString& interfaceText);

signals:
    void Listed(const DeviceListing& listing);

private:
    struct State;
    std::shared_ptr<State> state_;
};
