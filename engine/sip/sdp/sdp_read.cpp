// Reading the far end's SDP, choosing the format, and filling the codec settings.
// Everything taken from the far end is bounded before use: payload types to 0..127,
// rates, channel counts, ports, jitter profile numbers and texts to their fields.

#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <osipparser2/osip_port.h>
#include <osipparser2/sdp_message.h>

#include "catalogue/catalogue.h"
#include "codecs/codec_table.h"
#include "log.h"
#include "sip/sdp/sdp_negotiation.h"
#include "sip/sdp/sdp_parse.h"
#include "util/safe_str.h"

namespace {

// Clock rates outside this are no audio rate of ours; such a format stays unusable.
constexpr int32_t kMinRate = 8000;
constexpr int32_t kMaxRate = 768000;
constexpr int32_t kMaxChannels = 8;
constexpr long kMaxBitrate = 100000000;
constexpr int32_t kMaxJitterMs = 30000;   // keeps (span << 16) | low inside int32
constexpr int32_t kMaxPtimeMs = 1000;

bool Same(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// A decimal number in [low, high] that fills the whole text.
bool ParseNumber(const char* text, long low, long high, long* value) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    const long v = strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < low || v > high) return false;
    *value = v;
    return true;
}

// A decimal number in [low, high] at the start of text; end is set past it.
bool ParseLeadingNumber(const char* text, long low, long high, long* value, const char** end) {
    if (!text) return false;
    errno = 0;
    char* e = nullptr;
    const long v = strtol(text, &e, 10);
    if (errno != 0 || e == text || v < low || v > high) return false;
    *value = v;
    if (end) *end = e;
    return true;
}

// Every format of the far end's audio media while it is read: payload types are
// 0..127 and each is listed once, so 128 entries and the end mark hold any offer.
// Only the usable ones, and unknown ones where room is left, go to offeredFormats.
constexpr int kAllFormats = 129;

struct FormatList {
    SdpFormat* entries;
    int capacity;
};

// The entry with that payload type, searched up to the end mark.
SdpFormat* FindFormat(const FormatList& list, long payloadType) {
    for (int i = 0; i < list.capacity && list.entries[i].payloadType != -1; ++i)
        if (list.entries[i].payloadType == payloadType) return &list.entries[i];
    return nullptr;
}

sdp_media_t* FirstAudioMedia(sdp_message_t* sdp, int* position) {
    for (int i = 0; i < osip_list_size(&sdp->m_medias); ++i) {
        auto* m = static_cast<sdp_media_t*>(osip_list_get(&sdp->m_medias, i));
        if (m && m->m_media && Same(m->m_media, "audio")) {
            if (position) *position = i;
            return m;
        }
    }
    return nullptr;
}

// "rtpmap": "<type> <encoding>/<rate>[/<channels>]".
void ReadRtpmap(const FormatList& list, const char* value) {
    long type, rate, channels = 1;
    const char* p;
    if (!ParseLeadingNumber(value, 0, 127, &type, &p) || *p != ' ') return;
    while (*p == ' ') ++p;
    const char* slash = strchr(p, '/');
    if (!slash) return;
    char encoding[kSdpFieldSize] = {};
    const size_t length = static_cast<size_t>(slash - p);
    if (length < sizeof encoding) memcpy(encoding, p, length);   // too long: stored empty
    const char* rest;
    if (!ParseLeadingNumber(slash + 1, kMinRate, kMaxRate, &rate, &rest)) return;
    if (*rest == '/' && !ParseLeadingNumber(rest + 1, 1, kMaxChannels, &channels, nullptr)) return;
    if (Same(encoding, "OPUS")) {
        // RFC 7587 section 7: the clock is 48000 and "/2" whatever the coded rate and
        // channels; sprop-stereo tells the channels. A peer writing another rate
        // still sends and takes 48 kHz timestamps.
        channels = 1;
        rate = 48000;
    }
    LivelibLog(kLogInfo, "decoded,%ld,%s,%ld,%ld", type, encoding, rate, channels);
    SdpFormat* f = FindFormat(list, type);
    if (!f) return;
    f->rate = static_cast<int32_t>(rate);
    f->channels = static_cast<int32_t>(channels);
    memcpy(f->encoding, encoding, sizeof encoding);
}

