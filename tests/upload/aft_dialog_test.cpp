// The AFT upload dialog against the loopback AFT test server: login, the
// definitions chain, chunks of 16384 bytes with their offsets and modes, the
// registration document, Stop in every state and the TLS failure text; and the
// form's rules that need no server (replicators and targets, provisioning).
#include "build_paths.h"
#include "upload_aft.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QLocale>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSettings>
#include <QSslCertificate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QMap>
#include <array>

#include "aft_dira_support.h"
#include "clivelib.h"
#include "modal_closer.h"

namespace {

// Offered by the server's definitions and, in the tests without a server, loaded into the combo by
// hand. The order matters: RA-NEWS comes first, so it is the entry expected when a saved table is
// not on offer.
const QStringList kTables = {"RA-NEWS", "BVL-ALLE", "BVL-BILATERAL", "RA-SPORT"};

// Each test gets its own folder, ini file and, where it calls StartServer, its own server process.
// The usual order is: write the saved settings, StartServer, then LoggedIn or MakeDialog. Dialogs
// are locals of the tests, so they are gone before the settings object they point to.
class AftDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A global, not a member of the dialog; the login test reads this same text back from the
        // User-Agent header.
        userAgent = "ZENU Subscribe(_5.3.0_)Linux";
        // An ini file in the temporary folder keeps the tests away from the user's real
        // configuration.
        settings_ =
            std::make_unique<QSettings>(QString::fromStdString(temp_.File("zenu.ini")), QSettings::IniFormat);
        // These two come back in the registration document as the items Author and Id.
        settings_->setValue("Options/Reporter", "Rita Reporter");
        settings_->setValue("Options/Organisation", "ORG-ID");
        output_ = std::make_shared<zat::PatternOutput>();
        source_ = temp_.File("take.wav");
        // Ten seconds of 16-bit mono at 48 kHz, which gives 480000 samples and the duration
        // "10000" in milliseconds that several tests expect. A fatal failure in SetUp keeps the
        // test body from running.
        std::string cmd = "sox -n -r 48000 -b 16 -c 1 '" + source_ + "' synth 10 sine 440 vol 0.5";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    // Over https: with the fixture's trusted certificate unless extra names another.
    void StartServer(const std::vector<std::string>& extra = {}) {
        // Arguments in extra are appended unchanged. If they hold no --cert, a certificate is made
        // here and also put in trusted_, so that dialogs made later accept the server. If they do,
        // trusted_ stays empty and the dialog meets an unknown certificate.
        std::vector<std::string> args = {"--namespace", kAftNamespace};
        args.insert(args.end(), extra.begin(), extra.end());
        if (std::find(extra.begin(), extra.end(), "--cert") == extra.end()) {
            std::string cert, key;
            ASSERT_TRUE(zat::MakeSelfSigned(temp_, &cert, &key));
            trusted_ = QSslCertificate::fromPath(QString::fromStdString(cert));
            args.insert(args.end(), {"--cert", cert, "--key", key});
        }
        std::string error;
        ASSERT_TRUE(server_.Start("aft_server.py", temp_, args, &error)) << error;
        // One list for each of the eight requests of the definitions chain. R-main stands last on
        // purpose, because the dialog is expected to take the last replicator. The object stays in
        // modes_, so a test can change one key and send the whole set again without losing these
        // lists.
        modes_["definitions_lists"] =
            QJsonObject{{"Table", QJsonArray::fromStringList(kTables)},
                        {"Type", QJsonArray{"Beitrag", "O-Ton"}},
                        {"Theme", QJsonArray{"Politik", "Sport"}},
                        {"Priority", QJsonArray{"normal", "eilt"}},
                        {"Language", QJsonArray{"de", "en"}},
                        {"Department", QJsonArray{"Nachrichten", "Kultur"}},
                        {"Replicator", QJsonArray{"R-first", "R-main"}},
                        {"ReplicationTargets", QJsonArray{"Studio A", "Studio B", "Pool Nord"}}};
        // Has to follow Start, which writes an empty modes object of its own.
        server_.SetModes(modes_);
        // The port is chosen in Start, so the address can be stored only now, and it must be there
        // before a dialog is made.
        settings_->setValue("Upload/URL", QString("https://127.0.0.1:%1/aft/").arg(server_.port()));
    }

    // Builds the dialog without showing it. The pattern renderer shares output_ with the test, so
    // a test can change the size or set a callback between two uploads of the same dialog. With
    // engine set, the real renderer encodes the source file instead.
    std::unique_ptr<uploadAFT> MakeDialog(bool engine = false, QList<QSslCertificate> trusted = {}) {
        AftServices services;
        services.settings = settings_.get();
        services.renderer = engine ? zat::EngineRenderer() : zat::PatternRenderer(output_);
        services.extraCertificates = trusted + trusted_;
        auto d = std::make_unique<uploadAFT>(services);
        // Stands in for the user's answer to the credentials request. A lambda connected without a
        // context object runs directly within the emit, so both strings are filled in when the
        // signal returns.
        QObject::connect(d.get(), &uploadAFT::GetUploadCredentials, [](QString* user, QString* password) {
            *user = zat::ArchiveServer::User();
            *password = zat::ArchiveServer::Password();
        });
        return d;
    }

