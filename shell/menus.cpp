// The main window's form, its File and Tools menus, the enabling of their entries while
// a call or the editor is busy, and the user's own presence.

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include "binding/clivelib.h"
#include "kit/globals.h"
#include "live/live_window.h"
#include "media/editor/editor_window.h"
#include "livelib.h"
#include "mainwindow.h"
#include "mainwindow_form.h"

// Builds the window's actions and menu bar, sorts the actions into two menus and answers some of
// them. setupUi has to run before createMenus, because the connections and menus there use the
// actions and the bar made here. The texts are split: the form translates the actions, while
// retitleMenus names the menus, which the form does not know. Afterwards enableMenus greys entries
// by the state of the live panel and the editor, and the presence handlers meet in setPresence,
// which updates the check marks, the stored state and the engine.
void MainWindowForm::setupUi(QMainWindow* window) {
    if (window->objectName().isEmpty()) window->setObjectName("MainWindow");
    window->resize(320, 480);
    window->setMinimumSize(320, 480);
    window->setWindowTitle("Zenu Live");
    // Takes the pointer by reference so that the form's own member is filled. The window is the
    // parent and deletes the action.
    auto action = [window](QAction*& a, const char* name) {
        a = new QAction(window);
        a->setObjectName(name);
    };
    action(actionOpen_file_for_playing, "actionOpen_file_for_playing");
    action(actionChoose_file_for_recording, "actionChoose_file_for_recording");
    action(actionFrom_file, "actionFrom_file");
    action(actionFrom_internet, "actionFrom_internet");
    action(actionAdd_Station, "actionAdd_Station");
    action(actionExit, "actionExit");
    // A fixed role lets macOS move the entry to the application menu whatever its language; the
    // default role is guessed from the text.
    actionExit->setMenuRole(QAction::QuitRole);
    action(actionSound_file_Player, "actionSound_file_Player");
    action(actionAudio_Editor, "actionAudio_Editor");
    action(actionFTP, "actionFTP");
    action(actionSelect_a_station, "actionSelect_a_station");
    action(actionSelect_audio_I_O, "actionSelect_audio_I_O");
    action(actionSelect_video_I_O, "actionSelect_video_I_O");
    action(actionOptions, "actionOptions");
    action(actionKeyboard_shortcuts, "actionKeyboard_shortcuts");
    action(actionAbout, "actionAbout");
    actionAbout->setMenuRole(QAction::AboutRole);
    actionAbout->setIconVisibleInMenu(false);
    // Holds the addresses of the members, since the actions do not exist yet. Both arrays must
    // keep the same order: index 1 fills actionAway and names it "actionAway".
    QAction** presence[] = {&actionAvailable, &actionAway, &actionOn_the_phone, &actionBusy, &actionOffline};
    const char* presenceNames[] = {"actionAvailable", "actionAway", "actionOn_the_phone", "actionBusy",
                                   "actionOffline"};
    for (int i = 0; i < 5; ++i) {
        action(*presence[i], presenceNames[i]);
        (*presence[i])->setCheckable(true);
    }
    // Only the check mark is set. setChecked does not emit triggered, so no presence handler would
    // run from this.
    actionAvailable->setChecked(true);
    auto* central = new QWidget(window);
    central->setObjectName("centralwidget");
    // A style sheet without a selector also reaches the child widgets, so what is placed inside
    // loses its border too.
    central->setStyleSheet("border: 0");
    window->setCentralWidget(central);
    menuBar = new QMenuBar(window);
    menuBar->setObjectName("menuBar");
    menuBar->setGeometry(0, 0, 320, 22);
    window->setMenuBar(menuBar);
    // The actions have no text until this call, and it touches every one of them, so it comes
    // after the last is made.
    retranslateUi(window);
}

