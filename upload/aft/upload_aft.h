#pragma once
// The AFT archive upload dialog: a form of descriptive fields whose choice lists
// come from the archive (a chain of definitions requests), one transfer file made
// through the engine's renderer in a private folder, sent in chunks of at most
// 16384 bytes and registered with an "UploadData" document, all XML over HTTP(S).
//
// Login: POST <base>"Login" with the user and password as Basic authorization
// (RFC 7617) and an empty body; the reply holds "Id" and "ValidUntil". The base
// address is "Upload/URL"; the credentials come through GetUploadCredentials (the
// options answer on a direct connection) and are never kept, logged or shown.
//
// Threads: GUI thread only; replies arrive through the network manager's events.

#include <QByteArray>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QJsonObject>
#include <QList>
#include <QNetworkRequest>
#include <QSslError>
#include <QString>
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
class QXmlStreamWriter;

// The XML namespace of the archive's registration document.
extern const char* const kAftNamespace;

struct AftServices {
    QSettings* settings = nullptr;   // the application's settings store
    UploadRenderer renderer;
    // Trusted in addition to the system's certificate authorities (a site's own CA).
    QList<QSslCertificate> extraCertificates;
};

struct AftForm {
    Q_DECLARE_TR_FUNCTIONS(uploadAFT)   // the texts belong to the dialog
public:
    void setup(QDialog* dialog);
    void retranslate(QDialog* dialog);

    QTabWidget* tabWidgetAFT;
    QWidget *container1, *container2, *container3, *container4;   // switched by setSending
    QLabel *title_label, *owner_label, *types_label, *description_label, *editor_label, *themes_label,
        *source_label, *informat_label, *city_label, *priority_label, *language_label, *department_label,
        *replicators_label, *targets_label, *filename_label, *tables_label, *codec_label, *bitrate_label;
    QLineEdit *title, *owner, *editor, *source, *informat, *city;
    QComboBox *types, *themes, *priority, *language, *department, *tables, *codec, *bitrate;
    QPlainTextEdit* description;
    QCheckBox *vsat, *bwf;
    QTreeWidget *replicators, *targets, *history;
    QPushButton *ClearTable, *filename;
    QLabel *statustext, *spare;
    QProgressBar* progressBar;
    QPushButton *Exit, *Stop, *Send;
};

class uploadAFT : public QDialog {
    Q_OBJECT
public:
    static constexpr qint64 kChunkBytes = 16384;

    explicit uploadAFT(const AftServices& services, QWidget* parent = nullptr);
    ~uploadAFT() override;

    Q_INVOKABLE void retranslate();
    void saveFields();
    void updateSendButton();
    void setSending(bool on);

    // For the window and its tests.
    const AftForm& form() const { return form_; }
    int state() const { return uploadState_; }
    int codecId() const { return codec_; }
    QString loginId() const { return loginId_; }
    QString validUntil() const { return validUntil_; }
    QString transferName() const { return transferName_; }
    QString transferPath() const { return transferFile_.fileName(); }
    QString transferFolder() const { return transferFolder_; }
    QString recordingDate() const { return recordingDate_; }
    QString duration() const { return duration_; }
    QString replicator() const { return replicator_; }
    QString savedReplicatorTargets() const { return replicatorTargets_; }
    QString target() const { return target_; }
    QString sslErrorText() const { return sslErrorText_; }
    // The registration document for the current fields.
    QByteArray registrationDocument();
    // The file name is a button here, which never finishes an edit: a plain member,
    // so that the slot connection by name finds nothing missing.
    void on_filename_editingFinished() { updateSendButton(); }

signals:
    void ChooseNewFile();
    void hideme();
    void GetUploadCredentials(QString* user, QString* password);

public slots:
    void init(const QString& file);
    void updateWithJSON(const QJsonObject& object);
    void reLogIn();
    void on_bwf_toggled(bool on);
    void on_bitrate_activated(const QString& text);
    void on_codec_activated(int index);
    void on_Exit_clicked();
    void on_filename_clicked();
    void on_replicators_itemSelectionChanged();
    void on_tables_activated(const QString&) { updateSendButton(); }
    void on_types_activated(const QString&) { updateSendButton(); }
    void on_themes_activated(const QString&) { updateSendButton(); }
    void on_department_activated(const QString&) { updateSendButton(); }
    void on_language_activated(const QString&) { updateSendButton(); }
    void on_priority_activated(const QString&) { updateSendButton(); }
    void on_title_editingFinished() { updateSendButton(); }
    void on_source_editingFinished() { updateSendButton(); }
    void on_city_editingFinished() { updateSendButton(); }
    void on_informat_editingFinished() { updateSendButton(); }
    void on_Send_clicked();
    void on_Stop_clicked();
    void replyFinished(QNetworkReply* reply);
    void sslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    void on_tabWidgetAFT_currentChanged(int index);
    void on_ClearTable_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void readSettings();
    void logIn();
    void requestDefinitions(const QString& field, const QString& selector = QString());
    void definitionsReply(QNetworkReply* reply);
    void fillReplicators(const QStringList& names);
    void requestHistory();
    void startChunkUpload();
    void postChunk(int mode);
    void registerUpload();
    void appendMetadataItem(QXmlStreamWriter& xml, const QString& name, const QString& value);
    void toIdle();
    void setStatus(const QString& text);
    QNetworkRequest request(const QString& path, const QByteArray& contentType);

    AftServices services_;
    AftForm form_;
    std::unique_ptr<QNetworkAccessManager> network_;
    QString baseAddress_, loginId_, validUntil_, transactionId_, definitionsField_;
    QNetworkReply *versionReply_ = nullptr, *loginReply_ = nullptr, *historyReply_ = nullptr,
                  *transactionReply_ = nullptr, *chunkReply_ = nullptr, *registrationReply_ = nullptr,
                  *definitionsReply_ = nullptr;
    int uploadState_ = 0;
    bool stopped_ = false;   // Stop came before the chunks
    upload::TransferFolder folder_;
    QString transferFolder_;
    QFile transferFile_;
    QString transferName_;
    QByteArray registration_;
    QByteArray chunk_;
    QNetworkRequest chunkRequest_;
    QString sslErrorText_;
    RenderJob job_{};
    std::vector<PlaylistItem> items_;

    // Descriptive fields.
    QString fileName_, title_, owner_, type_, description_, editor_, theme_, source_, informat_, city_,
        priority_, language_, department_, table_, replicatorTargets_, target_, replicator_, recordingDate_,
        duration_, author_, identifier_, country_;
    bool vsat_ = false, bwf_ = false;
    int codec_ = 3;
    int bitRate_ = 64000;
};
