// The configuration in memory: what construction reads, migrates and forces, what OK
// writes, the FTP server and extra identity lists, the credential getters, and that no
// credential reaches the settings file in clear.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "options.h"
#include "options_fixture.h"
#include "protection.h"
#include "record_fields.h"

namespace {

using zot::OptionsStore;

// Puts the options object on top of the fixture's private store. A test writes its settings first
// and calls Make() afterwards, because the constructor does the reading, migrating and forcing
// that most checks are about.
class OptionsConfig : public OptionsStore {
protected:
    std::unique_ptr<Options> Make() { return std::make_unique<Options>(); }
    // Reads the store object, not the file. A missing key gives an invalid QVariant, which turns
    // into "", 0 or false, so absence has to be checked with contains().
    QVariant Stored(const char* key) { return settings->value(QString::fromLatin1(key)); }
};

// Walks a table of members after construction over an empty store. A row pairs a member with the
// value it must have when nothing is stored for it, so a changed default has to be changed here
// too.
TEST_F(OptionsConfig, EmptyStoreDefaults) {
    auto o = Make();
    struct Case {
        // A label for the failure trace. The loop does not look it up in the store, which is why
        // some rows can carry a name in parentheses instead of a key.
        const char* key;
        // Wrapping the member in a QVariant lets bool, int and string members share one table.
        std::function<QVariant(const Options&)> member;
        QVariant expected;
    } cases[] = {
        {"Options/ThemeStyle", [](const Options& m) { return QVariant(m.themeStyle); }, 1},
        {"Options/DisplayTheme", [](const Options& m) { return QVariant(m.displayTheme); }, 0},
        {"Options/LanguageSet", [](const Options& m) { return QVariant(m.languageSet); }, 31},
        {"Options/ShowClock", [](const Options& m) { return QVariant(m.showClock); }, false},
        {"Options/ShowConnectionQuality", [](const Options& m) { return QVariant(m.showConnectionQuality); },
         true},
        {"Options/KeepScreenOn", [](const Options& m) { return QVariant(m.keepScreenOn); }, true},
        {"Options/ScreenProxLock", [](const Options& m) { return QVariant(m.screenProxLock); }, true},
        {"Options/ButtonGuard", [](const Options& m) { return QVariant(m.buttonGuard); }, false},
        {"Options/MicSliderLock", [](const Options& m) { return QVariant(m.micSliderLock); }, false},
        {"Options/MicMuteNotCue", [](const Options& m) { return QVariant(m.micMuteNotCue); }, false},
        {"Options/MicFaderAsLevel", [](const Options& m) { return QVariant(m.micFaderShowsLevel); }, false},
        {"Options/XTalkCompensation", [](const Options& m) { return QVariant(m.xTalkCompensation); }, false},
        {"Options/AutoCheckUpdates", [](const Options& m) { return QVariant(m.autoCheckUpdates); }, true},
        {"Options/ConfigLoaded", [](const Options& m) { return QVariant(m.configLoaded); }, "Not yet loaded"},
        {"Options/ReturnStreamRecording", [](const Options& m) { return QVariant(m.returnStreamRecording); },
         0},
        {"Options/RecordNrChannels", [](const Options& m) { return QVariant(m.recordNrChannels); }, 0},
        {"Options/RecordNrBits", [](const Options& m) { return QVariant(m.recordNrBits); }, 16},
        {"Options/AutoRecordOn", [](const Options& m) { return QVariant(m.autoRecordOn); }, false},
        {"Options/AutoLoadRecording", [](const Options& m) { return QVariant(m.autoLoadRecording); }, true},
        {"Options/FadeType", [](const Options& m) { return QVariant(m.fadeType); }, 0},
        {"Options/LogDir", [](const Options& m) { return QVariant(m.logDir); }, ""},
        {"Options/eDefaultUser", [](const Options& m) { return QVariant(m.sipUser); }, ""},
        {"Options/eDefaultPassword", [](const Options& m) { return QVariant(m.sipPassword); }, ""},
        {"Options/SipDisplayname", [](const Options& m) { return QVariant(m.sipDisplayName); }, ""},
        {"Options/DefaultSipServer", [](const Options& m) { return QVariant(m.sipServer); }, ""},
        {"Options/eDefaultZenuUser", [](const Options& m) { return QVariant(m.zenuUser); }, ""},
        {"Options/eDefaultZenuPassword", [](const Options& m) { return QVariant(m.zenuPassword); }, ""},
        {"Options/ZenuDisplayname", [](const Options& m) { return QVariant(m.zenuDisplayName); }, ""},
        {"Options/RTPPort", [](const Options& m) { return QVariant(m.rtpPorts); }, "5004"},
        {"Options/EnableIPV6", [](const Options& m) { return QVariant(m.enableIpv6); }, 0},
        {"Options/SipTransport", [](const Options& m) { return QVariant(m.sipTransport); }, 0},
        {"Options/SipSessiontimer", [](const Options& m) { return QVariant(m.sipSessionTimer); }, 0},
        {"Options/SipDscp", [](const Options& m) { return QVariant(m.sipDscp); }, 34},
        {"Options/RtpDscp", [](const Options& m) { return QVariant(m.rtpDscp); }, 34},
        {"Options/RtpTimeOut", [](const Options& m) { return QVariant(m.rtpTimeOut); }, 0},
        {"Options/RtpTimeOutAlarm", [](const Options& m) { return QVariant(m.rtpTimeOutAlarm); }, 0},
        {"Options/AutoAnswer", [](const Options& m) { return QVariant(m.autoAnswer); }, false},
        {"Options/AutoDND", [](const Options& m) { return QVariant(m.autoDnd); }, false},
        {"Options/Nic", [](const Options& m) { return QVariant(m.nicIndex); }, -1},
        {"(presence)", [](const Options& m) { return QVariant(m.presenceOn); }, false},
        {"(presence limit)", [](const Options& m) { return QVariant(m.presenceLimit); }, 0},
        {"Options/AutoConnectAtStartup", [](const Options& m) { return QVariant(m.autoConnectAtStartup); },
         false},
        {"Options/AutoCallForward", [](const Options& m) { return QVariant(m.autoCallForward); }, false},
        {"Options/CFNumber", [](const Options& m) { return QVariant(m.cfNumber); }, ""},
        {"Options/CFNumberOff", [](const Options& m) { return QVariant(m.cfNumberOff); }, ""},
        {"Options/EnablePhoneUI", [](const Options& m) { return QVariant(m.enablePhoneUi); }, false},
        {"Options/pbURL", [](const Options& m) { return QVariant(m.pbUrl); }, ""},
        {"Options/epbUser", [](const Options& m) { return QVariant(m.pbUser); }, ""},
        {"Options/epbPassword", [](const Options& m) { return QVariant(m.pbPassword); }, ""},
        {"Options/pbAutoLoad", [](const Options& m) { return QVariant(m.pbAutoLoad); }, false},
        {"Upload/FTP/On", [](const Options& m) { return QVariant(m.ftpOn); }, true},
        {"Upload/FTP/URL", [](const Options& m) { return QVariant(m.ftpUrl); }, ""},
        {"Upload/FTP/Directory", [](const Options& m) { return QVariant(m.ftpDirectory); }, ""},
        {"Upload/FTP/User", [](const Options& m) { return QVariant(m.ftpUser); }, ""},
        {"Upload/FTP/Password", [](const Options& m) { return QVariant(m.ftpPassword); }, ""},
        {"Upload/FTP/Reporter", [](const Options& m) { return QVariant(m.ftpReporter); }, ""},
        {"Upload/FTP/Country", [](const Options& m) { return QVariant(m.ftpCountry); }, ""},
        {"Upload/FTP/Organisation", [](const Options& m) { return QVariant(m.ftpOrganisation); }, ""},
        {"Upload/FTP/Departments", [](const Options& m) { return QVariant(m.ftpDepartments); }, ""},
        {"Upload/FTP/Department", [](const Options& m) { return QVariant(m.ftpDepartment); }, ""},
        {"Options/AFT", [](const Options& m) { return QVariant(m.aftOn); }, false},
        {"Upload/URL", [](const Options& m) { return QVariant(m.aftUrl); }, ""},
        {"Upload/euser", [](const Options& m) { return QVariant(m.aftUser); }, ""},
        {"Upload/epassword", [](const Options& m) { return QVariant(m.aftPassword); }, ""},
        {"Options/Reporter", [](const Options& m) { return QVariant(m.aftReporter); }, ""},
        {"Options/Organisation", [](const Options& m) { return QVariant(m.aftOrganisation); }, ""},
        {"Upload/DIRA/On", [](const Options& m) { return QVariant(m.diraOn); }, false},
        {"Upload/DIRA/URL", [](const Options& m) { return QVariant(m.diraUrl); }, ""},
        {"Upload/DIRA/user", [](const Options& m) { return QVariant(m.diraUser); }, ""},
        {"Upload/DIRA/password", [](const Options& m) { return QVariant(m.diraPassword); }, ""},
        {"Upload/DIRA/author", [](const Options& m) { return QVariant(m.diraAuthor); }, ""},
        {"Upload/DIRA/organisation", [](const Options& m) { return QVariant(m.diraOrganisation); }, ""},
        {"Options/FT", [](const Options& m) { return QVariant(m.ftOn); }, false},
        {"(FT credential)", [](const Options& m) { return QVariant(m.ftCredential); }, ""},
        {"Options/STORY", [](const Options& m) { return QVariant(m.storyOn); }, false},
        {"Options/SIP/ExtraIDOn", [](const Options& m) { return QVariant(m.extraIdsOn); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QVariant value = c.member(*o);
        // Compares texts, so the C++ types need not agree: -1 becomes "-1" and false becomes
        // "false". A bool member with an expected 0 would fail, because "false" is not "0".
        EXPECT_EQ(value.toString(), c.expected.toString());
    }
    // SetUp names this folder in user-dirs.dirs but does not create it, so its existence on the
    // next line shows that construction made it.
    EXPECT_EQ(o->recordingFolder, musicFolder);
    EXPECT_TRUE(QDir(musicFolder).exists());
    EXPECT_TRUE(o->extraIdentities.isEmpty());
    // The default server's keys are written back at once; an empty credential stays empty.
    for (const char* k : {"Upload/FTP/On", "Upload/FTP/URL", "Upload/FTP/Directory", "Upload/FTP/User",
                          "Upload/FTP/Password"})
        EXPECT_TRUE(settings->contains(k)) << k;
    // A missing key would also read as an empty text; the contains() loop above rules that out.
    EXPECT_EQ(Stored("Upload/FTP/User").toString(), "");
    EXPECT_EQ(Stored("Upload/FTP/Password").toString(), "");
}

// Takes each pair through the constructor twice. With the old user key present, both old values
// move to the new keys in protected form and the old keys go. With just the old password present,
// nothing is migrated and the protected pair is used.
TEST_F(OptionsConfig, MigrationOfThePlainPairsIsDecidedByTheOldUserKey) {
    struct Pair {
        const char *oldUser, *oldPassword, *newUser, *newPassword;
        // Pointers to members let one loop check a different pair of Options members for each row.
        QString Options::*user;
        QString Options::*password;
    } pairs[] = {
        {"Options/DefaultUser", "Options/DefaultPassword", "Options/eDefaultUser", "Options/eDefaultPassword",
         &Options::sipUser, &Options::sipPassword},
        {"Upload/user", "Upload/password", "Upload/euser", "Upload/epassword", &Options::aftUser,
         &Options::aftPassword},
        {"Options/pbUser", "Options/pbPassword", "Options/epbUser", "Options/epbPassword", &Options::pbUser,
         &Options::pbPassword},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.oldUser);
        settings->clear();
        settings->setValue(p.oldUser, "olduser");
        settings->setValue(p.oldPassword, "oldpw");
        {
            // The block ends the object's life before the store is examined, so the checks after
            // it see what is left behind once the object is gone.
            auto o = Make();
            EXPECT_EQ((*o).*p.user, "olduser");
            EXPECT_EQ((*o).*p.password, "oldpw");
        }
        EXPECT_FALSE(settings->contains(p.oldUser));
        EXPECT_FALSE(settings->contains(p.oldPassword));
        // Decoding must give the old text back, while the raw user value must differ from it.
        // Together the checks show that the value was protected and not just copied.
        EXPECT_EQ(unprotectString(Stored(p.newUser).toString()), "olduser");
        EXPECT_EQ(unprotectString(Stored(p.newPassword).toString()), "oldpw");
        EXPECT_NE(Stored(p.newUser).toString(), "olduser");

        // Only the old password: it stays, and the protected keys are read.
        settings->clear();
        settings->setValue(p.oldPassword, "stale");
        settings->setValue(p.newUser, protectString("newuser"));
        settings->setValue(p.newPassword, protectString("newpw"));
        {
            auto o = Make();
            EXPECT_EQ((*o).*p.user, "newuser");
            EXPECT_EQ((*o).*p.password, "newpw");
        }
        // The old password stays because, without the old user key, the migration that would
        // delete it does not run.
        EXPECT_EQ(Stored(p.oldPassword).toString(), "stale");
    }
}

// Each row fills a cleared store, builds an object and checks one rule for stored values: lists
// and numbers accepted as ports, values brought into range, and switches that stay off whatever
// the store says.
TEST_F(OptionsConfig, ConstructionRules) {
    struct Case {
        const char* name;
        std::function<void(QSettings&)> store;
        std::function<void(const Options&)> check;
    } cases[] = {
        {"RTP ports as a list", [](QSettings& s) { s.setValue("Options/RTPPort", "5004;5008"); },
         [](const Options& o) { EXPECT_EQ(o.rtpPorts, "5004;5008"); }},
        {"RTP port as a number", [](QSettings& s) { s.setValue("Options/RTPPort", 6000); },
         [](const Options& o) { EXPECT_EQ(o.rtpPorts, "6000"); }},
        {"fade type above 2", [](QSettings& s) { s.setValue("Options/FadeType", 7); },
         [](const Options& o) { EXPECT_EQ(o.fadeType, 2); }},
        {"geometry above the top edge",
         [](QSettings& s) { s.setValue("Geometry/Options", QRect(QPoint(30, 5), QPoint(500, 600))); },
         [](const Options& o) {
             // Just the top edge moves, from 5 to 20. The bottom remains at 600, so the height
             // shrinks from 596 to 581 instead of the whole window being shifted down.
             EXPECT_EQ(o.savedGeometry.top(), 20);
             EXPECT_EQ(o.savedGeometry.bottom(), 600);
             EXPECT_EQ(o.savedGeometry.left(), 30);
         }},
        {"forced-off switches",
         [](QSettings& s) {
             // Stored as true, so that a false member below was forced off and did not merely keep
             // its default.
             for (const char* k : {"Options/AFT", "Upload/DIRA/On", "Options/FT", "Options/STORY",
                                   "Options/AutoConnectAtStartup", "Options/AutoCallForward",
                                   "Options/SIP/ExtraIDOn", "Options/EnablePhoneUI"})
                 s.setValue(k, true);
             s.setValue("Options/CFNumber", "+4930123");
         },
         [](const Options& o) {
             EXPECT_FALSE(o.aftOn || o.diraOn || o.ftOn || o.storyOn || o.autoConnectAtStartup ||
                          o.autoCallForward || o.presenceOn || o.extraIdsOn || o.enablePhoneUi);
             // Presence has no key in this row; it starts off, and with a limit of 0.
             EXPECT_EQ(o.presenceLimit, 0);
             // The forwarding number is dropped together with its switch, although the store holds
             // one.
             EXPECT_EQ(o.cfNumber, "");
         }},
        {"recording folder kept", [](QSettings&) {}, [](const Options&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a row would inherit the keys of the rows before it.
        settings->clear();
        c.store(*settings);
        auto o = Make();
        c.check(*o);
    }
    // A recording folder that can be made is kept; one that cannot falls back.
    settings->clear();
    // Neither "rec" nor "new" exists yet, so construction has to make the whole path and not just
    // its last folder.
    settings->setValue("Options/DefaultRecordingFolder", root + "/rec/new");
    EXPECT_EQ(Make()->recordingFolder, root + "/rec/new");
    EXPECT_TRUE(QDir(root + "/rec/new").exists());
    // No directory can be created below a regular file, whatever rights the test runs with, which
    // makes the failure dependable.
    QFile blocker(root + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    settings->setValue("Options/DefaultRecordingFolder", root + "/file/sub");
    EXPECT_EQ(Make()->recordingFolder, musicFolder);
    // A bare relative name could be created in the working directory, yet it falls back to the
    // music folder as well.
    settings->setValue("Options/DefaultRecordingFolder", "x");
    EXPECT_EQ(Make()->recordingFolder, musicFolder);
}

// Runs three rounds of refresh, edit and OK on one object, then builds a second object from the
// reopened store. The rounds build on each other: the signal counts, the update switch and the
// phonebook address carry over, so their order matters.
TEST_F(OptionsConfig, OkStoresByTheMemberRules) {
    // 2 and 46 differ from the defaults 0 and 34, so an OK that reset these unedited values would
    // show below.
    settings->setValue("Options/SipTransport", 2);
    settings->setValue("Options/SipDscp", 46);
    settings->setValue("Last phonebook URL", "https://old.example/pb");
    settings->setValue("Options/pbURL", "https://pb.example/a");
    // Off at the start, so that the first OK is the one that turns the check on and emits
    // CheckForUpdates.
    settings->setValue("Options/AutoCheckUpdates", false);
    settings->setValue("Options/eDefaultZenuUser", protectString("acct"));
    auto o = Make();
    // The spies are connected after construction, so their counts cover what OK emits and nothing
    // from start-up.
    QSignalSpy updates(o.get(), &Options::CheckForUpdates);
    QSignalSpy applied(o.get(), &Options::NewOptions);
    QSignalSpy hidden(o.get(), &Options::hideme);

    // Loads the fields from the current state. The edits have to follow it, and a field left alone
    // goes back at OK with the value loaded here.
    o->refresh();
    // An emptied port list is stored as the default "5004" and not as an empty text.
    o->fields.rtpPorts.clear();
    o->fields.autoAnswer = true;
    o->fields.ftOn = true;   // the switch, without a credential
    o->fields.keepScreenOn = false;   // no control edits it
    o->fields.logDir = "/somewhere";
    o->fields.logDir.clear();
    o->fields.autoCheckUpdates = true;
    o->fields.ftpReporter = "Rita";
    o->on_OK_clicked();
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(applied.count(), 1);
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_EQ(Stored("Options/RTPPort").toString(), "5004");
    // Without a credential the switch is stored as off, although the field says on.
    EXPECT_EQ(Stored("Options/FT").toBool(), false);
    // The member keeps its loaded value: OK does not take over the changed field.
    EXPECT_TRUE(o->keepScreenOn);
    // An emptied log folder is stored as an empty text, while the untouched Departments below gets
    // no key. Reading the value could not tell the two apart, so contains() is asked.
    EXPECT_TRUE(settings->contains("Options/LogDir"));
    EXPECT_EQ(Stored("Options/LogDir").toString(), "");
    EXPECT_EQ(Stored("Upload/FTP/Reporter").toString(), "Rita");
    EXPECT_FALSE(settings->contains("Upload/FTP/Departments"));
    EXPECT_EQ(Stored("Options/SipTransport").toInt(), 2);
    EXPECT_EQ(Stored("Options/SipDscp").toInt(), 46);
    // Neither stored nor edited, so OK must not write the default of 34 into the store.
    EXPECT_FALSE(settings->contains("Options/RtpDscp"));
    // No edit touched this account. It has to survive OK and still be in a form that can be
    // decoded.
    EXPECT_EQ(unprotectString(Stored("Options/eDefaultZenuUser").toString()), "acct");
    // The same phonebook address keeps the last one loaded.
    EXPECT_TRUE(settings->contains("Last phonebook URL"));

    // Presence comes from its switch at OK and is never stored.
    EXPECT_FALSE(o->presenceOn);
    // Starts the second round from the stored state, so the two switches below are its only edits.
    o->refresh();
    o->switches.presenceOn = true;
    o->switches.presenceLastFive = true;
    o->on_OK_clicked();
    EXPECT_TRUE(o->presenceOn);
    // The last-five switch sets the limit to 5, where construction had left 0.
    EXPECT_EQ(o->presenceLimit, 5);
    // This handler changes the member at once, without waiting for OK.
    o->on_presence_toggled(false);
    EXPECT_FALSE(o->presenceOn);

    // Another OK: the update check was already on.
    o->refresh();
    // A different address makes the remembered one out of date, so OK removes that key. In the
    // first round the address was unchanged and the key stayed.
    o->fields.pbUrl = "https://pb.example/b";
    o->on_OK_clicked();
    EXPECT_EQ(updates.count(), 1);
    EXPECT_FALSE(settings->contains("Last phonebook URL"));

    // The next start reads back what OK stored, the answer switch included.
    Reopen();
    // Must follow Reopen(), which destroys the old store object and points appSettings at the new
    // one.
    auto next = Make();
    EXPECT_TRUE(next->autoAnswer);
    EXPECT_EQ(next->pbUrl, "https://pb.example/b");
    EXPECT_EQ(next->ftpReporter, "Rita");
    EXPECT_EQ(next->zenuUser, "acct");
}

// With no stored geometry the window is centred on its parent. Here the parent covers x 100 to
// 1099 and y 200 to 999, so the centre is (599, 599) in QRect's whole-number arithmetic. The
// parent does not have to be shown for this.
TEST_F(OptionsConfig, GeometryDefaultsToTheCentreOfTheMainWindow) {
    QWidget main;
    main.setGeometry(100, 200, 1000, 800);
    Options o(&main);
    EXPECT_EQ(o.savedGeometry.center(), main.geometry().center());
    // The top edge has the same lower limit of 20 as a geometry read from the store.
    EXPECT_GE(o.savedGeometry.top(), 20);
}

// A proposed folder opens the window and waits in the field. The member keeps the old folder until
// OK, so opening the window with a proposal changes nothing yet.
TEST_F(OptionsConfig, NewDefaultFolderFillsTheFieldOnly) {
    auto o = Make();
    const QString before = o->recordingFolder;
    o->NewDefaultFolder(root + "/proposed");
    EXPECT_TRUE(o->isVisible());
    EXPECT_EQ(o->fields.recordingFolder, root + "/proposed");
    EXPECT_EQ(o->recordingFolder, before);
    // No refresh() comes before this OK, because it would load the old folder into the field again
    // and lose the proposal.
    o->on_OK_clicked();
    EXPECT_EQ(o->recordingFolder, root + "/proposed");
    EXPECT_EQ(Stored("Options/DefaultRecordingFolder").toString(), root + "/proposed");
}

// Closing stores position and size without an OK, and the member takes the same rectangle. The top
// of 120 is clear of the limit of 20, so it comes through unchanged.
TEST_F(OptionsConfig, CloseStoresTheGeometry) {
    auto o = Make();
    o->setGeometry(100, 120, 500, 400);
    o->close();
    EXPECT_EQ(Stored("Geometry/Options").toRect(), QRect(100, 120, 500, 400));
    EXPECT_EQ(o->savedGeometry, QRect(100, 120, 500, 400));
}

// ---- FTP server entries ----

class ServerList : public OptionsConfig {};

// Adds an entry through the handlers of the controls and checks the stored record field by field.
// The order of the fields, used throughout these tests, is 0 name, 1 address, 2 folder, 3 user, 4
// password.
TEST_F(ServerList, NewEntryNamedArchiveIsStoredWithProtectedCredentials) {
    auto o = Make();
    o->refresh();
    // An empty store still shows one item, the Default entry at index 0. Its name cannot be edited
    // and it cannot be removed, hence the two disabled controls.
    ASSERT_EQ(o->servers.items.size(), 1);
    EXPECT_FALSE(o->servers.nameEnabled);
    EXPECT_FALSE(o->servers.removeEnabled);
    o->on_newServer_clicked();
    // The added entry is the one being edited from here on, so the field values set below belong
    // to it and not to Default.
    EXPECT_EQ(o->editedServer, 1);
    EXPECT_TRUE(o->servers.removeEnabled);
    QString typed;
    // Calls the handler once per letter, as typing does. The list must follow at each step, from
    // "a" to "archive", not just at the end.
    for (const QChar ch : QStringLiteral("archive")) {
        typed += ch;
        o->on_FTPservername_textEdited(typed);
        EXPECT_EQ(o->servers.items[1].text, typed);
    }
    o->servers.field[1] = "ftp://archive.example";
    o->servers.field[2] = "in/news";
    o->servers.field[3] = "arch";
    o->servers.field[4] = "pw-arch";
    o->on_OK_clicked();
    // Default is not counted and has keys of its own, so the entry at list index 1 is stored as
    // Server0 and the count is 1.
    EXPECT_EQ(Stored("Upload/FTP/NrServers").toInt(), 1);
    const QStringList f = splitRecord(Stored("Upload/FTP/Server0").toString());
    ASSERT_EQ(f.size(), 5);
    // Name, address and folder stay readable in the record; the credentials after them have to be
    // decoded.
    EXPECT_EQ(f.mid(0, 3), (QStringList{"archive", "ftp://archive.example", "in/news"}));
    EXPECT_EQ(unprotectString(f[3]), "arch");
    EXPECT_EQ(unprotectString(f[4]), "pw-arch");
    // Looks at the raw text as well, because splitRecord would also accept quoted fields, while
    // fields without special characters are to be written bare.
    EXPECT_TRUE(Stored("Upload/FTP/Server0").toString().startsWith("archive,ftp://archive.example,in/news,"));
}

// The Default entry uses the same edit fields as the others, but it is committed to the ftp
// members and stored under the keys directly below Upload/FTP, not as a numbered record.
TEST_F(ServerList, DefaultEntryEditsTheDefaultServerMembers) {
    auto o = Make();
    o->refresh();
    o->servers.field[1] = "ftp://main.example";
    o->servers.field[3] = "main";
    o->servers.field[4] = "pw-main";
    o->on_newServer_clicked();   // commits "Default"
    // Moving to another entry is enough to change the members; OK is needed just for the store.
    EXPECT_EQ(o->ftpUrl, "ftp://main.example");
    EXPECT_EQ(o->ftpUser, "main");
    // Coming back fills the fields again, so the password committed above must appear whole.
    o->selectServer(0);
    EXPECT_EQ(o->servers.field[0], "Default");
    EXPECT_EQ(o->servers.field[4], "pw-main");
    o->on_removeServer_clicked();   // never removes "Default"
    // Default and the new entry are both still there, although remove was clicked with Default
    // selected.
    EXPECT_EQ(o->servers.items.size(), 2);
    o->on_OK_clicked();
    EXPECT_EQ(Stored("Upload/FTP/URL").toString(), "ftp://main.example");
    EXPECT_EQ(unprotectString(Stored("Upload/FTP/Password").toString()), "pw-main");
}

// Removes entries one by one until just Default is left, then checks that OK clears the old
// records. Setting the count to 0 alone would leave their protected credentials behind in the
// settings.
TEST_F(ServerList, RemovingEveryEntryRemovesTheRecordsAndTheirCredentials) {
    for (int i = 0; i < 3; ++i)
        settings->setValue(
            QString("Upload/FTP/Server%1").arg(i),
            QString("s%1,ftp://h%1,,%2,%3").arg(i).arg(protectString("u")).arg(protectString("p")));
    settings->setValue("Upload/FTP/NrServers", 3);
    auto o = Make();
    o->refresh();
    ASSERT_EQ(o->servers.items.size(), 4);
    // The list is Default, s0, s1, s2, so index 2 is s1.
    o->selectServer(2);
    o->on_removeServer_clicked();
    // The entry that took its place is shown, uncommitted edits of the removed one gone.
    EXPECT_EQ(o->servers.currentIndex, 2);
    EXPECT_EQ(o->servers.field[0], "s2");
    // Removes s2, the last item. No entry can take its place, so the selection moves up to s0 at
    // index 1.
    o->on_removeServer_clicked();
    EXPECT_EQ(o->servers.currentIndex, 1);
    EXPECT_EQ(o->servers.field[0], "s0");
    o->on_removeServer_clicked();
    EXPECT_EQ(o->servers.currentIndex, 0);
    o->on_OK_clicked();
    EXPECT_EQ(Stored("Upload/FTP/NrServers").toInt(), 0);
    // Deletion has to follow the three records that were stored before, not the new count of 0.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(settings->contains(QString("Upload/FTP/Server%1").arg(i))) << i;
}

// With ServersFixed set, the stored entries stay out of the list, and OK leaves their count and
// records as they are. The Default entry can still be edited and stored.
TEST_F(ServerList, FixedListIsNeitherShownNorWritten) {
    settings->setValue("Upload/FTP/ServersFixed", true);
    settings->setValue("Upload/FTP/NrServers", 1);
    settings->setValue("Upload/FTP/Server0", "prov,ftp://prov.example,,,");
    auto o = Make();
    o->refresh();
    EXPECT_FALSE(o->servers.listVisible);
    // Just the Default entry, although the store counts one server.
    EXPECT_EQ(o->servers.items.size(), 1);
    o->servers.field[1] = "ftp://default.example";
    o->on_OK_clicked();
    EXPECT_EQ(Stored("Upload/FTP/URL").toString(), "ftp://default.example");
    EXPECT_EQ(Stored("Upload/FTP/NrServers").toInt(), 1);
    // Comparing the whole text shows that the record was not even reformatted.
    EXPECT_EQ(Stored("Upload/FTP/Server0").toString(), "prov,ftp://prov.example,,,");
}

// Starts from a record whose credentials are digit triplets. Selecting the entry decodes them and
// puts a newly protected record into the item's data; OK then carries that record to the store.
TEST_F(ServerList, TripletCredentialsAreRewrittenWhenTheEntryIsShown) {
    const QString record =
        "old,ftp://old.example,dir," + zot::TripletForm("olduser") + "," + zot::TripletForm("oldpw");
    settings->setValue("Upload/FTP/NrServers", 1);
    settings->setValue("Upload/FTP/Server0", record);
    auto o = Make();
    o->refresh();
    o->selectServer(1);
    EXPECT_EQ(o->servers.field[3], "olduser");
    EXPECT_EQ(o->servers.field[4], "oldpw");
    // The flag is down after the selection, since the rewrite of this entry has already happened.
    EXPECT_FALSE(reprotectPending);
    const QStringList rewritten = splitRecord(o->servers.items[1].data);
    ASSERT_EQ(rewritten.size(), 5);
    // Checked before OK, so the new form comes from showing the entry and not from storing it.
    EXPECT_NE(rewritten[3], zot::TripletForm("olduser"));
    o->on_OK_clicked();
    const QStringList stored = splitRecord(Stored("Upload/FTP/Server0").toString());
    ASSERT_EQ(stored.size(), 5);
    EXPECT_NE(stored[3], zot::TripletForm("olduser"));
    // Set by hand, so that the check after the two decodes depends on these stored values alone.
    reprotectPending = false;
    EXPECT_EQ(unprotectString(stored[3]), "olduser");
    EXPECT_EQ(unprotectString(stored[4]), "oldpw");
    EXPECT_FALSE(reprotectPending);   // now in the secure store's form
}

// Gives the fields the separator and the quote mark of the record format itself. They must come
// back unchanged after the join at OK, the settings file and the split on the next start.
TEST_F(ServerList, CommasInNameUrlAndFolderRoundTrip) {
    auto o = Make();
    o->refresh();
    o->on_newServer_clicked();
    o->on_FTPservername_textEdited("News, Sport");
    o->servers.field[1] = "ftp://h.example/a,b";
    // Begins with a quote mark and holds a comma, so it needs quoting and doubled quote marks at
    // the same time.
    o->servers.field[2] = "\"quoted\",dir";
    o->servers.field[3] = "u";
    o->servers.field[4] = "p";
    o->on_OK_clicked();
    Reopen();
    auto next = Make();
    next->refresh();
    ASSERT_EQ(next->servers.items.size(), 2);
    EXPECT_EQ(next->servers.items[1].text, "News, Sport");
    next->selectServer(1);
    EXPECT_EQ(next->servers.field[1], "ftp://h.example/a,b");
    EXPECT_EQ(next->servers.field[2], "\"quoted\",dir");
    EXPECT_EQ(next->servers.field[3], "u");
    EXPECT_EQ(next->servers.field[4], "p");
}

// Fixes the record format in both directions. Stored servers and identities depend on it, so a
// change that breaks a row would also misread existing settings.
TEST(RecordFields, SplitAndJoin) {
    struct Case {
        QString record;
        QStringList fields;
    } cases[] = {
        {"a,b,c,d,e", {"a", "b", "c", "d", "e"}},
        {"new,,,,", {"new", "", "", "", ""}},
        {"", {""}},
        {"only", {"only"}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"say \"\"hi\"\"\",b", {"say \"hi\"", "b"}},
        {"\"open,end", {"open,end"}},
        {"a\"b,c", {"a\"b", "c"}},   // a quote inside a field of an old record
    };
    // The rows set these rules: an empty record is one empty field, not none; trailing commas
    // count, so "new,,,," has five fields; a quote mark opens a quoted field at its start but is
    // ordinary text further in; without a closing quote the field takes the rest, comma included.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.toStdString());
        EXPECT_EQ(splitRecord(c.record), c.fields);
    }
    // Mixes a comma, a leading quote, an empty field and a quote in the middle, so that joining
    // and splitting must agree on each of them.
    const QStringList tricky = {"a,b", "\"q", "plain", "", "x\"y"};
    EXPECT_EQ(splitRecord(joinRecord(tricky)), tricky);
    // Five fields give four commas even when the last two are empty, and nothing is quoted that
    // does not need it.
    EXPECT_EQ(joinRecord({"archive", "ftp://h", "d", "", ""}), "archive,ftp://h,d,,");
}

// ---- extra SIP identities ----

TEST_F(OptionsConfig, IdentityList) {
    {
        // An OK over an empty store, with nothing edited, already writes one identity: the name
        // "new" and four empty fields. The count below is therefore 1 and not 0.
        auto o = Make();
        o->refresh();
        o->on_OK_clicked();
    }
    EXPECT_EQ(Stored("Options/SIP/NrExtraIdentities").toInt(), 1);
    EXPECT_EQ(Stored("Options/SIP/Server0").toString(), "new,,,,");

    auto o = Make();
    o->refresh();
    o->identities.field[1] = "sip.example";
    o->identities.field[3] = "ext";
    o->identities.field[4] = "extpw";
    // The name goes through its handler because that also renames the list item, as the next line
    // checks.
    o->on_extra_id_name_textEdited("second line");
    EXPECT_EQ(o->identities.items[0].text, "second line");
    o->switches.extraIdsOn = true;
    o->on_OK_clicked();
    ASSERT_EQ(o->extraIdentities.size(), 1);
    // In memory the record is in clear, with the unset field 2 as the empty place between two
    // commas. The stored record checked below holds the same credentials in protected form.
    EXPECT_EQ(o->extraIdentities[0], QByteArray("second line,sip.example,,ext,extpw"));
    const QStringList stored = splitRecord(Stored("Options/SIP/Server0").toString());
    ASSERT_EQ(stored.size(), 5);
    EXPECT_EQ(unprotectString(stored[3]), "ext");
    EXPECT_NE(stored[3], "ext");
    // A record with too few fields gives five empty ones; "a" and "b" are not carried over.
    EXPECT_EQ(Options::unprotectIdentityRecord("a,b"), ",,,,");
    // The engine splits its line at the first four commas: only the password may hold one.
    EXPECT_EQ(Options::unprotectIdentityRecord(
                  joinRecord({"Studio, 2", "sip.example", "S,2", protectString("u"), protectString("p,w")})),
              "Studio  2,sip.example,S 2,u,p,w");

    // Removing the last entry empties the fields; OK stores none and turns the switch off.
    o->refresh();
    o->on_remove_id_clicked();
    for (const QString& f : o->identities.field) EXPECT_TRUE(f.isEmpty());
    // Switched on while the list is empty, so the off state checked below is the work of OK.
    o->switches.extraIdsOn = true;
    o->on_OK_clicked();
    EXPECT_EQ(Stored("Options/SIP/NrExtraIdentities").toInt(), 0);
    EXPECT_FALSE(o->extraIdsOn);
    EXPECT_EQ(Stored("Options/SIP/ExtraIDOn").toBool(), false);
}

// ---- credential getters ----

TEST_F(OptionsConfig, CredentialGetters) {
    // The default server gets both credentials, so they would show up in the table below if they
    // strayed into another entry.
    settings->setValue("Upload/FTP/User", protectString("dflt"));
    settings->setValue("Upload/FTP/Password", protectString("dfltpw"));
    // The capital B matters: one address in the table below differs from this one in nothing else.
    settings->setValue("Options/pbURL", "https://pb.example/Book");
    settings->setValue("Options/epbUser", protectString("pbu"));
    settings->setValue("Options/epbPassword", protectString("pbp"));
    settings->setValue("Upload/euser", protectString("aftu"));
    settings->setValue("Upload/epassword", protectString("aftp"));
    settings->setValue("Upload/DIRA/user", protectString("dirau"));
    settings->setValue("Upload/DIRA/password", protectString("dirap"));
    auto o = Make();

    // The strings carry values both ways: protected text goes in and plain text comes back in the
    // same variables. The flag selects which form of the call a row uses.
    struct Ftp {
        const char* name;
        QString user, pw;
        bool defaultEntry;
        QString plainUser, plainPw;
    } ftp[] = {
        {"entry with both", protectString("u1"), protectString("p1"), false, "u1", "p1"},
        // An empty field of another entry never receives the default server's credentials.
        {"entry with an empty user", "", protectString("p2"), false, "", "p2"},
        {"entry without credentials", "", "", false, "", ""},
        {"the Default entry", "", "", true, "dflt", "dfltpw"},
    };
    for (const Ftp& c : ftp) {
        SCOPED_TRACE(c.name);
        QString user = c.user, pw = c.pw;
        if (c.defaultEntry) {
            o->GetFTPUploadCredentials(&user, &pw, true);
        } else {
            // Leaving out the third argument means an entry other than Default, so an empty field
            // comes back empty.
            o->GetFTPUploadCredentials(&user, &pw);
        }
        EXPECT_EQ(user, c.plainUser);
        EXPECT_EQ(pw, c.plainPw);
    }
    QString pw = protectString("only");
    // A null user pointer is allowed, and the password is still decoded.
    o->GetFTPUploadCredentials(nullptr, &pw);
    EXPECT_EQ(pw, "only");

    // An empty address counts as the configured phonebook. Any other must match it exactly, so
    // "book" for "Book" gets nothing.
    struct Book {
        QString url;
        bool filled;
    } books[] = {{"", true},
                 {"https://pb.example/Book", true},
                 {"https://pb.example/book", false},
                 {"https://other.example", false}};
    for (const Book& b : books) {
        SCOPED_TRACE(b.url.toStdString());
        // Preset values show the difference between a getter that leaves the caller's strings
        // alone and one that empties them.
        QString url = b.url, user = "caller", pass = "callerpw";
        o->GetPhonebookCredentials(url, &user, &pass);
        EXPECT_EQ(user, b.filled ? "pbu" : "caller");
        EXPECT_EQ(pass, b.filled ? "pbp" : "callerpw");
    }

    QString u, p;
    o->GetUploadCredentials(&u, &p);
    EXPECT_EQ(u + "/" + p, "aftu/aftp");
    // Reuses both strings, which shows that the getter replaces what they held before.
    o->GetDIRAUploadCredentials(&u, &p);
    EXPECT_EQ(u + "/" + p, "dirau/dirap");
    // Preset, so that the empty result must have been written by the getter.
    p = "x";
    o->GetFTCredentials(&p);
    EXPECT_EQ(p, "");
}

// ---- credentials that cannot be read ----

TEST_F(OptionsConfig, UnreadableCredentialIsKeptUntilANewOneIsTyped) {
    // These texts are protected under the first key and kept, because the later checks compare the
    // stored text itself. Decoding could not serve for that once the key has changed.
    const QString sipPw = protectString("sip-secret");
    const QString ftpPw = protectString("ftp-secret");
    const QString entryPw = protectString("entry-secret");
    settings->setValue("Options/eDefaultPassword", sipPw);
    settings->setValue("Upload/FTP/Password", ftpPw);
    settings->setValue("Upload/FTP/NrServers", 1);
    settings->setValue("Upload/FTP/Server0", "e,ftp://e.example,," + protectString("entry") + "," + entryPw);
    // Has to come after the values are protected and before construction, so that the object meets
    // credentials made under another key.
    UseKeyFile("other-machine.key");

    auto o = Make();
    // The member alone cannot tell an unreadable credential from one that was not set, as both are
    // empty. credentialUnreadable() makes the difference, and for a key with nothing stored it
    // answers false.
    EXPECT_EQ(o->sipPassword, "");
    EXPECT_TRUE(o->credentialUnreadable("Options/eDefaultPassword"));
    EXPECT_TRUE(o->credentialUnreadable("Upload/FTP/Password"));
    EXPECT_FALSE(o->credentialUnreadable("Options/eDefaultUser"));
    // Construction writes the default server's keys back: not over the unreadable one.
    EXPECT_EQ(Stored("Upload/FTP/Password").toString(), ftpPw);
    o->refresh();
    EXPECT_TRUE(o->servers.unreadable[1]);   // the Default entry's password
    // The marks follow the entry shown, with index 0 for the user and 1 for the password. For
    // Default just the password was stored; here both are unreadable.
    o->selectServer(1);
    EXPECT_TRUE(o->servers.unreadable[0]);
    EXPECT_TRUE(o->servers.unreadable[1]);
    // Nothing was typed, so the password fields are empty. Writing them out would wipe values that
    // the right key could still decode, which is why the stored texts must stay as they were.
    o->on_OK_clicked();
    EXPECT_EQ(Stored("Options/eDefaultPassword").toString(), sipPw);
    EXPECT_EQ(Stored("Upload/FTP/Password").toString(), ftpPw);
    // value(4) gives an empty string for a short record, so a broken one fails the comparison
    // instead of stopping the test.
    EXPECT_EQ(splitRecord(Stored("Upload/FTP/Server0").toString()).value(4), entryPw);

    // An extra identity whose credentials cannot be read keeps them the same way.
    const QString idPw = settings->value("Options/SIP/Server0").toString();
    EXPECT_EQ(idPw, "new,,,,");
    o->refresh();
    // Goes back to the first key for the two protectString() calls, so that the identity becomes
    // unreadable again once the other key returns.
    UseKeyFile("first.key");
    const QString identity = "id,sip.example,," + protectString("idu") + "," + protectString("idp");
    settings->setValue("Options/SIP/Server0", identity);
    UseKeyFile("other-machine.key");
    // Picks up the identity written to the store a moment ago; the refresh before it still saw the
    // blank one.
    o->refresh();
    EXPECT_TRUE(o->identities.unreadable[0]);
    EXPECT_TRUE(o->identities.unreadable[1]);
    o->on_OK_clicked();
    EXPECT_EQ(Stored("Options/SIP/Server0").toString(), identity);

    // The user types a new one: it replaces the old value.
    o->refresh();
    // Typing is what allows the old value to be replaced. For the server entry just the password
    // is typed anew.
    o->fields.sipPassword = "typed-anew";
    o->selectServer(1);
    o->servers.field[4] = "entry-anew";
    o->on_OK_clicked();
    EXPECT_EQ(unprotectString(Stored("Options/eDefaultPassword").toString()), "typed-anew");
    // The mark is gone after OK on the same object; no new construction is needed.
    EXPECT_FALSE(o->credentialUnreadable("Options/eDefaultPassword"));
    EXPECT_EQ(unprotectString(splitRecord(Stored("Upload/FTP/Server0").toString()).value(4)), "entry-anew");
}

// Construction not only reads the digit-triplet form but also writes such values back in the
// current one. One top-level credential and one upload credential stand for the rest.
TEST_F(OptionsConfig, OlderFormsAreWrittenAgainAtConstruction) {
    settings->setValue("Options/eDefaultUser", zot::TripletForm("tripuser"));
    settings->setValue("Upload/DIRA/password", zot::TripletForm("trippw"));
    {
        auto o = Make();
        EXPECT_EQ(o->sipUser, "tripuser");
        EXPECT_EQ(o->diraPassword, "trippw");
        EXPECT_FALSE(reprotectPending);
    }
    // Three checks belong together: the text has changed, it still decodes to the same value, and
    // decoding the new form leaves the flag down.
    const QString user = Stored("Options/eDefaultUser").toString();
    EXPECT_NE(user, zot::TripletForm("tripuser"));
    EXPECT_EQ(unprotectString(user), "tripuser");
    EXPECT_EQ(unprotectString(Stored("Upload/DIRA/password").toString()), "trippw");
    EXPECT_FALSE(reprotectPending);
}

// ---- no credential in clear ----

TEST_F(OptionsConfig, NoCredentialReachesTheSettingsFileOrABackupInClear) {
    // execute() gives a negative result when the program cannot be started, so a missing zip skips
    // the test instead of failing it.
    if (QProcess::execute("zip", {"-v"}) < 0) GTEST_SKIP() << "zip not installed";
    // The texts are all different, so a hit names the credential concerned. Plain ASCII letters,
    // digits and hyphens are written unescaped in the INI format, so the byte search would find
    // them. The order counts: 0 to 13 are typed, 14 and 15 are the old phonebook pair, 16 and 17
    // the account from the store.
    const QStringList plain = {"sipUser-9f1",   "sipPw-9f2",    "pbUser-9f3", "pbPw-9f4",    "aftUser-9f5",
                               "aftPw-9f6",     "diraUser-9f7", "diraPw-9f8", "ftpUser-9f9", "ftpPw-9fa",
                               "entryUser-9fb", "entryPw-9fc",  "idUser-9fd", "idPw-9fe",    "oldPb-9ff",
                               "oldPbPw-a01",   "zenuUser-a02", "zenuPw-a03"};
    for (bool p : {false, true}) {
        SCOPED_TRACE(p ? "portable" : "secure store");
        // Must be set before the protectString() calls below, so that they already run in the mode
        // of this round.
        portable = p;
        // Old plain keys and the product account come from the store; the rest is typed.
        settings->clear();
        settings->setValue("Options/pbUser", plain[14]);
        settings->setValue("Options/pbPassword", plain[15]);
        settings->setValue("Options/eDefaultZenuUser", protectString(plain[16]));
        settings->setValue("Options/eDefaultZenuPassword", protectString(plain[17]));
        auto o = Make();
        // The migrated value is in use before a typed one replaces it, so the old phonebook texts
        // must be absent from the file too.
        EXPECT_EQ(o->pbUser, plain[14]);
        o->refresh();
        o->fields.sipUser = plain[0];
        o->fields.sipPassword = plain[1];
        o->fields.pbUser = plain[2];
        o->fields.pbPassword = plain[3];
        o->fields.aftUser = plain[4];
        o->fields.aftPassword = plain[5];
        o->fields.diraUser = plain[6];
        o->fields.diraPassword = plain[7];
        // A value that belongs in the file in clear. Without it, a search in an empty or wrong
        // file would pass unnoticed.
        o->fields.ftpReporter = "Reporter-in-clear";
        o->servers.field[3] = plain[8];
        o->servers.field[4] = plain[9];
        // Commits the two fields above to the Default entry; the next two go to the new one.
        o->on_newServer_clicked();
        o->servers.field[3] = plain[10];
        o->servers.field[4] = plain[11];
        o->identities.field[1] = "sip.example";
        o->identities.field[3] = plain[12];
        o->identities.field[4] = plain[13];
        o->on_OK_clicked();

        // This call also syncs the store, so zip and grep below work on the complete file.
        const QByteArray ini = SettingsFileBytes();
        // Plain texts are found where they are: the search itself works.
        EXPECT_TRUE(ini.contains("Reporter-in-clear"));
        for (const QString& value : plain) EXPECT_FALSE(ini.contains(value.toUtf8())) << value.toStdString();
        EXPECT_FALSE(settings->contains("Options/pbUser"));

        // A backup archive of the data folder, stored without compression so that a
        // plain text would show in its bytes.
        const QString zipPath = root + (p ? "/backup-portable.zip" : "/backup.zip");
        // The option -0 stores the bytes uncompressed and -j leaves the folder names out. A
        // non-zero exit ends the test, as there would be no archive to search.
        ASSERT_EQ(QProcess::execute("zip", {"-q", "-0", "-j", zipPath, iniPath}), 0);
        QFile zipFile(zipPath);
        ASSERT_TRUE(zipFile.open(QIODevice::ReadOnly));
        const QByteArray zip = zipFile.readAll();
        EXPECT_TRUE(zip.contains("Reporter-in-clear"));
        for (const QString& value : plain) {
            // grep exits with 1 for no match and with 2 for an error, so expecting exactly 1 also
            // fails when the file cannot be read.
            EXPECT_EQ(QProcess::execute("grep", {"-qF", value, iniPath}), 1) << value.toStdString();
            EXPECT_FALSE(zip.contains(value.toUtf8())) << value.toStdString();
        }

        // Read back on the next start, every credential is whole again.
        Reopen();
        auto next = Make();
        EXPECT_EQ(next->sipUser, plain[0]);
        EXPECT_EQ(next->pbPassword, plain[3]);
        EXPECT_EQ(next->diraPassword, plain[7]);
        EXPECT_EQ(next->ftpPassword, plain[9]);
        EXPECT_EQ(next->zenuPassword, plain[17]);
        // Server0 is the entry added above, not Default. Its two credentials are still protected
        // here, and the getter below decodes them in place.
        QString user = splitRecord(settings->value("Upload/FTP/Server0").toString()).value(3);
        QString pw = splitRecord(settings->value("Upload/FTP/Server0").toString()).value(4);
        next->GetFTPUploadCredentials(&user, &pw);
        EXPECT_EQ(user, plain[10]);
        EXPECT_EQ(pw, plain[11]);
    }
}

}   // namespace
