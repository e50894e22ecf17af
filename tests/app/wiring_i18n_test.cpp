// The program's windows follow a change of language through the main window: its menus,
// the live panel (also during a call, keeping its file name and call time), the player, the editor
// and the station editor kept by the main window; then back to English.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "build_paths.h"
#include "clivelib.h"
#include "composed_fixture.h"
#include "wiring.h"
#include "dialogs/keycommands.h"
#include "globals.h"
#include "live/live_base.h"
#include "live/live_window.h"
#include "mainwindow.h"
#include "player.h"
#include "mainwindow_form.h"
#include "shell_fixture.h"
#include "tempdir.h"
#include "tone.h"
#include "ui_livewindow.h"

namespace {

// One text of a window: how it is read, and what it reads in English and in German.
struct Text {
    // Names the row in a failure message, which is otherwise just two differing strings.
    const char* what;
    // Runs at each check instead of holding a copy, so one row serves before, during and after the
    // change. The closures keep pointers or references to widgets, so a table must not outlive its
    // window.
    std::function<QString()> read;
    // Compared exactly, line breaks and padding blanks included.
    QString english, german;
};

// Non-ASCII letters are written as UTF-8 byte escapes and decoded here. A literal is split after
// an escape when the next letter is itself a hex digit: in "\xbc" "cken" the c would otherwise be
// read as part of the escape.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class I18nWiringTest : public zat::ComposedWindowsTest {
protected:
    // The main window shown; its live panel (null when it made none).
    static LiveWindow* shownPanel(MainWindow& window) {
        window.show();
        settle();
        // The cast gives null for a missing panel and also for a widget of another class, so
        // callers assert on the result before they use form().
        return qobject_cast<LiveWindow*>(window.livePanel());
    }
    // Switches to German and back, checking every text of the table after each change.
    static void expectBothWays(MainWindow& window, const std::vector<Text>& texts, QWidget* shot,
                               const char* name) {
        // Checking the start in English shows that a later German text comes from the switch.
        // EXPECT keeps going, so one run reports each row that differs.
        for (const Text& t : texts) EXPECT_EQ(t.read(), t.english) << t.what << " before";
        // Each language change is followed by settle() before anything is read; keep that order
        // when adding steps.
        window.setLanguage(QLocale::German);
        settle();
        for (const Text& t : texts) EXPECT_EQ(t.read(), t.german) << t.what << " in German";
        QDir().mkpath(zt::paths::kScreenshotDir);
        // Taken while the window is still German; the name "player" gives player_de.png. The
        // directory is made first because saving a pixmap does not create it.
        EXPECT_TRUE(shot->grab().save((QString(zt::paths::kScreenshotDir) + "/%1_de.png").arg(name)));
        window.setLanguage(QLocale::English);
        settle();
        for (const Text& t : texts) EXPECT_EQ(t.read(), t.english) << t.what << " back in English";
    }
};

