// Key commands: the default map, matching, the filter on loading, key capture in the
// dialog, Add/Delete/Default/Reset/Cancel/Save and the settings array they write.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "build_paths.h"
#include "dialogs/keycommands.h"
#include "globals.h"
#include "tempdir.h"

namespace {

// Each test gets its own ini file in a temporary folder, reached through the global appSettings
// that KeyCommands reads and writes. SetUp must therefore run before a dialog is built, since the
// dialog loads its bindings on construction. The tests drive the dialog by calling its slots
// directly and then compare bindings(), the table's cells or the stored settings. To check what a
// later start would see, a test calls reopen() and builds a second KeyCommands.
class KeyCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        appSettings = new QSettings(QString::fromStdString(dir.File("settings.ini")), QSettings::IniFormat);
    }
    void TearDown() override {
        delete appSettings;
        appSettings = nullptr;
    }
    // A fresh store as the next start would read it.
    void reopen() {
        // Pending values go to the file before the object is deleted, so the new one starts from
        // what was stored.
        appSettings->sync();
        delete appSettings;
        appSettings = new QSettings(QString::fromStdString(dir.File("settings.ini")), QSettings::IniFormat);
    }
    // Asks the map directly, without making the dialog the active window, so the key is matched
    // and not captured. The answer holds three command codes in the order player, editor, live.
    static QList<int> lookUp(KeyCommands& keys, int key, Qt::KeyboardModifiers mods) {
        QKeyEvent event(QEvent::ShortcutOverride, key, mods);
        return keys.commandsForKey(&event);
    }
    // A key pressed while the dialog is the active window.
    static QList<int> press(KeyCommands& keys, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QApplication::setActiveWindow(&keys);
        QKeyEvent event(QEvent::ShortcutOverride, key, mods);
        // A new key event starts out accepted. Clearing the flag first makes the check below prove
        // that commandsForKey took the key itself.
        event.ignore();
        const QList<int> answer = keys.commandsForKey(&event);
        EXPECT_TRUE(event.isAccepted());
        return answer;
    }
    static QString keyText(KeyCommands& keys, int row) {
        auto* label = qobject_cast<QLabel*>(keys.table()->cellWidget(row, 0));
        return label ? label->text() : QString("<none>");
    }
    zt::TempDir dir;
};

TEST_F(KeyCommandsTest, DefaultMapAndMatching) {
    KeyCommands keys;
    ASSERT_EQ(keys.bindings().size(), 13u);
    EXPECT_EQ(keys.bindings(), keycmd::DefaultMap());
    EXPECT_EQ(keys.table()->rowCount(), 13);
    // Modifiers must match exactly: Space alone gives the live command 5, while Shift+Space gives
    // nothing. Keypad Enter and Return are different keys, and Period matches only with the keypad
    // modifier. No match is three zeros, not an empty list.
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QList<int> want;
    } cases[] = {
        {Qt::Key_Space, Qt::NoModifier, {0, 0, 5}},      {Qt::Key_Space, Qt::ShiftModifier, {0, 0, 0}},
        {Qt::Key_Enter, Qt::KeypadModifier, {2, 2, 3}},  {Qt::Key_Return, Qt::NoModifier, {0, 0, 0}},
        {Qt::Key_Period, Qt::KeypadModifier, {4, 4, 4}}, {Qt::Key_Period, Qt::NoModifier, {0, 0, 0}},
        {Qt::Key_Up, Qt::NoModifier, {12, 0, 8}},        {Qt::Key_MediaNext, Qt::NoModifier, {15, 0, 0}},
        {Qt::Key_Q, Qt::NoModifier, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(lookUp(keys, c.key, c.mods), c.want);
    }
    // Default after edits gives the same thirteen rows again.
    keys.on_Add_pressed();
    keys.on_Default_pressed();
    EXPECT_EQ(keys.bindings(), keycmd::DefaultMap());
}

