/*
 * Generates test signals as interleaved float samples, converts them to and from integer PCM, and
 * measures level, frequency, signal-to-noise ratio, gaps and onset. The generators other than
 * FillTone start from Silence, which validates rate and channel count and fixes the length. The
 * spectral measurements copy one channel to double, apply a window, and then use Dtft for a single
 * exact frequency or PowerSpectrum for all bins at once. Level results go through ToDb, so they
 * share one reference and one floor. Nothing is kept between calls.
 */
#include "tone.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <stdexcept>

namespace zt {
namespace {

constexpr double kPi = 3.14159265358979323846;
// A full-scale sine has mean square 1/2; levels are quoted relative to it.
const double kSineDb = 10.0 * std::log10(2.0);

// Mean square 0.5 gives -3.01 + 3.01 = 0 dBFS. Zero, and NaN too, fails the comparison and reads
// as the floor.
double ToDb(double meanSquare) {
    return meanSquare > 0 ? std::max(kFloorDbfs, 10.0 * std::log10(meanSquare) + kSineDb) : kFloorDbfs;
}

double Amplitude(double dbfs) { return std::pow(10.0, dbfs / 20.0); }

// Rounds, since a product that lands just under a whole number would otherwise lose a frame.
// Negative durations count as zero.
size_t FramesFor(int rate, double seconds) {
    return static_cast<size_t>(std::llround(std::max(0.0, seconds) * rate));
}

void CheckChannel(int channels, int channel, bool allowAll) {
    if (channels <= 0 || channel >= channels || channel < (allowAll ? -1 : 0))
        throw std::invalid_argument("channel out of range");
}

std::vector<double> OneChannel(const float* x, size_t frames, int channels, int channel) {
    CheckChannel(channels, channel, false);
    std::vector<double> out(frames);
    for (size_t i = 0; i < frames; ++i) out[i] = x[i * channels + channel];
    return out;
}

// Mean square of each frame, over one channel or (channel -1) all of them.
std::vector<double> FramePower(const float* x, size_t frames, int channels, int channel) {
    CheckChannel(channels, channel, true);
    std::vector<double> out(frames);
    for (size_t i = 0; i < frames; ++i) {
        double sum = 0;
        for (int c = 0; c < channels; ++c) {
            if (channel >= 0 && c != channel) continue;
            const double v = x[i * channels + c];
            sum += v * v;
        }
        // Averaging over channels makes a tone present on all of them read the same as on one; a
        // tone on one of two channels reads 3 dB lower.
        out[i] = channel >= 0 ? sum : sum / channels;
    }
    return out;
}

template <typename Window>
std::vector<double> Windowed(std::vector<double> s, Window window) {
    const size_t n = s.size();
    // The position runs from 0 to 1 with both ends included. A single sample takes the window's
    // centre, which avoids dividing by zero.
    for (size_t i = 0; i < n; ++i) s[i] *= window(n > 1 ? static_cast<double>(i) / (n - 1) : 0.5);
    return s;
}

double Hann(double t) { return 0.5 - 0.5 * std::cos(2 * kPi * t); }

// Flat top: under 0.01 dB of scalloping, so amplitude does not depend on
// where the tone sits between bins.
double FlatTop(double t) {
    // The terms add up to 1 at the centre but to about -0.0004 at either end, so the window dips
    // slightly below zero there.
    const double a[] = {0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368};
    double w = 0;
    for (int k = 0; k < 5; ++k) w += (k % 2 ? -a[k] : a[k]) * std::cos(2 * kPi * k * t);
    return w;
}

// Power series whose k-th term is the previous one times (x / 2k) squared. For x = 20 the terms
// grow until k reaches 10 and then shrink; the loop ends when a term no longer affects a double.
double BesselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; term > 1e-17 * sum; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

// Kaiser, beta 20: side lobes near -190 dB, so leakage does not hide the
// noise floor of 24-bit audio. Main lobe about +-6.5 bins.
constexpr double kKaiserBeta = 20.0;
// Wider than the main lobe, so the tone's own skirts are not counted as noise. Counted in unpadded
// bins; SnrDb rescales it.
constexpr double kKaiserHalfBand = 10.0;   // bins notched out around a tone
double Kaiser(double t) {
    const double r = 2 * t - 1;
    return BesselI0(kKaiserBeta * std::sqrt(std::max(0.0, 1 - r * r))) / BesselI0(kKaiserBeta);
}

double Sum(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return s;
}

// The loops below multiply in real arithmetic: std::complex's operator* goes through
// the library's checked multiply (a call per sample), and these run over minutes of audio.
std::complex<double> Dtft(const std::vector<double>& s, double omega) {
    // z is the unit phasor at the current sample, turned by one fixed step each time, so sine and
    // cosine are computed only once.
    const double stepRe = std::cos(omega), stepIm = -std::sin(omega);
    double zRe = 1, zIm = 0, accRe = 0, accIm = 0;
    for (double v : s) {
        accRe += v * zRe;
        accIm += v * zIm;
        // The old zRe is still needed for zIm, so the new real part waits in re.
        const double re = zRe * stepRe - zIm * stepIm;
        zIm = zRe * stepIm + zIm * stepRe;
        zRe = re;
    }
    return {accRe, accIm};
}

// One-sided power spectrum, zero-padded to a power of two.
std::vector<double> PowerSpectrum(const std::vector<double>& s, size_t* fftSize) {
    size_t n = 1;
    while (n < s.size()) n <<= 1;
    std::vector<std::complex<double>> a(n);
    std::copy(s.begin(), s.end(), a.begin());
    // Bit-reversal reordering: j counts up with its carry running from the top bit down. For n =
    // 8, i = 1 gives j = 4 and i = 3 gives j = 6; swapping only when i < j keeps a pair from being
    // swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins pairs of len / 2 transforms into one of len. The phasor restarts at 1 for
    // every block, which also limits its rounding drift.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double wRe = std::cos(2 * kPi / len), wIm = -std::sin(2 * kPi / len);
        for (size_t i = 0; i < n; i += len) {
            double zRe = 1, zIm = 0;
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k], b = a[i + k + len / 2];
                const std::complex<double> v(b.real() * zRe - b.imag() * zIm,
                                             b.real() * zIm + b.imag() * zRe);
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                const double re = zRe * wRe - zIm * wIm;
                zIm = zRe * wIm + zIm * wRe;
                zRe = re;
            }
        }
    }
    std::vector<double> power(n / 2 + 1);
    // Inner bins count twice to include their mirrored negative frequencies; DC and the Nyquist
    // bin have no mirror. The values stay unscaled, so only their ratios and positions are
    // meaningful.
    for (size_t k = 0; k < power.size(); ++k) power[k] = std::norm(a[k]) * (k == 0 || k == n / 2 ? 1 : 2);
    *fftSize = n;
    return power;
}

