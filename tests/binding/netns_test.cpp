// The binding in a private network namespace that each test creates: two local
// addresses on a veth pair for the per-address sockets, a multicast group, and a DNS
// server (dnsmasq) on 127.0.0.1:53 with the namespace's own resolv.conf. Each test
// runs itself again under `unshare -rnm`; where namespaces are refused it is skipped.
#include <QDnsLookup>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clivelib.h"
#include "group_datagram.h"
#include "netns.h"
#include "ports.h"
#include "process.h"
#include "tempdir.h"
#include "udp_probe.h"

namespace {

// Checks CLiveLib's sockets, group reception and destination look-up against real kernel
// interfaces and a real DNS server. A test first enters its namespace and calls SetUpLinks, then
// creates the library object, because the addresses and routes must exist before the binding uses
// them. The socket tests judge the result from the far end: UdpProbe reports the source address
// and traffic class of what arrived. The group test watches the path into the engine through Tap
// and gDelivered. The look-up tests also start DnsServer, whose records supply the names they
// resolve and whose query log shows what was asked.
constexpr const char* kChildMark = "ZENU_BINDING_NETNS_CHILD";

using zt::Sh;

// lo up, and a veth pair v0 (10.9.0.1, fd00:9::1) / v1 (10.9.0.2, fd00:9::2) without
// link-local addresses, so the interfaces give exactly one address of each family.
void SetUpLinks() {
    Sh("ip link set lo up");
    Sh("ip link add v0 type veth peer name v1");
    // This has to precede setting the links up, since the kernel generates an fe80 address when an
    // interface comes up.
    for (const char* nic : {"v0", "v1"}) Sh(std::string("ip link set ") + nic + " addrgenmode none");
    Sh("ip addr add 10.9.0.1/24 dev v0");
    Sh("ip addr add 10.9.0.2/24 dev v1");
    // Without nodad the address stays tentative while duplicate detection runs, and a bind to it
    // fails during that time.
    Sh("ip -6 addr add fd00:9::1/64 dev v0 nodad");
    Sh("ip -6 addr add fd00:9::2/64 dev v1 nodad");
    Sh("ip link set v0 up");
    Sh("ip link set v1 up");
    // The namespace has no default route, so a datagram to 239.x.x.x sent without a chosen
    // interface would have nowhere to go.
    Sh("ip route add 239.0.0.0/8 dev v0");
}

// Indexes are given out by the kernel, so they are looked up by name; an unknown name gives 0.
int IndexOf(const char* name) {
    return QNetworkInterface::interfaceFromName(QString::fromLatin1(name)).index();
}

TEST(Namespace, TwoDestinationsTimesTwoLocalAddressesGiveFourMarkedSockets) {
    ZT_RUN_IN_NAMESPACE(kChildMark);
    SetUpLinks();
    CLiveLib lib;
    lib.setWorkerPendingThread(false);
    lib.settings.tos = 128;   // voice
    lib.RefreshLocalAddresses();
    ASSERT_EQ(lib.localIPv4Addresses.size(), 2);
    ASSERT_EQ(lib.localIPv6Addresses.size(), 2);
    // In the system's interface order, one address each.
    const std::string first = lib.localIPv4Addresses[0]->toString().toStdString();
    const std::string second = lib.localIPv4Addresses[1]->toString().toStdString();
    // Only the sorted copy is compared with fixed addresses, as the interface order is not known
    // in advance. The variables first and second keep the reported order, which the socket check
    // below needs.
    std::vector<std::string> both = {first, second};
    std::sort(both.begin(), both.end());
    ASSERT_EQ(both, (std::vector<std::string>{"10.9.0.1", "10.9.0.2"}));

    zt::UdpProbe a, b;
    ASSERT_TRUE(a.Bind("10.9.0.1") && b.Bind("10.9.0.1"));
    // Foreign sockets hold the first port on both addresses: the search steps by 2.
    const int firstPort = zt::FreeUdpPortPair();
    zt::UdpProbe holder1, holder2;
    ASSERT_TRUE(holder1.Bind("10.9.0.1", firstPort) && holder2.Bind("10.9.0.2", firstPort));
    // The test owns these objects and frees them right after OpenSockets, before it reads
    // sockets[i]->destinations. The sockets must therefore not depend on the caller's objects.
    QList<MediaDestination*> destinations = {new MediaDestination{QHostAddress("10.9.0.1"), a.port()},
                                             new MediaDestination{QHostAddress("10.9.0.1"), b.port()}};
    ASSERT_TRUE(lib.OpenSockets(destinations, firstPort));
    qDeleteAll(destinations);
    ASSERT_EQ(lib.sockets.size(), 4);
    // Destinations form the outer loop and local addresses the inner one: sockets 0 and 1 go to
    // probe a from first and second, sockets 2 and 3 to probe b.
    const std::string locals[] = {first, second, first, second};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lib.sockets[i]->socket->localAddress().toString().toStdString(), locals[i]) << i;
        // If firstPort is 40000, the holders block it on both addresses and all four sockets land
        // on 40002. Sockets 0 and 2 then share one address and port, as do 1 and 3, which the
        // kernel accepts only when both sockets of a pair allow address reuse.
        EXPECT_EQ(lib.sockets[i]->socket->localPort(), firstPort + 2) << i;
        EXPECT_EQ(lib.sockets[i]->destinations[0]->port, i < 2 ? a.port() : b.port());
    }

    lib.callState.store(10);
    const uint8_t packet[40] = {0x80, 22, 0, 1};
    lib.SendDatagram(packet, sizeof packet);
    for (zt::UdpProbe* probe : {&a, &b}) {
        std::vector<std::string> from;
        zt::ProbeDatagram got;
        // One SendDatagram leaves through four sockets, so each probe gets two copies. A lost copy
        // ends the loop by timeout and shows as a short list below; sorting removes the arrival
        // order.
        while (from.size() < 2 && probe->Receive(&got, 5000)) {
            from.push_back(got.fromAddress);
            // The code point sits above the two ECN bits of the byte, so 0x38 arrives as 224 for a
            // tos setting of 128.
            EXPECT_EQ(got.tos, 0x38 << 2) << "every socket carries the marking";
            EXPECT_EQ(got.data.size(), sizeof packet);
        }
        std::sort(from.begin(), from.end());
        EXPECT_EQ(from, (std::vector<std::string>{"10.9.0.1", "10.9.0.2"}));
    }
    lib.CloseSockets();
    EXPECT_TRUE(lib.sockets.isEmpty());
}