// Finds a descendant at any depth by object name and type. GoogleTest's fatal assertions need a
// function returning void, so a miss is recorded with EXPECT and null is still returned; the test
// then has to check the pointer itself before relying on it.
template <typename W>
W* child(QWidget* parent, const char* name) {
    W* w = parent->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

TEST_F(I18nWiringTest, TheLivePanelFollowsTheLanguage) {
    MainWindow window;
    auto* panel = shownPanel(window);
    ASSERT_NE(panel, nullptr);
    Ui::LiveWindow& ui = *panel->form();
    const std::vector<Text> texts = {
        {"play file", [&] { return ui.PlayFile->text(); }, "Play from... press me",
         U("Abspielen von... hier dr\xc3\xbc"
           "cken")},
        {"play tip", [&] { return ui.PlayButton->toolTip(); }, "Play", "Abspielen"},
        {"connect tip", [&] { return ui.ConnectButton->toolTip(); }, "Connect", "Verbinden"},
        {"headphone mute tip", [&] { return ui.HeadPhoneButton->toolTip(); }, "Headphone Mute/Unmute",
         U("Kopfh\xc3\xb6rer stumm/laut")},
        // The sliders' tips carry their level, not the form's bare caption.
        {"mic level tip", [&] { return ui.MicLevel->toolTip(); }, "Mic level\n0.0 dB", "Mikropegel\n0.0 dB"},
        {"headphone level tip", [&] { return ui.HeadPhoneLevel->toolTip(); }, "Headphone level\n  0 dB",
         U("Kopfh\xc3\xb6rerpegel\n  0 dB")},
        {"cue tip", [&] { return ui.CueButton->toolTip(); }, "Switch Cue On/Off",
         U("Vorh\xc3\xb6ren ein/aus")},
        {"file menu", [&] { return child<QMenu>(&window, "menuFile")->title(); }, "File", "Datei"},
        {"player entry", [&] { return window.form()->actionSound_file_Player->text(); }, "Sound file Player",
         "Sounddatei-Player"},
        {"mic pop-up mute", [&] { return child<QLabel>(&window, "labelMicMute")->text(); }, "MUTE", "STUMM"},
    };
    // The call time is no translated text, so it has no row in the table; it is compared with its
    // own earlier value, whatever that is.
    const QString callTime = ui.connectTime->text();
    expectBothWays(window, texts, &window, "live_panel");
    EXPECT_EQ(ui.connectTime->text(), callTime);
}

// During a call the panel shows what it plays and for how long it is connected; the
// language change leaves both, and the counter, as they were.
TEST_F(I18nWiringTest, TheLivePanelKeepsItsFileAndCallTimeDuringACall) {
    // Declared before the window and therefore destroyed after it, so the directory object
    // outlives the panel that is given the file's path.
    zt::TempDir dir;
    const std::string wav = dir.File("Jingle.wav");
    ASSERT_TRUE(zt::WriteWav(wav, zt::Tone(48000, 2, 1.0, 1000, -20), 48000, 2, 16));
    MainWindow window;
    auto* panel = shownPanel(window);
    ASSERT_NE(panel, nullptr);
    Ui::LiveWindow& ui = *panel->form();
    panel->NewPlayName(QString::fromStdString(wav));
    // Without an accepted file the label comparisons below would say nothing about keeping a file
    // name.
    ASSERT_FALSE(liveLib->playFilePath.isEmpty());
    const QString fileLabel = ui.PlayFile->text();
    ASSERT_TRUE(fileLabel.contains("Jingle")) << fileLabel.toStdString();
    // 83 000 ms is 1 minute 23 seconds. A value other than zero is needed, or a label reset by the
    // language change could look the same as one that was kept.
    liveLib->connectionTimeMs = 83 * 1000;
    panel->redrawConnectionTime();
    // Read after the redraw, so the snapshot holds the 83 seconds. Comparing snapshots leaves the
    // test independent of how the time and the counter are formatted.
    const QString callTime = ui.connectTime->text(), counter = ui.playcounter->text();
    // The connected state is set by hand, with no real call, and has to be in place before the
    // language changes so that the panel is retranslated as during a call.
    panel->activity = ActivityConnected;
    window.setLanguage(QLocale::German);
    settle();
    EXPECT_EQ(ui.PlayFile->text(), fileLabel);
    EXPECT_EQ(ui.connectTime->text(), callTime);
    EXPECT_EQ(ui.playcounter->text(), counter);
    // Shows that the change did reach the panel; the three comparisons above would also pass if
    // nothing had been retranslated.
    EXPECT_EQ(ui.PlayButton->toolTip(), "Abspielen");
    QDir().mkpath(zt::paths::kScreenshotDir);
    window.grab().save(QString(zt::paths::kScreenshotDir) + "/live_panel_call_de.png");
    window.setLanguage(QLocale::English);
    settle();
    EXPECT_EQ(ui.PlayFile->text(), fileLabel);
    EXPECT_EQ(ui.connectTime->text(), callTime);
    // Undoes the simulated call while the window still exists. The connection time sits in the
    // global liveLib, not in the panel, so it would otherwise stay at 83 000 for later readers.
    panel->activity = 0;
    liveLib->connectionTimeMs = 0;
}

TEST_F(I18nWiringTest, ThePlayerFollowsTheLanguage) {
    MainWindow window;
    settle();
    window.ShowPlayer();
    QWidget* player = window.playerWindow();
    ASSERT_NE(player, nullptr);
    auto* table = child<QTableWidget>(player, "ContainerTable");
    auto* level = child<QSlider>(player, "PlayLevel");
    // child() only records a miss, and both pointers are used directly below.
    ASSERT_TRUE(table && level);
    // The menu is recognised by its shape, exactly four actions with the first checkable, and is
    // searched again on each call. A fifth play mode would make this return the fallback text,
    // which matches no row and so fails the check. The index counts from 0: "play mode 4" reads
    // action 3.
    auto playMode = [player](int i) {
        for (QMenu* m : player->findChildren<QMenu*>())
            if (m->actions().size() == 4 && m->actions()[0]->isCheckable()) return m->actions()[i]->text();
        return QString("no play-mode menu");
    };
    // Padded to three characters as in the tip: a level of 0 gives "  0", -12 gives "-12". Taking
    // the slider's present value keeps the rows free of a fixed default level.
    const QString dB = QString("%1").arg(double(level->value()), 3, 'f', 0);
    const std::vector<Text> texts = {
        {"title", [&] { return player->windowTitle(); }, "Sound File Player", "Sounddatei-Player"},
        {"containers header", [&] { return table->horizontalHeaderItem(0)->text(); }, "Containers",
         "Container"},
        {"sort button", [&] { return child<QToolButton>(player, "toolSort")->text(); }, "Sort List",
         "Liste sortieren"},
        {"play mode 1", [&] { return playMode(0); }, "Double click", "Doppelklick"},
        {"play mode 4", [&] { return playMode(3); }, "Loop - Stop", "Schleife - Stopp"},
        {"level tip keeps the level", [&] { return level->toolTip(); }, "Play level\n" + dB + " dB",
         "Wiedergabepegel\n" + dB + " dB"},
    };
    expectBothWays(window, texts, player, "player");
    window.HidePlayer();
}

TEST_F(I18nWiringTest, TheEditorFollowsTheLanguage) {
    MainWindow window;
    settle();
    window.ShowEditor();
    QWidget* editor = window.editorWindow();
    ASSERT_NE(editor, nullptr);
    settle();
    // Returns a reader for the button of that name. The name is captured as a bare pointer, which
    // stays valid because the callers pass string literals.
    auto text = [editor](const char* name) {
        return [editor, name] { return child<QToolButton>(editor, name)->text(); };
    };
    // The tip pads the level to three characters ("  0 dB") while the label does not ("0 dB"), so
    // the two rows differ on purpose.
    const std::vector<Text> texts = {
        {"file menu", text("toolFile"), "File", "Datei"},
        {"edit menu", text("toolEdit"), "Edit", "Bearbeiten"},
        {"publish menu", text("toolPublish"), "Publish",
         U("Ver\xc3\xb6"
           "ffentlichen")},
        {"done", text("DoneEdit"), "Done", "Fertig"},
        {"level tip", [editor] { return child<QSlider>(editor, "sliderAdjustLevel")->toolTip(); },
         "Adjust level\n  0 dB", "Pegel anpassen\n  0 dB"},
        {"level label", [editor] { return child<QLabel>(editor, "labelAdjustLevel")->text(); }, "Level\n0 dB",
         "Pegel\n0 dB"},
    };
    expectBothWays(window, texts, editor, "editor");
    window.HideEditor();
}

// The station editor stays made once opened; hidden at the change, it opens in German.
TEST_F(I18nWiringTest, TheStationEditorFollowsTheLanguage) {
    MainWindow window;
    settle();
    window.AddStation();
    settle();
    QWidget* editor = window.findChild<QWidget*>("addstation");
    ASSERT_NE(editor, nullptr);
    // Hidden before the switch, so expectBothWays does not fit here: the German texts are read
    // only after a reopening. The pointer found above is used throughout, which relies on hiding
    // not destroying the window.
    window.HideAddStation();
    const std::vector<Text> texts = {
        {"title", [editor] { return editor->windowTitle(); }, "Add a station",
         U("Station hinzuf\xc3\xbcgen")},
        {"protocol", [editor] { return child<QLabel>(editor, "label_protocol")->text(); }, "protocol",
         "Protokoll"},
        {"cancel", [editor] { return child<QAbstractButton>(editor, "Cancel")->text(); }, "Cancel",
         "Abbrechen"},
    };
    for (const Text& t : texts) EXPECT_EQ(t.read(), t.english) << t.what;
    window.setLanguage(QLocale::German);
    settle();
    window.AddStation();
    settle();
    for (const Text& t : texts) EXPECT_EQ(t.read(), t.german) << t.what << " in German";
    QDir().mkpath(zt::paths::kScreenshotDir);
    editor->grab().save(QString(zt::paths::kScreenshotDir) + "/station_editor_de.png");
    window.HideAddStation();
    window.setLanguage(QLocale::English);
    settle();
    // Read with the window still hidden, so unlike the German texts these must be back in English
    // without another opening.
    for (const Text& t : texts) EXPECT_EQ(t.read(), t.english) << t.what << " back in English";
}

// The key-commands dialog is made at start and kept: its buttons and command names change
// with the language, and the table shows them at the next opening.
TEST_F(I18nWiringTest, TheKeyCommandsDialogFollowsTheLanguage) {
    MainWindow window;
    settle();
    KeyCommands* keys = window.keyCommandsDialog();
    ASSERT_NE(keys, nullptr);
    QTableWidget* table = keys->table();
    ASSERT_NE(table, nullptr);
    // The accessor and the object name must lead to the same widget, as the checks below go
    // through the accessor's table.
    ASSERT_EQ(table, child<QTableWidget>(keys, "matrix"));
    ASSERT_GT(table->rowCount(), 0);
    // Takes the first entry of the first combo box in columns 1 to 3 of row 0, which is why a row
    // is required above. If there is none, the fallback text fails the comparison with "Keine".
    auto firstCommand = [table] {
        for (int c = 1; c < 4; ++c)
            if (auto* box = qobject_cast<QComboBox*>(table->cellWidget(0, c))) return box->itemText(0);
        return QString("no command box");
    };
    // These rows are checked while the dialog is hidden, so they hold only texts that change at
    // once; header and command boxes are checked separately after show().
    const std::vector<Text> texts = {
        {"add", [keys] { return child<QPushButton>(keys, "Add")->text(); }, "Add", U("Hinzuf\xc3\xbcgen")},
        {"save", [keys] { return child<QPushButton>(keys, "Ok")->text(); }, "Save", "Speichern"},
        {"name of command 0", [keys] { return keys->commandName(0); }, "None", "Keine"},
    };
    for (const Text& t : texts) EXPECT_EQ(t.read(), t.english) << t.what;
    window.setLanguage(QLocale::German);
    settle();
    for (const Text& t : texts) EXPECT_EQ(t.read(), t.german) << t.what << " in German";
    keys->show();
    settle();
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Taste");
    EXPECT_EQ(firstCommand(), "Keine");
    QDir().mkpath(zt::paths::kScreenshotDir);
    keys->grab().save(QString(zt::paths::kScreenshotDir) + "/key_commands_de.png");
    // Hidden again before the return to English, so the last loop also tests a closed dialog and
    // leaves the table's cells out.
    keys->hide();
    window.setLanguage(QLocale::English);
    settle();
    for (const Text& t : texts) EXPECT_EQ(t.read(), t.english) << t.what << " back in English";
}

}   // namespace
