#pragma once

// What the program asks of the desktop: standard folders, protected strings through
// the secure store, dark mode and accent colour, and the incoming-call notification
// with its ring tone. One instance (xplatformInstance) is built before main and lives
// to the end of the process; its windows and sound are released when the application
// object goes, since no widget may outlive it. Thread ownership: the GUI thread only.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "desktop_notification.h"
#include "secure_store.h"

class QPalette;
class QSound;
class callwarning;

class xplatform : public QObject {
    Q_OBJECT
public:
    xplatform();
    ~xplatform() override;

    // Filled by the shell once it knows them (the data folder `inipath` ends in "/").
    std::function<QString()> dataFolder;
    std::function<bool()> portableMode;

    static constexpr int kMusicFolder = 4;
    QString standardPath(int kind, const QString& subFolder);
    static QString joinPath(const QString& base, const QString& subFolder);

    // The desktop portal's colour scheme and accent where it answers, else the palette
    // seen at the first call (before the night mode changes it).
    bool isDarkMode();
    QString accentColor();

    // Empty in portable mode and on any failure.
    QByteArray encryptString(const QByteArray& plain);
    QByteArray decryptString(const QByteArray& value);
    // The store of protected strings; its back end comes from the settings at first use
    // unless set here before.
    void configureSecureStore(const SecureStoreConfig& config);
    SecureStore& secureStore();

    // kind 1: notify and ring; 2: nothing; any other kind, or 1 while up: close and silence.
    int showCallNotification(int kind, const QString& caller, int protocol);
    void playSound(const QString& path);
    static int notificationState();   // 1 while an incoming-call notification is up

    // Released by the application object's shutdown; also callable directly.
    void releaseWindows();

    // What is up now, for the shell and tests.
    bool desktopNotificationShown() const { return desktopId_ != 0; }
    callwarning* popup() const { return popup_; }
    QSound* sound() const { return sound_; }

public slots:
    void notificationselected(const QString& button);

signals:
    void Open();
    void Dismiss();
    void Pickup(QString name);

private:
    void ensureAppHooks();
    void closeNotification();
    void capturePalette();

    callwarning* popup_ = nullptr;
    QSound* sound_ = nullptr;
    std::unique_ptr<SecureStore> store_;
    std::unique_ptr<DesktopNotifications> notifications_;
    quint32 desktopId_ = 0;
    bool hooked_ = false;
    std::unique_ptr<QPalette> startupPalette_;
};

extern xplatform xplatformInstance;
