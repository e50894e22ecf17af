// GoogleTest entry of the player and import tests: a widget application on the
// offscreen platform; each fixture points appSettings at an INI file of its own.
#include <QApplication>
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
    return RUN_ALL_TESTS();
}
