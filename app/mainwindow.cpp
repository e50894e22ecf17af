/*
 * Runs the shell from start to teardown: it opens the settings store, makes the windows through
 * hooks and factories, and wires the engine object's signals to them. The constructor keeps a
 * fixed order, because later steps use globals and members set by earlier ones. Work that waits
 * for the event loop is in completeStartup(), which runs once. The command line, messages from a
 * second instance and drops all go to one Intake object, which acts through the functions given to
 * it. The destructor removes the windows before the settings and leaves the engine object for
 * last.
 */
#include "mainwindow.h"
#include "window_hooks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLocalServer>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include "clivelib.h"
#include "decipher.h"
#include "globals.h"
#include "intake.h"
#include "mainwindow_form.h"
#include "platform/xplatform.h"
#include "process_entry.h"
#include "single_instance.h"

// Info is the lowest level shown by default, so the debug lines of trace() stay silent until a
// logging rule turns on zenu.shell.
Q_LOGGING_CATEGORY(lcShell, "zenu.shell", QtInfoMsg)

LivePanelFactory livePanelFactory = nullptr;

namespace {

// The logo screen stays behind the page stack until the live panel is shown.
const char kLogoScreenSheet[] =
    "QStackedWidget { border-image: url(:/LogoScreen); background-color: black; }";

void trace(const char* phase, const char* step) { qCDebug(lcShell, "%s %s", phase, step); }

// The settings file holds protected credentials: user-only access. A new file is
// created 0600 before the store writes; the store's atomic save keeps the mode.
void restrictToUser(const QString& path) {
    if (path.isEmpty()) return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    // Without O_TRUNC the content of an existing file is left alone. The mode given here counts
    // only for a new file, so fchmod() sets it on one that was there before. If the file cannot be
    // opened, the program goes on without a message.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

}   // namespace

// Expects windowHooks, cmdArguments and the portable flags to be set beforehand, as main.cpp does.
// setProcessStart() can come only after it.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    initShellResources();
    trace("construct", "palette");
    // Taken before applyOptions() can change the look; nightMode() hands it on later.
    savedPalette = QApplication::palette();

    trace("construct", "liveLib");
    // This is the global that hooks and ports read, so it has to exist before the first window is
    // made.
    liveLib = new CLiveLib(this);

    trace("construct", "screen");
    if (QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, &MainWindow::availableGeometryChanged);

    trace("construct", "userAgent");
    userAgent = makeUserAgent(appVersion);

    trace("construct", "localServer");
    // Comes before the server is connected, because receiveICPMessage() uses intake without a test
    // for null.
    createIntake();
    localServer = new QLocalServer(this);
    connect(localServer, &QLocalServer::newConnection, this, &MainWindow::receiveICPMessage);
    // Only one instance gets this far (the instance lock is held). A failure is not
    // shown: the program runs on without hand-over.
    ListenForHandOver(*localServer, InstanceServerPath());

    trace("construct", "language");
    currentLanguage = QLocale::English;
    setAcceptDrops(true);

    trace("construct", "settings");
    // restoreStoredGeometry() uses appSettings without a test for null, so the store has to be
    // open before that step.
    openSettingsStore();

