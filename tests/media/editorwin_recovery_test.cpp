// Start-up recovery after a killed editing run, with the real editor in a child
// process that is killed with SIGKILL.

#include <csignal>
#include <fstream>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "build_paths.h"
#include "editor_core.h"
#include "editorwin_fixture.h"
#include "process.h"
#include "recovery.h"

using ewt::Bytes;

TEST(EditorRecovery, AKilledRunsPlayFileGetsItsPreEditAudioBackOnce) {
    zt::TempDir dir;
    const std::string work = dir.File("work"), file = dir.File("take.wav");
    ewt::Sox(file, 1.0);
    const long frames = ewt::SoxFrames(file);
    zt::PeerProcess child;
    const std::string snapshot = dir.File("before-first-edit.wav");
    ASSERT_TRUE(child.Start({zt::paths::kEditorwinCrashChild, work, file, snapshot}, dir.path()));
    ASSERT_TRUE(child.WaitForLine("edited 3", std::chrono::seconds(60))) << child.Output();
    const std::string original = Bytes(snapshot);
    ASSERT_FALSE(original.empty());
    ::kill(child.pid(), SIGKILL);
    child.Stop();
    EXPECT_LT(ewt::SoxFrames(file), frames);
    EXPECT_EQ(ewt::SoxFrames(work + "/undo_0.wav"), frames);

    const Recovery restored =
        RestoreUnsavedEditIn(QString::fromStdString(work), QString::fromStdString(file));
    EXPECT_EQ(restored.outcome, RecoveryOutcome::Restored);
    // The user is told which file got its earlier audio back.
    EXPECT_TRUE(restored.message.contains(QString::fromStdString(file))) << restored.message.toStdString();
    EXPECT_TRUE(restored.message.contains("discarded")) << restored.message.toStdString();
    EXPECT_TRUE(Bytes(file) == original);
    EXPECT_EQ(ewt::SoxFrames(file), frames);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(work + "/undo_0.wav")));
    // A second start finds nothing to do.
    const Recovery again = RestoreUnsavedEditIn(QString::fromStdString(work), QString::fromStdString(file));
    EXPECT_EQ(again.outcome, RecoveryOutcome::NothingLeft);
    EXPECT_TRUE(again.message.isEmpty());
    EXPECT_TRUE(Bytes(file) == original);
}

// An original that could not be restored leaves the work folder for "Recovered
// edits" beside it, byte for byte, the user is told where, and an editor opened
// afterwards (which empties the work folder) never deletes it.
TEST(EditorRecovery, LeavesPlaylistsAndKeepsTheCopyWhenItCannotRestore) {
    zt::TempDir dir;
    const QString work = QString::fromStdString(dir.File("work"));
    QDir().mkpath(work);
    const std::string undo0 = dir.File("work/undo_0.wav");
    struct Case {
        const char* what;
        std::string play;
        RecoveryOutcome outcome;
    } cases[] = {
        {"playlist", dir.File("show.zpl"), RecoveryOutcome::SkippedPlaylist},
        {"playlist upper case", dir.File("SHOW.ZPL"), RecoveryOutcome::SkippedPlaylist},
        {"no play file", std::string(), RecoveryOutcome::NoPlayFile},
        {"folder gone", dir.File("gone/take.wav"), RecoveryOutcome::CopyFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ewt::Sox(undo0, 0.2);
        const std::string saved = Bytes(undo0);
        if (!c.play.empty() && c.outcome == RecoveryOutcome::SkippedPlaylist) {
            std::ofstream(c.play) << "[size]\nsize=0\n";
        }
        const std::string playBefore = c.play.empty() ? std::string() : Bytes(c.play);
        const Recovery r = RestoreUnsavedEditIn(work, QString::fromStdString(c.play));
        EXPECT_EQ(r.outcome, c.outcome);
        ASSERT_FALSE(r.keptAt.isEmpty());
        EXPECT_EQ(QFileInfo(r.keptAt).absolutePath(), QString::fromStdString(dir.File("Recovered edits")));
        EXPECT_TRUE(r.message.contains(r.keptAt)) << r.message.toStdString();
        { EditorCore editor(work, nullptr, nullptr); }
        EXPECT_TRUE(Bytes(r.keptAt.toStdString()) == saved);   // kept
        if (!c.play.empty()) { EXPECT_TRUE(Bytes(c.play) == playBefore); }
    }
    // Four originals, four names.
    EXPECT_EQ(QDir(QString::fromStdString(dir.File("Recovered edits"))).entryList(QDir::Files).size(), 4);
}

// An editor that opens over a work folder still holding a pre-edit original (no
// recovery ran) sets it aside instead of deleting it.
TEST(EditorRecovery, AnEditorNeverDeletesAnUnrestoredOriginal) {
    zt::TempDir dir;
    const std::string undo0 = dir.File("work/undo_0.wav");
    QDir().mkpath(QString::fromStdString(dir.File("work")));
    ewt::Sox(undo0, 0.2);
    const std::string saved = Bytes(undo0);
    { EditorCore editor(QString::fromStdString(dir.File("work")), nullptr, nullptr); }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(undo0)));
    EXPECT_TRUE(Bytes(dir.File("Recovered edits/edit_before_edit.wav")) == saved);
}
