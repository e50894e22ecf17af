// Engines calling each other over their SIP sessions: directly and through
// kamailio, with the codec the stations choose, audio both ways, and the words
// LivelibPollEvent hands the binding.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "build_paths.h"
#include "session_support.h"
#include "sip/nacip_internal.h"
#include "sipua_scoped.h"
#include "ua_harness.h"

using namespace st;

namespace {

// The status expected with events 2 and 37, which carry no SIP status; the engine tool prints it
// as 65535.
constexpr int kNone = 0xFFFF;

// Codecs without a process-wide library adapter: two engines of this process
// may both send them.
const Codec kInProcess[] = {
    {"L24", CodecL24, 48000, 2, 2304000},
    {"G722", CodecG722, 16000, 1, 64000},
};

class DirectCall : public ::testing::TestWithParam<Codec> {};

// b only listens and a calls its port directly. Event 2 at b announces the call, LivelibTakeCall
// accepts it, and then a sees event 7 and b event 12. Audio is checked after that, and finally the
// events that close the call.
TEST_P(DirectCall, AudioBothWaysAndClosingEvents) {
    const Codec c = GetParam();
    const int bSip = zt::FreeUdpPort();
    ASSERT_GT(bSip, 0);
    SipEnd a, b;
    // b sends 1500 Hz and a 1000 Hz, so an engine that heard its own signal instead of the far
    // end's would fail the tone checks.
    ASSERT_TRUE(b.Start(c, "127.0.0.1", nullptr, nullptr, bSip, Sine(1500, c.rate))) << b.ep.error();
    ASSERT_EQ(0, LivelibRegister(b.handle()));   // no account: only listens
    // a's target is written with this port, so b must have got exactly the one it asked for.
    ASSERT_EQ(bSip, NacipListenPort(b.engine()->sip));
    ASSERT_TRUE(a.Start(c, "127.0.0.1:" + std::to_string(bSip), nullptr, nullptr, 0, Sine(1000, c.rate)))
        << a.ep.error();

    ASSERT_EQ(0, LivelibConnectOn(a.handle()));
    // The called address has no user part and a has no account; the target then carries the user
    // anonymous.
    EXPECT_STREQ(("sip:anonymous@127.0.0.1:" + std::to_string(bSip)).c_str(),
                 NacipCallTarget(a.engine()->sip));
    ASSERT_TRUE(PumpUntil(
        {&a, &b}, [&] { return b.Seen(2) != kNoEvent; }, 5s))
        << b.Words();
    EXPECT_EQ(MakeLivelibEvent(kNone, 2), b.Seen(2));
    ASSERT_EQ(0, LivelibTakeCall(b.handle()));
    ASSERT_TRUE(PumpUntil(
        {&a, &b}, [&] { return a.Seen(7) != kNoEvent && b.Seen(12) != kNoEvent; }, 5s))
        << a.Words() << "| " << b.Words();
    EXPECT_EQ(MakeLivelibEvent(200, 7), a.Seen(7));
    // Only the type of event 12 is checked; its status is left open.
    EXPECT_EQ(12, LivelibEventType(b.Seen(12)));
    // Both sides agreed on the station's codec.
    EXPECT_EQ(c.codec, a.ep.config().receiveCodec);
    EXPECT_EQ(c.codec, b.ep.config().receiveCodec);
    EXPECT_EQ(c.codec, b.ep.config().codec);
    // Each side's remote port must be the other's own media port, which it can know only from the
    // exchanged descriptions.
    EXPECT_EQ(b.ep.port(), a.ep.config().remotePorts[0]);
    EXPECT_EQ(a.ep.port(), b.ep.config().remotePorts[0]);

    ASSERT_TRUE(a.SendToPeer());
    ASSERT_TRUE(b.SendToPeer());
    PumpFor({&a, &b}, 2s);
    EXPECT_GT(ToneDbfs(a, 1500), -20) << "b to a";
    EXPECT_GT(ToneDbfs(b, 1000), -20) << "a to b";

    LivelibHangUp(a.handle());
    // Either closing event ends the wait, because 22 may come before 21. The further 300 ms let
    // the other one arrive: b, which was hung up on, must have seen 21, while for a one of the two
    // is enough.
    ASSERT_TRUE(PumpUntil(
        {&a, &b}, [&] { return b.Seen(21) != kNoEvent || b.Seen(22) != kNoEvent; }, 5s))
        << b.Words();
    PumpFor({&a, &b}, 300ms);
    EXPECT_NE(kNoEvent, b.Seen(21)) << b.Words();
    EXPECT_TRUE(a.Seen(21) != kNoEvent || a.Seen(22) != kNoEvent) << a.Words();
    a.ep.Stop();
    b.ep.Stop();
}

// 5% of the packets of a SIP call lost on the way: each is concealed, no gap
// is heard and the statistics count them.
TEST(SipCallLoss, FivePercentLossIsConcealed) {
    const Codec c = kInProcess[0];
    const int bSip = zt::FreeUdpPort();
    // Starts the count that the gap check at the end reads through LatencyEvents(); it is left out
    // when ZENU_TRACE is set.
    if (!std::getenv("ZENU_TRACE")) zt::CountLatencyEvents();
    SipEnd a, b;
    // b gets no signal to send, since only the direction from a to b is examined.
    ASSERT_TRUE(b.Start(c, "127.0.0.1", nullptr, nullptr, bSip, nullptr));
    ASSERT_EQ(0, LivelibRegister(b.handle()));
    ASSERT_TRUE(a.Start(c, "127.0.0.1:" + std::to_string(bSip), nullptr, nullptr, 0, Sine(1000, c.rate)));
    ASSERT_TRUE(CallTaken(a, b));
    // a sends to the negotiated port through the relay.
    zt::Impairment impairment;
    // With a fixed seed the losses do not change at random between runs; the check on counts.lost
    // below catches a seed that loses too few packets.
    impairment.seed = 11;
    impairment.loss = 0.05;
    impairment.spareFirst = 50;
    impairment.lossSpacing = 2;
    zt::ImpairmentRelay relay;
    // The relay forwards to the port that b named in the call, so it can start only after the call
    // is taken. SetRemote then turns a's stream to the relay.
    ASSERT_TRUE(relay.Start(a.ep.config().remotePorts[0], impairment));
    ASSERT_TRUE(a.ep.SetRemote("127.0.0.1", relay.port()));
    PumpFor({&a, &b}, 3s);
    const zt::RelayCounts counts = relay.counts();
    const NetStatistics stats = b.ep.Statistics();
    LivelibHangUp(a.handle());
    a.ep.Stop();
    relay.Stop();
    const std::vector<int32_t> got = b.ep.Received();
    b.ep.Stop();
    ASSERT_GT(counts.lost, 5) << "the seed lost too little to test";
    // A loss is counted when its slot reaches playout; the statistics are read while the
    // call runs, so losses still inside the jitter buffer are not counted yet.
    EXPECT_LE(stats.lostPackets, counts.lost);
    // With 12 packets lost in the relay and 4 buffers in use, b may report from 7 to 12 lost
    // packets.
    EXPECT_GE(stats.lostPackets, counts.lost - stats.buffersInUse - 1);
    const int ch = b.ep.outputChannels();
    const int rate = b.ep.deviceRate();
    const std::vector<float> x = zt::FromInt32(got);
    const size_t frames = x.size() / ch;
    const auto onset = zt::FirstOnset(x.data(), frames, ch, 0, -30.0);
    ASSERT_TRUE(onset.has_value());
    // Starts 100 ms after the onset, 4800 frames at 48000 Hz, so that the start of the tone is not
    // judged.
    const size_t from = *onset + rate / 10;
    // More than one second must remain. This also keeps the unsigned subtraction for length from
    // wrapping around.
    ASSERT_LT(from + rate, frames);
    // Up to the last 100 ms (the call's end).
    const size_t length = frames - from - rate / 10;
    const auto gaps = zt::FindGaps(x.data() + from * ch, length, ch, 0, rate, -40.0, 3.0);
    // Concealment leaves no gap; only a traced latency step of the receiver (a dummy
    // packet on a loaded machine) may.
    EXPECT_LE(static_cast<int64_t>(gaps.size()), zt::LatencyEvents())
        << gaps.size() << " gaps, first at " << gaps.front().StartMs(rate) << " ms";
    // Measured over the whole stretch, so the tone must keep its level through the concealed
    // packets, not just avoid gaps.
    EXPECT_GT(zt::GoertzelDbfs(x.data() + from * ch, length, ch, 0, rate, 1000), -15);
}

INSTANTIATE_TEST_SUITE_P(Codecs, DirectCall, ::testing::ValuesIn(kInProcess),
                         [](const ::testing::TestParamInfo<Codec>& i) { return std::string(i.param.name); });

}   // namespace

