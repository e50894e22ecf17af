/*
 * Answers questions about the fixed set of codecs and protocols: channel counts, sample rates and
 * labels of a codec, the bit rates it offers, protocol names to codes and back, and which family
 * an id belongs to. A codec id is the index of its row in kCodecs, while protocol names are found
 * by scanning a table in order. LivelibGetBitrates builds its answer in the caller's array through
 * RateList. The remaining functions read constant tables or compare numbers, so no set-up is
 * needed and no state is kept between calls.
 */
#include "catalogue/catalogue.h"

#include <cstring>
#include <initializer_list>

namespace {

// The arguments become one braced list. An empty CH() gives {}, which leaves the first channel
// count 0, and CodecOffered reads that 0 as "not offered".
#define CH(...) \
    { __VA_ARGS__ }
#define SR(...) \
    { __VA_ARGS__ }
#define R441_48 SR(44100, 48000)
#define RHIGH SR(44100, 48000, 88200, 96000, 176400, 192000)

// LivelibGetCodecInfo indexes this table with the codec id, so a row may not be moved or removed.
// Row 32 holds -1 as its channel count and therefore still counts as offered; row 33 has an empty
// list and does not.
const CodecInfo kCodecs[kCodecCount] = {
    /*  0 */ {CH(1, 2), SR(16000, 24000, 32000, 44100, 48000), "MP2", "MP2"},
    /*  1 */ {CH(), R441_48, "AAC-LDOLD", "NI"},
    /*  2 */ {CH(), R441_48, "AAC", "NI"},
    /*  3 */ {CH(1, 2), R441_48, "AAC-HE", "AAC-HE"},
    /*  4 */ {CH(2), R441_48, "AAC-HEv2", "AAC-HEv2"},
    /*  5 */ {CH(), R441_48, "HQ SBR", "NI"},
    /*  6 */ {CH(), R441_48, "eAPTX", "NI"},
    /*  7 */ {CH(1), SR(48000), "G711-A", "G711-A"},
    /*  8 */ {CH(1), SR(48000), "G711-u", "G711-u"},
    /*  9 */ {CH(1), SR(48000), "G722", "G722"},
    /* 10 */ {CH(1, 2, 4, 6, 8), R441_48, "L16", "Linear 16 bit"},
    /* 11 */ {CH(6, 8), R441_48, "L16-SURR", "Linear 16 bit Surround"},
    /* 12 */ {CH(1, 2), RHIGH, "XDPC", "XDPC"},
    /* 13 */ {CH(1, 2, 4, 6, 8), RHIGH, "XDPC-24", "XDPC-24"},
    /* 14 */ {CH(6, 8), RHIGH, "XDPC24-SURR", "XDPC-24 Surround"},
    /* 15 */ {CH(), R441_48, "AAC", "NI"},
    /* 16 */ {CH(), R441_48, "AAC", "NI"},
    /* 17 */ {CH(), R441_48, "AAC", "NI"},
    /* 18 */ {CH(1), SR(48000), "XDPC-s", "XDPC Voice"},
    /* 19 */ {CH(), SR(48000), "FLAC", "NI"},
    /* 20 */ {CH(1), SR(48000), "Opus Low delay", "Opus Low delay"},
    /* 21 */ {CH(1), SR(48000), "Opus Voice", "Opus Voice"},
    /* 22 */ {CH(1, 2), SR(48000), "Opus Audio", "Opus Audio"},
    /* 23 */ {CH(1, 2, 4, 6, 8), RHIGH, "L24", "Linear 24 bit"},
    /* 24 */ {CH(6, 8), RHIGH, "L24-SURR", "Linear 24 bit Surround"},
    /* 25 */ {CH(1, 2), R441_48, "AAC-LC", "AAC-LC"},
    /* 26 */ {CH(1, 2), R441_48, "AAC-LD", "AAC-LD"},
    /* 27 */ {CH(6), R441_48, "AAC-LD-SURR", "AAC-LD Surround"},
    /* 28 */ {CH(1, 2), R441_48, "AAC-ELD", "AAC-ELD"},
    /* 29 */ {CH(6), R441_48, "AAC-ELD-SURR", "AAC-ELD Surround"},
    /* 30 */ {CH(2), R441_48, "AAC-ELDV2", "AAC-ELDV2"},
    /* 31 */ {CH(2), SR(32000, 44100, 48000), "MP2-DM", "MP2 Dual Mono"},
    /* 32 */ {CH(-1), SR(-1), "Follow caller", "Follow caller"},
    /* 33 */ {CH(), SR(-1), "No encoding", "No encoding"},
};

#undef CH
#undef SR
#undef R441_48
#undef RHIGH

// LivelibGetProtocols hands out the bare pointer without a count, so the row with code -1 has to
// stay last: it is how a reader finds the end.
const ProtocolInfo kProtocolMenu[] = {
    {ProtoRtp, "RTP"},
    {ProtoScRtp, "SC-RTP"},
    {ProtoNacip, "SIP"},
    {ProtoScSip, "SC-SIP"},
    {ProtoAvRtp, "Audio/Video via RTP"},
    {ProtoScAvRtp, "Audio/Video via SC-RTP"},
    {ProtoMulticastReceive, "RTP Multicast receiver"},
    {ProtoMulticastSource, "RTP Multicast source"},
    {ProtoShoutcast, "SHOUTcast"},
    {ProtoIcecast, "Icecast"},
    {ProtoZenu, "ZENU"},
    {-1, ""},
};

// One code may stand under several names: "nacip" and "sip" both give ProtoNacip. Reading accepts
// either, writing uses the earlier row.
struct ProtocolNameEntry {
    const char* name;
    int code;
};

// The first spelling of each code is the one written to station files.
const ProtocolNameEntry kProtocolNames[] = {
    {"icecast", ProtoIcecast},
    {"shoutcast", ProtoShoutcast},
    {"rtp", ProtoRtp},
    {"udp", ProtoUdp},
    {"nacip", ProtoNacip},
    {"sip", ProtoNacip},
    {"mc-rcv", ProtoMulticastReceive},
    {"mc-src", ProtoMulticastSource},
    {"zenu", ProtoZenu},
    {"sc-rtp", ProtoScRtp},
    {"avsip", ProtoAvSip},
    {"avrtp", ProtoAvRtp},
    {"sc-avrtp", ProtoScAvRtp},
    {"srt-tx", ProtoSrtSend},
    {"srt-rx", ProtoSrtReceive},
    {"sc-sip", ProtoScSip},
    {"sc-nacip", ProtoScSip},
};

// Appends rates to a list, keeping one slot for the terminator.
struct RateList {
    // The caller's array; it needs room for kBitrateListCapacity entries.
    int32_t* out;
    int count = 0;
    // Rates past the last free slot are dropped without a sign, so a long list is cut instead of
    // running over the array.
    void add(std::initializer_list<int32_t> rates) {
        for (int32_t r : rates)
            if (count < kBitrateListCapacity - 1) out[count++] = r;
    }
};

// Builds the list in ascending parts: low rates for mono, a shared middle, high rates for stereo.
// Mono at 48000 gets 40000 to 96000 and then 112000 to 192000, ten rates; stereo at 48000 starts
// at 112000 and ends at 384000, eight rates.
void Mp2Rates(RateList& list, int channels, int rate) {
    if (channels == 1 && rate == 16000) {
        list.add({24000, 32000, 40000, 48000, 56000, 64000});
        return;
    }
    // 16000 has already returned, so this serves the other low rates, such as 24000. It returns
    // early because the shared part below would add 160000 and 192000.
    if (channels == 1 && rate <= 24000) {
        list.add({24000, 32000, 40000, 48000, 56000, 64000, 80000, 96000, 112000, 128000});
        return;
    }
    if (rate <= 32000) {
        if (channels < 2) list.add({24000, 32000, 40000, 48000, 56000, 64000, 80000, 96000});
    } else {
        if (channels < 2) list.add({40000, 48000, 56000, 64000, 80000, 96000});
    }
    list.add({112000, 128000, 160000, 192000});
    if (channels == 2) {
        list.add({224000, 256000});
        // Stereo at 44100 or 32000 ends at 256000.
        if (rate == 48000) list.add({320000, 384000});
    }
}

}   // namespace

