// MP4 files checked by independent readers: a recording from the real encoder
// through the companion writer, files ffmpeg writes read by our reader, muxing
// with ADTS AAC and WAV sound, in-place muxing, trimming, and a recording whose
// process was killed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "mp4_reader.h"
#include "mp4_recording.h"
#include "mp4_test_util.h"
#include "tempdir.h"
#include "video_test_util.h"
#include "x264_encoder.h"

namespace {

using Fields = std::map<std::string, std::string>;

// One map per stream, in file order, of ffprobe's key=value lines.
std::vector<Fields> Probe(const std::string& path, const std::string& logDir) {
    // nb_frames comes from the container's tables, while -count_frames makes ffprobe decode the
    // file to fill nb_read_frames. Comparing the two shows samples that are listed but do not
    // decode.
    const zvt::ToolRun r = zvt::RunTool({"ffprobe", "-v", "error", "-count_frames", "-show_entries",
                                         "stream=codec_type,codec_name,width,height,nb_frames,nb_read_frames,"
                                         "r_frame_rate,duration,sample_rate,"
                                         "channels,start_time",
                                         "-of", "default=nw=0", path},
                                        logDir);
    std::vector<Fields> streams;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) {
        // The wrapper line opens a new map. It holds no equals sign, nor does the closing one, so
        // neither becomes a field; lines ahead of the first stream are dropped.
        if (line == "[STREAM]") streams.emplace_back();
        const size_t eq = line.find('=');
        if (eq != std::string::npos && !streams.empty())
            streams.back()[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return streams;
}

// What ffmpeg prints while decoding the whole file (nothing for a clean file).
std::string DecodeErrors(const std::string& path, const std::string& logDir) {
    const zvt::ToolRun r =
        zvt::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "null", "-"}, logDir);
    // A failed run gets a prefix with its exit code, so it cannot pass for a clean file even if
    // ffmpeg printed nothing.
    return r.exitCode == 0 ? r.output : "exit " + std::to_string(r.exitCode) + ": " + r.output;
}

bool Ffmpeg(std::vector<std::string> args, const std::string& logDir) {
    // The common switches go in front of the caller's arguments. -y lets ffmpeg replace an
    // existing file, and -nostdin keeps it from waiting for an answer.
    args.insert(args.begin(), {"ffmpeg", "-nostdin", "-y", "-v", "error"});
    return zvt::RunTool(args, logDir).exitCode == 0;
}

// A missing field gives -1, which no expected duration matches. A field ffprobe reports as N/A
// reads as 0.
double Num(const Fields& f, const char* key) { return f.count(key) ? std::atof(f.at(key).c_str()) : -1; }

// ---- a recording from the encoder ----

struct EncoderRecording {
    // Set by the caller before RecordFromEncoder; the other two fields are filled by the sink
    // while the encoder runs.
    std::string path;
    std::vector<std::vector<uint8_t>> slices;
    std::vector<uint32_t> keySamples;   // 1-based
};

// The sink has no context argument, so it finds the open recording through these globals. They are
// set for the length of RecordFromEncoder and cleared at its end.
Mp4Recording* sinkTarget = nullptr;
int64_t sinkClockMs = 0;
EncoderRecording* sinkRecord = nullptr;

// Stands between encoder and recording: it notes the slices the file should hold, moves the test
// clock and passes the untouched data on. The tests later compare the file with these notes.
int RecordingSink(const uint8_t* data, int size, int64_t timeUs) {
    std::vector<zvt::Nal> units;
    zvt::SplitLengthPrefixed(data, size, &units);
    for (const auto& u : units) {
        // The 0x60 bits are zero in units no other picture refers to, such as SEI (0x06). A PPS
        // such as 0x68 has them set, so parameter sets need the test by type.
        if ((u.bytes[0] & 0x60) == 0 || u.type == 7 || u.type == 8) continue;
        sinkRecord->slices.push_back(u.bytes);
        // Taken after the push, so the size is the 1-based sample number that syncSamples uses.
        // This holds because each picture is one slice.
        if (u.type == 5) sinkRecord->keySamples.push_back(uint32_t(sinkRecord->slices.size()));
    }
    // The picture reaches the writer 40 ms after it was taken.
    sinkClockMs = timeUs / 1000 + 40;
    // The clock must have moved before this call, as the recording reads its time through the
    // function given to SetClock.
    sinkTarget->AppendVideo(data, size, timeUs);
    // The full size means the picture was taken; a 0 would raise the encoder's sticky error and
    // make the feeds fail.
    return size;
}

