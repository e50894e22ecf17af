// Recording control of CLiveLib with the media subsystem's recorders: the target,
// the names, the free-space label and warning, and start/stop while a device
// thread writes.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "clivelib.h"
#include "file_faults.h"
#include "media_install.h"
#include "tempdir.h"
#include "process.h"

namespace {

// Any non-null address will do, because the fakes store it and never read through it.
LivelibEngine* const kFakeEngine = reinterpret_cast<LivelibEngine*>(0x1000);
// Kept at namespace level because FakeOption captures nothing. SetUp clears it, so a test sees
// only its own options.
std::vector<std::string> gOptions;

LivelibHandle FakeStart(LivelibHandle h) {
    *h = kFakeEngine;
    return h;
}
void FakeEnd(LivelibHandle h) { *h = nullptr; }
int FakeConfigure(LivelibHandle, LivelibConfig*) { return 0; }
// Logs each call as "key=value" text, so key 21 with value 1 becomes "21=1", the entry the
// start/stop test looks for.
void FakeOption(LivelibHandle, int key, int value) {
    gOptions.push_back(std::to_string(key) + "=" + std::to_string(value));
}
int FakeMicFilter(LivelibHandle, MicFilter, double, double, int) { return 0; }
void FakeSendGain(LivelibHandle, double, double) {}
int FakeHeadphoneGain(LivelibHandle, double, double) { return 0; }
int FakePlayerGain(LivelibHandle, double, double, bool) { return 0; }
double FakeMonitorGain(LivelibHandle, double db) { return db; }
int FakeReconfigure(LivelibHandle) { return 0; }
void FakePresence(LivelibHandle, int) {}
void FakeSubscriptions(LivelibHandle, const char* const*) {}

// Error output is merged into the result, so when a tool fails its message appears in the failed
// comparison.
std::string Shell(const std::string& command) { return zt::ShellOutput(command + " 2>&1"); }

class RecordControl : public ::testing::Test {
protected:
    void SetUp() override {
        gOptions.clear();
        lib.api.start = FakeStart;
        lib.api.end = FakeEnd;
        lib.api.configure = FakeConfigure;
        lib.api.setOption = FakeOption;
        lib.api.setMicFilter = FakeMicFilter;
        lib.api.setSendGain = FakeSendGain;
        lib.api.setHeadphoneGain = FakeHeadphoneGain;
        lib.api.setPlayerGain = FakePlayerGain;
        lib.api.setMonitorGain = FakeMonitorGain;
        lib.api.reconfigure = FakeReconfigure;
        lib.api.restartSender = FakeReconfigure;
        lib.api.resetReceiver = [](LivelibHandle) {};
        lib.api.setPresenceState = FakePresence;
        lib.api.setSubscriptions = FakeSubscriptions;
        InstallMediaServices(lib.media);
        lib.settings.inputRate = 48000;
        lib.settings.channels = 2;
        // No receiver object is given, so the lambda runs in the emitting thread. The vectors have
        // no lock and rely on signals being raised in the test's thread.
        QObject::connect(&lib, &CLiveLib::UpdateCall, [this](QString, int code) { codes.push_back(code); });
        QObject::connect(&lib, &CLiveLib::DefaultRecordingFolderError,
                         [this](QString folder) { folderErrors.push_back(folder); });
        QObject::connect(&lib, &CLiveLib::recordingWarning,
                         [this](const QString& title, const QString& text) {
                             // Title and text are joined with a bar so that one comparison checks
                             // both.
                             boxes.push_back((title + "|" + text).toStdString());
                         });
    }
    // lib is declared before the vectors and is therefore destroyed after them. Stopping the
    // engine here means a signal raised by the stop still finds them alive.
    void TearDown() override {
        if (lib.engineSlot) lib.StopEngine();
    }