// For 16 bits, 0.5 becomes 16384, while 1.0 becomes 32768 and is clamped to 32767. NaN is replaced
// first because clamp would let it through and converting it to an integer is undefined.
int32_t Quantize(float v, int bits) {
    const double scale = std::ldexp(1.0, bits - 1);
    double q = std::round(static_cast<double>(v) * scale);
    if (std::isnan(q)) q = 0;
    return static_cast<int32_t>(std::clamp(q, -scale, scale - 1));
}

}   // namespace

std::vector<float> MultiTone(int rate, int channels, double seconds, const std::vector<ToneSpec>& tones) {
    std::vector<float> out = Silence(rate, channels, seconds);
    // Silence has already thrown on a channel count of zero or less, so this division is sound.
    const size_t frames = out.size() / channels;
    for (const ToneSpec& t : tones) {
        CheckChannel(channels, t.channel, true);
        const double a = Amplitude(t.levelDbfs), omega = 2 * kPi * t.freqHz / rate;
        for (size_t i = 0; i < frames; ++i) {
            // The phase comes from the frame index, not a running sum, so errors do not build up.
            // Tones are added without clipping and may together exceed 1.0.
            const float v = static_cast<float>(a * std::sin(omega * static_cast<double>(i)));
            for (int c = 0; c < channels; ++c)
                if (t.channel < 0 || t.channel == c) out[i * channels + c] += v;
        }
    }
    return out;
}

std::vector<float> Tone(int rate, int channels, double seconds, double freqHz, double levelDbfs) {
    return MultiTone(rate, channels, seconds, {{freqHz, levelDbfs, -1}});
}

std::vector<float> Chirp(int rate, int channels, double seconds, double f0, double f1, double levelDbfs) {
    std::vector<float> out = Silence(rate, channels, seconds);
    const size_t frames = out.size() / channels;
    const double a = Amplitude(levelDbfs);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const float v =
            static_cast<float>(a * std::sin(2 * kPi * (f0 * t + (f1 - f0) * t * t / (2 * seconds))));
        for (int c = 0; c < channels; ++c) out[i * channels + c] = v;
    }
    return out;
}

void FillTone(const BlockTone& tone, int32_t* block, int frames, int channels, int64_t position) {
    // The peak is one step below 2^(bits-1), so 0 dBFS at 16 bits reaches 32767 and fits without
    // saturation. There is no clamp here: levelDbfs must not exceed 0.
    const double amplitude =
        std::pow(10.0, tone.levelDbfs / 20.0) * static_cast<double>((1LL << (tone.bits - 1)) - 1);
    const int shift = 32 - tone.bits;
    for (int k = 0; k < channels; ++k) {
        const double w = 2.0 * M_PI * tone.ChannelHz(k) / tone.rate;
        for (int i = 0; i < frames; ++i) {
            // The absolute frame number sets the phase, so the caller must advance position by
            // frames after each block.
            const int64_t q = std::llround(amplitude * std::sin(w * static_cast<double>(position + i)));
            block[static_cast<size_t>(i) * channels + k] = static_cast<int32_t>(q * (1LL << shift));
        }
    }
}

