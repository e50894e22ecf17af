// The C++ coder against the independent Python model of the bit format: the same
// inputs, compared bit for bit, for every layout, hostile inputs included.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "build_paths.h"
#include "tempdir.h"
#include "xdpc_test_util.h"

namespace {

using xt::Form;

// Returns true only when the shell reports exit status 0, so a model script that fails shows up as
// a failed assertion in the caller. Just the script path is quoted; args reach the shell as they
// stand and are split at spaces.
bool RunModel(const std::string& args) {
    const std::string cmd = std::string("python3 '") + zt::paths::kXdpcRefScript + "' " + args;
    return std::system(cmd.c_str()) == 0;
}

// Sample values as the form takes them: int16, or the whole int32 word.
int32_t Full(const Form& f, double v) {
    // The clamp keeps the product within the chosen scale before the cast. For a 16-bit form 0.5
    // gives 16383.5 and rounds to 16384, and -1.0 gives -32767, so -32768 does not come out of
    // here.
    const double scale = f.bits == 24 ? 2147483647.0 : 32767.0;
    return static_cast<int32_t>(std::lround(std::clamp(v, -1.0, 1.0) * scale));
}

// Calls of one stream: ordinary audio, then the inputs that drive the coder to its
// limits (full-scale noise, squares, steps at block edges), with trailing remainders.
std::vector<std::vector<int32_t>> Signals(const Form& f, uint32_t seed) {
    // Several generators draw from this one sequence, so adding, removing or reordering a call
    // changes the samples of the random calls after it.
    xt::Rng rng(seed);
    const int ch = f.channels;
    const int block = f.blockSamples;
    std::vector<std::vector<int32_t>> calls;
    // Appends one call of interleaved samples. gen runs frame by frame and channel by channel,
    // which also fixes the order in which it draws random numbers.
    auto add = [&](int frames, auto gen) {
        std::vector<int32_t> v;
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < ch; ++c) v.push_back(gen(i, c));
        calls.push_back(std::move(v));
    };
    // Frames per block: 64 samples over 2 channels make 32. Lengths given as multiples of this are
    // whole blocks.
    const int frames = block / ch;
    // Silence has to stay call 0 and the four sines calls 1 to 4, because the decoder test picks
    // coded calls 1 to 4 as the blocks it damages.
    add(frames, [&](int, int) { return 0; });
    for (double hz : {220.0, 3000.0, 11000.0, 19000.0})
        add(8 * frames,
            [&](int i, int c) { return Full(f, 0.7 * std::sin(2 * M_PI * hz * (i + 13 * c) / 48000.0)); });
    add(4 * frames,
        [&](int, int) { return Full(f, 0.001 * (static_cast<int>(rng.Next() % 2001) - 1000) / 1000.0); });
    add(6 * frames,
        [&](int, int) { return static_cast<int32_t>(f.bits == 24 ? rng.Next() : rng.Next() >> 16); });
    // The divisor gives the channels different squares: channel 0 flips at each frame, channel 1
    // at every second one.
    add(6 * frames, [&](int i, int c) { return Full(f, ((i / (1 + c)) & 1) ? 1.0 : -1.0); });
    // Full-scale steps at every block edge: the pre-emphasis sees the largest jump.
    add(6 * frames, [&](int i, int) { return Full(f, ((i / frames) & 1) ? 1.0 : -1.0); });
    // A single full-scale sample in the last frame of each block, positive on the first channel
    // and negative on the other.
    add(4 * frames,
        [&](int i, int c) { return Full(f, (i % frames == frames - 1) ? (c ? -1.0 : 1.0) : 0.0); });
    // A trailing remainder that is not a whole block.
    add(2 * frames + 5, [&](int i, int) { return Full(f, 0.3 * std::sin(i * 0.05)); });
    // Twelve random mixes of 1 to 10 blocks at 0 to -59 dB. Sine and noise weigh 0.8 and 0.2, so
    // their sum stays within the chosen level.
    for (int k = 0; k < 12; ++k) {
        const double level = std::pow(10.0, -static_cast<double>(rng.Next() % 60) / 20.0);
        const double hz = 50.0 + rng.Next() % 20000;
        add((1 + rng.Next() % 10) * frames, [&](int i, int c) {
            const double noise = (static_cast<int>(rng.Next() % 20001) - 10000) / 10000.0;
            return Full(f, level * (0.8 * std::sin(2 * M_PI * hz * i / 48000.0 + c) + 0.2 * noise));
        });
    }
    return calls;
}

// A failed ASSERT leaves this helper, not the test that called it, so the test goes on after the
// first mismatch reported here.
template <typename T>
void ExpectSameRecords(const std::vector<std::vector<T>>& mine, const std::vector<std::vector<T>>& model,
                       const std::string& what) {
    ASSERT_EQ(mine.size(), model.size()) << what;
    for (size_t r = 0; r < mine.size(); ++r) {
        ASSERT_EQ(mine[r].size(), model[r].size()) << what << ", call " << r;
        for (size_t i = 0; i < mine[r].size(); ++i)
            ASSERT_EQ(mine[r][i], model[r][i]) << what << ", call " << r << ", item " << i;
    }
}

class XdpcModel : public ::testing::TestWithParam<Form> {};