    CLiveLib lib;
    std::vector<int> codes;
    std::vector<QString> folderErrors;
    std::vector<std::string> boxes;
};

// A stand-in for the device hand-over: writes inside a hand-over mark and only
// while recording, so the GUI's quiescence covers it.
class DeviceThread {
public:
    // The thread starts in the constructor body, once done_ and frames_ are initialised. It keeps
    // using this object and lib, so both must stay in place until the destructor has joined it.
    DeviceThread(CLiveLib& lib, int channels) : lib_(lib), channels_(channels) {
        thread_ = std::thread([this] { Run(); });
    }
    // The flag is read once per block, so the join waits for about 10 ms. Without the join,
    // destroying a running std::thread would terminate the process.
    ~DeviceThread() {
        done_ = true;
        thread_.join();
    }
    // Grows only while recording is on, so tests use it both to wait for audio and as the expected
    // length of the file.
    uint64_t frames() const { return frames_.load(); }

private:
    void Run() {
        std::vector<int32_t> block(size_t(480) * channels_);
        // A repeatable, varied pattern. The mask keeps bits 16 to 30, so values are never negative
        // and the low 16 bits are zero: index 1 gives 0x1E370000.
        for (size_t i = 0; i < block.size(); ++i) block[i] = int32_t((i * 2654435761u) & 0x7fff0000u);
        while (!done_.load()) {
            // The mark must be set before recording is read. In the other order the GUI could
            // clear the flag, see nobody inside, and take a recorder away just as this thread
            // starts to write to it.
            lib_.handoverInside.fetch_add(1);
            if (lib_.recording.load()) {
                // Either pointer may be null. When both are set they get the same block, so the
                // two files of a pair end up equally long.
                if (lib_.sendRecorder) lib_.sendRecorder->WriteSamples(block.data(), 480, channels_);
                if (lib_.returnRecorder) lib_.returnRecorder->WriteSamples(block.data(), 480, channels_);
                // Counted once per block, not per recorder, and before the mark is released. A
                // stop that has waited for the mark therefore finds the last block already
                // counted.
                frames_ += 480;
            }
            lib_.handoverInside.fetch_sub(1);
            // 10 ms blocks at 48 kHz, as a device delivers them.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    CLiveLib& lib_;
    int channels_;
    std::atomic<bool> done_{false};
    std::atomic<uint64_t> frames_{0};
    std::thread thread_;
};

}   // namespace

struct NameCase {
    const char* pattern;
    const char* base;
    int number;
    const char* expected;
};

// The underscore comes out as a space and the number is bracketed and padded to three digits: 7
// gives "(007)", while 1234 keeps all four.
TEST_F(RecordControl, GetRecordNameTable) {
    const NameCase cases[] = {
        {"%b_%n", "Show", 7, "Show (007)"},     {"%b_%n", "Show", 123, "Show (123)"},
        {"%b_%n", "Show", 1234, "Show (1234)"}, {"%b_%s", "Show", 1, "Show (..)"},
        {"%t_%i", "Take", 1, "(..) Take"},      {"%d-%n", "x", 5, "Radio One-(005)"},
    };
    std::strcpy(lib.profile.name, "Radio One");
    for (const NameCase& c : cases) {
        lib.recordPattern = c.pattern;
        lib.recordBaseName = c.base;
        lib.recordNumber = c.number;
        EXPECT_EQ(lib.GetRecordName().toStdString(), c.expected) << c.pattern;
    }
}

struct DiskCase {
    // What the replaced freeBytes reports; -1 stands for an unknown size.
    int64_t bytes;
    // A positive value is the channel count, and -2 takes the device's channels. Here 0 gives the
    // same time as 2, and -1 together with -1 bits selects the "Free" form.
    int channels;
    int bits;
    bool interactive;
    const char* text;   // in the label, or "" for an empty result
    bool offRequest;
};

TEST_F(RecordControl, CheckDiskSpaceTable) {
    // Ten minutes of 16-bit stereo at 48 kHz, 115200000 bytes. Exactly this much already counts as
    // low, while one minute more does not.
    const int64_t tenMinutes = int64_t(10) * 60 * 48000 * 2 * 2;
    const DiskCase cases[] = {
        {30000000000, 2, 16, false, "Remaining: 43h:24m</span>", false},
        {30000000000, 2, 16, false, "color:#00b000;", false},
        {tenMinutes + int64_t(60) * 48000 * 4, 2, 16, false, "0h:11m", false},
        {tenMinutes, 2, 16, false, "color:red;\">Remaining: 0h:10m", true},
        {tenMinutes, 2, 16, true, "", true},
        {tenMinutes, -1, -1, false, "", true},   // "Free" mode always warns
        {-1, 2, 16, true, "no size info", false},
        {30000000000, 1, 24, false, "Remaining: 57h:52m", false},
        {30000000000, -2, 16, false, "Remaining: 14h:28m", false},   // 6 device channels
        {30000000000, 0, 16, false, "Remaining: 43h:24m", false},
    };
    // Used by the -2 row: 30000000000 / (48000 * 6 * 2) is 52083 seconds, or 14h:28m.
    lib.settings.inputChannels = 6;
    for (const DiskCase& c : cases) {
        // Cleared per case, or a 300 left by an earlier row would satisfy a later one.
        codes.clear();
        lib.freeBytes = [&c](const QString&) { return c.bytes; };
        const std::string label = lib.CheckDiskSpace("/tmp", c.channels, c.bits, c.interactive).toStdString();
        // The label carries markup, so a row matches only a part of it, and the first two rows
        // check different parts of one label. An empty text demands an entirely empty label.
        if (*c.text) EXPECT_NE(label.find(c.text), std::string::npos) << label;
        else EXPECT_EQ(label, "");
        EXPECT_EQ(!codes.empty() && codes.back() == 300, c.offRequest) << c.text;
    }
    lib.freeBytes = [](const QString&) { return int64_t(30000000000); };
    lib.returnStreamRecording = 6;
    EXPECT_NE(lib.CheckDiskSpace("/tmp", -1, -1, false).indexOf("Free: 14h:28m"), -1);
}

// While the space stays low the box comes once; after it recovers and falls
// again it comes once more.
TEST_F(RecordControl, LowDiskWarnsOncePerFall) {
    int64_t bytes = 1000000;
    // Captured by reference, so assigning to bytes changes what the next check sees.
    lib.freeBytes = [&bytes](const QString&) { return bytes; };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lib.CheckDiskSpace("/tmp", -1, -1, false), "");
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Stop|Disk space reached lower limit of 0m");
    // The code is sent on every low check; only the box is held back.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 300), 5);
    bytes = 30000000000;
    // The check has to run while the space is high, since this is what arms the box again.
    lib.CheckDiskSpace("/tmp", -1, -1, false);
    bytes = 1000000;
    lib.CheckDiskSpace("/tmp", -1, -1, false);
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(RecordControl, OpenRecorderTargetsAndErrors) {
    zt::TempDir dir;
    const QString folder = QString::fromStdString(dir.path());
    // An empty file is enough, as only its name counts for the numbering. It serves again below as
    // a parent that cannot hold a folder, which makes OpenRecorder fail.
    std::FILE* f = std::fopen(dir.File("take_004.wav").c_str(), "w");
    std::fclose(f);
    EXPECT_EQ(lib.StartStopRecord(true), 1);   // no recorder yet
    // With -1 the number follows the highest one on disk, so 004 leads to 005, and an empty
    // pattern falls back to "%b_%n".
    EXPECT_EQ(lib.OpenRecorder(folder, "take", -1, ""), 0);
    EXPECT_EQ(lib.recordPattern, "%b_%n");
    EXPECT_EQ(lib.recordNumber, 5);
    EXPECT_EQ(QFileInfo(lib.outRecorder->FileName()).fileName(), "take_005.wav");
    std::strcpy(lib.profile.name, "Studio");
    EXPECT_EQ(lib.OpenRecorder(folder, "take", 9, "%d_%n"), 0);
    EXPECT_EQ(lib.recordBaseName, "take");
    EXPECT_EQ(QFileInfo(lib.outRecorder->FileName()).fileName(), "Studio_001.wav");
    // Remembered to show that a failed open leaves the previous recorder in place.
    RecordSink* before = lib.sendRecorder;
    EXPECT_EQ(lib.OpenRecorder(QString::fromStdString(dir.File("take_004.wav/sub")), "x", 1, "%b"), 1);
    ASSERT_EQ(folderErrors.size(), 1u);
    EXPECT_EQ(lib.sendRecorder, before);
}

struct ModeCase {
    int mode;
    // Sets both the library's input channels and the width of the blocks the device thread writes.
    int deviceChannels;
    std::vector<std::string> files;
    int channels;
};

// Channels per record mode, the ".out"/".in" pair, and the next number after a
// kept file; the device thread keeps writing through every start and stop.
TEST_F(RecordControl, StartStopWhileTheDeviceThreadWrites) {
    const ModeCase cases[] = {
        {4, 2, {"rec_001.wav"}, 2},
        {5, 2, {"rec_001.out.wav", "rec_001.in.wav"}, 2},
        {6, 6, {"rec_001.wav"}, 6},
        {0, 2, {"rec_001.wav"}, 2},
    };
    for (const ModeCase& c : cases) {
        zt::TempDir dir;
        const QString folder = QString::fromStdString(dir.path());
        lib.recordMode = c.mode;
        lib.settings.inputChannels = c.deviceChannels;
        lib.freeBytes = [](const QString&) { return int64_t(30000000000); };
        ASSERT_EQ(lib.OpenRecorder(folder, "rec", -1, "%b_%n"), 0);
        // Started before recording, yet its count stays at zero until the start. Declared after
        // dir, it is joined before dir is destroyed.
        DeviceThread device(lib, c.deviceChannels);
        ASSERT_EQ(lib.StartStopRecord(true), 0);
        EXPECT_EQ(lib.OpenRecorder(folder, "other", 1, "%b"), 0);   // refused while recording
        EXPECT_EQ(lib.recordBaseName, "rec");
        while (device.frames() < 24000) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(lib.StartStopRecord(false), 0);
        // Read after the stop has returned, when the count can no longer grow.
        const uint64_t written = device.frames();
        EXPECT_EQ(lib.recordNumber, 2);
        for (const std::string& name : c.files) {
            const std::string path = dir.File(name);
            ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(path))) << name;
            EXPECT_EQ(Shell("soxi -c '" + path + "'"), std::to_string(c.channels) + "\n") << name;
            // Every frame the device thread handed over is in the file.
            EXPECT_EQ(Shell("soxi -s '" + path + "'"), std::to_string(written) + "\n") << name;
        }
        // Several quick starts and stops with the thread still writing.
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(lib.StartStopRecord(true), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_EQ(lib.StartStopRecord(false), 0);
        }
        // Only a lower bound, because a take too short to receive a block is discarded and its
        // number is used again.
        EXPECT_GE(lib.recordNumber, 2);
    }
    // The codes and options pile up over all modes, so these checks only show that each appeared
    // at least once.
    EXPECT_NE(std::find(codes.begin(), codes.end(), 54), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), 55), codes.end());
    EXPECT_NE(std::find(gOptions.begin(), gOptions.end(), "21=1"), gOptions.end());
}

