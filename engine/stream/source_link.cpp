/*
 * Speaks the source side of two streaming protocols over a non-blocking TCP socket: Icecast's HTTP
 * SOURCE request and SHOUTcast's password line. SourceLinkOpen starts the connect, SourceLinkPoll
 * carries the login forward at each call, and once it reports kLinkConnected, SourceLinkSend
 * writes frames and queues what the socket does not take. A socket error or refused login closes
 * the socket through Fail until the next SourceLinkOpen. SourceLinkSetTitle uses a second, short
 * connection. The link has no lock, so its user must keep calls on one link from overlapping.
 */
#include "stream/source_link.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "util/clock.h"

namespace {

// About half a minute of a 128 kbit/s stream: enough to ride out a short stall
// of the server without dropping frames.
constexpr size_t kQueueSize = 512 * 1024;
constexpr size_t kReplyMax = 4096;
constexpr int kTitleTimeoutMs = 2000;

// HTTP goes through Connecting, SendingLogin, AwaitingReply and Streaming; ICY has SendingHeaders
// before Streaming, because its stream headers follow the accepted password.
enum class Phase { Idle, Connecting, SendingLogin, AwaitingReply, SendingHeaders, Streaming, Failed };

// Packs three bytes into four 6-bit digits: "a:b" is 0x613A62, digits 24, 19, 41 and 34, which
// gives "YTpi".
std::string Base64(const std::string& in) {
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    while (i + 2 < in.size()) {
        const unsigned v = (static_cast<unsigned char>(in[i]) << 16) |
                           (static_cast<unsigned char>(in[i + 1]) << 8) |
                           static_cast<unsigned char>(in[i + 2]);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += table[v & 63];
        i += 3;
    }
    if (i < in.size()) {
        // One byte left gives two digits and "==", so "a" becomes "YQ=="; two bytes give three
        // digits and one "=".
        unsigned v = static_cast<unsigned char>(in[i]) << 16;
        if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < in.size() ? table[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string UrlEncode(const std::string& in) {
    std::string out;
    char hex[4];
    // The unsigned type matters: a UTF-8 byte such as 0xC3 must print as "%C3", not as a
    // sign-extended number. '/' is kept so that a mount path survives, while '&' becomes "%26" and
    // cannot start a new query parameter.
    for (unsigned char ch : in) {
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
            ch == '_' || ch == '.' || ch == '~' || ch == '/') {
            out += static_cast<char>(ch);
        } else {
            std::snprintf(hex, sizeof hex, "%%%02X", ch);
            out += hex;
        }
    }
    return out;
}

// Header values come from station settings: a line break would inject headers.
std::string HeaderSafe(const char* text) {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p)
        if (*p != '\r' && *p != '\n') out += *p;
    return out;
}

std::string HostHeader(const std::string& host, int port) {
    // A colon inside the host marks an IPv6 address, which needs brackets: "::1" and 8000 give
    // "[::1]:8000".
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

// Non-blocking TCP connect; -1 with errno set when it failed at once.
int StartConnect(const std::string& host, int port, std::string* error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    // The name lookup blocks, unlike the connect below.
    const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (rc != 0) {
        *error = std::string("cannot resolve ") + host + ": " + gai_strerror(rc);
        return -1;
    }
    int fd = -1;
    for (addrinfo* ai = list; ai; ai = ai->ai_next) {
        fd = socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0) continue;
        // EINPROGRESS is the usual result of a non-blocking connect, so the descriptor is returned
        // before the outcome is known; callers wait for POLLOUT and then read SO_ERROR.
        if (connect(fd, ai->ai_addr, ai->ai_addrlen) == 0 || errno == EINPROGRESS) break;
        *error = std::string("connect: ") + std::strerror(errno);
        close(fd);
        fd = -1;
    }
    freeaddrinfo(list);
    return fd;
}

}   // namespace

struct SourceLink {
    std::string host;
    int port = 0;
    bool icy = false;
    std::string user, password, mount, name, url, genre, contentType;
    // Tells a null name, which leaves the header out, from an empty one, which is sent as an empty
    // header.
    bool hasName = false;
    int bitrateKbps = 0;

