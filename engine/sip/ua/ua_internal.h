#pragma once
// Inner state of the user agent; shared by its source files only.

#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <osip2/osip_dialog.h>

#include "sip/ua/sipua.h"
#include "util/clock.h"

namespace sipua {

// Every osip object the agent owns is released by this one deleter.
struct OsipDelete {
    void operator()(osip_message_t* m) const { osip_message_free(m); }
    void operator()(osip_dialog_t* d) const { osip_dialog_free(d); }
    void operator()(sdp_message_t* s) const { sdp_message_free(s); }
    void operator()(osip_uri_t* u) const { osip_uri_free(u); }
    void operator()(osip_from_t* f) const { osip_from_free(f); }
    void operator()(osip_transaction_t* t) const { osip_transaction_free(t); }
    void operator()(osip_event_t* e) const { osip_event_free(e); }
    void operator()(char* text) const { osip_free(text); }
};
template <class T>
using OsipPtr = std::unique_ptr<T, OsipDelete>;
using MessagePtr = OsipPtr<osip_message_t>;
using DialogPtr = OsipPtr<osip_dialog_t>;
using SdpPtr = OsipPtr<sdp_message_t>;

// The status the agent's functions return, in osip's numbering: the session
// code and its tests compare the public functions' results with those values.
enum class Status : int {
    Ok = OSIP_SUCCESS,
    Failed = OSIP_UNDEFINED_ERROR,
    BadParameter = OSIP_BADPARAMETER,
    WrongState = OSIP_WRONG_STATE,
    NoMemory = OSIP_NOMEM,
    SyntaxError = OSIP_SYNTAXERROR,
    NotFound = OSIP_NOTFOUND,
    NotInitialized = OSIP_API_NOT_INITIALIZED,
    NoNetwork = OSIP_NO_NETWORK,
};
inline int Code(Status s) { return static_cast<int>(s); }

// The messages of an event belong to it.
struct EventImpl : Event {
    Context* ctx = nullptr;
    unsigned generation = 0;   // the context's run the event belongs to
    EventImpl() : Event{} {}
    EventImpl(const EventImpl&) = delete;
    EventImpl& operator=(const EventImpl&) = delete;
    ~EventImpl() {
        OsipDelete del;
        if (request) del(request);
        if (response) del(response);
        if (ack) del(ack);
    }
};

enum class Kind { Call, Register, Subscribe, InSubscribe, Message };

// What the agent knows of one osip transaction.
struct TrInfo {
    osip_transaction_t* tr = nullptr;
    Kind kind = Kind::Message;
    int owner = -1;   // cid, rid, sid or nid
    int did = -1;
    bool server = false;
    bool finalSent = false;
    bool internal = false;   // a request of the agent's own (refresh), not reported
    int64_t createdMs = 0;
    int fd = -1;   // TCP connection a server transaction came in on
    bool unreachable = false;   // the network said its destination takes nothing (ICMP)
    bool givenUp = false;   // ended by the agent's user: its end is not reported
};

struct Challenge {
    bool proxy = false;
    std::string realm, nonce, opaque, algorithm, qop;
    unsigned nc = 0;
};

struct AuthInfo {
    std::string user, userid, passwd, ha1, realm;
};

struct Registration {
    int rid = 0;
    std::string from, proxy, contact, callId, fromTag;
    int cseq = 1;
    int expires = 3600;
    MessagePtr last;   // last REGISTER sent
    std::vector<Challenge> challenges;
    bool retryDue = false;
    int authTries = 0;
    bool registered = false;
    int64_t refreshAtMs = 0;
    int tid = -1;
};

struct Call {
    int cid = 0;
    int did = -1;
    bool uac = true;
    DialogPtr dialog;
    MessagePtr invite;   // our last INVITE, or the INVITE received
    int inviteTid = -1;
    std::string localTag;
    bool got1xx = false;
    bool answered = false;   // 2xx sent or received
    bool cancelDue = false;
    bool terminated = false;
    bool closedReported = false;
    bool releasedReported = false;
    std::vector<Challenge> challenges;
    bool retryDue = false;
    int authTries = 0;
    SdpPtr remoteSdp;
    SdpPtr localSdp;
    // 2xx of an INVITE we answered, sent again until its ACK (RFC 3261 13.3.1.4)
    MessagePtr pending2xx;
    std::string dest2xxHost;
    int dest2xxPort = 0;
    int dest2xxFd = -1;
    int64_t next2xxMs = 0;
    int interval2xx = 0;
    int64_t give2xxUpMs = 0;
    MessagePtr lastAck;
    // RFC 4028 session timer
    int sessionExpires = 0;
    bool weRefresh = false;
    int64_t refreshAtMs = 0;
    int refreshTid = -1;
    int64_t lastRefreshMs = 0;   // last INVITE, UPDATE or 2xx that renewed the session
};

struct Subscription {
    int sid = 0;
    int did = -1;
    DialogPtr dialog;
    MessagePtr last;
    std::string event, localTag, callId;
    int expires = 600;
    std::vector<Challenge> challenges;
    bool retryDue = false;
    int authTries = 0;
    int64_t refreshAtMs = 0;
    bool active = false;
    bool ended = false;
};

struct InSubscription {
    int nid = 0;   // also its dialog id
    DialogPtr dialog;
    MessagePtr subscribe;
    std::string event, localTag;
    int expires = 600;
    int64_t endMs = 0;
};

struct TcpConn {
    int fd = -1;
    sockaddr_storage peer{};
    socklen_t peerLen = 0;
    std::string in;
};

struct Context {
    std::recursive_timed_mutex mu;
    bool inited = false;
    unsigned generation = 0;   // counts init/quit runs
    osip_t* osip = nullptr;
    std::thread thread;
    std::atomic<bool> stop{false};
    int wake[2] = {-1, -1};

