#include "mainwindow.h"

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
#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include "binding/clivelib.h"
#include "live/live_window.h"
#include "media/editor/editor_window.h"
#include "media/editor/name_builder.h"
#include "media/editor/recovery.h"
#include "media/import/import_file.h"
#include "media/player/player.h"
#include "options/backup/backup_actions.h"
#include "options/dialog/options_dialog.h"
#include "options/options.h"
#include "options/provisioning/provisioning.h"
#include "options/update/swupdate.h"
#include "phonebook/addressdialog.h"
#include "phonebook/choosestation.h"
#include "phonebook/stationeditor.h"
#include "shell/dialogs/about.h"
#include "shell/dialogs/keycommands.h"
#include "upload/upload_dialog.h"
#include "video/decklink/choosevideoio.h"
#include "live/dialogs/asktocall.h"
#include "video/decklink/decklink_install.h"
#include "video/decoder/call_video.h"
#include "video/preview/preview_window.h"
#include "video/view_finder.h"
#include "wiring.h"
#include "kit/decipher.h"
#include "kit/globals.h"
#include "intake.h"
#include "mainwindow_form.h"
#include "kit/platform/xplatform.h"
#include "process_entry.h"
#include "single_instance.h"

Q_LOGGING_CATEGORY(lcShell, "zenu.shell", QtInfoMsg)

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
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

}   // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    initShellResources();
    trace("construct", "palette");
    savedPalette = QApplication::palette();

    trace("construct", "liveLib");
    liveLib = new CLiveLib(this);

    trace("construct", "screen");
    if (QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, &MainWindow::availableGeometryChanged);

    trace("construct", "userAgent");
    userAgent = makeUserAgent(appVersion);

    trace("construct", "localServer");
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
    openSettingsStore();

    trace("construct", "flags");
    // Only the hints named here: no maximise button (the size is fixed).
    setWindowFlags((windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QDir::addSearchPath("product", ":/");

    trace("construct", "form");
    ui = new MainWindowForm;
    ui->setupUi(this);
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
    // The audio dialog hands the stored devices to the binding as it is made, so a
    // call before the dialog is ever shown runs on them. The about box and the video
    // dialog come with their first showing.
    audioIO = new chooseaudioio(*this, this);
    ApplyDeckLinkBackendChoice();   // the store is open by now
    createConfiguration();
    applyOptions();

    trace("construct", "commandLine");
    CheckCommandLine(cmdArguments);

    trace("construct", "stationList");
    createStationList();

    trace("construct", "pageStack");
    pages = new QStackedWidget;
    pages->setObjectName("pageStack");
    pages->setStyleSheet(kLogoScreenSheet);
    setCentralWidget(pages);

    trace("construct", "liveWindow");
    createLiveWindow();

    trace("construct", "update");
    softwareUpdate = new swupdate(this, options->autoCheckUpdates);
    startProvisioning(cmdArguments);
    trace("construct", "callNotice");
    liveLib->showCallNotification = [](int kind, const QString& name, int protocol) {
        xplatformInstance.showCallNotification(kind, name, protocol);
    };
    // The pop-up and the ring tone go while the application object still exists.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::releaseCallNotice);

    trace("construct", "keyCommands");
    keyCommands = new KeyCommands;   // top level, deleted by the main window
    keyCommands->setAttribute(Qt::WA_QuitOnClose, false);
    Wire(*this);
    qApp->installEventFilter(this);

    trace("construct", "restoreEdit");
    RestoreUnsavedEdit();
    trace("construct", "done");
}

void MainWindow::createIntake() {
    IntakeHooks hooks;
    hooks.engineIdle = [] { return liveLib && EngineIdle(*liveLib); };
    // The station list, the phonebook import, the file import and the archive come
    // with their windows; until then the hooks stay empty and their intents do nothing.
    hooks.stationListExists = [this] { return stationList != nullptr; };
    hooks.addStationFromUri = [this](const QString& link) { return stationList->AddStationFromURI(link); };
    hooks.autoConnectOnStart = [this] { live->AutoConnectOnStart(); };
    hooks.hasSingleStation = [this] { return stationList->hasSingleStation(); };
    hooks.showStationList = [this] { ChooseStations(); };
    hooks.addPhonebookFromFile = [this](const QString& file) { stationList->AddPhonebookFromFile(file); };
    hooks.importFile = [this](const QString& file) { importFile(file); };
    hooks.restartProgram = [this] {
        if (processStart) processStart->restartRequested = true;
        QApplication::quit();
    };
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
    hooks.backupData = [](const QString& archive) { return backupData(archive); };
    hooks.restoreData = [](const QString& archive) { return restoreData(archive); };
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

void MainWindow::openSettingsStore() {
    delete appSettings;
    if (portableMode) {
        inipath = PortableDataFolder(portableDrive);
        appSettings = new QSettings(PortableSettingsFile(portableDrive), QSettings::IniFormat);
    } else {
        appSettings =
            new QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvell", "ZENU Subscribe");
        inipath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/";
        migrateDataFolder();
    }
    appSettings->setFallbacksEnabled(false);
    restrictToUser(appSettings->fileName());
    if (!inipath.isEmpty()) QDir().mkpath(inipath);   // a failure shows where files are used
}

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
    for (const char* file : kFonts) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id >= 0 && family.isEmpty()) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) family = families.first();
        }
    }
    // The style sheets name "Neo Sans"; the shipped free face stands in under that name.
    if (!family.isEmpty() && family != "Neo Sans") QFont::insertSubstitution("Neo Sans", family);
    baseFontPixelSize = static_cast<float>(static_cast<double>(logicalDpiY()) * 13.0 / 96.0);
    QFont font("Neo Sans");
    font.setPixelSize(static_cast<int>(baseFontPixelSize));
    QApplication::setFont(font);
}

