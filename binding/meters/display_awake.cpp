#include "display_awake.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const char kService[] = "org.freedesktop.ScreenSaver";
const char kPath[] = "/org/freedesktop/ScreenSaver";
const char kInterface[] = "org.freedesktop.ScreenSaver";
// A screen saver that does not answer must not hold the GUI thread (the destructor
// waits for an outstanding reply).
constexpr int kReplyTimeoutMs = 2000;

}   // namespace

DisplayAwake::DisplayAwake(QObject* parent) : DisplayAwake(QDBusConnection::sessionBus(), parent) {}

DisplayAwake::DisplayAwake(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {}

DisplayAwake::~DisplayAwake() {
    // An outstanding Inhibit is waited for (onInhibitReply runs inside the wait), so
    // that its cookie is given back rather than left with the screen saver.
    if (state_ == State::Pending && pending_) pending_->waitForFinished();
    if (state_ == State::Held) sendUnInhibit();
}

void DisplayAwake::request(bool engineRunning) {
    if (engineRunning) {
        releaseOnReply_ = false;
        if (state_ != State::Idle || !bus_.isConnected()) return;
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
        call << QStringLiteral("ZENU Subscribe") << QStringLiteral("levels shown");
        pending_ = new QDBusPendingCallWatcher(bus_.asyncCall(call, kReplyTimeoutMs), this);
        connect(pending_, &QDBusPendingCallWatcher::finished, this, &DisplayAwake::onInhibitReply);
        ++inhibitCalls_;
        state_ = State::Pending;
        return;
    }
    switch (state_) {
    case State::Held:
        sendUnInhibit();
        state_ = State::Idle;
        break;
    case State::Pending: releaseOnReply_ = true; break;
    case State::Refused: state_ = State::Idle; break;   // the next engine may try again
    case State::Idle: break;
    }
}

void DisplayAwake::onInhibitReply(QDBusPendingCallWatcher* watcher) {
    QDBusPendingReply<uint> reply = *watcher;
    watcher->deleteLater();
    if (watcher == pending_) pending_ = nullptr;
    if (state_ != State::Pending) return;
    if (reply.isError()) {
        // No screen saver on this bus: not asked again while this engine runs.
        state_ = State::Refused;
        if (releaseOnReply_) state_ = State::Idle;
        releaseOnReply_ = false;
        return;
    }
    cookie_ = reply.value();
    state_ = State::Held;
    if (releaseOnReply_) {
        releaseOnReply_ = false;
        sendUnInhibit();
        state_ = State::Idle;
    }
}

void DisplayAwake::sendUnInhibit() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    call << cookie_;
    call.setAutoStartService(false);
    // Nobody waits for the answer; the message leaves in order after the Inhibit.
    bus_.send(call);
    cookie_ = 0;
}
