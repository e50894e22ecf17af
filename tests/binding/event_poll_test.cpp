// The event poll of CLiveLib: event words and statuses to UpdateCall sequences and
// call states, the registration countdown, ring reminders, re-INVITE endpoint
// changes, the status light and the quality badges. The event words come from a
// scripted source in the engine table (the real-peer paths are in connect_test).
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "clivelib.h"
#include "devices/audio_device.h"

namespace {

// SetUp installs this address directly, without a start. The functions put into the tables never
// read through it.
LivelibEngine* const kFakeEngine = reinterpret_cast<LivelibEngine*>(0x1000);

// One answer of the scripted engine: the event word and the remote name that comes with it.
struct Scripted {
    LivelibEvent word;
    std::string remote;
};
// ScriptedPoll takes one entry per call from the front. An entry that stays behind shows that the
// binding did not ask for it.
std::deque<Scripted> gEvents;
int gResets = 0;
int gRestarts = 0;
// ScriptedStats copies these out on each request. SetUp does not reset them, so a test that
// depends on gStats sets it first.
NetStatistics gStats{};
PeerReport gPeer{};

// With nothing queued it answers kNoEvent and leaves the text buffers as they are. Otherwise the
// remote name is cut to kEventTextSize and always ended with a zero, so the caller's buffer must
// have that size; the other two buffers are not written.
LivelibEvent ScriptedPoll(LivelibHandle, char* remote, char*, char*) {
    if (gEvents.empty()) return kNoEvent;
    // A copy, not a reference, because pop_front destroys the entry before its text and word are
    // used.
    const Scripted e = gEvents.front();
    gEvents.pop_front();
    std::snprintf(remote, kEventTextSize, "%s", e.remote.c_str());
    return e.word;
}
int NoPresence(LivelibHandle, presence**) { return 0; }
void ScriptedStats(LivelibHandle, PeerReport* peer, NetStatistics* stats) {
    *peer = gPeer;
    *stats = gStats;
}
int ConnectOk(LivelibHandle) { return 0; }
void Nothing(LivelibHandle) {}
// Empties the slot the way an ended engine does, without touching the fake address.
void EndFake(LivelibHandle h) { *h = nullptr; }
int RestartSender(LivelibHandle) {
    ++gRestarts;
    return 0;
}
void ResetReceiver(LivelibHandle) { ++gResets; }
void SetOption(LivelibHandle, int, int) {}
int MicFilterOk(LivelibHandle, MicFilter, double, double, int) { return 0; }
void SendGain(LivelibHandle, double, double) {}
int HeadphoneGain(LivelibHandle, double, double) { return 0; }
double MonitorGain(LivelibHandle, double db) { return db; }
int PlayerGain(LivelibHandle, double, double, bool) { return 0; }

using Emitted = std::vector<std::pair<std::string, int>>;

// A CLiveLib on a fake engine handle whose event words come from gEvents.
struct PollFixture : ::testing::Test {
    // Used without StartEngine: SetUp puts it into the state of a binding whose engine is already
    // running.
    CLiveLib lib;
    // Each UpdateCall signal as text and code, in the order sent.
    Emitted calls;
    std::vector<int> leds;
    std::vector<int> notifications;
    // settings keeps only pointers to this text and the next, so they are members and not locals
    // of SetUp.
    QByteArray server{"peer@127.0.0.1"};
    QByteArray defaultServer{"sip.example"};