    // Shown, logged in and with the whole definitions chain answered.
    std::unique_ptr<uploadAFT> LoggedIn(bool engine = false) {
        // This helper returns a value, so it uses EXPECT, as ASSERT needs a void function. The
        // first wait sees that the server has logged eight requests; the second is still needed
        // because a logged request does not mean the dialog has handled the answer. Three is the
        // number of replication targets offered.
        auto d = MakeDialog(engine);
        d->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return server_.Requests("definitions").size() == 8; }, 20000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->form().replicators->topLevelItemCount() == 3; }, 10000));
        EXPECT_EQ(d->loginId(), "L-7");
        return d;
    }

    // Runs the event loop until the text matches exactly, or returns false after ms. The text is
    // tested before any waiting, so a status left over from an earlier step would match at once;
    // the step before must have changed it.
    static bool WaitStatus(uploadAFT& d, const QString& text, int ms = 30000) {
        return QTest::qWaitFor([&] { return d.form().statustext->text() == text; }, ms);
    }
    static QString Status(const uploadAFT& d) { return d.form().statustext->text(); }

    // Declared first and so destroyed last: the server process and the settings file both live in
    // this folder.
    zt::TempDir temp_;
    zat::ArchiveServer server_;
    // The full set of modes last sent. SetModes replaces the server's file, so changes are made
    // here and the whole object is written again.
    QJsonObject modes_;
    std::unique_ptr<QSettings> settings_;
    // Shared with the callbacks of the pattern renderer, which hold their own reference to it.
    std::shared_ptr<zat::PatternOutput> output_;
    std::string source_;
    // Empty until StartServer makes a certificate itself.
    QList<QSslCertificate> trusted_;
};

TEST_F(AftDialogTest, LoginAndDefinitionsChainInOrder) {
    // Saved choices of both kinds: a table that is not in kTables and must fall back, and a type
    // and a target that are on offer and must be restored.
    settings_->setValue("Upload/table", "missing table");
    settings_->setValue("Upload/type", "O-Ton");
    // Targets are stored as a list with a semicolon after each name, the same form the
    // registration sends.
    settings_->setValue("Upload/replicatortargets", "Studio B;");
    StartServer();
    auto d = LoggedIn();
    QList<QJsonObject> login = server_.Requests("login");
    ASSERT_EQ(login.size(), 1);
    QJsonObject headers = login[0].value("headers").toObject();
    // The password itself holds a colon. Basic authentication splits at the first one, so the user
    // is "archivist" and the rest, "s3cret:pass", must arrive whole.
    EXPECT_EQ(headers.value("Authorization").toString(),
              "Basic " + QByteArray("archivist:s3cret:pass").toBase64());
    EXPECT_EQ(headers.value("User-Agent").toString(), "ZENU Subscribe(_5.3.0_)Linux");
    EXPECT_EQ(d->validUntil(), "2099-01-01T00:00:00");
    QStringList fields, selectors;
    for (const QJsonObject& r : server_.Requests("definitions")) {
        fields << r.value("field").toString();
        selectors << r.value("selektor").toString();
        EXPECT_EQ(r.value("headers").toObject().value("Content-Type").toString(), "application/xml");
        // The credentials go with the login only.
        EXPECT_FALSE(r.value("headers").toObject().contains("Authorization"));
    }
    // The order is part of the contract: the targets come last because their request carries the
    // replicator found by the request before it.
    EXPECT_EQ(fields, (QStringList{"Table", "Type", "Theme", "Priority", "Language", "Department",
                                   "Replicator", "ReplicationTargets"}));
    EXPECT_EQ(selectors.last(), "R-main");   // the last replicator string
    EXPECT_TRUE(selectors.first().isEmpty());
    // A saved choice the archive does not offer gives the first entry.
    EXPECT_EQ(d->form().tables->currentText(), "RA-NEWS");
    EXPECT_EQ(d->form().tables->count(), kTables.size());
    EXPECT_EQ(d->form().types->currentText(), "O-Ton");
    EXPECT_EQ(d->replicator(), "R-main");
    // The form's replicators tree lists the replication targets (Studio A and so on), while
    // replicator() is the single string R-main.
    ASSERT_EQ(d->form().replicators->selectedItems().size(), 1);
    EXPECT_EQ(d->form().replicators->selectedItems()[0]->text(0), "Studio B");
    EXPECT_EQ(Status(*d), "Logged in");

    // Clear forgets the saved targets and asks again from the replicator on.
    d->form().ClearTable->click();
    // Eight requests from the login plus the two that are asked again make ten; mid(8) below cuts
    // off the first eight.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_.Requests("definitions").size() == 10; }, 15000));
    QList<QJsonObject> again = server_.Requests("definitions").mid(8);
    EXPECT_EQ(again[0].value("field").toString(), "Replicator");
    EXPECT_EQ(again[1].value("field").toString(), "ReplicationTargets");
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->form().replicators->selectedItems().isEmpty(); }, 5000));
    EXPECT_TRUE(d->savedReplicatorTargets().isEmpty());
}

