// Our SDP offers and answers (RFC 4566) with the payload formats of RFC 3551, 3190,
// 3555, 3640, 7587 and 4040, and the DUP/FID grouping of redundant streams.

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "catalogue/catalogue.h"
#include "codecs/codec_table.h"
#include "log.h"
#include "sip/sdp/sdp_negotiation.h"
#include "util/clock.h"

namespace {

// Appends to a text of at most kSdpTextSize bytes; text that does not fit
// leaves the text as it was and marks the writer failed.
struct SdpWriter {
    char* text;
    size_t length;
    bool failed = false;

    explicit SdpWriter(char* t) : text(t), length(strnlen(t, kSdpTextSize)) {}

    void Add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (failed) return;
        const size_t room = kSdpTextSize - length;
        va_list args;
        va_start(args, format);
        const int written = vsnprintf(text + length, room, format, args);
        va_end(args);
        if (written < 0 || static_cast<size_t>(written) >= room) {
            text[length] = '\0';
            failed = true;
            return;
        }
        length += static_cast<size_t>(written);
    }
};

// Payload type of a row marked "negotiated, else <fallback>".
int32_t NegotiatedType(const SdpNegotiation* n, int32_t fallback) {
    const int32_t type = n->sendPayloadType.load();
    return type >= 0 ? type : fallback;
}

// Writes the description of one codec; returns the payload type written, -1 for
// a codec without a description.
int32_t WriteCodec(SdpWriter& w, SdpNegotiation* n, int32_t rate, int codec, int32_t bitrate,
                   int32_t channels, int32_t port) {
    const LivelibConfig* c = n->config;
    SdpMediaArgs args;
    args.port = port;
    args.negotiatedType = n->sendPayloadType.load();
    args.rate = rate;
    args.channels = channels;
    args.bitrate = bitrate;
    args.frameSize = c->frameSize;
    args.aacConfig = c->aacConfig;
    args.opusCbr = c->opusCbr != 0;
    TextSink sink{w.text, w.length, kSdpTextSize, w.failed};
    const int32_t type = CodecSdpMedia(&sink, codec, args);
    w.length = sink.length;
    w.failed = sink.failed;
    return type;
}

// Whether WriteCodec has a description for the codec.
bool Describable(SdpNegotiation* n, int codec) {
    char scratch[kSdpTextSize] = {};
    SdpWriter w(scratch);
    return WriteCodec(w, n, 48000, codec, 64000, 2, 5004) >= 0;
}

}   // namespace

bool BuildSdpMedia(SdpNegotiation* n, char* out, int32_t rate, int codec, int32_t bitrate, int32_t channels,
                   const char* suffix, int32_t port) {
    SdpWriter w(out);
    const size_t before = w.length;
    int32_t type;
    if (n->clearMode) {
        type = NegotiatedType(n, 96);
        w.Add("m=audio %d RTP/AVP %d\r\na=rtpmap:%d clearmode/8000\r\n", port, type, type);
    } else {
        type = WriteCodec(w, n, rate, codec, bitrate, channels, port);
        if (suffix) w.Add("%s", suffix);
    }
    if (w.failed) {
        out[before] = '\0';
        return false;
    }
    n->sendPayloadType = type;
    return true;
}

int BuildSdp(SdpNegotiation* n, char* buffer, bool offer) {
    const LivelibConfig* c = n->config;
    buffer[0] = '\0';
    SdpWriter w(buffer);

    const char* user = n->ownUser;
    if (!user || !user[0] || strnlen(user, 128) >= 128) user = "-";
    const char* address = n->contactAddress ? n->contactAddress : "";
    const char* type = strchr(address, ':') ? "IP6" : "IP4";
    // The session id only has to differ between descriptions (RFC 4566 section 5.2):
    // monotonic milliseconds, not the processor time, which hardly moves while the
    // GUI thread idles.
    w.Add("v=0\r\no=%s %llu 0 IN %s %s\r\ns=%s\r\nc=IN %s %s\r\nt=0 0\r\n", user,
          static_cast<unsigned long long>(NowMs(n->clock)), type, address, n->agentText ? n->agentText : "",
          type, address);

    bool ok = !w.failed;
    auto media = [&](int32_t rate, int codec, int32_t bitrate, int32_t channels, const char* suffix,
                     int32_t port) {
        if (ok) ok = BuildSdpMedia(n, buffer, rate, codec, bitrate, channels, suffix, port);
    };
    auto add = [&](const char* format, int value) {
        if (!ok) return;
        SdpWriter more(buffer);
        more.Add(format, value);
        ok = !more.failed;
    };

    if (n->answerMode == AnswerSymmetric) {
        int streams = 1;   // media descriptions to write, main stream included
        bool group = false;
        if (offer) {
            if (n->mediaPorts[1] != 0 && c->protocol == ProtoScSip) {
                group = true;
                while (streams < kMaxMediaPorts && n->mediaPorts[streams] != 0) ++streams;
                add("a=group:DUP 1", 0);
                for (int i = 2; i <= streams; ++i) add(" %d", i);
                add("\r\n", 0);
            }
        } else if (n->remotePorts[1] != 0 && n->mediaPorts[1] != 0) {
            group = true;
            int remote = 1;
            while (remote < kMaxMediaPorts && n->remotePorts[remote] != 0) ++remote;
            add(n->fidGroup ? "a=group:FID 1" : "a=group:DUP 1", 0);
            for (int j = 2; j <= remote; ++j) add(" %d", j);
            add("\r\n", 0);
            while (streams < remote && n->mediaPorts[streams] != 0) ++streams;
        }
        media(c->sampleRate, c->codec, c->bitrate, c->channels, "a=sendrecv\r\n", n->mediaPorts[0]);
        if (group) {
            add("a=mid:1\r\n", 0);
            for (int i = 1; i < streams; ++i) {
                media(c->sampleRate, c->codec, c->bitrate, c->channels, "a=sendrecv\r\n", n->mediaPorts[i]);
                add("a=mid:%d\r\n", i + 1);
            }
            // An answer announces only the streams it answered.
            if (!offer && streams < kMaxMediaPorts) n->mediaPorts[streams] = 0;
        }
    } else {
        // Each direction only with a description of its own: a codec we cannot
        // describe (a receive codec not yet known) would leave its direction line
        // under the other description, which then claims both directions.
        if (n->clearMode || Describable(n, c->codec))
            media(c->sampleRate, c->codec, c->bitrate, c->channels, "a=sendonly\r\n", n->mediaPorts[0]);
        if (n->clearMode || Describable(n, c->receiveCodec))
            media(c->receiveRate, c->receiveCodec, c->receiveBitrate, c->receiveChannels, "a=recvonly\r\n",
                  n->mediaPorts[0]);
    }

    if (ok && c->sdpAttributes && c->sdpAttributes[0]) {
        SdpWriter more(buffer);
        more.Add("%s", c->sdpAttributes);
        ok = !more.failed;
    }
    if (!ok) {
        LivelibLog(kLogInfo, "sdp too long");
        buffer[0] = '\0';
        return -1;
    }
    LivelibLog(kLogInfo, "sdp:\n%s", buffer);
    return static_cast<int>(strlen(buffer));
}
