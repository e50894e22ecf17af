// The upload dialog end to end: the engine's renderer makes the transfer file,
// real vsftpd and sshd receive it, ffprobe reads what arrived.
#include "build_paths.h"
#include "upload_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "engine_renderer.h"
#include "livelib.h"
#include "playlist_file.h"
#include "ports.h"
#include "process.h"
#include "stalling_relay.h"
#include "tempdir.h"
#include "peer_fixture.h"
#include "upload_peers.h"

namespace {

// Runs the command through the shell and returns what it wrote to standard output. The exit status
// is dropped and a command that can't be started gives an empty string, so a failure shows only as
// a text that differs from the expected one.
std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        // fread returns 0 at the end of the output, which ends the loop; appending by count keeps
        // short reads and zero bytes intact.
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// "codec_name,sample_rate|format_name" of a file's first audio stream.
std::string Probe(const std::string& path) {
    // Standard error is merged in, so a failed comparison shows ffprobe's own complaint. The path
    // stands in single quotes and must not contain one.
    std::string s = Shell(
        "ffprobe -v error -select_streams a:0 -show_entries stream=codec_name,sample_rate "
        "-show_entries format=format_name -of csv=p=0 '" +
        path + "' 2>&1");
    // Puts the result on one line: "aac,48000" and "aac", each ending in a newline, become
    // "aac,48000|aac|", with a bar at the end as well.
    for (auto& c : s)
        if (c == '\n') c = '|';
    return s;
}

// A file that can't be opened and an empty file both give an empty array, so a caller that
// compares contents has to check for emptiness first.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every Qt message while alive, for the check that no credential is logged.
class MessageCapture {
public:
    // Qt takes a plain function pointer as message handler, so the lambda can't capture this and
    // reaches the object through instance_. That pointer is set before either hook is installed,
    // because a message may come at once. Only one capture can be alive at a time.
    MessageCapture() {
        instance_ = this;
        // Messages may come from any thread, hence the lock. The previous handler is not called,
        // so Qt's messages don't reach the console while the capture lives.
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            std::lock_guard<std::mutex> lock(instance_->mutex_);
            instance_->lines_ << text;
        });
        // The transfer code logs through a sink of its own; both sources end up in the same list.
        transfer::SetLogSink([](const std::string& line) {
            std::lock_guard<std::mutex> lock(instance_->mutex_);
            instance_->lines_ << QString::fromStdString(line);
        });
    }
    // Both hooks are taken out before instance_ is cleared, since each of them dereferences it. Qt
    // gets its earlier handler back, while the transfer log is simply left without a sink.
    ~MessageCapture() {
        qInstallMessageHandler(previous_);
        transfer::SetLogSink(nullptr);
        instance_ = nullptr;
    }
    // Returns a copy made under the lock, so the caller can walk through it while other threads
    // still add lines.
    QStringList Lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    static MessageCapture* instance_;
    QtMessageHandler previous_;
    std::mutex mutex_;
    QStringList lines_;
};
MessageCapture* MessageCapture::instance_ = nullptr;

// The longest time the GUI thread went without a turn of its event loop.
class LoopWatch {
public:
    // A 5 ms timer marks the turns of the event loop of the thread that creates the watch:
    // whenever that thread is busy or blocked, the timer can't fire and the distance between two
    // ticks grows. The clock starts first because Tick() reads it.
    LoopWatch() {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(5);
    }
    // Ticks once more by hand so that a gap still open counts too: with the last tick at 100 ms
    // and a call at 900 ms, the result is at least 800.
    qint64 LongestGapMs() {
        Tick();
        return longest_;
    }

private:
    void Tick() {
        qint64 now = clock_.elapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0, longest_ = 0;
};

// Gives each test services that point into its temporary directory, and a source file to send. No
// server runs yet: a test starts the ones it needs, calls Servers() to write the destinations,
// then creates the dialog with MakeDialog() and loads a file with Open().
class UploadDialogTest : public zt::UploadPeersTest {
protected:
    void SetUp() override {
        zt::UploadPeersTest::SetUp();
        // A fatal assertion in the base class only leaves the base's SetUp(), so without this
        // check the set-up would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        settings_ =
            std::make_unique<QSettings>(QString::fromStdString(temp_.File("zenu.ini")), QSettings::IniFormat);
        // A plain pointer: the fixture keeps ownership, and the dialogs, being locals of the
        // tests, are gone before it is.
        services_.settings = settings_.get();
        services_.renderer = EngineUploadRenderer();
        services_.knownHostsFile = QString::fromStdString(temp_.File("known_hosts"));
        // Notes each question as "host fingerprint" and answers with acceptKeys_ as it stands at
        // that moment, so a test can change the answer between two sends and count how often it
        // was asked.
        services_.acceptHostKey = [this](const QString& host, const QString& fingerprint) {
            offered_ << host + " " + fingerprint;
            return acceptKeys_;
        };
        source_ = temp_.File("take.wav");
        // Three seconds of 16-bit stereo at 48 kHz are 3 x 48000 x 4 = 576000 bytes of samples,
        // the size behind the transfer times in the throttled tests.
        MakeWav(source_, 3, 2);
    }

