/*
 * Carries packets over SRT's live mode in one of two roles chosen by the configured protocol: a
 * caller that only sends, or a listener that accepts one stream and reads it. Opening, closing,
 * receiving and the status queries run under one lock, while sending skips that lock and relies on
 * an atomic gate that closing shuts before it touches the socket. A listener is ready as soon as
 * it is bound; accepting happens later, inside the receive call, so receiving must be called
 * regularly for a far end to be let in. Create starts the library, cleanup closes everything and
 * ends its use, and destroy comes last.
 */
#include "stream/srt_transport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <srt/srt.h>
#include <sys/syslog.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "config/livelib_config.h"

namespace {

// SRT packs a version as one byte each for major, minor and patch, so this is 1.3.0.
constexpr int kMinPeerVersion = 0x010300;
constexpr int kConnectCheckMs = 20;
constexpr int kConnectReportMs = 1000;
// The library clears its connecting flag a moment before it marks the socket
// connected, and reads it as broken in between; a busy machine can stretch that.
constexpr int kBrokenSettleMs = 500;
// Accept, then read: a handful of passes is all one call can need.
constexpr int kReceivePasses = 8;
// Values of the config's protocol field. SrtTransportOpen tests only for the first; any other
// value opens a listener.
constexpr int kCallerIsSender = 42;
constexpr int kListener = 43;

}   // namespace

struct SrtTransport {
    // The calling socket or the listening one, depending on the protocol. Atomic because the
    // sender thread reads it without the lock.
    std::atomic<int> socket{SRT_INVALID_SOCK};
    // The accepted far end in the listening role, guarded by the lock; stays invalid in the
    // calling role.
    int streamSocket = SRT_INVALID_SOCK;
    // Kept as a pointer and read again at each open, so it must outlive the transport.
    LivelibConfig* config = nullptr;
    // -1 while no poll container exists; SrtTransportReceive then fails at once.
    int pollId = -1;
    int watched = 0;   // sockets in the poll container: waiting on none is an error
    std::mutex lock;
    // The sender thread never waits for the lock: it passes this gate, which close
    // shuts and then waits until no send is inside the library.
    std::atomic<bool> sendOpen{false};
    // Sends that have passed their entry count and not yet left, whether or not the gate let them
    // through.
    std::atomic<int> sendsInside{0};
    // Read by the library's handshake thread to turn away further callers.
    std::atomic<bool> streaming{false};
    // The two counters for oversized packets and refused callers run on across reopens, while
    // sendErrors restarts with each successful connect so that the first failure of a new
    // connection is reported.
    std::atomic<uint32_t> oversized{0};
    std::atomic<uint32_t> sendErrors{0};
    std::atomic<uint32_t> refusedCallers{0};
};