// Can be repeated after each language change: it looks up every text again through the translators
// installed at that moment. It also resets the window title, so a caller wanting another title
// sets it afterwards.
void MainWindowForm::retranslateUi(QMainWindow* window) {
    window->setWindowTitle(QApplication::translate("MainWindow", "Zenu Live"));
    // The texts are marked for lupdate; the shortcut letters stay as they are in every language.
    auto set = [](QAction* a, const char* text, const char* shortcut) {
        // The context "MainWindow" must match the one in the QT_TRANSLATE_NOOP marks below, or the
        // lookup misses and the English text stays.
        a->setText(QApplication::translate("MainWindow", text));
        // With a null shortcut the action's present shortcut is left alone.
        if (shortcut) a->setShortcut(QKeySequence(QApplication::translate("MainWindow", shortcut)));
    };
    set(actionOpen_file_for_playing, QT_TRANSLATE_NOOP("MainWindow", "Open file for playing..."), "L");
    set(actionChoose_file_for_recording, QT_TRANSLATE_NOOP("MainWindow", "Choose file to record to..."), "R");
    set(actionFrom_file, QT_TRANSLATE_NOOP("MainWindow", "From a file"), nullptr);
    set(actionFrom_internet, QT_TRANSLATE_NOOP("MainWindow", "From a URL"), nullptr);
    set(actionAdd_Station, QT_TRANSLATE_NOOP("MainWindow", "Add Station..."), nullptr);
    set(actionExit, QT_TRANSLATE_NOOP("MainWindow", "Exit"), nullptr);
    set(actionSound_file_Player, QT_TRANSLATE_NOOP("MainWindow", "Sound file Player"), "P");
    set(actionAudio_Editor, QT_TRANSLATE_NOOP("MainWindow", "Audio Editor"), "E");
    set(actionFTP, QT_TRANSLATE_NOOP("MainWindow", "FTP"), "F");
    set(actionSelect_a_station, QT_TRANSLATE_NOOP("MainWindow", "Select a station..."), "S");
    set(actionSelect_audio_I_O, QT_TRANSLATE_NOOP("MainWindow", "Select audio I/O..."), "A");
    set(actionSelect_video_I_O, QT_TRANSLATE_NOOP("MainWindow", "Select video ..."), "V");
    actionSelect_video_I_O->setToolTip(QApplication::translate("MainWindow", "Select video"));
    set(actionOptions, QT_TRANSLATE_NOOP("MainWindow", "Options..."), "O");
    set(actionKeyboard_shortcuts, QT_TRANSLATE_NOOP("MainWindow", "Keyboard shortcuts ..."), nullptr);
    actionKeyboard_shortcuts->setToolTip(QApplication::translate("MainWindow", "Edit keyboard shortcuts"));
    set(actionAbout, QT_TRANSLATE_NOOP("MainWindow", "About"), nullptr);
    set(actionAvailable, QT_TRANSLATE_NOOP("MainWindow", "available"), nullptr);
    set(actionAway, QT_TRANSLATE_NOOP("MainWindow", "away"), nullptr);
    set(actionOn_the_phone, QT_TRANSLATE_NOOP("MainWindow", "on the phone"), nullptr);
    set(actionBusy, QT_TRANSLATE_NOOP("MainWindow", "busy"), nullptr);
    set(actionOffline, QT_TRANSLATE_NOOP("MainWindow", "offline"), nullptr);
}

void MainWindow::retranslateUi() {
    ui->retranslateUi(this);
    retitleMenus();
}

// Meant to run once per window: a second call would connect every action again, so that one click
// ran its slot twice, and would add a second pair of menus.
void MainWindow::createMenus() {
    MainWindowForm& f = *ui;
    connect(f.actionOpen_file_for_playing, &QAction::triggered, this, &MainWindow::FileForPlaying);
    connect(f.actionChoose_file_for_recording, &QAction::triggered, this, &MainWindow::FileForRecording);
    connect(f.actionFrom_file, &QAction::triggered, this, &MainWindow::PhonebookFromFile);
    connect(f.actionFrom_internet, &QAction::triggered, this, &MainWindow::PhonebookFromInternetMenu);
    connect(f.actionAdd_Station, &QAction::triggered, this, &MainWindow::AddStation);
    connect(f.actionExit, &QAction::triggered, this, &MainWindow::close);
    connect(f.actionSound_file_Player, &QAction::triggered, this, &MainWindow::ShowPlayer);
    connect(f.actionAudio_Editor, &QAction::triggered, this, &MainWindow::ShowEditor);
    connect(f.actionFTP, &QAction::triggered, this, &MainWindow::ShowFTP);
    connect(f.actionSelect_a_station, &QAction::triggered, this, &MainWindow::ChooseStations);
    connect(f.actionSelect_audio_I_O, &QAction::triggered, this, &MainWindow::SelectAudioIO);
    connect(f.actionSelect_video_I_O, &QAction::triggered, this, &MainWindow::SelectVideoIO);
    // A connection to a member function ignores default arguments, and triggered cannot supply
    // both parameters. The lambda lets the defaults apply: tab -1 and an empty object name.
    connect(f.actionOptions, &QAction::triggered, this, [this] { ShowOptions(); });
    connect(f.actionKeyboard_shortcuts, &QAction::triggered, this, &MainWindow::ShowKeyboardEditor);
    connect(f.actionAbout, &QAction::triggered, this, &MainWindow::ShowAboutWindow);
    // These slots have the names Qt's connectSlotsByName looks for. setupUi does not call it; with
    // both in use, each click would run the slot twice.
    connect(f.actionAvailable, &QAction::triggered, this, &MainWindow::on_actionAvailable_triggered);
    connect(f.actionAway, &QAction::triggered, this, &MainWindow::on_actionAway_triggered);
    connect(f.actionOn_the_phone, &QAction::triggered, this, &MainWindow::on_actionOn_the_phone_triggered);
    connect(f.actionBusy, &QAction::triggered, this, &MainWindow::on_actionBusy_triggered);
    connect(f.actionOffline, &QAction::triggered, this, &MainWindow::on_actionOffline_triggered);

    // The parent matters: adding a menu to the bar later does not hand over ownership.
    fileMenu = new QMenu(f.menuBar);
    fileMenu->setObjectName("menuFile");
    fileMenu->addAction(f.actionOpen_file_for_playing);
    fileMenu->addAction(f.actionChoose_file_for_recording);
    fileMenu->addSeparator();
    // The title stays empty until retitleMenus at the end, which keeps the menu texts in one place
    // for later language changes.
    addPhonebookMenu = fileMenu->addMenu(QString());
    addPhonebookMenu->setObjectName("menuAdd_Phonebook");
    addPhonebookMenu->addAction(f.actionFrom_file);
    addPhonebookMenu->addAction(f.actionFrom_internet);
    fileMenu->addAction(f.actionAdd_Station);
    fileMenu->addSeparator();
    fileMenu->addAction(f.actionExit);

    toolsMenu = new QMenu(f.menuBar);
    toolsMenu->setObjectName("menuTools");
    toolsMenu->addAction(f.actionSound_file_Player);
    toolsMenu->addAction(f.actionAudio_Editor);
    toolsMenu->addSeparator();
    toolsMenu->addAction(f.actionFTP);
    toolsMenu->addSeparator();
    toolsMenu->addAction(f.actionSelect_a_station);
    toolsMenu->addAction(f.actionSelect_audio_I_O);
    toolsMenu->addAction(f.actionSelect_video_I_O);
    toolsMenu->addAction(f.actionOptions);
    toolsMenu->addAction(f.actionKeyboard_shortcuts);
    // The five presence actions had no menu, so a user could never leave "available".
    presenceMenu = toolsMenu->addMenu(QString());
    presenceMenu->setObjectName("menuPresence");
    for (QAction* a : {f.actionAvailable, f.actionAway, f.actionOn_the_phone, f.actionBusy, f.actionOffline})
        presenceMenu->addAction(a);
    toolsMenu->addSeparator();
    toolsMenu->addAction(f.actionAbout);

    f.menuBar->addMenu(fileMenu);
    f.menuBar->addMenu(toolsMenu);
    // A missing key counts as on, but without a settings store the entry is hidden. NewOptions
    // sets the visibility again from the options.
    f.actionFTP->setVisible(appSettings && appSettings->value("Upload/FTP/On", true).toBool());
    retitleMenus();
}