    static void MakeWav(const std::string& path, int seconds, int channels) {
        std::string cmd = "sox -n -r 48000 -b 16 -c " + std::to_string(channels) + " '" + path + "' synth " +
                          std::to_string(seconds) + " sine 440 vol 0.5";
        // The assertion leaves only this helper. A caller goes on after a failed sox, with the
        // failure already recorded against the test.
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    // The default server; extra entries as full records.
    void Servers(const QString& url, const QString& dir, const QStringList& extra = {}) {
        // User and password stay empty, so the dialog has to ask for them through its credentials
        // signal.
        settings_->setValue("Upload/FTP/URL", url);
        settings_->setValue("Upload/FTP/Directory", dir);
        settings_->setValue("Upload/FTP/User", "");
        settings_->setValue("Upload/FTP/Password", "");
        // Counts the extra entries only. A record reads "name,host,directory,user,password", and
        // Server0 appears at index 1 of the server box, after "Default".
        settings_->setValue("Upload/FTP/NrServers", extra.size());
        for (int i = 0; i < extra.size(); ++i)
            settings_->setValue(QString("Upload/FTP/Server%1").arg(i), extra[i]);
    }

    // Stand-in of the options' credential getter: the stored values are plain
    // here; an empty one gets the default server's.
    std::unique_ptr<Upload> MakeDialog() {
        auto d = std::make_unique<Upload>(services_);
        // A lambda connected without a context object is called directly, so both strings are
        // filled in by the time the signal's emission returns. Values that are already set are
        // left as they are.
        QObject::connect(d.get(), &Upload::GetUploadCredentials, [](QString* user, QString* password) {
            if (user->isEmpty()) *user = zt::UploadUser::Name();
            if (password->isEmpty()) *password = zt::UploadUser::Password();
        });
        return d;
    }

    // Index 0 is AAC, 1 is MP2 and 2 is WAVE. A combo box emits activated only for a user's
    // choice, not for setCurrentIndex(), so the slot is called by hand; the tests do the same for
    // the server box.
    void Open(Upload& d, const std::string& file, int codecIndex = 0) {
        d.init(QString::fromStdString(file));
        d.show();
        d.form().codec->setCurrentIndex(codecIndex);
        d.on_codec_activated(codecIndex);
    }

    // Runs the event loop while it waits, which is what lets the dialog follow its transfer. Only
    // the start of the text is compared, and a status that already matches returns at once.
    static bool WaitStatus(Upload& d, const QString& prefix, int ms = 30000) {
        return QTest::qWaitFor([&] { return d.form().statustext->text().startsWith(prefix); }, ms);
    }
    static QString Status(const Upload& d) { return d.form().statustext->text(); }

    std::unique_ptr<QSettings> settings_;
    UploadServices services_;
    QStringList offered_;
    // The answer to an unknown host key; read at the time of the question.
    bool acceptKeys_ = true;
    std::string source_;
};

TEST_F(UploadDialogTest, AacToFtpArrivesWhole) {
    StartFtp();
    Servers(QString::fromStdString(ftp_.Host()), "in");
    MessageCapture messages;
    auto d = MakeDialog();
    Open(*d, source_, 0);
    ASSERT_EQ(d->form().bitrate->currentText(), "64000");
    ASSERT_TRUE(d->form().Send->isEnabled());
    d->form().Send->click();
    // The conversion runs inside click(), so the transfer file is complete here. Its bytes are
    // read before the event loop turns again, because the dialog deletes the file once the upload
    // has succeeded.
    QString local = d->transferPath();
    ASSERT_TRUE(QFile::exists(local)) << local.toStdString();
    QByteArray sent = ReadAll(local);
    ASSERT_FALSE(sent.isEmpty());
    ASSERT_TRUE(WaitStatus(*d, "Upload ready")) << Status(*d).toStdString();
    EXPECT_EQ(Status(*d), "Upload ready: take.aac");
    EXPECT_EQ(d->form().progressBar->value(), d->form().progressBar->maximum());
    // Without this, a bar of 0 out of 0 would pass the comparison above.
    EXPECT_GT(d->form().progressBar->maximum(), 0);
    EXPECT_FALSE(QFile::exists(local));
    EXPECT_TRUE(d->form().Send->isEnabled());
    EXPECT_FALSE(d->form().Stop->isEnabled());
    EXPECT_EQ(d->form().Exit->text(), "Done");
    EXPECT_EQ(QByteArray::fromStdString(root_.Read("in/take.aac")), sent);
    EXPECT_EQ(Probe(root_.path() + "/in/take.aac"), "aac,48000|aac|");
    // Looks at Qt's messages and the transfer log alike, over the whole send including the login.
    for (const QString& line : messages.Lines()) {
        EXPECT_FALSE(line.contains(zt::UploadUser::Password())) << line.toStdString();
    }
    EXPECT_FALSE(root_.Exists("in/" + transfer::TemporaryName("take.aac")));

    // The next file: the last one's outcome goes, the destination shows.
    std::string next = temp_.File("next.wav");
    MakeWav(next, 1, 1);
    d->init(QString::fromStdString(next));
    EXPECT_EQ(Status(*d), "Sends the whole file to " + QString::fromStdString(ftp_.Host()) + " in");
    EXPECT_LT(d->form().progressBar->value(), d->form().progressBar->maximum());
    EXPECT_TRUE(d->form().server->isVisible());
    EXPECT_EQ(d->form().server->currentText(), "Default");
}

// Trust on first use: the unknown key is offered with its fingerprint, then pinned.
TEST_F(UploadDialogTest, Mp2BwfToSftpDirectory) {
    StartSftp();
    // The path in the URL and the directory setting add up: "/in" and "news" put the file into
    // in/news.
    Servers(QString("sftp://127.0.0.1:%1/in").arg(sshd_.port()), "news");
    auto d = MakeDialog();
    Open(*d, source_, 1);
    // With BWF the MP2 stream is wrapped in a WAV container, so the name ends in .bwf and ffprobe
    // reports the codec as mp2 but the format as wav.
    d->form().bwf->setChecked(true);
    d->form().Send->click();
    ASSERT_TRUE(WaitStatus(*d, "Upload ready")) << Status(*d).toStdString();
    EXPECT_EQ(Status(*d), "Upload ready: take.bwf");
    ASSERT_EQ(offered_.size(), 1);
    EXPECT_EQ(offered_[0], QString("127.0.0.1 ") + QString::fromStdString(sshd_.Fingerprint()));
    EXPECT_EQ(Probe(root_.path() + "/in/news/take.bwf"), "mp2,48000|wav|");
    // The second send finds the key pinned and asks nothing.
    d->form().Send->click();
    ASSERT_TRUE(WaitStatus(*d, "Upload ready")) << Status(*d).toStdString();
    EXPECT_EQ(offered_.size(), 1);
}

// Two different refusals: first the user declines an unknown key, then the known-hosts file holds
// another key for the same server. The second must fail without a question, although the answer
// would now be yes.
TEST_F(UploadDialogTest, RefusedHostKeys) {
    StartSftp();
    Servers(QString("sftp://127.0.0.1:%1/in").arg(sshd_.port()), "news");
    acceptKeys_ = false;
    auto d = MakeDialog();
    Open(*d, source_, 0);
    d->form().Send->click();
    ASSERT_TRUE(WaitStatus(*d, "The host key of 127.0.0.1 was not accepted", 5000))
        << Status(*d).toStdString();
    EXPECT_EQ(offered_.size(), 1);

    std::string other = zt::MakeHostKey(temp_.File("other_key"));
    // Known-hosts files write a host on a non-standard port as "[host]:port". Opening the stream
    // truncates the file, so the foreign key is the only entry.
    std::ofstream(services_.knownHostsFile.toStdString())
        << "[127.0.0.1]:" << sshd_.port() << " " << other << "\n";
    acceptKeys_ = true;
    d->form().Send->click();
    ASSERT_TRUE(WaitStatus(*d, "The host key of 127.0.0.1 has changed", 5000)) << Status(*d).toStdString();
    // The message names the fingerprint the server really presented, not that of the key on file.
    EXPECT_TRUE(Status(*d).contains(QString::fromStdString(sshd_.Fingerprint())));
    // Still the one question from the first attempt.
    EXPECT_EQ(offered_.size(), 1);
    EXPECT_FALSE(root_.Exists("in/news/take.aac"));
    EXPECT_TRUE(d->form().Send->isEnabled());
    EXPECT_FALSE(QFile::exists(d->transferPath()));
}

TEST_F(UploadDialogTest, FailuresShowTheirText) {
    StartFtp();
    // A second FTP server over the same root that refuses writing, so login and folder change
    // succeed and the store itself fails.
    zt::VsftpdPeer readOnly;
    zt::VsftpdPeer::Options ro;
    ro.writable = false;
    std::string error;
    ASSERT_TRUE(readOnly.Start(root_.path(), ro, temp_.path(), &error)) << error;
    StartSftp();
    // The server's real key is pinned in advance, so the SFTP cases get past the host key without
    // a question and fail where each of them is meant to.
    std::ofstream(services_.knownHostsFile.toStdString())
        << "[127.0.0.1]:" << sshd_.port() << " " << sshd_.PublicKey() << "\n";
    QString ftp = QString::fromStdString(ftp_.Host());
    QString sftp = QString("sftp://127.0.0.1:%1/in").arg(sshd_.port());
    QString pw = zt::UploadUser::Password(), user = zt::UploadUser::Name();
    struct Case {
        QString record;
        QString status;
    };
    // A port that was free a moment ago: with no listener behind it, the connection is refused.
    QString nobody = QString("127.0.0.1:%1").arg(zt::FreeTcpPort());
    // Texts that begin with "Can not" are compared whole further down; "FTP error: " is only a
    // prefix, as the rest depends on the failure.
    const Case cases[] = {
        {"wrong," + ftp + ",in," + user + ",bad-pw", "Can not log in"},
        {"unreachable," + nobody + ",in," + user + "," + pw, "Can not connect"},
        {"nodir," + ftp + ",nodir," + user + "," + pw, "Can not change to directory nodir"},
        {"sftpbad," + sftp + ",news," + user + ",bad-pw", "Can not log in"},
        {"sftpunreachable,sftp://" + nobody + "/in,news," + user + "," + pw, "Can not connect"},
        {"sftpnodir," + sftp + ",nodir," + user + "," + pw, "FTP error: "},
        {"readonly," + QString::fromStdString(readOnly.Host()) + ",in," + user + "," + pw, "FTP error: "},
    };
    QStringList records;
    for (const auto& c : cases) records << c.record;
    Servers(ftp, "in", records);
    auto d = MakeDialog();
    Open(*d, source_, 0);
    // One dialog goes through all the cases, so each failure also has to leave it ready for the
    // next send.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].record.toStdString());
        // Index 0 is the "Default" entry, so case i sits at i + 1.
        d->form().server->setCurrentIndex(i + 1);
        d->on_server_activated(i + 1);
        d->form().Send->click();
        ASSERT_TRUE(WaitStatus(*d, cases[i].status)) << Status(*d).toStdString();
        if (cases[i].status.startsWith("Can not")) { EXPECT_EQ(Status(*d), cases[i].status); }
        EXPECT_FALSE(Status(*d).startsWith("Upload ready"));
        EXPECT_TRUE(d->form().Send->isEnabled());
        EXPECT_FALSE(d->form().Stop->isEnabled());
        EXPECT_EQ(d->state(), 0);
        // A refused upload keeps its file until the dialog is closed.
        EXPECT_EQ(QFile::exists(d->transferPath()), cases[i].status == "FTP error: ");
    }
    // The last case is the read-only server, whose transfer file was just seen to exist; that
    // makes its absence after hide() meaningful.
    QString kept = d->transferPath();
    d->hide();
    EXPECT_FALSE(QFile::exists(kept));
    EXPECT_FALSE(root_.Exists("in/take.aac"));
}

// The default server's credentials fill only the "Default" entry.
TEST_F(UploadDialogTest, DefaultCredentialsStayWithTheDefaultEntry) {
    StartFtp();
    QString ftp = QString::fromStdString(ftp_.Host());
    // The same server and folder as the default entry, but with user and password left empty. Its
    // login must fail even though the default's credentials would work there; the second send,
    // through "Default", shows that the server itself is fine.
    Servers(ftp, "in", {"other," + ftp + ",in,,"});
    auto d = MakeDialog();
    Open(*d, source_, 0);
    d->form().server->setCurrentIndex(1);
    d->on_server_activated(1);
    d->form().Send->click();
    ASSERT_TRUE(WaitStatus(*d, "Can not log in")) << Status(*d).toStdString();
    d->form().server->setCurrentIndex(0);
    d->on_server_activated(0);
    d->form().Send->click();
    ASSERT_TRUE(WaitStatus(*d, "Upload ready")) << Status(*d).toStdString();
}

TEST_F(UploadDialogTest, StopWhileSendingCancelsAndSecondSendIsRefused) {
    StartFtp();
    Servers(QString::fromStdString(ftp_.Host()), "in");
    // Slows the sending so that the transfer is still running through all the steps up to the
    // Stop.
    services_.maxSendRate = 40000;
    auto d = MakeDialog();
    Open(*d, source_, 2);   // WAVE: 576 kB, some 14 s at this rate
    d->form().Send->click();
    ASSERT_TRUE(WaitStatus(*d, "Uploading: take.wav", 5000)) << Status(*d).toStdString();
    // Progress above zero means data has really gone out, so the Stop below hits a transfer in the
    // middle of the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->form().progressBar->value() > 0; }, 10000));
    EXPECT_EQ(d->form().Exit->text(), "Hide");
    EXPECT_TRUE(d->form().Stop->isEnabled());
    QString path = QString(zt::paths::kScreenshotDir) + "/upload_dialog_transfer.png";
    QDir().mkpath(zt::paths::kScreenshotDir);
    EXPECT_TRUE(d->grab().save(path));

    // Shown again while sending, Send is enabled, but a click leaves the transfer alone.
    d->hide();
    d->show();
    // Kept to compare by address: the same task after the refused send means it was neither
    // replaced nor restarted.
    const transfer::Task* running = d->task();
    QString file = d->transferPath();
    ASSERT_NE(running, nullptr);
    d->on_Send_clicked();
    EXPECT_EQ(Status(*d), "A transfer is running");
    EXPECT_EQ(d->task(), running);
    EXPECT_TRUE(QFile::exists(file));

    d->form().Stop->click();
    ASSERT_TRUE(WaitStatus(*d, "FTP cancelled", 15000)) << Status(*d).toStdString();
    EXPECT_TRUE(d->form().Send->isEnabled());
    EXPECT_FALSE(d->form().Stop->isEnabled());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(root_.Exists("in/take.wav"));
    // The remote leftover is removed in the background after the status already says cancelled, so
    // the temporary name can be checked only once the clean-ups are done.
    EXPECT_TRUE(transfer::WaitForCleanups(10000));
    EXPECT_FALSE(root_.Exists("in/" + transfer::TemporaryName("take.wav")));
}

// Servers that stop answering, after the login or in the middle of the file: the
// window answers throughout, Stop ends the attempt within a second, and without a
// Stop the step ends at its time-out with a message that says what happened. The
// folder never holds a partial file under the file's own name.
TEST_F(UploadDialogTest, StallingServersNeitherFreezeTheWindowNorHoldTheSend) {
    StartFtp();
    StartSftp();
    std::ofstream(services_.knownHostsFile.toStdString())
        << "[127.0.0.1]:" << sshd_.port() << " " << sshd_.PublicKey() << "\n";
    // Short enough to wait for, and the source of the "nothing for 4 s" in the expected texts.
    services_.stepTimeoutMs = 4000;
    services_.maxSendRate = 150000;   // WAVE: 576 kB, some 4 s
    // AtFolderChange puts a relay in front of the FTP server, MidTransfer freezes the server once
    // progress shows, and BeforeSend freezes it before Send is clicked. Each stall is run once
    // with Stop and once left to its time-out.
    enum Stall { AtFolderChange, MidTransfer, BeforeSend };
    struct Case {
        const char* name;
        bool sftp;
        Stall stall;
        bool stop;
        QString status;
    };
    const Case cases[] = {
        {"ftp, folder change, Stop", false, AtFolderChange, true, "FTP cancelled"},
        {"ftp, folder change", false, AtFolderChange, false,
         "The server stopped answering at the change to directory in (nothing for 4 s)"},
        {"ftp, mid-transfer, Stop", false, MidTransfer, true, "FTP cancelled"},
        {"ftp, mid-transfer", false, MidTransfer, false,
         "The server stopped answering during the upload (nothing for 4 s)"},
        {"sftp, mid-transfer, Stop", true, MidTransfer, true, "FTP cancelled"},
        {"sftp, mid-transfer", true, MidTransfer, false,
         "The server stopped answering during the upload (nothing for 4 s)"},
        {"sftp, before the login, Stop", true, BeforeSend, true, "FTP cancelled"},
        {"sftp, before the login", true, BeforeSend, false,
         "The server stopped answering during the login (nothing for 4 s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the dialog, so it is destroyed after it and the connection's far end
        // outlasts the dialog.
        std::unique_ptr<zt::StallingRelay> relay;
        QString url = QString::fromStdString(ftp_.Host());
        if (c.sftp) {
            url = QString("sftp://127.0.0.1:%1").arg(sshd_.port());
        } else if (c.stall == AtFolderChange) {
            // CWD is FTP's command for changing the directory, so the login passes and the next
            // step is the one that hangs.
            relay = std::make_unique<zt::StallingRelay>(ftp_.port(), "CWD ");
            ASSERT_TRUE(relay->Start());
            url = QString("127.0.0.1:%1").arg(relay->port());
        }
        Servers(url, "in");
        auto d = MakeDialog();
        Open(*d, source_, 2);
        // On a thread of its own: the look through /proc is no part of the window's time.
        auto freeze = [&](bool on) {
            std::atomic<bool> done{false};
            std::thread t([&] {
                c.sftp ? sshd_.Freeze(on) : ftp_.Freeze(on);
                done = true;
            });
            // Waiting through the event loop keeps the window's timer running; joining straight
            // away would block this thread and count as a freeze of the window. The check is
            // non-fatal so that join() is reached in any case, since destroying a thread that is
            // still joinable ends the program.
            EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
            t.join();
        };
        if (c.stall == BeforeSend) freeze(true);
        // From the hand-over to the network steps: the conversion before it runs on
        // this thread between its blocks.
        d->form().Send->click();
        LoopWatch watch;
        if (c.stall == MidTransfer) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return d->form().progressBar->value() > 0; }, 10000))
                << Status(*d).toStdString();
            freeze(true);
        }
        if (relay) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return relay->Stalled(); }, 10000));
        }
        // Gives the attempt time to settle into the stall. After it state() is 0, as it covers the
        // local steps of this send, and only the task shows that the attempt is still going on.
        QTest::qWait(300);
        EXPECT_EQ(d->state(), 0);
        EXPECT_NE(d->task(), nullptr) << Status(*d).toStdString();
        QElapsedTimer ended;
        ended.start();
        if (c.stop) {
            d->form().Stop->click();
            ASSERT_TRUE(WaitStatus(*d, c.status, 5000)) << Status(*d).toStdString();
            // Well below the 4 s of the step's time-out, so it must be the Stop that ended the
            // attempt.
            EXPECT_LT(ended.elapsed(), 1000);
        } else {
            ASSERT_TRUE(WaitStatus(*d, c.status, 20000)) << Status(*d).toStdString();
            EXPECT_EQ(Status(*d), c.status);
        }
        // A window held by a network step misses seconds. An idle event loop's own
        // longest gap was measured up to 167 ms on a loaded machine (load 31 on 8
        // cores; under 50 ms when quiet).
        EXPECT_LT(watch.LongestGapMs(), 250);
        EXPECT_TRUE(d->form().Send->isEnabled());
        EXPECT_FALSE(d->form().Stop->isEnabled());
        EXPECT_EQ(d->task(), nullptr);
        // Runs for the relay case too, where nothing was frozen.
        freeze(false);
        // Once it runs again, the server may still work through what had reached it before; the
        // folder is checked only after it had time to do so.
        QTest::qWait(500);
        EXPECT_FALSE(root_.Exists("in/take.wav"));
    }
    EXPECT_TRUE(transfer::WaitForCleanups(10000));
}

