// Connect of a multicast receive station (protocol 35) inside a private network
// namespace: the group is joined on the chosen interface, a datagram sent to it
// reaches the engine, and disconnecting leaves the group. The test runs itself again
// under `unshare -rnm`; where namespaces are refused it is skipped.
#include <QThread>

#include <gtest/gtest.h>
#include <unistd.h>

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

constexpr const char* kChildMark = "ZENU_BINDING_MULTICAST_CHILD";

using zt::Sh;

std::vector<std::vector<uint8_t>> gDelivered;
int Tap(LivelibHandle, const uint8_t* bytes, int length) {
    gDelivered.emplace_back(bytes, bytes + length);
    return 0;
}

TEST(MulticastConnect, JoinsReceivesAndLeaves) {
    ZT_RUN_IN_NAMESPACE(kChildMark);
    Sh("ip link set lo up");
    Sh("ip link add v0 type veth peer name v1");
    Sh("ip addr add 10.9.0.1/24 dev v0");
    Sh("ip addr add 10.9.0.2/24 dev v1");
    Sh("ip link set v0 up");
    Sh("ip link set v1 up");
    Sh("ip route add 239.0.0.0/8 dev v0");

    CLiveLib lib;
    liveLib = &lib;
    // Call control only: the audio devices are not part of this test.
    lib.startAudio = [](bool) { return QString(); };
    lib.setWorkerPendingThread(false);
    lib.api.receiveDatagram = &Tap;
    std::vector<int> codes;
    QObject::connect(&lib, &CLiveLib::UpdateCall, [&codes](QString, int code) { codes.push_back(code); });
    StationProfileInitDefaults(&lib.profile);
    std::snprintf(lib.profile.name, sizeof lib.profile.name, "Group");
    const int port = zt::FreeUdpPort();
    std::snprintf(lib.profile.server, sizeof lib.profile.server, "239.1.2.3:%d", port);
    lib.profile.protocol = lib.settings.protocol = ProtoMulticastReceive;
    lib.settings.station = &lib.profile;
    lib.settings.server = lib.profile.server;
    lib.StartEngine(0);
    lib.SelectNic(QNetworkInterface::interfaceFromName("v0").index());
    ASSERT_EQ(lib.bindAddressIPv4, QHostAddress("10.9.0.1"));   // the interface's address

    ASSERT_EQ(lib.Connect(true).toStdString(), "");
    EXPECT_EQ(lib.callState.load(), StateStreaming);
    EXPECT_TRUE(lib.serverConnected.load());
    EXPECT_EQ(codes, (std::vector<int>{2, 50, 2}));
    EXPECT_EQ(lib.rtpPort, port);
    ASSERT_EQ(lib.sockets.size(), 1);
    EXPECT_TRUE(zt::GroupListed("v0", "030201EF"));   // host byte order in /proc/net/igmp

    std::vector<uint8_t> packet;
    ASSERT_NO_FATAL_FAILURE(zbt::SendIntoGroupAndRead(lib, port, gDelivered, &packet));
    ASSERT_EQ(gDelivered.size(), 1u);
    EXPECT_EQ(gDelivered[0], packet);

    EXPECT_EQ(lib.Connect(false).toStdString(), "");
    EXPECT_EQ(lib.callState.load(), StateIdle);
    EXPECT_FALSE(zt::GroupListed("v0", "030201EF"));
    lib.StopEngine();
    liveLib = nullptr;
}

}   // namespace
