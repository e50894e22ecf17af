// Play file control of CLiveLib with the media subsystem's playlist file: the
// load results, the current item and its advance, the mixed-channel question.
#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "binding_station.h"
#include "clivelib.h"
#include "media_install.h"
#include "tempdir.h"
#include "tone.h"

namespace {

LivelibEngine* const kFakeEngine = reinterpret_cast<LivelibEngine*>(0x1000);
int gProbeStatus = 0;
int gPlayTimerResult = 1;
PlayRequest gInfo{};
std::vector<int> gPlayOn;

// Each item: 2 s at 48 kHz, stereo, one part over the whole file.
void FakeProbe(RenderJob* job) {
    job->fileStatus = gProbeStatus;
    job->totalSamples = 0;
    for (int i = 0; i < job->itemCount; ++i) {
        PlaylistItem& item = job->items[i];
        item.totalSamples = 96000;
        item.sampleRate = 48000;
        item.channels = 2;
        if (!item.parts) {
            item.parts = static_cast<ItemPart*>(std::malloc(sizeof(ItemPart)));
            item.parts[0] = {0, 96000};
            item.partCount = 1;
        }
        job->totalSamples += 96000;
    }
}
void FakeStartPlay(LivelibHandle, const PlayRequest* r) {
    gInfo = *r;
    gInfo.partSamples = 96000;
}
void FakeSetPlayOn(LivelibHandle, bool on) { gPlayOn.push_back(on); }
int FakePlayTimer(LivelibHandle, bool) { return gPlayTimerResult; }
bool gPlayerGone = false;   // the engine was reconfigured since the last start
int gStartPlays = 0;
void FakeStartPlayCounted(LivelibHandle h, const PlayRequest* r) {
    FakeStartPlay(h, r);
    gPlayerGone = false;
    ++gStartPlays;
}
PlayRequest* FakeInfo(LivelibHandle) { return gPlayerGone ? nullptr : &gInfo; }

class PlayControl : public ::testing::Test {
protected:
    void SetUp() override {
        // No sound card either: an empty ALSA configuration keeps the Qt device
        // look-up of each new station short. The full one opens and closes every
        // configured plug-in, which takes minutes under ThreadSanitizer.
        std::ofstream(dir.File("alsa.conf")) << "";
        qputenv("ALSA_CONFIG_PATH", QByteArray::fromStdString(dir.File("alsa.conf")));
        gProbeStatus = 0;
        gPlayTimerResult = 1;
        gPlayOn.clear();
        gPlayerGone = false;
        gStartPlays = 0;
        InstallMediaServices(lib.media);
        lib.playApi.probe = FakeProbe;
        lib.playApi.startPlay = FakeStartPlayCounted;
        lib.playApi.setPlayOn = FakeSetPlayOn;
        lib.playApi.playTimer = FakePlayTimer;
        lib.playApi.getPlayInfo = FakeInfo;
        // No sound devices here: the audio steps only count.
        lib.startAudio = [this](bool) {
            ++audioStarts;
            return QString();
        };
        lib.stopAudioIfIdle = [this] { ++audioStops; };
        QObject::connect(&lib, &CLiveLib::NewPlayFileEditor, [this](QString f, int) {
            editorFiles.push_back(QFileInfo(f).fileName().toStdString());
        });
        for (const char* f : {"a.wav", "b.wav", "c.wav", "song.MP3", "x.txt"})
            std::ofstream(dir.File(f)) << "x";
        std::ofstream(dir.File("empty.zpl")) << "";
        std::ofstream(dir.File("three.zpl"))
            << "[size]\nsize=3\n[item_0]\nname=a.wav\nfriendly-name=First\n"
               "[item_1]\nname=b.wav\nfriendly-name=Second\n[item_2]\nname=c.wav\n"
               "friendly-name=Third\n";
    }
    QString F(const char* name) const { return QString::fromStdString(dir.File(name)); }
    // A playing engine without the real one: the handle is only passed on.
    void FakeEngineUp() {
        lib.engineSlot = kFakeEngine;
        lib.engine = kFakeEngine;
    }
    void TearDown() override {
        lib.engineSlot = nullptr;
        lib.engine = nullptr;
        qunsetenv("ALSA_CONFIG_PATH");
    }

