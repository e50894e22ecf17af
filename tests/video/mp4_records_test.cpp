// MP4 records and box writer, the recording path and the reader on files made
// here: chunk and sync tables, nominal durations, version-1 boxes and 64-bit
// offsets, the frame-rate correction, the recorder's key-picture wait, finish
// racing the encoder thread, and a mutation run of broken files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

#include "alloc_guard.h"
#include "mp4_reader.h"
#include "mp4_recording.h"
#include "mp4_test_util.h"
#include "tempdir.h"
#include "video_test_util.h"

namespace {

using zmt::Picture;

// RecordPictures fills slices in the order the pictures were handed over, so entry i can be
// compared with the i-th sample a reader returns.
struct Recorded {
    std::vector<std::vector<uint8_t>> slices;   // the units that must be samples
};

// Records n pictures with a key picture every keyEvery, on a clock that steps
// ms[i] per picture.
Recorded RecordPictures(Mp4File& f, const QString& path, uint32_t n, uint32_t keyEvery, uint32_t rate,
                        const std::function<int64_t(uint32_t)>& msAt) {
    Recorded r;
    // The clock lambda holds this local by reference. Moving now before each AppendVideo is what
    // steps the recording's clock, so nothing here depends on real time.
    int64_t now = 0;
    f.OpenForRecording(path);
    f.clockMsOfDay = [&now] { return now; };
    f.SetVideoFormat(640, 480, rate, 90000);
    EXPECT_TRUE(f.StartRecording());
    for (uint32_t i = 0; i < n; ++i) {
        // The base of 1000000 ms keeps the clock well away from 0. A caller that needs an exact
        // time of day has to subtract it again in msAt, as the midnight test does.
        now = 1000000 + msAt(i);
        const bool key = i % keyEvery == 0;
        const std::vector<uint8_t> p = Picture(i, key);
        std::vector<zvt::Nal> units;
        zvt::SplitLengthPrefixed(p.data(), int(p.size()), &units);
        // Types 5 and 1 are the coded slices of key and other pictures. Parameter sets are left
        // out because they are expected in the track's sps and pps, not among the samples.
        for (const auto& u : units)
            if (u.type == 5 || u.type == 1) r.slices.push_back(u.bytes);
        // The capture time is given in microseconds and lies 40 ms before the clock. That gap is
        // the source of the VideoDelay of 40 which later tests expect.
        f.AppendVideo(p.data(), int(p.size()), (now - 40) * 1000);
    }
    EXPECT_TRUE(f.FinishRecording());
    // The lambda refers to now, which dies when this function returns, while the caller keeps
    // using f. Leaving the clock set would let a later call read a dead local.
    f.clockMsOfDay = nullptr;
    return r;
}

// A new chunk begins at each key picture. With 312 pictures and a key every 30, the keys are
// pictures 0, 30 up to 300, which makes eleven chunks: ten of 30 samples and a last one of 12.
TEST(Mp4Records, ChunksSyncSamplesAndLayoutOf312Samples) {
    zt::TempDir dir;
    const QString path = QString::fromStdString(dir.File("take.mp4"));
    Mp4File f;
    Recorded rec = RecordPictures(f, path, 312, 30, 15000, [](uint32_t i) { return int64_t(i) * 1000 / 15; });

    const Mp4Track* t = f.VideoTrack();
    ASSERT_NE(t, nullptr);
    // The clock is cut to whole milliseconds (0, 66, 133, 200), so the raw intervals alternate
    // between 66 and 67. The table must still hold a single run at the nominal 90000 / 15 = 6000.
    EXPECT_EQ(t->sttsCounts, std::vector<uint32_t>({312}));
    EXPECT_EQ(t->sttsDeltas, std::vector<uint32_t>({6000}));
    // Each entry holds until the next one's first chunk, so two entries describe all eleven
    // chunks: 30 samples from chunk 1 on, 12 from chunk 11 on.
    EXPECT_EQ(t->stscFirstChunk, std::vector<uint32_t>({1, 11}));
    EXPECT_EQ(t->stscSamplesPerChunk, std::vector<uint32_t>({30, 12}));
    EXPECT_EQ(t->chunkOffsets.size(), 11u);
    std::vector<uint32_t> sync;
    // Sample numbers in this table count from 1, so picture 0 is sample 1 and picture 300 is
    // sample 301.
    for (uint32_t s = 1; s <= 301; s += 30) sync.push_back(s);
    EXPECT_EQ(t->syncSamples, sync);
    EXPECT_EQ(t->sps.size(), 1u);
    EXPECT_EQ(t->pps.size(), 1u);
    EXPECT_EQ(t->profile, 0x42);
    EXPECT_EQ(t->level, 0x1E);

    const std::vector<uint8_t> bytes = zvt::ReadFile(path.toStdString());
    const auto top = zmt::TopLevel(bytes);
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[0].type, "ftyp");
    // The 24 bytes are the 8-byte header, the major brand, the minor version and two compatible
    // brands, four bytes each.
    EXPECT_EQ(top[0].size, 24u);
    // The index the recording began with is free space; one media data box with a
    // 64-bit header holds the fragments it was written in, the whole index follows.
    EXPECT_EQ(top[1].type, "free");
    EXPECT_EQ(top[1].offset, 24u);
    EXPECT_NE(zmt::FindBox(bytes, "mvex", 24), std::string::npos);
    EXPECT_EQ(top[2].type, "mdat");
    // A size field of 1 says that the real size follows the type as a 64-bit number.
    EXPECT_EQ(zmt::Be32(bytes, size_t(top[2].offset)), 1u);
    EXPECT_EQ(top[3].type, "mdat");
    // Eight bytes are a bare header, so this box has no payload. It still counts as a media data
    // box, which is why the reader reports two ranges below.
    EXPECT_EQ(top[3].size, 8u);
    EXPECT_EQ(top[4].type, "moov");
    EXPECT_EQ(top[4].offset + top[4].size, bytes.size());
    // The payload starts after 16 bytes: size, type and the 64-bit size. The first fragment's moof
    // sits there, inside the outer media data box and so hidden from a walk of the top level.
    const size_t moof = size_t(top[2].offset + 16);
    EXPECT_EQ(std::string(bytes.begin() + long(moof) + 4, bytes.begin() + long(moof) + 8), "moof");
    // Skipping the moof and the 8-byte header of the fragment's own media data box gives the first
    // sample. The final index must point at this byte, not at the start of the fragment.
    const size_t data = moof + zmt::Be32(bytes, moof) + 8;
    EXPECT_EQ(t->chunkOffsets[0], data);
    // Samples are stored with a four-byte length in front, so the slice's size comes first and its
    // first byte, 0x65 for a key slice, comes at offset 4.
    EXPECT_EQ(zmt::Be32(bytes, data), uint32_t(rec.slices[0].size()));
    EXPECT_EQ(bytes[data + 4], 0x65);
    // The length of 16 is passed explicitly because the minor version is four zero bytes; without
    // it the literal would end after the first brand.
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 24), std::string("mp42\0\0\0\0mp42isom", 16));

    // The reader gives back the same records and every sample byte for byte.
    Mp4File r;
    ASSERT_TRUE(r.Open(path)) << r.ErrorText().toStdString();
    EXPECT_EQ(r.movie.videoTrackId, 1);
    EXPECT_EQ(r.videoTimescale, 90000u);
    EXPECT_EQ(r.frameRate, 15000u);
    EXPECT_EQ(r.width, 640);
    EXPECT_EQ(r.height, 480);
    EXPECT_EQ(r.movie.ranges.size(), 2u);
    EXPECT_EQ(r.Sps(), zmt::kSps);
    EXPECT_EQ(r.Pps(), zmt::kPps);
    EXPECT_EQ(r.SampleDuration(), 6000);
    ASSERT_TRUE(r.StartReading());
    // One slice per picture means one unit per sample, so LastUnitEndsSample must hold after each
    // read. A picture of several slices would need a different check here.
    for (size_t i = 0; i < rec.slices.size(); ++i) {
        std::vector<uint8_t> s = r.ReadSample();
        ASSERT_EQ(s, rec.slices[i]) << "sample " << i;
        EXPECT_TRUE(r.LastUnitEndsSample());
    }
    // An empty vector is how ReadSample reports the end. The sample duration must stay readable
    // after that.
    EXPECT_TRUE(r.ReadSample().empty());
    EXPECT_EQ(r.SampleDuration(), 6000);
    // OffsetOfTime counts sample bytes from the start of the media, not file positions: 1000 ms at
    // 15 pictures a second is 15 samples, so the result is the sum of their sizes.
    int64_t first15 = 0;
    for (int i = 0; i < 15; ++i) first15 += r.VideoTrack()->sampleSizes[size_t(i)];
    EXPECT_EQ(r.OffsetOfTime(1000), first15);
    // The recording lasts 312 / 15 = 20.8 s, so 30 s lies past its end and the result is held at
    // the size of the first range.
    EXPECT_EQ(r.OffsetOfTime(30000), int64_t(r.movie.ranges[0].size));
}

