// "Load now" on the Config page: the typed account is stored at once and the station
// list loads the phonebook from a loopback HTTP server with exactly those credentials.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "choosestation.h"
#include "dialog_fixture.h"
#include "globals.h"
#include "http_peer.h"
#include "ports.h"
#include "process.h"
#include "protection.h"

namespace {

using namespace std::chrono_literals;

// Puts a loopback HTTP server and a station list on top of the options dialog fixture. SetUp
// points the global inipath at the test's own root and TearDown clears it again, so later tests
// don't inherit the path.
class OptionsLoadNow : public zot::OptionsDialog {
protected:
    void SetUp() override {
        OptionsDialog::SetUp();
        // GTEST_SKIP returns from SetUp, so peer stays null and the test body doesn't run.
        // TearDown still does, and resetting the empty list there is harmless.
        if (!zt::PeerProcess::ProgramAvailable("python3")) GTEST_SKIP() << "python3 not installed";
        inipath = root + "/";
        QDir().mkpath(root + "/peer");
        peer = std::make_unique<zpt::HttpPeer>(root + "/peer", "127.0.0.1", "pb");
        // A header of five columns and one station row whose last field, StreamIcon, is empty.
        // This gives the count of 1 and the name "Studio Nord" looked for at the end.
        const QString csv =
            "profile,Server,Protocol,Encoder,StreamIcon\n\"Studio Nord\",h.test:5004,rtp,G722,\n";
        peer->SetRoutes(QJsonObject{{"/team.csv", QJsonObject{{"status", 200}, {"body", csv}}}});
        ASSERT_TRUE(peer->Start()) << peer->Output();
    }
    void TearDown() override {
        // As a fixture member the list would otherwise live until after the base TearDown, so it
        // is destroyed here first, while inipath is still set.
        list.reset();
        inipath.clear();
        OptionsDialog::TearDown();
    }
    std::unique_ptr<zpt::HttpPeer> peer;
    std::unique_ptr<choosestation> list;
};

TEST_F(OptionsLoadNow, TheStationListLoadsWithTheTypedAccount) {
    settings->setValue("Last phonebook URL", "http://old.example/pb.csv");
    Open();
    // Wired as the main window wires them.
    PhonebookServices services;
    services.protectBytes = [](const QByteArray& plain) { return protectBytes(plain, true); };
    services.unprotectBytes = [](const QByteArray& text) { return unprotectBytes(text, true); };
    QStringList boxes;
    // Answers each message box with Ok instead of waiting for a user, and keeps its title and text
    // for the failure message below.
    services.execBox = [&](QMessageBox& box) {
        boxes << box.windowTitle() + "|" + box.text();
        return int(QMessageBox::Ok);
    };
    list = std::make_unique<choosestation>(services);
    list->setTransferTimeout(8000);
    // The slot hands its answer back through the reference and the pointers, so it must have run
    // by the time the emit returns.
    QObject::connect(list.get(), &choosestation::GetPhonebookCredentials, options.get(),
                     QOverload<QString&, QString*, QString*>::of(&Options::GetPhonebookCredentials),
                     Qt::DirectConnection);
    // Starts as true so that a click that never emits NewPbURL fails the test too.
    bool failed = true;
    QObject::connect(options.get(), &Options::NewPbURL, list.get(),
                     [&](const QString& url) { failed = list->loadPhonebookFromURL(url); });
    Show();
    const QString url = peer->Url("/team.csv");
    W<QLineEdit>("pbURL")->setText(url);
    W<QLineEdit>("pbuser")->setText("ann");
    // The colon is deliberate: Basic credentials split at the first one, so "ann:s3cret:with
    // colon" still means user "ann".
    W<QLineEdit>("pbpassword")->setText("s3cret:with colon");
    W<QPushButton>("LoadPhonebook")->click();
    EXPECT_FALSE(failed) << boxes.join("; ").toStdString();
    // The phonebook's own request: the icon archive it asks for next may or may
    // not have reached the server yet.
    EXPECT_EQ(peer->AuthFor("/team.csv"),
              QStringList{"Basic " + QString::fromLatin1(QByteArray("ann:s3cret:with colon").toBase64())});
    bool found = false;
    for (int i = 0; i < list->phonebookCount(); ++i) {
        const Phonebook& pb = *list->phonebook(i);
        found |= pb.fileName == "team.csv" && pb.count() == 1 && pb.stationName(0) == "Studio Nord";
    }
    EXPECT_TRUE(found);
    // Stored at once, and kept after Cancel.
    W<QPushButton>("Cancel")->click();
    Reopen();
    EXPECT_EQ(settings->value("Options/pbURL").toString(), url);
    EXPECT_EQ(unprotectString(settings->value("Options/epbUser").toString()), "ann");
    EXPECT_EQ(unprotectString(settings->value("Options/epbPassword").toString()), "s3cret:with colon");
    // The old key set before the dialog opened must be gone by now.
    EXPECT_FALSE(settings->contains("Last phonebook URL"));
}

}   // namespace