// Stopped while it waits for a place: the task ends as cancelled before it ran.
TEST_F(UploadDialogTest, StopBeforeTheTaskRuns) {
    StartFtp();
    Servers(QString::fromStdString(ftp_.Host()), "in");
    // With a single place, the blocker keeps the dialog's task in the queue.
    transfer::SetMaxRunningTasks(1);
    // Declared before the blocker, which refers to it until its loop ends.
    std::atomic<bool> release{false};
    transfer::Task blocker([&](const std::atomic<bool>& cancel, const transfer::Task::Percent&) {
        while (!release && !cancel) QThread::msleep(5);
        return transfer::TransferResult{};
    });
    ASSERT_TRUE(blocker.Run());
    // The blocker must hold the place before the dialog sends, or the dialog's task could start
    // instead of queueing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return blocker.Status() == transfer::TaskRunning; }, 5000));
    auto d = MakeDialog();
    Open(*d, source_, 0);
    d->form().Send->click();
    ASSERT_NE(d->task(), nullptr);
    EXPECT_EQ(d->task()->Status(), transfer::TaskQueued);
    d->form().Stop->click();
    // No event processing here: the poll must not take the task away yet.
    for (int i = 0; i < 2000 && d->task()->Status() != transfer::TaskCanceled; ++i) QThread::msleep(1);
    EXPECT_EQ(d->task()->Status(), transfer::TaskCanceled);
    ASSERT_TRUE(WaitStatus(*d, "FTP error", 5000)) << Status(*d).toStdString();
    release = true;
    // The limit belongs to no object of this test, so it is raised again for the tests that
    // follow.
    transfer::SetMaxRunningTasks(8);
    EXPECT_FALSE(root_.Exists("in/take.aac"));
}

