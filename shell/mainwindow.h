#pragma once
// The main window: the hub that owns the one CLiveLib, the settings store, the
// hand-over server, the long-lived dialogs and the live panel. It holds every window
// by its real type; wiring.cpp connects them. Threads: GUI thread only; the
// connections marked queued in wiring.cpp are delivered by the event loop.
//
// Its own trace goes to the logging category "zenu.shell" (debug level, off by
// default): one line per construction step, start-up step and teardown step.

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QStackedWidget>
#include <QString>

#include <functional>
#include <memory>

#include "binding/dialogs/chooseaudioio.h"
#include "kit/looks/looks.h"
#include "kit/name_request.h"
#include "live/dialogs/station_access.h"
#include "live/live_window.h"

struct ProcessStart;
struct StationProfile;

class ChooseURL;
class Edit;
class Intake;
class KeyCommands;
class MainWindowForm;
class Options;
class OptionsForm;
class Player;
class PreviewWindow;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QLocalServer;
class QMenu;
class QMoveEvent;
class QTranslator;
class ShowViewFinder;
class Upload;
class about;
class addstation;
class asktocall;
class choosename;
class choosestation;
class choosevideoio;
class swupdate;

Q_DECLARE_LOGGING_CATEGORY(lcShell)

class MainWindow;
// Centres a window still at the screen's corner (never placed) over `over`, inside the screen.
void PlaceOverWindow(QWidget* w, const QWidget* over);
// Every connection between two windows (wiring.cpp): the construction's, the live
// panel's, and one for each window made on first use.
void Wire(MainWindow& w);
void WireLivePanel(MainWindow& w);
void Wire(MainWindow& w, Player& player);
void Wire(MainWindow& w, Edit& editor);
void Wire(MainWindow& w, Upload& upload);
void Wire(MainWindow& w, addstation& editor);
void Wire(MainWindow& w, ChooseURL& address);
void Wire(MainWindow& w, asktocall& question);
void Wire(MainWindow& w, ShowViewFinder& camera);
void Wire(MainWindow& w, about& box);
void Wire(MainWindow& w, choosevideoio& dialog);

class MainWindow : public QMainWindow, public LiveCue {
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

    // The audio dialog's test switch: the live panel's microphone and cue.
    bool SetMicAndCue(bool on) override;

    LiveWindow* livePanel() const { return live; }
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
    // The binding's warnings (recording stopped, low disk) and its audio device errors.
    void ShowWarning(QString title, QString text);
    void ShowAudioError(QString title, QString text);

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
    friend void Wire(MainWindow& w);
    friend void WireLivePanel(MainWindow& w);
    friend void Wire(MainWindow& w, Player& player);
    friend void Wire(MainWindow& w, Edit& editor);
    friend void Wire(MainWindow& w, Upload& upload);
    friend void Wire(MainWindow& w, addstation& editor);
    friend void Wire(MainWindow& w, ChooseURL& address);
    friend void Wire(MainWindow& w, asktocall& question);
    friend void Wire(MainWindow& w, ShowViewFinder& camera);
    friend void Wire(MainWindow& w, about& box);
    friend void Wire(MainWindow& w, choosevideoio& dialog);
    // The about box and the video dialog, made on first use.
    about& aboutDialog();
    choosevideoio& videoDialog();

    void openSettingsStore();
    void addApplicationFonts();
    void restoreStoredGeometry();
    void querySystemProxies();
    void releaseCallNotice();
    void createIntake();
    void createUpdateCheck();
    void startProvisioning(const QList<QByteArray>& arguments);
    void importFile(const QString& file);

    QRect storedGeometry;
    QPalette savedPalette;
    bool startupCompleted = false;
    bool shownOnce = false;
    MainWindowForm* ui = nullptr;
    // Guarded: the page stack owns the panel, and a window that replaces its central
    // widget takes both with it.
    QPointer<LiveWindow> live;
    QPointer<QStackedWidget> pages;
    QLocalServer* localServer = nullptr;
    Intake* intake = nullptr;
    ProcessStart* processStart = nullptr;

