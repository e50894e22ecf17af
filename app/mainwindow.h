#pragma once
// The main window: the hub that owns the one CLiveLib, the settings store, the
// hand-over server, the long-lived dialogs and the live panel. Threads: GUI thread
// only; the connections marked queued below are delivered by the event loop.
//
// Its own trace goes to the logging category "zenu.shell" (debug level, off by
// default): one line per construction step, start-up step and teardown step.

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QPalette>
#include <QRect>
#include <QString>

#include <memory>

#include "shell_hooks.h"
#include "window_hooks.h"
#include "looks/looks.h"
#include "dialogs/station_access.h"

struct ProcessStart;

class Intake;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLocalServer;
class QMenu;
class QStackedWidget;
class QTranslator;
class MainWindowForm;
class KeyCommands;
class QKeyEvent;
class QMoveEvent;
struct StationProfile;

Q_DECLARE_LOGGING_CATEGORY(lcShell)

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The end of start-up, queued once by createLiveWindow; a second call does nothing.
    void completeStartup();
    void createLiveWindow();
    // Moves the data folder by the installer's mode. Linux has no installer key, so
    // the mode is always empty and nothing moves.
    void migrateDataFolder();
    static QString installMode();

    // Command-line and instance-message intake.
    void CheckCommandLine(const QList<QByteArray>& arguments);
    void runPendingURL();
    // Options applied to every subsystem.
    void applyOptions();
    void createMenus();
    void CheckVideoInUpdate();
    void RestoreUnsavedEdit();

    // The process entry's record: a restore's restart is asked for there. Null in
    // tests, where a restart only ends the event loop.
    void setProcessStart(ProcessStart* start) { processStart = start; }

    ShellLivePanel* livePanel() const { return live; }
    QStackedWidget* pageStack() const { return pages; }
    QLocalServer* handOverServer() const { return localServer; }
    Intake* intakeHandler() const { return intake; }
    bool firstStartPending() const;
    QString pendingUrl() const;

public slots:
    void receiveICPMessage();
    void availableGeometryChanged(const QRect& area);
    void DefaultRecordingFolderError(QString folder);
    void ShowVideoPlay(bool show);
    void LiveActive(bool on);
    void ActivateMainWindow();
    void Pickup(QString name);

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void openSettingsStore();
    void addApplicationFonts();
    void restoreStoredGeometry();
    void querySystemProxies();
    void releaseCallNotice();
    void createIntake();

    QRect storedGeometry;
    QPalette savedPalette;
    bool startupCompleted = false;
    bool shownOnce = false;
    MainWindowForm* ui = nullptr;
    ShellLivePanel* live = nullptr;
    QStackedWidget* pages = nullptr;
    QLocalServer* localServer = nullptr;
    Intake* intake = nullptr;
    ProcessStart* processStart = nullptr;

    // Dialogs made at construction. Their windows land with their subsystems; until
    // then the slots stay empty and the wiring of each skips them.
    QWidget* aboutBox = nullptr;   // about (no parent)
    QWidget* audioIO = nullptr;   // chooseaudioio
    QWidget* videoIO = nullptr;   // choosevideoio
    QWidget* options = nullptr;   // Options
    QWidget* stationList = nullptr;   // choosestation
    QWidget* softwareUpdate = nullptr;   // swupdate
    QWidget* keyCommands = nullptr;   // KeyCommands (no parent)
    // Dialogs made on first use.
    QWidget* addStation = nullptr;   // addstation
    QWidget* chooseUrl = nullptr;   // ChooseURL
    QWidget* chooseName = nullptr;   // choosename
    QWidget* askToCall = nullptr;   // asktocall
    QWidget* stationPinCode = nullptr;   // stationpincode (parented by the station list)
    QWidget* upload = nullptr;   // Upload
    QWidget* editor = nullptr;   // Edit
    QWidget* player = nullptr;   // Player
    QWidget* cameraWindow = nullptr;
    QWidget* videoPlayWindow = nullptr;

    QMenu* fileMenu = nullptr;
    QMenu* addPhonebookMenu = nullptr;
    QMenu* toolsMenu = nullptr;
    int currentLanguage = QLocale::English;   // 31
    QTranslator* translator = nullptr;
    QTranslator* qtTranslator = nullptr;
    bool hasCameraWindow = false;

    // ---- looks: appearance, skin, language and the shell's small dialogs ----
    // (app/looks/mainwindow_looks.cpp)
public slots:
    void nightMode(int value);
    void ShowAbout();
    void HideAbout();
    void AskToCall(QString stationName);
    void HideAskToCall();
    // Direct connection from the live panel: false refuses the station.
    bool CheckStationPinCode(QString name, QString seed, QString icon);