TEST_P(XdpcModel, EncoderAndDecoderMatchTheModelBitForBit) {
    const Form f = GetParam();
    zt::TempDir dir;
    // The seed is fixed for a form, so a mismatch comes back with the same call and item numbers
    // on the next run.
    const auto calls = Signals(f, 0x5EED0000u + f.blockBytes);

    auto enc = xt::MakeEncoder(f);
    ASSERT_TRUE(enc);
    std::vector<std::vector<uint8_t>> coded;
    // One encoder takes the calls in order, so what it carries over from call to call is compared
    // with the model too.
    for (const auto& c : calls) coded.push_back(xt::Encode(f, enc.get(), c));

    ASSERT_TRUE(xt::WriteFile(dir.File("in.rec"), xt::PackRecords(calls, xt::SampleBytes(f))));
    ASSERT_TRUE(
        RunModel(std::string("encode ") + f.name + " " + dir.File("in.rec") + " " + dir.File("enc.rec")));
    std::vector<std::vector<uint8_t>> modelCoded;
    ASSERT_TRUE(xt::UnpackRecords(xt::ReadFile(dir.File("enc.rec")), &modelCoded));
    ExpectSameRecords(coded, modelCoded, std::string("encode ") + f.name);

    // Decode what was coded, then hostile payloads: random bytes of any length and
    // coded blocks with bytes overwritten, on the same running decoder.
    std::vector<std::vector<uint8_t>> payloads = coded;
    xt::Rng rng(0xBAD0000u + f.blockBytes);
    for (int k = 0; k < 40; ++k) {
        // Between 0 and 4 blocks plus 2 bytes, so empty payloads and broken last blocks occur.
        std::vector<uint8_t> p(rng.Next() % (4 * f.blockBytes + 3));
        for (auto& b : p) b = static_cast<uint8_t>(rng.Next());
        if (k % 4 == 0)
            for (auto& b : p) b = (b & 1) ? 0xFF : 0x7F;   // extreme fields
        payloads.push_back(std::move(p));
    }
    // Six overwrites in a coded sine keep its length; two of them may hit the same byte.
    for (int k = 0; k < 20; ++k) {
        std::vector<uint8_t> p = coded[1 + k % 4];
        for (int m = 0; m < 6 && !p.empty(); ++m) p[rng.Next() % p.size()] = static_cast<uint8_t>(rng.Next());
        payloads.push_back(std::move(p));
    }
    auto dec = xt::MakeDecoder(f);
    ASSERT_TRUE(dec);
    std::vector<std::vector<int32_t>> decoded;
    // The coded calls come first, on a fresh decoder. After them each payload starts from the
    // state the hostile one before it left behind.
    for (const auto& p : payloads) decoded.push_back(xt::Decode(f, dec.get(), p));

    ASSERT_TRUE(xt::WriteFile(dir.File("pay.rec"), xt::PackRecords(payloads)));
    ASSERT_TRUE(
        RunModel(std::string("decode ") + f.name + " " + dir.File("pay.rec") + " " + dir.File("dec.rec")));
    std::vector<std::vector<int32_t>> modelDecoded;
    ASSERT_TRUE(xt::UnpackRecords(xt::ReadFile(dir.File("dec.rec")), xt::SampleBytes(f), &modelDecoded));
    ExpectSameRecords(decoded, modelDecoded, std::string("decode ") + f.name);
}

// The form's name becomes the test's suffix, so it must be unique and hold just letters, digits
// and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Layouts, XdpcModel, ::testing::ValuesIn(xt::Forms()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XdpcModel, VoiceDecimatorMatchesTheModel) {
    zt::TempDir dir;
    xt::Rng rng(77);
    std::vector<std::vector<int32_t>> calls;
    // Odd lengths keep the one-in-five phase running across calls.
    for (int k = 0; k < 10; ++k) {
        std::vector<int32_t> v(1 + rng.Next() % 1200);
        const double hz = 100.0 + rng.Next() % 15000;
        // Call 3 is noise over the whole 32-bit range. The other calls are sines of amplitude 2e9,
        // which still fits below 2147483647.
        for (size_t i = 0; i < v.size(); ++i)
            v[i] =
                k == 3
                    ? static_cast<int32_t>(rng.Next())
                    : static_cast<int32_t>(2e9 * std::sin(2 * M_PI * hz * static_cast<double>(i) / 48000.0));
        calls.push_back(std::move(v));
    }
    auto enc = xt::EncoderPtr(XdpcsEncoderCreate());
    std::vector<std::vector<int32_t>> out;
    for (const auto& c : calls) {
        // The phase left by earlier calls can give one output more than size / 5: with four
        // samples pending, a call of 6 yields 2, and 6 / 5 + 1 is 2.
        std::vector<int16_t> o(c.size() / 5 + 1);
        const int n = XdpcsDecimate(c.data(), static_cast<int>(c.size()), o.data(),
                                    static_cast<int>(o.size()), enc.get());
        // Keeps the n samples really produced and widens them to int32, the type the model's
        // records are unpacked to.
        out.emplace_back(o.begin(), o.begin() + n);
    }
    ASSERT_TRUE(xt::WriteFile(dir.File("in.rec"), xt::PackRecords(calls, 4)));
    ASSERT_TRUE(RunModel("decimate " + dir.File("in.rec") + " " + dir.File("out.rec")));
    std::vector<std::vector<int32_t>> model;
    ASSERT_TRUE(xt::UnpackRecords(xt::ReadFile(dir.File("out.rec")), 2, &model));
    ExpectSameRecords(out, model, "decimate");
}

}   // namespace
