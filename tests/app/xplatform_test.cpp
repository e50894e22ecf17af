// Platform layer: standard folders, protected strings and portable mode, the back end
// taken from the settings, appearance from the start-up palette or the desktop portal,
// and the incoming-call notification: the window fallback in this process, the desktop
// notification in a probe process on a private session bus with stand-in services.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSound>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "build_paths.h"
#include "platform/callwarning.h"
#include "platform/xplatform.h"
#include "process.h"
#include "session_bus.h"
#include "tempdir.h"

namespace {

// Tests xplatform from two sides. Fixtures built on PlatformTest hold an xplatform in this
// process, where main has pointed the session bus at a path with nothing behind it, so a call
// rings in the pop-up window. DesktopTest instead runs a separate probe program on a private bus,
// lets fake services answer it, and judges the run by exit code, printed report lines and the fake
// server's log. The notification state is shared by the whole process, so a window test has to
// bring it back to 0 before another call can show.
bool IsDir(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isDir(); }

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A test's own HOME and XDG folders; the data folder as the shell sets it (ending in "/").
class PlatformTest : public ::testing::Test {
protected:
    // gtest builds the fixture, platform_ included, before it calls SetUp, so these variables only
    // reach code that reads the environment after this point.
    void SetUp() override {
        setenv("HOME", dir_.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", dir_.File("config").c_str(), 1);
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        // The path table expects Music directly under HOME, so a value inherited from the caller's
        // environment must not stand.
        unsetenv("XDG_MUSIC_DIR");
        data_ = dir_.File("data/Orvell/ZENU Subscribe/");
        // Both callbacks read the fixture's fields at the moment they are called, so a test can
        // change portable_ halfway through and the same platform_ follows.
        platform_.dataFolder = [this] { return QString::fromStdString(data_); };
        platform_.portableMode = [this] { return portable_; };
    }

    zt::TempDir dir_;
    std::string data_;
    bool portable_ = false;
    // Declared last and so destroyed first, while the folder, data_ and portable_ that its
    // callbacks refer to still exist.
    xplatform platform_;
};

TEST_F(PlatformTest, StandardPathTable) {
    const std::string data = dir_.File("data/Orvell/ZENU Subscribe");
    // Kind 4 resolves under the music folder, kinds 1 and 2 under the data folder. data_ ends in
    // "/", yet "a/b/" must come out as data + "/a/b": one slash at the join, none at the end, and
    // both levels made.
    const struct {
        int kind;
        const char* sub;
        std::string expected;
    } cases[] = {
        {4, "", dir_.File("Music")},   // the music folder itself
        {4, "Jingles", dir_.File("Music/Jingles")},
        {2, "ZenuShared", data + "/ZenuShared"},   // no trailing "/", and made
        {1, "Greetings", data + "/Greetings"},
        {1, "", data},
        {2, "a/b/", data + "/a/b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.sub);
        EXPECT_EQ(platform_.standardPath(c.kind, c.sub).toStdString(), c.expected);
        // The test makes none of these folders itself, so finding them shows that the standardPath
        // calls did.
        EXPECT_TRUE(IsDir(c.expected));
    }
}

TEST_F(PlatformTest, JoinPathTable) {
    const std::string base = dir_.File("j");
    // The path is cleaned before the folder is made: "/./z/../w" under base becomes base + "/w",
    // with no need for a folder z to exist.
    const struct {
        std::string base;
        const char* sub;
        std::string expected;
    } cases[] = {
        {base + "/", "", base},
        {base, "x", base + "/x"},
        {base + "/", "y/", base + "/y"},
        {base + "/./z/../w", "", base + "/w"},
        {"", "", ""},   // nothing to join, nothing made
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base + " + " + c.sub);
        EXPECT_EQ(xplatform::joinPath(QString::fromStdString(c.base), c.sub).toStdString(), c.expected);
        // The empty row is left out because an empty path never counts as a folder.
        if (!c.expected.empty()) { EXPECT_TRUE(IsDir(c.expected)); }
    }
}

TEST_F(PlatformTest, ProtectedStringsRoundTripOutsidePortableMode) {
    const QByteArray value = platform_.encryptString("pbURL-password");
    // Stops here on an empty value, which is how a failed encryption shows, and prints the store's
    // own error; decrypting it would say nothing more.
    ASSERT_FALSE(value.isEmpty()) << platform_.secureStore().lastError().toStdString();
    EXPECT_EQ(platform_.decryptString(value), QByteArray("pbURL-password"));
    // The default back end, a key file under the configuration folder, not the data folder.
    EXPECT_EQ(platform_.secureStore().config().backend, KeyBackend::File);
    struct stat st {};
    // stat returns 0 only if the key file exists, so this ties the key to XDG_CONFIG_HOME. The
    // next check makes sure no Orvell folder appeared under the data folder.
    EXPECT_EQ(::stat(dir_.File("config/Orvell/zenu-subscribe.key").c_str(), &st), 0);
    EXPECT_FALSE(IsDir(data_ + "Orvell"));
}

TEST_F(PlatformTest, PortableModeProtectsNothingAndMakesNoKey) {
    SecureStoreConfig config;
    // The key gets a folder of its own that nothing else here makes. If that folder is still
    // missing later, the store neither wrote a key nor prepared a place for one.
    config.keyFile = QString::fromStdString(dir_.File("keys/zenu.key"));
    platform_.configureSecureStore(config);
    portable_ = true;
    EXPECT_EQ(platform_.encryptString("secret"), QByteArray());
    EXPECT_EQ(platform_.decryptString("AAAAAAAAAAAAAAAAAAAAAA"), QByteArray());
    struct stat st {};
    EXPECT_NE(::stat(dir_.File("keys").c_str(), &st), 0);   // the key store was not touched

    // The same object now leaves portable mode and yields a real value. Back in portable mode that
    // value decrypts to nothing, which shows that the mode decides this and not a malformed input.
    portable_ = false;
    const QByteArray value = platform_.encryptString("secret");
    EXPECT_FALSE(value.isEmpty());
    portable_ = true;
    EXPECT_EQ(platform_.decryptString(value), QByteArray());
}

TEST_F(PlatformTest, BackEndComesFromTheSettings) {
    const struct {
        const char* setting;   // nullptr: not set
        KeyBackend expected;
    } cases[] = {
        {nullptr, KeyBackend::File},
        {"file", KeyBackend::File},
        {"secret-service", KeyBackend::SecretService},
        {"keychain", KeyBackend::File},   // unknown: the default, said so in the log
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(unset)");
        {
            // The block ends the life of the QSettings object, which writes its changes out,
            // before the new xplatform is built below. The default constructor finds its file by
            // the organization and application names set in main.
            QSettings settings;
            if (c.setting) {
                settings.setValue(kKeyStoreSetting, c.setting);
            } else {
                // Removing the key, rather than storing an empty text, is what makes the first row
                // a setting that does not exist.
                settings.remove(kKeyStoreSetting);
            }
        }
        xplatform fresh;
        EXPECT_EQ(fresh.secureStore().config().backend, c.expected);
    }
}

TEST_F(PlatformTest, AppearanceFromTheStartUpPaletteWithoutAPortal) {
    // The palette belongs to the whole application, so it is saved here and put back after the
    // loop. The loop uses only EXPECT checks: an ASSERT would return early and leave a changed
    // palette to later tests.
    const QPalette original = QApplication::palette();
    const struct {
        const char* window;
        const char* highlight;
        bool dark;
    } cases[] = {
        {"#efefef", "#308cc6", false},
        {"#2a2a2a", "#3DAEE9", true},
        {"#808080", "#000000", false},   // lightness 128 is not below the bound
        {"#7f7f7f", "#ffffff", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QPalette palette = original;
        palette.setColor(QPalette::Window, QColor(c.window));
        palette.setColor(QPalette::Highlight, QColor(c.highlight));
        QApplication::setPalette(palette);
        // Built after the palette is set, since the answer is taken from the palette in force at
        // the start.
        xplatform fresh;
        EXPECT_EQ(fresh.isDarkMode(), c.dark);
        // Passing the expected colour through QColor gives both sides the same spelling: name()
        // turns "#3DAEE9" into "#3daee9".
        EXPECT_EQ(fresh.accentColor().toStdString(), QColor(c.highlight).name().toStdString());
        // The night mode changes the palette later; the desktop's answer stays.
        QPalette other = palette;
        // The window colour is the opposite of the row's answer, white for a dark row and black
        // for a light one, so reading the palette again would flip isDarkMode and fail the check.
        other.setColor(QPalette::Window, QColor(c.dark ? "#ffffff" : "#000000"));
        other.setColor(QPalette::Highlight, QColor("#123456"));
        QApplication::setPalette(other);
        EXPECT_EQ(fresh.isDarkMode(), c.dark);
        EXPECT_EQ(fresh.accentColor().toStdString(), QColor(c.highlight).name().toStdString());
    }
    QApplication::setPalette(original);
}

// ---- the window fallback: no session bus in this process ----

class CallWindowTest : public PlatformTest {
protected:
    void SetUp() override {
        // The base set-up comes first, so the test's own folders and callbacks are in place before
        // platform_ is used.
        PlatformTest::SetUp();
        platform_.showCallNotification(0, {}, 34);   // the state is process-wide
    }
    // gtest runs this after a failed ASSERT as well, so a test that stops early still gives up its
    // windows.
    void TearDown() override { platform_.releaseWindows(); }

    // Needs a pop-up that already exists, so call it after PopupUp() has been asserted. Buttons
    // are found by object name, and an unknown name gives null.
    QPushButton* Button(const char* name) { return platform_.popup()->findChild<QPushButton*>(name); }
    // popup() can be null, which counts as not up.
    bool PopupUp() { return platform_.popup() && platform_.popup()->isVisible(); }
};

TEST_F(CallWindowTest, KindsShowRingAndClose) {
    platform_.showCallNotification(1, "Studio A", 34);
    ASSERT_TRUE(PopupUp());
    // With no bus to reach, the call must fall to the window, and the two ways of showing it must
    // not both be active.
    EXPECT_FALSE(platform_.desktopNotificationShown());
    EXPECT_EQ(platform_.popup()->windowTitle(), "ZENU Subscribe");
    EXPECT_EQ(platform_.popup()->text(), "Incoming call from:\nStudio A");
    EXPECT_EQ(platform_.popup()->size(), QSize(400, 190));
    EXPECT_TRUE(platform_.popup()->windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_NE(platform_.sound(), nullptr);
    EXPECT_EQ(platform_.sound()->loops(), QSound::Infinite);
    EXPECT_EQ(platform_.sound()->fileName(), ":/files/ringtone.wav");
    // The ":/" path is a Qt resource inside the program. A resource that was not linked in has
    // size 0 and fails here.
    EXPECT_TRUE(QFileInfo(":/files/ringtone.wav").size() > 44);
    EXPECT_EQ(xplatform::notificationState(), 1);
    // The picture goes into the working directory for a person to look at; no check depends on it.
    platform_.popup()->grab().save(QDir::current().filePath("callwarning.png"));

    platform_.showCallNotification(2, "Studio A", 34);   // still ringing: nothing changes
    EXPECT_TRUE(PopupUp());
    EXPECT_NE(platform_.sound(), nullptr);
    EXPECT_EQ(xplatform::notificationState(), 1);

    // Kind 0 ends the call: window hidden, ring gone (sound() turns null) and state 0. That state
    // is what lets the kind 1 for Studio B show a new call.
    platform_.showCallNotification(0, {}, 34);
    EXPECT_FALSE(PopupUp());
    EXPECT_EQ(platform_.sound(), nullptr);
    EXPECT_EQ(xplatform::notificationState(), 0);

    platform_.showCallNotification(1, "Studio B", 34);
    EXPECT_TRUE(PopupUp());
    platform_.showCallNotification(1, "Studio C", 34);   // a second kind 1 closes, as kind 0
    EXPECT_FALSE(PopupUp());
    EXPECT_EQ(platform_.sound(), nullptr);
    EXPECT_EQ(xplatform::notificationState(), 0);
}

TEST_F(CallWindowTest, ButtonTable) {
    const struct {
        const char* button;
        int pickups;
        int dismisses;
    } cases[] = {{"pickup", 1, 0}, {"reject", 0, 1}, {"ignore", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // New spies for each row, so the counts start at zero and see only this row's presses.
        QSignalSpy pickup(&platform_, &xplatform::Pickup);
        QSignalSpy dismiss(&platform_, &xplatform::Dismiss);
        // Two calls before: the pop-up is made once, so one press is handled once.
        for (int call = 0; call < 2; ++call) {
            platform_.showCallNotification(1, "Studio", 34);
            platform_.showCallNotification(0, {}, 34);
        }
        platform_.showCallNotification(1, "Studio", 34);
        ASSERT_TRUE(PopupUp());
        // click() runs the connected slots before it returns, so signals, window and ring can be
        // checked at once without an event loop. "ignore" sends neither signal but must still
        // close the window and stop the ring.
        Button(c.button)->click();
        EXPECT_EQ(pickup.count(), c.pickups);
        EXPECT_EQ(dismiss.count(), c.dismisses);
        // A pickup from the button carries an empty string as its argument. The guard keeps rows
        // that expect no pickup from reading an empty spy.
        if (c.pickups) { EXPECT_EQ(pickup.first().first().toString(), QString()); }
        EXPECT_FALSE(PopupUp());
        EXPECT_EQ(platform_.sound(), nullptr);
        // The state waits for the binding's kind 0; then the next call shows again.
        EXPECT_EQ(xplatform::notificationState(), 1);
        // Without this reset the state would still be 1, and the next kind 1 would count as a
        // second one and close instead of showing.
        platform_.showCallNotification(0, {}, 34);
        EXPECT_FALSE(PopupUp());
        platform_.showCallNotification(1, "Studio", 34);
        EXPECT_TRUE(PopupUp());
        // Leaves the state at 0 for the next row, whose first kind 1 must open the pop-up.
        platform_.showCallNotification(0, {}, 34);
    }
}

// ---- the desktop: a probe process on a private session bus ----

struct ProbeRun {
    // Starts at a value no test accepts, since they all expect exit code 0.
    int exit = -1;
    std::string out;
};

class DesktopTest : public ::testing::Test {
protected:
    // A skip or a failed ASSERT in SetUp keeps the test body from running, so the tests can rely
    // on a started bus.
    void SetUp() override {
        if (!zt::PeerProcess::ProgramAvailable("dbus-daemon")) GTEST_SKIP() << "dbus-daemon not installed";
        ASSERT_TRUE(bus_.Start()) << bus_.Error();
    }

    // Runs the probe to its end with the given arguments and returns its exit code and output. The
    // checks are EXPECT because ASSERT only works in functions that return void; after a failure
    // the function carries on and the caller's own checks report as well.
    ProbeRun Probe(const std::vector<std::string>& args, const zt::PeerProcess::Env& env) {
        std::vector<std::string> argv = {zt::paths::kPlatformProbe};
        argv.insert(argv.end(), args.begin(), args.end());
        zt::PeerProcess probe;
        // Starts from the caller's variables, which carry the bus address; the fixed entries below
        // replace entries of the same name.
        zt::PeerProcess::Env all = env;
        all["QT_QPA_PLATFORM"] = "offscreen";
        all["HOME"] = dir_.path();
        all["XDG_RUNTIME_DIR"] = dir_.path();
        EXPECT_TRUE(probe.Start(argv, dir_.path(), all)) << probe.Error();
        EXPECT_TRUE(probe.WaitForExit(std::chrono::seconds(30))) << probe.Output();
        ProbeRun r;
        r.exit = probe.Stop();
        // Read after the process has ended, so the report is complete.
        r.out = probe.Output();
        return r;
    }

    zt::TempDir dir_;
    zt::SessionBus bus_;
};

TEST_F(DesktopTest, NotificationReachesTheServerAndClosesWithTheCall) {
    zt::PeerProcess server;
    const std::string log = dir_.File("notifications.log");
    ASSERT_TRUE(bus_.StartFake(server, {"notifications", "--log", log})) << bus_.Error();
    // The arguments after the name are steps played in order: kind 1, a wait, kind 2, kind 0, a
    // wait. Kind 1 should report desktop:1 and state:1, and kind 0 should bring both back to 0,
    // with popup:0 throughout because the server took the call.
    const ProbeRun r = Probe({"notify", "Studio <A&B>", "1", "wait:300", "2", "0", "wait:300"}, bus_.Env());
    EXPECT_EQ(r.exit, 0) << r.out;
    EXPECT_NE(r.out.find("desktop:1 popup:0 state:1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("desktop:0 popup:0 state:0"), std::string::npos) << r.out;
    const std::string calls = ReadFile(log);
    // In a raw string \n stays a backslash and an n, which is how the line break appears in the
    // JSON log. The actions are pairs of key and label, and the keys match the pop-up's button
    // names.
    EXPECT_NE(calls.find(R"("app_name": "ZENU Subscribe", "summary": "ZENU Subscribe", )"
                         R"("body": "Incoming call from:\nStudio <A&B>", )"
                         R"("actions": ["pickup", "Pickup call", "ignore", "Ignore", "reject", "Reject"])"),
              std::string::npos)
        << calls;
    // In the desktop notification standard urgency 2 is critical and a timeout of 0 means no
    // expiry, so the notification stays until the call closes it by its id.
    EXPECT_NE(calls.find(R"("urgency": 2)"), std::string::npos) << calls;
    EXPECT_NE(calls.find(R"("expire_timeout": 0)"), std::string::npos) << calls;
    EXPECT_NE(calls.find(R"({"method": "CloseNotification", "id": 1})"), std::string::npos) << calls;
    EXPECT_EQ(calls.find(R"("id": 2)"), std::string::npos) << "kind 2 notified again: " << calls;
}

TEST_F(DesktopTest, ServerActionTable) {
    const struct {
        const char* action;
        int pickups;
        int dismisses;
    } cases[] = {{"pickup", 1, 0}, {"reject", 0, 1}, {"ignore", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        zt::PeerProcess server;
        // The server is told at its start which action to send back, so each row needs a server of
        // its own.
        ASSERT_TRUE(bus_.StartFake(server, {"notifications", "--invoke", c.action})) << bus_.Error();
        const ProbeRun r = Probe({"notify", "Studio", "1", "wait:600"}, bus_.Env());
        EXPECT_EQ(r.exit, 0) << r.out;
        // Counts every occurrence, since a signal sent twice must fail the table. The newline in
        // the searched word ties the match to the end of a printed line.
        const auto count = [&r](const std::string& word) {
            int n = 0;
            for (size_t at = r.out.find(word); at != std::string::npos; at = r.out.find(word, at + 1)) ++n;
            return n;
        };
        EXPECT_EQ(count("Pickup\n"), c.pickups) << r.out;
        EXPECT_EQ(count("Dismiss\n"), c.dismisses) << r.out;
        // Only one process can own the notification service's name on a bus, so this server goes
        // before the next row starts another.
        server.Stop();
    }
}

TEST_F(DesktopTest, ServerCapabilitiesTable) {
    // The caller's name "A<b>&" shows whether the text is escaped. A server that announces
    // body-markup must get "A&lt;b&gt;&amp;", while one without it must get the characters as they
    // are, or the user would see the entities.
    const struct {
        const char* caps;
        const char* shown;   // the probe's first report
        const char* body;   // in the Notify call; nullptr: no call
    } cases[] = {
        {"actions,body", "desktop:1 popup:0", R"("body": "Incoming call from:\nA<b>&")"},
        {"actions,body,body-markup", "desktop:1 popup:0",
         R"("body": "Incoming call from:\nA&lt;b&gt;&amp;")"},
        {"body", "desktop:0 popup:1", nullptr},   // no buttons there: the window instead
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caps);
        // The capabilities are part of the file name, so one row's calls cannot satisfy another
        // row's checks.
        const std::string log = dir_.File(std::string("caps-") + c.caps + ".log");
        zt::PeerProcess server;
        ASSERT_TRUE(bus_.StartFake(server, {"notifications", "--caps", c.caps, "--log", log}))
            << bus_.Error();
        const ProbeRun r = Probe({"notify", "A<b>&", "1", "wait:200"}, bus_.Env());
        EXPECT_EQ(r.exit, 0) << r.out;
        EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
        const std::string calls = ReadFile(log);
        if (c.body) {
            EXPECT_NE(calls.find(c.body), std::string::npos) << calls;
        } else {
            // The capabilities have to be looked at before anything is sent: a server without
            // actions must get no Notify call at all.
            EXPECT_EQ(calls.find("Notify"), std::string::npos) << calls;
        }
        server.Stop();
    }
}

TEST_F(DesktopTest, ExitIsCleanWithTheCallStillUp) {
    // The pop-up, the ring and the notification still up when the program ends: they
    // go with the application object, not after it.
    zt::PeerProcess server;
    const std::string log = dir_.File("exit.log");
    ASSERT_TRUE(bus_.StartFake(server, {"notifications", "--log", log})) << bus_.Error();
    // The steps hold no kind 0, so the CloseNotification found in the log can only come from the
    // program's shutdown.
    const ProbeRun desktop = Probe({"notify", "Studio", "1", "wait:200"}, bus_.Env());
    EXPECT_EQ(desktop.exit, 0) << desktop.out;
    EXPECT_NE(ReadFile(log).find(R"({"method": "CloseNotification", "id": 1})"), std::string::npos);

    // The same run with an address where no bus listens, which puts the call in the pop-up. Exit
    // code 0 then covers the end of the program with a window and a ring still alive.
    const ProbeRun window = Probe({"notify", "Studio", "1", "wait:200"},
                                  {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir_.File("none")}});
    EXPECT_EQ(window.exit, 0) << window.out;
    EXPECT_NE(window.out.find("desktop:0 popup:1 state:1"), std::string::npos) << window.out;
}

TEST_F(DesktopTest, PortalAppearanceTable) {
    // "#112233" is the accent the probe reports when the portal gives none it can use. Accent
    // parts run from 0 to 1: "1,0.5,0" becomes 255, 128 and 0, so "#ff8000", while 1.5 is too
    // large and drops the whole colour. Schemes 1 and 2 are each paired with the opposite palette,
    // so the portal has to win.
    const struct {
        std::vector<std::string> portal;   // empty: no portal on the bus
        const char* palette;
        const char* dark;
        const char* accent;
    } cases[] = {
        {{}, "light", "dark:0", "accent:#112233"},
        {{}, "dark", "dark:1", "accent:#112233"},
        {{"--color-scheme", "1"}, "light", "dark:1", "accent:#112233"},
        {{"--color-scheme", "2"}, "dark", "dark:0", "accent:#112233"},
        {{"--color-scheme", "0"}, "dark", "dark:1", "accent:#112233"},   // no preference: the palette
        {{"--accent", "1,0.5,0"}, "light", "dark:0", "accent:#ff8000"},
        {{"--accent", "1.5,0,0"}, "light", "dark:0", "accent:#112233"},   // out of range: unset
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.palette) + " " + (c.portal.empty() ? "no portal" : c.portal[0]));
        zt::PeerProcess portal;
        // Rows without options start no fake, which leaves the bus without a portal and the
        // palette to decide.
        if (!c.portal.empty()) {
            std::vector<std::string> args = {"portal"};
            args.insert(args.end(), c.portal.begin(), c.portal.end());
            ASSERT_TRUE(bus_.StartFake(portal, args)) << bus_.Error();
        }
        const ProbeRun r = Probe({"appearance", c.palette}, bus_.Env());
        EXPECT_EQ(r.exit, 0) << r.out;
        // The added newline makes the match run to the end of the report line, so a longer value
        // cannot pass.
        EXPECT_NE(r.out.find(std::string(c.dark) + "\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(std::string(c.accent) + "\n"), std::string::npos) << r.out;
        // Frees the portal's bus name for the next row, which may start one with other answers or
        // expect none.
        portal.Stop();
    }
}

}   // namespace

int main(int argc, char** argv) {
    // This process has no desktop: the window fallback and the start-up palette.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zenu-test-bus", 1);
    // Set before the QApplication is made, because its constructor chooses the platform plugin;
    // offscreen lets the window tests run without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // QSettings builds its file path from these two names, and the expected key and data paths in
    // the tests contain "Orvell" too, so a change here must be made there as well.
    QApplication::setOrganizationName("Orvell");
    QApplication::setApplicationName("ZENU Subscribe");
    ::testing::InitGoogleTest(&argc, argv);
    // app lives on this function's stack, so it outlasts all the tests and the widgets, palettes
    // and sounds they use.
    return RUN_ALL_TESTS();
}
