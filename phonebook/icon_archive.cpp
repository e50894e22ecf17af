/*
 * Unpacks a zip archive entry by entry and lends each extracted file to a callback. Unpack walks
 * the entries in archive order, skips those whose name or size is refused, writes the rest below a
 * temporary folder and removes each file as soon as the callback returns. SafeEntryName judges the
 * entry name before a path is built from it, so a refused name creates nothing on disk.
 */
#include "icon_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <minizip/unzip.h>

namespace icon_archive {

bool SafeEntryName(const QString& name) {
    if (name.isEmpty() || name.startsWith('/') || name.startsWith('\\')) return false;
    // Drive-letter names: "C:icon.png" has no leading slash and no "..", so its second character
    // gives it away.
    if (name.size() > 1 && name[1] == ':') return false;
    // Both separators split, so "a\..\b" is refused like "a/../b", while "a..b.png" passes: a
    // whole part must equal "..".
    for (const QString& part : name.split(QRegularExpression("[/\\\\]")))
        if (part == "..") return false;
    return true;
}

int Unpack(const QString& path, const std::function<void(const QString& extracted)>& each) {
    unzFile zip = unzOpen64(QDir::toNativeSeparators(path).toLocal8Bit().constData());
    if (!zip) return -1;
    // A private folder: the shared temporary folder could be raced with a symlink.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        unzClose(zip);
        return -1;
    }
    int handed = 0, entries = 0;
    int64_t total = 0;
    // A continue still runs the loop step, so skipped entries count toward kMaxEntries too.
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK && entries < kMaxEntries && total < kMaxTotalBytes;
         rc = unzGoToNextFile(zip), ++entries) {
        char raw[kMaxNameBytes + 1];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, raw, sizeof raw, nullptr, 0, nullptr, 0) != UNZ_OK) continue;
        // minizip leaves a name that fills the buffer unterminated.
        if (info.size_filename > kMaxNameBytes) continue;
        raw[info.size_filename] = '\0';
        if (info.uncompressed_size > static_cast<ZPOS64_T>(kMaxEntryBytes)) continue;
        const QString name = QString::fromLocal8Bit(raw);
        if (!SafeEntryName(name) || name.endsWith('/')) continue;
        const QString target = dir.path() + '/' + name;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (unzOpenCurrentFile(zip) != UNZ_OK) continue;
        QFile out(target);
        bool ok = out.open(QIODevice::WriteOnly);
        char buffer[16384];
        int got = 0;
        int64_t written = 0;
        // The sizes in the archive are the sender's word: the bytes read are counted.
        while (ok && (got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
            written += got;
            total += got;
            // The bounds come before the write: the block that crosses one is not written and the
            // entry is dropped.
            ok = written <= kMaxEntryBytes && total <= kMaxTotalBytes && out.write(buffer, got) == got;
        }
        if (got < 0) ok = false;
        if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
        out.close();
        if (ok) {
            each(target);
            ++handed;
        }
        QFile::remove(target);
    }
    unzClose(zip);
    return handed;
}

}   // namespace icon_archive
