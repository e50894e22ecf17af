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
#include "ports.h"
#include "process.h"
#include "protection.h"

namespace {

using namespace std::chrono_literals;

class OptionsLoadNow : public zot::OptionsDialog {
protected:
    void SetUp() override {
        OptionsDialog::SetUp();
        if (!zt::PeerProcess::ProgramAvailable("python3")) GTEST_SKIP() << "python3 not installed";
        inipath = root + "/";
        QDir().mkpath(root + "/peer");
        const QString routes = root + "/peer/routes.json";
        log = root + "/peer/requests.log";
        QFile file(routes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QString csv =
            "profile,Server,Protocol,Encoder,StreamIcon\n\"Studio Nord\",h.test:5004,rtp,G722,\n";
        file.write(
            QJsonDocument(QJsonObject{{"/team.csv", QJsonObject{{"status", 200}, {"body", csv}}}}).toJson());
        file.close();
        port = zt::FreeTcpPort();
        ASSERT_TRUE(
            server.Start({"python3", "-u", ZENU_HTTP_PEER, "--bind", "127.0.0.1", "--port",
                          std::to_string(port), "--routes", routes.toStdString(), "--log", log.toStdString()},
                         root.toStdString() + "/peer"));
        ASSERT_TRUE(server.WaitForLine("listening", 15s)) << server.Output();
    }
    void TearDown() override {
        list.reset();
        inipath.clear();
        OptionsDialog::TearDown();
    }
    // The phonebook's own requests: the icon archive it asks for next may or may
    // not have reached the server yet.
    QStringList Authorizations(const QString& path) {
        QStringList out;
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly)) return out;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.trimmed().isEmpty()) continue;
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry["path"].toString() == path) out << entry["auth"].toString();
        }
        return out;
    }
    zt::PeerProcess server;
    int port = 0;
    QString log;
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
    services.execBox = [&](QMessageBox& box) {
        boxes << box.windowTitle() + "|" + box.text();
        return int(QMessageBox::Ok);
    };
    list = std::make_unique<choosestation>(services);
    list->setTransferTimeout(8000);
    QObject::connect(list.get(), &choosestation::GetPhonebookCredentials, options.get(),
                     QOverload<QString&, QString*, QString*>::of(&Options::GetPhonebookCredentials),
                     Qt::DirectConnection);
    bool failed = true;
    QObject::connect(options.get(), &Options::NewPbURL, list.get(),
                     [&](const QString& url) { failed = list->loadPhonebookFromURL(url); });
    Show();
    const QString url = QString("http://127.0.0.1:%1/team.csv").arg(port);
    W<QLineEdit>("pbURL")->setText(url);
    W<QLineEdit>("pbuser")->setText("ann");
    W<QLineEdit>("pbpassword")->setText("s3cret:with colon");
    W<QPushButton>("LoadPhonebook")->click();
    EXPECT_FALSE(failed) << boxes.join("; ").toStdString();
    EXPECT_EQ(Authorizations("/team.csv"),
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
    EXPECT_FALSE(settings->contains("Last phonebook URL"));
}

}   // namespace
