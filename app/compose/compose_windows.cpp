/*
 * Builds the real windows behind the shell's hooks and joins them to the rest of the program.
 * InstallComposedWindows() puts factories into windowHooks; the main window calls them later and
 * gets back either a plain widget or a small port object that passes calls on to the window it
 * made. The factories read globals such as liveLib and appSettings when they run, not when they
 * are installed, so they can be installed before those exist. Replay has one shared target, which
 * a preview gives up in its destructor. Archive uploads, the update check and provisioning are
 * wired by the same function.
 */
#include "compose.h"

#include <QKeyEvent>
#include <QSettings>

#include "addressdialog.h"
#include "apply_options.h"
#include "backup_actions.h"
#include "choosestation.h"
#include "choosevideoio.h"
#include "decklink_install.h"
#include "editor_window.h"
#include "engine_renderer.h"
#include "clivelib.h"
#include "globals.h"
#include "options.h"
#include "options_dialog.h"
#include "player.h"
#include "name_builder.h"
#include "protection.h"
#include "recovery.h"
#include "stationeditor.h"
#include "view_finder.h"
#include "window_hooks.h"
// ---- video: the picture a call receives ----
#include "call_video.h"
#include "preview_window.h"
// Video files: play-back window, the editor's preview and mux, the upload's mux
#include "mp4_file.h"
#include "video_replay_install.h"
// Uploads and options: archive dialogs, update check, provisioning.
#include <QFileDialog>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QPointer>
#include "provisioning.h"
#include "swupdate.h"
#include "upload_aft.h"
#include "upload_dira.h"

