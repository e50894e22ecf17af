#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "audio/resampler.h"
#include "tone.h"

namespace {

std::unique_ptr<ResamplerState> Make(int in, int out) {
    auto s = std::make_unique<ResamplerState>();
    ResamplerInit(s.get(), in, out);
    return s;
}

// Converts a whole mono signal with the per-instance kind in blocks of `block`
// output frames, buffering ahead the way callers must.
std::vector<int32_t> ConvertAll(const std::vector<int32_t>& in, int inRate, int outRate, int block) {
    auto s = Make(inRate, outRate);
    std::vector<int32_t> out;
    size_t pos = 0;
    const size_t ahead = static_cast<size_t>(ResamplerLookAhead(inRate, outRate)) + 2;
    std::vector<int32_t> chunk(block);
    while (true) {
        const size_t need = static_cast<size_t>(block) * inRate / outRate + 2 + ahead;
        if (pos + need > in.size()) break;
        pos += ResampleMono(in.data() + pos, chunk.data(), block, s.get());
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

TEST(Resampler, PrototypeFilterShape) {
    const int32_t* h = ResamplerPrototype();
    EXPECT_EQ(h[3840], 27658);
    EXPECT_EQ(h[7680], 0);
    int64_t sum = 0;
    for (int i = 0; i < kResamplerTaps; ++i) {
        sum += h[i];
        if (i < 102 || i > 7578) { EXPECT_EQ(h[i], 0) << i; }
        EXPECT_EQ(h[i], h[7680 - i]) << "symmetric about 3840 at " << i;
    }
    EXPECT_NEAR(static_cast<double>(sum), 14447736.0, 100.0);
    // First zero crossings about 522 indices either side of the centre.
    EXPECT_GT(h[3840 + 510], 0);
    EXPECT_LE(h[3840 + 535], 0);
}

TEST(Resampler, EqualRatesConsumeOneFramePerOutputAndCentreEightFramesIn) {
    auto s = Make(48000, 48000);
    std::vector<int32_t> in(200, 0);
    in[50] = 1 << 28;   // impulse
    std::vector<int32_t> out(150);
    EXPECT_EQ(ResampleMono(in.data(), out.data(), 150, s.get()), 150);
    EXPECT_EQ(s->phase, 0);
    // The filter's centre, index 3840, lies 3840 / 480 = 8 tap periods from index 0
    // (which would pair with frame j - 1): output j is centred on input j + 7, so the
    // converter looks 8 frames past the frame before its position.
    int peak = 0;
    for (int j = 0; j < 150; ++j)
        if (std::abs(out[j]) > std::abs(out[peak])) peak = j;
    EXPECT_EQ(peak, 50 - 7);
    // The impulse response is the taps at indices 480, 960 ... 7200 times the shift.
    const int32_t* h = ResamplerPrototype();
    for (int k = 0; k < 15; ++k) {
        const int64_t expect = ((static_cast<int64_t>(h[(k + 1) * 480]) * 4096 * (1 << 28)) >> 32) * 32;
        EXPECT_EQ(out[50 - k], expect) << k;
    }
}

TEST(Resampler, From44100To48000Consumes441Per480) {
    auto s = Make(44100, 48000);
    std::vector<int32_t> in(2000, 1 << 20);
    std::vector<int32_t> out(480);
    for (int round = 0; round < 3; ++round) {
        const int before = s->phase;
        EXPECT_EQ(ResampleMono(in.data(), out.data(), 480, s.get()), 441);
        EXPECT_EQ(s->phase, before);
    }
    // Split into uneven calls, the total is the same.
    int consumed = 0;
    for (int n : {100, 7, 373}) consumed += ResampleMono(in.data(), out.data(), n, s.get());
    EXPECT_EQ(consumed, 441);
}

// Gain and frequency for each output rate: the per-instance kind, mono and stereo,
// and the shared kind. 44.1 and 32 kHz and below are unity, 48 kHz keeps its 0.7 dB,
// and no rate loses more than 1 dB.
TEST(Resampler, SineKeepsFrequencyAndLevelAtEveryOutputRate) {
    struct Case {
        int in, out;
        double hz;
    } cases[] = {
        {48000, 44100, 1000}, {44100, 48000, 1000},  {48000, 48000, 997},
        {48000, 96000, 1000}, {48000, 192000, 1000}, {44100, 32000, 440},
        {48000, 16000, 440},  {48000, 8000, 300},    {96000, 48000, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in << " -> " << c.out);
        const auto tone = zt::ToInt32(zt::Tone(c.in, 1, 0.5, c.hz, -6.0), 32);
        const auto out = ConvertAll(tone, c.in, c.out, 480);
        ASSERT_GT(out.size(), 3000u);
        const auto f = zt::FromInt32(out);
        const size_t skip = 200;   // past the filter's start-up
        const double level = zt::GoertzelDbfs(f.data() + skip, f.size() - skip, 1, 0, c.out, c.hz);
        EXPECT_NEAR(zt::DominantFrequency(f.data() + skip, f.size() - skip, 1, 0, c.out), c.hz, 0.5);
        const double snr = zt::SnrDb(f.data() + skip, f.size() - skip, 1, 0, c.out, c.hz);
        std::printf("%d -> %d Hz: %.2f dBFS, SINAD %.1f dB\n", c.in, c.out, level, snr);
        if (c.in <= 48000) { EXPECT_GT(snr, 40.0) << "images and aliases stay down"; }
        EXPECT_LE(level, -6.0 + 0.05);
        EXPECT_GE(level, -6.0 - 1.0);
        if (c.out <= 32000 || c.out == 44100) { EXPECT_NEAR(level, -6.0, 0.1); }
        if (c.out == 48000) { EXPECT_NEAR(level, -6.0 - 0.74, 0.1); }
    }
}

TEST(Resampler, SharedKindMatchesGainRuleAndStopsShortOfItsInput) {
    for (int outRate : {48000, 96000, 192000}) {
        SCOPED_TRACE(outRate);
        ResamplerState s;
        ResamplerInitShared(&s, 48000, outRate);
        const auto tone = zt::ToInt32(zt::Tone(48000, 2, 0.25, 1000, -6.0), 32);
        const int inFrames = static_cast<int>(tone.size() / 2);
        std::vector<int32_t> out(static_cast<size_t>(inFrames) * outRate / 48000 * 2 + 64);
        int made = 0;
        const int consumed = ResampleSharedStereo(tone.data(), out.data(), inFrames, &made, &s);
        // It stops once fewer than 31 frames lie beyond its position.
        EXPECT_NEAR(inFrames - consumed, 30, 1);
        out.resize(static_cast<size_t>(made) * 2);
        const auto f = zt::FromInt32(out);
        for (int ch = 0; ch < 2; ++ch) {
            const double level = zt::GoertzelDbfs(f.data() + 400, made - 200, 2, ch, outRate, 1000);
            EXPECT_NEAR(level, -6.0 - 0.74, 0.1);
        }
    }
    ResamplerState s;
    ResamplerInitShared(&s, 44100, 48000);
    std::vector<int32_t> in(30, 1 << 24), out(64, 7);
    int made = -1;
    EXPECT_EQ(ResampleSharedMono(in.data(), out.data(), 30, &made, &s), 0);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(out[0], 7);
}

// Below 24.8 kHz output the filter reaches further than 31 frames: the shared kind
// must not read past the frames it was given (AddressSanitizer checks the edge).
TEST(Resampler, SharedKindNeverReadsPastItsInput) {
    for (int outRate : {8000, 16000, 22050}) {
        ResamplerState s;
        ResamplerInitShared(&s, 48000, outRate);
        const int inFrames = 200;
        auto in = std::make_unique<int32_t[]>(inFrames);
        for (int i = 0; i < inFrames; ++i) in[i] = (i % 7) << 24;
        std::vector<int32_t> out(400);
        int made = 0;
        const int consumed = ResampleSharedMono(in.get(), out.data(), inFrames, &made, &s);
        EXPECT_GT(made, 0) << outRate;
        EXPECT_GT(inFrames - consumed, 31) << outRate;
    }
}

TEST(Resampler, FullScaleInputSaturatesInsteadOfWrapping) {
    // Alternating full-scale samples in step with the taps' signs maximise the sum.
    for (int outRate : {8000, 44100, 48000, 96000, 192000}) {
        SCOPED_TRACE(outRate);
        auto s = Make(48000, outRate);
        std::vector<int32_t> in(8192);
        for (size_t i = 0; i < in.size(); ++i) in[i] = i % 2 ? INT32_MIN : INT32_MAX;
        std::vector<int32_t> out(1000);
        ResampleMono(in.data(), out.data(), 1000, s.get());
        std::vector<int32_t> dc(8192, INT32_MAX);
        std::vector<int32_t> out2(1000);
        auto s2 = Make(48000, outRate);
        ResampleMono(dc.data(), out2.data(), 1000, s2.get());
        const int32_t limit = ((1 << 26) - 1) * 32;
        for (int j = 0; j < 1000; ++j) {
            EXPECT_LE(std::abs(static_cast<int64_t>(out[j])), limit);
            EXPECT_GT(out2[j], 0) << "a full-scale positive input stays positive";
        }
    }
}

TEST(Resampler, ChannelsStayApart) {
    auto s = Make(44100, 48000);
    const int C = 6;
    std::vector<int32_t> in(2000 * C);
    for (int i = 0; i < 2000; ++i)
        for (int c = 0; c < C; ++c) in[i * C + c] = (c + 1) << 24;
    std::vector<int32_t> out(480 * C);
    EXPECT_EQ(ResampleMulti(in.data(), out.data(), 480, C, s.get()), 441);
    for (int c = 0; c < C; ++c)
        EXPECT_NEAR(out[400 * C + c] / double((c + 1) << 24), 441.0 / 480.0, 0.005) << c;
}

// The tap rule written out plainly, one product at a time: from 48 kHz output up the
// taps stay 480 indices apart with the phase scaled to that spacing.
// A far higher input rate stretches the filter: the taps lie `spacing` indices
// apart (stride x step / inc, rounded), the first at (step - phase) x spacing / step,
// each coefficient read between the two entries around it (a 16-bit fraction: the
// remainder times floor(2^32 / step), shifted right by 16), and the
// sum gets back the half unit that each product loses on average.
int32_t ReferenceFrame(const int32_t* table, const int32_t* in, int channels, int ch, int step, int phase,
                       int spacing = 0) {
    int64_t sum = 0;
    if (spacing) {
        const int64_t at = static_cast<int64_t>(step - phase) * spacing;
        const int64_t fraction = ((at % step) * ((int64_t{1} << 32) / step)) >> 16;
        int k = 0;
        for (int64_t index = at / step; index < 7680; index += spacing, ++k) {
            const int64_t c = table[index] + (((table[index + 1] - int64_t{table[index]}) * fraction) >> 16);
            sum += (c * in[k * channels + ch]) >> 32;
        }
        sum += k / 2;
    } else {
        const int stride = step > 480 ? 480 : step;
        const int first = step > 480 ? 480 - phase * 480 / step : step - phase;
        for (int index = first, k = 0; index < 7680; index += stride, ++k)
            sum += (static_cast<int64_t>(table[index]) * in[k * channels + ch]) >> 32;
    }
    if (sum > (1 << 26) - 1) sum = (1 << 26) - 1;
    if (sum < -((1 << 26) - 1)) sum = -((1 << 26) - 1);
    return static_cast<int32_t>(sum) * 32;
}

std::vector<int32_t> Noise(size_t n, uint32_t seed) {
    std::vector<int32_t> x(n);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        x[i] = static_cast<int32_t>(seed);
    }
    // Runs at both rails, where a narrower sum would wrap.
    for (size_t i = 0; i < n && i < 400; ++i) x[i] = i % 2 ? INT32_MIN : INT32_MAX;
    return x;
}

// Every kind and channel count gives exactly what the tap rule gives, sample for
// sample, across uneven calls that leave the phase anywhere.
TEST(Resampler, EveryKindMatchesTheTapRuleExactly) {
    const int32_t* h = ResamplerPrototype();
    // 32 kHz to 44.1 kHz meets every one of the 441 phases. The stretched kinds are the
    // ones whose input rate puts the plain filter's corner above the output's Nyquist.
    // Their tap spacing is given (0 for the others).
    const struct {
        int in, out, spacing;
    } pairs[] = {{48000, 48000, 0},    {44100, 48000, 0},   {48000, 96000, 0},   {44100, 96000, 0},
                 {48000, 88200, 0},    {48000, 192000, 0},  {32000, 48000, 0},   {48000, 44100, 0},
                 {32000, 44100, 0},    {48000, 32000, 0},   {48000, 8000, 0},    {52200, 48000, 0},
                 {96000, 44100, 203},  {52300, 48000, 441}, {88200, 48000, 261}, {96000, 48000, 240},
                 {192000, 96000, 240}, {96000, 32000, 107}};
    for (const auto& p : pairs) {
        const int step = p.out / 100, inc = p.in / 100;
        std::vector<int32_t> shared(kResamplerTaps);
        for (int i = 0; i < kResamplerTaps; ++i) {
            const int64_t c = i < 7680 ? h[i] * 4096 : 0;
            shared[i] = static_cast<int32_t>(p.spacing ? c * p.spacing / std::min(step, 480) : c);
        }
        for (int channels : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << p.in << " -> " << p.out << ", " << channels << " channels");
            const std::vector<int32_t> in =
                Noise(static_cast<size_t>(7000) * channels, 7u * p.out + channels);
            // Per-instance kind, output-driven.
            auto s = Make(p.in, p.out);
            std::vector<int32_t> expect;
            int phase = 0, pos = 0;
            for (int j = 0; j < 1000; ++j) {
                for (int ch = 0; ch < channels; ++ch)
                    expect.push_back(ReferenceFrame(s->coefficients, in.data() + pos * channels, channels, ch,
                                                    step, phase, p.spacing));
                for (phase += inc; phase >= step; phase -= step) ++pos;
            }
            std::vector<int32_t> got(static_cast<size_t>(1000) * channels);
            int at = 0, done = 0;
            for (int n : {1, 479, 7, 13, 500}) {
                int32_t* o = got.data() + static_cast<size_t>(done) * channels;
                const int32_t* i = in.data() + static_cast<size_t>(at) * channels;
                at += channels == 1   ? ResampleMono(i, o, n, s.get())
                      : channels == 2 ? ResampleStereo(i, o, n, s.get())
                                      : ResampleMulti(i, o, n, channels, s.get());
                done += n;
            }
            EXPECT_EQ(at, pos);
            EXPECT_EQ(s->phase, phase);
            for (size_t k = 0; k < got.size(); ++k)
                ASSERT_EQ(got[k], expect[k]) << "per-instance sample " << k;
            // Shared kind, input-driven.
            ResamplerState sh;
            ResamplerInitShared(&sh, p.in, p.out);
            std::vector<int32_t> sexpect;
            phase = 0;
            pos = 0;
            const int margin = std::max(31, ResamplerLookAhead(p.in, p.out));
            while (pos + margin <= 2500) {
                for (int ch = 0; ch < channels; ++ch)
                    sexpect.push_back(ReferenceFrame(shared.data(), in.data() + pos * channels, channels, ch,
                                                     step, phase, p.spacing));
                for (phase += inc; phase >= step; phase -= step) ++pos;
            }
            std::vector<int32_t> sgot(sexpect.size() + 64);
            int made = 0;
            const int consumed =
                channels == 1   ? ResampleSharedMono(in.data(), sgot.data(), 2500, &made, &sh)
                : channels == 2 ? ResampleSharedStereo(in.data(), sgot.data(), 2500, &made, &sh)
                                : ResampleSharedMulti(in.data(), sgot.data(), 2500, &made, channels, &sh);
            EXPECT_EQ(consumed, pos);
            ASSERT_EQ(static_cast<size_t>(made) * channels, sexpect.size());
            for (size_t k = 0; k < sexpect.size(); ++k)
                ASSERT_EQ(sgot[k], sexpect[k]) << "shared sample " << k;
        }
    }
}

// The per-instance kind reads no further than the look-ahead it states: the input
// ends exactly there, on the heap, where AddressSanitizer sees a read past it.
TEST(Resampler, PerInstanceKindReadsNoFurtherThanItsLookAhead) {
    for (int inRate : {48000, 96000, 192000})
        for (int outRate : {8000, 16000, 32000, 44100, 48000, 96000, 192000}) {
            for (int channels : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message()
                             << inRate << " -> " << outRate << ", " << channels << " channels");
                auto s = Make(inRate, outRate);
                const int step = outRate / 100, inc = inRate / 100, outFrames = 500;
                int phase = 0, pos = 0, last = 0;
                for (int j = 0; j < outFrames; ++j) {
                    last = pos;
                    for (phase += inc; phase >= step; phase -= step) ++pos;
                }
                const size_t frames = static_cast<size_t>(last) + ResamplerLookAhead(inRate, outRate);
                auto in = std::make_unique<int32_t[]>(frames * channels);
                for (size_t i = 0; i < frames * channels; ++i) in[i] = static_cast<int32_t>(i * 2654435761u);
                std::vector<int32_t> out(static_cast<size_t>(outFrames) * channels);
                const int used = channels == 1 ? ResampleMono(in.get(), out.data(), outFrames, s.get())
                                 : channels == 2
                                     ? ResampleStereo(in.get(), out.data(), outFrames, s.get())
                                     : ResampleMulti(in.get(), out.data(), outFrames, channels, s.get());
                EXPECT_EQ(used, pos);
            }
        }
}

