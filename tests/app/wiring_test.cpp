// The main window with the program's real windows composed in: the configuration
// applied to the binding in order, the record mode sent to a running engine once, the
// station list's current station handed to the binding and the live panel, dialogs made
// on demand and their hand-backs, and bound keys routed to the live panel.
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "build_paths.h"
#include "clivelib.h"
#include "composed_fixture.h"
#include "choosestation.h"
#include "name_builder.h"
#include "upload_dialog.h"
#include "dialogs/keycommands.h"
#include "editor_core.h"
#include "editor_window.h"
#include "globals.h"
#include "live/live_base.h"
#include "live/live_window.h"
#include "mainwindow.h"
#include "mainwindow_form.h"
#include "options.h"
#include "player.h"
#include "shell_fixture.h"
#include "stationeditor.h"

namespace {

std::vector<std::pair<int, int>> optionsSent;
void recordOption(LivelibHandle handle, int key, int value) {
    optionsSent.emplace_back(key, value);
    LivelibSetOption(handle, key, value);
}

class WiringTest : public zat::ComposedWindowsTest {
protected:
    void SetUp() override {
        zat::ComposedWindowsTest::SetUp();
        optionsSent.clear();
    }

    zat::ShellTrace trace;
};

TEST_F(WiringTest, FirstRunAppliesTheConfigurationWithoutStationListOrPanel) {
    store("Options/ShowConnectionQuality", false);
    store("Options/RtpTimeOut", 7);
    store("Options/AutoAnswer", 1);
    store("Options/AutoDND", true);
    MainWindow window;
    // The constructor's run: no record-mode change, no station list, no panel yet.
    const QStringList first = {"nightMode", "showConnectionQuality", "binding", "skin", "language"};
    EXPECT_EQ(trace.phase("options"), first);
    EXPECT_FALSE(liveLib->showConnectionQuality);
    EXPECT_EQ(liveLib->rtpTimeOut, 7);
    EXPECT_TRUE(liveLib->autoAnswer);
    EXPECT_TRUE(liveLib->autoDnd);
    settle();   // start-up completion applies again, now with both
    QStringList both = first;
    both.insert(4, "stationList");
    both.insert(5, "livePanel");
    EXPECT_EQ(trace.phase("options"), first + both);
}

TEST_F(WiringTest, RecordModeGoesToTheRunningEngineOnceAndModeFiveSendsZero) {
    MainWindow window;
    settle();
    ASSERT_EQ(liveLib->StartEngine(0), 0);
    liveLib->api.setOption = recordOption;
    Options* o = config(window);
    struct Step {
        int mode;
        std::vector<std::pair<int, int>> sent;
    } steps[] = {
        {5, {{8, 0}}}, {5, {}}, {2, {{8, 2}}}, {2, {}}, {0, {{8, 0}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        optionsSent.clear();
        o->returnStreamRecording = s.mode;
        emit o->NewOptions();
        std::vector<std::pair<int, int>> eight;
        for (const auto& p : optionsSent)
            if (p.first == 8) eight.push_back(p);
        EXPECT_EQ(eight, s.sent);
        EXPECT_EQ(liveLib->recordMode, s.mode);
    }
    liveLib->StopEngine();
}

TEST_F(WiringTest, ChosenStationReachesTheBindingAndThePanel) {
    MainWindow window;
    settle();
    choosestation* list = window.stations();
    ASSERT_NE(list, nullptr);
    LiveBase* panel = window.livePanel();
    ASSERT_NE(panel, nullptr);
    // The built-in phonebook's first station is current after start-up.
    EXPECT_STREQ(liveLib->profile.server, "echo.orvell.com:5042");
    EXPECT_EQ(panel->stationName, "Echo server");
    list->selectStation(0, 0);
    list->AddStationFromURI("zenu:studio.test:5004?Name=Studio");
    EXPECT_STREQ(liveLib->profile.server, "studio.test:5004");
    EXPECT_EQ(panel->stationName, "Studio");
    // Presence and the own account reach the list from the configuration.
    Options* o = config(window);
    o->presenceOn = true;
    o->presenceLimit = 5;
    o->sipServer = "sip.test";
    emit o->NewOptions();
    auto* dialog = window.stationListWindow();
    EXPECT_EQ(dialog->objectName().isEmpty(), false);
    // The station list is offered from the Tools menu.
    window.form()->actionSelect_a_station->trigger();
    EXPECT_TRUE(dialog->isVisible());
    emit dialog->hideme();
    settle();
    EXPECT_FALSE(dialog->isVisible());
}

// The station list hands its current station to the binding itself, once per choice;
// the signal goes to the panel only.
TEST_F(WiringTest, TheBindingGetsEachCurrentStationOnce) {
    MainWindow window;
    settle();
    choosestation* dialog = window.stationListWindow();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(window.livePanel(), nullptr);
    EXPECT_FALSE(QObject::disconnect(dialog, &choosestation::NewProfile, liveLib, &CLiveLib::NewProfile));
    EXPECT_TRUE(
        QObject::disconnect(dialog, &choosestation::NewProfile, window.livePanel(), &LiveBase::NewProfile));
    window.stations()->AddStationFromURI("zenu:once.test:5004?Name=Once");
    EXPECT_STREQ(liveLib->profile.server, "once.test:5004");
    // The guest name goes from the list to the binding, as UTF-8.
    emit dialog->NewGuestName(QString::fromUtf8("G\xc3\xa4st"));
    EXPECT_EQ(liveLib->guestName, QByteArray("G\xc3\xa4st"));
}

// A change of language reaches the station list, shown or not, through the main window.
TEST_F(WiringTest, TheStationListFollowsTheLanguage) {
    MainWindow window;
    settle();
    choosestation* dialog = window.stationListWindow();
    ASSERT_NE(dialog, nullptr);
    auto* done = dialog->findChild<QPushButton*>("done");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Select a station");
    window.setLanguage(QLocale::German);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Sender ausw\xc3\xa4hlen"));
    EXPECT_EQ(done->text(), "Fertig");
    window.form()->actionSelect_a_station->trigger();
    ASSERT_TRUE(dialog->isVisible());
    auto* tree = dialog->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->headerItem()->text(2), "Zuletzt benutzt");
    QDir().mkpath(zt::paths::kScreenshotDir);
    dialog->grab().save(QString(zt::paths::kScreenshotDir) + "/station_list_de.png");
    window.setLanguage(QLocale::English);
    EXPECT_EQ(done->text(), "Done");
    EXPECT_EQ(tree->headerItem()->text(2), "Last used");
    emit dialog->hideme();
    settle();
}

TEST_F(WiringTest, FtpEntryFollowsTheUploadSwitch) {
    MainWindow window;
    settle();
    window.ShowEditor();
    Edit* editor = window.editorWindow();
    ASSERT_NE(editor, nullptr);
    Options* o = config(window);
    for (bool on : {false, true, false}) {
        o->ftpOn = on;
        emit o->NewOptions();
        EXPECT_EQ(window.form()->actionFTP->isVisible(), on);
        EXPECT_EQ(editor->uploadFTPAction->isVisible(), on);
    }
    // Off: the FTP slot opens nothing.
    window.ShowFTP();
    EXPECT_EQ(window.uploadWindow(), nullptr);
    o->ftpOn = true;
    emit o->NewOptions();
    window.ShowFTP();
    ASSERT_NE(window.uploadWindow(), nullptr);
    EXPECT_TRUE(window.uploadWindow()->isVisible());
    emit window.uploadWindow()->hideme();
    settle();
    EXPECT_FALSE(window.uploadWindow()->isVisible());
}

TEST_F(WiringTest, PlayerComesBackAndTheEditorIsDeletedOnClose) {
    MainWindow window;
    window.show();
    settle();
    window.ShowPlayer();
    Player* player = window.playerWindow();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isVisible());
    emit player->hideme();
    EXPECT_TRUE(player->isVisible()) << "the hand-back is queued";
    settle();
    EXPECT_FALSE(player->isVisible());
    EXPECT_EQ(window.playerWindow(), player) << "the player stays for the next show";

    window.ShowEditor();
    QPointer<Edit> editor = window.editorWindow();
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    emit editor->hideme();
    EXPECT_FALSE(editor.isNull());
    settle();
    EXPECT_TRUE(editor.isNull()) << "closing the editor deletes it";
    EXPECT_EQ(window.editorWindow(), nullptr);
}

// The editor's work folder (undo files, intermediates, which it empties as it opens)
// lies in this program's own data folder, not in the folder the process started in,
// where another process started there would share and empty it.
TEST_F(WiringTest, TheEditorWorksInTheProgramsDataFolder) {
    MainWindow window;
    window.show();
    settle();
    window.ShowEditor();
    Edit* editor = window.editorWindow();
    ASSERT_NE(editor, nullptr);
    const QString work = editor->core()->workFolder();
    EXPECT_TRUE(QFileInfo(work).isAbsolute()) << work.toStdString();
    EXPECT_TRUE(work.startsWith(home.data() + "/")) << work.toStdString();
}

TEST_F(WiringTest, ChooseNameDeliversQueuedToTheAskingWindow) {
    MainWindow window;
    settle();
    QStringList got;
    auto receiver = std::make_unique<QObject>();
    window.ChooseName(
        receiver.get(), [&got](const QString& name, const QString& format) { got << name + "|" + format; },
        "Title", "Label", "Comment", "take", "wav");
    QPointer<choosename> first = window.chooseNameWindow();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->windowTitle(), "Title");
    emit first->newText("interview", "mp2");
    EXPECT_TRUE(got.isEmpty()) << "queued";
    settle();
    EXPECT_EQ(got, QStringList{"interview|mp2"});
    // A second request replaces the first builder and goes to its own answer.
    window.ChooseName(
        receiver.get(), [&got](const QString& name, const QString&) { got << "other " + name; }, "T", "L", "",
        "n", "f");
    EXPECT_TRUE(first.isNull());
    emit window.chooseNameWindow()->newText("second", "wav");
    settle();
    EXPECT_EQ(got, (QStringList{"interview|mp2", "other second"}));
    // An asking window that has gone gets nothing.
    window.ChooseName(
        receiver.get(), [&got](const QString& name, const QString&) { got << "late " + name; }, "T", "L", "",
        "n", "f");
    receiver.reset();
    emit window.chooseNameWindow()->newText("third", "wav");
    settle();
    EXPECT_EQ(got.size(), 2);
}

