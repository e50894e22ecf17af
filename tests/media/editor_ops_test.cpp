// The editor's operations through the real renderer, each result read back by
// python's wave module and compared with what sox cuts and joins from the source.
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "build_paths.h"
#include "editor_fixture.h"
#include "file_faults.h"
#include "livelib.h"
#include "playlist_file.h"
#include "process.h"

namespace {

using edt::Editor;
using edt::Info;
using edt::SameSamples;
using edt::Shell;

constexpr int kRate = 48000;
constexpr int kFrames = 10 * kRate;

std::string Trim(const std::string& src, int from, int length, const std::string& out) {
    // wavpcm: a plain header python's reader takes also for 24 bits.
    Shell("sox '" + src + "' -t wavpcm '" + out + "' trim " + std::to_string(from) + "s " +
          std::to_string(length) + "s");
    return out;
}

std::string Join(const std::vector<std::string>& parts, const std::string& out) {
    std::string cmd = "sox";
    for (const auto& p : parts) cmd += " '" + p + "'";
    Shell(cmd + " -t wavpcm '" + out + "'");
    return out;
}

int Peak(const std::string& file, int from, int to) {
    return std::stoi(edt::Py("peak '" + file + "' " + std::to_string(from) + " " + std::to_string(to)));
}

class EditorOps : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(zt::PeerProcess::ProgramAvailable("sox"));
        edt::WritePattern(src, kFrames, 2, kRate);
        QFile::copy(QString::fromStdString(src), QString::fromStdString(orig));
        editor.Load(src);
        ASSERT_NE(editor.core->currentItem(), nullptr);
        ASSERT_EQ(editor.item().totalSamples, kFrames);
    }
    std::string Part(int from, int length, const std::string& name) {
        return Trim(orig, from, length, dir.File(name));
    }

    zt::TempDir dir;
    std::string src = dir.File("take.wav");
    std::string orig = dir.File("orig.wav");   // the source as written, for sox
    Editor editor{dir.File("work")};
};