// The next token of an fmtp value: separated by any character of seps.
const char* NextToken(const char*& p, const char* seps, char* token, size_t capacity, bool* tooLong) {
    while (*p && strchr(seps, *p)) ++p;
    if (!*p) return nullptr;
    const char* start = p;
    while (*p && !strchr(seps, *p)) ++p;
    const size_t length = static_cast<size_t>(p - start);
    *tooLong = length >= capacity;
    const size_t kept = *tooLong ? capacity - 1 : length;
    memcpy(token, start, kept);
    token[kept] = '\0';
    return token;
}

// Stores a parameter value; a value longer than its field is stored empty.
void StoreText(char* field, size_t capacity, const char* value, bool tooLong) {
    if (tooLong || !SafeStrCopy(field, value, capacity)) field[0] = '\0';
}

void ReadFmtp(SdpNegotiation* n, const FormatList& list, const char* value, bool offer) {
    const char* p = value;
    char token[kSdpChannelOrderSize + 1];
    bool tooLong = false;
    if (!NextToken(p, " ;", token, sizeof token, &tooLong)) return;
    long type;
    if (tooLong || !ParseNumber(token, 0, 127, &type)) return;
    SdpFormat* f = FindFormat(list, type);
    if (!f) return;
    const bool mpa = Same(f->encoding, "MPA");
    const bool opus = Same(f->encoding, "OPUS");
    const char* seps = " ;=";
    char name[kSdpChannelOrderSize + 1];
    while (NextToken(p, seps, name, sizeof name, &tooLong)) {
        LivelibLog(kLogInfo, offer ? "%s," : "testing fmt parameter:%s,", name);
        if (!offer && Same(name, "sbr")) {   // a flag without value
            SafeStrCopy(f->constantDuration, "2048", sizeof f->constantDuration);
            continue;
        }
        enum { None, Duration, Config, Bitrate, Order, Mode, Rate, Stereo, Cbr } what = None;
        if (Same(name, "constantDuration")) what = Duration;
        else if (Same(name, "config")) what = Config;
        else if (Same(name, "bitrate") || Same(name, "maxaveragebitrate")) what = Bitrate;
        else if (Same(name, "channel-order")) what = Order;
        else if (Same(name, "mode")) what = Mode;
        else if (Same(name, "samplerate") && mpa) what = Rate;
        else if (Same(name, "sprop-stereo") && opus) what = Stereo;
        else if (Same(name, "cbr") && opus && offer) what = Cbr;
        if (what == None) continue;   // the value of an unknown name is read as a name
        if (!NextToken(p, seps, token, sizeof token, &tooLong)) break;
        LivelibLog(kLogInfo, offer ? "%s," : "testing fmt parameter:%s,", token);
        switch (what) {
        case Duration: StoreText(f->constantDuration, kSdpFieldSize, token, tooLong); break;
        case Config: StoreText(f->config, kSdpFieldSize, token, tooLong); break;
        case Bitrate: StoreText(f->bitrate, kSdpFieldSize, token, tooLong); break;
        case Order: StoreText(f->channelOrder, kSdpChannelOrderSize, token, tooLong); break;
        case Mode:
            StoreText(f->mode, kSdpFieldSize, token, tooLong);
            if (mpa)
                f->channels =
                    Same(token, "stereo") || Same(token, "joint_stereo") || Same(token, "dual_channel") ? 2
                                                                                                        : 1;
            break;
        case Rate: {
            long rate;
            if (ParseNumber(token, kMinRate, kMaxRate, &rate)) f->rate = static_cast<int32_t>(rate);
            break;
        }
        case Stereo: f->channels = strcmp(token, "1") == 0 ? 2 : 1; break;
        case Cbr: n->config->opusCbr = token[0] == '1' ? 1 : 0; break;
        case None: break;
        }
    }
    if (offer) {
        LivelibLog(kLogInfo, "fmtp decoded,bitrate=%s", f->bitrate);
        LivelibLog(kLogInfo, "fmtp decoded,samplerate=%d", f->rate);
    }
}

