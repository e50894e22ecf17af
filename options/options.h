#pragma once
// Options: the program's configuration in memory and the dialog that edits it.
// Construction reads every key of the settings store (appSettings) into a member; OK
// writes the members back and emits NewOptions, on which the main window applies them
// (applyOptionsToBinding for the engine binding). The dialog's controls are bound to
// `fields`, which every show refills from the members (refreshFields) and which OK
// copies back; the two record lists (FTP servers, extra SIP identities) are edited one
// entry at a time through `servers` and `identities`.
// Thread ownership: the GUI thread only, the credential getters included (the upload
// dialog and the station list reach them through direct connections).

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QRect>
#include <QSet>
#include <QString>

#include "kit/record_fields.h"

class QCloseEvent;

// The members, named after their settings keys; defaults are those of an empty store.
struct OptionsValues {
    // ---- general and display ----
    int themeStyle = 1;   // 0 light, 1 dark, -1 the system's
    int displayTheme = 0;   // skin 0..3
    int languageSet = 31;   // Qt language code; 0 the system locale
    bool showClock = false;
    bool showConnectionQuality = true;
    bool keepScreenOn = true;
    bool screenProxLock = true;
    bool buttonGuard = false;
    bool micSliderLock = false;
    bool micMuteNotCue = false;
    bool micFaderShowsLevel = false;
    bool xTalkCompensation = false;
    bool autoCheckUpdates = true;
    QString configLoaded = QStringLiteral("Not yet loaded");

    // ---- recording and files ----
    QString recordingFolder;
    int returnStreamRecording = 0;
    int recordNrChannels = 0;
    int recordNrBits = 16;
    bool autoRecordOn = false;
    bool autoLoadRecording = true;
    int fadeType = 0;   // 0 linear, 1 log, 2 dB log
    QString logDir;

    // ---- calls, accounts, network, phonebook ----
    QString sipUser, sipPassword, sipDisplayName, sipServer;
    QString zenuUser, zenuPassword, zenuDisplayName;
    QString rtpPorts = QStringLiteral("5004");
    int enableIpv6 = 0;
    int sipTransport = 0;
    int sipSessionTimer = 0;
    int sipDscp = 34;
    int rtpDscp = 34;
    int rtpTimeOut = 0;
    int rtpTimeOutAlarm = 0;
    bool autoAnswer = false;
    bool autoDnd = false;
    int nicIndex = -1;
    bool presenceOn = false;
    int presenceLimit = 0;   // 5: the last five connected stations; 0: all
    bool autoConnectAtStartup = false;
    bool autoCallForward = false;
    QString cfNumber, cfNumberOff;
    bool enablePhoneUi = false;
    QString pbUrl, pbUser, pbPassword;
    bool pbAutoLoad = false;
    bool extraIdsOn = false;

    // ---- uploads ----
    bool ftpOn = true;
    QString ftpUrl, ftpDirectory, ftpUser, ftpPassword;
    QString ftpReporter, ftpCountry, ftpOrganisation, ftpDepartments, ftpDepartment;
    bool aftOn = false;
    QString aftUrl, aftUser, aftPassword, aftReporter, aftOrganisation;
    bool diraOn = false;
    QString diraUrl, diraUser, diraPassword, diraAuthor, diraOrganisation;
    bool ftOn = false;
    QString ftCredential;
    bool storyOn = false;
};

// What the controls hold beyond the members: the switches OK reads first.
struct OptionsSwitches {
    bool extraIdsOn = false;
    bool presenceOn = false;
    bool presenceLastFive = false;   // the first item of the presence list
};

// One combo box of record entries with the edit fields of the entry it shows.
struct RecordEditor {
    struct Entry {
        QString text;   // the combo text: the record's name
        QString data;   // the whole record, credentials protected
    };
    QList<Entry> items;
    int currentIndex = -1;
    QString field[kRecordFields];   // name, URL or server, folder or display name, user, password
    // A stored user or password of the shown entry that cannot be read: its field shows
    // empty, and a commit keeps the stored value unless something was typed.
    bool unreadable[2] = {false, false};
    QString storedCredential[2];
    bool nameEnabled = true;
    bool removeEnabled = false;
    bool listVisible = true;   // combo and buttons; hidden for a fixed server list
    bool frameVisible = false;   // the identity editor's frame
};

class Options : public QDialog, public OptionsValues {
    Q_OBJECT
public:
    explicit Options(QWidget* parent = nullptr);
    ~Options() override;

    QRect savedGeometry;
    OptionsValues fields;   // what the controls hold
    OptionsSwitches switches;
    RecordEditor servers;
    RecordEditor identities;
    int editedServer = -1;
    int editedIdentity = -1;
    QList<QByteArray> extraIdentities;   // plain identity records for the engine binding

    // What every show of the dialog does: fields from the members, both lists from
    // the store (entries left with Cancel are gone).
    void refresh();
    void refreshFields();

    // True while the credential stored under the key could not be read: the dialog
    // shows it as unreadable, and OK keeps the stored value until a new one is typed.
    bool credentialUnreadable(const QString& key) const { return unreadable_.contains(key); }

    void loadFtpServers();
    void saveFtpServers();
    void loadExtraIdentities();
    void saveExtraIdentities();
    // The plain line the engine binding hands to the engine: five fields, credentials
    // in clear, ",,,," for a record of fewer than five fields.
    static QString unprotectIdentityRecord(const QString& record);

    // The combo boxes' selection, as the user or the form changes it; each runs the
    // index handler when the index changes, as a QComboBox would.
    void selectServer(int index);
    void selectIdentity(int index);

    // After a change of language: the dialog's texts again (options/dialog).
    Q_INVOKABLE void retranslate();

public slots:
    void on_OK_clicked();
    void NewDefaultFolder(QString folder);
    void on_presence_toggled(bool on);
    void on_servers_currentIndexChanged(int index);
    void on_newServer_clicked();
    void on_removeServer_clicked();
    void on_FTPservername_textEdited(const QString& text);
    void on_FTPservername_editingFinished();
    void on_extra_id_on_clicked(bool on);
    void on_add_id_clicked();
    void on_remove_id_clicked();
    void on_extra_ids_currentIndexChanged(int newindex);
    void on_extra_id_name_textEdited(const QString& text);

    // Credential getters. A server entry's user and password (protected) become plain;
    // the default server's credentials are given only for the "Default" entry, never
    // for an empty field of another entry, which is sent to another host.
    void GetFTPUploadCredentials(QString* user, QString* pw);
    void GetFTPUploadCredentials(QString* user, QString* pw, bool defaultEntry);
    void GetPhonebookCredentials(QString& url, QString* user, QString* pw);
    void GetUploadCredentials(QString* user, QString* pw);
    void GetDIRAUploadCredentials(QString* user, QString* pw);
    void GetFTCredentials(QString* pw);

signals:
    void NewOptions();
    void hideme();
    void CheckForUpdates();
    void reloadConfig();
    void NewPbURL(QString url);
    void signalBackupData(QString folder);
    void signalRestoreData(QString folder);
    void SetXTalkCompensation(bool on);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString readProtected(const QString& key);
    void writeProtected(const QString& key, const QString& plain);
    void loadServerEntry(int index);
    void commitServerEntry();
    QString committedCredential(RecordEditor& editor, int which, const QString& typed) const;
    void writeMembers();

    QSet<QString> unreadable_;
};
