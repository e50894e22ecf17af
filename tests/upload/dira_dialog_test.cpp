// The DIRA upload dialog against the loopback DIRA test server: chunking with
// "Content-Range", the box and file bodies, the finish request, the history, and
// every failure leaving an idle dialog that sends the current file next time.
#include "build_paths.h"
#include "upload_dira.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTreeWidget>

#include "aft_dira_support.h"
#include "clivelib.h"

namespace {

// The chunk size the tests expect from the dialog: a file of exactly this many bytes goes out as
// one request, and one byte more makes two.
constexpr int64_t kMiB = 1048576;

// Each test gets its own temporary folder, ini file, certificate and DIRA server, and makes its
// dialogs with MakeDialog. A test sets the form, clicks Send and lets the event loop run in
// WaitStatus; it then compares the form with the requests the server recorded. Members are
// destroyed in reverse order, so the temporary folder outlives the server and the settings that
// were given paths in it.
class DiraDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any dialog exists; the chunk test expects exactly this text in the User-Agent
        // header.
        userAgent = "ZENU Subscribe(_5.3.0_)Linux";
        // An ini file in the temporary folder keeps the user's own settings out of the test, and
        // lets a second dialog in the same test read what the first one saved.
        settings_ =
            std::make_unique<QSettings>(QString::fromStdString(temp_.File("zenu.ini")), QSettings::IniFormat);
        std::string error, cert, key;
        // The certificate is new and self-signed, so no system store knows it: a dialog can verify
        // the server only through the list in trusted_. A failed ASSERT in SetUp makes gtest skip
        // the test body.
        ASSERT_TRUE(zat::MakeSelfSigned(temp_, &cert, &key));
        trusted_ = QSslCertificate::fromPath(QString::fromStdString(cert));
        ASSERT_TRUE(server_.Start("dira_server.py", temp_, {"--cert", cert, "--key", key}, &error)) << error;
        // The port is known only once the server has started, so the address is set after Start.
        settings_->setValue("Upload/DIRA/URL", QString("https://127.0.0.1:%1/dira").arg(server_.port()));
        settings_->setValue("Upload/DIRA/author", "Ann Author");
        settings_->setValue("Upload/DIRA/organisation", "ORG");
        // Tests set its size to choose how many bytes the pattern renderer delivers.
        output_ = std::make_shared<zat::PatternOutput>();
        // Two dots on purpose: the dialog is expected to offer "interview", the part before the
        // first dot, and not "interview.final".
        source_ = temp_.File("interview.final.wav");
        Sox(source_, 2);
    }

    // Makes a real 48 kHz, 16 bit, mono sine file. The path stands in single quotes in a shell
    // command, so it must not contain one. The ASSERT ends only this helper, not the caller, but
    // the failure is still recorded.
    static void Sox(const std::string& path, int seconds) {
        std::string cmd = "sox -n -r 48000 -b 16 -c 1 '" + path + "' synth " + std::to_string(seconds) +
                          " sine 440 vol 0.5";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    // By default the dialog renders the pattern in output_, whose size the test controls; with
    // engine set it renders the source for real. The settings go in as a plain pointer, so the
    // dialog must be destroyed before the fixture, which holds for the local variables of the
    // tests.
    std::unique_ptr<uploadDIRA> MakeDialog(bool engine = false) {
        DiraServices services;
        services.settings = settings_.get();
        services.renderer = engine ? zat::EngineRenderer() : zat::PatternRenderer(output_);
        // Read at this moment, so a test that changes trusted_ has to do so before it calls
        // MakeDialog.
        services.extraCertificates = trusted_;
        auto d = std::make_unique<uploadDIRA>(services);
        // Stand-in of the options' DIRA credential getter (direct connection).
        QObject::connect(d.get(), &uploadDIRA::GetUploadCredentials,
                         [this](QString* user, QString* password) {
                             *user = credentialsUser_;
                             *password = zat::ArchiveServer::Password();
                         });
        return d;
    }

    // Runs the event loop until the status line equals the text as a whole, or the time is up;
    // without the loop neither the network replies nor the dialog would get on. Returns false on
    // timeout, and the callers then print the status that stands there.
    static bool WaitStatus(uploadDIRA& d, const QString& text, int ms = 30000) {
        return QTest::qWaitFor([&] { return d.form().statustext->text() == text; }, ms);
    }
    static QString Status(const uploadDIRA& d) { return d.form().statustext->text(); }
    // The Basic scheme: base64 over the UTF-8 bytes of "user:password". It is built from the
    // server's own account and not from credentialsUser_, so it fits only tests that leave that
    // field alone.
    QString ExpectedAuth() const {
        return "Basic " + QString(zat::ArchiveServer::User() + QString(":") + zat::ArchiveServer::Password())
                              .toUtf8()
                              .toBase64();
    }
    // The server records a body as text. Text that is not a JSON object gives an empty object
    // here, so a check that a key is missing needs another check beside it that some value is
    // present.
    static QJsonObject Body(const QJsonObject& request) {
        return QJsonDocument::fromJson(request.value("body").toString().toUtf8()).object();
    }

    zt::TempDir temp_;
    zat::ArchiveServer server_;
    std::unique_ptr<QSettings> settings_;
    std::shared_ptr<zat::PatternOutput> output_;
    std::string source_;
    // The slot reads this when the dialog asks for the credentials, not when the dialog is made.
    QString credentialsUser_ = zat::ArchiveServer::User();
    QList<QSslCertificate> trusted_;
};

