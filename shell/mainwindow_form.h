#pragma once
// The main window's form: its size, its menu bar and the actions of the menus.
// Threads: GUI thread.

class QAction;
class QMainWindow;
class QMenuBar;

class MainWindowForm {
public:
    // 320 x 480: the window's fixed size is the form's minimum size.
    void setupUi(QMainWindow* window);
    void retranslateUi(QMainWindow* window);

    QMenuBar* menuBar = nullptr;
    QAction *actionOpen_file_for_playing = nullptr, *actionChoose_file_for_recording = nullptr,
            *actionFrom_file = nullptr, *actionFrom_internet = nullptr, *actionAdd_Station = nullptr,
            *actionExit = nullptr, *actionSound_file_Player = nullptr, *actionAudio_Editor = nullptr,
            *actionFTP = nullptr, *actionSelect_a_station = nullptr, *actionSelect_audio_I_O = nullptr,
            *actionSelect_video_I_O = nullptr, *actionOptions = nullptr, *actionKeyboard_shortcuts = nullptr,
            *actionAbout = nullptr;
    // The user's own presence; the Tools menu's Presence sub-menu offers them.
    QAction *actionAvailable = nullptr, *actionAway = nullptr, *actionOn_the_phone = nullptr,
            *actionBusy = nullptr, *actionOffline = nullptr;
};
