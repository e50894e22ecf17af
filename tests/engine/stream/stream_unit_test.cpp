// What the source client announces, seen by a capturing server on loopback, and
// the SRT transport's refusals that need no peer.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "config/livelib_config.h"
#include "ports.h"
#include "stream/shout_client.h"
#include "stream/srt_transport.h"

namespace {

// One server text and what splitting it must give. The host and port count only when ok is true.
struct SplitCase {
    const char* text;
    bool ok;
    const char* host;
    int port;
};

// A missing port, or a colon with nothing after it, gives 8000. Square brackets around an IPv6
// address are stripped, so its own colons are not taken for the port separator. A port must be all
// digits and lie in 1 to 65535: 0, 65536 and 80x are refused.
TEST(ShoutSplitServer, HostAndPort) {
    const SplitCase cases[] = {
        {"radio.example:8010", true, "radio.example", 8010},
        {"radio.example", true, "radio.example", 8000},
        {"[2001:db8::5]:8002", true, "2001:db8::5", 8002},
        {"[::1]", true, "::1", 8000},
        {"10.0.0.1:80", true, "10.0.0.1", 80},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:80x", false, "", 0},
        {"[::1]:", true, "::1", 8000},
    };
    for (const SplitCase& c : cases) {
        char host[256];
        int port = -1;
        EXPECT_EQ(ShoutSplitServer(c.text, host, sizeof host, &port), c.ok) << c.text;
        // After a refusal the host and port are left unchecked, so no promise about their contents
        // is tested.
        if (!c.ok) continue;
        EXPECT_STREQ(host, c.host) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
}

// Accepts source and metadata requests, answers each with `reply`, keeps what came.
class CapturingServer {
public:
    // icy: answer the first line (the password) and take "\n\n" as the end of headers.
    explicit CapturingServer(std::string reply, bool icy = false) : reply_(std::move(reply)), icy_(icy) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof sa;
        // Binding to port 0 lets the kernel pick a free port, and getsockname reads it back. If
        // any of the three calls fails, port_ stays -1, which a test can check before going on.
        if (bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 && listen(fd_, 8) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) == 0)
            port_ = ntohs(sa.sin_port);
        // Started in the constructor body, once all members are initialised: Run uses mutex_ and
        // requests_, which are declared after thread_ and would not exist yet if it started in the
        // initialiser list.
        thread_ = std::thread([this] { Run(); });
    }
    // Run sees stop_ after at most one 20 ms poll. The join comes before the close so that the
    // thread never polls or accepts on a closed descriptor.
    ~CapturingServer() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    int port() const { return port_; }
    // Returns a copy made under the lock, so a test can read it while Run is still adding
    // requests.
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    // Waits until `count` requests with complete headers arrived.
    bool WaitFor(size_t count) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            if (Requests().size() >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    // Serves all connections from one thread. The same index i links clients[i], pending[i] and
    // fds[i + 1], with slot 0 of fds taken by the listening socket; clients are only ever
    // appended, which keeps the three in step.
    void Run() {
        std::vector<int> clients;
        std::vector<std::string> pending;
        while (!stop_) {
            std::vector<pollfd> fds{{fd_, POLLIN, 0}};
            for (int c : clients) fds.push_back({c, POLLIN, 0});
            // The timeout bounds how long a stop can go unnoticed when no traffic arrives.
            if (poll(fds.data(), fds.size(), 20) <= 0) continue;
            for (size_t i = 0; i + 1 < fds.size(); ++i) {
                if (!(fds[i + 1].revents & POLLIN)) continue;
                char buffer[4096];
                const ssize_t n = recv(clients[i], buffer, sizeof buffer, 0);
                if (n <= 0) continue;
                std::string& text = pending[i];
                const std::string end = icy_ ? "\n\n" : "\r\n\r\n";
                // Both flags are taken before the new bytes are appended, and the search covers
                // the whole text so far. An end mark split over two reads, "\r\n" and then "\r\n",
                // is therefore still found, and found just once per connection.
                const bool had = text.find(end) != std::string::npos;
                const bool hadLine = text.find('\n') != std::string::npos;
                text.append(buffer, static_cast<size_t>(n));
                if (icy_ && !hadLine && text.find('\n') != std::string::npos)
                    send(clients[i], reply_.data(), reply_.size(), MSG_NOSIGNAL);
                // Only the first header block of a connection becomes a request. Audio sent after
                // it lands in the pending text but is not recorded again.
                if (!had && text.find(end) != std::string::npos) {
                    // The reply leaves before the request is stored, so a client call may return
                    // before Requests() shows the entry. Tests therefore go through WaitFor first.
                    if (!icy_) send(clients[i], reply_.data(), reply_.size(), MSG_NOSIGNAL);
                    std::lock_guard<std::mutex> lock(mutex_);
                    // Cuts the text just after the end mark, dropping audio that came in the same
                    // read.
                    requests_.push_back(text.substr(0, text.find(end) + end.size()));
                }
            }
            // New clients join after the loop above, because fds was built without them. One is
            // accepted per round; others stay queued and wake the next poll.
            if (fds[0].revents & POLLIN) {
                clients.push_back(accept(fd_, nullptr, nullptr));
                pending.emplace_back();
            }
        }
        for (int c : clients) close(c);
    }

    int fd_ = -1;
    int port_ = -1;
    std::string reply_;
    bool icy_ = false;
    // Written by the destructor's thread and read by Run, hence atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    // Guards requests_, the only container shared between Run and the test's thread.
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

struct AnnounceCase {
    int codec;
    const char* contentType;
};

class ShoutAnnounce : public testing::TestWithParam<AnnounceCase> {};

TEST_P(ShoutAnnounce, SourceRequestCarriesTypeLoginBitrateAndTitle) {
    CapturingServer server("HTTP/1.0 200 OK\r\n\r\n");
    ASSERT_GT(server.port(), 0);
    char serverText[64];
    std::snprintf(serverText, sizeof serverText, "127.0.0.1:%d", server.port());
    // The line break inside the text would start a header of its own if it were copied into the
    // request unchanged.
    char description[64] = "Studio\r\nX-Injected: 1";
    LivelibConfig config;
    config.protocol = 0;
    config.codec = GetParam().codec;
    config.bitrate = 128000;
    config.server = serverText;
    // Without a user name the login is expected to fall back to "source".
    config.sipUser = nullptr;
    config.sipPassword = "pw";
    // Given without a slash; the request must still name /live.
    config.mount = "live";
    config.streamDescription = description;
    config.streamName = "Breakfast & News";
    ShoutClient* client = ShoutClientCreate(&config);
    // Later changes of the configuration do not reach the client.
    std::strcpy(serverText, "192.0.2.1:1");
    std::strcpy(description, "changed");
    ASSERT_EQ(ShoutClientOpen(client), 0);
    // Open alone leads to two requests: the source login first, then the title update.
    ASSERT_TRUE(server.WaitFor(2));
    const std::vector<std::string> requests = server.Requests();
    const std::string& source = requests[0];
    EXPECT_EQ(source.rfind("SOURCE /live HTTP/1.0\r\n", 0), 0u) << source;
    EXPECT_NE(source.find("Authorization: Basic c291cmNlOnB3\r\n"), std::string::npos)
        << source;   // source:pw
    EXPECT_NE(source.find(std::string("Content-Type: ") + GetParam().contentType + "\r\n"), std::string::npos)
        << source;
    // The configuration holds bits per second and the header kilobits: 128000 becomes 128.
    EXPECT_NE(source.find("ice-audio-info: bitrate=128\r\n"), std::string::npos) << source;
    EXPECT_NE(source.find("ice-genre: Live Radio\r\n"), std::string::npos) << source;
    // The line break is removed and the rest joined up, so the text stays within one header. The
    // next check makes sure that no line begins with the injected name.
    EXPECT_NE(source.find("ice-name: StudioX-Injected: 1\r\n"), std::string::npos) << source;
    EXPECT_EQ(source.find("\nX-Injected"), std::string::npos) << source;
    const std::string& title = requests[1];
    // The title is percent-encoded: a space becomes %20 and the ampersand %26, which would
    // otherwise end the song parameter.
    EXPECT_EQ(
        title.rfind("GET /admin/metadata?mode=updinfo&mount=/live&song=Breakfast%20%26%20News HTTP/1.0", 0),
        0u)
        << title;

    const uint8_t frame[] = {0xFF, 0xF1, 0x50, 0x80, 0x01, 0x7F, 0xFC};
    ShoutClientSend(client, frame, sizeof frame);
    EXPECT_EQ(ShoutClientDroppedFrames(client), 0u);
    ShoutClientStop(client);
    ShoutClientDestroy(client);
}

// Codecs 0 and 31 announce audio/mpeg and the rest audio/aacp. Note that 31 follows directly on
// the 25 to 30 group but does not belong to it.
INSTANTIATE_TEST_SUITE_P(Codecs, ShoutAnnounce,
                         testing::Values(AnnounceCase{0, "audio/mpeg"}, AnnounceCase{2, "audio/aacp"},
                                         AnnounceCase{3, "audio/aacp"}, AnnounceCase{4, "audio/aacp"},
                                         AnnounceCase{25, "audio/aacp"}, AnnounceCase{26, "audio/aacp"},
                                         AnnounceCase{27, "audio/aacp"}, AnnounceCase{28, "audio/aacp"},
                                         AnnounceCase{29, "audio/aacp"}, AnnounceCase{30, "audio/aacp"},
                                         AnnounceCase{31, "audio/mpeg"}));

// A null streamName means none is configured, which differs from an empty one. The word "long" is
// a marker that the test replaces with 300 letters.
struct TitleCase {
    const char* streamName;
    const char* song;
};

class ShoutTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(ShoutTitle, TitleMetadata) {
    CapturingServer server("HTTP/1.0 200 OK\r\n\r\n");
    const std::string serverText = "127.0.0.1:" + std::to_string(server.port());
    const std::string longName(300, 'x');
    LivelibConfig config;
    config.protocol = 0;
    config.server = serverText.c_str();
    config.sipPassword = "pw";
    config.mount = "/m";
    // A std::string must not be built from a null pointer, so null becomes "" here and is told
    // apart again on the next line.
    const std::string name = GetParam().streamName ? GetParam().streamName : "";
    config.streamName = GetParam().streamName ? (name == "long" ? longName.c_str() : name.c_str()) : nullptr;
    ShoutClient* client = ShoutClientCreate(&config);
    ASSERT_EQ(ShoutClientOpen(client), 0);
    ASSERT_TRUE(server.WaitFor(2));
    // The trailing " HTTP/1.0" pins the end of the title. Without it an expected empty song would
    // match any title at all.
    const std::string expected = std::string("&song=") + GetParam().song + " HTTP/1.0";
    EXPECT_NE(server.Requests()[1].find(expected), std::string::npos) << server.Requests()[1];
    ShoutClientDestroy(client);
}

// No name gives the built-in title, an empty name an empty song, and the 300-letter name an empty
// song too rather than a shortened one.
INSTANTIATE_TEST_SUITE_P(Names, ShoutTitle,
                         testing::Values(TitleCase{nullptr, "Zenu%20Live"}, TitleCase{"", ""},
                                         TitleCase{"long", ""}));

// Every refusal is the result 1 from Open, while Create still returns a client to destroy. A new
// client is made for each case because a client keeps the settings it was created with.
TEST(ShoutClient, RefusesWithoutServerOrWithAnUnknownProtocol) {
    LivelibConfig config;
    config.protocol = 0;
    ShoutClient* client = ShoutClientCreate(&config);
    EXPECT_EQ(ShoutClientOpen(client), 1);   // no server text
    ShoutClientDestroy(client);
    config.server = "";
    client = ShoutClientCreate(&config);
    EXPECT_EQ(ShoutClientOpen(client), 1);
    ShoutClientDestroy(client);
    config.server = "127.0.0.1:8000";
    // The server text is valid here, so only the protocol can cause the refusal.
    config.protocol = 1;
    client = ShoutClientCreate(&config);
    EXPECT_EQ(ShoutClientOpen(client), 1);
    ShoutClientDestroy(client);
    config.server = "127.0.0.1:http";
    config.protocol = 0;
    client = ShoutClientCreate(&config);
    EXPECT_EQ(ShoutClientOpen(client), 1);
    ShoutClientDestroy(client);
}

TEST(ShoutClient, IcyLoginSendsThePasswordLineThenTheHeaders) {
    // SHOUTcast logs in on port + 1.
    CapturingServer server("OK2\r\nicy-caps:11\r\n\r\n", true);
    // The configuration names the base port and the client adds one: with the server on 40001 the
    // text says 40000.
    const std::string serverText = "127.0.0.1:" + std::to_string(server.port() - 1);
    LivelibConfig config;
    config.protocol = 2;
    config.codec = 3;
    config.bitrate = 64000;
    config.server = serverText.c_str();
    config.sipPassword = "secret";
    ShoutClient* client = ShoutClientCreate(&config);
    // The title goes to the base port, where nobody listens: traced, not fatal.
    const int result = ShoutClientOpen(client);
    // Destroyed before the assertions, so a failed one does not leave the client behind.
    ShoutClientDestroy(client);
    ASSERT_EQ(result, 0);
    ASSERT_TRUE(server.WaitFor(1));
    const std::string login = server.Requests()[0];
    // The password line ends in "\r\n", whereas the headers after it end in a bare "\n".
    EXPECT_EQ(login.rfind("secret\r\n", 0), 0u) << login;
    EXPECT_NE(login.find("content-type:audio/aacp\n"), std::string::npos) << login;
    EXPECT_NE(login.find("icy-br:64\n"), std::string::npos) << login;
}

// Host names are not looked up, and the port must be a number up to 65535. Close must return 0
// even though nothing was opened, and again when repeated.
TEST(SrtTransport, CallerNeedsANumericIPv4Address) {
    for (const char* server : {"localhost:9000", "not an address", "127.0.0.1:port", "127.0.0.1:70000"}) {
        LivelibConfig config;
        config.protocol = 42;
        config.server = server;
        SrtTransport* t = SrtTransportCreate(&config);
        EXPECT_EQ(SrtTransportOpen(t), 1) << server;
        EXPECT_EQ(SrtTransportIsConnected(t), 0);
        EXPECT_EQ(SrtTransportClose(t), 0);
        EXPECT_EQ(SrtTransportClose(t), 0);
        SrtTransportCleanup(t);
        SrtTransportDestroy(t);
    }
}

TEST(SrtTransport, NothingToReceiveOrSendBeforeOpen) {
    LivelibConfig config;
    config.protocol = 43;
    config.server = "0.0.0.0:9000";
    SrtTransport* t = SrtTransportCreate(&config);
    uint8_t buffer[kSrtMaxPayload];
    int32_t length = -1;
    EXPECT_EQ(SrtTransportReceive(t, buffer, &length), 1);
    // Twelve bytes, the size of a bare RTP header; 0x80 marks version 2.
    const uint8_t packet[12] = {0x80};
    EXPECT_EQ(SrtTransportSend(t, packet, sizeof packet), 1);
    EXPECT_EQ(SrtTransportIsConnected(t), 0);
    // Changed after Create, yet the next call reflects it: the transport reads the caller's
    // configuration, which must therefore outlive it.
    config.protocol = 33;
    EXPECT_EQ(SrtTransportIsConnected(t), 1);   // not an SRT protocol
    SrtTransportCleanup(t);
    SrtTransportDestroy(t);
}

}   // namespace

namespace {

// Stop releases the connection while the sender thread keeps handing in frames.
TEST(ShoutClient, StopAndOpenWhileFramesArrive) {
    CapturingServer server("HTTP/1.0 200 OK\r\n\r\n");
    const std::string serverText = "127.0.0.1:" + std::to_string(server.port());
    LivelibConfig config;
    config.protocol = 0;
    config.codec = 3;
    config.server = serverText.c_str();
    config.sipPassword = "pw";
    config.mount = "/m";
    ShoutClient* client = ShoutClientCreate(&config);
    std::atomic<bool> run{true};
    std::thread sender([&] {
        uint8_t frame[400] = {0xFF, 0xF1};
        // Keeps sending through the stopped phases too, so frames meet the client while it is
        // open, closing, closed and opening.
        while (run) {
            ShoutClientSend(client, frame, sizeof frame);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // At one frame per 200 microseconds or slower, the 5 ms open phase sees at most about 25
    // frames before Stop cuts in.
    for (int cycle = 0; cycle < 10; ++cycle) {
        EXPECT_EQ(ShoutClientOpen(client), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ShoutClientStop(client);
    }
    // The sender has to be joined before Destroy, or it could still call into a freed client.
    run = false;
    sender.join();
    ShoutClientDestroy(client);
}

// Close shuts the sender out before the socket goes; sends meanwhile just fail.
TEST(SrtTransport, CloseAndOpenWhilePacketsAreSent) {
    const int port = zt::FreeUdpPort();
    const std::string listenText = "0.0.0.0:" + std::to_string(port);
    LivelibConfig listenConfig;
    listenConfig.protocol = 43;
    listenConfig.server = listenText.c_str();
    SrtTransport* listener = SrtTransportCreate(&listenConfig);
    // The listener stays open through all cycles, so each new Open of the caller finds a peer.
    ASSERT_EQ(SrtTransportOpen(listener), 0);
    const std::string callText = "127.0.0.1:" + std::to_string(port);
    LivelibConfig callConfig;
    callConfig.protocol = 42;
    callConfig.server = callText.c_str();
    SrtTransport* caller = SrtTransportCreate(&callConfig);
    std::atomic<bool> run{true};
    std::atomic<int> delivered{0};
    std::thread receiver([&] {
        uint8_t buffer[kSrtMaxPayload];
        while (run) {
            int32_t length = 0;
            // A non-zero result means nothing was received; the short sleep keeps the loop from
            // spinning.
            if (SrtTransportReceive(listener, buffer, &length) == 0) ++delivered;
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::thread sender([&] {
        uint8_t packet[200] = {0x80, 96};
        while (run) {
            // The result is ignored because failures are expected while the caller is closed.
            SrtTransportSend(caller, packet, sizeof packet);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    for (int cycle = 0; cycle < 5; ++cycle) {
        EXPECT_EQ(SrtTransportOpen(caller), 0) << cycle;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SrtTransportClose(caller);
        // Leaves the sender running against the closed transport for a while before the next Open.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    run = false;
    sender.join();
    receiver.join();
    // Asks for one packet at least, not a fixed number, since how many get through depends on
    // timing.
    EXPECT_GT(delivered.load(), 0);
    // Both threads have ended by now, so neither transport is in use. The caller was already
    // closed by the last cycle; the listener is closed here, before its cleanup.
    SrtTransportCleanup(caller);
    SrtTransportDestroy(caller);
    SrtTransportClose(listener);
    SrtTransportCleanup(listener);
    SrtTransportDestroy(listener);
}

}   // namespace