    void SetUp() override {
        gEvents.clear();
        // Call control only: the audio devices are not part of these tests.
        lib.startAudio = [](bool) { return QString(); };
        gResets = gRestarts = 0;
        lib.api.end = &EndFake;
        lib.api.restartSender = &RestartSender;
        lib.api.resetReceiver = &ResetReceiver;
        lib.api.setOption = &SetOption;
        lib.api.setMicFilter = &MicFilterOk;
        lib.api.setSendGain = &SendGain;
        lib.api.setHeadphoneGain = &HeadphoneGain;
        lib.api.setMonitorGain = &MonitorGain;
        lib.api.setPlayerGain = &PlayerGain;
        // The call functions sit in a table of their own, separate from the engine table filled
        // above.
        lib.callApi.pollEvent = &ScriptedPoll;
        lib.callApi.getPresence = &NoPresence;
        lib.callApi.getStatistics = &ScriptedStats;
        lib.callApi.connectOn = &ConnectOk;
        lib.callApi.connectOff = &Nothing;
        // Both the slot and the atomic pointer are set, as a finished start leaves them; otherwise
        // the binding would see no engine to poll.
        lib.engineSlot = kFakeEngine;
        lib.engine.store(kFakeEngine);
        lib.profile.protocol = lib.settings.protocol = ProtoNacip;
        lib.settings.server = server.constData();
        lib.settings.defaultSipServer = defaultServer.data();
        lib.serverParts = QString::fromLatin1(server).split('@');
        lib.registerAttempts = 3;
        // Fixes one PollEngine call at 100 ms, with which the tests turn times into numbers of
        // calls: 10000 ms are 100 polls.
        lib.SetPollInterval(100);
        lib.showCallNotification = [this](int kind, const QString&, int) { notifications.push_back(kind); };
        // The signals reach these lambdas directly during the emit, so calls is complete as soon
        // as PollEngine returns.
        QObject::connect(&lib, &CLiveLib::UpdateCall,
                         [this](QString text, int code) { calls.emplace_back(text.toStdString(), code); });
        QObject::connect(&lib, &CLiveLib::DrawLED, [this](int colour) { leds.push_back(colour); });
    }
    // Queues one word and polls once. If the binding's state keeps it from asking the engine, the
    // word stays in gEvents, and the test has to check or clear it.
    void Poll(LivelibEvent word, const std::string& remote = "alice") {
        gEvents.push_back({word, remote});
        lib.PollEngine();
    }
};

// The timer stands at 10000, so this one poll first shows the countdown as two spaces with code
// 110, and the answer's own codes follow. Only status 200 moves the state on, from 2 to 3. Without
// any status (-1), the code is 180 while IPv6 is on and 181 when it is off.
TEST_F(PollFixture, RegistrationAnswersGiveTheirCodes) {
    struct Case {
        int status;
        int type;
        int ipv6;
        int attempts;
        Emitted expected;
        int state;
    } cases[] = {
        {200, 0, 0, 3, {{"  ", 110}, {"", 110}, {"alice", 2}}, 3},
        {401, 1, 0, 3, {{"  ", 110}}, 2},
        {403, 1, 0, 3, {{"  ", 110}, {"alice", 3}}, 2},
        {404, 1, 0, 3, {{"  ", 110}, {"alice", 3}}, 2},
        {500, 1, 0, 3, {{"  ", 110}, {"sip.example", 18}}, 2},
        {-1, 1, 1, 3, {{"  ", 110}, {"sip.example", 180}, {"", 110}}, 2},
        {-1, 1, 0, 3, {{"  ", 110}, {"sip.example", 181}, {"", 110}}, 2},
        {408, 1, 0, 1, {{"  ", 110}, {"alice", 182}}, 2},
        {408, 1, 0, 3, {{"  ", 110}}, 2},
        // Never reported with a negative attempt count (no countdown shown either).
        {403, 1, 0, -1, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status) + " ipv6 " + std::to_string(c.ipv6));
        calls.clear();
        // Everything an answer can change is set again for each row: 200 moves the state on, and
        // -1 switches IPv6 off.
        lib.callState = StateRegistering;
        lib.callTimerMs = 10000;
        lib.enableIPv6 = c.ipv6;
        lib.registerAttempts = c.attempts;
        // Failures are counted from zero, so a 408 is reported at once when one attempt is
        // allowed, and stays quiet as the first of three.
        lib.registerFailures = 0;
        Poll(MakeLivelibEvent(c.status, c.type));
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(lib.callState.load(), c.state);
    }
}

// No countdown runs here, so each answer adds just two entries, its code and the empty 110 text.
// That puts the second answer's code at index 2.
TEST_F(PollFixture, SilentRegistrationFailureSwitchesIPv6OffThenReportsUnknownServer) {
    lib.callState = StateRegistering;
    lib.enableIPv6 = 1;
    Poll(MakeLivelibEvent(-1, 1));
    EXPECT_EQ(lib.enableIPv6, 0);
    // The first failure only falls back to IPv4 and keeps the status at 0. The second one, with
    // IPv6 already off, is taken as final and sets 503.
    EXPECT_EQ(lib.lastSipStatus, 0);
    Poll(MakeLivelibEvent(-1, 1));
    EXPECT_EQ(lib.lastSipStatus, 503);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], (std::pair<std::string, int>{"sip.example", 180}));
    EXPECT_EQ(calls[2], (std::pair<std::string, int>{"sip.example", 181}));
}

