/*
 * Keeps a playlist as an INI file and as a list of fixed-size items in memory. Load fills the list
 * from the sections item_0, item_1 and so on, and Save writes it back through a temporary file
 * that replaces the old one. settings_ ties the object to its file: Load or SaveAs must have set
 * it before Save or SetItems can write. The items own their malloc'ed arrays, which FreeItems
 * releases before the list is replaced.
 */
#include "playlist_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

// A path that does not fit with its closing zero leaves the field empty instead of cut short,
// since a cut path would name a different file. Save leaves such an item out.
void SetItemPath(PlaylistItem& item, const QString& path) {
    QByteArray local = path.toLocal8Bit();
    std::memset(item.path, 0, sizeof item.path);
    if (local.size() < kItemPathSize) std::memcpy(item.path, local.constData(), size_t(local.size()));
}

// The length is bounded by the array, so a field without a closing zero is not read past its end.
QString ItemPath(const PlaylistItem& item) {
    return QString::fromLocal8Bit(item.path, int(strnlen(item.path, sizeof item.path)));
}

void SetItemDisplayName(PlaylistItem& item, const QString& name) {
    std::memset(item.displayName, 0, sizeof item.displayName);
    // Stops at 255 UTF-16 units so that the last one stays zero: a name of 300 units keeps its
    // first 255.
    int n = std::min<int>(name.size(), 255);
    std::memcpy(item.displayName, name.utf16(), size_t(n) * 2);
}

QString ItemDisplayName(const PlaylistItem& item) {
    int n = 0;
    while (n < 255 && item.displayName[n]) ++n;
    return QString::fromUtf16(item.displayName, n);
}

PlaylistFile::~PlaylistFile() { FreeItems(); }

// The arrays are released with free, so whoever fills parts or levels must use malloc or leave
// them null. Copying an item copies just the pointers; two lists must not hold the same ones.
void PlaylistFile::FreeItems() {
    for (PlaylistItem& item : items_) {
        std::free(item.parts);
        std::free(item.levels);
    }
    items_.clear();
}

// All or nothing: if fewer items are read than size/size announces, the list is emptied and 0
// returned. With a size of 3 and one missing file, 2 items are not 3 and none stay, unless
// allowMissing is set.
int PlaylistFile::Load(const QString& path, bool allowMissing) {
    FreeItems();
    settings_.reset(new QSettings(path, QSettings::IniFormat));
    const QDir folder = QFileInfo(path).absoluteDir();
    const int n = settings_->value("size/size", 0).toInt();
    for (int i = 0; i < n; ++i) {
        const QString section = QString("item_%1/").arg(i);
        const QString name = settings_->value(section + "name").toString();
        if (name.isEmpty()) break;
        // Joined as stored: "." and ".." stay, as the editor compares them.
        const QString file = QDir::isAbsolutePath(name) ? name : folder.absolutePath() + "/" + name;
        if (!allowMissing && !QFileInfo::exists(file)) continue;
        PlaylistItem item{};
        SetItemPath(item, file);
        const QString friendly = settings_->value(section + "friendly-name").toString();
        if (!friendly.isEmpty()) SetItemDisplayName(item, friendly);
        item.totalSamples = settings_->value(section + "total", 0).toInt();
        item.partCount = 1;
        item.parts = static_cast<ItemPart*>(std::malloc(sizeof(ItemPart)));
        int start = settings_->value(section + "part_0/start", -1).toInt();
        int end = settings_->value(section + "part_0/end", 0).toInt();
        // A missing or negative start becomes 0 and a missing or zero end becomes the total: with
        // a total of 48000 and no part keys, the part runs from 0 to 48000.
        item.parts[0].start = start < 0 ? 0 : start;
        item.parts[0].end = end == 0 ? item.totalSamples : end;
        items_.push_back(item);
    }
    if (int(items_.size()) != n) FreeItems();
    return count();
}