// One upload: the rendered size and what the server should see of it. When ranges is not empty it
// runs parallel to lengths, one entry per chunk, and the lengths add up to size.
struct ChunkCase {
    int64_t size;
    // The header value is the chunk's index from zero and the number of chunks, as in "0/2", not a
    // range of bytes.
    std::vector<std::string> ranges;   // empty: one request without Content-Range
    std::vector<int64_t> lengths;
};

TEST_F(DiraDialogTest, ChunksCarryTheirRangeAndReassembleTheFile) {
    // The edges of the chunking: exactly one chunk, which goes without a range; one byte over,
    // which leaves a last chunk of 1 byte; and 3.5 MiB, that is 3670016 bytes, which gives three
    // full chunks and one of 524288.
    const ChunkCase cases[] = {
        {kMiB, {}, {kMiB}},
        {kMiB + 1, {"0/2", "1/2"}, {kMiB, 1}},
        {kMiB * 7 / 2, {"0/4", "1/4", "2/4", "3/4"}, {kMiB, kMiB, kMiB, kMiB / 2}},
    };
    // The server lives through all cases and numbers its boxes and files from 1, so the second
    // case expects box-2 and file-2.
    int fileNo = 0;
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.size);
        output_->size = c.size;
        auto d = MakeDialog();
        d->init(QString::fromStdString(source_));
        d->show();
        ASSERT_EQ(d->form().filename->text(), "interview");
        d->form().title->setText("Morning news");
        ASSERT_TRUE(d->form().Send->isEnabled());
        // Requests pile up over the cases; the number recorded so far marks where this upload
        // begins.
        QList<QJsonObject> before = server_.Requests();
        d->form().Send->click();
        ASSERT_TRUE(WaitStatus(*d, "Ready !")) << Status(*d).toStdString();
        ++fileNo;
        QString fileId = QString("file-%1").arg(fileNo);

        QList<QJsonObject> all;
        // The destinations request runs beside the test and may be recorded before or after the
        // snapshot, so it is dropped by its step and not by counting.
        for (const QJsonObject& r : server_.Requests().mid(before.size()))
            if (r.value("step") != "destinations") all << r;   // asked for by the show
        QList<QJsonObject> chunks;
        for (const QJsonObject& r : all)
            if (r.value("step") == "chunk") chunks << r;
        // Fatal, because the loop below indexes the expected lengths and ranges with the number of
        // the chunk.
        ASSERT_EQ(size_t(chunks.size()), c.lengths.size());
        for (int i = 0; i < chunks.size(); ++i) {
            QJsonObject headers = chunks[i].value("headers").toObject();
            EXPECT_EQ(chunks[i].value("length").toInt(), c.lengths[size_t(i)]);
            EXPECT_EQ(headers.value("Content-Length").toString().toLongLong(), c.lengths[size_t(i)]);
            EXPECT_EQ(headers.value("Content-Type").toString(), "application/octet-stream");
            EXPECT_EQ(headers.value("Authorization").toString(), ExpectedAuth());
            EXPECT_EQ(headers.value("User-Agent").toString(), "ZENU Subscribe(_5.3.0_)Linux");
            if (c.ranges.empty()) {
                EXPECT_FALSE(headers.contains("Content-Range"));
            } else {
                EXPECT_EQ(headers.value("Content-Range").toString().toStdString(), c.ranges[size_t(i)]);
            }
            EXPECT_TRUE(chunks[i].value("path").toString().endsWith(
                "/dira/boxes/box-" + QString::number(fileNo) + "/files/" + fileId));
        }
        // Comparing the whole content also shows chunks that were swapped, repeated or cut, which
        // the lengths alone would not.
        EXPECT_EQ(server_.Stored(fileId + ".bin"), zat::Pattern(c.size));
        // Box, metadata, the chunks, then the finish: in this order and nothing else.
        ASSERT_EQ(all.size(), chunks.size() + 3);
        EXPECT_EQ(all.first().value("step"), "box");
        EXPECT_EQ(all[1].value("step"), "meta");
        EXPECT_EQ(all.last().value("step"), "finish");
        EXPECT_EQ(all.last().value("method"), "PUT");
        // The objects are compared as a whole, so an additional key in the finish request fails
        // too.
        EXPECT_EQ(Body(all.last()), (QJsonObject{{"name", "Morning news"}, {"uploadStatus", "uploaded"}}));
        // JSON numbers are doubles, which hold whole numbers of this size exactly.
        EXPECT_EQ(Body(all[1]).value("fileSize").toDouble(), double(c.size));
        EXPECT_EQ(Body(all[1]).value("name").toString(), "interview");
        // The transfer file was made in the dialog's own folder and is gone.
        EXPECT_FALSE(QFile::exists(d->transferPath()));
        EXPECT_TRUE(d->transferPath().startsWith(d->transferFolder() + "/"));
        EXPECT_EQ(d->state(), 0);
        EXPECT_TRUE(d->form().Send->isEnabled());
        EXPECT_FALSE(d->form().Stop->isEnabled());
        // The bar counts bytes and not percent: it ends at 3670016 in the last case.
        EXPECT_EQ(d->form().progressBar->value(), int(c.size));
    }
}