TEST_F(AftDialogTest, HistoryRows) {
    StartServer();
    // Three records, of which the middle one is empty and must give no row. The last has no
    // UploadDate, so its row keeps an empty date cell.
    modes_["history_xml"] =
        "<ArrayOfUploadHistory><UploadHistory><Title>First</Title><UploadDate>2024-03-05T14:07:09Z</"
        "UploadDate>"
        "<Status>done</Status></UploadHistory><UploadHistory/><UploadHistory><Title>Second</Title>"
        "<Status>failed</Status></UploadHistory></ArrayOfUploadHistory>";
    server_.SetModes(modes_);
    auto d = LoggedIn();
    // Changing to the second tab is what makes the dialog ask for the history; until then no such
    // request is expected.
    d->form().tabWidgetAFT->setCurrentIndex(1);
    QTreeWidget* history = d->form().history;
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_.Requests("history").size() == 1; }, 15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return history->topLevelItemCount() == 2; }, 15000));
    // The server sends UTC and the table shows local time. Converting here and formatting with the
    // system locale makes the check hold in any time zone and language.
    QDateTime when = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC).toLocalTime();
    EXPECT_EQ(history->topLevelItem(0)->text(0), "First");
    EXPECT_EQ(history->topLevelItem(0)->text(1),
              QLocale::system().toString(when.date(), QLocale::ShortFormat));
    EXPECT_EQ(history->topLevelItem(0)->text(2),
              QLocale::system().toString(when.time(), QLocale::ShortFormat));
    EXPECT_EQ(history->topLevelItem(0)->text(3), "done");
    EXPECT_EQ(history->topLevelItem(1)->text(0), "Second");
    EXPECT_TRUE(history->topLevelItem(1)->text(1).isEmpty());
    EXPECT_EQ(history->topLevelItem(1)->text(3), "failed");
    // The login id from the server's answer becomes the last part of the path.
    EXPECT_TRUE(server_.Requests("history")[0].value("path").toString().endsWith("/aft/History/L-7"));
}

// No server is started and no address is stored, so there is no login id. The refusal comes within
// the click itself, which is why the status is read without waiting.
TEST_F(AftDialogTest, SendWithoutLoginSendsNothing) {
    output_->size = 5000;
    auto d = MakeDialog();
    d->show();
    d->init(QString::fromStdString(source_));
    d->form().Send->click();
    EXPECT_EQ(Status(*d), "Not logged in: the file was not sent");
    EXPECT_EQ(d->state(), 0);
    // Neither a rendered file nor a half-changed form may stay behind: state 0, Send enabled and
    // Stop disabled are the idle condition.
    EXPECT_FALSE(QFile::exists(d->transferFolder() + "/take.wav"));
    EXPECT_TRUE(d->form().Send->isEnabled());
    EXPECT_FALSE(d->form().Stop->isEnabled());
    EXPECT_TRUE(d->form().container1->isEnabled());
}

// Whatever the dialog logs, stores or shows after a whole upload holds no password.
TEST_F(AftDialogTest, PasswordNeverLoggedStoredOrShown) {
    // Static because the message handler must be a plain function pointer, so its lambda can't
    // capture a local. Cleared for the case that the test runs more than once in one process.
    static QStringList messages;
    messages.clear();
    QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
    StartServer();
    // 20000 bytes make two chunks, 16384 and 3616, so the log covers a following chunk as well as
    // the first.
    output_->size = 20000;
    {
        // The scope destroys the dialog while the handler is still installed, so messages and
        // settings written during its destruction are searched too.
        auto d = LoggedIn();
        d->init(QString::fromStdString(source_));
        d->form().Send->click();
        ASSERT_TRUE(WaitStatus(*d, "Ready !")) << Status(*d).toStdString();
        for (QLabel* label : d->findChildren<QLabel*>())
            EXPECT_FALSE(label->text().contains(zat::ArchiveServer::Password()));
    }
    qInstallMessageHandler(previous);
    // Pending values may still be in memory; the file is read directly below, so they have to be
    // written first.
    settings_->sync();
    EXPECT_FALSE(zat::ReadAll(settings_->fileName()).contains(zat::ArchiveServer::Password()));
    EXPECT_FALSE(messages.join("\n").contains(zat::ArchiveServer::Password()));
    // Shows that the handler really caught something; an empty log would pass the check above
    // without proving it.
    EXPECT_FALSE(messages.isEmpty());
}

TEST_F(AftDialogTest, WrongPasswordCanNotLogIn) {
    StartServer();
    auto d = MakeDialog();
    // Takes away the answer MakeDialog connected, so that the wrong password is the sole reply.
    // This happens before show, after which the login runs.
    QObject::disconnect(d.get(), &uploadAFT::GetUploadCredentials, nullptr, nullptr);
    QObject::connect(d.get(), &uploadAFT::GetUploadCredentials, [](QString* user, QString* password) {
        *user = zat::ArchiveServer::User();
        *password = "wrong";
    });
    d->show();
    ASSERT_TRUE(WaitStatus(*d, "Can not log in")) << Status(*d).toStdString();
    EXPECT_TRUE(d->loginId().isEmpty());
    // The definitions chain depends on a login id, so a refused login must end the exchange there.
    EXPECT_TRUE(server_.Requests("definitions").isEmpty());
}

// One upload: the size of the rendered output and the chunk posts it must lead to. Mode is 0 for
// the first chunk and 1 for those that follow.
struct ChunkCase {
    int64_t size;
    std::vector<std::array<int64_t, 3>> posts;   // offset, length, mode
};