// "ebuacip" / "proaudio": "... jbdef <number> <kind> <low>[-<high>]" (EBU Tech 3326).
void ReadJitterProfile(SdpNegotiation* n, const char* value) {
    const char* at = strstr(value, "jbdef ");
    if (!at) return;
    const char* p = at + 6;
    long number, low, high = -1;
    // A negative number has no slot; a low or high out of range is not used.
    if (!ParseLeadingNumber(p, LONG_MIN, LONG_MAX, &number, &p)) return;
    while (*p == ' ') ++p;
    char kind[31] = {};
    size_t k = 0;
    while (*p && *p != ' ' && *p != '\t') {
        if (k + 1 < sizeof kind) kind[k++] = *p;
        ++p;
    }
    if (!ParseLeadingNumber(p, LONG_MIN, LONG_MAX, &low, &p)) return;
    if (*p == '-' && !ParseLeadingNumber(p + 1, LONG_MIN, LONG_MAX, &high, nullptr)) high = -1;
    if (number < 0 || low < 0 || low > kMaxJitterMs || high < -1 || high > kMaxJitterMs) {
        LivelibLog(kLogInfo, "jitterprofile ignored: %s", value);
        return;
    }
    if (number > kJitterProfileCount - 1) number = kJitterProfileCount - 1;
    JitterKind kindCode;
    if (strcmp(kind, "fixed") == 0) kindCode = JitterFixed;
    else if (strcmp(kind, "auto") == 0) kindCode = JitterAuto;
    else return;
    n->jitterProfiles[number] = {kindCode, static_cast<int32_t>(low), static_cast<int32_t>(high)};
    LivelibLog(kLogInfo, "jitterprofile:%ld %s %ld %ld", number, kind, low, high);
}

void ReadAttributes(SdpNegotiation* n, const FormatList& list, sdp_media_t* m, bool offer, int* direction) {
    for (int i = 0; i < osip_list_size(&m->a_attributes); ++i) {
        auto* a = static_cast<sdp_attribute_t*>(osip_list_get(&m->a_attributes, i));
        if (!a || !a->a_att_field) continue;
        const char* field = a->a_att_field;
        const char* value = a->a_att_value;
        LivelibLog(kLogInfo, "att-field: %s\n  att-value: %s", field, value ? value : "");
        if (strcmp(field, "rtpmap") == 0) {
            if (value) ReadRtpmap(list, value);
        } else if (strcmp(field, "fmtp") == 0) {
            if (value) ReadFmtp(n, list, value, offer);
        } else if (!offer) {
            continue;
        } else if (strcmp(field, "ebuacip") == 0 || strcmp(field, "proaudio") == 0) {
            if (value) ReadJitterProfile(n, value);
        } else if (strcmp(field, "ptime") == 0) {
            long ptime;
            if (value && ParseNumber(value, 1, kMaxPtimeMs, &ptime))
                n->config->ptime = static_cast<int>(ptime);
        } else if (strcmp(field, "sendrecv") == 0) {
            *direction = SdpSendRecv;
        } else if (strcmp(field, "sendonly") == 0) {
            *direction = SdpSendOnly;
        } else if (strcmp(field, "recvonly") == 0) {
            *direction = SdpRecvOnly;
        }
    }
}

// The bit rate a format names, or 0 when it names none usable.
int32_t FormatBitrate(const SdpFormat& f) {
    long v;
    return ParseNumber(f.bitrate, 1, kMaxBitrate, &v) ? static_cast<int32_t>(v) : 0;
}

