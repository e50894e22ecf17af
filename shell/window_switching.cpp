// The main window as the switchboard between the windows: show and hide slots, the
// dialogs made on first use, and the routing of bound keys to the player, the editor
// and the live panel. Their connections are made in wiring.cpp.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QSettings>
#include <QScreen>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>

#include "binding/clivelib.h"
#include "binding/dialogs/chooseaudioio.h"
#include "binding/dialogs/dialog_services.h"
#include "config/station_profile.h"
#include "kit/globals.h"
#include "kit/platform/xplatform.h"
#include "live/dialogs/stationpincode.h"
#include "live/live_window.h"
#include "mainwindow.h"
#include "mainwindow_form.h"
#include "media/editor/editor_window.h"
#include "media/editor/name_builder.h"
#include "media/editor/recovery.h"
#include "media/player/player.h"
#include "options/apply_options.h"
#include "options/backup/backup_actions.h"
#include "options/dialog/options_dialog.h"
#include "options/options.h"
#include "options/protection.h"
#include "options/update/swupdate.h"
#include "phonebook/addressdialog.h"
#include "phonebook/choosestation.h"
#include "phonebook/stationeditor.h"
#include "shell/dialogs/about.h"
#include "shell/dialogs/keycommands.h"
#include "upload/upload_dialog.h"
#include "video/decklink/choosevideoio.h"
#include "video/decklink/decklink_install.h"
#include "video/decoder/call_video.h"
#include "video/preview/preview_window.h"
#include "video/view_finder.h"
#include "wiring.h"

#include <algorithm>

namespace {

// Shows the window before placing it, since its frame size and position are only settled then. The
// last two calls lift it in the stacking order and ask for keyboard focus.
void showRaise(QWidget* w, const QWidget* over = nullptr) {
    w->show();
    PlaceOverWindow(w, over);
    w->raise();
    w->activateWindow();
}

// A widget that takes typed text: bound keys are left to it.
bool TakesText(const QWidget* w) {
    // With no focus widget there is no typing to protect, so bound keys go through.
    if (!w) return false;
    // A read-only line edit takes no typing, so bound keys still act while it has the focus. Spin
    // boxes and the two text edits are matched by type alone, whatever their read-only state.
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) return !edit->isReadOnly();
    if (auto* box = qobject_cast<const QComboBox*>(w)) return box->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

// A key the window itself binds (a button's or an action's shortcut): the player's
// Space is its Play button.
bool OwnShortcut(const QWidget* window, const QKeyEvent* key) {
    if (!window) return false;
    // Builds the key the way a one-chord shortcut is stored, modifiers and key code in one
    // integer. The keypad bit is dropped first, otherwise a digit from the numeric pad would not
    // equal a shortcut set with the plain digit.
    const QKeySequence pressed(int(key->modifiers() & ~Qt::KeypadModifier) | key->key());
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isEnabled() && !b->shortcut().isEmpty() && b->shortcut() == pressed) return true;
    // An action may carry several shortcuts, so the whole list is searched, where a button has
    // just one. Disabled buttons and actions do not count, which leaves their key free for the
    // other windows.
    for (const QAction* a : window->findChildren<QAction*>())
        if (a->isEnabled() && a->shortcuts().contains(pressed)) return true;
    return false;
}

}   // namespace

// A window no one has placed yet (still at the screen's corner, where a window without
// a parent or a stored place lands) opens centred over `over`, inside the screen.
void PlaceOverWindow(QWidget* w, const QWidget* over) {
    // A window at any other position keeps it, so reopening a dialog the user has moved does not
    // pull it back to the centre.
    if (!over || w == over || w->frameGeometry().topLeft() != QPoint(0, 0)) return;
    const QScreen* screen = over->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QRect r = w->frameGeometry();
    r.moveCenter(over->frameGeometry().center());
    // Right and bottom of a QRect are inclusive, hence the + 1: in an area from 0 to 1919, a frame
    // 800 wide may start at 1120 at most. A frame 2000 wide would give -80; std::max lifts that to
    // 0, because std::clamp needs its lower bound not to exceed the upper one. The left and top
    // edges then stay on screen.
    r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width() + 1)));
    r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height() + 1)));
    w->move(r.topLeft());
}

// ---- made at construction ----

