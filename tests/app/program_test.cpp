// The composed program used as a user does: real key events through the event loop
// on the focused widget, the real menus, the station editor, the editor and the
// player, a dropped file, and the close of the main window with other windows open.

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItem>
#include <QTest>
#include <QTimer>

#include <cstring>

#include "choosestation.h"
#include "clivelib.h"
#include "composed_fixture.h"
#include "config/station_profile.h"
#include "dialogs/about.h"
#include "dialogs/keycommands.h"
#include "editor_window.h"
#include "import_file.h"
#include "mainwindow_form.h"
#include "modal_closer.h"
#include "player.h"
#include "player_row.h"
#include "protection.h"
#include "single_instance.h"
#include "stationeditor.h"
#include "live/dialogs/stationpincode.h"
#include "media/editor/playlist_model.h"
#include "tempdir.h"
#include "tone.h"

namespace {

class ProgramTest : public zat::ComposedWindowsTest {
public:
    static void settle() { zat::ComposedWindowsTest::settle(); }
};

struct Program {
    MainWindow window;
    Program() {
        window.show();
        ProgramTest::settle();
        QApplication::setActiveWindow(&window);
        window.activateWindow();
    }
    ~Program() { QApplication::setActiveWindow(nullptr); }
    LiveWindow* live() { return window.livePanel(); }
    QAbstractSlider* slider(const char* name) { return live()->findChild<QAbstractSlider*>(name); }
};

// A bound key acts once: the command it is bound to runs and the focused widget
// does not take the same key press as well.
TEST_F(ProgramTest, ABoundKeyActsOnceWhateverHasTheFocus) {
    Program p;
    QAbstractSlider* mic = p.slider("MicLevel");
    QAbstractSlider* headphones = p.slider("HeadPhoneLevel");
    ASSERT_NE(mic, nullptr);
    ASSERT_NE(headphones, nullptr);
    mic->setValue(mic->maximum() / 2);
    headphones->setValue(headphones->maximum() / 2);
    struct Case {
        QAbstractSlider* focused;
        Qt::Key key;
        int micStep, headphoneStep;
    } cases[] = {
        {headphones, Qt::Key_Up, 1, 0},   // Up is the microphone's, not the focused fader's
        {headphones, Qt::Key_Down, -1, 0},
        {mic, Qt::Key_Right, 0, 1},   // Right is the headphones'
        {mic, Qt::Key_Left, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.focused->setFocus();
        const int micBefore = mic->value(), hpBefore = headphones->value();
        QTest::keyClick(c.focused, c.key);
        ProgramTest::settle();
        EXPECT_EQ(mic->value() - micBefore, c.micStep);
        EXPECT_EQ(headphones->value() - hpBefore, c.headphoneStep);
    }
}

// Keys typed into a menu or a text field are theirs: the live levels stay.
TEST_F(ProgramTest, KeysInAMenuOrATextFieldLeaveTheLiveLevels) {
    Program p;
    QAbstractSlider* mic = p.slider("MicLevel");
    ASSERT_NE(mic, nullptr);
    mic->setValue(mic->maximum() / 2);
    const int before = mic->value();
    QMenu* tools = p.window.menuTools();
    tools->popup(p.window.mapToGlobal(QPoint(10, 10)));
    ProgramTest::settle();
    ASSERT_EQ(QApplication::activePopupWidget(), tools);
    for (int i = 0; i < 3; ++i) QTest::keyClick(tools, Qt::Key_Down);
    tools->hide();
    ProgramTest::settle();
    EXPECT_EQ(mic->value(), before) << "browsing the Tools menu";

    // A text field inside one of the program's windows (the player's row name editor
    // stands for every line edit of the four windows).
    auto* field = new QLineEdit(p.live());
    field->show();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Up);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClicks(field, "up");
    EXPECT_EQ(mic->value(), before) << "typing into a text field";
    EXPECT_EQ(field->text(), "up");
}

// The player's Space is its Play button: it never presses the focused button.
TEST_F(ProgramTest, SpaceInThePlayerIsItsPlayButtonNotTheFocusedOne) {
    Program p;
    zt::ModalCloser closer;
    p.window.form()->actionSound_file_Player->trigger();
    ProgramTest::settle();
    Player* player = p.window.playerWindow();
    ASSERT_NE(player, nullptr);
    QApplication::setActiveWindow(player);
    player->activateWindow();
    auto* add = player->findChild<QAbstractButton*>("toolAddContainer");
    ASSERT_NE(add, nullptr);
    add->setFocus();
    QSignalSpy clicked(add, &QAbstractButton::clicked);
    auto* play = player->findChild<QAbstractButton*>("PlayButton");
    ASSERT_NE(play, nullptr);
    QSignalSpy played(play, &QAbstractButton::pressed);
    const bool micBefore = liveLib->live.load();
    QTest::keyClick(add, Qt::Key_Space);
    QTest::qWait(300);   // the shortcut's animated click
    EXPECT_EQ(clicked.count(), 0) << "the focused button was pressed";
    EXPECT_TRUE(closer.Closed().isEmpty()) << closer.Closed().join(";").toStdString();
    EXPECT_EQ(liveLib->live.load(), micBefore) << "the microphone did not go on air from the player";
}

// Choosing another station while the editor is open shows that station: OK writes
// what it shows, never the station shown before.
TEST_F(ProgramTest, EditingASecondStationWhileTheEditorIsOpenShowsTheSecond) {
    Program p;
    choosestation* list = p.window.stationListWindow();
    list->AddStationFromURI("zenu:first.test:5004?Name=First");
    StationProfile first = list->currentProfile;
    list->AddStationFromURI("zenu:second.test:5006?Name=Second");
    StationProfile second = list->currentProfile;
    p.window.EditStation(&first, 0, 0);
    addstation* editor = p.window.stationEditorWindow();
    ASSERT_NE(editor, nullptr);
    auto* name = editor->findChild<QLineEdit*>("Name");
    auto* server = editor->findChild<QLineEdit*>("Server");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(name->text(), "First");
    p.window.EditStation(&second, 0, 1);
    EXPECT_EQ(name->text(), "Second");
    EXPECT_EQ(server->text(), "second.test:5006");
    p.window.AddStation();
    EXPECT_TRUE(name->text().isEmpty()) << "a new station starts empty";
}

// Escape never closes the editor: with nothing to revert it does nothing, and a
// revert of any edit asks first.
TEST_F(ProgramTest, EscapeNeverClosesTheEditor) {
    Program p;
    p.window.form()->actionAudio_Editor->trigger();
    ProgramTest::settle();
    QPointer<Edit> editor = p.window.editorWindow();
    ASSERT_FALSE(editor.isNull());
    QApplication::setActiveWindow(editor);
    QStringList asked;
    editor->core()->hooks.question = [&asked](const QString& title, const QString&) {
        asked << title;
        return false;
    };
    QTest::keyClick(editor, Qt::Key_Escape);
    ProgramTest::settle();
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(p.window.editorWindow(), editor.data());
    EXPECT_TRUE(asked.isEmpty()) << "nothing to revert";
}

// When Play is refused the player and the editor show that nothing plays.
TEST_F(ProgramTest, ARefusedPlayLeavesThePlayerStopped) {
    Program p;
    p.window.form()->actionSound_file_Player->trigger();
    ProgramTest::settle();
    Player* player = p.window.playerWindow();
    ASSERT_NE(player, nullptr);
    zt::ModalCloser closer;
    auto* play = p.live()->findChild<QAbstractButton*>("PlayButton");
    ASSERT_NE(play, nullptr);
    play->click();   // no play file: the binding refuses
    ProgramTest::settle();
    EXPECT_FALSE(liveLib->playing.load());
    EXPECT_FALSE(play->isChecked());
    EXPECT_FALSE(player->findChild<QAbstractButton*>("PlayButton")->isChecked())
        << "the player shows playing";
}

// A sound file dropped on the main window is offered for import.
TEST_F(ProgramTest, ADroppedSoundFileIsOfferedForImport) {
    Program p;
    zt::TempDir dir;
    const QString wav = QString::fromStdString(dir.File("take.wav"));
    ASSERT_TRUE(zt::WriteWav(wav.toStdString(), std::vector<float>(4800, 0.f), 48000, 1, 16));
    QStringList shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&shown] {
        if (auto* d = qobject_cast<ImportFile*>(QApplication::activeModalWidget())) {
            shown << d->windowTitle();
            d->done(0);
        }
    });
    poll.start(20);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(wav)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&p.window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&p.window, &drop);
    for (int i = 0; i < 100 && shown.isEmpty(); ++i) QTest::qWait(20);
    EXPECT_EQ(shown.size(), 1) << "the import question";
}