void Gradient(std::vector<uint8_t>& pic, int w, int h, int n) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pic[size_t(y * w + x)] = uint8_t((x + 2 * n) ^ (y + n));
    // Both chroma planes get one value between 128 and 167, which changes from picture to picture
    // along with the luma pattern.
    std::fill(pic.begin() + w * h, pic.end(), uint8_t(128 + (n % 40)));
}

// 300 pictures at 640x480, 15 fps, a key picture every 2000 ms.
void RecordFromEncoder(EncoderRecording& out, int frames) {
    // Lives on this stack frame while the encoder calls the sink, so the encoder has to be closed
    // before the function returns.
    Mp4Recording companion;
    sinkTarget = &companion;
    sinkRecord = &out;
    companion.OpenForRecording(QString::fromStdString(out.path));
    companion.SetClock([] { return sinkClockMs; });
    companion.SetVideoFormat(640, 480, 15000, 90000);
    companion.StartRecording();
    ASSERT_EQ(X264SetPreset("ultrafast", "zerolatency"), 0);
    // With one slice per picture, the number of slices the sink notes equals the number of samples
    // in the file.
    ASSERT_EQ(X264SetParam("sliced-threads", "0"), 0);
    // 2000 ms at 15 fps is a key picture every 30, so 300 pictures hold ten of them, at samples 1,
    // 31, 61 and so on.
    ASSERT_EQ(X264Open(15.0f, 640, 480, kCspI420, 0, 2000, 0, -1, &RecordingSink), 0);
    std::vector<uint8_t> pic(size_t(X264PictureBytes(kCspI420, 640, 480)));
    const int64_t base = int64_t(36000) * 1000000;   // 10:00 in µs of the day
    for (int n = 0; n < frames; ++n) {
        Gradient(pic, 640, 480, n);
        // Multiplying before dividing keeps the error below 1 µs: picture 299 lies at 19933333 µs,
        // where steps of 66666 would reach only 19933134.
        X264FeedFrame(pic.data(), base + int64_t(n) * 1000000 / 15);
    }
    // Pictures the encoder still holds reach the sink here and in the close, both ahead of
    // FinishRecording, so the finished file includes them.
    X264Flush();
    X264Close();
    companion.FinishRecording();
    EXPECT_TRUE(companion.Finished());
    sinkTarget = nullptr;
    sinkRecord = nullptr;
}

// One encoder recording serves the whole suite and must stay as it is; a test that changes a video
// works on a Copy. The tmp_ folder belongs to a single test, dir_ and rec_ to all of them.
class Mp4Peers : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new zt::TempDir("mp4peers");
        rec_ = new EncoderRecording;
        rec_->path = dir_->File("take.mp4");
        RecordFromEncoder(*rec_, 300);
    }
    static void TearDownTestSuite() {
        delete rec_;
        delete dir_;
    }
    std::string Log() const { return dir_->path(); }
    std::string Copy(const std::string& name) {
        const std::string to = tmp_.File(name);
        // QFile::copy does not overwrite, so the name must be free. A test that copies to the same
        // name in a loop has to remove the file first.
        QFile::copy(QString::fromStdString(rec_->path), QString::fromStdString(to));
        return to;
    }
    std::string Adts(const std::string& name, double seconds, int rate = 24000) {
        const std::string to = tmp_.File(name);
        EXPECT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=" + std::to_string(rate),
                            "-t", std::to_string(seconds), "-ac", "1", "-c:a", "aac", "-f", "adts", to},
                           tmp_.path()));
        return to;
    }
    static zt::TempDir* dir_;
    static EncoderRecording* rec_;
    zt::TempDir tmp_;
};
zt::TempDir* Mp4Peers::dir_ = nullptr;
EncoderRecording* Mp4Peers::rec_ = nullptr;

