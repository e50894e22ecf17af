// Every connection between two windows, each made once and with its real types: a
// renamed slot or a changed parameter fails to compile here. The construction's and
// the live panel's connections are made when those windows are; each window made on
// first use is connected as it is made.

#include "wiring.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocalServer>
#include <QPointer>
#include <QScreen>
#include <QSettings>

#include "binding/clivelib.h"
#include "binding/devices/layer_adapters.h"
#include "kit/decipher.h"
#include "kit/globals.h"
#include "kit/platform/xplatform.h"
#include "live/dialogs/asktocall.h"
#include "live/live_window.h"
#include "mainwindow.h"
#include "media/editor/editor_window.h"
#include "media/media_install.h"
#include "media/player/player.h"
#include "options/options.h"
#include "options/update/swupdate.h"
#include "phonebook/addressdialog.h"
#include "phonebook/choosestation.h"
#include "phonebook/stationeditor.h"
#include "shell/dialogs/about.h"
#include "shell/dialogs/keycommands.h"
#include "shell/intake.h"
#include "shell/process_entry.h"
#include "upload/aft/upload_aft.h"
#include "upload/dira/upload_dira.h"
#include "upload/engine_renderer.h"
#include "video/decklink/choosevideoio.h"
#include "video/decklink/decklink_install.h"
#include "video/decoder/call_video.h"
#include "video/mp4/mp4_file.h"
#include "video/replay/video_replay_install.h"
#include "video/video_install.h"
#include "video/video_render_probe.h"
#include "video/view_finder.h"

