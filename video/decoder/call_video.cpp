#include "call_video.h"

#include <QSettings>

#include <map>
#include <memory>

#include "binding/clivelib.h"
#include "decoder_preview.h"
#include "video_decoder.h"
#include "video/view_finder.h"

namespace {

struct CallVideo {
    std::unique_ptr<VideoDecoder> decoder;
    DecoderPreviewIF* preview = nullptr;
};

std::map<CLiveLib*, std::unique_ptr<CallVideo>>& CallVideos() {
    static std::map<CLiveLib*, std::unique_ptr<CallVideo>> calls;
    return calls;
}

CallVideo* Find(CLiveLib& live) {
    auto it = CallVideos().find(&live);
    return it == CallVideos().end() ? nullptr : it->second.get();
}

// The same output target as replay: a DeckLink output plays the call's video too.
QString OutputTarget() {
    QSettings& s = VideoSettings();
    const QString fallback = QStringLiteral("System default");
    return s.value(QStringLiteral("Video/OutputDriver"), fallback).toString() + "@" +
           s.value(QStringLiteral("Video/Output"), fallback).toString();
}

bool Start(CLiveLib& live, CallVideo& c, int port) {
    c.decoder.reset();
    CLiveLib* l = &live;
    // On the address of the call's audio socket: bound to every address, a station
    // on another address of this host (same port numbers, as the call has them)
    // would hear its own pictures and keep the far end's receiver off the port.
    bool v4 = false;
    const uint32_t local = live.bindAddressIPv4.toIPv4Address(&v4);
    // Only the call's peer: the receiver binds an IPv4 socket, so a peer without an
    // IPv4 address sends no video this call can take.
    bool peerV4 = false;
    const uint32_t peer = live.peerAddress.toIPv4Address(&peerV4);
    if (!peerV4 || peer == 0) return false;
    auto decoder = std::make_unique<VideoDecoder>(
        port, OutputTarget(),
        [l](const uint8_t* bytes, int n) {
            // The engine's figure of the second stream's rate.
            LivelibEngine* e = l->engine.load();
            if (e) LivelibCountBytes(&e, bytes, n);
        },
        v4 ? local : 0, peer);
    // The port is taken (another program on this machine): no video, the call goes on.
    if (!decoder->Receiving()) return false;
    // A live picture: no pictures held back before decoding (reported as 231 ms).
    int latency = 0, one = 1;
    decoder->SetOption(0, latency);
    decoder->SetOption(1, one);
    decoder->SetPreview(c.preview);
    c.decoder = std::move(decoder);
    return true;
}

}   // namespace

void InstallCallVideo(CLiveLib& live) {
    CallVideos()[&live] = std::make_unique<CallVideo>();
    CLiveLib* l = &live;
    live.videoReceive.start = [l](int port) {
        CallVideo* c = Find(*l);
        return c && Start(*l, *c, port);
    };
    live.videoReceive.stop = [l] {
        if (CallVideo* c = Find(*l)) c->decoder.reset();
    };
}

void SetCallVideoPreview(CLiveLib& live, DecoderPreviewIF* preview) {
    CallVideo* c = Find(live);
    if (!c) return;
    c->preview = preview;
    // Returns once the decode thread is out of the old preview.
    if (c->decoder) c->decoder->SetPreview(preview);
}

VideoDecoder* CallVideoDecoder(CLiveLib& live) {
    CallVideo* c = Find(live);
    return c ? c->decoder.get() : nullptr;
}

void UninstallCallVideo(CLiveLib& live) {
    live.videoReceive = {};
    live.videoReceiving = false;
    CallVideos().erase(&live);
}
