/*
 * Takes a snapshot of the system's interfaces as plain values, then filters and names that
 * snapshot. Only systemNicCandidates touches the system, so the rules in nicListable and nicItems
 * can be run on invented candidates.
 */
#include "network_list.h"

QString nicKindSuffix(QNetworkInterface::InterfaceType type) {
    switch (type) {
    case QNetworkInterface::Virtual: return QStringLiteral(" , Virtual");
    case QNetworkInterface::Ethernet: return QStringLiteral(" , LAN");
    case QNetworkInterface::Wifi: return QStringLiteral(" , WIFI");
    case QNetworkInterface::Ieee80216: return QStringLiteral(" , WiMAX");
    case QNetworkInterface::Ieee1394: return QStringLiteral(" , FireWire");
    default: return QString();
    }
}

bool nicListable(const NicCandidate& nic) {
    if (nic.type == QNetworkInterface::Ppp) return false;
    if (nic.addressCount < 1) return false;
    const auto f = nic.flags;
    // Up is the administrative state and running the operational one, so an enabled port without a
    // link is normally left out.
    return f.testFlag(QNetworkInterface::IsUp) && f.testFlag(QNetworkInterface::IsRunning) &&
           !f.testFlag(QNetworkInterface::IsLoopBack) && !f.testFlag(QNetworkInterface::IsPointToPoint);
}

QList<NicCandidate> systemNicCandidates() {
    QList<NicCandidate> out;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        NicCandidate c;
        c.name = nic.humanReadableName();
        c.index = nic.index();
        c.type = nic.type();
        c.flags = nic.flags();
        c.addressCount = nic.addressEntries().size();
        out.append(c);
    }
    return out;
}

// A listable Ethernet candidate "eth0" with index 2 becomes the text "eth0 , LAN" with index 2.
QList<NicItem> nicItems(const QList<NicCandidate>& candidates) {
    QList<NicItem> out;
    for (const NicCandidate& c : candidates)
        if (nicListable(c)) out.append({c.name + nicKindSuffix(c.type), c.index});
    return out;
}
