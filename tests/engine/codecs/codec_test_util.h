#pragma once
// Helpers of the codec tests: coding whole signals through the adapters, running
// the independent tools (ffmpeg, sox) and files.

#include <cstdint>
#include <string>
#include <vector>

#include "bytes.h"
#include "tone.h"

namespace ct {

using zt::ReadBytes;
using zt::WriteBytes;

// Runs a tool to its end (bounded in time); its output goes to a log in logDir.
// Returns the exit code, or -1000 when it could not run or timed out.
int RunTool(const std::vector<std::string>& argv, const std::string& logDir, int timeoutMs = 60000);

// Three tones per channel, different on each side, well inside every codec's band.
std::vector<zt::ToneSpec> TestTones(int channels);
std::vector<float> TestSignal(int rate, int channels, double seconds);

// float [-1, 1) to int32 with the audio in the top 16 bits.
std::vector<int32_t> ToTop16(const std::vector<float>& x);
std::vector<float> FromTop16(const int32_t* x, size_t count);

// Signal-to-noise of a decoded multi-tone: the power of the known tones (whole
// hertz) against everything else, over one second from startFrame, per channel;
// the worst channel counts. Independent of delay and phase.
double ToneSnrDb(const std::vector<float>& decoded, int channels, int rate,
                 const std::vector<zt::ToneSpec>& tones, size_t startFrame);

// Layer II stream through the adapter: frames of 1152 sample periods.
std::vector<uint8_t> EncodeMp2(const std::vector<float>& x, int channels, int rateIndex, int bitrateIndex,
                               std::vector<int>* frameSizes = nullptr);
// AAC stream through the adapter; frames are concatenated (ADTS, LOAS) or kept apart.
std::vector<std::vector<uint8_t>> EncodeAac(const std::vector<float>& x, int rate, int profile, int channels,
                                            int bitrate, int frameLength, bool raw,
                                            std::vector<uint8_t>* config = nullptr);
// Decodes an ADTS or LOAS byte stream through the adapter, fed in chunks of
// chunk bytes; returns float samples and the stream's channels and rate.
std::vector<float> DecodeAacStream(const std::vector<uint8_t>& stream, int transport, int chunk,
                                   int* channels, int* rate);
// Decodes concatenated MPEG audio frames through the adapter (frame buffer + guard).
std::vector<float> DecodeMpegStream(const std::vector<uint8_t>& stream, int* channels);

// An Ogg Opus file around raw Opus packets of 20 ms (RFC 7845).
std::vector<uint8_t> OggOpus(const std::vector<std::vector<uint8_t>>& packets, int channels, int preSkip,
                             int frameSamples);

}   // namespace ct
