#pragma once
// Decoders of the receive path: payload recognition, decoding through the codec
// adapters, loss concealment, rate conversion and channel mapping. They run under
// the receiver lock (see receiver.h).

#include <cstdint>

struct RtpReceiver;

// Takes the next packet and decodes it into out (output rate and channels, at
// most capacity samples). Returns frames; 0 means nothing to play.
int DecodeNext(RtpReceiver* receiver, int32_t* out, int capacity);
// Per-codec decoding into stream channels; length < 0 conceals a loss.
// Returns frames, never more than capacity / channels.
int DecodePayload(RtpReceiver* receiver, int32_t* out, int capacity, int length, const uint8_t* packet);
// Returns the stream's channels, 0 on failure.
int DecoderSetup(RtpReceiver* receiver, int codec, int channels, int length, const uint8_t* packet);
bool DecoderFromSdp(RtpReceiver* receiver);
void DecoderClose(RtpReceiver* receiver);
// Recognises the payload of the current packet; false when no codec matches.
bool DetectPayload(RtpReceiver* receiver, int length, const uint8_t* packet);