TEST(Mp4Records, SampleTableBookkeeping) {
    // The records are changed directly and StartRecording is not called, so this exercises the
    // bookkeeping alone.
    Mp4File f;
    f.OpenForRecording("unused.mp4");
    f.frameRate = 15000;
    Mp4Track& v = *f.VideoTrack();
    v.timescale = 90000;
    // With (0, 1) each call adds one sample of nominal length. The frame rate is in thousandths,
    // so that is 90000 * 1000 / 15000 = 6000, and equal neighbours merge into one run of 3.
    for (int i = 0; i < 3; ++i) f.AddSampleTimes(0, 1);
    EXPECT_EQ(v.sttsCounts, std::vector<uint32_t>({3}));
    EXPECT_EQ(v.sttsDeltas, std::vector<uint32_t>({6000}));
    EXPECT_EQ(v.mediaDuration, 18000u);

    // A chunk closed with no sample adds nothing and starts the numbering again.
    f.chunkNumber = 4;
    f.samplesInChunk = 0;
    f.ChunkEvent(Mp4Chunk::Close);
    EXPECT_EQ(f.chunkNumber, 0u);
    EXPECT_TRUE(v.stscFirstChunk.empty());

    Mp4Track s;
    s.handlerType = Mp4FourCC("soun");
    s.trackId = 2;
    s.timescale = 24000;
    f.movie.tracks[2] = s;
    // currentTrackId picks the track that AddSampleTimes writes to, so the next three calls go to
    // the sound track and leave the video records alone.
    f.movie.currentTrackId = 2;
    for (int i = 0; i < 3; ++i) f.AddSampleTimes(0, 1);
    EXPECT_EQ(f.CurrentTrack()->sttsCounts, std::vector<uint32_t>({3}));
    // The nominal length of a sound sample is the 1024 ticks of an AAC frame; the video frame rate
    // set above plays no part in it.
    EXPECT_EQ(f.CurrentTrack()->sttsDeltas, std::vector<uint32_t>({1024}));
}