// One poll takes off 100 ms. The first 49 polls show spaces, then from 5000 ms down to 0 another
// 51 polls show the seconds left, which makes the 100 ticks.
TEST_F(PollFixture, RegistrationCountdownShowsSpacesThenSecondsThenFails) {
    for (int ipv6 : {0, 1}) {
        SCOPED_TRACE(ipv6);
        calls.clear();
        lib.callState = StateRegistering;
        lib.enableIPv6 = ipv6;
        lib.callTimerMs = 10000;
        int ticks = 0;
        // The limit of 1000 ticks ends the loop if the timer stops counting down; the tick count
        // below then fails.
        while (lib.callTimerMs > 0 && ticks < 1000) {
            lib.PollEngine();
            ++ticks;
        }
        EXPECT_EQ(ticks, 100);
        std::vector<std::string> distinct;
        int spaces = 0;
        for (const auto& [text, code] : calls) {
            // Leaves out other codes and the empty text that clears the display, and keeps a text
            // only when it differs from the last one, so ten polls showing "00:04" count once.
            if (code != 110 || text.empty()) continue;
            if (text == "  ") ++spaces;
            if (distinct.empty() || distinct.back() != text) distinct.push_back(text);
        }
        EXPECT_EQ(spaces, 49);   // 9900..5100 ms left
        EXPECT_EQ(distinct,
                  (std::vector<std::string>{"  ", "00:05", "00:04", "00:03", "00:02", "00:01", "00:00"}));
        ASSERT_GE(calls.size(), 3u);
        const Emitted tail(calls.end() - 3, calls.end());
        // At zero, IPv6 decides the outcome: with it on, code 180 is sent and the status stays 0,
        // as another try over IPv4 can follow; with it off, code 182 comes with status 504.
        EXPECT_EQ(tail, (Emitted{{"00:00", 110}, {"sip.example", ipv6 ? 180 : 182}, {"", 110}}));
        EXPECT_EQ(lib.lastSipStatus, ipv6 ? 0 : 504);
        EXPECT_EQ(lib.callState.load(), StateRegistering);
    }
}

// The timer falls from 100 to 0 in this very poll. The end of the countdown comes first, so the
// 200 that would have registered has no effect on the state.
TEST_F(PollFixture, EventInTheTickTheCountdownEndsIsNotActedOn) {
    lib.callState = StateRegistering;
    lib.callTimerMs = 100;
    Poll(MakeLivelibEvent(200, 0));
    EXPECT_EQ(lib.callState.load(), StateRegistering);
    EXPECT_EQ(calls, (Emitted{{"00:00", 110}, {"sip.example", 182}, {"", 110}}));
}

// After a registration with the microphone on, a server name with a user part leads straight to a
// call: code 25, the part before the @ as peer name and a 20000 ms answer timer. The two waiting
// names, compared without regard to case, give code 23 and stay registered.
TEST_F(PollFixture, RegistrationWithMicrophoneOnCallsOrAsksMicOff) {
    struct Case {
        const char* server;
        int lastCode;
        int state;
    } cases[] = {{"studio@127.0.0.1", 25, StateCalling},
                 {"AutoAnswer", 23, StateRegistered},
                 {"waitforCALL", 23, StateRegistered}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        calls.clear();
        lib.settings.server = c.server;
        lib.serverParts = QString::fromLatin1(c.server).split('@');
        lib.live = true;
        lib.callState = StateRegistering;
        Poll(MakeLivelibEvent(200, 0));
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().second, c.lastCode);
        EXPECT_EQ(lib.callState.load(), c.state);
        if (c.lastCode == 25) {
            EXPECT_EQ(lib.peerName, QStringLiteral("studio"));
            EXPECT_EQ(lib.callTimerMs, 20000);
        }
        // Stops the answer timer that the calling row started, so that it does not run on into the
        // next row.
        lib.callTimerMs = 0;
    }
}

// Event type 2 is accepted while registered. Auto answer sends code 19 alone; otherwise codes 1
// and 53 go out and a notification of kind 1 is shown.
TEST_F(PollFixture, IncomingInviteWithAndWithoutAutoAnswer) {
    for (bool autoAnswer : {false, true}) {
        SCOPED_TRACE(autoAnswer);
        calls.clear();
        notifications.clear();
        lib.autoAnswer = autoAnswer;
        lib.callState = StateRegistered;
        Poll(MakeLivelibEvent(0, 2), "caller");
        EXPECT_EQ(lib.callState.load(), StateRinging);
        EXPECT_EQ(lib.peerName, QStringLiteral("caller"));
        if (autoAnswer) {
            EXPECT_EQ(calls, (Emitted{{"caller", 19}}));
            EXPECT_TRUE(notifications.empty());
        } else {
            EXPECT_EQ(calls, (Emitted{{"caller", 1}, {"caller", 53}}));
            EXPECT_EQ(notifications, std::vector<int>{1});
        }
    }
    // Not in state 3: ignored.
    calls.clear();
    lib.callState = StateCalling;
    Poll(MakeLivelibEvent(0, 2), "caller");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(lib.callState.load(), StateCalling);
}