TEST_F(AftDialogTest, ChunksOffsetsModesAndTheRegistration) {
    StartServer();
    // 40000 is 16384 + 16384 + 7232, with the last chunk at offset 32768. Exactly 16384 must not
    // be followed by an empty chunk. An empty output still sends one post of length 0, so the
    // transaction has a chunk before the registration.
    const ChunkCase cases[] = {
        {40000, {{0, 16384, 0}, {16384, 16384, 1}, {32768, 7232, 1}}},
        {16384, {{0, 16384, 0}}},
        {0, {{0, 0, 0}}},
    };
    auto d = LoggedIn();
    // With no target selected the registration leaves out its last item, which gives the 21 items
    // checked below.
    d->form().replicators->clearSelection();
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.size);
        output_->size = c.size;
        // Loading the file again also changes the status to "File loaded", so the wait below can't
        // be satisfied by the "Ready !" of the previous round. One dialog serves the three cases,
        // so each also starts from what the last one left.
        d->init(QString::fromStdString(source_));
        d->form().title->setText("");   // the transfer name's base stands in
        // The log grows over the whole test; remembering its length separates this upload from the
        // earlier ones.
        int before = server_.Requests().size();
        ASSERT_TRUE(d->form().Send->isEnabled());
        d->form().Send->click();
        ASSERT_TRUE(WaitStatus(*d, "Ready !")) << Status(*d).toStdString();
        QList<QJsonObject> all = server_.Requests().mid(before);
        // One transaction request before the chunks and one registration after them. For 40000
        // bytes that is five requests.
        ASSERT_EQ(all.size(), int(c.posts.size()) + 2);
        EXPECT_EQ(all.first().value("step"), "transaction");
        EXPECT_EQ(all.last().value("step"), "register");
        for (size_t i = 0; i < c.posts.size(); ++i) {
            // The transaction is at index 0, so chunk i is at i + 1.
            QJsonObject post = all[int(i) + 1];
            ASSERT_EQ(post.value("step"), "chunk");
            EXPECT_FALSE(post.contains("fault")) << post.value("fault").toString().toStdString();
            EXPECT_TRUE(post.value("path").toString().endsWith("/aft/Upload/L-7/T-42"));
            EXPECT_EQ(post.value("mbOffset").toString().toLongLong(), c.posts[i][0]);
            EXPECT_EQ(post.value("length").toInt(), c.posts[i][1]);
            EXPECT_EQ(post.value("headers").toObject().value("Content-Length").toString().toLongLong(),
                      c.posts[i][1]);
            EXPECT_EQ(post.value("mbMode").toString().toInt(), c.posts[i][2]);
            EXPECT_EQ(post.value("mbFilename").toString(), "take.wav");
            EXPECT_EQ(post.value("headers").toObject().value("Content-Type").toString(),
                      "application/octet-stream");
        }
        // The name is the same in each round and the sizes shrink, so equality also means the
        // first chunk of an upload replaced the older content and left no tail of it.
        EXPECT_EQ(server_.Stored("take.wav"), zat::Pattern(c.size));
        QJsonObject reg = all.last();
        EXPECT_EQ(reg.value("transaction").toString(), "T-42");
        QJsonArray items = reg.value("items").toArray();
        ASSERT_EQ(items.size(), 21);   // no replicator entry selected: no ReplicationTargets
        EXPECT_EQ(items[0].toArray()[0].toString(), "Title");
        EXPECT_EQ(items[0].toArray()[1].toString(), "take");
        EXPECT_EQ(items[2].toArray()[1].toString(), "take.wav");
        EXPECT_EQ(reg.value("headers").toObject().value("Accept").toString(), "application/xml");
        // The document is expected to start with its root element, without an XML declaration.
        EXPECT_FALSE(reg.value("raw").toString().startsWith("<?xml"));
        // The rendered file is a temporary copy and must be gone once the upload has been
        // registered.
        EXPECT_FALSE(QFile::exists(d->transferPath()));
        EXPECT_EQ(d->state(), 0);
        EXPECT_TRUE(d->form().Send->isEnabled());
        EXPECT_FALSE(d->form().Stop->isEnabled());
    }
}