    trace("construct", "flags");
    // Only the hints named here: no maximise button (the size is fixed).
    setWindowFlags((windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Lets a path such as "product:LogoScreen" lead to ":/LogoScreen" in the built-in resources.
    QDir::addSearchPath("product", ":/");

    trace("construct", "form");
    ui = new MainWindowForm;
    ui->setupUi(this);
    // The minimum size comes from the form, so this has to follow setupUi().
    setFixedSize(minimumSize());

    trace("construct", "fonts");
    addApplicationFonts();
    setWindowTitle("ZENU Subscribe");

    trace("construct", "geometry");
    restoreStoredGeometry();

    trace("construct", "menus");
    createMenus();

    trace("construct", "proxies");
    querySystemProxies();

    trace("construct", "dialogs");
    // chooseaudioio and choosevideoio are made on first use; the about box too.
    createConfiguration();
    connectDialogRetranslation();
    applyOptions();

    trace("construct", "commandLine");
    // The station list is not made yet, so the intake's stationListExists and addStationFromUri
    // hooks answer false during this call.
    CheckCommandLine(cmdArguments);

    trace("construct", "stationList");
    createStationList();
    // Queued, so the slot runs from the event loop and not inside the engine's emit.
    connect(liveLib, &CLiveLib::DefaultRecordingFolderError, this, &MainWindow::DefaultRecordingFolderError,
            Qt::QueuedConnection);
    connect(liveLib, &CLiveLib::ShowVideoPlay, this, &MainWindow::ShowVideoPlay);
    // ---- video: the picture a call receives ----
    connect(liveLib, &CLiveLib::ShowVideoReceive, this, &MainWindow::ShowVideoReceive);
    connect(liveLib, &CLiveLib::LiveActive, this, &MainWindow::LiveActive);

    trace("construct", "pageStack");
    pages = new QStackedWidget;
    pages->setObjectName("pageStack");
    pages->setStyleSheet(kLogoScreenSheet);
    setCentralWidget(pages);

    trace("construct", "liveWindow");
    createLiveWindow();

    trace("construct", "update");
    // Update check and provisioning (options).
    if (windowHooks.makeUpdateCheck && options) {
        softwareUpdate = windowHooks.makeUpdateCheck(this, options);
        // Tests the member when it is called, since the destructor sets it to null.
        retranslation.swupdate = [this] {
            if (softwareUpdate) QMetaObject::invokeMethod(softwareUpdate, "retranslate");
        };
    }
    // Follows the station list and the live panel: a file named on the command line is applied
    // during this call, and both should exist to receive it.
    if (windowHooks.startProvisioning && options) windowHooks.startProvisioning(this, options, cmdArguments);
    trace("construct", "callNotice");
    liveLib->showCallNotification = [](int kind, const QString& name, int protocol) {
        xplatformInstance.showCallNotification(kind, name, protocol);
    };
    connect(&xplatformInstance, &xplatform::Open, this, &MainWindow::ActivateMainWindow);
    connect(&xplatformInstance, &xplatform::Dismiss, liveLib, &CLiveLib::CallDismiss);
    // Queued, so Pickup() runs from the event loop after the notice's own handler has returned.
    connect(&xplatformInstance, &xplatform::Pickup, this, &MainWindow::Pickup, Qt::QueuedConnection);
    // The pop-up and the ring tone go while the application object still exists.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::releaseCallNotice);

    trace("construct", "keyCommands");
    createKeyCommands();
    // Follows createKeyCommands(), because the filter asks that dialog; from here on it sees the
    // events of the whole application.
    qApp->installEventFilter(this);

    trace("construct", "restoreEdit");
    RestoreUnsavedEdit();
    trace("construct", "done");
}

// The hooks look at the members when they run, not now, so a window made later is found. While the
// station list is missing they answer false or do nothing.
void MainWindow::createIntake() {
    IntakeHooks hooks;
    hooks.engineIdle = [] { return liveLib && EngineIdle(*liveLib); };
    // The station list, the phonebook import, the file import and the archive come
    // with their windows; until then the hooks stay empty and their intents do nothing.
    hooks.stationListExists = [this] { return stationList != nullptr; };
    hooks.addStationFromUri = [this](const QString& link) {
        return stationListPort && stationListPort->addStationFromUri(link);
    };
    hooks.autoConnectOnStart = [this] {
        if (live) QMetaObject::invokeMethod(live, "AutoConnectOnStart");
    };
    hooks.hasSingleStation = [this] { return stationListPort && stationListPort->hasSingleStation(); };
    hooks.showStationList = [this] { ChooseStations(); };
    hooks.addPhonebookFromFile = [this](const QString& file) {
        if (stationListPort) stationListPort->addPhonebookFromFile(file);
    };
    // Sets the flag before ending the event loop. processStart is handed over after construction,
    // hence the test for null.
    hooks.restartProgram = [this] {
        if (processStart) processStart->restartRequested = true;
        QApplication::quit();
    };
    // True only for Yes. A notice with just an Ok button gives false, so its result carries no
    // meaning.
    hooks.showBox = [](BoxKind kind, const QString& title, const QString& text) {
        const QMessageBox::Icon icon = kind == BoxKind::Question   ? QMessageBox::Question
                                       : kind == BoxKind::Critical ? QMessageBox::Critical
                                                                   : QMessageBox::Information;
        QMessageBox box(icon, title, text,
                        kind == BoxKind::Question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
        prepareMessageBox(&box);
        return box.exec() == QMessageBox::Yes;
    };
    hooks.raiseWindow = [this] { ActivateMainWindow(); };
    // Copied now, so both must already be in windowHooks; a later change there does not reach the
    // intake.
    hooks.backupData = windowHooks.backupData;
    hooks.restoreData = windowHooks.restoreData;
    intake = new Intake(std::move(hooks), this);
}

bool MainWindow::firstStartPending() const { return intake->FirstStart(); }
QString MainWindow::pendingUrl() const { return intake->PendingUrl(); }

void MainWindow::CheckCommandLine(const QList<QByteArray>& arguments) { intake->CheckCommandLine(arguments); }
void MainWindow::runPendingURL() { intake->RunPendingUrl(); }
void MainWindow::receiveICPMessage() { intake->ReceiveHandOver(*localServer); }

void MainWindow::dragEnterEvent(QDragEnterEvent* event) { intake->HandleDragEnter(*event); }
void MainWindow::dragMoveEvent(QDragMoveEvent* event) { intake->HandleDragMove(*event); }
void MainWindow::dropEvent(QDropEvent* event) { intake->HandleDrop(*event); }

// Closes a store opened before, then sets appSettings and inipath together: from the portable
// folder, or from the user's standard folders. The slash added in the second case matters, because
// file names are appended to inipath directly.
void MainWindow::openSettingsStore() {
    delete appSettings;
    if (portableMode) {
        inipath = PortableDataFolder(portableDrive);
        appSettings = new QSettings(PortableSettingsFile(portableDrive), QSettings::IniFormat);
    } else {
        // The two names decide where the file lies; under other names the settings stored so far
        // would not be found.
        appSettings =
            new QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvell", "ZENU Subscribe");
        inipath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/";
        migrateDataFolder();
    }
    // Otherwise a key missing here would be looked up in the organisation's and the system-wide
    // settings too.
    appSettings->setFallbacksEnabled(false);
    restrictToUser(appSettings->fileName());
    if (!inipath.isEmpty()) QDir().mkpath(inipath);   // a failure shows where files are used
}

// The mode is empty, so migrateDataFolder() stops at its first test.
QString MainWindow::installMode() { return QString(); }

void MainWindow::migrateDataFolder() {
    // The installer's mode lives in the Windows registry. No standard location here
    // contains "ProgramData", so the all-users branch would move the data folder to
    // "/": an empty mode keeps the per-user folder.
    const QString mode = installMode();
    if (mode.isEmpty()) return;
    qCWarning(lcShell, "installer mode %s ignored", qUtf8Printable(mode));
}

void MainWindow::addApplicationFonts() {
    static const char* const kFonts[] = {":/files/Neo Sans.ttf", ":/files/Neo Sans Medium.ttf",
                                         ":/files/Neo Sans Bold.ttf"};
    QString family;
    // The family name comes from the first file that loads and names one. The other files are
    // still registered, and one that fails is passed over.
    for (const char* file : kFonts) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id >= 0 && family.isEmpty()) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) family = families.first();
        }
    }
    // The style sheets name "Neo Sans"; the shipped free face stands in under that name.
    if (!family.isEmpty() && family != "Neo Sans") QFont::insertSubstitution("Neo Sans", family);
    // Scales 13 pixels at 96 dpi to this screen: 120 dpi gives 16.25. The member keeps the
    // fraction, while the font below gets the whole part, 16.
    baseFontPixelSize = static_cast<float>(static_cast<double>(logicalDpiY()) * 13.0 / 96.0);
    QFont font("Neo Sans");
    font.setPixelSize(static_cast<int>(baseFontPixelSize));
    QApplication::setFont(font);
}

