/*
 * Checks the helpers around the engine's configuration and then the step that fills a
 * LivelibConfig from a StationProfile. The helper tests pass in plain values and compare results:
 * level steps, string copies, profile defaults, the receive state and the event word. The
 * StationCopy fixture starts an engine and prepares a station beside the binding's own account;
 * its tests change some fields and call LivelibConfigure, which writes its results back into the
 * same config. A second call in one test therefore starts from what the first one left there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "livelib.h"
#include "util/safe_str.h"

namespace {

// Turns dB below full scale into a linear level, cutting off the fraction: 0 dB gives 32767 and
// -10 dB gives 10361.
int LevelForDbfs(double db) { return static_cast<int>(32767.0 * std::pow(10.0, db / 20.0)); }

// Step 0 is the loudest and 79 the quietest. Zero and negative levels take 79 and levels above
// 32767 take 0. Level 1 is about -90 dB, which the lower slope would put at 84, so it is held at
// 79.
TEST(LevelSteps, Scale) {
    struct Row {
        int level;
        int step;
    };
    const Row rows[] = {{0, 79},
                        {-5, 79},
                        {32767, 0},
                        {255, 65},
                        {1000, 60},
                        {1, 79},
                        {65535, 0},
                        {LevelForDbfs(-0.5), 1},
                        {LevelForDbfs(-10), 20}};
    for (const Row& r : rows) EXPECT_EQ(LevelToStep(r.level), r.step) << r.level;
}

// Both slopes meet at step 60 for -30 dB: -2 * -30 = 60 and 48 + 0.4 * 30 = 60. So -20 dB is near
// step 40 and -50 dB near step 68. The tolerance of one step covers rounding and the cut-off
// fraction of the level.
TEST(LevelSteps, HalfDecibelToMinus30ThenTwoAndAHalf) {
    // Step boundaries in dB: above -30 dBFS each step is 0.5 dB, below it 2.5 dB.
    for (double db = -1.0; db >= -29.0; db -= 1.0)
        EXPECT_NEAR(LevelToStep(LevelForDbfs(db)), -2.0 * db, 1.0) << db;
    for (double db = -35.0; db >= -70.0; db -= 5.0)
        EXPECT_NEAR(LevelToStep(LevelForDbfs(db)), 48.0 - 0.4 * db, 1.0) << db;
    int previous = 0;
    // 32767 is a multiple of 7, so the walk ends exactly at level 0 and includes both ends of the
    // scale.
    for (int level = 32767; level >= 0; level -= 7) {
        const int step = LevelToStep(level);
        EXPECT_GE(step, previous) << level;   // monotonic
        EXPECT_LE(step, 79);
        previous = step;
    }
}

// The capacity counts the terminator, so "abc" needs 4. Text that does not fit is refused whole
// and leaves an empty string, so a caller never goes on with a cut-off name or address.
TEST(SafeStrCopy, CopiesOnlyWhatFitsWhole) {
    struct Row {
        std::string source;
        size_t capacity;
        bool copied;
    };
    const Row rows[] = {{"", 1, true},
                        {"a", 1, false},
                        {"abc", 4, true},
                        {"abcd", 4, false},
                        {std::string(255, 'x'), 256, true},
                        {std::string(256, 'x'), 256, false}};
    for (const Row& r : rows) {
        char target[300];
        // The filler has no zero byte, so a missing terminator would show up as extra characters
        // in the comparison.
        std::memset(target, '#', sizeof target);
        EXPECT_EQ(SafeStrCopy(target, r.source.c_str(), r.capacity), r.copied) << r.source.size();
        EXPECT_EQ(std::string(target), r.copied ? r.source : std::string());
    }
    char target[8] = "keep";
    // A null source also empties the target: the old "keep" must not survive a failed copy.
    EXPECT_FALSE(SafeStrCopy(target, nullptr, sizeof target));
    EXPECT_STREQ(target, "");
    // With a capacity of 0 not even a terminator fits, so only the result is checked.
    EXPECT_FALSE(SafeStrCopy(target, "x", 0));
}

// With source and target the same, the target must not be emptied before the source has been read.
TEST(SafeStrCopy, OverlappingSelfCopyIsHarmless) {
    char text[16] = "station";
    EXPECT_TRUE(SafeStrCopy(text, text, sizeof text));
    EXPECT_STREQ(text, "station");
}

TEST(StationProfile, ImportDefaults) {
    StationProfile s;
    // Fills the record with a pattern first, so that a field the defaults leave out shows up as a
    // wrong number or as text instead of passing by chance.
    std::memset(&s, 0x7F, sizeof s);
    StationProfileInitDefaults(&s);
    EXPECT_EQ(s.jitter, 100);
    EXPECT_EQ(s.sampleRate, 48000);
    EXPECT_EQ(s.reqCodec, -1);
    // The same value read as an unsigned byte is 255, so -1 survives being held in eight bits.
    EXPECT_EQ(static_cast<uint8_t>(s.reqCodec), 255);
    EXPECT_EQ(s.answerMode, 255);
    EXPECT_EQ(s.codec, 0);
    EXPECT_EQ(s.protocol, 0);
    EXPECT_STREQ(s.name, "");
    EXPECT_STREQ(s.hostcode, "");
}

TEST(ReceiveState, LowBitsOnlyAndAtomic) {
    LivelibConfig config;
    // 0x38 sets the three bits above the receive state. After storing 4 the word must be 0x3C,
    // with those bits kept.
    config.state = 0x38 | 1;
    ConfigSetReceiveState(&config, 4);
    EXPECT_EQ(config.state.load(), 0x38 | 4);
    EXPECT_EQ(ConfigReceiveState(&config), 4);
    // 9 is binary 1001; its low three bits are 1, and the fourth must not spill into the
    // neighbouring bits.
    ConfigSetReceiveState(&config, 9);   // only three bits are stored
    EXPECT_EQ(ConfigReceiveState(&config), 1);
}

TEST(LivelibEventWord, Halves) {
    // All ones in both halves is reserved for "no event". A status of 0xFFFF with another type, as
    // in the last check, is still an ordinary event.
    EXPECT_EQ(MakeLivelibEvent(0xFFFF, 0xFFFF), kNoEvent);
    const LivelibEvent e = MakeLivelibEvent(200, 7);
    EXPECT_EQ(LivelibEventStatus(e), 200);
    EXPECT_EQ(LivelibEventType(e), 7);
    EXPECT_EQ(LivelibEventStatus(MakeLivelibEvent(0xFFFF, 3)), 0xFFFF);
}

// Station copy at configure.
class StationCopy : public testing::Test {
protected:
    // The config holds pointers to the station and to the default server text, both members of the
    // fixture, so they stay valid until TearDown has ended the engine.
    void SetUp() override {
        LivelibStart(&engine);
        ASSERT_NE(engine, nullptr);
        StationProfileInitDefaults(&station);
        std::strcpy(station.name, "Studio A");
        std::strcpy(station.server, "codec.example:5060");
        std::strcpy(station.user, "reporter");
        std::strcpy(station.password, "secret");
        std::strcpy(defaultServer, "sip.default");
        // The account given by the binding; whether it survives configuring depends on the user
        // name in the station.
        config.sipUser = "binding-user";
        config.sipPassword = "binding-pass";
        config.displayName = "Binding Name";
        config.defaultSipServer = defaultServer;
        config.station = &station;
    }
    void TearDown() override { LivelibEnd(&engine); }

    LivelibEngine* engine = nullptr;
    StationProfile station;
    LivelibConfig config;
    // A writable buffer and not a literal, because configuring can empty it in place.
    char defaultServer[64];
};

TEST_F(StationCopy, CopiesStationFieldsAndOwnUser) {
    station.protocol = 32;
    station.codec = 22;
    station.bitrate = 128000;
    station.channels = 2;
    station.sampleRate = 48000;
    station.qos = 46;
    station.frames = 3;
    station.reqChannels = 2;
    station.reqBitrate = 96000;
    station.reqSampleRate = 44100;
    station.ptime = 10;
    station.opusCbr = 1;
    // Two 16-bit halves in one number, 200 above and 60 below (13107260); it must arrive unsplit.
    station.jitter = (200 << 16) | 60;
    station.compatMode = 2;
    station.compatCodec = 3;
    station.compatBitrate = 48000;
    std::strcpy(station.mount, "/live");
    std::strcpy(station.description, "desc");
    std::strcpy(station.stunServer, "stun.example");
    std::strcpy(station.sdpAttributes, "a=ebuacip:jb 0\n");
    ASSERT_EQ(LivelibConfigure(&engine, &config), 0);

    EXPECT_EQ(config.codec, 22);
    EXPECT_EQ(config.bitrate, 128000);
    EXPECT_EQ(config.channels, 2);
    EXPECT_EQ(config.tos, 46);
    EXPECT_EQ(config.framesPerPacket, 3);
    EXPECT_EQ(config.receiveChannels, 2);
    EXPECT_EQ(config.receiveBitrate, 96000);
    EXPECT_EQ(config.receiveRate, 44100);
    // The station's reqCodec was left at its default, so the -1 is carried over as it is.
    EXPECT_EQ(config.receiveCodec, -1);
    EXPECT_EQ(config.ptime, 10);
    EXPECT_EQ(config.opusCbr, 1);
    EXPECT_EQ(config.jitter, (200 << 16) | 60);
    EXPECT_EQ(config.compatMode, 2);
    EXPECT_EQ(config.compatCodec, 3);
    EXPECT_EQ(config.compatBitrate, 48000);
    EXPECT_STREQ(config.server, "codec.example:5060");
    EXPECT_STREQ(config.mount, "/live");
    EXPECT_STREQ(config.streamDescription, "desc");
    EXPECT_STREQ(config.streamName, "Studio A");   // empty title: the profile name
    EXPECT_STREQ(config.stunServer, "stun.example");
    EXPECT_STREQ(config.sdpAttributes, "a=ebuacip:jb 0\n");
    // A user of the station's own replaces the binding's account as a whole: name and password are
    // taken over, the display name becomes null and the default server text is emptied, so the two
    // accounts do not mix.
    EXPECT_STREQ(config.sipUser, "reporter");
    EXPECT_STREQ(config.sipPassword, "secret");
    EXPECT_EQ(config.displayName, nullptr);
    EXPECT_STREQ(defaultServer, "");
    EXPECT_EQ(config.state.load(), 1);
    // Without AAC settings this is an empty string and not null.
    ASSERT_NE(config.aacConfig, nullptr);
    EXPECT_STREQ(config.aacConfig, "");

    // The record reads the station live: a later change is seen without a copy.
    std::strcpy(station.streamTitle, "Morning show");
    // Now that the title is not empty, it takes precedence over the profile name used above.
    ASSERT_EQ(LivelibConfigure(&engine, &config), 0);
    EXPECT_STREQ(config.streamName, "Morning show");
}

// The user name is compared without regard to case. When it matches, the station's password is
// ignored too, and the binding's display name and default server stay as they were.
TEST_F(StationCopy, DefaultUserInAnyCaseKeepsTheBindingsAccount) {
    std::strcpy(station.user, "DEFAULT User");
    ASSERT_EQ(LivelibConfigure(&engine, &config), 0);
    EXPECT_STREQ(config.sipUser, "binding-user");
    EXPECT_STREQ(config.sipPassword, "binding-pass");
    EXPECT_STREQ(config.displayName, "Binding Name");
    EXPECT_STREQ(defaultServer, "sip.default");
}

TEST_F(StationCopy, InvalidNumbersGetDefaults) {
    struct Row {
        int8_t channels;
        int32_t rate;
        int32_t bitrate;
        int wantChannels, wantRate, wantBitrate;
    };
    // Zero and negative numbers become 1 channel, 48000 Hz and 64000 bit/s, each on its own;
    // usable values pass unchanged. The station is set anew for each row, so the results of one
    // row do not reach the next.
    const Row rows[] = {{-3, 0, 0, 1, 48000, 64000},
                        {0, -44100, -1, 1, 48000, 64000},
                        {2, 44100, 256000, 2, 44100, 256000},
                        {16, 48000, 64000, 8, 48000, 64000}};   // lists allow 16, buffers hold 8
    for (const Row& r : rows) {
        station.channels = r.channels;
        station.sampleRate = r.rate;
        station.bitrate = r.bitrate;
        ASSERT_EQ(LivelibConfigure(&engine, &config), 0);
        // Widened to int for the message, because an int8_t would be printed as a character.
        EXPECT_EQ(config.channels, r.wantChannels) << int(r.channels);
        EXPECT_EQ(config.sampleRate, r.wantRate);
        EXPECT_EQ(config.bitrate, r.wantBitrate);
    }
}

// The expected receive channels have the same limit of 8 as the sending ones.
TEST_F(StationCopy, ExpectedChannelsAboveEightAreClamped) {
    station.reqChannels = 16;
    ASSERT_EQ(LivelibConfigure(&engine, &config), 0);
    EXPECT_EQ(config.receiveChannels, 8);
}

TEST_F(StationCopy, WithoutStationTheBindingsValuesStay) {
    // A codec that runs at the asked rate: the fixed-rate ones write back their own.
    config.station = nullptr;
    config.codec = 22;
    // Channels are corrected even without a station, so 0 becomes 1, while the valid 16000 Hz is
    // kept and not replaced by the default of 48000.
    config.channels = 0;
    config.sampleRate = 16000;
    config.server = "echo.example:5042";
    ASSERT_EQ(LivelibConfigure(&engine, &config), 0);
    EXPECT_EQ(config.codec, 22);
    EXPECT_EQ(config.channels, 1);
    EXPECT_EQ(config.sampleRate, 16000);
    EXPECT_STREQ(config.server, "echo.example:5042");
    EXPECT_STREQ(config.sipUser, "binding-user");
    EXPECT_EQ(config.receiveCodec, -1);
}

}   // namespace