// The Cue button's meaning follows "Cue button mutes" as soon as it changes.
TEST_F(ProgramTest, TheCueButtonFollowsItsSwitchAtOnce) {
    Program p;
    auto* cue = p.live()->findChild<QAbstractButton*>("CueButton");
    ASSERT_NE(cue, nullptr);
    Options* o = p.window.configuration();
    for (bool mutes : {true, false, true}) {
        o->micMuteNotCue = mutes;
        emit o->NewOptions();
        EXPECT_EQ(cue->toolTip(), mutes ? "Mic Mute On/Off" : "Switch Cue On/Off");
    }
}

// The audio dialog exists from the start and has handed the stored devices to the
// binding before it is ever shown.
TEST_F(ProgramTest, TheStoredAudioDevicesAreUsedBeforeTheDialogIsShown) {
    QSettings().setValue("Audio/Interface", "Wasapi Shared Mode");
    QSettings().setValue("Audio/Output", "studio-out");
    QSettings().sync();
    MainWindow window;
    ASSERT_NE(window.audioIOWindow(), nullptr);
    EXPECT_FALSE(window.audioIOWindow()->isVisible());
    EXPECT_EQ(liveLib->audioInterface, "Wasapi Shared Mode");
    EXPECT_EQ(liveLib->outputDevice.name, "studio-out");
    QSettings().clear();
}

