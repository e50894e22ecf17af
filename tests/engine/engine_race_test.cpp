// The capture thread and the GUI thread meet in the engine without a lock. These
// tests run the pairs that once shared freed memory; they are meant for the
// sanitizer builds: the ASan test build, and the ThreadSanitizer build:
//   bash scripts/build.sh tsan engine_race_test
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "catalogue/catalogue.h"
#include "mixer/engine.h"
#include "livelib.h"

namespace {

std::atomic<int> gPackets{0};

void CountPacket(const uint8_t*, int) { gPackets.fetch_add(1, std::memory_order_relaxed); }

class CaptureRace : public testing::Test {
protected:
    void SetUp() override {
        gPackets = 0;
        ASSERT_EQ(LivelibStart(&engine), &engine);
        config.sendCallback = CountPacket;
        config.protocol = ProtoRtp;
        config.inputRate = 48000;
        config.outputRate = 48000;
        config.inputChannels = 2;
        config.outputChannels = 2;
        config.sampleRate = 48000;
    }
    void TearDown() override { LivelibEnd(&engine); }

    // A capture thread feeding blocks while `rebuild` runs `rounds` times on this thread.
    void Race(int rounds, void (*rebuild)(LivelibHandle, LivelibConfig*, int)) {
        std::atomic<bool> stop{false};
        std::atomic<int> blocks{0};
        std::thread capture([&] {
            std::vector<int32_t> block(2 * 256);
            for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<int32_t>((i * 40503u) << 8);
            while (!stop.load()) {
                RecordBlock* record = LivelibAudioInput(&engine, block.data(), 256, true);
                ASSERT_NE(record, nullptr);
                blocks.fetch_add(1);
            }
        });
        for (int i = 0; i < rounds; ++i) {
            rebuild(&engine, &config, i);
            // Let a few blocks through between rebuilds so they meet the new coders.
            const int seen = blocks.load();
            while (blocks.load() < seen + 3) std::this_thread::yield();
        }
        stop = true;
        capture.join();
    }

    LivelibEngine* engine = nullptr;
    LivelibConfig config;
};

TEST_F(CaptureRace, RestartSenderWhileTheCaptureThreadCodesXdpcInline) {
    struct Row {
        int codec;
        int channels;
    };
    // XDPC is coded on the capture thread; L16 goes through the queue and the thread.
    const Row rows[] = {{CodecXdpc, 2}, {CodecXdpc24, 2}, {CodecXdpcVoice, 1}, {CodecL16, 2}};
    for (const Row& r : rows) {
        config.codec = r.codec;
        config.channels = r.channels;
        ASSERT_EQ(LivelibConfigure(&engine, &config), 0);
        gPackets = 0;
        Race(150, [](LivelibHandle h, LivelibConfig* c, int i) {
            c->framesPerPacket = 1 + i % 4;   // the XDPC frame size follows it
            LivelibRestartSender(h);
        });
        // L16 leaves on the sender thread, which may not have run yet on an idle machine.
        for (int wait = 0; wait < 200 && gPackets.load() == 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_GT(gPackets.load(), 0) << "codec " << r.codec << ": packets left between restarts";
    }
}

TEST_F(CaptureRace, ReconfigureWhileTheCaptureThreadCodesXdpcInline) {
    config.codec = CodecXdpc;
    config.channels = 2;
    ASSERT_EQ(LivelibConfigure(&engine, &config), 0);
    Race(100, [](LivelibHandle h, LivelibConfig*, int) { LivelibReconfigure(h); });
    EXPECT_GT(gPackets.load(), 0);
}

}   // namespace
