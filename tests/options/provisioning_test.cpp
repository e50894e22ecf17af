// Provisioning objects read from files in the three forms: the keys each form writes,
// the value conversions, the recording folder kept below the music folder, and the
// fixed FTP server list that OK leaves alone.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QComboBox>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "build_paths.h"
#include "options.h"
#include "options_fixture.h"
#include "ports.h"
#include "process.h"
#include "tempdir.h"
#include "upload_dialog.h"
#include "protection.h"
#include "provisioning.h"
#include "record_fields.h"

namespace {

QString Fixture(const char* name) { return QString(zt::paths::kProvisioningDir) + "/" + QLatin1String(name); }

// A failed read is reported but not fatal, because ASSERT macros need a void function; the test
// then goes on with whatever object came back.
QJsonObject Load(const char* name) {
    QJsonObject obj;
    QString error;
    EXPECT_TRUE(readProvisioningFile(Fixture(name), &obj, &error)) << name << ": " << error.toStdString();
    return obj;
}

// Base of the store tests: a test seeds settings, calls Make, feeds an object to one of the update
// functions and compares the store with a table through Check. Seeds that the members should hold
// go in before Make, since Options takes stored values into its members when it is built.
class Provisioning : public zot::OptionsStore {
protected:
    std::unique_ptr<Options> Make() { return std::make_unique<Options>(); }
    QVariant Stored(const char* key) { return settings->value(QString::fromLatin1(key)); }
    QString Plain(const char* key) { return unprotectString(Stored(key).toString()); }

    struct Expect {
        const char* key;
        QVariant value;
        bool isProtected = false;
    };
    void Check(const std::vector<Expect>& table) {
        for (const Expect& e : table) {
            SCOPED_TRACE(e.key);
            // A missing key would read as empty text and could pass for an empty value, so
            // presence is checked first. A failure here ends Check, not the calling test.
            ASSERT_TRUE(settings->contains(e.key));
            if (e.isProtected) {
                EXPECT_EQ(Plain(e.key), e.value.toString());
                // Empty text is stored empty even under a protected key, so only a non-empty value
                // must differ from its plain form.
                if (!e.value.toString().isEmpty()) {
                    EXPECT_NE(Stored(e.key).toString(), e.value.toString());
                }
            } else {
                EXPECT_EQ(Stored(e.key), e.value);
            }
        }
    }
};

TEST(ProvisioningFiles, GoodAndBadInputs) {
    struct Case {
        const char* file;
        bool ok;
    };
    // The file with wrong value types still reads well, because types do not matter until the
    // object is applied. The missing file and the empty one fail like broken text, each with an
    // error set.
    const Case cases[] = {
        {"general_full.json", true},
        {"general_sparse.json", true},
        {"general_wrong_types.json", true},
        {"global_data.json", true},
        {"qn.json", true},
        {"empty_object.json", true},
        {"not_an_object.json", false},
        {"truncated.json", false},
        {"empty_file.json", false},
        {"no_such_file.json", false},
    };
    for (const Case& c : cases) {
        QJsonObject obj;
        QString error;
        EXPECT_EQ(readProvisioningFile(Fixture(c.file), &obj, &error), c.ok) << c.file;
        EXPECT_EQ(error.isEmpty(), c.ok) << c.file;
    }
    // An object past the size bound is refused before it is parsed.
    QByteArray big = "{\"pb_url\":\"" + QByteArray(kMaxProvisioningBytes, 'x') + "\"}";
    QJsonObject obj;
    QString error;
    // The text is the bound plus 13 bytes and otherwise valid JSON, so nothing but its size can be
    // the reason for refusal.
    EXPECT_FALSE(parseProvisioning(big, &obj, &error));
}

// A name given twice in one object is refused with that name, wherever the object
// sits; the same name in other objects, in values or inside strings is not a repeat.
TEST(ProvisioningFiles, RepeatedNamesAreRefused) {
    struct Case {
        const char* text;
        const char* repeated;   // null: accepted
    };
    // Names are compared after unescaping, so the escaped u still makes a second pb_url. The
    // value's type makes no difference, as the SIP row shows with an object and a number. An empty
    // name is reported as two quotes. In the last row the inner quotes are escaped, so what looks
    // like a second a is part of a string.
    const Case cases[] = {
        {R"({"FTP":[{"host":"a.test"}],"FTP":[{"host":"b.test"}]})", "FTP"},
        {R"({"SIP":{"server":"a.test"},"SIP":1})", "SIP"},
        {R"({"pb_url":"a","pb_url":"b"})", "pb_url"},
        {R"({"SIP":{"user":"a","server":"s","user":"b"}})", "user"},
        {R"({"FTP":[{"host":"a"},{"port":1,"port":2}]})", "port"},
        {R"({"pb_url":"a","pb_\u0075rl":"b"})", "pb_url"},
        {R"({"":1,"":2})", "\"\""},
        {R"({"SIP":{"user":"a"},"FTP":[{"user":"a"}],"user":"a"})", nullptr},
        {R"({"a":"a","b":"a","c":["a","a"]})", nullptr},
        {R"({"a":"x\",\"a\":{\"b\":1}","b":{"a":1}})", nullptr},
    };
    for (const Case& c : cases) {
        QJsonObject obj;
        QString error;
        EXPECT_EQ(parseProvisioning(c.text, &obj, &error), c.repeated == nullptr) << c.text;
        if (c.repeated)
            EXPECT_EQ(error, QString("Configuration names %1 more than once").arg(c.repeated)) << c.text;
        else EXPECT_TRUE(error.isEmpty()) << c.text << ": " << error.toStdString();
    }
}

