#pragma once
// Records of the media sockets and of the receive ring. Thread ownership: entries and
// their destinations are created and deleted by the GUI thread under the socket-list
// lock of CLiveLib; the ring belongs to the worker thread.

#include <QHostAddress>
#include <QList>
#include <QUdpSocket>

#include <cstdint>

struct MediaDestination {
    QHostAddress address;
    int port = 0;
};

struct MediaSocket {
    QUdpSocket* socket = nullptr;   // owned, no Qt parent
    QList<MediaDestination*> destinations;   // owned
};

// One datagram slot of the receive ring: a whole datagram up to what a receiver
// slot holds (linear PCM in 20 ms packets is longer than an Ethernet frame).
constexpr int kDatagramSlotBytes = 8192;
constexpr int kReceiveRingSlots = 32;

struct DatagramSlot {
    int socketIndex = 0;
    uint8_t data[kDatagramSlotBytes];
    int size = 0;   // 0: empty
    QHostAddress sender;
    quint16 senderPort = 0;
};

// Valid UDP port of a destination or of a port list: 1..65535 (0 stays "no port").
inline bool IsPortInRange(long long port) { return port >= 0 && port <= 65535; }