TEST_F(UploadDialogTest, SourcesNamesAndCompanions) {
    auto d = MakeDialog();
    std::string final = temp_.File("interview.final.wav");
    MakeWav(final, 1, 1);
    d->init(QString::fromStdString(final));
    // The suggested name ends at the first dot, while the companion video swaps only the last
    // suffix: "interview.final.wav" gives "interview" and "interview.final.mp4".
    EXPECT_EQ(d->form().filename->text(), "interview");
    EXPECT_EQ(d->videoCompanion().fileName(), "interview.final.mp4");
    EXPECT_EQ(d->itemCount(), 1);

    // A playlist named in capitals: loaded as one, companion test by exact suffix.
    std::string zpl = temp_.File("TAKE.ZPL");
    {
        // Initialised to zero, so fields other than the path are defined when the list is saved.
        PlaylistItem items[2] = {};
        SetItemPath(items[0], QString::fromStdString(source_));
        SetItemPath(items[1], QString::fromStdString(final));
        PlaylistFile pl;
        pl.SaveAs(QString::fromStdString(zpl), items, 2);
    }
    d->init(QString::fromStdString(zpl));
    EXPECT_EQ(d->itemCount(), 2);
    EXPECT_EQ(d->form().filename->text(), "TAKE");
    EXPECT_EQ(d->videoCompanion().fileName(), "TAKE.mp4");

    // WAVE: one bit rate, channels x 48000 x 16, no BWF.
    d->init(QString::fromStdString(source_));
    // BWF is enabled and ticked under MP2 first, so that the change to WAVE has a tick to clear
    // and a box to disable.
    d->form().bwf->setEnabled(true);
    d->on_codec_activated(1);
    d->form().bwf->setChecked(true);
    d->on_codec_activated(2);
    EXPECT_EQ(d->form().bitrate->count(), 1);
    // Two channels x 48000 x 16 bits = 1536000 bits per second.
    EXPECT_EQ(d->form().bitrate->itemText(0), "1536000");
    EXPECT_FALSE(d->form().bwf->isChecked());
    EXPECT_FALSE(d->form().bwf->isEnabled());

    // A path of 256 bytes or more is refused with a clear text, not sent empty.
    std::string longPath = temp_.path() + "/" + std::string(260, 'x') + ".wav";
    d->init(QString::fromStdString(longPath));
    EXPECT_EQ(d->itemCount(), 0);
    EXPECT_TRUE(Status(*d).startsWith("The path of the file is too long")) << Status(*d).toStdString();
    EXPECT_FALSE(d->form().Send->isEnabled());
}