TEST_F(KeyCommandsTest, KeyNames) {
    // Shift and Meta leave no trace in the name, so Shift+Meta+R reads "R", while Ctrl and Alt are
    // spelled out. A Latin-1 letter is shown as its capital (0xE9 becomes 0xC9), and key 0, an
    // unassigned row, gives empty text.
    struct Case {
        int key, mods;
        QString want;
    } cases[] = {
        {Qt::Key_Space, 0, "Space-bar"},
        {Qt::Key_Enter, Qt::KeypadModifier, "Keypad Enter"},
        {Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, "Ctrl+Alt+C"},
        {Qt::Key_R, Qt::ShiftModifier | Qt::MetaModifier, "R"},
        {Qt::Key_MediaPrevious, 0, "Media previous"},
        {0xE9, 0, QString(QChar(0xC9))},
        {0, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(keycmd::KeyName(c.key, c.mods), c.want) << c.key;
    EXPECT_FALSE(keycmd::KeyName(Qt::Key_F5, 0).isEmpty()) << "function keys show some text";
}

TEST_F(KeyCommandsTest, LoadingDropsBindingsWithoutAnOfferedCommand) {
    // One offered command in any column keeps the whole row: G stays for its live 5 although its
    // player value 16 alone gets B dropped. The columns are judged separately, so 1 is refused for
    // the player (E) but accepted for the editor (F).
    struct Stored {
        int key, modifiers, player, editor, live;
        bool kept;
    } stored[] = {
        {Qt::Key_A, 0, 0, 0, 0, false},
        {Qt::Key_B, 0, 16, 0, 0, false},   // "Recordings list" is in no column
        {Qt::Key_C, 0, 0, 17, 0, false},   // "Ignore" is in no column
        {Qt::Key_D, 0, 0, 0, 16, false},
        {Qt::Key_E, 0, 1, 0, 0, false},   // Play is not offered to the player
        {Qt::Key_F, 0, 0, 1, 0, true},
        {Qt::Key_G, 0, 16, 0, 5, true},
        {Qt::Key_H, Qt::ControlModifier, 0, 0, 7, true},
    };
    // This count is a key of its own, apart from the size that endArray() writes inside the List
    // group.
    appSettings->setValue("KeyboardCommands/Size", 8);
    appSettings->beginWriteArray("KeyboardCommands/List");
    int i = 0;
    for (const Stored& s : stored) {
        appSettings->setArrayIndex(i++);
        appSettings->setValue("key", s.key);
        appSettings->setValue("modifiers", s.modifiers);
        appSettings->setValue("player", s.player);
        appSettings->setValue("editor", s.editor);
        appSettings->setValue("live", s.live);
    }
    appSettings->endArray();
    reopen();
    KeyCommands keys;
    std::vector<int> keptKeys;
    for (const KeyBinding& b : keys.bindings()) keptKeys.push_back(b.key);
    EXPECT_EQ(keptKeys, (std::vector<int>{Qt::Key_F, Qt::Key_G, Qt::Key_H}));
    EXPECT_EQ(lookUp(keys, Qt::Key_H, Qt::ControlModifier), (QList<int>{0, 0, 7}));
    EXPECT_EQ(lookUp(keys, Qt::Key_A, Qt::NoModifier), (QList<int>{0, 0, 0}));
}

TEST_F(KeyCommandsTest, AddThenSaveWritesTheSizeButNoEmptyEntry) {
    {
        // The inner scope destroys the dialog before reopen() replaces the settings object.
        KeyCommands keys;
        keys.show();
        keys.on_Add_pressed();
        EXPECT_EQ(keys.table()->rowCount(), 14);
        EXPECT_EQ(keys.table()->currentRow(), 13);
        EXPECT_EQ(keys.table()->currentColumn(), 0);
        keys.on_Ok_pressed();
        EXPECT_EQ(keys.bindings().size(), 13u);
        keys.hide();
        keys.show();
        EXPECT_EQ(keys.table()->rowCount(), 13) << "the empty row is gone when shown again";
    }
    reopen();
    // Size counts the table's rows including the empty one, 13 + 1 = 14, while the array holds
    // only the 13 rows with a key. Loading must cope with the two numbers differing, as the last
    // check shows.
    EXPECT_EQ(appSettings->value("KeyboardCommands/Size").toInt(), 14);
    const int n = appSettings->beginReadArray("KeyboardCommands/List");
    EXPECT_EQ(n, 13);
    for (int i = 0; i < n; ++i) {
        appSettings->setArrayIndex(i);
        EXPECT_NE(appSettings->value("key").toInt(), 0) << i;
    }
    appSettings->endArray();
    KeyCommands again;
    EXPECT_EQ(again.bindings(), keycmd::DefaultMap());
}

TEST_F(KeyCommandsTest, CaptureInTheKeyColumn) {
    KeyCommands keys;
    keys.show();
    keys.on_Add_pressed();
    const int row = 13;
    // Keys that never bind on their own, each ignored.
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_Shift), int(Qt::Key_Control), int(Qt::Key_Alt)}) {
        // An empty list means the dialog swallowed the key for capture; press() also checks that
        // the event was accepted.
        EXPECT_TRUE(press(keys, key).isEmpty());
        EXPECT_EQ(keys.bindings()[row].key, 0) << key;
        EXPECT_TRUE(keys.isVisible()) << "no key closes the dialog";
    }
    // A combination another row has selects that row and changes nothing.
    EXPECT_TRUE(press(keys, Qt::Key_C).isEmpty());
    // The selection has now left the added row, so the test must go back to it before the next
    // capture.
    EXPECT_EQ(keys.table()->currentRow(), 5);
    EXPECT_EQ(keys.bindings()[row].key, 0);
    EXPECT_EQ(keys.bindings()[5], (KeyBinding{Qt::Key_C, 0, 0, 0, 6}));
    // A new one is stored in the current row and shown.
    keys.table()->setCurrentCell(row, 0);
    EXPECT_TRUE(press(keys, Qt::Key_M, Qt::ControlModifier).isEmpty());
    EXPECT_EQ(keys.bindings()[row].key, int(Qt::Key_M));
    EXPECT_EQ(keys.bindings()[row].modifiers, int(Qt::ControlModifier));
    EXPECT_EQ(keyText(keys, row), "Ctrl+M");
    // Outside the key column nothing is captured.
    keys.table()->setCurrentCell(row, 2);
    // The key is still accepted here, but the row keeps Ctrl+M.
    press(keys, Qt::Key_N);
    EXPECT_EQ(keys.bindings()[row].key, int(Qt::Key_M));
    // The active window is application-wide state, so it is cleared for whatever runs next.
    QApplication::setActiveWindow(nullptr);
}

