#pragma once
// The DIRA archive upload dialog: converts one sound file or ".zpl" playlist into
// one transfer file (in a private folder), creates a box on the archive's JSON
// interface, registers the file in it, sends the file in chunks of at most 1 MiB
// and marks the box as uploaded. A second tab lists the archive's boxes.
//
// The archive's address is "Upload/DIRA/URL"; the user and password come through
// GetUploadCredentials at every request (the options answer on a direct
// connection) and travel only as Basic authorization (RFC 7617).
//
// Threads: GUI thread only; replies arrive through the network manager's events.

#include <QByteArray>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QList>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

#include "files/render_job.h"
#include "upload/transfer_file.h"
#include "upload/upload_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSettings;
class QTabWidget;
class QTreeWidget;

struct DiraServices {
    QSettings* settings = nullptr;   // the application's settings store
    UploadRenderer renderer;
    // Certificates trusted beside the system's (a site's own authority).
    QList<QSslCertificate> extraCertificates;
};

struct DiraForm {
    Q_DECLARE_TR_FUNCTIONS(uploadDIRA)   // the texts belong to the dialog
public:
    void setup(QDialog* dialog);
    void retranslate(QDialog* dialog);

    QTabWidget* tabWidgetDira;
    QLabel *filename_label, *box_label, *title_label, *description_label, *remarks_label, *bwf_label,
        *codec_label, *bitrate_label, *destinations_label;
    QLineEdit *filename, *title, *remarks;
    QComboBox *box, *codec, *bitrate;
    QPlainTextEdit* description;
    QCheckBox* bwf;
    QTreeWidget* destinations;
    QTreeWidget* history;
    QLabel *statustext, *version;
    QProgressBar* progressBar;
    QPushButton *Exit, *Stop, *Send;
};

class uploadDIRA : public QDialog {
    Q_OBJECT
public:
    // Largest chunk of the archive's upload request.
    static constexpr qint64 kChunkBytes = 1048576;

    explicit uploadDIRA(const DiraServices& services, QWidget* parent = nullptr);
    ~uploadDIRA() override;

    Q_INVOKABLE void retranslate();
    void saveFields();

    // For the window and its tests.
    const DiraForm& form() const { return form_; }
    int state() const { return state_; }
    int codecId() const { return codec_; }
    int chunkCount() const { return chunkCount_; }
    QString transferPath() const { return transferPath_; }
    QString transferFolder() const { return tempFolder_; }
    QString baseAddress() const { return baseAddress_; }
    QString creationTime() const { return creationTime_; }
    int itemCount() const { return int(items_.size()); }

signals:
    void hideme();
    void GetUploadCredentials(QString* user, QString* password);

public slots:
    void init(const QString& file);
    void on_codec_activated(int index);
    void on_bitrate_activated(const QString& text);
    void on_bwf_toggled(bool on);
    void on_Send_clicked();
    void on_Stop_clicked();
    void on_Exit_clicked();
    void on_tabWidgetDira_currentChanged(int index);
    void replyFinished(QNetworkReply* reply);
    void progressCallback();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void postFileMetadata();
    void startFileUpload();
    void postChunk(qint64 bytes);
    void finishBox();
    void requestHistory();
    void requestDestinations();
    void chunkCleanUp();
    void requestFailed();
    QNetworkRequest jsonRequest(const QString& path);
    QNetworkReply* postJson(const QString& path, const QByteArray& body);
    void setStatus(const QString& text);
    void readBaseAddress();

    DiraServices services_;
    DiraForm form_;
    std::unique_ptr<QNetworkAccessManager> network_;
    QNetworkReply *historyReply_ = nullptr, *createBoxReply_ = nullptr, *chunkReply_ = nullptr,
                  *metadataReply_ = nullptr, *destinationsReply_ = nullptr, *finishReply_ = nullptr;
    RenderJob job_{};
    std::vector<PlaylistItem> items_;
    QString name_, creationTime_, remarks_, organisation_, author_, description_, box_, title_;
    QString baseAddress_, destinations_;
    QString refusedAddress_;   // an address without TLS, refused
    int codec_ = 3;
    int bitRate_ = 64000;
    int sourceRate_ = 48000;
    bool bwf_ = false;
    int state_ = 0;
    int chunkCount_ = 0, chunkIndex_ = 0;
    QString boxId_, fileId_;
    QFile transferFile_;
    QString transferPath_;
    upload::TransferFolder folder_;
    QString tempFolder_;
    QByteArray body_;   // the JSON body or chunk being sent
    QNetworkRequest chunkRequest_;
    QTimer progressTimer_;
};
