// A rendezvous server for the own protocol's tests: it pairs stations in the order
// they first send, tells each its partner with an identity packet (payload type 97,
// the partner's number as SSRC, a text as payload) and then relays every datagram
// of a station to its partner. A station is known by the number in its SSRC and by
// the address it first sent from; a station with sockets on several local addresses
// sends each packet from all of them, and only the first address is relayed.
// A paired station that falls silent for a second has left: its partner gets the
// stop packet form (a header without payload) once, with the silent one's SSRC.
//
//   zenu_test_rendezvous <address> <port>
//
// Prints "ready", "station <number>", "paired <a> <b>", "left <number>" and
// "relayed <number> <count>" (every 100 datagrams) on stdout. Runs until killed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kRtpHeaderBytes = 12;
constexpr uint8_t kIdentityType = 97;
constexpr int64_t kSilenceMs = 1000;

struct Known {
    uint32_t number = 0;
    sockaddr_storage from{};
    socklen_t fromLength = 0;
    bool told = false;
    bool left = false;
    int64_t lastMs = 0;
    long relayed = 0;
};

int64_t NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void SendStop(int fd, const Known& to, const Known& silent) {
    uint8_t packet[kRtpHeaderBytes] = {};
    packet[0] = 0x80;
    packet[8] = static_cast<uint8_t>(silent.number >> 24);
    packet[9] = static_cast<uint8_t>(silent.number >> 16);
    packet[10] = static_cast<uint8_t>(silent.number >> 8);
    packet[11] = static_cast<uint8_t>(silent.number);
    ::sendto(fd, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to.from), to.fromLength);
}

bool SameAddress(const sockaddr_storage& a, socklen_t al, const sockaddr_storage& b, socklen_t bl) {
    return al == bl && std::memcmp(&a, &b, al) == 0;
}

void SendIdentity(int fd, const Known& to, const Known& partner) {
    uint8_t packet[kRtpHeaderBytes + 32] = {};
    packet[0] = 0x80;
    packet[1] = kIdentityType;
    packet[8] = static_cast<uint8_t>(partner.number >> 24);
    packet[9] = static_cast<uint8_t>(partner.number >> 16);
    packet[10] = static_cast<uint8_t>(partner.number >> 8);
    packet[11] = static_cast<uint8_t>(partner.number);
    const std::string text = "Station " + std::to_string(partner.number);
    std::memcpy(packet + kRtpHeaderBytes, text.data(), text.size());
    ::sendto(fd, packet, kRtpHeaderBytes + text.size(), 0, reinterpret_cast<const sockaddr*>(&to.from),
             to.fromLength);
}

}   // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s address port\n", argv[0]);
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<uint16_t>(std::atoi(argv[2])));
    if (::inet_pton(AF_INET, argv[1], &local.sin_addr) != 1) {
        std::fprintf(stderr, "not an IPv4 address: %s\n", argv[1]);
        return 2;
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        std::perror("bind");
        return 1;
    }
    std::printf("ready\n");

    std::vector<Known> stations;
    uint8_t buffer[65536];
    for (;;) {
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, 100);
        const int64_t now = NowMs();
        for (size_t i = 0; i < stations.size(); ++i) {
            Known& k = stations[i];
            if (!k.told || k.left || now - k.lastMs < kSilenceMs || (i ^ 1u) >= stations.size()) continue;
            k.left = true;
            SendStop(fd, stations[i ^ 1u], k);
            std::printf("left %u\n", k.number);
        }
        if (ready <= 0) continue;
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n =
            ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        // Not RTP version 2: nothing of ours.
        if (n < kRtpHeaderBytes || (buffer[0] >> 6) != 2) continue;
        const uint32_t number = (static_cast<uint32_t>(buffer[8]) << 24) |
                                (static_cast<uint32_t>(buffer[9]) << 16) |
                                (static_cast<uint32_t>(buffer[10]) << 8) | buffer[11];
        size_t index = 0;
        while (index < stations.size() && stations[index].number != number) ++index;
        if (index == stations.size()) {
            Known k;
            k.number = number;
            k.from = from;
            k.fromLength = fromLength;
            stations.push_back(k);
            std::printf("station %u\n", number);
        } else if (!SameAddress(stations[index].from, stations[index].fromLength, from, fromLength)) {
            continue;
        }
        // Partners: the first and second station to send, the third and fourth, ...
        const size_t partnerIndex = index ^ 1u;
        if (partnerIndex >= stations.size()) continue;
        Known& self = stations[index];
        Known& partner = stations[partnerIndex];
        self.lastMs = NowMs();
        self.left = false;
        if (!self.told || !partner.told) {
            SendIdentity(fd, self, partner);
            SendIdentity(fd, partner, self);
            self.told = partner.told = true;
            std::printf("paired %u %u\n", self.number, partner.number);
        }
        ::sendto(fd, buffer, static_cast<size_t>(n), 0, reinterpret_cast<const sockaddr*>(&partner.from),
                 partner.fromLength);
        if (++self.relayed % 100 == 0) std::printf("relayed %u %ld\n", self.number, self.relayed);
    }
}
