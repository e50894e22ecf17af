// What CLiveLib pushes across the flat engine interface at start, refresh and stop,
// seen by recorders in its engine table; and its option and identity setters. The
// hand-over guard runs against the real engine.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "binding_station.h"
#include "clivelib.h"

namespace {

// The recorders append one text per call here, in call order, so a test can compare a whole
// sequence at once. It is global because the engine table holds plain function pointers, which
// cannot carry a fixture. SetUp and Record clear it; otherwise calls from an earlier test would
// still be in it.
std::vector<std::string> gCalls;
// The recorders hand this address out but never read through it, so it may be compared and passed
// on, not dereferenced. An engine function without a recorder would follow it into memory that is
// no engine.
LivelibEngine* const kFakeEngine = reinterpret_cast<LivelibEngine*>(0x1000);
// The address last given to configure. It is the binding's own settings block, so it is meaningful
// only as long as that CLiveLib lives.
LivelibConfig* gConfigured = nullptr;

// The cast cuts toward zero, so -6.0 and -6.9 both read "-6". Tests that compare these texts
// therefore use whole decibel values.
std::string Db(double v) { return std::to_string(static_cast<int>(v)); }

// Fills the caller's slot and returns the non-null handle, which lets StartEngine carry on to
// configure and the options.
LivelibHandle RecStart(LivelibHandle h) {
    gCalls.push_back("start");
    *h = kFakeEngine;
    return h;
}
// Empties the slot as well as recording the call, so the binding finds no engine behind the handle
// afterwards.
void RecEnd(LivelibHandle h) {
    gCalls.push_back("end");
    *h = nullptr;
}
// Keeps the pointer and copies nothing, so the test can check by address which settings block was
// passed. The answer 0 lets the start go on.
int RecConfigure(LivelibHandle, LivelibConfig* c) {
    gConfigured = c;
    gCalls.push_back("configure");
    return 0;
}
int RecReconfigure(LivelibHandle) {
    gCalls.push_back("reconfigure");
    return 0;
}
int RecRestartSender(LivelibHandle) {
    gCalls.push_back("restartSender");
    return 0;
}
void RecResetReceiver(LivelibHandle) { gCalls.push_back("resetReceiver"); }
// Key and value go into one text, such as "opt 3=2" for key 3 and value 2. OptionsIn picks options
// out by the leading "opt ", so the prefix must stay in step with it.
void RecSetOption(LivelibHandle, int key, int value) {
    gCalls.push_back("opt " + std::to_string(key) + "=" + std::to_string(value));
}
// Only the first filter type and the cross-talk argument are recorded. A change in the other
// filter fields or in the two doubles does not show in the expected texts.
int RecMicFilter(LivelibHandle, MicFilter f, double, double, int crossTalk) {
    gCalls.push_back("filter type0=" + std::to_string(f.type[0]) + " xtalk=" + std::to_string(crossTalk));
    return 0;
}
void RecSendGain(LivelibHandle, double l, double r) { gCalls.push_back("send " + Db(l) + " " + Db(r)); }
int RecHeadphoneGain(LivelibHandle, double l, double r) {
    gCalls.push_back("headphone " + Db(l) + " " + Db(r));
    return 0;
}
// Returns the level it was given, so the caller sees its request granted unchanged.
double RecMonitorGain(LivelibHandle, double db) {
    gCalls.push_back("monitor " + Db(db));
    return db;
}
// The word "solo" is added only when the flag is set, so a lost solo flag shows up as a shorter
// text.
int RecPlayerGain(LivelibHandle, double l, double r, bool solo) {
    gCalls.push_back("player " + Db(l) + " " + Db(r) + (solo ? " solo" : ""));
    return 0;
}
void RecPresenceState(LivelibHandle, int s) { gCalls.push_back("presence " + std::to_string(s)); }
// Walks the array until a null pointer, so the caller must end the list with one. The texts are
// copied during the call, and the caller may release the array as soon as it returns.
void RecSubscriptions(LivelibHandle, const char* const* uris) {
    std::string s = "subscribe";
    for (; *uris; ++uris) s += std::string(" ") + *uris;
    gCalls.push_back(s);
}

// Replaces the fourteen entries these tests reach and leaves any other entry as EngineApi
// initialises it. If StartEngine or StopEngine begins to call a further entry, it needs a recorder
// here too, because the handle in use is the fake address.
EngineApi RecordingApi() {
    EngineApi a;
    a.start = RecStart;
    a.end = RecEnd;
    a.configure = RecConfigure;
    a.reconfigure = RecReconfigure;
    a.restartSender = RecRestartSender;
    a.resetReceiver = RecResetReceiver;
    a.setOption = RecSetOption;
    a.setMicFilter = RecMicFilter;
    a.setSendGain = RecSendGain;
    a.setHeadphoneGain = RecHeadphoneGain;
    a.setMonitorGain = RecMonitorGain;
    a.setPlayerGain = RecPlayerGain;
    a.setPresenceState = RecPresenceState;
    a.setSubscriptions = RecSubscriptions;
    return a;
}

using Calls = std::vector<std::string>;

// The options among the calls, in order.
Calls OptionsIn(const Calls& calls) {
    Calls out;
    // With start position 0, rfind can match only at the very beginning, which makes this a prefix
    // test: "opt 3=2" is kept, "monitor -100" is not.
    for (const std::string& c : calls)
        if (c.rfind("opt ", 0) == 0) out.push_back(c);
    return out;
}

// A binding of its own on the recorders, for the station's protocol; the calls so far cleared.
void Record(CLiveLib& lib, int protocol) {
    // The table must be swapped before the first StartEngine, or the start would run on the table
    // the constructor left. Clearing gCalls also drops what another binding in the same test
    // recorded.
    lib.api = RecordingApi();
    gCalls.clear();
    // The protocol lives in two places, the station's profile and the working settings. Both are
    // set alike so that code reading either one takes the same branch.
    lib.profile.protocol = protocol;
    lib.settings.protocol = protocol;
}

// Gives each test a new CLiveLib on the recorders. GoogleTest builds a fresh fixture object per
// test, so settings do not carry over; the globals would, which is why SetUp clears them.
class EngineBinding : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        gConfigured = nullptr;
        lib.api = RecordingApi();
    }
    // Unlike Record, this leaves gCalls alone, so a test that switches protocol halfway clears the
    // list itself.
    void SetProtocol(int protocol) {
        lib.profile.protocol = protocol;
        lib.settings.protocol = protocol;
    }
    // Options pushed at the last full start, in order.
    Calls Options() const { return OptionsIn(gCalls); }
    CLiveLib lib;
};