    // Open from Connecting to Streaming, -1 in Idle and Failed.
    int fd = -1;
    Phase phase = Phase::Idle;
    std::string outgoing;   // login and headers, written during the poll phase
    size_t outgoingSent = 0;
    std::string reply;
    std::string error = "no error";

    std::unique_ptr<uint8_t[]> queue{new uint8_t[kQueueSize]};
    // The unsent bytes are those from head up to, but not including, tail, with head <= tail <=
    // kQueueSize; equal values mean an empty queue.
    size_t head = 0;
    size_t tail = 0;
};

namespace {

// SourceLinkCreate makes the mount begin with '/', so "/live" gives "SOURCE /live HTTP/1.0". The
// stream headers travel with the login, which is why HTTP can stream right after the reply.
std::string SourceRequest(const SourceLink& l) {
    std::string r = "SOURCE " + UrlEncode(l.mount) + " HTTP/1.0\r\n";
    r += "Authorization: Basic " + Base64(l.user + ":" + l.password) + "\r\n";
    r += "Host: " + HostHeader(l.host, l.port) + "\r\n";
    r += "User-Agent: ZENU Subscribe\r\n";
    r += "Content-Type: " + l.contentType + "\r\n";
    if (l.hasName) r += "ice-name: " + l.name + "\r\n";
    r += "ice-public: 0\r\n";
    if (!l.url.empty()) r += "ice-url: " + l.url + "\r\n";
    if (!l.genre.empty()) r += "ice-genre: " + l.genre + "\r\n";
    r += "ice-audio-info: bitrate=" + std::to_string(l.bitrateKbps) + "\r\n";
    r += "\r\n";
    return r;
}

std::string IcyHeaders(const SourceLink& l) {
    std::string r;
    if (l.hasName) r += "icy-name:" + l.name + "\n";
    if (!l.url.empty()) r += "icy-url:" + l.url + "\n";
    if (!l.genre.empty()) r += "icy-genre:" + l.genre + "\n";
    r += "icy-pub:0\n";
    r += "icy-br:" + std::to_string(l.bitrateKbps) + "\n";
    // The second line feed closes the header block; the audio follows directly.
    r += "content-type:" + l.contentType + "\n\n";
    return r;
}

// Writes what the socket takes of `outgoing`; false on a socket error.
bool FlushOutgoing(SourceLink* l) {
    while (l->outgoingSent < l->outgoing.size()) {
        // With MSG_NOSIGNAL a vanished peer yields EPIPE here instead of a SIGPIPE, which would by
        // default end the process.
        const ssize_t n = send(l->fd, l->outgoing.data() + l->outgoingSent,
                               l->outgoing.size() - l->outgoingSent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            l->outgoingSent += static_cast<size_t>(n);
            continue;
        }
        // True means no error, not that everything is out: callers compare outgoingSent with the
        // size, and the next poll resumes at outgoingSent.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
        l->error = std::string("send: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// Reads what has arrived; 1 data or nothing yet, 0 the server closed, -1 error.
int ReadReply(SourceLink* l) {
    char buffer[512];
    for (;;) {
        const ssize_t n = recv(l->fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            // Only the status line and headers matter; the rest of a long answer can wait.
            l->reply.append(buffer, static_cast<size_t>(n));
            // Ending the call here keeps a server that sends without pause from holding the loop.
            if (l->reply.size() > kReplyMax) return 1;
            continue;
        }
        // Earlier rounds of this loop may have added bytes, so callers look for a full line in
        // reply before they treat 0 as a failure.
        if (n == 0) return 0;
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 1;
        l->error = std::string("recv: ") + std::strerror(errno);
        return -1;
    }
}

// Leaves error in place for SourceLinkError and returns the code, so a caller can fail and report
// in one statement. The code is not stored: a later SourceLinkPoll answers kLinkSocket.
int Fail(SourceLink* l, int code) {
    l->phase = Phase::Failed;
    if (l->fd >= 0) close(l->fd);
    l->fd = -1;
    return code;
}

// The status code of an HTTP reply, once its first line is complete; 0 before.
int HttpStatus(const std::string& reply) {
    const size_t eol = reply.find('\n');
    if (eol == std::string::npos) return 0;
    // -1 stands for a complete first line that is not HTTP, which callers refuse instead of
    // waiting on as they do with 0. The starred fields are skipped and not counted, so "HTTP/1.0
    // 200 OK" converts one value, 200.
    int status = -1;
    if (std::sscanf(reply.c_str(), "HTTP/%*d.%*d %d", &status) != 1) return -1;
    return status;
}

}   // namespace

SourceLink* SourceLinkCreate(const SourceLinkParams& p) {
    auto owner = std::make_unique<SourceLink>();
    SourceLink* l = owner.get();
    l->host = p.host ? p.host : "";
    l->port = p.port;
    l->icy = p.icy;
    l->user = HeaderSafe(p.user);
    l->password = HeaderSafe(p.password);
    l->mount = HeaderSafe(p.mount);
    // "live" becomes "/live", and an empty mount becomes "/".
    if (l->mount.empty() || l->mount[0] != '/') l->mount = "/" + l->mount;
    l->hasName = p.name != nullptr;
    l->name = HeaderSafe(p.name);
    l->url = HeaderSafe(p.url);
    l->genre = HeaderSafe(p.genre);
    l->contentType = HeaderSafe(p.contentType);
    l->bitrateKbps = p.bitrateKbps;
    return owner.release();   // SourceLinkDestroy owns it from here
}

// Parameters and error text are kept, so SourceLinkOpen can call this and start again on the same
// link; frames still queued are discarded.
void SourceLinkClose(SourceLink* l) {
    if (!l) return;
    if (l->fd >= 0) close(l->fd);
    l->fd = -1;
    l->phase = Phase::Idle;
    l->head = l->tail = 0;
}

void SourceLinkDestroy(SourceLink* l) {
    SourceLinkClose(l);
    std::unique_ptr<SourceLink>{l};
}

int SourceLinkOpen(SourceLink* l) {
    SourceLinkClose(l);
    // An old "OK2" or status line left in reply would be taken for the answer to the new login.
    l->reply.clear();
    l->outgoingSent = 0;
    // SHOUTcast takes sources on the port after its public one, so 8000 is dialled as 8001 here,
    // while SourceLinkSetTitle stays on 8000.
    l->fd = StartConnect(l->host, l->icy ? l->port + 1 : l->port, &l->error);
    if (l->fd < 0) return Fail(l, kLinkNoConnect);
    l->phase = Phase::Connecting;
    return kLinkBusy;
}

// Does not wait: each phase does what the socket allows and falls through when it is finished, so
// one call may pass several phases. kLinkBusy asks for another call later.
int SourceLinkPoll(SourceLink* l) {
    switch (l->phase) {
    case Phase::Idle: return kLinkUnconnected;
    case Phase::Failed: return kLinkSocket;
    case Phase::Streaming: return kLinkConnected;
    case Phase::Connecting: {
        pollfd pfd{l->fd, POLLOUT, 0};
        if (poll(&pfd, 1, 0) <= 0) return kLinkBusy;
        int err = 0;
        socklen_t len = sizeof err;
        // A failed connect makes the socket writable too, so POLLOUT alone does not prove a
        // connection; SO_ERROR holds the outcome.
        getsockopt(l->fd, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err != 0) {
            l->error = std::string("connect: ") + std::strerror(err);
            return Fail(l, kLinkNoConnect);
        }
        l->outgoing = l->icy ? l->password + "\r\n" : SourceRequest(*l);
        l->outgoingSent = 0;
        l->phase = Phase::SendingLogin;
        [[fallthrough]];
    }
    case Phase::SendingLogin:
        if (!FlushOutgoing(l)) return Fail(l, kLinkSocket);
        if (l->outgoingSent < l->outgoing.size()) return kLinkBusy;
        l->phase = Phase::AwaitingReply;
        [[fallthrough]];
    case Phase::AwaitingReply: {
        const int r = ReadReply(l);
        if (l->icy) {
            // SHOUTcast answers the password line with "OK2" or drops the connection
            // (Icecast's compatible port may reset it).
            const size_t eol = l->reply.find('\n');
            if (eol == std::string::npos) {
                if (r <= 0) {
                    l->error = "login refused";
                    return Fail(l, kLinkNoLogin);
                }
                return kLinkBusy;
            }
            if (l->reply.compare(0, 3, "OK2") != 0) {
                l->error = "login refused: " + l->reply.substr(0, eol);
                return Fail(l, kLinkNoLogin);
            }
            // The password line is fully sent by now, so outgoing is reused, and outgoingSent has
            // to restart at 0 with the new text.
            l->outgoing = IcyHeaders(*l);
            l->outgoingSent = 0;
            l->phase = Phase::SendingHeaders;
        } else {
            if (r < 0) return Fail(l, kLinkSocket);
            // The status is judged before a close: a server that answers 401 and hangs up at once
            // gives kLinkNoLogin, while a close without a full first line gives kLinkSocket.
            const int status = HttpStatus(l->reply);
            if (status == 0) {
                if (r == 0) {
                    l->error = "server closed the connection";
                    return Fail(l, kLinkSocket);
                }
                return kLinkBusy;
            }
            if (status < 200 || status > 299) {
                l->error = "server refused: " + l->reply.substr(0, l->reply.find_first_of("\r\n"));
                return Fail(l, kLinkNoLogin);
            }
            l->phase = Phase::Streaming;
            return kLinkConnected;
        }
        [[fallthrough]];
    }
    case Phase::SendingHeaders:
        if (!FlushOutgoing(l)) return Fail(l, kLinkSocket);
        if (l->outgoingSent < l->outgoing.size()) return kLinkBusy;
        l->phase = Phase::Streaming;
        return kLinkConnected;
    }
    return kLinkInsane;
}

// True means that the whole frame was sent or queued. False means that it was refused or that the
// link failed, and after a failure the phase test turns away further frames until the link is
// reopened.
bool SourceLinkSend(SourceLink* l, const uint8_t* data, size_t length) {
    if (!l || l->phase != Phase::Streaming || length > kQueueSize) return false;
    // Older frames go first; the queue keeps whole frames only.
    while (l->head < l->tail) {
        const ssize_t n =
            send(l->fd, l->queue.get() + l->head, l->tail - l->head, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            l->head += static_cast<size_t>(n);
            continue;
        }
        // The socket is full: what is left stays queued, and the new frame can only go behind it.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        Fail(l, kLinkSocket);
        return false;
    }
    // Starting again at 0 makes the whole buffer available.
    if (l->head == l->tail) l->head = l->tail = 0;
    size_t offset = 0;
    // Writing directly while older bytes still wait would put this frame in front of them.
    if (l->head == l->tail) {
        while (offset < length) {
            const ssize_t n = send(l->fd, data + offset, length - offset, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                offset += static_cast<size_t>(n);
                continue;
            }
            // offset now tells how much of the frame is out; the remainder is queued below.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
            Fail(l, kLinkSocket);
            return false;
        }
        if (offset == length) return true;
    }
    const size_t rest = length - offset;
    // Space already sent at the front is reclaimed when the end is reached. With head 100000, tail
    // 524000 and a rest of 400, 524400 exceeds 524288, so 424000 bytes move to the front and the
    // frame then ends at 424400.
    if (l->tail + rest > kQueueSize && l->head > 0) {
        std::memmove(l->queue.get(), l->queue.get() + l->head, l->tail - l->head);
        l->tail -= l->head;
        l->head = 0;
    }
    // A frame partly written above found the queue empty, so it always fits: only
    // unsent frames are ever dropped and the server never sees a cut frame.
    if (l->tail + rest > kQueueSize) return false;
    std::memcpy(l->queue.get() + l->tail, data + offset, rest);
    l->tail += rest;
    return true;
}

bool SourceLinkAlive(SourceLink* l) {
    if (!l || l->phase != Phase::Streaming) return false;
    // The server sends nothing to a source once it took it: a readable socket means the
    // end of the connection (or an error, or an answer to discard).
    char buffer[512];
    for (;;) {
        const ssize_t n = recv(l->fd, buffer, sizeof buffer, MSG_DONTWAIT);
        // Discards bytes such as the rest of the login answer; the end of the connection shows up
        // only after they have been read.
        if (n > 0) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (n < 0 && errno == EINTR) continue;
        l->error = n == 0 ? "server closed the connection" : std::string("recv: ") + std::strerror(errno);
        Fail(l, kLinkSocket);
        return false;
    }
}

bool SourceLinkSetTitle(SourceLink* l, const char* title) {
    if (!l) return false;
    std::string request;
    // SHOUTcast takes the password in the query, while Icecast names the mount and uses the same
    // Basic login as the source. Encoding keeps a title like "A & B" within its parameter.
    if (l->icy) {
        request = "GET /admin.cgi?pass=" + UrlEncode(l->password) +
                  "&mode=updinfo&song=" + UrlEncode(title ? title : "") + " HTTP/1.0\r\n";
        request += "User-Agent: ZENU Subscribe (Mozilla compatible)\r\n";
    } else {
        request = "GET /admin/metadata?mode=updinfo&mount=" + UrlEncode(l->mount) +
                  "&song=" + UrlEncode(title ? title : "") + " HTTP/1.0\r\n";
        request += "Authorization: Basic " + Base64(l->user + ":" + l->password) + "\r\n";
        request += "User-Agent: ZENU Subscribe\r\n";
    }
    request += "Host: " + HostHeader(l->host, l->port) + "\r\n\r\n";

    // The streaming socket carries audio, so the request needs its own connection, on the public
    // port for both protocols.
    const int fd = StartConnect(l->host, l->port, &l->error);
    if (fd < 0) return false;
    // Counted from after StartConnect, so the name lookup is not included. The 50 ms poll slices
    // let the loop recheck the deadline while nothing happens.
    const int64_t deadline = MonotonicMs() + kTitleTimeoutMs;
    size_t sent = 0;
    std::string reply;
    bool ok = false;
    while (MonotonicMs() < deadline) {
        // Waits for room to write, which also signals the end of the connect, until the whole
        // request is out, and for the answer after that.
        pollfd pfd{fd, static_cast<short>(sent < request.size() ? POLLOUT : POLLIN), 0};
        if (poll(&pfd, 1, 50) <= 0) continue;
        if (sent < request.size()) {
            int err = 0;
            socklen_t len = sizeof err;
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
            if (err != 0) break;
            const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
            continue;
        }
        char buffer[512];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) reply.append(buffer, static_cast<size_t>(n));
        const int status = HttpStatus(reply);
        // A full status line, a close, a read error or an overlong answer ends the wait. Without a
        // status line the status is 0, so the title counts as refused.
        if (status != 0 || n <= 0 || reply.size() > kReplyMax) {
            ok = status >= 200 && status <= 299;
            if (!ok) l->error = "metadata refused: " + reply.substr(0, reply.find_first_of("\r\n"));
            break;
        }
    }
    close(fd);
    return ok;
}

// The text belongs to the link, so the pointer must not be kept past a call that changes error or
// destroys the link.
const char* SourceLinkError(const SourceLink* l) { return l ? l->error.c_str() : "no link"; }

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