// The first "a=group:DUP", else the first "a=group:FID"; from it the next "m=" is
// the main stream and each later "m=" a redundant stream.
void ReadGroup(SdpNegotiation* n, const char* text, bool offer) {
    const char* group = strstr(text, "a=group:DUP");
    if (!group) {
        group = strstr(text, "a=group:FID");
        if (group && offer) n->fidGroup = true;
    }
    if (!group) return;
    // "m=" counts only at the start of a line, not inside an attribute value.
    auto nextMedia = [text](const char* from) {
        for (const char* m = strstr(from, "m="); m; m = strstr(m + 2, "m="))
            if (m == text || m[-1] == '\n') return m;
        return static_cast<const char*>(nullptr);
    };
    const char* m = nextMedia(group);
    if (!m) return;
    int count = 1;
    for (m = nextMedia(m + 2); m && count <= 6; m = nextMedia(m + 2)) {
        long port;
        const char* p = m;
        for (int i = 0; i < 8 && *p && *p != '\r' && *p != '\n'; ++i) ++p;
        if (p != m + 8 || !ParseLeadingNumber(p, 1, 65535, &port, nullptr)) break;
        n->remotePorts[count++] = static_cast<int32_t>(port);
    }
    n->remotePorts[count] = 0;
}

// A format chosen by its static payload type.
void SetStatic(SdpFormat& f, const char* encoding, int32_t rate, int32_t channels, const char* bitrate) {
    SafeStrCopy(f.encoding, encoding, sizeof f.encoding);
    f.rate = rate;
    f.channels = channels;
    if (bitrate) SafeStrCopy(f.bitrate, bitrate, sizeof f.bitrate);
}

bool UsableEncoding(const char* e) { return CodecRowForSdpEncoding(e) || Same(e, "clearmode"); }

SdpFormatView View(const SdpFormat& f) {
    return SdpFormatView{f.encoding, f.constantDuration, f.config, f.mode, f.channelOrder, f.channels};
}

// MPA's rtpmap clock is 90000; without "samplerate" the usual 48000 is meant.
int32_t MpaRate(const SdpFormat& f) { return f.rate > 0 && f.rate != 90000 ? f.rate : 48000; }

bool OneOf(int32_t value, std::initializer_list<int32_t> values) {
    for (int32_t v : values)
        if (v == value) return true;
    return false;
}

// Sampling rates Layer II codes (ISO/IEC 11172-3 and the half rates of 13818-3).
bool MpaRateCoded(int32_t rate) { return OneOf(rate, {16000, 22050, 24000, 32000, 44100, 48000}); }

// The sampling frequency table of ISO/IEC 14496-3.
bool AacRateCoded(int32_t rate) {
    return OneOf(rate, {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000});
}

// Whether we can code the format: a static type of ours, or a dynamic one whose
// encoding we know at a rate its codec has. Clear mode only with its option: our
// answer could otherwise name a codec the far end did not offer.
bool FormatUsable(const SdpNegotiation* n, const SdpFormat& f) {
    switch (f.payloadType) {
    case 0:
    case 8:
    case 9:
    case 10:
    case 11: return true;
    case 14: return MpaRateCoded(MpaRate(f));
    default: break;
    }
    if (f.payloadType < 96 || !UsableEncoding(f.encoding)) return false;
    if (Same(f.encoding, "clearmode")) return n->clearMode != 0;
    if (Same(f.encoding, "MPA")) return MpaRateCoded(MpaRate(f));
    if (Same(f.encoding, "mpeg4-generic")) return AacRateCoded(f.rate);
    return true;
}

// A bit rate the far end names, held inside what the codec codes at that rate and
// channel count (the encoders refuse or misbehave outside it).
int32_t CodecBitrate(int codec, int32_t channels, int32_t rate, int32_t bitrate) {
    if (bitrate <= 0 || !(IsMpegLayer2(codec) || IsAacCodec(codec) || IsOpus(codec))) return bitrate;
    int32_t list[kBitrateListCapacity] = {};
    LivelibGetBitrates(list, codec, channels, rate);
    int32_t low = 0, high = 0;
    for (int i = 0; i < kBitrateListCapacity && list[i] > 0; ++i) {
        if (low == 0 || list[i] < low) low = list[i];
        if (list[i] > high) high = list[i];
    }
    if (high == 0) return bitrate;
    return bitrate < low ? low : bitrate > high ? high : bitrate;
}

}   // namespace