void MainWindow::restoreStoredGeometry() {
    const QRect current = geometry();
    storedGeometry = appSettings->value("Geometry/MainWindow", current).toRect();
    // The geometry at start is also the default of the read above, so an empty store ends here. So
    // does a stored corner on no screen, for example x = 2500 when only a 1920 wide screen is
    // left. The removal clears the whole "Geometry" group, not just this window's entry.
    if (!QGuiApplication::screenAt(storedGeometry.topLeft()) || storedGeometry == current) {
        // Nothing usable stored: every window opens at its default place.
        appSettings->remove("Geometry");
        storedGeometry = current;
        return;
    }
    // The size is fixed, so in effect only the position is restored.
    setGeometry(storedGeometry);
}

// The answer is kept from the start; a later change of the system's proxies is not followed here.
void MainWindow::querySystemProxies() {
    systemProxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(
        QUrl(QString::fromUtf8(decipherString(kProxyProbeCipher))), QNetworkProxyQuery::UrlRequest));
}

void MainWindow::createLiveWindow() {
    // Without a factory, live stays null and the later code tests for that; completeStartup() is
    // scheduled all the same.
    live = livePanelFactory ? livePanelFactory(this) : nullptr;
    if (live) {
        live->setObjectName(live->objectName().isEmpty() ? QStringLiteral("livePanel") : live->objectName());
        // The panel's own signals and slots come with the live window; connect those it has.
        auto wire = [](QObject* sender, const char* signal, QObject* receiver, const char* slot,
                       Qt::ConnectionType type) {
            // SIGNAL() and SLOT() put one code character before the signature, and + 1 skips it
            // for the lookup. A missing slot or signal is passed over without a message, so a
            // rename in the panel must be repeated here.
            const QMetaObject* meta = receiver->metaObject();
            if (meta->indexOfMethod(QMetaObject::normalizedSignature(slot + 1)) < 0) return;
            if (sender->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal + 1)) < 0) return;
            QObject::connect(sender, signal, receiver, slot, type);
        };
        wire(qApp, SIGNAL(applicationStateChanged(Qt::ApplicationState)), live,
             SLOT(applicationStateChanged(Qt::ApplicationState)), Qt::AutoConnection);
        wire(live, SIGNAL(ActivateMainWindow()), this, SLOT(ActivateMainWindow()), Qt::AutoConnection);
        wire(liveLib, SIGNAL(PlayListFileNrUpdated(int)), live, SLOT(PlayListFileNrUpdated(int)),
             Qt::AutoConnection);
        // Queued, unlike its neighbours: the panel takes the update from the event loop, not
        // inside the engine's emit.
        wire(liveLib, SIGNAL(UpdateCall(QString, int)), live, SLOT(UpdateCall(QString, int)),
             Qt::QueuedConnection);
        wire(liveLib, SIGNAL(StopPlay()), live, SLOT(StopPlay()), Qt::AutoConnection);
        wire(liveLib, SIGNAL(redrawPlay()), live, SLOT(redrawPlay()), Qt::AutoConnection);
        wire(liveLib, SIGNAL(redrawRecord()), live, SLOT(redrawRecord()), Qt::AutoConnection);
        wire(liveLib, SIGNAL(RecordFileIncremented(int)), live, SLOT(RecordFileIncremented(int)),
             Qt::AutoConnection);
        connectLive();
        pages->insertWidget(0, live);
        pages->setCurrentIndex(0);
        live->hide();   // the logo screen stays until start-up completes
    }
    // Runs when the event loop does. In a plain start that is after RunMainWindow() has installed
    // the media and video services and shown the window.
    QTimer::singleShot(0, this, &MainWindow::completeStartup);
}

