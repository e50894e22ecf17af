// The intake: the dispatch rule, when a pending URL runs, drops, the restore
// hand-off and the hand-over read from a real local socket.
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "clivelib.h"
#include "intake.h"
#include "single_instance.h"
#include "tempdir.h"

namespace {

// Drives the intake through a Recorder whose hooks log their actions as text, so a test compares
// what happened, in order and wording, with a list of strings. Input comes by command line,
// NewUrl, drop or local socket. Until start-up completes it is only stored as the pending URL, a
// later one replacing an earlier; afterwards it runs at once if the engine is idle and the station
// list exists. Running it classifies the text and calls the hooks of that kind. The socket tests
// send from a second thread, because the receiving call blocks the test's own.
struct DispatchCase {
    const char* text;
    IntentKind kind;
};

TEST(IntakeDispatch, ClassifiesByTheRuleOfEachKind) {
    // The kind is read from the text alone; no file is created for these paths. A restore needs
    // both "Backup" and ".zip" in exactly this case, but other characters may stand between them,
    // as in Backup_2026.zip.
    const DispatchCase cases[] = {
        {"", IntentKind::None},
        {"zenu://studio.example:5004?Name=Studio", IntentKind::StationLink},
        {"zenu:host", IntentKind::StationLink},
        {"Zenu://studio.example", IntentKind::Import},   // the scheme test is case-sensitive
        {"/media/lists/Stations.CSV", IntentKind::Phonebook},   // the phonebook test is not
        {"/media/lists/stations.csv", IntentKind::Phonebook},
        {"/home/u/take.csv.d/jingle.wav", IntentKind::Phonebook},   // ".csv" in a folder name
        {"/home/u/Backup_2026.zip", IntentKind::Restore},
        {"/home/u/backup.zip", IntentKind::Import},   // "Backup" is case-sensitive
        {"/home/u/Backup.ZIP", IntentKind::Import},
        {"/home/u/Backup.tar", IntentKind::Import},
        {"/home/u/Backup.zip.csv", IntentKind::Phonebook},   // the phonebook rule comes first
        {"/home/u/jingle.wav", IntentKind::Import},
    };
    for (const DispatchCase& c : cases)
        EXPECT_EQ(ClassifyIntent(QString::fromUtf8(c.text)), c.kind) << c.text;
}

// Every hook records what it was asked in one log.
struct Recorder {
    QStringList log;
    // The defaults describe the easy path: idle engine, existing station list, a user who answers
    // yes. A test sets only what differs.
    bool idle = true;
    bool stationList = true;
    bool singleStation = false;
    bool answerYes = true;
    // What addStationFromUri returns. True makes the intake schedule autoConnectOnStart.
    bool connectAsked = false;
    // Result of both backupData and restoreData; empty means success, other text is shown in the
    // error box.
    QString restoreError;
    // Delayed calls with their delay in milliseconds. They are kept, not run, so a test checks the
    // delay and calls the function itself without waiting.
    std::vector<std::pair<int, std::function<void()>>> later;