TEST_F(Mp4Peers, EncoderRecordingPlaysAndReadsBack) {
    const auto s = Probe(rec_->path, tmp_.path());
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].at("codec_name"), "h264");
    EXPECT_EQ(s[0].at("width"), "640");
    EXPECT_EQ(s[0].at("height"), "480");
    EXPECT_EQ(s[0].at("r_frame_rate"), "15/1");
    EXPECT_EQ(s[0].at("nb_frames"), std::to_string(rec_->slices.size()));
    EXPECT_EQ(s[0].at("nb_read_frames"), std::to_string(rec_->slices.size()));
    EXPECT_EQ(rec_->slices.size(), 300u);
    // 300 pictures at 15 fps last 20 s; the tolerance is one picture.
    EXPECT_NEAR(Num(s[0], "duration"), 20.0, 1.0 / 15);
    EXPECT_EQ(DecodeErrors(rec_->path, tmp_.path()), "");

    Mp4File r;
    ASSERT_TRUE(r.Open(QString::fromStdString(rec_->path))) << r.ErrorText().toStdString();
    EXPECT_EQ(r.VideoTrack()->syncSamples, rec_->keySamples);
    ASSERT_TRUE(r.StartReading());
    // Each slice must come back byte for byte and in order, and the read after the last one must
    // be empty.
    for (size_t i = 0; i < rec_->slices.size(); ++i) ASSERT_EQ(r.ReadSample(), rec_->slices[i]) << i;
    EXPECT_TRUE(r.ReadSample().empty());
    const auto top = zmt::TopLevel(zvt::ReadFile(rec_->path));
    ASSERT_EQ(top.size(), 5u);
    // The first media data box holds every sample (the muxer adds its sound after it).
    EXPECT_EQ(top[2].type, "mdat");
    // The chunk offsets must point inside the first media data box: the first past its start, the
    // last before its end.
    EXPECT_GT(r.VideoTrack()->chunkOffsets.front(), top[2].offset);
    EXPECT_LT(r.VideoTrack()->chunkOffsets.back(), top[2].offset + top[2].size);
    // A size of 8 is a bare box header, so this second media data box is empty.
    EXPECT_EQ(top[3].type + std::to_string(top[3].size), "mdat8");
    EXPECT_EQ(top[4].type, "moov");
}

