// The binding's media sockets on loopback with the real engine behind them: the receive
// ring and its gate, the send path, socket rebuilds, the DSCP of every socket, and the
// destination texts that need no DNS.
#include <poll.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clivelib.h"
#include "ports.h"
#include "udp_probe.h"

namespace {

// What crossed into the engine; every datagram is still handed to the real receiver.
std::vector<std::vector<uint8_t>> gDelivered;
// Copies the bytes before forwarding them, so a test can still compare contents after the ring
// slot has been reused. The entry is made whatever the engine then returns: a datagram in
// gDelivered got through the binding, which does not mean the engine accepted it.
int TapReceive(LivelibHandle h, const uint8_t* bytes, int length) {
    gDelivered.emplace_back(bytes, bytes + length);
    return LivelibReceiveDatagram(h, bytes, length);
}

// An RTP-looking datagram whose byte 12 carries its index.
std::vector<uint8_t> Datagram(int index, int size) {
    // Below 12 bytes there is no room for a header, so such a datagram is filler only.
    std::vector<uint8_t> d(static_cast<size_t>(size), 0x55);
    if (size >= 12) {
        // 0x80 is RTP version 2 without padding, extension or contributing sources, so the header
        // ends after 12 bytes and byte 12 is the first of the payload.
        d[0] = 0x80;
        d[1] = 22;
        // The sequence number is big-endian: index 300 gives bytes 1 and 44.
        d[2] = static_cast<uint8_t>(index >> 8);
        d[3] = static_cast<uint8_t>(index);
    }
    // One byte holds indexes 0 to 255 only; a test that compares byte 12 with a larger index would
    // see it wrapped.
    if (size > 12) d[12] = static_cast<uint8_t>(index);
    return d;
}

// Sets up a fresh binding for each test with one probe as its peer. Tests that look at received
// data start the engine themselves, then open the socket, send from the probe, wait with
// WaitPending and call readPendingDatagrams; tests of the send path need no engine.
class MediaSockets : public ::testing::Test {
protected:
    void SetUp() override {
        // A global outlives the fixture, so what the previous test delivered has to go first.
        gDelivered.clear();
        // With receive passes on the test's own thread, gDelivered needs no lock and is complete
        // when readPendingDatagrams returns.
        lib.setWorkerPendingThread(false);   // the test runs each receive pass itself
        lib.api.receiveDatagram = &TapReceive;
        StationProfileInitDefaults(&lib.profile);
        // Under protocol 32 both receiving media and sending depend on the connection's state,
        // which is what the gate and send tests vary; 37 is the one that passes regardless.
        lib.profile.protocol = lib.settings.protocol = 32;
        lib.profile.codec = CodecL16;
        lib.settings.station = &lib.profile;
        lib.settings.codec = CodecL16;
        lib.settings.channels = 2;
        lib.settings.sampleRate = 48000;
        // SendDatagramCallback is given bytes and a length but no object, so the binding under
        // test is named by this global.
        liveLib = &lib;
    }
    void TearDown() override {
        lib.CloseSockets();
        // Cleared while lib still exists, so the global never points at a destroyed binding.
        liveLib = nullptr;
    }
    // One socket on a free local port towards the probe.
    void OpenOneSocket() {
        // The probe binds first because its port becomes the binding's destination below.
        ASSERT_TRUE(probe.Bind("127.0.0.1"));
        localPort = zt::FreeUdpPort();
        lib.peerAddress = QHostAddress("127.0.0.1");
        lib.rtpPorts = {localPort};
        lib.destinationPorts = {probe.port()};
        // Reason -1 makes one socket per rtpPorts entry, so the single entry gives exactly the one
        // socket that the other helpers reach as sockets[0].
        lib.RebuildSockets(true, -1);
        ASSERT_EQ(lib.sockets.size(), 1);
        ASSERT_EQ(lib.sockets[0]->socket->localPort(), localPort);
    }
    void SendToBinding(const std::vector<uint8_t>& d) {
        ASSERT_TRUE(probe.SendTo("127.0.0.1", localPort, d.data(), static_cast<int>(d.size())));
    }
    // Blocks for up to 5 s until the first socket is readable and takes nothing from it. The
    // result 1 is the number of ready descriptors, not of datagrams, and 0 would be a timeout.
    // Needs an open socket at index 0.
    void WaitPending() {
        pollfd p{static_cast<int>(lib.sockets[0]->socket->socketDescriptor()), POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 5000), 1);
    }
    CLiveLib lib;
    zt::UdpProbe probe;
    int localPort = 0;
};