TEST(Namespace, IPv6DestinationsUseTheIPv6AddressesAndMarkTheTrafficClass) {
    ZT_RUN_IN_NAMESPACE(kChildMark);
    SetUpLinks();
    CLiveLib lib;
    lib.setWorkerPendingThread(false);
    lib.settings.tos = 64;
    zt::UdpProbe probe;
    ASSERT_TRUE(probe.Bind("fd00:9::1"));
    QList<MediaDestination*> destinations = {new MediaDestination{QHostAddress("fd00:9::1"), probe.port()}};
    ASSERT_TRUE(lib.OpenSockets(destinations, 0));
    qDeleteAll(destinations);
    // One IPv6 destination times two IPv6 local addresses; the IPv4 addresses on the same
    // interfaces add no sockets.
    ASSERT_EQ(lib.sockets.size(), 2);
    lib.callState.store(10);
    const uint8_t packet[30] = {0x80};
    lib.SendDatagram(packet, sizeof packet);
    std::vector<std::string> from;
    zt::ProbeDatagram got;
    while (from.size() < 2 && probe.Receive(&got, 5000)) {
        from.push_back(got.fromAddress);
        // A tos setting of 64 arrives as 0x28 shifted by two, which is 160 in the IPv6 traffic
        // class.
        EXPECT_EQ(got.tos, 0x28 << 2);
    }
    std::sort(from.begin(), from.end());
    EXPECT_EQ(from, (std::vector<std::string>{"fd00:9::1", "fd00:9::2"}));
}

// Global because the hook is a plain function pointer and cannot capture anything. It is not
// cleared, so the check for exactly one datagram relies on a single test here installing Tap.
std::vector<std::vector<uint8_t>> gDelivered;
// Records a copy, then hands the datagram on to the engine's real entry and returns its answer, so
// reception runs its normal course.
int Tap(LivelibHandle h, const uint8_t* bytes, int length) {
    gDelivered.emplace_back(bytes, bytes + length);
    return LivelibReceiveDatagram(h, bytes, length);
}

