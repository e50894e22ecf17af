#pragma once
// The FTP/SFTP upload dialog: converts one sound file or ".zpl" playlist through
// the engine's renderer into one transfer file in a private temporary folder and
// sends it with the transfer kit, polled once a second.
//
// Threads: the window on the GUI thread; every network step of a send (connect,
// login, change of folder, the put) runs in a kit task on a thread of its own, which
// tells the window of each step and of its end through queued calls.

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "files/render_job.h"
#include "transfer_file.h"
#include "upload/transfer/transfer_kit.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSettings;

struct UploadServices {
    QSettings* settings = nullptr;   // the application's settings store
    UploadRenderer renderer;
    QString knownHostsFile;   // SFTP host keys, in the data folder
    // Asks the user whether to trust an unknown SFTP host key; null: a message box.
    std::function<bool(const QString& host, const QString& fingerprint)> acceptHostKey;
    // The video subsystem's muxer: (output, video companion, AAC file, trim start
    // and end in ms or -1) -> made. Null: no video file can be made.
    std::function<bool(const QString& output, const QString& video, const QString& audio, qint64 startMs,
                       qint64 endMs)>
        muxVideo;
    int64_t maxSendRate = 0;   // bytes a second, 0 = unlimited
    // A network step with nothing moving for this long ends with a message.
    int stepTimeoutMs = 15000;
};

struct UploadForm {
    Q_DECLARE_TR_FUNCTIONS(Upload)   // the texts belong to the dialog
public:
    void setup(QDialog* dialog);
    void retranslate(QDialog* dialog);

    QFrame* frame;
    QLabel *label_2, *server_label, *label_11, *label_12, *reporter_label, *description_label, *country_label,
        *organisation_label, *department_label;
    QLineEdit *filename, *reporter, *country, *organisation;
    QComboBox *server, *codec, *bitrate, *department;
    QCheckBox* bwf;
    QPlainTextEdit* description;
    QLabel* statustext;
    QProgressBar* progressBar;
    QPushButton *Exit, *Stop, *Send;
};

class Upload : public QDialog {
    Q_OBJECT
public:
    Upload(const UploadServices& services, QWidget* parent = nullptr);
    ~Upload() override;

    Q_INVOKABLE void retranslate();
    void saveFields();
    bool createTransferFile(int codec);

    // For the window and its tests.
    const UploadForm& form() const { return form_; }
    int state() const { return state_; }
    int codecId() const { return codec_; }
    QString transferName() const { return transferName_; }
    QString transferFolder() const { return tempFolder_; }
    QString transferPath() const { return transferFile_.fileName(); }
    const QFileInfo& videoCompanion() const { return videoCompanion_; }
    qint64 selectionStart() const { return selectionStart_; }
    qint64 selectionEnd() const { return selectionEnd_; }
    int itemCount() const { return int(items_.size()); }
    const transfer::Task* task() const { return task_.get(); }
    void setVideoUrl(const QUrl& url) { videoUrl_ = url; }

signals:
    void GetUploadCredentials(QString* user, QString* password);
    void hideme();

public slots:
    void init(const QString& file);
    void on_server_activated(int index);
    void on_codec_activated(int index);
    void on_bitrate_activated(const QString& text);
    void on_bwf_toggled(bool on);
    void on_Exit_clicked();
    void on_Send_clicked();
    void on_Stop_clicked();
    void ckupdate();
    void finished();
    void dataTransferProgress(qint64 done, qint64 total);
    void sendVideo();
    void commandFinished(int, bool) {}

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The steps of a send, as the task reaches them.
    enum Step { StepNone, StepConnect, StepLogin, StepDirectory, StepSend };
    // The phases: none, the SFTP host-key probe, the login and put.
    enum Phase { PhaseNone, PhaseProbe, PhaseSend };

    void freeItems();
    bool loadServers();
    void showDestination();
    void sendSftp(const QString& url, const QString& directory, const QString& user, const QString& password);
    void sftpKeyChecked();
    void sendFtp(const QString& host, const QString& directory, const QString& user, const QString& password);
    void startTask(transfer::Task::Body body);
    void reachStep(Step step);
    void taskEnded();
    QString failureText(const transfer::TransferResult& result, int step) const;
    void notLaunched();
    void removeKeptFile();
    void setStatus(const QString& text);
    QString nameRefusal(const QString& name) const;

    UploadServices services_;
    UploadForm form_;
    std::unique_ptr<transfer::FtpClient> ftp_;
    std::unique_ptr<transfer::SftpClient> sftp_;
    std::unique_ptr<transfer::Task> task_;
    std::atomic<int> step_{StepNone};
    Phase phase_ = PhaseNone;
    bool sendShown_ = false;
    QString directory_, sftpHost_, sftpRemote_;
    std::string sendUser_, sendPassword_;
    QTimer pollTimer_;
    std::unique_ptr<QNetworkAccessManager> network_;
    QNetworkReply* videoReply_ = nullptr;
    RenderJob job_{};
    std::vector<PlaylistItem> items_;
    QString name_, url_, country_, organisation_, reporter_, department_, description_;
    int codec_ = 3;
    int bitRate_ = 64000;
    bool bwf_ = false;
    QFile transferFile_;
    QString keptFile_;   // a refused upload's file, kept until the dialog is closed
    QUrl videoUrl_;
    QString transferName_;
    upload::TransferFolder folder_;
    QString tempFolder_;
    int state_ = 0;
    QRect geometry_;
    QFileInfo videoCompanion_;
    qint64 selectionStart_ = -1, selectionEnd_ = -1;
};