// Polls are counted, not time: the reminder comes at the 5th, 10th and 15th poll, with code 1
// while ringing and code 7 while calling.
TEST_F(PollFixture, RingRemindersEveryFifthPoll) {
    struct Case {
        int state;
        int code;
    } cases[] = {{StateRinging, 1}, {StateCalling, 7}};
    for (const Case& c : cases) {
        calls.clear();
        lib.callState = c.state;
        // The counter carries over between rows, so it has to start from 0 for the positions below
        // to hold.
        lib.ringPollCount = 0;
        std::vector<int> at;
        for (int i = 1; i <= 15; ++i) {
            // Remembers how many signals there were, so that the inner loop looks only at those
            // added by this poll.
            const size_t before = calls.size();
            Poll(kNoEvent, "");
            gEvents.clear();
            for (size_t k = before; k < calls.size(); ++k)
                if (calls[k].second == c.code) at.push_back(i);
        }
        EXPECT_EQ(at, (std::vector<int>{5, 10, 15})) << c.state;
    }
}

// 20000 ms at 100 ms per poll end at poll 200. The loop allows 250, which leaves a late code
// visible as a wrong number.
TEST_F(PollFixture, AnswerCountdownEndsWithNoAnswer) {
    lib.callState = StateCalling;
    lib.callTimerMs = 20000;
    int sixAt = -1;
    for (int i = 1; i <= 250 && sixAt < 0; ++i) {
        lib.PollEngine();
        if (!calls.empty() && calls.back().second == 6) sixAt = i;
    }
    EXPECT_EQ(sixAt, 200);
    EXPECT_EQ(lib.callState.load(), StateCalling);   // the live panel reacts
}

// For type 9 the status picks the code, an unlisted status such as 415 gives none, and the state
// stays. Types 13 and 21 end the call and return to registered, as does type 11 except with status
// 606. Types 7 and 12 begin streaming, with a code of their own and then 50. An unknown type
// changes nothing.
TEST_F(PollFixture, CallEventsMapToCodesAndStates) {
    struct Case {
        int status;
        int type;
        Emitted expected;
        int state;
    } cases[] = {
        {400, 9, {{"bob", 17}}, StateCalling},
        {403, 9, {{"bob", 16}}, StateCalling},
        {404, 9, {{"bob", 14}}, StateCalling},
        {406, 9, {{"bob", 12}}, StateCalling},
        {488, 9, {{"bob", 12}}, StateCalling},
        {606, 9, {{"bob", 12}}, StateCalling},
        {480, 9, {{"bob", 9}}, StateCalling},
        {486, 9, {{"bob", 11}}, StateCalling},
        {603, 9, {{"bob", 10}}, StateCalling},
        {415, 9, {}, StateCalling},
        {606, 11, {{"peer", 12}}, StateCalling},
        {500, 11, {{"bob", 0}}, StateRegistered},
        {0, 13, {{"bob", 0}}, StateRegistered},
        {0, 21, {{"bob", 101}}, StateRegistered},
        {200, 7, {{"bob", 5}, {"", 50}}, StateStreaming},
        {0, 12, {{"bob", 4}, {"", 50}}, StateStreaming},
        {0, 99, {}, StateCalling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " status " + std::to_string(c.status));
        calls.clear();
        notifications.clear();
        lib.callState = StateCalling;
        // Keeps the reminder of every fifth poll out of the compared list; the timer set to 0 does
        // the same for the countdown.
        lib.ringPollCount = 0;
        lib.callTimerMs = 0;
        // Any value other than -1, so that the reset on the way back to registered can be seen.
        lib.settings.receiveCodec = 3;
        lib.settings.remotePorts[0] = -1;
        Poll(MakeLivelibEvent(c.status, c.type), "bob");
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(lib.callState.load(), c.state);
        if (c.state == StateRegistered) {
            EXPECT_EQ(lib.settings.receiveCodec, -1);
            // The end of a call also raises one notification of kind 0, in addition to its
            // UpdateCall code.
            EXPECT_EQ(notifications, std::vector<int>{0});
        }
    }
}

