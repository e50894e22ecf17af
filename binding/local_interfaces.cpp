/*
 * Copies the system's network interfaces into plain records and looks one up by its index.
 */
#include "local_interfaces.h"

QList<LocalInterface> SystemInterfaces() {
    QList<LocalInterface> list;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        LocalInterface entry;
        entry.index = nic.index();
        entry.name = nic.name();
        entry.humanReadableName = nic.humanReadableName();
        entry.flags = nic.flags();
        entry.entries = nic.addressEntries();
        list.append(entry);
    }
    return list;
}

LocalInterface InterfaceByIndex(const QList<LocalInterface>& list, int index) {
    // Qt gives index 0 to an interface whose index is unknown, so without this test "none chosen"
    // could match such an entry.
    if (index <= 0) return LocalInterface();
    for (const LocalInterface& nic : list)
        if (nic.index == index) return nic;
    return LocalInterface();
}
