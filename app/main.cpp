// Process entry. The windows of the application are built on this shell.

#include <QApplication>

#include "globals.h"
#include "mainwindow.h"
#include "media_install.h"

int main(int argc, char* argv[]) {
    QApplication::setStyle("fusion");
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Orvell");
    QApplication::setApplicationName("ZENU Subscribe");

    for (int i = 0; i < argc; ++i) cmdArguments.append(QByteArray(argv[i]));
    MainWindow window;
    InstallMediaServices(liveLib->media);
    window.show();
    return app.exec();
}