void MainWindow::createConfiguration() {
    // The configuration now; its form, a few hundred widgets, when the dialog is first
    // shown (each widget made before the style sheet is set gets a style change).
    options = new Options(this);
}

// Returns the form already belonging to the configuration, or builds it and adds the backup
// handlers. Callers that pick a tab must come through here first, since the form may not exist
// yet.
OptionsForm* MainWindow::optionsPages() {
    if (OptionsForm* form = optionsForm(*options)) return form;
    auto* form = new OptionsForm(*options);
    // The handlers capture this copy of the pointer rather than the main window, so the Options
    // object must live as long as they can be called.
    Options* o = options;
    form->setBackupHandlers([o] { chooseBackupArchive(*o); }, [o] { chooseRestoreArchive(*o); });
    return form;
}

// Creates the station list and fills the hooks of the access-code check. Many slots below use
// stationList without a null test, so this has to run before they can be called.
void MainWindow::createStationList() {
    PhonebookServices services;
    services.protectBytes = [](const QByteArray& plain) { return protectBytes(plain, true); };
    services.unprotectBytes = [](const QByteArray& text) { return unprotectBytes(text, true); };
    stationList = new choosestation(services, this);
    // The access-code check goes back to the station list after a refusal.
    StationAccessHooks& access = stationAccess().hooks();
    // The hooks capture the window and read stationList when called, so they see the stations and
    // the profile of that moment, not those of start-up.
    access.stationListWindow = [this] { return stationList; };
    access.stationCount = [this] {
        // One phonebook with one station: there is nothing to go back to.
        if (stationList->hasSingleStation()) return 1;
        // Sums the stations over the phonebooks: books of 3 and 4 stations give 7. A null book is
        // skipped.
        int n = 0;
        for (int i = 0; i < stationList->phonebookCount(); ++i)
            if (Phonebook* book = stationList->phonebook(i)) n += book->count();
        return n;
    };
    access.selectFirstStation = [this] { stationList->selectStation(0, 0); };
    // Remembered codes are protected as every stored credential is, with its fallback
    // where the key store gives nothing (portable mode, a failing store).
    access.makeDialog = [](QWidget* parent) {
        return new stationpincode(parent, nullptr,
                                  {[](const QString& plain) { return protectString(plain); },
                                   [](const QString& value) { return unprotectString(value); }});
    };
    access.currentSeed = [this] {
        // The length is bounded by the field, so a seed that fills it without a terminator is not
        // read past its end. The sizeof gives that bound only as long as secureSeed is an array.
        const StationProfile& p = stationList->currentProfile;
        return QString::fromUtf8(p.secureSeed, int(qstrnlen(p.secureSeed, sizeof p.secureSeed)));
    };
}

// ---- bringing the main window forward ----

void MainWindow::ActivateMe() {
    // The video check comes first, so returning to the main window also brings the camera window
    // in line with the current station. It may create or delete cameraWindow; callers must not
    // rely on an earlier pointer to it afterwards.
    CheckVideoInUpdate();
    repaint();
    activateWindow();
    if (pages && pages->currentWidget()) pages->currentWidget()->setFocus();
}

void MainWindow::ActivateMainWindow() {
    // Does nothing while the player is visible or an editor exists, so the main window does not
    // come up over them. The pointer test is enough for the editor because HideEditor() deletes
    // it.
    if ((player && player->isVisible()) || editor) return;
    show();
    raise();
    ActivateMe();
}

void MainWindow::Pickup(QString) {
    // Only the minimized bit is cleared; a maximized or full-screen window keeps that state.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    activateWindow();
    show();
    live->StartStopMic(true);
}

// ---- show and hide ----

void MainWindow::ShowAboutWindow() { ShowAbout(); }

void MainWindow::ShowLiveWindow() {
    if (aboutBox) aboutBox->hide();
    ActivateMe();
}

void MainWindow::ChooseStations() {
    // A single station leaves nothing to choose, so the list stays closed.
    if (stationList->hasSingleStation()) return;
    showRaise(stationList, this);
}

void MainWindow::HideChooseStation() {
    stationList->hide();
    ActivateMe();
}

void MainWindow::SelectAudioIO() { showRaise(audioIO, this); }

void MainWindow::HideAudioIO() {
    audioIO->hide();
    ActivateMe();
}