namespace {

// Puts the program together by handing callbacks and services to the binding and the windows, and
// by connecting their signals to each other's slots. ProgramEntryHooks sets the order:
// process-wide services go in first, then MainWindow is built, then the binding gets its services;
// after the event loop the video parts are taken off again while the window still exists. The Wire
// functions read liveLib and the main window's members, so both must be set before they run.
// replayTarget and the two dialog pointers are the state kept here between calls; appSettings,
// inipath and liveLib are shared globals.
PreviewWindow* replayTarget = nullptr;
// One archive dialog of each kind per editor window; it goes with the editor.
QPointer<uploadDIRA> diraDialog;
// A QPointer turns null when its dialog is deleted along with the parent editor, so the open
// callbacks can test it instead of holding a dangling pointer.
QPointer<uploadAFT> aftDialog;

// Keeps the file name as a dynamic property on the dialog, where the AFT file chooser reads it
// back to find its start folder. show() does nothing for a dialog that is already visible, so
// raise and activateWindow bring a reused one to the front.
void ShowArchiveDialog(QDialog* dialog, const QString& file) {
    dialog->setProperty("sourceFile", file);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// The archive dialogs of the editor's Publish menu, each offered while its server
// address is set; their credentials come from the options.
void InstallArchiveUploads(Options& options) {
    // Returns a closure, not a result: the setting is read each time availability is asked, so an
    // address entered later counts without installing again. Without a settings store the answer
    // is no, and an address of blanks alone trims to empty and counts as unset. The closure keeps
    // only the pointer to the key, so pass string literals.
    auto hasAddress = [](const char* key) {
        return [key] { return appSettings && !appSettings->value(key).toString().trimmed().isEmpty(); };
    };
    // The callbacks are stored in the global editArchiveUploads and may be called after the
    // Options window is gone. The weak pointer is then null, and the dialog is made without its
    // credentials connection.
    QPointer<Options> o = &options;
    editArchiveUploads.dira.available = hasAddress("Upload/DIRA/URL");
    editArchiveUploads.dira.open = [o](QWidget* editor, const QString& file) {
        // A dialog is reused only for the editor that is its parent. When another editor asks, a
        // new dialog is made under that one and the pointer moves to it, while the earlier dialog
        // stays with its own editor.
        if (!diraDialog || diraDialog->parentWidget() != editor) {
            DiraServices services;
            services.settings = appSettings;
            services.renderer = EngineUploadRenderer();
            diraDialog = new uploadDIRA(services, editor);
            QObject::connect(diraDialog, &uploadDIRA::hideme, diraDialog, &QWidget::hide);
            // The direct connection turns the emit into a plain call, so the Options slot has
            // finished by the time the dialog's code goes on.
            if (o)
                QObject::connect(diraDialog, &uploadDIRA::GetUploadCredentials, o,
                                 &Options::GetDIRAUploadCredentials, Qt::DirectConnection);
        }
        // Runs on each opening, not just after creation: a reused dialog would otherwise still
        // hold the file of its last use.
        diraDialog->init(file);
        ShowArchiveDialog(diraDialog, file);
    };
    editArchiveUploads.aft.available = hasAddress("Upload/URL");
    editArchiveUploads.aft.open = [o](QWidget* editor, const QString& file) {
        if (!aftDialog || aftDialog->parentWidget() != editor) {
            AftServices services;
            services.settings = appSettings;
            services.renderer = EngineUploadRenderer();
            aftDialog = new uploadAFT(services, editor);
            // The lambdas below belong to this one dialog, so they capture d and not aftDialog,
            // which may point to another editor's dialog later. The capture cannot dangle, because
            // d is also the connection's context and Qt drops the connection with it.
            uploadAFT* d = aftDialog;
            QObject::connect(d, &uploadAFT::hideme, d, &QWidget::hide);
            // The file name button asks for another source; start where the current one
            // lies, else in the recording folder.
            QObject::connect(d, &uploadAFT::ChooseNewFile, d, [d] {
                QString start = d->property("sourceFile").toString();
                // With sourceFile "/rec/a.wav" the chooser starts in "/rec"; the recording folder
                // is read only when the property is empty and there is a settings store.
                start = start.isEmpty() && appSettings
                            ? appSettings->value("Options/DefaultRecordingFolder").toString()
                            : QFileInfo(start).absolutePath();
                QFileDialog chooser(d, QObject::tr("Choose the file to send"), start,
                                    QObject::tr("Sound files and playlists (*.wav *.mp2 *.mp3 *.bwf *.zpl)"));
                chooser.setFileMode(QFileDialog::ExistingFile);
                chooser.setOption(QFileDialog::DontUseNativeDialog);
                // Cancelling returns before anything is changed, so the dialog keeps its present
                // file and property.
                if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
                const QString file = chooser.selectedFiles().first();
                // Keeps the property in step with init, so the next choice starts in the folder of
                // the file chosen now.
                d->setProperty("sourceFile", file);
                d->init(file);
            });
            if (o)
                QObject::connect(d, &uploadAFT::GetUploadCredentials, o, &Options::GetUploadCredentials,
                                 Qt::DirectConnection);
        }
        aftDialog->init(file);
        ShowArchiveDialog(aftDialog, file);
    };
}

}   // namespace

// Called from the prepare hook, before runWindow sets portableMode and builds the main window. The
// lambdas therefore capture nothing and read the globals at each call; a value copied here would
// stay at what it was before the start.
void InstallProgramServices() {
    // The platform layer reads the globals when asked, once the main window set them;
    // without them its folders (the editor's work folder among them) would be relative
    // to wherever the process was started.
    xplatformInstance.dataFolder = [] { return inipath; };
    xplatformInstance.portableMode = [] { return portableMode; };
    InstallLinuxAudioLayers();
    // DeckLink: the back end and the decoder's playout; the view finder's cameras are
    // given to each camera window the main window makes.
    InstallDeckLink();
}

// Needs an existing binding, so runWindow calls it after MainWindow is constructed, and before
// show() so that the services are in place when the window appears.
void AttachProgramServices(CLiveLib& lib) {
    InstallMediaServices(lib.media);
    AttachLinuxAudioLayers(&lib);
    InstallVideoServices(lib);
}

// Must run while the binding is alive: runWindow calls it after the event loop has ended and
// before the window's destructor.
void DetachProgramServices(CLiveLib& lib) {
    UninstallVideoReplay(lib);
    UninstallCallVideo(lib);
}

EntryHooks ProgramEntryHooks() {
    EntryHooks hooks;
    hooks.prepare = [](ProcessStart& start) {
        InitStringDeciphererFor(start);
        InstallProgramServices();
    };
    hooks.runWindow = [](ProcessStart& start) {
        // These globals are filled before MainWindow is constructed, so that code run by its
        // constructor already sees the values of this start.
        cmdArguments = start.arguments;
        portableMode = start.portableMode;
        portableDrive = start.portableRoot;
        MainWindow window;
        window.setProcessStart(&start);
        // liveLib is dereferenced without a test, so it must be set by the time the MainWindow
        // constructor returns.
        AttachProgramServices(*liveLib);
        window.show();
        QApplication::exec();
        DetachProgramServices(*liveLib);
    };
    return hooks;
}

// Hands out one static object, so the reference stays valid and changes made through it last. Each
// call renews the settings pointer but fills the other fields only while they are empty, which
// keeps a renderer or muxer that a caller has put in.
UploadServices& ComposedUploadServices() {
    static UploadServices services;
    services.settings = appSettings;   // the store is opened by the main window
    if (!services.renderer.create) services.renderer = EngineUploadRenderer();
    // While inipath is still empty the field is left alone, and a later call fills it. No
    // separator is added, so inipath must end in one: "/data/" gives "/data/known_hosts".
    if (services.knownHostsFile.isEmpty() && !inipath.isEmpty())
        services.knownHostsFile = inipath + "known_hosts";
    if (!services.muxVideo) services.muxVideo = &MuxRecordingVideo;
    return services;
}

// The target is remembered even when there is no binding, so the check in ~ReplayPreview works
// either way; only a live binding is told of the change.
void SetVideoPlayTarget(PreviewWindow* target) {
    replayTarget = target;
    if (liveLib) SetVideoReplayPreview(*liveLib, target);
}

ReplayPreview::~ReplayPreview() {
    // Only the current target may clear the replay. If preview A was replaced by B, deleting A
    // must leave B drawing. This body runs before the base class destructor, so replay is told to
    // let go while the PreviewWindow part is still whole.
    if (replayTarget == this) SetVideoPlayTarget(nullptr);
}

// The editor's preview sits in its splitter (no frame, no size grip, so it stores no
// geometry); its render and the upload dialog mux with our MP4 muxer.
EditVideoHooks EditorVideoHooks() {
    EditVideoHooks hooks;
    hooks.makePreview = [](QWidget* parent) -> QWidget* {
        // Made as a ReplayPreview and not a plain PreviewWindow, so that deletion with its parent
        // also takes it away from replay.
        auto* preview = new ReplayPreview(parent);
        // Qt::Widget clears the window flags, so the preview is embedded in its parent instead of
        // opening as a window of its own.
        preview->setWindowFlags(Qt::Widget);
        preview->setSizeGripEnabled(false);
        return preview;
    };
    hooks.mux = &MuxRecordingVideo;
    return hooks;
}

// The dialogs are made on first opening and go with their editor, so either pointer may be null
// here.
void RetranslateArchiveUploads() {
    if (diraDialog) diraDialog->retranslate();
    if (aftDialog) aftDialog->retranslate();
}

// ---- made at construction ----

void Wire(MainWindow& w) {
    // The compiler checks signal and slot types but not the objects: with a null sender or
    // receiver, connect only warns at run time and makes no connection. The binding and the
    // windows used below must therefore exist already.
    CLiveLib* lib = liveLib;
    using M = MainWindow;
    // primaryScreen() is null when there is no screen; the connection is made to the screen that
    // is primary at this moment.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        QObject::connect(screen, &QScreen::availableGeometryChanged, &w, &M::availableGeometryChanged);
    QObject::connect(w.localServer, &QLocalServer::newConnection, &w, &M::receiveICPMessage);
    QObject::connect(w.audioIO, &chooseaudioio::hideme, &w, &M::HideAudioIO);

    Options* o = w.options;
    QObject::connect(o, &Options::NewOptions, &w, &M::NewOptions);
    // Queued, so the slot runs from the event loop after the Options code that emitted has
    // returned, and the window is not hidden in the middle of its own handler.
    QObject::connect(o, &Options::hideme, &w, &M::HideOptions, Qt::QueuedConnection);
    QObject::connect(o, &Options::signalBackupData, w.intake, &Intake::DoBackupData, Qt::QueuedConnection);
    QObject::connect(o, &Options::signalRestoreData, w.intake, &Intake::DoRestoreData, Qt::QueuedConnection);
    QObject::connect(o, &Options::NewPbURL, &w, &M::NewPhonebookURL, Qt::QueuedConnection);
    QObject::connect(o, &Options::SetXTalkCompensation, lib, &CLiveLib::SetXTalkCompensation);

    choosestation* s = w.stationList;
    QObject::connect(s, &choosestation::PhonebookFromInternet, &w, &M::PhonebookFromInternet);
    QObject::connect(s, &choosestation::AskToCall, &w, &M::AskToCall);
    QObject::connect(s, &choosestation::GetPhonebookCredentials, o, &Options::GetPhonebookCredentials,
                     Qt::DirectConnection);
    // Direct, so the station list runs in whichever thread the binding emits from and has finished
    // before the emit returns.
    QObject::connect(lib, &CLiveLib::getSubscriptionNames, s, &choosestation::getSubscriptionNames,
                     Qt::DirectConnection);
    QObject::connect(lib, &CLiveLib::displayPresence, s, &choosestation::displayPresence,
                     Qt::DirectConnection);
    // No NewProfile connection to the binding: makeCurrent calls CLiveLib::NewProfile
    // itself before it emits.
    QObject::connect(s, &choosestation::NewGuestName, lib, &CLiveLib::NewGuestName);
    QObject::connect(lib, &CLiveLib::DefaultRecordingFolderError, &w, &M::DefaultRecordingFolderError,
                     Qt::QueuedConnection);
    QObject::connect(lib, &CLiveLib::ShowVideoPlay, &w, &M::ShowVideoPlay);
    QObject::connect(lib, &CLiveLib::ShowVideoReceive, &w, &M::ShowVideoReceive);
    QObject::connect(s, &choosestation::EditStation, &w, &M::EditStation);
    QObject::connect(s, &choosestation::AddNewStation, &w, &M::AddStation);
    QObject::connect(s, &choosestation::hideme, &w, &M::HideChooseStation, Qt::QueuedConnection);
    QObject::connect(lib, &CLiveLib::LiveActive, &w, &M::LiveActive);
    // From the GUI thread the box is up before the binding's check returns (a full
    // disk, a lost device); from another thread it is queued.
    QObject::connect(lib, &CLiveLib::recordingWarning, &w, &M::ShowWarning);
    QObject::connect(lib, &CLiveLib::audioErrorBox, &w, &M::ShowAudioError);

    QObject::connect(w.softwareUpdate, &swupdate::hideme, &w, &M::HideSWUpdate, Qt::QueuedConnection);
    // Ends the program by way of the main window's close event, as when the user closes it, rather
    // than by quitting the application outright.
    QObject::connect(w.softwareUpdate, &swupdate::quitmain, &w, &M::close);
    QObject::connect(o, &Options::CheckForUpdates, w.softwareUpdate, &swupdate::CheckForUpdates);

    QObject::connect(&xplatformInstance, &xplatform::Open, &w, &M::ActivateMainWindow);
    QObject::connect(&xplatformInstance, &xplatform::Dismiss, lib, &CLiveLib::CallDismiss);
    QObject::connect(&xplatformInstance, &xplatform::Pickup, &w, &M::Pickup, Qt::QueuedConnection);
    QObject::connect(w.keyCommands, &KeyCommands::hideme, &w, &M::HideKeyboardEditor);

    // Comes with the construction's wiring because it needs the Options window, which gives the
    // archive dialogs their credentials.
    InstallArchiveUploads(*o);
}

// Needs w.live and w.stationList. The player, editor, upload and call question overloads of Wire
// read w.live too, so the panel must exist before any of those windows is wired.
void WireLivePanel(MainWindow& w) {
    CLiveLib* lib = liveLib;
    using M = MainWindow;
    LiveWindow* live = w.live;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, live,
                     &LiveBase::applicationStateChanged);
    QObject::connect(live, &LiveBase::UpdateLastUsed, w.stationList, &choosestation::UpdateLastUsed);
    QObject::connect(live, &LiveBase::SwitchToABout, &w, &M::ShowAboutWindow);
    QObject::connect(live, &LiveBase::ChooseStations, &w, &M::ChooseStations);
    QObject::connect(live, &LiveBase::ActivateMainWindow, &w, &M::ActivateMainWindow);
    QObject::connect(live, &LiveBase::CheckStationPinCode, &w, &M::CheckStationPinCode, Qt::DirectConnection);
    QObject::connect(live, &LiveBase::ChooseName, &w, &M::ChooseName);
    QObject::connect(live, &LiveBase::EnableMenu, &w, &M::enableMenus);
    QObject::connect(lib, &CLiveLib::PlayListFileNrUpdated, live, &LiveBase::PlayListFileNrUpdated);
    // Queued whatever thread the binding emits from, so it never waits for the panel. The
    // arguments are copied into the event and must be types that Qt's meta-type system can store.
    QObject::connect(lib, &CLiveLib::UpdateCall, live, &LiveBase::UpdateCall, Qt::QueuedConnection);
    QObject::connect(lib, &CLiveLib::VideoInputMissing, live, &LiveBase::CallWithoutVideo);
    QObject::connect(lib, &CLiveLib::StopPlay, live, &LiveBase::StopPlay);
    QObject::connect(lib, &CLiveLib::redrawPlay, live, &LiveBase::redrawPlay);
    QObject::connect(lib, &CLiveLib::redrawRecord, live, &LiveBase::redrawRecord);
    QObject::connect(lib, &CLiveLib::RecordFileIncremented, live, &LiveBase::RecordFileIncremented);
    QObject::connect(w.stationList, &choosestation::NewProfile, live, &LiveBase::NewProfile);
}

