#pragma once
// Fixed-point gains, the shared soft limiter, the mixers and the microphone send
// stage. Mixing and limiting work on 24-bit values (the sample shifted right by 8)
// and shift back at the end.

#include <atomic>
#include <cstdint>

#include "config/livelib_config.h"

constexpr int kLimiterTableSize = 4096;
constexpr int32_t kLimiterThreshold = 0x7C0000;   // 31 * 2^18, about -0.28 dBFS
constexpr int32_t kUnityGain24 = 1 << 24;
constexpr int32_t kUnitySendGain = 1024;
constexpr int32_t kClipThreshold = 0x72FF0000;   // about 0.898 of full scale

// Entry k = (3932160 / (124 + 4k)) * 65536, a compile-time constant table.
void LimiterBuildTable();
const uint32_t* LimiterTable();

// The limiter law on one 24-bit-domain value with its envelope; returns the output
// sample (value << 8). Values beyond +-2^30 are clamped first, which the law would
// bring down anyway, so no intermediate can wrap.
int32_t LimitSample(int64_t v, int32_t* envelope);
// The stereo form: the envelope follows the larger magnitude, both use one entry.
void LimitPair(int64_t vl, int64_t vr, int32_t* envelope, int32_t* outL, int32_t* outR);

// dst = limit((a * p + b * q) >> 32) per sample; either source may be null; dst may
// be p or q. Two channels take (aL, bL) and (aR, bR); one or more than two channels
// take the left gains for every sample.
void MixBlock(int32_t* dst, const int32_t* p, const int32_t* q, int frames, int channels, int32_t aL,
              int32_t aR, int32_t bL, int32_t bR, int32_t* envelope);
// Record limiter: v = (gain * s) >> 32, then the law with the record envelope.
void RecordLimitBlock(int32_t* dst, const int32_t* src, int frames, int channels, int32_t gain,
                      int32_t* envelope);

// dB to factor; silent below -99 dB (2^24 scale) or at or below -60 dB (1024 scale).
int32_t GainFactor24(double db);
int32_t SendGainFactor(double db);

// Send stage (DC removal, clip indication, lo-cut, send gain, limiter) for up to 8
// channels. Settings come from the GUI thread and are taken at the start of a
// capture block, so no block mixes old and new filter states.
struct SendStageSettings {
    MicFilter filter{};
    int32_t bandF[3] = {};   // lo-cut coefficients, 28 fraction bits
    int32_t bandD[3] = {};
    int32_t gain[2] = {};   // 10 fraction bits
    uint32_t resetGeneration = 0;   // a change clears the filter, DC and envelope states
};

struct SendStage {
    // GUI thread only: what it last set, edited by the setters, then published.
    SendStageSettings gui;
    // Published by the GUI thread through a sequence counter (odd while writing).
    std::atomic<uint32_t> sequence{0};
    SendStageSettings pending;
    uint32_t applied = 0;

    // Capture thread only.
    SendStageSettings active;
    int64_t dc[8] = {};
    int64_t bp[3][8] = {};
    int64_t lp[3][8] = {};
    int32_t envelope[8] = {};
    std::atomic<int32_t> clipCountdown[8] = {};
};

// GUI side: publishes stage->gui for the next capture block.
void SendStagePublish(SendStage* stage);
// Capture side: adopts published settings, then processes the block in place.
void SendStageProcess(SendStage* stage, int32_t* samples, int frames, int channels, int inputRate);
// Lo-cut coefficients for a band (zero for other types), 28 fraction bits.
void LoCutCoefficients(const MicFilter& filter, int band, int inputRate, int32_t* f, int32_t* d);
