#pragma once

// A playlist: an INI file (".zpl") written through QSettings, one section per
// item with its file (relative to the playlist's folder), display name, total
// length and play regions.
//
// Threads: GUI thread only.

#include <memory>
#include <vector>

#include <QSettings>
#include <QString>

#include "files/render_job.h"

class PlaylistFile {
public:
    PlaylistFile() = default;
    ~PlaylistFile();
    PlaylistFile(const PlaylistFile&) = delete;
    PlaylistFile& operator=(const PlaylistFile&) = delete;

    // Item count; 0 when empty, a name is missing, or (unless allowMissing) a
    // file does not exist.
    int Load(const QString& path, bool allowMissing);
    // False when the file could not be written (a full disk, a read-only folder);
    // the file on disk is then the earlier one, as QSettings replaces it whole.
    bool Save();
    bool SaveAs(const QString& path, const PlaylistItem* items, int count);
    bool SetItems(const PlaylistItem* items, int count);
    bool RenameFile(const QString& oldPath, const QString& newPath);
    bool Contains(const QString& path) const;

    int count() const { return int(items_.size()); }
    const PlaylistItem* items() const { return items_.data(); }

private:
    void FreeItems();

    std::vector<PlaylistItem> items_;   // parts owned (malloc), levels unused
    std::unique_ptr<QSettings> settings_;
};

// The local 8-bit path of an item: empty when it does not fit.
void SetItemPath(PlaylistItem& item, const QString& path);
QString ItemPath(const PlaylistItem& item);
void SetItemDisplayName(PlaylistItem& item, const QString& name);
QString ItemDisplayName(const PlaylistItem& item);
