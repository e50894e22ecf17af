#pragma once
// The later subsystems' windows as the main window uses them: a factory for each and
// the few calls it makes. The shell cannot link those subsystems; the program's
// composition (app/compose) fills `windowHooks` before the main window is built. A
// window whose factory is empty is absent: its show slot logs that and does nothing.
// Signals and slots of the made windows are connected by name.
// Threads: GUI thread only.

#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class CLiveLib;
class QKeyEvent;
struct StationProfile;

// The configuration values the main window copies into its own windows.
struct ShellOptionValues {
    int appearance = 1;   // below 0 follow the desktop, 0 light, above 0 dark
    int skin = 0;
    int language = 31;   // QLocale::Language, 0 the system's
    bool showConnectionQuality = true;
    int recordMode = 0;
    QString recordingFolder;
    QString sipServer, sipUser;
    bool presenceOn = false;
    int presenceLimit = 0;
    bool buttonGuard = false;
    bool micSliderLock = false;
    bool cueMutes = false;
    bool clock = false;
    bool ftpOn = true;
};

// The configuration object (it is also the options dialog, once that is built).
class ShellOptions {
public:
    virtual ~ShellOptions() = default;
    virtual QWidget* window() = 0;   // emits NewOptions(), hideme()
    virtual ShellOptionValues values() const = 0;
    // Everything the engine binding takes from the configuration.
    virtual void applyToBinding(CLiveLib& lib) = 0;
    // False while the dialog's pages do not exist: it is then not shown.
    virtual bool hasDialog() const { return false; }
    virtual void selectTab(int tab, const QString& objectName) {
        Q_UNUSED(tab);
        Q_UNUSED(objectName);
    }
    virtual int recordingTabIndex() const { return 0; }
};

// The station list: signals NewProfile(StationProfile*,int), hideme(), AskToCall(QString),
// PhonebookFromInternet(QString), AddNewStation(), EditStation(...),
// GetPhonebookCredentials(QString&,QString*,QString*), PhonebookFromInternetOk().
class ShellStationList {
public:
    virtual ~ShellStationList() = default;
    virtual QWidget* window() = 0;
    // Loads the phonebooks and makes the last used station current.
    virtual void load() = 0;
    virtual bool hasSingleStation() const = 0;
    virtual void setOwnAccount(const QString& server, const QString& user, bool presenceOn, int limit) = 0;
    virtual void reloadThemeIcons(int skin) = 0;
    virtual void setLiveActive(bool on) = 0;
    virtual bool addStationFromUri(const QString& link) = 0;
    virtual void addPhonebookFromFile(const QString& file) = 0;
    virtual bool loadPhonebookFromUrl(const QString& url) = 0;   // true: failed
    virtual void selectFirstStation() = 0;
    virtual int stationCount() const = 0;
    virtual StationProfile* currentProfile() = 0;
};

// The sound file player: signals hideme(), NewPlayFile(QString), PlayerPlay(long long),
// PlayerStop(); slots newfileselected(QString,int), redrawPlay(), newPlayingSample(int),
// PlayerStarted(), PlayerStopped().
class ShellPlayer {
public:
    virtual ~ShellPlayer() = default;
    virtual QWidget* window() = 0;
    virtual void newFileSelected(const QString& file, int index) = 0;
    // -1 pass the key on at once, 0 not handled, else handled.
    virtual int keyCommand(int command, QKeyEvent* event) = 0;
    virtual void moveBy(const QPoint& delta) = 0;
};

// The upload dialog: signals hideme(), GetUploadCredentials(QString*,QString*); slot init(QString).
class ShellUpload {
public:
    virtual ~ShellUpload() = default;
    virtual QWidget* window() = 0;
    virtual void init(const QString& file) = 0;
};

// The camera window: its view finder's VideoInputOn(bool,void*) slot and ShowVideoIn(bool) signal.
class ShellCamera {
public:
    virtual ~ShellCamera() = default;
    virtual QWidget* window() = 0;
    virtual QObject* viewFinder() = 0;
    virtual void setVideoParameters(int videoSize, int bitrate, int framerate, int keyInterval) = 0;
};

// ---- video: the picture a call receives ----
// The window that shows it: the port hands the window's preview to the call's
// video receiver and takes it back before the window goes.
class ShellCallVideo {
public:
    virtual ~ShellCallVideo() = default;
    virtual QWidget* window() = 0;
};

struct WindowHooks {
    std::function<std::unique_ptr<ShellOptions>(QWidget* parent)> makeOptions;
    std::function<std::unique_ptr<ShellStationList>(QWidget* parent)> makeStationList;
    std::function<std::unique_ptr<ShellPlayer>(QWidget* parent)> makePlayer;
    std::function<std::unique_ptr<ShellUpload>(QWidget* parent)> makeUpload;
    std::function<std::unique_ptr<ShellCamera>(QWidget* parent)> makeCamera;
    // Windows whose subsystems are still being built: the station editor, the phonebook
    // address dialog, the editor, the file-name builder, the video selection and the
    // video play-back window. Each stays absent while its factory is empty.
    std::function<QWidget*(QWidget* parent)> makeStationEditor;
    std::function<QWidget*(QWidget* parent)> makeChooseUrl;
    std::function<QWidget*(QWidget* parent)> makeEditor;
    std::function<QWidget*(QWidget* parent, const QString& title, const QString& label, const QString& name,
                           const QString& format)>
        makeChooseName;
    // Backup and restore of the data folder and settings: "" or the error text.
    std::function<QString(const QString& archive)> backupData;
    std::function<QString(const QString& archive)> restoreData;
    // The editor's start-up recovery of an edit a crash left unsaved.
    std::function<void()> restoreUnsavedEdit;
    std::function<QWidget*(QWidget* parent)> makeVideoIO;
    std::function<QWidget*(QWidget* parent)> makeVideoPlayWindow;
    // ---- video: the picture a call receives ----
    std::function<std::unique_ptr<ShellCallVideo>(QWidget* parent)> makeCallVideo;
    // Video play-back: the window (the play-back window or the editor's preview) that
    // replay's pictures go to; nullptr before that window goes away.
    std::function<void(QWidget* target)> setVideoPlayTarget;
    // Update check and provisioning (options): the update dialog (swupdate, with its
    // start-up schedule), made once after the live page with the main window as
    // parent and connected to it and to the configuration; then the provisioning
    // channel, which applies an object named on the command line and answers the
    // configuration's reloadConfig().
    std::function<QWidget*(QWidget* mainWindow, QWidget* configuration)> makeUpdateCheck;
    std::function<void(QWidget* mainWindow, QWidget* configuration, const QList<QByteArray>& arguments)>
        startProvisioning;
};
extern WindowHooks windowHooks;