// The result points into the constant table and must not be freed; an id outside the table gives
// null.
const CodecInfo* LivelibGetCodecInfo(int codec) {
    if (codec < 0 || codec >= kCodecCount) return nullptr;
    return &kCodecs[codec];
}

const ProtocolInfo* LivelibGetProtocols() { return kProtocolMenu; }

// Returns the number of rates without the closing 0. Codecs whose rate follows from the format get
// one computed value. The channel count and sample rate are used as given, not checked against the
// codec's catalogue row.
int32_t LivelibGetBitrates(int32_t* out, int codec, int32_t channels, int32_t rate) {
    RateList list{out};
    const bool mono = channels == 1;
    const bool stereo = channels == 2;
    switch (codec) {
    case CodecMp2:
    case CodecMp2DualMono: Mp2Rates(list, channels, rate); break;
    case CodecAacHe:
        list.add({12000, 14000, 16000, 20000, 24000, 32000, 40000, 48000, 56000, 64000, 96000, 128000});
        break;
    case CodecAacHeV2: list.add({18000, 24000, 32000, 40000, 48000, 56000, 64000, 96000, 128000}); break;
    case CodecG711A:
    case CodecG711U:
    case CodecG722: list.add({64000}); break;
    case CodecL16:
    // Stereo at 48000 gives 2 * 48000 * 16 = 1536000.
    case CodecL16Surround: list.add({channels * rate * 16}); break;
    case CodecL24:
    case CodecL24Surround: list.add({channels * rate * 24}); break;
    // Bits per 32 sample periods, 328 for stereo and 168 for mono: 48000 gives 492000 or 252000.
    // The multiplication comes first because 44100 is not divisible by 32.
    case CodecXdpc: list.add({stereo ? rate * 328 / 32 : rate * 168 / 32}); break;
    // Above two channels each channel is coded alone at 184 bits per 32 periods: four channels at
    // 48000 give 1104000.
    case CodecXdpc24: list.add({stereo ? rate * 360 / 32 : channels * rate * 184 / 32}); break;
    case CodecXdpc24Surround:
        // Two single channels (2 * 184 = 368) plus two pairs (720), or three pairs (1080) for 8
        // channels. At 48000 that is 1632000 for 6 channels and 2172000 for 8.
        list.add({rate * 368 / 32 + (channels == 8 ? rate * 1080 / 32 : rate * 720 / 32)});
        break;
    case CodecXdpcVoice: list.add({rate * 512 / 480}); break;
    case CodecOpusLowDelay:
    case CodecOpusVoice: list.add({16000, 24000, 32000, 40000, 48000, 56000, 64000}); break;
    case CodecOpusAudio:
        if (channels < 2) list.add({16000, 24000, 32000, 40000, 48000, 56000});
        list.add({64000, 80000, 96000, 112000, 128000, 160000, 192000});
        if (stereo) {
            list.add({224000, 256000});
            if (rate == 48000) list.add({320000, 384000});
        }
        break;
    case CodecAacLc:
        if (mono) list.add({56000, 64000, 80000, 96000, 128000, 160000, 192000, 256000});
        else list.add({96000, 128000, 192000, 256000, 320000, 384000});
        break;
    case CodecAacLd:
    case CodecAacLdSurround:
        if (mono) list.add({50000, 64000, 80000, 96000, 128000, 160000, 192000});
        else list.add({76000, 96000, 128000, 192000, 256000, 320000, 384000});
        break;
    case CodecAacEld:
    case CodecAacEldSurround:
        if (mono) list.add({18000, 24000, 32000, 40000, 48000, 56000, 64000});
        else
            list.add(
                {32000, 40000, 48000, 56000, 64000, 80000, 96000, 128000, 160000, 192000, 256000, 320000});
        break;
    case CodecAacEldV2:
        list.add({32000, 40000, 48000, 56000, 64000, 80000, 96000, 128000, 160000, 192000});
        break;
    // A single -1 tells the caller that the codec has no list of rates; the returned count is then
    // 1.
    default: list.add({-1}); break;
    }
    // RateList stops one short of the capacity, so this index is inside the array even for a full
    // list.
    out[list.count] = 0;
    return list.count;
}

