// Independent implementations check our coders: ffmpeg decodes what our encoders
// write, our decoders decode what ffmpeg writes, and sox's G.711 tables agree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "codec_test_util.h"
#include "codecs/codec_adapters.h"
#include "codecs/telephone.h"
#include "process.h"
#include "tempdir.h"
#include "tone.h"

namespace {

class CrossCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(zt::PeerProcess::ProgramAvailable("ffmpeg"));
        ASSERT_TRUE(zt::PeerProcess::ProgramAvailable("sox"));
    }

    // Decodes a file with ffmpeg into 16-bit WAV and reads it back.
    zt::AudioData FfmpegDecode(const std::vector<std::string>& inputArgs, const std::string& input) {
        std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
        argv.insert(argv.end(), inputArgs.begin(), inputArgs.end());
        const std::string out = dir.File("decoded-" + std::to_string(++runs) + ".wav");
        argv.insert(argv.end(), {"-i", input, "-c:a", "pcm_s16le", out});
        zt::AudioData data;
        EXPECT_EQ(ct::RunTool(argv, dir.path()), 0) << input;
        EXPECT_TRUE(zt::ReadAudioFile(out, &data)) << input;
        return data;
    }

    std::string FfmpegEncode(const std::string& wav, const std::vector<std::string>& outputArgs,
                             const std::string& name) {
        std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", wav};
        argv.insert(argv.end(), outputArgs.begin(), outputArgs.end());
        const std::string out = dir.File(name);
        argv.push_back(out);
        EXPECT_EQ(ct::RunTool(argv, dir.path()), 0) << name;
        return out;
    }

    zt::TempDir dir;
    int runs = 0;
};

// ---- G.711 against sox ----

TEST_F(CrossCheck, G711CodesDecodeLikeSox) {
    std::vector<uint8_t> codes(256);
    for (int i = 0; i < 256; i++) codes[i] = static_cast<uint8_t>(i);
    ASSERT_TRUE(ct::WriteBytes(dir.File("codes.raw"), codes));
    for (const char* law : {"al", "ul"}) {
        const std::string out = dir.File(std::string(law) + ".s16");
        ASSERT_EQ(ct::RunTool({"sox", "-t", law, "-r", "8000", "-c", "1", dir.File("codes.raw"), "-t", "s16", out}, dir.path()), 0);
        const std::vector<uint8_t> pcm = ct::ReadBytes(out);
        ASSERT_EQ(pcm.size(), 512u);
        std::vector<int32_t> ours(256);
        ASSERT_EQ(G711Decode(ours.data(), codes.data(), 256, law[0] == 'a' ? 0 : 1), 256);
        for (int i = 0; i < 256; i++) {
            const int16_t sox = static_cast<int16_t>(pcm[2 * i] | pcm[2 * i + 1] << 8);
            EXPECT_EQ(ours[i], sox * 65536) << law << " code " << i;
        }
    }
}