    zt::TempDir dir;
    CLiveLib lib;
    std::vector<std::string> editorFiles;
    int audioStarts = 0, audioStops = 0;
};

struct LoadCase {
    const char* file;
    int probeStatus;
    int expected;
    int items;
};

TEST_F(PlayControl, LoadPlayFileTable) {
    const LoadCase cases[] = {
        {"missing.wav", 0, 1, 0}, {"song.MP3", 0, 33, 0}, {"empty.zpl", 0, 1, 0}, {"x.txt", 0, 1, 0},
        {"a.wav", 0, 0, 1},       {"a.wav", 7, 7, 0},     {"three.zpl", 0, 0, 3}, {"three.zpl", 12, 12, 0},
    };
    for (const LoadCase& c : cases) {
        lib.playFilePath.clear();
        lib.ClearPlaylist();
        gProbeStatus = c.probeStatus;
        EXPECT_EQ(lib.LoadPlayFile(F(c.file)), c.expected) << c.file;
        EXPECT_EQ(int(lib.playItems.size()), c.items) << c.file;
        EXPECT_EQ(lib.playFilePath.isEmpty(), c.expected != 0) << c.file;
    }
}

TEST_F(PlayControl, MissingFileKeepsTheCurrentPlayFile) {
    ASSERT_EQ(lib.LoadPlayFile(F("three.zpl")), 0);
    lib.NewPlaylistStart(2);
    EXPECT_EQ(lib.LoadPlayFile(F("gone.wav")), 1);
    EXPECT_EQ(lib.playItems.size(), 3u);
    EXPECT_EQ(lib.playFilePath, F("three.zpl"));
    EXPECT_EQ(lib.playlistIndex, 0);
    EXPECT_EQ(lib.LoadPlayFile(F("song.MP3")), 33);
    EXPECT_TRUE(lib.playItems.empty());
}

TEST_F(PlayControl, NamesLengthAndCurrentItem) {
    ASSERT_EQ(lib.LoadPlayFile(F("a.wav")), 0);
    EXPECT_EQ(lib.GetPlayName(), "a");
    EXPECT_EQ(lib.playTimeLeft[0].load(), 0);
    EXPECT_EQ(lib.playTimeLeft[1].load(), 3);   // 2 s, shown rounded up
    ASSERT_EQ(lib.LoadPlayFile(F("three.zpl")), 0);
    EXPECT_EQ(lib.GetPlayName(), "three/First");
    lib.NewPlaylistStart(1);
    EXPECT_EQ(lib.GetPlayName(), "three/Second");
    lib.NewPlaylistStart(9);
    EXPECT_EQ(lib.playlistIndex, 1);
    EXPECT_EQ(editorFiles.back(), "three.zpl");
}

struct AdvanceCase {
    bool noAdvance;
    int from;
    int expected;
};

// The end of an item moves on (wrapping after the last) unless the start said not to.
TEST_F(PlayControl, ItemEndAdvanceWrapAndNoAdvance) {
    const AdvanceCase cases[] = {{false, 0, 1}, {false, 2, 0}, {true, 2, 2}, {true, 0, 0}};
    ASSERT_EQ(lib.LoadPlayFile(F("three.zpl")), 0);
    FakeEngineUp();
    for (const AdvanceCase& c : cases) {
        lib.NewPlaylistStart(c.from);
        ASSERT_EQ(lib.StartStopPlay(-1, c.noAdvance), 0);
        EXPECT_TRUE(lib.playing.load());
        EXPECT_EQ(gInfo.itemIndex, c.from);
        gPlayTimerResult = 0;
        EXPECT_FALSE(lib.myplayTimer());
        lib.myplayFileEnd();
        EXPECT_EQ(lib.playlistIndex, c.expected) << c.from << " " << c.noAdvance;
        EXPECT_EQ(lib.StartStopPlay(-2, false), 0);
        EXPECT_FALSE(lib.playing.load());
        gPlayTimerResult = 1;
    }
    EXPECT_EQ(gPlayOn.back(), 0);
    EXPECT_EQ(audioStarts, 4);
    EXPECT_EQ(audioStops, 4);
}

// A device that cannot start leaves the player out of the mix.
TEST_F(PlayControl, FailedAudioStartKeepsThePlayerOff) {
    ASSERT_EQ(lib.LoadPlayFile(F("a.wav")), 0);
    FakeEngineUp();
    lib.startAudio = [](bool) { return QString("no device"); };
    EXPECT_EQ(lib.StartStopPlay(-1, false), 1);
    EXPECT_FALSE(lib.playing.load());
    for (int on : gPlayOn) EXPECT_EQ(on, 0);
}

// A device that comes up at another rate reconfigures the engine, which ends the
// player the start had just made: the start asks again and playback goes on.
TEST_F(PlayControl, RateChangeAtAudioStartKeepsThePlayback) {
    ASSERT_EQ(lib.LoadPlayFile(F("three.zpl")), 0);
    FakeEngineUp();
    lib.NewPlaylistStart(1);
    lib.startAudio = [](bool) {
        gPlayerGone = true;
        return QString();
    };
    ASSERT_EQ(lib.StartStopPlay(500, false), 0);
    EXPECT_EQ(gStartPlays, 2);
    EXPECT_EQ(gInfo.itemIndex, 1);
    EXPECT_EQ(gInfo.startMs, 500);
    EXPECT_TRUE(lib.playing.load());
    EXPECT_TRUE(lib.myplayTimer());
    EXPECT_EQ(lib.playItemRate, 48000);
    EXPECT_EQ(lib.play.start, 24000);
    EXPECT_EQ(lib.play.remaining, 96000);
}

TEST_F(PlayControl, StopWithoutItemsIsRefused) {
    EXPECT_EQ(lib.StartStopPlay(-2, false), 1);
    EXPECT_EQ(lib.StartStopPlay(-1, false), 1);
}

// Loading a new play file while playing takes the player out before the items go.
TEST_F(PlayControl, ReloadWhilePlayingStopsThePlayerFirst) {
    ASSERT_EQ(lib.LoadPlayFile(F("three.zpl")), 0);
    FakeEngineUp();
    ASSERT_EQ(lib.StartStopPlay(-1, false), 0);
    gPlayOn.clear();
    ASSERT_EQ(lib.LoadPlayFile(F("a.wav")), 0);
    EXPECT_FALSE(lib.playing.load());
    ASSERT_FALSE(gPlayOn.empty());
    EXPECT_EQ(gPlayOn.front(), 0);
}

// The live panel's play timer on its own thread: each tick counted and handed to the
// binding (whose answer at a file's end stops it), started at 1 ms and stopped by
// the binding's timer commands, both in the calling thread.
void WirePlayTimer(CLiveLib& lib, TimerThread& timer, std::atomic<int>& ticks) {
    QObject::connect(
        &timer, &TimerThread::timeout, &lib,
        [&lib, &timer, &ticks] {
            ticks.fetch_add(1);
            if (!lib.myplayTimer()) timer.interval.store(0);
        },
        Qt::DirectConnection);
    QObject::connect(
        &lib, &CLiveLib::StartStopTimer, &lib,
        [&timer](int command, int) {
            if (command == 2) timer.start(1);
            else if (command == 3) timer.stop();
        },
        Qt::DirectConnection);
}

// The play timer's tick and a replacement of the player never overlap: the tick
// is held in the engine long enough that a restart, a reload or a stop that only
// asked the timer to stop would meet it there.
std::atomic<int> gInTick{0};
std::atomic<bool> gReplacing{false};
std::atomic<int> gOverlaps{0};
int SlowPlayTimer(LivelibHandle, bool) {
    gInTick.fetch_add(1);
    if (gReplacing.load()) gOverlaps.fetch_add(1);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    if (gReplacing.load()) gOverlaps.fetch_add(1);
    gInTick.fetch_sub(1);
    return 1;
}
void Replacing(bool on) {
    if (gInTick.load() != 0) gOverlaps.fetch_add(1);
    gReplacing = on;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    if (gInTick.load() != 0) gOverlaps.fetch_add(1);
}
void ReplacingStartPlay(LivelibHandle h, const PlayRequest* r) {
    Replacing(true);
    FakeStartPlayCounted(h, r);
    Replacing(false);
}
void ReplacingSetPlayOn(LivelibHandle h, bool on) {
    if (on) return FakeSetPlayOn(h, on);
    Replacing(true);
    FakeSetPlayOn(h, on);
    Replacing(false);
}

TEST_F(PlayControl, TimerTickNeverMeetsAReplacement) {
    gOverlaps = 0;
    lib.playApi.playTimer = SlowPlayTimer;
    lib.playApi.startPlay = ReplacingStartPlay;
    lib.playApi.setPlayOn = ReplacingSetPlayOn;
    TimerThread timer;
    std::atomic<int> ticks{0};
    WirePlayTimer(lib, timer, ticks);
    ASSERT_EQ(lib.LoadPlayFile(F("three.zpl")), 0);
    FakeEngineUp();
    // At least 300 replacements, and on until the timer has ticked often enough
    // between them however slowly a loaded machine schedules its thread.
    for (int i = 0; i < 3000 && (i < 300 || ticks.load() < 30); ++i) {
        if (i % 3 == 2) ASSERT_EQ(lib.LoadPlayFile(F(i % 2 ? "three.zpl" : "a.wav")), 0);
        else ASSERT_EQ(lib.StartStopPlay(i % 3 == 0 ? -1 : 100, false), 0);
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 37 * (i % 11)));
    }
    lib.StartStopPlay(-2, false);
    timer.stop();
    timer.wait();
    EXPECT_GT(ticks.load(), 5);
    EXPECT_EQ(gOverlaps.load(), 0);
}

