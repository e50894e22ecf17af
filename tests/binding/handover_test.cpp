// The audio hand-over: sample conversions, mono muting, the latency clamp and the
// play position as tables; the device slots against a real engine, with blocks
// larger than the hand-over buffers; and engine restarts while a device thread
// keeps calling the slots.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>
#include <vector>

#include "audio_handover.h"
#include "binding_station.h"
#include "clivelib.h"

// Qt 5 ends a QThread through its own futex-based mutex, which ThreadSanitizer does
// not see, so freeing a joined TimerThread reads as a race.
extern "C" const char* __tsan_default_suppressions() { return "race:TimerThread::~TimerThread\n"; }

namespace {

struct CaptureCase {
    int bits;
    std::vector<uint8_t> bytes;
    std::vector<int32_t> expected;
};

TEST(HandoverConvert, CaptureTable) {
    const CaptureCase cases[] = {
        {24, {0x11, 0x22, 0x33}, {0x33221100}},
        {24, {0x00, 0x00, 0x80}, {INT32_MIN}},
        {24, {0xFF, 0xFF, 0x7F}, {0x7FFFFF00}},
        {16, {0x00, 0x80}, {INT32_MIN}},   // -32768
        {16, {0xFF, 0x7F, 0x01, 0x00}, {0x7FFF0000, 0x00010000}},
        {16, {0xFF, 0xFF}, {-65536}},   // -1
        {32, {0x78, 0x56, 0x34, 0x12}, {0x12345678}},
    };
    for (const CaptureCase& c : cases) {
        std::vector<int32_t> out(c.expected.size(), 0x5A5A5A5A);
        CaptureToEngine(c.bytes.data(), static_cast<int>(c.expected.size()), c.bits, true, out.data());
        EXPECT_EQ(out, c.expected) << "bits " << c.bits;
        // 24-bit 11 22 33 gives the bytes 00 11 22 33, lowest first.
        if (c.bits == 24 && c.bytes[0] == 0x11) {
            uint8_t le[4];
            std::memcpy(le, out.data(), 4);
            EXPECT_EQ(std::vector<uint8_t>(le, le + 4), (std::vector<uint8_t>{0x00, 0x11, 0x22, 0x33}));
        }
    }
}

TEST(HandoverConvert, MicrophoneOffGivesZerosOfTheBlockLength) {
    const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    int32_t out[4] = {7, 7, 7, 7};
    CaptureToEngine(bytes, 3, 16, false, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 7);   // not past the block
}

TEST(HandoverConvert, PlaybackTable) {
    struct Case {
        int bits;
        std::vector<int32_t> in;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {24, {0x33221100}, {0x11, 0x22, 0x33}},
        {24, {INT32_MIN}, {0x00, 0x00, 0x80}},
        {16, {INT32_MIN, 0x7FFFFFFF}, {0x00, 0x80, 0xFF, 0x7F}},
        {32, {0x12345678}, {0x78, 0x56, 0x34, 0x12}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out(c.expected.size() + 1, 0xEE);
        EngineToPlayback(c.in.data(), static_cast<int>(c.in.size()), c.bits, out.data());
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end() - 1), c.expected) << "bits " << c.bits;
        EXPECT_EQ(out.back(), 0xEE);
    }
}