// Operations on a selection of a 10 s stereo file; expected = sox cuts of the source.
TEST_F(EditorOps, OperationsGiveTheCutsSoxMakes) {
    struct Case {
        const char* name;
        int32_t start, end;
        void (EditorCore::*op)();
        std::vector<std::pair<int, int>> pieces;   // (from, length) of the source, joined
    };
    const std::vector<Case> cases = {
        {"delete from 0", 0, 96000, &EditorCore::on_DelAction, {{96000, kFrames - 96000}}},
        {"delete middle", 96000, 144000, &EditorCore::on_DelAction, {{0, 96000}, {144000, kFrames - 144000}}},
        {"delete to end", 96000, kFrames, &EditorCore::on_DelAction, {{0, 96000}}},
        {"crop", 96000, 144000, &EditorCore::on_CropAction, {{96000, 48000}}},
        {"crop from 0", 0, 48000, &EditorCore::on_CropAction, {{0, 48000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(src));
        QFile::copy(QString::fromStdString(orig), QString::fromStdString(src));
        editor.Load(src);
        editor.Select(c.start, c.end);
        (editor.core.get()->*c.op)();
        EXPECT_TRUE(editor.warnings.isEmpty()) << editor.warnings.join("\n").toStdString();
        std::vector<std::string> parts;
        int frames = 0;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            parts.push_back(Part(c.pieces[i].first, c.pieces[i].second, "p" + std::to_string(i) + ".wav"));
            frames += c.pieces[i].second;
        }
        const std::string expected = parts.size() == 1 ? parts[0] : Join(parts, dir.File("expected.wav"));
        EXPECT_EQ(Info(src), std::to_string(frames) + " 2 2 48000");
        EXPECT_TRUE(SameSamples(src, expected));
        EXPECT_EQ(Shell("soxi -s '" + src + "'"), std::to_string(frames));
        // The reload shows the new file with the whole of it selected.
        EXPECT_EQ(editor.item().totalSamples, frames);
        EXPECT_EQ(editor.view->selStart, 0);
        EXPECT_EQ(editor.view->selEnd, editor.view->total);
    }
}

TEST_F(EditorOps, OperationsThatDoNothing) {
    // Delete leaving less than a tenth of a second; Crop of the whole file; fades of
    // an empty selection.
    struct Case {
        const char* name;
        int32_t start, end;
        void (EditorCore::*op)();
    } const cases[] = {
        {"delete leaving 0.1 s less one frame", 0, kFrames - kRate / 10 + 1, &EditorCore::on_DelAction},
        {"crop of all", 0, kFrames, &EditorCore::on_CropAction},
        {"fade in of nothing", 96000, 96000, &EditorCore::on_FadeInAction},
        {"fade out of nothing", 96000, 96000, &EditorCore::on_FadeOutAction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.Select(c.start, c.end);
        const auto before = edt::ReadBytes(src);
        const int reloads = editor.reloads;
        (editor.core.get()->*c.op)();
        EXPECT_EQ(edt::ReadBytes(src), before);
        EXPECT_TRUE(editor.core->undoStack.isEmpty());
        EXPECT_EQ(editor.reloads, reloads);
    }
    // Exactly a tenth of a second left is enough.
    editor.Select(0, kFrames - kRate / 10);
    editor.core->on_DelAction();
    EXPECT_EQ(Info(src), "4800 2 2 48000");
}

TEST_F(EditorOps, FadeInFromTwoToThreeSecondsGivesEightSeconds) {
    editor.Select(2 * kRate, 3 * kRate);
    editor.core->on_FadeInAction();
    EXPECT_EQ(Info(src), std::to_string(8 * kRate) + " 2 2 48000");
    // The part before the selection is gone; after the 1000 ms fade the source runs on unchanged.
    const std::string tail = edt::Py("slice '" + src + "' 48000 384000 '" + dir.File("tail.wav") + "'");
    EXPECT_TRUE(SameSamples(dir.File("tail.wav"), Part(3 * kRate, 7 * kRate, "exp.wav")));
    EXPECT_LT(Peak(src, 0, 480), 12000 / 50);   // starts from silence
    EXPECT_GT(Peak(src, 40000, 48000), 12000 / 2);
}

TEST_F(EditorOps, FadeOutFromTwoToThreeSecondsGivesThreeSeconds) {
    editor.Select(2 * kRate, 3 * kRate);
    editor.core->on_FadeOutAction();
    EXPECT_EQ(Info(src), std::to_string(3 * kRate) + " 2 2 48000");
    edt::Py("slice '" + src + "' 0 96000 '" + dir.File("head.wav") + "'");
    EXPECT_TRUE(SameSamples(dir.File("head.wav"), Part(0, 2 * kRate, "exp.wav")));
    EXPECT_LT(Peak(src, 3 * kRate - 480, 3 * kRate), 12000 / 50);
}

TEST_F(EditorOps, CopyThenInsertAtStartAndInTheMiddle) {
    editor.Select(96000, 144000);
    editor.core->on_CopyAction();
    ASSERT_EQ(editor.core->clipStack.count(), 1);
    EXPECT_TRUE(editor.core->insertAction.isVisible());
    const std::string clip = Part(96000, 48000, "clip.wav");
    EXPECT_TRUE(SameSamples(editor.core->clipStack.entries().last().toStdString(), clip));
    // Cursor at 0: the clip, then the whole file.
    editor.view->cursor = 0;
    editor.core->on_InsertAction();
    EXPECT_TRUE(SameSamples(src, Join({clip, orig}, dir.File("e1.wav"))));
    // Cursor at 5 s of the new file: before, clip, after.
    const std::string first = dir.File("first.wav");
    QFile::copy(QString::fromStdString(src), QString::fromStdString(first));
    editor.view->cursor = 250;
    editor.core->on_InsertAction();
    const std::string a = Trim(first, 0, 240000, dir.File("a.wav"));
    const std::string b = Trim(first, 240000, kFrames + 48000 - 240000, dir.File("b.wav"));
    EXPECT_TRUE(SameSamples(src, Join({a, clip, b}, dir.File("e2.wav"))));
    EXPECT_EQ(Info(src), std::to_string(kFrames + 96000) + " 2 2 48000");
}

// Cut a segment, insert it elsewhere: bit for bit the source segments in the new order.
TEST_F(EditorOps, CutThenInsertElsewhereIsBitExact) {
    editor.Select(96000, 144000);
    editor.core->on_CutAction();
    EXPECT_EQ(Info(src), std::to_string(kFrames - 48000) + " 2 2 48000");
    editor.view->cursor = 300;   // 6 s into the shortened file: source frame 336000
    editor.core->on_InsertAction();
    const std::string expected =
        Join({Part(0, 96000, "a.wav"), Part(144000, 288000 - 96000, "b.wav"), Part(96000, 48000, "clip.wav"),
              Part(336000, kFrames - 336000, "c.wav")},
             dir.File("expected.wav"));
    EXPECT_TRUE(SameSamples(src, expected));
    // Difference by sox itself: the mix of the result and the negated expectation is silent.
    const std::string stats =
        Shell("sox -m -v 1 '" + src + "' -v -1 '" + expected + "' -n stats 2>&1 | grep 'RMS lev dB'");
    EXPECT_NE(stats.find("-inf"), std::string::npos) << stats;
}

TEST_F(EditorOps, AcceptLevelOnASelectionAndOnTheWholeFile) {
    edt::WriteLevelPattern(src, kFrames, 2, kRate, 16000);
    editor.Load(src);
    editor.Select(96000, 144000);
    editor.core->on_CopyAction();   // an earlier clip: the level operation uses the clipboard itself
    editor.Select(0, 96000);
    editor.slider->setValue(-6);
    EXPECT_TRUE(editor.acceptLevel->isEnabled());
    editor.core->on_ApplyLevelAction();
    EXPECT_EQ(Info(src), std::to_string(kFrames) + " 2 2 48000");
    const int leveled = Peak(src, 0, 96000);
    EXPECT_NEAR(leveled, 16000 * 0.501187, 2);
    EXPECT_EQ(Peak(src, 96000, kFrames), 16000);
    EXPECT_TRUE(editor.core->clipStack.isEmpty());
    EXPECT_EQ(editor.core->levelDb(), 0);   // the reload puts the slider back
    EXPECT_EQ(editor.slider->value(), 0);
    // The whole file at +3 dB.
    editor.slider->setValue(3);
    editor.core->on_ApplyLevelAction();
    EXPECT_NEAR(Peak(src, 0, 96000), leveled * 1.41254, 3);
    EXPECT_NEAR(Peak(src, 96000, kFrames), 16000 * 1.41254, 3);
    EXPECT_EQ(editor.core->undoStack.count(), 3);
}

// The slider previews on the play-back, labels itself, and Accept level is
// offered only away from 0 dB and while no selected peak would clip.
TEST_F(EditorOps, LevelSliderPreviewAndGuards) {
    edt::WriteLevelPattern(src, kFrames, 2, kRate, 16000);   // peak byte 125
    editor.Load(src);
    editor.Select(0, 96000);
    std::vector<int> previewed;
    editor.core->hooks.previewLevel = [&](int dB) { previewed.push_back(dB); };
    struct Case {
        int dB;
        const char* label;
        const char* tip;
        bool accept;
    } const cases[] = {
        {-6,
         "Level<br><a href=\"level=0\"><span style=\" text-decoration: none; color:#0000ff;\">-6 "
         "dB</span></a>",
         "Adjust level\n -6 dB", true},
        {0, "Level\n0 dB", "Adjust level\n  0 dB", false},
        // 125 x 10^(6/20) = 249.4: just below -0.1 dB; at 7 dB it would clip.
        {6,
         "Level<br><a href=\"level=0\"><span style=\" text-decoration: none; color:#0000ff;\">6 "
         "dB</span></a>",
         "Adjust level\n  6 dB", true},
        {7, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dB);
        editor.slider->setValue(c.dB);
        if (c.label) { EXPECT_EQ(editor.levelLabel->text().toStdString(), c.label); }
        if (c.tip) { EXPECT_EQ(editor.slider->toolTip().toStdString(), c.tip); }
        EXPECT_EQ(editor.acceptLevel->isEnabled(), c.accept);
        EXPECT_EQ(previewed.back(), c.dB);
    }
    // Away from 0 dB a save or render is held back with a box.
    EXPECT_FALSE(editor.core->CheckLevelApplied());
    ASSERT_EQ(editor.warnings.size(), 1);
    EXPECT_EQ(editor.warnings[0].toStdString(), "Action needed|You have not applied the level-change yet");
    editor.core->resetAdjustLevel();
    EXPECT_EQ(editor.slider->value(), 0);
    EXPECT_TRUE(editor.core->CheckLevelApplied());
    EXPECT_EQ(previewed.back(), 0);
}

// 24-bit material keeps its 24 bits through an edit.
TEST_F(EditorOps, TwentyFourBitEditStaysTwentyFourBit) {
    const std::string s24 = dir.File("take24.wav");
    const std::string o24 = dir.File("orig24.wav");
    edt::WritePattern(s24, kRate * 2, 2, kRate, 24);
    QFile::copy(QString::fromStdString(s24), QString::fromStdString(o24));
    editor.Load(s24);
    editor.Select(24000, 72000);
    editor.core->on_CropAction();
    EXPECT_EQ(Info(s24), "48000 2 3 48000");
    EXPECT_TRUE(SameSamples(s24, Trim(o24, 24000, 48000, dir.File("exp24.wav"))));
}

// A file-size limit stops the render half way (as a full disk does): the user's
// file keeps every byte, the user is told, no work file is left.
TEST_F(EditorOps, RenderStoppedByAFullDiskLeavesTheFileIntact) {
    editor.Select(0, kFrames);
    editor.core->on_CopyAction();
    ASSERT_EQ(editor.core->clipStack.count(), 1);
    const auto before = edt::ReadBytes(src);
    editor.view->cursor = 0;
    {
        // The copy of the current version (1.9 MB) fits, the doubled file (3.8 MB) does not.
        zt::FileSizeLimit full(3 * 1000 * 1000);
        ASSERT_TRUE(full.ok());
        editor.core->on_InsertAction();
    }
    EXPECT_EQ(edt::ReadBytes(src), before);
    EXPECT_EQ(Shell("soxi -s '" + src + "'"), std::to_string(kFrames));
    ASSERT_EQ(editor.warnings.size(), 1);
    EXPECT_TRUE(editor.warnings[0].startsWith("Edit failed|"));
    EXPECT_EQ(editor.core->lastRender(), RenderOutcome::WriteFailed);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.File("work/temp.wav"))));
    EXPECT_FALSE(editor.core->undoAction.isVisible());   // no step was recorded
    EXPECT_EQ(editor.reloads, 0);
}

