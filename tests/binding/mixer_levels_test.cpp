// The cue rule, the lo-cut and cross-talk switches and the gating of the level
// reads, seen at the engine table's recorders; and the send levels of a real
// engine fed a two-level tone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "binding_station.h"
#include "clivelib.h"

namespace {

// The recorders append here in call order, so a comparison checks the sequence as well as the
// values. It outlives each test, which is why SetUp empties it.
std::vector<std::string> gCalls;
// A non-null address that stands for a running engine. No object lies behind it, so it may reach
// the recorders, which ignore their handle, but must not be dereferenced.
LivelibEngine* const kFakeEngine = reinterpret_cast<LivelibEngine*>(0x1000);
// The last filter passed to the engine, kept whole for the fields that the recorded text leaves
// out.
MicFilter gFilter{};

// The cast drops the fraction, so -4.0 and -4.9 both read "-4"; the tests therefore use whole
// decibels.
std::string Db(double v) { return std::to_string(static_cast<int>(v)); }

// Clears the caller's engine pointer and frees nothing, as the fake engine was never allocated.
void RecEnd(LivelibHandle h) { *h = nullptr; }
double RecMonitorGain(LivelibHandle, double db) {
    gCalls.push_back("monitor " + Db(db));
    return db;
}
int RecMicFilter(LivelibHandle, MicFilter f, double l, double r, int crossTalk) {
    gFilter = f;
    gCalls.push_back("filter type0=" + std::to_string(f.type[0]) + " enabled=" + std::to_string(f.enabled) +
                     " gains=" + Db(l) + "," + Db(r) + " xtalk=" + std::to_string(crossTalk));
    return 0;
}
void RecSendGain(LivelibHandle, double l, double r) { gCalls.push_back("send " + Db(l) + " " + Db(r)); }

// The engine's meters as the fake reports them: send steps 10 + channel, receive 30 + channel.
void FakeSendLevels(LivelibHandle, int* peaks, int* levels, int slot) {
    // Levels run from 10 to 17 and peaks from 5 to 12, so on each channel the two differ from each
    // other, from the receive values and from the silent 79. Swapped arrays would show up.
    gCalls.push_back("sendLevels slot " + std::to_string(slot));
    for (int i = 0; i < 8; ++i) {
        levels[i] = 10 + i;
        peaks[i] = 5 + i;
    }
}
void FakeReceiveLevels(LivelibHandle, int* peaks, int* levels) {
    gCalls.push_back("receiveLevels");
    for (int i = 0; i < 8; ++i) {
        levels[i] = 30 + i;
        peaks[i] = 20 + i;
    }
}

using Calls = std::vector<std::string>;

// Each test gets a fresh CLiveLib whose engine calls land in the recorders. It starts without an
// engine; a test that needs one calls WithEngine.
class MixerLevels : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        // Replaced along with the others so that ending the engine cannot hand the fake address to
        // the real function.
        lib.api.end = RecEnd;
        lib.api.setMonitorGain = RecMonitorGain;
        lib.api.setMicFilter = RecMicFilter;
        lib.api.setSendGain = RecSendGain;
        lib.levelApi.getSendLevels = FakeSendLevels;
        lib.levelApi.getReceiveLevels = FakeReceiveLevels;
    }
    void WithEngine() { lib.engineSlot = kFakeEngine; }
    CLiveLib lib;
};

