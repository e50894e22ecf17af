// Play file and playlist control: loading and probing the play file, the
// current item, start and stop of the engine's player and the item's end.

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdlib>
#include <cstring>

#include "clivelib.h"

namespace {

constexpr int kPlayBegins = 56;
constexpr int kPlayEnds = 57;
constexpr int kPlayTimerStart = 2;
constexpr int kPlayTimerStop = 3;
constexpr int kLoadFailed = 1;
constexpr int kLoadMpeg = 33;
constexpr char kNoFile[] = "nonexistentfile.wav";

void SetLocalPath(PlaylistItem& item, const QString& path) {
    const QByteArray local = path.toLocal8Bit();
    std::memset(item.path, 0, sizeof item.path);
    if (local.size() < kItemPathSize) std::memcpy(item.path, local.constData(), size_t(local.size()));
}

}   // namespace

CLiveLib::PlayItemArray::~PlayItemArray() {
    for (PlaylistItem& item : *this) {
        std::free(item.parts);
        std::free(item.levels);
    }
}

bool CLiveLib::HaltPlayTimer() {
    // A tick in progress holds the lock until it has left the engine; once
    // `playing` is clear under it, no further tick enters the player.
    std::lock_guard<std::mutex> gate(playTimerLock);
    return playing.exchange(false);
}

void CLiveLib::ClearPlaylist() {
    // The engine's player, the play timer and the output hand-over read the
    // items while playing: take the player out and let each reader leave first.
    if (HaltPlayTimer()) {
        emit StartStopTimer(kPlayTimerStop, 0);
        if (engineSlot) playApi.setPlayOn(&engineSlot, false);
    }
    QuiesceAudio();
    for (PlaylistItem& item : playItems) {
        std::free(item.parts);
        std::free(item.levels);
    }
    playItems.clear();
    playJob.items = nullptr;
    playJob.itemCount = 0;
    playJob.totalSamples = 0;
}

int CLiveLib::LoadPlayFile(const QString& pathIn) {
    playJob.fileStatus = 0;
    std::vector<PlaylistEntry> entries;
    bool playlist = false;
    int count = 0;
    if (!pathIn.isEmpty()) {
        playlistIndex = 0;
        if (!QFileInfo::exists(pathIn)) return kLoadFailed;
        const QString ext = QFileInfo(pathIn).suffix().toLower();
        if (ext == "mp3" || ext == "mp2" || ext == "mus") {
            ClearPlaylist();
            return kLoadMpeg;
        }
        ClearPlaylist();
        if (ext == "zpl") {
            count = media.readPlaylist ? media.readPlaylist(pathIn, false, entries) : 0;
            playlist = count > 0;
        } else if (ext == "wav" || ext == "bwf") {
            count = 1;
        }
        if (count > 0) playFilePath = pathIn;
    } else if (playFilePath.endsWith(".zpl", Qt::CaseInsensitive)) {
        count = media.readPlaylist ? media.readPlaylist(playFilePath, false, entries) : 0;
        playlist = count > 0;
        if (count > 0) ClearPlaylist();
    }
    if (count > 0) {
        playItems.assign(size_t(count), PlaylistItem{});
        SetLocalPath(playItems[0], playFilePath);
        for (int i = 0; playlist && i < count; ++i) {
            PlaylistItem& item = playItems[size_t(i)];
            const PlaylistEntry& e = entries[size_t(i)];
            SetLocalPath(item, e.path);
            const int n = std::min<int>(e.displayName.size(), 255);
            std::memcpy(item.displayName, e.displayName.utf16(), size_t(n) * 2);
            item.parts = static_cast<ItemPart*>(std::malloc(sizeof(ItemPart)));
            item.parts[0] = {e.start, e.end};
            item.partCount = 1;
        }
        playJob.items = playItems.data();
        playJob.itemCount = count;
        playJob.mode = RenderProbe;
        playJob.startMs = -1;
        playJob.firstItem = pathIn.isEmpty() ? -1 : 0;
    }
    if (!QFileInfo::exists(playFilePath)) {
        emit NewPlayFileEditor(kNoFile, 0);
        playFilePath.clear();
        ClearPlaylist();
        return kLoadFailed;
    }
    if (!playItems.empty()) {
        if (playApi.probe) playApi.probe(&playJob);
        else playJob.fileStatus = kLoadFailed;
    }
    if (playJob.totalSamples == 0 || playJob.fileStatus != 0) {
        const int status = playJob.fileStatus;
        emit NewPlayFileEditor(kNoFile, 0);
        playFilePath.clear();
        ClearPlaylist();
        return status != 0 ? status : kLoadFailed;
    }
    UpdatePlayLength(-1);
    if (!pathIn.isEmpty()) emit NewPlayFileEditor(playFilePath, playlistIndex);
    return 0;
}

