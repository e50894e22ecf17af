/*
 * Fills the media table with a recorder factory, a playlist reader, a playlist writer and the
 * audio decoder. The playlist entries convert between the binding's flat PlaylistEntry and a
 * PlaylistItem with its array of parts; an entry stands for one part, so start and end travel
 * through parts[0].
 */
#include "media_install.h"

#include "playlist_file.h"
#include "recorder.h"

void InstallMediaServices(MediaServices& services) {
    services.createRecorder = [](const QString& folder, const QString& baseName, int number,
                                 const QString& pattern) {
        return std::unique_ptr<RecorderControl>(new Recorder(folder, baseName, number, pattern));
    };
    services.readPlaylist = [](const QString& path, bool allowMissing, std::vector<PlaylistEntry>& entries) {
        PlaylistFile file;
        int n = file.Load(path, allowMissing);
        // Emptied whatever Load returned, so a count of 0 or below leaves the caller with no
        // entries.
        entries.clear();
        for (int i = 0; i < n; ++i) {
            const PlaylistItem& item = file.items()[i];
            entries.push_back({ItemPath(item), ItemDisplayName(item), item.totalSamples, item.parts[0].start,
                               item.parts[0].end});
        }
        return n;
    };
    services.writePlaylist = [](const QString& path, const std::vector<PlaylistEntry>& entries) {
        std::vector<PlaylistItem> items(entries.size());
        // Sized before the loop, because items point into it until SaveAs; growing it would move
        // the elements.
        std::vector<ItemPart> parts(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            PlaylistItem& item = items[i];
            item = PlaylistItem{};
            SetItemPath(item, entries[i].path);
            SetItemDisplayName(item, entries[i].displayName);
            item.totalSamples = entries[i].totalSamples;
            parts[i] = {entries[i].start, entries[i].end};
            item.partCount = 1;
            item.parts = &parts[i];
        }
        PlaylistFile file;
        file.SaveAs(path, items.data(), int(items.size()));
    };
    services.openDecoder = OpenAudioDecoder;
}
