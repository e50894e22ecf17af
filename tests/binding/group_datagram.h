#pragma once
// One RTP-looking datagram sent into the group 239.1.2.3 from 10.9.0.1 (the test
// namespace's v0) and read by the binding's worker part until its datagram hook has
// it: the tests' check that a joined group reaches the engine. GUI thread.

#include <QThread>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "clivelib.h"
#include "udp_probe.h"

namespace zbt {

// delivered: what the test's hook kept; sent: the datagram as sent (fatal failure
// when the probe cannot send). Up to 5 s of reads.
inline void SendIntoGroupAndRead(CLiveLib& lib, int port, const std::vector<std::vector<uint8_t>>& delivered,
                                 std::vector<uint8_t>* sent) {
    zt::UdpProbe source;
    ASSERT_TRUE(source.Bind("10.9.0.1"));
    std::vector<uint8_t> packet(100, 0x11);
    packet[0] = 0x80;
    ASSERT_TRUE(source.SendTo("239.1.2.3", port, packet.data(), static_cast<int>(packet.size())));
    for (int spin = 0; spin < 500 && delivered.empty(); ++spin) {
        lib.readPendingDatagrams();
        if (delivered.empty()) QThread::msleep(10);
    }
    *sent = packet;
}

}   // namespace zbt