// Event type 3 brings the peer's current address and port in settings. Only a real difference
// moves the destinations and resets the receiver; a repeated or differently written address must
// not disturb the running stream.
TEST_F(PollFixture, ReinviteRepointsOnlyAChangedEndpoint) {
    struct Case {
        const char* address;
        int port;
        bool changed;
    } cases[] = {
        {"127.0.0.1", 5004, false},
        {"::ffff:127.0.0.1", 5004, false},   // the IPv4-mapped form is the same peer
        {"127.0.0.1", 6000, true},
        {"127.0.0.2", 5004, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address + std::string(" ") + std::to_string(c.port));
        // Each row opens its sockets again, so that a destination moved by the row before does not
        // become this row's starting point.
        lib.CloseSockets();
        lib.peerAddress = QHostAddress("127.0.0.1");
        lib.destinationPorts = {5004};
        MediaDestination d{QHostAddress("127.0.0.1"), 5004};
        ASSERT_TRUE(lib.OpenSockets({&d}, 0));
        gResets = 0;
        lib.callState = StateStreaming;
        lib.settings.remoteAddress = c.address;
        // Clears the ports left by the row before, so the first one is the only port on offer.
        std::memset(lib.settings.remotePorts, 0, sizeof lib.settings.remotePorts);
        lib.settings.remotePorts[0] = c.port;
        Poll(MakeLivelibEvent(0, 3));
        EXPECT_EQ(gResets, c.changed ? 1 : 0);
        const QHostAddress expectedAddress(c.changed ? QString::fromLatin1(c.address)
                                                     : QStringLiteral("127.0.0.1"));
        const int expectedPort = c.changed ? c.port : 5004;
        // With no sockets the loops below would check nothing and still pass.
        ASSERT_FALSE(lib.sockets.isEmpty());
        for (MediaSocket* s : lib.sockets)
            for (MediaDestination* dest : s->destinations) {
                // The tolerant comparison treats an IPv4-mapped IPv6 address as equal to its IPv4
                // form, so the check does not depend on how the socket side stores it.
                EXPECT_TRUE(dest->address.isEqual(expectedAddress, QHostAddress::TolerantConversion));
                EXPECT_EQ(dest->port, expectedPort);
            }
    }
    lib.CloseSockets();
}

// In the connecting state the engine is not asked at all, so the word is still queued afterwards
// and not merely ignored.
TEST_F(PollFixture, NoPollBelowRegisteringOrWithoutEngine) {
    lib.callState = StateConnecting;
    Poll(MakeLivelibEvent(0, 2));
    EXPECT_EQ(gEvents.size(), 1u);   // not taken from the engine
    EXPECT_TRUE(calls.empty());
}