// Durations and offsets past 32 bits, injected into the records.
TEST(Mp4Records, VersionOneBoxesAndSixtyFourBitOffsets) {
    // This is 4294967301, just past 32 bits. A value cut to 32 bits would come back as 5, so
    // truncation cannot pass unnoticed.
    const uint64_t big = (uint64_t(1) << 32) + 5;
    struct Case {
        const char* name;
        uint64_t duration;
        uint64_t lastOffset;
        int version;
        const char* offsets;
    } cases[] = {
        {"32-bit", 90000, 4096, 0, "stco"},
        {"long duration", big, 4096, 1, "stco"},
        {"offset past 4 GiB", 90000, big, 0, "co64"},
    };
    // The cases keep two choices apart: the duration decides the version of the header boxes, the
    // largest chunk offset decides between stco and co64. Neither may switch the other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mp4File f;
        f.OpenForRecording("unused.mp4");
        f.SetVideoFormat(320, 240, 15000, 90000);
        f.SetTrackTimes();
        Mp4Track& v = *f.VideoTrack();
        v.mediaDuration = c.duration;
        v.chunkOffsets = {40, c.lastOffset};
        // mediaDuration was written straight into the record, so the durations are brought up to
        // date before BuildBox makes the headers from them.
        f.UpdateDurations();
        const std::vector<uint8_t> moov = f.BuildBox(Mp4FourCC("moov"));
        for (const char* box : {"mvhd", "tkhd", "mdhd", "elst"}) {
            const size_t at = zmt::FindBox(moov, box);
            ASSERT_NE(at, std::string::npos) << box;
            // Byte 8, the first after size and type, is the version of a full box.
            EXPECT_EQ(moov[at + 8], c.version) << box;
        }
        const size_t mdhd = zmt::FindBox(moov, "mdhd");
        // Version 0 has two 4-byte times and a 4-byte timescale after the 12 bytes of header,
        // version and flags, which puts the duration at 24. Version 1 has 8-byte times, which
        // moves it to 32.
        EXPECT_EQ(c.version ? zmt::Be64(moov, mdhd + 32) : zmt::Be32(moov, mdhd + 24), c.duration);
        const size_t off = zmt::FindBox(moov, c.offsets);
        ASSERT_NE(off, std::string::npos);
        EXPECT_EQ(zmt::Be32(moov, off + 12), 2u);
        // The entries start at 16, after the count. The second one is therefore at 20 in stco with
        // its 4-byte entries, and at 24 in co64 with its 8-byte ones.
        EXPECT_EQ(std::string(c.offsets) == "co64" ? zmt::Be64(moov, off + 24) : zmt::Be32(moov, off + 20),
                  c.lastOffset);
        // Just one of the two offset tables may be present, since a reader finding both could not
        // tell which holds.
        EXPECT_EQ(zmt::FindBox(moov, std::string(c.offsets) == "co64" ? "stco" : "co64"), std::string::npos);
    }
    // BoxHeader takes the payload size and writes the size with the header included. A payload of
    // 2^32 no longer fits the short form, so the header grows to 16 bytes and the stored size is
    // 2^32 + 16.
    const std::vector<uint8_t> h = Mp4File::BoxHeader(Mp4FourCC("mdat"), uint64_t(1) << 32);
    ASSERT_EQ(h.size(), 16u);
    EXPECT_EQ(zmt::Be32(h, 0), 1u);
    EXPECT_EQ(zmt::Be64(h, 8), (uint64_t(1) << 32) + 16);
    EXPECT_EQ(Mp4File::BoxHeader(Mp4FourCC("mdat"), 100).size(), 8u);
}

// A recording's media data box has a 64-bit header, so a payload of 4 GiB or more
// needs no other layout; it runs up to the empty box in front of the index.
TEST(Mp4Records, RecordingMediaDataHeaderIsSixtyFourBit) {
    zt::TempDir dir;
    const QString path = QString::fromStdString(dir.File("wide.mp4"));
    Mp4File f;
    f.OpenForRecording(path);
    f.SetVideoFormat(320, 240, 15000, 90000);
    ASSERT_TRUE(f.StartRecording());
    const std::vector<uint8_t> p = Picture(0, true);
    f.AppendVideo(p.data(), int(p.size()), 0);
    ASSERT_TRUE(f.FinishRecording());
    const std::vector<uint8_t> b = zvt::ReadFile(path.toStdString());
    const auto top = zmt::TopLevel(b);
    // Even a recording of a single picture has the full five-box layout.
    ASSERT_EQ(top.size(), 5u);
    const size_t at = size_t(top[2].offset);
    EXPECT_EQ(zmt::Be32(b, at), 1u);
    EXPECT_EQ(std::string(b.begin() + long(at) + 4, b.begin() + long(at) + 8), "mdat");
    EXPECT_EQ(at + zmt::Be64(b, at + 8), top[3].offset);
}

// Sample durations follow the capture times: every sample starts within a quarter
// picture of its picture's capture time, however far the camera's rate is off the
// nominal one; the rate recorded is the measured one when it is more than 1 % off.
TEST(Mp4Records, SampleTimesFollowTheCaptureTimes) {
    struct Case {
        const char* name;
        uint32_t nominal;
        double clockFps;
        uint32_t samples;
        uint32_t rate;   // recorded, give or take 0.1 %
    } cases[] = {
        {"14.9 within one percent", 15000, 14.9, 150, 15000},
        {"14.8 corrected", 15000, 14.8, 149, 14800},
        {"24.79 against 25", 25000, 24.79, 900, 25000},
        {"one sample measures nothing", 15000, 5.0, 1, 15000},
        {"frame rate 0 takes the measured one", 0, 15.0, 30, 15000},
    };
    // The correction starts above 1 %: 14.9 against 15 is 0.67 % off and stays 15000, while 14.8
    // is 1.33 % off and becomes 14800. At 24.79 against 25 the rate stays too, yet over 900
    // pictures nominal durations would drift by about 0.3 s, or seven pictures, so the durations
    // themselves have to follow the clock.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zt::TempDir dir;
        Mp4File f;
        const double fps = c.clockFps;
        // Capture times are rounded to whole milliseconds, so each may be up to half a millisecond
        // off the ideal one. The limits below allow for that with 45 ticks.
        auto msAt = [fps](uint32_t i) { return int64_t(std::llround(i * 1000.0 / fps)); };
        RecordPictures(f, QString::fromStdString(dir.File("r.mp4")), c.samples, 30, c.nominal, msAt);
        const Mp4Track& v = *f.VideoTrack();
        EXPECT_NEAR(double(v.rate), double(c.rate), c.rate / 1000.0);
        ASSERT_EQ(v.sampleCount, c.samples);
        // A quarter of the picture interval the pictures came at.
        const double quarter = 90000.0 / fps / 4;
        uint64_t start = 0;
        uint32_t i = 0, worstAt = 0;
        double worst = 0;
        for (size_t e = 0; e < v.sttsCounts.size(); ++e)
            for (uint32_t k = 0; k < v.sttsCounts[e]; ++k, ++i) {
                // One millisecond is 90 ticks at 90000 per second. start is compared before this
                // sample's duration is added, so it is the time at which the sample begins.
                const double off = std::fabs(double(start) - msAt(i) * 90.0);
                if (off > worst) worst = off, worstAt = i;
                start += v.sttsDeltas[e];
            }
        // The 45 extra ticks are the half millisecond of rounding in msAt. At 15 pictures a second
        // the limit is 1500 + 45 ticks.
        EXPECT_LE(worst, quarter + 45) << "sample " << worstAt;
        EXPECT_EQ(start, v.mediaDuration);
        // The last picture has no successor to measure against, so it is expected to last one
        // average interval. A lone sample has no interval at all and takes the nominal one,
        // 90000000 / 15000 = 6000 ticks. The case with nominal 0 has 30 samples, so it does not
        // reach that division.
        const double picture = c.samples > 1 ? 90000.0 / fps : 90000000.0 / c.nominal;
        EXPECT_NEAR(double(v.mediaDuration), msAt(c.samples - 1) * 90.0 + picture, quarter + 45);
        // RecordPictures captures each picture 40 ms before the clock, and the delay must come out
        // as just that, even with no nominal rate given.
        if (c.nominal == 0) { EXPECT_EQ(f.VideoDelay(), 40); }
    }
    Mp4File g;
    g.OpenForRecording("unused.mp4");
    g.SetVideoFormat(320, 240, 15000, 90000);
    // No picture has arrived, so the delay is estimated from the nominal rate: 2 * 1000 / 15 = 133
    // ms, rounded down.
    EXPECT_EQ(g.VideoDelay(), 133);   // two frame periods before the first picture
}