TEST_F(AftDialogTest, RegistrationItemsInOrderAndEscaped) {
    StartServer();
    // Uses the real encoder, so the test covers rendering, sending and the stored audio in one
    // run.
    auto d = LoggedIn(true);
    d->init(QString::fromStdString(source_));
    EXPECT_EQ(d->duration(), "10000");
    // Markup characters in the title and the description show whether the document is escaped; an
    // unescaped "<" or "&" would break the XML.
    d->form().title->setText("Cats <&> dogs");
    d->form().bwf->setChecked(false);
    d->form().description->setPlainText("a < b && c");
    d->form().source->setText("SRC");
    d->form().informat->setText("INF");
    d->form().city->setText("Köln");
    d->form().owner->setText("Owner");
    d->form().editor->setText("Ed");
    d->form().vsat->setChecked(true);
    // Starts from a known selection, then picks the first two of the three targets.
    d->form().replicators->clearSelection();
    d->form().replicators->topLevelItem(0)->setSelected(true);
    d->form().replicators->topLevelItem(1)->setSelected(true);
    zt::ModalCloser closer;
    d->form().Send->click();
    ASSERT_TRUE(WaitStatus(*d, "Ready !")) << Status(*d).toStdString();
    // Items are name and value pairs. The server hands them back parsed, with raw as the text that
    // was sent, so the test can check both the meaning and the escaping.
    QJsonObject reg = server_.Requests("register").last();
    QJsonArray items = reg.value("items").toArray();
    ASSERT_EQ(items.size(), 22);
    // The expected order of the items. ReplicationTargets is last and is the one left out when
    // nothing is selected, so the positions of the others do not move.
    const QStringList names = {"Title",
                               "Author",
                               "Filename",
                               "Theme",
                               "Type",
                               "Comment",
                               "PlaceOfRecording",
                               "Source",
                               "Id",
                               "Informat",
                               "Priority",
                               "Table",
                               "Department",
                               "Owner",
                               "Editor",
                               "Language",
                               "DateOfRecording",
                               "Duration",
                               "VSAT",
                               "Replicator",
                               "Class",
                               "ReplicationTargets"};
    QMap<QString, QString> value;
    for (int i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].toArray()[0].toString(), names[i]);
        value[names[i]] = items[i].toArray()[1].toString();
    }
    EXPECT_EQ(value["Title"], "Cats <&> dogs");
    EXPECT_EQ(value["Comment"], "a < b && c");
    EXPECT_EQ(value["Author"], "Rita Reporter");
    EXPECT_EQ(value["Id"], "ORG-ID");
    EXPECT_EQ(value["PlaceOfRecording"], "Köln");
    EXPECT_EQ(value["VSAT"], "1");
    EXPECT_EQ(value["Class"], "NEWS");
    // The replicator is the one from the definitions chain, not a name picked in the form's tree;
    // the picked names go into ReplicationTargets, each followed by a semicolon.
    EXPECT_EQ(value["Replicator"], "R-main");
    EXPECT_EQ(value["Duration"], "10000");
    EXPECT_EQ(value["Table"], "RA-NEWS");
    EXPECT_EQ(value["ReplicationTargets"], "Studio A;Studio B;");
    EXPECT_TRUE(value["Filename"].endsWith(".aac"));
    QString raw = reg.value("raw").toString();
    EXPECT_TRUE(raw.contains("Cats &lt;&amp;&gt; dogs")) << raw.toStdString();
    EXPECT_TRUE(raw.contains("a &lt; b &amp;&amp; c"));
    // The length counts UTF-8 bytes, not characters: "Köln" has four characters but five bytes, so
    // a count of characters would be too small.
    EXPECT_EQ(reg.value("headers").toObject().value("Content-Length").toString().toInt(),
              raw.toUtf8().size());
    // The engine's file arrived whole: ffprobe reads AAC at 48 kHz.
    QString stored = QString::fromStdString(temp_.File("aft_server.py.store")) + "/" + value["Filename"];
    std::string probe;
    // Error output is joined to the normal output, so a failed probe shows its reason in the
    // test's message.
    if (FILE* p = popen(("ffprobe -v error -show_entries stream=codec_name,sample_rate -of csv=p=0 '" +
                         stored.toStdString() + "' 2>&1")
                            .c_str(),
                        "r")) {
        char buf[256];
        while (size_t n = fread(buf, 1, sizeof buf, p)) probe.append(buf, n);
        pclose(p);
    }
    // The first nine characters are "aac,48000"; comparing these leaves the line end and further
    // output out of it.
    EXPECT_EQ(probe.substr(0, 9), "aac,48000") << probe;
}

TEST_F(AftDialogTest, StopInEachState) {
    StartServer();
    // Large enough to be stopped midway: 200000 bytes in blocks of 4096 are 49 blocks, and in
    // chunks of 16384 they are 13.
    output_->size = 200000;
    output_->block = 4096;
    auto d = LoggedIn();
    d->init(QString::fromStdString(source_));

    // 1: while the file is made.
    output_->afterBlock = [&](int blocks) {
        // The callback runs inside the click on Send, when the fourth block is asked for. The slot
        // is called directly, because the render is still running in this same thread and the test
        // can't click in between.
        if (blocks == 3) d->on_Stop_clicked();
    };
    // Stopping during the render must cause no request at all, so the count has to be unchanged
    // afterwards.
    int before = server_.Requests().size();
    d->form().Send->click();
    EXPECT_EQ(Status(*d), "Stopped");
    EXPECT_EQ(d->state(), 0);
    EXPECT_FALSE(QFile::exists(d->transferFolder() + "/take.wav"));
    EXPECT_TRUE(d->form().Send->isEnabled());
    EXPECT_EQ(server_.Requests().size(), before);
    // Without this the next uploads would be stopped at their third block too.
    output_->afterBlock = nullptr;

    // 1: waiting for the transaction, which is abandoned: no chunk follows.
    modes_["transaction"] = QJsonObject{{"delay", 2}};
    server_.SetModes(modes_);
    d->form().Send->click();
    ASSERT_EQ(d->state(), 1);
    d->form().Stop->click();
    ASSERT_TRUE(WaitStatus(*d, "Stopped", 10000)) << Status(*d).toStdString();
    QTest::qWait(3000);   // past the server's answer
    EXPECT_TRUE(server_.Requests("chunk").isEmpty());
    EXPECT_EQ(d->state(), 0);
    EXPECT_FALSE(QFile::exists(d->transferFolder() + "/take.wav"));
    EXPECT_TRUE(d->form().Send->isEnabled());
    EXPECT_FALSE(d->form().Stop->isEnabled());

    // 2: a slow chunk.
    modes_["transaction"] = QJsonObject();
    modes_["chunk"] = QJsonObject{{"delay", 20}};
    server_.SetModes(modes_);
    d->form().Send->click();
    ASSERT_TRUE(WaitStatus(*d, "Uploading")) << Status(*d).toStdString();
    ASSERT_EQ(d->state(), 2);
    d->form().Stop->click();
    // Stop aborts the running request, so the code is Qt's OperationCanceledError (5). The HTTP
    // status is 0 because no answer had arrived. The wait is limited to ten seconds, as an abort
    // does not depend on the delayed answer.
    ASSERT_TRUE(WaitStatus(
        *d, QString("Error at upload:%1, status:0").arg(int(QNetworkReply::OperationCanceledError)), 10000))
        << Status(*d).toStdString();
    EXPECT_EQ(d->state(), 0);
    EXPECT_FALSE(QFile::exists(d->transferFolder() + "/take.wav"));
    EXPECT_TRUE(d->form().Send->isEnabled());

    // 3: a slow registration.
    modes_["chunk"] = QJsonObject();
    modes_["register"] = QJsonObject{{"delay", 20}};
    server_.SetModes(modes_);
    d->form().Send->click();
    // Thirteen chunks have to go through before the registration starts. The test waits for the
    // state and not for a status text, so Stop is pressed while that request is still open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->state() == 3; }, 30000)) << Status(*d).toStdString();
    d->form().Stop->click();
    ASSERT_TRUE(WaitStatus(*d, "Error at registering upload", 10000)) << Status(*d).toStdString();
    EXPECT_EQ(d->state(), 0);
    EXPECT_TRUE(d->form().Send->isEnabled());
    EXPECT_FALSE(d->form().Stop->isEnabled());
}

