// The work-file stacks and the edit history: names, counts, action texts, the
// file's bytes after every step, and replacement of the user's file only by a
// complete copy.
#include <fstream>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QTest>

#include <gtest/gtest.h>

#include "file_faults.h"

#include "editor_fixture.h"
#include "file_stack.h"

namespace {

using Bytes = std::vector<uint8_t>;

void WriteBytes(const std::string& path, size_t n, char fill) {
    std::ofstream(path, std::ios::binary) << std::string(n, fill);
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Runs f with the process's file-size limit at `bytes` (a full disk, as far
// as a write is concerned).
template <typename F>
void WithFileSizeLimit(rlim_t bytes, F f) {
    zt::FileSizeLimit full(bytes);
    ASSERT_TRUE(full.ok());
    f();
}

TEST(FileStack, NamesEntriesByPattern) {
    zt::TempDir dir;
    const std::string cur = dir.File("cur.wav");
    WriteBytes(cur, 100, 'a');
    FileStack undo, clip;
    undo.Init(Q(dir.File("deep/work")), "undo_%1.wav");
    clip.Init(Q(dir.File("deep/work")), "copy.wav");
    EXPECT_TRUE(QFileInfo(Q(dir.File("deep/work"))).isDir());
    undo.SetCurrentFile(Q(cur));
    clip.SetCurrentFile(Q(cur));
    EXPECT_TRUE(undo.PushCurrent());
    EXPECT_TRUE(undo.PushCurrent());
    EXPECT_EQ(undo.entries(),
              QStringList({Q(dir.File("deep/work/undo_0.wav")), Q(dir.File("deep/work/undo_1.wav"))}));
    // A pattern without a number: one file, named by every entry.
    EXPECT_TRUE(clip.PushCurrent());
    EXPECT_TRUE(clip.PushCurrent());
    EXPECT_EQ(clip.entries(),
              QStringList({Q(dir.File("deep/work/copy.wav")), Q(dir.File("deep/work/copy.wav"))}));
    EXPECT_EQ(QDir(Q(dir.File("deep/work"))).entryList(QDir::Files).size(), 3);
    FileStack empty;
    empty.Init(Q(dir.File("x")), "");
    QFile f;
    empty.Push(f);
    EXPECT_EQ(f.fileName(), Q(dir.File("x/temp_0.bin")));
    // A missing current file is not stacked.
    undo.SetCurrentFile(Q(dir.File("gone.wav")));
    EXPECT_FALSE(undo.PushCurrent());
    EXPECT_EQ(undo.count(), 2);
    EXPECT_EQ(undo.errorText(), "push current failed");
    undo.Clear();
    EXPECT_TRUE(undo.errorText().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Q(dir.File("deep/work/undo_0.wav"))));
}

// The current file is replaced by a rename of a complete copy: a copy that fails
// half way (here at a file-size limit) leaves the current file and the entry.
TEST(FileStack, PopToCurrentThatCannotFinishKeepsBoth) {
    zt::TempDir dir;
    const std::string cur = dir.File("cur.wav");
    WriteBytes(cur, 100000, 'a');
    FileStack s;
    s.Init(Q(dir.File("work")), "undo_%1.wav");
    QFile top;
    s.Push(top);
    WriteBytes(top.fileName().toStdString(), 3000000, 'b');
    s.SetCurrentFile(Q(cur));
    const Bytes before = edt::ReadBytes(cur);
    bool ok = true;
    WithFileSizeLimit(1000000, [&] { ok = s.PopToCurrent(); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(edt::ReadBytes(cur), before);
    EXPECT_EQ(s.count(), 1);
    EXPECT_EQ(s.errorText(), "copy top stack item to the current failed");
    EXPECT_EQ(QFileInfo(top.fileName()).size(), 3000000);
    EXPECT_EQ(QDir(Q(dir.path())).entryList(QDir::Files), QStringList({"cur.wav"}));   // no partial copy left
    // With room it goes through.
    EXPECT_TRUE(s.PopToCurrent());
    EXPECT_EQ(QFileInfo(Q(cur)).size(), 3000000);
    EXPECT_EQ(s.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(top.fileName()));
    EXPECT_FALSE(s.PopToCurrent());   // empty
    // A top entry whose file went away.
    s.Push(top);
    EXPECT_FALSE(s.PopToCurrent());
    EXPECT_EQ(s.errorText(), "copy top stack item none existing file");
    EXPECT_EQ(s.count(), 0);
}

TEST(FileStack, RevertToFirstRestoresTheBottom) {
    zt::TempDir dir;
    const std::string cur = dir.File("cur.wav");
    FileStack s;
    s.Init(Q(dir.File("work")), "undo_%1.wav");
    s.SetCurrentFile(Q(cur));
    EXPECT_FALSE(s.RevertToFirst());
    for (char c : {'0', '1', '2'}) {
        WriteBytes(cur, 1000 + (c - '0'), c);
        ASSERT_TRUE(s.PushCurrent());
    }
    WriteBytes(cur, 5000, 'x');
    EXPECT_TRUE(s.RevertToFirst());
    EXPECT_EQ(edt::ReadBytes(cur), Bytes(1000, '0'));
    EXPECT_EQ(s.count(), 0);
    EXPECT_TRUE(QDir(Q(dir.File("work"))).entryList(QDir::Files).isEmpty());
}

// ---- the editor's history ----

constexpr int kRate = 48000;

class EditorHistory : public ::testing::Test {
protected:
    void SetUp() override {
        edt::WritePattern(src, 4 * kRate, 2, kRate);
        editor.Load(src);
        ASSERT_NE(editor.core->currentItem(), nullptr);
    }
    struct Expect {
        int undo, redo;
        const char* undoText;   // nullptr = hidden
        const char* redoText;
        bool revert;
    };
    void Check(const Expect& e, const Bytes& state) {
        EditorCore& c = *editor.core;
        EXPECT_EQ(c.undoStack.count(), e.undo);
        EXPECT_EQ(c.redoStack.count(), e.redo);
        EXPECT_EQ(c.undoAction.isVisible(), e.undoText != nullptr);
        if (e.undoText) { EXPECT_EQ(c.undoAction.text().toStdString(), e.undoText); }
        EXPECT_EQ(c.redoAction.isVisible(), e.redoText != nullptr);
        if (e.redoText) { EXPECT_EQ(c.redoAction.text().toStdString(), e.redoText); }
        EXPECT_EQ(c.revertAction.isVisible(), e.revert);
        EXPECT_EQ(edt::ReadBytes(src), state);
        EXPECT_TRUE(c.tempStack.isEmpty());
    }
    // Deletes the first n frames.
    Bytes Cut(int n) {
        editor.Select(0, n);
        editor.core->on_DelAction();
        return edt::ReadBytes(src);
    }

    zt::TempDir dir;
    std::string src = dir.File("take.wav");
    std::string work = dir.File("work");
    edt::Editor editor{work};
};

TEST_F(EditorHistory, UndoRedoRevertTable) {
    const Bytes s0 = edt::ReadBytes(src);
    Check({0, 0, nullptr, nullptr, false}, s0);
    EXPECT_FALSE(editor.core->insertAction.isVisible());
    const Bytes s1 = Cut(4800);
    Check({2, 0, "Undo (1)", nullptr, true}, s1);
    // Entry 0 is the file before the first edit: what a restart recovers from.
    EXPECT_EQ(edt::ReadBytes(work + "/undo_0.wav"), s0);
    editor.core->on_UndoAction();
    Check({1, 1, nullptr, "Redo (1)", true}, s0);
    editor.core->on_UndoAction();   // entry 0 is reached by Revert only
    Check({1, 1, nullptr, "Redo (1)", true}, s0);
    editor.core->on_RedoAction();
    Check({2, 0, "Undo (1)", nullptr, true}, s1);
    const Bytes s2 = Cut(9600);
    Check({3, 0, "Undo (2)", nullptr, true}, s2);
    const Bytes s3 = Cut(14400);
    Check({4, 0, "Undo (3)", nullptr, true}, s3);
    editor.core->on_UndoAction();
    Check({3, 1, "Undo (2)", "Redo (1)", true}, s2);
    // An edit after an undo keeps the redo entry; Redo then brings the undone
    // version back over the newer edit, which goes on the undo stack.
    const Bytes s4 = Cut(19200);
    Check({4, 1, "Undo (3)", "Redo (1)", true}, s4);
    editor.core->on_RedoAction();
    Check({5, 0, "Undo (4)", nullptr, true}, s3);
    editor.core->on_UndoAction();
    Check({4, 1, "Undo (3)", "Redo (1)", true}, s4);
    editor.core->on_UndoAction();
    Check({3, 2, "Undo (2)", "Redo (2)", true}, s2);
    // Revert drops 2 undo and 2 redo steps: only on a yes.
    editor.answer = false;
    editor.core->on_CancelAction();
    ASSERT_EQ(editor.questions.size(), 1);
    EXPECT_NE(editor.questions[0].indexOf("4"), -1);
    Check({3, 2, "Undo (2)", "Redo (2)", true}, s2);
    editor.answer = true;
    editor.core->on_CancelAction();
    Check({0, 0, nullptr, nullptr, false}, s0);
    EXPECT_TRUE(QDir(QString::fromStdString(work)).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(editor.warnings.isEmpty()) << editor.warnings.join("\n").toStdString();
    // One step asks too, and is reverted on a yes; with nothing to revert nothing is asked.
    Cut(4800);
    editor.core->on_CancelAction();
    EXPECT_EQ(editor.questions.size(), 3);
    Check({0, 0, nullptr, nullptr, false}, s0);
    editor.core->on_CancelAction();
    EXPECT_EQ(editor.questions.size(), 3);
}

// Escape reaches Revert: any edit goes only after a yes.
TEST_F(EditorHistory, EscapeRevertsAndAsksBeforeSeveralSteps) {
    const Bytes s0 = edt::ReadBytes(src);
    editor.window.addAction(&editor.core->revertAction);
    editor.window.activateWindow();
    editor.view->setFocus();
    Cut(4800);
    Cut(4800);
    editor.answer = false;
    QTest::keyClick(editor.view, Qt::Key_Escape);
    ASSERT_EQ(editor.questions.size(), 1);
    EXPECT_EQ(editor.core->undoStack.count(), 3);
    editor.core->on_UndoAction();
    QTest::keyClick(editor.view, Qt::Key_Escape);   // one undo step and one redo step
    EXPECT_EQ(editor.questions.size(), 2);
    editor.answer = true;
    QTest::keyClick(editor.view, Qt::Key_Escape);
    EXPECT_EQ(editor.questions.size(), 3);
    EXPECT_EQ(edt::ReadBytes(src), s0);
    EXPECT_TRUE(editor.core->undoStack.isEmpty());
    Cut(4800);
    editor.answer = false;
    QTest::keyClick(editor.view, Qt::Key_Escape);
    EXPECT_EQ(editor.questions.size(), 4) << "one step asks as well";
    EXPECT_NE(edt::ReadBytes(src), s0);
    editor.answer = true;
    QTest::keyClick(editor.view, Qt::Key_Escape);
    EXPECT_EQ(editor.questions.size(), 5);
    EXPECT_EQ(edt::ReadBytes(src), s0);
    QTest::keyClick(editor.view, Qt::Key_Escape);
    EXPECT_EQ(editor.questions.size(), 5) << "nothing to revert";
}

TEST_F(EditorHistory, ClipboardOutlivesAnotherFileHistoryDoesNot) {
    editor.Select(0, 48000);
    editor.core->on_CopyAction();
    editor.Select(48000, 96000);
    editor.core->on_CopyAction();
    EXPECT_EQ(editor.core->clipStack.count(), 2);
    const QStringList files = QDir(QString::fromStdString(work)).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList({"copy.wav"}));
    EXPECT_EQ(edt::Info(work + "/copy.wav"), "48000 2 2 48000");
    Cut(4800);
    editor.core->on_UndoAction();
    ASSERT_EQ(editor.core->redoStack.count(), 1);
    // The same file shown again keeps everything.
    editor.Load(src);
    EXPECT_EQ(editor.core->undoStack.count(), 1);
    EXPECT_EQ(editor.core->redoStack.count(), 1);
    // Another file: history gone, the clip stays and can go into it.
    const std::string other = dir.File("other.wav");
    edt::WritePattern(other, kRate, 2, kRate);
    editor.Load(other);
    EXPECT_EQ(editor.core->undoStack.count(), 0);
    EXPECT_EQ(editor.core->redoStack.count(), 0);
    EXPECT_FALSE(editor.core->revertAction.isVisible());
    EXPECT_TRUE(editor.core->insertAction.isVisible());
    EXPECT_EQ(editor.core->currentItemPath(), QString::fromStdString(other));
    editor.view->cursor = 0;
    editor.core->on_InsertAction();
    EXPECT_EQ(edt::Info(other), "96000 2 2 48000");
    EXPECT_EQ(QDir(QString::fromStdString(work)).entryList(QDir::Files),
              QStringList({"copy.wav", "undo_0.wav", "undo_1.wav"}));
}

TEST_F(EditorHistory, OpeningEmptiesTheWorkFolderClosingLeavesNothing) {
    Cut(4800);
    Cut(4800);
    editor.core.reset();
    EXPECT_TRUE(QDir(QString::fromStdString(work)).entryList(QDir::Files).isEmpty());
    // Files of an earlier run are deleted when an editor opens.
    for (const char* name : {"undo_0.wav", "copy.wav", "temp.wav"}) WriteBytes(work + "/" + name, 10, 'z');
    EditorCore fresh(QString::fromStdString(work), nullptr, nullptr);
    EXPECT_TRUE(QDir(QString::fromStdString(work)).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(fresh.undoAction.isVisible());
    EXPECT_FALSE(fresh.redoAction.isVisible());
    EXPECT_FALSE(fresh.revertAction.isVisible());
    EXPECT_FALSE(fresh.insertAction.isVisible());
}

// An undo whose copy cannot be completed leaves the file, the undo entries and
// the redo stack as they were, and says so.
TEST_F(EditorHistory, UndoThatCannotReplaceTheFileKeepsEverything) {
    const Bytes s1 = Cut(3 * kRate);   // 1 s left: 192 kB; the version before is 768 kB
    ASSERT_EQ(editor.core->undoStack.count(), 2);
    WithFileSizeLimit(400000, [&] { editor.core->on_UndoAction(); });
    EXPECT_EQ(edt::ReadBytes(src), s1);
    EXPECT_EQ(editor.core->undoStack.count(), 2);
    EXPECT_EQ(editor.core->redoStack.count(), 0);
    ASSERT_EQ(editor.warnings.size(), 1);
    EXPECT_TRUE(editor.warnings[0].startsWith("Undo failed|"));
    editor.core->on_UndoAction();
    EXPECT_EQ(edt::Info(src), "192000 2 2 48000");
    EXPECT_EQ(editor.core->redoStack.count(), 1);
}

}   // namespace
