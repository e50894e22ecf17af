/*
 * Keeps numbered copies of an edited file and puts them back. A push copies the current file into
 * a new entry; a pop or revert copies an entry over the current file and then deletes the entry's
 * file. Both directions use one routine that swaps in finished files. Init and SetCurrentFile have
 * to run before the first push. The stack owns its entries' files until Pop hands one out.
 */
#include "file_stack.h"

#include <QFileInfo>
#include <QSaveFile>

bool ReplaceFileAtomically(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QSaveFile out(target);
    // The target may be a symbolic link into the user's folders: write beside
    // the file it names.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) return false;
    // Read before commit(), which puts a new file in the target's place. A target that did not
    // exist leaves this empty, and no permissions are set later.
    const QFile::Permissions perms =
        QFileInfo::exists(target) ? QFile::permissions(target) : QFile::Permissions{};
    QByteArray buf;
    for (;;) {
        buf = in.read(1 << 20);
        if (buf.isEmpty()) break;
        if (out.write(buf) != buf.size()) {
            out.cancelWriting();
            return false;
        }
    }
    // An empty read ends the loop at the end of the file and on an error alike, so the error state
    // and the sizes decide. An empty source passes with 0 == 0 and gives an empty target.
    if (in.error() != QFileDevice::NoError || out.size() != in.size()) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) return false;
    if (perms) QFile::setPermissions(target, perms);
    return true;
}

// Deletes the files as well; a path that must outlive the stack has to be popped first.
FileStack::~FileStack() { Clear(); }

void FileStack::Init(const QString& folderPath, const QString& pattern) {
    QDir().mkpath(folderPath);
    folder_.setPath(folderPath);
    pattern_ = pattern.isEmpty() ? QStringLiteral("temp_%1.bin") : pattern;
}

void FileStack::SetCurrentFile(const QString& path) { currentFile_.setFileName(path); }

void FileStack::Push(QFile& file) {
    QString name = pattern_;
    // The number is the count before the append, so "undo_%1.wav" starts at undo_0.wav. After a
    // Pop the next Push reuses that number and deletes the popped file, so its content must be
    // taken before.
    if (name.contains(QLatin1String("%1"))) name = name.arg(entries_.size());
    file.setFileName(folder_.absolutePath() + QLatin1Char('/') + name);
    QFile::remove(file.fileName());
    entries_.append(file.fileName());
}

bool FileStack::PushCurrent() {
    QFile file;
    Push(file);
    if (!ReplaceFileAtomically(currentFile_.fileName(), file.fileName())) {
        QFile::remove(Pop());
        errorText_ = QStringLiteral("push current failed");
        return false;
    }
    return true;
}

QString FileStack::Pop() {
    if (entries_.isEmpty()) return QString();
    return entries_.takeLast();
}

bool FileStack::PopToCurrent() {
    if (entries_.isEmpty()) return false;
    const QString top = entries_.last();
    if (!QFileInfo::exists(top)) {
        // An entry whose file is gone would block those below it, so it is dropped; a failed copy
        // keeps its entry for another try.
        entries_.removeLast();
        errorText_ = QStringLiteral("copy top stack item none existing file");
        return false;
    }
    if (!ReplaceFileAtomically(top, currentFile_.fileName())) {
        errorText_ = QStringLiteral("copy top stack item to the current failed");
        return false;
    }
    entries_.removeLast();
    QFile::remove(top);
    return true;
}

bool FileStack::RevertToFirst() {
    if (entries_.isEmpty()) return false;
    // The bottom entry first; an entry above it stands in when it cannot be
    // copied. Entries that could not be copied stay: they may be the only copy.
    errorText_.clear();
    int used = -1;
    for (int i = 0; i < entries_.size() && used < 0; ++i) {
        if (!QFileInfo::exists(entries_[i])) continue;
        if (ReplaceFileAtomically(entries_[i], currentFile_.fileName())) used = i;
        else errorText_ = QStringLiteral("copy last stack item to the current failed");
    }
    // If entry 0 of three fails and entry 1 copies, used is 1: entries 2 and 1 are deleted, entry
    // 0 stays and the result is false.
    if (used < 0) {
        if (errorText_.isEmpty()) errorText_ = QStringLiteral("copy last stack item to the current failed");
        return false;
    }
    while (entries_.size() > used) QFile::remove(entries_.takeLast());
    return used == 0;
}

void FileStack::Clear() {
    while (!entries_.isEmpty()) QFile::remove(entries_.takeLast());
    errorText_.clear();
}
