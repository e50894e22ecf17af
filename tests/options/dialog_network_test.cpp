// The network interface list of the General page: the filter by kind and flags as a
// table, the machine's own interfaces against what the kernel says of them, and a
// network namespace of the test's own with interfaces in each state.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <thread>

#include "dialog_fixture.h"
#include "network_list.h"

namespace {

using Flags = QNetworkInterface::InterfaceFlags;
using NI = QNetworkInterface;

const Flags kUpRunning = Flags(NI::IsUp) | NI::IsRunning;

struct FilterCase {
    const char* what;
    NI::InterfaceType type;
    Flags flags;
    int addresses;
    const char* text;   // the item, or null when not listed
};

const FilterCase kFilter[] = {
    {"wifi", NI::Wifi, kUpRunning, 1, "nic , WIFI"},
    {"ethernet", NI::Ethernet, kUpRunning | NI::CanBroadcast, 2, "nic , LAN"},
    {"virtual", NI::Virtual, kUpRunning, 1, "nic , Virtual"},
    {"wimax", NI::Ieee80216, kUpRunning, 1, "nic , WiMAX"},
    {"firewire", NI::Ieee1394, kUpRunning, 1, "nic , FireWire"},
    {"other kind", NI::CanBus, kUpRunning, 1, "nic"},
    {"unknown kind", NI::Unknown, kUpRunning, 1, "nic"},
    {"ppp", NI::Ppp, kUpRunning, 1, nullptr},
    {"down", NI::Ethernet, Flags(NI::IsRunning), 1, nullptr},
    {"up, not running", NI::Wifi, Flags(NI::IsUp), 1, nullptr},
    {"loopback", NI::Loopback, kUpRunning | NI::IsLoopBack, 1, nullptr},
    {"point-to-point", NI::Ethernet, kUpRunning | NI::IsPointToPoint, 1, nullptr},
    {"no address", NI::Wifi, kUpRunning, 0, nullptr},
};

TEST(OptionsNetworkList, KindAndFlagsDecide) {
    for (const FilterCase& c : kFilter) {
        NicCandidate nic;
        nic.name = "nic";
        nic.index = 7;
        nic.type = c.type;
        nic.flags = c.flags;
        nic.addressCount = c.addresses;
        const QList<NicItem> items = nicItems({nic});
        if (!c.text) {
            EXPECT_TRUE(items.isEmpty()) << c.what;
            continue;
        }
        ASSERT_EQ(items.size(), 1) << c.what;
        EXPECT_EQ(items[0].text, c.text) << c.what;
        EXPECT_EQ(items[0].index, 7) << c.what;
    }
}

QString RunTool(const QStringList& args) {
    QProcess p;
    p.start(args.first(), args.mid(1));
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return QStringLiteral("failed: ") + p.readAllStandardError();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

class OptionsNic : public zot::OptionsDialog {};

// What the kernel says of each interface decides, not what Qt reports.
TEST_F(OptionsNic, TheMachinesInterfacesAreListedByTheirKernelState) {
    QStringList expected;
    int listedIndex = 0;
    for (const QString& name : QDir("/sys/class/net").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString base = "/sys/class/net/" + name;
        QFile flagsFile(base + "/flags"), typeFile(base + "/type"), operFile(base + "/operstate");
        ASSERT_TRUE(flagsFile.open(QIODevice::ReadOnly) && typeFile.open(QIODevice::ReadOnly) &&
                    operFile.open(QIODevice::ReadOnly))
            << name.toStdString();
        const unsigned flags = flagsFile.readAll().trimmed().toUInt(nullptr, 0);
        const int arphrd = typeFile.readAll().trimmed().toInt();
        const QByteArray oper = operFile.readAll().trimmed();
        // The kernel reports IFF_RUNNING for an operational state of up or unknown.
        const bool running = oper == "up" || oper == "unknown";
        const bool up = flags & 0x1, loopback = flags & 0x8, p2p = flags & 0x10;
        const bool hasAddress = !RunTool({"ip", "-o", "addr", "show", "dev", name}).trimmed().isEmpty();
        constexpr int kArphrdPpp = 512;
        if (up && running && !loopback && !p2p && arphrd != kArphrdPpp && hasAddress) {
            expected << name;
            if (!listedIndex) listedIndex = QNetworkInterface::interfaceIndexFromName(name);
        }
    }
    settings->setValue("Options/Nic", listedIndex ? listedIndex : 424242);
    Open();
    Show();
    QComboBox* combo = W<QComboBox>("nic_combo");
    ASSERT_GE(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), "Default");
    EXPECT_EQ(combo->itemData(0).toInt(), -1);
    QStringList shown;
    for (int i = 1; i < combo->count(); ++i) shown << combo->itemText(i).section(" , ", 0, 0);
    shown.sort();
    expected.sort();
    EXPECT_EQ(shown, expected);
    if (listedIndex) {
        EXPECT_EQ(combo->currentData().toInt(), listedIndex);
        W<QPushButton>("OK")->click();
        EXPECT_EQ(settings->value("Options/Nic").toInt(), listedIndex);
    }
    // An interface that is gone: "Default", and OK stores -1.
    options->nicIndex = 424242;
    Show();
    EXPECT_EQ(combo->currentIndex(), 0);
    W<QPushButton>("OK")->click();
    EXPECT_EQ(settings->value("Options/Nic").toInt(), -1);
}

// A namespace of its own: a veth pair up (one end addressed, one not), an addressed
// veth end up whose peer is down (no carrier: not running), an addressed bridge that is
// down, and the loopback. Only the addressed end of the live pair shows.
TEST(OptionsNetworkNamespace, OnlyARunningAddressedInterfaceIsListed) {
    const QString ns = QString("zenu-opt-%1").arg(getpid());
    if (RunTool({"ip", "netns", "add", ns}).startsWith("failed"))
        GTEST_SKIP() << "no network namespaces here (needs root)";
    struct Drop {
        QString ns;
        ~Drop() { RunTool({"ip", "netns", "del", ns}); }
    } drop{ns};
    // No IPv6 link-local addresses: an interface without an address must stay so.
    ASSERT_EQ(RunTool({"ip", "netns", "exec", ns, "sysctl", "-qw", "net.ipv6.conf.all.disable_ipv6=1",
                       "net.ipv6.conf.default.disable_ipv6=1"}),
              "");
    const QStringList steps[] = {
        {"link", "set", "lo", "up"},
        {"link", "add", "zv0", "type", "veth", "peer", "name", "zv1"},
        {"link", "add", "zv2", "type", "veth", "peer", "name", "zv3"},
        {"link", "add", "zbr0", "type", "bridge"},
        {"addr", "add", "10.91.0.1/24", "dev", "zv0"},
        {"addr", "add", "10.92.0.1/24", "dev", "zv2"},
        {"addr", "add", "10.93.0.1/24", "dev", "zbr0"},
        {"link", "set", "zv0", "up"},
        {"link", "set", "zv1", "up"},
        {"link", "set", "zv2", "up"},
    };
    for (const QStringList& step : steps) {
        const QString out = RunTool(QStringList{"ip", "-n", ns} + step);
        if (out.contains("Unknown device type") || out.contains("not supported"))
            GTEST_SKIP() << out.toStdString();
        ASSERT_FALSE(out.startsWith("failed")) << step.join(' ').toStdString() << ": " << out.toStdString();
    }
    // The list is read on a thread that has entered the namespace; the rest of the
    // process stays where it was.
    QList<NicItem> items;
    int index = -1;
    bool entered = false;
    std::thread reader([&] {
        const int fd = open(QFile::encodeName("/run/netns/" + ns).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        entered = setns(fd, CLONE_NEWNET) == 0;
        close(fd);
        if (!entered) return;
        for (int attempt = 0; attempt < 50; ++attempt) {   // carrier on a veth pair comes a moment later
            items = nicItems(systemNicCandidates());
            if (!items.isEmpty()) break;
            usleep(100 * 1000);
        }
        index = QNetworkInterface::interfaceIndexFromName("zv0");
    });
    reader.join();
    ASSERT_TRUE(entered);
    QStringList texts;
    for (const NicItem& item : items) texts << item.text;
    ASSERT_EQ(texts, QStringList{"zv0 , LAN"});
    EXPECT_EQ(items[0].index, index);
    // The namespace's interfaces never reach this thread's list.
    for (const NicItem& item : nicItems(systemNicCandidates())) EXPECT_FALSE(item.text.startsWith("zv"));
}

}   // namespace