// The codes 202 and 52 are sent for each protocol, but only the first three rows take the format
// over and restart the sender. G722 received at 16000 is sent on at 48000, while L16 keeps its
// 44100. The SIP-type row keeps "follow caller".
TEST_F(PollFixture, FollowCallerAdoptsTheReceivedFormatOnce) {
    struct Case {
        int protocol;
        int receiveCodec;
        int rate;
        bool adopts;
        int expectedRate;
    } cases[] = {
        {ProtoRtp, CodecG722, 16000, true, 48000},
        {ProtoRtp, CodecOpusAudio, 48000, true, 48000},
        {ProtoSrtReceive, CodecL16, 44100, true, 44100},
        {ProtoNacip, CodecL16, 44100, false, 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        calls.clear();
        gRestarts = 0;
        lib.profile.protocol = lib.settings.protocol = c.protocol;
        lib.profile.codec = CodecFollowCaller;
        lib.settings.codec = CodecFollowCaller;
        lib.settings.sampleRate = 44100;
        lib.callState = StateStreaming;
        // This flag marks the format as already handled. Clearing it gives each row a new edge,
        // and the second poll then shows that one edge is reported once.
        lib.formatChangeSeen = false;
        lib.settings.receiveCodec = c.receiveCodec;
        lib.settings.receiveRate = c.rate;
        lib.settings.receiveChannels = 2;
        lib.settings.receiveBitrate = 128000;
        // Marks the receive fields above as filled in by the engine, the condition for a format to
        // be seen.
        lib.settings.receiveFlags = kReceiveFormatKnown;
        lib.PollEngine();
        lib.PollEngine();   // same edge: nothing more
        Emitted formatCodes;
        // Other codes may be sent in the same polls, so only the two that belong to the format are
        // compared.
        for (const auto& e : calls)
            if (e.second == 202 || e.second == 52) formatCodes.push_back(e);
        EXPECT_EQ(formatCodes, (Emitted{{"", 202}, {"", 52}}));
        EXPECT_EQ(gRestarts, c.adopts ? 1 : 0);
        if (c.adopts) {
            EXPECT_EQ(lib.settings.codec, c.receiveCodec);
            EXPECT_EQ(lib.settings.sampleRate, c.expectedRate);
            EXPECT_EQ(lib.settings.channels, 2);
            EXPECT_EQ(lib.settings.bitrate, 128000);
        } else {
            EXPECT_EQ(lib.settings.codec, CodecFollowCaller);
        }
    }
}

// The clock runs while streaming if the server is connected or the microphone is on: three polls
// of 100 ms make 1300 out of 1000. A live microphone without streaming sets it to 0, and in the
// remaining rows it keeps its value.
TEST_F(PollFixture, ConnectionClock) {
    struct Case {
        bool serverConnected;
        int state;
        bool live;
        int64_t after;
    } cases[] = {
        {true, StateStreaming, false, 300},  {true, StateConnected, false, 1000},
        {false, StateConnected, true, 0},    {false, StateStreaming, false, 1000},
        {false, StateStreaming, true, 1300},
    };
    lib.profile.protocol = lib.settings.protocol = ProtoRtp;
    for (const Case& c : cases) {
        lib.connectionTimeMs = 1000;
        lib.serverConnected = c.serverConnected;
        lib.callState = c.state;
        lib.live = c.live;
        for (int i = 0; i < 3; ++i) lib.PollEngine();
        EXPECT_EQ(lib.connectionTimeMs, c.serverConnected && c.state == StateStreaming ? 1300 : c.after)
            << c.serverConnected << " " << c.state << " " << c.live;
    }
}

// For SRT the polled value is a plain flag for the transport, 1 for up and 0 for down, not an
// event word. A receiver moves between connected and streaming with it. A sender keeps its state
// and reports code 21 when the flag falls to 0, but only while streaming.
TEST_F(PollFixture, SrtFollowsTheTransportFlag) {
    struct Case {
        int protocol;
        int word;
        int stateBefore;
        int stateAfter;
        bool streamEnded;
    } cases[] = {
        {ProtoSrtReceive, 1, StateConnected, StateStreaming, false},
        {ProtoSrtReceive, 0, StateStreaming, StateConnected, false},
        {ProtoSrtSend, 0, StateStreaming, StateStreaming, true},
        {ProtoSrtSend, 1, StateStreaming, StateStreaming, false},
        {ProtoSrtSend, 0, StateIdle, StateIdle, false},
    };
    for (const Case& c : cases) {
        calls.clear();
        lib.profile.protocol = lib.settings.protocol = c.protocol;
        lib.callState = c.stateBefore;
        Poll(c.word, "");
        // A state that does not poll leaves its word in the queue, where the next row would take
        // it first.
        gEvents.clear();
        EXPECT_EQ(lib.callState.load(), c.stateAfter);
        bool ended = false;
        for (const auto& e : calls) ended = ended || e.second == 21;
        EXPECT_EQ(ended, c.streamEnded);
    }
}

// While streaming with the audio running, the light takes the receive state as its colour and is
// drawn only when that changes. With the audio stopped it shows 1. Below streaming, colour 1 is
// drawn on each update, so both connected steps expect it.
TEST_F(PollFixture, StatusLightFollowsReceiveStateOnlyWhileStreaming) {
    bool running = true;
    // The hook refers to the local variable, so changing running in a step takes effect at the
    // next update.
    lib.audioRunningHook = [&running] { return running; };
    lib.profile.protocol = lib.settings.protocol = ProtoRtp;
    struct Step {
        int state;
        int receive;
        bool running;
        std::vector<int> drawn;
    } steps[] = {
        {StateStreaming, 0, true, {0}},  {StateStreaming, 0, true, {}},  {StateStreaming, 2, true, {2}},
        {StateStreaming, 2, false, {1}}, {StateConnected, 3, true, {1}}, {StateConnected, 3, true, {1}},
        {StateStreaming, 3, true, {3}},
    };
    lib.ledColour = 1;
    for (const Step& s : steps) {
        leds.clear();
        lib.callState = s.state;
        running = s.running;
        lib.settings.state = s.receive;
        lib.UpdateStatusLed(false);
        EXPECT_EQ(leds, s.drawn) << s.state << " " << s.receive;
    }
    leds.clear();
    lib.UpdateStatusLed(true);
    // The argument true brings the light back to colour 1 although the receive state still says 3.
    EXPECT_EQ(leds, std::vector<int>{1});
    EXPECT_EQ(lib.ledColour, 1);
}

// With Redial, the missing data sends code 20 and the receive state goes back to waiting. That
// second part keeps the next update from asking again; without Redial no code is sent.
TEST_F(PollFixture, NoDataWithRedialAsksForInputTimeoutOnce) {
    lib.audioRunningHook = [] { return true; };
    lib.callState = StateStreaming;
    for (bool redial : {false, true}) {
        calls.clear();
        lib.redial = redial;
        lib.ledColour = 1;
        lib.settings.state = ReceiveNoData;
        lib.UpdateStatusLed(false);
        EXPECT_EQ(calls.size(), redial ? 1u : 0u);
        if (redial) {
            EXPECT_EQ(calls[0].second, 20);
            EXPECT_EQ(ConfigReceiveState(&lib.settings), ReceiveWaiting);
        }
    }
}

// A streaming call with nothing to play (receive state 1, as the engine reports an
// underrun, or 4) shows colour 4 after half the connection-lost alert's time, at most
// two seconds; audio again shows its own colour. Colour 4 of the light alone ends nothing:
// code 20 stays the engine's time-out's (with Redial or an RTP time-out).
TEST_F(PollFixture, NothingToPlayShowsNoAudioWithinTheAlertTime) {
    lib.audioRunningHook = [] { return true; };
    struct Case {
        const char* name;
        int protocol;
        int alertSeconds;
        int state;
        int receive;
        // Half the alert time in ticks of 100 ms: 1 s gives 5, 3 s gives 15, and 5 s would give 25
        // but is held at 20. An alert that is off waits the full 20 as well. When the engine
        // itself reports no data, the first tick shows it.
        int shownAfterTicks;   // 100 ms ticks until colour 4; 0 never
    } cases[] = {
        {"SIP, alert off", ProtoNacip, 0, StateStreaming, ReceiveWaiting, 20},
        {"SIP, alert at 1 s", ProtoNacip, 1, StateStreaming, ReceiveWaiting, 5},
        {"SIP, alert at 3 s", ProtoNacip, 3, StateStreaming, ReceiveWaiting, 15},
        {"SIP, alert at 5 s", ProtoNacip, 5, StateStreaming, ReceiveWaiting, 20},
        {"SIP, engine's no data", ProtoNacip, 0, StateStreaming, ReceiveNoData, 1},
        {"RTP, alert at 2 s", ProtoRtp, 2, StateStreaming, ReceiveWaiting, 10},
        {"SIP, still calling", ProtoNacip, 0, StateCalling, ReceiveWaiting, 0},
        {"SRT sender: nothing comes back", ProtoSrtSend, 0, StateStreaming, ReceiveWaiting, 0},
        {"multicast source", ProtoMulticastSource, 0, StateStreaming, ReceiveWaiting, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lib.profile.protocol = lib.settings.protocol = c.protocol;
        lib.rtpTimeOutAlarm = c.alertSeconds;
        lib.callState = c.state;
        // Puts the light back to colour 1, so that a row does not begin with what the last one
        // showed.
        lib.UpdateStatusLed(true);
        calls.clear();
        // Audio first, then nothing.
        lib.settings.state = ReceiveNormal;
        lib.UpdateStatusLed(false);
        int shownAt = 0;
        // Forty ticks are 4 s, twice the longest wait, so a row that expects 0 has had ample time
        // to go wrong.
        for (int tick = 1; tick <= 40; ++tick) {
            leds.clear();
            lib.settings.state = c.receive;
            lib.UpdateStatusLed(false);
            // Only the first tick with colour 4 is kept; later updates do not move it.
            if (!shownAt && !leds.empty() && leds.back() == ReceiveNoData) shownAt = tick;
        }
        EXPECT_EQ(shownAt, c.shownAfterTicks);
        EXPECT_EQ(lib.NoAudioShown(), c.shownAfterTicks != 0);
        EXPECT_TRUE(calls.empty()) << calls.size() << " codes";
        // The receive meters say silence meanwhile.
        LevelRecord send, receive;
        // Always reports level 10 for the eight values, so a silent meter below can only come from
        // the binding replacing them while colour 4 is shown.
        lib.levelApi.getReceiveLevels = [](LivelibHandle, int* peaks, int* levels) {
            for (int i = 0; i < 8; ++i) peaks[i] = levels[i] = 10;
        };
        lib.levelApi.getSendLevels = [](LivelibHandle, int*, int*, int) {};
        lib.GetLevels(&send, &receive);
        if (c.shownAfterTicks) { EXPECT_EQ(receive.peak[0], kLevelStepSilence); }
        // Audio again.
        leds.clear();
        lib.settings.state = ReceiveNormal;
        lib.UpdateStatusLed(false);
        EXPECT_FALSE(lib.NoAudioShown());
        if (c.state == StateStreaming && c.shownAfterTicks) { EXPECT_EQ(leds, std::vector<int>{0}); }
    }
}

// The audio devices' start and stop reset the light to its no-stream colour, so the
// colour that follows is drawn again (a green left from before stayed otherwise).
TEST_F(PollFixture, AudioStartAndStopResetTheLightToNoStream) {
    lib.audioInterface = QString::fromLatin1(kInterfaceShared);   // no layer here: the start fails
    lib.audioRunningHook = [] { return true; };
    lib.callState = StateStreaming;
    for (bool start : {true, false}) {
        SCOPED_TRACE(start ? "start" : "stop");
        lib.settings.state = ReceiveNormal;
        lib.UpdateStatusLed(false);
        // Makes sure that the light really left colour 1; otherwise the redraw checked next would
        // prove little.
        EXPECT_EQ(lib.ledColour, 0);
        leds.clear();
        if (start) lib.StartAudioIO();
        else lib.StopAudioIO();
        EXPECT_EQ(leds, std::vector<int>{1});
        EXPECT_EQ(lib.ledColour, 1);
        // Nothing arrives yet: state 1 is the colour already drawn.
        leds.clear();
        lib.settings.state = ReceiveWaiting;
        lib.UpdateStatusLed(false);
        EXPECT_TRUE(leds.empty());
    }
}

// Code 301 asks for a recording when the microphone is on, the call is streaming, none is running
// and there is disk space. Code 300 asks to end a running one once the microphone is off. When
// recording and call already agree, nothing is sent.
TEST_F(PollFixture, AutomaticRecordingRequests) {
    lib.autoRecordOn = true;
    QString label = "10:00";
    lib.checkDiskSpaceLabel = [&label] { return label; };
    struct Case {
        bool live;
        int state;
        bool recording;
        bool lowSpace;
        std::vector<int> codes;
    } cases[] = {
        {true, StateStreaming, false, false, {301}}, {false, StateStreaming, true, false, {300}},
        {true, StateStreaming, true, false, {}},     {true, StateConnected, false, false, {}},
        {true, StateStreaming, false, true, {}},
    };
    for (const Case& c : cases) {
        calls.clear();
        lib.live = c.live;
        lib.callState = c.state;
        lib.recording = c.recording;
        // An empty label is how the disk check says that space is short, and it holds back the
        // request to record.
        label = c.lowSpace ? QString() : QStringLiteral("10:00");
        lib.UpdateStatusLed(false);
        std::vector<int> codes;
        for (const auto& e : calls) codes.push_back(e.second);
        EXPECT_EQ(codes, c.codes);
    }
}

// The list reads send badge, line break, duplicates badge, line break, receive badge. Two channels
// out, duplicates above 0 and one channel in give "S", "SC" and "M". Four surround channels have
// no badge, so the second list begins with the line break, and without duplicates two spaces fill
// the middle.
TEST_F(PollFixture, QualityBadgesSentOnlyWhenTheyChange) {
    QSignalSpy spy(&lib, &CLiveLib::UpdateStatusLabel);
    lib.showConnectionQuality = true;
    lib.profile.protocol = lib.settings.protocol = ProtoRtp;
    lib.callState = StateStreaming;
    lib.settings.codec = CodecL16;
    lib.settings.channels = 2;
    lib.settings.receiveCodec = CodecL16;
    lib.settings.receiveChannels = 1;
    gStats = NetStatistics{};
    gStats.duplicates = 3;
    PeerReport peer{};
    NetStatistics stats{};
    lib.UpdateConnectionQuality(&peer, &stats);
    // The same figures again must not send a second signal, as the count of one confirms.
    lib.UpdateConnectionQuality(&peer, &stats);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toStringList(), (QStringList{"S", "\n", "SC", "\n", "M"}));
    gStats.duplicates = 0;
    lib.settings.codec = CodecL16Surround;
    lib.settings.channels = 4;   // a surround count without badge
    lib.UpdateConnectionQuality(&peer, &stats);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[1][0].toStringList(), (QStringList{"\n", "  ", "\n", "M"}));

    // A SIP session below streaming reports nothing.
    lib.profile.protocol = lib.settings.protocol = ProtoNacip;
    lib.callState = StateRegistered;
    // Set by hand, so that the 0 expected below proves that the figures were cleared and not
    // simply left alone.
    stats.duplicates = 9;
    lib.UpdateConnectionQuality(&peer, &stats);
    // Below streaming, -1 marks the jitter values as not measured, while the counter goes to 0.
    EXPECT_EQ(peer.jitter, -1);
    EXPECT_EQ(stats.jitterPercent, -1);
    EXPECT_EQ(stats.duplicates, 0);
    // Switching the display off clears the peer figures in the same way, and the signal count
    // stays at two.
    lib.showConnectionQuality = false;
    lib.UpdateConnectionQuality(&peer, &stats);
    EXPECT_EQ(peer.lostPackets, 0);
    EXPECT_EQ(spy.count(), 2);
}

// The time-out starts no call by itself: it sends code 22 with an empty text and leaves the rest
// to whoever receives UpdateCall.
TEST_F(PollFixture, RedialTimeoutAsksForTheMicrophone) {
    lib.RedialTimeout();
    EXPECT_EQ(calls, (Emitted{{"", 22}}));
}

}   // namespace
