/*
 * Each test drives one engine through its handle functions, then looks both at the return value
 * and straight into the engine's fields and children. The fixture starts the engine, keeps one
 * config that the engine also writes results into, and gathers the log lines so that a test can
 * check a step by its trace. Configure builds the receiver and sender, so options set before it
 * must be kept and handed on, while later ones act on the live children. The last tests use no
 * fixture and cover an empty handle and a second start.
 */
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "mixer/engine.h"
#include "livelib.h"
#include "rtp/receiver.h"
#include "rtp/sender.h"
#include "test_clock.h"

namespace {

// Linux lists one directory per thread of the process here. The result is 0 if it cannot be
// opened. Callers compare two counts, so threads that have nothing to do with the engine cancel
// out.
int ThreadCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') ++count;
        closedir(dir);
    }
    return count;
}

// Guards gTraces, so the sink may run on another thread while a test searches the list.
std::mutex gTraceLock;
std::vector<std::string> gTraces;

// Copies the text, so the caller's buffer need not outlive the call. The level is ignored.
void CaptureTrace(int, const char* text) {
    std::lock_guard<std::mutex> lock(gTraceLock);
    gTraces.emplace_back(text);
}

class Engine : public testing::Test {
protected:
    // The sink goes in before the start, or the start's own trace would be missed.
    void SetUp() override {
        {
            // The lock ends with this block. Held any longer, a trace sent by the calls below on
            // this thread would lock the same non-recursive mutex again.
            std::lock_guard<std::mutex> lock(gTraceLock);
            gTraces.clear();
        }
        LivelibSetLogSink(CaptureTrace, kLogDetail);
        ASSERT_EQ(LivelibStart(&engine), &engine);
        ASSERT_NE(engine, nullptr);
    }
    // The engine ends while the sink is still in place. Tests that ended it themselves arrive here
    // with a null handle.
    void TearDown() override {
        LivelibEnd(&engine);
        LivelibSetLogSink(nullptr, 0);
    }
    // Matches a whole line, not a part of one, among all traces since SetUp. It tells neither how
    // often nor in what order they came.
    bool Traced(const std::string& text) {
        std::lock_guard<std::mutex> lock(gTraceLock);
        for (const auto& t : gTraces)
            if (t == text) return true;
        return false;
    }
    int Configure(int protocol) {
        config.protocol = protocol;
        return LivelibConfigure(&engine, &config);
    }

    LivelibEngine* engine = nullptr;
    // The engine gets this object's address and reports through it (ports, rate, receive state),
    // so it has to live until TearDown has ended the engine.
    LivelibConfig config;
};

TEST_F(Engine, StartAndEndTraceAndClearTheHandle) {
    EXPECT_TRUE(Traced("Start livelib"));
    LivelibEnd(&engine);
    EXPECT_EQ(engine, nullptr);
    EXPECT_TRUE(Traced("End livelib"));
    LivelibEnd(&engine);   // harmless on an empty handle
}

// Nothing is configured yet, so these are the values the start alone leaves.
TEST_F(Engine, InitialOptionValues) {
    for (int key = 0; key < kOptionCount; ++key) {
        const int expected = (key == 17 || key == 11 || key == 12) ? 1 : 0;
        EXPECT_EQ(engine->settings.options[key], expected) << key;
    }
}

TEST_F(Engine, ConfigureTwiceLeavesOneOfEachChild) {
    // Taken with the engine already started, so the difference is what configuring adds.
    const int before = ThreadCount();
    ASSERT_EQ(Configure(32), 0);
    RtpReceiver* firstReceiver = engine->receiver;
    RtpSender* firstSender = engine->sender;
    ASSERT_NE(firstReceiver, nullptr);
    ASSERT_NE(firstSender, nullptr);
    EXPECT_EQ(ThreadCount(), before + 1);

    ASSERT_EQ(Configure(32), 0);
    EXPECT_EQ(ThreadCount(), before + 1) << "exactly one sender thread";
    EXPECT_EQ(engine->sender, firstSender) << "the sender is kept, only its codec released";
    // Not compared with the first receiver: a new object may be given the freed one's address, so
    // equal or not would prove nothing.
    ASSERT_NE(engine->receiver, nullptr);
    // The kept sender holds its own pointer to the receiver, which must follow when the receiver
    // is replaced.
    EXPECT_EQ(engine->sender->receiver, engine->receiver);

    EXPECT_EQ(LivelibReconfigure(&engine), 0);
    EXPECT_EQ(ThreadCount(), before + 1);
    EXPECT_EQ(LivelibRestartSender(&engine), 1) << "no SIP session: the thread-start flag";
    EXPECT_EQ(ThreadCount(), before + 1);

    // The thread must be gone when the call returns, not some time later.
    LivelibEnd(&engine);
    EXPECT_EQ(ThreadCount(), before);
}

