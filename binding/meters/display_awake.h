#pragma once
// Keeps the display on while an engine runs and its levels show: one
// org.freedesktop.ScreenSaver Inhibit over the session bus, taken at the first
// request of an engine's lifetime and released when the engine is gone. Without a
// session bus or the service it does nothing.
//
// Threads: GUI thread only (the bus replies arrive there).

#include <QDBusConnection>
#include <QObject>

class QDBusPendingCallWatcher;

class DisplayAwake : public QObject {
    Q_OBJECT
public:
    explicit DisplayAwake(QObject* parent = nullptr);   // the session bus
    explicit DisplayAwake(const QDBusConnection& bus, QObject* parent = nullptr);
    ~DisplayAwake() override;   // releases what it holds
    DisplayAwake(const DisplayAwake&) = delete;
    DisplayAwake& operator=(const DisplayAwake&) = delete;

    // Called at every refresh of the levels: true while an engine exists.
    void request(bool engineRunning);
    bool held() const { return state_ == State::Held; }
    bool waitingForReply() const { return state_ == State::Pending; }
    int inhibitCalls() const { return inhibitCalls_; }

private:
    enum class State { Idle, Pending, Held, Refused };
    void onInhibitReply(QDBusPendingCallWatcher* watcher);
    void sendUnInhibit();

    QDBusConnection bus_;
    State state_ = State::Idle;
    bool releaseOnReply_ = false;   // the engine stopped while the Inhibit was under way
    uint cookie_ = 0;
    int inhibitCalls_ = 0;
    QDBusPendingCallWatcher* pending_ = nullptr;
};
