/*
 * Shows notifications with buttons through the desktop's D-Bus notification service and passes the
 * answers on as Qt signals. notify subscribes on first use, asks the server what it can do, then
 * sends the message and returns the server's id for it. That id ties later actionInvoked and
 * closed signals to the notification and is what close takes; 0 means that no id was obtained.
 */
#include "desktop_notification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

}   // namespace

DesktopNotifications::DesktopNotifications(int timeoutMs, QObject* parent)
    : QObject(parent), timeoutMs_(timeoutMs) {}

DesktopNotifications::~DesktopNotifications() {
    if (!connected_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.disconnect(kService, kPath, kInterface, "ActionInvoked", this, SLOT(onActionInvoked(uint, QString)));
    bus.disconnect(kService, kPath, kInterface, "NotificationClosed", this, SLOT(onClosed(uint, uint)));
}

bool DesktopNotifications::connectSignals() {
    // Subscribing again would deliver each signal twice. Without a bus the flag stays false and
    // the next notify tries again.
    if (connected_) return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    // Subscribed before the first Notify, so an answer that comes at once is not lost.
    connected_ =
        bus.connect(kService, kPath, kInterface, "ActionInvoked", this,
                    SLOT(onActionInvoked(uint, QString))) &&
        bus.connect(kService, kPath, kInterface, "NotificationClosed", this, SLOT(onClosed(uint, uint)));
    return connected_;
}

// Blocks for up to two calls, each limited by timeoutMs_: at 500 the caller may wait about a
// second.
quint32 DesktopNotifications::notify(const QString& appName, const QString& summary, const QString& body,
                                     const QStringList& actions) {
    if (!connectSignals()) return 0;
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusMessage caps =
        bus.call(QDBusMessage::createMethodCall(kService, kPath, kInterface, "GetCapabilities"), QDBus::Block,
                 timeoutMs_);
    const QStringList capabilities = caps.type() == QDBusMessage::ReplyMessage && !caps.arguments().isEmpty()
                                         ? caps.arguments().first().toStringList()
                                         : QStringList();
    if (!capabilities.contains(QStringLiteral("actions"))) return 0;
    // A server with body markup would read a caller's "<" and "&" as markup.
    const QString shownBody =
        capabilities.contains(QStringLiteral("body-markup")) ? body.toHtmlEscaped() : body;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
    // The server expects the urgency as a single byte; a plain int would go out as another D-Bus
    // type.
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2)));   // critical: no expiry
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("zenu-subscribe"));
    // The interface fixes the order and the integer types: the first 0 replaces no earlier
    // notification, the empty string names no icon, the last 0 sets no expiry.
    call << appName << quint32(0) << QString() << summary << shownBody << actions << hints << qint32(0);
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs_);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return 0;
    return reply.arguments().first().toUInt();
}

void DesktopNotifications::close(quint32 id) {
    // notify returns 0 on failure, so its result can be passed on unchecked.
    if (id == 0) return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "CloseNotification");
    call << id;
    // No wait: the server answers with NotificationClosed, which is not needed here.
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}

// The subscription does not filter by id, so a receiver must compare it with the one notify
// returned.
void DesktopNotifications::onActionInvoked(uint id, const QString& key) { emit actionInvoked(id, key); }

void DesktopNotifications::onClosed(uint id, uint reason) { emit closed(id, reason); }