TEST(ProvisioningFiles, FormOfEachFixture) {
    EXPECT_EQ(provisioningForm(Load("general_full.json")), ProvisioningForm::General);
    EXPECT_EQ(provisioningForm(Load("global_data.json")), ProvisioningForm::GlobalData);
    EXPECT_EQ(provisioningForm(Load("qn.json")), ProvisioningForm::QN);
}

TEST_F(Provisioning, GeneralFormWritesItsTable) {
    auto o = Make();
    // The spy is attached before the update, which must announce itself once however many keys it
    // writes.
    QSignalSpy announced(o.get(), &Options::NewOptions);
    const ProvisioningView view = updateWithJSON(*o, Load("general_full.json"));
    EXPECT_EQ(announced.count(), 1);
    EXPECT_TRUE(view.lastLoaded.startsWith("Last loaded: "));
    EXPECT_FALSE(view.aftExportHidden);
    EXPECT_TRUE(view.forwardNumbersShown);
    const QString folder = musicFolder + "/Provisioned/Calls";
    Check({
        {"Upload/URL", "https://aft.example.test/upload"},
        {"Upload/euser", "aftuser", true},
        {"Upload/epassword", "aftpass", true},
        {"Options/Reporter", "Reporter One"},
        {"Options/AFT", true},
        {"Options/AFT_Disable", false},
        {"Options/Organisation", ""},
        {"Options/DefaultSipServer", "sip.example.test"},
        {"Options/eDefaultUser", "alice", true},
        {"Options/eDefaultPassword", "alicepw", true},
        {"Options/RTPPort", "6000"},
        {"Options/AutoAnswer", true},
        {"Options/pbURL", "https://pb.example.test/book.csv"},
        {"Options/epbUser", "pbuser", true},
        {"Options/epbPassword", "pbpass", true},
        {"Options/DefaultRecordingFolder", folder},
        {"Options/ShowConnectionQuality", false},
        {"Options/ReturnStreamRecording", 2},
        {"Options/RecordNrBits", 24},
        {"Options/ButtonGuard", true},
        {"Options/AutoLoadRecording", false},
        {"Options/AutoCallForward", true},
        {"Options/CFNumber", "+3212345"},
        {"Options/CFNumberOff", "+3267890"},
        {"Upload/table", "news"},
        {"Upload/language", "nl"},
        {"Upload/source", "field"},
        {"Upload/city", "Brussels"},
        {"Options/ConfigLoaded", o->configLoaded},
    });
    // Provisioning leaves the folder on disk, not just its name in the store.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The controls show the members.
    EXPECT_EQ(o->fields.sipUser, "alice");
    EXPECT_EQ(o->fields.recordingFolder, folder);
    // The next start reads back what provisioning stored.
    Reopen();
    // A second Options on the reopened store has to get these values from storage, not from the
    // members of the first; the protected user comes back as plain text.
    auto next = Make();
    EXPECT_EQ(next->sipUser, "alice");
    EXPECT_EQ(next->rtpPorts, "6000");
    EXPECT_EQ(next->recordingFolder, folder);
    EXPECT_TRUE(next->autoAnswer);
}