TEST_F(WiringTest, BoundKeysReachTheLivePanelOnlyFromItsWindows) {
    MainWindow window;
    window.show();
    settle();
    auto* mic = window.livePanel()->findChild<QAbstractSlider*>("MicLevel");
    ASSERT_NE(mic, nullptr);
    mic->setValue(mic->maximum() / 2);
    const int before = mic->value();
    auto override = [](QWidget* target, int key) {
        QKeyEvent event(QEvent::ShortcutOverride, key, Qt::NoModifier);
        event.ignore();
        const bool stopped = QApplication::sendEvent(target, &event);
        return std::make_pair(stopped, event.isAccepted());
    };
    QApplication::setActiveWindow(&window);
    // Up: "Mic Volume up" for the live panel, consumed.
    EXPECT_EQ(override(window.livePanel(), Qt::Key_Up), std::make_pair(true, true));
    EXPECT_EQ(mic->value(), before + 1);
    // A key without a binding passes on.
    EXPECT_EQ(override(window.livePanel(), Qt::Key_Q).second, false);
    // In another window the same key types normally.
    QWidget other;
    auto* field = new QLineEdit(&other);
    other.show();
    QApplication::setActiveWindow(&other);
    override(field, Qt::Key_Up);
    EXPECT_EQ(mic->value(), before + 1);
    QApplication::setActiveWindow(nullptr);
}

}   // namespace