// The gain sent is -100 while the cue is off, whatever else is set. With the cue on it is the
// stored level when fixed, such as 6, and -200 when it follows the headphones.
TEST_F(MixerLevels, CueRuleSentAtOnceToARunningEngine) {
    struct Case {
        const char* name;
        bool cueOn, fixedCue;
        int levelDb;
        const char* expected;
    } cases[] = {
        {"cue on, follows the headphones", true, false, 6, "monitor -200"},
        {"cue on at a fixed level", true, true, 6, "monitor 6"},
        {"cue off, fixed level ignored", false, true, 6, "monitor -100"},
        {"cue off", false, false, -12, "monitor -100"},
        {"fixed negative level", true, true, -12, "monitor -12"},
    };
    WithEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lib.SetFixedCue(c.fixedCue);
        lib.SetCueLevel(c.levelDb);
        // The two setters above send a gain of their own, so the record is emptied to leave just
        // the call made by SetCueOn.
        gCalls.clear();
        lib.SetCueOn(c.cueOn);
        EXPECT_EQ(gCalls, (Calls{c.expected}));
        EXPECT_EQ(lib.CueOn(), c.cueOn);
        EXPECT_EQ(lib.FixedCue(), c.fixedCue);
        EXPECT_EQ(lib.CueLevel(), c.levelDb);
    }
    // Each setter applies the whole rule: a level set while the cue is off stays silent.
    lib.SetCueOn(false);
    gCalls.clear();
    lib.SetCueLevel(3);
    lib.SetFixedCue(true);
    // Both setters send a gain, yet with the cue off each sends -100. The stored 3 is first heard
    // when the cue is switched on below.
    EXPECT_EQ(gCalls, (Calls{"monitor -100", "monitor -100"}));
    EXPECT_EQ(lib.CueLevel(), 3);
    gCalls.clear();
    lib.SetCueOn(true);
    EXPECT_EQ(gCalls, (Calls{"monitor 3"}));
}

TEST_F(MixerLevels, WithoutAnEngineSettersOnlyStore) {
    lib.SetCueOn(true);
    lib.SetFixedCue(true);
    lib.SetCueLevel(-7);
    lib.SetLoCut(true);
    lib.SetXTalkCompensation(true);
    EXPECT_TRUE(gCalls.empty());
    // Reads the fields themselves, to show that the values were kept although nothing was sent.
    EXPECT_TRUE(lib.cueOn);
    EXPECT_TRUE(lib.fixedCue);
    EXPECT_EQ(lib.cueLevelDb, -7);
    EXPECT_EQ(lib.micFilter.type[0], kMicFilterLoCut);
    EXPECT_EQ(lib.micFilter.enabled, 1);
    EXPECT_EQ(lib.crossTalk, 1);
    // The next engine start applies the stored cue.
    WithEngine();
    // Called directly in place of an engine start. The stored values say on and fixed, so the
    // level of -7 is what goes out.
    lib.ApplyCueGain();
    EXPECT_EQ(gCalls, (Calls{"monitor -7"}));
}

// Each switch sends the filter first and the send gain second. The gain is the microphone level,
// here -4, or -100 when muted, so changing a filter must not open a muted microphone.
TEST_F(MixerLevels, LoCutAndCrossTalkPassTheFilterThenTheSendGain) {
    struct Case {
        const char* name;
        bool loCut, crossTalk, muted;
        Calls expected;
    } cases[] = {
        {"lo-cut on, muted",
         true,
         false,
         true,
         {"filter type0=10 enabled=1 gains=0,0 xtalk=0", "send -100 -100"}},
        {"lo-cut on, open",
         true,
         false,
         false,
         {"filter type0=10 enabled=1 gains=0,0 xtalk=0", "send -4 -4"}},
        {"lo-cut off", false, false, false, {"filter type0=0 enabled=0 gains=0,0 xtalk=0", "send -4 -4"}},
        {"lo-cut off, cross-talk on",
         false,
         true,
         false,
         {"filter type0=0 enabled=0 gains=0,0 xtalk=1", "send -4 -4"}},
    };
    WithEngine();
    lib.micLevelDb = -4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mute and cross-talk are written straight into the fields, which sends nothing. SetLoCut
        // must then pick up both stored values in the calls it makes.
        lib.micMuted = c.muted;
        lib.crossTalk = c.crossTalk ? 1 : 0;
        gCalls.clear();
        lib.SetLoCut(c.loCut);
        EXPECT_EQ(gCalls, c.expected);
        // The other bands stay as they were.
        EXPECT_EQ(gFilter.frequency[0], 80);
        EXPECT_EQ(gFilter.gain[2], 205);
        EXPECT_EQ(gFilter.processing, 1);
    }
    lib.SetLoCut(true);
    lib.micMuted = true;
    gCalls.clear();
    // The lo-cut set above has to survive the cross-talk switch: type0 stays 10 in both calls
    // while xtalk goes from 1 to 0.
    lib.SetXTalkCompensation(true);
    EXPECT_EQ(gCalls, (Calls{"filter type0=10 enabled=1 gains=0,0 xtalk=1", "send -100 -100"}));
    gCalls.clear();
    lib.SetXTalkCompensation(false);
    EXPECT_EQ(gCalls, (Calls{"filter type0=10 enabled=1 gains=0,0 xtalk=0", "send -100 -100"}));
}