TEST_F(RecordControl, StartRefusedWithLowDisk) {
    zt::TempDir dir;
    lib.freeBytes = [](const QString&) { return int64_t(1000); };
    // Opening succeeds despite the low space; the refusal comes at Start.
    ASSERT_EQ(lib.OpenRecorder(QString::fromStdString(dir.path()), "rec", -1, "%b_%n"), 0);
    EXPECT_EQ(lib.StartStopRecord(true), 1);
    EXPECT_FALSE(lib.recording.load());
    EXPECT_EQ(boxes.size(), 1u);
    // A second press while the space is still low is refused with the box again.
    EXPECT_EQ(lib.StartStopRecord(true), 1);
    EXPECT_FALSE(lib.recording.load());
    EXPECT_EQ(boxes.size(), 2u);
    // The poll's check after the presses does not repeat it.
    EXPECT_EQ(lib.CheckDiskSpace(QString(), -1, -1, false), "");
    EXPECT_EQ(boxes.size(), 2u);
}

// A disk that fills during a recording stops it, asks the live panel to stop and
// says so in the window; the file keeps the audio that reached the disk. A file
// that cannot be created is reported at Start, which fails.
TEST_F(RecordControl, AFullDiskStopsTheRecordingAndIsShown) {
    zt::TempDir dir;
    const QString folder = QString::fromStdString(dir.path());
    // The reported space stays ample, so only the file size limit can end this recording.
    lib.freeBytes = [](const QString&) { return int64_t(30000000000); };
    ASSERT_EQ(lib.OpenRecorder(folder, "rec", -1, "%b_%n"), 0);
    const std::string first = dir.File("rec_001.wav");
    // 656 bytes come before the audio, and 200000 bytes are 50000 stereo frames of 16 bits, or
    // 1.04 seconds.
    const rlim_t limit = 656 + 200000;   // about a second
    {
        DeviceThread device(lib, 2);
        zt::FileSizeLimit full(limit);
        ASSERT_TRUE(full.ok());
        ASSERT_EQ(lib.StartStopRecord(true), 0);
        // Gives up after about 10 seconds instead of hanging. No event loop runs in a test, so
        // events for this thread are delivered only by processEvents.
        for (int i = 0; i < 2000 && lib.recording.load(); ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(lib.recording.load());
    }
    ASSERT_EQ(boxes.size(), 1u);
    // rfind from position 0 tests for a prefix, leaving the rest of the message open.
    EXPECT_EQ(boxes[0].rfind("Stop|Recording stopped: " + first + " cannot be written further", 0), 0u)
        << boxes[0];
    EXPECT_NE(std::find(codes.begin(), codes.end(), 300), codes.end());
    const int64_t size = QFileInfo(QString::fromStdString(first)).size();
    EXPECT_LE(size, int64_t(limit));
    // The frame count follows from the real size at 4 bytes a frame: a file filled to 200656 bytes
    // would hold 50000.
    EXPECT_EQ(Shell("soxi -s '" + first + "'"), std::to_string((size - 656) / 4) + "\n");
    EXPECT_EQ(lib.recordNumber, 2);   // the next file waits

    boxes.clear();
    {
        // With a limit of zero not even the header can be written, so the start itself fails.
        zt::FileSizeLimit full(0);
        EXPECT_EQ(lib.StartStopRecord(true), 1);
    }
    EXPECT_FALSE(lib.recording.load());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Recording|The recording file " + dir.File("rec_002.wav") + " cannot be created.");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.File("rec_002.wav"))));
}

// A kept recording becomes the play file when asked for and nothing plays; a
// discarded one is not loaded.
TEST_F(RecordControl, FinishedRecordingIsLoadedAsPlayFile) {
    zt::TempDir dir;
    const QString folder = QString::fromStdString(dir.path());
    lib.freeBytes = [](const QString&) { return int64_t(30000000000); };
    lib.autoLoadRecording = true;
    // Supplies a length and rate for the play file, so loading does not depend on decoding the
    // short recording.
    lib.playApi.probe = [](RenderJob* job) {
        job->totalSamples = 48000;
        for (int i = 0; i < job->itemCount; ++i) job->items[i].sampleRate = 48000;
    };
    lib.settings.inputChannels = 2;
    ASSERT_EQ(lib.OpenRecorder(folder, "rec", -1, "%b_%n"), 0);
    ASSERT_EQ(lib.StartStopRecord(true), 0);
    ASSERT_EQ(lib.StartStopRecord(false), 0);   // nothing written: discarded
    EXPECT_TRUE(lib.playFilePath.isEmpty());
    {
        DeviceThread device(lib, 2);
        ASSERT_EQ(lib.StartStopRecord(true), 0);
        while (device.frames() < 4800) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(lib.StartStopRecord(false), 0);
    }
    // Still 001 although this is the second take, since the discarded one did not use up its
    // number.
    EXPECT_EQ(QFileInfo(lib.playFilePath).fileName(), "rec_001.wav");
    EXPECT_EQ(lib.playItems.size(), 1u);
}