    // The hooks capture this and read the flags when called, so a test can change a flag after
    // building the intake. The Recorder must therefore stay in place and outlive the intake's use
    // of the hooks.
    IntakeHooks Hooks() {
        IntakeHooks h;
        h.engineIdle = [this] { return idle; };
        h.stationListExists = [this] { return stationList; };
        h.addStationFromUri = [this](const QString& s) {
            log << "station " + s;
            return connectAsked;
        };
        h.autoConnectOnStart = [this] { log << "autoconnect"; };
        h.hasSingleStation = [this] { return singleStation; };
        h.showStationList = [this] { log << "show stations"; };
        h.addPhonebookFromFile = [this](const QString& s) { log << "phonebook " + s; };
        h.importFile = [this](const QString& s) { log << "import " + s; };
        h.backupData = [this](const QString& s) {
            log << "backup " + s;
            return restoreError;
        };
        h.restoreData = [this](const QString& s) {
            log << "restore " + s;
            return restoreError;
        };
        h.restartProgram = [this] { log << "restart"; };
        h.showBox = [this](BoxKind kind, const QString& title, const QString& text) {
            const char* k = kind == BoxKind::Question      ? "question"
                            : kind == BoxKind::Information ? "info"
                                                           : "critical";
            log << QString("%1 [%2] %3").arg(k, title, text);
            // Only a question can return true; the information and critical boxes have no answer
            // to give.
            return kind == BoxKind::Question && answerYes;
        };
        h.raiseWindow = [this] { log << "raise"; };
        h.runLater = [this](int ms, std::function<void()> fn) { later.emplace_back(ms, std::move(fn)); };
        return h;
    }
};

// One input text, the answers the hooks give, and the complete log expected, in order.
struct ActionCase {
    const char* text;
    bool connectAsked;
    bool answerYes;
    bool singleStation;
    QString restoreError;
    QStringList expected;
};

TEST(IntakeDispatch, EachKindReachesItsWindowWithTheFixedTexts) {
    // Order matters in these lists. A declined question ends the log at once. A restore asks for
    // the restart only after the box that announces it, and a failed restore shows its error and
    // does not restart.
    const ActionCase cases[] = {
        {"zenu://a.example:5004", false, true, false, {}, {"station zenu://a.example:5004"}},
        {"zenu://a.example?Connect=1",
         true,
         true,
         false,
         {},
         {"station zenu://a.example?Connect=1", "autoconnect"}},
        {"/l/Stations.CSV",
         false,
         true,
         false,
         {},
         {"question [] Load as Phonebook: /l/Stations.CSV", "show stations", "phonebook /l/Stations.CSV"}},
        // One phonebook holding one station: the list is not shown first.
        {"/l/one.csv",
         false,
         true,
         true,
         {},
         {"question [] Load as Phonebook: /l/one.csv", "phonebook /l/one.csv"}},
        {"/l/one.csv", false, false, false, {}, {"question [] Load as Phonebook: /l/one.csv"}},
        {"/b/Backup.zip",
         false,
         true,
         false,
         {},
         {"question [Restore data] Are you sure to restore all data from:\n/b/Backup.zip",
          "restore /b/Backup.zip",
          "info [Restore data done] All Data Restored\n\nApplication needs to restart", "restart"}},
        {"/b/Backup.zip",
         false,
         true,
         false,
         "The archive is damaged",
         {"question [Restore data] Are you sure to restore all data from:\n/b/Backup.zip",
          "restore /b/Backup.zip", "critical [Restore data error] The archive is damaged"}},
        {"/b/Backup.zip",
         false,
         false,
         false,
         {},
         {"question [Restore data] Are you sure to restore all data from:\n/b/Backup.zip"}},
        {"/b/backup.zip", false, true, false, {}, {"import /b/backup.zip"}},
    };
    for (const ActionCase& c : cases) {
        // A fresh Recorder and Intake for each row, so no log entry or delayed call carries over.
        Recorder r;
        r.connectAsked = c.connectAsked;
        r.answerYes = c.answerYes;
        r.singleStation = c.singleStation;
        r.restoreError = c.restoreError;
        Intake intake(r.Hooks());
        intake.ReceiveIntentInfo(QString::fromUtf8(c.text));
        if (c.connectAsked) {
            // The connect waits one second after the station was added.
            ASSERT_EQ(r.later.size(), 1u) << c.text;
            EXPECT_EQ(r.later[0].first, 1000);
            // Before the delayed call runs, only the station has been added; running it by hand
            // then brings the "autoconnect" entry.
            EXPECT_EQ(r.log, QStringList({c.expected[0]}));
            r.later[0].second();
        } else {
            EXPECT_TRUE(r.later.empty()) << c.text;
        }
        EXPECT_EQ(r.log, c.expected) << c.text;
    }
}

TEST(IntakeDispatch, BackupReportsItsOutcome) {
    Recorder r;
    Intake intake(r.Hooks());
    // An empty path does nothing at all: no backup and no box.
    intake.DoBackupData("");
    EXPECT_TRUE(r.log.isEmpty());
    intake.DoBackupData("/b/Backup.zip");
    r.restoreError = "Disk full";
    intake.DoBackupData("/b/Backup2.zip");
    EXPECT_EQ(r.log, QStringList({"backup /b/Backup.zip",
                                  "info [Backup data done] All Data Saved to:\n/b/Backup.zip",
                                  "backup /b/Backup2.zip", "critical [Backup data error] Disk full"}));
}

TEST(IntakePending, OnlyTheLastUrlBeforeStartupRunsAndOnlyOnce) {
    Recorder r;
    Intake intake(r.Hooks());
    // The first element is the program's own path and does not count as something to open.
    EXPECT_FALSE(intake.CheckCommandLine({"/usr/bin/zenu-subscribe"}));
    // The provisioning option and its source are not a thing to open.
    EXPECT_FALSE(intake.CheckCommandLine({"/usr/bin/zenu-subscribe", "--provision", "/a/config.json"}));
    EXPECT_TRUE(intake.PendingUrl().isEmpty());
    EXPECT_TRUE(
        intake.CheckCommandLine({"/usr/bin/zenu-subscribe", "--provision", "/a/c.json", "/a/first.wav"}));
    EXPECT_EQ(intake.PendingUrl(), "/a/first.wav");
    // Only the first argument to open is taken; the one after it is ignored and does not replace
    // it.
    EXPECT_TRUE(intake.CheckCommandLine({"/usr/bin/zenu-subscribe", "/a/first.wav", "/a/ignored.wav"}));
    intake.NewUrl("/a/second.wav");
    EXPECT_TRUE(r.log.isEmpty());   // stored only while the first start runs
    EXPECT_EQ(intake.PendingUrl(), "/a/second.wav");
    // Completing the start-up runs the stored URL and clears it, so the RunPendingUrl below finds
    // nothing and the log keeps its single entry.
    intake.CompleteStartup();
    EXPECT_FALSE(intake.FirstStart());
    EXPECT_TRUE(intake.PendingUrl().isEmpty());
    intake.RunPendingUrl();
    EXPECT_EQ(r.log, QStringList({"import /a/second.wav"}));
}

TEST(IntakePending, CommandLineDecodesTheLocalEightBitBytes) {
    Recorder r;
    Intake intake(r.Hooks());
    // The literal is split because a hex escape takes in all hex digits that follow: the "c" of
    // "ck" would otherwise be read as part of \xbc.
    const QByteArray utf8 =
        "/tmp/St\xc3\xbc"
        "ck \xe6\x9d\xb1\xe4\xba\xac.wav";
    intake.CheckCommandLine({"prog", utf8});
    // The expected text goes through the same local decoding, so the comparison does not depend on
    // the locale the tests run in.
    EXPECT_EQ(intake.PendingUrl(), QString::fromLocal8Bit(utf8));
    intake.CheckCommandLine({"prog", ""});   // an empty argument leaves the pending URL
    EXPECT_EQ(intake.PendingUrl(), QString::fromLocal8Bit(utf8));
}

TEST(IntakePending, HandOverDuringACallIsDroppedAndActedOnAfterHangUp) {
    Recorder r;
    Intake intake(r.Hooks());
    // Start-up has to be complete first; otherwise the URL would merely be stored, and the empty
    // log would say nothing about the call.
    intake.CompleteStartup();
    r.idle = false;
    intake.NewUrl("zenu://a.example");
    EXPECT_TRUE(r.log.isEmpty());
    EXPECT_TRUE(intake.PendingUrl().isEmpty());   // dropped, not kept for later
    r.idle = true;
    intake.NewUrl("zenu://a.example");
    EXPECT_EQ(r.log, QStringList({"station zenu://a.example"}));
}

TEST(IntakePending, NothingRunsBeforeTheStationListExists) {
    Recorder r;
    r.stationList = false;
    Intake intake(r.Hooks());
    intake.CompleteStartup();
    intake.NewUrl("/a/x.wav");
    EXPECT_TRUE(r.log.isEmpty());
    // Unlike a busy engine, which drops the URL, a missing station list leaves it pending.
    EXPECT_EQ(intake.PendingUrl(), "/a/x.wav");
}

TEST(IntakeDrop, SeveralFilesRunInTurnWhileTheEngineStaysIdle) {
    Recorder r;
    Intake intake(r.Hooks());
    EXPECT_TRUE(intake.AcceptDrag());
    r.idle = false;
    EXPECT_FALSE(intake.AcceptDrag());
    r.idle = true;

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/d/one.wav"), QUrl::fromLocalFile("/d/Stations.csv"),
                  QUrl::fromLocalFile("/d/two.wav")});
    intake.Drop(data);   // before start-up completion only the last one is kept
    EXPECT_TRUE(r.log.isEmpty());
    EXPECT_EQ(intake.PendingUrl(), "/d/two.wav");

    intake.CompleteStartup();
    // Completing the start-up has just run the pending /d/two.wav, so its entry is removed before
    // the full drop is checked.
    r.log.clear();
    intake.Drop(data);
    EXPECT_EQ(r.log, QStringList({"import /d/one.wav", "question [] Load as Phonebook: /d/Stations.csv",
                                  "show stations", "phonebook /d/Stations.csv", "import /d/two.wav"}));

    // The first import starts a play-out: the rest of the drop is dropped.
    r.log.clear();
    Recorder* rec = &r;
    IntakeHooks hooks = r.Hooks();
    // The copied hooks still read r.idle through engineIdle. Setting it to false inside the first
    // import makes the intake see a busy engine before the second file, so the other two never
    // reach a hook.
    hooks.importFile = [rec](const QString& s) {
        rec->log << "import " + s;
        rec->idle = false;
    };
    // Hooks are handed over at construction, so the changed set needs an intake of its own.
    Intake busy(hooks);
    busy.CompleteStartup();
    busy.Drop(data);
    EXPECT_EQ(r.log, QStringList({"import /d/one.wav"}));
}

