#pragma once
// Codec negotiation of a SIP call: the SDP offer and answer we write, the reading of
// the far end's description (as parsed by oSIP's SDP parser), the format choice and
// the codec settings of LivelibConfig that follow from it. No transport here: the
// SIP session embeds SdpNegotiation and hands in the parsed descriptions.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "config/livelib_config.h"
#include "util/clock.h"

struct sdp_message;
typedef struct sdp_message sdp_message_t;

constexpr int kSdpFormatSlots = 10;   // with the end mark
constexpr int kJitterProfileCount = 32;
constexpr int kSdpTextSize = 4096;
constexpr int kSdpFieldSize = 32;
constexpr int kSdpChannelOrderSize = 256;

// One payload format of the far end.
struct SdpFormat {
    int32_t payloadType = -1;   // -1 ends a list
    int32_t rate = 0;
    int32_t channels = 0;
    char encoding[kSdpFieldSize] = {};
    char constantDuration[kSdpFieldSize] = {};
    char config[kSdpFieldSize] = {};   // AAC AudioSpecificConfig, hexadecimal
    char bitrate[kSdpFieldSize] = {};
    char mode[kSdpFieldSize] = {};
    char channelOrder[kSdpChannelOrderSize] = {};
};

enum JitterKind : int32_t { JitterNone = -1, JitterFixed = 0, JitterAuto = 1 };

struct JitterProfile {
    int32_t kind = JitterNone;
    int32_t low = 0;
    int32_t high = -1;
};

// OptAnswerMode: one codec both ways, or the configured codec out and the far
// end's choice in.
enum AnswerMode : int32_t { AnswerAsymmetric = 0, AnswerSymmetric = 2 };

// Direction of the far end's offer.
enum SdpDirection : int32_t { SdpSendOnly = 1, SdpRecvOnly = 2, SdpSendRecv = 3 };

// Results of reading the far end's description.
enum SdpResult : int32_t {
    SdpOk = 0,
    SdpNoAudio = -1,   // no audio media or no connection address: answer 400
    SdpNoUsableFormat = -2,   // an offer without any format we can code: answer 488
};

// The negotiation fields of the SIP session.
struct SdpNegotiation {
    LivelibConfig* config = nullptr;

    // Taken from the session for the o=, c= and s= lines; not owned.
    const char* ownUser = nullptr;   // identity 0's user
    const char* contactAddress = nullptr;
    const char* agentText = nullptr;
    TimeSource clock;   // the o= line's session id

    // Written on the GUI thread, read by the sender thread for every packet.
    std::atomic<int32_t> sendPayloadType{-1};
    int32_t clearMode = 0;   // OptClearMode
    int32_t answerMode = AnswerSymmetric;   // OptAnswerMode
    SdpFormat sendFormat;
    SdpFormat receiveFormat;
    SdpFormat offeredFormats[kSdpFormatSlots];
    JitterProfile jitterProfiles[kJitterProfileCount];
    bool fidGroup = false;
    int32_t mediaPorts[kMaxMediaPorts] = {5004};
    int32_t remotePorts[kMaxMediaPorts] = {};
    int32_t direction = SdpSendRecv;   // of the last offer read
    char sdpText[kSdpTextSize] = {};
};

// Writes the whole description into buffer (kSdpTextSize bytes; the session passes
// its sdpText). Returns its length, or -1 when it would not fit (buffer then empty).
int BuildSdp(SdpNegotiation* n, char* buffer, bool offer);

// Appends one media description and then the suffix to out, which holds a text of
// at most kSdpTextSize bytes with its terminator; sets sendPayloadType. Returns false
// (out unchanged) when the result would not fit.
bool BuildSdpMedia(SdpNegotiation* n, char* out, int32_t rate, int codec, int32_t bitrate, int32_t channels,
                   const char* suffix, int32_t port);

// Reading the far end's description. SdpReadFormats fills offeredFormats from the
// first audio media and reads the attributes (the offer's jitter profiles, ptime,
// Opus CBR and direction too); SdpReadRedundantStreams fills remotePorts[1..].
void SdpReadFormats(SdpNegotiation* n, sdp_message_t* sdp, bool offer);
void SdpReadRedundantStreams(SdpNegotiation* n, sdp_message_t* sdp, bool offer);

// Index of the chosen entry of offeredFormats, or -1 when none is usable.
int SelectSdpFormat(SdpNegotiation* n);

void FillNetOutputWithCodec(SdpNegotiation* n);
void FillNetInputWithCodec(SdpNegotiation* n);

// The audio endpoint of a description: the address of the first audio media (its
// own c= line, else the session's) and its port. False when either is missing or
// the port is not a port number.
bool SdpAudioEndpoint(sdp_message_t* sdp, const char** address, int32_t* port);

// The port of the first video media, 0 when there is none or it is not a port.
int32_t SdpVideoPort(sdp_message_t* sdp);

// An incoming INVITE's offer: resets the jitter profiles, reads the formats, chooses
// one, negotiates by direction and answer mode, and fills remotePorts. The address
// the far end receives on is returned through address (points into sdp).
SdpResult SdpTakeOffer(SdpNegotiation* n, sdp_message_t* sdp, const char** address);

// The answer to our own INVITE: reads it, chooses the receive format, fills the
// receive codec and remotePorts. Send codec and sendPayloadType stay as offered.
SdpResult SdpTakeAnswer(SdpNegotiation* n, sdp_message_t* sdp, const char** address);

// Parses an SDP text with oSIP's parser; null when it does not parse. Free the result
// with SdpFree.
sdp_message_t* SdpParse(const char* text);
void SdpFree(sdp_message_t* sdp);
