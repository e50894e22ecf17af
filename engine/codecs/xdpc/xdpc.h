#pragma once
// XDPC: the system's own low-delay ADPCM family. Each channel is coded as 4-bit
// (voice: 5-bit) differences from a running reconstruction, with one step size per
// block of 32 frames (voice: 96), error feedback and switchable pre-emphasis.
//
// Block sizes: 16-bit mono 21 bytes, 16-bit stereo 41, 24-bit mono 23, 24-bit stereo
// 45 (all per 32 frames), voice 64 bytes per 96 samples at 9600 Hz.
//
// Encoders run inline on the capture thread: they allocate nothing, lock nothing and
// write the blocks in place over the samples they code. Create and Free allocate and
// belong on the set-up thread. Decoders bound every read by the payload length and
// every write by the output capacity, so any datagram is safe to hand them.

#include <cstdint>

constexpr int kXdpcBlockFrames = 32;
constexpr int kXdpcsBlockSamples = 96;
constexpr int kXdpc16MonoBlockBytes = 21;
constexpr int kXdpc16StereoBlockBytes = 41;
constexpr int kXdpc24MonoBlockBytes = 23;
constexpr int kXdpc24StereoBlockBytes = 45;
constexpr int kXdpcsBlockBytes = 64;
constexpr int kXdpcsDecimation = 5;   // 48000 Hz in, 9600 Hz coded
constexpr int kXdpcsDecimatorTaps = 27;

enum XdpcForm : int32_t {
    XdpcForm16 = 0,   // "XDPC", 16-bit, 1 or 2 channels
    XdpcForm24 = 1,   // "XDPC-24" and the streams of its surround form
    XdpcFormVoice = 2,   // "XDPC-s", 16-bit mono at 9600 Hz
};

struct XdpcEncoder {
    int32_t form;
    int32_t channels;   // 1 or 2
    int32_t framesPerBlock;   // 32, or 96 for voice
    int32_t blockBytes;
    int32_t errorCarry[2];   // quantisation error carried into the next sample and block
    int32_t lastInput[2];   // last input value of the previous block
    int32_t emphasis[2];   // 0 or 7; 1 before the first block (counts as on)
    // Voice decimator (48000 -> 9600 Hz) in front of the voice coder.
    int32_t ringPosition;   // next slot of history, which is also the oldest value
    int32_t decimatorPhase;   // inputs since the last output, 0..4
    int16_t history[kXdpcsDecimatorTaps];
};

struct XdpcDecoder {
    int32_t form;
    int32_t channels;
    int32_t framesPerBlock;
    int32_t blockBytes;
    // 64-bit: a hostile 24-bit block can rebuild values far outside 32 bits.
    int64_t deEmphasis[2];
    int32_t smooth[2];
};

// channels 1 or 2, bits 16 or 24; null for anything else.
XdpcEncoder* XdpcEncoderCreate(int channels, int bits);
XdpcEncoder* XdpcsEncoderCreate();
void XdpcEncoderFree(XdpcEncoder* encoder);

// The encoders code the whole blocks in `count` interleaved samples (32 x channels, or
// 96 for voice; a trailing remainder is left alone) and write the blocks from the start of
// the same buffer, read as bytes. They return the bytes written, 0 when the encoder is
// null or of another form.
int XdpcEncode(int16_t* samples, int count, XdpcEncoder* encoder);
// Audio in the top 24 bits of each int32.
int Xdpc24Encode(int32_t* samples, int count, XdpcEncoder* encoder);
// 16-bit samples at 9600 Hz.
int XdpcsEncode(int16_t* samples, int count, XdpcEncoder* encoder);
// For the streams of the multi-channel and surround forms: codes channels first ..
// first + encoder->channels - 1 of an interleaved buffer of frameCount frames, `stride`
// channels each, leaving the buffer as it is; writes at most outCapacity bytes (whole
// blocks) to out and returns the bytes written.
int Xdpc24EncodeChannels(const int32_t* frames, int frameCount, int stride, int first, uint8_t* out,
                         int outCapacity, XdpcEncoder* encoder);

// The voice decimator: 48000 Hz samples (audio in the top 16 bits of each int32) to
// 9600 Hz int16, one output per fifth input, state kept in the encoder across calls.
// Returns the outputs written (at most outCapacity).
int XdpcsDecimate(const int32_t* in, int count, int16_t* out, int outCapacity, XdpcEncoder* encoder);

XdpcDecoder* XdpcDecoderCreate(int channels, int bits);
XdpcDecoder* XdpcsDecoderCreate();
void XdpcDecoderFree(XdpcDecoder* decoder);

// The decoders take the payload without any RTP payload header byte, decode its whole
// blocks (a trailing remainder shorter than a block is ignored) while the output has room,
// and write interleaved samples. outCapacity counts samples (int16 or int32 values).
// 16-bit forms: int16 samples; returns frames (32 per block).
int XdpcDecode(const uint8_t* payload, int length, int16_t* out, int outCapacity, XdpcDecoder* decoder);
// 24-bit form: int32 samples of 16 x the 24-bit value, limited to +-0x7FFF000;
// returns frames (32 per block).
int Xdpc24Decode(const uint8_t* payload, int length, int32_t* out, int outCapacity, XdpcDecoder* decoder);
// The multi-channel counterpart: decodes into channels first .. first +
// decoder->channels - 1 of an interleaved output of outFrames frames, `stride` channels
// each, leaving the other channels as they are; returns frames.
int Xdpc24DecodeChannels(const uint8_t* payload, int length, int32_t* out, int outFrames, int stride,
                         int first, XdpcDecoder* decoder);
// Voice: int16 samples at 9600 Hz; returns samples (96 per block).
int XdpcsDecode(const uint8_t* payload, int length, int16_t* out, int outCapacity, XdpcDecoder* decoder);