// The checks allow a language change before createMenus has made the menus; setLanguage calls this
// without looking.
void MainWindow::retitleMenus() {
    if (fileMenu) fileMenu->setTitle(tr("File"));
    if (addPhonebookMenu) addPhonebookMenu->setTitle(tr("Add Phonebook"));
    if (toolsMenu) toolsMenu->setTitle(tr("Tools"));
    if (presenceMenu) presenceMenu->setTitle(tr("Presence"));
}

void MainWindow::enableMenus(bool enable) {
    // The editor owns the menus while it is shown.
    if (live && sender() == live) {
        // Stored before the early return, so the panel's wish is not lost. If it sends false while
        // the editor is visible, liveMenusEnabled becomes false and the entries stay as they are.
        liveMenusEnabled = enable;
        if (editor && editor->isVisible()) return;
    }
    // actions() lists direct entries only. A sub-menu counts as one entry, so Presence is greyed
    // as a whole and its five actions keep their own enabled state.
    for (QMenu* menu : {fileMenu, toolsMenu})
        if (menu)
            for (QAction* a : menu->actions()) a->setEnabled(enable);
    // Runs for both values, after the loop that may have disabled them: even after
    // enableMenus(false) the user can open the editor, the player or a file, and exit.
    for (QAction* a : {ui->actionAudio_Editor, ui->actionOpen_file_for_playing, ui->actionSound_file_Player,
                       ui->actionExit})
        a->setEnabled(true);
}

// The actions are in no exclusive group, so this loop keeps exactly one checked. Clicking the
// checked entry makes Qt uncheck it first, and the loop checks it again.
void MainWindow::setPresence(QAction* chosen, int state) {
    for (QAction* a :
         {ui->actionAvailable, ui->actionAway, ui->actionOn_the_phone, ui->actionBusy, ui->actionOffline})
        a->setChecked(a == chosen);
    // The state is stored even with no engine; the engine is told only when there is one.
    liveLib->presenceState = state;
    if (liveLib->engine.load()) liveLib->api.setPresenceState(&liveLib->engineSlot, state);
}

// The state numbers do not follow the menu order: the entries from top to bottom pass 1, 4, 5, 2
// and 0. Each handler must therefore keep its action and number together.
void MainWindow::on_actionAvailable_triggered() { setPresence(ui->actionAvailable, 1); }
void MainWindow::on_actionAway_triggered() { setPresence(ui->actionAway, 4); }
void MainWindow::on_actionOn_the_phone_triggered() { setPresence(ui->actionOn_the_phone, 5); }
void MainWindow::on_actionBusy_triggered() { setPresence(ui->actionBusy, 2); }
// Offline takes the same path as the others: 0 is stored and passed on, and nothing here stops the
// engine.
void MainWindow::on_actionOffline_triggered() { setPresence(ui->actionOffline, 0); }