TEST_F(DiraDialogTest, BoxAndFileBodiesFollowTheForm) {
    output_->size = 1000;
    auto d = MakeDialog();
    d->init(QString::fromStdString(source_));
    d->show();
    // Angle brackets, an ampersand and quotes have to arrive as typed: JSON escaping must be
    // undone by parsing, and no HTML escaping may be added.
    d->form().title->setText("Box <1> & co");
    d->form().description->setPlainText("what \"it\" is");
    d->form().remarks->setText("none");
    d->form().Send->click();
    ASSERT_TRUE(WaitStatus(*d, "Ready !")) << Status(*d).toStdString();
    QList<QJsonObject> boxes = server_.Requests("box");
    ASSERT_EQ(boxes.size(), 1);
    QJsonObject box = Body(boxes[0]);
    // No destination chosen: no "destinations" key at all.
    EXPECT_FALSE(box.contains("destinations"));
    EXPECT_EQ(box.value("name").toString(), "Box <1> & co");
    EXPECT_EQ(box.value("uploadStatus").toString(), "new");
    EXPECT_EQ(box.value("description").toString(), "what \"it\" is");
    EXPECT_EQ(box.value("remark").toString(), "none");
    EXPECT_EQ(box.value("author").toString(), "Ann Author");
    QDateTime created =
        QDateTime::fromString(box.value("userCreationTime").toString(), "yyyy-MM-ddThh:mm:ss.zzz'Z'");
    // The quoted Z in the format is only a literal, so the parsed time counts as local. This
    // relabels it as UTC without moving the clock time.
    created.setTimeSpec(Qt::UTC);
    ASSERT_TRUE(created.isValid()) << box.value("userCreationTime").toString().toStdString();
    // Two minutes leave room for a slow run, while local time sent as if it were UTC would be off
    // by far more in most time zones.
    EXPECT_LT(qAbs(created.secsTo(QDateTime::currentDateTimeUtc())), 120);
    EXPECT_EQ(boxes[0].value("headers").toObject().value("Content-Type").toString(), "application/json");
    // Compact JSON, and its length announced.
    EXPECT_FALSE(boxes[0].value("body").toString().contains("\n"));
    // The length counts bytes, so the text is turned back into UTF-8 before it is measured.
    EXPECT_EQ(boxes[0].value("length").toInt(), boxes[0].value("body").toString().toUtf8().size());
    QJsonObject file = Body(server_.Requests("meta")[0]);
    for (const char* key : {"name", "uploadStatus", "description", "remark", "fileSize", "author",
                            "userCreationTime", "addedTime"})
        EXPECT_TRUE(file.contains(key)) << key;
    // The file's metadata carries the time the dialog itself reports, not one taken anew for the
    // request.
    EXPECT_EQ(file.value("userCreationTime").toString(), d->creationTime());
    // The password travels only in the Authorization header.
    settings_->sync();
    EXPECT_FALSE(zat::ReadAll(settings_->fileName()).contains(zat::ArchiveServer::Password()));
    EXPECT_FALSE(boxes[0].value("body").toString().contains(zat::ArchiveServer::Password()));
    EXPECT_FALSE(Status(*d).contains(zat::ArchiveServer::Password()));
}

