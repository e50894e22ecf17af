#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Test signals and the measurements that check them. Samples are float,
// interleaved, full scale = 1.0. Levels are dBFS where a full-scale sine is
// 0 dBFS, for tones and for RMS alike, so a tone generated at L measures L.
// Measurements take (x, frames, channels, channel) with channel counted
// from 0; where noted, channel -1 means all channels together.

namespace zt {

constexpr double kFloorDbfs = -200.0;   // what silence measures

struct ToneSpec {
    double freqHz;
    double levelDbfs;
    int channel = -1;   // -1: every channel
};

std::vector<float> MultiTone(int rate, int channels, double seconds, const std::vector<ToneSpec>& tones);
std::vector<float> Tone(int rate, int channels, double seconds, double freqHz, double levelDbfs);
// Linear sweep from f0 to f1 on every channel.
std::vector<float> Chirp(int rate, int channels, double seconds, double f0, double f1, double levelDbfs);
// A tone for engines fed block by block: channel k plays freqHz + k *
// channelStepHz (a distinct tone per channel shows a channel mix-up), peak
// levelDbfs, quantised to `bits` and placed in the top bits of each int32
// (bits 16 gives value << 16, 32 the full word).
struct BlockTone {
    int rate;
    double levelDbfs;
    double freqHz;
    double channelStepHz = 0.0;
    int bits = 32;
    double ChannelHz(int channel) const { return freqHz + channelStepHz * channel; }
};
// Frames position .. position + frames - 1 of the tone, so that consecutive
// blocks join without a phase step.
void FillTone(const BlockTone& tone, int32_t* block, int frames, int channels, int64_t position);
std::vector<float> Silence(int rate, int channels, double seconds);
// Uniform white noise at an RMS level (RmsDbfs measures levelDbfs), the same
// for a given seed.
std::vector<float> Noise(int rate, int channels, double seconds, double levelDbfs, uint32_t seed = 1);

// Integer PCM with saturation; full scale 1.0 = 2^(bits-1).
std::vector<int16_t> ToInt16(const std::vector<float>& x);
// Audio in the top bits of an int32: bits 16 gives value << 16, 24 gives
// value << 8, 32 the full word.
std::vector<int32_t> ToInt32(const std::vector<float>& x, int bits);
std::vector<float> FromInt16(const std::vector<int16_t>& x);
std::vector<float> FromInt32(const std::vector<int32_t>& x);

// Plain RIFF/WAVE PCM, 16, 24 or 32 bit integer.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate, int channels,
              int bitsPerSample);

struct AudioData {
    std::vector<float> samples;   // interleaved
    int rate = 0;
    int channels = 0;
    size_t frames = 0;
};
// Any format libsndfile reads.
bool ReadAudioFile(const std::string& path, AudioData* out);

// Amplitude of the sinusoid at freq (a flat-top windowed DFT at that exact
// frequency, so a tone half a bin away from freq still measures right).
double GoertzelDbfs(const float* x, size_t frames, int channels, int channel, int rate, double freq);
// channel -1: all channels.
double RmsDbfs(const float* x, size_t frames, int channels, int channel);
// The strongest frequency above DC, to a small fraction of a Hz.
double DominantFrequency(const float* x, size_t frames, int channels, int channel, int rate);
// Power of the tone at toneHz against everything else (noise, hum,
// harmonics: this is SINAD), from a low-leakage spectrum.
double SnrDb(const float* x, size_t frames, int channels, int channel, int rate, double toneHz);
// Levels of freq in 100 ms windows of one channel from frame `from` on, sorted. A
// tone that is whole but slips a few samples now and then (a jitter buffer) reads
// several dB low in one coherent measure over seconds, not window by window.
std::vector<double> WindowLevelsDbfs(const float* x, size_t frames, int channels, int channel, int rate,
                                     double freq, size_t from = 0);

struct Gap {
    size_t start;   // first frame
    size_t frames;   // length
    double StartMs(int rate) const { return 1000.0 * static_cast<double>(start) / rate; }
    double LengthMs(int rate) const { return 1000.0 * static_cast<double>(frames) / rate; }
};
// Runs where the 1 ms RMS level stays below thresholdDbfs for at least
// minGapMs, including leading and trailing silence. Tones below ~200 Hz dip
// under a low threshold within a 1 ms window near their zero crossings.
// channel -1: all channels together.
std::vector<Gap> FindGaps(const float* x, size_t frames, int channels, int channel, int rate,
                          double thresholdDbfs, double minGapMs);

// The first frame whose sample magnitude exceeds thresholdDbfs (a full-scale
// sample = 0 dBFS): where a click arrives.
std::optional<size_t> FirstOnset(const float* x, size_t frames, int channels, int channel,
                                 double thresholdDbfs);

}   // namespace zt
