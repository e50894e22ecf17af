// The program's start-up with the platform layer's call notification, which lives to
// the end of the process: the call pop-up and the ring are up when the program quits.
// They must go while the application object still exists, so the program ends with
// code 0. "--unreleased" adds a pop-up of static lifetime that nothing releases, the
// fault the release guards against.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstring>
#include <memory>

#include "globals.h"
#include "mainwindow.h"
#include "platform/xplatform.h"

namespace {

std::unique_ptr<QDialog> unreleased;   // destroyed after main

}   // namespace

int main(int argc, char* argv[]) {
    QApplication::setStyle("fusion");
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Orvell");
    QApplication::setApplicationName("ZENU Subscribe");
    const bool release = !(argc > 1 && std::strcmp(argv[1], "--unreleased") == 0);
    cmdArguments = {QByteArray(argv[0])};
    MainWindow window;
    window.show();
    QTimer::singleShot(0, [release] {
        liveLib->showCallNotification(1, "Studio", 34);
        if (!release) {
            unreleased = std::make_unique<QDialog>();
            unreleased->setWindowTitle("Incoming call");
            unreleased->show();
        }
    });
    QTimer::singleShot(200, [&] {
        window.close();
        QApplication::quit();
    });
    return app.exec();
}