// A -6 dBFS stereo tone of 0.6 s through the per-instance kind in device-sized calls.
std::vector<float> ConvertStereoTone(int inRate, int outRate, double hz) {
    const auto tone = zt::ToInt32(zt::Tone(inRate, 2, 0.6, hz, -6.0), 32);
    auto s = Make(inRate, outRate);
    std::vector<int32_t> out;
    std::vector<int32_t> block(480 * 2);
    const size_t inFrames = tone.size() / 2;
    size_t pos = 0;
    const size_t ahead = static_cast<size_t>(ResamplerLookAhead(inRate, outRate)) + 2;
    while (pos + static_cast<size_t>(480) * inRate / outRate + 2 + ahead <= inFrames) {
        pos += ResampleStereo(tone.data() + pos * 2, block.data(), 480, s.get());
        out.insert(out.end(), block.begin(), block.end());
    }
    return zt::FromInt32(out);
}

// The converter's quality per rate pair: SINAD of a -6 dBFS tone in stereo through
// the per-instance kind in device-sized calls. The floors are what the filter table
// gives (measured, less 0.5 dB); a faster converter must not fall below them. The
// integer sums cost nothing here: the same taps summed exactly give the same figures
// to 0.01 dB (bench/audio_bench), except at 96 -> 48 kHz, where the rounding of each
// product is all that limits the figure (about 142 dB there, 189 dB summed exactly).
TEST(Resampler, SinadPerRatePairStaysAtTheFilterTablesFloor) {
    struct Case {
        int in, out;
        double hz, floorDb;
    } cases[] = {
        {44100, 48000, 1000, 78.3}, {48000, 96000, 1000, 91.5},  {48000, 48000, 997, 128.6},
        {44100, 96000, 1000, 76.7}, {48000, 192000, 1000, 79.2}, {48000, 44100, 1000, 84.1},
        {32000, 48000, 1000, 76.8}, {48000, 16000, 440, 119.9},  {96000, 48000, 1000, 128.9},
        {32000, 44100, 1000, 87.2},
    };
    for (const Case& c : cases) {
        const auto f = ConvertStereoTone(c.in, c.out, c.hz);
        const size_t skip = 400;
        const size_t frames = f.size() / 2 - skip;
        for (int ch = 0; ch < 2; ++ch) {
            const double sinad = zt::SnrDb(f.data() + skip * 2, frames, 2, ch, c.out, c.hz);
            std::printf("%d -> %d Hz, channel %d: SINAD %.2f dB\n", c.in, c.out, ch, sinad);
            EXPECT_GE(sinad, c.floorDb) << c.in << " -> " << c.out << " channel " << ch;
        }
    }
}