struct MixCase {
    std::vector<int> channels;
    int expected;
    bool asked;
};

TEST_F(PlayControl, AskMonoOrStereoOnlyForMixedCounts) {
    const MixCase cases[] = {
        {{2, 2, 2}, 2, false}, {{1, 1}, 1, false}, {{1, 2}, 1, true}, {{2, 1, 2}, 1, true}, {{}, 0, false}};
    for (const MixCase& c : cases) {
        bool asked = false;
        lib.mixedChannelsBox = [&asked] {
            asked = true;
            return 1;
        };
        std::vector<PlaylistItem> items(c.channels.size(), PlaylistItem{});
        for (size_t i = 0; i < items.size(); ++i) items[i].channels = c.channels[i];
        EXPECT_EQ(lib.AskMonoOrStereo(items.empty() ? nullptr : items.data(), int(items.size())), c.expected);
        EXPECT_EQ(asked, c.asked);
    }
}

struct ProfileCase {
    int protocol;
    int sampleRate;
    int deviceRate;
};

// The devices run at the station's rate from 44.1 kHz on, else at 48 kHz.
TEST_F(PlayControl, NewProfileDeviceRates) {
    const ProfileCase cases[] = {{37, 32000, 48000}, {1, 32000, 48000}, {1, 96000, 96000}, {1, 44100, 44100}};
    for (const ProfileCase& c : cases) {
        StationProfile station{};
        station.protocol = c.protocol;
        station.sampleRate = c.sampleRate;
        station.channels = 2;
        std::strcpy(station.user, "someone");
        lib.NewProfile(&station);
        EXPECT_EQ(lib.settings.inputRate, c.deviceRate) << c.protocol << " " << c.sampleRate;
        EXPECT_EQ(lib.settings.outputRate, c.deviceRate);
        EXPECT_EQ(lib.settings.station, &lib.profile);
        EXPECT_EQ(lib.settings.channels, 2);
        if (c.protocol == 37) {
            EXPECT_EQ(lib.profile.codec, 12);
            EXPECT_EQ(lib.profile.sampleRate, 48000);
            EXPECT_EQ(lib.profile.jitter, (100 << 16) | 100);
        }
    }
}

}   // namespace

