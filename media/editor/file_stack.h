#pragma once

// A stack of file copies in one folder under a name pattern ("%1" = the entry
// number): the editor's undo, redo, clipboard and render-target stacks. The
// current file is the file being edited; it is only ever replaced by a complete
// copy renamed into place, so a failed copy leaves it as it was.
//
// Threads: GUI thread only.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

class FileStack {
public:
    FileStack() = default;
    ~FileStack();
    FileStack(const FileStack&) = delete;
    FileStack& operator=(const FileStack&) = delete;

    // Creates the folder with its parents when missing; an empty pattern is "temp_%1.bin".
    void Init(const QString& folderPath, const QString& pattern);
    // Names the next stack file (any old file of that name is removed) and appends it.
    void Push(QFile& file);
    // The bool results tell whether this call did its work; a failure also
    // records errorText until the next Clear.
    // Pushes a copy of the current file; on failure the entry is dropped again.
    bool PushCurrent();
    // Removes the top entry and returns its path; the file stays on disk.
    QString Pop();
    // Replaces the current file by the top file. On failure the entry stays on
    // the stack and the current file is untouched.
    bool PopToCurrent();
    // Replaces the current file by the bottom file and removes all entries; an
    // entry above the bottom stands in when the bottom file cannot be copied.
    bool RevertToFirst();
    void Clear();

    void SetCurrentFile(const QString& path);
    QString currentFile() const { return currentFile_.fileName(); }
    QString folder() const { return folder_.absolutePath(); }
    const QStringList& entries() const { return entries_; }
    int count() const { return int(entries_.size()); }
    bool isEmpty() const { return entries_.isEmpty(); }
    const QString& errorText() const { return errorText_; }
    void SetError(const QString& text) { errorText_ = text; }

private:
    QString errorText_;
    QString pattern_;
    QFile currentFile_;
    QDir folder_;
    QStringList entries_;
};

// Copies source over target through a temporary file beside the target, renamed
// into place only when every byte was written and flushed.
bool ReplaceFileAtomically(const QString& source, const QString& target);