void MainWindow::completeStartup() {
    if (startupCompleted) return;
    startupCompleted = true;
    trace("startup", "applyOptions");
    // Second run, after the one in the constructor: the station list and the live panel have been
    // made since.
    applyOptions();
    trace("startup", "phonebooks");
    if (stationListPort) stationListPort->load();
    if (live) {
        trace("startup", "refreshControls");
        live->refreshControls();
        // True after the hide() in createLiveWindow(); a panel already shown is left alone. The
        // empty sheet then takes the logo picture off the stack.
        if (live->isHidden()) {
            trace("startup", "showLive");
            live->show();
            pages->setStyleSheet(QString());
        }
    }
    trace("startup", "videoIn");
    CheckVideoInUpdate();
    if (!intake->PendingUrl().isEmpty()) trace("startup", "pendingUrl");
    // Comes last, so that the phonebooks are loaded and the panel is visible when the intake goes
    // on with what is pending.
    intake->CompleteStartup();
    trace("startup", "done");
}

void MainWindow::availableGeometryChanged(const QRect& area) {
    if (live) live->availableGeometryChanged(area);
}

// Closes if there is no panel or the panel agrees; an ignored event keeps the window open.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!live || live->confirmDisconnect(0)) {
        trace("close", "accepted");
        event->accept();
    } else {
        trace("close", "refused");
        event->ignore();
    }
}