TEST(IntakeDrop, DragEventsFollowTheIdleRule) {
    Recorder r;
    Intake intake(r.Hooks());
    intake.CompleteStartup();
    // The drag and drop events keep only a pointer to this data, so it must live as long as they
    // do.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/d/a.wav"), QUrl::fromLocalFile("/d/b.wav")});
    for (const bool idle : {true, false}) {
        r.idle = idle;
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(!idle);   // start from the opposite, so the handler must decide
        intake.HandleDragEnter(enter);
        EXPECT_EQ(enter.isAccepted(), idle);
        QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Starts as refused, so acceptance must come from the handler. A move is accepted even
        // while the engine is busy; only the enter event follows the idle state.
        move.setAccepted(false);
        intake.HandleDragMove(move);
        EXPECT_TRUE(move.isAccepted());
    }
    r.idle = true;
    QDropEvent drop(QPointF(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    intake.HandleDrop(drop);
    EXPECT_EQ(r.log, QStringList({"import /d/a.wav", "import /d/b.wav"}));
}

TEST(IntakeEngineIdle, IdleUnlessRecordingPlayingOrStreaming) {
    // The rows fit one rule: busy while recording or playing, or when callState is 10 together
    // with live or serverConnected. With callState 9 both flags may be set and the engine still
    // counts as idle.
    const struct {
        bool recording, playing, live, server;
        int callState;
        bool idle;
    } cases[] = {
        {false, false, false, false, 0, true},  {true, false, false, false, 0, false},
        {false, true, false, false, 0, false},  {false, false, true, true, 9, true},
        {false, false, true, false, 10, false}, {false, false, false, true, 10, false},
        {false, false, false, false, 10, true},   // a stream state left over after the call ended
    };
    for (const auto& c : cases) {
        CLiveLib lib;
        lib.recording = c.recording;
        lib.playing = c.playing;
        lib.live = c.live;
        lib.serverConnected = c.server;
        lib.callState = c.callState;
        EXPECT_EQ(EngineIdle(lib), c.idle) << c.recording << c.playing << c.live << c.server << c.callState;
    }
}

// The sending side of a hand-over, written in pieces from another thread while
// the GUI thread reads.
class Sender {
public:
    // The thread starts in the constructor and copies its arguments, so temporaries may be passed.
    // The server must already be listening, since connect is tried once. gapMs follows each piece,
    // the last included, so separate pieces can reach the reader as separate reads; holdOpenMs
    // then delays the close.
    Sender(const QString& path, std::vector<QByteArray> pieces, int gapMs, int holdOpenMs = 0)
        : thread_([=] {
              const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
              // Zeroed, so the path copied in below without its terminator still ends in a NUL.
              sockaddr_un addr{};
              addr.sun_family = AF_UNIX;
              const QByteArray name = path.toLocal8Bit();
              std::memcpy(addr.sun_path, name.constData(), static_cast<size_t>(name.size()));
              if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0) {
                  for (const QByteArray& p : pieces) {
                      qsizetype done = 0;
                      // send may take only part of a piece, so the loop goes on from the first
                      // unsent byte.
                      while (done < p.size()) {
                          // MSG_NOSIGNAL turns a write to a connection the reader has already
                          // closed into an error return; otherwise SIGPIPE would end the whole
                          // test program.
                          const ssize_t n = send(fd, p.constData() + done,
                                                 static_cast<size_t>(p.size() - done), MSG_NOSIGNAL);
                          if (n <= 0) break;
                          done += n;
                      }
                      usleep(static_cast<useconds_t>(gapMs) * 1000);
                  }
                  if (holdOpenMs) usleep(static_cast<useconds_t>(holdOpenMs) * 1000);
              }
              close(fd);
          }) {}
    // A std::thread destroyed while still joinable terminates the program. Joining also means that
    // a Sender's scope ends only after its socket is closed.
    ~Sender() { thread_.join(); }

private:
    std::thread thread_;
};

class HandOverRead : public ::testing::Test {
protected:
    void SetUp() override {
        // Listening starts before the test body runs, so a Sender can connect at once. If it
        // fails, the ASSERT keeps the body from running.
        path_ = QString::fromStdString(dir_.File("hand-over"));
        ASSERT_TRUE(ListenForHandOver(server_, path_));
    }
    // Runs the intake's slot once the connection is there, as the main window does.
    void Receive(Intake& intake) {
        // Waits up to five seconds without an event loop. On failure the ASSERT leaves only this
        // helper, not the calling test, whose own checks then see that nothing arrived.
        ASSERT_TRUE(server_.waitForNewConnection(5000));
        intake.ReceiveHandOver(server_);
    }

    // Declared before the server, so it is destroyed after it and the directory is still there
    // while the server shuts down.
    zt::TempDir dir_;
    QString path_;
    QLocalServer server_;
};

TEST_F(HandOverRead, AMessageSplitOverSeveralWritesArrivesWhole) {
    Recorder r;
    Intake intake(r.Hooks());
    const QByteArray a = "zenu://studio.example:5004?Name=";
    const QByteArray b = "Studio%20";
    const QByteArray c = "\xc3\x84";
    // With 60 ms between the pieces the reader has to go on after the first bytes instead of
    // taking them for the whole message. The "%20" is expected back as it was sent: nothing is
    // unescaped on this path.
    Sender sender(path_, {a, b, c}, 60);
    Receive(intake);
    EXPECT_EQ(intake.PendingUrl(), QString::fromLocal8Bit(a + b + c));
    EXPECT_TRUE(r.log.isEmpty());   // first start: stored, not raised
}

TEST_F(HandOverRead, AMessageIsCutAtTheLimit) {
    Recorder r;
    Intake intake(r.Hooks());
    // 102400 bytes, more than the limit. Each "x" is one byte and one character, so the length of
    // the decoded text can be compared with the byte limit.
    const QByteArray big(100 * 1024, 'x');
    Sender sender(path_, {big}, 0);
    Receive(intake);
    EXPECT_EQ(intake.PendingUrl().size(), kHandOverLimit);
}

TEST_F(HandOverRead, AConnectionWithoutDataRaisesTheWindow) {
    Recorder r;
    Intake intake(r.Hooks());
    {
        Sender sender(path_, {}, 0);   // a second start without argument: connect, close
        Receive(intake);
    }
    EXPECT_EQ(r.log, QStringList({"raise"}));
    EXPECT_TRUE(intake.PendingUrl().isEmpty());

    // A silent sender that keeps the connection: given up after the time-out.
    r.log.clear();
    // Sends nothing but keeps its socket open for 1.5 seconds, so here the reader gets no early
    // end of the connection to tell it that no data will come.
    Sender silent(path_, {}, 0, 1500);
    QElapsedTimer t;
    t.start();
    Receive(intake);
    EXPECT_EQ(r.log, QStringList({"raise"}));
    EXPECT_LT(t.elapsed(), 5000);
}

}   // namespace
