// Our SDP offers and answers (RFC 4566) with the payload formats of RFC 3551, 3190,
// 3555, 3640, 7587 and 4040, and the DUP/FID grouping of redundant streams.

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "catalogue/catalogue.h"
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

const char* AacLcConfig(int32_t rate, int32_t channels) {
    const bool mono = channels == 1;
    switch (rate) {
        case 48000: return mono ? "1188" : "1190";
        case 44100: return mono ? "1208" : "1210";
        case 32000: return mono ? "1288" : "1290";
        default: return "";
    }
}

// Explicit SBR signalling (ISO/IEC 14496-3, AudioSpecificConfig with object type 5).
const char* AacHeConfig(int32_t rate, int32_t channels) {
    const bool mono = channels == 1;
    switch (rate) {
        case 48000: return mono ? "2B098800" : "2B118800";
        case 44100: return mono ? "2B8A0800" : "2B920800";
        case 32000: return mono ? "2C0A8800" : "2C128800";
        default: return "";
    }
}

// Explicit PS signalling (object type 29): always one core channel.
const char* AacHeV2Config(int32_t rate) {
    switch (rate) {
        case 48000: return "EB098800";
        case 44100: return "EB8A0800";
        case 32000: return "EC0A8800";
        default: return "";
    }
}

// AudioSpecificConfig of AAC-LD: object type 23, sampling frequency index, channel
// configuration, frameLengthFlag, dependsOnCoreCoder 0, extensionFlag 1.
uint32_t AacLdConfigWord(int32_t rate, int32_t channels, int32_t frameSize) {
    uint32_t sfi;
    switch (rate) {
        case 96000: sfi = 0; break;
        case 44100: sfi = 4; break;
        case 32000: sfi = 5; break;
        default: sfi = 3; break;   // 48000 and anything else
    }
    const uint32_t f = frameSize == 480 ? 5u : 1u;
    return 0xB8000000u | (((sfi << 28) | ((static_cast<uint32_t>(channels) & 15u) << 24)) >> 5) |
           (f << 16);
}

const char* SurroundOrder(int32_t channels) {
    if (channels == 6) return "SVIP.(L,R,C,LFE,Ls,Rs)";
    if (channels == 8) return "SVIP.(L,R,C,LFE,Lss,Rss,Lrs,Rrs)";
    return nullptr;
}

int32_t OpusPtime(const LivelibConfig* c, int32_t rate) {
    if (rate == 0) return 20;
    const int32_t ptime = static_cast<int32_t>(static_cast<int64_t>(c->frameSize) * 1000 / rate);
    // A frame size not yet known would give "a=ptime:0", which no peer can use.
    return ptime > 0 ? ptime : 20;
}

