#pragma once
// Device change notifications over PulseAudio's subscription: sinks and sources
// that come (state 1) or go (state 4), a card port that loses its jack (state 8),
// and a changed default sink or source ("eRender"/"eCapture", "eConsole").
//
// Threads: made and destroyed in the GUI thread. libpulse calls back on its own
// threaded main loop; the signals are emitted there and reach receivers in other
// threads queued (all argument types are plain Qt values). Without a reachable
// server the object exists and never emits; a server lost after connecting is
// connected to again once it is back, and its changes are reported from then on.

#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_time_event;

class AudioDeviceNotifications : public QObject {
    Q_OBJECT
public:
    AudioDeviceNotifications();
    ~AudioDeviceNotifications() override;
    AudioDeviceNotifications(const AudioDeviceNotifications&) = delete;
    AudioDeviceNotifications& operator=(const AudioDeviceNotifications&) = delete;

    // Subscribed, with the names and defaults read (set before the constructor returns).
    bool Connected() const { return haveDefaults_; }

    // Texts of the default-change signal, by flow and role number.
    static QString FlowText(int flow);   // 0 eRender, 1 eCapture, 2 eAll, else "?????"
    static QString RoleText(int role);   // 0 eConsole, 1 eMultimedia, 2 eCommunications

signals:
    void DeviceChanged(QString id, QString name, int state);
    void DefaultDeviceChanged(QString flow, QString role);

public:
    // userdata of the info queries: whether the answer announces a new device.
    struct InfoTag {
        AudioDeviceNotifications* owner;
        bool announce;
    };
    // libpulse callbacks; main-loop thread only.
    void OnContextState();
    void OnEvent(int facility, int type, unsigned index);
    void OnSinkInfo(unsigned index, const char* name, const char* description, bool isSource, bool announce);
    void OnServerInfo(const char* defaultSink, const char* defaultSource);
    void OnCardPorts(unsigned index, const QString& cardName, const QHash<QString, int>& ports);
    void OnRetry();

private:
    // A new context connecting to the default server; false when it could not start.
    bool Connect();
    // After a lost server: Connect() again shortly (main-loop thread or under its lock).
    void ScheduleRetry();

    pa_threaded_mainloop* loop_ = nullptr;
    pa_time_event* retry_ = nullptr;
    bool closing_ = false;
    pa_context* context_ = nullptr;
    bool ready_ = false;
    InfoTag quiet_{this, false};
    InfoTag announce_{this, true};
    // Names by (source? 1 : 0, index), kept in advance: a removed device can no
    // longer be asked for its name.
    QHash<quint64, QString> names_;
    QHash<quint64, QString> ids_;
    QString defaultSink_, defaultSource_;
    std::atomic<bool> haveDefaults_{false};
    QHash<QString, int> portAvailable_;   // "card/port" -> pa_port_available
};