TEST_F(MixerLevels, WithoutAnEngineLevelsAreSilentAndCountsUnknown) {
    LevelRecord send, receive;
    // Starts from a level other than silence, so a GetLevels that returned early without writing
    // the records would fail.
    std::fill(std::begin(send.level), std::end(send.level), 3);
    receive = send;
    // Being live is not enough: without an engine the result is 0 and both records are still
    // filled, with 79 for silence and -1 for the channel count.
    lib.live.store(true);
    EXPECT_EQ(lib.GetLevels(&send, &receive), 0);
    for (const LevelRecord* r : {&send, &receive}) {
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(r->level[i], 79);
            EXPECT_EQ(r->peak[i], 79);
        }
        EXPECT_EQ(r->channels, -1);
    }
    EXPECT_TRUE(gCalls.empty());
}

// Two conditions decide each direction: whether the protocol carries it, and whether the call has
// got far enough. Sending also needs live or playing, as the idle RTP case shows, while RTP
// receive is read even then. The SIP cases read receive in state 10 but not in 3, 5 or 9.
// Protocols 42 and 36 give send alone, 43 and 35 receive alone, even when live.
TEST_F(MixerLevels, LevelGatingByProtocolAndCallState) {
    struct Case {
        const char* name;
        int protocol, callState;
        bool live, playing;
        bool sendFromEngine, receiveFromEngine;
    } cases[] = {
        {"RTP, live", 32, 10, true, false, true, true},
        {"RTP, idle: nothing sent", 32, 0, false, false, false, true},
        {"RTP, playing only", 32, 10, false, true, true, true},
        {"SIP registered, mic on", 34, 3, true, false, true, false},
        {"SIP calling", 34, 5, true, false, true, false},
        {"SIP connected, not yet streaming", 39, 9, true, false, true, false},
        {"SIP streaming", 44, 10, true, false, true, true},
        {"SRT sender", 42, 10, true, false, true, false},
        {"SRT receiver, playing", 43, 10, false, true, false, true},
        {"SRT receiver, live", 43, 10, true, true, false, true},
        {"multicast receiver", 35, 10, true, false, false, true},
        {"multicast source", 36, 10, true, false, true, false},
        {"stream server", 2, 10, true, false, true, true},
    };
    WithEngine();
    // Two different counts, so that a mix-up of the send and receive channels would show.
    lib.settings.channels = 2;
    lib.settings.outputChannels = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lib.settings.protocol = c.protocol;
        lib.callState.store(c.callState);
        lib.live.store(c.live);
        lib.playing.store(c.playing);
        gCalls.clear();
        LevelRecord send, receive;
        ASSERT_EQ(lib.GetLevels(&send, &receive), 1);
        // The receive meters are read before the send meters, and a gated direction must not reach
        // the engine at all.
        Calls expected;
        if (c.receiveFromEngine) expected.push_back("receiveLevels");
        if (c.sendFromEngine) expected.push_back("sendLevels slot 0");
        EXPECT_EQ(gCalls, expected);
        for (int i = 0; i < 8; ++i) {
            // For example, channel 3 reads level 13 and peak 8 when the engine supplies the send
            // side, and 79 for both when it is gated.
            EXPECT_EQ(send.level[i], c.sendFromEngine ? 10 + i : 79);
            EXPECT_EQ(send.peak[i], c.sendFromEngine ? 5 + i : 79);
            EXPECT_EQ(receive.level[i], c.receiveFromEngine ? 30 + i : 79);
            EXPECT_EQ(receive.peak[i], c.receiveFromEngine ? 20 + i : 79);
        }
        EXPECT_EQ(send.channels, 2);
        EXPECT_EQ(receive.channels, 6);
    }
}

