#pragma once
// The network interfaces as the binding reads them: a plain copy of what
// QNetworkInterface reports, so that tests can hand in a list of their own.
// GUI thread only.

#include <QList>
#include <QNetworkAddressEntry>
#include <QNetworkInterface>
#include <QString>

struct LocalInterface {
    int index = 0;   // 0: invalid, none chosen
    QString name;
    QString humanReadableName;
    QNetworkInterface::InterfaceFlags flags;
    QList<QNetworkAddressEntry> entries;
    bool IsValid() const { return index > 0; }
};

using InterfaceListFn = QList<LocalInterface> (*)();

QList<LocalInterface> SystemInterfaces();   // in the system's order

// The interface of that index in the list, or the invalid one.
LocalInterface InterfaceByIndex(const QList<LocalInterface>& list, int index);