TEST_F(Provisioning, AbsentItemsStillRewriteTheirKeys) {
    settings->setValue("Options/pbURL", "https://kept.example.test");
    settings->setValue("Options/RTPPort", "5010");
    settings->setValue("Options/DefaultRecordingFolder", root + "/rec");
    auto o = Make();
    // Make has read the seeds into the members, and now two of them leave the store. When they
    // turn up again, 5010 for the port, they were written back from the members, not merely left
    // alone. The recording folder is not removed, so its check shows only that it kept its value.
    settings->remove("Options/pbURL");
    settings->remove("Options/RTPPort");
    updateWithJSON(*o, Load("general_sparse.json"));
    Check({
        {"Options/DefaultSipServer", "sparse.example.test"},
        {"Options/pbURL", "https://kept.example.test"},
        {"Options/RTPPort", "5010"},
        {"Options/AFT", true},
        {"Options/AFT_Disable", false},
        {"Options/CFNumber", ""},
        {"Options/RecordNrBits", 16},
    });
    // These four have no fallback write: an object without them leaves no key behind.
    for (const char* onlyWhenPresent : {"Upload/table", "Upload/language", "Upload/source", "Upload/city"})
        EXPECT_FALSE(settings->contains(onlyWhenPresent)) << onlyWhenPresent;
    EXPECT_EQ(Stored("Options/DefaultRecordingFolder").toString(), root + "/rec");
}

TEST_F(Provisioning, WrongTypesConvertAndForwardZeroSwitchesOff) {
    auto o = Make();
    // Values of the wrong type do not stop the update; each key in the table is still written,
    // with the converted value, the current one or an empty text.
    updateWithJSON(*o, Load("general_wrong_types.json"));
    Check({
        {"Options/RTPPort", "5004"},   // a string port leaves the port
        {"Options/AFT", false},   // "off" is 0: disabled
        {"Options/AFT_Disable", true},
        {"Options/AutoAnswer", false},   // 2.5 is not a whole number
        {"Options/AutoCallForward", false},
        {"Options/CFNumber", ""},
        {"Options/CFNumberOff", ""},
        {"Options/DefaultSipServer", ""},
    });
    EXPECT_FALSE(settings->contains("Options/DefaultRecordingFolder"));
}

