// Station links and phonebook files handed over: the query items of a "zenu" link,
// the station-link phonebook they land in, the command line and a running
// instance's hand-over through the shell's intake, and imported phonebook files.
#include <QDir>
#include <QFile>
#include <QLocalServer>

#include <cstring>
#include <thread>

#include "globals.h"
#include "intake.h"
#include "phonebook_fixture.h"
#include "single_instance.h"

namespace zpt {
namespace {

using Links = PhonebookTest;

// The fields expected in the list's current profile after a link was taken, with every default
// spelled out.
struct Want {
    QString name, server, user, password, seed;
    int protocol, codec, bitrate, channels, sampleRate, jitter;
};

// The links go one after another into the same list, so a value left over from the link before
// would show up in the next row.
TEST_F(Links, QueryItemsTable) {
    auto list = Load();
    QStringList asked;
    QObject::connect(list.get(), &choosestation::AskToCall, [&asked](const QString& name) { asked << name; });
    // The rows vary the spelling as well as the values: "connect=1" works like "Connect=1", and
    // the scheme may be in capitals. The password "p%26w" must become "p&w", so the query is split
    // at "&" before the escapes are decoded.
    struct Case {
        QString link;
        bool connect;
        Want want;
    } cases[] = {
        {"zenu:studio.test:5004?Name=Studio",
         false,
         {"Studio", "studio.test:5004", "", "", "", 32, 3, 32000, 1, 48000, 100}},
        {"zenu://ann:pw@sip.test:5060?Protocol=34&Codec=10&Connect=1",
         true,
         {"sip.test:5060", "sip.test:5060", "ann", "pw", "", 34, 10, 32000, 1, 48000, 100}},
        {"zenu://sip.test?Protocol=34",
         false,
         {"sip.test", "sip.test", "", "", "", 34, 9, 32000, 1, 48000, 100}},
        {"zenu:/h.test:6000?connect=1&Channels=2&Samplerate=44100&Jitterbuffer=250&Bitrate=64000&Seed=abc"
         "&Username=bob&Password=p%26w&Name=Two%20Words&Unknown=1",
         true,
         {"Two Words", "h.test:6000", "bob", "p&w", "abc", 32, 3, 64000, 2, 44100, 250}},
        {"ZENU://h.test?Samplerate=32000&Channels=3&Host=other.test:7000&Protocol=x",
         false,
         {"other.test:7000", "other.test:7000", "", "", "", 0, 3, 32000, 1, 48000, 100}},
        {"zenu:h.test?Name=" + QString(256, 'n'),
         false,
         {"", "h.test", "", "", "", 32, 3, 32000, 1, 48000, 100}},
    };
    // Without a Name the station is called after its server. Without Protocol and Codec the result
    // is 32 and 3, while Protocol=34 alone gives codec 9. Samplerate=32000 and Channels=3 are not
    // taken over and leave 48000 and 1, whereas Protocol=x ends as 0. A name of 256 characters is
    // dropped whole, not cut.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.left(80).toStdString());
        asked.clear();
        // The result tells whether the link asks to connect, not whether it was stored: a stored
        // link without Connect=1 gives false too.
        EXPECT_EQ(list->AddStationFromURI(c.link), c.connect);
        EXPECT_EQ(list->currentPhonebook, 1);
        const StationProfile& s = list->currentProfile;
        EXPECT_EQ(QString::fromUtf8(s.name), c.want.name);
        EXPECT_EQ(QString::fromUtf8(s.server), c.want.server);
        EXPECT_EQ(QString::fromUtf8(s.user), c.want.user);
        EXPECT_EQ(QString::fromUtf8(s.password), c.want.password);
        EXPECT_EQ(QString::fromUtf8(s.secureSeed), c.want.seed);
        EXPECT_EQ(s.protocol, c.want.protocol);
        EXPECT_EQ(s.codec, c.want.codec);
        EXPECT_EQ(s.bitrate, c.want.bitrate);
        EXPECT_EQ(s.channels, c.want.channels);
        EXPECT_EQ(s.sampleRate, c.want.sampleRate);
        EXPECT_EQ(s.jitter, c.want.jitter);
        EXPECT_EQ(s.locked, 0);
        // The question whether to call is raised only for links that do not ask to connect by
        // themselves.
        EXPECT_EQ(asked, c.connect ? QStringList() : QStringList{c.want.name});
    }
    // Links that store nothing.
    const int stored = list->phonebook(1)->count();
    // In order: a foreign scheme, no host, a port above 65535, a port that is no number, and a
    // host that is too long.
    const QString refused[] = {
        "http://h.test:5004",
        "zenu:",
        "zenu:h.test:99999",
        "zenu:h.test:port",
        "zenu:h.test?Host=" + QString(200, 'h'),
    };
    for (const QString& link : refused) {
        SCOPED_TRACE(link.left(60).toStdString());
        EXPECT_FALSE(list->AddStationFromURI(link));
        // False alone does not prove a refusal, so the unchanged count has to show that nothing
        // was stored.
        EXPECT_EQ(list->phonebook(1)->count(), stored) << list->currentProfile.server;
    }
    EXPECT_EQ(list->phonebook(1)->count(), stored);
    // The link phonebook was written with every station.
    auto again = Load();
    EXPECT_EQ(again->phonebook(1)->count(), stored);
    EXPECT_EQ(again->phonebook(1)->displayName, "URI");
}

// The third link reuses the name "Studio". It takes the place of the first station, so the order
// stays Studio, Other and only the server changes to two.test:5006.
TEST_F(Links, ALinkWithTheSameNameReplacesItsStation) {
    auto list = Load();
    list->AddStationFromURI("zenu:one.test:5004?Name=Studio");
    list->AddStationFromURI("zenu:b.test:5004?Name=Other");
    list->AddStationFromURI("zenu:two.test:5006?Name=Studio");
    auto again = Load();
    ASSERT_EQ(again->phonebook(1)->count(), 2);
    EXPECT_EQ(Names(*again->phonebook(1)), (QStringList{"Studio", "Other"}));
    EXPECT_STREQ(again->phonebook(1)->stations[0].server, "two.test:5006");
    // Before the phonebooks are loaded a link stores nothing.
    auto early = Make();
    EXPECT_FALSE(early->AddStationFromURI("zenu:x.test:5004"));
}

// The shell's intake wired to the station list as the main window wires it.
IntakeHooks HooksFor(choosestation* list, QStringList* log) {
    // The hooks hold the list and the log as plain pointers, so both must outlive the Intake that
    // uses them.
    IntakeHooks hooks;
    hooks.engineIdle = [] { return true; };
    hooks.stationListExists = [] { return true; };
    hooks.addStationFromUri = [list](const QString& link) { return list->AddStationFromURI(link); };
    hooks.autoConnectOnStart = [log] { *log << "connect"; };
    hooks.hasSingleStation = [list] { return list->hasSingleStation(); };
    hooks.showStationList = [log] { *log << "show list"; };
    hooks.addPhonebookFromFile = [list](const QString& file) { list->AddPhonebookFromFile(file); };
    hooks.showBox = [log](BoxKind, const QString&, const QString& text) {
        *log << text;
        // Answers every box with true, which lets a question such as "Load as Phonebook" go ahead.
        return true;
    };
    // Ignores the delay and runs the function at once, so the tests need no event loop for
    // postponed work.
    hooks.runLater = [](int, std::function<void()> fn) { fn(); };
    return hooks;
}

TEST_F(Links, FromTheCommandLineAndTheRunningInstancesHandOver) {
    auto list = Load();
    QStringList log;
    Intake intake(HooksFor(list.get(), &log));
    // The command line waits for the end of start-up.
    intake.CheckCommandLine(
        {"zenu-subscribe", "zenu://ann:pw@studio.test:5004?Protocol=34&Codec=9&Connect=1"});
    EXPECT_EQ(list->phonebook(1)->count(), 0);
    intake.CompleteStartup();
    EXPECT_EQ(list->phonebook(1)->count(), 1);
    EXPECT_EQ(log, QStringList{"connect"});

    // A second start hands its argument over to this instance.
    QLocalServer server;
    const QString path = root + "/hand-over";
    ASSERT_TRUE(ListenForHandOver(server, path));
    // The sender runs on its own thread because this thread has to wait for the connection and
    // read from it. The join comes after ReceiveHandOver, so the sender is not waited for before
    // its argument has been taken.
    std::thread sender([path] { HandOverArgument(path, "zenu:second.test:5010?Name=Second"); });
    ASSERT_TRUE(server.waitForNewConnection(5000));
    intake.ReceiveHandOver(server);
    sender.join();
    ASSERT_EQ(list->phonebook(1)->count(), 2);
    EXPECT_EQ(list->phonebook(1)->stationName(1), "Second");
    EXPECT_STREQ(list->currentProfile.server, "second.test:5010");
    // The second link has no Connect item, so the log still holds the one entry from the command
    // line.
    EXPECT_EQ(log, QStringList{"connect"});
    auto again = Load();
    EXPECT_EQ(Names(*again->phonebook(1)), (QStringList{"studio.test:5004", "Second"}));
}

TEST_F(Links, APhonebookFileIsCopiedUnderAFreeName) {
    auto list = Load();
    // The extra dot in the name shows where the counter goes: before the last dot, giving
    // My.List_0.csv for the second copy.
    const QString source = root + "/import/My.List.csv";
    QDir().mkpath(root + "/import");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("profile,Server,Protocol,Encoder\n\"Imported\",i.test:5004,rtp,G722\n");
    file.close();
    QStringList log;
    Intake intake(HooksFor(list.get(), &log));
    intake.CompleteStartup();
    // The same source is imported twice, first through the intake with its question and then
    // straight into the list. The second import must not overwrite the first copy.
    intake.ReceiveIntentInfo(source);
    list->AddPhonebookFromFile(source);
    EXPECT_EQ(log.value(0), "Load as Phonebook: " + source);
    EXPECT_TRUE(QFile::exists(folder() + "My.List.csv"));
    EXPECT_TRUE(QFile::exists(folder() + "My.List_0.csv"));
    EXPECT_EQ(settings->value("Phonebooks/My.List.csv").toString(), source);
    EXPECT_EQ(settings->value("Phonebooks/My.List_0.csv").toString(), source);
    int sets = 0;
    // Phonebooks 0 and 1 are the local and the link phonebook, so imported ones are counted from
    // index 2.
    for (int j = 2; j < list->phonebookCount(); ++j)
        if (list->phonebook(j)->stationName(0) == "Imported") ++sets;
    EXPECT_EQ(sets, 2);
    // A missing file is ignored.
    list->AddPhonebookFromFile(root + "/import/none.csv");
    EXPECT_FALSE(QFile::exists(folder() + "none.csv"));
}

}   // namespace
}   // namespace zpt