std::vector<float> Silence(int rate, int channels, double seconds) {
    if (rate <= 0 || channels <= 0) throw std::invalid_argument("bad rate or channel count");
    return std::vector<float>(FramesFor(rate, seconds) * channels, 0.0f);
}

std::vector<float> Noise(int rate, int channels, double seconds, double levelDbfs, uint32_t seed) {
    std::vector<float> out = Silence(rate, channels, seconds);
    // Uniform on [-a, a] has RMS a / sqrt(3).
    const double a = Amplitude(levelDbfs - kSineDb) * std::sqrt(3.0);
    std::mt19937 gen(seed);   // its output sequence is fixed by the standard
    // Maps the 32-bit output to [-1, 1) by hand, because the results of the standard distributions
    // may differ between libraries.
    for (float& v : out) v = static_cast<float>(a * (2.0 * gen() / 4294967296.0 - 1.0));
    return out;
}

std::vector<int16_t> ToInt16(const std::vector<float>& x) {
    std::vector<int16_t> out(x.size());
    std::transform(x.begin(), x.end(), out.begin(),
                   [](float v) { return static_cast<int16_t>(Quantize(v, 16)); });
    return out;
}

std::vector<int32_t> ToInt32(const std::vector<float>& x, int bits) {
    if (bits != 16 && bits != 24 && bits != 32) throw std::invalid_argument("bits must be 16, 24 or 32");
    // Multiply rather than shift: shifting a negative value left is undefined.
    const int64_t shift = int64_t{1} << (32 - bits);
    std::vector<int32_t> out(x.size());
    std::transform(x.begin(), x.end(), out.begin(),
                   [&](float v) { return static_cast<int32_t>(Quantize(v, bits) * shift); });
    return out;
}

std::vector<float> FromInt16(const std::vector<int16_t>& x) {
    std::vector<float> out(x.size());
    // Every int16 value is exact in float, so ToInt16 gives back the same samples.
    std::transform(x.begin(), x.end(), out.begin(), [](int16_t v) { return v / 32768.0f; });
    return out;
}

std::vector<float> FromInt32(const std::vector<int32_t>& x) {
    std::vector<float> out(x.size());
    std::transform(x.begin(), x.end(), out.begin(),
                   [](int32_t v) { return static_cast<float>(v / 2147483648.0); });
    return out;
}

double GoertzelDbfs(const float* x, size_t frames, int channels, int channel, int rate, double freq) {
    std::vector<double> s = OneChannel(x, frames, channels, channel);
    // Windowing a row of ones yields the window itself, whose sum is needed as the gain.
    std::vector<double> w = Windowed(std::vector<double>(frames, 1.0), FlatTop);
    for (size_t i = 0; i < frames; ++i) s[i] *= w[i];
    const double gain = Sum(w);
    // Catches zero frames, and two frames, which both fall on the window's slightly negative ends.
    if (gain <= 0) return kFloorDbfs;
    // A real sinusoid puts half its amplitude at the positive frequency, hence the factor 2.
    // Amplitude 0.5 then has mean square 0.125, which ToDb reports as -6.02 dBFS.
    const double amplitude = 2 * std::abs(Dtft(s, 2 * kPi * freq / rate)) / gain;
    return ToDb(amplitude * amplitude / 2);
}

double RmsDbfs(const float* x, size_t frames, int channels, int channel) {
    std::vector<double> p = FramePower(x, frames, channels, channel);
    return frames ? ToDb(Sum(p) / frames) : kFloorDbfs;
}

