// Committed golden streams (written by ref/make_golden.py from the reference model):
// the coder must keep producing exactly these bytes and samples.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_paths.h"
#include "xdpc_test_util.h"

namespace {

using xt::Form;

class XdpcGolden : public ::testing::TestWithParam<Form> {};

TEST_P(XdpcGolden, CodesAndDecodesTheCommittedStream) {
    const Form f = GetParam();
    const std::string base = std::string(zt::paths::kXdpcGoldenDir) + "/" + f.name;
    std::vector<std::vector<int32_t>> input, expectedOut;
    std::vector<std::vector<uint8_t>> expectedCoded;
    // Input and output samples are unpacked at the form's sample width, while the coded stream is
    // kept as raw bytes. A failed unpack ends the test here, before any record is indexed.
    ASSERT_TRUE(xt::UnpackRecords(xt::ReadFile(base + ".in"), xt::SampleBytes(f), &input));
    ASSERT_TRUE(xt::UnpackRecords(xt::ReadFile(base + ".enc"), &expectedCoded));
    ASSERT_TRUE(xt::UnpackRecords(xt::ReadFile(base + ".dec"), xt::SampleBytes(f), &expectedOut));
    ASSERT_EQ(input.size(), 3u);
    ASSERT_EQ(expectedCoded.size(), input.size());
    ASSERT_EQ(expectedOut.size(), input.size());

    // One encoder and one decoder serve all three records, so whatever state they keep carries
    // over between calls. The records must therefore run in file order.
    auto enc = xt::MakeEncoder(f);
    auto dec = xt::MakeDecoder(f);
    for (size_t k = 0; k < input.size(); ++k) {
        const auto coded = xt::Encode(f, enc.get(), input[k]);
        // The division comes first and drops any remainder, so only whole blocks count towards the
        // expected size.
        EXPECT_EQ(coded.size(), input[k].size() / f.blockSamples * f.blockBytes) << "call " << k;
        EXPECT_EQ(coded, expectedCoded[k]) << "call " << k;
        // Decoding starts from the committed bytes, not from coded, so an encoder mismatch cannot
        // also show up as a decoder failure.
        EXPECT_EQ(xt::Decode(f, dec.get(), expectedCoded[k]), expectedOut[k]) << "call " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, XdpcGolden, ::testing::ValuesIn(xt::Forms()),
                         [](const auto& info) { return std::string(info.param.name); });

}   // namespace
