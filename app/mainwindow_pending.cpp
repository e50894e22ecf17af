// Members of the main window whose Parts land with later work: command-line intake,
// applying options, menus, window switching and the editor's recovery. Each keeps
// the smallest behaviour the start-up needs; their own files replace this one.

#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>

#include "globals.h"
#include "mainwindow.h"
#include "mainwindow_form.h"

void MainWindowForm::setupUi(QMainWindow* window) {
    window->setObjectName("MainWindow");
    window->setMinimumSize(320, 480);
    window->resize(320, 480);
}

void MainWindow::CheckCommandLine(const QList<QByteArray>& arguments) {
    // Only stored here: it runs once start-up has completed.
    if (arguments.size() > 1) pendingURL = QString::fromLocal8Bit(arguments.at(1));
}

void MainWindow::runPendingURL() {
    qCDebug(lcShell, "pending %s", qUtf8Printable(pendingURL));
    pendingURL.clear();
}

void MainWindow::receiveICPMessage() {
    while (QLocalSocket* socket = localServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() == 0) socket->waitForReadyRead(1000);
        const QByteArray message = socket->readAll();
        if (message.isEmpty()) continue;
        pendingURL = QString::fromLocal8Bit(message);
        if (!firstStart) runPendingURL();
    }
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