namespace {

// Codecs with a library adapter: the far end is the engine tool in its own
// process, answering in SIP mode.
const Codec kWithTool[] = {
    {"OpusStereo48k", CodecOpusAudio, 48000, 2, 128000},
    {"AacLd", CodecAacLd, 48000, 2, 128000},
};

class ToolCall : public ::testing::TestWithParam<Codec> {};

// The same call as between two engines, but the answering side can be judged only by its printed
// lines and by the recording it leaves in dir.
TEST_P(ToolCall, AudioBothWaysWithTheToolAnswering) {
    const Codec c = GetParam();
    zt::TempDir dir;
    const int toolSip = zt::FreeUdpPort();
    ASSERT_GT(toolSip, 0);
    zt::PeerProcess tool;
    // The tool must be ready to answer before a calls its port.
    ASSERT_TRUE(StartAnsweringTool(tool, c, toolSip, dir));
    SipEnd a;
    ASSERT_TRUE(a.Start(c, "127.0.0.1:" + std::to_string(toolSip), nullptr, nullptr, 0, Sine(1000, c.rate)));
    ASSERT_TRUE(ToolAnswers(a));
    EXPECT_EQ(c.codec, a.ep.config().receiveCodec);
    // An ASSERT inside a helper only leaves that helper; this wrapper makes it end the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(HearTheToolAndHangUp(a, tool));
    const std::string out = tool.Output();
    EXPECT_NE(std::string::npos, out.find("\"ok\":true")) << out;
    // 65535 is kNone in decimal: an incoming call without a SIP status.
    EXPECT_NE(std::string::npos, out.find("{\"type\":2,\"status\":65535}")) << out;
    // The text stops after the comma, so any status is accepted with event 21.
    EXPECT_NE(std::string::npos, out.find("{\"type\":21,")) << out;
    EXPECT_NE(std::string::npos, out.find("\"format\":{\"codec\":" + std::to_string(c.codec) + ",")) << out;
    ASSERT_NO_FATAL_FAILURE(ExpectToolHeardOurTone(dir));
}

INSTANTIATE_TEST_SUITE_P(Codecs, ToolCall, ::testing::ValuesIn(kWithTool),
                         [](const ::testing::TestParamInfo<Codec>& i) { return std::string(i.param.name); });

class ThroughKamailio : public Kamailio {};

// Both stations have accounts, so the call goes through the server by user name. The location
// table is read twice: after registration it must hold both users, and after connect-off neither.
TEST_F(ThroughKamailio, RegisterCallHangUpAndConnectOffEmptiesTheLocationTable) {
    const Codec c = kInProcess[0];
    const std::string domain = "@" + Server();
    SipEnd a, b;
    ASSERT_TRUE(a.Start(c, "bob", ("alice" + domain).c_str(), kPassword, 0, Sine(1000, c.rate)))
        << a.ep.error();
    ASSERT_TRUE(b.Start(c, "alice", ("bob" + domain).c_str(), kPassword, 0, Sine(1500, c.rate)))
        << b.ep.error();
    // A station with an account registers first; the call follows the next connect.
    ASSERT_EQ(0, LivelibConnectOn(a.handle()));
    // b registers explicitly while a does so through its first connect; both ways must lead to
    // event 0 with status 200.
    ASSERT_EQ(0, LivelibRegister(b.handle()));
    ASSERT_TRUE(PumpUntil(
        {&a, &b}, [&] { return a.Seen(0) != kNoEvent && b.Seen(0) != kNoEvent; }, 10s))
        << a.Words() << "| " << b.Words() << kam.Output();
    EXPECT_EQ(MakeLivelibEvent(200, 0), a.Seen(0));
    EXPECT_EQ(MakeLivelibEvent(200, 0), b.Seen(0));
    const std::string location = Location();
    EXPECT_NE(std::string::npos, location.find("alice")) << location;
    EXPECT_NE(std::string::npos, location.find("bob")) << location;

    ASSERT_EQ(0, LivelibConnectOn(a.handle()));
    // The bare name bob has been completed to a full SIP URI.
    EXPECT_STREQ("sip:bob@127.0.0.1", NacipCallTarget(a.engine()->sip));
    ASSERT_TRUE(PumpUntil(
        {&a, &b}, [&] { return b.Seen(2) != kNoEvent; }, 5s))
        << a.Words() << "| " << b.Words();
    EXPECT_EQ(MakeLivelibEvent(kNone, 2), b.Seen(2));
    // The caller reaches b as its plain user name, without scheme or host.
    EXPECT_EQ("alice", b.remoteParties.back());
    ASSERT_EQ(0, LivelibTakeCall(b.handle()));
    ASSERT_TRUE(PumpUntil(
        {&a, &b}, [&] { return a.Seen(7) != kNoEvent && b.Seen(12) != kNoEvent; }, 5s))
        << a.Words() << "| " << b.Words();
    EXPECT_EQ(MakeLivelibEvent(200, 7), a.Seen(7));
    ASSERT_TRUE(a.SendToPeer());
    ASSERT_TRUE(b.SendToPeer());
    PumpFor({&a, &b}, 1500ms);
    EXPECT_GT(ToneDbfs(a, 1500), -20) << "b to a";
    EXPECT_GT(ToneDbfs(b, 1000), -20) << "a to b";

    // Here the called side hangs up, the reverse of the direct call, so a is the one that must see
    // event 21.
    LivelibHangUp(b.handle());
    ASSERT_TRUE(PumpUntil(
        {&a, &b}, [&] { return a.Seen(21) != kNoEvent; }, 5s))
        << a.Words();
    PumpFor({&a, &b}, 300ms);
    EXPECT_TRUE(b.Seen(21) != kNoEvent || b.Seen(22) != kNoEvent) << b.Words();

    LivelibConnectOff(a.handle());
    LivelibConnectOff(b.handle());
    // The table is read without pumping the engines again, so LivelibConnectOff must have finished
    // unregistering by the time it returns.
    const std::string after = Location();
    EXPECT_EQ(std::string::npos, after.find("alice")) << after;
    EXPECT_EQ(std::string::npos, after.find("bob")) << after;
    a.ep.Stop();
    b.ep.Stop();
}

// The far end answers and then vanishes: connect-off ends the wait for its BYE
// answer and still unregisters every identity, the extra one included (a line
// with too few fields is skipped).
TEST_F(ThroughKamailio, ConnectOffUnregistersWhenTheByeIsNotAnswered) {
    // bob is a bare SIP agent instead of an engine, so that it can answer the call and then
    // disappear without any sign-off.
    uat::Agent bob;
    ASSERT_TRUE(bob.Start(IPPROTO_UDP, AF_INET));
    {
        // The lock covers building and sending the request; the block ends before the wait for the
        // result.
        zt::AgentLock held(bob.ctx);
        sipua::add_authentication_info(bob.ctx, "bob", "bob", kPassword, nullptr, nullptr);
        osip_message_t* reg = nullptr;
        const int rid = sipua::register_build_initial_register(
            bob.ctx, "<sip:bob@127.0.0.1>", ("sip:" + Server()).c_str(), nullptr, 60, &reg);
        ASSERT_GT(rid, 0);
        ASSERT_EQ(0, sipua::register_send_register(bob.ctx, rid, reg));
    }
    // Without a completed registration the server could not pass a's call on to bob.
    zt::EventHolder ok(bob.Wait(sipua::EXOSIP_REGISTRATION_SUCCESS, 5000));
    ASSERT_NE(nullptr, ok);
    ok.reset();

    const Codec c = kInProcess[1];
    // A complete line has five fields, ending in the user and the password. "broken,line" has two,
    // yet it is counted in extraIdentityCount, so the good line must be found behind it.
    const std::string extra = "second," + Server() + ",Carol,carol," + kPassword;
    // The configuration is given a pointer to this array; lines and extra are declared before a
    // and so outlive it.
    const char* lines[] = {"broken,line", extra.c_str()};
    SipEnd a;
    ASSERT_TRUE(a.Start(c, "bob", ("alice@" + Server()).c_str(), kPassword, 0, nullptr, ProtoNacip,
                        [&lines](LivelibEngine* e) {
                            e->config->extraIdentities = lines;
                            e->config->extraIdentityCount = 2;
                            LivelibEngine* handle = e;
                            // Configures the engine again, now that the extra identities are in
                            // the configuration. A failed ASSERT here leaves only the lambda.
                            ASSERT_EQ(0, LivelibConfigure(&handle, e->config));
                        }));
    ASSERT_EQ(0, LivelibRegister(a.handle()));
    ASSERT_TRUE(PumpUntil(
        {&a}, [&] { return a.Seen(0) != kNoEvent; }, 10s))
        << a.Words();
    // Event 0 may belong to the first identity that succeeds; the extra time lets the other
    // registration finish before the table is read.
    PumpFor({&a}, 300ms);
    std::string location = Location();
    EXPECT_NE(std::string::npos, location.find("alice")) << location;
    EXPECT_NE(std::string::npos, location.find("carol")) << location;

    ASSERT_EQ(0, LivelibConnectOn(a.handle()));
    zt::EventHolder invite;
    // Both ends must make progress: every turn polls a and then gives bob up to 20 ms, about 4
    // seconds in all.
    for (int i = 0; i < 200 && !invite; ++i) {
        a.Poll();
        invite.reset(bob.Wait(sipua::EXOSIP_CALL_INVITE, 20));
    }
    ASSERT_NE(nullptr, invite);
    {
        zt::AgentLock held(bob.ctx);
        osip_message_t* answer = nullptr;
        ASSERT_EQ(0, sipua::call_build_answer(bob.ctx, invite->tid, 200, &answer));
        // The port only has to make a valid answer; no audio is checked in this test.
        const std::string sdp = uat::Sdp("127.0.0.1", 7078);
        osip_message_set_body(answer, sdp.c_str(), sdp.size());
        osip_message_set_content_type(answer, "application/sdp");
        ASSERT_EQ(0, sipua::call_send_answer(bob.ctx, invite->tid, 200, answer));
    }
    invite.reset();
    ASSERT_TRUE(PumpUntil(
        {&a}, [&] { return a.Seen(7) != kNoEvent; }, 5s))
        << a.Words();
    sipua::quit(bob.ctx);   // gone without a word

    // The limit covers the whole of connect-off: giving up on the BYE and unregistering alice and
    // carol.
    const int64_t start = MonotonicMs();
    LivelibConnectOff(a.handle());
    EXPECT_LT(MonotonicMs() - start, 3500) << "bounded wait";
    location = Location();
    EXPECT_EQ(std::string::npos, location.find("alice")) << location;
    EXPECT_EQ(std::string::npos, location.find("carol")) << location;
    a.ep.Stop();
}

// Each engine watches the other; the state one sets reaches the other as PIDF.
TEST_F(ThroughKamailio, PresenceOfTheOtherStationFollowsItsState) {
    const Codec c = kInProcess[1];
    SipEnd a, b;
    ASSERT_TRUE(a.Start(c, "bob", ("alice@" + Server()).c_str(), kPassword, 0, nullptr));
    ASSERT_TRUE(b.Start(c, "alice", ("bob@" + Server()).c_str(), kPassword, 0, nullptr));
    // The lists end with a null pointer. One entry has the sip: scheme and the other does not; the
    // table shows bob's without it.
    const char* watchBob[] = {"sip:bob@127.0.0.1", nullptr};
    const char* watchAlice[] = {"alice@127.0.0.1", nullptr};
    LivelibSetSubscriptions(a.handle(), watchBob);
    LivelibSetSubscriptions(b.handle(), watchAlice);
    // b's state is set and b registered before a registers, so there is already a state to report
    // when a subscribes.
    LivelibSetPresenceState(b.handle(), 1);
    ASSERT_EQ(0, LivelibRegister(b.handle()));
    ASSERT_TRUE(PumpUntil(
        {&a, &b}, [&] { return b.Seen(0) != kNoEvent; }, 10s))
        << b.Words();
    ASSERT_EQ(0, LivelibRegister(a.handle()));
    presence* table = nullptr;
    // The result is the number of entries, one here. The entry exists with its URI before any
    // state has arrived.
    ASSERT_EQ(1, LivelibGetPresence(a.handle(), &table));
    EXPECT_STREQ("bob@127.0.0.1", table[0].uri);
    // Fetches the table anew at each call. True once the one entry has subscription state 2,
    // carries the wanted state, and event 37 has been seen at a.
    auto stateIs = [&](int state) {
        presence* t = nullptr;
        return LivelibGetPresence(a.handle(), &t) == 1 && t[0].subscriptionState == 2 &&
               t[0].state == state && a.Seen(37) != kNoEvent;
    };
    ASSERT_TRUE(PumpUntil(
        {&a, &b}, [&] { return stateIs(1); }, 10s))
        << a.Words() << "| " << b.Words() << " state " << table[0].state << " sub "
        << table[0].subscriptionState;
    EXPECT_EQ(MakeLivelibEvent(kNone, 37), a.Seen(37));
    EXPECT_NE(kNoEvent, b.Seen(38)) << "b saw alice's subscription: " << b.Words();

    // Starting from 1, each state differs from the one before it, so a value left over from the
    // previous step cannot satisfy the wait.
    const int states[] = {5, 4, 2, 0};
    for (int state : states) {
        LivelibSetPresenceState(b.handle(), state);
        EXPECT_TRUE(PumpUntil(
            {&a, &b}, [&] { return stateIs(state); }, 5s))
            << "state " << state << ": " << table[0].state;
    }
    LivelibConnectOff(a.handle());
    LivelibConnectOff(b.handle());
    a.ep.Stop();
    b.ep.Stop();
}

// A station with two local ports answers an offer of redundant streams with
// both, unless a STUN test settled its address: then with the tested port only.
TEST(SessionStun, TestedStationAnswersWithASinglePort) {
    if (!zt::PeerProcess::ProgramAvailable("stund")) GTEST_SKIP() << "stund not installed";
    zt::TempDir dir;
    const int primary = zt::FreeUdpPort(), secondary = zt::FreeUdpPort();
    zt::PeerProcess stund;
    ASSERT_TRUE(stund.Start({"stund", "-h", "127.0.0.1", "-a", "127.0.0.2", "-p", std::to_string(primary),
                             "-o", std::to_string(secondary)},
                            dir.path()))
        << stund.Error();
    // Waits until the port is bound, because b's test would otherwise get no reply.
    ASSERT_TRUE(stund.WaitForUdpBound(primary, 5s)) << stund.Output();
    const Codec c = kInProcess[1];
    for (bool withStun : {false, true}) {
        const int bSip = zt::FreeUdpPort();
        const int aSecond = zt::FreeUdpPort(), bSecond = zt::FreeUdpPort();
        SipEnd a, b;
        const std::string stun = "127.0.0.1:" + std::to_string(primary);
        ASSERT_TRUE(
            b.Start(c, "127.0.0.1", nullptr, nullptr, bSip, nullptr, ProtoNacip, [&](LivelibEngine* e) {
                // Only the second run names a STUN server. The engine is configured again to take
                // it up, and the listen port is then set again, since a calls b at bSip.
                if (withStun) {
                    std::snprintf(e->config->station->stunServer, sizeof e->config->station->stunServer, "%s",
                                  stun.c_str());
                    LivelibEngine* handle = e;
                    ASSERT_EQ(0, LivelibConfigure(&handle, e->config));
                    NacipSetListenPort(e->sip, bSip);
                }
                e->config->localPorts[1] = bSecond;
            }));
        ASSERT_EQ(0, LivelibRegister(b.handle()));
        ASSERT_TRUE(a.Start(c, "127.0.0.1:" + std::to_string(bSip), nullptr, nullptr, 0, nullptr, ProtoScSip,
                            [&](LivelibEngine* e) { e->config->localPorts[1] = aSecond; }));
        ASSERT_EQ(0, LivelibConnectOn(a.handle()));
        ASSERT_TRUE(PumpUntil(
            {&a, &b}, [&] { return b.Seen(2) != kNoEvent; }, 10s))
            << b.Words();
        ASSERT_EQ(0, LivelibTakeCall(b.handle()));
        // Checked in both runs: b reads the second stream of the offer even when it answers with a
        // single port.
        EXPECT_EQ(aSecond, b.ep.config().remotePorts[1]) << "the offer's redundant stream";
        ASSERT_TRUE(PumpUntil(
            {&a, &b}, [&] { return a.Seen(7) != kNoEvent; }, 5s))
            << a.Words();
        EXPECT_EQ(b.ep.port(), a.ep.config().remotePorts[0]) << "stun " << withStun;
        // a learns b's second port from the answer alone: bSecond without STUN, 0 with it.
        EXPECT_EQ(withStun ? 0 : bSecond, a.ep.config().remotePorts[1]) << "stun " << withStun;
        LivelibHangUp(a.handle());
        a.ep.Stop();
        b.ep.Stop();
    }
}

// The engine tool registers with kamailio and calls a registered engine by
// its SIP URI.
TEST_F(ThroughKamailio, ToolRegistersAndCallsByUri) {
    const Codec c = {"Opus", CodecOpusAudio, 48000, 2, 128000};
    SipEnd b;
    ASSERT_TRUE(b.Start(c, "alice", ("bob@" + Server()).c_str(), kPassword, 0, Sine(1500, c.rate)));
    ASSERT_EQ(0, LivelibRegister(b.handle()));
    ASSERT_TRUE(PumpUntil(
        {&b}, [&] { return b.Seen(0) != kNoEvent; }, 10s))
        << b.Words();
    zt::PeerProcess tool;
    ASSERT_TRUE(tool.Start({zt::paths::kEngineTool, "--sip-user", "alice@" + Server(), "--sip-password",
                            kPassword, "--sip-call", "sip:bob@127.0.0.1", "--codec", std::to_string(c.codec),
                            "--channels", "2", "--bitrate", "128000", "--tone", "1000", "--duration", "2"},
                           dir.path()))
        << tool.Error();
    ASSERT_TRUE(PumpUntil(
        {&b}, [&] { return b.Seen(2) != kNoEvent; }, 10s))
        << b.Words() << tool.Output();
    ASSERT_EQ(0, LivelibTakeCall(b.handle()));
    ASSERT_TRUE(b.SendToPeer());
    // Waits for the tool to hang up, so the tone is measured on what b received during the whole
    // call.
    ASSERT_TRUE(PumpUntil(
        {&b}, [&] { return b.Seen(21) != kNoEvent; }, 10s))
        << b.Words() << tool.Output();
    EXPECT_GT(ToneDbfs(b, 1000), -22) << "the tool's tone";
    ASSERT_TRUE(tool.WaitForExit(10s));
    const std::string out = tool.Output();
    EXPECT_NE(std::string::npos, out.find("{\"type\":0,\"status\":200}")) << out;
    EXPECT_NE(std::string::npos, out.find("\"ok\":true")) << out;
    LivelibConnectOff(b.handle());
    b.ep.Stop();
    // alice was the tool's account, so the tool must have unregistered before it exited.
    const std::string after = Location();
    EXPECT_EQ(std::string::npos, after.find("alice")) << after;
}

// A wrong password is reported as a registration failure with the registrar's
// status, and no call is placed.
TEST_F(ThroughKamailio, WrongPasswordIsReported) {
    const Codec c = kInProcess[1];
    SipEnd a;
    ASSERT_TRUE(a.Start(c, "bob", ("alice@" + Server()).c_str(), "not-the-password", 0, nullptr));
    ASSERT_EQ(0, LivelibConnectOn(a.handle()));
    // Pumps for a fixed time instead of waiting for an event, because the test must also show that
    // events 0 and 7 do not come.
    PumpFor({&a}, 1500ms);
    EXPECT_EQ(kNoEvent, a.Seen(0)) << a.Words();
    ASSERT_NE(kNoEvent, a.Seen(1)) << a.Words();
    // Either status counts as a refusal by the registrar.
    const int status = LivelibEventStatus(a.Seen(1));
    EXPECT_TRUE(status == 401 || status == 403) << a.Words();
    EXPECT_EQ(kNoEvent, a.Seen(7)) << a.Words();
    // A hang-up without a call returns at once.
    const int64_t start = MonotonicMs();
    LivelibHangUp(a.handle());
    EXPECT_LT(MonotonicMs() - start, 200);
    a.ep.Stop();
    EXPECT_EQ(std::string::npos, Location().find("alice"));
}

}   // namespace

