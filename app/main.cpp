// Process entry. The windows of the application are built on this shell.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "livelib.h"

int main(int argc, char* argv[]) {
    QApplication::setStyle("fusion");
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Orvell");
    QApplication::setApplicationName("ZENU Subscribe");

    LivelibEngine* engine = nullptr;
    LivelibStart(&engine);

    QMainWindow window;
    window.setWindowTitle("ZENU Subscribe");
    window.setCentralWidget(
        new QLabel(engine ? QObject::tr("Engine running") : QObject::tr("The engine could not start")));
    window.resize(640, 400);
    window.show();
    const int code = app.exec();

    LivelibEnd(&engine);
    return code;
}