TEST(HandoverConvert, MonoOutputMuting) {
    struct Case {
        int channels, mono;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {2, 0, {1, 2, 3, 4}}, {2, 1, {1, 0, 3, 0}},   // left only: every right sample is 0
        {2, 2, {0, 2, 0, 4}}, {2, 3, {1, 2, 3, 4}}, {1, 1, {1, 2, 3, 4}},   // a mono device is not muted
        {4, 1, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> x{1, 2, 3, 4};
        MuteForMonoOutput(x.data(), 4 / c.channels, c.channels, c.mono);
        EXPECT_EQ(x, c.expected) << c.channels << " channels, mono " << c.mono;
    }
}

TEST(HandoverConvert, LatencyClamp) {
    struct Case {
        int size, latencyMs, rate, channels, expected;
    };
    const Case cases[] = {
        {100000, 80, 48000, 2, 30720},   // one period of 80 ms, stereo 32-bit
        {20000, 80, 48000, 2, 20000},
        {100000, 0, 48000, 2, 100000},   // no latency set: no clamp
        {100000, 20, 44100, 8, 28224},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampToLatency(c.size, c.latencyMs, c.rate, c.channels), c.expected);
}

TEST(HandoverConvert, PlayPositionLeadAndEnd) {
    // 48 kHz item at 48 kHz output, blocks of 480 frames (10 ms), lead 120 ms.
    PlayPosition p;
    p.remaining = 48000;
    std::vector<int> reported;
    for (int block = 0; block < 20; ++block) {
        const PlayStep s = AdvancePlayPosition(&p, 480, 48000, 48000, 120);
        reported.push_back(s.playingMs);
    }
    for (int block = 0; block < 12; ++block) EXPECT_EQ(reported[block], -1) << block;   // inside the lead
    EXPECT_EQ(reported[12], 10);
    EXPECT_EQ(reported[19], 80);
    // A 44.1 kHz item heard at 48 kHz counts item samples, not device frames.
    PlayPosition q;
    q.remaining = 100;
    AdvancePlayPosition(&q, 480, 44100, 48000, 20);
    EXPECT_EQ(q.position, 100);   // 441 would pass the item's end
    EXPECT_EQ(q.remaining, 0);
    EXPECT_EQ(q.timeLeft[1], 1);
}

void SetupEngine(CLiveLib& lib) {
    // No sockets here: the receive worker is not part of the hand-over.
    lib.setWorkerPendingThread(false);
    zbt::SetupL16Station(lib);
    lib.settings.inputChannels = 2;
    lib.settings.outputChannels = 2;
}

TEST(HandoverSlots, RefusedWithoutDriverAndWholeWhileStopping) {
    CLiveLib lib;
    SetupEngine(lib);
    std::vector<int> block(960, 0);
    // No engine: the whole block counts as taken.
    EXPECT_EQ(lib.AudioInputBuffer(block.data(), 3840), 3840);
    ASSERT_EQ(lib.StartEngine(0), 0);
    EXPECT_EQ(lib.AudioInputBuffer(block.data(), 3840), 0);   // no driver runs
    EXPECT_EQ(lib.AudioOutputBuffer(block.data(), 3840), 0);
    lib.audioRunning.store(true);
    EXPECT_EQ(lib.AudioInputBuffer(block.data(), 3840), 3840);
    lib.stopping.store(true);
    std::fill(block.begin(), block.end(), 12345);
    EXPECT_EQ(lib.AudioOutputBuffer(block.data(), 3840), 3840);
    EXPECT_EQ(block[0], 12345);   // left as the driver gave it
    lib.stopping.store(false);
    lib.audioRunning.store(false);
    lib.StopEngine();
}

TEST(HandoverSlots, ThirtyTwoBitOutputGetsOneLatencyPeriod) {
    CLiveLib lib;
    SetupEngine(lib);
    ASSERT_EQ(lib.StartEngine(0), 0);
    lib.audioRunning.store(true);
    lib.outputBits.store(32);
    ASSERT_EQ(lib.settings.outputLatencyMs, 80);
    std::vector<int> block(50000, 0x5A5A5A5A);
    EXPECT_EQ(lib.AudioOutputBuffer(block.data(), 200000), 30720);
    EXPECT_EQ(block[30720 / 4], 0x5A5A5A5A);   // nothing written past the returned size
    lib.audioRunning.store(false);
    lib.StopEngine();
}

// Counts what the hand-over gives a recorder.
class CountingSink : public RecordSink {
public:
    void WriteSamples(const int32_t*, int frames, int) override { frames_.fetch_add(frames); }
    std::atomic<int> frames_{0};
};

// A device block larger than the hand-over buffers, or than one engine call takes,
// is handed over in parts and counted: every frame reaches the engine and the
// recorders. AddressSanitizer reports any write past the buffers' end.
TEST(HandoverSlots, OversizedBlocksGoOverInParts) {
    struct Case {
        int bits;
        int channels;
        int frames;
        bool split;
    };
    const Case cases[] = {{16, 2, 70000, true},
                          {24, 2, 70000, true},
                          {32, 2, 70000, true},
                          {16, 4, 40000, true},
                          {16, 2, 4800, false},
                          {32, 2, kLivelibMaxBlockFrames, false},
                          {32, 2, kLivelibMaxBlockFrames + 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bit, " << c.channels << " ch, " << c.frames);
        CLiveLib lib;
        SetupEngine(lib);
        ASSERT_EQ(lib.StartEngine(0), 0);
        lib.settings.inputChannels = c.channels;
        lib.audioRunning.store(true);
        lib.live.store(true);
        lib.inputBits.store(c.bits);
        lib.outputBits.store(c.bits);
        lib.settings.outputLatencyMs = 0;   // no clamp: the whole block is asked for
        CountingSink sent, returned;
        lib.sendRecorder = &sent;
        lib.returnRecorder = &returned;
        lib.recording.store(true);
        const int inBytes = c.frames * c.channels * (c.bits / 8);
        const int outBytes = c.frames * 2 * (c.bits / 8);
        std::vector<uint8_t> block(static_cast<size_t>(std::max(inBytes, outBytes)) + 64, 0x11);
        EXPECT_EQ(lib.AudioInputBuffer(reinterpret_cast<int*>(block.data()), inBytes), inBytes);
        EXPECT_EQ(lib.AudioOutputBuffer(reinterpret_cast<int*>(block.data()), outBytes), outBytes);
        EXPECT_EQ(block[static_cast<size_t>(outBytes)], 0x11);   // the device's block, not past it
        EXPECT_EQ(block[static_cast<size_t>(outBytes) - 1], 0);   // the engine's silence up to its end
        EXPECT_EQ(sent.frames_.load(), c.frames);
        EXPECT_EQ(returned.frames_.load(), c.frames);
        EXPECT_EQ(lib.splitCaptureBlocks.load(), c.split ? 1u : 0u);
        EXPECT_EQ(lib.splitPlaybackBlocks.load(), c.split ? 1u : 0u);
        lib.recording.store(false);
        lib.sendRecorder = lib.returnRecorder = nullptr;
        lib.audioRunning.store(false);
        lib.StopEngine();
    }
}

// A device thread calling both slots with 10 ms blocks until stopped, pausing
// between rounds (zero: it yields and is back at once).
struct DeviceThread {
    DeviceThread(CLiveLib& lib, std::chrono::microseconds pause)
        : thread([this, &lib, pause] {
              std::vector<int> block(480);
              while (run.load()) {
                  lib.AudioInputBuffer(block.data(), 480 * 2 * 2);
                  lib.AudioOutputBuffer(block.data(), 480 * 2 * 2);
                  calls.fetch_add(1);
                  if (pause.count() > 0) std::this_thread::sleep_for(pause);
                  else std::this_thread::yield();
              }
          }) {}
    ~DeviceThread() { Stop(); }
    void Stop() {
        run.store(false);
        if (thread.joinable()) thread.join();
    }
    // Until the thread went round n more times, 0.5 s at most.
    void WaitRounds(int n) {
        const int before = calls.load();
        for (int spin = 0; spin < 2000 && calls.load() < before + n; ++spin)
            std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    std::atomic<bool> run{true};
    std::atomic<int> calls{0};
    std::thread thread;   // last: it starts once the counters exist
};

// StartEngine/StopEngine loops while a device thread calls both slots, with the
// recorders swapped under QuiesceAudio: clean under ASan and ThreadSanitizer.
TEST(HandoverSlots, EngineRestartsAndSinkSwapsWhileADeviceThreadRuns) {
    CLiveLib lib;
    SetupEngine(lib);
    lib.audioRunning.store(true);
    lib.live.store(true);
    lib.inputBits.store(16);
    lib.outputBits.store(16);
    DeviceThread device(lib, std::chrono::microseconds(200));
    for (int round = 0; round < 20; ++round) {
        auto* sink = new CountingSink;
        lib.sendRecorder = sink;
        lib.recording.store(true);
        lib.StartEngine(0);
        device.WaitRounds(3);
        lib.StartEngine(0);
        lib.recording.store(false);
        lib.QuiesceAudio();
        lib.sendRecorder = nullptr;
        delete sink;
        lib.StopEngine();
    }
    device.Stop();
    EXPECT_GT(device.calls.load(), 20);
    EXPECT_EQ(lib.handoverInside.load(), 0);
    lib.audioRunning.store(false);
}

// A station chosen while the audio runs: the receive worker polls, a device thread
// calls both slots, and the GUI thread alternates two stations of other rates and
// channel counts, which reconfigures the running engine each time. Clean under
// ASan and ThreadSanitizer; the hand-over follows each station's rate.
TEST(HandoverSlots, StationChangesWhileTheWorkerAndADeviceThreadRun) {
    CLiveLib lib;   // the receive worker runs from construction
    zbt::SetupL16Station(lib);
    lib.settings.inputChannels = 2;
    lib.settings.outputChannels = 2;
    StationProfile stations[2];
    for (StationProfile& s : stations) {
        StationProfileInitDefaults(&s);
        s.protocol = 32;
        s.codec = CodecL16;
    }
    stations[0].channels = 2;
    stations[0].sampleRate = 48000;
    stations[1].channels = 1;
    stations[1].sampleRate = 44100;
    ASSERT_EQ(lib.StartEngine(0), 0);
    lib.audioRunning.store(true);
    lib.live.store(true);
    lib.inputBits.store(16);
    lib.outputBits.store(16);
    DeviceThread device(lib,
                        std::chrono::microseconds(0));   // back at once: its reads overlap the station change
    for (int round = 0; round < 20; ++round) {
        StationProfile& s = stations[round % 2];
        lib.NewProfile(&s);
        EXPECT_EQ(lib.settings.inputRate, s.sampleRate);
        EXPECT_EQ(lib.settings.channels, s.channels);
        EXPECT_NE(lib.engine.load(), nullptr);
        device.WaitRounds(3);
    }
    device.Stop();
    EXPECT_GT(device.calls.load(), 20);
    EXPECT_EQ(lib.handoverInside.load(), 0);
    lib.audioRunning.store(false);
    lib.StopEngine();
}

}   // namespace