// The same dialog fails twice in a row, first at the transaction and then at a chunk. The second
// upload proves that the first failure left it ready to send.
TEST_F(AftDialogTest, TransactionWithoutIdAndChunkRefusal) {
    StartServer();
    output_->size = 20000;
    auto d = LoggedIn();
    d->init(QString::fromStdString(source_));
    modes_["transaction"] = QJsonObject{{"status", 500}};
    server_.SetModes(modes_);
    d->form().Send->click();
    ASSERT_TRUE(WaitStatus(*d, "Can not get transaction ID")) << Status(*d).toStdString();
    EXPECT_FALSE(QFile::exists(d->transferFolder() + "/take.wav"));
    EXPECT_TRUE(d->form().Send->isEnabled());
    // An empty object removes the forced status, so the transaction succeeds and the failure moves
    // on to the first chunk.
    modes_["transaction"] = QJsonObject();
    modes_["chunk"] = QJsonObject{{"status", 500}};
    server_.SetModes(modes_);
    d->form().Send->click();
    // Both numbers appear in the text: Qt's own error code, 401 for InternalServerError, and the
    // HTTP status, 500. They are not the same thing.
    ASSERT_TRUE(WaitStatus(
        *d, QString("Error at upload:%1, status:500").arg(int(QNetworkReply::InternalServerError))))
        << Status(*d).toStdString();
    EXPECT_FALSE(QFile::exists(d->transferFolder() + "/take.wav"));
    // A refused chunk ends the upload; an incomplete file must not be registered.
    EXPECT_TRUE(server_.Requests("register").isEmpty());
    EXPECT_EQ(d->state(), 0);
}

TEST_F(AftDialogTest, SelfSignedServerGivesTheCollectedTlsLines) {
    std::string cert, key;
    // Passing the certificate as an argument keeps StartServer from adding it to trusted_, so the
    // first dialog does not know it.
    ASSERT_TRUE(zat::MakeSelfSigned(temp_, &cert, &key));
    StartServer({"--cert", cert, "--key", key});
    auto d = MakeDialog();
    d->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status(*d).startsWith("SSL certificate error:\n"); }, 15000))
        << Status(*d).toStdString();
    QString first = d->sslErrorText();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(Status(*d), "SSL certificate error:\n" + first);
    EXPECT_TRUE(first.endsWith("\n"));
    // Each error is a line of its own, with a comma within it.
    EXPECT_TRUE(first.split('\n', Qt::SkipEmptyParts).first().contains(","));
    // The error text is collected over the attempts and not cleared: after a second failed login
    // it holds the same lines twice, which is the first + first expected below.
    d->reLogIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->sslErrorText().size() > first.size(); }, 15000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Status(*d) == "SSL certificate error:\n" + first + first; }, 15000))
        << Status(*d).toStdString();
    EXPECT_TRUE(d->loginId().isEmpty());
    EXPECT_TRUE(server_.Requests("login").isEmpty());   // no credentials reached the server

    // With the site's certificate trusted, the same server logs in over HTTPS.
    auto trusted = MakeDialog(false, QSslCertificate::fromPath(QString::fromStdString(cert)));
    trusted->show();
    ASSERT_TRUE(WaitStatus(*trusted, "Logged in", 15000)) << Status(*trusted).toStdString();
}