namespace {

// Port to the configuration. The Options object may have no form, so the calls that need one ask
// optionsForm() again and have an answer for null: nothing happens, or the tab index is 0. The
// window is left to its parent.
class OptionsPort : public ShellOptions {
public:
    explicit OptionsPort(QWidget* parent) : options_(createOptionsDialog(parent)) {
        Options* o = options_;
        // The handlers hold the Options object itself, not this port, so they do not depend on how
        // long the port lives.
        if (OptionsForm* form = optionsForm(*o))
            form->setBackupHandlers([o] { chooseBackupArchive(*o); }, [o] { chooseRestoreArchive(*o); });
    }
    QWidget* window() override { return options_; }
    bool hasDialog() const override { return optionsForm(*options_) != nullptr; }
    void selectTab(int tab, const QString& objectName) override {
        if (OptionsForm* form = optionsForm(*options_)) form->selectTab(tab, objectName);
    }
    // A result of 0 can also mean that there is no form; hasDialog() tells the two apart.
    int recordingTabIndex() const override {
        OptionsForm* form = optionsForm(*options_);
        return form ? form->recordingTabIndex() : 0;
    }
    // A copy taken at the moment of the call. Later edits in the configuration do not reach a copy
    // already handed out, so fetch a new one after a change.
    ShellOptionValues values() const override {
        const Options& o = *options_;
        ShellOptionValues v;
        v.appearance = o.themeStyle;
        v.skin = o.displayTheme;
        v.language = o.languageSet;
        v.showConnectionQuality = o.showConnectionQuality;
        v.recordMode = o.returnStreamRecording;
        v.recordingFolder = o.recordingFolder;
        v.sipServer = o.sipServer;
        v.sipUser = o.sipUser;
        v.presenceOn = o.presenceOn;
        v.presenceLimit = o.presenceLimit;
        v.buttonGuard = o.buttonGuard;
        v.micSliderLock = o.micSliderLock;
        v.cueMutes = o.micMuteNotCue;
        v.clock = o.showClock;
        v.ftpOn = o.ftpOn;
        return v;
    }
    // A complaint is only logged; the caller gets no sign of it.
    void applyToBinding(CLiveLib& lib) override {
        const QString complaint = applyOptionsToBinding(*options_, lib);
        if (!complaint.isEmpty()) qWarning("RTP ports: %s", qUtf8Printable(complaint));
    }

private:
    Options* options_;   // owned by its parent, the main window
};

// Port to the station list window. It keeps a plain pointer: the main window deletes the list
// first and resets the port afterwards, so a destructor added here must not touch list_.
class StationListPort : public ShellStationList {
public:
    explicit StationListPort(QWidget* parent) {
        PhonebookServices services;
        // The services are complete before the constructor receives them. Both functions pass the
        // same second argument, so change the two together.
        services.protectBytes = [](const QByteArray& plain) { return protectBytes(plain, true); };
        services.unprotectBytes = [](const QByteArray& text) { return unprotectBytes(text, true); };
        list_ = new choosestation(services, parent);
    }
    QWidget* window() override { return list_; }
    // Not done in the constructor: the main window calls this from completeStartup(), after the
    // live panel has had its chance to be made.
    void load() override { list_->LoadAllPhonebooks(); }
    bool hasSingleStation() const override { return list_->hasSingleStation(); }
    void setOwnAccount(const QString& server, const QString& user, bool presenceOn, int limit) override {
        list_->setSipServer(server, user);
        list_->setPresence(presenceOn, limit);
    }
    void reloadThemeIcons(int skin) override { list_->reloadThemeIcons(skin); }
    void setLiveActive(bool on) override { list_->setLiveActive(on); }
    bool addStationFromUri(const QString& link) override { return list_->AddStationFromURI(link); }
    void addPhonebookFromFile(const QString& file) override { list_->AddPhonebookFromFile(file); }
    bool loadPhonebookFromUrl(const QString& url) override { return list_->loadPhonebookFromURL(url); }
    void selectFirstStation() override { list_->selectStation(0, 0); }
    // Adds up the stations of the phonebooks and passes over a null book: books of 4 and 2
    // stations with a null between them give 6.
    int stationCount() const override {
        int n = 0;
        for (int i = 0; i < list_->phonebookCount(); ++i)
            if (Phonebook* book = list_->phonebook(i)) n += book->count();
        return n;
    }
    // Points into the list window itself. Changes made through it change the list's own profile,
    // and it is invalid once the window is deleted.
    StationProfile* currentProfile() override { return &list_->currentProfile; }

private:
    choosestation* list_;
};

// Port to the player. Its destruction leaves player_ alone; the main window resets the port first
// and deletes the window later.
class PlayerPort : public ShellPlayer {
public:
    explicit PlayerPort(QWidget* parent) : player_(new Player(parent)) {}
    QWidget* window() override { return player_; }
    void newFileSelected(const QString& file, int index) override { player_->newfileselected(file, index); }
    int keyCommand(int command, QKeyEvent* event) override { return player_->KeyCommand(command, event); }
    void moveBy(const QPoint& delta) override { player_->MoveBy(delta); }

private:
    Player* player_;
};

class UploadPort : public ShellUpload {
public:
    // The shared services renew their settings pointer at this call, so make the dialog after the
    // store has been opened.
    explicit UploadPort(QWidget* parent) : upload_(new Upload(ComposedUploadServices(), parent)) {}
    QWidget* window() override { return upload_; }
    void init(const QString& file) override { upload_->init(file); }

private:
    Upload* upload_;
};

class CameraPort : public ShellCamera {
public:
    explicit CameraPort(QWidget* parent) : window_(new ShowViewFinder(parent)) {}
    QWidget* window() override { return window_; }
    // Handed out as a plain QObject, so the shell need not know the type; the DeckLink wrapper of
    // makeCamera casts it back.
    QObject* viewFinder() override { return window_->viewFinder(); }
    // Without a finder the four values are dropped, not kept for later, so the call has to be
    // repeated once there is one.
    void setVideoParameters(int videoSize, int bitrate, int framerate, int keyInterval) override {
        if (ViewFinder* finder = window_->viewFinder())
            finder->SetVideoParameters(videoSize, bitrate, framerate, keyInterval);
    }

private:
    ShowViewFinder* window_;
};

// ---- video: the picture a call receives ----
class CallVideoPort : public ShellCallVideo {
public:
    explicit CallVideoPort(QWidget* parent) : window_(new PreviewWindow(parent)) {
        if (liveLib) SetCallVideoPreview(*liveLib, window_);
    }
    // Unlike the other ports, this one deletes its window. The window has a Qt parent as well, so
    // the port must be destroyed before that parent; otherwise window_ would already be gone here.
    ~CallVideoPort() override {
        // The decode thread is out of the window once this returns.
        if (liveLib) SetCallVideoPreview(*liveLib, nullptr);
        // Hidden while it is still a whole PreviewWindow, so a hide handler of that class can run.
        // Inside the base destructor only the handler of QWidget would be reached.
        window_->hide();
        delete window_;
    }
    QWidget* window() override { return window_; }

private:
    PreviewWindow* window_;
};

// Video files: replay draws from its decoder thread into one preview at a time. A
// preview that goes while replay runs (the editor closed during play from the
// player) first takes itself away from replay.
PreviewWindow* replayTarget = nullptr;

// The target is changed here and nowhere else, so that the test in ~ReplayPreview() agrees with
// what replay was told. A null target detaches replay.
void SetReplayTarget(PreviewWindow* target) {
    replayTarget = target;
    if (liveLib) SetVideoReplayPreview(*liveLib, target);
}

// Use this class for a window that may become the replay target. A plain PreviewWindow does not
// take itself away, and the decoder thread could go on drawing into a deleted window.
class ReplayPreview : public PreviewWindow {
public:
    using PreviewWindow::PreviewWindow;
    ~ReplayPreview() override {
        // Only the current target detaches. If the editor's preview A was replaced as target by
        // the play-back window B, deleting A fails this test and B goes on. The base part is still
        // whole here, because ~PreviewWindow() runs afterwards.
        if (replayTarget == this) SetReplayTarget(nullptr);
    }
};

// The editor's preview sits in its splitter (no frame, no size grip, so it stores
// no geometry); its render and the upload dialog mux with our MP4 muxer.
EditVideoHooks EditorVideoHooks() {
    EditVideoHooks hooks;
    hooks.makePreview = [](QWidget* parent) -> QWidget* {
        auto* preview = new ReplayPreview(parent);
        // Qt::Widget clears the window type, so the preview is embedded in its parent instead of
        // opening as a window of its own.
        preview->setWindowFlags(Qt::Widget);
        preview->setSizeGripEnabled(false);
        return preview;
    };
    hooks.mux = &MuxRecordingVideo;
    return hooks;
}

void InstallVideoFileWindows() {
    windowHooks.makeVideoPlayWindow = [](QWidget* parent) -> QWidget* { return new ReplayPreview(parent); };
    // A null widget, or one that is no PreviewWindow, casts to null and so detaches replay. The
    // one hook therefore serves to set a target and to clear it.
    windowHooks.setVideoPlayTarget = [](QWidget* target) {
        SetReplayTarget(qobject_cast<PreviewWindow*>(target));
    };
}

}   // namespace

