// Phonebook downloads against a loopback HTTP(S) server (tests/peers/http), started
// and stopped by each test: credentials, redirects, file names, error pages, icon
// archives, TLS errors and a stalled server.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTreeWidget>

#include <chrono>
#include <memory>
#include <string>

#include "build_paths.h"
#include "globals.h"
#include "http_peer.h"
#include "icon_archive.h"
#include "phonebook_fixture.h"
#include "ports.h"
#include "process.h"

namespace zpt {
namespace {

using namespace std::chrono_literals;

const QString kHeader = "profile,Server,Protocol,Encoder,StreamIcon";

// Describes one answer of the test server as JSON. The delay key is left out when there is none.
QJsonObject Route(const QString& body, int status = 200, const QJsonObject& headers = {}, double delay = 0) {
    QJsonObject r{{"status", status}, {"body", body}, {"headers", headers}};
    if (delay > 0) r["delay"] = delay;
    return r;
}

// Names a file instead of carrying its bytes, as an archive is binary and would not survive as
// JSON text.
QJsonObject FileRoute(const QString& path, double delay = 0) {
    QJsonObject r{{"status", 200}, {"body_file", path}};
    if (delay > 0) r["delay"] = delay;
    return r;
}

// The target may be a bare path, which the client resolves against the address it asked for.
QJsonObject Redirect(const QString& target) { return Route("", 302, {{"Location", target}}); }

// One row per name, in the column order of kHeader and all with the same icon: "One" with
// first.png gives "One",h.test:5004,rtp,G722,first.png. Names are quoted but not escaped, so they
// must not contain a quote. Without an icon the row ends in a comma, an empty last column.
QString StationsCsv(const QStringList& names, const QString& icon = QString()) {
    QStringList rows;
    for (const QString& n : names) rows << "\"" + n + "\",h.test:5004,rtp,G722," + icon;
    return kHeader + "\n" + rows.join("\n") + "\n";
}

// Each test gives server a its routes, has list load from it and then compares three things: the
// phonebooks now held, the message boxes collected in boxes, and the requests the server saw.
// Tests that need another origin or TLS start a second HttpPeer on a different loopback address.
class Downloads : public PhonebookTest {
protected:
    void SetUp() override {
        if (!zt::PeerProcess::ProgramAvailable("python3")) GTEST_SKIP() << "python3 not installed";
        QDir().mkpath(root + "/peer");
        userAgent = "ZENU Subscribe(_test_)Linux";
        a = std::make_unique<HttpPeer>(root + "/peer", "127.0.0.1", "a");
        ASSERT_TRUE(a->Start());
        list = Load();
        // Well above the delays used for slow but successful answers; the tests of stalled servers
        // set it lower.
        list->setTransferTimeout(8000);
        // Stands in for the options: the credentials are handed out for pbUrl or for an empty
        // address. They go back through the pointers, so the handler has to run during the emit,
        // as a direct connection does.
        QObject::connect(list.get(), &choosestation::GetPhonebookCredentials,
                         [this](QString& url, QString* user, QString* pw) {
                             if (url.isEmpty() || url == pbUrl) {
                                 *user = "ann";
                                 *pw = "s3cret";
                             }
                         });
    }
    // userAgent is a global and would otherwise carry over into later tests.
    void TearDown() override { userAgent.clear(); }

    // Gives -1 for an unknown name, so tests check the result before using it as an index.
    // Positions 0 and 1 belong to the local and the station-link phonebook; a downloaded one is
    // therefore expected at 2 or above.
    int IndexOfFile(const QString& fileName) const {
        for (int j = 0; j < list->phonebookCount(); ++j)
            if (list->phonebook(j)->fileName == fileName) return j;
        return -1;
    }

