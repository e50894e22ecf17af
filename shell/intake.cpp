/*
 * Funnels command-line arguments, hand-overs from a second start and dropped files through one
 * pending slot, then acts on them through caller-supplied hooks. CheckCommandLine, by way of
 * NewUrl, and Drop fill the slot; RunPendingUrl empties it and ReceiveIntentInfo picks the action.
 * The slot holds a single URL, so a later one replaces one still waiting. Nothing runs until
 * CompleteStartup has been called and a station list exists. Backup and restore can also be called
 * directly, which bypasses both the slot and the idle check.
 */
#include "intake.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <utility>

#include "binding/clivelib.h"
#include "single_instance.h"

// Off unless asked for (QT_LOGGING_RULES="zenu.intake.info=true"): the trace of what
// arrived and where it went.
Q_LOGGING_CATEGORY(lcIntake, "zenu.intake", QtWarningMsg)

IntentKind ClassifyIntent(const QString& text) {
    if (text.isEmpty()) return IntentKind::None;
    // The order of the tests decides mixed names: "zenuBackup.zip" is a station link,
    // "Backup.csv.zip" a phonebook, "/tmp/Backup1.zip" a restore, and "/tmp/backup1.zip" an import
    // because of its small b.
    if (text.startsWith(QLatin1String("zenu"))) return IntentKind::StationLink;
    if (text.contains(QLatin1String(".csv"), Qt::CaseInsensitive)) return IntentKind::Phonebook;
    if (text.contains(QLatin1String("Backup")) && text.contains(QLatin1String(".zip")))
        return IntentKind::Restore;
    return IntentKind::Import;
}

bool EngineIdle(const CLiveLib& lib) {
    if (lib.recording || lib.playing) return false;
    // Call state 9 is idle even with live set; state 10 is idle only when both live and
    // serverConnected are false.
    return lib.callState <= 9 || (!lib.live && !lib.serverConnected);
}

Intake::Intake(IntakeHooks hooks, QObject* parent) : QObject(parent), hooks_(std::move(hooks)) {
    if (!hooks_.runLater) {
        hooks_.runLater = [this](int ms, std::function<void()> fn) {
            // Passing this as the timer's context cancels the callback if the Intake is destroyed
            // first.
            QTimer::singleShot(ms, this, std::move(fn));
        };
    }
}

bool Intake::CheckCommandLine(const QList<QByteArray>& arguments) {
    if (arguments.size() < 2) return false;
    // "--provision <source>" is the provisioning channel's, not a thing to open: what
    // follows it is the argument.
    int at = 1;
    while (at + 1 < arguments.size() && arguments[at] == "--provision") at += 2;
    // With program, "--provision", source and "a.csv", at moves from 1 to 3 and "a.csv" is opened.
    // Without the last entry at reaches the end; a "--provision" lacking its source stops the loop
    // and is caught by the second test.
    if (at >= arguments.size() || arguments[at] == "--provision") return false;
    const QString url = QString::fromLocal8Bit(arguments[at]);
    if (!url.isEmpty()) NewUrl(url);
    return true;
}

bool Intake::CanRunNow() const {
    return !firstStart_ && hooks_.stationListExists && hooks_.stationListExists();
}

void Intake::NewUrl(const QString& url) {
    qCInfo(lcIntake).noquote() << "pending" << url;
    pending_ = url;
    if (CanRunNow()) RunPendingUrl();
}

void Intake::RunPendingUrl() {
    // The slot is emptied before dispatch, because a modal box there runs an event loop: a URL
    // arriving meanwhile is stored on its own and is not wiped afterwards.
    const QString url = std::exchange(pending_, QString());
    if (url.isEmpty()) return;
    if (hooks_.engineIdle && !hooks_.engineIdle()) {
        // A call, a play-out or a recording runs: the URL is dropped without a word.
        qCInfo(lcIntake).noquote() << "dropped busy" << url;
        return;
    }
    ReceiveIntentInfo(url);
}