TEST_F(Provisioning, RecordingLocationStaysBelowTheMusicFolder) {
    struct Case {
        const char* location;
        bool taken;
    };
    // Locations are taken when they are relative and stay below the music folder. The one with
    // a/../../up goes one level down and two up, so it ends outside. Backslash paths and a drive
    // letter are refused too.
    const Case cases[] = {
        {"Calls", true},       {"Shows/Monday", true}, {"", false},        {"/tmp/abs-rec", false},
        {"../outside", false}, {"a/../../up", false},  {"..\\win", false}, {"C:\\rec", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        settings->remove("Options/DefaultRecordingFolder");
        auto o = Make();
        // Removed twice for two reasons: before Make, so that the previous row's folder does not
        // reach the new members; after it, so that a key found later was written by the update.
        settings->remove("Options/DefaultRecordingFolder");
        const QString before = o->recordingFolder;
        QJsonObject obj{{"opt_rec_location", c.location}};
        updateWithJSON(*o, obj);
        if (c.taken) {
            EXPECT_EQ(Stored("Options/DefaultRecordingFolder").toString(), musicFolder + "/" + c.location);
            EXPECT_TRUE(QFileInfo(musicFolder + "/" + c.location).isDir());
        } else {
            EXPECT_FALSE(settings->contains("Options/DefaultRecordingFolder"));
            EXPECT_EQ(o->recordingFolder, before);
        }
    }
    // Refused locations must not be created on disk either.
    EXPECT_FALSE(QFileInfo::exists(root + "/outside"));
    EXPECT_FALSE(QFileInfo::exists(root + "/up"));
    EXPECT_FALSE(QFileInfo::exists("/tmp/abs-rec"));
}

TEST_F(Provisioning, NestedFormTakesTheLastServer) {
    // The result is as if the servers were applied in turn to one set of keys: a later element
    // overrides what it names and leaves the rest. URL and user come from the second, the
    // directory from the first, which has itself replaced this seeded one.
    settings->setValue("Upload/FTP/Directory", "/configured");
    auto o = Make();
    QSignalSpy announced(o.get(), &Options::NewOptions);
    updateWithJSON_GlobalData(*o, Load("global_data.json"));
    EXPECT_EQ(announced.count(), 1);
    Check({
        {"Options/DefaultSipServer", "global.example.test"},
        {"Options/eDefaultUser", "bob", true},
        {"Upload/FTP/URL", "ftp://second.example.test"},
        {"Upload/FTP/User", "second", true},
        {"Upload/FTP/Directory", "/first"},   // the second element has no Path
        {"Options/recordLength", 20},   // 7.5 is not a whole number
    });
    // A second object on the same Options: without a user in SIP the earlier bob stays, while 45,
    // being whole, replaces the 20 that 7.5 could not.
    QJsonObject noUser{{"SIP", QJsonObject{{"Server", "other.example.test"}}}, {"recordLength", 45}};
    updateWithJSON_GlobalData(*o, noUser);
    Check({{"Options/eDefaultUser", "bob", true}, {"Options/recordLength", 45}});
}

TEST_F(Provisioning, CustomerFormFixesTheServerList) {
    // The store starts with a count of three and an entry at index 2, so that shrinking to two
    // provisioned servers can be seen.
    settings->setValue("Upload/FTP/NrServers", 3);
    settings->setValue("Upload/FTP/Server2", "Old,ftp://old.example.test,,,");
    auto o = Make();
    const ProvisioningView view = updateWithJSON_QN(*o, Load("qn.json"));
    EXPECT_TRUE(view.lastLoaded.startsWith("Last loaded: "));
    Check({
        {"Options/DefaultSipServer", "qn.example.test"},
        {"Options/eDefaultUser", "carol", true},
        {"Options/eDefaultPassword", "carolpw", true},
        {"Options/SipDisplayname", "Carol"},
        {"Options/RTPPort", "7100"},
        {"Options/pbURL", "https://qn.example.test/pb.csv"},
        {"Options/epbUser", "carol", true},
        {"Options/epbPassword", "carolpw", true},
        {"Options/ShowConnectionQuality", true},
        {"Options/AutoLoadRecording", true},
        {"Options/SipDscp", 46},
        {"Options/RtpDscp", 40},
        {"Options/RtpTimeOut", 30},
        {"Options/SipTransport", 2},
        {"Options/SipSessiontimer", 900},
        {"Upload/FTP/Departments", "News,Sport"},
        {"Upload/FTP/Department", "Sport"},
        {"Upload/FTP/Reporter", "carol.reporter"},
        {"Upload/FTP/URL", "ftp://qn-default.example.test"},
        {"Upload/FTP/User", "defuser", true},
        {"Upload/FTP/Password", "defpw", true},
        {"Upload/FTP/NrServers", 2},
        {"Upload/FTP/ServersFixed", true},
    });
    struct Server {
        const char* name;
        const char* url;
        const char* user;
        const char* pw;
    };
    const Server servers[] = {{"Newsroom", "ftp://news.example.test", "nu", "np"},
                              {"Sport", "sftp://sport.example.test", "su", ""}};
    for (int i = 0; i < 2; ++i) {
        const QStringList f =
            splitRecord(settings->value(QStringLiteral("Upload/FTP/Server%1").arg(i)).toString());
        // A server entry is one comma-separated record of five fields, the last two protected each
        // by itself. The count is a fatal check because the lines below index into the list.
        ASSERT_EQ(f.size(), 5);
        EXPECT_EQ(f[0], servers[i].name);
        EXPECT_EQ(f[1], servers[i].url);
        EXPECT_EQ(f[2], "");
        EXPECT_EQ(unprotectString(f[3]), servers[i].user);
        EXPECT_EQ(unprotectString(f[4]), servers[i].pw);
    }
    // Beyond the new count an old entry stays, unread by the upload dialog.
    EXPECT_TRUE(settings->contains("Upload/FTP/Server2"));

    // OK in the dialog leaves the fixed list as provisioned.
    Reopen();
    // The raw texts are kept for comparison. Protecting the same user again gives another text, so
    // equal entries afterwards mean that OK did not rewrite them, not even with the same contents.
    const QVariant s0 = Stored("Upload/FTP/Server0"), s1 = Stored("Upload/FTP/Server1");
    auto next = Make();
    EXPECT_FALSE(next->servers.listVisible);
    next->refresh();
    next->on_OK_clicked();
    EXPECT_EQ(Stored("Upload/FTP/Server0"), s0);
    EXPECT_EQ(Stored("Upload/FTP/Server1"), s1);
    EXPECT_EQ(Stored("Upload/FTP/NrServers").toInt(), 2);

    // The upload dialog offers the default server and exactly the provisioned two.
    UploadServices services;
    services.settings = settings.get();
    Upload upload(services);
    upload.show();
    QStringList offered;
    for (int i = 0; i < upload.form().server->count(); ++i) offered << upload.form().server->itemText(i);
    // The count of 2 limits the list to entries 0 and 1, which is why Old at index 2 does not
    // appear although its key is still there.
    EXPECT_EQ(offered, (QStringList{"Default", "Newsroom", "Sport"}));
    upload.hide();
}

TEST_F(Provisioning, EmptyObjectsChangeNothing) {
    settings->setValue("Marker/key", 1);
    auto o = Make();
    settings->sync();
    // Taken after Make and a sync, so keys written on construction do not count as changes. The
    // later comparison covers key names, not values.
    const QStringList keys = settings->allKeys();
    QSignalSpy announced(o.get(), &Options::NewOptions);
    EXPECT_EQ(updateWithJSON(*o, QJsonObject()).lastLoaded, "No configuration available");
    EXPECT_EQ(updateWithJSON_QN(*o, QJsonObject()).lastLoaded, "No configuration available");
    EXPECT_TRUE(updateWithJSON_GlobalData(*o, QJsonObject()).lastLoaded.isEmpty());
    EXPECT_EQ(announced.count(), 0);
    EXPECT_EQ(settings->allKeys(), keys);
}

TEST_F(Provisioning, VisibleDialogRefillsItsFields) {
    auto o = Make();
    o->show();
    // A field the object does not feed comes back from its member as well.
    o->fields.pbUrl = "typed but not confirmed";
    updateWithJSON(*o, Load("general_sparse.json"));
    EXPECT_EQ(o->fields.sipServer, "sparse.example.test");
    // Compared with the member, since the sparse object carries no phone book address and the
    // typed text must give way to what the member holds.
    EXPECT_EQ(o->fields.pbUrl, o->pbUrl);
    o->hide();
}

TEST(ProvisioningFetch, OnlyHttpsAddresses) {
    QNetworkAccessManager manager;
    for (const char* address :
         {"http://127.0.0.1:1/config.json", "file:///etc/passwd", "ftp://127.0.0.1/x"}) {
        bool called = false;
        QString error;
        fetchProvisioning(&manager, QUrl(address), [&](const QJsonObject& obj, const QString& e) {
            called = true;
            error = e;
            EXPECT_TRUE(obj.isEmpty());
        });
        // No event loop runs in this test, so a refused address must be answered before
        // fetchProvisioning returns, through the same callback as a real result, with an empty
        // object and a reason.
        EXPECT_TRUE(called) << address;
        EXPECT_FALSE(error.isEmpty()) << address;
    }
}

// A python3 HTTPS server on loopback with a self-signed certificate: refused as it is, taken
// once the certificate is trusted.
TEST(ProvisioningFetch, HttpsVerifiesTheCertificate) {
    using namespace std::chrono_literals;
    zt::TempDir dir;
    const QString root = QString::fromStdString(dir.path());
    // The server is addressed by IP, so the certificate carries that address as a subjectAltName
    // for the host check. The exit code is kept, and anything but 0 ends the test.
    const int made =
        QProcess::execute("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                                      root + "/key.pem", "-out", root + "/cert.pem", "-days", "2", "-subj",
                                      "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    ASSERT_EQ(made, 0);
    QFile::copy(Fixture("general_sparse.json"), root + "/config.json");
    const int port = zt::FreeTcpPort();
    zt::PeerProcess server;
    ASSERT_TRUE(
        server.Start({"python3", zt::paths::kFileServer, std::to_string(port), dir.path(),
                      dir.path() + "/requests.log", dir.path() + "/cert.pem", dir.path() + "/key.pem"},
                     dir.path()))
        << server.Error();
    // Wait until the server listens. The first fetch expects an error, and a refused connection
    // would satisfy it without the certificate having been looked at.
    ASSERT_TRUE(server.WaitForTcpPort(port, 10s));
    const QUrl url(QStringLiteral("https://127.0.0.1:%1/config.json").arg(port));

    // Turns the callback into a return value by running the event loop for up to 20 seconds; false
    // means that no answer came, which is different from an answer with an error. Each call has
    // its own manager, so no connection from the refused attempt is reused.
    auto fetch = [&](QJsonObject* obj, QString* error) {
        QNetworkAccessManager manager;
        bool done = false;
        fetchProvisioning(&manager, url, [&](const QJsonObject& o, const QString& e) {
            *obj = o;
            *error = e;
            done = true;
        });
        QElapsedTimer t;
        t.start();
        while (!done && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return done;
    };
    QJsonObject obj;
    QString error;
    ASSERT_TRUE(fetch(&obj, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(obj.isEmpty());

    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusted = saved;
    trusted.addCaCertificates(QSslCertificate::fromPath(root + "/cert.pem"));
    // The default configuration is shared by the whole process. It is put back before the fatal
    // check below, which could otherwise leave the test with the certificate still trusted for
    // later ones.
    QSslConfiguration::setDefaultConfiguration(trusted);
    const bool fetched = fetch(&obj, &error);
    QSslConfiguration::setDefaultConfiguration(saved);
    ASSERT_TRUE(fetched);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // The served copy's own value shows that the body was fetched and parsed, not just that no
    // error was set.
    EXPECT_EQ(obj.value("sip_srv").toString(), "sparse.example.test");
    server.Stop();
}

}   // namespace
