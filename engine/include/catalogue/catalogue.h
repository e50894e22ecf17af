#pragma once
// The shared vocabulary of codecs and connection protocols: constant tables and the
// family predicates every engine part branches on.

#include <cstdint>

enum CodecId : int32_t {
    CodecMp2 = 0,
    CodecAacLdOld = 1,
    CodecAacReserved2 = 2,
    CodecAacHe = 3,
    CodecAacHeV2 = 4,
    CodecHqSbr = 5,
    CodecEaptx = 6,
    CodecG711A = 7,
    CodecG711U = 8,
    CodecG722 = 9,
    CodecL16 = 10,
    CodecL16Surround = 11,
    CodecXdpc = 12,
    CodecXdpc24 = 13,
    CodecXdpc24Surround = 14,
    CodecAacReserved15 = 15,
    CodecAacReserved16 = 16,
    CodecAacReserved17 = 17,
    CodecXdpcVoice = 18,
    CodecFlac = 19,
    CodecOpusLowDelay = 20,
    CodecOpusVoice = 21,
    CodecOpusAudio = 22,
    CodecL24 = 23,
    CodecL24Surround = 24,
    CodecAacLc = 25,
    CodecAacLd = 26,
    CodecAacLdSurround = 27,
    CodecAacEld = 28,
    CodecAacEldSurround = 29,
    CodecAacEldV2 = 30,
    CodecMp2DualMono = 31,
    CodecFollowCaller = 32,
    CodecNoEncoding = 33,
};
constexpr int kCodecCount = 34;

enum ProtocolCode : int32_t {
    ProtoIcecast = 0,
    ProtoShoutcast = 2,
    ProtoRtp = 32,
    ProtoUdp = 33,
    ProtoNacip = 34,
    ProtoMulticastReceive = 35,
    ProtoMulticastSource = 36,
    ProtoZenu = 37,
    ProtoScRtp = 38,
    ProtoAvSip = 39,
    ProtoAvRtp = 40,
    ProtoScAvRtp = 41,
    ProtoSrtSend = 42,
    ProtoSrtReceive = 43,
    ProtoScSip = 44,
};

struct CodecInfo {
    int32_t channelCounts[32];   // menu order, ends at the first 0
    int32_t sampleRates[32];   // menu order, ends at the first 0
    char name[16];
    char displayName[32];
};

struct ProtocolInfo {
    int32_t code;   // -1 ends the menu
    char name[64];
};

// Room the caller of LivelibGetBitrates provides, terminator included.
constexpr int kBitrateListCapacity = 14;

const CodecInfo* LivelibGetCodecInfo(int codec);   // null outside 0..33
const ProtocolInfo* LivelibGetProtocols();
int32_t LivelibGetBitrates(int32_t* out, int codec, int32_t channels, int32_t sampleRate);

// Station-file names; NameToProtocol gives 32 for a name it does not know.
const char* ProtocolName(int protocol);   // null for a code without one
int NameToProtocol(const char* name);

// Families.
bool CodecOffered(int codec);
bool CodecReserved(int codec);
bool IsMpegLayer2(int codec);
bool IsAacCodec(int codec);
bool IsG711(int codec);
bool IsLinearPcm(int codec);
bool IsL16(int codec);
bool IsL24(int codec);
bool IsXdpc(int codec);
bool IsOpus(int codec);
bool IsSurround(int codec);

bool IsStreamServerProtocol(int protocol);
bool IsSipProtocol(int protocol);
bool IsRtpProtocol(int protocol);
bool IsPlainRtpProtocol(int protocol);
bool IsSrtProtocol(int protocol);
