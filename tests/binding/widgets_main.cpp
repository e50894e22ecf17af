// GoogleTest entry with a widget application on the offscreen platform, for the
// dialog tests; settings go to an INI file in a folder of this run.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Qt 5.15's offscreen platform never frees its screen; Qt Multimedia's pulse plugin
// keeps its context for the process; libjack's metadata store (Berkeley DB, one per
// user in /dev/shm) leaks its environment when it fails to map it ("BDB0126 mmap")
// while another program's client has it open.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libqoffscreen.so\nleak:QOffscreenIntegration\nleak:libqtmedia_pulse.so\nleak:libdb-5.3.so\n";
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName("ZenuTest");
    QApplication::setApplicationName("dialogs");
    QTemporaryDir settingsDir;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
