#pragma once
// swupdate: the update check. Fetches the versions file from the update server on
// schedule (automatic checking, two or more days after the last check) or on request,
// keeps what it read in the settings group "Update check", and announces a version
// newer than the running one with the history since it. Download hands the address
// to the desktop's URL handler (http and https only) and asks the program to quit;
// nothing downloaded is ever run by the program.
// The server's base address is the setting "Update check/server", by default the
// built-in enciphered address.
// Thread ownership: the GUI thread only; replies arrive through the event loop.

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QSslError>
#include <QString>
#include <QUrl>

#include <functional>

#include "versions_file.h"

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTextEdit;
class QTimer;

// The widgets of the dialog, with the object names the style sheets use.
struct Ui_swupdate {
    Q_DECLARE_TR_FUNCTIONS(swupdate)   // the texts belong to the dialog
public:
    QLabel* label = nullptr;
    QTextEdit* historyText = nullptr;
    QPushButton* Download = nullptr;
    QPushButton* Skip = nullptr;
    QPushButton* Cancel = nullptr;
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

// The versions file the Linux build asks for.
extern const char* const kVersionsFileName;
// Settings key of the update server's base address (the file name is appended).
extern const char* const kUpdateServerKey;

class swupdate : public QDialog {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    using UrlOpener = std::function<bool(const QUrl&)>;

    // `clock` and `openUrl` default to the system's; tests inject theirs.
    swupdate(QWidget* parent, bool autocheck, Clock clock = {}, UrlOpener openUrl = {});
    ~swupdate() override;

    Ui_swupdate* form = nullptr;
    QNetworkAccessManager* manager = nullptr;
    QString lastVersion, lastDownload, lastHistory, lastInstructions;
    QString currentVersion;
    QDateTime requestTime;
    QNetworkReply* pendingReply = nullptr;
    QTimer* checkTimer = nullptr;
    QString skipVersion;

    Q_INVOKABLE void retranslate();
    // The address the next check asks for.
    QUrl versionsUrl() const;

signals:
    void hideme();
    void quitmain();

public slots:
    void sslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    void replyFinished(QNetworkReply* reply);
    void on_Download_clicked();
    void on_Cancel_clicked();
    void CheckForUpdates();
    bool TestAndShow();
    void myTimer();
    int compareversion(QString newv, QString oldv) { return compareVersions(newv, oldv); }
    void on_Skip_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Clock clock_;
    UrlOpener openUrl_;
};
