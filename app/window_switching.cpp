// The main window as the switchboard between the windows: show and hide slots, the
// dialogs made on first use with their connections, and the routing of bound keys to
// the player, the editor and the live panel.

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QMoveEvent>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>

#include "clivelib.h"
#include "config/station_profile.h"
#include "dialogs/chooseaudioio.h"
#include "dialogs/dialog_services.h"
#include "dialogs/keycommands.h"
#include "dialogs/stationpincode.h"
#include "globals.h"
#include "intake.h"
#include "live/live_base.h"
#include "mainwindow.h"
#include "mainwindow_form.h"
#include "platform/xplatform.h"

// Every window here starts from a factory in this table, and while that factory is empty the
// request is logged and dropped. A window that does get made is wired to the main window, the
// binding and the live panel by signal and slot text, so its class need not be known. Most closing
// paths end in ActivateMe, which also brings the camera window in line with the current station.
// The window pointers are shared state: the key filter, the retranslation lambdas and the show
// slots read them at the moment of use, so a deleted window must leave its pointer null.
WindowHooks windowHooks;

namespace {

void absent(const char* window) { qCInfo(lcShell, "window %s absent", window); }

// Later subsystems' windows are reached by name: their classes are not known here.
void invokeRetranslate(QObject* window, const char* method = "retranslate") {
    // The lookup comes first because a window without such a method is a normal case and is
    // skipped silently. The name is case sensitive: the player and the editor are asked for
    // "Retranslate", the other windows for the default "retranslate".
    if (window && window->metaObject()->indexOfMethod(QByteArray(method) + "()") >= 0)
        QMetaObject::invokeMethod(window, method);
}

// Connects by name when both ends have the methods; the windows come from other
// subsystems, and one that lacks a method is logged instead of failing.
bool wireByName(QObject* sender, const char* signal, QObject* receiver, const char* slot,
                Qt::ConnectionType type = Qt::AutoConnection) {
    // A null end is skipped without a log line, since an absent window is expected. The connection
    // is not retried later, so both ends must exist by the time the wiring runs.
    if (!sender || !receiver) return false;
    // SIGNAL() and SLOT() put one digit before the signature, which the meta-object lookups do not
    // accept. "2hideme()" is looked up as "hideme()", while the unstripped text goes to connect()
    // below, which needs the digit.
    const QByteArray sig = QMetaObject::normalizedSignature(signal + 1);
    const QByteArray method = QMetaObject::normalizedSignature(slot + 1);
    // A leading '2' marks SIGNAL() text and '1' marks SLOT() text. The receiving end may itself be
    // a signal, which chains the two, and it is then searched among the signals only.
    const bool isSignal = slot[0] == '2';
    const int at = isSignal ? receiver->metaObject()->indexOfSignal(method)
                            : receiver->metaObject()->indexOfMethod(method);
    if (sender->metaObject()->indexOfSignal(sig) < 0 || at < 0) {
        qCInfo(lcShell, "no connection %s -> %s", sig.constData(), method.constData());
        return false;
    }
    return bool(QObject::connect(sender, signal, receiver, slot, type));
}

// Showing comes first because a hidden window cannot be raised or take the focus. Used for dialogs
// that should receive the keyboard; ShowPlayer calls show() alone.
void showRaise(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

}   // namespace

// The slot is held as a plain QWidget pointer, so the type is recovered here. The result is null
// until createKeyCommands has run, and eventFilter then leaves all keys to the base class.
KeyCommands* MainWindow::keyCommandsDialog() const { return qobject_cast<KeyCommands*>(keyCommands); }

// ---- made at construction ----

void MainWindow::createConfiguration() {
    if (!windowHooks.makeOptions) {
        absent("Options");
        return;
    }
    // The port is owned here by a unique_ptr, while the options member is only a plain pointer to
    // its window. Code that needs values asks the port; code that shows or wires the dialog uses
    // the window.
    optionsPort = windowHooks.makeOptions(this);
    options = optionsPort->window();
    wireByName(options, SIGNAL(NewOptions()), this, SLOT(NewOptions()));
    // Queued, so HideOptions runs from the event loop after the dialog's own handler has returned.
    // The other hideme connections in this file that go through wireByName are queued in the same
    // way.
    wireByName(options, SIGNAL(hideme()), this, SLOT(HideOptions()), Qt::QueuedConnection);
    wireByName(options, SIGNAL(SetXTalkCompensation(bool)), liveLib, SLOT(SetXTalkCompensation(bool)));
    // The intake pointer is read now, not when the signal fires. The intake object therefore has
    // to be created before this method runs, or backup and restore requests from the dialog lead
    // nowhere.
    wireByName(options, SIGNAL(signalBackupData(QString)), intake, SLOT(DoBackupData(QString)));
    wireByName(options, SIGNAL(signalRestoreData(QString)), intake, SLOT(DoRestoreData(QString)));
}

void MainWindow::createKeyCommands() {
    auto* dialog = new KeyCommands;   // top level, deleted by the main window
    keyCommands = dialog;
    connect(dialog, &KeyCommands::hideme, this, &MainWindow::HideKeyboardEditor);
}

void MainWindow::createStationList() {
    if (!windowHooks.makeStationList) {
        absent("choosestation");
        return;
    }
    stationListPort = windowHooks.makeStationList(this);
    stationList = stationListPort->window();
    wireByName(stationList, SIGNAL(hideme()), this, SLOT(HideChooseStation()), Qt::QueuedConnection);
    // No NewProfile connection to the binding: makeCurrent calls CLiveLib::NewProfile itself
    // before it emits, and a second call resolved the audio devices again and restarted a
    // running engine once more for every station chosen.
    wireByName(stationList, SIGNAL(AskToCall(QString)), this, SLOT(AskToCall(QString)));
    wireByName(stationList, SIGNAL(NewGuestName(QString)), liveLib, SLOT(NewGuestName(QString)));
    // The lambda captures only the main window and reads stationList when it is called, so it
    // follows the pointer's value at that time. A null pointer is handled in invokeRetranslate.
    retranslation.stationList = [this] { invokeRetranslate(stationList); };
    wireByName(stationList, SIGNAL(PhonebookFromInternet(QString)), this,
               SLOT(PhonebookFromInternet(QString)));
    wireByName(stationList, SIGNAL(AddNewStation()), this, SLOT(AddStation()));
    wireByName(stationList, SIGNAL(EditStation(StationProfile*, int, int)), this,
               SLOT(EditStation(StationProfile*, int, int)));
    // The receiver is the options window, so createConfiguration has to run before this method.
    // The connection is direct because the slot answers through the pointers and the reference:
    // they must be filled when the emit returns, and they may refer to the sender's local
    // variables.
    wireByName(stationList, SIGNAL(GetPhonebookCredentials(QString&, QString*, QString*)), options,
               SLOT(GetPhonebookCredentials(QString&, QString*, QString*)), Qt::DirectConnection);
    wireByName(liveLib, SIGNAL(displayPresence(presence*, int)), stationList,
               SLOT(displayPresence(presence*, int)));
    // The list is filled through a pointer, so this has to be a direct call as well; a queued one
    // would leave the binding reading the list before the names are in it.
    wireByName(liveLib, SIGNAL(getSubscriptionNames(QStringList*, QString)), stationList,
               SLOT(getSubscriptionNames(QStringList*, QString)), Qt::DirectConnection);
    // The access-code check goes back to the station list after a refusal.
    StationAccessHooks& access = stationAccess().hooks();
    access.stationListWindow = [this] { return stationList; };
    // Gives 0 without a station list, 1 when the list reports a single station, and the list's own
    // count otherwise.
    access.stationCount = [this] {
        // One phonebook with one station: there is nothing to go back to.
        return stationListPort && stationListPort->hasSingleStation() ? 1
               : stationListPort                                      ? stationListPort->stationCount()
                                                                      : 0;
    };
    access.selectFirstStation = [this] {
        if (stationListPort) stationListPort->selectFirstStation();
    };
    // The seed sits in a fixed-size array that may be full with no terminating zero. The length is
    // therefore limited to the array size: a seed that fills the array is read to its last byte
    // and no further. Without a current station the seed is an empty string.
    access.currentSeed = [this] {
        StationProfile* p = stationListPort ? stationListPort->currentProfile() : nullptr;
        return p ? QString::fromUtf8(p->secureSeed, int(qstrnlen(p->secureSeed, sizeof p->secureSeed)))
                 : QString();
    };
}

void MainWindow::connectStationListToLive() {
    // Both ends are needed. The pair is wired from connectLive, so the station list has to be
    // built before that call for its choices to reach the panel.
    if (!stationList || !live) return;
    wireByName(stationList, SIGNAL(NewProfile(StationProfile*, int)), live,
               SLOT(NewProfile(StationProfile*, int)));
    wireByName(live, SIGNAL(UpdateLastUsed()), stationList, SLOT(UpdateLastUsed()));
}

void MainWindow::connectLive() {
    if (!live) return;
    wireByName(live, SIGNAL(ChooseStations()), this, SLOT(ChooseStations()));
    wireByName(live, SIGNAL(EnableMenu(bool)), this, SLOT(enableMenus(bool)));
    wireByName(live, SIGNAL(SwitchToABout()), this, SLOT(ShowAboutWindow()));
    wireByName(
        live, SIGNAL(ChooseName(const QObject*, const char*, QString, QString, QString, QString, QString)),
        this, SLOT(ChooseName(const QObject*, const char*, QString, QString, QString, QString, QString)));
    // CheckStationPinCode returns a bool that decides whether the station is accepted. Only a
    // direct call can hand that answer back to the emitting panel, since a queued connection has
    // no return value.
    wireByName(live, SIGNAL(CheckStationPinCode(QString, QString, QString)), this,
               SLOT(CheckStationPinCode(QString, QString, QString)), Qt::DirectConnection);
    connectStationListToLive();
}

// ---- bringing the main window forward ----

void MainWindow::ActivateMe() {
    // The hide slots end up here, so the camera window is created, updated or removed whenever the
    // main window comes back to the front, for example after another station was chosen.
    CheckVideoInUpdate();
    repaint();
    activateWindow();
    // Activating the window does not choose a widget, so the focus is given to the page that is
    // currently showing.
    if (pages && pages->currentWidget()) pages->currentWidget()->setFocus();
}

void MainWindow::ActivateMainWindow() {
    // The main window stays where it is while the player is visible or an editor exists. The
    // editor needs no visibility test because HideEditor deletes it and clears the pointer.
    if ((player && player->isVisible()) || editor) return;
    show();
    raise();
    ActivateMe();
}

void MainWindow::Pickup(QString) {
    // Only the minimized bit is cleared, so a maximized window comes back maximized. Unlike
    // ActivateMainWindow, this path comes forward even when the player or the editor is open.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    activateWindow();
    show();
    if (auto* panel = qobject_cast<LiveBase*>(live)) panel->StartStopMic(true);
}

// ---- show and hide ----

void MainWindow::ShowAboutWindow() { ShowAbout(); }

void MainWindow::ShowLiveWindow() {
    if (aboutBox) aboutBox->hide();
    ActivateMe();
}

void MainWindow::ChooseStations() {
    if (!stationListPort) return absent("choosestation");
    // With a single station there is nothing to choose, so the list is not opened.
    if (stationListPort->hasSingleStation()) return;
    showRaise(stationList);
}

void MainWindow::HideChooseStation() {
    if (stationList) stationList->hide();
    ActivateMe();
}

void MainWindow::SelectAudioIO() {
    // The dialog is built at the first request and kept; HideAudioIO only hides it, so the
    // connection below is made once.
    if (!audioIO) {
        auto* dialog = new chooseaudioio(this);
        audioIO = dialog;
        connect(dialog, &chooseaudioio::hideme, this, &MainWindow::HideAudioIO, Qt::QueuedConnection);
    }
    showRaise(audioIO);
}

void MainWindow::HideAudioIO() {
    if (audioIO) audioIO->hide();
    ActivateMe();
}

void MainWindow::SelectVideoIO() {
    // While the factory is empty the pointer stays null, so each request tests the factory again
    // and logs the absence.
    if (!videoIO && windowHooks.makeVideoIO) {
        videoIO = windowHooks.makeVideoIO(this);
        wireByName(videoIO, SIGNAL(hideme()), this, SLOT(HideVideoIO()), Qt::QueuedConnection);
    }
    if (!videoIO) return absent("choosevideoio");
    showRaise(videoIO);
}

void MainWindow::HideVideoIO() {
    if (videoIO) videoIO->hide();
    ActivateMe();
}

void MainWindow::ShowOptions(int tab, QString objectName) {
    // The port can exist without any dialog pages. Its values are still used by the rest of the
    // window in that case, but nothing is shown.
    if (!optionsPort || !optionsPort->hasDialog()) return absent("Options dialog");
    optionsPort->selectTab(tab, objectName);
    showRaise(options);
}

void MainWindow::HideOptions() {
    if (options) options->hide();
    ActivateMe();
}

void MainWindow::ShowKeyboardEditor() {
    if (keyCommands) showRaise(keyCommands);
}

void MainWindow::HideKeyboardEditor() {
    if (keyCommands) keyCommands->hide();
    ActivateMe();
}

void MainWindow::HideSWUpdate() {
    if (softwareUpdate) softwareUpdate->hide();
    ActivateMe();
}

void MainWindow::ShowPlayer() {
    // All wiring happens once, when the player is first made. Later calls only pass on the current
    // file and show the window, so the live panel must already exist at the first call to be
    // connected.
    if (!player) {
        if (!windowHooks.makePlayer) return absent("Player");
        playerPort = windowHooks.makePlayer(this);
        player = playerPort->window();
        wireByName(player, SIGNAL(hideme()), this, SLOT(HidePlayer()), Qt::QueuedConnection);
        wireByName(player, SIGNAL(NewPlayFile(QString)), live, SLOT(NewPlayName(QString)));
        wireByName(liveLib, SIGNAL(NewPlayFileEditor(QString, int)), player,
                   SLOT(newfileselected(QString, int)));
        wireByName(liveLib, SIGNAL(redrawPlay()), player, SLOT(redrawPlay()));
        wireByName(liveLib, SIGNAL(newPlayingSample(int)), player, SLOT(newPlayingSample(int)));
        wireByName(player, SIGNAL(PlayerPlay(long long)), live, SLOT(StartPlay(qlonglong)));
        wireByName(player, SIGNAL(PlayerStop()), live, SLOT(StopPlay()));
        wireByName(live, SIGNAL(DisableEditWindow()), player, SLOT(PlayerStarted()));
        wireByName(live, SIGNAL(StopEditPlay()), player, SLOT(PlayerStopped()));
        retranslation.player = [this] { invokeRetranslate(player, "Retranslate"); };
    }
    // Runs at every opening, including the first, so a reopened player gets the binding's present
    // file and playlist index.
    playerPort->newFileSelected(liveLib->playFilePath, liveLib->playlistIndex);
    player->show();
}

void MainWindow::HidePlayer() {
    if (player) player->hide();
    ActivateMe();
}

void MainWindow::ShowEditor() {
    if (!editor) {
        if (!windowHooks.makeEditor) return absent("Edit");
        editor = windowHooks.makeEditor(this);
        wireByName(editor, SIGNAL(EditShow(qint64)), liveLib, SLOT(PlayShow(qlonglong)));
        wireByName(editor, SIGNAL(EditPlay(qint64)), live, SLOT(StartEditPlay(qlonglong)));
        wireByName(editor, SIGNAL(EditStop()), live, SLOT(StopPlay()));
        wireByName(live, SIGNAL(StopEditPlay()), editor, SLOT(EditStopped()));
        wireByName(live, SIGNAL(DisableEditWindow()), editor, SLOT(DisableEditWindow()));
        wireByName(editor, SIGNAL(NewPlaylistStart(int)), liveLib, SLOT(NewPlaylistStart(int)),
                   Qt::DirectConnection);
        wireByName(editor, SIGNAL(NewPlayFile(QString)), live, SLOT(NewPlayName(QString)),
                   Qt::QueuedConnection);
        wireByName(editor, SIGNAL(OpenFTP(QString, int)), this, SLOT(OpenFTP(QString, int)));
        wireByName(liveLib, SIGNAL(newPlayingSample(int)), editor, SLOT(newPlayingSample(int)));
        wireByName(editor, SIGNAL(ChooseNewFile()), this, SLOT(FileForPlaying()));
        wireByName(
            editor,
            SIGNAL(ChooseName(const QObject*, const char*, QString, QString, QString, QString, QString)),
            this, SLOT(ChooseName(const QObject*, const char*, QString, QString, QString, QString, QString)));
        wireByName(editor, SIGNAL(hideme()), this, SLOT(HideEditor()), Qt::QueuedConnection);
        // The editor is deleted when it closes: the slot looks at the current one.
        retranslation.editor = [this] { invokeRetranslate(editor, "Retranslate"); };
        wireByName(liveLib, SIGNAL(NewPlayFileEditor(QString, int)), editor,
                   SLOT(newfileselected(QString, int)));
        wireByName(liveLib, SIGNAL(PlayListFileNrUpdated(int)), editor, SLOT(PlayListFileNrUpdated(int)));
        // Without a configuration object the struct's defaults apply: an empty recording folder
        // and the FTP upload switched on.
        const ShellOptionValues o = optionsPort ? optionsPort->values() : ShellOptionValues{};
        QMetaObject::invokeMethod(editor, "SetBrowsePath", Q_ARG(QString, o.recordingFolder));
        // A new editor was not there when the binding last announced a file, so the current one is
        // handed over by hand. HideEditor deletes the editor, so this runs again at each opening
        // after a close.
        QMetaObject::invokeMethod(editor, "newfileselected", Q_ARG(QString, liveLib->playFilePath),
                                  Q_ARG(int, liveLib->playlistIndex));
        QMetaObject::invokeMethod(editor, "ShowUploadFTP", Q_ARG(bool, o.ftpOn));
    }
    showRaise(editor);
}

void MainWindow::HideEditor() {
    if (!editor) return;
    editor->hide();
    delete editor;
    // The null pointer is what tells the rest of the window that no editor is open:
    // ActivateMainWindow, ShowVideoPlay, HideFTPUpload and the key filter all test it. Leaving the
    // old value would make them use a deleted window.
    editor = nullptr;
}

void MainWindow::ShowFTP() {
    // The conditional covers the whole && expression. With a configuration its ftpOn decides;
    // without one the stored setting does, where a missing entry counts as on and a missing
    // settings store as off.
    const bool on = optionsPort ? optionsPort->values().ftpOn
                                : appSettings && appSettings->value("Upload/FTP/On", true).toBool();
    if (!on) return;
    OpenFTP(liveLib->playFilePath, 0);
}

void MainWindow::OpenFTP(QString file, int update) {
    // A nonzero update only gives a new file to an upload dialog that already exists. It neither
    // creates the dialog nor brings it to the front; with 0 the code below does both.
    if (update != 0) {
        if (uploadPort) uploadPort->init(file);
        return;
    }
    if (!upload) {
        if (!windowHooks.makeUpload) return absent("Upload");
        uploadPort = windowHooks.makeUpload(this);
        upload = uploadPort->window();
        wireByName(upload, SIGNAL(hideme()), this, SLOT(HideFTPUpload()), Qt::QueuedConnection);
        wireByName(upload, SIGNAL(GetUploadCredentials(QString*, QString*)), options,
                   SLOT(GetFTPUploadCredentials(QString*, QString*)), Qt::DirectConnection);
        wireByName(live, SIGNAL(UpdateUploadFile(QString)), upload, SLOT(init(QString)));
    }
    uploadPort->init(file);
    showRaise(upload);
}

void MainWindow::HideFTPUpload() {
    if (upload) upload->hide();
    // The upload dialog can be opened from the editor, so an open editor comes forward again
    // instead of the main window.
    if (editor) editor->raise();
    else ActivateMe();
}

// The null profile selects the new-station branch in EditStation, where both -1 values go unused.
void MainWindow::AddStation() { EditStation(nullptr, -1, -1); }

void MainWindow::EditStation(StationProfile* profile, int phonebook, int index) {
    if (!addStation) {
        if (!windowHooks.makeStationEditor) return absent("addstation");
        addStation = windowHooks.makeStationEditor(this);
        wireByName(addStation, SIGNAL(AddLocalStation(StationProfile, int, int)), stationList,
                   SLOT(AddLocalStation(StationProfile, int, int)));
        wireByName(addStation, SIGNAL(hideme()), this, SLOT(HideAddStation()), Qt::QueuedConnection);
    }
    // An existing profile is edited in place of its phonebook and index. Without one, the editor
    // is started with the current station's profile, which may be null when no station is
    // selected.
    if (profile)
        QMetaObject::invokeMethod(addStation, "editStation", Q_ARG(StationProfile*, profile),
                                  Q_ARG(int, phonebook), Q_ARG(int, index));
    else if (stationListPort)
        QMetaObject::invokeMethod(addStation, "newStation",
                                  Q_ARG(StationProfile*, stationListPort->currentProfile()));
    showRaise(addStation);
}

void MainWindow::activateStationListOrMain() {
    // The station editor can be opened from the station list or from the main window. A list that
    // is still open gets the focus back; otherwise the main window does.
    if (stationList && !stationList->isHidden()) {
        stationList->repaint();
        stationList->activateWindow();
    } else {
        ActivateMe();
    }
}

void MainWindow::HideAddStation() {
    if (addStation) addStation->hide();
    activateStationListOrMain();
}

void MainWindow::PhonebookFromFile() {
    const QString file = askPhonebookFile
                             ? askPhonebookFile()
                             : QFileDialog::getOpenFileName(
                                   this, tr("Add phonebook from a file"),
                                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                   tr("csv Files (*.csv)"));
    if (stationListPort) stationListPort->addPhonebookFromFile(file);
    ActivateMe();
}

void MainWindow::PhonebookFromInternetMenu() { PhonebookFromInternet(QString()); }

void MainWindow::PhonebookFromInternet(QString address) {
    if (!chooseUrl) {
        if (!windowHooks.makeChooseUrl) return absent("ChooseURL");
        chooseUrl = windowHooks.makeChooseUrl(this);
        wireByName(chooseUrl, SIGNAL(NewURL(QString)), this, SLOT(NewPhonebookURL(QString)),
                   Qt::QueuedConnection);
        wireByName(chooseUrl, SIGNAL(hideme()), this, SLOT(HideChooseURL()), Qt::QueuedConnection);
    }
    QMetaObject::invokeMethod(chooseUrl, "setURL", Q_ARG(QString, address));
    showRaise(chooseUrl);
}

void MainWindow::HideChooseURL() {
    if (!chooseUrl) return;
    chooseUrl->hide();
    // Deleting here depends on the queued hideme connection: the dialog's own code has returned by
    // then. The next request builds a new dialog because the pointer is cleared.
    delete chooseUrl;
    chooseUrl = nullptr;
}

void MainWindow::NewPhonebookURL(QString address) {
    if (!stationListPort) return absent("choosestation");
    // Only this load reports its success.
    const auto link =
        connect(stationList, SIGNAL(PhonebookFromInternetOk()), this, SLOT(PhonebookFromInternetOk()));
    // True means failure. The success signal arrives during this call and opens a modal box, whose
    // event loop can run a queued HideChooseURL. That is why chooseUrl is tested again on the next
    // line.
    const bool failed = stationListPort->loadPhonebookFromUrl(address);
    if (chooseUrl) QMetaObject::invokeMethod(chooseUrl, "finish", Q_ARG(bool, failed));
    // Removes the connection made for this load; without it each further load would add one, and
    // one success would show several boxes.
    disconnect(link);
}

void MainWindow::PhonebookFromInternetOk() {
    QMessageBox box(QMessageBox::Information, tr("Load PhoneBook"), tr("Phone book loaded succesfully"),
                    QMessageBox::Ok, this);
    prepareMessageBox(&box);
    box.exec();
}

void MainWindow::ChooseName(const QObject* receiver, const char* member, QString title, QString label,
                            QString comment, QString name, QString format) {
    // Title, label, name and format are given at creation, so each request gets a new dialog.
    // Deleting the previous one also drops its connection to the earlier receiver, which then
    // cannot get the new text.
    delete chooseName;
    chooseName = nullptr;
    if (!windowHooks.makeChooseName) return absent("choosename");
    chooseName = windowHooks.makeChooseName(this, title, label, name, format);
    QMetaObject::invokeMethod(chooseName, "SetComment", Q_ARG(QString, comment));
    wireByName(chooseName, SIGNAL(hideme()), this, SLOT(HideChooseName()), Qt::QueuedConnection);
    // The member is a SLOT()/SIGNAL() text of the asking window.
    if (receiver && member)
        QObject::connect(chooseName, SIGNAL(newText(QString, QString)), receiver, member,
                         Qt::QueuedConnection);
    chooseName->show();
}

void MainWindow::HideChooseName() {
    if (chooseName) chooseName->hide();
    ActivateMe();
}

void MainWindow::FileForPlaying() {
    if (auto* panel = qobject_cast<LiveBase*>(live)) panel->PlayFileClicked();
}

void MainWindow::FileForRecording() {
    if (auto* panel = qobject_cast<LiveBase*>(live)) panel->RecordFileClicked();
}

void MainWindow::NewPlayFile(QString file) {
    if (auto* panel = qobject_cast<LiveBase*>(live)) panel->NewPlayName(file);
}

void MainWindow::LiveActive(bool on) {
    if (stationListPort) stationListPort->setLiveActive(on);
}

void MainWindow::DefaultRecordingFolderError(QString folder) {
    QMessageBox box(QMessageBox::Critical, tr("Error"),
                    tr("Due to current system policies,<br>a recording can not be created at this "
                       "location:<br><b>%1</b><br>Please choose a different recording location in Options")
                        .arg(folder),
                    QMessageBox::Ok, this);
    prepareMessageBox(&box);
    // Blocks until the user closes the message, so the options page for the recording folder opens
    // only afterwards.
    box.exec();
    if (optionsPort && optionsPort->hasDialog()) {
        optionsPort->selectTab(optionsPort->recordingTabIndex(), QString());
        showRaise(options);
    }
}

// ---- video windows ----

void MainWindow::CheckVideoInUpdate() {
    if (!stationListPort) return;
    StationProfile* p = stationListPort->currentProfile();
    // The station's video size: width x 65536 + height (65537: the camera's setting).
    const int videoSize = p ? int(p->videoWidth) * 65536 + int(p->videoHeight) : 0;
    // For 640 x 480 the value is 640 x 65536 + 480 = 41943520, so a camera window is wanted. No
    // current station, or a size of 0 x 0, gives 0 and removes an existing one.
    hasCameraWindow = videoSize > 0;
    if (hasCameraWindow) {
        // The recording's MP4 companion takes these when the station names no size or rate.
        if (appSettings && liveLib) {
            const QSize size = appSettings->value("Video/InputResolution", QSize(640, 480)).toSize();
            liveLib->videoInputWidth = size.width();
            liveLib->videoInputHeight = size.height();
            liveLib->videoInputFramerate = appSettings->value("Video/InputFramerate", 15000).toInt();
        }
        if (!cameraWindow) {
            if (!windowHooks.makeCamera) return absent("ShowViewFinder");
            cameraPort = windowHooks.makeCamera(this);
            cameraWindow = cameraPort->window();
            QObject* finder = cameraPort->viewFinder();
            wireByName(liveLib, SIGNAL(VideoInputOn(bool, void*)), finder, SLOT(VideoInputOn(bool, void*)),
                       Qt::DirectConnection);
            wireByName(finder, SIGNAL(ShowVideoIn(bool)), this, SLOT(ShowVideoIn(bool)),
                       Qt::DirectConnection);
        }
        // The profile cannot be null here, because without one the size is 0 and this branch is
        // not entered. The call is repeated on every pass, so an existing camera window takes over
        // the values of a newly chosen station.
        cameraPort->setVideoParameters(videoSize, p->videoBitrate, p->videoFramerate, p->videoKeyInterval);
    } else if (cameraWindow) {
        cameraWindow->hide();
        delete cameraWindow;
        cameraWindow = nullptr;
        cameraPort.reset();
    }
}

void MainWindow::ShowVideoReceive(bool on) {
    if (on) {
        if (!callVideoPort && windowHooks.makeCallVideo) callVideoPort = windowHooks.makeCallVideo(this);
        if (!callVideoPort) return absent("PreviewWindow");
        callVideoPort->window()->show();
        // Showing the picture can take the activation away, so the main window takes it back.
        ActivateMe();
    } else {
        // The port takes its preview back from the receiver before the window goes.
        callVideoPort.reset();
    }
}

QWidget* MainWindow::callVideoWidget() const { return callVideoPort ? callVideoPort->window() : nullptr; }

void MainWindow::ShowVideoIn(bool on) {
    if (!cameraWindow) return;
    cameraWindow->setVisible(on);
    // The finder's signal is connected directly, so its emitter waits here. Pending window events
    // are handled before it continues, while mouse and keyboard input is held back so that no user
    // action starts in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (on) ActivateMe();
}

void MainWindow::ShowVideoPlay(bool on) {
    // Replay lets go of its target before that window can go away.
    if (!on && windowHooks.setVideoPlayTarget) windowHooks.setVideoPlayTarget(nullptr);
    QWidget* target = nullptr;
    if (editor) {
        // An open editor shows the picture in its own preview, so no separate window is made. If
        // the editor lacks the method, target stays null and replay is given nothing.
        if (on) QMetaObject::invokeMethod(editor, "previewWindow", Q_RETURN_ARG(QWidget*, target));
    } else if (on) {
        if (!videoPlayWindow && windowHooks.makeVideoPlayWindow)
            videoPlayWindow = windowHooks.makeVideoPlayWindow(this);
        if (!videoPlayWindow) return absent("PreviewWindow");
        videoPlayWindow->show();
        target = videoPlayWindow;
        ActivateMe();
    } else {
        if (videoPlayWindow) videoPlayWindow->hide();
        delete videoPlayWindow;
        videoPlayWindow = nullptr;
    }
    // Set last, once the window exists and has been shown. When switching off, target is null and
    // this line does nothing; the release was done at the top.
    if (target && windowHooks.setVideoPlayTarget) windowHooks.setVideoPlayTarget(target);
}

void MainWindow::ShowDialog(QWidget* dialog, bool) {
    if (dialog) showRaise(dialog);
}

void MainWindow::hideDialog(QWidget* dialog, bool backToMain) {
    if (dialog) dialog->hide();
    if (backToMain) ActivateMe();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Passes the distance of the move to the player: from (100, 100) to (130, 90) that is (30,
    // -10). An old position of (-1, -1) is taken as no earlier position, so no distance is
    // computed from it.
    if (playerPort && event->oldPos() != QPoint(-1, -1)) playerPort->moveBy(event->pos() - event->oldPos());
}

void MainWindow::RestoreUnsavedEdit() {
    if (windowHooks.restoreUnsavedEdit) windowHooks.restoreUnsavedEdit();
}

// ---- key routing ----

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* keys = keyCommandsDialog();
    // Qt sends ShortcutOverride before it tries the shortcuts for a key. Accepting it makes Qt
    // deliver the key as an ordinary key press instead, so the bound commands are handled ahead of
    // the menu shortcuts.
    if (!keys || event->type() != QEvent::ShortcutOverride) return QMainWindow::eventFilter(watched, event);
    QWidget* active = QApplication::activeWindow();
    // Keys are routed only while one of these four windows is active; other dialogs keep normal
    // key handling. The null test on active comes first so that an empty editor or player slot
    // cannot match it.
    if (!active || (active != keys && active != this && active != editor && active != player))
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QList<int> codes = keys->commandsForKey(key);
    if (codes.isEmpty()) {
        event->accept();
        return true;
    }
    // The list holds one code per target: index 0 for the player, 1 for the editor and 2 for the
    // live panel. Any other length goes to the base class, which also protects the indexing below.
    if (codes.size() != 3) return QMainWindow::eventFilter(watched, event);
    // An answer of 0 passes the key to the next target and -1 ends the routing with the event not
    // accepted. If the player answers 0 and the editor 1, the event is accepted and the live panel
    // is not asked.
    auto handled = [event](int answer) {
        if (answer == 0 || answer == -1) return false;
        event->accept();
        return true;
    };
    if (playerPort && player && !player->isHidden()) {
        const int answer = playerPort->keyCommand(codes[0], key);
        if (answer == -1) return false;
        if (handled(answer)) return true;
    }
    if (editor) {
        // Starts at 0, so an editor without a KeyCommand method counts as not having handled the
        // key and the live panel gets its turn.
        int answer = 0;
        QMetaObject::invokeMethod(editor, "KeyCommand", Q_RETURN_ARG(int, answer), Q_ARG(int, codes[1]),
                                  Q_ARG(QKeyEvent*, key));
        if (answer == -1) return false;
        if (handled(answer)) return true;
    }
    if (auto* panel = qobject_cast<LiveBase*>(live)) {
        if (handled(panel->KeyCommand(codes[2], key))) return true;
    }
    return false;
}

// ---- i18n: the device, options and upload dialogs follow the language ----

void MainWindow::connectDialogRetranslation() {
    // These lambdas can be set before the dialogs exist: each looks at its pointer when the
    // language changes, so dialogs made later are included and those still missing are skipped.
    retranslation.audioIO = [this] {
        if (auto* dialog = qobject_cast<chooseaudioio*>(audioIO)) dialog->retranslate();
    };
    retranslation.videoIO = [this] { invokeRetranslate(videoIO); };
    retranslation.options = [this] { invokeRetranslate(options); };
    retranslation.upload = [this] {
        invokeRetranslate(upload);
        // The archive dialogs live on once the editor's Publish menu opened them.
        for (QWidget* w : QApplication::allWidgets())
            if (w->inherits("uploadAFT") || w->inherits("uploadDIRA")) invokeRetranslate(w);
    };
}
