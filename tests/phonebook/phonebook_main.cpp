// GoogleTest entry for the phonebook tests: an offscreen QApplication with the
// program's own names.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setStyle("fusion");
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Orvell");
    QApplication::setApplicationName("ZENU Subscribe");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
