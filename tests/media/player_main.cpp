// GoogleTest entry of the player and import tests: a widget application on the
// offscreen platform; each fixture points appSettings at an INI file of its own.
#include <QApplication>
#include <QSettings>

#include <gtest/gtest.h>

#include "player.h"

// Qt 5.15's offscreen platform never frees its screen; Qt Multimedia's pulse plugin
// keeps its context for the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libqoffscreen.so\nleak:QOffscreenIntegration\nleak:libqtmedia_pulse.so\n";
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName("ZenuTest");
    QApplication::setApplicationName("player");
    initPlayerResources();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
