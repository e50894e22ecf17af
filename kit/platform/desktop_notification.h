#pragma once

// Desktop notifications over the session bus (org.freedesktop.Notifications, desktop
// notification protocol, version 1.2). Only servers that show action buttons count: an
// incoming call must be answerable from the notification. Every call is bounded by a
// short time-out so a bus without a server never stalls the GUI.
// Thread ownership: the GUI thread.

#include <QObject>
#include <QStringList>

class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifications(int timeoutMs = 1000, QObject* parent = nullptr);
    ~DesktopNotifications() override;

    // The server's id of a notification that stays until closed; 0 when no server with
    // actions answered. `actions` holds key, label pairs.
    quint32 notify(const QString& appName, const QString& summary, const QString& body,
                   const QStringList& actions);
    void close(quint32 id);

signals:
    void actionInvoked(quint32 id, QString key);
    void closed(quint32 id, quint32 reason);   // reason 2: dismissed by the user

private slots:
    void onActionInvoked(uint id, const QString& key);
    void onClosed(uint id, uint reason);

private:
    bool connectSignals();

    int timeoutMs_;
    bool connected_ = false;
};