TEST_F(DiraDialogTest, DestinationsListDefaultsFirstAndGoIntoTheBox) {
    QJsonObject modes;
    // The server's order is mixed on purpose, and "Radio B" has no "default" key, which has to
    // count as not default. The tree is expected to show the defaults first and each group sorted
    // by name.
    modes["destinations_list"] =
        QJsonArray{QJsonObject{{"name", "Radio A"}, {"default", false}},
                   QJsonObject{{"name", "Main"}, {"default", true}},
                   QJsonObject{{"name", "Late"}, {"default", true}}, QJsonObject{{"name", "Radio B"}}};
    server_.SetModes(modes);
    // The saved choice is a list of names, each closed by a semicolon.
    settings_->setValue("Upload/DIRA/destinations", "Radio B;");
    output_->size = 10;
    auto d = MakeDialog();
    d->init(QString::fromStdString(source_));
    d->show();
    QTreeWidget* tree = d->form().destinations;
    // The list arrives by a request of its own after the show, so the rows have to be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->topLevelItemCount() == 4; }, 15000));
    QStringList labels;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) labels << tree->topLevelItem(i)->text(0);
    EXPECT_EQ(labels, (QStringList{"Late, default", "Main, default", "Radio A", "Radio B"}));
    // A saved choice stands in place of the defaults: "Main" and "Late" are marked as default but
    // not selected.
    ASSERT_EQ(tree->selectedItems().size(), 1);
    EXPECT_EQ(tree->selectedItems()[0]->text(0), "Radio B");
    // Row 2 is "Radio A" in the sorted list; it joins the selection that was restored from the
    // settings.
    tree->topLevelItem(2)->setSelected(true);
    d->form().Send->click();
    ASSERT_TRUE(WaitStatus(*d, "Ready !")) << Status(*d).toStdString();
    QJsonArray sent = Body(server_.Requests("box")[0]).value("destinations").toArray();
    QStringList names;
    for (const QJsonValue& v : sent) names << v.toObject().value("name").toString();
    // Only the set of names matters here, not the order in which the selection is sent.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Radio A", "Radio B"}));
    EXPECT_EQ(settings_->value("Upload/DIRA/destinations").toString().split(';', Qt::SkipEmptyParts).size(),
              2);
}

// One way for the upload to fail: the server applies the rule to the requests of the given step,
// while the steps before it succeed.
struct FailureCase {
    const char* name;
    const char* step;
    QJsonObject rule;
    QString status;   // the status line after the failure
};

