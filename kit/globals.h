#pragma once
// Process-wide values of the application shell and the small helpers every window
// shares. Threads: GUI thread only; the values are written by the main window's
// constructor (and main) before any other window reads them.
//
// liveLib and userAgent are defined by the binding (clivelib.h), which reads them too.

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QNetworkProxy>
#include <QString>

#include "binding/clivelib.h"
#include "binding/dialogs/dialog_services.h"

class QAbstractButton;
class QMessageBox;
class QNetworkAccessManager;
class QRect;
class QSettings;
class QVariant;
class QWidget;

// The one settings store; owned by the main window, null outside its lifetime.
extern QSettings* appSettings;
// Writes the value only when the stored one differs: any write has the store write
// its whole file back, synced to disk twice, at the next pass of the event loop.
void storeChanged(QSettings& store, const QString& key, const QVariant& value);
// The data folder, always ending in "/"; empty before the main window exists.
extern QString inipath;
// The system proxy configuration for the proxy probe address; may be empty.
extern QList<QNetworkProxy> systemProxies;
// Application font pixel size: the main window's vertical logical DPI * 13 / 96.
extern float baseFontPixelSize;
// The last appearance value applied; -2 so that the first call always applies.
extern int lastNightMode;
extern const QString appVersion;

// Set by main before the main window is built.
extern QList<QByteArray> cmdArguments;   // argv as raw bytes, argv[0] first
extern bool portableMode;
extern QString portableDrive;   // mount root of the removable drive in portable mode

// Video driver names shared by the video windows.
extern const QString VideoDriverSystem;
extern const QString VideoDriverBlackmagic;
extern const QString VideoDriverDirect3D;
extern const QString VideoDriverNdi;

// Registers the shell's resources (logo, style sheets, fonts); they live in a static
// library, whose resource table the linker would otherwise leave out.
void initShellResources();

// "ZENU Subscribe(_<version>_)Linux": servers see the platform the program runs on.
QByteArray makeUserAgent(const QString& version);

// restoreGeometryOnScreen and prepareMessageBox: the binding's dialogs use them
// too, so they live below the shell (dialogs/dialog_services.h).
// The first system proxy unless the list is empty or it says "no proxy".
void applySystemProxy(QNetworkAccessManager* manager);
// The file's text up to its first NUL byte; empty when it cannot be read.
QString readTextResource(const QString& name);

// Station icons by name; the phonebook subsystem installs its icon cache here.
// Without it every name is without icon.
using StationIconLookup = QIcon (*)(const QString& name);
extern StationIconLookup stationIconLookup;
QIcon stationIcon(const QString& name);

// Shows a station's icon on a button; the button's own style sheet is kept in its
// whatsThis text while the icon hides it, and comes back for a name without icon.
void setButtonStationIcon(QAbstractButton* button, const QString& iconName);
// Puts an icon on a button at the button's size; nothing for a null icon.
void setButtonIcon(QAbstractButton* button, const QIcon& icon);
