// Following the desktop through the platform layer: the appearance portal on a private
// session bus says dark with an orange accent, and the application takes the dark
// palette and the sheet with black selection text on that light accent.

#include <QApplication>

#include <memory>

#include <gtest/gtest.h>

#include "globals.h"
#include "looks/looks.h"
#include "session_bus.h"

namespace {

zt::SessionBus* bus = nullptr;

TEST(FollowTheDesktop, PortalSchemeAndAccentReachPaletteAndSheet) {
    zt::PeerProcess portal;
    ASSERT_TRUE(bus->StartFake(portal, {"portal", "--color-scheme", "1", "--accent", "1,0.5,0"}))
        << bus->Error();
    QPalette light = QApplication::palette();
    light.setColor(QPalette::Window, QColor("#efefef"));
    lastNightMode = -2;
    ASSERT_TRUE(looks::ApplyNightMode(-1, light, looks::PlatformAppearance()));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#2a2a2e"));
    EXPECT_EQ(QApplication::palette().color(QPalette::BrightText), QColor("#ff8000"));
    EXPECT_TRUE(qApp->styleSheet().startsWith(
        "QWidget { selection-color: black; selection-background-color: #ff8000;}"))
        << qPrintable(qApp->styleSheet());
    portal.Stop();
}

}   // namespace

int main(int argc, char** argv) {
    // The bus comes first: Qt opens the session bus once per process.
    zt::SessionBus session;
    if (!session.Start()) {
        std::fprintf(stderr, "no session bus: %s\n", session.Error().c_str());
        return 1;
    }
    bus = &session;
    setenv("DBUS_SESSION_BUS_ADDRESS", session.Address().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication::setStyle("fusion");
    int result = 0;
    {
        QApplication app(argc, argv);
        QApplication::setOrganizationName("Orvell");
        QApplication::setApplicationName("ZENU Subscribe");
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