// Each failure ends idle: the file is gone, Send is offered, Stop is not, a new
// source is taken, and the next Send uploads that source.
TEST_F(DiraDialogTest, FailuresLeaveAnIdleDialogThatSendsTheNewSource) {
    // Two kinds of failure for each step: an HTTP error, shown with Qt's error code and the HTTP
    // status, and an answer whose body lacks the id or says false, which has a text of its own. An
    // empty id counts as none.
    const FailureCase cases[] = {
        {"box 500",
         "box",
         {{"status", 500}},
         QString("Error at upload:%1, status:500").arg(int(QNetworkReply::InternalServerError))},
        {"box without id", "box", {{"body", QJsonObject{{"ok", true}}}}, "Error at creating box"},
        {"metadata 500",
         "meta",
         {{"status", 500}},
         QString("Error at upload:%1, status:500").arg(int(QNetworkReply::InternalServerError))},
        {"metadata without id", "meta", {{"body", QJsonObject{{"id", ""}}}}, "Error at post file metadata"},
        {"chunk refused", "chunk", {{"body", QJsonObject{{"result", false}}}}, "Error at uploading"},
        {"chunk 500",
         "chunk",
         {{"status", 500}},
         QString("Error at upload:%1, status:500").arg(int(QNetworkReply::InternalServerError))},
        {"finish refused", "finish", {{"body", QJsonObject{{"result", false}}}}, "Error at finishing box"},
        {"finish 500",
         "finish",
         {{"status", 500}},
         QString("Error at upload:%1, status:500").arg(int(QNetworkReply::InternalServerError))},
    };
    // Another base name than the first source, so that the metadata tells which file was sent.
    std::string second = temp_.File("second.wav");
    Sox(second, 1);
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        server_.SetModes(QJsonObject{{c.step, c.rule}});
        // Ten bytes over a chunk makes two chunks, so a refused chunk stops an upload that still
        // has one to send.
        output_->size = kMiB + 10;
        auto d = MakeDialog();
        d->init(QString::fromStdString(source_));
        d->show();
        d->form().Send->click();
        ASSERT_TRUE(WaitStatus(*d, c.status)) << Status(*d).toStdString();
        EXPECT_EQ(d->state(), 0);
        EXPECT_TRUE(d->form().Send->isEnabled());
        EXPECT_FALSE(d->form().Stop->isEnabled());
        EXPECT_FALSE(QFile::exists(d->transferPath())) << d->transferPath().toStdString();

        // Takes the failure away; the same dialog, not a new one, must now be able to upload.
        server_.SetModes(QJsonObject());
        d->init(QString::fromStdString(second));
        ASSERT_EQ(d->form().filename->text(), "second");
        // The failed attempt and the earlier cases may have recorded metadata already, so only the
        // increase by one is checked.
        int metas = server_.Requests("meta").size();
        d->form().Send->click();
        ASSERT_TRUE(WaitStatus(*d, "Ready !")) << Status(*d).toStdString();
        QList<QJsonObject> meta = server_.Requests("meta");
        ASSERT_EQ(meta.size(), metas + 1);
        EXPECT_EQ(Body(meta.last()).value("name").toString(), "second");
    }
}

TEST_F(DiraDialogTest, WrongCredentialsAreRefusedWithTheStatusCode) {
    // Only the user name is wrong; the slot still hands out the right password.
    credentialsUser_ = "intruder";
    output_->size = 100;
    auto d = MakeDialog();
    d->init(QString::fromStdString(source_));
    d->show();
    d->form().Send->click();
    ASSERT_TRUE(WaitStatus(
        *d, QString("Error at upload:%1, status:401").arg(int(QNetworkReply::AuthenticationRequiredError))))
        << Status(*d).toStdString();
    EXPECT_EQ(d->state(), 0);
    EXPECT_TRUE(d->form().Send->isEnabled());
    EXPECT_FALSE(QFile::exists(d->transferPath()));
    // The box request is already refused, so the metadata must not follow.
    EXPECT_TRUE(server_.Requests("meta").isEmpty());
}

TEST_F(DiraDialogTest, StopDuringASlowChunkCancelsIt) {
    // Holds back the answer to the chunk, so that Stop is pressed while that request is still
    // open.
    server_.SetModes(QJsonObject{{"chunk", QJsonObject{{"delay", 20}}}});
    output_->size = 3 * kMiB;
    auto d = MakeDialog();
    d->init(QString::fromStdString(source_));
    d->show();
    d->form().Send->click();
    ASSERT_TRUE(WaitStatus(*d, "Uploading")) << Status(*d).toStdString();
    ASSERT_EQ(d->state(), 2);
    ASSERT_TRUE(d->form().Stop->isEnabled());
    // The path is kept and the file seen to exist before Stop; otherwise its absence afterwards
    // would prove nothing.
    QString path = d->transferPath();
    ASSERT_TRUE(QFile::exists(path));
    d->form().Stop->click();
    // The status is 0 because no HTTP answer had come when the request was aborted; the error code
    // is the one Qt gives a cancelled request.
    ASSERT_TRUE(WaitStatus(
        *d, QString("Error at upload:%1, status:0").arg(int(QNetworkReply::OperationCanceledError)), 10000))
        << Status(*d).toStdString();
    EXPECT_EQ(d->state(), 0);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(d->form().Send->isEnabled());
    EXPECT_FALSE(d->form().Stop->isEnabled());
    // Gives the event loop time to send a request that should not come, such as a finish after the
    // cancelled chunk.
    QTest::qWait(300);
    EXPECT_TRUE(server_.Requests("finish").isEmpty());
}