// Without a test probe the binding probes through the engine's public entry: a
// real WAV file gives its length, rate and channels, a damaged one its status.
TEST(PlayControlProbe, RealFilesAreProbedThroughTheEngine) {
    zt::TempDir dir("probe");
    const std::string good = dir.path() + "/tone.wav";
    ASSERT_TRUE(zt::WriteWav(good, zt::Tone(44100, 2, 1.5, 1000, -12), 44100, 2, 16));
    const std::string bad = dir.path() + "/empty.wav";
    std::ofstream(bad) << "RIFF";
    CLiveLib lib;
    lib.startAudio = [](bool) { return QString(); };
    ASSERT_NE(lib.playApi.probe, nullptr);
    EXPECT_EQ(lib.LoadPlayFile(QString::fromStdString(good)), 0);
    ASSERT_EQ(lib.playItems.size(), 1u);
    EXPECT_EQ(lib.playItems[0].totalSamples, 66150);
    EXPECT_EQ(lib.playItems[0].sampleRate, 44100);
    EXPECT_EQ(lib.playItems[0].channels, 2);
    EXPECT_NE(lib.LoadPlayFile(QString::fromStdString(bad)), 0);
}

// The real engine's player stepped by a play timer thread and read by two device
// threads while the GUI thread restarts it, reloads the playlist under it, stops it
// and lets the engine end: no tick may run in a player, a playlist or an engine
// that is being replaced (ASan sees the freed items or engine otherwise).
TEST(PlayControlThreads, RestartReloadAndStopWhileTheTimerAndBothHeadsRun) {
    zt::TempDir dir("restart");
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        ASSERT_TRUE(zt::WriteWav(dir.File(name), zt::Tone(44100, 2, 0.3, 1000, -12), 44100, 2, 16));
    std::ofstream(dir.File("list.zpl")) << "[size]\nsize=3\n[item_0]\nname=a.wav\n[item_1]\nname=b.wav\n"
                                           "[item_2]\nname=c.wav\n";
    CLiveLib lib;
    InstallMediaServices(lib.media);
    zbt::SetupL16Station(lib);
    lib.settings.inputRate = lib.settings.outputRate = 48000;
    lib.settings.inputChannels = lib.settings.outputChannels = 2;
    lib.startAudio = [&lib](bool) {
        lib.audioRunning = true;
        return QString();
    };
    // The program's idle rule: without playback the devices stop and the engine ends.
    lib.stopAudioIfIdle = [&lib] {
        if (lib.playing.load()) return;
        lib.audioRunning = false;
        lib.StopEngine();
    };

    // The live panel's play timer, a short interval so that ticks meet every step.
    TimerThread timer;
    std::atomic<int> ticks{0};
    WirePlayTimer(lib, timer, ticks);
    QObject::connect(&timer, &QThread::finished, &lib, &CLiveLib::myplayFileEnd, Qt::QueuedConnection);

    std::atomic<bool> run{true};
    std::vector<std::thread> heads;
    for (int head = 0; head < 2; ++head)
        heads.emplace_back([&lib, &run, head] {
            std::vector<int> block(480 * 2);
            const int bytes = int(block.size() * sizeof(int));
            while (run.load()) {
                if (head == 0) lib.AudioOutputBuffer(block.data(), bytes);
                else lib.AudioInputBuffer(block.data(), bytes);
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });

    const QString list = QString::fromStdString(dir.File("list.zpl"));
    const QString single = QString::fromStdString(dir.File("b.wav"));
    ASSERT_EQ(lib.LoadPlayFile(list), 0);
    for (int i = 0; i < 96; ++i) {
        switch (i % 6) {
        case 0: EXPECT_EQ(lib.StartStopPlay(-1, false), 0) << i; break;
        case 1: EXPECT_EQ(lib.StartStopPlay(100, false), 0) << i; break;   // restart while playing
        case 2: EXPECT_EQ(lib.LoadPlayFile(i % 4 == 0 ? single : list), 0) << i; break;   // while playing
        case 3:
            lib.NewPlaylistStart(i % 3);
            EXPECT_EQ(lib.StartStopPlay(-1, i % 2 == 0), 0) << i;
            break;
        case 4: EXPECT_EQ(lib.StartStopPlay(-2, false), 0) << i; break;   // the engine ends with it
        default: EXPECT_EQ(lib.StartStopPlay(200, false), 0) << i; break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        QCoreApplication::processEvents();
    }
    // After all that the timer still steps the player: the list plays to its end,
    // which the timer's last tick reports (0.9 s of audio, taken faster than real time).
    int ends = 0;
    QObject::connect(&lib, &CLiveLib::StopPlay, &lib, [&ends] { ++ends; });
    ASSERT_EQ(lib.LoadPlayFile(list), 0);
    ASSERT_EQ(lib.StartStopPlay(-1, true), 0);
    const int before = ticks.load();
    for (int i = 0; i < 1000 && ends == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(ends, 1);
    EXPECT_GT(ticks.load(), before);
    run = false;
    for (std::thread& t : heads) t.join();
    lib.StartStopPlay(-2, false);
    timer.stop();
    timer.wait();
    lib.StopEngine();
}