TEST_F(Mp4Peers, FilesFfmpegWritesAreRead) {
    struct Case {
        const char* name;
        const char* file;
        std::vector<std::string> audio;
        std::vector<std::string> flags;
        uint32_t soundRate;
    } cases[] = {
        {"h264 and AAC, index at the end", "plain.mp4", {"-c:a", "aac"}, {}, 48000},
        {"h264 and AAC, fast start", "fast.mp4", {"-c:a", "aac"}, {"-movflags", "+faststart"}, 48000},
        {"h264 and PCM", "pcm.mov", {"-c:a", "pcm_s16le"}, {}, 48000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = tmp_.File(c.file);
        std::vector<std::string> args = {"-f",       "lavfi",   "-i",   "testsrc=size=320x240:rate=25",
                                         "-f",       "lavfi",   "-i",   "sine=sample_rate=48000",
                                         "-t",       "3",       "-c:v", "libx264",
                                         "-pix_fmt", "yuv420p", "-g",   "25"};
        // ffmpeg applies options to the file that follows them, so the sound and flag options must
        // stand before the output path.
        args.insert(args.end(), c.audio.begin(), c.audio.end());
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        args.push_back(path);
        ASSERT_TRUE(Ffmpeg(args, tmp_.path()));
        const auto probe = Probe(path, tmp_.path());
        ASSERT_EQ(probe.size(), 2u);
        Mp4File r;
        ASSERT_TRUE(r.Open(QString::fromStdString(path))) << r.ErrorText().toStdString();
        ASSERT_NE(r.SoundTrack(), nullptr);
        EXPECT_EQ(r.SoundTrack()->timescale, c.soundRate);
        // The rate is kept in thousandths of a picture per second: 25 fps is 25000.
        EXPECT_EQ(r.frameRate, 25000u);
        EXPECT_EQ(r.width, 320);
        ASSERT_FALSE(r.Sps().empty());
        EXPECT_EQ(r.Sps()[0] & 0x1F, 7);
        EXPECT_EQ(r.Pps()[0] & 0x1F, 8);
        ASSERT_TRUE(r.StartReading());
        int samples = 0, idr = 0;
        bool sampleStart = true;
        for (std::vector<uint8_t> u = r.ReadSample(); !u.empty(); u = r.ReadSample()) {
            // ReadSample hands out single units, and a picture may consist of several slices or
            // begin with other units. Clearing the flag at the first IDR slice counts a key
            // picture once; the end of the sample sets it again.
            if (sampleStart && (u[0] & 0x1F) == 5) ++idr;
            if ((u[0] & 0x1F) == 5) sampleStart = false;
            if (r.LastUnitEndsSample()) {
                ++samples;
                sampleStart = true;
            }
        }
        EXPECT_EQ(std::to_string(samples), probe[0].at("nb_frames"));
        EXPECT_GE(idr, 1);
        // In ticks of 1/90000 s: 90000 / 25 = 3600.
        EXPECT_EQ(r.SampleDuration(), 3600);
    }
}

TEST_F(Mp4Peers, MuxWithAdtsAac) {
    const std::string out = tmp_.File("export.mp4");
    const std::string aac = Adts("sound.aac", 20.0);
    Mp4File m;
    ASSERT_TRUE(
        m.Mux(QString::fromStdString(out), QString::fromStdString(rec_->path), QString::fromStdString(aac)))
        << m.ErrorText().toStdString();
    const auto s = Probe(out, tmp_.path());
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].at("codec_name"), "h264");
    EXPECT_EQ(s[1].at("codec_name"), "aac");
    EXPECT_EQ(s[1].at("sample_rate"), "24000");
    EXPECT_EQ(s[1].at("channels"), "1");
    EXPECT_EQ(s[0].at("nb_read_frames"), "300");
    // The streams may differ by one picture plus one AAC frame of 1024 samples: 66.7 ms + 42.7 ms,
    // about 109 ms.
    EXPECT_NEAR(Num(s[0], "duration"), Num(s[1], "duration"), 1.0 / 15 + 1024.0 / 24000);
    EXPECT_EQ(DecodeErrors(out, tmp_.path()), "");

    // The recording's head is kept byte for byte; the sound comes in 24-frame chunks.
    const std::vector<uint8_t> a = zvt::ReadFile(rec_->path), b = zvt::ReadFile(out);
    const auto topA = zmt::TopLevel(a);
    // This must hold before the comparison below, because std::equal with three iterators would
    // read past the end of a shorter output.
    ASSERT_GE(b.size(), topA[2].offset + topA[2].size);
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + long(topA[2].offset + topA[2].size), b.begin()));
    Mp4File r;
    ASSERT_TRUE(r.Open(QString::fromStdString(out)));
    ASSERT_NE(r.SoundTrack(), nullptr);
    EXPECT_EQ(r.SoundTrack()->trackId, 2u);
    // A chunk of 24 frames holds 24 * 1024 = 24576 samples, a little over one second at 24000 Hz.
    EXPECT_EQ(r.SoundTrack()->stscSamplesPerChunk.front(), 24u);
    EXPECT_EQ(r.SoundTrack()->sttsDeltas, std::vector<uint32_t>({1024}));
    EXPECT_EQ(r.soundOutputRate, 48000u);
    // The search starts at the moov box, the last one in the file, so that media data which
    // happens to contain the same letters is not found.
    const size_t iods = zmt::FindBox(b, "iods", size_t(zmt::TopLevel(b).back().offset));
    ASSERT_NE(iods, std::string::npos);
    EXPECT_EQ(b[iods + 21], 0x0F);   // audio profile
    EXPECT_EQ(b[iods + 22], 0x0F);   // visual profile
}