// Makes the dialog on first use and wires it in the same step. Later calls return the same object,
// so its connections are made once and no slot runs twice.
choosevideoio& MainWindow::videoDialog() {
    if (!videoIO) {
        videoIO = new choosevideoio(this);
        Wire(*this, *videoIO);
    }
    return *videoIO;
}

void MainWindow::SelectVideoIO() { showRaise(&videoDialog(), this); }

void MainWindow::HideVideoIO() {
    // Tests the pointer instead of calling videoDialog(), which would build the dialog merely to
    // hide it.
    if (videoIO) videoIO->hide();
    ActivateMe();
}

void MainWindow::ShowOptions(int tab, QString objectName) {
    OptionsForm* form = optionsPages();
    // The tab is selected before the window is shown, so it opens on the requested page.
    form->selectTab(tab, objectName);
    showRaise(options, this);
}

void MainWindow::HideOptions() {
    options->hide();
    ActivateMe();
}

void MainWindow::ShowKeyboardEditor() { showRaise(keyCommands, this); }

void MainWindow::HideKeyboardEditor() {
    keyCommands->hide();
    ActivateMe();
}

void MainWindow::HideSWUpdate() {
    softwareUpdate->hide();
    ActivateMe();
}

void MainWindow::ShowPlayer() {
    if (!player) {
        player = new Player(this);
        Wire(*this, *player);
    }
    // Runs on every opening, not only the first, so a player kept from earlier gets the current
    // play file and playlist position.
    player->newfileselected(liveLib->playFilePath, liveLib->playlistIndex);
    player->show();
}

void MainWindow::HidePlayer() {
    if (player) player->hide();
    ActivateMe();
}

void MainWindow::ShowEditor() {
    // A second call with the editor open only brings it forward: the file is loaded at creation
    // alone, so the edit in progress is not replaced.
    if (!editor) {
        editor = new Edit(this, QString(), EditorVideoHooks());
        // The editor has the main window as parent; this flag makes it a window of its own instead
        // of a child drawn inside the parent.
        editor->setWindowFlag(Qt::Window);
        // Set before the wiring and the first file selection, so the editor already has its
        // library when they run.
        editor->liveLib = liveLib;
        Wire(*this, *editor);
        editor->SetBrowsePath(options->recordingFolder);
        editor->newfileselected(liveLib->playFilePath, liveLib->playlistIndex);
        editor->ShowUploadFTP(options->ftpOn);
    }
    showRaise(editor, this);
}

void MainWindow::HideEditor() {
    // The editor is destroyed at once, not later from the event loop, so this must not be called
    // from code still running inside it. The pointer must be cleared too: ActivateMainWindow(),
    // ShowVideoPlay(), HideFTPUpload() and the key routing take a non-null editor as an open one.
    if (!editor) return;
    editor->hide();
    delete editor;
    editor = nullptr;
    // The menus go back to what the live panel asked for while the editor owned them.
    enableMenus(liveMenusEnabled);
}

void MainWindow::ShowFTP() {
    if (!options->ftpOn) return;
    OpenFTP(liveLib->playFilePath, 0);
}

void MainWindow::OpenFTP(QString file, int update) {
    // A non-zero update only hands the new file to an upload window that already exists. It
    // neither creates one nor brings it forward; zero does both.
    if (update != 0) {
        if (upload) upload->init(file);
        return;
    }
    if (!upload) {
        upload = new Upload(ComposedUploadServices(), this);
        Wire(*this, *upload);
    }
    upload->init(file);
    showRaise(upload, this);
}

void MainWindow::HideFTPUpload() {
    if (upload) upload->hide();
    // Goes back to the editor if one is open, else to the main window.
    if (editor) editor->raise();
    else ActivateMe();
}

// The null profile selects the new-station branch of EditStation(), which starts from the current
// profile and does not use the two -1 values.
void MainWindow::AddStation() { EditStation(nullptr, -1, -1); }

void MainWindow::EditStation(StationProfile* profile, int phonebook, int index) {
    if (!addStation) {
        addStation = new addstation(this);
        Wire(*this, *addStation);
    }
    if (profile) addStation->editStation(*profile, phonebook, index);
    else addStation->newStation(stationList->currentProfile);
    showRaise(addStation, this);
}

