// The editor's transport and marks: play, stop and its cursor toggle, fast
// steps, the stop snap, SetStart/SetEnd, kicks, labels, keys, and the selection
// stored into the WAV's chunks or the playlist at once.
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "file_faults.h"
#include "livelib.h"
#include "playlist_file.h"
#include "process.h"

namespace {

// At 8000 Hz a point of 160 samples lasts 20 ms. This is why the tests multiply points by 160 to
// get samples and by 20 to get milliseconds.
constexpr int kRate = 8000;   // 160 samples per point

class Transport : public ::testing::Test {
protected:
    // Every test starts from a loaded 30 s mono file: 30 x 8000 = 240000 samples, and 240000 / 160
    // = 1500 points. The assert stops a test early if that scale does not hold, since the expected
    // numbers below depend on it.
    void SetUp() override {
        edt::WritePattern(src, 30 * kRate, 1, kRate);   // 1500 points
        e.Load(src);
        ASSERT_EQ(e.view->total, 1500);
    }
    // The division drops any part of a point, so a time that is not a multiple of 20 ms reads back
    // lower from CursorMs: 1990 becomes point 99, which is 1980 ms.
    void Cursor(int ms) { e.view->cursor = ms / 20; }
    int CursorMs() const { return e.view->cursor * 20; }
    QList<qint64> Plays() {
        QList<qint64> out;
        for (const auto& a : plays) out << a[0].toLongLong();
        return out;
    }
    // Three widgets stand for the controls that play-back disables. The result is true only when
    // all three are disabled, so EXPECT_FALSE(Locked()) already holds when one of them is enabled.
    bool Locked() const {
        return !e.controlButtons->isEnabled() && !e.kickBack->isEnabled() && !e.next->isEnabled();
    }

