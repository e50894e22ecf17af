#pragma once
// One thing to open at a time, from the command line, a second start's hand-over
// or a drop on the main window. It becomes the pending URL, which runs only after
// start-up has completed and only while the engine is idle: a "zenu" link goes to
// the station list, a ".csv" file is offered as a phonebook, a backup archive is
// restored, anything else is offered for import.
//
// The windows it hands to live elsewhere; the main window fills IntakeHooks.
//
// Threads: GUI thread only. A hand-over is read synchronously (up to 1 s).

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class CLiveLib;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLocalServer;
class QMimeData;

enum class IntentKind { None, StationLink, Phonebook, Restore, Import };

// The dispatch rule: "zenu" at the start (case-sensitive); ".csv" anywhere, in any
// case; "Backup" and ".zip" both, case-sensitive; else an import. Empty: None.
IntentKind ClassifyIntent(const QString& text);

// Not recording, not playing, and either not streaming (call state 9 or lower) or
// neither live nor connected to a server.
bool EngineIdle(const CLiveLib& lib);

enum class BoxKind { Question, Information, Critical };

struct IntakeHooks {
    // Not recording, not playing, and not streaming live or to a server.
    std::function<bool()> engineIdle;
    std::function<bool()> stationListExists;
    // True when the link asks to connect at once.
    std::function<bool(const QString& link)> addStationFromUri;
    std::function<void()> autoConnectOnStart;
    std::function<bool()> hasSingleStation;
    std::function<void()> showStationList;
    std::function<void(const QString& file)> addPhonebookFromFile;
    std::function<void(const QString& file)> importFile;
    // Returns an empty text on success, else the archive's error text.
    std::function<QString(const QString& file)> backupData;
    std::function<QString(const QString& file)> restoreData;
    // Ends the event loop and starts the program anew (RestartDetached).
    std::function<void()> restartProgram;
    // A modal box without parent; for a question, true when Yes was chosen.
    std::function<bool(BoxKind kind, const QString& title, const QString& text)> showBox;
    std::function<void()> raiseWindow;
    // Runs fn after ms; a single-shot timer unless a test steps its own clock.
    std::function<void(int ms, std::function<void()> fn)> runLater;
};

class Intake : public QObject {
    Q_OBJECT
public:
    explicit Intake(IntakeHooks hooks, QObject* parent = nullptr);

    // With two or more entries the second, decoded from the local 8-bit code page,
    // becomes the pending URL when not empty; returns whether there were two.
    bool CheckCommandLine(const QList<QByteArray>& arguments);
    // Stores the URL; runs it at once when start-up has completed.
    void NewUrl(const QString& url);
    // Runs the pending URL when the engine is idle, and clears it in any case.
    void RunPendingUrl();
    // The dispatch of one URL.
    void ReceiveIntentInfo(const QString& text);
    // Start-up completion: the first-start flag is cleared after the pending URL,
    // given on the command line, has had its one chance to run.
    void CompleteStartup();

    // The hand-over slot: the next pending connection of the server.
    void ReceiveHandOver(QLocalServer& server);

    // Drops: entering is accepted only while idle; each dropped file runs in turn.
    bool AcceptDrag() const;
    void Drop(const QMimeData& data);
    // The main window's drag and drop events, handled by the rules above.
    void HandleDragEnter(QDragEnterEvent& event) const;
    void HandleDragMove(QDragMoveEvent& event) const;
    void HandleDrop(QDropEvent& event);

public slots:
    // From the options dialog's Backup and Restore buttons as well.
    void DoBackupData(const QString& file);
    void DoRestoreData(const QString& file);

public:
    const QString& PendingUrl() const { return pending_; }
    bool FirstStart() const { return firstStart_; }

private:
    bool CanRunNow() const;

    IntakeHooks hooks_;
    QString pending_;
    bool firstStart_ = true;
};
