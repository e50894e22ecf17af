/*
 * Gives the application its desktop services under Linux: theme queries, folders, protected
 * strings and the incoming call alert with its ring. Theme queries ask the desktop portal and fall
 * back to the palette captured at first use. A call goes to the notification server or, if that
 * gives no id, to a popup; the buttons of both lead to notificationselected, which stops the ring,
 * emits the matching signal and takes the alert down. The single static instance exists before and
 * after the application object, so ensureAppHooks ties what needs that object to its lifetime and
 * releaseWindows lets go of it in time.
 */
#include "xplatform.h"

#include <QApplication>
#include <QColor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QSettings>
#include <QSound>
#include <QStandardPaths>

#include "callwarning.h"

xplatform xplatformInstance;

namespace {

// 1 once a call has been announced, 0 otherwise. A button press leaves it at 1; it returns to 0 in
// the else branch of showCallNotification.
int notificationStateValue = 0;

// The portal is asked with a blocking call, so this is the longest a theme query can hold up its
// caller.
constexpr int kPortalTimeoutMs = 500;
const char* const kRingTone = ":/files/ringtone.wav";

// org.freedesktop.portal.Settings.Read wraps the value in one variant more on older
// portals; unwrap until a plain value is left.
QVariant PortalSetting(const QString& key) {
    // An invalid QVariant stands for no bus, an error reply, a time-out or an empty reply alike,
    // and the callers then use the palette.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return {};
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), "Read");
    call << QStringLiteral("org.freedesktop.appearance") << key;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kPortalTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    QVariant value = reply.arguments().first();
    // A doubly wrapped 1 is plain after two rounds. The limit of three ends the loop whatever a
    // portal sends.
    for (int depth = 0; depth < 3 && value.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

// qAddPostRoutine takes a plain function without arguments, hence the detour through the global
// instance.
void ReleaseAtExit() { xplatformInstance.releaseWindows(); }

}   // namespace

// Q_INIT_RESOURCE can't be used inside a namespace, so this is a static function outside the
// unnamed one.
static void InitPlatformResources() { Q_INIT_RESOURCE(platform); }

xplatform::xplatform() : QObject(nullptr) { InitPlatformResources(); }

// Normally nothing is left here: the post routine released it with the application.
xplatform::~xplatform() { releaseWindows(); }

int xplatform::notificationState() { return notificationStateValue; }

// Joins with a single slash, creates the folder and returns its path: "/home/u/Music" and "calls"
// give "/home/u/Music/calls".
QString xplatform::joinPath(const QString& base, const QString& subFolder) {
    QString path = base;
    if (!subFolder.isEmpty()) {
        if (!path.isEmpty() && !path.endsWith('/')) path += '/';
        path += subFolder;
    }
    // With neither a base nor a subfolder there is nothing to create.
    if (path.isEmpty()) return path;
    const QFileInfo info(path);
    path = info.isAbsolute() ? info.absoluteFilePath() : path;
    // The size check keeps the root "/" from becoming an empty path.
    if (path.size() > 1 && path.endsWith('/')) path.chop(1);
    QDir().mkpath(path);
    return path;
}

// Any kind other than kMusicFolder means the data folder, which the dataFolder callback supplies;
// it has to be set before the first such request.
QString xplatform::standardPath(int kind, const QString& subFolder) {
    QString base;
    if (kind == kMusicFolder) {
        base = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    } else {
        base = dataFolder ? dataFolder() : QString();
        if (base.isEmpty()) qCritical("inipath not set yet !");
    }
    return joinPath(base, subFolder);
}

void xplatform::capturePalette() {
    // Captured once, so a palette that the application sets later doesn't feed back into
    // isDarkMode and accentColor. The first query should therefore come before such a change.
    if (!startupPalette_) startupPalette_ = std::make_unique<QPalette>(QGuiApplication::palette());
}

bool xplatform::isDarkMode() {
    capturePalette();
    // color-scheme: 1 prefers dark, 2 prefers light, 0 no preference.
    bool ok = false;
    const uint scheme = PortalSetting(QStringLiteral("color-scheme")).toUInt(&ok);
    if (ok && scheme == 1) return true;
    if (ok && scheme == 2) return false;
    // Reached for 0, for unknown values and when the portal gave no number. Lightness runs from 0
    // to 255: a white window (255) is light, #303030 (48) is dark.
    return startupPalette_->color(QPalette::Window).lightness() < 128;
}

QString xplatform::accentColor() {
    capturePalette();
    // accent-color: (ddd), red, green and blue in [0, 1]; out of range means unset.
    const QVariant accent = PortalSetting(QStringLiteral("accent-color"));
    // Qt hands over a D-Bus structure that it has no registered type for as a QDBusArgument, which
    // must be read field by field.
    if (accent.userType() == qMetaTypeId<QDBusArgument>()) {
        const QDBusArgument arg = accent.value<QDBusArgument>();
        if (arg.currentType() == QDBusArgument::StructureType) {
            // Starting at -1, outside the valid range, makes a component that was never filled in
            // count as unset. A reply of (1, 0, 0) becomes "#ff0000".
            double r = -1, g = -1, b = -1;
            arg.beginStructure();
            arg >> r >> g >> b;
            arg.endStructure();
            const auto in = [](double v) { return v >= 0.0 && v <= 1.0; };
            if (in(r) && in(g) && in(b)) return QColor::fromRgbF(r, g, b).name();
        }
    }
    return startupPalette_->color(QPalette::Highlight).name();
}

void xplatform::configureSecureStore(const SecureStoreConfig& config) {
    // Replaces a store already in use, along with its cached key and hold-off; references obtained
    // from secureStore() before this are no longer valid.
    store_ = std::make_unique<SecureStore>(config);
}

