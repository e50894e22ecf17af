/*
 * Turns a source into one transfer file. LoadSourceItems builds the item list that a render job
 * can point to, and RenderToFile drives the engine through create, header, nextBlock and destroy
 * while writing to disk. The caller owns the list throughout and gives it back through FreeItems.
 */
#include "archive_file.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdlib>
#include <cstring>

#include "playlist_file.h"

namespace archive {

// Clearing the list makes a second call harmless. Parts or levels that were not set are null,
// which free() accepts.
void FreeItems(std::vector<PlaylistItem>& items) {
    for (auto& item : items) {
        std::free(item.parts);
        std::free(item.levels);
    }
    items.clear();
}

// True does not promise any items: a playlist whose Load gives 0 returns true with an empty list,
// and RenderToFile refuses an itemCount of 0.
bool LoadSourceItems(const QString& file, std::vector<PlaylistItem>& items) {
    FreeItems(items);
    bool fits = true;
    if (file.endsWith(".zpl", Qt::CaseInsensitive)) {
        PlaylistFile playlist;
        int n = playlist.Load(file, false);
        for (int i = 0; i < n; ++i) {
            const PlaylistItem& from = playlist.items()[i];
            PlaylistItem item{};
            std::memcpy(item.path, from.path, sizeof item.path);
            std::memcpy(item.displayName, from.displayName, sizeof item.displayName);
            item.totalSamples = from.totalSamples;
            if (from.path[0] == 0) fits = false;
            // The parts get their own malloc block, because FreeItems releases them with free().
            // The levels are not copied and stay null.
            if (from.partCount > 0 && from.parts) {
                item.partCount = from.partCount;
                item.parts = static_cast<ItemPart*>(std::malloc(sizeof(ItemPart) * size_t(from.partCount)));
                std::memcpy(item.parts, from.parts, sizeof(ItemPart) * size_t(from.partCount));
            }
            items.push_back(item);
        }
    } else if (file.toLocal8Bit().size() >= kItemPathSize) {
        // The limit counts encoded bytes, not characters: 130 letters of two bytes each make 260
        // and are refused.
        fits = false;
    } else {
        PlaylistItem item{};
        SetItemPath(item, file);
        items.push_back(item);
    }
    if (!fits) FreeItems(items);
    return fits;
}

bool SafeTransferName(const QString& name) {
    // Two dots are refused anywhere, so "take..2" fails while "take.2" passes.
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && !name.contains("..");
}

MadeFile RenderToFile(const UploadRenderer& api, RenderJob* job, const QString& base,
                      const std::function<void(const QString&)>& started,
                      const std::function<void(int, int)>& afterBlock,
                      const std::function<bool()>& keepGoing) {
    MadeFile made;
    if (!api.create || !job->items || job->itemCount <= 0) {
        made.error = QCoreApplication::translate("archive", "Nothing to convert");
        return made;
    }
    Renderer* r = nullptr;
    // From here on each way out has to call destroy.
    api.create(&r, job);
    int32_t headerSize = 0;
    char extension[5] = {0};
    const uint8_t* header = api.header(&r, &headerSize, extension);
    if (extension[0] == 0) {
        // A source without samples gives no header and nothing to send.
        made.error = QCoreApplication::translate("archive", "Can not create the file to transfer");
        api.destroy(&r);
        return made;
    }
    made.extension = QString::fromLatin1(extension);
    made.path = base + made.extension;
    // Runs before the file is opened, so the caller knows the path even if opening fails.
    if (started) started(made.path);
    QFile out(made.path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        made.error = QCoreApplication::translate("archive", "Can not create the file to transfer");
        api.destroy(&r);
        return made;
    }
    bool writeFailed = false;
    if (header && headerSize > 0 &&
        out.write(reinterpret_cast<const char*>(header), headerSize) != headerSize)
        writeFailed = true;
    RenderJob* status = api.status(&r);
    int total = status ? status->totalSamples : 0;
    if (afterBlock) afterBlock(0, total);
    int32_t size = 0;
    const uint8_t* block = api.nextBlock(&r, &size);
    while (block && size != 0 && !writeFailed) {
        if (out.write(reinterpret_cast<const char*>(block), size) != size) writeFailed = true;
        status = api.status(&r);
        if (afterBlock) afterBlock(status ? status->samplesDone : 0, total);
        // Asked after the block is written, so a stop leaves whole blocks in the file.
        if (keepGoing && !keepGoing()) {
            made.stopped = true;
            break;
        }
        block = api.nextBlock(&r, &size);
    }
    // Closing writes out what QFile still buffers, so the error is checked only afterwards.
    out.close();
    api.destroy(&r);
    if (writeFailed || out.error() != QFileDevice::NoError) {
        // A full disk would otherwise send a truncated file as a good one.
        made.error = QCoreApplication::translate("archive", "Can not create the file to transfer");
        QFile::remove(made.path);
        return made;
    }
    // After a plain stop ok is false and error stays empty, so callers tell it from a failure by
    // stopped.
    made.ok = !made.stopped;
    return made;
}

}   // namespace archive
