// The program's start-up with a call notification of static lifetime, as the platform
// layer keeps it: the call pop-up is up when the program quits. The pop-up must go
// while the application object still exists, so the program ends with code 0.
// "--unregistered" leaves the notification unknown to the main window.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstring>

#include "globals.h"
#include "mainwindow.h"

namespace {

class StaticNotice : public CallNotice {
public:
    void ring() {
        popup = new QDialog;
        popup->setWindowTitle("Incoming call");
        popup->show();
    }
    void releaseWindows() override {
        delete popup;
        popup = nullptr;
    }
    ~StaticNotice() override { delete popup; }

    QDialog* popup = nullptr;
};

StaticNotice notice;   // built before main, destroyed after it

}   // namespace

int main(int argc, char* argv[]) {
    QApplication::setStyle("fusion");
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Orvell");
    QApplication::setApplicationName("ZENU Subscribe");
    const bool registered = !(argc > 1 && std::strcmp(argv[1], "--unregistered") == 0);
    if (registered) callNotice = &notice;
    cmdArguments = {QByteArray(argv[0])};
    MainWindow window;
    window.show();
    QTimer::singleShot(0, [] { notice.ring(); });
    QTimer::singleShot(200, [&] {
        window.close();
        QApplication::quit();
    });
    return app.exec();
}
