#pragma once
// The main window's form: its size and the actions of the menus. Threads: GUI thread.

class QMainWindow;

class MainWindowForm {
public:
    // 320 x 480: the window's fixed size is the form's minimum size.
    void setupUi(QMainWindow* window);
};