void CLiveLib::UpdatePlayLength(int samples) {
    const int n = int(playItems.size());
    if (samples <= 0) {
        if (n < 2) {
            samples = playJob.totalSamples;
        } else if (playlistIndex >= 0 && playlistIndex < n) {
            const PlaylistItem& item = playItems[size_t(playlistIndex)];
            samples = item.partCount != 0 && item.parts ? item.parts[0].end - item.parts[0].start
                                                        : item.totalSamples;
        }
    }
    playRemaining = samples;
    int seconds = 0;
    if (playlistIndex >= 0 && playlistIndex < n && playItems[size_t(playlistIndex)].sampleRate != 0)
        seconds = samples / playItems[size_t(playlistIndex)].sampleRate + 1;
    playTimeLeft[0] = seconds / 60;
    playTimeLeft[1] = seconds % 60;
}

void CLiveLib::NewPlaylistStart(int nr) {
    // Nothing loaded (a refused playlist open in the editor): no item to follow, and
    // the editor's choice of row stays as it is.
    if (playItems.empty()) return;
    if (nr >= 0 && nr < int(playItems.size())) playlistIndex = nr;
    UpdatePlayLength(-1);
    emit PlayListFileNrUpdated(playlistIndex);
}

QString CLiveLib::GetPlayName() const {
    const QString base = QFileInfo(playFilePath).completeBaseName();
    if (playItems.size() < 2 || playlistIndex < 0 || playlistIndex >= int(playItems.size())) return base;
    const PlaylistItem& item = playItems[size_t(playlistIndex)];
    int n = 0;
    while (n < 255 && item.displayName[n]) ++n;
    return base + "/" + QString::fromUtf16(item.displayName, n);
}

int CLiveLib::StartStopPlay(int positionMs, bool noAdvanceFlag) {
    if (playItems.empty()) return 1;
    if (positionMs == -2) {
        HaltPlayTimer();
        StopVideoPlay();
        if (!engineSlot) return 1;
        emit StartStopTimer(kPlayTimerStop, 0);
        playApi.setPlayOn(&engineSlot, false);
        UpdatePlayLength(-1);
        emit redrawPlay();
        // The end report's receivers may start again at once (the player's loop):
        // the devices and the engine stay for that and stop only if nothing plays
        // by the next turn of the event loop, so a loop has no restart gap.
        if (stopAudioIfIdle) stopAudioIfIdle();
        else
            QTimer::singleShot(0, this, [this] {
                if (!playing.load()) StopAudioIfIdle();
            });
        emit UpdateCall(GetPlayName(), kPlayEnds);
        return 0;
    }
    if (HaltPlayTimer()) {
        emit StartStopTimer(kPlayTimerStop, 0);
        // The old request's readers leave before the player restarts.
        if (engineSlot) playApi.setPlayOn(&engineSlot, false);
        QuiesceAudio();
    }
    endReached = false;
    noAdvance = noAdvanceFlag;
    if (!engineSlot) StartEngine(0);
    if (!engineSlot) return 1;
    const int index = std::clamp(playlistIndex, 0, int(playItems.size()) - 1);
    const PlaylistItem& item = playItems[size_t(index)];
    PlayRequest request{};
    request.channels = settings.channels;
    request.fileRate = item.sampleRate;
    request.itemCount = int(playItems.size());
    request.items = playItems.data();
    request.itemIndex = playlistIndex;
    request.startMs = positionMs;
    playApi.startPlay(&engineSlot, &request);
    OpenVideoPlay();
    PlayRequest* info = playApi.getPlayInfo(&engineSlot);
    if (!info) {
        ClearPlaylist();
        emit redrawPlay();
        return 1;
    }
    UpdatePlayLength(info->partSamples);
    emit redrawPlay();
    int64_t start = 0;
    if (positionMs < 0) start = item.partCount != 0 && item.parts ? item.parts[0].start : 0;
    else start = int64_t(positionMs) * item.sampleRate / 1000;
    playPosition = playStart = int(start);
    // The output hand-over counts the position while playing is set; it is clear here.
    play.remaining = playRemaining;
    play.position = play.start = playPosition;
    playItemRate = item.sampleRate;
    if (resetTimestamps) resetTimestamps();
    else ResetTimestamps();
    if (!StartPlayAudio()) return 1;
    // A device that came up at another rate reconfigured the engine, which ends
    // its player: the same request again, now converted to the new rate.
    if (!playApi.getPlayInfo(&engineSlot)) {
        playApi.startPlay(&engineSlot, &request);
        if (!playApi.getPlayInfo(&engineSlot)) return 1;
    }
    playing = true;
    emit StartStopTimer(kPlayTimerStart, 50);
    playApi.setPlayOn(&engineSlot, true);
    if (videoPlay.play && playItemRate > 0) videoPlay.play(int(int64_t(playStart) * 1000 / playItemRate));
    emit UpdateCall(GetPlayName(), kPlayBegins);
    return 0;
}

bool CLiveLib::StartPlayAudio() {
    if (startAudio) return startAudio(false).isEmpty();
    QString dropped;
    return StartAudio(dropped, 0);
}

