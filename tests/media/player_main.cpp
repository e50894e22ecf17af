// GoogleTest entry of the player and import tests: a widget application on the
// offscreen platform; each fixture points appSettings at an INI file of its own.
#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>

#include <gtest/gtest.h>

#include "player.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName("ZenuTest");
    QApplication::setApplicationName("player");
    initPlayerResources();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // A line edit's clear button fades with an animation that has no parent and
    // frees itself when it ends (160 ms): let the last ones end before exit.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result;
}