// Across midnight the capture times start from 0 again: the samples go on by one
// picture each.
TEST(Mp4Records, SampleTimesAcrossMidnight) {
    zt::TempDir dir;
    Mp4File f;
    const int64_t day = 86400LL * 1000;
    // Subtracting 1000000 cancels the base RecordPictures adds, and its 40 ms offset cancels the
    // 40 added here. The capture times thus start 1210 ms before midnight: picture 30 is at day -
    // 10 ms and picture 31 at 30 ms, a step that looks like almost a whole day backwards.
    RecordPictures(f, QString::fromStdString(dir.File("m.mp4")), 60, 30, 25000,
                   [day](uint32_t i) { return (day - 1210 + int64_t(i) * 40) % day + 40 - 1000000; });
    const Mp4Track& v = *f.VideoTrack();
    // A single run of 90000 / 25 = 3600 shows that the wrap left no odd duration behind, neither a
    // huge one nor a zero.
    EXPECT_EQ(v.sttsDeltas, std::vector<uint32_t>({3600}));
    EXPECT_EQ(v.mediaDuration, 60u * 3600);
    EXPECT_EQ(f.VideoDelay(), 40);
}

TEST(Mp4Records, SlicesBeforeTheFirstKeyPictureAreDropped) {
    zt::TempDir dir;
    const QString path = QString::fromStdString(dir.File("k.mp4"));
    Mp4File f;
    f.OpenForRecording(path);
    f.SetVideoFormat(320, 240, 15000, 90000);
    ASSERT_TRUE(f.StartRecording());
    EXPECT_TRUE(f.AwaitingKeyFrame());
    std::vector<uint8_t> early;
    zmt::AppendPrefixed(early, zmt::kSps);
    zmt::AppendPrefixed(early, zmt::kPps);
    zmt::AppendPrefixed(early, zmt::Unit(0x06, 10, 0));   // SEI, nal_ref_idc 0
    zmt::AppendPrefixed(early, zmt::Unit(0x41, 30, 1));
    zmt::AppendPrefixed(early, zmt::Unit(0x01, 30, 2));   // non-reference slice
    f.AppendVideo(early.data(), int(early.size()), 0);
    // Parameter sets and SEI do not end the wait; only a key slice does.
    EXPECT_TRUE(f.AwaitingKeyFrame());
    // The early slices must leave no bytes in the media data, while the SPS in the same buffer is
    // kept, because the key picture to come needs it.
    EXPECT_EQ(f.movie.ranges[0].size, 0u);
    EXPECT_EQ(f.VideoTrack()->sps.size(), 1u);
    // A length running past the frame ends the walk.
    std::vector<uint8_t> key = Picture(3, true);
    // The appended length is 0x00000100 = 256, but a single byte follows it. The key slice ahead
    // of it must still be stored, hence the sample count of 1.
    key.insert(key.end(), {0, 0, 1, 0, 0x41});
    f.AppendVideo(key.data(), int(key.size()), 0);
    EXPECT_FALSE(f.AwaitingKeyFrame());
    EXPECT_EQ(f.VideoTrack()->sampleCount, 1u);
    EXPECT_TRUE(f.FinishRecording());
}

RecorderFormat VideoFormat() { return RecorderFormat{2, 48000, 16, 320, 240, 15000}; }

// The recorder holds its audio until the first key picture, then leads with the
// video delay; without any key picture both files are deleted.
TEST(Mp4Records, RecorderWaitsForTheFirstKeyPicture) {
    for (bool withKey : {false, true}) {
        SCOPED_TRACE(withKey ? "key picture" : "no key picture");
        zt::TempDir dir;
        const QString folder = QString::fromStdString(dir.path());
        auto rec = std::make_unique<VideoRecorder>(folder, "take", 1, "%b");
        ASSERT_FALSE(rec->FolderError());
        // Both names are fetched up front so that the files can be looked for after Stop.
        const QString wav = rec->FileName();
        const QString mp4 = rec->VideoFileName();
        rec->Start(VideoFormat());
        EXPECT_TRUE(rec->Companion().AwaitingKeyFrame());
        // 4800 frames of two channels are a tenth of a second at 48000 Hz.
        std::vector<int32_t> audio(4800 * 2, 1 << 20);
        rec->WriteSamples(audio.data(), 4800, 2);
        // An ordinary picture comes first in both rounds. It must neither end the wait nor be
        // counted, so the file with a key picture holds one sample although two pictures were
        // appended.
        std::vector<uint8_t> p = Picture(0, false);
        rec->Companion().AppendVideo(p.data(), int(p.size()), 0);
        if (withKey) {
            p = Picture(1, true);
            rec->Companion().AppendVideo(p.data(), int(p.size()), 0);
            EXPECT_FALSE(rec->Companion().AwaitingKeyFrame());
            rec->WriteSamples(audio.data(), 4800, 2);
        }
        // Stop returns 1 when the key picture came and 0 when it did not, and both files must
        // agree with that answer: a sound file is not kept without its video.
        EXPECT_EQ(rec->Stop(), withKey ? 1 : 0);
        EXPECT_EQ(QFile::exists(wav), withKey);
        EXPECT_EQ(QFile::exists(mp4), withKey);
        if (withKey) {
            Mp4File r;
            ASSERT_TRUE(r.Open(mp4)) << r.ErrorText().toStdString();
            EXPECT_EQ(r.VideoTrack()->sampleCount, 1u);
            EXPECT_TRUE(rec->Companion().Finished());
        }
    }
}