TEST_F(Engine, ConfigureSetsRingTargetsAndAccumulation) {
    config.inputRate = 44100;
    config.outputLatencyMs = 80;
    ASSERT_EQ(Configure(32), 0);
    // 80 ms at 44100 would be 3528, yet the target is 2205, which is 50 ms. The receive ring gets
    // 4410, or 100 ms. The 30 ms set below is taken as it is: 1323.
    EXPECT_EQ(engine->audio.monitorRing.Target(), 44100 / 20);
    EXPECT_EQ(engine->audio.receiveRing.Target(), 44100 / 10);
    EXPECT_EQ(engine->audio.monitorRing.WritePosition(), -1);
    EXPECT_EQ(engine->audio.receiveRing.WritePosition(), -1);
    EXPECT_GE(engine->state.accumulationSamples, config.frameSize * config.channels * 2);
    config.outputLatencyMs = 0;
    ASSERT_EQ(Configure(32), 0);
    EXPECT_EQ(engine->audio.monitorRing.Target(), 0);

    // Takes effect at once, without another configure, and still uses the configured input rate.
    LivelibSetOption(&engine, OptOutputLatency, 30);
    EXPECT_EQ(engine->audio.monitorRing.Target(), 30 * 44100 / 1000);
}

TEST_F(Engine, ReceiveAndCountBeforeConfigure) {
    // 0x80 is the first byte of a plain RTP header: version 2, no padding, extension or
    // contributing sources. The fixed header takes 12 bytes, hence the 11 and 12 below.
    const uint8_t packet[64] = {0x80};
    EXPECT_EQ(LivelibReceiveDatagram(&engine, packet, sizeof packet), -1);
    EXPECT_EQ(LivelibCountBytes(&engine, packet, sizeof packet), 0);
    ASSERT_EQ(Configure(32), 0);
    EXPECT_EQ(LivelibCountBytes(&engine, packet, 11), 0);
    EXPECT_EQ(LivelibCountBytes(&engine, packet, 12), 12);
    EXPECT_EQ(LivelibReceiveDatagram(&engine, packet, 11), -1);
}

TEST_F(Engine, SecondStreamRateIsCountedOverOneSecondOfTheEngineClock) {
    zt::TestClock clock;
    // Set before the configure, because that is what opens the counting window.
    engine->settings.clock = TimeSource{&zt::TestClock::Read, &clock};
    ASSERT_EQ(Configure(32), 0);
    std::vector<uint8_t> packet(1000, 0x80);
    // 100 datagrams in the first second: the figure waits for the window to close.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(LivelibCountBytes(&engine, packet.data(), 1000), 1000);
        clock.Advance(10);
    }
    EXPECT_EQ(config.secondStreamKbps, 0) << "exactly one second has passed, not more";
    // The window closes only after more than 1000 ms. The datagram that closes it is still counted
    // in it, which makes 101 and a figure of 808.
    clock.Advance(1);
    LivelibCountBytes(&engine, packet.data(), 1000);
    EXPECT_EQ(config.secondStreamKbps, 101 * 1000 * 8 / 1000);
    // The next window starts with that datagram; a short one reads only its own bytes.
    clock.Advance(1001);
    LivelibCountBytes(&engine, packet.data(), 500);
    EXPECT_EQ(config.secondStreamKbps, 500 * 8 / 1000);
    // A new configure opens a new window.
    ASSERT_EQ(Configure(32), 0);
    LivelibCountBytes(&engine, packet.data(), 1000);
    clock.Advance(5000);
    LivelibCountBytes(&engine, packet.data(), 1000);
    // The bits are divided by 1000 whatever time really passed: 2 * 1000 * 8 / 1000 is 16,
    // although this window lasted five seconds.
    EXPECT_EQ(config.secondStreamKbps, 16);
}