// A file that holds no audio (a text renamed .wav): shown as nothing, every
// operation and mark does nothing and divides by nothing.
TEST(EditorNoAudio, NotASoundFile) {
    zt::TempDir dir;
    const std::string file = dir.File("notes.wav");
    std::ofstream(file) << "not a sound file\n";
    const auto before = edt::ReadBytes(file);
    Editor editor(dir.File("work"));
    editor.Load(file);
    EXPECT_EQ(editor.view->shownCount, 0);
    EXPECT_EQ(editor.view->total, 0);
    for (auto op :
         {&EditorCore::on_CopyAction, &EditorCore::on_CutAction, &EditorCore::on_DelAction,
          &EditorCore::on_CropAction, &EditorCore::on_FadeInAction, &EditorCore::on_FadeOutAction,
          &EditorCore::on_ApplyLevelAction, &EditorCore::on_InsertAction, &EditorCore::on_SetStart_clicked,
          &EditorCore::on_SetEnd_clicked, &EditorCore::on_Play_pressed, &EditorCore::on_FFwd_clicked,
          &EditorCore::on_Rew_clicked, &EditorCore::on_ZoomIn_pressed, &EditorCore::on_KickFwd_clicked,
          &EditorCore::EditStopped})
        (editor.core.get()->*op)();
    EXPECT_EQ(edt::ReadBytes(file), before);
    EXPECT_TRUE(editor.warnings.isEmpty()) << editor.warnings.join("\n").toStdString();
    EXPECT_TRUE(editor.core->undoStack.isEmpty());
    EXPECT_TRUE(editor.core->clipStack.isEmpty());
}