public:
    void applySkin(int theme);
    void setLanguage(QLocale::Language language);   // 0: the system's language
    void loadTranslations(QLocale::Language language);
    void removeTranslators();
    int language() const { return currentLanguage; }
    QWidget* aboutWindow() const { return aboutBox; }
    QWidget* askToCallWindow() const { return askToCall; }
    StationAccessGate& stationAccess();

    // Re-translation after a language change, called in this order; each is set by the
    // one who builds that window (the about box is re-translated here).
    struct Retranslation {
        std::function<void()> form, menus, live, stationList, audioIO, videoIO, options, swupdate, editor,
            upload, player;
    };
    Retranslation retranslation;
    looks::DesktopAppearance desktopAppearance = looks::PlatformAppearance();
    looks::TranslationHooks translationHooks;

private:
    std::unique_ptr<StationAccessGate> accessGate;
    // ---- end of looks ----

    // ---- wire: applying options, menus, window switching and key routing ----
    // (app/mainwindow_options.cpp, app/menus.cpp, app/window_switching.cpp)
public slots:
    void NewOptions();
    void enableMenus(bool enable);
    void on_actionAvailable_triggered();
    void on_actionAway_triggered();
    void on_actionOn_the_phone_triggered();
    void on_actionBusy_triggered();
    void on_actionOffline_triggered();

    void ActivateMe();
    void ShowAboutWindow();
    void ShowLiveWindow();
    void ChooseStations();
    void HideChooseStation();
    void SelectAudioIO();
    void HideAudioIO();
    void SelectVideoIO();
    void HideVideoIO();
    void ShowOptions(int tab = -1, QString objectName = QString());
    void HideOptions();
    void ShowKeyboardEditor();
    void HideKeyboardEditor();
    void HideSWUpdate();
    void ShowPlayer();
    void HidePlayer();
    void ShowEditor();
    void HideEditor();
    void ShowFTP();
    void OpenFTP(QString file, int update);
    void HideFTPUpload();
    void AddStation();
    void EditStation(StationProfile* profile, int phonebook, int index);
    void HideAddStation();
    void PhonebookFromFile();
    void PhonebookFromInternet(QString address);
    void PhonebookFromInternetMenu();
    void HideChooseURL();
    void NewPhonebookURL(QString address);
    void PhonebookFromInternetOk();
    void ChooseName(const QObject* receiver, const char* member, QString title, QString label,
                    QString comment, QString name, QString format);
    void HideChooseName();
    void FileForPlaying();
    void FileForRecording();
    void NewPlayFile(QString file);
    void ShowVideoIn(bool on);
    void ShowDialog(QWidget* dialog, bool unused);
    void hideDialog(QWidget* dialog, bool backToMain);

public:
    void retranslateUi();
    void retitleMenus();
    MainWindowForm* form() const { return ui; }
    QMenu* menuFile() const { return fileMenu; }
    QMenu* menuTools() const { return toolsMenu; }
    QMenu* menuPresence() const { return presenceMenu; }
    ShellOptions* configuration() const { return optionsPort.get(); }
    ShellStationList* stations() const { return stationListPort.get(); }
    QWidget* stationListWindow() const { return stationList; }
    QWidget* playerWindow() const { return player; }
    QWidget* uploadWindow() const { return upload; }
    QWidget* editorWindow() const { return editor; }
    QWidget* chooseNameWindow() const { return chooseName; }
    QWidget* cameraWindowWidget() const { return cameraWindow; }
    QWidget* videoPlayWidget() const { return videoPlayWindow; }
    QWidget* audioIOWindow() const { return audioIO; }
    KeyCommands* keyCommandsDialog() const;
    // A phonebook file dialog stand-in for tests; empty: the file dialog.
    std::function<QString()> askPhonebookFile;

private:
    void createConfiguration();
    void connectDialogRetranslation();   // i18n: the device, options and upload dialogs
    void createStationList();
    void connectStationListToLive();
    void setPresence(QAction* action, int state);
    void connectLive();
    void createKeyCommands();
    void activateStationListOrMain();

    std::unique_ptr<ShellOptions> optionsPort;
    std::unique_ptr<ShellStationList> stationListPort;
    std::unique_ptr<ShellPlayer> playerPort;
    std::unique_ptr<ShellUpload> uploadPort;
    std::unique_ptr<ShellCamera> cameraPort;
    QMenu* presenceMenu = nullptr;
    // ---- end of wire ----

    // ---- video: the picture a call receives ----
public slots:
    void ShowVideoReceive(bool on);

public:
    QWidget* callVideoWidget() const;

private:
    std::unique_ptr<ShellCallVideo> callVideoPort;
};