// ---- made on first use ----

void Wire(MainWindow& w, Player& player) {
    // Play and stop requests go to the live panel, not to the binding, and the panel's
    // DisableEditWindow and StopEditPlay signals tell the player of start and stop. Call this once
    // for each player: connect does not filter duplicates, so a second call would deliver each
    // signal twice.
    CLiveLib* lib = liveLib;
    LiveWindow* live = w.live;
    QObject::connect(&player, &Player::hideme, &w, &MainWindow::HidePlayer, Qt::QueuedConnection);
    QObject::connect(&player, &Player::NewPlayFile, live, &LiveBase::NewPlayName);
    QObject::connect(lib, &CLiveLib::NewPlayFileEditor, &player, &Player::newfileselected);
    QObject::connect(lib, &CLiveLib::redrawPlay, &player, &Player::redrawPlay);
    QObject::connect(lib, &CLiveLib::newPlayingSample, &player, &Player::newPlayingSample);
    QObject::connect(&player, &Player::PlayerPlay, live, &LiveBase::StartPlay);
    QObject::connect(&player, &Player::PlayerStop, live, &LiveBase::StopPlay);
    QObject::connect(live, &LiveBase::DisableEditWindow, &player, &Player::PlayerStarted);
    QObject::connect(live, &LiveBase::StopEditPlay, &player, &Player::PlayerStopped);
}