// Pictures keep arriving on another thread while the recording is finished and
// destroyed: the finished file stays whole.
TEST(Mp4Records, FinishWhileTheEncoderThreadAppends) {
    zt::TempDir dir;
    const QString path = QString::fromStdString(dir.File("race.mp4"));
    auto companion = std::make_unique<Mp4Recording>();
    companion->OpenForRecording(path);
    companion->SetVideoFormat(320, 240, 15000, 90000);
    companion->StartRecording();
    std::atomic<bool> stop{false};
    // The encoder thread loads this pointer for each picture, so the test can take the recording
    // away from it without stopping the thread first.
    std::atomic<Mp4Recording*> target{companion.get()};
    std::atomic<int> appended{0};
    std::thread encoder([&] {
        for (uint32_t i = 0; !stop.load(); ++i) {
            const std::vector<uint8_t> p = Picture(i, i % 10 == 0);
            if (Mp4Recording* c = target.load()) c->AppendVideo(p.data(), int(p.size()), 0);
            // Counting happens after the append, so a count reached here means that many
            // AppendVideo calls have returned.
            appended.fetch_add(1);
        }
    });
    while (appended.load() < 200) std::this_thread::yield();
    // The encoder is not paused: this call has to close the file while AppendVideo may be running
    // on the other thread.
    companion->FinishRecording();
    // Waiting for 50 more rounds makes sure that pictures really arrive after the finish. They
    // must be ignored rather than written behind the index.
    const int atFinish = appended.load();
    while (appended.load() < atFinish + 50) std::this_thread::yield();
    // The encoder may already have loaded the old pointer when this store happens. That stays
    // valid, because companion lives until the test returns, which is after the join.
    target = nullptr;
    stop = true;
    encoder.join();
    EXPECT_TRUE(companion->Finished());

    Mp4File r;
    ASSERT_TRUE(r.Open(path)) << r.ErrorText().toStdString();
    ASSERT_TRUE(r.StartReading());
    uint32_t n = 0;
    while (!r.ReadSample().empty()) ++n;
    // As many samples must be readable as the index lists. A picture stored only in part, or
    // listed without its data, would break the match.
    EXPECT_EQ(n, r.VideoTrack()->sampleCount);
    EXPECT_GE(n, 1u);
    const auto top = zmt::TopLevel(zvt::ReadFile(path.toStdString()));
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top.back().type, "moov");
    // The index must end exactly at the end of the file; a late append would leave bytes after it.
    EXPECT_EQ(top.back().offset + top.back().size, uint64_t(QFileInfo(path).size()));
}

