// The SRT transport against srt-live-transmit and against itself, on loopback.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/livelib_config.h"
#include "ports.h"
#include "process.h"
#include "stream/srt_transport.h"
#include "tempdir.h"

namespace {

using Clock = std::chrono::steady_clock;
using Packet = std::vector<uint8_t>;

// An RTP packet whose payload depends on its sequence number.
Packet RtpPacket(uint16_t sequence, size_t payloadBytes) {
    Packet p(12 + payloadBytes);
    p[0] = 0x80;
    p[1] = 96;
    p[2] = static_cast<uint8_t>(sequence >> 8);
    p[3] = static_cast<uint8_t>(sequence);
    const uint32_t timestamp = sequence * 960u;
    for (int i = 0; i < 4; ++i) p[4 + i] = static_cast<uint8_t>(timestamp >> (24 - 8 * i));
    p[8] = 0x12, p[9] = 0x34, p[10] = 0x56, p[11] = 0x78;
    for (size_t i = 0; i < payloadBytes; ++i) p[12 + i] = static_cast<uint8_t>(sequence * 7 + i);
    return p;
}

class UdpSocket {
public:
    explicit UdpSocket(int port = 0) {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(static_cast<uint16_t>(port));
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
    }
    ~UdpSocket() { close(fd_); }
    bool bound() const { return bound_; }
    void SendTo(int port, const Packet& p) {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(static_cast<uint16_t>(port));
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sendto(fd_, p.data(), p.size(), 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    }
    // Datagrams until `count` arrived or the time is up.
    std::vector<Packet> Receive(size_t count, std::chrono::milliseconds timeout) {
        std::vector<Packet> got;
        const auto end = Clock::now() + timeout;
        uint8_t buffer[2048];
        while (got.size() < count && Clock::now() < end) {
            pollfd pfd{fd_, POLLIN, 0};
            if (poll(&pfd, 1, 20) <= 0) continue;
            const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n > 0) got.emplace_back(buffer, buffer + n);
        }
        return got;
    }

private:
    int fd_ = -1;
    bool bound_ = false;
};

struct Transport {
    explicit Transport(int protocol, const std::string& server) : text(server) {
        config.protocol = protocol;
        config.server = text.c_str();
        srt = SrtTransportCreate(&config);
    }
    ~Transport() {
        SrtTransportClose(srt);
        SrtTransportCleanup(srt);
        SrtTransportDestroy(srt);
    }
    std::string text;
    LivelibConfig config;
    SrtTransport* srt = nullptr;
};

struct Received {
    std::vector<Packet> packets;
    int broken = 0;
};

// Polls the receive path the way the worker does, until `count` packets came, the
// stream broke (when stopOnBreak), or the time is up.
Received Pump(SrtTransport* srt, size_t count, std::chrono::milliseconds timeout, bool stopOnBreak = false) {
    Received r;
    const auto end = Clock::now() + timeout;
    uint8_t buffer[kSrtMaxPayload];
    while (r.packets.size() < count && Clock::now() < end) {
        int32_t length = 0;
        const int result = SrtTransportReceive(srt, buffer, &length);
        if (result == 0) {
            r.packets.emplace_back(buffer, buffer + length);
            continue;
        }
        if (result == 2) {
            ++r.broken;
            if (stopOnBreak) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return r;
}

void ExpectSequence(const std::vector<Packet>& got, uint16_t first, size_t count, size_t payload) {
    ASSERT_EQ(got.size(), count);
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(got[i], RtpPacket(static_cast<uint16_t>(first + i), payload)) << "packet " << i;
}

class SrtPeer : public testing::Test {
protected:
    void SetUp() override {
        if (!zt::PeerProcess::ProgramAvailable("srt-live-transmit")) GTEST_SKIP() << "no srt-live-transmit";
    }
    bool StartTransmit(zt::PeerProcess& p, const std::string& in, const std::string& out) {
        return p.Start({"srt-live-transmit", "-a", "no", "-ll", "error", in, out}, dir.path());
    }
    zt::TempDir dir;
};

TEST_F(SrtPeer, OurCallerThroughSrtLiveTransmitToUdp) {
    const int srtPort = zt::FreeUdpPort();
    const int udpPort = zt::FreeUdpPort();
    UdpSocket sink(udpPort);
    ASSERT_TRUE(sink.bound());
    zt::PeerProcess peer;
    ASSERT_TRUE(StartTransmit(peer, "srt://:" + std::to_string(srtPort),
                              "udp://127.0.0.1:" + std::to_string(udpPort)));
    ASSERT_TRUE(peer.WaitForUdpBound(srtPort, std::chrono::seconds(5))) << peer.Output();

    Transport caller(42, "127.0.0.1:" + std::to_string(srtPort));
    ASSERT_EQ(SrtTransportOpen(caller.srt), 0) << peer.Output();
    EXPECT_EQ(SrtTransportIsConnected(caller.srt), 1);
    constexpr size_t kCount = 100;
    constexpr size_t kPayload = 288;   // an MP2 frame's worth
    for (size_t i = 0; i < kCount; ++i) {
        const Packet p = RtpPacket(static_cast<uint16_t>(1000 + i), kPayload);
        EXPECT_EQ(SrtTransportSend(caller.srt, p.data(), static_cast<int32_t>(p.size())),
                  static_cast<int>(p.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ExpectSequence(sink.Receive(kCount, std::chrono::seconds(5)), 1000, kCount, kPayload);
    EXPECT_EQ(SrtTransportClose(caller.srt), 0);
    EXPECT_EQ(SrtTransportIsConnected(caller.srt), 0);
    EXPECT_EQ(SrtTransportClose(caller.srt), 0);   // a second close does nothing
}

TEST_F(SrtPeer, SrtLiveTransmitCallerIntoOurListener) {
    const int srtPort = zt::FreeUdpPort();
    const int udpPort = zt::FreeUdpPort();
    Transport listener(43, "any-text:" + std::to_string(srtPort));
    ASSERT_EQ(SrtTransportOpen(listener.srt), 0);
    EXPECT_EQ(SrtTransportIsConnected(listener.srt), 0);   // nobody called yet

    zt::PeerProcess peer;
    ASSERT_TRUE(StartTransmit(peer, "udp://127.0.0.1:" + std::to_string(udpPort),
                              "srt://127.0.0.1:" + std::to_string(srtPort)));
    ASSERT_TRUE(peer.WaitForUdpBound(udpPort, std::chrono::seconds(5))) << peer.Output();
    // The far end is accepted by the receive path.
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (SrtTransportIsConnected(listener.srt) == 0 && Clock::now() < end)
        Pump(listener.srt, 1, std::chrono::milliseconds(20));
    ASSERT_EQ(SrtTransportIsConnected(listener.srt), 1) << peer.Output();
    // We accept before the caller has the handshake's answer; what it reads from its
    // input until then is lost.
    ASSERT_TRUE(peer.WaitForLine("SRT target connected", std::chrono::seconds(5))) << peer.Output();

    UdpSocket source;
    constexpr size_t kCount = 50;
    for (size_t i = 0; i < kCount; ++i) {
        source.SendTo(udpPort, RtpPacket(static_cast<uint16_t>(7 + i), 1304));   // 1316 bytes
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ExpectSequence(Pump(listener.srt, kCount, std::chrono::seconds(5)).packets, 7, kCount, 1304);
}

TEST_F(SrtPeer, KilledCallerBreaksTheStreamAndTheNextCallerIsAccepted) {
    const int srtPort = zt::FreeUdpPort();
    Transport listener(43, "0.0.0.0:" + std::to_string(srtPort));
    ASSERT_EQ(SrtTransportOpen(listener.srt), 0);

    for (int round = 0; round < 2; ++round) {
        const int udpPort = zt::FreeUdpPort();
        zt::PeerProcess peer;
        ASSERT_TRUE(StartTransmit(peer, "udp://127.0.0.1:" + std::to_string(udpPort),
                                  "srt://127.0.0.1:" + std::to_string(srtPort)));
        ASSERT_TRUE(peer.WaitForUdpBound(udpPort, std::chrono::seconds(5)));
        UdpSocket source;
        Received r;
        // srt-live-transmit connects when its first datagram arrives.
        const auto end = Clock::now() + std::chrono::seconds(5);
        uint16_t sequence = static_cast<uint16_t>(round * 100);
        while (r.packets.empty() && Clock::now() < end) {
            source.SendTo(udpPort, RtpPacket(sequence++, 100));
            r = Pump(listener.srt, 1, std::chrono::milliseconds(50));
        }
        ASSERT_EQ(r.packets.size(), 1u) << "round " << round << "\n" << peer.Output();
        EXPECT_EQ(SrtTransportIsConnected(listener.srt), 1);

        kill(peer.pid(), SIGKILL);
        // Without a shutdown message the break shows after SRT's peer idle time (5 s).
        const Received after = Pump(listener.srt, 1000, std::chrono::seconds(10), true);
        EXPECT_EQ(after.broken, 1) << "round " << round;
        EXPECT_EQ(SrtTransportIsConnected(listener.srt), 0);
        peer.Stop();
    }
}

class SrtLoopback : public testing::Test {
protected:
    void SetUp() override {
        port = zt::FreeUdpPort();
        listener = std::make_unique<Transport>(43, "0.0.0.0:" + std::to_string(port));
        ASSERT_EQ(SrtTransportOpen(listener->srt), 0);
        caller = std::make_unique<Transport>(42, "127.0.0.1:" + std::to_string(port));
        ASSERT_EQ(SrtTransportOpen(caller->srt), 0);
        const Packet first = RtpPacket(0, 20);
        ASSERT_EQ(SrtTransportSend(caller->srt, first.data(), static_cast<int32_t>(first.size())),
                  static_cast<int>(first.size()));
        ASSERT_EQ(Pump(listener->srt, 1, std::chrono::seconds(3)).packets.size(), 1u);
    }
    int port = 0;
    std::unique_ptr<Transport> listener;
    std::unique_ptr<Transport> caller;
};

TEST_F(SrtLoopback, CarriesPacketsUpToTheLargestLivePayload) {
    const size_t payloads[] = {0, 160, 1304, 1316 - 12 + 1, kSrtMaxPayload - 12};
    uint16_t sequence = 1;
    for (size_t payload : payloads) {
        const Packet p = RtpPacket(sequence, payload);
        EXPECT_EQ(SrtTransportSend(caller->srt, p.data(), static_cast<int32_t>(p.size())),
                  static_cast<int>(p.size()))
            << payload;
        const Received r = Pump(listener->srt, 1, std::chrono::seconds(2));
        ASSERT_EQ(r.packets.size(), 1u) << payload;
        EXPECT_EQ(r.packets[0], p);
        ++sequence;
    }
}

TEST_F(SrtLoopback, RefusesPacketsBeyondTheLivePayload) {
    const Packet big = RtpPacket(1, kSrtMaxPayload - 12 + 1);
    EXPECT_EQ(SrtTransportSend(caller->srt, big.data(), static_cast<int32_t>(big.size())), 1);
    EXPECT_EQ(SrtTransportOversized(caller->srt), 1u);
    // The stream goes on.
    const Packet next = RtpPacket(2, 100);
    EXPECT_EQ(SrtTransportSend(caller->srt, next.data(), static_cast<int32_t>(next.size())),
              static_cast<int>(next.size()));
    const Received r = Pump(listener->srt, 1, std::chrono::seconds(2));
    ASSERT_EQ(r.packets.size(), 1u);
    EXPECT_EQ(r.packets[0], next);
}

TEST_F(SrtLoopback, SecondCallerIsRefusedWhileTheStreamRuns) {
    Transport intruder(42, "127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(SrtTransportOpen(intruder.srt), 1);
    EXPECT_EQ(SrtTransportIsConnected(intruder.srt), 0);
    EXPECT_GE(SrtTransportRefusedCallers(listener->srt), 1u);
    // The first stream is untouched.
    for (uint16_t s = 10; s < 20; ++s) {
        const Packet p = RtpPacket(s, 200);
        ASSERT_EQ(SrtTransportSend(caller->srt, p.data(), static_cast<int32_t>(p.size())),
                  static_cast<int>(p.size()));
    }
    ExpectSequence(Pump(listener->srt, 10, std::chrono::seconds(2)).packets, 10, 10, 200);
    EXPECT_EQ(SrtTransportIsConnected(caller->srt), 1);
    EXPECT_EQ(SrtTransportIsConnected(listener->srt), 1);
}

TEST_F(SrtLoopback, ClosedCallerBreaksTheStreamAndTheNextCallerIsAccepted) {
    SrtTransportClose(caller->srt);
    const Received r = Pump(listener->srt, 100, std::chrono::seconds(8), true);
    EXPECT_EQ(r.broken, 1);
    EXPECT_EQ(SrtTransportIsConnected(listener->srt), 0);

    ASSERT_EQ(SrtTransportOpen(caller->srt), 0);
    const Packet p = RtpPacket(500, 300);
    ASSERT_EQ(SrtTransportSend(caller->srt, p.data(), static_cast<int32_t>(p.size())),
              static_cast<int>(p.size()));
    const Received again = Pump(listener->srt, 1, std::chrono::seconds(3));
    ASSERT_EQ(again.packets.size(), 1u);
    EXPECT_EQ(again.packets[0], p);
}

// The library closes a broken socket by itself when the receive side is slow to
// look at it (a loaded machine): that too ends the stream and frees the listener.
TEST_F(SrtLoopback, BreakSeenLateStillEndsTheStreamAndTheNextCallerIsAccepted) {
    SrtTransportClose(caller->srt);
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const Received r = Pump(listener->srt, 100, std::chrono::seconds(2), true);
    EXPECT_EQ(r.broken, 1);
    EXPECT_EQ(SrtTransportIsConnected(listener->srt), 0);

    ASSERT_EQ(SrtTransportOpen(caller->srt), 0);
    const Packet p = RtpPacket(600, 300);
    ASSERT_EQ(SrtTransportSend(caller->srt, p.data(), static_cast<int32_t>(p.size())),
              static_cast<int>(p.size()));
    const Received again = Pump(listener->srt, 1, std::chrono::seconds(3));
    ASSERT_EQ(again.packets.size(), 1u);
    EXPECT_EQ(again.packets[0], p);
}

TEST_F(SrtLoopback, ListenerCloseAndReopenServesANewCaller) {
    SrtTransportClose(listener->srt);
    ASSERT_EQ(SrtTransportOpen(listener->srt), 0);
    SrtTransportClose(caller->srt);
    ASSERT_EQ(SrtTransportOpen(caller->srt), 0);
    const Packet p = RtpPacket(42, 64);
    ASSERT_EQ(SrtTransportSend(caller->srt, p.data(), static_cast<int32_t>(p.size())),
              static_cast<int>(p.size()));
    const Received r = Pump(listener->srt, 1, std::chrono::seconds(3));
    ASSERT_EQ(r.packets.size(), 1u);
    EXPECT_EQ(r.packets[0], p);
}

}   // namespace

namespace {

// The worker polls the sending side too, every 10 ms: that must stay quiet.
TEST_F(SrtLoopback, SendingSideReceivesNothingQuietly) {
    uint8_t buffer[kSrtMaxPayload];
    int32_t length = 0;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SrtTransportReceive(caller->srt, buffer, &length), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}   // namespace