// A real engine on an L16 station: the send meters follow the captured tone per
// channel (0.5 dB per step above -30 dBFS) while live, and fall silent when not.
TEST(MixerLevelsEngine, SendLevelsFollowTheCapturedTone) {
    CLiveLib lib;
    zbt::SetupL16Station(lib);
    lib.settings.protocol = 32;
    lib.settings.inputChannels = 2;
    lib.settings.outputChannels = 2;
    ASSERT_EQ(lib.StartEngine(0), 0);
    // The test feeds the buffers itself, so the running and live states are set by hand and
    // cleared again at the end.
    lib.audioRunning.store(true);
    lib.live.store(true);
    // Must match the block below, whose samples are 4-byte integers scaled to the full 32-bit
    // range.
    lib.inputBits.store(32);

    // Left -6 dBFS, right -20 dBFS, 1 kHz, 480-frame blocks for 0.5 s.
    const double amp[2] = {std::pow(10.0, -6.0 / 20.0), std::pow(10.0, -20.0 / 20.0)};
    // Interleaved stereo: frame i has its left sample at 2 * i and its right one at 2 * i + 1.
    std::vector<int> block(480 * 2);
    // Counts frames across all blocks, so the phase of the sine runs on from one block to the
    // next.
    int64_t n = 0;
    for (int b = 0; b < 50; ++b) {
        for (int i = 0; i < 480; ++i, ++n)
            for (int ch = 0; ch < 2; ++ch)
                block[2 * i + ch] = static_cast<int>(
                    std::lround(amp[ch] * std::sin(2 * M_PI * 1000.0 * n / 48000) * 2147483647.0));
        // The size is in bytes, 960 samples of 4 bytes or 3840, and the whole block must be
        // reported as taken.
        ASSERT_EQ(lib.AudioInputBuffer(block.data(), static_cast<int>(block.size() * 4)),
                  static_cast<int>(block.size() * 4));
    }
    LevelRecord send, receive;
    ASSERT_EQ(lib.GetLevels(&send, &receive), 1);
    // Steps count downwards from full scale, so -6 dB at 0.5 dB per step is 12 and -20 dB is 40.
    // The tolerance of 2 steps is 1 dB.
    EXPECT_NEAR(send.level[0], 12, 2);
    EXPECT_NEAR(send.level[1], 40, 2);
    // The peak value also carries the clip flag, which is masked off before comparing. A smaller
    // step is louder, so the peak may not exceed the level in number.
    EXPECT_LE(send.peak[0] & ~kPeakClipBit, send.level[0]);
    EXPECT_EQ(send.peak[0] & kPeakClipBit, 0);   // -6 dBFS does not clip
    EXPECT_EQ(send.channels, 2);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(receive.level[i], 79) << i;   // nothing received

    lib.live.store(false);
    // The engine is still there, so the call returns 1; the send side is silent because live is
    // off.
    ASSERT_EQ(lib.GetLevels(&send, &receive), 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(send.level[i], 79) << i;
    lib.audioRunning.store(false);
    lib.StopEngine();
}

}   // namespace
