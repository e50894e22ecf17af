/*
 * Ties a PlayVideo, its decoder and a preview to a CLiveLib through the hooks in videoPlay.
 * Opening an item with a companion makes the decoder, playing and stills need that decoder, and
 * closing destroys it. The PlayVideo stays in the map from install to uninstall, so one reader
 * serves successive items.
 */
#include "video_replay_install.h"

#include <QSettings>

#include <map>
#include <memory>

#include "binding/clivelib.h"
#include "play_video.h"
#include "video/decoder/video_decoder.h"
#include "video/view_finder.h"

namespace {

struct Replay {
    std::unique_ptr<PlayVideo> play;
    std::unique_ptr<VideoDecoder> decoder;
    DecoderPreviewIF* preview = nullptr;
};

std::map<CLiveLib*, std::unique_ptr<Replay>>& Replays() {
    static std::map<CLiveLib*, std::unique_ptr<Replay>> replays;
    return replays;
}

Replay* Find(CLiveLib& live) {
    auto it = Replays().find(&live);
    return it == Replays().end() ? nullptr : it->second.get();
}

QString OutputTarget() {
    QSettings& s = VideoSettings();
    const QString fallback = QStringLiteral("System default");
    return s.value(QStringLiteral("Video/OutputDriver"), fallback).toString() + "@" +
           s.value(QStringLiteral("Video/Output"), fallback).toString();
}

QString CurrentItemPath(CLiveLib& live) {
    const int n = int(live.playItems.size());
    if (n == 0) return QString();
    // An index outside the list falls back to the first item.
    const int i = live.playlistIndex >= 0 && live.playlistIndex < n ? live.playlistIndex : 0;
    const PlaylistItem& item = live.playItems[size_t(i)];
    // The scan is bounded by the array, so a path that fills it without a terminating zero is
    // still read correctly.
    int len = 0;
    while (len < int(sizeof item.path / sizeof item.path[0]) && item.path[len]) ++len;
    return QString::fromLocal8Bit(item.path, len);
}

bool Open(CLiveLib& live, Replay& r) {
    if (!r.play->OpenFor(CurrentItemPath(live))) return false;
    // A decoder left from an earlier open is reused, and ShowVideoPlay is not emitted again for
    // it.
    if (!r.decoder) {
        r.decoder = std::make_unique<VideoDecoder>(-1, OutputTarget());
        int latency = 0, one = 1;
        r.decoder->SetOption(0, latency);
        r.decoder->SetOption(1, one);
        r.decoder->SetPreview(r.preview);
        r.play->SetDecoder(r.decoder.get());
        // Emitted once the decoder is in place, so a preview handed over in response reaches it
        // directly.
        emit live.ShowVideoPlay(true);
    }
    return true;
}

void Close(CLiveLib& live, Replay& r) {
    // Replay is stopped before anything it uses is taken away. PlayVideo then gives up its decoder
    // pointer under its lock before the decoder is destroyed.
    r.play->Play(false);
    if (!r.decoder) return;
    r.decoder->SetPreview(nullptr);
    emit live.ShowVideoPlay(false);
    r.play->SetDecoder(nullptr);
    r.decoder.reset();
}

}   // namespace

void InstallVideoReplay(CLiveLib& live, VideoTrackReaderFactory readerFactory) {
    auto r = std::make_unique<Replay>();
    r->play = std::make_unique<PlayVideo>(readerFactory ? readerFactory() : nullptr,
                                          [&live] { return live.audioTimeMs[0].load(); });
    // The Replay lives on the heap, so this pointer stays valid for the hooks after ownership
    // moves into the map.
    Replay* raw = r.get();
    live.videoPlayer = raw->play.get();
    Replays()[&live] = std::move(r);
    CLiveLib* l = &live;
    live.videoPlay.open = [l, raw] { return Open(*l, *raw); };
    live.videoPlay.play = [raw](int startMs) {
        if (raw->decoder) raw->play->Play(true, startMs);
    };
    live.videoPlay.show = [raw](qlonglong ms) {
        if (raw->decoder) raw->play->ShowFrameAt(int(ms));
    };
    live.videoPlay.close = [l, raw] { Close(*l, *raw); };
}

void SetVideoReplayPreview(CLiveLib& live, DecoderPreviewIF* preview) {
    Replay* r = Find(live);
    if (!r) return;
    r->preview = preview;
    if (r->decoder) r->decoder->SetPreview(preview);
}

PlayVideo* VideoReplayPlayer(CLiveLib& live) {
    Replay* r = Find(live);
    return r ? r->play.get() : nullptr;
}

VideoDecoder* VideoReplayDecoder(CLiveLib& live) {
    Replay* r = Find(live);
    return r ? r->decoder.get() : nullptr;
}

void UninstallVideoReplay(CLiveLib& live) {
    Replay* r = Find(live);
    if (!r) return;
    // The hooks hold raw pointers to the Replay, so they are cleared before it is closed and
    // freed.
    live.videoPlay = {};
    Close(live, *r);
    live.videoPlayer = nullptr;
    Replays().erase(&live);
}