    std::unique_ptr<HttpPeer> a;
    // Declared after the server, so it is destroyed first and no download outlives its peer.
    std::unique_ptr<choosestation> list;
    QString pbUrl;
};

// The Authorization value for HTTP Basic: user and password joined by a colon, in base64. It has
// to match the pair the handler in SetUp gives out.
const QString kBasic = "Basic " + QString::fromLatin1(QByteArray("ann:s3cret").toBase64());

TEST_F(Downloads, CredentialsGoOnlyToThePhonebookAddressAndItsOwnOrigin) {
    // A second loopback address is a different host to the client, which makes a redirect from a
    // to b leave the origin.
    HttpPeer b(root + "/peer", "127.0.0.2", "b");
    ASSERT_TRUE(b.Start());
    a->SetRoutes({{"/same.csv", Redirect("/moved/same.csv")},
                  {"/moved/same.csv", Route(StationsCsv({"Same"}))},
                  {"/away.csv", Redirect(b.Url("/away.csv"))},
                  {"/other.csv", Route(StationsCsv({"Other"}))}});
    b.SetRoutes({{"/away.csv", Route(StationsCsv({"Away"}))}});

    struct Case {
        QString path;
        QStringList authA, authB;   // per request to each server, in order
    } cases[] = {
        {"/same.csv", {kBasic, kBasic}, {}},
        // A redirect to another host gets no credentials.
        {"/away.csv", {kBasic}, {""}},
        // An address that is not the configured phonebook address gets none at all.
        {"/other.csv", {""}, {}},
    };
    pbUrl.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // For /other.csv the configured address is a different one on the same server: sharing the
        // host is not enough to get credentials.
        pbUrl = c.path == "/other.csv" ? a->Url("/elsewhere.csv") : a->Url(c.path);
        EXPECT_FALSE(list->loadPhonebookFromURL(a->Url(c.path)));
        QStringList authA;
        for (const QJsonObject& r : a->Requests())
            if (r["path"].toString().endsWith(c.path)) authA << r["auth"].toString();
        EXPECT_EQ(authA, c.authA);
        if (c.path == "/away.csv") { EXPECT_EQ(b.AuthFor("/away.csv"), c.authB); }
    }
    EXPECT_EQ(boxes, QStringList());
    // The source stored is the final address.
    EXPECT_EQ(settings->value("Phonebooks/away.csv").toString(), b.Url("/away.csv"));
    EXPECT_EQ(settings->value("Phonebooks/same.csv").toString(), a->Url("/moved/same.csv"));
    ASSERT_GE(IndexOfFile("away.csv"), 0);
    EXPECT_EQ(Names(*list->phonebook(IndexOfFile("away.csv"))), QStringList{"Away"});
    // Every request names the program.
    for (const QJsonObject& r : a->Requests())
        EXPECT_EQ(r["agent"].toString(), QString::fromLatin1(userAgent));
}

TEST_F(Downloads, FileNamesFromTheAddressOrContentDispositionStayInsideTheFolder) {
    auto disposition = [](const QString& value) { return QJsonObject{{"Content-Disposition", value}}; };
    a->SetRoutes(
        {{"/get.php?a=1",
          Route(StationsCsv({"Dotted"}), 200, disposition("attachment; filename=\"../up.csv\""))},
         {"/get.php?a=2",
          Route(StationsCsv({"Slashed"}), 200, disposition("attachment; filename=sub/dir/deep.txt"))},
         {"/get.php?a=3", Route(StationsCsv({"Nameless"}))},
         {"/get.php?a=4", Route(StationsCsv({"Local"}), 200, disposition("attachment; filename=local.csv"))},
         {"/get.php?a=5", Route(StationsCsv({"Links"}), 200, disposition("attachment; filename=URI.csv"))}});
    struct Case {
        QString query, storedAs, box;
    } cases[] = {
        {"a=1", "up.csv", ""},
        {"a=2", "deep.txt", ""},
        {"a=3", "", "Download error|Incorrect Phonebook type"},
        {"a=4", "", "Filename error|Can not overwrite local phonebook.\nPlease rename it on your webserver."},
        {"a=5", "", "Filename error|Can not overwrite local phonebook.\nPlease rename it on your webserver."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        boxes.clear();
        // False in the refused cases too: the result tells that the transfer worked, not that a
        // phonebook was stored. The refusal shows in the box alone.
        EXPECT_FALSE(list->loadPhonebookFromURL(a->Url("/get.php?" + c.query)));
        if (!c.storedAs.isEmpty()) {
            EXPECT_GE(IndexOfFile(c.storedAs), 2);
            EXPECT_TRUE(QFile::exists(folder() + c.storedAs));
        }
        EXPECT_EQ(boxes.join(";"), c.box);
    }
    // Names taken literally would have left a file above the phonebook folder or a subfolder in
    // it.
    EXPECT_FALSE(QFile::exists(root + "/up.csv"));
    EXPECT_FALSE(QFile::exists(folder() + "sub"));
    // Neither the local nor the station-link phonebook was touched.
    EXPECT_EQ(Names(*list->phonebook(0)), (QStringList{"Echo server", "Call the Zenu office"}));
    EXPECT_EQ(list->phonebook(1)->count(), 0);
}

TEST_F(Downloads, AnErrorPageServedWithOkLeavesTheOldPhonebook) {
    a->SetRoutes({{"/net.csv", Route(StationsCsv({"Kept1", "Kept2"}))}});
    ASSERT_FALSE(list->loadPhonebookFromURL(a->Url("/net.csv")));
    ASSERT_GE(IndexOfFile("net.csv"), 2);
    a->SetRoutes({{"/net.csv", Route("<html><body>Service unavailable</body></html>")}});
    // The result is not checked here; what counts is that the stations stay.
    list->loadPhonebookFromURL(a->Url("/net.csv"));
    ASSERT_GE(IndexOfFile("net.csv"), 2);
    EXPECT_EQ(Names(*list->phonebook(IndexOfFile("net.csv"))), (QStringList{"Kept1", "Kept2"}));
    // An HTTP error is reported and changes nothing either.
    a->SetRoutes({});
    EXPECT_TRUE(list->loadPhonebookFromURL(a->Url("/net.csv")));
    // The boxes were not cleared since the start, so this single one also shows that the error
    // page before it was dropped without a message.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Download error|"));
    // Still there after a restart, read back from the enciphered file.
    list.reset();
    list = Load();
    ASSERT_GE(IndexOfFile("net.csv"), 2);
    EXPECT_EQ(Names(*list->phonebook(IndexOfFile("net.csv"))), (QStringList{"Kept1", "Kept2"}));
    // A new answer with stations replaces the phonebook and keeps the chosen station.
    list->selectStation(IndexOfFile("net.csv"), 1);
    a->SetRoutes({{"/net.csv", Route(StationsCsv({"New", "Kept2"}))}});
    EXPECT_FALSE(list->loadPhonebookFromURL(a->Url("/net.csv")));
    EXPECT_EQ(Names(*list->phonebook(IndexOfFile("net.csv"))), (QStringList{"New", "Kept2"}));
    EXPECT_STREQ(list->currentProfile.name, "Kept2");
}

class IconArchives : public Downloads {
protected:
    // An archive whose entries carry the names given, made by tests/peers/http.
    QString MakeZip(const QString& name, const QStringList& entries) {
        const QString png = root + "/peer/icon.png";
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        pixmap.save(png);
        std::vector<std::string> argv = {"python3", zt::paths::kZipMaker,
                                         (root + "/peer/" + name).toStdString()};
        // "name=file" takes that file's bytes, a bare name the small image's.
        for (const QString& e : entries) argv.push_back((e.contains('=') ? e : e + "=" + png).toStdString());
        zt::PeerProcess maker;
        EXPECT_TRUE(maker.Start(argv, (root + "/peer").toStdString()));
        EXPECT_TRUE(maker.WaitForExit(20s));
        EXPECT_EQ(maker.Stop(), 0);
        return root + "/peer/" + name;
    }
};

TEST_F(IconArchives, ADelayedIconReplyDoesNotFailTheNextPhonebook) {
    const QString zip = MakeZip("first-icons.zip", {"first.png"});
    // The delays overlap on purpose. The first phonebook arrives at once and its archive is
    // requested, but the archive's answer comes while the second phonebook, with the longer delay,
    // is still awaited. That reply must neither end nor fail the wait for the second.
    a->SetRoutes({{"/first.csv", Route(StationsCsv({"One"}, "first.png"))},
                  {"/first-icons.zip", FileRoute(zip, 1.5)},
                  {"/second.csv", Route(StationsCsv({"Two"}), 200, {}, 2.5)}});
    // Both loads of one provisioning object, one after the other.
    list->updateWithJSON(
        QJsonObject{{"pb_url", a->Url("/first.csv")}, {"pb_bvl_url", a->Url("/second.csv")}});
    EXPECT_EQ(list->downloadStatus, 0);
    EXPECT_GE(IndexOfFile("first.csv"), 2);
    EXPECT_GE(IndexOfFile("second.csv"), 2);
    // The first archive is stored under its own phonebook's name.
    EXPECT_TRUE(QFile::exists(folder() + "first-icons.zip"));
    EXPECT_FALSE(QFile::exists(folder() + "second-icons.zip"));
    EXPECT_FALSE(phonebookStationIcon("first.png").isNull());
    // The refilled tree shows the archive's image for the station naming it.
    QTreeWidgetItem* item = list->treeItemFor(IndexOfFile("first.csv"), 0);
    ASSERT_NE(item, nullptr);
    // Red is the fill colour from MakeZip, so the icon really comes from the archive and is no
    // default image.
    EXPECT_EQ(item->icon(0).pixmap(16, 16).toImage().pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(";").toStdString();
}

TEST_F(IconArchives, EntriesNamedOutsideThePrivateFolderAreSkipped) {
    const QString tmp = root + "/tmp";
    QDir().mkpath(tmp);
    const QByteArray savedTmp = qgetenv("TMPDIR");
    // Qt takes its temporary folder from TMPDIR. An empty one of its own lets the test see
    // whatever unpacking leaves behind. No ASSERT stands before the line that restores the
    // variable, so a failed check cannot skip it.
    qputenv("TMPDIR", tmp.toLocal8Bit());
    const QString absolute = root + "/absolute.png";
    // Two entries climb out with "..", one of them only after entering a subfolder, and one is an
    // absolute path. "nested/inner.png" stays inside and is kept under its bare file name.
    const QString zip = MakeZip(
        "evil-icons.zip", {"good.png", "../escape.png", "sub/../../deep.png", absolute, "nested/inner.png"});
    a->SetRoutes(
        {{"/evil.csv", Route(StationsCsv({"Evil"}, "good.png"))}, {"/evil-icons.zip", FileRoute(zip)}});
    EXPECT_FALSE(list->loadPhonebookFromURL(a->Url("/evil.csv")));
    // The icon request ends on its own: wait for the archive to land.
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(folder() + "evil-icons.zip") && waited.elapsed() < 10000) QTest::qWait(50);
    // The file can exist before its icons are unpacked, so some time is left for that.
    QTest::qWait(200);
    qputenv("TMPDIR", savedTmp);
    EXPECT_FALSE(phonebookStationIcon("good.png").isNull());
    EXPECT_FALSE(phonebookStationIcon("inner.png").isNull());
    EXPECT_TRUE(phonebookStationIcon("escape.png").isNull());
    EXPECT_TRUE(phonebookStationIcon("deep.png").isNull());
    EXPECT_TRUE(phonebookStationIcon("absolute.png").isNull());
    EXPECT_FALSE(QFile::exists(absolute));
    EXPECT_FALSE(QFile::exists(root + "/escape.png"));
    EXPECT_FALSE(QFile::exists(root + "/deep.png"));
    // The private folder is gone again and nothing was left in the temporary folder.
    EXPECT_EQ(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

TEST_F(Downloads, ASelfSignedCertificateGivesTheSslErrorBox) {
    if (!zt::PeerProcess::ProgramAvailable("openssl")) GTEST_SKIP() << "openssl not installed";
    const QString cert = root + "/peer/cert.pem", key = root + "/peer/key.pem";
    zt::PeerProcess openssl;
    ASSERT_TRUE(
        openssl.Start({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.3",
                       "-days", "1", "-keyout", key.toStdString(), "-out", cert.toStdString()},
                      (root + "/peer").toStdString()));
    ASSERT_TRUE(openssl.WaitForExit(60s));
    ASSERT_EQ(openssl.Stop(), 0);
    HttpPeer tls(root + "/peer", "127.0.0.3", "tls");
    ASSERT_TRUE(tls.Start({cert, key}));
    tls.SetRoutes({{"/secure.csv", Route(StationsCsv({"Secure"}))}});
    EXPECT_TRUE(list->loadPhonebookFromURL(tls.Url("/secure.csv", "https")));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Download error|"));
    // The wording depends on the OpenSSL release, so both spellings are accepted.
    EXPECT_TRUE(boxes[0].contains("self signed") || boxes[0].contains("self-signed"))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains("\nCheck SSL libs\nSupport SSL:  true\nLib Version: "))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains("\nLib Build Version: "));
    EXPECT_EQ(IndexOfFile("secure.csv"), -1);
}

TEST_F(Downloads, AStalledServerOrARedirectLoopEndsTheLoad) {
    a->SetRoutes(
        {{"/stall.csv", Route(StationsCsv({"Late"}), 200, {}, 60)}, {"/loop.csv", Redirect("/loop.csv")}});
    // Far below the delay of the stalled answer, so the load has to end by its own time-out. The
    // loose limit below allows for a slow machine.
    list->setTransferTimeout(1500);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(list->loadPhonebookFromURL(a->Url("/stall.csv")));
    EXPECT_LT(timer.elapsed(), 30000);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Download error|"));
    EXPECT_EQ(IndexOfFile("stall.csv"), -1);

    boxes.clear();
    EXPECT_TRUE(list->loadPhonebookFromURL(a->Url("/loop.csv")));
    // The first request plus one for each redirect followed; the next redirect ends the load.
    EXPECT_EQ(a->AuthFor("/loop.csv").size(), choosestation::kMaxRedirects + 1);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Download error|"));
}

// A reply held in memory whole is bounded in size, and a server that trickles its
// reply (each byte within the transfer time-out) is bounded by the load's total time.
TEST_F(Downloads, AReplyPastItsSizeOrTotalTimeIsRefused) {
    const QString big = root + "/peer/big.csv";
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray row = "\"Big\",h.test:5004,rtp,G722,\n";
        file.write((kHeader + "\n").toUtf8());
        while (file.size() <= choosestation::kMaxReplyBytes) file.write(row.repeated(4096));
    }
    a->SetRoutes(
        {{"/big.csv", FileRoute(big)},
         {"/slow.csv", QJsonObject{{"status", 200}, {"body", StationsCsv({"Slow"})}, {"trickle", 0.2}}}});
    // The two limits differ: the transfer time-out starts again with each piece of data, so a
    // trickling server does not trip it, while the total time runs on. Its 3000 ms are the "3 s"
    // in the expected message.
    list->setTransferTimeout(1500);
    list->setTotalTimeout(3000);
    const struct {
        const char* path;
        QString text;
    } cases[] = {{"/big.csv", "larger than 16 MB"}, {"/slow.csv", "did not end within 3 s"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        boxes.clear();
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(list->loadPhonebookFromURL(a->Url(c.path)));
        EXPECT_LT(timer.elapsed(), 10000);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith("Download error|")) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(c.text)) << boxes[0].toStdString();
        EXPECT_EQ(IndexOfFile(QString(c.path).mid(1)), -1);
    }
}