TEST_F(Mp4Peers, InPlaceMuxLeavesNoStaleTail) {
    const std::string file = Copy("inplace.mp4");
    const QString q = QString::fromStdString(file);
    // The order matters: the second round muxes into the file the first one made, and its far
    // shorter sound must replace the 20 s, leaving neither a third stream nor old bytes at the
    // end.
    for (double seconds : {20.0, 0.3}) {
        SCOPED_TRACE(seconds);
        const std::string aac = Adts("s" + std::to_string(int(seconds * 10)) + ".aac", seconds);
        Mp4File m;
        ASSERT_TRUE(m.Mux(q, q, QString::fromStdString(aac))) << m.ErrorText().toStdString();
        const std::vector<uint8_t> b = zvt::ReadFile(file);
        const auto top = zmt::TopLevel(b);
        ASSERT_FALSE(top.empty());
        EXPECT_EQ(top.back().type, "moov");
        // The index must end exactly where the file ends; anything left from a longer earlier
        // version would make the file larger than this sum.
        EXPECT_EQ(top.back().offset + top.back().size, b.size());
        const auto s = Probe(file, tmp_.path());
        ASSERT_EQ(s.size(), 2u);
        EXPECT_NEAR(Num(s[1], "duration"), seconds, 0.1);
        EXPECT_EQ(DecodeErrors(file, tmp_.path()), "");
    }
}

