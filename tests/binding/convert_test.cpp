// Import of MPEG audio files into the recording folder through the engine's
// MPEG reader, with files made by ffmpeg.
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "clivelib.h"
#include "media_install.h"
#include "tempdir.h"
#include "process.h"

namespace {

std::string Shell(const std::string& command) { return zt::ShellOutput(command + " 2>/dev/null"); }

double Duration(const std::string& path) {
    const std::string d =
        Shell("ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 '" + path + "'");
    return d.empty() ? -1 : std::stod(d);
}

bool MakeMpeg(const std::string& path, const std::string& codec, int channels) {
    const std::string cmd =
        "ffmpeg -v error -y -f lavfi -i 'sine=frequency=1000:sample_rate=48000:duration=3' -ac " +
        std::to_string(channels) + " -c:a " + codec + " -b:a 192k '" + path + "'";
    return std::system(cmd.c_str()) == 0;
}

class Convert : public ::testing::Test {
protected:
    void SetUp() override {
        InstallMediaServices(lib.media);
        lib.media.openDecoder = OpenAudioDecoder;
        QDir().mkpath(QString::fromStdString(dir.File("rec")));
        lib.recordFolder = QString::fromStdString(dir.File("rec"));
    }
    zt::TempDir dir;
    CLiveLib lib;
};

struct CodecCase {
    const char* file;
    const char* codec;
    int channels;
};

TEST_F(Convert, MpegImportHasTheSourceDuration) {
    const CodecCase cases[] = {
        {"tone.mp3", "libmp3lame", 2}, {"tone.mp2", "mp2", 2}, {"mono.mp3", "libmp3lame", 1}};
    for (const CodecCase& c : cases) {
        const std::string src = dir.File(c.file);
        ASSERT_TRUE(MakeMpeg(src, c.codec, c.channels)) << c.file;
        int lastProgress = -1;
        QObject::connect(&lib, &CLiveLib::convertProgress, [&lastProgress](int p) { lastProgress = p; });
        const QString out = lib.ConvertToRecording(QString::fromStdString(src));
        ASSERT_FALSE(out.isEmpty()) << c.file;
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(src)));   // the source stays
        EXPECT_EQ(Shell("soxi -c '" + out.toStdString() + "'"), std::to_string(c.channels) + "\n");
        // The decoder's delay and padding differ by at most a frame or two.
        EXPECT_NEAR(Duration(out.toStdString()), Duration(src), 0.06) << c.file;
        EXPECT_GE(lastProgress, 90);
    }
}

// An import beside an earlier recording of the same name leaves it and its
// video alone.
TEST_F(Convert, ImportNeverOverwritesARecording) {
    const std::string src = dir.File("interview.mp3");
    ASSERT_TRUE(MakeMpeg(src, "libmp3lame", 2));
    for (const char* f : {"rec/interview.wav", "rec/interview.mp4"}) std::ofstream(dir.File(f)) << "earlier";
    const QString out = lib.ConvertToRecording(QString::fromStdString(src));
    EXPECT_EQ(QFileInfo(out).fileName(), "interview_1.wav");
    for (const char* f : {"rec/interview.wav", "rec/interview.mp4"}) {
        std::ifstream in(dir.File(f));
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                  "earlier")
            << f;
    }
    // A PCM file is copied beside, never over, one of its name.
    const std::string wav = dir.File("take.wav");
    ASSERT_EQ(std::system(("sox -n -r 48000 -c 2 -b 16 '" + wav + "' synth 1 sine 440").c_str()), 0);
    std::ofstream(dir.File("rec/take.wav")) << "earlier";
    const QString copied = lib.ConvertToRecording(QString::fromStdString(wav));
    EXPECT_EQ(QFileInfo(copied).fileName(), "take_1.wav");
    EXPECT_NEAR(Duration(copied.toStdString()), 1.0, 0.001);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(wav)));
    // The file already in the folder is used as it is, not removed.
    EXPECT_EQ(lib.ConvertToRecording(copied), copied);
    EXPECT_TRUE(QFileInfo::exists(copied));
}

TEST_F(Convert, FileWithoutAudioIsHandedBack) {
    std::ofstream(dir.File("noise.mp3")) << std::string(5000, 'z');
    const QString out = lib.ConvertToRecording(QString::fromStdString(dir.File("noise.mp3")));
    // No MPEG audio in it: handed back unchanged for the load to report.
    EXPECT_EQ(out, QString::fromStdString(dir.File("noise.mp3")));
    EXPECT_EQ(QDir(lib.recordFolder).entryList(QDir::Files).size(), 0);
}

}   // namespace