bool CLiveLib::myplayTimer() {
    std::lock_guard<std::mutex> gate(playTimerLock);
    LivelibEngine* e = engine.load();
    // A tick that comes after a stop finds no player of its own: it leaves the
    // engine alone (the player it knew may be replaced by now).
    if (!e || !playing.load()) {
        endReached = false;
        return true;
    }
    const int r = playApi.playTimer(&e, false);
    endReached = r == 0;
    return r != 0;
}

void CLiveLib::myplayFileEnd() {
    if (!engineSlot || !endReached.load()) return;
    playApi.setPlayOn(&engineSlot, false);
    emit StopPlay();
    const int n = int(playItems.size());
    if (n >= 2 && !noAdvance) {
        playlistIndex = playlistIndex + 1 < n ? playlistIndex + 1 : 0;
        UpdatePlayLength(-1);
        emit PlayListFileNrUpdated(playlistIndex);
    }
    endReached = false;
}

int CLiveLib::AskMonoOrStereo(const PlaylistItem* items, int count) {
    if (!items || count <= 0) return 0;
    bool same = true;
    for (int i = 1; i < count; ++i) same = same && items[i].channels == items[0].channels;
    if (same) return items[0].channels;
    return mixedChannelsBox ? mixedChannelsBox() : 0;
}

bool CLiveLib::OpenVideoPlay() { return videoPlay.open && videoPlay.open(); }

void CLiveLib::StopVideoPlay() {
    if (videoPlay.close) videoPlay.close();
}

void CLiveLib::PlayShow(qlonglong ms) {
    if (ms < 0) StopVideoPlay();
    else if (OpenVideoPlay() && videoPlay.show) videoPlay.show(ms);
}

QString CLiveLib::ConvertToRecording(const QString& path) {
    std::unique_ptr<DecodedAudio> reader = media.openDecoder ? media.openDecoder(path) : nullptr;
    if (!reader) return QString();
    const QFileInfo source(path);
    if (reader->isPcm) {
        const QString target = recordFolder + "/" + source.fileName();
        // Already in the recording folder under its own name: use it as it is.
        if (QFileInfo(target).absoluteFilePath() == source.absoluteFilePath()) return path;
        QString free = target;
        for (int i = 1; QFileInfo::exists(free); ++i)
            free = recordFolder + "/" + source.completeBaseName() + "_" + QString::number(i) + "." +
                   source.suffix();
        return QFile::copy(path, free) ? free : QString();
    }
    if (reader->channels == 0 || !media.createRecorder) return path;
    // The recorder picks a name no file has (".wav" and ".mp4"), so an earlier
    // recording of the same name stays.
    std::unique_ptr<RecorderControl> recorder =
        media.createRecorder(recordFolder, source.fileName().section('.', 0, 0), -1, "%b");
    if (!recorder || recorder->FolderError()) return QString();
    recorder->Start(RecorderFormat{reader->channels, reader->sampleRate, 16, 0, 0, 0});
    const int32_t* samples = nullptr;
    int64_t frames = 0;
    for (int n = reader->Next(&samples); n > 0; n = reader->Next(&samples)) {
        recorder->WriteSamples(samples, n, reader->channels);
        recorder->Flush();
        frames += n;
        emit convertProgress(reader->Progress());
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (recorder->Stop() == 0 || frames == 0) return QString();
    return recorder->FileName();
}

void CLiveLib::NewProfile(StationProfile* station) {
    if (!station) return;
    {
        // The device threads read the station and its rates and channels in the
        // hand-over and the engine's audio path, the worker in the receive path:
        // neither is inside while they change.
        std::lock_guard<std::recursive_mutex> held(workerLock);
        stopping.store(true);
        WaitHandoverQuiet();
        TakeProfile(*station);
        stopping.store(false);
    }
    SetupAudioFormat();
    if (engineSlot) StartEngine(0);
}

void CLiveLib::TakeProfile(const StationProfile& station) {
    profile = station;
    if (profile.protocol == 37) {
        // 100 ms extra buffer with a 100 ms dynamic range, XDPC at 48 kHz.
        profile.jitter = (100 << 16) | 100;
        profile.codec = 12;
        profile.bitrate = 48000;
        profile.sampleRate = 48000;
        profile.frames = 1;
        profile.compatMode = 0;
        std::memset(profile.user, 0, sizeof profile.user);
        std::strncpy(profile.user, "Default user", sizeof profile.user - 1);
        settings.sipUser = account.user.constData();
    } else if (QString::fromUtf8(profile.user, int(qstrnlen(profile.user, sizeof profile.user)))
                   .compare("Default user", Qt::CaseInsensitive) == 0) {
        settings.sipUser = defaultUser.user.constData();
        settings.sipPassword = defaultUser.password.constData();
        settings.displayName = defaultUser.displayName.constData();
    } else {
        settings.displayName = nullptr;
    }
    settings.station = &profile;
    settings.inputRate = settings.outputRate = profile.sampleRate >= 44100 ? profile.sampleRate : 48000;
    settings.codec = profile.codec;
    settings.channels = profile.channels;
    settings.sampleRate = profile.sampleRate;
    settings.bitrate = profile.bitrate;
}