TEST_F(Engine, PollEventPerProtocol) {
    struct Row {
        int protocol;
        LivelibEvent expected;
    };
    // No SRT transport, SIP session or stream client exists for these here; SRT and a
    // stream server's source say 0 (not connected), the others have no events.
    const Row rows[] = {{42, 0}, {43, 0}, {33, -1}, {32, -1}, {0, 0}, {34, -1}, {39, -1}, {44, -1}};
    for (const Row& r : rows) {
        ASSERT_EQ(Configure(r.protocol), 0);
        // Filled beforehand, so the empty strings below show that the call clears all three even
        // when it has no event.
        char party[kEventTextSize] = "x", text[kEventTextSize] = "y", user[kEventTextSize] = "z";
        EXPECT_EQ(LivelibPollEvent(&engine, party, text, user), r.expected) << r.protocol;
        EXPECT_STREQ(party, "");
        EXPECT_STREQ(text, "");
        EXPECT_STREQ(user, "");
    }
    EXPECT_EQ(LivelibPollEvent(&engine, nullptr, nullptr, nullptr), -1);
}

TEST_F(Engine, ConnectPerProtocolWithoutTheProtocolsChild) {
    struct Row {
        int protocol;
        int result;
        int firstPort;
    };
    // 42 and 0 have their transport and client but no server text: their open gives 1.
    const Row rows[] = {{32, 0, -1}, {33, 0, -1},  {37, 0, -1}, {40, 0, -1},
                        {42, 1, 77}, {34, -1, 77}, {0, 1, -1}};
    for (const Row& r : rows) {
        ASSERT_EQ(Configure(r.protocol), 0);
        // Marks set after the configure, so the connect meets them. Where 77 survives the first
        // port was left alone; -1 and 0 show that both were overwritten.
        config.remotePorts[0] = 77;
        config.remotePorts[1] = 78;
        EXPECT_EQ(LivelibConnectOn(&engine), r.result) << r.protocol;
        EXPECT_EQ(config.remotePorts[0], r.firstPort) << r.protocol;
        if (r.firstPort == -1) { EXPECT_EQ(config.remotePorts[1], 0); }
    }
}

TEST_F(Engine, ConnectOffSendsTheRtpStopForPlainRtp) {
    ASSERT_EQ(Configure(32), 0);
    LivelibConnectOff(&engine);
    EXPECT_TRUE(Traced("Connect Off, protocol=32"));
    EXPECT_TRUE(Traced("Sending rtp stop"));
}

TEST_F(Engine, SipFunctionsBeforeTheSessionRuns) {
    ASSERT_EQ(Configure(34), 0);
    EXPECT_NE(engine->sip, nullptr);
    EXPECT_EQ(LivelibTakeCall(&engine), -1) << "no call to take";
    // Any non-null address will do, and it is never followed: it shows that the call sets the
    // pointer to null even when it returns 0.
    presence* entries = reinterpret_cast<presence*>(&config);
    EXPECT_EQ(LivelibGetPresence(&engine, &entries), 0);
    EXPECT_EQ(entries, nullptr);
    LivelibCallDismiss(&engine);
    LivelibHangUp(&engine);
    // The list has no count; the null entry ends it.
    const char* uris[] = {"a@b", nullptr};
    LivelibSetSubscriptions(&engine, uris);
    LivelibSetPresenceState(&engine, 2);
    EXPECT_EQ(LivelibGetPresence(&engine, &entries), 1);
    char text[kEventTextSize];
    EXPECT_EQ(LivelibPollEvent(&engine, text, text, text), kNoEvent);
}

