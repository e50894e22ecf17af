/*
 * Holds the shell's shared values and the small helpers around them. The icon helpers form a
 * chain: setButtonStationIcon asks stationIcon, which asks the installed lookup; a found icon goes
 * on to setButtonIcon for sizing, while a null one gives the button its own style sheet back.
 */
#include "globals.h"

#include <QAbstractButton>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QWidget>

QSettings* appSettings = nullptr;
QString inipath;
QList<QNetworkProxy> systemProxies;
float baseFontPixelSize = 13.0f;
int lastNightMode = -2;
const QString appVersion = QStringLiteral("5.3.0");

QList<QByteArray> cmdArguments;
bool portableMode = false;
QString portableDrive;

const QString VideoDriverSystem = QStringLiteral("System");
const QString VideoDriverBlackmagic = QStringLiteral("Blackmagic");
const QString VideoDriverDirect3D = QStringLiteral("Direct3D");
const QString VideoDriverNdi = QStringLiteral("NDI") + QChar(0x00AE);

StationIconLookup stationIconLookup = nullptr;

void initShellResources() { Q_INIT_RESOURCE(app); }

QByteArray makeUserAgent(const QString& version) {
    return QStringLiteral("ZENU Subscribe(_%1_)Linux").arg(version).toUtf8();
}

void applySystemProxy(QNetworkAccessManager* manager) {
    if (!manager || systemProxies.isEmpty()) return;
    if (systemProxies.first().type() == QNetworkProxy::NoProxy) return;
    manager->setProxy(systemProxies.first());
}

QString readTextResource(const QString& name) {
    if (name.isEmpty()) return QString();
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    const QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

// A missing key reads as an invalid QVariant; the contains test has it written even when the new
// value is invalid too.
void storeChanged(QSettings& store, const QString& key, const QVariant& value) {
    // Read back from the file a value is text: the comparison converts to it.
    if (store.contains(key) && store.value(key) == value) return;
    store.setValue(key, value);
}

QIcon stationIcon(const QString& name) {
    if (name.isEmpty() || !stationIconLookup) return QIcon();
    return stationIconLookup(name);
}

// Two marks record that an icon is shown: the saved style sheet in whatsThis, and the property for
// a button whose sheet was empty. A button passed here must not use whatsThis for help text, which
// would be taken for a saved sheet.
void setButtonStationIcon(QAbstractButton* button, const QString& iconName) {
    if (!button) return;
    // A button without a style sheet of its own leaves whatsThis empty; the property
    // tells that its icon is shown all the same, so a name without icon clears it.
    static const char kIconShown[] = "zenuStationIconShown";
    const QIcon icon = stationIcon(iconName);
    if (icon.isNull()) {
        if (!button->whatsThis().isEmpty() || button->property(kIconShown).toBool()) {
            button->setIcon(QIcon());
            button->setStyleSheet(button->whatsThis());
            button->setWhatsThis(QString());
            button->setProperty(kIconShown, false);
        }
        return;
    }
    // Saved only for the first icon; saving again at a change of icon would replace the button's
    // own sheet with the blank one below.
    if (button->whatsThis().isEmpty() && !button->property(kIconShown).toBool()) {
        button->setWhatsThis(button->styleSheet());
        button->setStyleSheet(
            "QAbstractButton{ border-image: none; image: none; border: none; background: none; }");
    }
    button->setProperty(kIconShown, true);
    setButtonIcon(button, icon);
}

void setButtonIcon(QAbstractButton* button, const QIcon& icon) {
    if (!button || icon.isNull()) return;
    // The size is read once and later resizing is not followed, so the button must have its final
    // size by now.
    const QSize size = button->size();
    button->setText(QString());
    const QSize available = icon.actualSize(size);
    if (available.width() >= size.width() && available.height() >= size.height()) {
        // Icons share their data until changed: adding a pixmap to the copy leaves the caller's
        // icon as it was.
        QIcon same = icon;
        // A disabled button shows the icon unchanged.
        same.addPixmap(icon.pixmap(size), QIcon::Disabled);
        button->setIcon(same);
    } else {
        // A 20x20 icon on a 40x30 button is enlarged to 40x40: the shape is kept and both sides
        // are covered.
        const QPixmap scaled =
            icon.pixmap(size).scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QIcon fitted(scaled);
        fitted.addPixmap(scaled, QIcon::Disabled);
        button->setIcon(fitted);
    }
    button->setIconSize(size);
}