void SdpReadFormats(SdpNegotiation* n, sdp_message_t* sdp, bool offer) {
    for (SdpFormat& f : n->offeredFormats) f = SdpFormat{};
    int position = 0;
    sdp_media_t* audio = FirstAudioMedia(sdp, &position);
    if (!audio) return;
    // Only the entries in use are reset: the whole table is 55 KB, more than the
    // rest of reading an offer costs.
    static thread_local SdpFormat all[kAllFormats];
    const FormatList list{all, kAllFormats};
    int count = 0;
    all[0].payloadType = -1;
    for (int i = 0; i < osip_list_size(&audio->m_payloads) && count < kAllFormats - 1; ++i) {
        long type;
        if (!ParseNumber(static_cast<const char*>(osip_list_get(&audio->m_payloads, i)), 0, 127, &type))
            continue;   // not an RTP payload type
        if (FindFormat(list, type)) continue;
        SdpFormat& f = all[count++];
        f = SdpFormat{};
        f.payloadType = static_cast<int32_t>(type);
        if (!offer) f.channels = 1;
        all[count].payloadType = -1;
    }

    int direction = SdpSendRecv;
    if (offer) {
        // Every audio description: redundant streams repeat the formats; a video
        // description's payload types would overwrite the audio formats.
        for (int i = position; i < osip_list_size(&sdp->m_medias); ++i) {
            auto* m = static_cast<sdp_media_t*>(osip_list_get(&sdp->m_medias, i));
            if (m && m->m_media && Same(m->m_media, "audio")) ReadAttributes(n, list, m, offer, &direction);
        }
    } else {
        ReadAttributes(n, list, audio, offer, &direction);
    }

    // The bounded list keeps the far end's order. Formats we cannot code take only
    // the places the usable ones leave: a peer listing many codecs of its own first
    // (baresip lists every module it has) must not push ours out of the list.
    const int room = kSdpFormatSlots - 1;
    bool usableAt[kAllFormats] = {};
    int usable = 0;
    for (int i = 0; i < count; ++i) {
        usableAt[i] = FormatUsable(n, all[i]);
        usable += usableAt[i] ? 1 : 0;
    }
    int unknownRoom = usable < room ? room - usable : 0;
    int kept = 0;
    for (int i = 0; i < count && kept < room; ++i) {
        if (!usableAt[i]) {
            if (unknownRoom == 0) continue;
            --unknownRoom;
        }
        n->offeredFormats[kept++] = all[i];
    }
    if (!offer) return;
    n->direction = direction;

    for (const JitterProfile& p : n->jitterProfiles) {
        if (p.kind == JitterFixed) {
            n->config->jitter = p.low;
        } else if (p.kind == JitterAuto) {
            const int32_t span = p.high > p.low ? p.high - p.low : p.low - p.high;
            LivelibLog(kLogInfo, "Set auto jitter:%d", span);
            n->config->jitter = (span << 16) | p.low;
        } else {
            continue;
        }
        break;
    }
    LivelibLog(kLogInfo, "foundsendrecv,%d,%d", direction, n->answerMode);
}

void SdpReadRedundantStreams(SdpNegotiation* n, sdp_message_t* sdp, bool offer) {
    if (offer) n->fidGroup = false;
    n->remotePorts[1] = 0;
    char* text = nullptr;
    if (sdp_message_to_str(sdp, &text) != 0 || !text) return;
    ReadGroup(n, text, offer);
    osip_free(text);
}

