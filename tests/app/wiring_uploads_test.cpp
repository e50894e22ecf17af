// The main window with the program's real windows for the uploads and options
// entries: the editor's Publish menu offers the archive dialogs only while their
// server address is set and opens them with the editor's file (one real upload to
// the DIRA test server), the update check made at start asks the loopback server,
// and a provisioning object named on the command line (and read again on
// reloadConfig) reaches the configuration.
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "aft_dira_support.h"
#include "build_paths.h"
#include "composed_fixture.h"
#include "wiring.h"
#include "editor_window.h"
#include "globals.h"
#include "live/live_window.h"
#include "mainwindow.h"
#include "mainwindow_form.h"
#include "options.h"
#include "ports.h"
#include "process.h"
#include "shell_fixture.h"
#include "swupdate.h"
#include "upload_aft.h"
#include "upload_dira.h"

namespace {

using namespace std::chrono_literals;

class WiringUploadsTest : public zat::ComposedWindowsTest {
protected:
    static std::string Sound(const zt::TempDir& temp, const std::string& name) {
        const std::string path = temp.File(name);
        const std::string cmd = "sox -n -r 48000 -b 16 -c 1 '" + path + "' synth 1 sine 440 vol 0.5";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return path;
    }
    static Edit* OpenEditor(MainWindow& w, const std::string& file) {
        w.ShowEditor();
        auto* edit = qobject_cast<Edit*>(w.editorWindow());
        if (edit) edit->newfileselected(QString::fromStdString(file), 0);
        settle();
        return edit;
    }

    zt::TempDir temp;
};

TEST_F(WiringUploadsTest, PublishMenuOffersAnArchiveOnlyWithItsServerAddress) {
    struct Case {
        const char* diraUrl;
        const char* aftUrl;
        bool dira, aft;
    };
    const Case cases[] = {
        {"", "", false, false},
        {"http://127.0.0.1:1/dira", "", true, false},
        {"  ", "http://127.0.0.1:1/aft/", false, true},
    };
    const std::string file = Sound(temp, "take.wav");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.diraUrl) + "|" + c.aftUrl);
        store("Upload/DIRA/URL", c.diraUrl);
        store("Upload/URL", c.aftUrl);
        MainWindow window;
        window.show();
        settle();
        Edit* edit = OpenEditor(window, file);
        ASSERT_NE(edit, nullptr);
        emit edit->publishMenu->aboutToShow();
        EXPECT_EQ(edit->uploadDIRAAction->isVisible(), c.dira);
        EXPECT_EQ(edit->uploadAFTAction->isVisible(), c.aft);
        if (c.aft) {
            edit->uploadAFTAction->trigger();
            settle();
            auto* aft = edit->findChild<uploadAFT*>();
            ASSERT_NE(aft, nullptr);
            EXPECT_TRUE(aft->isVisible());
            EXPECT_EQ(aft->form().filename->text(), "take") << "the editor's current file";
        }
    }
}

