// Members of the main window whose Parts land with later work: applying options,
// menus, window switching and the editor's recovery. Each keeps the smallest
// behaviour the start-up needs; their own files replace this one.

#include <QMainWindow>

#include "globals.h"
#include "mainwindow.h"
#include "mainwindow_form.h"

void MainWindowForm::setupUi(QMainWindow* window) {
    window->setObjectName("MainWindow");
    window->setMinimumSize(320, 480);
    window->resize(320, 480);
}

void MainWindow::applyOptions() {}
void MainWindow::createMenus() {}
void MainWindow::CheckVideoInUpdate() {}
void MainWindow::RestoreUnsavedEdit() {}
void MainWindow::DefaultRecordingFolderError(QString folder) {
    qCWarning(lcShell, "recording folder %s cannot be used", qUtf8Printable(folder));
}
void MainWindow::ShowVideoPlay(bool) {}
void MainWindow::LiveActive(bool) {}
void MainWindow::ActivateMainWindow() {
    show();
    raise();
    activateWindow();
}
void MainWindow::Pickup(QString) { ActivateMainWindow(); }
