// The capture and playback paths allocate nothing once the engine runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "alloc_guard.h"
#include "audio_fixture.h"

namespace {

using NoAllocation = AudioEngine;

// Guards the test below against passing with a dead counter. The make_unique is always expected to
// count; the malloc counts only where the hook sees it, giving 2 or 1.
TEST_F(NoAllocation, TheCounterSeesAnAllocation) {
    zt::AllocCounter counting;
    auto p = std::make_unique<int>(5);
    void* m = std::malloc(16);
    std::free(m);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(zt::AllocHookSeesMalloc());
#endif
    EXPECT_EQ(counting.count(), zt::AllocHookSeesMalloc() ? 2 : 1);
}

TEST_F(NoAllocation, CaptureAndPlaybackAfterStart) {
    Configure(2, 2, 2);
    MicFilter filter{};
    filter.enabled = 1;
    filter.processing = 1;
    filter.type[0] = kMicFilterLoCut;
    filter.frequency[0] = 80;
    LivelibSetMicFilter(&engine, filter, 0, 0, 1);
    LivelibSetSendGain(&engine, -3, -3);
    // -200 makes the monitor follow the headphone gains set on the next line.
    LivelibSetMonitorGain(&engine, -200);
    LivelibSetHeadphoneGain(&engine, -6, -6);
    // Counted in samples over both channels, so 480 delays by 240 stereo frames.
    LivelibSetOption(&engine, OptCaptureDelay, 480);
    LivelibSetOption(&engine, OptAlertToneAfter, 1);
    LivelibSetOption(&engine, OptNoDataTimeout, 2);

    std::vector<std::unique_ptr<DecodeBuffer>> blocks;
    for (int i = 0; i < 4; ++i) {
        blocks.push_back(std::make_unique<DecodeBuffer>());
        blocks.back()->frames = 480;
    }
    std::vector<int32_t> in(960, 1 << 28), out(960);
    int levels[8], peaks[8];
    for (int mode : {0, 1, 2, 3, 4, 6}) {
        LivelibSetOption(&engine, OptRecordMode, mode);
        LivelibSendDtmf(&engine, 9, 50);
        // Created after the option and DTMF calls, so only the audio calls and the meter reads are
        // counted.
        zt::AllocCounter counting;
        // 300 blocks of 480 frames are 3 seconds at 48 kHz, longer than the no-data timeout of 2.
        for (int block = 0; block < 300; ++block) {
            // One block for every two device blocks makes the queue run dry in between; each
            // buffer returns after eight device blocks.
            if (block % 2 == 0) QueueReceived(blocks[(block / 2) % 4].get());
            LivelibAudioInput(&engine, in.data(), 480, true);
            LivelibAudioOutput(&engine, out.data(), 480);
            engine->receiver->state.audioReady = true;
        }
        LivelibGetSendLevels(&engine, peaks, levels, 0);
        LivelibGetReceiveLevels(&engine, peaks, levels);
        EXPECT_EQ(counting.count(), 0) << "record mode " << mode;
    }
}

}   // namespace