TEST_F(KeyCommandsTest, CancelResetAndHideDropTheEdits) {
    KeyCommands keys;
    struct Way {
        const char* name;
        std::function<void(KeyCommands&)> leave;
    } ways[] = {
        {"Cancel", [](KeyCommands& k) { k.on_Cancel_pressed(); }},
        {"hide", [](KeyCommands& k) { k.hide(); }},
        {"Reset", [](KeyCommands& k) { k.on_Reset_pressed(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        keys.show();
        keys.table()->selectRow(0);
        // Deleting one row and adding an empty one leaves 13 - 1 + 1 = 13 rows, so only comparing
        // the contents reveals the edit.
        keys.on_Delete_pressed();
        keys.on_Add_pressed();
        EXPECT_NE(keys.bindings(), keycmd::DefaultMap());
        way.leave(keys);
        EXPECT_EQ(keys.bindings(), keycmd::DefaultMap());
        // Reset is not a way of closing, so each round ends hidden and the next show() starts from
        // the same state.
        keys.hide();
    }
    EXPECT_FALSE(appSettings->contains("KeyboardCommands/Size")) << "nothing stored without Save";
    // The window geometry is stored even though no edit was saved.
    EXPECT_TRUE(appSettings->contains("Geometry/KeyboardEditor"));
}

TEST_F(KeyCommandsTest, SaveReadsTheChoiceBoxes) {
    KeyCommands keys;
    keys.show();
    // Row 3 is X: live Play/Stop. Choose the player's "Next" (index 6) and live "Record" (index 5).
    qobject_cast<QComboBox*>(keys.table()->cellWidget(3, 1))->setCurrentIndex(6);
    // The boxes work by list position, the map by command code: player index 6 is stored as 15 and
    // live index 5 as 7. Saving is what carries the choice into the map.
    qobject_cast<QComboBox*>(keys.table()->cellWidget(3, 3))->setCurrentIndex(5);
    keys.on_Ok_pressed();
    // The running dialog answers with the new commands at once, before anything is reloaded.
    EXPECT_EQ(lookUp(keys, Qt::Key_X, Qt::NoModifier), (QList<int>{15, 0, 7}));
    reopen();
    KeyCommands again;
    EXPECT_EQ(lookUp(again, Qt::Key_X, Qt::NoModifier), (QList<int>{15, 0, 7}));
}

TEST_F(KeyCommandsTest, Screenshot) {
    KeyCommands keys;
    keys.show();
    // Gives the event loop time to lay out and paint the window before it is grabbed.
    QTest::qWait(50);
    const QImage shot = keys.grab().toImage();
    // 545 x 492, wider where the command names need it.
    EXPECT_EQ(shot.height(), 492 * keys.devicePixelRatio());
    // The grabbed image is in device pixels, so the sizes scale with the ratio: at 2 the height is
    // 984 and the width at least 1090.
    EXPECT_GE(shot.width(), 545 * keys.devicePixelRatio());
    EXPECT_EQ(qobject_cast<QPushButton*>(keys.findChild<QPushButton*>("Ok"))->text(), "Save");
    // Saving an image does not create folders, so the path must exist first.
    QDir().mkpath(QString(zt::paths::kScreenshotDir));
    EXPECT_TRUE(shot.save(QString(zt::paths::kScreenshotDir) + "/keycommands.png"));
}

}   // namespace