// The program killed in the middle of a render: the user's file keeps every byte
// and sox reads it; the version before the edit waits in the work folder.
TEST(EditorKilled, MidRenderLeavesTheFileIntact) {
    zt::TempDir dir;
    const std::string file = dir.File("take.wav");
    edt::WritePattern(file, 20 * kRate, 2, kRate);
    // A first load appends the level chunk; the child then finds the file as it stays.
    edt::Probed{file};
    const auto before = edt::ReadBytes(file);
    zt::PeerProcess child;
    ASSERT_TRUE(child.Start({zt::paths::kEditorRenderChild, dir.File("work"), file}, dir.path()))
        << child.Error();
    ASSERT_TRUE(child.WaitForLine("^block", std::chrono::seconds(60))) << child.Output();
    ASSERT_EQ(kill(child.pid(), SIGKILL), 0);
    EXPECT_EQ(child.Stop(), -SIGKILL);
    EXPECT_EQ(child.Output().find("done"), std::string::npos);
    EXPECT_GT(QFileInfo(QString::fromStdString(dir.File("work/temp.wav"))).size(), 0);   // killed mid-render
    EXPECT_EQ(edt::ReadBytes(file), before);
    EXPECT_EQ(Shell("soxi -s '" + file + "'"), std::to_string(20 * kRate));
    EXPECT_EQ(edt::ReadBytes(dir.File("work/undo_0.wav")), before);
}

}   // namespace
