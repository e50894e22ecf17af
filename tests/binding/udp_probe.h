#pragma once
// A plain UDP socket on the far side of the binding's media sockets: it receives with
// the TOS / traffic class byte of every datagram, and sends to them.
#include <cstdint>
#include <string>
#include <vector>

namespace zt {

struct ProbeDatagram {
    std::vector<uint8_t> data;
    std::string fromAddress;
    int fromPort = 0;
    int tos = -1;   // the TOS or traffic class byte as received; -1 if not reported
};

class UdpProbe {
public:
    UdpProbe() = default;
    ~UdpProbe();
    UdpProbe(const UdpProbe&) = delete;
    UdpProbe& operator=(const UdpProbe&) = delete;

    bool Bind(const std::string& address, int port = 0);   // IPv4 or IPv6 literal
    int port() const { return port_; }
    // Waits up to timeoutMs; false on time-out.
    bool Receive(ProbeDatagram* out, int timeoutMs);
    bool SendTo(const std::string& address, int port, const uint8_t* data, int length);
    int Drain(int timeoutMs);   // datagrams read and dropped until timeoutMs of silence

private:
    int fd_ = -1;
    int port_ = 0;
    bool v6_ = false;
};

}   // namespace zt
