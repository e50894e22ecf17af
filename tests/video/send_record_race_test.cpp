// The encoder thread hands pictures to the binding's sender while the GUI thread
// opens, starts and stops recordings: each recording's companion is replaced under
// the sender's feet. Run under ThreadSanitizer too (scripts/tsan.sh -R this test).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTime>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "clivelib.h"
#include "h264_rtp_sender.h"
#include "mp4_file.h"
#include "mp4_recording.h"
#include "ports.h"
#include "tempdir.h"
#include "video_install.h"
#include "video_station.h"

namespace {

// One EncodedVideoFrame as the encoder gives it: 4-byte lengths, SPS, PPS and an
// IDR slice (the bytes behind the headers are filler; nothing decodes them here).
std::vector<uint8_t> KeyPicture() {
    std::vector<uint8_t> out;
    auto unit = [&](std::vector<uint8_t> nal) {
        const uint32_t n = uint32_t(nal.size());
        for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(n >> s));
        out.insert(out.end(), nal.begin(), nal.end());
    };
    unit({0x67, 0x42, 0xC0, 0x1E, 0xD9, 0x01, 0x40, 0x7B});
    unit({0x68, 0xCE, 0x3C, 0x80});
    std::vector<uint8_t> idr(600, 0x5A);
    idr[0] = 0x65;
    unit(idr);
    return out;
}

TEST(SendRecordRaceTest, RecordingsStartAndStopWhilePicturesArrive) {
    zt::TempDir dir;
    const int port = zt::FreeUdpPort();
    ASSERT_GT(port, 0);
    CLiveLib lib;
    QByteArray server;
    zvt::SetUpVideoStation(lib, port, 320, 240, 15000, server);
    lib.settings.inputRate = 48000;
    lib.videoReceive = {};   // the pictures sent to port + 2 are not received here
    ASSERT_EQ(lib.Connect(true).toStdString(), "");
    lib.audioRunning = true;
    lib.live = true;   // a stop does not switch audio off
    ASSERT_EQ(lib.OpenRecorder(QString::fromStdString(dir.path()), "race", 1, "%b_%n"), 0);

    const std::vector<uint8_t> picture = KeyPicture();
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread encoder([&] {
        while (!stop.load()) {
            const int64_t us = int64_t(QTime::currentTime().msecsSinceStartOfDay()) * 1000;
            EXPECT_EQ(SendVideo(lib, picture.data(), int(picture.size()), us), int(picture.size()));
            ++sent;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    // Rounds with sound are kept; every third has none and is discarded, and the next
    // round records again under the same name with the same recorder.
    struct Round {
        QString wav, mp4;
        bool kept;
    };
    std::vector<Round> rounds;
    std::vector<int32_t> sound(480 * 2, 1 << 24);
    for (int i = 0; i < 12; ++i) {
        auto* video = dynamic_cast<VideoRecorder*>(lib.outRecorder.get());
        ASSERT_NE(video, nullptr);
        const bool withSound = i % 3 != 1;
        rounds.push_back({lib.outRecorder->FileName(), video->VideoFileName(), withSound});
        const int before = sent.load();
        ASSERT_EQ(lib.StartStopRecord(true), 0);
        // Pictures into each recording, and sound once the first key picture is in.
        while (sent.load() < before + 10 ||
               (withSound && (video->Companion().AwaitingKeyFrame() || lib.recordFrames.load() < 2000))) {
            if (withSound) lib.AudioInputBuffer(sound.data(), int(sound.size() * sizeof(int32_t)), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(lib.StartStopRecord(false), 0);
        // Now and then the target is opened again as well (a new recorder object).
        if (i % 4 == 3) {
            ASSERT_EQ(lib.OpenRecorder(QString::fromStdString(dir.path()), "race", lib.recordNumber, "%b_%n"),
                      0);
        }
    }
    stop = true;
    encoder.join();
    lib.audioRunning = false;
    lib.live = false;
    lib.Connect(false);
    lib.StopEngine();
    liveLib = nullptr;

    // Each kept recording's companion is whole: its pictures read back through the
    // tables. A discarded one leaves neither file (unless a later round took its name).
    const QString files = QDir(QString::fromStdString(dir.path())).entryList(QDir::Files).join(' ');
    for (size_t i = 0; i < rounds.size(); ++i) {
        const Round& r = rounds[i];
        SCOPED_TRACE(r.mp4.toStdString() + " among " + files.toStdString());
        if (!r.kept) continue;
        EXPECT_TRUE(QFile::exists(r.wav));
        Mp4File f;
        ASSERT_TRUE(f.Open(r.mp4));
        ASSERT_NE(f.VideoTrack(), nullptr);
        EXPECT_GE(f.VideoTrack()->sampleCount, 1u);
        ASSERT_TRUE(f.StartReading());
        const std::vector<uint8_t> first = f.ReadSample();
        // The IDR slice as sent (the reader hands out the unit without its length).
        ASSERT_EQ(first.size(), 600u);
        EXPECT_EQ(first[0], 0x65);
    }
    EXPECT_EQ(std::count_if(rounds.begin(), rounds.end(), [](const Round& r) { return r.kept; }),
              QDir(QString::fromStdString(dir.path())).entryList({"*.mp4"}, QDir::Files).size());
}

}   // namespace