// Writes the description of one codec; returns the payload type written, -1 for
// a codec without a description.
int32_t WriteCodec(SdpWriter& w, SdpNegotiation* n, int32_t rate, int codec, int32_t bitrate,
                   int32_t channels, int32_t port) {
    const LivelibConfig* c = n->config;
    switch (codec) {
        case CodecMp2:
            w.Add("m=audio %d RTP/AVP 14\r\na=rtpmap:14 MPA/90000\r\n"
                  "a=fmtp:14 layer=2; samplerate=%d; bitrate=%d; mode=%s\r\n",
                  port, rate, bitrate, channels == 2 ? "stereo" : "single_channel");
            return 14;
        case CodecMp2DualMono:
            w.Add("m=audio %d RTP/AVP 14\r\na=rtpmap:14 MPA/90000\r\n"
                  "a=fmtp:14 layer=2; samplerate=%d; bitrate=%d; mode=dual_channel\r\n",
                  port, rate, bitrate);
            return 14;
        case CodecAacLc:
        case CodecAacReserved2: {
            const int32_t t = NegotiatedType(n, 97);
            w.Add("m=audio %d RTP/AVP %d\r\nb=TIAS:%d\r\na=rtpmap:%d mpeg4-generic/%d/%d\r\n"
                  "a=fmtp:%d streamtype=5; profile-level-id=41; config=%s; mode=AAC-hbr; "
                  "sizeLength=13; indexLength=3; indexDeltaLength=3; constantDuration=1024; "
                  "bitrate=%d\r\n",
                  port, t, bitrate, t, rate, channels, t, AacLcConfig(rate, channels), bitrate);
            return t;
        }
        case CodecAacHe:
        case CodecAacHeV2: {
            const int32_t t = NegotiatedType(n, 97);
            const char* config =
                codec == CodecAacHe ? AacHeConfig(rate, channels) : AacHeV2Config(rate);
            w.Add("m=audio %d RTP/AVP %d\r\nb=TIAS:%d\r\na=rtpmap:%d mpeg4-generic/%d/%d\r\n"
                  "a=fmtp:%d streamtype=5; profile-level-id=44; config=%s; mode=AAC-hbr; "
                  "sizeLength=13; indexLength=3; indexDeltaLength=3; constantDuration=2048; "
                  "bitrate=%d\r\n",
                  port, t, bitrate, t, rate, channels, t, config, bitrate);
            return t;
        }
        case CodecAacLd:
        case CodecAacLdSurround:
        case CodecAacLdOld: {
            const int32_t t = NegotiatedType(n, 97);
            char word[16];
            snprintf(word, sizeof word, "%X", AacLdConfigWord(rate, channels, c->frameSize));
            w.Add("m=audio %d RTP/AVP %d\r\nb=TIAS:%d\r\na=rtpmap:%d mpeg4-generic/%d/%d\r\n"
                  "a=fmtp:%d streamtype=5; profile-level-id=%d; config=%.6s; mode=AAC-hbr; "
                  "sizeLength=13; indexLength=3; indexDeltaLength=3; constantDuration=%d; "
                  "bitrate=%d\r\n",
                  port, t, bitrate, t, rate, channels, t, channels == 2 ? 25 : 24, word,
                  c->frameSize, bitrate);
            return t;
        }
        case CodecAacEld:
        case CodecAacEldSurround:
        case CodecAacEldV2: {
            const int32_t t = NegotiatedType(n, 97);
            // Peers parse this exact text: the missing spaces stay as they are.
            w.Add("m=audio %d RTP/AVP %d\r\nb=TIAS:%d\r\na=rtpmap:%d mpeg4-generic/%d/%d\r\n"
                  "a=fmtp:%d streamtype=5; profile-level-id=%d; config=%s;mode=AAC-hbr; "
                  "sizeLength=13; indexLength=3;indexDeltaLength=3; constantDuration=480; "
                  "bitrate=%d\r\n",
                  port, t, bitrate, t, rate, channels, t, channels == 2 ? 25 : 24,
                  c->aacConfig ? c->aacConfig : "", bitrate);
            return t;
        }
        case CodecG711A:
            w.Add("m=audio %d RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\n", port);
            return 8;
        case CodecG711U:
            w.Add("m=audio %d RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\n", port);
            return 0;
        case CodecG722:
            w.Add("m=audio %d RTP/AVP 9\r\na=rtpmap:9 G722/8000\r\n", port);
            return 9;
        case CodecL16:
        case CodecL16Surround:
        case CodecL24:
        case CodecL24Surround: {
            const bool l24 = codec == CodecL24 || codec == CodecL24Surround;
            const bool surround = codec == CodecL16Surround || codec == CodecL24Surround;
            const char* order = surround ? SurroundOrder(channels) : nullptr;
            // An answer keeps the far end's type: it decodes by its own mapping.
            const int32_t t = NegotiatedType(n, 97);
            w.Add("m=audio %d RTP/AVP %d\r\na=rtpmap:%d %s/%d/%d\r\n", port, t, t,
                  l24 ? "L24" : "L16", rate, channels);
            if (order) w.Add("a=fmtp:%d channel-order=%s\r\n", t, order);
            return t;
        }
        case CodecXdpc:
        case CodecXdpc24:
        case CodecXdpcVoice:
        case CodecXdpc24Surround: {
            const char* name = codec == CodecXdpc        ? "XDPC"
                               : codec == CodecXdpcVoice ? "XDPCS"
                                                         : "XDPC24";
            const char* order = codec == CodecXdpc24Surround ? SurroundOrder(channels) : nullptr;
            const int32_t t = NegotiatedType(n, 97);
            w.Add("m=audio %d RTP/AVP %d\r\na=rtpmap:%d %s/%d/%d\r\n", port, t, t, name, rate,
                  channels);
            if (order)
                w.Add("a=fmtp:%d bitrate=%d; channel-order=%s\r\n", t, bitrate, order);
            else
                w.Add("a=fmtp:%d bitrate=%d\r\n", t, bitrate);
            return t;
        }
        case CodecOpusLowDelay:
        case CodecOpusVoice: {
            const int32_t t = NegotiatedType(n, 96);
            w.Add("m=audio %d RTP/AVP %d\r\na=rtpmap:%d OPUS/48000/2\r\n"
                  "a=fmtp:%d cbr=%d; useinbandfec=0; sprop-stereo=0; maxaveragebitrate=%d\r\n"
                  "a=ptime:%d\r\n",
                  port, t, t, t, c->opusCbr ? 1 : 0, bitrate, OpusPtime(c, rate));
            return t;
        }
        case CodecOpusAudio: {
            const int32_t t = NegotiatedType(n, 96);
            const int stereo = channels == 2 ? 1 : 0;
            w.Add("m=audio %d RTP/AVP %d\r\na=rtpmap:%d OPUS/48000/2\r\n"
                  "a=fmtp:%d cbr=%d; useinbandfec=0; stereo=%d; sprop-stereo=%d; "
                  "maxaveragebitrate=%d\r\na=ptime:%d\r\n",
                  port, t, t, t, c->opusCbr ? 1 : 0, stereo, stereo, bitrate,
                  OpusPtime(c, rate));
            return t;
        }
        default:
            return -1;
    }
}

// Whether WriteCodec has a description for the codec.
bool Describable(SdpNegotiation* n, int codec) {
    char scratch[kSdpTextSize] = {};
    SdpWriter w(scratch);
    return WriteCodec(w, n, 48000, codec, 64000, 2, 5004) >= 0;
}

}  // namespace

bool BuildSdpMedia(SdpNegotiation* n, char* out, int32_t rate, int codec, int32_t bitrate,
                   int32_t channels, const char* suffix, int32_t port) {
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
          static_cast<unsigned long long>(NowMs(n->clock)), type, address,
          n->agentText ? n->agentText : "", type, address);

    bool ok = !w.failed;
    auto media = [&](int32_t rate, int codec, int32_t bitrate, int32_t channels,
                     const char* suffix, int32_t port) {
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
        media(c->sampleRate, c->codec, c->bitrate, c->channels, "a=sendrecv\r\n",
              n->mediaPorts[0]);
        if (group) {
            add("a=mid:1\r\n", 0);
            for (int i = 1; i < streams; ++i) {
                media(c->sampleRate, c->codec, c->bitrate, c->channels, "a=sendrecv\r\n",
                      n->mediaPorts[i]);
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
            media(c->sampleRate, c->codec, c->bitrate, c->channels, "a=sendonly\r\n",
                  n->mediaPorts[0]);
        if (n->clearMode || Describable(n, c->receiveCodec))
            media(c->receiveRate, c->receiveCodec, c->receiveBitrate, c->receiveChannels,
                  "a=recvonly\r\n", n->mediaPorts[0]);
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
