// Independent implementations check our coders: ffmpeg decodes what our encoders
// write, our decoders decode what ffmpeg writes, and sox's G.711 tables agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <cstring>

#include "codec_test_util.h"
#include "codecs/codec_adapters.h"
#include "files/mpx_reader.h"
#include "codecs/telephone.h"
#include "process.h"
#include "tempdir.h"
#include "tone.h"

namespace {

// Gives each test the two tools, a directory of its own and helpers that run ffmpeg on files
// there. GoogleTest builds a new fixture for every test, so the file counter starts at zero and
// names cannot clash between tests.
class CrossCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a machine without the
        // tools reports failures rather than skipped tests.
        ASSERT_TRUE(zt::PeerProcess::ProgramAvailable("ffmpeg"));
        ASSERT_TRUE(zt::PeerProcess::ProgramAvailable("sox"));
    }

    // Decodes a file with ffmpeg into 16-bit WAV and reads it back.
    zt::AudioData FfmpegDecode(const std::vector<std::string>& inputArgs, const std::string& input) {
        std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
        // ffmpeg applies options to the next file named, so these must come before -i to describe
        // the input, such as its format.
        argv.insert(argv.end(), inputArgs.begin(), inputArgs.end());
        // The counter gives every decode its own output, so a test can decode several files
        // without overwriting an earlier result.
        const std::string out = dir.File("decoded-" + std::to_string(++runs) + ".wav");
        argv.insert(argv.end(), {"-i", input, "-c:a", "pcm_s16le", out});
        zt::AudioData data;
        // ASSERT macros need a function returning void, so a failure here is recorded and the test
        // goes on with whatever data holds.
        EXPECT_EQ(ct::RunTool(argv, dir.path()), 0) << input;
        EXPECT_TRUE(zt::ReadAudioFile(out, &data)) << input;
        return data;
    }

    // Options placed after the input apply to the output. Without -f among them, ffmpeg picks the
    // container from the extension of name.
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
    // The file holds each code once, at the offset equal to its value, so the index into either
    // decoder's output is the code itself.
    for (int i = 0; i < 256; i++) codes[i] = static_cast<uint8_t>(i);
    ASSERT_TRUE(ct::WriteBytes(dir.File("codes.raw"), codes));
    for (const char* law : {"al", "ul"}) {
        const std::string out = dir.File(std::string(law) + ".s16");
        ASSERT_EQ(
            ct::RunTool({"sox", "-t", law, "-r", "8000", "-c", "1", dir.File("codes.raw"), "-t", "s16", out},
                        dir.path()),
            0);
        const std::vector<uint8_t> pcm = ct::ReadBytes(out);
        // Two bytes for each of the 256 codes; the check also keeps the indexing below in range.
        ASSERT_EQ(pcm.size(), 512u);
        std::vector<int32_t> ours(256);
        ASSERT_EQ(G711Decode(ours.data(), codes.data(), 256, law[0] == 'a' ? 0 : 1), 256);
        for (int i = 0; i < 256; i++) {
            // The file is read as little-endian; the cast restores the sign, so bytes F8 FF become
            // -8.
            const int16_t sox = static_cast<int16_t>(pcm[2 * i] | pcm[2 * i + 1] << 8);
            // Our decoder puts the audio in the top 16 bits. Multiplying scales sox's value to
            // match and is well defined for negative samples too.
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
    // Value v sits at sample v + 32768, so the code sox gives for v is found at that index of its
    // output.
    for (int v = -32768; v < 32768; v++) {
        raw[2 * (v + 32768)] = static_cast<uint8_t>(v & 0xFF);
        raw[2 * (v + 32768) + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
    ASSERT_TRUE(ct::WriteBytes(dir.File("all.raw"), raw));
    for (int law = 0; law < 2; law++) {
        const std::string out = dir.File(law == 0 ? "all.al" : "all.ul");
        // -D turns off sox's dither, whose random noise would change codes from run to run.
        ASSERT_EQ(ct::RunTool({"sox", "-D", "-t", "s16", "-r", "8000", "-c", "1", dir.File("all.raw"), "-t",
                               law == 0 ? "al" : "ul", out},
                              dir.path()),
                  0);
        const std::vector<uint8_t> sox = ct::ReadBytes(out);
        ASSERT_EQ(sox.size(), 65536u);
        // One grid step in 16-bit units: 13 bits leave out three (8) and 14 bits leave out two
        // (4).
        const int step = law == 0 ? 8 : 4;
        int same = 0, far = 0;
        for (int v = -32768; v < 32768; v++) {
            const uint8_t ours = G711CompressSample(law, v);
            if (ours == sox[v + 32768]) {
                same++;
                continue;
            }
            bool near = false;
            // Tries sox's codes for the inputs from v - step to v + step, 17 for A-law and 9 for
            // mu-law. An offset of 0 is among them, since two different codes may expand to the
            // same value. Neighbours outside the 16-bit range are passed over.
            for (int d = -step; d <= step && !near; d++) {
                const int w = v + d;
                // Compared as values: mu-law's two zero codes are one value.
                near = w >= -32768 && w < 32768 &&
                       G711ExpandSample(law, sox[w + 32768]) == G711ExpandSample(law, ours);
            }
            // far counts every mismatch, but only the first five are printed, so a broken table
            // does not flood the log.
            if (!near && far++ < 5) ADD_FAILURE() << "law " << law << " value " << v;
        }
        printf("G.711 law %d: %d of 65536 codes equal to sox's\n", law, same);
        EXPECT_EQ(far, 0);
        // The bound is 58982 codes. It catches a coder that stays within one step everywhere yet
        // rarely picks the same code.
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
    // Our encoder takes 48 kHz input and writes 8000 bytes a second, one byte for six samples:
    // 96000 samples become 16000 bytes.
    std::vector<uint8_t> ours(in.size() / 6);
    ASSERT_EQ(G722Encode(in.data(), static_cast<int>(in.size()), ours.data(), encoder),
              static_cast<int>(ours.size()));
    TelephoneEncoderFree(encoder);
    ASSERT_TRUE(ct::WriteBytes(dir.File("ours.g722"), ours));

    // ffmpeg's encoder works at G.722's own 16 kHz, so it gets a separate tone of the same pitch
    // and level.
    ASSERT_TRUE(zt::WriteWav(dir.File("tone16k.wav"), zt::Tone(16000, 1, 2.0, freq, -6), 16000, 1, 16));
    const std::vector<uint8_t> theirs =
        ct::ReadBytes(FfmpegEncode(dir.File("tone16k.wav"), {"-c:a", "g722", "-f", "g722"}, "theirs.g722"));
    // Two seconds should come to about 16000 bytes; the margin allows for a difference at the
    // ends.
    ASSERT_GT(theirs.size(), 15000u);

    {
        // The same bytes through ffmpeg's decoder and ours: the ADPCM and QMF are one
        // algorithm, so the samples agree to the last bit ours keeps (15 of 16).
        const zt::AudioData ref = FfmpegDecode({"-f", "g722"}, dir.File("theirs.g722"));
        G722Decoder* decoder = G722DecoderCreate();
        // Each byte decodes to two samples at 16 kHz, one byte standing for 125 microseconds.
        std::vector<int32_t> pcm(theirs.size() * 2);
        G722Decode(pcm.data(), theirs.data(), static_cast<int>(theirs.size()), decoder);
        G722DecoderFree(decoder);
        ASSERT_EQ(ref.frames, pcm.size());
        int worst = 0;
        for (size_t i = 0; i < pcm.size(); i++) {
            // The WAV samples were read as floats; scaling by 32768 and rounding brings back their
            // 16-bit integers.
            const int theirsSample = static_cast<int>(std::lround(ref.samples[i] * 32768));
            worst = std::max(worst, std::abs((pcm[i] >> 16) - theirsSample));
        }
        printf("G.722 decoders, ours against ffmpeg's: largest difference %d LSB\n", worst);
        // A decoder that clears the lowest of the 16 bits can differ by 1 even when the rest is
        // identical.
        EXPECT_LE(worst, 1);
    }

    // Bits used of each byte, and the lowest SNR in dB accepted in each direction.
    struct Rate {
        int bits;
        double minOursByFfmpeg, minTheirsByOurs;
    };
    // At 8000 bytes a second, 8, 7 and 6 bits are 64, 56 and 48 kbit/s. The lower sub-band loses
    // precision with each bit dropped, so the limits fall too.
    for (const Rate& r : {Rate{8, 44, 43}, Rate{7, 38, 35}, Rate{6, 32, 28}}) {
        const zt::AudioData a =
            FfmpegDecode({"-f", "g722", "-bits_per_codeword", std::to_string(r.bits)}, dir.File("ours.g722"));
        ASSERT_EQ(a.rate, 16000);
        // Leaves out the first 0.1 s at 16 kHz, while the filters fill and the step sizes adapt.
        const size_t skip = 1600;
        const double snrA = zt::SnrDb(a.samples.data() + skip, a.frames - skip, 1, 0, 16000, freq);
        const double levelA = zt::GoertzelDbfs(a.samples.data() + skip, a.frames - skip, 1, 0, 16000, freq);

        std::vector<uint8_t> cut(theirs.size());
        // Our decoder gets the lower rates through cleared low bits instead of an option: for 6
        // bits, 0xB7 becomes 0xB4.
        for (size_t i = 0; i < theirs.size(); i++) cut[i] = KeepBits(theirs[i], r.bits);
        G722Decoder* decoder = G722DecoderCreate();
        std::vector<int32_t> pcm(cut.size() * 2);
        ASSERT_EQ(G722Decode(pcm.data(), cut.data(), static_cast<int>(cut.size()), decoder),
                  static_cast<int>(pcm.size()));
        G722DecoderFree(decoder);
        const std::vector<float> b = ct::FromTop16(pcm.data(), pcm.size());
        const double snrB = zt::SnrDb(b.data() + skip, b.size() - skip, 1, 0, 16000, freq);
        const double levelB = zt::GoertzelDbfs(b.data() + skip, b.size() - skip, 1, 0, 16000, freq);
        printf(
            "G.722 %d kbit/s: ours->ffmpeg SNR %.1f dB (%.2f dBFS), ffmpeg->ours SNR %.1f dB (%.2f dBFS)\n",
            r.bits * 8, snrA, levelA, snrB, levelB);
        EXPECT_GT(snrA, r.minOursByFfmpeg) << r.bits;
        EXPECT_GT(snrB, r.minTheirsByOurs) << r.bits;
        // SNR alone would not notice a wrong gain, so the level is held to within 1 dB of the -6
        // dB that went in.
        EXPECT_NEAR(levelA, -6, 1.0);
        EXPECT_NEAR(levelB, -6, 1.0);
    }
}

// ---- AAC, MPEG Layer II and Opus ----

struct FfmpegCase {
    // Also the suffix of the test name and the stem of its file, so it must be unique and made of
    // letters and digits.
    const char* name;
    // Passed unchanged to EncodeAac, as are the bitrate and frame length.
    int profile;
    int channels;
    int bitrate;
    // Samples per channel in a frame; 0 leaves the choice to the encoder.
    int frameLength;
    // The value "matroska" selects raw packets, which the test wraps with Matroska() before ffmpeg
    // reads them.
    const char* demuxer;   // what ffmpeg reads: ADTS ("aac") or LOAS ("loas")
    double minSnrDb;
};

// GoogleTest finds this by argument type and prints the case name in messages instead of the bytes
// of the struct.
void PrintTo(const FfmpegCase& c, std::ostream* os) { *os << c.name; }

// Minimal Matroska around raw AAC frames, the AudioSpecificConfig as codec data.
void Put(std::vector<uint8_t>& out, uint32_t id, const std::vector<uint8_t>& payload) {
    // Element IDs carry their own length marker, so leading zero bytes are dropped: 0x4286 is
    // written as 42 86 and 0x83 as a single byte.
    for (int shift = 24; shift >= 0; shift -= 8)
        if (id >> shift || shift == 0) out.push_back(static_cast<uint8_t>(id >> shift));
    // The byte 0x01 announces seven more size bytes, so every size has the same width. A payload
    // of 300 bytes is written as 01 00 00 00 00 00 01 2C.
    out.push_back(0x01);   // eight-byte size
    for (int shift = 48; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(payload.size() >> shift));
    out.insert(out.end(), payload.begin(), payload.end());
}

// Big-endian with a fixed width, as Matroska stores numbers: Uint(1000000, 4) gives 00 0F 42 40.
// Higher bytes that do not fit are dropped.
std::vector<uint8_t> Uint(uint64_t v, int bytes) {
    std::vector<uint8_t> out;
    for (int i = bytes - 1; i >= 0; i--) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return out;
}

std::vector<uint8_t> Text(const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); }

// Frame duration at the fixed rate of 48 kHz, with 0 taken as 1024 samples: 480 samples last 10 ms
// and 512 about 10.67 ms.
double AacFrameMs(const FfmpegCase& c, const std::vector<uint8_t>&) {
    return (c.frameLength ? c.frameLength : 1024) * 1000.0 / 48000;
}

// Elements are built from the inside out, because Put writes the size first and so needs the
// finished payload: audio goes into track, track into tracks, and these with info and cluster into
// the segment.
std::vector<uint8_t> Matroska(const std::vector<std::vector<uint8_t>>& frames,
                              const std::vector<uint8_t>& config, int channels, double frameMs) {
    std::vector<uint8_t> out, header, info, track, audio, tracks, cluster, segment;
    Put(header, 0x4286, Uint(1, 1));
    Put(header, 0x42F7, Uint(1, 1));
    Put(header, 0x42F2, Uint(4, 1));
    Put(header, 0x42F3, Uint(8, 1));
    Put(header, 0x4282, Text("matroska"));
    Put(header, 0x4287, Uint(4, 1));
    Put(header, 0x4285, Uint(2, 1));
    Put(out, 0x1A45DFA3, header);
    // The timestamp unit in nanoseconds: 1000000 makes every block time below count in
    // milliseconds.
    Put(info, 0x2AD7B1, Uint(1000000, 4));
    Put(info, 0x4D80, Text("zenu test"));
    Put(info, 0x5741, Text("zenu test"));
    double rate = 48000;
    uint64_t rateBits;
    // Copies the bits of the double, which Uint then writes in big-endian order, the form of a
    // Matroska float.
    std::memcpy(&rateBits, &rate, 8);
    Put(audio, 0xB5, Uint(rateBits, 8));
    Put(audio, 0x9F, Uint(static_cast<uint64_t>(channels), 1));
    Put(track, 0xD7, Uint(1, 1));
    Put(track, 0x73C5, Uint(1, 1));
    Put(track, 0x83, Uint(2, 1));
    Put(track, 0x86, Text("A_AAC"));
    // Raw frames have no header of their own, so the decoder learns the object type, rate and
    // frame length from this configuration.
    Put(track, 0x63A2, config);
    Put(track, 0xE1, audio);
    Put(tracks, 0xAE, track);
    // The single cluster starts at time 0 and block times are signed 16-bit offsets from it, so
    // the signal must stay under 32.768 seconds.
    Put(cluster, 0xE7, Uint(0, 1));
    for (size_t i = 0; i < frames.size(); i++) {
        // Computed from the index, so rounding does not add up: frame 2 of 512 samples starts at
        // 21.33 ms and is stamped 21.
        const int ms = static_cast<int>(i * frameMs);
        // The block header: track number 1 with its length marker, the time in two bytes, high
        // byte first, and the keyframe flag.
        std::vector<uint8_t> block = {0x81, static_cast<uint8_t>(ms >> 8), static_cast<uint8_t>(ms), 0x80};
        block.insert(block.end(), frames[i].begin(), frames[i].end());
        Put(cluster, 0xA3, block);
    }
    Put(segment, 0x1549A966, info);
    Put(segment, 0x1654AE6B, tracks);
    Put(segment, 0x1F43B675, cluster);
    Put(out, 0x18538067, segment);
    return out;
}

// Joins the ffmpeg helpers of CrossCheck with one FfmpegCase per test.
class OurAacReadByFfmpeg : public CrossCheck, public ::testing::WithParamInterface<FfmpegCase> {};

TEST_P(OurAacReadByFfmpeg, TonesComeThrough) {
    const FfmpegCase& c = GetParam();
    const std::vector<float> x = ct::TestSignal(48000, c.channels, 2.0);
    // One flag decides both the encoder's output format and the wrapping, so the two cannot
    // disagree.
    const bool raw = std::string(c.demuxer) == "matroska";
    std::vector<uint8_t> config;
    const auto packets =
        ct::EncodeAac(x, 48000, c.profile, c.channels, c.bitrate, c.frameLength, raw, &config);
    ASSERT_FALSE(packets.empty());
    std::vector<uint8_t> stream;
    if (raw) {
        stream = Matroska(packets, config, c.channels, AacFrameMs(c, config));
    } else {
        // ADTS and LOAS frames carry their own sync word and length, so joining them end to end
        // makes a readable stream.
        for (const auto& p : packets) stream.insert(stream.end(), p.begin(), p.end());
    }
    const std::string path = dir.File(std::string(c.name) + ".bin");
    ASSERT_TRUE(ct::WriteBytes(path, stream));
    const zt::AudioData a = FfmpegDecode({"-f", c.demuxer}, path);
    ASSERT_EQ(a.rate, 48000);
    // For HE-AAC v2 this also shows that ffmpeg found the parametric stereo data, since the core
    // signal is mono.
    ASSERT_EQ(a.channels, c.channels);
    // Measures from 0.25 s to 1.25 s of the two seconds, away from the codec's start and from the
    // silence at the end.
    const double snr = ct::ToneSnrDb(a.samples, a.channels, a.rate, ct::TestTones(c.channels), 12000);
    printf("ffmpeg reads our %s: SNR %.1f dB\n", c.name, snr);
    EXPECT_GT(snr, c.minSnrDb);
}

// The last field is the lowest SNR accepted on the worst channel. HE-AAC v2 has by far the lowest
// limit because it rebuilds two channels from one and a few parameters, while the test tones
// differ between the sides. The function at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    ObjectTypes, OurAacReadByFfmpeg,
    ::testing::Values(FfmpegCase{"LcAdts", 0, 2, 128000, 0, "aac", 38},
                      FfmpegCase{"HeAdts", 2, 2, 64000, 0, "aac", 38},
                      FfmpegCase{"HeV2Adts", 3, 2, 32000, 0, "aac", 18},
                      // LD and ELD travel as LOAS; ffmpeg's LATM reader passes ER object
                      // types to its plain AAC path, so they are checked here as raw
                      // frames in Matroska, and the LOAS framing with ffprobe. ffmpeg 5.1
                      // mis-decodes 480-sample LD frames and has no ELD SBR and no 2-1-2
                      // MPEG Surround: those are checked by the round trip alone.
                      FfmpegCase{"LdMono512Raw", 1, 1, 64000, 512, "matroska", 28},
                      FfmpegCase{"LdStereo512Raw", 1, 2, 128000, 512, "matroska", 28},
                      FfmpegCase{"EldMono512Raw", 4, 1, 64000, 512, "matroska", 26},
                      FfmpegCase{"EldMono480Raw", 4, 1, 64000, 480, "matroska", 26}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the framing without decoding: ffprobe must split the joined stream into the same packets,
// with the same sizes, as the encoder returned.
TEST_F(CrossCheck, FfprobeFindsEveryLoasFrame) {
    for (int profile : {1, 4, 5}) {
        const auto packets =
            ct::EncodeAac(ct::TestSignal(48000, 2, 1.0), 48000, profile, 2, 96000, 512, false);
        // One second is about 94 frames of 512 samples, or 47 if a frame covers 1024, so the bound
        // catches an encoder that stops early.
        ASSERT_GT(packets.size(), 40u);
        std::vector<uint8_t> stream;
        for (const auto& p : packets) stream.insert(stream.end(), p.begin(), p.end());
        const std::string path = dir.File("loas" + std::to_string(profile) + ".bin");
        ASSERT_TRUE(ct::WriteBytes(path, stream));
        // Uses the process directly because the tool's output is needed here, and RunTool returns
        // just the exit code.
        zt::PeerProcess probe;
        ASSERT_TRUE(probe.Start(
            {"ffprobe", "-v", "error", "-f", "loas", "-show_entries", "packet=size", "-of", "csv=p=0", path},
            dir.path()));
        ASSERT_TRUE(probe.WaitForExit(std::chrono::seconds(30)));
        EXPECT_EQ(probe.Stop(), 0);
        std::vector<size_t> sizes;
        std::istringstream lines(probe.Output());
        // Lines that do not begin with a digit are passed over, and stoul stops at the first
        // character that is not a digit, so a trailing separator does no harm.
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
                sizes.push_back(std::stoul(line));
        // The counts must agree before the loop may index both lists.
        ASSERT_EQ(sizes.size(), packets.size()) << profile;
        for (size_t i = 0; i < sizes.size(); i++)
            EXPECT_EQ(sizes[i], packets[i].size()) << profile << " " << i;
    }
}

TEST_F(CrossCheck, OurMp2ReadByFfmpeg) {
    struct Case {
        int channels, rateIndex, bitrateIndex, rate;
        double minSnrDb;
    };
    // rateIndex and rate must name the same sampling rate: index 1 goes with 48000, 0 with 44100
    // and 4 with 24000, which is one of the low rates MPEG-2 added.
    for (const Case& c : {Case{2, 1, 10, 48000, 58}, Case{1, 0, 8, 44100, 72}, Case{2, 4, 10, 24000, 43}}) {
        const std::vector<float> x = ct::TestSignal(c.rate, c.channels, 2.0);
        const std::vector<uint8_t> stream = ct::EncodeMp2(x, c.channels, c.rateIndex, c.bitrateIndex);
        const std::string path = dir.File("ours" + std::to_string(c.rate) + ".mp2");
        ASSERT_TRUE(ct::WriteBytes(path, stream));
        // ffmpeg's mp3 demuxer reads the other MPEG audio layers as well, so it accepts this Layer
        // II stream.
        const zt::AudioData a = FfmpegDecode({"-f", "mp3"}, path);
        ASSERT_EQ(a.rate, c.rate);
        ASSERT_EQ(a.channels, c.channels);
        const double snr =
            ct::ToneSnrDb(a.samples, a.channels, a.rate, ct::TestTones(c.channels), c.rate / 4);
        printf("ffmpeg reads our MP2 at %d Hz, %d channels: SNR %.1f dB\n", c.rate, c.channels, snr);
        EXPECT_GT(snr, c.minSnrDb) << c.rate;
    }
}

TEST_F(CrossCheck, OurOpusInOggReadByFfmpeg) {
    for (int channels : {1, 2}) {
        const std::vector<float> x = ct::TestSignal(48000, channels, 2.0);
        const std::vector<int32_t> in = ct::ToTop16(x);
        ASSERT_EQ(OpusEncoderInit(48000, channels * 64000, channels, 2), 0);
        std::vector<std::vector<uint8_t>> packets;
        std::vector<uint8_t> out(1500);
        // Steps in sample periods, 960 being 20 ms at 48 kHz, so two seconds give 100 packets. The
        // input is interleaved, hence the factor channels in the offset.
        for (size_t f = 0; f + 960 <= in.size() / channels; f += 960) {
            const int n = OpusEncode(in.data() + f * channels, 960, channels, out.data(), 1500);
            ASSERT_GT(n, 0);
            // Copied out because the next call reuses the buffer.
            packets.emplace_back(out.begin(), out.begin() + n);
        }
        OpusEncoderFree();
        const std::string path = dir.File("ours" + std::to_string(channels) + ".opus");
        // With a pre-skip of 0 the encoder's delay stays at the start of the decoded file. That is
        // harmless here, as the measurement starts later and does not depend on delay.
        ASSERT_TRUE(ct::WriteBytes(path, ct::OggOpus(packets, channels, 0, 960)));
        const zt::AudioData a = FfmpegDecode({"-f", "ogg"}, path);
        ASSERT_EQ(a.rate, 48000);
        ASSERT_EQ(a.channels, channels);
        const double snr = ct::ToneSnrDb(a.samples, a.channels, a.rate, ct::TestTones(channels), 12000);
        printf("ffmpeg reads our Opus, %d channels: SNR %.1f dB\n", channels, snr);
        EXPECT_GT(snr, channels == 1 ? 36 : 25);
    }
}

TEST_F(CrossCheck, FfmpegMp2AndAacReadByOurDecoders) {
    const std::vector<float> x = ct::TestSignal(48000, 2, 2.0);
    // Both codecs start from the same 16-bit file, so each result can be compared with the same
    // list of tones.
    ASSERT_TRUE(zt::WriteWav(dir.File("in.wav"), x, 48000, 2, 16));

    const std::string mp2 =
        FfmpegEncode(dir.File("in.wav"), {"-c:a", "mp2", "-b:a", "192k", "-f", "mp2"}, "theirs.mp2");
    int channels = 0;
    const std::vector<float> a = ct::DecodeMpegStream(ct::ReadBytes(mp2), &channels);
    ASSERT_EQ(channels, 2);
    const double snrMp2 = ct::ToneSnrDb(a, 2, 48000, ct::TestTones(2), 12000);

    const std::string aac =
        FfmpegEncode(dir.File("in.wav"), {"-c:a", "aac", "-b:a", "128k", "-f", "adts"}, "theirs.aac");
    int rate = 0;
    // Chunks of 500 bytes do not line up with the ADTS frames, which average about 341 bytes at
    // 128 kbit/s, so the decoder has to join frames that are split between calls.
    const std::vector<float> b = ct::DecodeAacStream(ct::ReadBytes(aac), 0, 500, &channels, &rate);
    ASSERT_EQ(channels, 2);
    ASSERT_EQ(rate, 48000);
    const double snrAac = ct::ToneSnrDb(b, 2, 48000, ct::TestTones(2), 12000);
    // ffmpeg's own decoders on the same files set the mark: ours must read them as well.
    const zt::AudioData refMp2 = FfmpegDecode({"-f", "mp3"}, mp2);
    // The raw ADTS file needs ffmpeg's aac demuxer; both references are measured over the same
    // second as our own output.
    const zt::AudioData refAac = FfmpegDecode({"-f", "aac"}, aac);
    const double ffMp2 = ct::ToneSnrDb(refMp2.samples, 2, 48000, ct::TestTones(2), 12000);
    const double ffAac = ct::ToneSnrDb(refAac.samples, 2, 48000, ct::TestTones(2), 12000);
    printf(
        "ffmpeg's MP2: our decoder SNR %.1f dB, ffmpeg's %.1f dB; AAC-LC: ours %.1f dB, ffmpeg's %.1f dB\n",
        snrMp2, ffMp2, snrAac, ffAac);
    // The fixed floors are needed beside the relative limits: if both decoders failed alike, say
    // with -999 each, the comparison alone would pass.
    EXPECT_GT(snrMp2, 20);
    EXPECT_GT(snrAac, 25);
    // Ours may be up to 1 dB worse than ffmpeg's on the same file.
    EXPECT_GT(snrMp2, ffMp2 - 1.0);
    EXPECT_GT(snrAac, ffAac - 1.0);
}

TEST_F(CrossCheck, FileReaderReadsFfmpegsMp3AndMp2Files) {
    // What users import: MP3 with an ID3v2 tag in front, and MP2 files.
    struct Case {
        // The extension also tells ffmpeg which container to write, since args has no -f.
        const char* name;
        int rate, channels;
        std::vector<std::string> args;
        double minSnrDb;
    };
    const Case cases[] = {
        {"tagged.mp3",
         44100,
         2,
         {"-c:a", "libmp3lame", "-b:a", "192k", "-id3v2_version", "3", "-metadata", "title=Zenu test tone"},
         64},
        {"mono.mp3", 48000, 1, {"-c:a", "libmp3lame", "-b:a", "128k"}, 70},
        {"low.mp3", 24000, 2, {"-c:a", "libmp3lame", "-b:a", "64k"}, 50},
        {"file.mp2", 48000, 2, {"-c:a", "mp2", "-b:a", "256k"}, 27},
    };
    // Each case is written as WAV, coded by ffmpeg and read back frame by frame through the file
    // reader, using the path alone.
    for (const Case& c : cases) {
        const std::string wav = dir.File(std::string(c.name) + ".wav");
        ASSERT_TRUE(zt::WriteWav(wav, ct::TestSignal(c.rate, c.channels, 3.0), c.rate, c.channels, 16));
        const std::string path = FfmpegEncode(wav, c.args, c.name);
        MpxReader reader;
        MpxOpen(&reader, path.c_str());
        // The reader must report the file's own format after opening; the loop below relies on its
        // channel count.
        ASSERT_EQ(reader.channels, c.channels) << c.name;
        ASSERT_EQ(reader.sampleRate, c.rate) << c.name;
        std::vector<float> decoded;
        for (;;) {
            const SampleBlock* block = MpxDecodeFrame(&reader);
            // A block of length 0 marks the end of the file. Lengths count sample periods, so the
            // conversion multiplies by the channels.
            if (block->length == 0) break;
            const auto f =
                ct::FromTop16(block->samples, static_cast<size_t>(block->length) * reader.channels);
            decoded.insert(decoded.end(), f.begin(), f.end());
        }
        // Read after the last block and before closing, when the whole file has been consumed and
        // 100 is expected.
        const int progress = MpxProgress(&reader);
        MpxClose(&reader);
        const double seconds = static_cast<double>(decoded.size()) / c.channels / c.rate;
        // Starts half a second in and needs one second from there, well inside the three seconds
        // that were coded.
        const double snr = ct::ToneSnrDb(decoded, c.channels, c.rate, ct::TestTones(c.channels), c.rate / 2);
        printf("file reader on ffmpeg's %s: %.2f s, progress %d, SNR %.1f dB\n", c.name, seconds, progress,
               snr);
        // Up to 0.1 s of the three seconds may be missing; a reader that stops early fails here
        // even if its audio is good.
        EXPECT_GT(seconds, 2.9) << c.name;
        EXPECT_EQ(progress, 100) << c.name;
        EXPECT_GT(snr, c.minSnrDb) << c.name;
    }
}

}   // namespace
