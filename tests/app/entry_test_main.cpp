// GoogleTest entry with a widgets application object on the offscreen platform:
// the intake and the hand-over server need one in the test's (GUI) thread.
#include <QApplication>

#include <gtest/gtest.h>

// Qt 5.15's offscreen platform never deletes the screens it adds; fontconfig keeps
// a cache entry to the end.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