namespace {

void SrtLogHandler(void*, int, const char* file, int line, const char*, const char* message) {
    std::fprintf(stderr, "%s #%d %s", file ? file : "", line, message ? message : "");
}

// Runs on the library's thread, so it uses only atomics and never the lock. Returning 0 lets the
// handshake go on, -1 rejects the caller before it reaches srt_accept.
int RefuseWhileStreaming(void* opaque, SRTSOCKET, int, const sockaddr*, const char*) {
    SrtTransport* t = static_cast<SrtTransport*>(opaque);
    if (!t->streaming.load()) return 0;
    t->refusedCallers.fetch_add(1);
    return -1;
}

// The order matters: shut the gate, then wait for the count. A sender does the reverse, counting
// itself first and then looking at the gate, so either it sees the gate shut or this loop sees its
// count and waits.
void CloseSendGate(SrtTransport* t) {
    t->sendOpen.store(false);
    while (t->sendsInside.load() != 0) std::this_thread::yield();
}

// The caller holds the lock.
void CloseStreamSocket(SrtTransport* t) {
    if (t->streamSocket == SRT_INVALID_SOCK) return;
    // CloseLocked has already released the container and set pollId to -1, so this step applies
    // only when the stream ends while the listener lives on. The count drops only if the library
    // really removed the socket.
    if (t->pollId >= 0 && srt_epoll_remove_usock(t->pollId, t->streamSocket) == 0) --t->watched;
    srt_close(t->streamSocket);
    t->streamSocket = SRT_INVALID_SOCK;
    // Cleared after the close, so that the handshake check admits a new caller only once the old
    // stream is gone.
    t->streaming.store(false);
}

// The caller holds the lock.
int CloseLocked(SrtTransport* t) {
    // Must come before the sockets are closed: afterwards no send can be using the socket handle.
    CloseSendGate(t);
    // The poll container goes first (each open makes a new one): closing sockets still
    // subscribed to it makes the library report internal errors.
    if (t->pollId >= 0) srt_epoll_release(t->pollId);
    t->pollId = -1;
    t->watched = 0;
    const int s = t->socket.load();
    if (s != SRT_INVALID_SOCK) {
        std::fprintf(stderr, "srt_close\n");
        if (srt_close(s) == SRT_ERROR) std::fprintf(stderr, "srt_close error: %s\n", srt_getlasterror_str());
    }
    t->socket.store(SRT_INVALID_SOCK);
    // A far end left connected to a closed listener would keep sending into nothing
    // and block the next caller.
    CloseStreamSocket(t);
    return 0;
}

// Undoes whatever part of an open was done, so a failed open leaves the same state as a close. It
// works at any stage because CloseLocked skips what was never made.
int FailOpen(SrtTransport* t) {
    CloseLocked(t);
    return kSrtFailed;
}

bool SplitServer(const char* server, std::string* address, int* port) {
    const std::string text = server ? server : "";
    if (text.size() > 255) return false;
    const size_t colon = text.find(':');
    *address = text.substr(0, colon);
    *port = kSrtDefaultPort;
    if (colon == std::string::npos) return true;
    const std::string p = text.substr(colon + 1);
    char* end = nullptr;
    const long v = std::strtol(p.c_str(), &end, 10);
    // A colon with nothing after it is an error, not the default port. Trailing characters, as in
    // "6000x", stop the parse early and are refused too.
    if (p.empty() || *end != '\0' || v < 1 || v > 65535) return false;
    *port = static_cast<int>(v);
    return true;
}

bool SetFlag(SRTSOCKET s, SRT_SOCKOPT option, const void* value, int size, const char* name) {
    if (srt_setsockflag(s, option, value, size) == SRT_ERROR) {
        std::fprintf(stderr, "srt_setsockflag %s: %s\n", name, srt_getlasterror_str());
        return false;
    }
    return true;
}

// Words for the log only; the states that HandleReadable treats itself are not named here.
const char* StateName(SRT_SOCKSTATUS state) {
    switch (state) {
    case SRTS_INIT: return "inited";
    case SRTS_OPENED: return "opened";
    case SRTS_CONNECTING: return "connecting";
    case SRTS_CLOSING: return "closing";
    case SRTS_CLOSED: return "closed";
    case SRTS_NONEXIST: return "nonexist";
    default: return "in state";
    }
}

// Waits until the connection stands or fails, with the transport's lock held, so other calls that
// take the lock block meanwhile. The socket is never added to the poll container, so watched stays
// 0.
int OpenCaller(SrtTransport* t, const std::string& address, int port) {
    const SRTSOCKET s = t->socket.load();
    const bool no = false;
    const bool yes = true;
    // With receive blocking off srt_connect returns at once and the loop below does the waiting;
    // with send blocking off a full send buffer makes srt_sendmsg2 fail instead of holding up the
    // sender thread.
    if (!SetFlag(s, SRTO_RCVSYN, &no, sizeof no, "SRTO_RCVSYN") ||
        !SetFlag(s, SRTO_SNDSYN, &no, sizeof no, "SRTO_SNDSYN"))
        return FailOpen(t);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    // Only numeric addresses pass; a host name is refused, with no lookup made.
    if (inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1) {
        std::fprintf(stderr, "srt: address is not a dotted IPv4 address: %s\n", address.c_str());
        return FailOpen(t);
    }
    if (!SetFlag(s, SRTO_SENDER, &yes, sizeof yes, "SRTO_SENDER")) return FailOpen(t);
    std::fprintf(stderr, "srt connect: %s port: %d\n", address.c_str(), port);
    if (srt_connect(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == SRT_ERROR) {
        std::fprintf(stderr, "srt_connect: %s\n", srt_getlasterror_str());
        return FailOpen(t);
    }
    // SRT's connection timeout ends the connecting state, which bounds this wait; a
    // break counts once it has lasted kBrokenSettleMs.
    SRT_SOCKSTATUS state = SRTS_CONNECTING;
    int brokenMs = 0;
    for (int waited = 0;; waited += kConnectCheckMs) {
        if (waited % kConnectReportMs == 0) std::fprintf(stderr, "srt trying to connect\n");
        state = srt_getsockstate(s);
        // Each broken reading adds 20 ms, so 25 in a row reach 500 and the next one falls through
        // to the break below. A connecting reading in between resets the count to 0, and any other
        // state ends the loop at once.
        if (state == SRTS_BROKEN && brokenMs < kBrokenSettleMs) brokenMs += kConnectCheckMs;
        else if (state != SRTS_CONNECTING) break;
        else brokenMs = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(kConnectCheckMs));
    }
    if (state != SRTS_CONNECTED) {
        std::fprintf(stderr, "srt_connect error: %s\n", srt_getlasterror_str());
        std::fprintf(stderr, "srt failed to connect, st=%d\n", static_cast<int>(state));
        return FailOpen(t);
    }
    std::fprintf(stderr, "connected !\n");
    t->sendErrors.store(0);
    // Opened last, when the socket is connected and the error count is reset; until then
    // SrtTransportSend drops packets and returns 1.
    t->sendOpen.store(true);
    return kSrtOk;
}

// Binds the port on all interfaces and returns without waiting for a far end.
int OpenListener(SrtTransport* t, int port) {
    const SRTSOCKET s = t->socket.load();
    std::fprintf(stderr, "srt bind address\n");
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    sa.sin_addr.s_addr = htonl(INADDR_ANY);
    std::fprintf(stderr, "srt bind\n");
    if (srt_bind(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == SRT_ERROR) {
        std::fprintf(stderr, "srt_bind: %s\n", srt_getlasterror_str());
        return FailOpen(t);
    }
    // Installed before srt_listen, so no handshake can get past without the check.
    if (srt_listen_callback(s, RefuseWhileStreaming, t) == SRT_ERROR) {
        std::fprintf(stderr, "srt_listen_callback: %s\n", srt_getlasterror_str());
        return FailOpen(t);
    }
    std::fprintf(stderr, "srt listen\n");
    if (srt_listen(s, 1) == SRT_ERROR) {
        std::fprintf(stderr, "srt_listen: %s\n", srt_getlasterror_str());
        return FailOpen(t);
    }
    // On a listening socket, readable means that a caller is waiting to be accepted.
    const int events = SRT_EPOLL_IN | SRT_EPOLL_ERR;
    if (srt_epoll_add_usock(t->pollId, s, &events) == SRT_ERROR) {
        std::fprintf(stderr, "Failed to add SRT source to poll\n");
        return FailOpen(t);
    }
    ++t->watched;
    return kSrtOk;
}

// The caller holds the lock.
int EndBrokenStream(SrtTransport* t) {
    // Only the stream goes; the listener stays in the container, ready for the next caller.
    CloseStreamSocket(t);
    std::fprintf(stderr, "streaming socket broken\n");
    return kSrtStreamBroken;
}

// The library closes a broken socket by itself after a while and drops it from the
// poll container, so a break not yet seen by then shows only in the socket's state.
bool StreamGone(SRT_SOCKSTATUS state) {
    return state == SRTS_BROKEN || state == SRTS_CLOSING || state == SRTS_CLOSED || state == SRTS_NONEXIST;
}

// One readable socket: an SrtResult, or kPollAgain when nothing was read yet.
constexpr int kPollAgain = -1;

// Acts on the socket's state: a listening socket accepts, a connected one reads, a broken one is
// removed. The caller holds the lock, and length is written only together with kSrtOk.
int HandleReadable(SrtTransport* t, SRTSOCKET s, uint8_t* buffer, int32_t* length) {
    const bool isListener = s == t->socket.load();
    const SRT_SOCKSTATUS state = srt_getsockstate(s);
    switch (state) {
    case SRTS_LISTENING: {
        std::fprintf(stderr, "srt accepting\n");
        sockaddr_storage peer{};
        int peerLength = 128;
        const SRTSOCKET accepted = srt_accept(s, reinterpret_cast<sockaddr*>(&peer), &peerLength);
        if (accepted == SRT_INVALID_SOCK) {
            std::fprintf(stderr, "srt_connect error: %s\n", srt_getlasterror_str());
            std::fprintf(stderr, "srt failed to connect, st=%d\n", static_cast<int>(state));
            // A failed accept closes the listener as well, so nothing more is received until
            // SrtTransportOpen is called again.
            CloseLocked(t);
            return kSrtFailed;
        }
        // Two callers can both finish their handshake before the first is accepted and streaming
        // is set. The second then arrives here and is closed if the first is still connected; if
        // the first is no longer connected, the newcomer takes its place.
        if (t->streamSocket != SRT_INVALID_SOCK) {
            // A caller that slipped past the handshake check while a stream runs.
            if (srt_getsockstate(t->streamSocket) == SRTS_CONNECTED) {
                std::fprintf(stderr, "srt caller refused: a stream is running\n");
                t->refusedCallers.fetch_add(1);
                srt_close(accepted);
                return kPollAgain;
            }
            CloseStreamSocket(t);
        }
        t->streamSocket = accepted;
        t->streaming.store(true);
        const int events = SRT_EPOLL_IN | SRT_EPOLL_ERR;
        if (srt_epoll_add_usock(t->pollId, accepted, &events) == SRT_ERROR) {
            std::fprintf(stderr, "Failed to add SRT source to poll\n");
            return kSrtFailed;
        }
        ++t->watched;
        std::fprintf(stderr, "srt accepted\n");
        // Goes round again rather than returning, so a message already waiting on the new socket
        // can be read in the same call.
        return kPollAgain;
    }
    case SRTS_CONNECTED: {
        const int n = srt_recvmsg(s, reinterpret_cast<char*>(buffer), kSrtMaxPayload);
        // The stream socket is left open here; a real break is found by the state check at the
        // start of the next receive.
        if (n == SRT_ERROR) {
            std::fprintf(stderr, "srt_recvmsg error: %s\n", srt_getlasterror_str());
            return kSrtFailed;
        }
        *length = n;
        return kSrtOk;
    }
    case SRTS_BROKEN:
        if (s == t->streamSocket) return EndBrokenStream(t);
        // Losing the listener with no stream accepted takes watched from 1 to 0, and
        // SrtTransportReceive then returns kSrtFailed instead of waiting on an empty container.
        if (srt_epoll_remove_usock(t->pollId, s) == 0) --t->watched;
        srt_close(s);
        if (isListener) {
            std::fprintf(stderr, "connection socket broken\n");
            t->socket.store(SRT_INVALID_SOCK);
        }
        return kPollAgain;
    default:
        if (isListener) std::fprintf(stderr, "connection socket %s\n", StateName(state));
        else if (s == t->streamSocket) std::fprintf(stderr, "streaming socket %s\n", StateName(state));
        return kPollAgain;
    }
}

}   // namespace

// Returns null when memory is short, before the library is started. The srt_startup here is
// matched by the srt_cleanup in SrtTransportCleanup.
SrtTransport* SrtTransportCreate(LivelibConfig* config) {
    std::unique_ptr<SrtTransport> owner(new (std::nothrow) SrtTransport);
    if (!owner) return nullptr;
    SrtTransport* t = owner.release();   // SrtTransportDestroy owns it from here
    t->config = config;
    srt_startup();
    // The level and the handler belong to the whole library, not to this one transport.
    srt_setloglevel(LOG_WARNING);
    srt_setloghandler(nullptr, SrtLogHandler);
    return t;
}

// Closes the sockets before the library is shut down, but keeps the record allocated;
// SrtTransportDestroy frees it afterwards.
void SrtTransportCleanup(SrtTransport* transport) {
    if (!transport) return;
    std::lock_guard<std::mutex> guard(transport->lock);
    CloseLocked(transport);
    std::fprintf(stderr, "srt cleanup\n");
    srt_cleanup();
}

// The temporary owner frees the record at the end of the statement, and null is harmless. It
// closes no sockets, so SrtTransportCleanup has to run first.
void SrtTransportDestroy(SrtTransport* transport) { std::unique_ptr<SrtTransport>{transport}; }

int SrtTransportOpen(SrtTransport* transport) {
    if (!transport || !transport->config) return kSrtFailed;
    SrtTransport* t = transport;
    std::lock_guard<std::mutex> guard(t->lock);
    // Comes before the server text is checked, so even an open refused for bad text ends the
    // earlier connection.
    CloseLocked(t);
    std::string address;
    int port = kSrtDefaultPort;
    if (!SplitServer(t->config->server, &address, &port)) {
        std::fprintf(stderr, "srt: bad server text: %s\n", t->config->server ? t->config->server : "");
        return kSrtFailed;
    }
    const SRTSOCKET s = srt_create_socket();
    if (s == SRT_INVALID_SOCK) {
        std::fprintf(stderr, "srt_socket: %s\n", srt_getlasterror_str());
        return kSrtFailed;
    }
    // Stored before the options are set, so that FailOpen finds the socket and closes it.
    t->socket.store(s);
    const int noPassphraseLength = 0;
    const int minVersion = kMinPeerVersion;
    const SRT_TRANSTYPE live = SRTT_LIVE;
    const bool yes = true;
    // Live mode carries 1316 bytes per message unless told otherwise; RTP packets of
    // the larger codecs need the largest live payload.
    const int payload = kSrtMaxPayload;
    // These go in before connecting or binding. The transmission type must precede the payload
    // size, because choosing live mode resets the payload size to its default. The first failure
    // stops the chain.
    if (!SetFlag(s, SRTO_PASSPHRASE, "", noPassphraseLength, "SRTO_PASSPHRASE") ||
        !SetFlag(s, SRTO_MINVERSION, &minVersion, sizeof minVersion, "SRTO_MINVERSION") ||
        !SetFlag(s, SRTO_TRANSTYPE, &live, sizeof live, "SRTO_TRANSTYPE") ||
        !SetFlag(s, SRTO_MESSAGEAPI, &yes, sizeof yes, "SRTO_MESSAGEAPI") ||
        !SetFlag(s, SRTO_PAYLOADSIZE, &payload, sizeof payload, "SRTO_PAYLOADSIZE"))
        return FailOpen(t);
    t->pollId = srt_epoll_create();
    if (t->pollId < 0) {
        std::fprintf(stderr, "Can't initialize epoll\n");
        t->pollId = -1;
        return FailOpen(t);
    }
    if (t->config->protocol == kCallerIsSender) return OpenCaller(t, address, port);
    return OpenListener(t, port);
}

int SrtTransportClose(SrtTransport* transport) {
    if (!transport) return 0;
    std::lock_guard<std::mutex> guard(transport->lock);
    return CloseLocked(transport);
}

// Takes the lock, so it can wait while SrtTransportOpen is still connecting.
int32_t SrtTransportIsConnected(SrtTransport* transport) {
    if (!transport || !transport->config) return 0;
    std::lock_guard<std::mutex> guard(transport->lock);
    const int protocol = transport->config->protocol;
    SRTSOCKET s;
    if (protocol == kCallerIsSender) s = transport->socket.load();
    else if (protocol == kListener) s = transport->streamSocket;
    else return 1;
    if (s == SRT_INVALID_SOCK) return 0;
    return srt_getsockstate(s) == SRTS_CONNECTED ? 1 : 0;
}

// Makes up to eight polls with a zero timeout. With a caller waiting, the first pass can accept it
// and the second read its first message; with nothing ready the call ends in kSrtFailed.
int SrtTransportReceive(SrtTransport* transport, uint8_t* buffer, int32_t* length) {
    if (!transport || !buffer || !length) return kSrtFailed;
    SrtTransport* t = transport;
    std::lock_guard<std::mutex> guard(t->lock);
    // The caller's socket is not polled: nothing is received on the sending side.
    if (t->pollId < 0 || t->watched <= 0) return kSrtFailed;
    if (t->streamSocket != SRT_INVALID_SOCK && StreamGone(srt_getsockstate(t->streamSocket)))
        return EndBrokenStream(t);
    for (int pass = 0; pass < kReceivePasses; ++pass) {
        // Two places are enough: at most the listener and one stream are watched.
        SRTSOCKET readable[2];
        SRTSOCKET writable[2];
        SYSSOCKET sysReadable[2];
        SYSSOCKET sysWritable[2];
        int readCount = 2;
        int writeCount = 2;
        int sysReadCount = 2;
        int sysWriteCount = 2;
        const int ready = srt_epoll_wait(t->pollId, readable, &readCount, writable, &writeCount, 0,
                                         sysReadable, &sysReadCount, sysWritable, &sysWriteCount);
        if (ready < 0) return kSrtFailed;
        if (readCount <= 0) continue;
        // One socket is handled per pass. If both are ready, the other is still reported by a
        // later wait.
        const int result = HandleReadable(t, readable[0], buffer, length);
        if (result != kPollAgain) return result;
        // The pass may have closed the transport or removed the last watched socket, so this is
        // checked again before the next wait.
        if (t->pollId < 0 || t->watched <= 0) return kSrtFailed;
    }
    return kSrtFailed;
}

int SrtTransportSend(SrtTransport* transport, const uint8_t* data, int32_t length) {
    if (!transport || !data || length <= 0) return 1;
    SrtTransport* t = transport;
    if (length > kSrtMaxPayload) {
        // Would otherwise vanish inside the library; say so, but not for every packet.
        const uint32_t count = t->oversized.fetch_add(1);
        // The count before the increment is tested, so packets 1, 1001, 2001 and so on are
        // reported.
        if (count % 1000 == 0)
            std::fprintf(stderr, "srt_sendmsg: packet of %d bytes exceeds %d, not sent (%u so far)\n", length,
                         kSrtMaxPayload, count + 1);
        return 1;
    }
    // Counted before the gate is read; the other way round, CloseSendGate could see 0 while this
    // thread was about to enter the library.
    t->sendsInside.fetch_add(1);
    int result = 1;
    if (t->sendOpen.load()) {
        SRT_MSGCTRL control = srt_msgctrl_default;
        const int sent =
            srt_sendmsg2(t->socket.load(), reinterpret_cast<const char*>(data), length, &control);
        if (sent != SRT_ERROR) {
            result = sent;
        } else if (t->sendErrors.fetch_add(1) % 1000 == 0) {
            // A broken connection fails every packet: report the first of each thousand.
            std::fprintf(stderr, "srt_sendmsg: %s\n", srt_getlasterror_str());
        }
    }
    // Reached on the failure path too; a missed decrement would leave CloseSendGate spinning for
    // ever.
    t->sendsInside.fetch_sub(1);
    return result;
}

// Needs no lock. The total counts from creation, and null gives 0.
uint32_t SrtTransportOversized(const SrtTransport* transport) {
    return transport ? transport->oversized.load() : 0;
}

uint32_t SrtTransportRefusedCallers(const SrtTransport* transport) {
    return transport ? transport->refusedCallers.load() : 0;
}

int SrtTransportLatencyMs(SrtTransport* transport) {
    if (!transport || !transport->config) return -1;
    std::lock_guard<std::mutex> guard(transport->lock);
    const SRTSOCKET s =
        transport->config->protocol == kCallerIsSender ? transport->socket.load() : transport->streamSocket;
    if (s == SRT_INVALID_SOCK) return -1;
    int latency = -1;
    int size = sizeof latency;
    // The delay is applied at the receiving end, so a sender asks for its peer's value and a
    // listener for its own.
    const SRT_SOCKOPT option =
        transport->config->protocol == kCallerIsSender ? SRTO_PEERLATENCY : SRTO_RCVLATENCY;
    if (srt_getsockflag(s, option, &latency, &size) == SRT_ERROR) return -1;
    return latency;
}