// Broken copies of a good recording: each is refused or read to its end, never a
// crash, and the declared lengths never drive what is read.
TEST(Mp4Records, BrokenFilesAreRefused) {
    zt::TempDir dir;
    const QString good = QString::fromStdString(dir.File("good.mp4"));
    {
        // The block ends the recording object's life before its file is read as the base for the
        // mutations.
        Mp4File f;
        RecordPictures(f, good, 40, 10, 15000, [](uint32_t i) { return int64_t(i) * 66; });
    }
    const std::vector<uint8_t> base = zvt::ReadFile(good.toStdString());
    const auto top = zmt::TopLevel(base);
    ASSERT_EQ(top.size(), 5u);
    // Box searches in the mutations start here. The free box near the front still holds the first
    // index, and a search from 0 could change a box there that the reader passes over.
    const size_t moov = size_t(top[4].offset);

    // mustRefuse demands a failed open with an error text. Without it, either outcome is accepted
    // as long as the reads stay within the file.
    struct Mutation {
        std::string name;
        std::function<void(std::vector<uint8_t>&)> apply;
        bool mustRefuse;
    };
    auto setBe32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        b[at] = uint8_t(v >> 24);
        b[at + 1] = uint8_t(v >> 16);
        b[at + 2] = uint8_t(v >> 8);
        b[at + 3] = uint8_t(v);
    };
    // Offsets count from the box start: timescale at 20 in mdhd, sample count at 16 and first size
    // at 20 in stsz, entry count at 12 in stts, first offset at 16 in stco. A size of 0 means the
    // box runs to the end of the file, which is true for the last moov but makes the mdat swallow
    // the index. A size of 1 in stbl turns its first child's header into a 64-bit size, far beyond
    // the file.
    std::vector<Mutation> cases = {
        {"brands isom and avc1 only",
         [&](std::vector<uint8_t>& b) { std::copy_n("isom\0\0\0\0isomavc1", 16, b.begin() + 8); }, true},
        {"timescale 0", [&](std::vector<uint8_t>& b) { setBe32(b, zmt::FindBox(b, "mdhd", moov) + 20, 0); },
         true},
        {"sample size past the file",
         [&](std::vector<uint8_t>& b) { setBe32(b, zmt::FindBox(b, "stsz", moov) + 20, 0x7FFFFFF0); }, true},
        {"sample count beyond the box",
         [&](std::vector<uint8_t>& b) { setBe32(b, zmt::FindBox(b, "stsz", moov) + 16, 0x40000000); }, true},
        {"chunk offset past the file",
         [&](std::vector<uint8_t>& b) { setBe32(b, zmt::FindBox(b, "stco", moov) + 16, 0xFFFFFF00); }, true},
        {"stts entry count huge",
         [&](std::vector<uint8_t>& b) { setBe32(b, zmt::FindBox(b, "stts", moov) + 12, 0x20000000); }, true},
        {"moov size 0", [&](std::vector<uint8_t>& b) { setBe32(b, moov, 0); }, false},
        {"moov size huge", [&](std::vector<uint8_t>& b) { setBe32(b, moov, 0xFFFFFFF0); }, true},
        {"trak overlaps its parent",
         [&](std::vector<uint8_t>& b) { setBe32(b, zmt::FindBox(b, "trak", moov), uint32_t(b.size())); },
         true},
        {"box smaller than its header",
         [&](std::vector<uint8_t>& b) { setBe32(b, zmt::FindBox(b, "mdia", moov), 4); }, true},
        {"64-bit size huge", [&](std::vector<uint8_t>& b) { setBe32(b, zmt::FindBox(b, "stbl", moov), 1); },
         true},
        {"avcC SPS length past the box",
         [&](std::vector<uint8_t>& b) {
             // The SPS length is the two bytes at 14, after the box header and six bytes of
             // configuration. 0xFF in the high byte makes it at least 65280.
             const size_t c = zmt::FindBox(b, "avcC", moov);
             b[c + 14] = 0xFF;
         },
         true},
        {"mdat size 0 in the middle", [&](std::vector<uint8_t>& b) { setBe32(b, size_t(top[2].offset), 0); },
         true},
    };
    // The cuts include one inside the ftyp header (7), one inside the next box's header (30), one
    // between the size and type of moov, and one that loses only the last byte. cut is captured by
    // value because the lambdas run after this loop has ended.
    for (size_t cut : {size_t(7), size_t(30), size_t(100), moov + 4, moov + 200, base.size() - 1})
        cases.push_back(
            {"cut at " + std::to_string(cut), [cut](std::vector<uint8_t>& b) { b.resize(cut); }, true});

    for (const Mutation& m : cases) {
        SCOPED_TRACE(m.name);
        // Each mutation gets a fresh copy, so the damage does not add up from case to case.
        std::vector<uint8_t> b = base;
        m.apply(b);
        const std::string path = dir.File("broken.mp4");
        zvt::WriteFile(path, b);
        Mp4File r;
        bool read = r.Open(QString::fromStdString(path)) && r.StartReading();
        uint64_t bytes = 0;
        if (read)
            for (std::vector<uint8_t> s = r.ReadSample(); !s.empty(); s = r.ReadSample()) bytes += s.size();
        // Whatever the tables claim, the samples read may not add up to more than the file holds.
        EXPECT_LE(bytes, b.size());
        if (m.mustRefuse) {
            EXPECT_FALSE(read);
            EXPECT_FALSE(r.ErrorText().isEmpty());
        }
        // The next case writes to the same path, so the file is let go here.
        r.Close();
    }
}

// Hostile files: nesting far deeper than real files, nested full boxes around a
// large payload, and a sample table of one-byte samples as many as the file has
// bytes. Each is refused or read, and what the reader holds at once stays within
// twice the file's size.
TEST(Mp4Records, HostileFilesStayWithinTheirSize) {
    zt::TempDir dir;
    // This makes only the 8-byte header. The caller has to append as many bytes as the payload it
    // named.
    auto box = [](const char* type, uint32_t payload) {
        const uint32_t size = payload + 8;
        return std::vector<uint8_t>{uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8),
                                    uint8_t(size),       uint8_t(type[0]),    uint8_t(type[1]),
                                    uint8_t(type[2]),    uint8_t(type[3])};
    };
    // levels boxes of this type, each holding the next; full boxes carry 4 bytes
    // of version and flags before their child.
    auto nested = [&](const char* type, int levels, bool full, uint32_t inner) {
        std::vector<uint8_t> b;
        const uint32_t perLevel = 8 + (full ? 4 : 0);
        for (int i = 0; i < levels; ++i) {
            // Each size covers all the levels below it. With 3 plain levels and inner 16, the
            // outermost is 3 * 8 + 16 = 40 bytes, which is also the whole length of the result.
            const std::vector<uint8_t> h = box(type, uint32_t(levels - i) * perLevel - 8 + inner);
            b.insert(b.end(), h.begin(), h.end());
            if (full) b.insert(b.end(), 4, 0);
        }
        // inner counts the innermost box with its header, so it must be at least 8; the rest is
        // filler.
        const std::vector<uint8_t> f = box("free", inner - 8);
        b.insert(b.end(), f.begin(), f.end());
        b.resize(b.size() + inner - 8, 0x5A);
        return b;
    };
    const QString good = QString::fromStdString(dir.File("good.mp4"));
    {
        Mp4File f;
        RecordPictures(f, good, 40, 10, 15000, [](uint32_t i) { return int64_t(i) * 66; });
    }
    std::vector<uint8_t> tiny = zvt::ReadFile(good.toStdString());
    {
        // Four MiB of free space after the index give the file enough bytes for the sample count
        // to matter.
        const std::vector<uint8_t> pad = box("free", 4u << 20);
        tiny.insert(tiny.end(), pad.begin(), pad.end());
        tiny.resize(tiny.size() + (4u << 20), 0);
        const size_t moov = size_t(zmt::TopLevel(tiny)[4].offset);
        auto set = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) tiny[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
        };
        // One sample per byte, stopping 64 short of the end, keeps every claimed sample inside the
        // file. The tables are thus consistent, and only their scale is unusual.
        const uint32_t count = uint32_t(tiny.size() - 64);
        // The calls below set a common sample size of 1 with this count, then a single chunk entry
        // holding all the samples, then one chunk at offset 0. A reader that expanded the sizes to
        // four bytes each would need about four times the file's size and miss the limit.
        const size_t stsz = zmt::FindBox(tiny, "stsz", moov), stsc = zmt::FindBox(tiny, "stsc", moov),
                     stco = zmt::FindBox(tiny, "stco", moov);
        set(stsz + 12, 1);
        set(stsz + 16, count);
        set(stsc + 12, 1);
        set(stsc + 16, 1);
        set(stsc + 20, count);
        set(stco + 12, 1);
        set(stco + 16, 0);
    }
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        bool mustRefuse;
    };
    const std::vector<Case> cases = {
        {"10,000 nested moov", nested("moov", 10000, false, 16), true},
        {"100,000 nested moov", nested("moov", 100000, false, 16), true},
        {"8,000 nested meta", nested("meta", 8000, true, 16), true},
        {"20 nested meta around 2 MB", nested("meta", 20, true, 2u << 20), false},
        {"one-byte samples, one per byte", tiny, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("hostile.mp4");
        zvt::WriteFile(path, c.bytes);
        Mp4File r;
        bool read = false;
        long long peak = 0;
        {
            // The counter lives only in this block, so it measures opening and reading, not the
            // making and writing of the test file. Reading stops after 100 samples, since going
            // through millions of one-byte samples would add time but no new case.
            zt::AllocCounter counter;
            read = r.Open(QString::fromStdString(path)) && r.StartReading();
            if (read)
                for (int i = 0; i < 100 && !r.ReadSample().empty(); ++i) {}
            peak = counter.peakBytes();
        }
        if (c.mustRefuse) {
            EXPECT_FALSE(read);
            EXPECT_FALSE(r.ErrorText().isEmpty());
        }
        // The 256 KiB on top cover fixed costs that would weigh too much on the small files:
        // 10,000 nested moov are 80,016 bytes, so the limit is 160,032 + 262,144. Where the hook
        // does not see malloc, the peak is only printed.
        if (zt::AllocHookSeesMalloc()) { EXPECT_LE(peak, 2 * (long long)c.bytes.size() + (256 << 10)); }
        std::printf("%s: %zu bytes, %lld held at most\n", c.name.c_str(), c.bytes.size(), peak);
        r.Close();
    }
}

}   // namespace