int SelectSdpFormat(SdpNegotiation* n) {
    for (int i = 0; i < kSdpFormatSlots && n->offeredFormats[i].payloadType != -1; ++i) {
        SdpFormat& f = n->offeredFormats[i];
        switch (f.payloadType) {
        case 0: SetStatic(f, "PCMU", 8000, 1, "64000"); return i;
        case 8: SetStatic(f, "PCMA", 8000, 1, "64000"); return i;
        case 9: SetStatic(f, "G722", 8000, 1, "64000"); return i;
        case 10: SetStatic(f, "L16", 44100, 2, nullptr); return i;
        case 11: SetStatic(f, "L16", 44100, 1, nullptr); return i;
        case 14:
            if (!FormatUsable(n, f)) break;
            SetStatic(f, "MPA", MpaRate(f), f.channels > 0 ? f.channels : 1, nullptr);
            return i;
        default:
            if (!FormatUsable(n, f)) break;
            if (Same(f.encoding, "MPA")) f.rate = MpaRate(f);
            return i;
        }
    }
    return -1;
}

void FillNetOutputWithCodec(SdpNegotiation* n) {
    LivelibConfig* c = n->config;
    const SdpFormat& f = n->sendFormat;
    const CodecFamilyRow* row = CodecRowForSdpEncoding(f.encoding);
    if (!row) return;
    int32_t frameSize = 0;
    c->codec = row->codecFromSdp(View(f), true, &frameSize);
    if (row->sdpFixedRate > 0) {
        // Telephone coders: one channel at their own rate.
        c->bitrate = row->sdpSendBitrate;
        c->channels = 1;
        return;
    }
    const int32_t bitrate = CodecBitrate(c->codec, f.channels, f.rate, FormatBitrate(f));
    if (row->sdpPcmBitrate) c->bitrate = f.channels * f.rate * (IsL24(c->codec) ? 24 : 16);
    else if (bitrate) c->bitrate = bitrate;
    else if (row->sdpSendBitrate) c->bitrate = row->sdpSendBitrate;
    c->sampleRate = f.rate;
    c->channels = f.channels;
    if (frameSize) {
        // AAC-LD/ELD: the far end's frame length and configuration.
        c->frameSize = frameSize;
        if (c->aacConfig) SafeStrCopy(c->aacConfig, f.config, kAacConfigSize);
    }
    // Sent with the far end's type: a peer that maps 97 to another rate would
    // otherwise decode our stream with its own meaning of 97.
    if (row->sdpSendsFarEndType) n->sendPayloadType = f.payloadType;
}

void FillNetInputWithCodec(SdpNegotiation* n) {
    LivelibConfig* c = n->config;
    const SdpFormat& f = n->receiveFormat;
    const char* e = f.encoding;
    if (Same(e, "clearmode")) {
        c->receiveCodec = c->codec;
        c->receiveBitrate = c->bitrate;
        c->receiveRate = c->codec == CodecG722 ? 16000 : IsG711(c->codec) ? 8000 : c->sampleRate;
        c->receiveChannels = c->channels;
    } else if (const CodecFamilyRow* row = CodecRowForSdpEncoding(e)) {
        c->receiveCodec = row->codecFromSdp(View(f), false, nullptr);
        const int32_t bitrate = CodecBitrate(c->receiveCodec, f.channels, f.rate, FormatBitrate(f));
        if (row->sdpFixedRate > 0) {
            c->receiveBitrate = row->sdpReceiveBitrate;
            c->receiveRate = row->sdpFixedRate;
            c->receiveChannels = 1;
        } else {
            if (row->sdpPcmBitrate)
                c->receiveBitrate = f.channels * f.rate * (IsL24(c->receiveCodec) ? 24 : 16);
            else if (bitrate) c->receiveBitrate = bitrate;
            else if (row->sdpReceiveBitrate) c->receiveBitrate = row->sdpReceiveBitrate;
            c->receiveRate = f.rate;
            c->receiveChannels = f.channels;
        }
    }
    LivelibLog(kLogInfo, "FillNetInputWithCodec %s,netinputsamplerate=%d", e, c->receiveRate);
}