// A mux that fails part way (the disk full under RLIMIT_FSIZE in a child, a broken
// sound file) leaves the video muxed in place, and an output that was there, byte
// for byte as they were, and no file of its own behind.
TEST_F(Mp4Peers, FailedMuxLeavesTheFilesAsTheyWere) {
    const std::string aac = Adts("long.aac", 20.0);
    std::vector<uint8_t> broken = zvt::ReadFile(aac);
    // The third frame's length below its own header.
    size_t at = 0;
    // Steps over two whole frames by the 13-bit ADTS length: two bits of byte 3, all of byte 4,
    // three bits of byte 5. A length of 371 is 46 in byte 4 and 3 in byte 5, as 46 * 8 + 3 = 371.
    for (int frame = 0; frame < 2; ++frame)
        at += ((broken[at + 3] & 3) << 11) | (broken[at + 4] << 3) | (broken[at + 5] >> 5);
    // Clears only the 13 length bits and keeps their neighbours. The third frame then claims 0
    // bytes, so the mux meets the error after two good frames.
    broken[at + 3] &= 0xFC;
    broken[at + 4] = 0;
    broken[at + 5] &= 0x1F;
    const std::string bad = tmp_.File("broken.aac");
    zvt::WriteFile(bad, broken);
    struct Case {
        const char* name;
        bool inPlace;
        bool diskFull;
        std::string sound;
    } cases[] = {
        {"in place, disk full", true, true, aac},
        {"over an output, disk full", false, true, aac},
        {"in place, broken sound", true, false, bad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string video = Copy("source.mp4");
        const std::string output = c.inPlace ? video : tmp_.File("output.mp4");
        if (!c.inPlace) zvt::WriteFile(output, std::vector<uint8_t>(3000, 0x42));
        // Read after the output has been filled, so these are the bytes both files must still
        // have. In place, the two names mean the same file.
        const std::vector<uint8_t> videoBefore = zvt::ReadFile(video), outputBefore = zvt::ReadFile(output);
        bool muxed = true;
        if (c.diskFull) {
            // The size limit holds for a whole process, and a lowered hard limit cannot normally
            // be raised again, so only a child may take it on.
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // By default this signal ends the process. Ignored, it lets the write fail with an
                // error that Mux can report.
                signal(SIGXFSZ, SIG_IGN);
                // Leaves room for the larger of the existing files and 4096 bytes more, so writing
                // can begin and then runs into the limit.
                const rlim_t limit = rlim_t(std::max(videoBefore.size(), outputBefore.size()) + 4096);
                const rlimit r{limit, limit};
                setrlimit(RLIMIT_FSIZE, &r);
                Mp4File m;
                // _exit skips destructors and exit handlers, so the child does not clean up the
                // fixture that the parent still uses. The code 3 stands for a failed mux.
                _exit(m.Mux(QString::fromStdString(output), QString::fromStdString(video),
                            QString::fromStdString(c.sound))
                          ? 0
                          : 3);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            // A child that died from a signal stops the test here and is not mistaken for a mux
            // that failed properly.
            ASSERT_TRUE(WIFEXITED(status));
            muxed = WEXITSTATUS(status) == 0;
        } else {
            Mp4File m;
            muxed = m.Mux(QString::fromStdString(output), QString::fromStdString(video),
                          QString::fromStdString(c.sound));
        }
        EXPECT_FALSE(muxed);
        EXPECT_TRUE(zvt::ReadFile(video) == videoBefore) << "the video changed";
        EXPECT_TRUE(zvt::ReadFile(output) == outputBefore) << "the output changed";
        // The pattern begins with a dot, and QDir lists such names only with the Hidden flag.
        EXPECT_TRUE(QDir(QString::fromStdString(tmp_.path()))
                        .entryList({".zenu-mux-*"}, QDir::Hidden | QDir::Files)
                        .isEmpty());
        // Clears the way for the next round, where Copy could not replace source.mp4. In place,
        // the first call removes the file and the second finds nothing.
        QFile::remove(QString::fromStdString(output));
        QFile::remove(QString::fromStdString(video));
    }
}

// An Annex-B stream as ffmpeg writes it: parameter sets and the IDR after them
// follow 3-byte start codes. Every picture becomes a sample, the key pictures
// sync samples.
TEST_F(Mp4Peers, AnnexBStreamKeepsEveryPicture) {
    const std::string es = tmp_.File("pictures.h264"), out = tmp_.File("es.mp4");
    ASSERT_TRUE(
        Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=15", "-frames:v", "45", "-c:v", "libx264",
                "-preset", "ultrafast", "-bf", "0", "-g", "15", "-pix_fmt", "yuv420p", "-f", "h264", es},
               tmp_.path()));
    Mp4File m;
    // A bare stream has no container to tell rate and size, so the caller gives them before Mux;
    // the rate is in thousandths.
    m.frameRate = 15000;
    m.width = 320;
    m.height = 240;
    ASSERT_TRUE(m.Mux(QString::fromStdString(out), QString::fromStdString(es), QString()))
        << m.ErrorText().toStdString();
    Mp4File r;
    ASSERT_TRUE(r.Open(QString::fromStdString(out)));
    EXPECT_EQ(r.VideoTrack()->sampleCount, 45u);
    // A key picture every 15 pictures, counted from 1: pictures 0, 15 and 30 are samples 1, 16 and
    // 31.
    EXPECT_EQ(r.VideoTrack()->syncSamples, std::vector<uint32_t>({1, 16, 31}));
    EXPECT_EQ(r.VideoTrack()->sps.size(), 1u);
    EXPECT_EQ(r.VideoTrack()->pps.size(), 1u);
    const auto s = Probe(out, tmp_.path());
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].at("nb_read_frames"), "45");
    EXPECT_EQ(DecodeErrors(out, tmp_.path()), "");
}