// A worker held up past a ring's worth of datagrams (32, 160 ms of 5 ms packets) hands
// on every one of them, in arrival order.
TEST_F(MediaSockets, EveryPendingDatagramIsDeliveredInOrderHoweverManyWait) {
    lib.StartEngine(0);
    // Without live, playing or a server connection the gate would hold back these 100-byte
    // datagrams.
    lib.live.store(true);
    OpenOneSocket();
    // Less than a ring, exactly one, one and 8 more, and two and 6 more: 70 = 32 + 32 + 6, so
    // slots are reused twice within one pass.
    for (const int pending : {5, 32, 40, 70}) {
        SCOPED_TRACE(pending);
        gDelivered.clear();
        for (int i = 0; i < pending; ++i) SendToBinding(Datagram(i, 100));
        WaitPending();
        lib.readPendingDatagrams();
        ASSERT_EQ(gDelivered.size(), static_cast<size_t>(pending));
        for (int k = 0; k < pending; ++k) {
            EXPECT_EQ(gDelivered[static_cast<size_t>(k)].size(), 100u);
            EXPECT_EQ(gDelivered[static_cast<size_t>(k)][12], k) << "datagram " << k;
        }
        // All datagrams come from the same probe, so slot 0 shows the same sender however often it
        // was refilled.
        EXPECT_EQ(lib.ring[0].senderPort, probe.port());
        EXPECT_EQ(lib.ring[0].sender, QHostAddress("127.0.0.1"));
        EXPECT_EQ(lib.ring[0].socketIndex, 0);
    }
    // Nothing survives between passes.
    gDelivered.clear();
    // With nothing pending the pass has to return at once and must not hand on slots still filled
    // from the last one.
    lib.readPendingDatagrams();
    EXPECT_TRUE(gDelivered.empty());
}

// L16 48 kHz stereo in 20 ms packets (3,852 bytes) arrives whole; a datagram longer
// than a slot is left out and counted, so the receiver meets a missing number (lost,
// concealed) instead of a shorter packet that slips the stream's timing.
TEST_F(MediaSockets, LongDatagramsArriveWholeAndOnePastTheSlotIsLeftOutAndCounted) {
    lib.StartEngine(0);
    lib.live.store(true);
    OpenOneSocket();
    // 20 ms at 48 kHz are 960 frames; times 2 channels and 2 bytes that is 3,840, plus the 12-byte
    // header 3,852.
    std::vector<uint8_t> l16(3852);
    // Steps of 7 modulo 256 repeat only after 256 bytes, so a cut or shifted copy does not compare
    // equal. This also overwrites the header, which does not matter here: the tap records the
    // bytes before the engine looks at them.
    for (size_t i = 0; i < l16.size(); ++i) l16[i] = static_cast<uint8_t>(i * 7);
    SendToBinding(l16);
    SendToBinding(Datagram(1, kDatagramSlotBytes + 1));
    SendToBinding(Datagram(2, kDatagramSlotBytes));   // exactly a slot: whole, not counted
    SendToBinding(Datagram(3, 100));
    WaitPending();
    lib.readPendingDatagrams();
    ASSERT_EQ(gDelivered.size(), 3u);
    EXPECT_EQ(gDelivered[0], l16);
    EXPECT_EQ(gDelivered[1].size(), static_cast<size_t>(kDatagramSlotBytes));
    // Index 2 in second place shows that it was datagram 1, one byte too long, that was left out,
    // and that the pass went on after it.
    EXPECT_EQ(gDelivered[1][12], 2);
    EXPECT_EQ(gDelivered[2].size(), 100u);
    EXPECT_EQ(lib.truncatedDatagrams.load(), 1u);
}