bool SdpAudioEndpoint(sdp_message_t* sdp, const char** address, int32_t* port) {
    sdp_media_t* audio = FirstAudioMedia(sdp, nullptr);
    if (!audio) return false;
    sdp_connection_t* c = static_cast<sdp_connection_t*>(osip_list_get(&audio->c_connections, 0));
    if (!c || !c->c_addr) c = sdp->c_connection;
    if (!c || !c->c_addr || !c->c_addr[0]) return false;
    long p;
    if (!ParseNumber(audio->m_port, 0, 65535, &p)) return false;
    *address = c->c_addr;
    *port = static_cast<int32_t>(p);
    return true;
}

int32_t SdpVideoPort(sdp_message_t* sdp) {
    if (!sdp) return 0;
    for (int i = 0; i < osip_list_size(&sdp->m_medias); ++i) {
        auto* m = static_cast<sdp_media_t*>(osip_list_get(&sdp->m_medias, i));
        long port;
        if (m && m->m_media && Same(m->m_media, "video"))
            return ParseNumber(m->m_port, 0, 65535, &port) ? static_cast<int32_t>(port) : 0;
    }
    return 0;
}

SdpResult SdpTakeOffer(SdpNegotiation* n, sdp_message_t* sdp, const char** address) {
    for (JitterProfile& p : n->jitterProfiles) p = JitterProfile{};
    int32_t port = 0;
    const char* where = nullptr;
    if (!sdp || !SdpAudioEndpoint(sdp, &where, &port)) return SdpNoAudio;
    SdpReadFormats(n, sdp, true);
    const int chosen = SelectSdpFormat(n);
    if (chosen < 0) {
        LivelibLog(kLogInfo, "no usable audio format offered");
        return SdpNoUsableFormat;
    }
    const SdpFormat& f = n->offeredFormats[chosen];
    switch (n->direction) {
    case SdpSendOnly: n->receiveFormat = f; break;
    case SdpRecvOnly:
        n->sendFormat = f;
        if (n->answerMode == AnswerSymmetric) FillNetOutputWithCodec(n);
        break;
    default:
        if (n->clearMode) {
            n->sendFormat = f;
            n->receiveFormat = f;
            n->sendPayloadType = f.payloadType;
            FillNetInputWithCodec(n);
        } else if (n->answerMode == AnswerSymmetric) {
            n->sendFormat = f;
            n->receiveFormat = f;
            FillNetOutputWithCodec(n);
            FillNetInputWithCodec(n);
        } else {
            n->receiveFormat = f;
            FillNetInputWithCodec(n);
            n->sendPayloadType = -1;
        }
        break;
    }
    n->remotePorts[0] = port;
    SdpReadRedundantStreams(n, sdp, true);
    *address = where;
    LivelibLog(kLogInfo, "SDP address: %s,port: %d", where, port);
    return SdpOk;
}

SdpResult SdpTakeAnswer(SdpNegotiation* n, sdp_message_t* sdp, const char** address) {
    int32_t port = 0;
    const char* where = nullptr;
    if (!sdp || !SdpAudioEndpoint(sdp, &where, &port)) return SdpNoAudio;
    LivelibLog(kLogInfo, "SDP address: %s,port: %d", where, port);
    SdpReadFormats(n, sdp, false);
    int chosen = SelectSdpFormat(n);
    if (chosen < 0) {
        // An answer names what we offered; a peer we cannot read gets the common
        // fallback, G.722.
        SdpFormat& f = n->offeredFormats[0];
        f = SdpFormat{};
        f.payloadType = 9;
        SetStatic(f, "G722", 8000, 1, "64000");
        chosen = 0;
    }
    n->receiveFormat = n->offeredFormats[chosen];
    FillNetInputWithCodec(n);
    n->remotePorts[0] = port;
    SdpReadRedundantStreams(n, sdp, false);
    *address = where;
    return SdpOk;
}

sdp_message_t* SdpParse(const char* text) { return text ? SdpParseBody(text, strlen(text)) : nullptr; }

void SdpFree(sdp_message_t* sdp) {
    if (sdp) sdp_message_free(sdp);
}
