#include "qos.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QNetworkProxy>

#include <netinet/in.h>
#include <netinet/ip.h>
#include <sys/socket.h>

int QosDscpForValue(int qosValue) {
    if (qosValue == 0) return 0;
    if (qosValue == 128) return 0x38;   // voice
    return 0x28;   // audio-video (64) and excellent effort
}

namespace {

// The TOS / traffic class byte carries the DSCP in its top six bits (RFC 2474).
bool SetTrafficClass(QAbstractSocket* socket, int dscp) {
    const qintptr fd = socket->socketDescriptor();
    if (fd < 0) return false;
    const int value = dscp << 2;
    bool ok = true;
    if (socket->localAddress().protocol() != QAbstractSocket::IPv4Protocol) {
        ok = ::setsockopt(static_cast<int>(fd), IPPROTO_IPV6, IPV6_TCLASS, &value, sizeof value) == 0;
        // A dual-stack socket sends IPv4 too; marking IPv4 may fail on an IPv6-only one.
        ::setsockopt(static_cast<int>(fd), IPPROTO_IP, IP_TOS, &value, sizeof value);
    } else {
        ok = ::setsockopt(static_cast<int>(fd), IPPROTO_IP, IP_TOS, &value, sizeof value) == 0;
    }
    return ok;
}

}   // namespace

bool AttachQosFlow(QAbstractSocket* socket, const QHostAddress& destination, int qosValue) {
    (void)destination;   // the marking is per socket, whatever the destination
    if (!socket || qosValue == 0) return true;
    socket->setProxy(QNetworkProxy::NoProxy);
    return SetTrafficClass(socket, QosDscpForValue(qosValue));
}

void ReleaseQosFlow(QAbstractSocket* socket) {
    if (socket && socket->socketDescriptor() >= 0) SetTrafficClass(socket, 0);
}