// With an engine, datagrams up to 23 bytes pass in any state, while 24 bytes and more need one of
// live, playing, a connected stream server or protocol 37. Each of those rows switches on one
// condition alone, so each must be enough by itself. Without an engine nothing passes, even when
// live.
TEST_F(MediaSockets, GateLetsShortDatagramsPassAndMediaOnlyWhileUsed) {
    struct Case {
        const char* state;
        bool engine, live, playing, serverConnected;
        int protocol;
        bool short20, long200;   // delivered?
    } cases[] = {
        {"idle", true, false, false, false, 32, true, false},
        {"live", true, true, false, false, 32, true, true},
        {"playing", true, false, true, false, 32, true, true},
        {"stream server connected", true, false, false, true, 32, true, true},
        {"own protocol", true, false, false, false, 37, true, true},
        {"no engine", false, true, false, false, 32, false, false},
    };
    // One socket serves all rows, so state changes have to take effect without a rebuild.
    OpenOneSocket();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        if (c.engine) lib.StartEngine(0);
        else lib.StopEngine();
        lib.live.store(c.live);
        lib.playing.store(c.playing);
        lib.serverConnected.store(c.serverConnected);
        lib.settings.protocol = c.protocol;
        gDelivered.clear();
        SendToBinding(Datagram(1, 20));
        SendToBinding(Datagram(2, 200));
        SendToBinding(Datagram(3, 23));   // the largest short one
        SendToBinding(Datagram(4, 24));   // the smallest media one
        WaitPending();
        // The pass must also take refused datagrams off the socket: if the idle row left its 200
        // and 24 byte ones queued, they would turn up in the live row.
        lib.readPendingDatagrams();
        std::vector<size_t> sizes;
        for (const auto& d : gDelivered) sizes.push_back(d.size());
        // Built in sending order, so the comparison covers order as well: idle expects 20, 23 and
        // live expects 20, 200, 23, 24.
        std::vector<size_t> expected;
        if (c.short20) expected.push_back(20);
        if (c.long200) expected.push_back(200);
        if (c.short20) expected.push_back(23);
        if (c.long200) expected.push_back(24);
        EXPECT_EQ(sizes, expected);
    }
}

// Protocol 32 sends in call state 10 only, of the states tried here, and protocol 37 in both of
// its states. No engine is started, because the callback is called directly.
TEST_F(MediaSockets, SendGoesOutOnlyWhileStreamingOrForTheOwnProtocol) {
    OpenOneSocket();
    struct Case {
        int protocol, callState;
        bool sent;
    } cases[] = {{32, 9, false}, {32, 10, true}, {32, 0, false}, {37, 9, true}, {37, 0, true}};
    const std::vector<uint8_t> packet = Datagram(9, 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.protocol) + "/" + std::to_string(c.callState));
        lib.settings.protocol = c.protocol;
        lib.callState.store(c.callState);
        SendDatagramCallback(packet.data(), static_cast<int>(packet.size()));   // as the engine sends
        zt::ProbeDatagram got;
        // An expected packet ends the wait as soon as it arrives, so 5 s costs time only on
        // failure; the 100 ms are spent in full whenever silence is expected.
        const bool received = probe.Receive(&got, c.sent ? 5000 : 100);
        EXPECT_EQ(received, c.sent);
        if (received) {
            EXPECT_EQ(got.data, packet);
            // The packet leaves from the socket that also receives, so a peer answering to the
            // source port reaches the binding.
            EXPECT_EQ(got.fromPort, localPort);
        }
    }
}