TEST_F(UploadDialogTest, TransferFileOfASelectionAndItsFolder) {
    std::string zpl = temp_.File("part.zpl");
    {
        PlaylistItem item{};
        SetItemPath(item, QString::fromStdString(source_));
        // Positions in samples: at 48 kHz, 48000 to 96000 is the second from 1 s to 2 s. The item
        // only points to this local, which therefore has to live until SaveAs() returns.
        ItemPart part{48000, 96000};
        item.partCount = 1;
        item.parts = &part;
        PlaylistFile pl;
        pl.SaveAs(QString::fromStdString(zpl), &item, 1);
    }
    Servers("127.0.0.1:21", "in");
    auto d = MakeDialog();
    d->init(QString::fromStdString(zpl));
    d->show();
    // The range the editor selected is what goes, and the window says so.
    EXPECT_EQ(Status(*d), "Sends 0:01.000 to 0:02.000 (1.000 s) to 127.0.0.1:21 in");
    // WAVE is uncompressed, so the length of the selection can be read from the file size.
    d->on_codec_activated(2);
    ASSERT_TRUE(d->createTransferFile(10));
    // The limits are in milliseconds here, not samples: 48000 samples become 1000.
    EXPECT_EQ(d->selectionStart(), 1000);
    EXPECT_EQ(d->selectionEnd(), 2000);
    // One second of 16-bit stereo at 48 kHz after the 44-byte header.
    EXPECT_EQ(QFileInfo(d->transferPath()).size(), 44 + 48000 * 4);
    EXPECT_TRUE(d->transferPath().startsWith(d->transferFolder() + "/"));
    struct stat st {};
    ASSERT_EQ(stat(d->transferFolder().toLocal8Bit().constData(), &st), 0);
    // Only the owner may enter or list the folder that holds the audio, and the check below makes
    // sure it is a folder of its own, not the shared temporary directory itself.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_NE(QDir(d->transferFolder()).absolutePath(), QDir(QDir::tempPath()).absolutePath());

    // The whole file has no selection.
    auto whole = MakeDialog();
    whole->init(QString::fromStdString(source_));
    whole->show();
    EXPECT_TRUE(whole->createTransferFile(10));
    EXPECT_EQ(whole->selectionStart(), -1);
    EXPECT_EQ(whole->selectionEnd(), -1);
}