// One start: the station and audio settings put in, then the latency, the options and the
// LiveActive signal expected out.
struct StartCase {
    const char* name;
    int protocol;
    QString audioInterface;
    QString asioDriver;
    int asioFrames;
    int outputRate;
    // The two ASIO values equal two buffers cut to whole milliseconds: 2 * 128 / 48000 s is 5.33
    // ms and gives 5, 2 * 256 / 44100 s is 11.6 ms and gives 11. The exclusive Wasapi row expects
    // 20, the other rows 80.
    int expectedLatencyMs;
    // Compared as a whole list, so order and repeats count: an option sent twice must be listed
    // twice.
    Calls expectedOptions;
    // False means that no LiveActive signal is sent at all, not that one arrives carrying false.
    bool liveActive;
};

// The rows share one option order and differ in three places: protocols 42 and 43 send option 17 a
// second time with 0, exclusive Wasapi adds option 9 at the end, and protocol 37 starts without
// LiveActive. The lower-case row shows that the interface name is matched with regard to case.
TEST_F(EngineBinding, FullStartPushesOptionsInOrderWithTheLatencyOfTheDriver) {
    const StartCase cases[] = {
        {"qt audio, rtp",
         32,
         "Standard Windows",
         "Off",
         256,
         48000,
         80,
         {"opt 1=0", "opt 2=1", "opt 19=0", "opt 0=0", "opt 5=0", "opt 7=0", "opt 17=2", "opt 3=2", "opt 8=0",
          "opt 20=0"},
         true},
        {"asio 128 frames",
         32,
         "ASIO",
         "Dante Virtual",
         128,
         48000,
         5,
         {"opt 1=0", "opt 2=1", "opt 19=0", "opt 0=0", "opt 5=0", "opt 7=0", "opt 17=2", "opt 3=2", "opt 8=0",
          "opt 20=0"},
         true},
        {"asio before buffers exist, 44.1 kHz",
         32,
         "ASIO",
         "Dante Virtual",
         256,
         44100,
         11,
         {"opt 1=0", "opt 2=1", "opt 19=0", "opt 0=0", "opt 5=0", "opt 7=0", "opt 17=2", "opt 3=2", "opt 8=0",
          "opt 20=0"},
         true},
        {"wasapi exclusive",
         32,
         "Wasapi Exclusive Mode",
         "Off",
         256,
         48000,
         20,
         {"opt 1=0", "opt 2=1", "opt 19=0", "opt 0=0", "opt 5=0", "opt 7=0", "opt 17=2", "opt 3=2", "opt 8=0",
          "opt 20=0", "opt 9=0"},
         true},
        {"wasapi in lower case is not wasapi",
         32,
         "wasapi shared",
         "Off",
         256,
         48000,
         80,
         {"opt 1=0", "opt 2=1", "opt 19=0", "opt 0=0", "opt 5=0", "opt 7=0", "opt 17=2", "opt 3=2", "opt 8=0",
          "opt 20=0"},
         true},
        {"srt send sends 17 twice",
         42,
         "Standard Windows",
         "Off",
         256,
         48000,
         80,
         {"opt 1=0", "opt 2=1", "opt 19=0", "opt 0=0", "opt 5=0", "opt 7=0", "opt 17=2", "opt 17=0",
          "opt 3=2", "opt 8=0", "opt 20=0"},
         true},
        {"srt receive",
         43,
         "Standard Windows",
         "Off",
         256,
         48000,
         80,
         {"opt 1=0", "opt 2=1", "opt 19=0", "opt 0=0", "opt 5=0", "opt 7=0", "opt 17=2", "opt 17=0",
          "opt 3=2", "opt 8=0", "opt 20=0"},
         true},
        {"own protocol stays silent",
         37,
         "Standard Windows",
         "Off",
         256,
         48000,
         80,
         {"opt 1=0", "opt 2=1", "opt 19=0", "opt 0=0", "opt 5=0", "opt 7=0", "opt 17=2", "opt 3=2", "opt 8=0",
          "opt 20=0"},
         false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new binding for each row, because StartEngine(0) on a running engine is only a refresh
        // and would record neither "start" nor "configure".
        CLiveLib fresh;
        Record(fresh, c.protocol);
        // The audio settings have to be in place before the start, since the start works out
        // outputLatencyMs from them.
        fresh.audioInterface = c.audioInterface;
        fresh.asioDriver = c.asioDriver;
        fresh.asioBufferFrames = c.asioFrames;
        fresh.settings.outputRate = c.outputRate;
        // The spies must be connected before StartEngine, as a signal sent earlier is not seen by
        // them.
        QSignalSpy active(&fresh, &CLiveLib::LiveActive);
        QSignalSpy badges(&fresh, &CLiveLib::UpdateStatusLabel);
        fresh.StartEngine(0);
        EXPECT_EQ(fresh.settings.outputLatencyMs, c.expectedLatencyMs);
        EXPECT_EQ(OptionsIn(gCalls), c.expectedOptions);
        // Stops the test here when fewer than two calls were made; the next two lines would
        // otherwise index past the end.
        ASSERT_GE(gCalls.size(), 2u);
        EXPECT_EQ(gCalls[0], "start");
        EXPECT_EQ(gCalls[1], "configure");
        // The address is compared, not the content: the engine works on the binding's own block,
        // so later writes to settings reach it without another configure.
        EXPECT_EQ(gConfigured, &fresh.settings);
        EXPECT_EQ(fresh.engine.load(), kFakeEngine);
        // ASSERT, because at(0) below needs an entry in the spy.
        ASSERT_EQ(active.count(), c.liveActive ? 1 : 0);
        if (c.liveActive) { EXPECT_TRUE(active.at(0).at(0).toBool()); }
        ASSERT_EQ(badges.count(), 1);
        // A full start sends one badge list, and it is empty, so badges of an earlier connection
        // do not stay on display.
        EXPECT_TRUE(badges.at(0).at(0).toStringList().isEmpty());
        EXPECT_FALSE(fresh.stopping.load());
    }
}

// Distinct numbers show which setting lands in which option: transport 2 arrives as option 0, DSCP
// 46 as option 5, the session timer 90 as option 7, rtpTimeOut 7 as option 3 and the alarm 30 as
// option 20.
TEST_F(EngineBinding, FullStartCarriesTheSipOptionsAndIdentitiesOfTheSipFamily) {
    SetProtocol(34);
    lib.SetSipOptions("5004;6000;7000", "sip.example.net", 1, 46, 90, 2, {"id one", "id two"}, 3);
    lib.SetDefaultUser("alice", "secret", "Alice");
    lib.rtpTimeOut = 7;
    lib.rtpTimeOutAlarm = 30;
    lib.recordMode = 5;   // recorded in two files; the engine records nothing itself
    lib.profile.clearMode = 1;
    lib.profile.redial = 1;
    lib.localIPv6Text = "2001:db8::5";
    lib.localIPv4Text = "192.0.2.5";
    // This variable belongs neither to lib nor to the fixture, so the text stays set for tests
    // that run later in the same process.
    userAgent = "ZENU Subscribe(_0.1_)Linux";
    lib.StartEngine(0);
    EXPECT_EQ(Options(), (Calls{"opt 1=1", "opt 2=1", "opt 19=1", "opt 0=2", "opt 5=46", "opt 7=90",
                                "opt 17=2", "opt 3=7", "opt 8=0", "opt 20=30"}));
    EXPECT_STREQ(lib.settings.sipUser, "alice");
    EXPECT_STREQ(lib.settings.sipPassword, "secret");
    EXPECT_STREQ(lib.settings.displayName, "Alice");
    EXPECT_STREQ(lib.settings.defaultSipServer, "sip.example.net");
    // The engine may empty the working copy in place; the stored text stays.
    lib.settings.defaultSipServer[0] = '\0';
    EXPECT_EQ(lib.defaultSipServer, QByteArray("sip.example.net"));
    EXPECT_EQ(lib.settings.localPorts[0], 5004);
    EXPECT_EQ(lib.settings.localPorts[1], 6000);
    EXPECT_EQ(lib.settings.localPorts[2], 7000);
    // Three ports were given, so the next slot has to be 0; a port left there from earlier would
    // look like a fourth one.
    EXPECT_EQ(lib.settings.localPorts[3], 0);
    // ASSERT guards the two reads that follow, which need both identity pointers to be filled.
    ASSERT_EQ(lib.settings.extraIdentityCount, 2);
    EXPECT_STREQ(lib.settings.extraIdentities[0], "id one");
    EXPECT_STREQ(lib.settings.extraIdentities[1], "id two");
    EXPECT_STREQ(lib.settings.localIPv6, "2001:db8::5");
    EXPECT_STREQ(lib.settings.localIPv4, "192.0.2.5");
    EXPECT_STREQ(lib.settings.sipUserAgent, "ZENU Subscribe(_0.1_)Linux");
    EXPECT_EQ(lib.settings.meterReleaseMs, 300);
    EXPECT_TRUE(lib.redial);
}

// Protocol 37 takes the account set by SetZenuUser, while 34 and 32 take the default user. Between
// those two, only 34 also gets the display name; for 32 the start leaves displayName as it found
// it.
TEST_F(EngineBinding, IdentityAtFullStartFollowsTheStationsProtocol) {
    struct Case {
        int protocol;
        const char* user;
        const char* displayName;   // null: not set by the start
    } cases[] = {{37, "acct", "Account"}, {34, "dflt", "Default"}, {32, "dflt", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        CLiveLib fresh;
        Record(fresh, c.protocol);
        fresh.SetDefaultUser("dflt", "pw1", "Default");
        fresh.SetZenuUser("acct", "pw2", "Account");
        // SetDefaultUser can write displayName by itself, as a later test shows. Emptying it after
        // the setters makes sure that whatever is found below was put there by the start.
        fresh.settings.displayName = nullptr;
        fresh.StartEngine(0);
        EXPECT_STREQ(fresh.settings.sipUser, c.user);
        if (c.displayName) {
            EXPECT_STREQ(fresh.settings.displayName, c.displayName);
        } else {
            EXPECT_EQ(fresh.settings.displayName, nullptr);
        }
        // IPv6 off: no local IPv6 address reaches the engine.
        EXPECT_EQ(fresh.settings.localIPv6, nullptr);
    }
}

// The monitor level depends on two flags: cue off gives -100, cue on without fixedCue gives -200,
// and a fixed cue gives cueLevelDb, here -12. A muted microphone or switched-off headphones send
// -100 on their own path and leave the player level alone.
TEST_F(EngineBinding, GainAndCueRulesReachTheEngineAfterTheFilter) {
    struct Case {
        const char* name;
        bool micMuted, cueOn, fixedCue;
        int headphoneOff;
        Calls expected;
    } cases[] = {
        {"cue off",
         false,
         false,
         false,
         0,
         {"filter type0=0 xtalk=0", "monitor -100", "send -6 -6", "headphone -3 -3", "player -9 -9 solo"}},
        {"cue follows headphones",
         false,
         true,
         false,
         0,
         {"filter type0=0 xtalk=0", "monitor -200", "send -6 -6", "headphone -3 -3", "player -9 -9 solo"}},
        {"fixed cue",
         false,
         true,
         true,
         0,
         {"filter type0=0 xtalk=0", "monitor -12", "send -6 -6", "headphone -3 -3", "player -9 -9 solo"}},
        {"muted, headphones off",
         true,
         false,
         false,
         1,
         {"filter type0=0 xtalk=0", "monitor -100", "send -100 -100", "headphone -100 -100",
          "player -9 -9 solo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A full start in the first row and a refresh in the later ones, as the engine keeps
        // running. The levels and flags are set after this call because a start can clear
        // micMuted, which the refresh test checks.
        lib.StartEngine(0);
        lib.micLevelDb = -6;
        lib.headphoneLevelDb = -3;
        lib.playLevelDb = -9;
        lib.cueLevelDb = -12;
        lib.micMuted = c.micMuted;
        lib.cueOn = c.cueOn;
        lib.fixedCue = c.fixedCue;
        lib.headphoneOff = c.headphoneOff;
        // Drops the calls of the start above, so that only the sender restart is compared.
        gCalls.clear();
        lib.StartEngine(2);   // sender restart keeps the mute
        Calls expected = {"restartSender"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(gCalls, expected);
    }
}

// One binding goes through four steps here, each building on the state the last one left: a
// refresh for protocol 2, a refresh for protocol 32, and a receiver reset for 32 and for 34.
TEST_F(EngineBinding, RefreshAndReceiverResetOfARunningEngine) {
    SetProtocol(2);   // a stream server: a refresh only re-sends the send gain
    lib.StartEngine(0);
    lib.micLevelDb = -4;
    lib.micMuted = true;
    gCalls.clear();
    lib.StartEngine(0);
    // The gain is -4 and not -100 although the microphone was muted just before: the refresh lifts
    // the mute first and then sends the level.
    EXPECT_EQ(gCalls, (Calls{"send -4 -4"}));
    EXPECT_FALSE(lib.micMuted);

    SetProtocol(32);
    gCalls.clear();
    lib.StartEngine(0);
    // The send gain appears twice, once at the beginning of the refresh and again in the gain
    // sequence that follows reconfigure and the filter.
    EXPECT_EQ(gCalls, (Calls{"send -4 -4", "reconfigure", "filter type0=0 xtalk=0", "monitor -100",
                             "send -4 -4", "headphone 0 0", "player 0 0 solo"}));

    // The receiver reset brings back "follow caller" and the no-data time-out.
    lib.profile.codec = CodecFollowCaller;
    // Stands for a codec taken over from a caller, while the profile still says "follow caller";
    // the reset must put the profile's choice back.
    lib.settings.codec = CodecL16;
    lib.formatChangeSeen = true;
    gCalls.clear();
    lib.StartEngine(1);
    // The time-out is pushed before the reset. Protocol 32 uses 2 here, whereas protocol 34 below
    // passes on rtpTimeOut.
    EXPECT_EQ(gCalls, (Calls{"opt 3=2", "resetReceiver"}));
    EXPECT_EQ(lib.settings.codec, CodecFollowCaller);
    EXPECT_FALSE(lib.formatChangeSeen);

    SetProtocol(34);
    lib.rtpTimeOut = 15;
    // The profile still asks for "follow caller" from the step above, so if the codec survives the
    // reset, that is due to the protocol alone.
    lib.settings.codec = CodecL16;
    gCalls.clear();
    lib.StartEngine(1);
    EXPECT_EQ(gCalls, (Calls{"opt 3=15", "resetReceiver"}));
    EXPECT_EQ(lib.settings.codec, CodecL16);   // the SIP family keeps its negotiated codec
}

// With CodecXdpc the worker's interval follows the packet size: two frames per packet give 2, one
// frame gives 10. The interval drops to 0 once the engine has ended.
TEST_F(EngineBinding, StopEngineEndsTheEngineAndTheWorkerFollowsTheSendCodec) {
    lib.settings.codec = CodecXdpc;
    lib.settings.framesPerPacket = 2;
    lib.StartEngine(0);
    ASSERT_NE(lib.worker, nullptr);
    EXPECT_EQ(lib.worker->interval.load(), 2);
    QSignalSpy active(&lib, &CLiveLib::LiveActive);
    gCalls.clear();
    // Any value other than 1 would do; it makes the reset of the receive state by StopEngine
    // visible.
    lib.settings.state.store(10);
    lib.StopEngine();
    EXPECT_EQ(gCalls, (Calls{"end"}));
    EXPECT_EQ(lib.engine.load(), nullptr);
    EXPECT_EQ(lib.engineSlot, nullptr);
    EXPECT_EQ(lib.settings.state.load(), 1);
    // No engine and no socket left: the worker rests (the next start below takes the
    // normal pace).
    EXPECT_EQ(lib.worker->interval.load(), 0);
    ASSERT_EQ(active.count(), 1);
    EXPECT_FALSE(active.at(0).at(0).toBool());

    lib.settings.framesPerPacket = 1;   // one frame per packet: the normal pace
    lib.StartEngine(0);
    EXPECT_EQ(lib.worker->interval.load(), 10);
}

TEST_F(EngineBinding, PresenceSubscriptionsAtStartComeFromThePhonebook) {
    SetProtocol(34);
    lib.presenceOn = true;
    lib.presenceState = 2;
    // settings.server keeps just the pointer, so the text needs a named variable that outlives the
    // start.
    const QByteArray server = "sip.example.net";
    lib.settings.server = server.constData();
    QString askedServer;
    // A lambda connected without a context object runs directly inside the emit. The names are
    // therefore in the list before the binding reads it, and the pointer to the list is still
    // good.
    QObject::connect(&lib, &CLiveLib::getSubscriptionNames, [&](QStringList* names, QString s) {
        askedServer = s;
        *names << "sip:bob@example.net" << QString::fromUtf8("sip:jos\xc3\xa9@example.net");
    });
    lib.StartEngine(0);
    EXPECT_EQ(askedServer, QString("sip.example.net"));
    // Presence and subscriptions come last in the start, so the final two entries are enough. A
    // full start records many more than two calls, which keeps end() - 2 in range.
    Calls tail(gCalls.end() - 2, gCalls.end());
    EXPECT_EQ(tail, (Calls{"presence 2", "subscribe sip:bob@example.net sip:jos\xc3\xa9@example.net"}));

    // Without names nothing is subscribed.
    CLiveLib other;
    // Record clears the global list, so the check below sees the calls of this second binding
    // only. Nothing is connected to its getSubscriptionNames, and the list of names stays empty.
    Record(other, 34);
    other.presenceOn = true;
    other.StartEngine(0);
    for (const std::string& c : gCalls) EXPECT_EQ(c.rfind("subscribe", 0), std::string::npos) << c;
}

// Parts are split at semicolons and trimmed. Empty parts, words and 0 are dropped without a
// message, while numbers outside 1 to 65535 are dropped with one; the good ports are kept in both
// cases. If none is left, 5004 is used.
TEST_F(EngineBinding, SetSipOptionsPortTable) {
    struct Case {
        const char* text;
        QList<int> ports;
        bool error;
    } cases[] = {
        {"", {5004}, false},
        {"abc;0", {5004}, false},
        {"5004;;6000", {5004, 6000}, false},
        {"6000", {6000}, false},
        {" 7000 ;7002", {7000, 7002}, false},
        // Never truncated to 16 bits: 70000 would become 4464.
        {"5004;70000;6000", {5004, 6000}, true},
        {"65536", {5004}, true},
        {"65535", {65535}, false},
        {"-2", {5004}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same binding serves every row, which also shows that a call replaces the earlier
        // port list and does not add to it.
        const QString error = lib.SetSipOptions(c.text, "srv", 1, 26, 1800, 1, {"x"}, -1);
        EXPECT_EQ(lib.rtpPorts, c.ports);
        EXPECT_EQ(!error.isEmpty(), c.error) << error.toStdString();
        if (c.error) { EXPECT_TRUE(error.contains("outside 1-65535")) << error.toStdString(); }
    }
    EXPECT_EQ(lib.defaultSipServer, QByteArray("srv"));
    EXPECT_EQ(lib.enableIPv6, 1);
    EXPECT_EQ(lib.sipDscp, 26);
    EXPECT_EQ(lib.sessionTimer, 1800);
    EXPECT_EQ(lib.sipTransport, 1);
    EXPECT_EQ(lib.registerAttempts, -1);
    EXPECT_EQ(lib.extraIdentities, QList<QByteArray>{"x"});
}

// ---- SelectNic over a list the test hands in ----

QList<LocalInterface> gInterfaces;
// Reads gInterfaces at the moment of the call, so a test can change an interface between two
// choices.
QList<LocalInterface> TestInterfaces() { return gInterfaces; }

// The eligibility matters for the IPv6 choice: the table below expects an address marked
// DnsEligible to be passed over, while the default used here is accepted.
QNetworkAddressEntry Entry(const char* ip, QNetworkAddressEntry::DnsEligibilityStatus dns =
                                               QNetworkAddressEntry::DnsEligibilityUnknown) {
    QNetworkAddressEntry e;
    e.setIp(QHostAddress(QString::fromLatin1(ip)));
    e.setDnsEligibility(dns);
    return e;
}

// Both names get the same text, and the interface counts as up and running, so the rows differ
// only in index and addresses.
LocalInterface Nic(int index, const char* name, QList<QNetworkAddressEntry> entries) {
    LocalInterface n;
    n.index = index;
    n.name = n.humanReadableName = QString::fromLatin1(name);
    n.flags = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    n.entries = entries;
    return n;
}

// For eth0, fe80::1 and the DnsEligible 2001:db8::a are passed over, 2001:db8::b is taken and
// 2001:db8::c comes too late; of the two IPv4 addresses the second replaces the first. An
// interface without entries, or an unknown index, leaves no interface chosen. A family without a
// usable address binds to its "any" address.
TEST_F(EngineBinding, SelectNicTable) {
    gInterfaces = {
        Nic(2, "eth0",
            {Entry("fe80::1"), Entry("2001:db8::a", QNetworkAddressEntry::DnsEligible), Entry("192.0.2.1"),
             Entry("2001:db8::b"), Entry("2001:db8::c"), Entry("192.0.2.2")}),
        Nic(3, "wlan0", {Entry("198.51.100.7")}), Nic(4, "empty", {}),
        Nic(5, "v6only", {Entry("fd00::9")}),   // begins with "f": not for media
    };
    lib.interfaceList = &TestInterfaces;
    struct Case {
        int index;
        QString nic;   // humanReadableName afterwards, "" for none
        QByteArray v4, v6;
        QHostAddress bind4, bind6;
    } cases[] = {
        // First usable IPv6 entry wins; the last IPv4 entry wins.
        {2, "eth0", "192.0.2.2", "2001:db8::b", QHostAddress("192.0.2.2"), QHostAddress("2001:db8::b")},
        {3, "wlan0", "198.51.100.7", "", QHostAddress("198.51.100.7"), QHostAddress(QHostAddress::AnyIPv6)},
        {4, "", "", "", QHostAddress(QHostAddress::AnyIPv4), QHostAddress(QHostAddress::AnyIPv6)},
        {5, "v6only", "", "", QHostAddress(QHostAddress::AnyIPv4), QHostAddress(QHostAddress::AnyIPv6)},
        {-3, "", "", "", QHostAddress(QHostAddress::AnyIPv4), QHostAddress(QHostAddress::AnyIPv6)},
        {99, "", "", "", QHostAddress(QHostAddress::AnyIPv4), QHostAddress(QHostAddress::AnyIPv6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        lib.SelectNic(3);   // start from another choice each time
        lib.SelectNic(c.index);
        EXPECT_EQ(lib.networkInterface.humanReadableName, c.nic);
        EXPECT_EQ(lib.localIPv4Text, c.v4);
        EXPECT_EQ(lib.localIPv6Text, c.v6);
        EXPECT_EQ(lib.bindAddressIPv4, c.bind4);
        EXPECT_EQ(lib.bindAddressIPv6, c.bind6);
    }

    // Choosing the same interface again keeps what the first choice found, even
    // when the interface's addresses changed meanwhile.
    lib.SelectNic(2);
    gInterfaces[0].entries = {Entry("203.0.113.1")};
    lib.SelectNic(2);
    EXPECT_EQ(lib.localIPv4Text, QByteArray("192.0.2.2"));
    EXPECT_EQ(lib.localIPv6Text, QByteArray("2001:db8::b"));
}

// The station's user name is compared with "default user" without regard to case. SetDefaultUser
// stores the new user in each case, but moves the pointers in settings only when the station uses
// that default.
TEST_F(EngineBinding, SetDefaultUserRepointsOnlyForTheDefaultUserStation) {
    for (const char* user : {"default USER", "Default user", "someone"}) {
        SCOPED_TRACE(user);
        CLiveLib fresh;
        std::strcpy(fresh.profile.user, user);
        // Starts from null so that an untouched pointer can be told from one that was set.
        fresh.settings.sipUser = nullptr;
        fresh.SetDefaultUser(QString::fromUtf8("j\xc3\xb6rg"), "pw", "J");
        EXPECT_EQ(fresh.defaultUser.user, QByteArray("j\xc3\xb6rg"));
        if (std::string(user) == "someone") {
            EXPECT_EQ(fresh.settings.sipUser, nullptr);
        } else {
            EXPECT_STREQ(fresh.settings.sipUser, "j\xc3\xb6rg");
            EXPECT_STREQ(fresh.settings.sipPassword, "pw");
            EXPECT_STREQ(fresh.settings.displayName, "J");
        }
    }
}

// The capacity includes the closing zero: with 8, seven characters fit, and eight leave an empty
// text instead of a cut one.
TEST_F(EngineBinding, SafeStrCopyCopiesWholeTextsOrNothing) {
    struct Case {
        const char* source;
        const char* expected;
    } cases[] = {{"1234567", "1234567"}, {"12345678", ""}, {"", ""}, {"123456789012", ""}};
    for (const Case& c : cases) {
        char target[12];
        // The array is four bytes longer than the capacity passed on, and the 'x' filling makes a
        // write at index 8 visible while it still lands inside the array.
        std::memset(target, 'x', sizeof target);
        SafeStrCopy(target, c.source, 8);
        EXPECT_STREQ(target, c.expected) << c.source;
        EXPECT_EQ(target[8], 'x') << "wrote past the capacity";
    }
}

// Other tests lean on these values: the gain test, for one, sets no protocol and so runs with 32,
// and its "solo" texts come from the default checked here.
TEST_F(EngineBinding, ConstructionDefaults) {
    CLiveLib fresh;
    EXPECT_EQ(fresh.settings.protocol, 32);
    EXPECT_EQ(fresh.settings.bitrate, 64000);
    EXPECT_EQ(fresh.settings.sampleRate, 44100);
    EXPECT_EQ(fresh.settings.outputLatencyMs, 80);
    EXPECT_EQ(fresh.settings.station, nullptr);
    EXPECT_EQ(fresh.settings.sendCallback, &SendDatagramCallback);
    EXPECT_STREQ(fresh.settings.server, ":5042");
    EXPECT_EQ(fresh.rtpPorts, QList<int>{5004});
    EXPECT_EQ(fresh.presenceState, 1);
    EXPECT_TRUE(fresh.solo);
    EXPECT_EQ(fresh.bindAddressIPv4, QHostAddress(QHostAddress::AnyIPv4));
    EXPECT_EQ(fresh.bindAddressIPv6, QHostAddress(QHostAddress::AnyIPv6));
    EXPECT_FALSE(fresh.networkInterface.IsValid());
    EXPECT_EQ(fresh.micFilter.gain[2], 205);
    EXPECT_EQ(fresh.micFilter.processing, 1);
    ASSERT_NE(fresh.worker, nullptr);
    EXPECT_EQ(fresh.worker->objectName(), QString("workerPending"));
    // Nothing to read yet: the worker rests until a socket opens or an engine starts.
    EXPECT_EQ(fresh.worker->interval.load(), 0);
    // The worker object is there from construction, but its thread has not been started.
    EXPECT_FALSE(fresh.worker->isRunning());
}

// An audio thread keeps handing blocks to the real engine while the GUI thread
// creates, refreshes and destroys it; the guard keeps every call off a dying engine
// (AddressSanitizer reports a use after free otherwise).
TEST(HandoverGuard, EngineReplacedWhileAnAudioThreadIsInside) {
    CLiveLib lib;
    zbt::SetupL16Station(lib);
    lib.settings.inputChannels = 2;
    std::atomic<bool> run{true};
    // Counts both outcomes of EnterHandover, so the test can show at the end that blocks went
    // through and that the guard also turned some away.
    std::atomic<int> blocks{0}, refused{0};
    std::thread audio([&] {
        // Room for 240 frames of two channels, which matches the frame count passed to both engine
        // calls and the inputChannels set above.
        std::vector<int32_t> buffer(240 * 2);
        while (run.load()) {
            // A refused entry must not be followed by LeaveHandover, since nothing was entered.
            // The loop yields and tries again, so it also lives through the gaps in which no
            // engine exists.
            if (!lib.EnterHandover()) {
                refused.fetch_add(1);
                std::this_thread::yield();
                continue;
            }
            // The pointer is loaded after entering, and used only until LeaveHandover. Loaded
            // earlier, it could belong to an engine that has been destroyed meanwhile.
            LivelibEngine* e = lib.engine.load();
            LivelibAudioOutput(&e, buffer.data(), 240);
            LivelibAudioInput(&e, buffer.data(), 240, false);
            lib.LeaveHandover();
            blocks.fetch_add(1);
        }
    });
    for (int round = 0; round < 30; ++round) {
        lib.StartEngine(0);
        const int before = blocks.load();
        // Waits until three more blocks went through, so that the refresh and the stop meet a busy
        // audio thread. The 2000 turns of 250 microseconds bound the wait to roughly half a second
        // or somewhat more, so a stuck thread leads to a failed count and not to an endless loop.
        for (int spin = 0; spin < 2000 && blocks.load() < before + 3; ++spin)
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        lib.StartEngine(0);   // refresh: reconfigure under the guard
        lib.StopEngine();
    }
    // Must come before join, because the audio thread leaves its loop only when it sees this flag.
    run.store(false);
    audio.join();
    EXPECT_GT(blocks.load(), 30);
    EXPECT_GT(refused.load(), 0);
    // Each successful entry was matched by a leave, so the count of threads inside is back at 0.
    EXPECT_EQ(lib.handoverInside.load(), 0);
}

}   // namespace