    // Dialogs made at construction.
    about* aboutBox = nullptr;   // no parent
    chooseaudioio* audioIO = nullptr;
    choosevideoio* videoIO = nullptr;
    Options* options = nullptr;
    choosestation* stationList = nullptr;
    swupdate* softwareUpdate = nullptr;
    KeyCommands* keyCommands = nullptr;   // no parent
    // Dialogs made on first use.
    addstation* addStation = nullptr;
    ChooseURL* chooseUrl = nullptr;
    choosename* chooseName = nullptr;
    asktocall* askToCall = nullptr;
    Upload* upload = nullptr;
    Edit* editor = nullptr;
    Player* player = nullptr;
    ShowViewFinder* cameraWindow = nullptr;
    PreviewWindow* videoPlayWindow = nullptr;
    PreviewWindow* callVideo = nullptr;

    QMenu* fileMenu = nullptr;
    QMenu* addPhonebookMenu = nullptr;
    QMenu* toolsMenu = nullptr;
    int currentLanguage = QLocale::English;   // 31
    QTranslator* translator = nullptr;
    QTranslator* qtTranslator = nullptr;
    bool hasCameraWindow = false;
    int swallowKey = 0;   // the key press a bound command already took
    bool liveMenusEnabled = true;   // the live panel's last word on the menus

    // ---- looks: appearance, skin, language and the shell's small dialogs ----
    // (shell/mainwindow_looks.cpp)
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
    void retranslateWindows();
    int language() const { return currentLanguage; }
    about* aboutWindow() const { return aboutBox; }
    asktocall* askToCallWindow() const { return askToCall; }
    StationAccessGate& stationAccess();

    looks::DesktopAppearance desktopAppearance = looks::PlatformAppearance();
    looks::TranslationHooks translationHooks;

private:
    std::unique_ptr<StationAccessGate> accessGate;
    // ---- end of looks ----

    // ---- wire: applying options, menus, window switching and key routing ----
    // (shell/mainwindow_options.cpp, shell/menus.cpp, shell/window_switching.cpp)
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
    void ChooseName(const QObject* receiver, NameAnswer answer, QString title, QString label, QString comment,
                    QString name, QString format);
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
    Options* configuration() const { return options; }
    choosestation* stations() const { return stationList; }
    choosestation* stationListWindow() const { return stationList; }
    Player* playerWindow() const { return player; }
    Upload* uploadWindow() const { return upload; }
    Edit* editorWindow() const { return editor; }
    choosename* chooseNameWindow() const { return chooseName; }
    ShowViewFinder* cameraWindowWidget() const { return cameraWindow; }
    PreviewWindow* videoPlayWidget() const { return videoPlayWindow; }
    chooseaudioio* audioIOWindow() const { return audioIO; }
    choosevideoio* videoIOWindow() const { return videoIO; }
    addstation* stationEditorWindow() const { return addStation; }
    ChooseURL* addressWindow() const { return chooseUrl; }
    swupdate* updateWindow() const { return softwareUpdate; }
    KeyCommands* keyCommandsDialog() const { return keyCommands; }
    // A phonebook file dialog stand-in for tests; empty: the file dialog.
    std::function<QString()> askPhonebookFile;

private:
    void createConfiguration();
    // The options dialog's form, made on first use.
    OptionsForm* optionsPages();
    void createStationList();
    void setPresence(QAction* action, int state);
    void createKeyCommands();
    void activateStationListOrMain();

    QMenu* presenceMenu = nullptr;
    // ---- end of wire ----

    // ---- video: the picture a call receives ----
public slots:
    void ShowVideoReceive(bool on);

public:
    PreviewWindow* callVideoWidget() const { return callVideo; }
};
