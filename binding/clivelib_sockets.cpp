// Media sockets, the receive worker and the send path of CLiveLib.
#include <mutex>
#include <QNetworkInterface>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

#include "clivelib.h"
#include "qos.h"

namespace {

// The socket address of a destination in the family of the socket that sends to it;
// an IPv4 destination on an IPv6 socket becomes a v4-mapped address.
bool ToSockaddr(const QHostAddress& address, int port, bool socketIsIPv6, sockaddr_storage* out,
                socklen_t* length) {
    if (!IsPortInRange(port) || address.isNull()) return false;
    std::memset(out, 0, sizeof *out);
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4 && !socketIsIPv6) {
        auto* sin = reinterpret_cast<sockaddr_in*>(out);
        sin->sin_family = AF_INET;
        sin->sin_port = htons(static_cast<uint16_t>(port));
        sin->sin_addr.s_addr = htonl(v4);
        *length = sizeof *sin;
        return true;
    }
    if (!socketIsIPv6) return false;
    auto* sin6 = reinterpret_cast<sockaddr_in6*>(out);
    sin6->sin6_family = AF_INET6;
    sin6->sin6_port = htons(static_cast<uint16_t>(port));
    const Q_IPV6ADDR bytes = address.toIPv6Address();   // v4-mapped for an IPv4 address
    std::memcpy(&sin6->sin6_addr, bytes.c, 16);
    bool scopeOk = false;
    const uint scope = address.scopeId().toUInt(&scopeOk);
    if (scopeOk) sin6->sin6_scope_id = scope;
    *length = sizeof *sin6;
    return true;
}

bool SocketIsIPv6(const QUdpSocket* socket) {
    return socket->localAddress().protocol() != QAbstractSocket::IPv4Protocol;
}

}   // namespace

// ---- worker ----

void CLiveLib::setWorkerPendingThread(bool on) {
    if (on) {
        if (!worker) {
            worker = new TimerThread();
            worker->setObjectName(QStringLiteral("workerPending"));
            worker->interval.store(0);
            worker->lock = &workerLock;
            connect(worker, &TimerThread::timeout, this, &CLiveLib::readPendingDatagrams,
                    Qt::DirectConnection);
        }
        UpdateWorker();
        return;
    }
    if (worker) {
        // The stop cuts the sleep short, so the join is prompt.
        worker->stop();
        worker->wait();
        delete worker;
        worker = nullptr;
    }
}

void CLiveLib::udperror(QAbstractSocket::SocketError) {}

void CLiveLib::readPendingDatagrams() {
    std::lock_guard<std::recursive_mutex> held(workerLock);
    LivelibEngine* e = engine.load();

    if (settings.protocol == ProtoSrtSend || settings.protocol == ProtoSrtReceive) {
        while (e && callState.load() != 0) {
            const int result = api.receiveDatagram(&e, srtBuffer, 0);
            if (result == 0) continue;
            if (result == 2) StartEngine(1);
            break;
        }
        return;
    }

    // A full ring is handed on before reading on (outside the socket list's lock, as
    // always), so a worker that was held up past the ring's worth loses nothing.
    int index = 0;
    bool full;
    do {
        full = false;
        int filled = 0;
        ringIndex = 0;
        for (DatagramSlot& slot : ring) slot.size = 0;
        {
            std::lock_guard<std::recursive_mutex> list(socketListLock);
            for (; index < sockets.size(); ++index) {
                QUdpSocket* socket = sockets[index]->socket;
                const int fd = socket ? static_cast<int>(socket->socketDescriptor()) : -1;
                if (fd < 0) continue;
                for (;;) {
                    if (filled == kReceiveRingSlots) {
                        full = true;
                        break;
                    }
                    DatagramSlot& slot = ring[ringIndex];
                    sockaddr_storage from;
                    socklen_t fromLength = sizeof from;
                    // MSG_TRUNC: the result is the datagram's full length, the copy stops at the slot.
                    const ssize_t n = ::recvfrom(fd, slot.data, kDatagramSlotBytes, MSG_DONTWAIT | MSG_TRUNC,
                                                 reinterpret_cast<sockaddr*>(&from), &fromLength);
                    if (n < 0) {
                        if (errno == EINTR) continue;
                        break;   // nothing more pending (or an error the next pass sees again)
                    }
                    if (n > kDatagramSlotBytes) {
                        // Cut, it would decode as a shorter packet of the stream and slip
                        // its timing; left out, the receiver counts its number as lost and
                        // conceals it.
                        truncatedDatagrams.fetch_add(1);
                        continue;
                    }
                    slot.size = static_cast<int>(n);
                    slot.sender.setAddress(reinterpret_cast<const sockaddr*>(&from));
                    slot.senderPort = from.ss_family == AF_INET6
                                          ? ntohs(reinterpret_cast<const sockaddr_in6*>(&from)->sin6_port)
                                          : ntohs(reinterpret_cast<const sockaddr_in*>(&from)->sin_port);
                    slot.socketIndex = index;
                    ringIndex = (ringIndex + 1) % kReceiveRingSlots;
                    ++filled;
                }
                if (full) break;   // this socket may hold more: the next round starts with it
            }
        }

        // Oldest first: the slot after the last written one.
        for (int k = 0; k < kReceiveRingSlots; ++k) {
            DatagramSlot& slot = ring[(ringIndex + k) % kReceiveRingSlots];
            if (slot.size <= 0 || !e) continue;
            // Short control datagrams always pass; media only while something uses it.
            const bool pass = slot.size < 24 || live.load() || playing.load() || serverConnected.load() ||
                              settings.protocol == ProtoZenu;
            if (!pass) continue;
            const int result = api.receiveDatagram(&e, slot.data, slot.size);
            if (result == 1 && settings.protocol == ProtoZenu) emit UpdateCall(QString(), 0);
        }
    } while (full);
}

