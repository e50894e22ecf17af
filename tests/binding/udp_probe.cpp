/*
 * Opens one UDP socket for a test, records which traffic class marking each datagram arrived with,
 * and sends datagrams back. Bind comes first: it creates the descriptor, picks the address family
 * and learns the port, and the other calls work on that state. Receive waits with poll and then
 * takes payload, sender and marking from a single recvmsg, while Drain just repeats Receive.
 */
#include "udp_probe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace zt {

// A Bind that fails after creating the socket leaves fd_ set, so the descriptor is released here
// in that case too.
UdpProbe::~UdpProbe() {
    if (fd_ >= 0) ::close(fd_);
}

bool UdpProbe::Bind(const std::string& address, int port) {
    v6_ = address.find(':') != std::string::npos;
    fd_ = ::socket(v6_ ? AF_INET6 : AF_INET, SOCK_DGRAM, 0);
    if (fd_ < 0) return false;
    const int on = 1;
    sockaddr_storage ss{};
    socklen_t length = 0;
    if (v6_) {
        ::setsockopt(fd_, IPPROTO_IPV6, IPV6_RECVTCLASS, &on, sizeof on);
        auto* a = reinterpret_cast<sockaddr_in6*>(&ss);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(static_cast<uint16_t>(port));
        if (::inet_pton(AF_INET6, address.c_str(), &a->sin6_addr) != 1) return false;
        length = sizeof *a;
    } else {
        ::setsockopt(fd_, IPPROTO_IP, IP_RECVTOS, &on, sizeof on);
        auto* a = reinterpret_cast<sockaddr_in*>(&ss);
        a->sin_family = AF_INET;
        a->sin_port = htons(static_cast<uint16_t>(port));
        if (::inet_pton(AF_INET, address.c_str(), &a->sin_addr) != 1) return false;
        length = sizeof *a;
    }
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&ss), length) != 0) return false;
    // Port 0 lets the kernel pick a free port, so the real one is read back. length is reset to
    // the whole buffer because getsockname takes it as the capacity.
    length = sizeof ss;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&ss), &length);
    port_ = v6_ ? ntohs(reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port)
                : ntohs(reinterpret_cast<sockaddr_in*>(&ss)->sin_port);
    return true;
}

bool UdpProbe::Receive(ProbeDatagram* out, int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    // Zero is a time-out and a negative result an error; both return false with *out untouched.
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    // Larger than the biggest UDP payload over IPv4 (65507 bytes), so a datagram fits whole.
    uint8_t buffer[65536];
    uint8_t control[256];
    sockaddr_storage from{};
    iovec io{buffer, sizeof buffer};
    msghdr m{};
    m.msg_name = &from;
    m.msg_namelen = sizeof from;
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(fd_, &m, 0);
    if (n < 0) return false;
    out->data.assign(buffer, buffer + n);
    // Reset first, as a caller may reuse the same ProbeDatagram, as Drain does.
    out->tos = -1;
    for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
        // Linux delivers the IPv4 TOS as a single byte but the IPv6 class as an int, hence the two
        // length checks and the memcpy below.
        if ((c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TOS) && c->cmsg_len >= CMSG_LEN(1))
            out->tos = *CMSG_DATA(c);
        if (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_TCLASS &&
            c->cmsg_len >= CMSG_LEN(sizeof(int))) {
            int v = 0;
            std::memcpy(&v, CMSG_DATA(c), sizeof v);
            out->tos = v;
        }
    }
    char text[INET6_ADDRSTRLEN] = {};
    if (from.ss_family == AF_INET6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&from);
        ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
        out->fromPort = ntohs(a->sin6_port);
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&from);
        ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
        out->fromPort = ntohs(a->sin_port);
    }
    out->fromAddress = text;
    return true;
}

// The address must be a literal of the family chosen in Bind; otherwise inet_pton rejects it and
// nothing is sent.
bool UdpProbe::SendTo(const std::string& address, int port, const uint8_t* data, int length) {
    sockaddr_storage ss{};
    socklen_t size = 0;
    if (v6_) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&ss);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(static_cast<uint16_t>(port));
        if (::inet_pton(AF_INET6, address.c_str(), &a->sin6_addr) != 1) return false;
        size = sizeof *a;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&ss);
        a->sin_family = AF_INET;
        a->sin_port = htons(static_cast<uint16_t>(port));
        if (::inet_pton(AF_INET, address.c_str(), &a->sin_addr) != 1) return false;
        size = sizeof *a;
    }
    return ::sendto(fd_, data, static_cast<size_t>(length), 0, reinterpret_cast<sockaddr*>(&ss), size) ==
           length;
}

// Each datagram restarts the wait, so the call can last much longer than timeoutMs while traffic
// keeps coming.
int UdpProbe::Drain(int timeoutMs) {
    int count = 0;
    ProbeDatagram d;
    while (Receive(&d, timeoutMs)) ++count;
    return count;
}

}   // namespace zt
