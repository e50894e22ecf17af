/*
 * Loads a sound file or playlist into items, describes in a RenderJob how to encode them and
 * drives the renderer to write one file on disk. LoadSource fills and probes a fresh job,
 * PrepareJob completes the same job for output, and RenderToFile pulls the encoded blocks and
 * reports the outcome as a MadeFile. The job holds bare pointers into the item vector and the text
 * byte arrays, so neither may change or go away until the render is over.
 */
#include "transfer_file.h"

#include <QUrl>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProgressBar>
#include <cstdlib>
#include <cstring>

#include "catalogue/catalogue.h"
#include "livelib.h"
#include "media/playlist_file.h"

namespace upload {

void FreeItems(std::vector<PlaylistItem>& items) {
    for (auto& item : items) {
        std::free(item.parts);
        std::free(item.levels);
    }
    items.clear();
}

bool LoadSourceItems(const QString& file, std::vector<PlaylistItem>& items) {
    FreeItems(items);
    bool fits = true;
    if (file.endsWith(".zpl", Qt::CaseInsensitive)) {
        PlaylistFile playlist;
        int n = playlist.Load(file, false);
        // A playlist that yields no items leaves the list empty and still returns true, so callers
        // have to test the list as well.
        for (int i = 0; i < n; ++i) {
            const PlaylistItem& from = playlist.items()[i];
            PlaylistItem item{};
            std::memcpy(item.path, from.path, sizeof item.path);
            std::memcpy(item.displayName, from.displayName, sizeof item.displayName);
            item.totalSamples = from.totalSamples;
            if (from.path[0] == 0) fits = false;
            if (from.partCount > 0 && from.parts) {
                // FreeItems frees the parts of whatever is in the list, so the item gets its own
                // copy instead of the playlist's pointer.
                item.partCount = from.partCount;
                item.parts = static_cast<ItemPart*>(std::malloc(sizeof(ItemPart) * size_t(from.partCount)));
                std::memcpy(item.parts, from.parts, sizeof(ItemPart) * size_t(from.partCount));
            }
            items.push_back(item);
        }
    } else if (file.toLocal8Bit().size() >= kItemPathSize) {
        // The byte count leaves out the closing zero, so a path of exactly kItemPathSize bytes has
        // no room for it and is refused too.
        fits = false;
    } else {
        PlaylistItem item{};
        SetItemPath(item, file);
        items.push_back(item);
    }
    if (!fits) FreeItems(items);
    return fits;
}

bool LoadSource(const UploadRenderer& renderer, const QString& file, std::vector<PlaylistItem>& items,
                RenderJob& job) {
    // Reset first: the old job may still point into the items that LoadSourceItems is about to
    // free.
    job = RenderJob{};
    bool fits = LoadSourceItems(file, items);
    job.mode = RenderProbe;
    job.firstItem = -1;
    job.startMs = -1;
    job.items = items.empty() ? nullptr : items.data();
    job.itemCount = int(items.size());
    if (!items.empty()) {
        auto probe = renderer.probe ? renderer.probe : &LivelibProbeRenderJob;
        probe(&job);
    }
    return fits;
}

NameProblem CheckTransferName(const QString& name) {
    if (name.isEmpty()) return NameProblem::Empty;
    if (name.contains('/') || name.contains('\\') || name.contains("..")) return NameProblem::Separator;
    return NameProblem::None;
}

bool SafeTransferName(const QString& name) { return CheckTransferName(name) == NameProblem::None; }

// Overwrites the probe's channels and length with 0 and stores pointers to the texts without
// copying them. Fields not set here keep the value they had.
void PrepareJob(RenderJob& job, std::vector<PlaylistItem>& items, const JobTexts& texts, int codec,
                int bitRate, int mode, int sourceRate) {
    job.originator = texts.originator.constData();
    job.description = texts.description.constData();
    job.countryCode = texts.country.constData();
    job.organisationCode = texts.organisation.constData();
    QDateTime now = QDateTime::currentDateTime();
    job.hour = uint8_t(now.time().hour());
    job.minute = uint8_t(now.time().minute());
    job.second = uint8_t(now.time().second());
    job.yearSince2000 = uint8_t(now.date().year() - 2000);
    job.month = uint8_t(now.date().month());
    job.day = uint8_t(now.date().day());
    job.sourceRate = sourceRate;
    job.outputRate = 48000;
    job.channels = 0;
    job.totalSamples = 0;
    job.codec = codec;
    job.bitRate = bitRate;
    job.mode = mode;
    job.firstItem = -1;
    job.startMs = -1;
    job.items = items.empty() ? nullptr : items.data();
    job.itemCount = int(items.size());
}

void ReleaseJobTexts(RenderJob& job) {
    job.originator = job.description = job.countryCode = job.organisationCode = nullptr;
}

void FillBitrates(QComboBox* box, int codec, int channels, int selected) {
    box->clear();
    // A job that went through PrepareJob has 0 channels; the rates are then asked for as mono.
    if (channels <= 0) channels = 1;
    int32_t rates[kBitrateListCapacity] = {};
    int n = LivelibGetBitrates(rates, codec, channels, 48000);
    // Entry 0 stays chosen when the engine does not offer the selected rate.
    int index = 0;
    for (int i = 0; i < n && i < kBitrateListCapacity; ++i) {
        box->addItem(QString::number(rates[i]));
        if (rates[i] == selected) index = i;
    }
    box->setCurrentIndex(n > 0 ? index : 0);
}

namespace {

// The bounds of a single-part selection of a single item, read from the render's
// status (the renderer fills in the item's rate and length).
void ReadSelection(const RenderJob* status, MadeFile& made) {
    if (!status || status->itemCount != 1 || !status->items) return;
    const PlaylistItem& item = status->items[0];
    if (item.partCount != 1 || !item.parts) return;
    int64_t start = item.parts[0].start, end = item.parts[0].end;
    // A rate of 0 fails this test even when the part covers the whole item, so the next check
    // reports it before the divisions below.
    if (start == 0 && end == item.totalSamples && item.sampleRate != 0) return;   // the whole file
    if (item.sampleRate == 0) {
        made.noSampleRate = true;
        return;
    }
    // Multiplied before dividing to keep the milliseconds: sample 66150 at 44100 Hz gives 66150000
    // / 44100 = 1500 ms.
    made.selectionStartMs = start * 1000 / item.sampleRate;
    made.selectionEndMs = end * 1000 / item.sampleRate;
}

}   // namespace

// An address typed without a scheme has an empty one and gets false, as ftp or plain http does.
bool CredentialsMayGoTo(const QString& address) {
    return QUrl(address.trimmed()).scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

bool JobSelection(const RenderJob* job, qint64* startMs, qint64* endMs) {
    MadeFile made;
    ReadSelection(job, made);
    *startMs = made.selectionStartMs;
    *endMs = made.selectionEndMs;
    return made.selectionStartMs >= 0;
}

// Once the renderer is created, each way out destroys it. The extension comes from the header
// call, so the path is known only after that, and `started` hears it before the file is opened.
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
    // A block is written before keepGoing is asked, so a stop takes effect between blocks and not
    // inside one.
    while (block && size != 0 && !writeFailed) {
        if (out.write(reinterpret_cast<const char*>(block), size) != size) writeFailed = true;
        status = api.status(&r);
        if (afterBlock) afterBlock(status ? status->samplesDone : 0, total);
        if (keepGoing && !keepGoing()) {
            made.stopped = true;
            break;
        }
        block = api.nextBlock(&r, &size);
    }
    status = api.status(&r);
    if (!made.stopped && !writeFailed && afterBlock && status) afterBlock(status->samplesDone, total);
    // The status is the renderer's, so the selection is read before destroy.
    ReadSelection(status, made);
    // Closing flushes what QFile still buffers; a write error may show only now, which is why
    // error() is checked afterwards.
    out.close();
    api.destroy(&r);
    if (writeFailed || out.error() != QFileDevice::NoError) {
        // A full disk would otherwise send a truncated file as a good one.
        made.error = QCoreApplication::translate("archive", "Can not create the file to transfer");
        QFile::remove(made.path);
        return made;
    }
    // A stop gives ok false with an empty error; callers tell it from a failure by `stopped`.
    made.ok = !made.stopped;
    return made;
}

// The returned function keeps the bare pointer, so the bar must outlive it. With letEventsRun
// other slots can run in the middle of a render, and the caller has to guard its state against
// them.
std::function<void(int, int)> ProgressBarFollows(QProgressBar* bar, bool letEventsRun) {
    return [bar, letEventsRun](int done, int total) {
        if (bar->maximum() != total) bar->setRange(0, total);
        bar->setValue(done);
        if (letEventsRun) QCoreApplication::processEvents();
    };
}

}   // namespace upload