bool PlaylistFile::Save() {
    if (!settings_) return false;
    const QString named = settings_->fileName();
    // A playlist that is a link is written where the link points, and stays a link.
    QString target = named;
    // The limit of 16 hops ends the walk when links point at each other in a circle.
    for (int hop = 0; hop < 16 && QFileInfo(target).isSymLink(); ++hop)
        target = QFileInfo(target).symLinkTarget();
    // Written under a name of its own and put in place when whole. QSettings keeps
    // the changes of a write that failed in memory under the file's name, and every
    // later reader in this process would see a playlist that is not on disk.
    QString temp;
    {
        // Created beside the target because a rename cannot cross file systems. Auto-removal is
        // off, as the file must outlive this object for QSettings to write it by name.
        QTemporaryFile file(target + QStringLiteral(".XXXXXX"));
        file.setAutoRemove(false);
        if (!file.open()) return false;
        temp = file.fileName();
    }
    bool ok = false;
    {
        QSettings out(temp, QSettings::IniFormat);
        // Keys of the file that are not ours stay.
        for (const QString& key : settings_->allKeys()) out.setValue(key, settings_->value(key));
        // Relative to the folder of the name the playlist was opened by, not of the link's target,
        // because Load joins the names to that same folder.
        const QDir folder = QFileInfo(named).absoluteDir();
        // An item without a path (one too long to hold) would end the list where it
        // stands and Load would refuse the whole playlist: it is left out.
        int stored = 0;
        for (int i = 0; i < count(); ++i) {
            const PlaylistItem& item = items_[size_t(i)];
            if (!item.path[0]) continue;
            const QString section = QString("item_%1/").arg(stored++);
            out.setValue(section + "name", folder.relativeFilePath(ItemPath(item)));
            out.setValue(section + "friendly-name", ItemDisplayName(item));
            out.setValue(section + "total", item.totalSamples);
            for (int p = 0; p < item.partCount; ++p) {
                out.setValue(section + QString("part_%1/start").arg(p), item.parts[p].start);
                out.setValue(section + QString("part_%1/end").arg(p), item.parts[p].end);
            }
        }
        // Counts the items written, not those held: of 3 items with one lacking a path, 2 are
        // announced, which matches what Load will find.
        out.setValue("size/size", stored);
        // QSettings writes lazily; without the sync, status() would not yet tell of a failed
        // write.
        out.sync();
        ok = out.status() == QSettings::NoError;
    }
    if (ok) {
        // The rename brings the temporary file's permissions along, so it first gets those of the
        // file it replaces, or for a new playlist read and write for the owner and read for
        // others.
        const QFileDevice::Permissions mode = QFileInfo::exists(target)
                                                  ? QFile::permissions(target)
                                                  : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ReadGroup | QFileDevice::ReadOther;
        ok = QFile::setPermissions(temp, mode) &&
             std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) == 0;
    }
    // The playlist on disk has not been replaced at this point, so removing the temporary file is
    // enough.
    if (!ok) {
        QFile::remove(temp);
        return false;
    }
    // Read again from what is on disk now.
    settings_.reset(new QSettings(named, QSettings::IniFormat));
    return true;
}

// Ties the object to the new path, where later saves go as well. Keys already in a file at that
// path are kept by Save.
bool PlaylistFile::SaveAs(const QString& path, const PlaylistItem* items, int count) {
    settings_.reset(new QSettings(path, QSettings::IniFormat));
    return SetItems(items, count);
}

// Replaces the list with deep copies and saves it. The list in memory is the new one even when
// false is returned. levels is not copied and stays null.
bool PlaylistFile::SetItems(const PlaylistItem* items, int count) {
    // The caller's array may be our own: copy first.
    std::vector<PlaylistItem> copy;
    for (int i = 0; i < count; ++i) {
        PlaylistItem item{};
        std::memcpy(item.path, items[i].path, sizeof item.path);
        // A path without a closing zero is emptied, which makes Save skip the item.
        if (!memchr(item.path, 0, sizeof item.path)) std::memset(item.path, 0, sizeof item.path);
        std::memcpy(item.displayName, items[i].displayName, sizeof item.displayName);
        item.displayName[255] = 0;
        // Null parts or a negative count become zero parts, so the copy's count agrees with its
        // array.
        item.partCount = items[i].parts ? std::max(0, items[i].partCount) : 0;
        if (item.partCount > 0) {
            item.parts = static_cast<ItemPart*>(std::malloc(sizeof(ItemPart) * size_t(item.partCount)));
            std::memcpy(item.parts, items[i].parts, sizeof(ItemPart) * size_t(item.partCount));
        }
        item.totalSamples = items[i].totalSamples;
        copy.push_back(item);
    }
    FreeItems();
    items_ = std::move(copy);
    return Save();
}

// Changes the matching items in memory; the caller has to Save. Paths are compared as text, so
// "/a/../b" does not match "/b".
bool PlaylistFile::RenameFile(const QString& oldPath, const QString& newPath) {
    bool changed = false;
    for (PlaylistItem& item : items_) {
        if (ItemPath(item) != oldPath) continue;
        SetItemPath(item, newPath);
        changed = true;
    }
    return changed;
}

bool PlaylistFile::Contains(const QString& path) const {
    for (const PlaylistItem& item : items_)
        if (ItemPath(item) == path) return true;
    return false;
}