// Reason 7 goes by the destination ports: three of them give three sockets, all bound to rtpPort
// at once, which needs address sharing. Reasons 12 and -1 go by rtpPorts, whose single entry gives
// one socket although three destination ports are set.
TEST_F(MediaSockets, RebuildMakesOneSocketPerDestinationPortByReason) {
    zt::UdpProbe a, b, c;
    ASSERT_TRUE(a.Bind("127.0.0.1") && b.Bind("127.0.0.1") && c.Bind("127.0.0.1"));
    lib.peerAddress = QHostAddress("127.0.0.1");
    lib.destinationPorts = {a.port(), b.port(), c.port()};
    lib.rtpPort = zt::FreeUdpPort();
    lib.rtpPorts = {zt::FreeUdpPort()};
    struct Case {
        int reason;
        int sockets;
        bool onRtpPort;   // all on rtpPort, else on the rtpPorts entries
    } cases[] = {{7, 3, true}, {12, 1, false}, {-1, 1, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        // Each call replaces the previous set; the count falls from 3 to 1 between the first two
        // rows.
        lib.RebuildSockets(true, k.reason);
        ASSERT_EQ(lib.sockets.size(), k.sockets);
        for (int i = 0; i < k.sockets; ++i) {
            EXPECT_EQ(lib.sockets[i]->socket->localPort(), k.onRtpPort ? lib.rtpPort : lib.rtpPorts[i]);
            ASSERT_EQ(lib.sockets[i]->destinations.size(), 1);
            // Socket i sends to destination port i, so the order of the two lists matters.
            EXPECT_EQ(lib.sockets[i]->destinations[0]->port, lib.destinationPorts[i]);
            EXPECT_EQ(lib.sockets[i]->destinations[0]->address, lib.peerAddress);
        }
    }
    int code = -1;
    QObject::connect(&lib, &CLiveLib::UpdateCall, [&](QString, int c) { code = c; });
    // Passing false only closes: no socket remains, and listeners of UpdateCall get code 51.
    lib.RebuildSockets(false, -1);
    EXPECT_TRUE(lib.sockets.isEmpty());
    EXPECT_EQ(code, 51);
}

// The setting is mapped, not sent as it stands: 46 and 64 both leave as DSCP 0x28, a received byte
// of 160, and 128 as 0x38, which is 224. The DSCP fills the upper six bits of that byte, hence the
// shift by 2.
TEST_F(MediaSockets, EverySocketOfAConnectionCarriesTheStationsDscp) {
    struct Case {
        int qos;
        int tos;   // DSCP << 2 as received
    } cases[] = {{0, 0}, {46, 0x28 << 2}, {64, 0x28 << 2}, {128, 0x38 << 2}};
    // IPv4 and IPv6 set this byte through different socket options, so both families are tried.
    for (const char* family : {"127.0.0.1", "::1"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(family) + " qos " + std::to_string(c.qos));
            const bool v6 = std::string(family) == "::1";
            zt::UdpProbe first, second;
            ASSERT_TRUE(first.Bind(family) && second.Bind(family));
            // Set before RebuildSockets, so the new sockets are created with this row's value.
            lib.settings.tos = static_cast<uint8_t>(c.qos);
            lib.peerAddress = QHostAddress(QString::fromLatin1(family));
            lib.destinationPorts = {first.port(), second.port()};
            lib.rtpPorts = {v6 ? zt::FreeUdpPort6() : zt::FreeUdpPort(),
                            v6 ? zt::FreeUdpPort6() : zt::FreeUdpPort()};
            lib.RebuildSockets(true, -1);
            ASSERT_EQ(lib.sockets.size(), 2);
            lib.callState.store(10);
            const std::vector<uint8_t> packet = Datagram(5, 80);
            // One call has to reach both destinations, each through its own socket; a mark set on
            // the first socket only would show at i = 1.
            lib.SendDatagram(packet.data(), static_cast<int>(packet.size()));
            zt::UdpProbe* probes[2] = {&first, &second};
            for (int i = 0; i < 2; ++i) {
                zt::ProbeDatagram got;
                ASSERT_TRUE(probes[i]->Receive(&got, 5000)) << "destination " << i;
                EXPECT_EQ(got.fromPort, lib.rtpPorts[i]);
                EXPECT_EQ(got.tos, c.tos) << "socket " << i;
            }
            lib.CloseSockets();
        }
    }
}