// From a far higher input rate the band above the output's Nyquist frequency is
// filtered out instead of folding back (a 30 kHz tone at 96 kHz in came out at 18 kHz
// 0.7 dB down), while a 1 kHz tone keeps its level (the gain 441 / stride of the
// output rate). The floors are measured, less 0.5 dB; the unstretched filter gave
// these pairs a SINAD of 81 to 129 dB and let the high tones through 0 to 12 dB down.
TEST(Resampler, FarHigherInputRateIsFilteredAtTheOutputsNyquist) {
    struct Case {
        int in, out;
        double sinadFloorDb, rejectFloorDb;
    } cases[] = {
        {88200, 44100, 142.0, 73.1}, {88200, 48000, 90.7, 67.3},  {96000, 44100, 89.8, 75.0},
        {96000, 48000, 142.7, 67.8}, {192000, 44100, 95.6, 84.2}, {192000, 48000, 138.1, 68.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in << " -> " << c.out);
        const size_t skip = 400;
        const auto f = ConvertStereoTone(c.in, c.out, 1000);
        const size_t frames = f.size() / 2 - skip;
        const double gainDb = 20 * std::log10(441.0 / std::min(c.out / 100, 480));
        for (int ch = 0; ch < 2; ++ch) {
            const double level = zt::GoertzelDbfs(f.data() + skip * 2, frames, 2, ch, c.out, 1000);
            const double sinad = zt::SnrDb(f.data() + skip * 2, frames, 2, ch, c.out, 1000);
            std::printf("%d -> %d Hz: 1 kHz at %.3f dBFS, SINAD %.2f dB\n", c.in, c.out, level, sinad);
            EXPECT_NEAR(level, -6.0 + gainDb, 0.1);
            EXPECT_GE(sinad, c.sinadFloorDb);
        }
        for (double hz : {30000.0, 40000.0}) {
            const double folded = std::abs(hz - c.out * std::round(hz / c.out));
            const auto g = ConvertStereoTone(c.in, c.out, hz);
            const double level =
                zt::GoertzelDbfs(g.data() + skip * 2, g.size() / 2 - skip, 2, 0, c.out, folded);
            std::printf("%d -> %d Hz: %.0f Hz folded to %.0f Hz, %.2f dB down\n", c.in, c.out, hz, folded,
                        -6.0 - level);
            EXPECT_GE(-6.0 - level, c.rejectFloorDb) << hz << " Hz";
        }
    }
}

}   // namespace