// Access codes are remembered as every credential is, also where the key store gives
// nothing (portable mode): a code carried over from an older version is kept.
TEST_F(ProgramTest, AccessCodesAreProtectedWithTheCredentialFallback) {
    MainWindow window;
    appSettings->setValue("Stations/LastPinUsed", "4711");
    portableMode = true;
    std::unique_ptr<stationpincode> dialog(window.stationAccess().hooks().makeDialog(nullptr));
    portableMode = false;
    const QString stored = appSettings->value("Stations/LastPinUsedEn").toString();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_EQ(unprotectString(stored), "4711");
    EXPECT_FALSE(appSettings->contains("Stations/LastPinUsed"));
}

// Closing the main window ends the program even while the about box or the key
// commands dialog (windows without a parent) are open.
TEST_F(ProgramTest, ClosingTheMainWindowEndsTheProgramWithTheAboutBoxOpen) {
    Program p;
    p.window.form()->actionAbout->trigger();
    p.window.form()->actionKeyboard_shortcuts->trigger();
    ProgramTest::settle();
    ASSERT_TRUE(p.window.aboutWindow()->isVisible());
    ASSERT_TRUE(p.window.keyCommandsDialog()->isVisible());
    EXPECT_TRUE(p.window.close());
    ProgramTest::settle();
    // Qt ends the event loop when no visible window without a parent that quits on
    // close is left (the rule QApplication applies when a window closes in exec()).
    QStringList keeping;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->parentWidget() && w->testAttribute(Qt::WA_QuitOnClose))
            keeping << w->metaObject()->className();
    EXPECT_TRUE(keeping.isEmpty()) << "these keep the process running: " << keeping.join(", ").toStdString();
    p.window.aboutWindow()->hide();
    p.window.keyCommandsDialog()->hide();
}

// A refused access code goes back to the first station once: the question is not
// asked again for it while the first refusal is handled.
TEST_F(ProgramTest, ARefusedAccessCodeAsksOnceAndGoesBackToTheFirstStation) {
    Program p;
    StationAccessGate& gate = p.window.stationAccess();
    int asked = 0;
    gate.hooks().makeDialog = [&asked](QWidget* parent) {
        auto* d = new stationpincode(
            parent, nullptr, {[](const QString& s) { return s; }, [](const QString& s) { return s; }});
        QTimer::singleShot(0, d, [d, &asked] {
            ++asked;
            d->reject();
        });
        return d;
    };
    int quits = 0;
    gate.hooks().quit = [&quits] { ++quits; };
    gate.hooks().schedule = [](int, std::function<void()> f) { f(); };
    // The first station asks for a code too: selecting it comes back through the check.
    gate.hooks().selectFirstStation = [&gate] { gate.check("First", "seed-1", QString()); };
    gate.hooks().currentSeed = [] { return QString("seed-1"); };
    EXPECT_FALSE(gate.check("Second", "seed-2", QString()));
    EXPECT_EQ(asked, 1) << "the nested check asked again";
    EXPECT_EQ(quits, 1);
}

// A portable instance beside an installed one leaves the installed one's hand-over
// socket alone, also when it quits.
TEST_F(ProgramTest, ASecondInstanceNeverTakesALiveHandOverSocket) {
    const QString path = InstanceServerPath();
    ASSERT_FALSE(path.isEmpty());
    QLocalServer installed;
    ASSERT_TRUE(ListenForHandOver(installed, path));
    {
        QLocalServer portable;
        EXPECT_FALSE(ListenForHandOver(portable, path));
        EXPECT_FALSE(portable.isListening());
    }
    EXPECT_TRUE(QFile::exists(path));
    QLocalSocket client;
    client.connectToServer(path);
    EXPECT_TRUE(client.waitForConnected(1000)) << "the installed instance still takes hand-overs";
    // A dead socket file is still replaced.
    installed.close();
    EXPECT_TRUE(ListenForHandOver(installed, path));
}

