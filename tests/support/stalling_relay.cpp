/*
 * Relays TCP between clients and a loopback server on one background thread, and freezes the first
 * connection whose client sends a given text. Start opens the listener and launches Loop, which
 * owns the connection pairs and moves bytes with poll. The test's thread reaches the running loop
 * only through atomics: the stop flag, the stalled flag and the greeting delay. The destructor
 * ends the loop before it closes the listener.
 */
#include "stalling_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "ports.h"

namespace zt {

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

struct Pair {
    int client = -1, server = -1;
    bool stalled = false;
    std::string sent;
    std::chrono::steady_clock::time_point
        serverFrom;   // the server's bytes wait until then   // the client's bytes so far, looked through for the text
};

}   // namespace

StallingRelay::StallingRelay(int targetPort, std::string stallAt)
    : targetPort_(targetPort), stallAt_(std::move(stallAt)) {}

StallingRelay::~StallingRelay() {
    // The loop sees the flag after a poll of at most 50 ms. Joining comes before the close because
    // the loop still polls and accepts on listen_.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) close(listen_);
}

bool StallingRelay::Start() {
    port_ = FreeTcpPort();
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a = Loopback(port_);
    if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(listen_, 16) != 0)
        return false;
    thread_ = std::thread([this] { Loop(); });
    return true;
}

void StallingRelay::Loop() {
    std::vector<Pair> pairs;
    char buf[65536];
    while (!stop_) {
        std::vector<pollfd> fds{{listen_, POLLIN, 0}};
        const auto now = std::chrono::steady_clock::now();
        for (const Pair& p : pairs) {
            // A stalled pair is no longer read but stays open, so its client sees silence rather
            // than a disconnect.
            short events = p.stalled || p.client < 0 ? 0 : POLLIN;
            fds.push_back({p.client, events, 0});
            // Held-back bytes wait in the socket until serverFrom has passed; the 50 ms poll
            // timeout makes sure the time is looked at again.
            fds.push_back({p.server, short(now < p.serverFrom ? 0 : events), 0});
        }
        if (poll(fds.data(), fds.size(), 50) <= 0) continue;
        if (fds[0].revents & POLLIN) {
            int c = accept(listen_, nullptr, nullptr);
            int s = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in t = Loopback(targetPort_);
            if (c >= 0 && s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&t), sizeof t) == 0) {
                pairs.push_back({c, s, false, {}, now + std::chrono::milliseconds(greetingDelayMs_.load())});
            } else {
                if (c >= 0) close(c);
                if (s >= 0) close(s);
            }
            // fds has no entries for a pair just added, so the loop below must not run on it. Data
            // ready on other pairs is reported again by the next poll.
            continue;
        }
        for (size_t i = 0; i < pairs.size(); ++i) {
            Pair& p = pairs[i];
            if (p.client < 0 || p.stalled) continue;
            for (int side = 0; side < 2 && p.client >= 0; ++side) {
                // Entry 0 is the listener, then come client and server of each pair: the server of
                // pair 1 is at 1 + 2 * 1 + 1 = 4.
                const pollfd& f = fds[1 + 2 * i + side];
                if (!(f.revents & (POLLIN | POLLHUP | POLLERR))) continue;
                ssize_t n = read(f.fd, buf, sizeof buf);
                if (n <= 0) {
                    close(p.client);
                    close(p.server);
                    // The closed pair keeps its place in the vector, and poll ignores negative
                    // descriptors.
                    p.client = p.server = -1;
                    break;
                }
                if (side == 0 && !stalled_) {
                    // Collected over reads, so a text split between two of them is still found.
                    // Earlier parts have been forwarded by then; the read that completes it is
                    // withheld whole.
                    p.sent.append(buf, size_t(n));
                    if (p.sent.find(stallAt_) != std::string::npos) {
                        p.stalled = true;
                        stalled_ = true;
                        break;   // swallowed: the server never sees it
                    }
                }
                int to = side == 0 ? p.server : p.client;
                // write may take only part of the buffer, so the rest is sent in further rounds.
                for (ssize_t done = 0; done < n;) {
                    ssize_t w = write(to, buf + done, size_t(n - done));
                    if (w <= 0) break;
                    done += w;
                }
            }
        }
    }
    for (Pair& p : pairs) {
        if (p.client >= 0) close(p.client);
        if (p.server >= 0) close(p.server);
    }
}

}   // namespace zt