    std::mutex qmu;
    std::condition_variable qcv;
    std::deque<std::unique_ptr<EventImpl>> queue;

    // transport
    int transport = 0;   // IPPROTO_UDP or IPPROTO_TCP, 0 before listening
    int family = AF_INET;
    int udp = -1;
    int listenFd = -1;
    int port = 0;
    std::string bindAddr;
    std::map<int, TcpConn> conns;
    std::string publicAddr;
    int publicPort = 0;

    // options
    std::string userAgent = "sipua";
    int keepAliveMs = 0;
    int64_t nextKeepAliveMs = 0;
    int learnPort = 0;
    int ipv6 = 0;
    int dscp = 0;
    std::string contactDisplayName;
    int sessionTimersForce = 0;
    int outbound = 0;

    std::vector<AuthInfo> auth;
    std::map<int, TrInfo> trs;   // by osip transaction id
    std::vector<OsipPtr<osip_transaction_t>> dead;   // ended, freed after the state machines ran
    unsigned fsmDirty = 0;   // kinds of transaction with events waiting (1 << osip_fsm_type_t)
    int64_t nextTimersMs = 0;   // osip's timer lists are walked at most this often
    std::map<int, Registration> regs;
    std::map<int, Call> calls;
    std::map<int, Subscription> subs;
    std::map<int, InSubscription> insubs;
    std::map<int, int> inviteTidToCall;
    std::map<int, int> inviteTidCseq;   // CSeq of each INVITE, for its ACK
    int nextId = 1;
    // The agent's own timers read this clock; osip's transaction timers are kept
    // in step with it (ShiftLibraryTimers), so a test clock moves both.
    TimeSource clock;
    int64_t stepClockMs = 0, stepRealUs = 0;   // both clocks at the last sync
    uint64_t droppedMessages = 0;   // malformed input nobody could be answered for
    std::mt19937_64 rng{std::random_device{}()};
};

}   // namespace sipua
