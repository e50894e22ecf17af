// Destination resolution of CLiveLib: the server text of the RTP-based protocols.
#include <QDnsLookup>
#include <QEventLoop>
#include <QHostInfo>
#include <QTimer>

#include "clivelib.h"

namespace {

constexpr int kDefaultMediaPort = 5004;
constexpr int kSrvWaitMs = 5000;   // at most 5 s per service name

// The port of an item: the number after the separator, 0 for a text that is no number.
// False when the number is outside the port range: it is refused, never truncated.
bool ItemPort(const QStringList& parts, int* port) {
    *port = kDefaultMediaPort;
    if (parts.size() != 2) return true;
    bool isNumber = false;
    // Read at 64 bits so that 70000 still counts as a number and is turned down by the range
    // check; a 16-bit parse would fail and make it port 0.
    const qlonglong value = parts[1].toLongLong(&isNumber);
    if (!isNumber) {
        *port = 0;
        return true;
    }
    if (!IsPortInRange(value)) return false;
    *port = static_cast<int>(value);
    return true;
}

// Runs the event loop until done() or the time is up, so the windows stay live.
template <typename Done>
void WaitWithEvents(QEventLoop* loop, int timeoutMs, Done done) {
    // A quit() sent before exec() starts has no effect, so work that is already finished must not
    // enter the loop: it would sit there until the timer fires.
    if (done()) return;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop->exec(QEventLoop::ExcludeUserInputEvents);
}

}   // namespace

// The caller takes over the heap objects in the list. Items are handled in order and the first
// failing one ends the run, but destinations found before it are still returned, so resolveError
// tells of a failure and an empty list does not.
QList<MediaDestination*> CLiveLib::ResolveDestinations(const QString& text) {
    QList<MediaDestination*> found;
    // The waits below run the event loop; a second connect arriving through it must
    // not start another resolution over this one.
    if (resolving) {
        resolveError = QStringLiteral("A connection is already being set up");
        return found;
    }
    resolving = true;
    // Lowers the flag on each return path below. It is set up after the re-entry check, so a
    // refused second call leaves the flag of the running one alone.
    struct Reset {
        bool* flag;
        ~Reset() { *flag = false; }
    } reset{&resolving};
    resolveError.clear();
    resolvePortRefused = false;
    auto refusePort = [&](const QString& original) {
        resolveError = QStringLiteral("The port in \"%1\" is outside 0-65535").arg(original);
        resolvePortRefused = true;
    };

    auto add = [&found](const QHostAddress& address, int port) {
        auto* destination = new MediaDestination;
        destination->address = address;
        destination->port = port;
        found.append(destination);
    };

    for (const QString& original : text.split(QLatin1Char(';'), Qt::KeepEmptyParts)) {
        QString item = original;
        if (item.startsWith(QLatin1String("SRV:"))) {
            item.remove(0, 4);
            if (!item.isEmpty()) {
                auto* lookup = new QDnsLookup(QDnsLookup::SRV, item, this);
                QEventLoop loop;
                connect(lookup, &QDnsLookup::finished, &loop, &QEventLoop::quit);
                lookup->lookup();
                WaitWithEvents(&loop, kSrvWaitMs, [lookup] { return lookup->isFinished(); });
                if (lookup->isFinished() && lookup->error() != QDnsLookup::NoError) {
                    resolveError = QStringLiteral("DNS service look-up of %1 failed: %2")
                                       .arg(item, lookup->errorString());
                    lookup->deleteLater();
                    return found;
                }
                // The first record replaces the item as "target:port" and is split again below.
                // Without a record, or after the time-out, the name itself is looked up as a host
                // at port 5004.
                if (lookup->isFinished() && !lookup->serviceRecords().isEmpty()) {
                    const QDnsServiceRecord first = lookup->serviceRecords().first();
                    item = QStringLiteral("%1:%2").arg(first.target()).arg(first.port());
                }
                if (!lookup->isFinished()) lookup->abort();
                lookup->deleteLater();
            }
        }

        // A bracketed IPv6 address has colons of its own, which this split would take for port
        // separators.
        if (!item.contains(QLatin1Char(']'))) {
            const QStringList parts = item.split(QLatin1Char(':'), Qt::KeepEmptyParts);
            int port = 0;
            if (!ItemPort(parts, &port)) {
                refusePort(original);
                return found;
            }
            const QString host = parts.first();
            const QHostAddress literal(host);
            if (!literal.isNull()) {
                add(literal, port);
                continue;
            }
            QList<QHostAddress> addresses;
            bool done = false;
            QEventLoop loop;
            // The loop is also the context object: once it is destroyed, a late answer is no
            // longer delivered, so the lambda can't write to locals that are gone.
            QHostInfo::lookupHost(host, &loop, [&](const QHostInfo& info) {
                if (info.error() == QHostInfo::NoError) addresses = info.addresses();
                done = true;
                loop.quit();
            });
            // The system resolver has its own time-outs; this bound only stops a hang.
            WaitWithEvents(&loop, 60000, [&done] { return done; });
            if (addresses.isEmpty()) {
                resolveError = QStringLiteral("Can not find host \"%1\"").arg(host);
                return found;
            }
            for (const QHostAddress& address : addresses) add(address, port);
            continue;
        }

        // "[2001:db8::1]:6000" gives "[2001:db8::1" and "6000", and mid(1) drops the bracket left
        // over. Without a port there is one part, whose closing bracket is chopped off as well.
        const QStringList parts = item.split(QLatin1String("]:"), Qt::KeepEmptyParts);
        int port = 0;
        if (!ItemPort(parts, &port)) {
            refusePort(original);
            return found;
        }
        QString host = parts.first().mid(1);
        if (parts.size() == 1) host.chop(1);
        add(QHostAddress(host), port);
    }
    return found;
}

// Returns an index into the list: the first IPv6 entry wins over any IPv4 one, whatever their
// order, and -1 means there is neither.
int CLiveLib::ChooseSingleDestination(const QList<MediaDestination*>& destinations) {
    for (int i = 0; i < destinations.size(); ++i)
        if (destinations[i]->address.protocol() == QAbstractSocket::IPv6Protocol) return i;
    for (int i = 0; i < destinations.size(); ++i)
        if (destinations[i]->address.protocol() == QAbstractSocket::IPv4Protocol) return i;
    return -1;
}

// The first zero ends the list: 5004, 5006, 0, 7000 leaves 5004 and 5006.
void CLiveLib::SetDestinationPorts(const int ports[kMaxMediaPorts]) {
    destinationPorts.clear();
    for (int i = 0; i < kMaxMediaPorts && ports[i] != 0; ++i) destinationPorts.append(ports[i]);
}