// Global so that TestInterfaces, a plain function without captures, can return the list a test has
// filled.
QList<LocalInterface> gInterfaces;
QList<LocalInterface> TestInterfaces() { return gInterfaces; }

// The addresses are numeric texts and keep their order, which decides what RefreshLocalAddresses
// takes. The index is the same for every interface made here.
LocalInterface Nic(const char* name, QNetworkInterface::InterfaceFlags flags, std::vector<const char*> ips) {
    LocalInterface n;
    n.index = 7;
    n.name = n.humanReadableName = QString::fromLatin1(name);
    n.flags = flags;
    for (const char* ip : ips) {
        QNetworkAddressEntry e;
        e.setIp(QHostAddress(QString::fromLatin1(ip)));
        n.entries.append(e);
    }
    return n;
}

// Addresses are taken in order until one of each family is found, and the rest of that interface
// is skipped. "a" meets its IPv4 address last and gives all three, "b" has both after two and
// loses 2001:db8::4, and "c" never gets an IPv6 one and gives both. Loopback, point-to-point and
// not running interfaces give nothing.
TEST(LocalAddresses, EachInterfaceGivesAddressesUntilItHasBothFamilies) {
    const auto upRunning = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    gInterfaces = {
        Nic("a", upRunning, {"2001:db8::1", "2001:db8::2", "192.0.2.1"}),   // all three
        Nic("b", upRunning, {"192.0.2.2", "2001:db8::3", "2001:db8::4"}),   // the first two
        Nic("lo", upRunning | QNetworkInterface::IsLoopBack, {"127.0.0.1"}),
        Nic("ppp", upRunning | QNetworkInterface::IsPointToPoint, {"198.51.100.1"}),
        Nic("down", QNetworkInterface::IsUp, {"198.51.100.2"}),   // not running
        Nic("c", upRunning, {"192.0.2.3", "192.0.2.4"}),
    };
    CLiveLib lib;
    lib.interfaceList = &TestInterfaces;
    lib.RefreshLocalAddresses();
    QStringList v4, v6;
    // The lists hold pointers, so the texts are taken before the second refresh empties them.
    for (const QHostAddress* a : lib.localIPv4Addresses) v4 << a->toString();
    for (const QHostAddress* a : lib.localIPv6Addresses) v6 << a->toString();
    EXPECT_EQ(v4, (QStringList{"192.0.2.1", "192.0.2.2", "192.0.2.3", "192.0.2.4"}));
    EXPECT_EQ(v6, (QStringList{"2001:db8::1", "2001:db8::2", "2001:db8::3"}));
    lib.RefreshLocalAddresses();   // emptied first, not appended
    EXPECT_EQ(lib.localIPv4Addresses.size(), 4);
}