void MainWindow::restoreStoredGeometry() {
    const QRect current = geometry();
    storedGeometry = appSettings->value("Geometry/MainWindow", current).toRect();
    if (!QGuiApplication::screenAt(storedGeometry.topLeft()) || storedGeometry == current) {
        // Nothing usable stored: every window opens at its default place.
        appSettings->remove("Geometry");
        storedGeometry = current;
        return;
    }
    setGeometry(storedGeometry);
}

void MainWindow::querySystemProxies() {
    systemProxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(
        QUrl(QString::fromUtf8(decipherString(kProxyProbeCipher))), QNetworkProxyQuery::UrlRequest));
}

void MainWindow::createLiveWindow() {
    live = new LiveWindow(this);
    if (live->objectName().isEmpty()) live->setObjectName(QStringLiteral("livePanel"));
    WireLivePanel(*this);
    pages->insertWidget(0, live);
    pages->setCurrentIndex(0);
    live->hide();   // the logo screen stays until start-up completes
    QTimer::singleShot(0, this, &MainWindow::completeStartup);
}

void MainWindow::completeStartup() {
    if (startupCompleted) return;
    startupCompleted = true;
    trace("startup", "applyOptions");
    applyOptions();
    ui->actionFTP->setVisible(options->ftpOn);
    trace("startup", "phonebooks");
    stationList->LoadAllPhonebooks();
    stationList->reloadDefaultUrl();
    if (live) {
        trace("startup", "refreshControls");
        live->refreshControls();
        if (live->isHidden()) {
            trace("startup", "showLive");
            live->show();
            pages->setStyleSheet(QString());
        }
    }
    trace("startup", "videoIn");
    CheckVideoInUpdate();
    if (!intake->PendingUrl().isEmpty()) trace("startup", "pendingUrl");
    intake->CompleteStartup();
    trace("startup", "done");
}

void MainWindow::availableGeometryChanged(const QRect& area) {
    if (live) live->availableGeometryChanged(area);
}

bool MainWindow::SetMicAndCue(bool on) { return live && live->on_MicAndCue(on); }

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!live || live->confirmDisconnect(0)) {
        // Windows without a parent (the about box, key commands, the call pop-up) do
        // not keep the program running once the main window has gone.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && !w->parentWidget()) w->setAttribute(Qt::WA_QuitOnClose, false);
        trace("close", "accepted");
        event->accept();
    } else {
        trace("close", "refused");
        event->ignore();
    }
}

void MainWindow::hideEvent(QHideEvent* event) {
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

MainWindow::~MainWindow() {
    releaseCallNotice();
    // The filter asks KeyCommands: it goes before the dialog does.
    qApp->removeEventFilter(this);
    auto drop = [](auto*& window, const char* name) {
        if (!window) return;
        trace("teardown", name);
        delete window;
        window = nullptr;
    };
    drop(keyCommands, "KeyCommands");
    drop(upload, "Upload");
    drop(editor, "Edit");
    drop(softwareUpdate, "swupdate");
    drop(stationList, "choosestation");   // with the access-code dialog it parents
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
    drop(videoIO, "choosevideoio");
    drop(cameraWindow, "ShowViewFinder");
    SetVideoPlayTarget(nullptr);
    drop(videoPlayWindow, "PreviewWindow");
    if (callVideo) {
        // The decode thread is out of the window once this returns.
        SetCallVideoPreview(*liveLib, nullptr);
        drop(callVideo, "call video");
    }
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
    delete appSettings;
    appSettings = nullptr;
    trace("teardown", "form");
    delete ui;
    ui = nullptr;
    // The base deletes the remaining children; CLiveLib, created first, outlives every
    // window that calls it.
    trace("teardown", "liveLib");
}

void MainWindow::importFile(const QString& file) {
    ImportFile dialog(this);
    dialog.AskImport(file, options->recordingFolder, false);
}

void MainWindow::startProvisioning(const QList<QByteArray>& arguments) {
    // "--provision <file or https address>" applies that object at start; the source
    // is kept in "Options/ConfigSource", which reloadConfig() reads again.
    auto* network = new QNetworkAccessManager(options);
    QPointer<MainWindow> self = this;
    auto deliver = [self](const QJsonObject& obj, const QString& error) {
        if (!self) return;
        Options* o = self->options;
        if (!error.isEmpty()) {
            qWarning("provisioning refused: %s", qUtf8Printable(error));
            if (o->isVisible()) o->refresh();
            return;
        }
        applyProvisioning(*o, obj);
        // The station list (phonebook addresses) and the live panel (record name) take
        // the same object.
        self->stationList->updateWithJSON(obj);
        if (self->live) self->live->updateWithJSON(obj);
    };
    auto load = [network, deliver](const QString& source) {
        if (source.isEmpty()) return;
        if (source.contains("://")) {
            fetchProvisioning(network, QUrl(source), deliver);
            return;
        }
        QJsonObject obj;
        QString error;
        if (readProvisioningFile(source, &obj, &error)) deliver(obj, QString());
        else deliver({}, error);
    };
    connect(options, &Options::reloadConfig, options, [load] {
        if (appSettings) load(appSettings->value("Options/ConfigSource").toString());
    });
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] != "--provision") continue;
        QString source = QString::fromLocal8Bit(arguments[i + 1]);
        if (!source.contains("://")) source = QFileInfo(source).absoluteFilePath();
        if (appSettings) appSettings->setValue("Options/ConfigSource", source);
        load(source);
    }
}