// The icon archive of a ".txt" phonebook is named and fetched apart from it, so its
// reply never overwrites the enciphered phonebook; a refused download fetches none.
TEST_F(IconArchives, AnArchiveNeverTakesAPhonebooksPlaceAndARefusedDownloadWritesNone) {
    const QString zip = MakeZip("any-icons.zip", {"any.png"});
    a->SetRoutes({{"/text.txt", Route(StationsCsv({"Text"}))},
                  {"/local.csv", Route(StationsCsv({"Intruder"}))},
                  {"/local-icons.zip", FileRoute(zip)},
                  {"/URI.csv", Route(StationsCsv({"Intruder"}))},
                  {"/URI-icons.zip", FileRoute(zip)}});
    EXPECT_FALSE(list->loadPhonebookFromURL(a->Url("/text.txt")));
    ASSERT_GE(IndexOfFile("text.txt"), 2);
    QElapsedTimer waited;
    waited.start();
    while (a->Requests().size() < 2 && waited.elapsed() < 10000) QTest::qWait(50);
    QTest::qWait(500);
    QStringList paths;
    for (const QJsonObject& r : a->Requests()) paths << r["path"].toString();
    EXPECT_EQ(paths, (QStringList{"/text.txt", "/text-icons.zip"}));
    // Neither the missing archive's error page nor readable text has replaced the enciphered file.
    EXPECT_TRUE(ReadFile("text.txt").startsWith("encrypted,"));
    EXPECT_FALSE(ReadFile("text.txt").contains("Text"));
    EXPECT_EQ(iconArchiveName("text.txt"), "text-icons.zip");

    for (const char* name : {"local.csv", "URI.csv"}) {
        SCOPED_TRACE(name);
        boxes.clear();
        list->loadPhonebookFromURL(a->Url(QString("/") + name));
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith("Filename error|"));
        const QString archive = folder() + iconArchiveName(name);
        waited.restart();
        while (!QFile::exists(archive) && waited.elapsed() < 2000) QTest::qWait(50);
        EXPECT_FALSE(QFile::exists(archive));
    }
    EXPECT_TRUE(phonebookStationIcon("any.png").isNull());
}