// ---- send path ----

void CLiveLib::SendDatagram(const uint8_t* data, int length) {
    if (!data || length <= 0) return;
    if (settings.protocol != ProtoZenu && callState.load() != 10) return;
    std::lock_guard<std::recursive_mutex> list(socketListLock);
    for (MediaSocket* entry : sockets) {
        const int fd = entry->socket ? static_cast<int>(entry->socket->socketDescriptor()) : -1;
        if (fd < 0) continue;
        const bool v6 = SocketIsIPv6(entry->socket);
        for (const MediaDestination* destination : entry->destinations) {
            sockaddr_storage to;
            socklen_t toLength = 0;
            if (!ToSockaddr(destination->address, destination->port, v6, &to, &toLength)) continue;
            ::sendto(fd, data, static_cast<size_t>(length), MSG_DONTWAIT,
                     reinterpret_cast<const sockaddr*>(&to), toLength);
        }
    }
}

// ---- local addresses and sockets ----

void CLiveLib::RefreshLocalAddresses() {
    qDeleteAll(localIPv4Addresses);
    qDeleteAll(localIPv6Addresses);
    localIPv4Addresses.clear();
    localIPv6Addresses.clear();
    const QList<LocalInterface> list = interfaceList ? interfaceList() : QList<LocalInterface>();
    for (const LocalInterface& nic : list) {
        const auto flags = nic.flags;
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack) || (flags & QNetworkInterface::IsPointToPoint))
            continue;
        bool haveV4 = false, haveV6 = false;
        for (const QNetworkAddressEntry& entry : nic.entries) {
            if (haveV4 && haveV6) break;
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol) {
                localIPv4Addresses.append(new QHostAddress(ip));
                haveV4 = true;
            } else if (ip.protocol() == QAbstractSocket::IPv6Protocol) {
                localIPv6Addresses.append(new QHostAddress(ip));
                haveV6 = true;
            }
        }
    }
}

QUdpSocket* CLiveLib::BindMediaSocket(const QHostAddress& local, int port, bool reuse, bool* bound) {
    auto* socket = new QUdpSocket();
    // The platform default of the Windows build shares the address, so the sockets of a
    // rebuild may all take the one RTP port; on Unix that needs ShareAddress spelled out.
    const auto mode =
        reuse ? QAbstractSocket::ReuseAddressHint : QAbstractSocket::BindMode(QAbstractSocket::ShareAddress);
    *bound = IsPortInRange(port) && socket->bind(local, static_cast<quint16>(port), mode);
    return socket;
}

void CLiveLib::AppendSocket(QUdpSocket* socket, const QHostAddress& address, int port) {
    AttachQosFlow(socket, address, settings.tos);
    auto* entry = new MediaSocket;
    entry->socket = socket;
    auto* destination = new MediaDestination;
    destination->address = address;
    destination->port = port;
    entry->destinations.append(destination);
    {
        std::lock_guard<std::recursive_mutex> list(socketListLock);
        sockets.append(entry);
    }
    UpdateWorker();
}

bool CLiveLib::OpenSockets(const QList<MediaDestination*>& destinations, int firstPort) {
    std::lock_guard<std::recursive_mutex> held(workerLock);
    RefreshLocalAddresses();
    int port = firstPort;
    for (const MediaDestination* destination : destinations) {
        const bool v6 = destination->address.protocol() == QAbstractSocket::IPv6Protocol;
        const QList<QHostAddress*>& locals = v6 ? localIPv6Addresses : localIPv4Addresses;
        for (const QHostAddress* local : locals) {
            bool bound = false;
            QUdpSocket* socket = BindMediaSocket(*local, port, true, &bound);
            // The search steps by 2 (RTP keeps even ports) and ends at the last port.
            while (!bound && port + 2 <= 65535) {
                port += 2;
                bound = socket->bind(*local, static_cast<quint16>(port), QAbstractSocket::ReuseAddressHint);
            }
            if (!bound) {
                delete socket;
                return false;
            }
            port = socket->localPort();
            AppendSocket(socket, destination->address, destination->port);
        }
    }
    return true;
}