void MainWindow::activateStationListOrMain() {
    // An open station list gets the focus back. ActivateMe() is skipped in that case, so the
    // camera window is not checked again until the list itself closes.
    if (!stationList->isHidden()) {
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
    // A callback set in askPhonebookFile replaces the file dialog. Cancelling the dialog gives an
    // empty name, which is passed on to the station list as it is.
    const QString file = askPhonebookFile
                             ? askPhonebookFile()
                             : QFileDialog::getOpenFileName(
                                   this, tr("Add phonebook from a file"),
                                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                   tr("csv Files (*.csv)"));
    stationList->AddPhonebookFromFile(file);
    ActivateMe();
}

void MainWindow::PhonebookFromInternetMenu() { PhonebookFromInternet(QString()); }

void MainWindow::PhonebookFromInternet(QString address) {
    if (!chooseUrl) {
        chooseUrl = new ChooseURL(this);
        Wire(*this, *chooseUrl);
    }
    chooseUrl->setURL(address);
    showRaise(chooseUrl, this);
}

void MainWindow::HideChooseURL() {
    // Unlike most dialogs here this one is deleted when hidden, so each opening starts with a
    // fresh one. The cleared pointer makes PhonebookFromInternet() build it again.
    if (!chooseUrl) return;
    chooseUrl->hide();
    delete chooseUrl;
    chooseUrl = nullptr;
}

void MainWindow::NewPhonebookURL(QString address) {
    // Only this load reports its success.
    const auto link = connect(stationList, &choosestation::PhonebookFromInternetOk, this,
                              &MainWindow::PhonebookFromInternetOk);
    // The result is true on failure. Success arrives as a signal during this call, and its slot
    // runs a message box with its own event loop; the address dialog can be closed meanwhile, so
    // chooseUrl is tested again afterwards.
    const bool failed = stationList->loadPhonebookFromURL(address);
    if (chooseUrl) chooseUrl->finish(failed);
    disconnect(link);
}

void MainWindow::PhonebookFromInternetOk() {
    QMessageBox box(QMessageBox::Information, tr("Load PhoneBook"), tr("Phone book loaded succesfully"),
                    QMessageBox::Ok, this);
    prepareMessageBox(&box);
    box.exec();
}

void MainWindow::ChooseName(const QObject* receiver, NameAnswer answer, QString title, QString label,
                            QString comment, QString name, QString format) {
    // One name dialog exists at a time. Deleting the previous one also drops its connections, so
    // the new dialog answers only to the receiver given here.
    delete chooseName;
    chooseName = new choosename(this, title, label, name, format);
    chooseName->SetComment(comment);
    // Queued, so the dialog has returned from its own handler before it is hidden. The answer is
    // queued likewise, and with the receiver as context the connection ends when the receiver is
    // destroyed.
    connect(chooseName, &choosename::hideme, this, &MainWindow::HideChooseName, Qt::QueuedConnection);
    if (receiver && answer)
        connect(chooseName, &choosename::newText, receiver, std::move(answer), Qt::QueuedConnection);
    chooseName->show();
}

void MainWindow::HideChooseName() {
    if (chooseName) chooseName->hide();
    ActivateMe();
}

void MainWindow::FileForPlaying() { live->PlayFileClicked(); }

void MainWindow::FileForRecording() { live->RecordFileClicked(); }

void MainWindow::NewPlayFile(QString file) { live->NewPlayName(file); }

void MainWindow::LiveActive(bool on) { stationList->setLiveActive(on); }

void MainWindow::DefaultRecordingFolderError(QString folder) {
    QMessageBox box(QMessageBox::Critical, tr("Error"),
                    tr("Due to current system policies,<br>a recording can not be created at this "
                       "location:<br><b>%1</b><br>Please choose a different recording location in Options")
                        .arg(folder),
                    QMessageBox::Ok, this);
    // The message box blocks until it is closed; only then do the options open on the recording
    // tab. The form is fetched first because it supplies the tab's index.
    prepareMessageBox(&box);
    box.exec();
    OptionsForm* form = optionsPages();
    form->selectTab(form->recordingTabIndex(), QString());
    showRaise(options, this);
}

// ---- video windows ----

void MainWindow::CheckVideoInUpdate() {
    // Before the station list exists there is no current profile to check.
    if (!stationList) return;
    const StationProfile& p = stationList->currentProfile;
    // The station's video size: width x 65536 + height (65537: the camera's setting).
    const int videoSize = int(p.videoWidth) * 65536 + int(p.videoHeight);
    // For example 1280 x 720 gives 1280 * 65536 + 720 = 83886800, and 1 x 1 gives 65537. A profile
    // with 0 x 0 gives 0, which means no camera window. The width must stay below 32768 for the
    // product to fit an int.
    hasCameraWindow = videoSize > 0;
    if (hasCameraWindow) {
        // The recording's MP4 companion takes these when the station names no size or rate.
        if (appSettings) {
            const QSize size = appSettings->value("Video/InputResolution", QSize(640, 480)).toSize();
            liveLib->videoInputWidth = size.width();
            liveLib->videoInputHeight = size.height();
            liveLib->videoInputFramerate = appSettings->value("Video/InputFramerate", 15000).toInt();
        }
        if (!cameraWindow) {
            // Applied before the camera factory is requested below. The factory is in turn set
            // before the wiring and before the view finder gets its video parameters.
            ApplyDeckLinkBackendChoice();
            cameraWindow = new ShowViewFinder(this);
            if (ViewFinder* finder = cameraWindow->viewFinder())
                finder->SetCameraFactory(DeckLinkCameraFactory());
            Wire(*this, *cameraWindow);
        }
        // Outside the creation block, so a camera window that already exists takes over the values
        // when the station changes.
        if (ViewFinder* finder = cameraWindow->viewFinder())
            finder->SetVideoParameters(videoSize, p.videoBitrate, p.videoFramerate, p.videoKeyInterval);
    } else if (cameraWindow) {
        cameraWindow->hide();
        delete cameraWindow;
        cameraWindow = nullptr;
    }
}

// Makes the window for the call's video on the first "on" and deletes it on "off". A repeated "on"
// shows the same window again; a repeated "off" finds a null pointer and does nothing.
void MainWindow::ShowVideoReceive(bool on) {
    if (on) {
        if (!callVideo) {
            callVideo = new PreviewWindow(this);
            // The decoder gets its target at creation only; the matching release must come before
            // the window is deleted.
            SetCallVideoPreview(*liveLib, callVideo);
        }
        callVideo->show();
        ActivateMe();
    } else if (callVideo) {
        // The decode thread is out of the window once this returns.
        SetCallVideoPreview(*liveLib, nullptr);
        callVideo->hide();
        delete callVideo;
        callVideo = nullptr;
    }
}

void MainWindow::ShowVideoIn(bool on) {
    if (!cameraWindow) return;
    cameraWindow->setVisible(on);
    // Lets the pending show or hide take effect before going on. User input is held back, so no
    // click or key press can start another slot in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Takes the focus back from the camera window just shown. This may delete cameraWindow through
    // CheckVideoInUpdate(), so the pointer is not used after it.
    if (on) ActivateMe();
}

// Replay draws into the editor's preview while an editor exists, otherwise into a window of its
// own that is made on "on" and deleted on "off". The target is handed over last, once its window
// has been set up.
void MainWindow::ShowVideoPlay(bool on) {
    // Replay lets go of its target before that window can go away.
    if (!on) SetVideoPlayTarget(nullptr);
    QWidget* target = nullptr;
    if (editor) {
        if (on) target = editor->previewWindow();
    } else if (on) {
        if (!videoPlayWindow) videoPlayWindow = new ReplayPreview(this);
        videoPlayWindow->show();
        target = videoPlayWindow;
        ActivateMe();
    } else {
        if (videoPlayWindow) videoPlayWindow->hide();
        delete videoPlayWindow;
        videoPlayWindow = nullptr;
    }
    // The cast gives null if the widget is not a PreviewWindow, and replay then has no target.
    if (target) SetVideoPlayTarget(qobject_cast<PreviewWindow*>(target));
}

void MainWindow::ShowDialog(QWidget* dialog, bool) {
    if (dialog) showRaise(dialog, this);
}

// With backToMain false the focus is left alone, for a caller that does not want the main window
// in front.
void MainWindow::hideDialog(QWidget* dialog, bool backToMain) {
    if (dialog) dialog->hide();
    if (backToMain) ActivateMe();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // The player follows by the distance moved: from (100, 100) to (130, 90) it shifts by (30,
    // -10), keeping its place relative to the main window. An old position of (-1, -1) moves
    // nothing.
    if (player && event->oldPos() != QPoint(-1, -1)) player->MoveBy(event->pos() - event->oldPos());
}

void MainWindow::RestoreUnsavedEdit() {
    // What start-up recovery did with an edit a crash left, said once.
    const QString message = ::RestoreUnsavedEdit();
    // The zero timer puts the message off until the event loop runs, so its blocking box does not
    // hold up the caller. With this window as context nothing is shown if it is gone by then.
    if (!message.isEmpty())
        QTimer::singleShot(0, this, [this, message] { ShowWarning(tr("Audio Editor"), message); });
}

void MainWindow::ShowWarning(QString title, QString text) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    prepareMessageBox(&box);
    box.exec();
}