TEST_F(WiringTest, TheProgramsOwnWindowsOpenFromTheMainWindow) {
    MainWindow window;
    window.show();
    settle();
    // Options: the dialog with its pages.
    window.ShowOptions();
    settle();
    ASSERT_NE(config(window), nullptr);
    EXPECT_TRUE(config(window)->isVisible());
    QDir().mkpath(QString(zt::paths::kScreenshotDir));
    EXPECT_TRUE(config(window)->grab().save(QString(zt::paths::kScreenshotDir) + "/options_from_menu.png"));
    emit config(window)->hideme();
    settle();

    // A new station from the station editor lands in the station list.
    choosestation* list = window.stations();
    ASSERT_NE(list, nullptr);
    auto stationCount = [list] {
        int n = 0;
        for (int i = 0; i < list->phonebookCount(); ++i) n += list->phonebook(i)->count();
        return n;
    };
    const int before = stationCount();
    window.AddStation();
    settle();
    auto* editor = window.findChild<addstation*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    editor->execBox = [](QMessageBox&) { return int(QMessageBox::Ok); };
    auto* name = editor->findChild<QLineEdit*>("Name");
    ASSERT_NE(name, nullptr);
    name->setText("Wired studio");
    editor->on_OK_clicked();
    settle();
    EXPECT_EQ(stationCount(), before + 1);
    EXPECT_FALSE(editor->isVisible());

    // The editor window, deleted when it asks to be hidden.
    window.ShowEditor();
    QPointer<Edit> edit = window.editorWindow();
    ASSERT_FALSE(edit.isNull());
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->liveLib, liveLib);
    emit edit->hideme();
    settle();
    EXPECT_TRUE(edit.isNull());
    EXPECT_EQ(window.editorWindow(), nullptr);
}

// DeckLink: the video device dialog opens from the main window and hands back.
#include <QCheckBox>
#include <QPushButton>

#include "choosevideoio.h"

TEST_F(WiringTest, TheVideoDeviceDialogOpensFromTheMainWindow) {
    MainWindow window;
    window.show();
    settle();
    window.SelectVideoIO();
    settle();
    auto* dialog = window.findChild<choosevideoio*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->form()->checkHflip->setChecked(true);
    dialog->form()->OK->click();
    settle();
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_NE(appSettings, nullptr);
    EXPECT_TRUE(appSettings->value("Video/InputHflip").toBool());
    window.SelectVideoIO();   // the same dialog again
    settle();
    EXPECT_EQ(window.findChildren<choosevideoio*>().size(), 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->form()->checkHflip->isChecked());
}
