// GoogleTest entry with a Qt application object: sockets, DNS look-ups and timers of
// the binding need one in the test's (GUI) thread.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
