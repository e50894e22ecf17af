// Hostile input: malformed and mutated messages over UDP and TCP must never
// crash, leak or stall the agent; it keeps answering well-formed requests.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ua_harness.h"
#include "sipua_scoped.h"
#include "test_clock.h"
#include "util/clock.h"

using namespace sipua;

namespace {

// Feeds a SIP agent raw datagrams and stream bytes from plain sockets and judges it by what comes
// back and by the events it reports. Text builders make the messages, RawPeer carries them over
// UDP, and a well-formed OPTIONS after hostile input shows by its 200 that the agent still works.
// The timing tests give the agent a clock that they move by hand, while waits for datagrams run on
// MonotonicMs, so waiting does not move the agent's timers. Messages sent to one agent need their
// own branch and Call-ID wherever they are to count as separate requests.
sockaddr_in LoopbackAddress(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A bare UDP endpoint on loopback; LoopbackUdpSocket fills in port_, which the message builders
// put in the Via so that answers can find their way back. The object owns its descriptor and
// closes it when destroyed, so it is passed by reference: a copy would close the same descriptor a
// second time.
class RawPeer {
public:
    RawPeer() { fd_ = uat::LoopbackUdpSocket(&port_); }
    ~RawPeer() { close(fd_); }
    int port() const { return port_; }

    // The length comes from size(), not from a terminator, so zero bytes put in by a mutation are
    // sent as well.
    void Send(int to, const std::string& data) {
        sockaddr_in a = LoopbackAddress(to);
        sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }

    // Every datagram that arrives within ms.
    std::vector<std::string> Receive(int ms) {
        // The full time is always spent, even when a datagram comes at once; callers that want to
        // stop early ask for short slices in a loop. What arrives later stays queued in the socket
        // for the next call.
        std::vector<std::string> out;
        int64_t until = MonotonicMs() + ms;
        // Larger than a UDP payload over IPv4 can be, so recv does not cut an answer short.
        char buf[65536];
        while (MonotonicMs() < until) {
            pollfd p{fd_, POLLIN, 0};
            // Polling in slices of 20 ms lets the loop look at the deadline again, so silence
            // overruns it by about one slice at most.
            if (poll(&p, 1, 20) != 1) continue;
            ssize_t n = recv(fd_, buf, sizeof buf, 0);
            if (n > 0) out.emplace_back(buf, static_cast<size_t>(n));
        }
        return out;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// The branch text goes into the Call-ID as well, which lets an answer be matched to its request:
// "alive3" gives branch z9hG4bKalive3 and Call-ID probe-alive3.
std::string Options(int peerPort, int agentPort, const std::string& branch) {
    return "OPTIONS sip:bob@127.0.0.1:" + std::to_string(agentPort) +
           " SIP/2.0\r\n"
           "Via: SIP/2.0/UDP 127.0.0.1:" +
           std::to_string(peerPort) + ";branch=z9hG4bK" + branch +
           "\r\n"
           "From: <sip:probe@127.0.0.1>;tag=p1\r\n"
           "To: <sip:bob@127.0.0.1>\r\n"
           "Call-ID: probe-" +
           branch +
           "\r\n"
           "CSeq: 1 OPTIONS\r\n"
           "Max-Forwards: 70\r\n"
           "Content-Length: 0\r\n\r\n";
}

// The CSeq and the Content-Length are taken as text and are not checked against the method or the
// body, so that a caller can make them disagree. The extra text is pasted in front of Contact and
// has to be empty or whole header lines, each with its line end. Branch and Call-ID are fixed; a
// test that needs separate calls must replace them.
std::string Invite(int peerPort, int agentPort, const std::string& cseq, const std::string& extra,
                   const std::string& contentLength, const std::string& body) {
    return "INVITE sip:bob@127.0.0.1:" + std::to_string(agentPort) +
           " SIP/2.0\r\n"
           "Via: SIP/2.0/UDP 127.0.0.1:" +
           std::to_string(peerPort) + ";branch=z9hG4bKfuzz" +
           "\r\n"
           "From: \"\" <sip:1234@127.0.0.1>;tag=f1\r\n"
           "To: <sip:bob@127.0.0.1>\r\n"
           "Call-ID: fuzz-call\r\n"
           "CSeq: " +
           cseq + "\r\n" + extra + "Contact: <sip:1234@127.0.0.1:" + std::to_string(peerPort) +
           ">\r\n"
           "Content-Type: application/sdp\r\n"
           "Content-Length: " +
           contentLength + "\r\n\r\n" + body;
}

// Incoming calls nobody answers are bounded; beyond that the agent is busy.
TEST(Flood, UnansweredInvitesAreBounded) {
    uat::Agent ua;
    ASSERT_TRUE(ua.Start(IPPROTO_UDP, AF_INET));
    RawPeer peer;
    const std::string sdp = uat::Sdp("127.0.0.1", 5004);
    for (int i = 0; i < 40; ++i) {
        std::string m = Invite(peer.port(), ua.port, "1 INVITE", "", std::to_string(sdp.size()), sdp);
        // Without a branch and a Call-ID of its own, each INVITE would look like the first one
        // sent again instead of a new call. The counts 11 and 18 are the lengths of the replaced
        // texts.
        m.replace(m.find("z9hG4bKfuzz"), 11, "z9hG4bKflood" + std::to_string(i));
        m.replace(m.find("Call-ID: fuzz-call"), 18, "Call-ID: flood-" + std::to_string(i));
        peer.Send(ua.port, m);
    }
    int invites = 0;
    // The comparison adds one for each INVITE event and nothing for other types. Of the 40 calls
    // 32 are reported, and the remaining 8 must turn up below as refusals.
    for (int t : ua.Drain(500)) invites += t == EXOSIP_CALL_INVITE;
    EXPECT_EQ(32, invites);
    std::set<std::string> refused;   // each 503 comes again until its ACK: count calls
    for (const std::string& r : peer.Receive(300)) {
        size_t id = r.find("Call-ID: flood-");
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix; the other tests use the same idiom.
        if (r.rfind("SIP/2.0 503", 0) == 0 && id != std::string::npos)
            refused.insert(r.substr(id, r.find("\r\n", id) - id));
    }
    EXPECT_EQ(8u, refused.size());
}

// The agent is alive when a well-formed OPTIONS still gets its 200.
bool Answers(uat::Agent& ua, RawPeer& peer, int n) {
    // The number goes into the Call-ID so that a late answer to an earlier probe is not taken for
    // this one. Numbers must rise within a test: the search for probe-alive1 would also match
    // probe-alive10.
    peer.Send(ua.port, Options(peer.port(), ua.port, "alive" + std::to_string(n)));
    int64_t until = MonotonicMs() + 3000;
    while (MonotonicMs() < until) {
        ua.Drain(30);   // events are taken and freed: unanswered ones get the usual answer
        for (const std::string& m : peer.Receive(30))
            if (m.rfind("SIP/2.0 200", 0) == 0 &&
                m.find("probe-alive" + std::to_string(n)) != std::string::npos)
                return true;
    }
    return false;
}

TEST(Malformed, TableOfBrokenMessages) {
    uat::Agent ua;
    ASSERT_TRUE(ua.Start(IPPROTO_UDP, AF_INET));
    RawPeer peer;
    const int p = peer.port(), a = ua.port;
    const std::string sdp = uat::Sdp("127.0.0.1", 5004);
    // With expect400 false the replies are not looked at, so a case may be answered or dropped;
    // only the probe that follows it has to succeed.
    struct Case {
        const char* name;
        std::string text;
        bool expect400;
    };
    // The sizes passed to Invite are right except where the case is about the length. The CSeq of
    // twenty nines does not fit in 64 bits, let alone in the 31 that SIP allows; "1 BYE" is a
    // valid CSeq that contradicts the request line.
    std::vector<Case> cases = {
        {"garbage", "\x01\x02garbage\xff\xfe not sip at all", false},
        {"empty lines", "\r\n\r\n\r\n\r\n", false},
        {"truncated", Invite(p, a, "1 INVITE", "", std::to_string(sdp.size()), sdp).substr(0, 90), false},
        {"huge cseq", Invite(p, a, "99999999999999999999 INVITE", "", std::to_string(sdp.size()), sdp), true},
        {"cseq method differs", Invite(p, a, "1 BYE", "", std::to_string(sdp.size()), sdp), true},
        {"content-length too long", Invite(p, a, "1 INVITE", "", "100000", sdp), false},
        {"content-length negative", Invite(p, a, "1 INVITE", "", "-5", sdp), false},
        {"content-length not a number", Invite(p, a, "1 INVITE", "", "abc", sdp), false},
        {"oversized header", Invite(p, a, "1 INVITE", "X-Big: " + std::string(60000, 'a') + "\r\n", "0", ""),
         false},
        {"bad via",
         "OPTIONS sip:bob@127.0.0.1 SIP/2.0\r\nVia: nonsense;;;===\r\nFrom: <sip:a@b>;tag=1\r\n"
         "To: <sip:b@c>\r\nCall-ID: x\r\nCSeq: 1 OPTIONS\r\nContent-Length: 0\r\n\r\n",
         false},
        {"no call-id",
         "OPTIONS sip:bob@127.0.0.1 SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:" + std::to_string(p) +
             ";branch=z9hG4bKnocid\r\nFrom: <sip:a@b>;tag=1\r\nTo: <sip:b@c>\r\nCSeq: 1 OPTIONS\r\n"
             "Content-Length: 0\r\n\r\n",
         false},
        {"response garbage", "SIP/2.0 999999 What\r\nVia: x\r\n\r\n", false},
        {"bad sdp", Invite(p, a, "2 INVITE", "", "11", "v=0\r\nq=???"), false},
        {"many vias",
         Invite(
             p, a, "3 INVITE",
             [] {
                 // Called on the spot to build the extra headers: 500 Via lines with different
                 // branches, which land below the Via that Invite writes itself.
                 std::string v;
                 for (int i = 0; i < 500; ++i)
                     v += "Via: SIP/2.0/UDP 10.0.0.1:5060;branch=z9hG4bK" + std::to_string(i) + "\r\n";
                 return v;
             }(),
             "0", ""),
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        peer.Send(a, c.text);
        auto replies = peer.Receive(150);
        if (c.expect400) {
            bool got400 = false;
            for (auto& r : replies) got400 |= r.rfind("SIP/2.0 400", 0) == 0;
            EXPECT_TRUE(got400) << c.name;
        }
        // Probing after each case, not once at the end, ties a failure to the message that caused
        // it.
        EXPECT_TRUE(Answers(ua, peer, n++)) << "after " << c.name;
    }
}

// A well-formed OPTIONS with one header line replaced (or removed, when the
// replacement is empty); "start" replaces the request line.
std::string Torture(int peerPort, int agentPort, const std::string& id, const std::string& header,
                    const std::string& replacement, const std::string& body = "") {
    // The id goes into the branch, the From tag and the Call-ID, so each case is a request of its
    // own and is not absorbed as a repeat of the one before.
    const std::string p = std::to_string(peerPort), a = std::to_string(agentPort);
    // A list of pairs, not a map, because the order is the order on the wire and the start line
    // has to come first. Content-Length is worked out from the body, so it is right unless that
    // line is the one replaced.
    std::vector<std::pair<std::string, std::string>> lines = {
        {"start", "OPTIONS sip:bob@127.0.0.1:" + a + " SIP/2.0"},
        {"via", "Via: SIP/2.0/UDP 127.0.0.1:" + p + ";branch=z9hG4bKt" + id},
        {"from", "From: \"Probe\" <sip:probe@127.0.0.1>;tag=t" + id},
        {"to", "To: <sip:bob@127.0.0.1>"},
        {"call-id", "Call-ID: torture-" + id},
        {"cseq", "CSeq: 1 OPTIONS"},
        {"max-forwards", "Max-Forwards: 70"},
        {"content-length", "Content-Length: " + std::to_string(body.size())},
    };
    std::string m;
    for (auto& [name, line] : lines) {
        // The header name must match one of the keys exactly; with an unknown name the message
        // goes out unchanged.
        const std::string& text = name == header ? replacement : line;
        if (!text.empty()) m += text + "\r\n";
    }
    return m + "\r\n" + body;
}

// Torture messages of the RFC 4475 kinds get the standard answer when one can
// be addressed; the rest are dropped without an answer. The agent stays up.
TEST(Malformed, TortureMessagesGetTheStandardAnswers) {
    uat::Agent ua;
    ASSERT_TRUE(ua.Start(IPPROTO_UDP, AF_INET));
    RawPeer peer;
    const int p = peer.port(), a = ua.port;
    const std::string pp = std::to_string(p);
    // Stricter than the first table: each case names the first status that must come back, or 0
    // for silence.
    struct Case {
        const char* name;
        const char* header;
        std::string replacement;
        int status;   // 0: no answer at all
        std::string body = "";
    };
    // Each case spoils one line. The length of 5000, for instance, comes with a body of 5 bytes,
    // and the ACK keeps the CSeq of an OPTIONS. The cases that expect silence are a request
    // without a Via to answer to, an ACK and a response; SIP answers neither of the last two.
    const std::vector<Case> cases = {
        {"unknown protocol version", "start", "OPTIONS sip:bob@127.0.0.1 SIP/7.0", 505},
        {"negative content-length", "content-length", "Content-Length: -5", 400},
        {"content-length past the datagram", "content-length", "Content-Length: 5000", 400, "v=0\r\n"},
        {"content-length not a number", "content-length", "Content-Length: 1e2", 400},
        {"no from", "from", "", 400},
        {"no to", "to", "", 400},
        {"no call-id", "call-id", "", 400},
        {"empty call-id", "call-id", "Call-ID: ", 400},
        {"no cseq", "cseq", "", 400},
        {"cseq without method", "cseq", "CSeq: 1", 400},
        {"uri in brackets on the request line", "start", "OPTIONS <sip:bob@127.0.0.1> SIP/2.0", 400},
        {"unclosed quote", "from", "From: \"Probe <sip:probe@127.0.0.1>;tag=q", 400},
        {"from tag without value", "from", "From: <sip:probe@127.0.0.1>;tag=", 400},
        {"to tag without value", "to", "To: <sip:bob@127.0.0.1>;tag=", 400},
        {"branch without value", "via", "Via: SIP/2.0/UDP 127.0.0.1:" + pp + ";branch=", 400},
        {"no via", "via", "", 0},
        {"ack with the cseq of another method", "start", "ACK sip:bob@127.0.0.1 SIP/2.0", 0},
        {"unreadable response", "start", "SIP/2.0 200", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string id = std::to_string(n);
        const std::string text = Torture(p, a, id, c.header, c.replacement, c.body);
        peer.Send(a, text);
        std::vector<std::string> statuses;
        // "SIP/2.0 " is 8 characters long, so the three that follow are the status code.
        // Provisional answers would be listed too.
        for (const std::string& r : peer.Receive(200))
            if (r.rfind("SIP/2.0 ", 0) == 0) statuses.push_back(r.substr(8, 3));
        if (c.status) {
            // Has to be an ASSERT: front() on the next line needs an element.
            ASSERT_FALSE(statuses.empty()) << c.name;
            EXPECT_EQ(std::to_string(c.status), statuses.front()) << c.name;
        } else {
            // The message after << is evaluated only when the check fails, and then the list has a
            // front element.
            EXPECT_TRUE(statuses.empty()) << c.name << ": " << statuses.front();
        }
        EXPECT_TRUE(Answers(ua, peer, 1000 + n++)) << "after " << c.name;
    }
}

// Byte flips, cuts, insertions and repeated lines of well-formed messages, from
// a fixed seed so that a failure repeats.
std::string Mutate(std::mt19937& rng, std::string s) {
    // One to four changes are made, each to the result of the one before. The generator is shared
    // by reference, so one more or one fewer draw here changes the messages that follow.
    int ops = 1 + static_cast<int>(rng() % 4);
    // A cut at position 0 or an erase can leave nothing, and the modulo by the size below would
    // then divide by zero.
    for (int i = 0; i < ops && !s.empty(); ++i) {
        size_t pos = rng() % s.size();
        switch (rng() % 6) {
        case 0: s[pos] = static_cast<char>(rng() & 0xff); break;
        case 1: s.resize(pos); break;
        case 2: s.insert(pos, std::string(1 + rng() % 16, static_cast<char>(rng() & 0xff))); break;
        case 3: {
            // Doubles the line around pos. In "A\r\nB\r\nC" with pos 3, b is 1 and e is 4, so
            // "\r\nB" is inserted at 4 and B stands there twice. On the first or last line, or
            // right on a line end, nothing changes.
            size_t e = s.find("\r\n", pos);
            size_t b = s.rfind("\r\n", pos);
            if (e != std::string::npos && b != std::string::npos && b < e) s.insert(e, s.substr(b, e - b));
            break;
        }
        case 4: s.insert(pos, std::to_string(rng())); break;
        // Removes 0 to 23 characters; erase stops at the end of the string by itself.
        case 5: s.erase(pos, rng() % 24); break;
        }
    }
    return s;
}

TEST(Malformed, SeededMutationsOverUdpAndTcp) {
    uat::Agent ua;
    ASSERT_TRUE(ua.Start(IPPROTO_UDP, AF_INET));
    uat::Agent tcp;
    ASSERT_TRUE(tcp.Start(IPPROTO_TCP, AF_INET));
    RawPeer peer;
    const int p = peer.port();
    const std::string sdp = uat::Sdp("127.0.0.1", 5004);
    // The seeds take turns by index: an INVITE with a session timer, an OPTIONS, a 200 to an
    // INVITE the agent did not send, and a SUBSCRIBE. The 3000 rounds use each of them 750 times.
    std::vector<std::string> seeds = {
        Invite(p, ua.port, "1 INVITE", "Session-Expires: 90;refresher=uac\r\n", std::to_string(sdp.size()),
               sdp),
        Options(p, ua.port, "seed"),
        "SIP/2.0 200 OK\r\nVia: SIP/2.0/UDP 127.0.0.1:" + std::to_string(ua.port) +
            ";branch=z9hG4bKnone\r\nFrom: <sip:a@b>;tag=1\r\nTo: <sip:b@c>;tag=2\r\nCall-ID: r\r\n"
            "CSeq: 20 INVITE\r\nContact: <sip:b@127.0.0.1>\r\nContent-Length: 0\r\n\r\n",
        "SUBSCRIBE sip:bob@127.0.0.1 SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:" + std::to_string(p) +
            ";branch=z9hG4bKsub\r\nFrom: <sip:w@127.0.0.1>;tag=w\r\nTo: <sip:bob@127.0.0.1>\r\nCall-ID: s\r\n"
            "CSeq: 1 SUBSCRIBE\r\nEvent: presence\r\nExpires: 60\r\nContact: <sip:w@127.0.0.1>\r\n"
            "Content-Length: 0\r\n\r\n",
    };
    std::mt19937 rng(20261215);
    const int kRounds = 3000;
    for (int i = 0; i < kRounds; ++i) {
        std::string m = Mutate(rng, seeds[i % seeds.size()]);
        // Unique call ids keep the mutations from all landing on one dialog.
        size_t c = m.find("Call-ID: ");
        // "Call-ID: " has 9 characters, so round 12 turns "s" into "12-s". A mutation may have
        // destroyed the header, and the message is then sent as it is.
        if (c != std::string::npos) m.insert(c + 9, std::to_string(i) + "-");
        peer.Send(ua.port, m);
        // Taking events now and then keeps them from piling up while 3000 messages go out without
        // a pause.
        if (i % 100 == 0) ua.Drain(5);
    }
    // The same over a stream: one connection fed mutations back to back.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to = LoopbackAddress(tcp.port);
    ASSERT_EQ(0, connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to));
    for (int i = 0; i < 500; ++i) {
        std::string m = Mutate(rng, seeds[i % seeds.size()]);
        // MSG_NOSIGNAL makes a write to a closed connection return an error instead of ending the
        // test process with SIGPIPE. The message that met the closed connection is not sent again.
        if (send(s, m.data(), m.size(), MSG_NOSIGNAL) < 0) {   // the agent dropped the connection: open anew
            close(s);
            s = socket(AF_INET, SOCK_STREAM, 0);
            ASSERT_EQ(0, connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to));
        }
        if (i % 50 == 0) tcp.Drain(5);
    }
    close(s);
    tcp.Drain(100);
    RawPeer probe;   // the first peer's buffer is full of answers to the mutations
    EXPECT_TRUE(Answers(ua, probe, 1));
}

}   // namespace

namespace {

// Datagrams starting with prefix: until want of them came (scheduling may delay
// them), or for a short look when none is wanted.
int Arrivals(RawPeer& peer, const char* prefix, int want) {
    int n = 0;
    // When arrivals are wanted, the 3 s are only a limit, and the loop ends as soon as enough have
    // come. When none is wanted, the 80 ms are always spent.
    const int64_t until = MonotonicMs() + (want ? 3000 : 80);
    // A slice is counted whole, so the result can exceed want; a repeat too many in the same slice
    // therefore fails the callers' exact comparison. Datagrams with another prefix are read and
    // thrown away.
    while (MonotonicMs() < until && (want == 0 || n < want))
        for (const std::string& m : peer.Receive(20)) n += m.rfind(prefix, 0) == 0;
    return n;
}

int TwoHundreds(RawPeer& peer, int want) { return Arrivals(peer, "SIP/2.0 200", want); }

// Over UDP the 2xx of an INVITE is sent again, at T1 doubling up to T2, until
// its ACK (RFC 3261 13.3.1.4); the ACK stops it and is reported.
TEST(RawPeerCall, TwoHundredRepeatsUntilAck) {
    // Declared before the agent, which keeps a pointer to it, and so destroyed after it.
    zt::TestClock clock;
    uat::Agent ua;
    ua.clock = {&zt::TestClock::Read, &clock};
    ASSERT_TRUE(ua.Start(IPPROTO_UDP, AF_INET));
    RawPeer peer;
    const std::string sdp = uat::Sdp("127.0.0.1", 5004);
    peer.Send(ua.port, Invite(peer.port(), ua.port, "1 INVITE", "", std::to_string(sdp.size()), sdp));
    {
        // The wait comes before the lock. The holder is declared first, so the event is released
        // last, after the answer has been sent and the lock given up.
        zt::EventHolder inv(ua.Wait(EXOSIP_CALL_INVITE));
        ASSERT_NE(nullptr, inv);
        zt::AgentLock held(ua.ctx);
        osip_message_t* ok = nullptr;
        ASSERT_EQ(0, call_build_answer(ua.ctx, inv->tid, SIP_OK, &ok));
        osip_message_set_body(ok, sdp.c_str(), sdp.size());
        osip_message_set_content_type(ok, "application/sdp");
        ASSERT_EQ(0, call_send_answer(ua.ctx, inv->tid, SIP_OK, ok));
    }
    std::string toTag;
    // This also takes the first 200 out of the socket, so the steps below count only repeats. The
    // searched text is 28 characters long; the tag runs from there to the line end.
    for (const std::string& m : peer.Receive(100)) {
        size_t t = m.find("To: <sip:bob@127.0.0.1>;tag=");
        if (m.rfind("SIP/2.0 200", 0) == 0 && t != std::string::npos)
            toTag = m.substr(t + 28, m.find("\r\n", t) - t - 28);
    }
    ASSERT_FALSE(toTag.empty());
    // The steps come in pairs, to 1 ms before a repeat is due and then onto it: 499 ms gives none,
    // 500 gives one. The gaps are 500, 1000, 2000, 4000 and 4000 ms, the last two held at T2.
    struct Step {
        int advanceMs;
        int repeats;
    };
    // Sent again 0.5, 1.5, 3.5, 7.5 and 11.5 s after the first.
    for (Step s : {Step{499, 0}, Step{1, 1}, Step{999, 0}, Step{1, 1}, Step{1999, 0}, Step{1, 1},
                   Step{3999, 0}, Step{1, 1}, Step{3999, 0}, Step{1, 1}}) {
        clock.Advance(s.advanceMs);
        EXPECT_EQ(s.repeats, TwoHundreds(peer, s.repeats)) << "at " << clock.Now();
    }
    // The ACK of a 2xx is a transaction of its own, hence a new branch. It finds the call by the
    // Call-ID, both tags and the CSeq number of the INVITE, so these must match what was sent and
    // received above.
    std::string ack =
        "ACK sip:bob@127.0.0.1:" + std::to_string(ua.port) +
        " SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:" + std::to_string(peer.port()) +
        ";branch=z9hG4bKack1\r\nFrom: \"\" <sip:1234@127.0.0.1>;tag=f1\r\n"
        "To: <sip:bob@127.0.0.1>;tag=" +
        toTag + "\r\nCall-ID: fuzz-call\r\nCSeq: 1 ACK\r\nMax-Forwards: 70\r\nContent-Length: 0\r\n\r\n";
    peer.Send(ua.port, ack);
    zt::EventHolder acked(ua.Wait(EXOSIP_CALL_ACK, 1000));
    ASSERT_NE(nullptr, acked);
    ASSERT_NE(nullptr, acked->ack);
    // Each advance is a full T2, the longest gap between repeats, so a timer still running would
    // show itself.
    for (int i = 0; i < 4; ++i) {
        clock.Advance(4000);
        EXPECT_EQ(0, TwoHundreds(peer, 0));
    }
}

// osip's transaction timers follow the agent's clock: a request to a peer that
// never answers fails when timer F (64*T1) runs out on that clock.
TEST(RawPeerCall, TransactionTimersRunOnTheAgentsClock) {
    // With T1 at 500 ms, timer F is due at 32000 ms. The advances below reach 450, 550, 31850 and
    // 32150 ms, which is just before and just after each deadline.
    zt::TestClock clock;
    uat::Agent ua;
    ua.clock = {&zt::TestClock::Read, &clock};
    ASSERT_TRUE(ua.Start(IPPROTO_UDP, AF_INET));
    RawPeer silent;
    {
        zt::AgentLock held(ua.ctx);
        osip_message_t* m = nullptr;
        const std::string to = "sip:nobody@127.0.0.1:" + std::to_string(silent.port());
        ASSERT_EQ(0, message_build_request(ua.ctx, &m, "OPTIONS", to.c_str(), ua.Uri("a").c_str(), nullptr));
        ASSERT_GT(message_send_request(ua.ctx, m), 0);
    }
    // osip reads its own clock after sending: its deadlines are met to within
    // that time, hence the margins.
    EXPECT_EQ(1, Arrivals(silent, "OPTIONS ", 1));
    clock.Advance(450);
    EXPECT_EQ(0, Arrivals(silent, "OPTIONS ", 0));
    clock.Advance(100);   // timer E: sent again once T1 has passed
    EXPECT_EQ(1, Arrivals(silent, "OPTIONS ", 1));
    clock.Advance(31300);
    EXPECT_EQ(nullptr, zt::EventHolder(ua.Wait(EXOSIP_MESSAGE_REQUESTFAILURE, 150)));
    clock.Advance(300);
    zt::EventHolder failed(ua.Wait(EXOSIP_MESSAGE_REQUESTFAILURE, 3000));
    ASSERT_NE(nullptr, failed);
    // No response is attached, which tells a timeout from a refusal by the peer.
    EXPECT_EQ(nullptr, failed->response);
}

// Requests the application holds without answering get the usual answer when
// their time is up: 4 s for OPTIONS, 180 s for an INVITE; not a moment before.
TEST(RawPeerCall, HeldRequestsAreAnsweredWhenTheirTimeIsUp) {
    // The status text is matched as a prefix, so provisional answers to the INVITE do not count.
    struct Case {
        const char* method;
        int eventType;
        int64_t giveUpMs;
        const char* status;
    };
    for (Case c : {Case{"OPTIONS", EXOSIP_MESSAGE_NEW, 4000, "SIP/2.0 200"},
                   Case{"INVITE", EXOSIP_CALL_INVITE, 180000, "SIP/2.0 480"}}) {
        zt::TestClock clock;
        uat::Agent ua;
        ua.clock = {&zt::TestClock::Read, &clock};
        ASSERT_TRUE(ua.Start(IPPROTO_UDP, AF_INET));
        RawPeer peer;
        const std::string sdp = uat::Sdp("127.0.0.1", 5004);
        peer.Send(ua.port, !strcmp(c.method, "INVITE")
                               ? Invite(peer.port(), ua.port, "1 INVITE", "", std::to_string(sdp.size()), sdp)
                               : Options(peer.port(), ua.port, "held"));
        zt::EventHolder held(ua.Wait(c.eventType));   // held: freeing it would answer it now
        ASSERT_NE(nullptr, held) << c.method;
        // At exactly the limit there is still no answer; the next millisecond brings it.
        clock.Advance(c.giveUpMs);
        EXPECT_EQ(0, Arrivals(peer, c.status, 0)) << c.method;
        clock.Advance(1);
        EXPECT_EQ(1, Arrivals(peer, c.status, 1)) << c.method;
    }
}

}   // namespace

namespace {

// The four bytes of body matter: a reader that did not skip them would find "abcd" in front of the
// next request. The Via does not name the test's own socket; the answers are read from the
// connection that carried the request.
std::string TcpOptions(int agentPort, const std::string& id) {
    return "OPTIONS sip:bob@127.0.0.1:" + std::to_string(agentPort) +
           " SIP/2.0\r\nVia: SIP/2.0/TCP 127.0.0.1:9;branch=z9hG4bK" + id +
           "\r\nFrom: <sip:p@127.0.0.1>;tag=" + id + "\r\nTo: <sip:bob@127.0.0.1>\r\nCall-ID: tcp-" + id +
           "\r\nCSeq: 1 OPTIONS\r\nContent-Length: 4\r\n\r\nabcd";
}

// Messages on a stream are framed by Content-Length, however the bytes arrive:
// one message in pieces, two in one segment, keep-alive line ends between.
TEST(StreamFraming, PiecesAndBackToBackMessages) {
    uat::Agent ua;
    ASSERT_TRUE(ua.Start(IPPROTO_TCP, AF_INET));
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to = LoopbackAddress(ua.port);
    ASSERT_EQ(0, connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to));
    std::string one = TcpOptions(ua.port, "one");
    for (size_t at = 0; at < one.size(); at += 37) {
        // Draining after each piece gives the agent the chance to read it alone, so that the
        // header lines really arrive broken up. The last piece may be shorter than 37 bytes.
        send(s, one.data() + at, std::min<size_t>(37, one.size() - at), MSG_NOSIGNAL);
        ua.Drain(2);
    }
    std::string two = "\r\n\r\n" + TcpOptions(ua.port, "two") + TcpOptions(ua.port, "three");
    send(s, two.data(), two.size(), MSG_NOSIGNAL);
    std::string got;
    int64_t until = MonotonicMs() + 3000;
    while (MonotonicMs() < until) {
        ua.Drain(20);
        char buf[8192];
        // Reading without blocking keeps the loop going round, so the agent's events go on being
        // taken while answers are outstanding.
        ssize_t n = recv(s, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) got.append(buf, static_cast<size_t>(n));
        // In an answer the Call-ID comes after the status line, so once the three ids are here, so
        // are the three status lines counted below.
        if (got.find("tcp-one") != std::string::npos && got.find("tcp-two") != std::string::npos &&
            got.find("tcp-three") != std::string::npos)
            break;
    }
    close(s);
    for (const char* id : {"tcp-one", "tcp-two", "tcp-three"})
        EXPECT_NE(std::string::npos, got.find(id)) << id;
    int oks = 0;
    // The ids alone would also be found in error answers; counting the 200s shows that each
    // message was accepted, and answered once.
    for (size_t p = got.find("SIP/2.0 200"); p != std::string::npos; p = got.find("SIP/2.0 200", p + 1))
        ++oks;
    EXPECT_EQ(3, oks);
}

}   // namespace