TEST_F(UploadDialogTest, UnsafeNamesAreRefused) {
    StartFtp();
    Servers(QString::fromStdString(ftp_.Host()), "in");
    auto d = MakeDialog();
    Open(*d, source_, 0);
    QDir().mkpath(QString::fromStdString(temp_.File("outside")));
    // A step up, a subfolder, the parent folder itself and no name at all; the last gets its own
    // message.
    for (const QString& name : {QString("../outside/x"), QString("a/b"), QString(".."), QString("")}) {
        SCOPED_TRACE(name.toStdString());
        d->form().filename->setText(name);
        d->form().Send->click();
        // The refusal has to come before the conversion, so no transfer file is made and no task
        // is started.
        EXPECT_FALSE(Status(*d).startsWith("Creating")) << Status(*d).toStdString();
        EXPECT_TRUE(Status(*d).startsWith(name.isEmpty() ? "Enter a file name" : "The file name must not"))
            << Status(*d).toStdString();
        EXPECT_TRUE(d->form().Send->isEnabled());
        EXPECT_EQ(d->task(), nullptr);
    }
    EXPECT_TRUE(QDir(QString::fromStdString(temp_.File("outside"))).isEmpty());
    EXPECT_TRUE(QDir(d->transferFolder()).isEmpty());
}

