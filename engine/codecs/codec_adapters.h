#pragma once
// Process-wide adapters over the codec libraries: one encoder and one decoder per
// library, so one stream per direction is coded at a time. Samples cross as int32
// with the audio in the top bits unless a function says 16-bit.

#include <cstdint>

// Opus
// flags & 3: 0 restricted low delay, 1 VoIP, 2 or 3 audio; bit 2 DTX; bits 3-9 the
// expected loss in percent; bit 10 constant bit rate (else variable).
int OpusEncoderInit(int rate, int bitrate, int channels, int flags);   // 0 ok, <0 error
// The running encoder's settings as the library reports them; -1 without an encoder.
int OpusEncoderQuery(int* application, int* dtx, int* lossPercent, int* bitrate);
// Codes one frame; returns bytes (at most 1276) or a negative library error.
int32_t OpusEncode(const int32_t* samples, int frames, int channels, uint8_t* out, int outCapacity);
void OpusEncoderFree();
int OpusDecoderInit(const uint8_t* packet, int length);   // the packet's channels, <=0 failed
// Returns frames decoded (0 on error), at most outFrames, widened << 16. channels
// must be the count OpusDecoderInit returned.
int OpusDecode(int32_t* out, int outFrames, const uint8_t* packet, int length, int channels);
void OpusDecoderFree();

// AAC. Profiles: 0 LC, 1 LD, 2 HE, 3 HEv2, 4 ELD, 5 ELDv2. Transports: 0 ADTS, 1 LOAS, 2 raw.
int AacEncoderInit(int sampleRate, int profile, int channels, int bitrate, int frameLength,
                   bool raw);   // 0 ok, 1 failed
int AacEncoderConfig(const uint8_t** config);   // AudioSpecificConfig length
int AacEncoderFrameLength();   // sample periods per frame of the running encoder, 0 without
int AacEncode(const int16_t* samples, int sampleCount, uint8_t* out, int outCapacity);
void AacEncoderFree();
// For raw, configText holds the AudioSpecificConfig as hexadecimal text ("1190").
// 0 ok, 1 failed; an unknown transport is returned unchanged.
int AacDecoderInit(int transport, const char* configText);   // 0 ok
// Decodes every frame in data, appended in out (room for outSamples samples);
// returns the sample periods decoded, or -1 feed failed, -2 not enough bits,
// -3 decoder error (AacStreamInfo returns it), 0 nothing decoded.
int AacDecode(int32_t* out, int outSamples, const uint8_t* data, int length, int flags);
// flags: 0x8000 parametric stereo, 0x40000 MPEG Surround. Returns the last decoder error.
int AacStreamInfo(int* channels, int* sampleRate, int* objectType, int* flags, int* bitrate);
void AacDecoderFree();

// MPEG audio decoding: the caller fills the frame buffer, starting with a header.
// A decoder of one's own keeps a file reader off the receive path's decoder, which
// the functions without a decoder argument use.
struct MpegDecoder;
MpegDecoder* MpegDecoderCreate();
void MpegDecoderDestroy(MpegDecoder* decoder);
uint8_t* MpegFrameBufferOf(MpegDecoder* decoder);
int MpegFrameLengthOf(MpegDecoder* decoder);
void MpegDecoderStartOn(MpegDecoder* decoder, const uint8_t header[4]);
int MpegDecodeFrameOn(MpegDecoder* decoder, int16_t* out);
void MpegDecoderFinishOn(MpegDecoder* decoder);
uint8_t* MpegFrameBuffer();
int MpegFrameBufferCapacity();
int MpegFrameLength();
void MpegDecoderStart(const uint8_t header[4]);
int MpegDecodeFrame(int16_t* out);   // sample periods; out holds 1152 x 2
void MpegDecoderFinish();
// Debug lines go to "mp2dec.txt" in this folder; null (the default) writes nothing.
void MpegSetDebugFolder(const char* folder);
void MpegDebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// MPEG-1/2 Layer II encoding, 1152-sample frames, no CRC.
// sampleRateIndex: 0 44100, 1 48000, 2 32000, 3 22050, 4 24000, 5 16000.
// bitrateIndex: the header's Layer II bit-rate index (1 to 14) of that version,
// i.e. the position in the list of bit rates plus one.
// mode: 1 stereo, 2 dual channel, other mono.
int Mp2EncoderInit(int sampleRateIndex, int bitrateIndex, int mode);   // 0 ok
int Mp2EncodeFrame(const int16_t* left, const int16_t* right, uint8_t* out, int outCapacity);
void Mp2EncoderFree();