// The scan stops at the first row with the code, so ProtoScSip gives "sc-sip" and not "sc-nacip".
// A code without a row gives null.
const char* ProtocolName(int protocol) {
    for (const auto& e : kProtocolNames)
        if (e.code == protocol) return e.name;
    return nullptr;
}

// The comparison is exact, including case. Null and unknown names both give ProtoRtp, so the
// result does not tell them from "rtp".
int NameToProtocol(const char* name) {
    if (name)
        for (const auto& e : kProtocolNames)
            if (std::strcmp(e.name, name) == 0) return e.code;
    return ProtoRtp;
}

bool CodecOffered(int codec) {
    const CodecInfo* info = LivelibGetCodecInfo(codec);
    return info && info->channelCounts[0] != 0;
}

// These are the catalogue rows labelled "NI". Row 33 has no channels either but is not reserved,
// so this is not the reverse of CodecOffered.
bool CodecReserved(int codec) {
    switch (codec) {
    case 1:
    case 2:
    case 5:
    case 6:
    case 15:
    case 16:
    case 17:
    case 19: return true;
    default: return false;
    }
}

bool IsMpegLayer2(int c) { return c == CodecMp2 || c == CodecMp2DualMono; }
// The second part is a range test: it holds as long as the ids from CodecAacLc to CodecAacEldV2
// are all AAC.
bool IsAacCodec(int c) {
    return c == CodecAacHe || c == CodecAacHeV2 || (c >= CodecAacLc && c <= CodecAacEldV2);
}
bool IsG711(int c) { return c == CodecG711A || c == CodecG711U; }
bool IsL16(int c) { return c == CodecL16 || c == CodecL16Surround; }
bool IsL24(int c) { return c == CodecL24 || c == CodecL24Surround; }
bool IsLinearPcm(int c) { return IsL16(c) || IsL24(c); }
bool IsXdpc(int c) {
    return c == CodecXdpc || c == CodecXdpc24 || c == CodecXdpc24Surround || c == CodecXdpcVoice;
}
bool IsOpus(int c) { return c >= CodecOpusLowDelay && c <= CodecOpusAudio; }
bool IsSurround(int c) {
    return c == CodecL16Surround || c == CodecXdpc24Surround || c == CodecL24Surround ||
           c == CodecAacLdSurround || c == CodecAacEldSurround;
}

// A plain limit: any code below 32 passes, negative ones included.
bool IsStreamServerProtocol(int p) { return p < 32; }
bool IsSipProtocol(int p) { return p == ProtoNacip || p == ProtoAvSip || p == ProtoScSip; }
// Covers the codes of IsPlainRtpProtocol and also 37, 42 and 43; a new code has to be considered
// for both lists.
bool IsRtpProtocol(int p) {
    switch (p) {
    case 32:
    case 35:
    case 36:
    case 37:
    case 38:
    case 40:
    case 41:
    case 42:
    case 43: return true;
    default: return false;
    }
}
bool IsPlainRtpProtocol(int p) {
    switch (p) {
    case 32:
    case 35:
    case 36:
    case 38:
    case 40:
    case 41: return true;
    default: return false;
    }
}
bool IsSrtProtocol(int p) { return p == ProtoSrtSend || p == ProtoSrtReceive; }
