#pragma once
// The station list: owner of the phonebooks read from the phonebook folder, of the
// current station, of the station tree dialog, of presence icons, of phonebook
// downloads with their icon archives and of station links.
// Threads: GUI thread only. A download blocks its caller in a nested event loop
// (other slots, another load included, may run inside the wait).

#include <QDeadlineTimer>
#include <QDialog>
#include <QIcon>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QSslError>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "config/station_profile.h"
#include "phonebook.h"
#include "presence.h"

class QCheckBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QMessageBox;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTreeWidget;

// What the station list needs from the options subsystem and the shell.
struct PhonebookServices {
    // The Base64 text of the protected bytes, and back; empty on any failure. Files
    // whose source is a URL are stored as "encrypted," + that text.
    std::function<QByteArray(const QByteArray& plain)> protectBytes;
    std::function<QByteArray(const QByteArray& base64)> unprotectBytes;
    // Runs a prepared message box modally and returns the button chosen; exec()
    // when unset (tests answer the box themselves).
    std::function<int(QMessageBox& box)> execBox;
};

// Process-wide station icons from icon archives, by file name; never removed.
void addStationIcon(const QString& path);
QIcon phonebookStationIcon(const QString& name);
// Every ".csv" replaced by "-icons.zip".
QString iconArchiveName(const QString& text);

// Station rows: names compare as text; the last-used column keeps never-used
// stations last in both sort orders.
class myTreeWidgetItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

