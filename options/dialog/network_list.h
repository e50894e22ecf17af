#pragma once
// The network interfaces the options dialog offers: every interface of the system that
// is up and running, neither loopback nor point-to-point, has an address and is not
// PPP, named by its human-readable name and a suffix for its kind.
// Thread ownership: none; systemNicCandidates reads the calling thread's network
// namespace, so a test thread may list another namespace's interfaces.

#include <QList>
#include <QNetworkInterface>
#include <QString>

struct NicCandidate {
    QString name;   // human-readable name
    int index = 0;
    QNetworkInterface::InterfaceType type = QNetworkInterface::Unknown;
    QNetworkInterface::InterfaceFlags flags;
    int addressCount = 0;
};

struct NicItem {
    QString text;
    int index = 0;
};

// " , LAN", " , WIFI", ... or empty.
QString nicKindSuffix(QNetworkInterface::InterfaceType type);
bool nicListable(const NicCandidate& nic);
QList<NicCandidate> systemNicCandidates();
// The listable candidates in the system's order.
QList<NicItem> nicItems(const QList<NicCandidate>& candidates);