// The AFT dialog's file name button opens a file chooser in the current file's
// folder; the chosen file becomes the source, a cancelled choice keeps the old one.
// The chooser is answered as a user would, by name and button, both before and after
// it has taken the keyboard focus: QFileDialog::selectFile leaves a focused name
// field alone, and an answer that closes nothing must fail the test, not hang it.
TEST_F(WiringUploadsTest, AftFileButtonChoosesAnotherSource) {
    store("Upload/URL", "http://127.0.0.1:1/aft/");
    const std::string first = Sound(temp, "take.wav");
    Sound(temp, "second.take.wav");
    MainWindow window;
    window.show();
    settle();
    Edit* edit = OpenEditor(window, first);
    ASSERT_NE(edit, nullptr);
    emit edit->publishMenu->aboutToShow();
    edit->uploadAFTAction->trigger();
    settle();
    auto* aft = edit->findChild<uploadAFT*>();
    ASSERT_NE(aft, nullptr);
    ASSERT_EQ(aft->form().filename->text(), "take");

    struct Case {
        const char* pick;   // nullptr: cancel
        bool focused;   // answered once the name field has the keyboard focus
        const char* shown;
    };
    const Case cases[] = {
        {nullptr, false, "take"},
        {"second.take.wav", false, "second"},
        {nullptr, true, "second"},
        {"take.wav", true, "take"},
    };
    // Long enough for a chooser to take the focus on two busy cores under the
    // sanitizers; a nested exec() past it is ended here.
    constexpr qint64 kBoundMs = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pick ? c.pick : "cancel") + (c.focused ? " focused" : ""));
        QString folder;
        bool seen = false;
        QString other;   // a modal window that is not the chooser
        QString left;   // why the chooser was closed here
        QPointer<QFileDialog> answered;
        QElapsedTimer since;
        // Polled until the click returns: the chooser takes its time to come up in
        // a sanitizer build, and an answer may not close it.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            if (!chooser) {
                other +=
                    QString::fromLatin1(modal->metaObject()->className()) + " " + modal->windowTitle() + "; ";
                if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
                else modal->close();
                return;
            }
            auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
            auto* buttons = chooser->findChild<QDialogButtonBox*>("buttonBox");
            if (!seen) {
                seen = true;
                since.start();
                folder = chooser->directory().absolutePath();
            }
            if (since.elapsed() > kBoundMs) {
                left = answered ? QString("still open after the answer, name field \"%1\"")
                                      .arg(name ? name->text() : "?")
                                : QString("never had the focus");
                chooser->reject();
                return;
            }
            if (answered == chooser) return;
            if (!name || !buttons) {
                left = "no name field or buttons";
                chooser->reject();
                return;
            }
            if (c.focused && QApplication::focusWidget() != name) return;
            answered = chooser;
            if (!c.pick) return QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            name->setText(c.pick);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
        });
        poll.start();
        QTest::mouseClick(aft->form().filename, Qt::LeftButton);
        settle();
        poll.stop();
        EXPECT_TRUE(seen) << "no file chooser; shown instead: " << other.toStdString();
        EXPECT_TRUE(other.isEmpty()) << other.toStdString();
        EXPECT_TRUE(left.isEmpty()) << "the chooser was closed by the test: " << left.toStdString();
        EXPECT_EQ(folder, QFileInfo(QString::fromStdString(first)).absolutePath());
        EXPECT_EQ(aft->form().filename->text().toStdString(), c.shown);
    }
}

TEST_F(WiringUploadsTest, DiraEntryOffersTheEditorsFileAndKeepsTheAccountOffHttp) {
    zat::ArchiveServer server;
    std::string error;
    ASSERT_TRUE(server.Start("dira_server.py", temp, {}, &error)) << error;
    store("Upload/DIRA/URL", QString("http://127.0.0.1:%1/dira").arg(server.port()));
    store("Upload/DIRA/author", "Ann Author");
    const std::string file = Sound(temp, "take.wav");
    MainWindow window;
    window.show();
    settle();
    // The archive's account as the options dialog would hold it.
    config(window)->diraUser = zat::ArchiveServer::User();
    config(window)->diraPassword = zat::ArchiveServer::Password();
    Edit* edit = OpenEditor(window, file);
    ASSERT_NE(edit, nullptr);
    emit edit->publishMenu->aboutToShow();
    ASSERT_TRUE(edit->uploadDIRAAction->isVisible());
    edit->uploadDIRAAction->trigger();
    settle();
    auto* dira = edit->findChild<uploadDIRA*>();
    ASSERT_NE(dira, nullptr);
    EXPECT_TRUE(dira->isVisible());
    EXPECT_EQ(dira->form().filename->text(), "take");
    dira->form().title->setText("Morning news");
    ASSERT_TRUE(dira->form().Send->isEnabled());
    dira->form().Send->click();
    // The program's archive entry names an http address: the account it would send
    // stays here, and the window says why (the archive over https is tested with its
    // own dialog).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dira->form().statustext->text().contains("does not begin with https://"); }, 20000))
        << dira->form().statustext->text().toStdString();
    for (const QJsonObject& r : server.Requests())
        EXPECT_TRUE(r.value("headers").toObject().value("Authorization").toString().isEmpty())
            << "credentials went over http";
}

