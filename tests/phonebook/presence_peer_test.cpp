// Presence end to end: the station list's subscription addresses go to a real engine,
// a second engine publishes its state as PIDF through kamailio, and the states the
// first engine reports become the icons of the matching stations.
// The engine's internal headers name a member "slots": they come before Qt's macros.
#include "session_support.h"

#include <QDir>
#include <QTest>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "build_paths.h"
#include "globals.h"
#include "phonebook_fixture.h"

namespace zpt {
namespace {

using namespace std::chrono_literals;

QRgb Colour(const QIcon& icon) { return icon.isNull() ? 0 : icon.pixmap(24, 24).toImage().pixel(12, 12); }

class PresenceThroughKamailio : public st::Kamailio {
protected:
    void SetUp() override {
        st::Kamailio::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        files = std::make_unique<Files>();
    }
    // The station list's own folder and settings, beside the registrar's.
    struct Files : PhonebookTest {
        void TestBody() override {}
        using PhonebookTest::Load;
        using PhonebookTest::settings;
        using PhonebookTest::WriteFile;
    };
    std::unique_ptr<Files> files;
};

TEST_F(PresenceThroughKamailio, ReportedStatesOfASecondEngineBecomeStationIcons) {
    const std::string host = "127.0.0.1";
    files->WriteFile("local.csv",
                     Csv("profile,Server,Protocol,Encoder",
                         {"\"Bob\",bob@127.0.0.1,nacip,G722", "\"Carol\",carol@127.0.0.1:5060,nacip,G722",
                          "\"Plain\",studio.test:5004,rtp,G722"}));
    files->settings->setValue("LastUsed/Bob", "2026-01-02");
    auto list = files->Load();
    list->setSipServer(QString::fromStdString(Server()), "alice");
    list->setPresence(true, 5);
    QStringList names;
    list->getSubscriptionNames(&names, QString::fromStdString("bob@" + Server()));
    // Carol was never used: with a limit only Bob is watched.
    ASSERT_EQ(names, QStringList{"bob@127.0.0.1"});

    const st::Codec c = {"G722", CodecG722, 16000, 1, 64000};
    st::SipEnd a, b;
    ASSERT_TRUE(a.Start(c, "bob", ("alice@" + Server()).c_str(), st::kPassword, 0, nullptr));
    ASSERT_TRUE(b.Start(c, "alice", ("bob@" + Server()).c_str(), st::kPassword, 0, nullptr));
    std::vector<QByteArray> bytes;
    std::vector<const char*> uris;
    for (const QString& n : names) bytes.push_back(n.toUtf8());
    for (const QByteArray& u : bytes) uris.push_back(u.constData());
    uris.push_back(nullptr);
    LivelibSetSubscriptions(a.handle(), uris.data());
    // The other station accepts watchers it watches itself.
    const char* watchAlice[] = {"alice@127.0.0.1", nullptr};
    LivelibSetSubscriptions(b.handle(), watchAlice);
    LivelibSetPresenceState(b.handle(), 1);
    ASSERT_EQ(0, LivelibRegister(b.handle()));
    ASSERT_TRUE(st::PumpUntil(
        {&a, &b}, [&] { return b.Seen(0) != kNoEvent; }, 10s))
        << b.Words();
    ASSERT_EQ(0, LivelibRegister(a.handle()));

    struct Step {
        int state;
        const char* icon;
    } steps[] = {{1, ":/PresenceAvailable"},
                 {2, ":/PresenceBusy"},
                 {5, ":/PresenceOnthephone"},
                 {0, ":/PresenceOffline"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.state);
        LivelibSetPresenceState(b.handle(), step.state);
        presence* table = nullptr;
        int count = 0;
        ASSERT_TRUE(st::PumpUntil(
            {&a, &b},
            [&] {
                count = LivelibGetPresence(a.handle(), &table);
                return count == 1 && table[0].subscriptionState == 2 && table[0].state == step.state;
            },
            10s))
            << "count " << count << " state " << (count > 0 ? table[0].state : -9) << " sub "
            << (count > 0 ? table[0].subscriptionState : -9) << " a: " << a.Words() << " | b: " << b.Words();
        list->displayPresence(table, count);
        EXPECT_EQ(list->phonebook(0)->presence[0], step.state);
        ASSERT_NE(list->treeItemFor(0, 0), nullptr);
        EXPECT_EQ(Colour(list->treeItemFor(0, 0)->icon(1)), Colour(QIcon(step.icon)));
        // Carol is not watched; her icon never changes.
        EXPECT_TRUE(list->treeItemFor(0, 1)->icon(1).isNull());
        if (step.state == 5) {
            list->show();
            list->resize(400, 300);
            QTest::qWait(50);
            QDir().mkpath(zt::paths::kScreenshotDir);
            EXPECT_TRUE(
                list->grab().save(QString(zt::paths::kScreenshotDir) + "/station_list_live_presence.png"));
            list->hide();
        }
    }
    LivelibConnectOff(a.handle());
    LivelibConnectOff(b.handle());
    a.ep.Stop();
    b.ep.Stop();
}

}   // namespace
}   // namespace zpt