TEST_F(UploadDialogTest, StopDuringConversion) {
    std::string longWav = temp_.File("long.wav");
    // Twenty seconds give about 3.8 MB of samples, enough blocks for the Stop to land between two
    // of them.
    MakeWav(longWav, 20, 2);
    StartFtp();
    Servers(QString::fromStdString(ftp_.Host()), "in");
    auto d = MakeDialog();
    Open(*d, longWav, 2);
    QTimer stopper;
    bool stopped = false;
    // A timer of 0 ms fires whenever the event loop gets a turn, and the conversion gives it one
    // between its blocks. So this runs nested inside the Send click below; state 1 means
    // converting, and the flag limits it to one click on Stop.
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (d->state() == 1 && !stopped) {
            stopped = true;
            d->form().Stop->click();
        }
    });
    stopper.start(0);
    // Returns only when the conversion has ended, so the status can be checked straight away
    // without waiting.
    d->form().Send->click();
    stopper.stop();
    // Without it, a conversion that finished before the timer fired would not have tested the
    // Stop.
    ASSERT_TRUE(stopped);
    EXPECT_EQ(Status(*d), "Stopped");
    EXPECT_EQ(d->form().progressBar->value(), 0);
    EXPECT_TRUE(d->form().Send->isEnabled());
    EXPECT_FALSE(d->form().Stop->isEnabled());
    EXPECT_FALSE(QFile::exists(d->transferPath()));
    EXPECT_EQ(d->task(), nullptr);
}

