/*
 * Checks the fixed-point gain code: the limiter inside the output mixer, the decibel conversions
 * and the microphone send stage. The limiter tests feed constant blocks to MixBlock or LimitSample
 * with an envelope that the caller owns and that starts at zero. The send stage tests go through
 * RunStage, which publishes settings and then processes the samples in place. Samples are 32-bit
 * full scale, while the limiter works on 24-bit values, hence the shifts by 8 and factors of 256.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/limiter.h"

namespace {

// Entry i is 3932160 / (124 + 4i) in integer division, scaled by 65536. Entry 0 gives 31710 and
// entry 26 gives 3932160 / 228 = 17246.
TEST(Limiter, TableEntries) {
    const uint32_t* t = LimiterTable();
    EXPECT_EQ(t[0], 31710u * 65536u);
    EXPECT_EQ(t[26], (3932160u / 228u) * 65536u);
    EXPECT_EQ(t[4095], (3932160u / (124u + 4u * 4095u)) * 65536u);
}

// One-channel mixer, constant input, after the envelope has caught up.
TEST(Limiter, MixerOutputForInputsAndGains) {
    LimiterBuildTable();
    struct Case {
        double input;
        int32_t gain;
        // The expected output in 24-bit scale; it is multiplied by 256 for the comparison. In the
        // negative case the right shift rounds down, so the halved value is one lower and the
        // doubled one two lower.
        int32_t expect24;
    } cases[] = {
        // 0.9 FS at +6 dB: v = 15099494, entry 26 -> 0.947 FS.
        {0.9, 1 << 25, ((int64_t{15099494} * (3932160 / 228) * 65536) >> 32) * 2},
        // 0.95 FS at unity stays below the threshold and passes unchanged.
        {0.95, 1 << 24, static_cast<int32_t>(0.95 * 2147483648.0) >> 8},
        {0.5, 1 << 24, static_cast<int32_t>(0.5 * 2147483648.0) >> 8},
        {-0.9, 1 << 25, -(((int64_t{15099494} * (3932160 / 228) * 65536) >> 32) * 2) - 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const int32_t in = static_cast<int32_t>(c.input * 2147483648.0);
        std::vector<int32_t> x(64, in), out(64);
        int32_t env = 0;
        MixBlock(out.data(), x.data(), nullptr, 64, 1, c.gain, c.gain, 0, 0, &env);
        // The last sample is compared, when the envelope has long settled on the constant input.
        EXPECT_EQ(out[63], c.expect24 * 256);
    }
    EXPECT_EQ(cases[0].expect24, 7946956);   // 0.947 of full scale
}

TEST(Limiter, OutputNeverExceedsTheCeilingAndFullScaleSaturates) {
    // Every gain up to the largest factor and both full-scale extremes.
    for (int32_t gain : {1 << 24, 1 << 26, INT32_MAX}) {
        // Both inputs carry the same extreme, so their sum would overflow 32 bits even at unity
        // gain.
        for (int32_t in : {INT32_MAX, INT32_MIN, 1 << 30}) {
            std::vector<int32_t> x(256, in), y(256, in), out(256);
            int32_t env = 0;
            MixBlock(out.data(), x.data(), y.data(), 128, 2, gain, gain, gain, gain, &env);
            for (int32_t v : out) {
                // Widened to 64 bits because the absolute value of INT32_MIN does not fit in an
                // int32_t.
                EXPECT_LE(std::abs(static_cast<int64_t>(v)), int64_t{kLimiterThreshold} << 8);
                EXPECT_EQ(v > 0, in > 0) << "no wrap for gain " << gain << " input " << in;
            }
        }
    }
}

// The second call lowers the envelope by 9000000 >> 13 = 1098, to 8998902.
TEST(Limiter, EnvelopeAttacksAtOnceAndDecaysBy1Over8192) {
    int32_t env = 0;
    LimitSample(9000000, &env);
    EXPECT_EQ(env, 9000000);
    LimitSample(0, &env);
    EXPECT_EQ(env, 9000000 - (9000000 >> 13));
}

TEST(Limiter, StereoMixerSharesOneEntry) {
    std::vector<int32_t> x = {static_cast<int32_t>(0.99 * 2147483648.0), 1 << 28};
    std::vector<int32_t> out(2);
    int32_t env = 0;
    MixBlock(out.data(), x.data(), nullptr, 1, 2, 1 << 24, 1 << 24, 0, 0, &env);
    // The quiet right channel is turned down by the loud left channel's gain.
    EXPECT_LT(out[1], 1 << 28);
    // Equal output-to-input ratios show that one gain reduction served both channels, which keeps
    // the stereo image in place.
    EXPECT_NEAR(static_cast<double>(out[1]) / (1 << 28), static_cast<double>(out[0]) / x[0], 1e-3);
}

// The send factor has 1024 as unity, the other 1 << 24. At -60 dB the send factor would compute to
// 1.02 but is cut to 0, while -59.9 still gives 1. The 24-bit factor is cut between -99 dB, which
// gives 188, and -99.5.
TEST(Gains, FactorsAtTheLimits) {
    struct Case {
        double db;
        int32_t send, factor24;
    } cases[] = {
        {-60.0, 0, 16777}, {-59.9, 1, 16971}, {0.0, 1024, 1 << 24}, {6.0, 2043, 33474946},
        {-99.0, 0, 188},   {-99.5, 0, 0},     {-150.0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.db);
        EXPECT_EQ(SendGainFactor(c.db), c.send);
        EXPECT_EQ(GainFactor24(c.db), c.factor24);
    }
    EXPECT_EQ(GainFactor24(400.0), INT32_MAX) << "huge gains saturate";
    EXPECT_EQ(SendGainFactor(400.0), INT32_MAX);
    // Converting NaN to an integer is undefined in C++, so it has to be caught before the cast;
    // the result is silence.
    EXPECT_EQ(GainFactor24(std::nan("")), 0);
}

SendStageSettings Settings(bool enabled, bool processing, int32_t gain) {
    SendStageSettings s;
    s.filter.enabled = enabled;
    s.filter.processing = processing;
    s.gain[0] = s.gain[1] = gain;
    return s;
}

// Processing reads what was published, so settings written to gui need SendStagePublish first. x
// is overwritten with the result.
void RunStage(SendStage* st, const SendStageSettings& s, std::vector<int32_t>& x, int channels) {
    st->gui = s;
    SendStagePublish(st);
    SendStageProcess(st, x.data(), static_cast<int>(x.size()) / channels, channels, 48000);
}

// The gain of 0 would silence the signal if it were applied, so an unchanged copy proves that the
// stage was bypassed.
TEST(SendStage, PassThroughRemovesNothingForMonoAndStereo) {
    for (int channels : {1, 2}) {
        SendStage st;
        std::vector<int32_t> x(960 * channels, 123456789), copy = x;
        RunStage(&st, Settings(false, false, 0), x, channels);
        EXPECT_EQ(x, copy);
    }
    // Three or more channels are always processed: with no gain they are silent.
    SendStage st;
    std::vector<int32_t> x(960 * 3, 123456789);
    RunStage(&st, Settings(false, false, 0), x, 3);
    for (int32_t v : x) EXPECT_EQ(v, 0);
}

TEST(SendStage, DcIsRemovedAndGainApplies) {
    SendStage st;
    std::vector<int32_t> x(48000, 1 << 28);   // pure DC
    RunStage(&st, Settings(false, true, 1024), x, 1);
    EXPECT_EQ(x[0], (1 << 28)) << "the first sample passes before the estimate builds";
    // After one second the remainder must be below 1/65536 of the input.
    EXPECT_LT(std::abs(x.back()), 1 << 12);
}

TEST(SendStage, LoCutAttenuatesLowFrequencies) {
    auto level = [](bool enabled, double hz) {
        SendStage st;
        SendStageSettings s = Settings(enabled, true, 1024);
        s.filter.type[0] = kMicFilterLoCut;
        s.filter.frequency[0] = 80;
        // The band coefficients are part of the settings and are computed here by hand; setting
        // type and frequency alone does not fill them in.
        LoCutCoefficients(s.filter, 0, 48000, &s.bandF[0], &s.bandD[0]);
        std::vector<int32_t> x(48000);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = static_cast<int32_t>(0.25 * 2147483648.0 * std::sin(2 * M_PI * hz * i / 48000.0));
        RunStage(&st, s, x, 1);
        double peak = 0;
        // Only the second half is measured, so the filter's start-up transient does not count.
        for (size_t i = 24000; i < x.size(); ++i) peak = std::max(peak, std::fabs(double(x[i])));
        return 20 * std::log10(peak / (0.25 * 2147483648.0));
    };
    EXPECT_LT(level(true, 20), -18.0);
    EXPECT_NEAR(level(true, 1000), 0.0, 0.3);
    // Only the DC removal (a corner near 7.5 Hz) acts on 20 Hz with the bands off.
    EXPECT_NEAR(level(false, 20), 0.0, 1.0) << "disabled bands do not filter";
}

TEST(SendStage, LoCutCoefficientsInSinglePrecision) {
    MicFilter filter{};
    filter.type[0] = kMicFilterLoCut;
    filter.frequency[0] = 80;
    filter.type[1] = 3;   // any other type is off
    filter.frequency[1] = 1000;
    // Preset to -1 so that the zeros expected for band 1 prove that the function writes them.
    int32_t f = -1, d = -1;
    LoCutCoefficients(filter, 0, 48000, &f, &d);
    // 80 * 6.283 / 48000 is about 0.01047, stored in units of 2^-28. The exact comparison holds
    // only if the product is rounded to float before scaling.
    EXPECT_EQ(f, static_cast<int32_t>(static_cast<float>(80 * 6.283 / 48000) * 268435456.0f));
    EXPECT_NEAR(f, 80 * 6.283 / 48000 * 268435456.0, 1.0);
    EXPECT_EQ(d, static_cast<int32_t>(1.4f * 268435456.0f));
    LoCutCoefficients(filter, 1, 48000, &f, &d);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(d, 0);
}

TEST(SendStage, ClipIndicationPerChannel) {
    SendStage st;
    std::vector<int32_t> x(960 * 2, 1000);
    for (int i = 0; i < 960; ++i) x[2 * i + 1] = 0x73000000;
    RunStage(&st, Settings(false, true, 1024), x, 2);
    EXPECT_EQ(st.clipCountdown[0], 0);
    // The countdown is 48000, one second at this rate, since the right channel is at clip level up
    // to the block's last sample.
    EXPECT_EQ(st.clipCountdown[1], 48000);
    // Mono: the second meter shows the first channel's clip.
    SendStage mono;
    // A negative peak has to count as a clip as well.
    std::vector<int32_t> y(960, -0x73000000);
    RunStage(&mono, Settings(false, true, 1024), y, 1);
    EXPECT_EQ(mono.clipCountdown[0], 48000);
    EXPECT_EQ(mono.clipCountdown[1], 48000);
}

TEST(SendStage, FullScaleThroughGainAndFilterSaturates) {
    SendStage st;
    SendStageSettings s = Settings(true, true, INT32_MAX);
    s.filter.type[0] = kMicFilterLoCut;
    s.filter.frequency[0] = 80;
    LoCutCoefficients(s.filter, 0, 48000, &s.bandF[0], &s.bandD[0]);
    std::vector<int32_t> x(4800);
    // Flipping sign every 24 samples makes a 1 kHz square wave, far above the 80 Hz corner, so the
    // full swing reaches the gain.
    for (size_t i = 0; i < x.size(); ++i) x[i] = (i / 24) % 2 ? INT32_MIN : INT32_MAX;
    RunStage(&st, s, x, 1);
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_LE(std::abs(static_cast<int64_t>(x[i])), int64_t{kLimiterThreshold} << 8) << i;
    EXPECT_GT(x[0], 0) << "full-scale positive stays positive";
}

}   // namespace
