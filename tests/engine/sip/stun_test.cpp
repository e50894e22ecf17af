// The STUN client against stund on loopback (127.0.0.1 and 127.0.0.2), with no
// server, and against a server that answers with broken messages.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "ports.h"
#include "process.h"
#include "sip/stun/stun_client.h"
#include "tempdir.h"
#include "util/clock.h"

using namespace stun;
using namespace std::chrono_literals;

namespace {

// In host byte order, as are the ports: LoopbackAt stores the number it is given without swapping
// bytes.
constexpr uint32_t kLoopback = 0x7F000001;

StunAddress4 LoopbackAt(int port) {
    StunAddress4 at;
    at.addr = kLoopback;
    at.port = static_cast<uint16_t>(port);
    return at;
}

TEST(StunServerName, Parsing) {
    struct Row {
        const char* text;
        bool ok;
        uint32_t addr;
        uint16_t port;
    };
    // Without a port the STUN default 3478 is filled in. Port 0, 99999, which does not fit 16
    // bits, and digits followed by a letter are refused, as are an empty host and a name that does
    // not resolve. The zeros in refused rows are not compared.
    for (Row r :
         {Row{"127.0.0.1", true, kLoopback, 3478}, Row{"127.0.0.1:5000", true, kLoopback, 5000},
          Row{"localhost:3479", true, kLoopback, 3479}, Row{"", false, 0, 0}, Row{":3478", false, 0, 0},
          Row{"127.0.0.1:0", false, 0, 0}, Row{"127.0.0.1:99999", false, 0, 0},
          Row{"127.0.0.1:12x", false, 0, 0}, Row{"no-such-host.invalid", false, 0, 0}}) {
        StunAddress4 a;
        EXPECT_EQ(r.ok, stunParseServerName(r.text, a)) << r.text;
        if (r.ok) {
            EXPECT_EQ(r.addr, a.addr) << r.text;
            EXPECT_EQ(r.port, a.port) << r.text;
        }
    }
    StunAddress4 a;
    EXPECT_FALSE(stunParseServerName(nullptr, a));
}

class Stund : public ::testing::Test {
protected:
    void SetUp() override {
        if (!zt::PeerProcess::ProgramAvailable("stund")) GTEST_SKIP() << "stund not installed";
        primary = zt::FreeUdpPort();
        secondary = zt::FreeUdpPort();
        ASSERT_GT(primary, 0);
        ASSERT_GT(secondary, 0);
        ASSERT_TRUE(server.Start({"stund", "-v", "-h", "127.0.0.1", "-a", "127.0.0.2", "-p",
                                  std::to_string(primary), "-o", std::to_string(secondary)},
                                 dir.path()))
            << server.Error();
        ASSERT_TRUE(server.WaitForUdpBound(primary, 5s)) << server.Output();
        ASSERT_TRUE(server.WaitForUdpBound(secondary, 5s)) << server.Output();
        dest = LoopbackAt(primary);
    }