TEST(Namespace, MulticastReceiveJoinsAGroupAndCloseLeavesIt) {
    ZT_RUN_IN_NAMESPACE(kChildMark);
    SetUpLinks();
    CLiveLib lib;
    lib.setWorkerPendingThread(false);
    lib.api.receiveDatagram = &Tap;
    StationProfileInitDefaults(&lib.profile);
    lib.profile.protocol = lib.settings.protocol = ProtoMulticastReceive;
    lib.settings.station = &lib.profile;
    lib.StartEngine(0);
    lib.serverConnected.store(true);
    lib.SelectNic(IndexOf("v0"));
    ASSERT_EQ(lib.networkInterface.name, QString("v0"));
    EXPECT_EQ(lib.localIPv4Text, QByteArray("10.9.0.1"));
    const int port = zt::FreeUdpPort();
    lib.peerAddress = QHostAddress("239.1.2.3");
    lib.destinationPorts = {port};
    lib.rtpPorts = {port};
    lib.bindAddressIPv4 = QHostAddress(QHostAddress::AnyIPv4);   // a group is received on any address
    lib.RebuildSockets(true, -1);
    ASSERT_EQ(lib.sockets.size(), 1);
    ASSERT_TRUE(lib.sockets[0]->socket->joinMulticastGroup(
        lib.peerAddress, QNetworkInterface::interfaceFromIndex(IndexOf("v0"))));
    // /proc/net/igmp prints the group in host byte order.
    EXPECT_TRUE(zt::GroupListed("v0", "030201EF"));

    std::vector<uint8_t> packet;
    // A fatal failure inside the helper only leaves the helper; the wrapper ends the test too,
    // before an unfilled packet is compared.
    ASSERT_NO_FATAL_FAILURE(zbt::SendIntoGroupAndRead(lib, port, gDelivered, &packet));
    ASSERT_EQ(gDelivered.size(), 1u);
    EXPECT_EQ(gDelivered[0], packet);

    lib.CloseSockets();
    EXPECT_FALSE(zt::GroupListed("v0", "030201EF"));
}

// ---- DNS through dnsmasq on 127.0.0.1:53 (QDnsLookup of Qt 5 has no port setting) ----

class DnsServer {
public:
    // A failed ASSERT returns from Start alone, so callers must check HasFatalFailure before they
    // resolve anything.
    void Start(const zt::TempDir& dir) {
        {
            // The inner block closes the stream, so the file is complete before it is mounted and
            // read.
            std::ofstream resolv(dir.File("resolv.conf"));
            resolv << "nameserver 127.0.0.1\noptions timeout:2 attempts:1\n";
        }
        // The mount namespace is the test's own: the host's file stays untouched.
        Sh("mount --bind " + dir.File("resolv.conf") + " /etc/resolv.conf");
        ASSERT_TRUE(zt::PeerProcess::ProgramAvailable("dnsmasq"))
            << "dnsmasq (dnsmasq-base) is not installed";
        // With no-resolv the server takes no upstream from resolv.conf, which by now names the
        // server itself. The local options make it answer for test and example from its own
        // records only, so an unknown name there fails at once instead of being forwarded. The
        // srv-host entry lists target, port 6010, priority 0 and weight 10.
        ASSERT_TRUE(server.Start({"dnsmasq",
                                  "--keep-in-foreground",
                                  "--no-daemon",
                                  "--conf-file=/dev/null",
                                  "--no-resolv",
                                  "--no-hosts",
                                  "--no-poll",
                                  "--user=root",
                                  "--group=root",
                                  "--pid-file=",
                                  "--log-facility=-",
                                  "--log-queries",
                                  "--listen-address=127.0.0.1",
                                  "--bind-interfaces",
                                  "--port=53",
                                  "--local=/test/",
                                  "--local=/example/",
                                  "--srv-host=_zenu._udp.test,media.test,6010,0,10",
                                  "--host-record=media.test,10.9.0.7",
                                  "--host-record=dual.test,10.9.0.8,fd00:9::8",
                                  "--host-record=a.example,10.9.0.11",
                                  "--host-record=b.example,10.9.0.12",
                                  "--host-record=host,10.9.0.13"},
                                 dir.path()))
            << server.Error();
        // The process exists before it answers queries; a look-up sent earlier could fail for that
        // reason alone.
        ASSERT_TRUE(server.WaitForLine("started, version", std::chrono::seconds(10))) << server.Output();
    }
    zt::PeerProcess server;
};

struct Expected {
    const char* address;
    int port;
};