// Names that fill minizip's buffer, entries past the bound of a station icon and
// archives with more entries than phonebooks have stations are cut short, cleanly.
TEST_F(IconArchives, LongNamesBigEntriesAndManyEntriesStayWithinBounds) {
    const QString png = root + "/peer/icon.png";
    MakeZip("seed-icons.zip", {"seed.png"});   // writes the small image
    QFile image(png);
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    const QByteArray pixels = image.readAll();
    image.close();
    const QString big = root + "/peer/big.png";
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes of the good image followed by zeros: the entry exceeds the limit by the
        // image's size, while its beginning is still a valid picture.
        file.write(pixels + QByteArray(icon_archive::kMaxEntryBytes, '\0'));
    }
    const QString longName = QString(1100, 'l') + ".png";
    QStringList entries = {longName, "first.png", "big.png=" + big};
    for (int i = 0; i < icon_archive::kMaxEntries + 50; ++i)
        entries << QString("e%1.png").arg(i, 4, 10, QChar('0'));
    // Copied straight into the folder under the name that belongs to bound.csv, so unpackIcons can
    // be called without a download.
    QFile::copy(MakeZip("bound-icons.zip", entries), folder() + "bound-icons.zip");
    list->unpackIcons("bound.csv");
    EXPECT_FALSE(phonebookStationIcon("first.png").isNull());
    EXPECT_TRUE(phonebookStationIcon(longName).isNull());
    EXPECT_TRUE(phonebookStationIcon("big.png").isNull());
    EXPECT_FALSE(phonebookStationIcon("e0000.png").isNull());
    // Three entries come first, so number n sits at position n + 3, counted from 0. Number
    // kMaxEntries - 4 takes the last position read, kMaxEntries - 1, and the next one is already
    // past the limit. The two refused entries at the front use up places as well.
    EXPECT_FALSE(
        phonebookStationIcon(QString("e%1.png").arg(icon_archive::kMaxEntries - 4, 4, 10, QChar('0')))
            .isNull());
    EXPECT_TRUE(phonebookStationIcon(QString("e%1.png").arg(icon_archive::kMaxEntries - 3, 4, 10, QChar('0')))
                    .isNull());
}

TEST_F(Downloads, ALocalPathLoadsOrReportsTheOpenError) {
    QFile file(root + "/peer/copy.csv");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(StationsCsv({"Copied"}).toUtf8());
    // Closing writes the buffered text out; the load would otherwise find an incomplete file.
    file.close();
    EXPECT_FALSE(list->loadPhonebookFromURL(root + "/peer/copy.csv"));
    ASSERT_GE(IndexOfFile("copy.csv"), 2);
    // A plain path has no scheme: stored as it came.
    EXPECT_TRUE(ReadFile("copy.csv").startsWith("profile,"));
    EXPECT_TRUE(list->loadPhonebookFromURL(root + "/peer/missing.csv"));
    // One box in all: the successful load before it reported nothing.
    EXPECT_EQ(boxes, QStringList{"Open error|Can not load phonebook\n" + root + "/peer/missing.csv"});
}

}   // namespace
}   // namespace zpt
