// Server entries made in the options dialog and used by the upload dialog, as in the
// program: the same settings store, the credentials through the options' getter.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "dialog_fixture.h"
#include "engine_renderer.h"
#include "upload_dialog.h"
#include "upload_peers.h"

namespace {

// Adds servers in the options dialog, then uploads a generated WAV to them through the upload
// dialog, against a real vsftpd and sshd. Both servers use one PeerRoot, so a file sent over
// either protocol is read back from the same folder on disk. The dialogs meet in two places: the
// settings store, and a signal by which the upload dialog asks the options for user and password.
// SetUp has to run first, since the entries need the ports the servers took.
class UploadThroughOptions : public zot::OptionsDialog {
protected:
    void SetUp() override {
        zot::OptionsDialog::SetUp();
        // PeerRoot's constructor shows a failed mkdtemp only through an empty path, so it is
        // checked before the servers get it.
        ASSERT_FALSE(peerRoot_.path().empty());
        ASSERT_FALSE(peerRoot_.UserDir(folder_).empty());
        std::string error;
        ASSERT_TRUE(ftp_.Start(peerRoot_.path(), {}, dir.path(), &error)) << error;
        ASSERT_TRUE(sshd_.Start(peerRoot_.path(), dir.path(), &error)) << error;
        knownHosts_ = root + "/known_hosts";
        // Written after sshd has started, because its port and key are known only then. A port
        // other than 22 takes the bracketed host form in known_hosts.
        std::ofstream(knownHosts_.toStdString())
            << "[127.0.0.1]:" << sshd_.port() << " " << sshd_.PublicKey() << "\n";
        source_ = root + "/take.wav";
        ASSERT_EQ(
            std::system(
                ("sox -n -r 48000 -b 16 -c 1 '" + source_.toStdString() + "' synth 1 sine 440").c_str()),
            0);
    }

    // A new entry typed into the options dialog's server editor, then OK.
    void AddServer(const QString& name, const QString& url, const QString& folder) {
        Show();
        W<QPushButton>("newServer")->click();
        QLineEdit* nameEdit = W<QLineEdit>("FTPservername");
        nameEdit->setFocus();
        nameEdit->selectAll();
        // Keys typed over the selection replace the name the entry began with and emit textEdited,
        // which setText does not.
        QTest::keyClicks(nameEdit, name);
        W<QLineEdit>("FTP_uploadURL")->setText(url);
        W<QLineEdit>("FTP_uploadDir")->setText(folder);
        W<QLineEdit>("FTP_uploadUser")->setText(zt::UploadUser::Name());
        W<QLineEdit>("FTP_uploadPassword")->setText(zt::UploadUser::Password());
        W<QPushButton>("OK")->click();
    }

    void SetPassword(const QString& name, const QString& password) {
        Show();
        QComboBox* servers = W<QComboBox>("servers");
        servers->setCurrentIndex(servers->findText(name));
        W<QLineEdit>("FTP_uploadPassword")->setText(password);
        W<QPushButton>("OK")->click();
    }

    std::unique_ptr<Upload> MakeUpload() {
        UploadServices services;
        services.settings = settings.get();
        services.renderer = EngineUploadRenderer();
        services.knownHostsFile = knownHosts_;
        auto upload = std::make_unique<Upload>(services);
        // A direct connection runs the getter inside the emit, so both strings are filled by the
        // time the signal returns.
        QObject::connect(upload.get(), &Upload::GetUploadCredentials, options.get(),
                         QOverload<QString*, QString*>::of(&Options::GetFTPUploadCredentials),
                         Qt::DirectConnection);
        return upload;
    }

    // False when the entry is not in the list, or when the status does not begin with outcome
    // within 30 seconds. setCurrentIndex does not emit activated, which Qt keeps for a user's
    // choice, so the slot is called by hand before the click.
    static bool Send(Upload& upload, const QString& entry, const QString& outcome) {
        int index = upload.form().server->findText(entry);
        if (index < 0) return false;
        upload.form().server->setCurrentIndex(index);
        upload.on_server_activated(index);
        upload.form().Send->click();
        return QTest::qWaitFor([&] { return upload.form().statustext->text().startsWith(outcome); }, 30000);
    }

    const std::string folder_ = "in/Vienna, news";
    // Declared before the servers and so destroyed after them: the folder goes only once they have
    // stopped.
    zt::PeerRoot peerRoot_;
    zt::VsftpdPeer ftp_;
    zt::SshdPeer sshd_;
    QString knownHosts_, source_;
};

// Commas (and quotes) in name and folder stay in their fields, over FTP and SFTP;
// a password changed in the options while the upload dialog is open is the one the
// next Send uses.
TEST_F(UploadThroughOptions, EntriesWithCommasUploadAndTheirPasswordIsReadAtEverySend) {
    struct Case {
        QString name, url;
    };
    const Case cases[] = {
        {"News, Vienna", QString::fromStdString(ftp_.Host())},
        {"Archive, \"night\" desk", QString("sftp://127.0.0.1:%1").arg(sshd_.port())},
    };
    Open();
    for (const Case& c : cases) AddServer(c.name, c.url, QString::fromStdString(folder_));
    auto upload = MakeUpload();
    upload->init(source_);
    upload->show();
    ASSERT_EQ(upload->form().server->count(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Both entries upload to the same folder under the same name; without this, the file left
        // by the FTP round would satisfy the Read check of the SFTP round.
        std::remove((peerRoot_.path() + "/" + folder_ + "/take.aac").c_str());
        ASSERT_TRUE(Send(*upload, c.name, "Upload ready")) << upload->form().statustext->text().toStdString();
        EXPECT_EQ(upload->form().statustext->text(), "Upload ready: take.aac");
        EXPECT_FALSE(peerRoot_.Read(folder_ + "/take.aac").empty());

        SetPassword(c.name, "not-the-password");
        EXPECT_TRUE(Send(*upload, c.name, "Can not log in"))
            << upload->form().statustext->text().toStdString();
        SetPassword(c.name, zt::UploadUser::Password());
        EXPECT_TRUE(Send(*upload, c.name, "Upload ready")) << upload->form().statustext->text().toStdString();
    }
    EXPECT_NE(ftp_.Log().find("FAIL LOGIN"), std::string::npos);
}

}   // namespace