    // The order of these members matters: src and the editor take their paths from dir, and the
    // spies need e.core. Destruction runs the other way, so the spies go before the editor and the
    // editor before its folder.
    zt::TempDir dir;
    std::string src = dir.File("take.wav");
    edt::Editor e{dir.File("work")};
    QSignalSpy plays{e.core.get(), &EditorCore::EditPlay};
    QSignalSpy stops{e.core.get(), &EditorCore::EditStop};
};

// Hundredths are cut, not rounded: 59999 ms stays 59s.99. The largest unit has no leading zero and
// the smaller ones have two digits. For 754321 ms, 754 s is 12 x 60 + 34, and 321 ms gives .32.
TEST(EditTime, Format) {
    const std::pair<qint64, const char*> cases[] = {{0, "0s.00"},
                                                    {1990, "1s.99"},
                                                    {59999, "59s.99"},
                                                    {60000, "1m:00s.00"},
                                                    {754321, "12m:34s.32"},
                                                    {3600000, "1h:00m:00s.00"},
                                                    {45296780, "12h:34m:56s.78"}};
    for (auto [ms, text] : cases) EXPECT_EQ(EditTimeText(ms).toStdString(), text) << ms;
}

TEST_F(Transport, PlayFromTheCursorAndNotAtTheEnd) {
    // 30000 ms is point 1500, equal to the view's total, so there is nothing left to play and no
    // signal may go out.
    Cursor(30000);
    e.core->on_Play_pressed();
    EXPECT_TRUE(plays.isEmpty());
    EXPECT_FALSE(e.core->playing);
    Cursor(4000);
    e.core->on_Play_pressed();
    EXPECT_EQ(Plays(), QList<qint64>({4000}));
    EXPECT_TRUE(e.core->playing);
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(e.play->isChecked());
    EXPECT_EQ(e.core->playStartMs, 4000);
}

// A step is 2000 ms. Rewind from 2000 plays from 0 but leaves the cursor at 2000, while fast
// forward moves the cursor along to 12000. From 28020 the target would be 30020, past the 30000
// end, so the cursor goes to the end and nothing plays.
TEST_F(Transport, RewindAndFastForwardSteps) {
    struct Case {
        const char* name;
        int cursorMs;
        bool ffwd;
        QList<qint64> plays;
        int cursorAfterMs;
        bool playing;
    } const cases[] = {
        {"rewind at 1.98 s does nothing", 1980, false, {}, 1980, false},
        {"rewind at 2.00 s plays from 0", 2000, false, {0}, 2000, true},
        {"fast forward plays 2 s later", 10000, true, {12000}, 12000, true},
        {"fast forward within 2 s of the end goes to the end", 28020, true, {}, 30000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may still be playing. Stop on a stopped editor can move the cursor, so
        // the cursor is set after it, and the plays are cleared so that only this case's are
        // counted.
        e.core->on_Stop_pressed();
        plays.clear();
        Cursor(c.cursorMs);
        if (c.ffwd) e.core->on_FFwd_clicked();
        else e.core->on_Rew_clicked();
        EXPECT_EQ(Plays(), c.plays);
        EXPECT_EQ(CursorMs(), c.cursorAfterMs);
        EXPECT_EQ(e.core->playing, c.playing);
        EXPECT_EQ(e.core->fastTimer.isActive(), c.playing);
        if (c.playing) {
            EXPECT_EQ(e.core->fastTimer.interval(), 500);
            EXPECT_EQ(e.core->fastDirection, c.ffwd ? 1 : -1);
        }
    }
}

// Each tick restarts the play-back 2 s after where it now plays; at the end it stops.
TEST_F(Transport, FastForwardTicksUntilTheEnd) {
    Cursor(20000);
    e.core->on_FFwd_clicked();
    // The tick is called by hand, so the test does not wait for the 500 ms timer. The start at
    // 20000 plays 22000, then each reported position plus 2000 gives the next: 23000 leads to
    // 25000, 26000 to 28000.
    for (int at : {23000, 26000, 27960}) {
        e.core->newPlayingSample(at);   // the play position moves the cursor
        e.core->myfasttimer();
    }
    // 27.96 + 2 s is the last point before the end: still played.
    EXPECT_EQ(Plays(), QList<qint64>({22000, 25000, 28000, 29960}));
    EXPECT_TRUE(e.core->playing);
    e.core->newPlayingSample(28100);
    e.core->myfasttimer();   // 28.1 + 2 s is past the end
    EXPECT_EQ(plays.size(), 4);
    EXPECT_FALSE(e.core->playing);
    EXPECT_FALSE(e.core->fastTimer.isActive());
    // One stop in total also shows that the restarts between the ticks did not emit EditStop.
    EXPECT_EQ(stops.size(), 1);
    EXPECT_FALSE(Locked());
    // Rewind ticks down to 0 and stops below 2 s.
    Cursor(5000);
    plays.clear();
    // From 5000 the first rewind plays 3000. At 3500 the tick plays 1500, and at 1500 less than 2
    // s is left, so the tick stops instead of playing from a negative time.
    e.core->on_Rew_clicked();
    e.core->newPlayingSample(3500);
    e.core->myfasttimer();
    e.core->newPlayingSample(1500);
    e.core->myfasttimer();
    EXPECT_EQ(Plays(), QList<qint64>({3000, 1500}));
    EXPECT_FALSE(e.core->playing);
}

// Stop while stopped swaps the cursor and where the last play-back began.
TEST_F(Transport, StopTogglesBetweenPlayStartAndStopPoint) {
    Cursor(10000);
    e.core->on_Play_pressed();
    e.core->newPlayingSample(25000);
    EXPECT_EQ(CursorMs(), 25000);
    e.core->on_Stop_pressed();
    EXPECT_FALSE(e.core->playing);
    EXPECT_EQ(CursorMs(), 25000);
    e.core->on_Stop_pressed();
    EXPECT_EQ(CursorMs(), 10000);
    EXPECT_EQ(e.cursorTime->text(), "10s.00");
    e.core->on_Stop_pressed();
    EXPECT_EQ(CursorMs(), 25000);
    e.core->on_Stop_pressed();
    EXPECT_EQ(CursorMs(), 10000);
    // All four presses emit EditStop, also the three made while the editor was already stopped.
    EXPECT_EQ(stops.size(), 4);
}

// A play-back that ends within 0.2 s of the selection end leaves the cursor on it.
TEST_F(Transport, StopSnapsToTheSelectionEnd) {
    // The snap works from both sides: 19900 and 20100 are 100 ms off the end at 20000 and land on
    // it, while 19700 and 20300 are 300 ms off and stay where they are.
    struct Case {
        int stoppedMs, cursorMs;
    } const cases[] = {{19900, 20000}, {19700, 19700}, {20100, 20000}, {20300, 20300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stoppedMs);
        e.Select(5 * kRate, 20 * kRate);
        Cursor(5000);
        e.core->on_Play_pressed();
        e.core->newPlayingSample(c.stoppedMs);
        // This is the path for a play-back that ends by itself, not by the Stop button. It must
        // clear the playing state and unlock the controls too.
        e.core->EditStopped();
        EXPECT_EQ(CursorMs(), c.cursorMs);
        EXPECT_FALSE(e.core->playing);
        EXPECT_FALSE(Locked());
    }
}

TEST_F(Transport, LabelsFollowPlayBackEveryTwoHundredMs) {
    Cursor(0);
    e.core->on_Play_pressed();
    // The label changes only when more than 200 ms have passed since the time it last showed.
    // After the update at 201, a position of 401 is exactly 200 ms later and changes nothing; 402
    // is 201 ms later and does.
    struct Step {
        int ms;
        const char* label;
    } const steps[] = {{150, "0s.00"}, {201, "0s.20"}, {250, "0s.20"}, {401, "0s.20"}, {402, "0s.40"}};
    e.cursorTime->setText("0s.00");
    for (const Step& s : steps) {
        e.core->newPlayingSample(s.ms);
        EXPECT_EQ(e.cursorTime->text().toStdString(), s.label) << s.ms;
    }
    e.core->on_Stop_pressed();
    e.core->newPlayingSample(5000);   // ignored while stopped
    // 402 ms falls in point 20, which reads back as 400. The later report of 5000 would have given
    // 5000.
    EXPECT_EQ(CursorMs(), 400);
}

// The 0.5 s zones are 25 points wide: 1480 is 20 points before the end and 20 is 20 points after
// the start, so both select everything. Elsewhere a mark that would cross the other one pushes
// that one to its end of the file, so the selection never turns around.
TEST_F(Transport, SetStartAndSetEndRules) {
    struct Case {
        const char* name;
        bool start;
        int cursorPoint;
        int selStart, selEnd;   // before, points
        int wantStart, wantEnd;
    } const cases[] = {
        {"start in the last 0.5 s selects all", true, 1480, 100, 200, 0, 1500},
        {"start after the end stretches to the end", true, 800, 100, 200, 800, 1500},
        {"start before the end", true, 150, 100, 200, 150, 200},
        {"end in the first 0.5 s selects all", false, 20, 100, 200, 0, 1500},
        {"end before the start moves the start to 0", false, 50, 100, 200, 0, 50},
        {"end after the start", false, 700, 100, 200, 100, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e.Select(c.selStart * 160, c.selEnd * 160);
        // The spy is made after Select, so it counts just the signal from the button press.
        QSignalSpy length(e.view, &Envelope::NewLength);
        e.view->cursor = c.cursorPoint;
        if (c.start) e.core->on_SetStart_clicked();
        else e.core->on_SetEnd_clicked();
        EXPECT_EQ(e.view->selStart, c.wantStart);
        EXPECT_EQ(e.view->selEnd, c.wantEnd);
        const ItemPart p = e.item().parts[0];
        EXPECT_EQ(p.start, c.wantStart * 160);
        EXPECT_EQ(p.end, c.wantEnd == 1500 ? e.item().totalSamples : c.wantEnd * 160);
        ASSERT_EQ(length.size(), 1);
        // The length is sent in milliseconds: a selection of 150 to 200 is 50 points, so 1000.
        EXPECT_EQ(length[0][0].toLongLong(), (c.wantEnd - c.wantStart) * 20);
    }
}

TEST_F(Transport, KickButtonsGreenOnAMark) {
    e.Select(100 * 160, 200 * 160);
    const QString green = "border-image: url(:/pushbuttongreen)";
    // The neighbours 99 and 201 check that the match is exact, and 150 that lying inside the
    // selection is not enough.
    for (int cursor : {99, 100, 150, 200, 201}) {
        e.view->cursor = cursor;
        e.core->CheckKickColor();
        const bool onMark = cursor == 100 || cursor == 200;
        EXPECT_EQ(e.kickBack->styleSheet().contains(green), onMark) << cursor;
        EXPECT_EQ(e.kickFwd->styleSheet().contains(green), onMark) << cursor;
    }
    EXPECT_EQ(e.kickFwd->styleSheet(), "image: url(:/EditKickFwd);");
    // A kick on the start mark moves the mark and keeps the button green.
    e.view->cursor = 100;
    // The last cursor of the loop, 201, left the buttons plain, so the green seen after this click
    // was set by the click itself.
    e.core->on_KickFwd_clicked();
    EXPECT_EQ(e.view->selStart, 101);
    EXPECT_TRUE(e.kickFwd->styleSheet().contains(green));
}

TEST_F(Transport, KeyCommands) {
    QLineEdit edit;
    // With a text field as the second argument each of these commands is refused with -1, so
    // typing does not start or stop play-back.
    for (int command : {1, 2, 3, 4, 9}) EXPECT_EQ(e.core->KeyCommand(command, &edit), -1);
    EXPECT_TRUE(plays.isEmpty());
    Cursor(1000);
    EXPECT_EQ(e.core->KeyCommand(3, nullptr), 0);
    EXPECT_EQ(e.core->KeyCommand(1, nullptr), 1);
    EXPECT_TRUE(e.core->playing);
    // Command 2 toggles: here it stops what command 1 started, and the next call plays again. That
    // makes two plays in all, and command 4 ends the second.
    EXPECT_EQ(e.core->KeyCommand(2, nullptr), 1);
    EXPECT_FALSE(e.core->playing);
    EXPECT_EQ(e.core->KeyCommand(2, nullptr), 1);
    EXPECT_TRUE(e.core->playing);
    EXPECT_EQ(e.core->KeyCommand(4, nullptr), 1);
    EXPECT_FALSE(e.core->playing);
    EXPECT_EQ(plays.size(), 2);
}

TEST_F(Transport, ZoomAndScrollBar) {
    e.view->cursor = 750;
    e.core->on_ZoomIn_pressed();
    // Zooming in halves the window from 1500 to 750 points. The scroll bar's maximum is the
    // largest offset that still fills the window, 1500 - 750 = 750.
    EXPECT_EQ(e.view->windowPoints, 750);
    EXPECT_EQ(e.envslider->pageStep(), 750);
    EXPECT_EQ(e.envslider->maximum(), 750);
    EXPECT_EQ(e.envslider->value(), e.view->windowOffset);
    e.envslider->setValue(100);
    EXPECT_EQ(e.view->windowOffset, 100);
    EXPECT_TRUE(e.view->repaintTimer.isActive());
    // The bar's single step back zooms out instead of scrolling. With all 1500 points in view
    // there is nothing to scroll, yet the maximum is 1, not 0.
    e.core->on_envslider_actionTriggered(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(e.view->windowPoints, 1500);
    EXPECT_EQ(e.envslider->maximum(), 1);
}

// A drag stores the selection in the WAV's "cue " and "plst" chunks at once and
// asks the live side to read the file again.
TEST_F(Transport, SelectionStoredInTheWav) {
    ASSERT_TRUE(zt::PeerProcess::ProgramAvailable("sndfile-info"));
    QSignalSpy reload(e.core.get(), &EditorCore::NewPlayFile);
    e.reload = false;
    e.view->cursor = 300;
    e.core->on_SetStart_clicked();   // 300 .. end
    e.view->cursor = 900;
    e.core->on_SetEnd_clicked();   // 300 .. 900
    ASSERT_EQ(reload.size(), 2);
    // The signal carries an empty path because the file stays the same and only its content is to
    // be read again.
    EXPECT_EQ(reload[1][0].toString(), QString());
    const std::string info = edt::Shell("sndfile-info '" + src + "'");
    EXPECT_NE(info.find("cue "), std::string::npos) << info;
    EXPECT_NE(info.find("48000"), std::string::npos) << info;   // 300 x 160
    EXPECT_NE(info.find("144000"), std::string::npos) << info;   // 900 x 160
    // Our reader gets the region back from the file.
    const edt::Probed probed(src);
    ASSERT_GE(probed.item.partCount, 1);
    EXPECT_EQ(probed.item.parts[0].start, 48000);
    EXPECT_EQ(probed.item.parts[0].end, 144000);
    // Showing the file again shows the stored selection.
    e.Load(src);
    EXPECT_EQ(e.view->selStart, 300);
    EXPECT_EQ(e.view->selEnd, 900);
}

// A selection that cannot be stored (no room for the region chunks, or not even
// for the copy they are written into) leaves the file byte for byte and says so.
TEST_F(Transport, ASelectionThatCannotBeStoredKeepsTheFileAndIsReported) {
    const std::vector<uint8_t> before = edt::ReadBytes(src);
    struct Case {
        const char* name;
        // The first limit lets a full copy through but leaves 20 bytes for the chunks; the second
        // stops the copy itself halfway. Both failures must look the same to the user.
        rlim_t limit;
    } const cases[] = {{"no room for the chunks", before.size() + 20},
                       {"no room for a copy", before.size() / 2}};
    int start = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e.warnings.clear();
        // The cursor moves by one point for each case, 300 then 301, so that both presses ask for
        // a different start.
        e.view->cursor = start++;
        {
            // The limit applies to this block alone, so that the checks after it run without it.
            zt::FileSizeLimit full(c.limit);
            ASSERT_TRUE(full.ok());
            e.core->on_SetStart_clicked();
        }
        ASSERT_EQ(e.warnings.size(), 1);
        EXPECT_TRUE(e.warnings[0].startsWith("Edit failed|The selection could not be stored"))
            << e.warnings[0].toStdString();
        EXPECT_EQ(edt::ReadBytes(src), before);
        // The work folder must hold no files, so a half-written copy is not left behind.
        EXPECT_EQ(QDir(QString::fromStdString(dir.File("work"))).entryList(QDir::Files), QStringList());
    }
    // With room again the selection goes in.
    e.view->cursor = 400;
    e.core->on_SetStart_clicked();
    // The count is still the one from the last failing case, so the successful store added no
    // warning.
    EXPECT_TRUE(e.warnings.size() == 1);
    const edt::Probed probed(src);
    ASSERT_GE(probed.item.partCount, 1);
    EXPECT_EQ(probed.item.parts[0].start, 400 * 160);
}

TEST_F(Transport, SelectionStoredInThePlaylist) {
    const std::string second = dir.File("second.wav");
    edt::WritePattern(second, 10 * kRate, 1, kRate);
    const QString zpl = QString::fromStdString(dir.File("list.zpl"));
    {
        PlaylistItem items[2] = {};
        SetItemPath(items[0], QString::fromStdString(src));
        SetItemPath(items[1], QString::fromStdString(second));
        // The items hold plain pointers into this array, so it has to live until SaveAs has run.
        ItemPart parts[2] = {{0, 30 * kRate}, {0, 10 * kRate}};
        for (int i = 0; i < 2; ++i) {
            items[i].partCount = 1;
            items[i].parts = &parts[i];
            items[i].totalSamples = parts[i].end;
        }
        PlaylistFile f;
        f.SaveAs(zpl, items, 2);
    }
    e.reload = false;
    e.Load(zpl.toStdString(), 1);
    const auto wavBefore = edt::ReadBytes(second);
    ASSERT_EQ(e.core->currentItemPath(), QString::fromStdString(second));
    // Points count from the start of the second file, not of the list: 100 becomes sample 16000,
    // which is 2 s into it.
    e.view->cursor = 100;
    e.core->on_SetStart_clicked();
    e.view->cursor = 200;
    e.core->on_SetEnd_clicked();
    PlaylistFile back;
    ASSERT_EQ(back.Load(zpl, false), 2);
    EXPECT_EQ(back.items()[1].parts[0].start, 100 * 160);
    EXPECT_EQ(back.items()[1].parts[0].end, 200 * 160);
    // Storing the second item's selection must leave the first item's range as it was saved.
    EXPECT_EQ(back.items()[0].parts[0].end, 30 * kRate);
    EXPECT_EQ(edt::ReadBytes(second), wavBefore);   // the sound file is left alone
}

}   // namespace