TEST_F(WiringUploadsTest, UpdateCheckAtStartAsksTheConfiguredServer) {
    const QString www = QString::fromStdString(temp.File("www"));
    const QString log = QString::fromStdString(temp.File("requests.log"));
    QDir().mkpath(www + "/files");
    QFile versions(www + "/files/" + kVersionsFileName);
    ASSERT_TRUE(versions.open(QIODevice::WriteOnly));
    versions.write(
        "version=\"5.3.1\"\ndownload=\"https://downloads.example.test/zenu-5.3.1.deb\"\n"
        "history_5.3.0=\"current fixes\"\nhistory_5.3.1=\"new meters\"\n");
    versions.close();
    const int port = zt::FreeTcpPort();
    zt::PeerProcess server;
    ASSERT_TRUE(server.Start(
        {"python3", zt::paths::kUpdateServer, std::to_string(port), www.toStdString(), log.toStdString()},
        temp.path()))
        << server.Error();
    ASSERT_TRUE(server.WaitForTcpPort(port, 10s));
    store(kUpdateServerKey, QString("http://127.0.0.1:%1/files/").arg(port));
    // The last check three days ago: the schedule checks at once.
    store("Update check/last", QDate::currentDate().addDays(-3));

    MainWindow window;
    window.show();
    auto* update = window.findChild<swupdate*>();
    ASSERT_NE(update, nullptr) << "made with the main window";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(log).size() > 0 && !update->pendingReply; }, 20000));
    settle();
    const QStringList lines = QString::fromUtf8(zat::ReadAll(log)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], "/files/ZENU%20Subscribe_Linux_versions.txt\t" + QString::fromUtf8(userAgent));
    EXPECT_TRUE(userAgent.endsWith("Linux")) << userAgent.constData();
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Orvell", "ZENU Subscribe");
    EXPECT_EQ(s.value("Update check/lastversion").toString(), "5.3.1");
    EXPECT_EQ(s.value("Update check/last").toDate(), QDate::currentDate());
    // A reply within 1000 ms shows at once, a later one at the next TestAndShow; under
    // load either may happen, so the announcement is asked for here.
    if (!update->isVisible()) { EXPECT_TRUE(update->TestAndShow()); }
    EXPECT_TRUE(update->isVisible()) << "a newer version is announced";
    EXPECT_EQ(update->form->historyText->toPlainText(), "5.3.1new meters") << "only the newer history";
    // Options' "check now" reaches the same dialog.
    QMetaObject::invokeMethod(update, "hide");
    emit config(window)->CheckForUpdates();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QString::fromUtf8(zat::ReadAll(log)).count('\n') == 2 && !update->pendingReply; },
        20000));
    server.Stop();
}

TEST_F(WiringUploadsTest, ProvisioningFromTheCommandLineAndOnReload) {
    const QString file = QString::fromStdString(temp.File("config.json"));
    auto write = [&](const QByteArray& json) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(json);
    };
    write(R"({"sip_srv": "first.example.test"})");
    cmdArguments = {QByteArray("zenu-subscribe"), QByteArray("--provision"), file.toLocal8Bit()};
    MainWindow window;
    window.show();
    settle();
    Options* o = config(window);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->sipServer, "first.example.test");
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Orvell", "ZENU Subscribe");
    EXPECT_EQ(s.value("Options/DefaultSipServer").toString(), "first.example.test");
    EXPECT_EQ(s.value("Options/ConfigSource").toString(), file);
    EXPECT_NE(s.value("Options/ConfigLoaded", "Not yet loaded").toString(), "Not yet loaded");

    // The Config page's reload button reads the same source again; the pages are made
    // when Tools > Options first shows them.
    write(R"({"sip_srv": "second.example.test"})");
    window.form()->actionOptions->trigger();
    settle();
    auto* reload = o->findChild<QPushButton*>("update_config");
    ASSERT_NE(reload, nullptr);
    reload->click();
    settle();
    EXPECT_EQ(o->sipServer, "second.example.test");
    EXPECT_EQ(s.value("Options/DefaultSipServer").toString(), "second.example.test");

    // A broken object changes nothing.
    write("{not json");
    reload->click();
    settle();
    EXPECT_EQ(o->sipServer, "second.example.test");

    // Nor does one that names an item twice: which of the two counts is unclear.
    write(R"({"sip_srv": "third.example.test", "sip_srv": "fourth.example.test"})");
    reload->click();
    settle();
    EXPECT_EQ(o->sipServer, "second.example.test");
    EXPECT_EQ(s.value("Options/DefaultSipServer").toString(), "second.example.test");
}

}   // namespace