// A text without a port gets 5004, a port that is no number becomes 0 without an error, and a bad
// address in brackets gives a null address with its port kept. A port out of range ends the list
// but keeps what came before: of three entries with the second at 65536, only the first is
// returned.
TEST(Destinations, LiteralTextsWithoutDns) {
    struct Expected {
        const char* address;   // "" for a null address
        int port;
    };
    struct Case {
        const char* text;
        std::vector<Expected> destinations;
        bool error;
    } cases[] = {
        {"192.0.2.10", {{"192.0.2.10", 5004}}, false},
        {"192.0.2.10:6000", {{"192.0.2.10", 6000}}, false},
        {"192.0.2.10:abc", {{"192.0.2.10", 0}}, false},
        {"[2001:db8::1]:5006", {{"2001:db8::1", 5006}}, false},
        {"[2001:db8::1]", {{"2001:db8::1", 5004}}, false},
        {"[not-an-address]:7000", {{"", 7000}}, false},
        {"192.0.2.1;[2001:db8::2]:6002;198.51.100.3:6004",
         {{"192.0.2.1", 5004}, {"2001:db8::2", 6002}, {"198.51.100.3", 6004}},
         false},
        {"192.0.2.10:65535", {{"192.0.2.10", 65535}}, false},
        // A port past 65535 stops the resolution with a clear error, never wraps.
        {"192.0.2.10:70000", {}, true},
        {"192.0.2.1;192.0.2.2:65536;192.0.2.3", {{"192.0.2.1", 5004}}, true},
        {"[2001:db8::1]:99999", {}, true},
        {"192.0.2.10:-1", {}, true},
    };
    CLiveLib lib;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QList<MediaDestination*> got = lib.ResolveDestinations(QString::fromLatin1(c.text));
        // Stops here on a wrong count, since the loop below indexes the expected list by the size
        // of the result.
        ASSERT_EQ(got.size(), static_cast<int>(c.destinations.size()));
        for (int i = 0; i < got.size(); ++i) {
            const Expected& e = c.destinations[static_cast<size_t>(i)];
            if (*e.address) {
                EXPECT_EQ(got[i]->address, QHostAddress(QString::fromLatin1(e.address)));
            } else {
                EXPECT_TRUE(got[i]->address.isNull());
            }
            EXPECT_EQ(got[i]->port, e.port);
        }
        EXPECT_EQ(!lib.resolveError.isEmpty(), c.error) << lib.resolveError.toStdString();
        if (c.error) { EXPECT_TRUE(lib.resolveError.contains("outside 0-65535")); }
        // The caller owns the returned destinations.
        qDeleteAll(got);
    }
}

// The result is an index into the list: the first IPv6 address wins even behind an IPv4 one,
// otherwise the first address that is not null, and -1 if there is none.
TEST(Destinations, SingleChoicePrefersIPv6AndSkipsNullAddresses) {
    // An empty text makes a null QHostAddress, which stands for a destination that did not
    // resolve.
    auto make = [](std::vector<const char*> addresses) {
        QList<MediaDestination*> list;
        for (const char* a : addresses)
            list.append(new MediaDestination{QHostAddress(QString::fromLatin1(a)), 5004});
        return list;
    };
    struct Case {
        std::vector<const char*> addresses;
        int chosen;
    } cases[] = {
        {{"192.0.2.1", "2001:db8::1", "2001:db8::2"}, 1},
        {{"", "192.0.2.1"}, 1},
        {{"", ""}, -1},
        {{}, -1},
    };
    for (const Case& c : cases) {
        QList<MediaDestination*> list = make(c.addresses);
        EXPECT_EQ(CLiveLib::ChooseSingleDestination(list), c.chosen);
        qDeleteAll(list);
    }
}

// The first 0 ends the list, so 7000 behind it is ignored and a leading 0 gives an empty list. A
// full array has no 0 at the end, so the array size must stop the loop.
TEST(Destinations, SetDestinationPortsStopsAtZeroOrEight) {
    struct Case {
        int ports[kMaxMediaPorts];
        QList<int> expected;
    } cases[] = {
        {{5004, 5006, 0, 7000, 0, 0, 0, 0}, {5004, 5006}},
        {{0, 5006, 0, 0, 0, 0, 0, 0}, {}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    CLiveLib lib;
    for (const Case& c : cases) {
        // A leftover entry shows that the list is replaced; without it the empty case would pass
        // even if nothing were done.
        lib.destinationPorts = {99};
        lib.SetDestinationPorts(c.ports);
        EXPECT_EQ(lib.destinationPorts, c.expected);
    }
}

}   // namespace