TEST_F(Mp4Peers, MuxWithWav) {
    const std::string wav = tmp_.File("sound.wav");
    ASSERT_TRUE(Ffmpeg(
        {"-f", "lavfi", "-i", "sine=sample_rate=48000", "-ac", "2", "-t", "10.5", "-c:a", "pcm_s16le", wav},
        tmp_.path()));
    const std::string out = tmp_.File("wav.mp4");
    Mp4File m;
    ASSERT_TRUE(
        m.Mux(QString::fromStdString(out), QString::fromStdString(rec_->path), QString::fromStdString(wav)))
        << m.ErrorText().toStdString();
    const auto s = Probe(out, tmp_.path());
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1].at("codec_name"), "pcm_s16le");
    EXPECT_EQ(s[1].at("sample_rate"), "48000");
    EXPECT_EQ(s[1].at("channels"), "2");
    EXPECT_NEAR(Num(s[1], "duration"), 10.5, 0.001);
    EXPECT_EQ(DecodeErrors(out, tmp_.path()), "");
    Mp4File r;
    ASSERT_TRUE(r.Open(QString::fromStdString(out)));
    const Mp4Track& t = *r.SoundTrack();
    // One sample is a stereo pair of 16-bit values, 4 bytes, and 10.5 s * 48000 gives 504000 of
    // them.
    EXPECT_EQ(t.fixedSampleSize, 4u);
    EXPECT_EQ(t.sampleCount, 504000u);
    EXPECT_EQ(t.sttsCounts, std::vector<uint32_t>({504000}));
    EXPECT_EQ(t.sttsDeltas, std::vector<uint32_t>({1}));
    // One chunk per second of sound: ten of 48000 samples and a last one with the remaining 24000.
    EXPECT_EQ(t.chunkOffsets.size(), 11u);
    EXPECT_EQ(t.stscSamplesPerChunk, std::vector<uint32_t>({48000, 24000}));
}

TEST_F(Mp4Peers, TrimStartsAtAKeyPictureAndKeepsSync) {
    const std::string aac = Adts("ten.aac", 10.0);
    // Times are in milliseconds and an end of -1 means up to the end of the video. Key pictures
    // lie 2 s apart, so a start at 11000 needs the pictures from second 10 on, yet 9 s are to be
    // shown.
    struct Case {
        const char* name;
        int64_t start, end;
        double video;   // expected seconds
    } cases[] = {
        {"from second 10", 10000, -1, 10.0},
        {"from second 11, between key pictures", 11000, -1, 9.0},
        {"second 3 to 9", 3000, 9000, 6.0},
        {"start past the end", 30000, -1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = tmp_.File("trim.mp4");
        Mp4File m;
        m.trimStart = c.start;
        m.trimEnd = c.end;
        ASSERT_TRUE(m.Mux(QString::fromStdString(out), QString::fromStdString(rec_->path),
                          QString::fromStdString(aac)))
            << m.ErrorText().toStdString();
        EXPECT_TRUE(QDir(QString::fromStdString(dir_->path()))
                        .entryList({"*.h264"}, QDir::Hidden | QDir::Files)
                        .isEmpty());
        Mp4File r;
        ASSERT_TRUE(r.Open(QString::fromStdString(out)));
        // A start past the end is no failure: Mux succeeds and writes a video track without
        // samples, so there is nothing further to read.
        if (c.video == 0) {
            EXPECT_EQ(r.VideoTrack()->sampleCount, 0u);
            continue;
        }
        ASSERT_TRUE(r.StartReading());
        const std::vector<uint8_t> first = r.ReadSample();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first[0] & 0x1F, 5);
        EXPECT_EQ(r.VideoTrack()->syncSamples.front(), 1u);
        EXPECT_EQ(r.VideoTrack()->sps.size(), 1u);
        const auto s = Probe(out, tmp_.path());
        ASSERT_EQ(s.size(), 2u);
        // The lead-in from the key picture is hidden by the edit list.
        EXPECT_NEAR(Num(s[0], "duration"), c.video, 2.0 / 15);
        EXPECT_EQ(DecodeErrors(out, tmp_.path()), "");
    }
}

