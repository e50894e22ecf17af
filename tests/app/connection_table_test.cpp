// The connections between the program's windows, as a table: each row names a
// sender's signal, a receiver's slot and the connection type, and the composed
// program (the main window with its own Wire functions) must hold exactly that
// connection. Windows made on first use are opened through the real menus first.

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLocalServer>
#include <QScreen>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "addressdialog.h"
#include "live/dialogs/asktocall.h"
#include "choosestation.h"
#include "choosevideoio.h"
#include "clivelib.h"
#include "composed_fixture.h"
#include "connection_probe.h"
#include "dialogs/about.h"
#include "dialogs/keycommands.h"
#include "intake.h"
#include "mainwindow_form.h"
#include "platform/xplatform.h"
#include "player.h"
#include "stationeditor.h"
#include "swupdate.h"
#include "upload_dialog.h"

namespace {

using zat::ComposedWindowsTest;
using M = MainWindow;

// Holds one line of a table in a form that hides the classes involved, so that rows for many
// different senders and receivers fit in one vector. Nothing is looked up when the row is built:
// check finds the objects each time it is called, in the window it is given, and text goes into
// the failure message.
struct Row {
    std::string text;
    // Empty when the connection is there with the row's type, else what was found.
    std::function<std::string(MainWindow&)> check;
};

// Gives the short names that the ROW macro takes as its last argument, so a mismatch reads in the
// same words as the table. The default branch takes the remaining Qt values, such as a blocking
// queued connection.
const char* TypeName(Qt::ConnectionType t) {
    switch (t) {
    case Qt::AutoConnection: return "Auto";
    case Qt::DirectConnection: return "Direct";
    case Qt::QueuedConnection: return "Queued";
    default: return "other";
    }
}

// Builds a row from two accessors and two member pointers. S and R can't be deduced from a plain
// function passed as a std::function, so the caller has to spell out the template arguments, which
// is the job of ROW.
template <class S, class SignalFn, class R, class SlotFn>
Row row(std::string text, std::function<S*(MainWindow&)> sender, SignalFn signal,
        std::function<R*(MainWindow&)> receiver, SlotFn slot, Qt::ConnectionType type) {
    // The captures are copies because the lambda lives on inside the Row after this function has
    // returned; a reference to a parameter would dangle.
    return {text, [=](MainWindow& w) -> std::string {
                S* s = sender(w);
                R* r = receiver(w);
                // The probe also answers none for a null pointer, so without this test a window
                // that does not exist would be reported as "not connected", which points the
                // reader at the wiring instead of at the missing object.
                if (!s || !r) return "sender or receiver missing";
                // The probe stops at the first connection that matches sender, signal, receiver
                // and slot, so the type compared below is that of the first match.
                const std::optional<Qt::ConnectionType> found = zat::ConnectionType(s, signal, r, slot);
                if (!found) return "not connected";
                // For example, a row that asks for Queued and finds a default connection returns
                // "connected Auto".
                if (*found != type) return std::string("connected ") + TypeName(*found);
                return {};
            }};
}

// The windows of the composed program, by role.
M* Main(M& w) { return &w; }
// Reads the global when the check runs, not when the table is built, so the row sees the object
// that liveLib points to at that moment. The unused window parameter keeps the signature that row
// expects of an accessor.
CLiveLib* Lib(M&) { return liveLib; }
// Rows pair this LiveWindow pointer with members of LiveBase. That works because the object types
// and the member pointer types are separate template parameters of row.
LiveWindow* Live(M& w) { return w.livePanel(); }
Options* Config(M& w) { return w.configuration(); }
choosestation* Stations(M& w) { return w.stationListWindow(); }
about* About(M& w) { return w.aboutWindow(); }
chooseaudioio* AudioIO(M& w) { return w.audioIOWindow(); }
choosevideoio* VideoIO(M& w) { return w.videoIOWindow(); }
swupdate* Update(M& w) { return w.updateWindow(); }
KeyCommands* Keys(M& w) { return w.keyCommandsDialog(); }
xplatform* Platform(M&) { return &xplatformInstance; }
QLocalServer* Server(M& w) { return w.handOverServer(); }
// The trailing underscore keeps the accessor apart from the class Intake, which the rows also
// name.
Intake* Intake_(M& w) { return w.intakeHandler(); }
QScreen* Screen(M&) { return QGuiApplication::primaryScreen(); }
// Returned as QGuiApplication, the class that declares the applicationStateChanged signal used in
// the table.
QGuiApplication* App(M&) { return qApp; }
// This accessor and the five after it serve FirstUseRows, so a test must open their windows before
// it checks those rows.
Player* PlayerW(M& w) { return w.playerWindow(); }
Edit* EditorW(M& w) { return w.editorWindow(); }
Upload* UploadW(M& w) { return w.uploadWindow(); }
addstation* StationEditor(M& w) { return w.stationEditorWindow(); }
ChooseURL* Address(M& w) { return w.addressWindow(); }
asktocall* Question(M& w) { return w.askToCallWindow(); }

// Derives the object types from the accessors' return types; the accessor calls inside decltype
// are not evaluated. The arguments are also turned into the row's text, so a row reads like
// "Config &Options::hideme -> Main &M::HideOptions", and Queued is pasted into
// Qt::QueuedConnection. An argument must not hold a comma outside parentheses, since the
// preprocessor would split it in two.
#define ROW(S, sig, R, slot, type)                                               \
    row<std::remove_pointer_t<decltype(S(std::declval<M&>()))>, decltype(sig),   \
        std::remove_pointer_t<decltype(R(std::declval<M&>()))>, decltype(slot)>( \
        #S " " #sig " -> " #R " " #slot, S, sig, R, slot, Qt::type##Connection)

// The constructor's connections and the live panel's.
std::vector<Row> ConstructionRows() {
    // The last column is the type stored when the connection was made, not how Qt delivers the
    // signal. Auto and Direct both call the slot at once within one thread, yet they are not
    // interchangeable here: a Direct row fails on a connection made with Auto.
    return {
        ROW(Screen, &QScreen::availableGeometryChanged, Main, &M::availableGeometryChanged, Auto),
        ROW(Server, &QLocalServer::newConnection, Main, &M::receiveICPMessage, Auto),
        ROW(AudioIO, &chooseaudioio::hideme, Main, &M::HideAudioIO, Auto),
        ROW(Config, &Options::NewOptions, Main, &M::NewOptions, Auto),
        ROW(Config, &Options::hideme, Main, &M::HideOptions, Queued),
        ROW(Config, &Options::signalBackupData, Intake_, &Intake::DoBackupData, Queued),
        ROW(Config, &Options::signalRestoreData, Intake_, &Intake::DoRestoreData, Queued),
        ROW(Config, &Options::NewPbURL, Main, &M::NewPhonebookURL, Queued),
        ROW(Stations, &choosestation::PhonebookFromInternet, Main, &M::PhonebookFromInternet, Auto),
        ROW(Stations, &choosestation::AskToCall, Main, &M::AskToCall, Auto),
        ROW(Stations, &choosestation::GetPhonebookCredentials, Config, &Options::GetPhonebookCredentials,
            Direct),
        ROW(Lib, &CLiveLib::getSubscriptionNames, Stations, &choosestation::getSubscriptionNames, Direct),
        ROW(Lib, &CLiveLib::displayPresence, Stations, &choosestation::displayPresence, Direct),
        ROW(Lib, &CLiveLib::DefaultRecordingFolderError, Main, &M::DefaultRecordingFolderError, Queued),
        ROW(Lib, &CLiveLib::ShowVideoPlay, Main, &M::ShowVideoPlay, Auto),
        ROW(Stations, &choosestation::EditStation, Main, &M::EditStation, Auto),
        ROW(Stations, &choosestation::AddNewStation, Main, &M::AddStation, Auto),
        ROW(Stations, &choosestation::hideme, Main, &M::HideChooseStation, Queued),
        ROW(Lib, &CLiveLib::LiveActive, Main, &M::LiveActive, Auto),
        ROW(Lib, &CLiveLib::recordingWarning, Main, &M::ShowWarning, Auto),
        ROW(Lib, &CLiveLib::audioErrorBox, Main, &M::ShowAudioError, Auto),
        ROW(Update, &swupdate::hideme, Main, &M::HideSWUpdate, Queued),
        ROW(Update, &swupdate::quitmain, Main, &M::close, Auto),
        ROW(Config, &Options::CheckForUpdates, Update, &swupdate::CheckForUpdates, Auto),
        ROW(Platform, &xplatform::Open, Main, &M::ActivateMainWindow, Auto),
        ROW(Platform, &xplatform::Dismiss, Lib, &CLiveLib::CallDismiss, Auto),
        ROW(Platform, &xplatform::Pickup, Main, &M::Pickup, Queued),
        ROW(Keys, &KeyCommands::hideme, Main, &M::HideKeyboardEditor, Auto),
        // The live panel.
        ROW(App, &QGuiApplication::applicationStateChanged, Live, &LiveBase::applicationStateChanged, Auto),
        ROW(Live, &LiveBase::UpdateLastUsed, Stations, &choosestation::UpdateLastUsed, Auto),
        ROW(Live, &LiveBase::SwitchToABout, Main, &M::ShowAboutWindow, Auto),
        ROW(Live, &LiveBase::ChooseStations, Main, &M::ChooseStations, Auto),
        ROW(Live, &LiveBase::ActivateMainWindow, Main, &M::ActivateMainWindow, Auto),
        ROW(Live, &LiveBase::CheckStationPinCode, Main, &M::CheckStationPinCode, Direct),
        ROW(Live, &LiveBase::ChooseName, Main, &M::ChooseName, Auto),
        ROW(Live, &LiveBase::EnableMenu, Main, &M::enableMenus, Auto),
        ROW(Lib, &CLiveLib::PlayListFileNrUpdated, Live, &LiveBase::PlayListFileNrUpdated, Auto),
        ROW(Lib, &CLiveLib::UpdateCall, Live, &LiveBase::UpdateCall, Queued),
        ROW(Lib, &CLiveLib::VideoInputMissing, Live, &LiveBase::CallWithoutVideo, Auto),
        ROW(Lib, &CLiveLib::StopPlay, Live, &LiveBase::StopPlay, Auto),
        ROW(Lib, &CLiveLib::redrawPlay, Live, &LiveBase::redrawPlay, Auto),
        ROW(Lib, &CLiveLib::redrawRecord, Live, &LiveBase::redrawRecord, Auto),
        ROW(Lib, &CLiveLib::RecordFileIncremented, Live, &LiveBase::RecordFileIncremented, Auto),
        ROW(Stations, &choosestation::NewProfile, Live, &LiveBase::NewProfile, Auto),
    };
}

// Picks the overload that takes two QString pointers. It stands outside the table because the
// comma between the template arguments would be read by ROW as the end of a macro argument.
auto FtpCredentials() { return qOverload<QString*, QString*>(&Options::GetFTPUploadCredentials); }

// The connections made with the windows made on first use.
std::vector<Row> FirstUseRows() {
    // Some signals, such as CLiveLib::redrawPlay, also appear in the construction table with
    // another receiver. Each row looks for its own receiver, so the live panel's connection can't
    // satisfy the player's row.
    return {
        ROW(PlayerW, &Player::hideme, Main, &M::HidePlayer, Queued),
        ROW(PlayerW, &Player::NewPlayFile, Live, &LiveBase::NewPlayName, Auto),
        ROW(Lib, &CLiveLib::NewPlayFileEditor, PlayerW, &Player::newfileselected, Auto),
        ROW(Lib, &CLiveLib::redrawPlay, PlayerW, &Player::redrawPlay, Auto),
        ROW(Lib, &CLiveLib::newPlayingSample, PlayerW, &Player::newPlayingSample, Auto),
        ROW(PlayerW, &Player::PlayerPlay, Live, &LiveBase::StartPlay, Auto),
        ROW(PlayerW, &Player::PlayerStop, Live, &LiveBase::StopPlay, Auto),
        ROW(Live, &LiveBase::DisableEditWindow, PlayerW, &Player::PlayerStarted, Auto),
        ROW(Live, &LiveBase::StopEditPlay, PlayerW, &Player::PlayerStopped, Auto),
        ROW(EditorW, &Edit::EditShow, Lib, &CLiveLib::PlayShow, Auto),
        ROW(EditorW, &Edit::EditPlay, Live, &LiveBase::StartEditPlay, Auto),
        ROW(EditorW, &Edit::EditStop, Live, &LiveBase::StopPlay, Auto),
        ROW(Live, &LiveBase::StopEditPlay, EditorW, &Edit::EditStopped, Auto),
        ROW(Live, &LiveBase::DisableEditWindow, EditorW, &Edit::DisableEditWindow, Auto),
        ROW(EditorW, &Edit::NewPlaylistStart, Lib, &CLiveLib::NewPlaylistStart, Direct),
        ROW(EditorW, &Edit::NewPlayFile, Live, &LiveBase::NewPlayName, Queued),
        ROW(EditorW, &Edit::OpenFTP, Main, &M::OpenFTP, Auto),
        ROW(Lib, &CLiveLib::newPlayingSample, EditorW, &Edit::newPlayingSample, Auto),
        ROW(EditorW, &Edit::ChooseNewFile, Main, &M::FileForPlaying, Auto),
        ROW(EditorW, &Edit::ChooseName, Main, &M::ChooseName, Auto),
        ROW(EditorW, &Edit::hideme, Main, &M::HideEditor, Queued),
        ROW(Lib, &CLiveLib::NewPlayFileEditor, EditorW, &Edit::newfileselected, Auto),
        ROW(Lib, &CLiveLib::PlayListFileNrUpdated, EditorW, &Edit::PlayListFileNrUpdated, Auto),
        ROW(UploadW, &Upload::hideme, Main, &M::HideFTPUpload, Queued),
        ROW(UploadW, &Upload::GetUploadCredentials, Config, FtpCredentials(), Direct),
        ROW(Live, &LiveBase::UpdateUploadFile, UploadW, &Upload::init, Auto),
        ROW(StationEditor, &addstation::AddLocalStation, Stations, &choosestation::AddLocalStation, Auto),
        ROW(StationEditor, &addstation::hideme, Main, &M::HideAddStation, Queued),
        ROW(Address, &ChooseURL::NewURL, Main, &M::NewPhonebookURL, Queued),
        ROW(Address, &ChooseURL::hideme, Main, &M::HideChooseURL, Queued),
        ROW(Question, &asktocall::Call, Live, &LiveBase::StartStopMicConnect, Auto),
        ROW(Question, &asktocall::hideme, Main, &M::HideAskToCall, Auto),
        ROW(About, &about::SwitchToLive, Main, &M::ShowLiveWindow, Auto),
        ROW(VideoIO, &choosevideoio::hideme, Main, &M::HideVideoIO, Auto),
    };
}

// Uses EXPECT and not ASSERT, so one run lists every row that fails instead of stopping at the
// first.
void ExpectRows(MainWindow& w, const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        const std::string problem = r.check(w);
        EXPECT_TRUE(problem.empty()) << r.text << ": " << problem;
    }
}

using ConnectionTable = ComposedWindowsTest;

// The window is not shown and no menu is used, so a row belongs in this table only if its
// connection exists once the constructor has run and pending events are handled.
TEST_F(ConnectionTable, EveryRowOfTheConstructionIsConnected) {
    MainWindow window;
    settle();
    ExpectRows(window, ConstructionRows());
}

TEST_F(ConnectionTable, EveryRowOfTheWindowsMadeOnFirstUseIsConnectedOnce) {
    MainWindow window;
    window.show();
    settle();
    MainWindowForm* f = window.form();
    // The menu actions and the two direct calls below are eight steps for the eight first-use
    // windows that the table asks for. A row for a further window needs its own opening step here,
    // before the check.
    f->actionSound_file_Player->trigger();
    f->actionAudio_Editor->trigger();
    f->actionAdd_Station->trigger();
    f->actionFrom_internet->trigger();
    // OpenFTP and AskToCall are slots that the tables connect to signals of the editor and the
    // station list. Calling them directly takes the place of emitting those signals.
    window.OpenFTP(QString(), 0);
    window.AskToCall("Studio");
    f->actionAbout->trigger();
    f->actionSelect_video_I_O->trigger();
    settle();
    ExpectRows(window, FirstUseRows());
    // Showing them again wires nothing twice.
    f->actionSound_file_Player->trigger();
    f->actionAdd_Station->trigger();
    f->actionAbout->trigger();
    f->actionSelect_video_I_O->trigger();
    settle();
    // The calls from here on take connections out of the program, so they have to come after the
    // table has been checked.
    ASSERT_TRUE(QObject::disconnect(window.playerWindow(), &Player::hideme, &window, &M::HidePlayer));
    EXPECT_FALSE(QObject::disconnect(window.playerWindow(), &Player::hideme, &window, &M::HidePlayer));
    ASSERT_TRUE(QObject::disconnect(window.stationEditorWindow(), &addstation::AddLocalStation,
                                    window.stationListWindow(), &choosestation::AddLocalStation));
    EXPECT_FALSE(QObject::disconnect(window.stationEditorWindow(), &addstation::AddLocalStation,
                                     window.stationListWindow(), &choosestation::AddLocalStation));
    ASSERT_TRUE(QObject::disconnect(window.aboutWindow(), &about::SwitchToLive, &window, &M::ShowLiveWindow));
    EXPECT_FALSE(
        QObject::disconnect(window.aboutWindow(), &about::SwitchToLive, &window, &M::ShowLiveWindow));
}

// The probe itself: a row that is not connected, or connected with another type, is
// reported.
TEST_F(ConnectionTable, TheProbeTellsAMissingAndAMistypedConnection) {
    // Two bare objects are enough, since the probe works on any QObject.
    QObject a, b;
    // Nothing has been connected to the sender yet, so this covers the probe's early exits.
    EXPECT_FALSE(zat::ConnectionType(&a, &QObject::objectNameChanged, &b, &QObject::deleteLater));
    // The slot must not run, because b lives on the stack and deleteLater would delete it. Nothing
    // here changes the object name of a, so the signal is not emitted.
    QObject::connect(&a, &QObject::objectNameChanged, &b, &QObject::deleteLater, Qt::QueuedConnection);
    // Queued comes back as it was stored; a row that asked for Auto would report "connected
    // Queued".
    EXPECT_EQ(zat::ConnectionType(&a, &QObject::objectNameChanged, &b, &QObject::deleteLater),
              Qt::QueuedConnection);
    // Sender, receiver and slot are the same as in the connection just made and only the signal
    // differs. The sender now has connection data, so the empty answer comes from the lookup by
    // signal and not from an early exit for lack of data.
    EXPECT_FALSE(zat::ConnectionType(&a, &QObject::destroyed, &b, &QObject::deleteLater));
}

}   // namespace