double DominantFrequency(const float* x, size_t frames, int channels, int channel, int rate) {
    const std::vector<double> s = Windowed(OneChannel(x, frames, channels, channel), Hann);
    if (frames < 8) return 0;
    size_t n;
    const std::vector<double> power = PowerSpectrum(s, &n);
    // Skip what a DC offset leaks through the window's main lobe.
    const size_t first = static_cast<size_t>(std::ceil(3.0 * n / frames));
    if (first >= power.size()) return 0;
    const size_t peak = std::max_element(power.begin() + first, power.end()) - power.begin();
    if (power[peak] <= 0) return 0;
    // The true peak lies within one padded bin of the largest; narrow it down
    // on the continuous spectrum.
    const double bin = 2 * kPi / n;
    double lo = (peak - 1.0) * bin, hi = (peak + 1.0) * bin;
    // Golden-section search: each turn keeps 0.618 of the bracket, so 40 turns leave about 4e-9 of
    // the original two bins.
    const double g = (std::sqrt(5.0) - 1) / 2;
    double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
    double fa = std::norm(Dtft(s, a)), fb = std::norm(Dtft(s, b));
    for (int i = 0; i < 40; ++i) {
        // The lower inner point becomes the new end of the bracket. The other one is reused, so a
        // turn costs only one Dtft over the signal.
        if (fa < fb) {
            lo = a;
            a = b;
            fa = fb;
            b = lo + g * (hi - lo);
            fb = std::norm(Dtft(s, b));
        } else {
            hi = b;
            b = a;
            fb = fa;
            a = hi - g * (hi - lo);
            fa = std::norm(Dtft(s, a));
        }
    }
    // Converts radians per sample to Hz.
    return (lo + hi) / 2 * rate / (2 * kPi);
}

double SnrDb(const float* x, size_t frames, int channels, int channel, int rate, double toneHz) {
    const std::vector<double> s = Windowed(OneChannel(x, frames, channels, channel), Kaiser);
    if (frames == 0) return 0;
    size_t n;
    const std::vector<double> power = PowerSpectrum(s, &n);
    // With 48000 frames padded to 65536, 10 bins become 13.65. At 48 kHz a 1000 Hz tone is centred
    // on 1365.33, so bins 1352 to 1378 count as tone.
    const double halfBand = kKaiserHalfBand * n / frames;   // in padded bins
    const double centre = toneHz * n / rate;
    double tone = 0, rest = 0;
    for (size_t k = 0; k < power.size(); ++k) (std::abs(k - centre) <= halfBand ? tone : rest) += power[k];
    if (rest <= 0) return 300;
    if (tone <= 0) return -300;
    return 10 * std::log10(tone / rest);
}

std::vector<Gap> FindGaps(const float* x, size_t frames, int channels, int channel, int rate,
                          double thresholdDbfs, double minGapMs) {
    const std::vector<double> p = FramePower(x, frames, channels, channel);
    // One millisecond in whole frames, 48 at 48 kHz, but at least one and no more than the input
    // holds.
    const size_t window = std::min(frames, static_cast<size_t>(std::max(1, rate / 1000)));
    // Inverts ToDb and scales by the window length, so the loop can compare plain sums. At -60
    // dBFS with 48 frames the limit is 2.4e-5.
    const double limit = std::pow(10.0, (thresholdDbfs - kSineDb) / 10) * window;
    const size_t minFrames = static_cast<size_t>(std::ceil(minGapMs * rate / 1000));
    std::vector<Gap> gaps;
    // A gap is the union of the quiet windows starting at run..i-1.
    auto close = [&](size_t runStart, size_t end) {
        // end is the first start that is not quiet. With a window of 48 and quiet starts 100 to
        // 199, the gap is 200 - 1 + 48 - 100 = 147 frames long.
        const size_t length = end - 1 + window - runStart;
        if (length >= minFrames) gaps.push_back({runStart, length});
    };
    bool inGap = false;
    size_t runStart = 0, i = 0;
    for (; window > 0 && i + window <= frames; ++i) {
        // Summed afresh for each start; a sliding sum would carry rounding residue from loud
        // passages into quiet ones.
        double sum = 0;
        for (size_t k = i; k < i + window; ++k) sum += p[k];
        const bool quiet = sum < limit;
        if (quiet && !inGap) runStart = i;
        if (!quiet && inGap) close(runStart, i);
        inGap = quiet;
    }
    // Here i is one past the last start that fits, so a trailing gap extends exactly to the final
    // frame.
    if (inGap) close(runStart, i);
    return gaps;
}

std::optional<size_t> FirstOnset(const float* x, size_t frames, int channels, int channel,
                                 double thresholdDbfs) {
    CheckChannel(channels, channel, true);
    // A peak amplitude, not a mean square: -20 dBFS means 0.1, and a sample must be strictly above
    // it.
    const double limit = Amplitude(thresholdDbfs);
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            if ((channel < 0 || c == channel) && std::abs(x[i * channels + c]) > limit) return i;
        }
    }
    return std::nullopt;
}

std::vector<double> WindowLevelsDbfs(const float* x, size_t frames, int channels, int channel, int rate,
                                     double freq, size_t from) {
    const size_t window = static_cast<size_t>(rate / 10);
    std::vector<double> levels;
    // A remainder shorter than a window is dropped, and the list is empty if no whole window fits
    // after from.
    for (size_t at = from; at + window <= frames; at += window)
        levels.push_back(
            GoertzelDbfs(x + static_cast<size_t>(channels) * at, window, channels, channel, rate, freq));
    std::sort(levels.begin(), levels.end());
    return levels;
}

}   // namespace zt