TEST_F(Mp4Peers, KilledRecordingIsRefusedAndItsAudioStaysReadable) {
    const QString folder = QString::fromStdString(tmp_.path());
    QString wav, mp4;
    {
        // The child cannot hand its file names back, so a recorder made here with the same
        // arguments supplies them.
        VideoRecorder probe(folder, "killed", 1, "%b");
        wav = probe.FileName();
        mp4 = probe.VideoFileName();
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        VideoRecorder rec(folder, "killed", 1, "%b");
        rec.Start(RecorderFormat{2, 48000, 16, 320, 240, 15000});
        std::vector<int32_t> audio(4800 * 2, 1 << 24);
        // Thirty rounds of one picture and 4800 sound samples, which is 0.1 s at 48000 Hz. Each
        // round ends with a flush, so the sound is in the file when the process dies.
        for (uint32_t i = 0; i < 30; ++i) {
            const std::vector<uint8_t> p = zmt::Picture(i, i % 10 == 0);
            rec.Companion().AppendVideo(p.data(), int(p.size()), 0);
            rec.WriteSamples(audio.data(), 4800, 2);
            rec.Flush();
        }
        // SIGKILL cannot be caught, so no destructor or Stop gets to finish the files.
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(QFile::exists(mp4));
    Mp4File r;
    // The refusal may come from either step; whichever it is has to leave an error text.
    EXPECT_FALSE(r.Open(mp4) && r.StartReading());
    EXPECT_FALSE(r.ErrorText().isEmpty());
    const auto s = Probe(wav.toStdString(), tmp_.path());
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].at("codec_type"), "audio");
}

// Long recordings at a camera rate off the nominal one, on a test clock: the file's
// duration as ffprobe reads it is the time the pictures took (the sound's
// duration) within 40 ms, one picture at 25 fps.
TEST(Mp4CaptureClock, LongRecordingKeepsTheSoundsDuration) {
    // At the nominal 25 fps the files would come out short: 600 s at 24.75 fps are 14850 pictures,
    // which would last 594 s. The hour has 89244 pictures and would lose about 30 s.
    struct Case {
        const char* name;
        double fps;
        double seconds;
    } cases[] = {{"10 minutes at 24.75 fps", 24.75, 600}, {"an hour at 24.79 fps", 24.79, 3600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zt::TempDir dir;
        const std::string path = dir.File("long.mp4");
        Mp4File f;
        int64_t nowMs = 0;
        f.OpenForRecording(QString::fromStdString(path));
        f.clockMsOfDay = [&nowMs] { return nowMs; };
        f.SetVideoFormat(320, 240, 25000, 90000);
        ASSERT_TRUE(f.StartRecording());
        const uint32_t pictures = uint32_t(std::llround(c.seconds * c.fps));
        const int64_t startUs = 9LL * 3600 * 1000000;
        for (uint32_t i = 0; i < pictures; ++i) {
            // Each time is worked out from the picture number, not from the time before, so
            // rounding does not add up over an hour.
            const int64_t takenUs = startUs + int64_t(std::llround(i * 1e6 / c.fps));
            nowMs = takenUs / 1000 + 30;
            const std::vector<uint8_t> p = zmt::Picture(i, i % 50 == 0);
            f.AppendVideo(p.data(), int(p.size()), takenUs);
        }
        ASSERT_TRUE(f.FinishRecording());
        // The function refers to nowMs, which is declared after the file object and so is
        // destroyed before it.
        f.clockMsOfDay = nullptr;
        // Here nw=1 drops the stream wrapper lines, so the output is plain key=value lines for one
        // map.
        const zvt::ToolRun r = zvt::RunTool({"ffprobe", "-v", "error", "-show_entries",
                                             "stream=duration,nb_frames", "-of", "default=nw=1", path},
                                            dir.path());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::istringstream in(r.output);
        Fields probe;
        for (std::string line; std::getline(in, line);) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos) probe[line.substr(0, eq)] = line.substr(eq + 1);
        }
        ASSERT_TRUE(probe.count("duration")) << r.output;
        EXPECT_EQ(probe["nb_frames"], std::to_string(pictures));
        const double sound = pictures / c.fps;   // from the first picture to the end of the last
        EXPECT_NEAR(std::stod(probe["duration"]), sound, 0.040);
    }
}

}   // namespace