void Wire(MainWindow& w, Edit& editor) {
    CLiveLib* lib = liveLib;
    using M = MainWindow;
    LiveWindow* live = w.live;
    QObject::connect(&editor, &Edit::EditShow, lib, &CLiveLib::PlayShow);
    QObject::connect(&editor, &Edit::EditPlay, live, &LiveBase::StartEditPlay);
    QObject::connect(&editor, &Edit::EditStop, live, &LiveBase::StopPlay);
    QObject::connect(live, &LiveBase::StopEditPlay, &editor, &Edit::EditStopped);
    QObject::connect(live, &LiveBase::DisableEditWindow, &editor, &Edit::DisableEditWindow);
    // Reaches the binding before the emit returns, while NewPlayFile below waits for the event
    // loop. If one handler emits both, the binding has the playlist start before the panel gets
    // the file.
    QObject::connect(&editor, &Edit::NewPlaylistStart, lib, &CLiveLib::NewPlaylistStart,
                     Qt::DirectConnection);
    QObject::connect(&editor, &Edit::NewPlayFile, live, &LiveBase::NewPlayName, Qt::QueuedConnection);
    QObject::connect(&editor, &Edit::OpenFTP, &w, &M::OpenFTP);
    QObject::connect(lib, &CLiveLib::newPlayingSample, &editor, &Edit::newPlayingSample);
    QObject::connect(&editor, &Edit::ChooseNewFile, &w, &M::FileForPlaying);
    QObject::connect(&editor, &Edit::ChooseName, &w, &M::ChooseName);
    QObject::connect(&editor, &Edit::hideme, &w, &M::HideEditor, Qt::QueuedConnection);
    QObject::connect(lib, &CLiveLib::NewPlayFileEditor, &editor, &Edit::newfileselected);
    QObject::connect(lib, &CLiveLib::PlayListFileNrUpdated, &editor, &Edit::PlayListFileNrUpdated);
}