class choosestation : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxPhonebooks = 100;
    static constexpr int kDefaultTransferTimeoutMs = 15000;
    static constexpr int kMaxRedirects = 5;
    // A phonebook or icon archive reply larger than this is refused; a load that has
    // not ended within the total time (redirects included) is given up.
    static constexpr qint64 kMaxReplyBytes = 16 << 20;
    static constexpr int kDefaultTotalTimeoutMs = 60000;

    explicit choosestation(PhonebookServices services, QWidget* parent = nullptr);
    ~choosestation() override;

    // ---- phonebooks and their files ----
    void LoadAllPhonebooks();
    // Station count; -1 when the file is enciphered and could not be deciphered.
    int readPhonebookFile(const QString& fileName, const QString& source);
    int parsePhonebook(const QByteArray& bytes, const QString& fileName, const QString& source);
    // Writes every phonebook of the file of phonebook index (a file split by folder).
    // False (and a box shown) when the file on disk could not be replaced.
    bool savePhonebook(int index);
    // Replaces the file whole or not at all; a failure is shown in a box.
    bool writePhonebookFile(const QString& fileName, const QString& source, const QByteArray& bytes);
    // removeFile false: only the phonebooks in memory go (a download replacing them).
    void removePhonebook(int index, bool removeFile = true);
    void removeStation(int pb, int i);
    void pruneStationSettings();
    void resetPhonebooks();
    bool hasSingleStation() const;

    int phonebookCount() const { return static_cast<int>(phonebooks_.size()); }
    // Registered files that start "encrypted," but could not be deciphered at this load:
    // shown greyed in the tree with the reason, never written, kept for a later start.
    const QStringList& unreadablePhonebooks() const { return unreadable_; }
    Phonebook* phonebook(int i) const;
    const QString& phonebookFolder() const { return phonebookFolder_; }

    // ---- the current station ----
    void makeCurrent(int pb, int i);
    void selectStation(int pb, int i);
    void selectByName(const QString& source, const QString& name);
    void restoreLastStation();
    StationProfile currentProfile{};
    int currentPhonebook = -1;
    int currentStation = 0;

    // ---- the tree ----
    void fillTree(bool resizeNameColumn);
    Q_INVOKABLE void retranslate();
    // The skin's folder is already the "theme" search path when this runs.
    void reloadThemeIcons(int skin = 0);
    QTreeWidgetItem* treeItemFor(int pb, int i) const;
    QTreeWidget* tree() const { return stationList_; }
    QLineEdit* filterEdit() const { return editFilter_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* trashButton() const { return trashcan_; }
    QPushButton* addNewButton() const { return addNew_; }
    QCheckBox* sortBox() const { return sort_; }
    // The entries of the context menu at the item (empty texts are separators).
    QStringList contextMenuEntries(QTreeWidgetItem* item) const;
    // Runs the entry of the context menu at the item, as if chosen.
    void runContextMenuEntry(QTreeWidgetItem* item, const QString& entry);
    void on_AddNew_clicked();
    void on_Edit_clicked();
    void on_Trashcan_clicked();
    void on_done_clicked();
    void on_Sort_clicked(bool checked);
    void on_editFilter_textEdited(const QString& text);
    void on_pushClear_clicked();
    void on_StationList_itemClicked(QTreeWidgetItem* item, int column);
    void on_StationList_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_StationList_itemExpanded(QTreeWidgetItem* item);
    void on_StationList_itemCollapsed(QTreeWidgetItem* item);
    void on_StationList_customContextMenuRequested(const QPoint& pos);

    // ---- downloads and icon archives ----
    // True when nothing was loaded.
    bool loadPhonebookFromURL(const QString& url);
    void storeDownloadedPhonebook(const QByteArray& data, const QString& fileName);
    void downloadIcons(const QString& url, const QString& fileName);
    void unpackIcons(const QString& fileName);
    void setTransferTimeout(int ms) { transferTimeoutMs_ = ms; }
    void setTotalTimeout(int ms) { totalTimeoutMs_ = ms; }
    int downloadStatus = -1;
    QString lastSource;
    QString sslErrorText;

    // ---- presence ----
    void setLiveActive(bool live);
    void setPresenceIcon(QTreeWidgetItem* item, int state);
    QString ownSipServer;
    QString ownSipUser;
    bool presenceOn = false;
    int presenceMax = 5;

public slots:
    int selectProfilebyName(QString name, int currentphonebook = -1, bool saveit = false);
    bool AddStationFromURI(QString uri);
    void AddPhonebookFromFile(QString fn);
    void reloadDefaultUrl();
    void updateWithJSON(QJsonObject obj);
    void setSipServer(QString srv, QString user);
    void setPresence(bool on, int max);
    void getSubscriptionNames(QStringList* list, QString destination);
    void displayPresence(presence* ps, int count);
    void UpdateLastUsed();
    void AddStation(int pbnr, StationProfile np, int index);
    void AddLocalStation(StationProfile np, int pbnr, int index);

signals:
    void NewProfile(StationProfile* profile, int presence);
    void AddNewStation();
    void EditStation(StationProfile* profile, int pbnr, int index);
    void PhonebookFromInternet(QString url);
    void hideme();
    // The options fill user and password only for the configured phonebook address.
    void GetPhonebookCredentials(QString& url, QString* user, QString* pw);
    void PhonebookFromInternetOk();
    void AskToCall(QString name);
    // The guest name for the binding (CLiveLib::NewGuestName). Connected by the main
    // window; no station-list operation names a guest yet, so it is not emitted.
    void NewGuestName(QString name);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class RequestKind { Phonebook, Icons };
    // Each request keeps its own state, so a phonebook and an icon archive in flight
    // together never end or rename each other.
    struct Request {
        RequestKind kind = RequestKind::Phonebook;
        QString source;   // the address asked; the resolved one after a redirect
        QString fileName;   // icons: the phonebook file they belong to
        int* status = nullptr;   // phonebook: the waiting load's status
        QEventLoop* loop = nullptr;
        int redirects = 0;
        QUrl credentialOrigin;   // scheme, host and port the credentials belong to
        QString user, password;
        QDeadlineTimer deadline{QDeadlineTimer::Forever};   // set when first sent
        bool tooLarge = false, timedOut = false;
    };

    void setupUi();
    void retranslateUi();
    int showBox(int icon, const QString& title, const QString& text, int buttons);
    Phonebook* addPhonebook(const QString& fileName, const QString& source, const QString& displayName);
    void setEditButtons(bool enabled);
    QNetworkReply* sendRequest(const QUrl& url, Request request);
    void replyFinished(QNetworkReply* reply);
    void sslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    void finishRequest(QNetworkReply* reply, Request& request, int status);
    bool phonebookItem(QTreeWidgetItem* item, int* pb) const;
    bool stationItem(QTreeWidgetItem* item, int* pb, int* i) const;
    QString ownHost() const;

    PhonebookServices services_;
    std::vector<std::unique_ptr<Phonebook>> phonebooks_;
    QStringList unreadable_;
    QString phonebookFolder_;
    bool sortEnabled_ = false;
    QRect savedGeometry_;
    int transferTimeoutMs_ = kDefaultTransferTimeoutMs;
    int totalTimeoutMs_ = kDefaultTotalTimeoutMs;
    QNetworkAccessManager* manager_ = nullptr;
    std::map<QNetworkReply*, Request> requests_;
    QIcon iconAddressBook_, iconGeneric_, iconUri_, iconHost_, iconPin_, iconCross_, iconLogo_;

    QPushButton* addNew_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* trashcan_ = nullptr;
    QCheckBox* sort_ = nullptr;
    QLabel* pushSearch_ = nullptr;
    QLineEdit* editFilter_ = nullptr;
    QPushButton* pushClear_ = nullptr;
    QTreeWidget* stationList_ = nullptr;
    QPushButton* done_ = nullptr;
};
