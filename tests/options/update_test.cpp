// The update check against a python3 HTTP server on loopback: what a versions file
// announces, the request's path and User-Agent, Skip, errors, the 1000 ms rule on an
// injected clock, the check schedule and the version order.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "build_paths.h"
#include "decipher.h"
#include "globals.h"
#include "options_fixture.h"
#include "ports.h"
#include "process.h"
#include "swupdate.h"
#include "test_clock.h"

namespace {

using namespace std::chrono_literals;

TEST(CompareVersions, Order) {
    struct Case {
        const char* newv;
        const char* oldv;
        int expected;
    };
    const Case cases[] = {
        {"5.3.1", "5.3.0", 1}, {"5.3.0", "5.3.0", 0}, {"5.10", "5.9", 1},     {"5.3", "5.3.0", -1},
        {"6", "5.3.0", -1},    {"5.3.0.1", "5.4", 1}, {"5.2.9", "5.3.0", -1}, {"5.x.1", "5.0.1", 0},
        {"0", "0", 0},         {"5..1", "5.0.1", 0},  {"", "0", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compareVersions(c.newv, c.oldv), c.expected) << c.newv << " " << c.oldv;
}

// Each test gets its own server process, request log and injected clock. The usual path is
// CheckAgainst: write the versions file, build a dialog without automatic checking, start the
// request and run the event loop until it ends. Results are then read from the dialog, from the
// settings group "Update check" and from the server's log.
class Update : public zot::OptionsStore {
public:
    void SetUp() override {
        zot::OptionsStore::SetUp();
        www = root + "/www";
        QDir().mkpath(www);
        log = root + "/requests.log";
        port = zt::FreeTcpPort();
        ASSERT_GT(port, 0);
        ASSERT_TRUE(server.Start(
            {"python3", zt::paths::kUpdateServer, std::to_string(port), www.toStdString(), log.toStdString()},
            dir.path()))
            << server.Error();
        // The process exists before it listens; a check sent earlier would be refused and look
        // like a network error.
        ASSERT_TRUE(server.WaitForTcpPort(port, 10s));
        // Has to follow the choice of the port, which ResetGroup writes into the server address.
        ResetGroup();
        userAgent = makeUserAgent(appVersion);
    }
    void TearDown() override {
        // The server goes first, so that the base fixture is not torn down under a process still
        // using its folders.
        server.Stop();
        zot::OptionsStore::TearDown();
    }

    // The group without what earlier checks stored; the server stays the loopback one.
    void ResetGroup() {
        // Removing the group's name drops all keys below it. The server address is written
        // afterwards, so it is present whatever the removal took away.
        settings->remove("Update check");
        settings->setValue(kUpdateServerKey, QStringLiteral("http://127.0.0.1:%1/files/").arg(port));
    }
    // Time stands still unless a test advances the clock. The start at noon keeps a small advance
    // within the same day, which matters to the checks of the stored date.
    QDateTime Now() const { return base.addMSecs(clock.Now()); }
    // The dialog's clock and its way to open an address are both injected: no browser starts, and
    // opened records what would have been shown. The lambdas hold the fixture's this, so a dialog
    // must not outlive the test.
    std::unique_ptr<swupdate> Make(bool autocheck) {
        return std::make_unique<swupdate>(
            nullptr, autocheck, [this] { return Now(); },
            [this](const QUrl& url) {
                opened.push_back(url);
                return true;
            });
    }
    // The file must lie under www/files because ResetGroup points the dialog at /files/. Opening
    // it for writing replaces the previous body, and the QFile closes at the end of the function,
    // before a request can read it.
    void Serve(const QByteArray& body) {
        QDir().mkpath(www + "/files");
        QFile f(www + "/files/" + kVersionsFileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
    }
    // Runs the event loop until the pending request has ended.
    void Finish(swupdate& u) {
        QElapsedTimer t;
        t.start();
        // The 20 seconds are real time, not the injected clock, so a hanging request fails the
        // test rather than blocking it.
        while (u.pendingReply && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // One more pass handles events that were posted while the request was ending.
        QCoreApplication::processEvents();
        // A failed ASSERT leaves only this function; the calling test goes on with its own checks.
        ASSERT_EQ(u.pendingReply, nullptr);
    }
    // A manual check of the versions file body: the dialog once its request has ended.
    std::unique_ptr<swupdate> CheckAgainst(const QByteArray& body) {
        Serve(body);
        auto u = Make(false);
        u->CheckForUpdates();
        Finish(*u);
        return u;
    }
    // One line per request. A log that does not exist yet counts as no requests, which lets a test
    // delete the file to start counting from zero.
    QStringList Requests() {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // A missing key and a stored empty text both come back as "". Where the difference matters, a
    // test asks settings->contains.
    QString Stored(const char* key) { return settings->value(key).toString(); }

    QString www, log;
    int port = 0;
    zt::PeerProcess server;
    zt::TestClock clock{0};
    QDateTime base{QDate(2026, 12, 10), QTime(12, 0)};
    std::vector<QUrl> opened;
};

// The running version is 5.3.0, so of the three history items just 5.3.1 is newer. Its text spans
// two lines, which shows that a quoted value may contain a line break.
const QByteArray kNewer =
    "version=\"5.3.1\"\ndownload=\"https://downloads.example.test/zenu-5.3.1.deb\"\n"
    "instructions=\"Install the package.\"\n"
    "history_5.2.9=\"old fixes\"\nhistory_5.3.0=\"current fixes\"\nhistory_5.3.1=\"- new meters\n- "
    "faster\"\n";

TEST_F(Update, NewerVersionShowsOnlyTheNewerHistory) {
    auto u = CheckAgainst(kNewer);
    EXPECT_TRUE(u->isVisible());
    EXPECT_EQ(u->lastVersion, "5.3.1");
    // The version is put directly before its text: "5.3.1" and "- new meters" join without a
    // separator.
    EXPECT_EQ(u->lastHistory, "5.3.1- new meters\n- faster");
    EXPECT_EQ(u->form->historyText->toPlainText(), "5.3.1- new meters\n- faster");
    EXPECT_EQ(u->form->label->text(),
              "A newer version of ZENU Subscribe is available: 5.3.1\nInstall the package.\n"
              "Version history since your version 5.3.0:");
    EXPECT_TRUE(u->form->Download->isVisible());
    EXPECT_EQ(u->size(), QSize(502, 395));
    // QPixmap::save does not create folders, so the folder has to exist first.
    QDir().mkpath(zt::paths::kScreenshotDir);
    EXPECT_TRUE(u->grab().save(QString(zt::paths::kScreenshotDir) + "/swupdate.png"));
    EXPECT_EQ(Stored("Update check/lastversion"), "5.3.1");
    EXPECT_EQ(Stored("Update check/lastdownload"), "https://downloads.example.test/zenu-5.3.1.deb");
    EXPECT_EQ(Stored("Update check/lasthistory"), "5.3.1- new meters\n- faster");
    EXPECT_EQ(Stored("Update check/lastinstructions"), "Install the package.");
    // Comparing the whole list also proves that a single request went out. The space in the file
    // name is sent as %20, and a tab separates the path from the User-Agent.
    EXPECT_EQ(Requests(),
              QStringList{"/files/ZENU%20Subscribe_Linux_versions.txt\tZENU Subscribe(_5.3.0_)Linux"});

    // A spy records signals from its construction on, so it has to exist before the click.
    QSignalSpy quit(u.get(), &swupdate::quitmain);
    u->form->Download->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("https://downloads.example.test/zenu-5.3.1.deb"));
    EXPECT_EQ(quit.count(), 1);
}

TEST_F(Update, SameOlderAndMalformedFilesShowNothing) {
    struct Case {
        const char* label;
        QByteArray body;
        const char* version;   // lastVersion afterwards
        const char* instructions;
    };
    // Each body leaves the dialog hidden, but the stored values differ. A readable reply without a
    // usable version stores "0", while a refused one stores nothing and reads back as "". Missing
    // instructions give the standard sentence, but an empty item, as in "same", replaces it with
    // an empty text. An unterminated value runs to the end of the file.
    const Case cases[] = {
        {"same", "version=\"5.3.0\" download=\"https://d.example.test/\" instructions=\"\"", "5.3.0", ""},
        {"older", "version=\"5.2.9\" history_5.2.9=\"x\"", "5.2.9",
         "After downloading, just install the new version over the old one."},
        {"no-version", "garbage without items", "0",
         "After downloading, just install the new version over the old one."},
        {"unterminated", "version=\"5.1", "5.1",
         "After downloading, just install the new version over the old one."},
        // Items without their quotes have no value: nothing is read past the "=".
        {"unquoted", "version=5.9.9\ndownload=https://d.example.test/\ninstructions=Run it\n", "0",
         "After downloading, just install the new version over the old one."},
        // A "version" of 400,001 parts is none, in the item and in a history item.
        {"many-parts", "version=\"5." + QByteArray("1.").repeated(400000) + "1\"", "0",
         "After downloading, just install the new version over the old one."},
        {"many-parts-history", "version=\"5.3.0\" history_5." + QByteArray("1.").repeated(400000) + "1=\"x\"",
         "5.3.0", "After downloading, just install the new version over the old one."},
        // A reply past the bound of a versions file is refused as it arrives: nothing is stored.
        {"oversized", "version=\"9.9.9\"" + QByteArray(2 << 20, ' '), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this a case could pass on values the previous one stored; "oversized" expects to
        // find none.
        ResetGroup();
        auto u = CheckAgainst(c.body);
        EXPECT_FALSE(u->isVisible());
        EXPECT_EQ(Stored("Update check/lastversion"), c.version);
        EXPECT_EQ(Stored("Update check/lastinstructions"), c.instructions);
        EXPECT_EQ(Stored("Update check/lasthistory"), "");
    }
}

TEST_F(Update, ErrorsChangeNothing) {
    // 5.3.4 is newer than the running 5.3.0, so an error that overwrote or lost the stored version
    // would show in the checks below.
    settings->setValue("Update check/lastversion", "5.3.4");
    struct Case {
        const char* label;
        QString server;
    };
    // No server is started on this port, so the connection fails, unlike the first case, where the
    // server answers for a path that does not exist.
    const int closedPort = zt::FreeTcpPort();
    const Case cases[] = {
        {"not-found", QStringLiteral("http://127.0.0.1:%1/missing/").arg(port)},
        {"unreachable", QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        settings->setValue(kUpdateServerKey, c.server);
        auto u = Make(false);
        u->skipVersion = "5.3.4";   // keeps the stored announcement from showing
        u->CheckForUpdates();
        Finish(*u);
        EXPECT_FALSE(u->isVisible());
        EXPECT_EQ(Stored("Update check/lastversion"), "5.3.4");
        EXPECT_FALSE(settings->contains("Update check/lasthistory"));
        // A failed check counts as made: its date is stored, so the schedule does not repeat it at
        // the next start.
        EXPECT_EQ(settings->value("Update check/last").toDate(), Now().date());
    }
}

TEST_F(Update, LateReplyIsStoredAndShownAtTheNextStart) {
    Serve(kNewer);
    auto u = Make(false);
    u->CheckForUpdates();
    // Advancing between the request and Finish makes the reply exactly 1000 ms old on the injected
    // clock, however fast the server answers. The limit itself therefore already counts as late.
    clock.Advance(1000);
    Finish(*u);
    EXPECT_FALSE(u->isVisible());
    EXPECT_EQ(Stored("Update check/lastversion"), "5.3.1");
    auto next = Make(true);   // the stored date is today: no request, but the announcement
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(next->form->historyText->toPlainText(), "5.3.1- new meters\n- faster");
    // Still one request: the second dialog took its announcement from the settings.
    EXPECT_EQ(Requests().size(), 1);
}

TEST_F(Update, SkipWritesTheVersionAndHidesItFromTheNextStart) {
    auto u = CheckAgainst(kNewer);
    ASSERT_TRUE(u->isVisible());
    QSignalSpy hidden(u.get(), &swupdate::hideme);
    u->form->Skip->click();
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_EQ(Stored("Update check/skipversion"), "5.3.1");
    EXPECT_TRUE(u->TestAndShow());   // the running dialog keeps its skip value
    // A new dialog reads the skipped version from the settings. The earlier check stored today's
    // date, so this start sends no request.
    auto next = Make(true);
    EXPECT_FALSE(next->isVisible());
    EXPECT_FALSE(next->TestAndShow());
}

TEST_F(Update, DownloadOpensOnlyWebAddresses) {
    struct Case {
        const char* address;
        bool opened;
    };
    // Only http and https addresses are opened. "0" is what lastDownload holds when no address was
    // announced; like the plain path it has no scheme.
    const Case cases[] = {
        {"https://d.example.test/zenu.deb", true},
        {"http://d.example.test/zenu.deb", true},
        {"file:///usr/bin/xterm", false},
        {"/tmp/zenu.sh", false},
        {"javascript:alert(1)", false},
        {"0", false},
        {"smb://host/share/setup.exe", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        opened.clear();
        auto u = Make(false);
        u->lastDownload = c.address;
        QSignalSpy quit(u.get(), &swupdate::quitmain);
        QSignalSpy hidden(u.get(), &swupdate::hideme);
        // The slot is called directly, so the outcome does not depend on the button being visible.
        // An opened address asks the program to quit, a refused one only hides the dialog.
        u->on_Download_clicked();
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
        EXPECT_EQ(quit.count(), c.opened ? 1 : 0);
        EXPECT_EQ(hidden.count(), c.opened ? 0 : 1);
    }
}

TEST_F(Update, ScheduleByTheLastCheckDate) {
    // The same version as the running one, so a finished check has nothing to announce and the
    // dialog stays hidden in each case.
    Serve("version=\"5.3.0\"");
    struct Case {
        const char* label;
        QVariant last;   // invalid: no key
        bool requests;
    };
    const QDate today = Now().date();
    // One day is too recent and two days are due. A date in the future is due as well, so a clock
    // once set wrong cannot hold back checks until that day. A missing or unreadable date starts
    // the count today without a request.
    const Case cases[] = {
        {"first-start", QVariant(), false},
        {"one-day-old", today.addDays(-1), false},
        {"two-days-old", today.addDays(-2), true},
        {"future", today.addDays(3), true},
        {"garbage", QStringLiteral("not a date"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(log);
        ResetGroup();
        if (c.last.isValid()) settings->setValue("Update check/last", c.last);
        auto u = Make(true);
        EXPECT_EQ(u->pendingReply != nullptr, c.requests);
        if (c.requests) Finish(*u);
        EXPECT_EQ(Requests().size(), c.requests ? 1 : 0);
        // Today is expected after a request or when there was no valid date. For "one-day-old"
        // neither holds, so yesterday's date must remain; otherwise daily starts would push the
        // check back for ever.
        EXPECT_EQ(settings->value("Update check/last").toDate(),
                  c.requests || !c.last.toDate().isValid() ? today : c.last.toDate());
        EXPECT_FALSE(u->isVisible());
        // Without automatic checking nothing goes out at all.
        QFile::remove(log);
        // The first dialog may have stored today's date. Putting the old one back makes
        // "two-days-old" due again, so the missing request can be due only to the switched-off
        // checking.
        if (c.last.isValid()) settings->setValue("Update check/last", c.last);
        auto manual = Make(false);
        EXPECT_EQ(manual->pendingReply, nullptr);
    }
}

TEST_F(Update, DefaultServerIsTheBuiltInAddress) {
    settings->remove(kUpdateServerKey);
    // The decipherer is set up from the settings before the built-in address is deciphered.
    initStringDecipherer(settings.get());
    const QByteArray base = decipherString(kUpdateServerCipher);
    // With an empty result the comparison below could hold for a bare file name on both sides.
    ASSERT_FALSE(base.isEmpty());
    auto u = Make(false);
    EXPECT_EQ(u->versionsUrl(), QUrl(QString::fromUtf8(base) + kVersionsFileName, QUrl::TolerantMode));
}

TEST_F(Update, MissingDownloadKeepsTheOldAndEmptyHidesTheButton) {
    struct Case {
        const char* label;
        QByteArray body;
        const char* download;
        bool buttonShown;
        bool threeArgumentLabel;
    };
    // Without a download item the value after ResetGroup, "0", stays and the button is shown. An
    // empty item replaces it and hides the button. Empty instructions also drop their line from
    // the label, which gives the shorter text compared below.
    const Case cases[] = {
        {"no-download", "version=\"5.4.0\"", "0", true, false},
        {"empty-download", "version=\"5.4.0\" download=\"\" instructions=\"\"", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ResetGroup();
        auto u = CheckAgainst(c.body);
        // A child widget counts as visible only while its window is, so the button check needs the
        // dialog shown.
        ASSERT_TRUE(u->isVisible());
        EXPECT_EQ(u->lastDownload, c.download);
        EXPECT_EQ(u->form->Download->isVisible(), c.buttonShown);
        EXPECT_EQ(u->form->label->text().contains("\nVersion history since your version 5.3.0:"), true);
        EXPECT_EQ(u->form->label->text() ==
                      "A newer version of ZENU Subscribe is available: 5.4.0\nVersion history since your "
                      "version 5.3.0:",
                  c.threeArgumentLabel);
        // A language change puts the placeholder back; the history stays.
        u->retranslate();
        EXPECT_TRUE(u->form->label->text().startsWith("A newer version of Zenu Live is available: 1.1.7"));
        u->hide();
    }
}

}   // namespace