void Intake::ReceiveIntentInfo(const QString& text) {
    const IntentKind kind = ClassifyIntent(text);
    switch (kind) {
    case IntentKind::None: return;
    case IntentKind::StationLink:
        qCInfo(lcIntake).noquote() << "station link" << text;
        // The link is added even when no autoConnectOnStart hook is set, since that hook is tested
        // last.
        if (hooks_.stationListExists && hooks_.stationListExists() && hooks_.addStationFromUri &&
            hooks_.addStationFromUri(text) && hooks_.autoConnectOnStart) {
            hooks_.runLater(1000, hooks_.autoConnectOnStart);
        }
        return;
    case IntentKind::Phonebook:
        qCInfo(lcIntake).noquote() << "phonebook" << text;
        // Without a way to ask, nothing is loaded.
        if (!hooks_.showBox ||
            !hooks_.showBox(BoxKind::Question, QString(), tr("Load as Phonebook: ") + text))
            return;
        if (!(hooks_.hasSingleStation && hooks_.hasSingleStation()) && hooks_.showStationList)
            hooks_.showStationList();
        if (hooks_.addPhonebookFromFile) hooks_.addPhonebookFromFile(text);
        return;
    case IntentKind::Restore:
        qCInfo(lcIntake).noquote() << "restore" << text;
        DoRestoreData(text);
        return;
    case IntentKind::Import:
        qCInfo(lcIntake).noquote() << "import" << text;
        if (hooks_.importFile) hooks_.importFile(text);
        return;
    }
}

void Intake::CompleteStartup() {
    // Calls RunPendingUrl directly, because CanRunNow still refuses while firstStart_ is set.
    if (!pending_.isEmpty()) RunPendingUrl();
    firstStart_ = false;
}

void Intake::ReceiveHandOver(QLocalServer& server) {
    QLocalSocket* socket = server.nextPendingConnection();
    if (!socket) return;
    bool gotData = false;
    const QByteArray bytes = ReadHandOver(*socket, kHandOverTimeoutMs, &gotData);
    if (!gotData) {
        // A start without argument: show ourselves. The socket stays with the server.
        qCInfo(lcIntake) << "hand-over empty";
        if (hooks_.raiseWindow) hooks_.raiseWindow();
        return;
    }
    qCInfo(lcIntake).noquote() << "hand-over bytes" << bytes.toHex();
    // CheckCommandLine skips entry 0, so the program path only fills that place; the received
    // bytes count as one argument, spaces included.
    CheckCommandLine({QCoreApplication::applicationFilePath().toLatin1(), bytes});
    socket->disconnectFromServer();
    // Deletion waits for the event loop, as the socket may still have events to deliver.
    socket->deleteLater();
}

bool Intake::AcceptDrag() const { return !hooks_.engineIdle || hooks_.engineIdle(); }

void Intake::Drop(const QMimeData& data) {
    if (!data.hasUrls()) return;
    for (const QUrl& url : data.urls()) {
        // A URL that is not a local file gives an empty path, which RunPendingUrl ignores.
        pending_ = url.toLocalFile();
        qCInfo(lcIntake).noquote() << "dropped" << pending_;
        if (CanRunNow()) RunPendingUrl();
    }
}

void Intake::HandleDragEnter(QDragEnterEvent& event) const {
    if (AcceptDrag()) event.acceptProposedAction();
    else event.ignore();
}

// Idleness is not tested again while moving; RunPendingUrl tests it for each dropped file.
void Intake::HandleDragMove(QDragMoveEvent& event) const { event.acceptProposedAction(); }

void Intake::HandleDrop(QDropEvent& event) {
    if (event.mimeData()) Drop(*event.mimeData());
}

void Intake::DoBackupData(const QString& file) {
    if (file.isEmpty() || !hooks_.backupData) return;
    const QString error = hooks_.backupData(file);
    if (!hooks_.showBox) return;
    if (error.isEmpty())
        hooks_.showBox(BoxKind::Information, tr("Backup data done"), tr("All Data Saved to:\n%1").arg(file));
    else hooks_.showBox(BoxKind::Critical, tr("Backup data error"), error);
}

void Intake::DoRestoreData(const QString& file) {
    if (file.isEmpty() || !hooks_.showBox) return;
    if (!hooks_.showBox(BoxKind::Question, tr("Restore data"),
                        tr("Are you sure to restore all data from:\n%1").arg(file)))
        return;
    if (!hooks_.restoreData) return;
    const QString error = hooks_.restoreData(file);
    // A failed restore returns here, so the program keeps running without a restart.
    if (!error.isEmpty()) {
        hooks_.showBox(BoxKind::Critical, tr("Restore data error"), error);
        return;
    }
    hooks_.showBox(BoxKind::Information, tr("Restore data done"),
                   tr("All Data Restored\n\nApplication needs to restart"));
    if (hooks_.restartProgram) hooks_.restartProgram();
}
