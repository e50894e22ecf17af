// The MPEG audio file reader: sync search, frame checks, progress and the ends of files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "codec_test_util.h"
#include "codecs/codec_adapters.h"
#include "files/mpx_reader.h"
#include "tempdir.h"
#include "tone.h"

namespace {

struct Stream {
    std::vector<uint8_t> bytes;
    std::vector<int> frameSizes;
};

Stream Mp2Stream(int rate, int rateIndex, int bitrateIndex, int channels, double seconds) {
    Stream s;
    s.bytes = ct::EncodeMp2(ct::TestSignal(rate, channels, seconds), channels, rateIndex, bitrateIndex,
                            &s.frameSizes);
    return s;
}

// Junk that is full of false sync words.
std::vector<uint8_t> Junk(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> junk(n);
    for (size_t i = 0; i < n; i++) junk[i] = static_cast<uint8_t>(rng());
    for (size_t i = 0; i + 4 < n; i += 97) {
        junk[i] = 0xFF;
        junk[i + 1] = 0xFD;
        junk[i + 2] = 0xA4;
    }
    return junk;
}

struct ReadResult {
    int32_t channels = 0, sampleRate = 0, frameLength = 0;
    int frames = 0;
    std::vector<float> samples;
    std::vector<int> progress;
};

ReadResult ReadAll(const std::string& path, int maxFrames = 100000) {
    MpxReader* reader = new MpxReader;
    MpxOpen(reader, path.c_str());
    ReadResult r;
    r.channels = reader->channels;
    r.sampleRate = reader->sampleRate;
    r.frameLength = reader->frameLength;
    if (r.channels > 0) {
        for (int i = 0; i < maxFrames; i++) {
            const SampleBlock* block = MpxDecodeFrame(reader);
            if (block->length == 0) break;
            r.frames++;
            const auto f =
                ct::FromTop16(block->samples, static_cast<size_t>(block->length) * reader->channels);
            r.samples.insert(r.samples.end(), f.begin(), f.end());
            r.progress.push_back(MpxProgress(reader));
        }
        // Past the end every call stays at length 0.
        EXPECT_EQ(MpxDecodeFrame(reader)->length, 0);
        EXPECT_EQ(MpxDecodeFrame(reader)->length, 0);
    }
    MpxClose(reader);
    delete reader;
    return r;
}

std::vector<uint8_t> Concat(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::vector<uint8_t> out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

class MpxReaderTest : public ::testing::Test {
protected:
    zt::TempDir dir;
};

TEST_F(MpxReaderTest, FindsTheFirstFrameBehindJunkAndReportsProgress) {
    const Stream s = Mp2Stream(48000, 1, 10, 2, 2.0);
    const std::string path = dir.File("junk.mp2");
    ASSERT_TRUE(ct::WriteBytes(path, Concat(Junk(3000, 1), s.bytes)));
    const ReadResult r = ReadAll(path);
    EXPECT_EQ(r.channels, 2);
    EXPECT_EQ(r.sampleRate, 48000);
    EXPECT_EQ(r.frameLength, 576);
    // The last frame has nothing behind it to check against: it is not decoded.
    EXPECT_EQ(r.frames, static_cast<int>(s.frameSizes.size()) - 1);
    ASSERT_FALSE(r.progress.empty());
    for (size_t i = 1; i < r.progress.size(); i++) ASSERT_GE(r.progress[i], r.progress[i - 1]);
    EXPECT_LT(r.progress.front(), 20);   // the window reads ahead
    EXPECT_EQ(r.progress.back(), 100);
    EXPECT_GT(ct::ToneSnrDb(r.samples, 2, 48000, ct::TestTones(2), 12000), 55);
}

TEST_F(MpxReaderTest, AlternatingPaddingAndMono) {
    // 44.1 kHz frames of 417 and 418 bytes, padded as an encoder keeping 128 kbit/s
    // pads them (about 24 of 25 frames).
    const Stream plain = Mp2Stream(44100, 0, 8, 1, 2.0);
    Stream s;
    size_t pos = 0;
    int rest = 0;
    for (size_t i = 0; i < plain.frameSizes.size(); i++) {
        const int n = plain.frameSizes[i];
        ASSERT_EQ(n, 417);
        std::vector<uint8_t> frame(plain.bytes.begin() + pos, plain.bytes.begin() + pos + n);
        pos += n;
        rest += 144 * 128000 % 44100;
        if (rest >= 44100) {
            rest -= 44100;
            frame[2] |= 0x02;
            frame.push_back(0);
        }
        s.bytes.insert(s.bytes.end(), frame.begin(), frame.end());
        s.frameSizes.push_back(static_cast<int>(frame.size()));
    }
    const std::string path = dir.File("padded.mp2");
    ASSERT_TRUE(ct::WriteBytes(path, s.bytes));
    const ReadResult r = ReadAll(path);
    EXPECT_EQ(r.channels, 1);
    EXPECT_EQ(r.sampleRate, 44100);
    // Frame 0 (unpadded) differs from frame 1 in its third byte: the search starts
    // at frame 1, the first of two padded frames.
    ASSERT_EQ(s.frameSizes[0], 417);
    ASSERT_EQ(s.frameSizes[1], 418);
    ASSERT_EQ(s.frameSizes[2], 418);
    EXPECT_EQ(r.frames, static_cast<int>(s.frameSizes.size()) - 2);
    EXPECT_GT(ct::ToneSnrDb(r.samples, 1, 44100, ct::TestTones(1), 11025), 60);
}

TEST_F(MpxReaderTest, FirstFrameInTheLastPartlyFilledWindow) {
    // 3000 bytes of junk and three frames: the file ends inside the second read.
    const Stream s = Mp2Stream(48000, 1, 10, 2, 0.08);
    ASSERT_EQ(s.frameSizes.size(), 3u);
    const std::string path = dir.File("short.mp2");
    ASSERT_TRUE(ct::WriteBytes(path, Concat(Junk(3000, 2), s.bytes)));
    const ReadResult r = ReadAll(path);
    EXPECT_EQ(r.channels, 2);
    EXPECT_EQ(r.frames, 2);
}

TEST_F(MpxReaderTest, FilesWithoutMpegAudio) {
    ASSERT_TRUE(ct::WriteBytes(dir.File("junk.mp2"), Junk(20000, 3)));
    ASSERT_TRUE(ct::WriteBytes(dir.File("tiny.mp2"), Junk(100, 4)));
    ASSERT_TRUE(ct::WriteBytes(dir.File("empty.mp2"), {}));
    for (const char* name : {"junk.mp2", "tiny.mp2", "empty.mp2", "missing.mp2"}) {
        const ReadResult r = ReadAll(dir.File(name));
        EXPECT_EQ(r.channels, 0) << name;
        EXPECT_EQ(r.sampleRate, 48000) << name;
    }
    MpxReader reader;
    MpxOpen(&reader, "x.mp");   // too short a path: nothing opened
    EXPECT_EQ(reader.file, nullptr);
    EXPECT_EQ(reader.channels, 0);
    EXPECT_EQ(MpxDecodeFrame(&reader)->length, 0);
    EXPECT_EQ(MpxProgress(&reader), 0);
    MpxClose(&reader);
}

TEST_F(MpxReaderTest, TruncatedAndCorruptFilesEndCleanly) {
    const Stream s = Mp2Stream(48000, 1, 10, 2, 1.0);
    const int total = static_cast<int>(s.frameSizes.size());
    // Cut inside frame 20: frames 0 to 19 have a successor header to check.
    std::vector<uint8_t> cut(s.bytes.begin(), s.bytes.begin() + 20 * 576 + 100);
    ASSERT_TRUE(ct::WriteBytes(dir.File("cut.mp2"), cut));
    EXPECT_EQ(ReadAll(dir.File("cut.mp2")).frames, 20);
    // A broken header at frame 30: decoding stops at the frame before it, for good.
    std::vector<uint8_t> broken = s.bytes;
    broken[30 * 576] = 0x12;
    broken[30 * 576 + 1] = 0x34;
    ASSERT_TRUE(ct::WriteBytes(dir.File("broken.mp2"), broken));
    EXPECT_EQ(ReadAll(dir.File("broken.mp2")).frames, 29);
    // A frame claiming another bit rate is decoded (its successor starts with the
    // same two bytes) but its own length then points into the frame: the end.
    std::vector<uint8_t> rate = s.bytes;
    rate[40 * 576 + 2] = 0x14;
    ASSERT_TRUE(ct::WriteBytes(dir.File("rate.mp2"), rate));
    EXPECT_EQ(ReadAll(dir.File("rate.mp2")).frames, 40);
    // Garbage inside frames, headers intact: every frame is still handed over, one the
    // decoder cannot use as silence of a frame's length.
    std::vector<uint8_t> noisy = s.bytes;
    std::mt19937 rng(5);
    for (int f = 0; f < total; f++)
        for (int k = 8; k < 576; k += 7) noisy[f * 576 + k] = static_cast<uint8_t>(rng());
    ASSERT_TRUE(ct::WriteBytes(dir.File("noisy.mp2"), noisy));
    const ReadResult noisyRead = ReadAll(dir.File("noisy.mp2"));
    EXPECT_EQ(noisyRead.frames, total - 1);
    EXPECT_EQ(noisyRead.samples.size(), static_cast<size_t>(total - 1) * 1152 * 2);
}

std::vector<uint8_t> RiffWave(int formatTag, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) { zt::AppendLe32(&out, v); };
    auto u16 = [&](uint16_t v) { zt::AppendLe16(&out, v); };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    u32(static_cast<uint32_t>(4 + 8 + 16 + 8 + 40 + 8 + data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(static_cast<uint16_t>(formatTag));
    u16(2);
    u32(48000);
    u32(48000 * 4);
    u16(4);
    u16(16);
    out.insert(out.end(), {'b', 'e', 'x', 't'});
    u32(40);
    out.insert(out.end(), 40, 0);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST_F(MpxReaderTest, BroadcastWaveFiles) {
    // PCM is left to the WAV reader: no file is opened here.
    ASSERT_TRUE(ct::WriteBytes(dir.File("pcm.BWF"), RiffWave(1, std::vector<uint8_t>(4800, 0))));
    MpxReader reader;
    MpxOpen(&reader, dir.File("pcm.BWF").c_str());
    EXPECT_TRUE(reader.isPcm);
    EXPECT_EQ(reader.file, nullptr);
    EXPECT_EQ(reader.channels, 0);
    MpxClose(&reader);
    // Only what the WAV reader accepts is left to it: 16-bit float and an empty
    // data chunk are not, and hold no MPEG audio either.
    const struct {
        const char* name;
        int tag;
        size_t dataBytes;
    } rejected[] = {{"float16.wav", 3, 4800}, {"empty.wav", 1, 0}};
    for (const auto& c : rejected) {
        ASSERT_TRUE(ct::WriteBytes(dir.File(c.name), RiffWave(c.tag, std::vector<uint8_t>(c.dataBytes, 0))));
        MpxReader other;
        MpxOpen(&other, dir.File(c.name).c_str());
        EXPECT_FALSE(other.isPcm) << c.name;
        EXPECT_EQ(other.channels, 0) << c.name;
        MpxClose(&other);
    }
    // MPEG audio inside a broadcast WAV file is read like an MPEG file.
    const Stream s = Mp2Stream(48000, 1, 10, 2, 0.5);
    ASSERT_TRUE(ct::WriteBytes(dir.File("mpeg.wav"), RiffWave(0x50, s.bytes)));
    const ReadResult r = ReadAll(dir.File("mpeg.wav"));
    EXPECT_EQ(r.channels, 2);
    EXPECT_EQ(r.frames, static_cast<int>(s.frameSizes.size()) - 1);
}

TEST_F(MpxReaderTest, ProgressOfALargeFileAtItsMiddle) {
    const Stream s = Mp2Stream(48000, 1, 10, 2, 0.5);
    const std::string path = dir.File("large.mp2");
    ASSERT_TRUE(ct::WriteBytes(path, s.bytes));
    ASSERT_EQ(truncate(path.c_str(), 300LL * 1000 * 1000), 0);   // sparse
    MpxReader reader;
    MpxOpen(&reader, path.c_str());
    ASSERT_EQ(reader.channels, 2);
    EXPECT_EQ(reader.fileSize, 300LL * 1000 * 1000);
    ASSERT_EQ(fseeko(reader.file, 150LL * 1000 * 1000, SEEK_SET), 0);
    EXPECT_EQ(MpxProgress(&reader), 50);
    MpxClose(&reader);
    EXPECT_EQ(reader.file, nullptr);
}

}   // namespace

namespace {

// Feeds one frame (and the next header behind it) to the receive path's decoder,
// as the RTP decoder does.
int DecodeStreamFrame(const Stream& s, size_t index, size_t offset, std::vector<float>& out) {
    const size_t length = static_cast<size_t>(s.frameSizes[index]);
    const size_t copy = std::min(length + 6, s.bytes.size() - offset);
    std::memset(MpegFrameBuffer(), 0, static_cast<size_t>(MpegFrameBufferCapacity()));
    std::memcpy(MpegFrameBuffer(), s.bytes.data() + offset, copy);
    int16_t pcm[1152 * 2];
    const int periods = MpegDecodeFrame(pcm);
    for (int i = 0; i < periods * 2; i++) out.push_back(pcm[i] / 32768.0f);
    return periods;
}

}   // namespace

TEST_F(MpxReaderTest, AFileReadDuringAStreamDecodeLeavesTheStreamAlone) {
    // An import while an MP2 call is received: each has its own decoder state, and
    // closing the file does not end the stream's decoder.
    const Stream stream = Mp2Stream(48000, 1, 10, 2, 4.0);
    const Stream file = Mp2Stream(44100, 0, 8, 1, 3.0);
    const std::string path = dir.File("import.mp2");
    ASSERT_TRUE(ct::WriteBytes(path, file.bytes));

    MpegDecoderStart(stream.bytes.data());
    std::vector<float> streamOut, fileOut;
    MpxReader* reader = new MpxReader;
    MpxOpen(reader, path.c_str());
    ASSERT_EQ(reader->channels, 1);
    size_t offset = 0;
    const size_t frames = stream.frameSizes.size() - 1;
    for (size_t i = 0; i < frames; i++) {
        ASSERT_EQ(DecodeStreamFrame(stream, i, offset, streamOut), 1152) << "stream frame " << i;
        offset += static_cast<size_t>(stream.frameSizes[i]);
        if (reader && i >= 2) {
            const SampleBlock* block = MpxDecodeFrame(reader);
            for (int k = 0; k < block->length; k++) fileOut.push_back(block->samples[k] / 2147483648.0f);
            if (i == frames * 3 / 4) {
                MpxClose(reader);
                delete reader;
                reader = nullptr;
            }
        }
    }
    MpegDecoderFinish();
    ASSERT_EQ(reader, nullptr);
    EXPECT_GT(ct::ToneSnrDb(streamOut, 2, 48000, ct::TestTones(2), 12000), 55);
    EXPECT_GT(ct::ToneSnrDb(fileOut, 1, 44100, ct::TestTones(1), 11025), 60);
}