void MainWindow::hideEvent(QHideEvent* event) {
    // restoreStoredGeometry() reads the same key at the next start, so the two must name it alike.
    storedGeometry = geometry();
    if (appSettings) appSettings->setValue("Geometry/MainWindow", storedGeometry);
    QMainWindow::hideEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shownOnce) {
        shownOnce = true;
        trace("window", "shown");
    }
}

void MainWindow::releaseCallNotice() { xplatformInstance.releaseWindows(); }

// Goes from user to used: notice, event filter, ports, windows, then the settings that windows may
// still write to. The engine object is left to the base class, because some destructors here still
// call into it.
MainWindow::~MainWindow() {
    releaseCallNotice();
    // The filter asks KeyCommands: it goes before the dialog does.
    qApp->removeEventFilter(this);
    // The ports only point at their windows, which are deleted below.
    cameraPort.reset();
    uploadPort.reset();
    playerPort.reset();
    // Takes the pointer by reference, so the member itself becomes null and later tests see that
    // the window is gone. A window that was never made is skipped.
    auto drop = [](QWidget*& window, const char* name) {
        if (!window) return;
        trace("teardown", name);
        delete window;
        window = nullptr;
    };
    drop(keyCommands, "KeyCommands");
    drop(upload, "Upload");
    drop(editor, "Edit");
    drop(softwareUpdate, "swupdate");
    stationPinCode = nullptr;   // parented by the station list, which deletes it
    drop(stationList, "choosestation");
    // The port still holds the address of the deleted list, but its destructor does not use it.
    // The same goes for optionsPort.
    stationListPort.reset();
    drop(audioIO, "chooseaudioio");
    drop(chooseUrl, "ChooseURL");
    if (live) {
        trace("teardown", "livePanel");
        delete live;   // switches the microphone off, disconnects, ends its timers
        live = nullptr;
    }
    drop(aboutBox, "about");
    drop(addStation, "addstation");
    drop(options, "Options");
    optionsPort.reset();
    drop(videoIO, "choosevideoio");
    drop(cameraWindow, "ShowViewFinder");
    // A ReplayPreview that is the current target detaches itself through liveLib, which still
    // exists at this point.
    drop(videoPlayWindow, "PreviewWindow");
    callVideoPort.reset();   // ---- video: the call's picture window, before the settings go
    drop(chooseName, "choosename");
    drop(askToCall, "asktocall");
    drop(player, "Player");
    trace("teardown", "localServer");
    delete localServer;
    localServer = nullptr;
    trace("teardown", "pageStack");
    delete pages;
    pages = nullptr;
    trace("teardown", "settings");
    // Follows the windows. Setting the pointer to null afterwards lets code that tests appSettings
    // pass over it.
    delete appSettings;
    appSettings = nullptr;
    trace("teardown", "form");
    delete ui;
    ui = nullptr;
    // The base deletes the remaining children; CLiveLib, created first, outlives every
    // window that calls it.
    trace("teardown", "liveLib");
}
