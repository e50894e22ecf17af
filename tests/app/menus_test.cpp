// The main window's menus: entries in order, single-key shortcuts, the entries kept
// usable during a call, the editor owning the menus while shown, and the user's own
// presence from the Tools menu reaching a running engine.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "build_paths.h"
#include "clivelib.h"
#include "composed_fixture.h"
#include "wiring.h"
#include "globals.h"
#include "live/live_window.h"
#include "mainwindow.h"
#include "mainwindow_form.h"
#include "shell_fixture.h"

namespace {

std::vector<int> presenceSent;
void recordPresence(LivelibHandle handle, int state) {
    presenceSent.push_back(state);
    LivelibSetPresenceState(handle, state);
}

QStringList texts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? "-" : a->text());
    return out;
}

class MenusTest : public zat::ComposedWindowsTest {};

TEST_F(MenusTest, EntriesInOrderWithScreenshots) {
    MainWindow window;
    window.show();
    settle();
    EXPECT_EQ(window.menuFile()->title(), "File");
    EXPECT_EQ(window.menuTools()->title(), "Tools");
    EXPECT_EQ(texts(window.menuFile()),
              (QStringList{"Open file for playing...", "Choose file to record to...", "-", "Add Phonebook",
                           "Add Station...", "-", "Exit"}));
    EXPECT_EQ(texts(window.menuTools()),
              (QStringList{"Sound file Player", "Audio Editor", "-", "FTP", "-", "Select a station...",
                           "Select audio I/O...", "Select video ...", "Options...", "Keyboard shortcuts ...",
                           "Presence", "-", "About"}));
    EXPECT_EQ(texts(window.menuPresence()),
              (QStringList{"available", "away", "on the phone", "busy", "offline"}));
    QDir().mkpath(QString(zt::paths::kScreenshotDir));
    EXPECT_TRUE(window.grab().save(QString(zt::paths::kScreenshotDir) + "/mainwindow_menus.png"));
    for (QMenu* menu : {window.menuFile(), window.menuTools()}) {
        menu->popup(window.mapToGlobal(QPoint(0, 22)));
        settle();
        EXPECT_TRUE(
            menu->grab().save(QString(zt::paths::kScreenshotDir) + "/menu_" + menu->objectName() + ".png"));
        menu->hide();
    }
}

TEST_F(MenusTest, SingleKeyShortcutsTriggerTheirActions) {
    MainWindow window;
    window.show();
    settle();
    // The live panel's own keys (R, C, Space ...) are consumed by it first; the
    // shortcut keys below carry no live command in the default map.
    MainWindowForm& f = *window.form();
    struct Case {
        QAction* action;
        Qt::Key key;
    } cases[] = {
        {f.actionOpen_file_for_playing, Qt::Key_L}, {f.actionSound_file_Player, Qt::Key_P},
        {f.actionAudio_Editor, Qt::Key_E},          {f.actionFTP, Qt::Key_F},
        {f.actionSelect_a_station, Qt::Key_S},      {f.actionSelect_audio_I_O, Qt::Key_A},
        {f.actionSelect_video_I_O, Qt::Key_V},      {f.actionOptions, Qt::Key_O},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action->objectName().toStdString());
        EXPECT_EQ(c.action->shortcut(), QKeySequence(c.key));
        // Only the trigger is observed: the window the slot would open is not wanted here.
        QObject::disconnect(c.action, &QAction::triggered, &window, nullptr);
        QSignalSpy spy(c.action, &QAction::triggered);
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, c.key);
        EXPECT_EQ(spy.count(), 1);
    }
    EXPECT_EQ(f.actionChoose_file_for_recording->shortcut(), QKeySequence(Qt::Key_R));
    QApplication::setActiveWindow(nullptr);
}

TEST_F(MenusTest, DuringACallFourEntriesStayAndTheEditorOwnsTheMenus) {
    MainWindow window;
    settle();
    MainWindowForm& f = *window.form();
    auto enabled = [&] {
        QStringList on;
        for (QMenu* m : {window.menuFile(), window.menuTools()})
            for (QAction* a : m->actions())
                if (!a->isSeparator() && a->isEnabled()) on << a->text();
        return on;
    };
    emit window.livePanel()->EnableMenu(false);
    EXPECT_EQ(enabled(),
              (QStringList{"Open file for playing...", "Exit", "Sound file Player", "Audio Editor"}));
    emit window.livePanel()->EnableMenu(true);
    EXPECT_EQ(enabled().size(), 15);
    // With the editor shown, the live panel's requests change nothing.
    window.ShowEditor();
    ASSERT_TRUE(window.editorWindow()->isVisible());
    emit window.livePanel()->EnableMenu(false);
    EXPECT_TRUE(f.actionOptions->isEnabled());
    // A request of its own still acts.
    window.enableMenus(true);
    window.enableMenus(false);
    EXPECT_FALSE(f.actionOptions->isEnabled());
    EXPECT_TRUE(f.actionAudio_Editor->isEnabled());
    window.enableMenus(true);
    // Once the editor has gone, the menus show what the live panel asked for meanwhile:
    // an entry that cannot act during the call looks disabled.
    emit window.editorWindow()->hideme();
    settle();
    ASSERT_EQ(window.editorWindow(), nullptr);
    EXPECT_FALSE(f.actionOptions->isEnabled());
    EXPECT_FALSE(f.actionSelect_video_I_O->isEnabled());
    emit window.livePanel()->EnableMenu(true);
    EXPECT_TRUE(f.actionOptions->isEnabled());
}

TEST_F(MenusTest, PresenceSubMenuSetsTheOwnStateAtTheEngine) {
    MainWindow window;
    settle();
    MainWindowForm& f = *window.form();
    EXPECT_TRUE(f.actionAvailable->isChecked());
    EXPECT_EQ(liveLib->presenceState, 1);
    // Without an engine only the state is kept, for the next start.
    f.actionBusy->trigger();
    EXPECT_EQ(liveLib->presenceState, 2);
    ASSERT_EQ(liveLib->StartEngine(0), 0);
    liveLib->api.setPresenceState = recordPresence;
    presenceSent.clear();
    struct Case {
        QAction* action;
        int state;
    } cases[] = {{f.actionAway, 4},
                 {f.actionOn_the_phone, 5},
                 {f.actionOffline, 0},
                 {f.actionBusy, 2},
                 {f.actionAvailable, 1}};
    std::vector<int> want;
    for (const Case& c : cases) {
        c.action->trigger();
        want.push_back(c.state);
        EXPECT_EQ(liveLib->presenceState, c.state);
        for (QAction* a : window.menuPresence()->actions()) EXPECT_EQ(a->isChecked(), a == c.action);
    }
    EXPECT_EQ(presenceSent, want);
    liveLib->StopEngine();
}

}   // namespace