void Wire(MainWindow& w, Upload& upload) {
    QObject::connect(&upload, &Upload::hideme, &w, &MainWindow::HideFTPUpload, Qt::QueuedConnection);
    // qOverload picks the version with two QString pointers, as the bare name would be ambiguous.
    // The connection must stay direct: the slot gets pointers into the emitter's strings, which
    // may be gone when a queued call arrives.
    QObject::connect(&upload, &Upload::GetUploadCredentials, w.options,
                     qOverload<QString*, QString*>(&Options::GetFTPUploadCredentials), Qt::DirectConnection);
    QObject::connect(w.live, &LiveBase::UpdateUploadFile, &upload, &Upload::init);
}

void Wire(MainWindow& w, addstation& editor) {
    // Adding is not queued but hiding is, so within the GUI thread the station is in the list
    // before the editor window is hidden.
    QObject::connect(&editor, &addstation::AddLocalStation, w.stationList, &choosestation::AddLocalStation);
    QObject::connect(&editor, &addstation::hideme, &w, &MainWindow::HideAddStation, Qt::QueuedConnection);
}

void Wire(MainWindow& w, ChooseURL& address) {
    // Both connections are queued to the same receiver, and Qt delivers such calls in the order
    // they were emitted, so an address emitted before hideme is handled before the window is
    // hidden.
    QObject::connect(&address, &ChooseURL::NewURL, &w, &MainWindow::NewPhonebookURL, Qt::QueuedConnection);
    QObject::connect(&address, &ChooseURL::hideme, &w, &MainWindow::HideChooseURL, Qt::QueuedConnection);
}