// A playlist with an item that is no sound, or is not there, is refused for playing,
// yet the editor shows all its rows so the bad one can be taken out; the mended
// playlist is then the play file and stays shown.
TEST_F(ProgramTest, ARefusedPlaylistOpensInTheEditorToTakeOutItsBadItem) {
    Program p;
    // As the program's entry does once the window is made.
    AttachProgramServices(*liveLib);
    struct Detach {
        ~Detach() { DetachProgramServices(*liveLib); }
    } detach;
    p.window.form()->actionAudio_Editor->trigger();
    ProgramTest::settle();
    QPointer<Edit> editor = p.window.editorWindow();
    ASSERT_FALSE(editor.isNull());
    zt::TempDir dir;
    for (const char* good : {"a.wav", "b.wav"})
        ASSERT_TRUE(zt::WriteWav(dir.File(good), std::vector<float>(9600, 0.1f), 48000, 1, 16));
    // A text file, a text file named as a sound file, and a file that is not there.
    for (const char* bad : {"notes.txt", "notes.wav", "gone.wav"}) {
        SCOPED_TRACE(bad);
        if (std::string(bad) != "gone.wav") {
            QFile text(QString::fromStdString(dir.File(bad)));
            ASSERT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("not a sound file\n");
        }
        const QString zpl = QString::fromStdString(dir.File("mend.zpl"));
        QFile::remove(zpl);
        {
            QSettings list(zpl, QSettings::IniFormat);
            // As the program writes a playlist: each item's length and play region.
            const char* names[] = {"a.wav", bad, "b.wav"};
            const int totals[] = {9600, 0, 9600};
            for (int i = 0; i < 3; ++i) {
                const QString item = QString("item_%1/").arg(i);
                list.setValue(item + "name", names[i]);
                list.setValue(item + "total", totals[i]);
                list.setValue(item + "part_0/start", 0);
                list.setValue(item + "part_0/end", totals[i]);
            }
            list.setValue("size/size", 3);
        }
        zt::ModalCloser closer;
        p.live()->NewPlayName(zpl);
        ProgramTest::settle();
        ASSERT_EQ(closer.Closed().size(), 1) << "the refusal box";
        EXPECT_TRUE(closer.Closed()[0].startsWith("Can not load playlist|"))
            << closer.Closed()[0].toStdString();
        EXPECT_TRUE(liveLib->playFilePath.isEmpty()) << "the refused playlist is not the play file";
        ASSERT_EQ(editor->playlistModel()->rowCount(), 3);
        EXPECT_EQ(editor->playlistModel()->item(1)->text(), QString(bad));

        // The user clicks the bad row and deletes it.
        const QRect row = editor->Playlistview->visualRect(editor->playlistModel()->index(1, 0));
        QTest::mouseClick(editor->Playlistview->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        ProgramTest::settle();
        ASSERT_TRUE(editor->trashcanAction->isEnabled());
        editor->trashcanAction->trigger();
        ProgramTest::settle();

        QSettings stored(zpl, QSettings::IniFormat);
        ASSERT_EQ(stored.value("size/size").toInt(), 2);
        EXPECT_EQ(stored.value("item_0/name").toString(), "a.wav");
        EXPECT_EQ(stored.value("item_1/name").toString(), "b.wav");
        EXPECT_EQ(closer.Closed().size(), 1) << "a box after the mend";
        // The mended playlist is taken for playing and the editor shows it.
        EXPECT_EQ(liveLib->playFilePath.toStdString(), zpl.toStdString());
        EXPECT_EQ(int(liveLib->playItems.size()), 2);
        EXPECT_EQ(editor->currentPath.toStdString(), zpl.toStdString());
        ASSERT_EQ(editor->playlistModel()->rowCount(), 2);
        EXPECT_EQ(editor->playlistModel()->item(1)->text().toStdString(), "b.wav");
        EXPECT_EQ(editor->core()->items().size(), 2u);
        EXPECT_FALSE(editor->Playlistview->isHidden());
    }
}

// A player row shows the length its file's header gives, whatever the format.
TEST_F(ProgramTest, PlayerRowsShowTheLengthOfTheFileHeader) {
    zt::TempDir dir;
    struct Case {
        int rate, channels, bits, seconds;
        const char* shown;
    } cases[] = {{48000, 2, 24, 20, "0:20"}, {44100, 1, 16, 5, "0:05"}, {8000, 1, 16, 65, "1:05"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const std::string file = dir.File("t" + std::to_string(c.rate) + ".wav");
        ASSERT_TRUE(zt::WriteWav(file, std::vector<float>(size_t(c.rate) * c.channels * c.seconds, 0.f),
                                 c.rate, c.channels, c.bits));
        EXPECT_EQ(playerHeaderLengthMs(QString::fromStdString(file)), qint64(c.seconds) * 1000);
        playerWidgetItem row(QFileInfo(QString::fromStdString(file)), false);
        EXPECT_EQ(row.lengthText(), c.shown);
    }
}

}   // namespace