// One object for the whole run, made at the first call. The settings pointer is renewed each time;
// the other members are filled only while empty, so a value that a caller has put in through the
// reference stays.
UploadServices& ComposedUploadServices() {
    static UploadServices services;
    services.settings = appSettings;   // the store is opened by the main window
    if (!services.renderer.create) services.renderer = EngineUploadRenderer();
    // Waits until the main window has set inipath: an earlier call leaves the member empty and a
    // later one fills it. No separator is added, so inipath must end in a slash: "/data/" gives
    // "/data/known_hosts".
    if (services.knownHostsFile.isEmpty() && !inipath.isEmpty())
        services.knownHostsFile = inipath + "known_hosts";
    if (!services.muxVideo) services.muxVideo = &MuxRecordingVideo;
    return services;
}

// Builds no window itself. It has to finish before the main window's constructor, which copies the
// backup and restore hooks into its intake and makes windows through others; a hook set after that
// would be missed.
void InstallComposedWindows() {
    windowHooks.makeOptions = [](QWidget* parent) {
        return std::unique_ptr<ShellOptions>(new OptionsPort(parent));
    };
    windowHooks.makeStationList = [](QWidget* parent) {
        return std::unique_ptr<ShellStationList>(new StationListPort(parent));
    };
    windowHooks.makePlayer = [](QWidget* parent) {
        return std::unique_ptr<ShellPlayer>(new PlayerPort(parent));
    };
    windowHooks.makeUpload = [](QWidget* parent) {
        return std::unique_ptr<ShellUpload>(new UploadPort(parent));
    };
    windowHooks.makeStationEditor = [](QWidget* parent) -> QWidget* { return new addstation(parent); };
    windowHooks.makeChooseUrl = [](QWidget* parent) -> QWidget* { return new ChooseURL(parent); };
    windowHooks.makeEditor = [](QWidget* parent) -> QWidget* {
        auto* edit = new Edit(parent, QString(), EditorVideoHooks());
        // A widget with a parent is otherwise drawn inside it. The flag makes the editor a
        // top-level window that the parent still owns.
        edit->setWindowFlag(Qt::Window);
        edit->liveLib = liveLib;
        return edit;
    };
    windowHooks.makeChooseName = [](QWidget* parent, const QString& title, const QString& label,
                                    const QString& name, const QString& format) -> QWidget* {
        return new choosename(parent, title, label, name, format);
    };
    windowHooks.restoreUnsavedEdit = [] { RestoreUnsavedEdit(); };
    windowHooks.backupData = [](const QString& archive) { return backupData(archive); };
    windowHooks.restoreData = [](const QString& archive) { return restoreData(archive); };
    windowHooks.makeCamera = [](QWidget* parent) {
        return std::unique_ptr<ShellCamera>(new CameraPort(parent));
    };
    // DeckLink: the back end and the decoder's playout, the "Blackmagic" cameras of
    // the view finder, and the video device dialog.
    InstallDeckLink();
    windowHooks.makeVideoIO = [](QWidget* parent) -> QWidget* {
        ApplyDeckLinkBackendChoice();   // the store is open by now
        return new choosevideoio(parent);
    };
    // Wraps the factory set above, which must therefore come first. The capture copies the old
    // function before the assignment replaces it; a call through windowHooks.makeCamera in the
    // body would call this wrapper again without end.
    windowHooks.makeCamera = [makeCamera = windowHooks.makeCamera](QWidget* parent) {
        ApplyDeckLinkBackendChoice();
        std::unique_ptr<ShellCamera> port = makeCamera(parent);
        // Done before the port is returned, so the finder has its camera factory before the shell
        // can use it.
        if (auto* finder = qobject_cast<ViewFinder*>(port->viewFinder()))
            finder->SetCameraFactory(DeckLinkCameraFactory());
        return port;
    };
    // ---- video: the picture a call receives ----
    windowHooks.makeCallVideo = [](QWidget* parent) {
        return std::unique_ptr<ShellCallVideo>(new CallVideoPort(parent));
    };
    InstallVideoFileWindows();

    // Uploads and options: the archive dialogs from the editor's Publish menu (each
    // offered while its server address is set), the update check made at start and
    // the provisioning channel.
    {
        // The configuration is a child of the main window, the editor's parent.
        auto findOptions = [](QWidget* from) -> Options* {
            // Climbs through the parents and looks at the direct children of each. The editor has
            // no Options child, its parent the main window has one, so the second step finds it.
            // On null the callers leave out the credentials connection.
            for (QWidget* w = from; w; w = w->parentWidget())
                if (auto* o = w->findChild<Options*>(QString(), Qt::FindDirectChildrenOnly)) return o;
            return nullptr;
        };
        // Builds a test that reads the setting whenever it is asked, so an address entered later
        // counts at once. Blanks alone count as unset. The inner function keeps the bare pointer,
        // so pass string literals; the text of a temporary would be gone.
        auto hasAddress = [](const char* key) {
            return [key] { return appSettings && !appSettings->value(key).toString().trimmed().isEmpty(); };
        };
        // One dialog of each kind per editor window; it goes with the editor.
        auto show = [](QDialog* dialog, const QString& file) {
            dialog->setProperty("sourceFile", file);
            // Called by name because the dialog is known here only as a QDialog. It runs at once
            // in this thread, so the file is set before the dialog appears.
            QMetaObject::invokeMethod(dialog, "init", Q_ARG(QString, file));
            dialog->show();
            dialog->raise();
            dialog->activateWindow();
        };
        editArchiveUploads.dira.available = hasAddress("Upload/DIRA/URL");
        editArchiveUploads.dira.open = [findOptions, show](QWidget* editor, const QString& file) {
            static QPointer<uploadDIRA> dialog;
            // The QPointer turns null when the editor deletes its dialog, so the next request
            // builds a new one. Connections are made only in this branch; showing the same dialog
            // again adds no second set.
            if (!dialog || dialog->parentWidget() != editor) {
                DiraServices services;
                services.settings = appSettings;
                services.renderer = EngineUploadRenderer();
                dialog = new uploadDIRA(services, editor);
                QObject::connect(dialog, &uploadDIRA::hideme, dialog, &QWidget::hide);
                // The direct connection means the credentials slot has finished when the dialog's
                // emit returns.
                if (Options* o = findOptions(editor))
                    QObject::connect(dialog, &uploadDIRA::GetUploadCredentials, o,
                                     &Options::GetDIRAUploadCredentials, Qt::DirectConnection);
            }
            show(dialog, file);
        };
        editArchiveUploads.aft.available = hasAddress("Upload/URL");
        editArchiveUploads.aft.open = [findOptions, show](QWidget* editor, const QString& file) {
            static QPointer<uploadAFT> dialog;
            if (!dialog || dialog->parentWidget() != editor) {
                AftServices services;
                services.settings = appSettings;
                services.renderer = EngineUploadRenderer();
                dialog = new uploadAFT(services, editor);
                QObject::connect(dialog, &uploadAFT::hideme, dialog, &QWidget::hide);
                // The file name button asks for another source; start where the
                // current one lies, else in the recording folder.
                QObject::connect(dialog, &uploadAFT::ChooseNewFile, dialog, [d = dialog.data()] {
                    // The property follows the latest choice: after /rec/a.wav has been picked,
                    // the next chooser opens in /rec.
                    QString start = d->property("sourceFile").toString();
                    start = start.isEmpty() && appSettings
                                ? appSettings->value("Options/DefaultRecordingFolder").toString()
                                : QFileInfo(start).absolutePath();
                    QFileDialog chooser(
                        d, QObject::tr("Choose the file to send"), start,
                        QObject::tr("Sound files and playlists (*.wav *.mp2 *.mp3 *.bwf *.zpl)"));
                    chooser.setFileMode(QFileDialog::ExistingFile);
                    chooser.setOption(QFileDialog::DontUseNativeDialog);
                    // A cancelled chooser leaves the dialog and its stored source as they were.
                    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
                    const QString file = chooser.selectedFiles().first();
                    d->setProperty("sourceFile", file);
                    QMetaObject::invokeMethod(d, "init", Q_ARG(QString, file));
                });
                if (Options* o = findOptions(editor))
                    QObject::connect(dialog, &uploadAFT::GetUploadCredentials, o,
                                     &Options::GetUploadCredentials, Qt::DirectConnection);
            }
            show(dialog, file);
        };

        windowHooks.makeUpdateCheck = [](QWidget* mainWindow, QWidget* configuration) -> QWidget* {
            auto* o = qobject_cast<Options*>(configuration);
            // Without a configuration the automatic check counts as on. The main window is only a
            // QWidget here, so its slots are named as text, and a renamed slot shows up as a
            // warning at run time, not when compiling.
            auto* update = new swupdate(mainWindow, o ? o->autoCheckUpdates : true);
            QObject::connect(update, SIGNAL(hideme()), mainWindow, SLOT(HideSWUpdate()));
            QObject::connect(update, SIGNAL(quitmain()), mainWindow, SLOT(close()));
            if (o) QObject::connect(o, &Options::CheckForUpdates, update, &swupdate::CheckForUpdates);
            return update;
        };

        // "--provision <file or https address>" applies that object at start; the
        // source is kept in "Options/ConfigSource", which reloadConfig() reads again.
        windowHooks.startProvisioning = [](QWidget* mainWindow, QWidget* configuration,
                                           const QList<QByteArray>& arguments) {
            auto* o = qobject_cast<Options*>(configuration);
            if (!o) return;
            auto* network = new QNetworkAccessManager(o);
            // The function below also serves later reloads, so the window is held by a pointer
            // that turns null when it goes.
            QPointer<QWidget> main = mainWindow;
            auto deliver = [o, main](const QJsonObject& obj, const QString& error) {
                if (!error.isEmpty()) {
                    qWarning("provisioning refused: %s", qUtf8Printable(error));
                    if (o->isVisible()) o->refresh();
                    return;
                }
                // The configuration takes the object first and is left out of the search below, so
                // it does not get the object twice.
                applyProvisioning(*o, obj);
                // The station list (phonebook addresses) and the live panel (record name)
                // take the same object.
                if (main)
                    for (QObject* w : main->findChildren<QObject*>())
                        if (w != o && w->metaObject()->indexOfSlot("updateWithJSON(QJsonObject)") >= 0)
                            QMetaObject::invokeMethod(w, "updateWithJSON", Q_ARG(QJsonObject, obj));
            };
            // Both kinds of source end in deliver(), which tells failure from success by the error
            // text alone, so a failure has to bring a non-empty one.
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
            // Reads the stored source at the time of the reload, so the last one given on a
            // command line counts.
            QObject::connect(o, &Options::reloadConfig, o, [load] {
                if (appSettings) load(appSettings->value("Options/ConfigSource").toString());
            });
            // Starts after the program name and stops where no value can follow. With {"zenu",
            // "--provision", "a.json"} the size is 3: i = 1 loads a.json, i = 2 ends the loop. A
            // trailing "--provision" is ignored.
            for (int i = 1; i + 1 < arguments.size(); ++i) {
                if (arguments[i] != "--provision") continue;
                QString source = QString::fromLocal8Bit(arguments[i + 1]);
                // Made absolute because the stored text is read again by reloads, which may run
                // under another working directory.
                if (!source.contains("://")) source = QFileInfo(source).absoluteFilePath();
                if (appSettings) appSettings->setValue("Options/ConfigSource", source);
                load(source);
            }
        };
    }
}