TEST_F(DiraDialogTest, HistoryRowsAndItsError) {
    QJsonObject modes;
    modes["history_list"] =
        QJsonArray{QJsonObject{{"box", QJsonObject{{"name", "Box one"},
                                                   {"userLastModificationTime", "2024-03-05T14:07:09.000Z"},
                                                   {"uploadStatus", "uploaded"}}}},
                   QJsonObject{{"box", QJsonObject{{"name", "Box two"},
                                                   {"userLastModificationTime", "2024-03-06T08:00:00.500Z"},
                                                   {"uploadStatus", "new"}}}}};
    server_.SetModes(modes);
    auto d = MakeDialog();
    d->show();
    // Turning to this tab is what asks the server for the history.
    d->form().tabWidgetDira->setCurrentIndex(1);
    QTreeWidget* history = d->form().history;
    ASSERT_TRUE(QTest::qWaitFor([&] { return history->topLevelItemCount() == 2; }, 15000));
    // The server sends UTC, and the row shows local time in the system's short format, so the
    // expected text is built the same way and holds in any time zone.
    QDateTime first(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);
    EXPECT_EQ(history->topLevelItem(0)->text(0), "Box one");
    EXPECT_EQ(history->topLevelItem(0)->text(1),
              QLocale::system().toString(first.toLocalTime(), QLocale::ShortFormat));
    EXPECT_EQ(history->topLevelItem(0)->text(2), "uploaded");
    EXPECT_EQ(history->topLevelItem(1)->text(2), "new");
    QList<QJsonObject> gets = server_.Requests("history");
    ASSERT_EQ(gets.size(), 1);
    EXPECT_EQ(gets[0].value("headers").toObject().value("Authorization").toString(), ExpectedAuth());

    server_.SetModes(QJsonObject{{"history", QJsonObject{{"status", 500}}}});
    // The history is fetched on a change of tab, and setting the current index again would change
    // nothing, so the test leaves the tab and comes back.
    d->form().tabWidgetDira->setCurrentIndex(0);
    d->form().tabWidgetDira->setCurrentIndex(1);
    ASSERT_TRUE(WaitStatus(
        *d, QString("Error at history:%1, status:500").arg(int(QNetworkReply::InternalServerError))))
        << Status(*d).toStdString();
    // The rows of the earlier answer are gone after the failure, and only the placeholder is left.
    ASSERT_EQ(history->topLevelItemCount(), 1);
    EXPECT_EQ(history->topLevelItem(0)->text(0), "Getting history...");
}

TEST_F(DiraDialogTest, EngineFileArrivesWholeAndFieldsRoundTrip) {
    auto d = MakeDialog(true);
    d->init(QString::fromStdString(source_));
    d->show();
    d->form().codec->setCurrentIndex(1);
    // QComboBox emits activated only for a choice made by the user, so after setCurrentIndex the
    // slot has to be called by hand.
    d->on_codec_activated(1);
    // The codec id is not the row in the box: row 1 has id 0. The settings keep the id, and a new
    // dialog has to find row 1 from it again.
    EXPECT_EQ(d->codecId(), 0);
    EXPECT_TRUE(d->form().bwf->isVisibleTo(d.get()));
    d->form().bwf->setChecked(true);
    d->form().title->setText("Engine made");
    d->form().remarks->setText("checked");
    d->form().Send->click();
    ASSERT_TRUE(WaitStatus(*d, "Ready !")) << Status(*d).toStdString();
    QByteArray arrived = server_.Stored("file-1.bin");
    ASSERT_GT(arrived.size(), 1000);
    EXPECT_EQ(Body(server_.Requests("meta")[0]).value("fileSize").toDouble(), double(arrived.size()));
    EXPECT_EQ(arrived.left(4), "RIFF");   // a broadcast-wave file around the MPEG audio

    // What saveFields wrote comes back in a new dialog.
    EXPECT_EQ(settings_->value("Upload/DIRA/codec").toInt(), 0);
    EXPECT_TRUE(settings_->value("Upload/DIRA/BWF").toBool());
    // It shares the settings with the first dialog, so whatever it shows has been through the ini
    // settings.
    auto again = MakeDialog(true);
    EXPECT_EQ(again->form().title->text(), "Engine made");
    EXPECT_EQ(again->form().remarks->text(), "checked");
    EXPECT_EQ(again->form().codec->currentIndex(), 1);
    EXPECT_TRUE(again->form().bwf->isChecked());

    // WAVE hides bit rate and BWF; AAC-HE hides BWF only.
    d->form().codec->setCurrentIndex(2);
    d->on_codec_activated(2);
    EXPECT_FALSE(d->form().bitrate->isVisibleTo(d.get()));
    EXPECT_FALSE(d->form().bwf->isVisibleTo(d.get()));
    d->form().codec->setCurrentIndex(0);
    d->on_codec_activated(0);
    EXPECT_TRUE(d->form().bitrate->isVisibleTo(d.get()));
    EXPECT_FALSE(d->form().bwf->isVisibleTo(d.get()));
    // Hiding the box also clears its tick, so a choice the user no longer sees is not left set.
    EXPECT_FALSE(d->form().bwf->isChecked());

    QString path = QString(zt::paths::kScreenshotDir) + "/dira_dialog.png";
    QDir().mkpath(zt::paths::kScreenshotDir);
    EXPECT_TRUE(d->grab().save(path));
}