// Built on first use unless configureSecureStore came first. The setting is read just then, so
// changing it later doesn't affect a store that exists.
SecureStore& xplatform::secureStore() {
    if (!store_) {
        SecureStoreConfig config;
        const QString backend = QSettings().value(kKeyStoreSetting, QStringLiteral("file")).toString();
        if (backend == QLatin1String("secret-service")) {
            config.backend = KeyBackend::SecretService;
        } else if (backend != QLatin1String("file")) {
            qWarning("unknown key store \"%s\"; using the key file", qPrintable(backend));
        }
        store_ = std::make_unique<SecureStore>(config);
    }
    return *store_;
}

QByteArray xplatform::encryptString(const QByteArray& plain) {
    // In portable mode no store is built and no key is made or read; callers get the same empty
    // result as after a failure.
    if (portableMode && portableMode()) return {};
    return secureStore().encrypt(plain);
}

QByteArray xplatform::decryptString(const QByteArray& value) {
    if (portableMode && portableMode()) return {};
    return secureStore().decrypt(value);
}

void xplatform::ensureAppHooks() {
    // Does nothing until an application object exists, so callers can simply try again later.
    // hooked_ keeps the routine and the connections from being added twice.
    if (hooked_ || !QCoreApplication::instance()) return;
    hooked_ = true;
    // Called by the application object's destructor before it deletes its widgets.
    qAddPostRoutine(ReleaseAtExit);
    notifications_ = std::make_unique<DesktopNotifications>();
    connect(notifications_.get(), &DesktopNotifications::actionInvoked, this,
            [this](quint32 id, const QString& key) {
                // Signals for any id but the current one are ignored, among them late ones for a
                // notification that closeNotification has already given up.
                if (id != 0 && id == desktopId_) notificationselected(key);
            });
    connect(notifications_.get(), &DesktopNotifications::closed, this, [this](quint32 id, quint32 reason) {
        if (id == 0 || id != desktopId_) return;
        desktopId_ = 0;
        // Dismissed by the user: the only way left to silence the ring, as "Ignore".
        if (reason == 2) playSound({});
    });
}

// Safe to repeat: desktopId_ is cleared on the way, so a second call has no server notification
// left to close.
void xplatform::closeNotification() {
    if (desktopId_ != 0 && notifications_) notifications_->close(desktopId_);
    desktopId_ = 0;
    if (popup_) popup_->close();
}

// Kind 1 announces a call, kind 2 changes nothing, and other kinds take the alert down.
int xplatform::showCallNotification(int kind, const QString& caller, int protocol) {
    Q_UNUSED(protocol);   // every call shows all three buttons
    if (kind == 2) return 0;
    ensureAppHooks();
    if (kind == 1 && notificationStateValue == 0) {
        notificationStateValue = 1;
        const QString text = tr("Incoming call from:\n") + caller;
        if (notifications_) {
            const QStringList actions = {QStringLiteral("pickup"), callwarning::tr("Pickup call"),
                                         QStringLiteral("ignore"), callwarning::tr("Ignore"),
                                         QStringLiteral("reject"), callwarning::tr("Reject")};
            desktopId_ = notifications_->notify(QStringLiteral("ZENU Subscribe"),
                                                QStringLiteral("ZENU Subscribe"), text, actions);
        }
        // An id of 0 means that no server with action buttons answered. The popup is a widget and
        // needs a QApplication; without one the call just rings.
        if (desktopId_ == 0 && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            if (!popup_) {
                popup_ = new callwarning;
                // Connected once, when the popup is made, because the same popup serves later
                // calls; connecting each time would deliver every press several times.
                connect(popup_, &callwarning::cwbutton, this, &xplatform::notificationselected);
            }
            popup_->setWindowTitle(QStringLiteral("ZENU Subscribe"));
            popup_->setText(text);
            popup_->showNormal();
            popup_->activateWindow();
            popup_->raise();
        }
        playSound(QString::fromLatin1(kRingTone));
    } else {
        // Also reached by kind 1 while the state is still 1.
        notificationStateValue = 0;
        closeNotification();
        playSound({});
    }
    return 0;
}

void xplatform::notificationselected(const QString& button) {
    // The ring stops before the signals go out, so it is already silent while their slots run.
    // "ignore" matches neither branch: it silences the ring and closes the alert without a signal.
    playSound({});
    if (button == QLatin1String("pickup")) {
        emit Pickup(QString());
    } else if (button == QLatin1String("reject")) {
        emit Dismiss();
    }
    closeNotification();
}

// An empty path just stops the current sound. Stopping comes first in either case, so two rings
// never overlap.
void xplatform::playSound(const QString& path) {
    if (sound_) {
        sound_->stop();
        delete sound_;   // not deferred: no event loop may run again at exit
        sound_ = nullptr;
    }
    if (path.isEmpty() || !QCoreApplication::instance()) return;
    // A sound may be the first thing used, and the exit routine must be in place to delete it
    // before the application object is gone.
    ensureAppHooks();
    sound_ = new QSound(path);
    // Loops until playSound runs again or releaseWindows deletes the sound.
    sound_->setLoops(QSound::Infinite);
    sound_->play();
}

// Runs from the exit routine and again from the destructor; each pointer and the id are reset, so
// the second run finds nothing to do.
void xplatform::releaseWindows() {
    if (sound_) {
        sound_->stop();
        delete sound_;
        sound_ = nullptr;
    }
    // Must come before notifications_ is reset, since that object sends the close request.
    if (desktopId_ != 0 && notifications_) notifications_->close(desktopId_);
    desktopId_ = 0;
    notifications_.reset();
    delete popup_;
    popup_ = nullptr;
    startupPalette_.reset();
    // Lets ensureAppHooks set everything up afresh if another application object is created.
    hooked_ = false;
}