void Wire(MainWindow& w, asktocall& question) {
    QObject::connect(&question, &asktocall::Call, w.live, &LiveBase::StartStopMicConnect);
    QObject::connect(&question, &asktocall::hideme, &w, &MainWindow::HideAskToCall);
}

void Wire(MainWindow& w, ShowViewFinder& camera) {
    ViewFinder* finder = camera.viewFinder();
    // A camera window without a view finder is left unconnected; the lines below dereference the
    // finder to reach its probe.
    if (!finder) return;
    QObject::connect(liveLib, &CLiveLib::VideoInputOn, finder, &ViewFinder::VideoInputOn,
                     Qt::DirectConnection);
    QObject::connect(finder, &ViewFinder::ShowVideoIn, &w, &MainWindow::ShowVideoIn, Qt::DirectConnection);
    // Said from the camera's thread, shown queued.
    QObject::connect(finder->Probe(), &VideoRenderProbe::CameraProblem, w.live, &LiveBase::ShowCameraProblem,
                     Qt::QueuedConnection);
}

void Wire(MainWindow& w, about& box) {
    // The way back from the about box, the counterpart of the SwitchToABout connection made in
    // WireLivePanel.
    QObject::connect(&box, &about::SwitchToLive, &w, &MainWindow::ShowLiveWindow);
}

void Wire(MainWindow& w, choosevideoio& dialog) {
    QObject::connect(&dialog, &choosevideoio::hideme, &w, &MainWindow::HideVideoIO);
}