// The address a direct call announces in Via, Contact and From and in the offer's
// c= line is the one the host's routing uses to reach the called address.
namespace {

// The first IPv4 address of an interface that is up and not loopback; empty if none.
std::string LanAddress() {
    ifaddrs* list = nullptr;
    // A failed query looks the same as having no such interface; the caller then leaves out the
    // LAN case.
    if (getifaddrs(&list) != 0) return {};
    std::string found;
    for (ifaddrs* i = list; i && found.empty(); i = i->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before its family is
        // read.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP) ||
            (i->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
        found = text;
    }
    // Safe for the result, because the address has already been copied into found as text.
    freeifaddrs(list);
    return found;
}

// The host of a header line of the message: "Via: SIP/2.0/UDP host:port;..." or a
// URI "<sip:user@host:port>".
std::string HostIn(const std::string& message, const std::string& header) {
    // The leading CRLF ties the name to the start of a line. "?" for a missing header equals no
    // expected address, so the comparison fails visibly.
    const size_t at = message.find("\r\n" + header + ":");
    if (at == std::string::npos) return "?";
    const std::string line = message.substr(at + 2, message.find("\r\n", at + 2) - at - 2);
    size_t from = header == "Via" ? line.find(' ', line.find("SIP/2.0/")) + 1 : line.find("sip:") + 4;
    if (header != "Via" && line.find('@', from) != std::string::npos) from = line.find('@', from) + 1;
    // An IPv6 host contains colons itself, so it is taken from between its brackets: "[::1]:5060"
    // gives "::1", the form used in the cases.
    if (line[from] == '[') return line.substr(from + 1, line.find(']', from) - from - 1);
    return line.substr(from, line.find_first_of(":;>", from) - from);
}

TEST(SessionLocalAddress, AnnouncedAddressIsTheOneRoutingUsesTowardsTheCalledHost) {
    struct Case {
        std::string name, called, announced;
        int family;
    };
    const std::string lan = LanAddress();
    std::vector<Case> cases = {
        {"loopback", "127.0.0.1", "127.0.0.1", AF_INET},
        // The kernel answers a second loopback address from 127.0.0.1 ("src" of its route).
        {"second loopback address", "127.0.0.2", "127.0.0.1", AF_INET},
        {"IPv6 loopback", "::1", "::1", AF_INET6},
    };
    // Added only on a host with such an address; calling its own LAN address must announce that
    // same address.
    if (!lan.empty()) cases.push_back({"LAN address", lan, lan, AF_INET});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The called station: a socket that takes the INVITE and never answers.
        const int fd = socket(c.family, SOCK_DGRAM, 0);
        ASSERT_GE(fd, 0);
        // Large enough for either family. Being zeroed, it leaves the port at 0, so bind lets the
        // system choose a free one.
        sockaddr_storage ss{};
        socklen_t len = 0;
        if (c.family == AF_INET6) {
            auto* s6 = reinterpret_cast<sockaddr_in6*>(&ss);
            s6->sin6_family = AF_INET6;
            inet_pton(AF_INET6, c.called.c_str(), &s6->sin6_addr);
            len = sizeof *s6;
        } else {
            auto* s4 = reinterpret_cast<sockaddr_in*>(&ss);
            s4->sin_family = AF_INET;
            inet_pton(AF_INET, c.called.c_str(), &s4->sin_addr);
            len = sizeof *s4;
        }
        ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&ss), len)) << std::strerror(errno);
        // Reads back the port that the system chose, which becomes part of the called address.
        getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len);
        const int port = ntohs(c.family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port
                                                    : reinterpret_cast<sockaddr_in*>(&ss)->sin_port);
        // IPv6 addresses need brackets to keep the port apart, as in "[::1]:40000".
        const std::string server =
            (c.family == AF_INET6 ? "[" + c.called + "]" : c.called) + ":" + std::to_string(port);

        SipEnd a;
        ASSERT_TRUE(
            a.Start(kInProcess[1], server, nullptr, nullptr, 0, nullptr, ProtoNacip, [&](LivelibEngine* e) {
                // No chosen interface (the harness names 127.0.0.1), as the
                // binding configures the session by default.
                e->sip->settings.localIPv4[0] = '\0';
                if (c.family == AF_INET6) LivelibSetOption(&e, OptSipIPv6, 1);
            }));
        ASSERT_EQ(0, LivelibConnectOn(a.handle()));
        std::string invite;
        char buf[8192];
        const int64_t until = MonotonicMs() + 5000;
        // Reads until an INVITE arrives or 5 seconds have passed, ignoring other packets. a is not
        // polled meanwhile, so the request has to go out without it.
        while (invite.empty() && MonotonicMs() < until) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) != 1) continue;
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            // The length test comes first: it rules out the -1 of a failed recv and packets too
            // short to compare. The buffer has no terminator, so the length is passed on to
            // assign.
            if (n > 7 && std::memcmp(buf, "INVITE ", 7) == 0) invite.assign(buf, static_cast<size_t>(n));
        }
        // Closed before the next ASSERT, which would otherwise leave the function with the socket
        // open.
        close(fd);
        ASSERT_FALSE(invite.empty());
        EXPECT_EQ(c.announced, HostIn(invite, "Via")) << invite;
        EXPECT_EQ(c.announced, HostIn(invite, "Contact")) << invite;
        EXPECT_EQ(c.announced, HostIn(invite, "From")) << invite;
        const std::string cLine =
            std::string("\r\nc=IN ") + (c.family == AF_INET6 ? "IP6 " : "IP4 ") + c.announced + "\r\n";
        EXPECT_NE(invite.find(cLine), std::string::npos) << invite;
        a.ep.Stop();
    }
}

}   // namespace