// The video path: the audio as AAC, muxed with the recording's video by the
// muxer handed in (here ffmpeg stands in for the video subsystem's), sent by PUT.
TEST_F(UploadDialogTest, SendVideoMuxesAndPuts) {
    // The same base name and folder as take.wav, which is how the dialog finds the companion.
    std::string video = temp_.File("take.mp4");
    ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=15 -t 2 -c:v libx264 "
                           "-pix_fmt yuv420p '" +
                           video + "'")
                              .c_str()),
              0);
    int muxed = 0;
    services_.muxVideo = [&](const QString& out, const QString& v, const QString& audio, qint64, qint64) {
        ++muxed;
        // Picture from the first input and sound from the second, both copied without encoding
        // again. The format is named outright, so the output's suffix doesn't matter.
        std::string cmd = "ffmpeg -v error -y -i '" + v.toStdString() + "' -i '" + audio.toStdString() +
                          "' -map 0:v -map 1:a -c copy -f mp4 '" + out.toStdString() + "'";
        return std::system(cmd.c_str()) == 0;
    };
    struct Case {
        int reply;
        QString status;
    };
    // One server that takes the file and one that refuses it, each with its own folder and port.
    for (const Case& c : {Case{201, "Upload ready: take.mp4"}, Case{403, "FTP error: "}}) {
        SCOPED_TRACE(c.reply);
        std::string received = temp_.File("received" + std::to_string(c.reply));
        QDir().mkpath(QString::fromStdString(received));
        int port = zt::FreeTcpPort();
        zt::PeerProcess http;
        ASSERT_TRUE(
            http.Start({"python3", "-u", std::string(zt::paths::kTestPeersDir) + "/http/put_server.py",
                        std::to_string(port), received, std::to_string(c.reply)},
                       temp_.path()));
        // The script needs a moment to start listening; a send before that would fail to connect.
        ASSERT_TRUE(http.WaitForTcpPort(port, std::chrono::seconds(10)));
        auto d = MakeDialog();
        d->init(QString::fromStdString(source_));
        d->show();
        EXPECT_EQ(d->videoCompanion().absoluteFilePath().toStdString(), video);
        // The address ends in take.aac, yet the file must arrive as take.mp4, so the name for the
        // video replaces the one in the URL.
        d->setVideoUrl(QUrl(QString("http://127.0.0.1:%1/upload/take.aac").arg(port)));
        d->sendVideo();
        // Muxing is done within sendVideo() and the upload only started, so state 3 can be seen
        // before the event loop runs.
        EXPECT_EQ(d->state(), 3);
        EXPECT_EQ(Status(*d), "Uploading: take.mp4");
        ASSERT_TRUE(WaitStatus(*d, c.status, 20000)) << Status(*d).toStdString();
        EXPECT_EQ(d->state(), 0);
        EXPECT_TRUE(d->form().Send->isEnabled());
        // Emptied after the refusal as well, unlike a refused FTP upload, which keeps its file
        // until the dialog closes.
        EXPECT_TRUE(QDir(d->transferFolder()).isEmpty());
        if (c.reply == 201) {
            std::string got = Shell("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 '" +
                                    received + "/take.mp4'");
            EXPECT_EQ(got, "h264\naac\n");
        }
    }
    EXPECT_EQ(muxed, 2);

    // Without a muxer nothing is made and nothing sent.
    services_.muxVideo = nullptr;
    auto d = MakeDialog();
    d->init(QString::fromStdString(source_));
    d->setVideoUrl(QUrl("http://127.0.0.1:1/upload/take.aac"));
    d->sendVideo();
    // The failure is reported before sendVideo() returns, so no waiting is needed.
    EXPECT_EQ(Status(*d), "FTP error: Cannot create/open the video file");
    EXPECT_EQ(d->state(), 0);
    EXPECT_TRUE(QDir(d->transferFolder()).isEmpty());
}

// The fields go to the settings on hide and come back in the next dialog; the
// server row shows only with extra entries.
TEST_F(UploadDialogTest, FieldsRoundTripThroughTheSettings) {
    Servers("127.0.0.1:21", "in");
    {
        auto d = MakeDialog();
        Open(*d, source_, 1);
        // With the default server alone the row still shows where the file goes.
        EXPECT_TRUE(d->form().server->isVisible());
        d->form().bwf->setChecked(true);
        d->form().bitrate->setCurrentText("256000");
        d->form().description->setPlainText("Morning news");
        d->form().filename->setText("morning");
        // hide() is what writes the fields to the settings; the block then destroys the dialog, so
        // the next one can know them only from there.
        d->hide();
    }
    EXPECT_EQ(settings_->value("Upload/FTP/filename").toString(), "morning");
    // The stored codec is not the index in the box: MP2 is chosen at index 1 but saved as 0, and
    // the next dialog has to map it back to 1.
    EXPECT_EQ(settings_->value("Upload/FTP/codec").toInt(), 0);
    EXPECT_EQ(settings_->value("Upload/FTP/bitrate").toInt(), 256000);
    EXPECT_TRUE(settings_->value("Upload/FTP/BWF").toBool());
    EXPECT_EQ(settings_->value("Upload/FTP/description").toString(), "Morning news");
    EXPECT_TRUE(settings_->contains("Upload/FTP/Department"));
    EXPECT_TRUE(settings_->contains("Geometry/FTP"));

    Servers("127.0.0.1:21", "in", {"archive,127.0.0.1:2121,arc,u,p"});
    Upload again(services_);
    // Shown without a file, so name and codec can come only from the settings.
    again.show();
    EXPECT_EQ(again.form().filename->text(), "morning");
    EXPECT_EQ(again.form().codec->currentIndex(), 1);
    // The stereo MP2 rates once the stereo source is taken.
    again.init(QString::fromStdString(source_));
    EXPECT_EQ(again.form().bitrate->currentText(), "256000");
    EXPECT_TRUE(again.form().bwf->isChecked());
    EXPECT_TRUE(again.form().description->isVisible());
    EXPECT_EQ(again.form().description->toPlainText(), "Morning news");
    EXPECT_TRUE(again.form().server->isVisible());
    ASSERT_EQ(again.form().server->count(), 2);
    EXPECT_EQ(again.form().server->itemText(0), "Default");
    EXPECT_EQ(again.form().server->itemText(1), "archive");
    // Sets the texts anew: the captions are back and the status line is empty.
    again.retranslate();
    EXPECT_EQ(again.windowTitle(), "Dialog");
    EXPECT_EQ(again.form().Exit->text(), "Done");
    EXPECT_TRUE(again.form().statustext->text().isEmpty());
}

}   // namespace