TEST_F(DiraDialogTest, TransferFolderIsPrivateAndNotTheWorkingDirectory) {
    auto d = MakeDialog();
    QString folder = d->transferFolder();
    ASSERT_FALSE(folder.isEmpty());
    // Canonical paths resolve symbolic links, so the same folder under two names would be noticed.
    EXPECT_NE(QDir(folder).canonicalPath(), QDir::current().canonicalPath());
    struct stat st {};
    ASSERT_EQ(stat(folder.toLocal8Bit().constData(), &st), 0);
    // The mask covers all rights of the group and of others: 0700 passes, 0750 does not.
    EXPECT_EQ(st.st_mode & 0077, 0u);
    // A name that would leave the folder is refused before anything is made.
    output_->size = 10;
    d->init(QString::fromStdString(source_));
    d->show();
    d->form().filename->setText("../escape");
    d->form().Send->click();
    EXPECT_TRUE(server_.Requests("box").isEmpty());
    EXPECT_FALSE(QFile::exists(folder + "/../escape.wav"));
    // Read straight after the click, without running the event loop: the refusal has to happen
    // within the click itself.
    EXPECT_EQ(d->state(), 0);
    EXPECT_TRUE(d->form().Send->isEnabled());
}

// The credentials go with every request: an address without TLS gets none, and one
// whose certificate is not trusted gets none either.
TEST_F(DiraDialogTest, CredentialsGoOnlyOverVerifiedHttps) {
    struct Case {
        QString scheme;
        bool trusted;
        QString status;
    };
    // The first row is refused for its scheme, with the address shown as the dialog completes it,
    // including the final slash. For the second the exact text is left open, as an empty status is
    // not compared.
    const Case cases[] = {
        {"http", true,
         QString(
             "The server address http://127.0.0.1:%1/dira/ does not begin with https://: the user name and "
             "password are sent only over an encrypted connection with a verified certificate")
             .arg(server_.port())},
        {"https", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme.toStdString());
        settings_->setValue("Upload/DIRA/URL",
                            QString("%1://127.0.0.1:%2/dira").arg(c.scheme).arg(server_.port()));
        // This must come before MakeDialog, which hands the list over. The list stays empty
        // afterwards, so the untrusted row has to be the last.
        if (!c.trusted) trusted_.clear();
        auto d = MakeDialog();
        d->show();
        d->init(QString::fromStdString(source_));
        d->form().Send->click();
        // Nothing is supposed to reach the server, so there is no event to wait for, only a fixed
        // time in which a request could have arrived.
        QTest::qWait(1500);
        if (!c.status.isEmpty()) { EXPECT_EQ(Status(*d), c.status); }
        EXPECT_FALSE(Status(*d).startsWith("Upload ready"));
        // This covers the request for destinations made by the show as well as the upload, since
        // both would carry the credentials.
        EXPECT_TRUE(server_.Requests().isEmpty()) << server_.Requests().size();
    }
}

}   // namespace