TEST_F(CrossCheck, G711EncodingOfEvery16BitValueMatchesSox) {
    // sox first rounds to the 14-bit (mu) or 13-bit (A) grid and then quantises;
    // the reference coder truncates and codes negatives from their one's complement.
    // Both are G.711: over the whole 16-bit range every code of ours stands for the
    // value of sox's code for an input at most one grid step away, and most codes
    // are the same.
    std::vector<uint8_t> raw(65536 * 2);
    for (int v = -32768; v < 32768; v++) {
        raw[2 * (v + 32768)] = static_cast<uint8_t>(v & 0xFF);
        raw[2 * (v + 32768) + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
    ASSERT_TRUE(ct::WriteBytes(dir.File("all.raw"), raw));
    for (int law = 0; law < 2; law++) {
        const std::string out = dir.File(law == 0 ? "all.al" : "all.ul");
        ASSERT_EQ(ct::RunTool({"sox", "-D", "-t", "s16", "-r", "8000", "-c", "1", dir.File("all.raw"), "-t", law == 0 ? "al" : "ul", out}, dir.path()), 0);
        const std::vector<uint8_t> sox = ct::ReadBytes(out);
        ASSERT_EQ(sox.size(), 65536u);
        const int step = law == 0 ? 8 : 4;
        int same = 0, far = 0;
        for (int v = -32768; v < 32768; v++) {
            const uint8_t ours = G711CompressSample(law, v);
            if (ours == sox[v + 32768]) {
                same++;
                continue;
            }
            bool near = false;
            for (int d = -step; d <= step && !near; d++) {
                const int w = v + d;
                // Compared as values: mu-law's two zero codes are one value.
                near = w >= -32768 && w < 32768 &&
                       G711ExpandSample(law, sox[w + 32768]) == G711ExpandSample(law, ours);
            }
            if (!near && far++ < 5) ADD_FAILURE() << "law " << law << " value " << v;
        }
        printf("G.711 law %d: %d of 65536 codes equal to sox's\n", law, same);
        EXPECT_EQ(far, 0);
        EXPECT_GT(same, 65536 * 9 / 10);
    }
}

// ---- G.722 against ffmpeg ----

// Keeping the upper 8, 7 or 6 bits of each byte is what 64, 56 and 48 kbit/s carry.
uint8_t KeepBits(uint8_t b, int bits) { return static_cast<uint8_t>(b & (0xFF << (8 - bits))); }

TEST_F(CrossCheck, G722OursDecodedByFfmpegAndFfmpegsByOurs) {
    const double freq = 1020;
    const std::vector<float> tone48 = zt::Tone(48000, 1, 2.0, freq, -6);
    G722Encoder* encoder = G722EncoderCreate();
    std::vector<int32_t> in = ct::ToTop16(tone48);
    std::vector<uint8_t> ours(in.size() / 6);
    ASSERT_EQ(G722Encode(in.data(), static_cast<int>(in.size()), ours.data(), encoder), static_cast<int>(ours.size()));
    TelephoneEncoderFree(encoder);
    ASSERT_TRUE(ct::WriteBytes(dir.File("ours.g722"), ours));

    ASSERT_TRUE(zt::WriteWav(dir.File("tone16k.wav"), zt::Tone(16000, 1, 2.0, freq, -6), 16000, 1, 16));
    const std::vector<uint8_t> theirs =
        ct::ReadBytes(FfmpegEncode(dir.File("tone16k.wav"), {"-c:a", "g722", "-f", "g722"}, "theirs.g722"));
    ASSERT_GT(theirs.size(), 15000u);

    struct Rate {
        int bits;
        double minOursByFfmpeg, minTheirsByOurs;
    };
    for (const Rate& r : {Rate{8, 44, 43}, Rate{7, 38, 35}, Rate{6, 32, 28}}) {
        const zt::AudioData a = FfmpegDecode({"-f", "g722", "-bits_per_codeword", std::to_string(r.bits)}, dir.File("ours.g722"));
        ASSERT_EQ(a.rate, 16000);
        const size_t skip = 1600;
        const double snrA = zt::SnrDb(a.samples.data() + skip, a.frames - skip, 1, 0, 16000, freq);
        const double levelA = zt::GoertzelDbfs(a.samples.data() + skip, a.frames - skip, 1, 0, 16000, freq);

        std::vector<uint8_t> cut(theirs.size());
        for (size_t i = 0; i < theirs.size(); i++) cut[i] = KeepBits(theirs[i], r.bits);
        G722Decoder* decoder = G722DecoderCreate();
        std::vector<int32_t> pcm(cut.size() * 2);
        ASSERT_EQ(G722Decode(pcm.data(), cut.data(), static_cast<int>(cut.size()), decoder), static_cast<int>(pcm.size()));
        G722DecoderFree(decoder);
        const std::vector<float> b = ct::FromTop16(pcm.data(), pcm.size());
        const double snrB = zt::SnrDb(b.data() + skip, b.size() - skip, 1, 0, 16000, freq);
        const double levelB = zt::GoertzelDbfs(b.data() + skip, b.size() - skip, 1, 0, 16000, freq);
        printf("G.722 %d kbit/s: ours->ffmpeg SNR %.1f dB (%.2f dBFS), ffmpeg->ours SNR %.1f dB (%.2f dBFS)\n",
               r.bits * 8, snrA, levelA, snrB, levelB);
        EXPECT_GT(snrA, r.minOursByFfmpeg) << r.bits;
        EXPECT_GT(snrB, r.minTheirsByOurs) << r.bits;
        EXPECT_NEAR(levelA, -6, 1.0);
        EXPECT_NEAR(levelB, -6, 1.0);
    }
}

}  // namespace