TEST_F(AftDialogTest, ReplicatorAndTargetRules) {
    // One row holds the saved target tables, the tree's entries, which of them to select, the
    // tables on offer, and what the targets list and both selections must then be. The warning
    // flag says whether the permission message has to appear.
    struct Case {
        const char* name;
        QString savedTarget;
        QStringList replicators;
        QList<int> select;
        QStringList tables;
        QStringList targets;
        QStringList selectedTargets;
        QStringList selectedReplicators;
        bool warning;
    };
    // A "bvl" replicator drops the other selection and offers BVL-ALLE alone. Pool and mobil
    // entries offer the tables except BVL-ALLE: one saved target selects the three of them, two
    // saved targets select just those two. Other entries get BVL-BILATERAL, and where the archive
    // lacks that table the list stays empty and the warning appears.
    const Case cases[] = {
        {"bvl", "", {"Studio A", "bvl"}, {0, 1}, kTables, {"BVL-ALLE"}, {"BVL-ALLE"}, {"bvl"}, false},
        {"pool, one saved target",
         "RA-NEWS",
         {"Pool Nord"},
         {0},
         kTables,
         {"RA-NEWS", "BVL-BILATERAL", "RA-SPORT"},
         {"RA-NEWS", "BVL-BILATERAL", "RA-SPORT"},
         {"Pool Nord"},
         false},
        {"mobil, two saved targets",
         "RA-NEWS;RA-SPORT",
         {"MOBIL 1"},
         {0},
         kTables,
         {"RA-NEWS", "BVL-BILATERAL", "RA-SPORT"},
         {"RA-NEWS", "RA-SPORT"},
         {"MOBIL 1"},
         false},
        {"plain", "", {"Studio A"}, {0}, kTables, {"BVL-BILATERAL"}, {"BVL-BILATERAL"}, {"Studio A"}, false},
        {"plain without bilateral", "", {"Studio A"}, {0}, {"RA-NEWS"}, {}, {}, {"Studio A"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before the dialog is made, and a new dialog is made for each case, so no
        // selection carries over.
        settings_->setValue("Upload/zielen", c.savedTarget);
        auto d = MakeDialog();
        d->form().tables->clear();
        d->form().tables->addItems(c.tables);
        QTreeWidget* replicators = d->form().replicators;
        // Giving the tree as parent adds the item to it and makes the tree its owner.
        for (const QString& r : c.replicators) (new QTreeWidgetItem(replicators))->setText(0, r);
        // Created before the selection, because the message may appear as soon as an item is
        // selected. A fresh one for each case keeps earlier messages out of the check.
        zt::ModalCloser closer;
        // Items are selected one after another as a user would do it. In the first case Studio A
        // is selected before "bvl", so the later choice has to push out the earlier one.
        for (int i : c.select) replicators->topLevelItem(i)->setSelected(true);
        QTest::qWait(100);
        QStringList targets, selectedTargets, selectedReplicators;
        for (int i = 0; i < d->form().targets->topLevelItemCount(); ++i)
            targets << d->form().targets->topLevelItem(i)->text(0);
        for (QTreeWidgetItem* item : d->form().targets->selectedItems()) selectedTargets << item->text(0);
        for (QTreeWidgetItem* item : replicators->selectedItems()) selectedReplicators << item->text(0);
        EXPECT_EQ(targets, c.targets);
        // Selected items are compared as a set, since the order of selectedItems is not relied on.
        // The list of targets is compared in its own order.
        selectedTargets.sort();
        QStringList expected = c.selectedTargets;
        expected.sort();
        EXPECT_EQ(selectedTargets, expected);
        EXPECT_EQ(selectedReplicators, c.selectedReplicators);
        bool warned = closer.Closed().contains("|No permission for this table.<br>Please contact support.");
        EXPECT_EQ(warned, c.warning) << closer.Closed().join(" / ").toStdString();
    }
}

TEST_F(AftDialogTest, ProvisioningRewritesTheSixKeys) {
    // Values for five of the six keys, so that the first update can show it leaves alone what its
    // JSON does not name. The sixth, Upload/source, is what that update writes.
    settings_->setValue("Upload/language", "en");
    settings_->setValue("Upload/city", "Bonn");
    settings_->setValue("Upload/informat", "I1");
    settings_->setValue("Upload/zielen", "RA-NEWS");
    settings_->setValue("Upload/replicatortargets", "A;");
    auto d = MakeDialog();
    d->form().language->clear();
    d->form().language->addItems({"de", "en"});
    d->form().language->setCurrentIndex(1);
    // A value typed into the form must give way to the provisioned one.
    d->form().source->setText("typed source");
    d->updateWithJSON(QJsonObject{{"aft_src", "SRC-P"}});
    EXPECT_EQ(settings_->value("Upload/source").toString(), "SRC-P");
    EXPECT_EQ(settings_->value("Upload/city").toString(), "Bonn");
    EXPECT_EQ(settings_->value("Upload/informat").toString(), "I1");
    EXPECT_EQ(settings_->value("Upload/zielen").toString(), "RA-NEWS");
    EXPECT_EQ(settings_->value("Upload/replicatortargets").toString(), "A;");
    EXPECT_EQ(settings_->value("Upload/language").toString(), "en");
    EXPECT_EQ(d->form().source->text(), "SRC-P");

    // The names differ between JSON and settings: aft_dst_tab goes to Upload/zielen, aft_dst_rpl
    // to Upload/replicatortargets and aft_recordplace to Upload/city. The unknown language "xx" is
    // stored as it is, although the combo can't show it.
    d->updateWithJSON(QJsonObject{{"aft_dst_tab", "RA-SPORT"},
                                  {"aft_informat", "I2"},
                                  {"aft_lang", "xx"},
                                  {"aft_dst_rpl", "B;C;"},
                                  {"aft_recordplace", "Mainz"}});
    EXPECT_EQ(settings_->value("Upload/zielen").toString(), "RA-SPORT");
    EXPECT_EQ(settings_->value("Upload/informat").toString(), "I2");
    EXPECT_EQ(settings_->value("Upload/language").toString(), "xx");
    EXPECT_EQ(settings_->value("Upload/replicatortargets").toString(), "B;C;");
    EXPECT_EQ(settings_->value("Upload/city").toString(), "Mainz");
    EXPECT_EQ(d->form().city->text(), "Mainz");
    EXPECT_EQ(d->form().language->currentIndex(), 0);   // no entry "xx": the first
    EXPECT_TRUE(d->validUntil().isEmpty());
}

TEST_F(AftDialogTest, FormFieldsRoundTripAndSourceRules) {
    output_->size = 10;
    auto d = MakeDialog();
    // Two dots in the name: the transfer name is cut at the first one, so "interview.final.wav"
    // gives "interview".
    std::string dotted = temp_.File("interview.final.wav");
    ASSERT_EQ(std::system(("cp '" + source_ + "' '" + dotted + "'").c_str()), 0);
    d->init(QString::fromStdString(dotted));
    EXPECT_EQ(d->form().filename->text(), "interview");
    EXPECT_EQ(d->duration(), "10000");   // 480000 samples at 48000 Hz
    EXPECT_EQ(Status(*d), "File loaded");
    // The birth time, where the file system keeps one: "yyyy-MM-dd HH:mm.ss".
    if (!d->recordingDate().isEmpty()) {
        EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d\\.\\d\\d$")
                        .match(d->recordingDate())
                        .hasMatch())
            << d->recordingDate().toStdString();
    }
    // AAC-HE hides and unticks BWF; MP2 and WAVE show it again, unticked.
    d->form().codec->setCurrentIndex(1);
    // Qt emits activated when the user picks an entry, not on setCurrentIndex, so the slot has to
    // be called by hand.
    d->on_codec_activated(1);
    d->form().bwf->setChecked(true);
    // The dialog has not been shown, so isVisible would be false for every field. isVisibleTo asks
    // whether the field would appear if the dialog did.
    EXPECT_TRUE(d->form().description->isVisibleTo(d.get()));
    d->form().codec->setCurrentIndex(0);
    d->on_codec_activated(0);
    EXPECT_FALSE(d->form().bwf->isChecked());
    EXPECT_FALSE(d->form().bwf->isVisibleTo(d.get()));
    EXPECT_FALSE(d->form().description->isVisibleTo(d.get()));
    d->form().codec->setCurrentIndex(2);
    d->on_codec_activated(2);
    // The codec's id is not its position: the third entry, index 2, has the id 10, and the id is
    // what gets saved.
    EXPECT_EQ(d->codecId(), 10);
    EXPECT_TRUE(d->form().bwf->isVisibleTo(d.get()));
    EXPECT_FALSE(d->form().bwf->isChecked());

    d->form().title->setText("T");
    d->form().owner->setText("O");
    d->form().editor->setText("E");
    d->form().source->setText("S");
    d->form().informat->setText("I");
    d->form().city->setText("C");
    d->form().vsat->setChecked(true);
    // Without a server these combos have no entries, so each gets one to be the current text.
    d->form().types->addItem("Beitrag");
    d->form().themes->addItem("Sport");
    d->form().description->setPlainText("D");
    d->saveFields();
    // Compared as strings, because an ini file does not keep the types of its values. The bitrate
    // 768000 is 48000 samples a second times 16 bits on one channel.
    const std::pair<const char*, QVariant> expected[] = {
        {"Upload/title", "T"},     {"Upload/owner", "O"},       {"Upload/editor", "E"},
        {"Upload/source", "S"},    {"Upload/informat", "I"},    {"Upload/city", "C"},
        {"Upload/vsat", true},     {"Upload/type", "Beitrag"},  {"Upload/theme", "Sport"},
        {"Upload/codec", 10},      {"Upload/description", "D"}, {"Upload/filename", "interview"},
        {"Upload/bitrate", 768000}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(settings_->value(key).toString(), value.toString()) << key;
    // A second dialog on the same settings must show what the first one saved. The stored codec id
    // 10 has to be turned back into index 2.
    auto again = MakeDialog();
    EXPECT_EQ(again->form().title->text(), "T");
    EXPECT_EQ(again->form().city->text(), "C");
    EXPECT_TRUE(again->form().vsat->isChecked());
    EXPECT_EQ(again->form().codec->currentIndex(), 2);
    EXPECT_EQ(again->form().types->currentText(), "Beitrag");

    // Required marks: the label text and a red asterisk.
    EXPECT_TRUE(d->form().title_label->text().contains("Titel<span style=\" color:#ff0000;\">*</span>"));
    EXPECT_FALSE(d->form().owner_label->text().contains("*"));
    EXPECT_EQ(d->form().targets->accessibleName(), "Zieltabelle");

    // Send is offered exactly while Stop is not.
    d->setSending(true);
    d->updateSendButton();
    EXPECT_FALSE(d->form().Send->isEnabled());
    EXPECT_FALSE(d->form().container1->isEnabled());
    d->setSending(false);
    d->updateSendButton();
    EXPECT_TRUE(d->form().Send->isEnabled());

    d->show();
    // The two description fields were hidden with the unticked BWF box; they are shown here so
    // that the picture includes them.
    d->form().description->setVisible(true);
    d->form().description_label->setVisible(true);
    QString path = QString(zt::paths::kScreenshotDir) + "/aft_dialog.png";
    // Made if it is missing, since saving an image does not create folders.
    QDir().mkpath(zt::paths::kScreenshotDir);
    EXPECT_TRUE(d->grab().save(path));
}

// The login's credentials never go to an address without TLS.
TEST_F(AftDialogTest, AnHttpAddressGetsNoCredentials) {
    StartServer();
    // Overwrites the https address that StartServer stored, so it must come after that call. The
    // port is that of a running server, which would log any request that got through.
    settings_->setValue("Upload/URL", QString("http://127.0.0.1:%1/aft/").arg(server_.port()));
    auto d = MakeDialog();
    d->show();
    const QString refusal =
        QString(
            "The server address http://127.0.0.1:%1/aft/ does not begin with https://: the "
            "user name and password are sent only over an encrypted connection with a "
            "verified certificate")
            .arg(server_.port());
    ASSERT_TRUE(WaitStatus(*d, refusal, 5000)) << Status(*d).toStdString();
    // Gives a late request time to arrive, so that the empty log below means something.
    QTest::qWait(500);
    EXPECT_TRUE(server_.Requests().isEmpty());
    EXPECT_TRUE(d->loginId().isEmpty());
}

}   // namespace