namespace {

// One ADTS frame (14496-3 1.A.2): AAC LC, 24000 Hz, mono; frameLength counts the
// header (7 bytes, 9 with CRC) and the payload.
void AdtsFrame(std::vector<uint8_t>& out, bool crc, uint32_t frameLength, uint32_t payload, uint8_t fill) {
    // All ones in this 11-bit field is the ADTS mark for a variable bit rate. frameLength and
    // payload are separate arguments so that a test can write a header whose length does not match
    // what follows.
    const uint32_t fullness = 0x7FF;
    out.push_back(0xFF);
    // The lowest bit says that no CRC is present, so it is set when crc is false.
    out.push_back(crc ? 0xF0 : 0xF1);
    // The profile is stored as the object type minus one, which is 1 for LC, and 6 is the index of
    // 24000 Hz.
    out.push_back(uint8_t((1 << 6) | (6 << 2)));
    // The 13-bit length is spread over three bytes: 2, 8 and 3 bits. For 107 they hold 0, 13 and
    // 3, and the third byte becomes 0x60 | 0x1F = 0x7F.
    out.push_back(uint8_t((1 << 6) | (frameLength >> 11)));
    out.push_back(uint8_t(frameLength >> 3));
    out.push_back(uint8_t(((frameLength & 7) << 5) | (fullness >> 6)));
    out.push_back(uint8_t((fullness & 0x3F) << 2));
    // The CRC is a fixed pair of bytes, not a computed one, and the mux is expected to take the
    // frame all the same.
    if (crc) out.insert(out.end(), {0x12, 0x34});
    out.insert(out.end(), payload, fill);
}

TEST(Mp4Mux, AdtsFramesBecomeSamples) {
    zt::TempDir dir;
    const QString video = QString::fromStdString(dir.File("take.mp4"));
    {
        Mp4File f;
        RecordPictures(f, video, 30, 10, 15000, [](uint32_t i) { return int64_t(i) * 66; });
    }
    struct Case {
        const char* name;
        bool crc;
        std::vector<uint32_t> payloads;
        bool shortFrame;   // a frame whose length is below its header follows
        bool ok;
    } cases[] = {
        {"without CRC", false, {100, 120, 90}, false, true},
        {"with CRC: length minus 9", true, {100, 120, 90}, false, true},
        {"frame shorter than its header", false, {100, 120}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> adts;
        const uint32_t header = c.crc ? 9 : 7;
        for (uint32_t p : c.payloads) AdtsFrame(adts, c.crc, p + header, p, uint8_t(p));
        // A length of 5 is below the 7 header bytes, so taking the header off would give a
        // negative payload. The good frames before it do not save the mux.
        if (c.shortFrame) AdtsFrame(adts, false, 5, 0, 0);
        const std::string audio = dir.File("sound.aac");
        zvt::WriteFile(audio, adts);
        const QString out = QString::fromStdString(dir.File("out.mp4"));
        QFile::remove(out);   // a failed mux leaves an earlier output as it was
        Mp4File m;
        EXPECT_EQ(m.Mux(out, video, QString::fromStdString(audio)), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(m.ErrorText().contains("shorter than its header")) << m.ErrorText().toStdString();
            EXPECT_FALSE(QFile::exists(out));
            continue;
        }
        Mp4File r;
        ASSERT_TRUE(r.Open(out)) << r.ErrorText().toStdString();
        ASSERT_NE(r.SoundTrack(), nullptr);
        // The samples must be bare payloads. A header left in, or a CRC counted wrongly, would
        // show as sizes 7, 9 or 2 bytes off.
        EXPECT_EQ(r.SoundTrack()->sampleSizes, c.payloads);
        EXPECT_EQ(r.SoundTrack()->timescale, 24000u);
        // The output rate the reader reports is twice the 24000 Hz the frames declare, while the
        // track's timescale stays at 24000.
        EXPECT_EQ(r.soundOutputRate, 48000u);
        // The decoder configuration names the stream: LC, 24000 Hz, one channel.
        const std::vector<uint8_t> b = zvt::ReadFile(out.toStdString());
        const size_t esds = zmt::FindBox(b, "esds");
        ASSERT_NE(esds, std::string::npos);
        // The bits are 00010 for LC, 0110 for 24000 Hz, 0001 for one channel and three zeros:
        // 0x13, 0x08. Offset 43 holds only while the descriptor lengths in front are written in
        // four bytes each.
        EXPECT_EQ(b[esds + 43], 0x13);
        EXPECT_EQ(b[esds + 44], 0x08);
    }
}

}   // namespace

namespace {

TEST(Mp4Mux, ElementaryStreams) {
    zt::TempDir dir;
    std::vector<zvt::Nal> units;
    for (uint32_t i = 0; i < 4; ++i) {
        const std::vector<uint8_t> p = Picture(i, i == 0);
        // The split adds to units from call to call, so the list ends up as SPS, PPS, the key
        // slice and three more slices.
        zvt::SplitLengthPrefixed(p.data(), int(p.size()), &units);
    }
    std::vector<uint8_t> annexB, prefixed;
    zvt::AppendAnnexB(units, &annexB);
    for (const auto& u : units) zmt::AppendPrefixed(prefixed, u.bytes);
    std::vector<uint8_t> huge = prefixed;
    // The length 0xFFFFFF00 has only two bytes behind it. In a live recording such a length just
    // ends the walk over that frame; here it must fail the whole mux.
    huge.insert(huge.end(), {0xFF, 0xFF, 0xFF, 0x00, 0x41, 0x00});
    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        bool ok;
    } cases[] = {
        {"start codes", annexB, true},
        {"length prefixed", prefixed, true},
        {"a length beyond the file", huge, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string es = dir.File("pictures.h264");
        zvt::WriteFile(es, c.stream);
        const QString out = QString::fromStdString(dir.File("es.mp4"));
        Mp4File m;
        // Rate and picture size are set by hand for a bare stream. Muxing from a recording needs
        // none of this, as the ADTS test shows.
        m.frameRate = 15000;
        m.width = 320;
        m.height = 240;
        EXPECT_EQ(m.Mux(out, QString::fromStdString(es), QString()), c.ok) << m.ErrorText().toStdString();
        if (!c.ok) {
            EXPECT_FALSE(m.ErrorText().isEmpty());
            continue;
        }
        Mp4File r;
        ASSERT_TRUE(r.Open(out)) << r.ErrorText().toStdString();
        EXPECT_EQ(r.SoundTrack(), nullptr);
        EXPECT_EQ(r.VideoTrack()->sampleCount, 4u);
        // Only picture 0 is a key picture, and its two parameter sets must not be counted as
        // samples: six units give four samples.
        EXPECT_EQ(r.VideoTrack()->syncSamples, std::vector<uint32_t>({1}));
        EXPECT_EQ(r.Sps(), zmt::kSps);
        ASSERT_TRUE(r.StartReading());
        EXPECT_EQ(r.ReadSample(), units[2].bytes);   // the IDR after SPS and PPS
    }
}

}   // namespace

namespace {

// A sound file that holds no sound fails the mux, from a recording and from an
// elementary stream alike, and an earlier output stays as it was.
TEST(Mp4Mux, SoundFileWithoutSoundFails) {
    zt::TempDir dir;
    const QString recording = QString::fromStdString(dir.File("take.mp4"));
    {
        Mp4File f;
        RecordPictures(f, recording, 30, 10, 15000, [](uint32_t i) { return int64_t(i) * 66; });
    }
    std::vector<zvt::Nal> units;
    for (uint32_t i = 0; i < 4; ++i) {
        const std::vector<uint8_t> p = Picture(i, i == 0);
        zvt::SplitLengthPrefixed(p.data(), int(p.size()), &units);
    }
    std::vector<uint8_t> annexB;
    zvt::AppendAnnexB(units, &annexB);
    const std::string stream = dir.File("pictures.h264");
    zvt::WriteFile(stream, annexB);

    std::vector<uint8_t> headersOnly;   // ADTS frames with no payload
    // A length of 7 is a correct header with nothing after it. Unlike the length of 5 in the ADTS
    // test, it is no format error, so the refusal has to come from finding no sound at all.
    for (int i = 0; i < 3; ++i) AdtsFrame(headersOnly, false, 7, 0, 0);
    // RIFF WAVE with fmt (PCM, one channel, 48000 Hz, 16 bits) and a data chunk of no bytes.
    const std::vector<uint8_t> noFrames = {
        'R', 'I', 'F',  'F',  36, 0, 0, 0,    'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16,  0,   0, 0, 1, 0,
        1,   0,   0x80, 0xBB, 0,  0, 0, 0x77, 1,   0,   2,   0,   16,  0,   'd', 'a', 't', 'a', 0, 0, 0, 0};
    // The WAV is consistent in itself: its RIFF size of 36 is 4 for WAVE, 24 for fmt and 8 for the
    // empty data chunk. That leaves the missing frames as the only ground for refusing it.
    struct Case {
        const char* name;
        std::vector<uint8_t> sound;
    } cases[] = {
        {"empty", {}},
        {"neither ADTS nor WAV", {'h', 'e', 'l', 'l', 'o', '\n'}},
        {"ADTS headers only", headersOnly},
        {"WAV without frames", noFrames},
    };
    // Both kinds of video input go through the same four sound files, since the check has to hold
    // whichever way the pictures are read.
    for (const QString& video : {recording, QString::fromStdString(stream)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " with " + video.toStdString());
            // Each case uses this name, the WAV too, so the name does not tell the mux what it
            // gets.
            const std::string audio = dir.File("sound.aac");
            zvt::WriteFile(audio, c.sound);
            const QString out = QString::fromStdString(dir.File("out.mp4"));
            // The old output is put back before each case. Comparing it afterwards shows that the
            // mux neither emptied nor removed it on the way to failing.
            zvt::WriteFile(out.toStdString(), {'o', 'l', 'd'});
            Mp4File m;
            // These matter for the elementary stream; they are set for the recording as well so
            // that both go through the same code.
            m.frameRate = 15000;
            m.width = 320;
            m.height = 240;
            EXPECT_FALSE(m.Mux(out, video, QString::fromStdString(audio)));
            EXPECT_TRUE(m.ErrorText().contains("no sound")) << m.ErrorText().toStdString();
            EXPECT_EQ(zvt::ReadFile(out.toStdString()), std::vector<uint8_t>({'o', 'l', 'd'}));
        }
    }
}

}   // namespace