bool CLiveLib::HoldMediaPort(int from) {
    ReleaseMediaPort();
    // Unshared: a bind fails on a port another socket has, shared or not (a second copy
    // of the program in a call binds its media port with ShareAddress).
    auto* hold = new QUdpSocket();
    int port = from;
    while (IsPortInRange(port) &&
           !hold->bind(bindAddressIPv4, static_cast<quint16>(port), QAbstractSocket::DontShareAddress))
        port += 2;
    if (!IsPortInRange(port)) {
        delete hold;
        return false;
    }
    mediaPortHold = hold;
    sipMediaPort = rtpPort = port;
    settings.localPorts[0] = port;   // the port the session announces
    return true;
}

void CLiveLib::ReleaseMediaPort() {
    delete mediaPortHold;
    mediaPortHold = nullptr;
    sipMediaPort = 0;
}

void CLiveLib::RebuildSockets(bool on, int reason) {
    if (!on) {
        CloseSockets();   // releases the marking of every socket it closes
        // Between calls of a session the port is held again (or the next free one).
        if (sipMediaPort > 0 && callState.load() >= StateRegistered) HoldMediaPort(sipMediaPort);
        // The do-not-disturb switch is a no-op on this platform.
        emit UpdateCall(QString(), 51);
        return;
    }
    CloseSockets();
    std::lock_guard<std::recursive_mutex> held(workerLock);
    // The call's sockets take the held port over.
    const int heldPort = sipMediaPort;
    delete mediaPortHold;
    mediaPortHold = nullptr;
    const bool v6 = peerAddress.protocol() == QAbstractSocket::IPv6Protocol;
    // A failed bind keeps the socket; it then sends from a free port of the system.
    auto bindOrAny = [this](const QHostAddress& local, int port) {
        bool bound = false;
        QUdpSocket* socket = BindMediaSocket(local, port, false, &bound);
        if (!bound) socket->bind(local, 0);
        return socket;
    };
    if (profile.protocol == ProtoScSip) {
        RefreshLocalAddresses();
        const QList<QHostAddress*>& locals = v6 ? localIPv6Addresses : localIPv4Addresses;
        if (locals.isEmpty()) return;
        for (int i = 0; i < destinationPorts.size() && i < rtpPorts.size() && i < kMaxMediaPorts; ++i) {
            QUdpSocket* socket = bindOrAny(*locals[i % locals.size()], settings.localPorts[i]);
            AppendSocket(socket, peerAddress, destinationPorts[i]);
        }
        return;
    }
    const QHostAddress& local = v6 ? bindAddressIPv6 : bindAddressIPv4;
    if (reason == 7) {
        for (int i = 0; i < destinationPorts.size(); ++i)
            AppendSocket(bindOrAny(local, rtpPort), peerAddress, destinationPorts[i]);
        return;
    }
    for (int i = 0; i < destinationPorts.size() && i < rtpPorts.size(); ++i)
        AppendSocket(bindOrAny(local, i == 0 && heldPort > 0 ? heldPort : rtpPorts[i]), peerAddress,
                     destinationPorts[i]);
}

void CLiveLib::CloseSockets() {
    StopVideoReceive();
    std::lock_guard<std::recursive_mutex> held(workerLock);
    QList<MediaSocket*> audio, video;
    {
        std::lock_guard<std::recursive_mutex> list(socketListLock);
        audio.swap(sockets);
        video.swap(videoSockets);
    }
    const QNetworkInterface nic = QNetworkInterface::interfaceFromIndex(networkInterface.index);
    for (MediaSocket* entry : audio) {
        if (settings.protocol == ProtoMulticastReceive && entry->socket && !entry->destinations.isEmpty()) {
            const QHostAddress group = entry->destinations.first()->address;
            if (nic.isValid()) entry->socket->leaveMulticastGroup(group, nic);
            else entry->socket->leaveMulticastGroup(group);
        }
    }
    for (QList<MediaSocket*>* list : {&audio, &video}) {
        for (MediaSocket* entry : *list) {
            if (entry->socket) {
                ReleaseQosFlow(entry->socket);
                entry->socket->close();
                delete entry->socket;
            }
            qDeleteAll(entry->destinations);
            delete entry;
        }
    }
    UpdateWorker();
}