TEST(Namespace, ResolveDestinationsAgainstARealDnsServer) {
    ZT_RUN_IN_NAMESPACE(kChildMark);
    SetUpLinks();
    zt::TempDir dir;
    // Declared after dir, so the server is destroyed before the directory it was given.
    DnsServer dns;
    dns.Start(dir);
    if (HasFatalFailure()) return;

    // A failure does not discard what was already found: an address followed by a failing SRV item
    // yields that address with port 5004, sets the error and drops the item after it. An SRV
    // record brings its own port, while 70000 exceeds 65535 and yields no destination.
    struct Case {
        const char* text;
        std::vector<Expected> destinations;
        bool error;
    } cases[] = {
        {"SRV:_zenu._udp.test", {{"10.9.0.7", 6010}}, false},
        {"SRV:_zenu._udp.test;10.9.0.1:7000", {{"10.9.0.7", 6010}, {"10.9.0.1", 7000}}, false},
        {"media.test:6000", {{"10.9.0.7", 6000}}, false},
        {"host:6000:7", {{"10.9.0.13", 5004}}, false},   // three parts: the default port
        {"dual.test:5010", {{"10.9.0.8", 5010}, {"fd00:9::8", 5010}}, false},
        // The empty middle item fails its look-up; b.example is never asked for.
        {"a.example;;b.example", {{"10.9.0.11", 5004}}, true},
        {"nothere.test", {}, true},
        {"10.9.0.1;SRV:_none._udp.test;10.9.0.2", {{"10.9.0.1", 5004}}, true},
        {"SRV:", {}, true},
        {"media.test:70000", {}, true},
    };
    CLiveLib lib;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QList<MediaDestination*> got = lib.ResolveDestinations(QString::fromLatin1(c.text));
        std::vector<std::pair<std::string, int>> seen, expected;
        for (const MediaDestination* d : got) seen.emplace_back(d->address.toString().toStdString(), d->port);
        for (const Expected& e : c.destinations) expected.emplace_back(e.address, e.port);
        // Answers for the two address families of dual.test may come in either order, so only the
        // set of destinations is compared.
        std::sort(seen.begin(), seen.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(!lib.resolveError.isEmpty(), c.error) << lib.resolveError.toStdString();
        if (std::string(c.text) == "dual.test:5010" && got.size() == 2) {
            const int chosen = CLiveLib::ChooseSingleDestination(got);
            ASSERT_GE(chosen, 0);
            EXPECT_EQ(got[chosen]->address, QHostAddress("fd00:9::8"));
        }
        qDeleteAll(got);
    }
    EXPECT_NE(dns.server.Output().find("query[SRV] _zenu._udp.test"), std::string::npos)
        << dns.server.Output();
    // This name has a record and would resolve if asked, so its absence from the query log proves
    // that the list ended at the empty item.
    EXPECT_EQ(dns.server.Output().find("b.example"), std::string::npos)
        << "resolution went on after a failure";
}

TEST(Namespace, ASecondResolutionDuringTheServiceWaitIsRefused) {
    ZT_RUN_IN_NAMESPACE(kChildMark);
    SetUpLinks();
    zt::TempDir dir;
    DnsServer dns;
    dns.Start(dir);
    if (HasFatalFailure()) return;
    CLiveLib lib;
    bool ran = false;
    QList<MediaDestination*> inner;
    QString innerError;
    // Queued now, so it runs inside the event processing of the service wait.
    QMetaObject::invokeMethod(
        &lib,
        [&] {
            ran = true;
            // A literal address needs no DNS, so its refusal can only come from the outer
            // resolution still running. The error is copied at once because both calls share
            // lib.resolveError.
            inner = lib.ResolveDestinations("10.9.0.1");
            innerError = lib.resolveError;
        },
        Qt::QueuedConnection);
    QList<MediaDestination*> outer = lib.ResolveDestinations("SRV:_zenu._udp.test");
    EXPECT_TRUE(ran) << "the wait processed no events";
    EXPECT_TRUE(inner.isEmpty());
    EXPECT_TRUE(innerError.contains("already being set up")) << innerError.toStdString();
    ASSERT_EQ(outer.size(), 1);
    EXPECT_EQ(outer[0]->address, QHostAddress("10.9.0.7"));
    EXPECT_EQ(outer[0]->port, 6010);
    // The flag must be cleared when the outer call ends, or later resolutions would be refused as
    // well.
    EXPECT_FALSE(lib.resolving);
    qDeleteAll(outer);
    qDeleteAll(inner);
    // Once the first has ended, a new resolution runs.
    QList<MediaDestination*> again = lib.ResolveDestinations("media.test");
    EXPECT_EQ(again.size(), 1);
    qDeleteAll(again);
}

}   // namespace