    zt::TempDir dir;
    zt::PeerProcess server;
    int primary = -1, secondary = -1;
    StunAddress4 dest;
};

TEST_F(Stund, LoopbackIsOpen) {
    bool preserve = false, hairpin = false;
    // Nothing translates addresses on loopback, so the mapped address equals the local one: the
    // type is open and the port is preserved.
    EXPECT_EQ(StunTypeOpen, stunNatType(dest, false, &preserve, &hairpin, 0, nullptr)) << server.Output();
    EXPECT_TRUE(preserve);
    EXPECT_TRUE(hairpin);
}

// The media socket on every address at port; shareOption (SO_REUSEPORT or
// SO_REUSEADDR) lets another socket take the port too, 0 keeps it to itself.
void BindMediaSocket(int port, int shareOption, int* fd) {
    *fd = socket(AF_INET, SOCK_DGRAM, 0);
    // The option has to be set before bind, which is where the kernel decides whether the port may
    // be shared.
    if (shareOption != 0) {
        int one = 1;
        setsockopt(*fd, SOL_SOCKET, shareOption, &one, sizeof one);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    // An assertion in a helper leaves the helper and not the test, hence the
    // ASSERT_NO_FATAL_FAILURE around the calls.
    ASSERT_EQ(0, bind(*fd, reinterpret_cast<sockaddr*>(&a), sizeof a));
}

// The first RTP port is already bound by the media socket; the test shares the
// port and connects to the server, so the answer comes to the test and the
// media socket sees nothing of it.
TEST_F(Stund, MappedAddressOfAPortTheMediaSocketHolds) {
    for (int shareOption : {SO_REUSEPORT, SO_REUSEADDR}) {
        int rtpPort = zt::FreeUdpPort();
        int media = -1;
        ASSERT_NO_FATAL_FAILURE(BindMediaSocket(rtpPort, shareOption, &media));
        const StunAddress4 src = LoopbackAt(rtpPort);
        StunAddress4 mapped, changed;
        ASSERT_EQ(0, stunTest(dest, 1, false, &src, &mapped, &changed)) << shareOption;
        EXPECT_EQ(kLoopback, mapped.addr);
        EXPECT_EQ(rtpPort, mapped.port);
        EXPECT_EQ(0x7F000002u, changed.addr);
        EXPECT_EQ(secondary, changed.port);
        // The media socket is bound to the same port, so a datagram delivered there by mistake
        // would make poll return 1 within the 100 ms.
        pollfd p{media, POLLIN, 0};
        EXPECT_EQ(0, poll(&p, 1, 100)) << "the answer went to the media socket";
        close(media);
    }
}

TEST_F(Stund, PortHeldWithoutSharingIsAClearFailure) {
    int rtpPort = zt::FreeUdpPort();
    int media = -1;
    ASSERT_NO_FATAL_FAILURE(BindMediaSocket(rtpPort, 0, &media));
    const StunAddress4 src = LoopbackAt(rtpPort);
    StunAddress4 mapped;
    EXPECT_EQ(-1, stunTest(dest, 1, false, &src, &mapped, nullptr));
    close(media);
}

TEST(StunNoServer, IsBlockedWithinTwoSeconds) {
    const StunAddress4 dest = LoopbackAt(zt::FreeUdpPort());
    int64_t t0 = MonotonicMs();
    bool preserve = true, hairpin = true;
    EXPECT_EQ(StunTypeBlocked, stunNatType(dest, false, &preserve, &hairpin, 0, nullptr));
    EXPECT_LT(MonotonicMs() - t0, 2500);
    EXPECT_FALSE(preserve);
    StunAddress4 none;
    // A default-made address is no destination: the result is a failure, not blocked, and null
    // flags are accepted.
    EXPECT_EQ(StunTypeFailure, stunNatType(none, false, nullptr, nullptr, 0, nullptr));
    StunAddress4 mapped;
    EXPECT_EQ(-1, stunTest(dest, 1, false, nullptr, &mapped, nullptr));
    EXPECT_EQ(-1, stunTest(dest, 7, false, nullptr, &mapped, nullptr));
}

// A server that echoes the transaction id with broken bodies: attribute lengths
// past the end, a wrong family, a truncated header.
TEST(StunHostileServer, BrokenAnswersAreIgnored) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a));
    socklen_t l = sizeof a;
    // bind was given port 0, so the kernel's choice has to be read back before the client can be
    // pointed at it.
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &l);
    std::atomic<bool> stop{false};
    std::thread t([&] {
        int n = 0;
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) != 1) continue;
            uint8_t req[512];
            sockaddr_in from{};
            socklen_t fl = sizeof from;
            ssize_t got = recvfrom(fd, req, sizeof req, 0, reinterpret_cast<sockaddr*>(&from), &fl);
            // A STUN header has 20 bytes; a shorter datagram holds no whole transaction id to
            // echo.
            if (got < 20) continue;
            // 0x0101 is the Binding success response. Bytes 4 to 19 repeat the request's, or the
            // client could drop the answer for its id before looking at the body.
            uint8_t resp[64] = {0x01, 0x01};
            memcpy(resp + 4, req + 4, 16);
            size_t len = 20;
            switch (n++ % 3) {
            case 0:   // attribute claims 200 bytes
                // The message length 8 agrees with the 28 bytes sent; the lie is in the attribute,
                // which claims 200 bytes where 4 are left.
                resp[3] = 8;
                resp[20] = 0x00;
                resp[21] = 0x01;
                resp[22] = 0x00;
                resp[23] = 200;
                len = 28;
                break;
            case 1:   // IPv6 family in a MAPPED-ADDRESS of 8 bytes
                // Here the lengths agree: 12 is an attribute header of 4 plus 8, and 20 plus 12
                // gives the 32 bytes sent. What is wrong is family 2 with room for an IPv4
                // address.
                resp[3] = 12;
                resp[21] = 0x01;
                resp[23] = 8;
                resp[25] = 0x02;
                len = 32;
                break;
            case 2:   // message length beyond the datagram
                resp[2] = 0xff;
                resp[3] = 0xff;
                len = 24;
                break;
            }
            sendto(fd, resp, len, 0, reinterpret_cast<sockaddr*>(&from), fl);
        }
    });
    const StunAddress4 dest = LoopbackAt(ntohs(a.sin_port));
    StunAddress4 mapped;
    EXPECT_EQ(-1, stunTest(dest, 1, false, nullptr, &mapped, nullptr));
    // The thread uses fd until it sees stop, so the order is stop, join, close. The check above is
    // an EXPECT so that a failure still gets here: destroying a joinable thread ends the program.
    stop = true;
    t.join();
    close(fd);
}

}   // namespace