TEST_F(Engine, CaptureDelayOptionClamps) {
    struct Row {
        int value, stored;
    };
    // A value out of range is stored as 0, not as the nearest limit: 131072 gives 0, while 131071
    // is kept.
    const Row rows[] = {{0x20000, 0}, {-5, 0}, {0, 0}, {1, 1}, {0x1FFFF, 131071}, {4800, 4800}};
    for (const Row& r : rows) {
        LivelibSetOption(&engine, OptCaptureDelay, r.value);
        EXPECT_EQ(engine->settings.options[OptCaptureDelay], r.stored) << r.value;
    }
}

// Clear mode is consulted only when the statistics option is set or the sender is rebuilt, so the
// order of the calls below decides what the sender holds.
TEST_F(Engine, StatisticsExtensionYieldsToClearMode) {
    ASSERT_EQ(Configure(32), 0);
    EXPECT_EQ(engine->sender->settings.statsMode, 1);
    LivelibSetOption(&engine, OptClearMode, 1);
    EXPECT_EQ(engine->sender->settings.statsMode, 1) << "setting clear mode alone does not resend it";
    LivelibSetOption(&engine, OptStatsExtension, 1);
    EXPECT_EQ(engine->sender->settings.statsMode, 0);
    LivelibSetOption(&engine, OptClearMode, 0);
    EXPECT_EQ(engine->sender->settings.statsMode, 0) << "not restored until set again or rebuilt";
    LivelibSetOption(&engine, OptStatsExtension, 2);
    EXPECT_EQ(engine->sender->settings.statsMode, 2);

    LivelibSetOption(&engine, OptClearMode, 1);
    ASSERT_EQ(LivelibRestartSender(&engine), 1);
    EXPECT_EQ(engine->sender->settings.statsMode, 0) << "a rebuild pushes 0 while clear mode is on";
}

// No child exists during the first five calls. The engine keeps four of the values and hands them
// over when configure creates the children; the SSRC lock lives only in the receiver.
TEST_F(Engine, KeptOptionsReachChildrenCreatedLater) {
    LivelibSetOption(&engine, OptNoDataTimeout, 7);
    LivelibSetOption(&engine, OptOpusFlags, 0x15);
    LivelibSetOption(&engine, OptRepeatDelay, 40);
    LivelibSetOption(&engine, OptRemoteRecord, 1);
    LivelibSetOption(&engine, OptSsrcLock, 1);   // receiver only: lost without receiver
    ASSERT_EQ(Configure(32), 0);
    EXPECT_EQ(engine->receiver->settings.noDataTimeout, 7);
    EXPECT_EQ(engine->receiver->settings.ssrcLock, 0);
    EXPECT_EQ(engine->sender->settings.opusFlags, 0x15);
    EXPECT_EQ(engine->sender->settings.repeatDelayMs, 40);
    EXPECT_EQ(engine->sender->settings.remoteRecord, 1);

    LivelibSetOption(&engine, OptSsrcLock, 1);
    EXPECT_EQ(engine->receiver->settings.ssrcLock, 1);
    ASSERT_EQ(Configure(32), 0);
    EXPECT_EQ(engine->receiver->settings.ssrcLock, 0) << "a new receiver starts unlocked";
    EXPECT_EQ(engine->receiver->settings.noDataTimeout, 7);
}

TEST_F(Engine, OptionKeysOutsideTheTableAreIgnored) {
    int before[kOptionCount];
    // The whole table is compared, so a write that strays into another key's slot shows too.
    std::memcpy(before, engine->settings.options, sizeof before);
    LivelibSetOption(&engine, -1, 5);
    LivelibSetOption(&engine, 23, 5);
    LivelibSetOption(&engine, 10, 5);
    LivelibSetOption(&engine, OptAnswerMode, 1);   // SIP session only
    EXPECT_EQ(std::memcmp(before, engine->settings.options, sizeof before), 0);
}

TEST_F(Engine, StatisticsWithoutReceiver) {
    NetStatistics stats;
    // Gives every int field the value 0x11111111, so a field the call does not write can be
    // recognised.
    std::memset(&stats, 0x11, sizeof stats);
    PeerReport peer{5, 5};
    LivelibGetStatistics(&engine, &peer, &stats);
    EXPECT_EQ(stats.jitterPercent, -1);
    EXPECT_EQ(stats.sequenceErrors, 0);
    EXPECT_EQ(stats.bufferMs, 0x11111111) << "the rest is left alone";
    EXPECT_EQ(peer.jitter, 5);
}