void MainWindow::ShowAudioError(QString title, QString text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, this);
    prepareMessageBox(&box);
    box.exec();
}

// ---- key routing ----

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A key a command took on its shortcut override never reaches the focused widget
    // as a key press as well: it acts once.
    if (event->type() == QEvent::KeyPress && swallowKey != 0) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The first press that is not an auto-repeat uses up the mark; repeats leave it set, so a
        // held key stays swallowed. A press of a different key clears the mark and goes on to its
        // widget.
        if (key->key() == swallowKey) {
            if (!key->isAutoRepeat()) swallowKey = 0;
            return true;
        }
        swallowKey = 0;
    }
    // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it stops the
    // shortcut, and the key then comes as an ordinary press; this is why commands are handled here
    // and swallowKey catches the press that follows.
    if (!keyCommands || event->type() != QEvent::ShortcutOverride)
        return QMainWindow::eventFilter(watched, event);
    QWidget* active = QApplication::activeWindow();
    // Only the key-command window, the main window, the editor and the player take part; keys in
    // other dialogs keep their usual meaning.
    if (!active || (active != keyCommands && active != this && active != editor && active != player))
        return QMainWindow::eventFilter(watched, event);
    // An open menu or a text field takes its keys as they are.
    if (active != keyCommands &&
        (QApplication::activePopupWidget() || TakesText(QApplication::focusWidget())))
        return QMainWindow::eventFilter(watched, event);
    // With the key-command window active this is reached even from a text field or an open popup,
    // since the test above leaves that window out.
    auto* key = static_cast<QKeyEvent*>(event);
    const QList<int> codes = keyCommands->commandsForKey(key);
    // An empty list stops shortcuts for this key. As swallowKey is not set, the press still
    // reaches the focused widget.
    if (codes.isEmpty()) {
        event->accept();
        return true;
    }
    // The three codes belong, in order, to the player, the editor and the live panel. A list of
    // another length is not routed.
    if (codes.size() != 3) return QMainWindow::eventFilter(watched, event);
    // An answer of 0 means the key was not used and the next window may try. -1 ends the routing
    // and leaves the event to Qt. Anything else counts as done: if the player answers 1 to Space,
    // the event is accepted and the Space press that follows is swallowed.
    auto handled = [this, event, key](int answer) {
        if (answer == 0 || answer == -1) return false;
        event->accept();
        swallowKey = key->key();
        return true;
    };
    // A shown player is asked first even when another window is active, then the editor, then the
    // live panel.
    if (player && !player->isHidden()) {
        const int answer = player->KeyCommand(codes[0], key);
        if (answer == -1) return false;
        if (handled(answer)) return true;
        // The player did not use the key but binds it itself. Leaving the event unaccepted lets Qt
        // fire that shortcut, and neither the editor nor the live panel sees the key.
        if (active == player && OwnShortcut(player, key)) return false;
    }
    if (editor) {
        const int answer = editor->KeyCommand(codes[1], key);
        if (answer == -1) return false;
        if (handled(answer)) return true;
    }
    // Last in line, so 0 and -1 come to the same thing here: the event goes on untouched.
    if (handled(live->KeyCommand(codes[2], key))) return true;
    return false;
}

// ---- i18n: every window follows the language, in the order of the live panel first ----

void MainWindow::retranslateWindows() {
    // The windows called without a test must exist before the language can change. Those made on
    // first use are tested, and one not made yet is skipped.
    stationList->retranslate();
    audioIO->retranslate();
    if (videoIO) videoIO->retranslate();
    options->retranslate();
    softwareUpdate->retranslate();
    if (editor) editor->Retranslate();
    if (upload) upload->retranslate();
    RetranslateArchiveUploads();
    if (player) player->Retranslate();
}
