#pragma once
// Free ports for a call with video: the audio port p, its video at p + 2 (as a
// protocol-40 call sends it). GUI thread or test thread.

#include <QHostAddress>
#include <QUdpSocket>

#include <initializer_list>

#include "ports.h"

namespace zvt {

inline bool FreeOn(const QHostAddress& address, int port) {
    QUdpSocket probe;
    return probe.bind(address, quint16(port));
}

// An audio port p whose p and p + 2 are free on each of the addresses; -1 if none.
inline int FreeAudioPortWithVideo(std::initializer_list<QHostAddress> on) {
    for (int i = 0; i < 50; ++i) {
        const int p = zt::FreeUdpPort();
        if (p <= 0) continue;
        bool free = true;
        for (const QHostAddress& a : on) free = free && FreeOn(a, p) && FreeOn(a, p + 2);
        if (free) return p;
    }
    return -1;
}

}   // namespace zvt