TEST_F(Engine, PeerReportNotFilledForNoEncoding) {
    config.station = nullptr;
    config.codec = CodecNoEncoding;
    ASSERT_EQ(Configure(35), 0);
    // The 5s are marks: they outlast the first call, so the -1 and 0 further down must come from
    // the second.
    PeerReport peer{5, 5};
    NetStatistics stats{};
    LivelibGetStatistics(&engine, &peer, &stats);
    EXPECT_EQ(peer.jitter, 5);
    config.codec = CodecOpusAudio;
    ASSERT_EQ(Configure(32), 0);
    LivelibGetStatistics(&engine, &peer, &stats);
    EXPECT_EQ(peer.jitter, -1);
    EXPECT_EQ(peer.lostPackets, 0);
}

TEST_F(Engine, PlayerStaysOutOfTheMixUntilSwitchedOn) {
    EXPECT_EQ(LivelibGetPlayInfo(&engine), nullptr);
    EXPECT_EQ(LivelibPlayTimer(&engine, true), 0);
    LivelibSetPlayOn(&engine, true);
    EXPECT_TRUE(engine->state.playerOn);
    LivelibSetPlayOn(&engine, false);
    EXPECT_FALSE(engine->state.playerOn);
}

TEST_F(Engine, ResetReceiverReturnsToStateOne) {
    ASSERT_EQ(Configure(32), 0);
    // 4 and 9 only have to differ from the values after the reset. The state is set and read in
    // the shared config, the counter in the engine.
    ConfigSetReceiveState(&config, 4);
    engine->state.noDataCounter = 9;
    LivelibResetReceiver(&engine);
    EXPECT_EQ(config.state.load(), 1);
    EXPECT_EQ(engine->state.noDataCounter, 0);
}

// The handle is valid but points to no engine; only the last call passes a null handle. The
// buffers are real, so the missing engine alone causes the failure values.
TEST(EngineAbsent, EveryFunctionReturnsItsFailureValue) {
    LivelibEngine* none = nullptr;
    LivelibConfig config;
    uint8_t bytes[32] = {};
    EXPECT_EQ(LivelibConfigure(&none, &config), -1);
    EXPECT_EQ(LivelibReconfigure(&none), -1);
    EXPECT_EQ(LivelibRestartSender(&none), -1);
    EXPECT_EQ(LivelibReceiveDatagram(&none, bytes, 32), -1);
    EXPECT_EQ(LivelibCountBytes(&none, bytes, 32), 0);
    EXPECT_EQ(LivelibConnectOn(&none), -1);
    EXPECT_EQ(LivelibRegister(&none), -1);
    EXPECT_EQ(LivelibTakeCall(&none), -1);
    EXPECT_EQ(LivelibPollEvent(&none, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(LivelibGetPresence(&none, nullptr), 0);
    EXPECT_EQ(LivelibPlayTimer(&none, false), 0);
    EXPECT_EQ(LivelibGetPlayInfo(&none), nullptr);
    int32_t samples[16] = {};
    EXPECT_EQ(LivelibAudioInput(&none, samples, 2, true), nullptr);
    EXPECT_EQ(LivelibAudioOutput(&none, samples, 2), nullptr);
    LivelibConnectOff(&none);
    LivelibResetReceiver(&none);
    LivelibSetOption(&none, 3, 1);
    LivelibEnd(&none);
    EXPECT_EQ(LivelibReceiveDatagram(nullptr, bytes, 32), -1);
}

TEST(EngineAbsent, StartOverAnEngineReplacesIt) {
    LivelibEngine* engine = nullptr;
    LivelibStart(&engine);
    // Kept only for the null check. After the second start it may dangle, and the new engine may
    // even have the same address, so the two are not compared.
    LivelibEngine* first = engine;
    ASSERT_NE(first, nullptr);
    LivelibStart(&engine);   // the old engine is ended, not leaked
    ASSERT_NE(engine, nullptr);
    LivelibEnd(&engine);
    EXPECT_EQ(engine, nullptr);
}

}   // namespace
