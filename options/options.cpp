/*
 * Loads the option members from the settings store at construction and writes them back on OK,
 * driven by tables that pair a store key with a member. Edits wait in `fields` and `switches`,
 * which refreshFields fills from the members and on_OK_clicked copies back before writeMembers
 * stores them. FTP servers and extra SIP identities are text records in two list editors; changing
 * the selection first commits the entry being edited, then loads the chosen one. Credentials go
 * through readProtected and writeProtected, which share `unreadable_` so that a stored value that
 * could not be unprotected is not replaced by an empty one.
 */
#include "options.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QVariant>

#include "kit/globals.h"
#include "kit/platform/xplatform.h"
#include "protection.h"

namespace {

using V = OptionsValues;

// read: loaded at construction; stored: written by OK; control: OK takes it from the
// fields. Keys that are written but never read start at their default every time.
struct IntKey {
    const char* key;
    // A pointer to member of the values base, so one row addresses both the live member of Options
    // and its copy in `fields`.
    int V::*member;
    // Used only by rows with `read` set, and there only when the key is missing from the store.
    int fallback;
    bool read, stored, control;
};
struct BoolKey {
    const char* key;
    bool V::*member;
    bool fallback;
    bool read, stored, control;
};
struct TextKey {
    const char* key;
    QString V::*member;
    const char* fallback;
    bool read, stored, control;
};
struct CredentialKey {
    const char* key;
    QString V::*member;
    // False for the FTP pair, which commitServerEntry takes from the server editor, and for the
    // zenu pair, which keeps its loaded value through OK.
    bool control;
};

const IntKey kInts[] = {
    {"Options/ThemeStyle", &V::themeStyle, 1, true, true, true},
    {"Options/DisplayTheme", &V::displayTheme, 0, true, true, true},
    {"Options/LanguageSet", &V::languageSet, 31, true, true, true},
    {"Options/ReturnStreamRecording", &V::returnStreamRecording, 0, true, true, true},
    {"Options/RecordNrChannels", &V::recordNrChannels, 0, true, true, true},
    {"Options/RecordNrBits", &V::recordNrBits, 16, true, true, true},
    {"Options/FadeType", &V::fadeType, 0, true, true, true},
    {"Options/EnableIPV6", &V::enableIpv6, 0, true, true, true},
    // Written by provisioning only.
    {"Options/SipTransport", &V::sipTransport, 0, true, false, false},
    {"Options/SipSessiontimer", &V::sipSessionTimer, 0, true, false, false},
    {"Options/SipDscp", &V::sipDscp, 34, true, false, false},
    {"Options/RtpDscp", &V::rtpDscp, 34, true, false, false},
    {"Options/RtpTimeOut", &V::rtpTimeOut, 0, true, true, false},
    {"Options/RtpTimeOutAlarm", &V::rtpTimeOutAlarm, 0, true, true, true},
    {"Options/Nic", &V::nicIndex, -1, true, true, true},
};

const BoolKey kBools[] = {
    {"Options/ShowClock", &V::showClock, false, true, true, true},
    {"Options/ShowConnectionQuality", &V::showConnectionQuality, true, true, true, true},
    {"Options/KeepScreenOn", &V::keepScreenOn, true, true, true, false},
    {"Options/ScreenProxLock", &V::screenProxLock, true, true, true, false},
    {"Options/ButtonGuard", &V::buttonGuard, false, true, true, true},
    {"Options/MicSliderLock", &V::micSliderLock, false, true, true, true},
    {"Options/MicMuteNotCue", &V::micMuteNotCue, false, true, true, true},
    {"Options/MicFaderAsLevel", &V::micFaderShowsLevel, false, true, true, true},
    {"Options/XTalkCompensation", &V::xTalkCompensation, false, true, true, false},
    {"Options/AutoCheckUpdates", &V::autoCheckUpdates, true, true, true, true},
    {"Options/AutoRecordOn", &V::autoRecordOn, false, true, true, true},
    {"Options/AutoLoadRecording", &V::autoLoadRecording, true, true, true, true},
    {"Options/AutoDND", &V::autoDnd, false, true, true, false},
    {"Options/pbAutoLoad", &V::pbAutoLoad, false, true, true, true},
    {"Upload/FTP/On", &V::ftpOn, true, true, true, true},
    // Switches kept off at every start; their keys are written, never read back.
    {"Options/AutoConnectAtStartup", &V::autoConnectAtStartup, false, false, true, true},
    {"Options/AutoCallForward", &V::autoCallForward, false, false, true, true},
    {"Options/EnablePhoneUI", &V::enablePhoneUi, false, false, true, true},
    {"Options/AFT", &V::aftOn, false, false, true, true},
    {"Upload/DIRA/On", &V::diraOn, false, false, true, true},
    {"Options/STORY", &V::storyOn, false, false, true, true},
    {"Options/FT", &V::ftOn, false, false, true, true},
};

// The FTP URL and directory are neither stored nor taken from the fields here, because
// commitServerEntry and saveFtpServers handle them with the default server entry. The recording
// folder is not read here because the constructor has to check that the folder can be created.
const TextKey kTexts[] = {
    {"Options/SipDisplayname", &V::sipDisplayName, "", true, true, true},
    {"Options/DefaultSipServer", &V::sipServer, "", true, true, true},
    {"Options/ZenuDisplayname", &V::zenuDisplayName, "", true, true, false},
    {"Options/pbURL", &V::pbUrl, "", true, true, true},
    {"Options/ConfigLoaded", &V::configLoaded, "Not yet loaded", true, false, false},
    {"Upload/FTP/URL", &V::ftpUrl, "", true, false, false},
    {"Upload/FTP/Directory", &V::ftpDirectory, "", true, false, false},
    {"Upload/FTP/Reporter", &V::ftpReporter, "", true, true, true},
    {"Upload/FTP/Country", &V::ftpCountry, "", true, true, true},
    {"Upload/FTP/Organisation", &V::ftpOrganisation, "", true, true, true},
    {"Upload/FTP/Departments", &V::ftpDepartments, "", true, false, false},
    {"Upload/FTP/Department", &V::ftpDepartment, "", true, false, false},
    {"Upload/URL", &V::aftUrl, "", true, true, true},
    {"Options/Reporter", &V::aftReporter, "", true, true, true},
    {"Options/Organisation", &V::aftOrganisation, "", true, true, true},
    {"Upload/DIRA/URL", &V::diraUrl, "", true, true, true},
    {"Upload/DIRA/author", &V::diraAuthor, "", true, true, true},
    {"Upload/DIRA/organisation", &V::diraOrganisation, "", true, true, true},
    // Not read: the call-forward numbers start empty, the log folder field too.
    {"Options/CFNumber", &V::cfNumber, "", false, true, true},
    {"Options/CFNumberOff", &V::cfNumberOff, "", false, true, true},
    {"Options/LogDir", &V::logDir, "", false, true, true},
    {"Options/DefaultRecordingFolder", &V::recordingFolder, "", false, true, true},
};

// In the order construction writes them again after an older form was read.
const CredentialKey kCredentials[] = {
    {"Upload/FTP/Password", &V::ftpPassword, false},
    {"Upload/FTP/User", &V::ftpUser, false},
    {"Upload/DIRA/user", &V::diraUser, true},
    {"Upload/DIRA/password", &V::diraPassword, true},
    {"Upload/euser", &V::aftUser, true},
    {"Upload/epassword", &V::aftPassword, true},
    {"Options/eDefaultUser", &V::sipUser, true},
    {"Options/eDefaultPassword", &V::sipPassword, true},
    {"Options/epbUser", &V::pbUser, true},
    {"Options/epbPassword", &V::pbPassword, true},
    {"Options/eDefaultZenuUser", &V::zenuUser, false},
    {"Options/eDefaultZenuPassword", &V::zenuPassword, false},
};

// Old plain pairs and their protected keys; the old user key alone decides.
struct Migration {
    const char *oldUser, *oldPassword, *newUser, *newPassword;
    QString V::*user;
    QString V::*password;
};
const Migration kMigrations[] = {
    {"Options/DefaultUser", "Options/DefaultPassword", "Options/eDefaultUser", "Options/eDefaultPassword",
     &V::sipUser, &V::sipPassword},
    {"Upload/user", "Upload/password", "Upload/euser", "Upload/epassword", &V::aftUser, &V::aftPassword},
    {"Options/pbUser", "Options/pbPassword", "Options/epbUser", "Options/epbPassword", &V::pbUser,
     &V::pbPassword},
};

constexpr int kGeometryTop = 20;   // keeps the title bar below a top panel
// The number counts from 0 while list position 0 is the default entry, so the entry at position i
// is stored under i - 1.
constexpr const char* kServerKey = "Upload/FTP/Server%1";
// Lies inside the Options/SIP group, which saveExtraIdentities removes as a whole before writing.
// Here the number equals the list position, as this list has no default entry.
constexpr const char* kIdentityKey = "Options/SIP/Server%1";

// Dereferences the global pointer, so appSettings must be set before an Options object is
// constructed.
QSettings& store() { return *appSettings; }

QString key(const char* text) { return QString::fromLatin1(text); }

QString defaultEntryText() { return QCoreApplication::translate("Options", "Default"); }

}   // namespace

// The order of the steps matters. Credentials are read before anything is written back, because
// writeProtected relies on what readProtected marked unreadable; migration follows so that the old
// plain pairs win; the lists come after that, because the default server entry is filled from the
// FTP members. `fields` is copied last, when the members are final.
Options::Options(QWidget* parent) : QDialog(parent) {
    grabGesture(Qt::TapAndHoldGesture);
    QSettings& s = store();

    // Geometry: the dialog's own rectangle centred on the main window by default.
    QRect own = geometry();
    if (parent) own.moveCenter(parent->geometry().center());
    savedGeometry = s.value(QStringLiteral("Geometry/Options"), own).toRect();
    // setTop moves the upper edge and leaves the lower one: a rectangle 500 high with its top at
    // -10 has its bottom at 489 and becomes 470 high.
    if (savedGeometry.top() < kGeometryTop) savedGeometry.setTop(kGeometryTop);

    for (const IntKey& k : kInts)
        if (k.read) this->*k.member = s.value(key(k.key), k.fallback).toInt();
    for (const BoolKey& k : kBools)
        if (k.read) this->*k.member = s.value(key(k.key), k.fallback).toBool();
    for (const TextKey& k : kTexts)
        if (k.read) this->*k.member = s.value(key(k.key), QString::fromLatin1(k.fallback)).toString();

    // An old store may hold "true"/"false" here; the key is an int.
    const QVariant answer = s.value(QStringLiteral("Options/AutoAnswer"), 0);
    // The text test is needed because toInt gives 0 for the text "true". The text "false" fails
    // both tests and reads as off.
    autoAnswer = answer.toString() == QLatin1String("true") || answer.toInt() != 0;

    // A port list is text; provisioning may have stored a single number.
    const QVariant ports = s.value(QStringLiteral("Options/RTPPort"));
    if (ports.userType() == QMetaType::QString) {
        rtpPorts = ports.toString();
    } else {
        // A stored number such as 6000 becomes the text "6000"; a missing key gives "5004", the
        // same default OK uses for an empty field.
        rtpPorts = QString::number(ports.isValid() ? ports.toInt() : 5004);
    }

    for (const CredentialKey& c : kCredentials) this->*c.member = readProtected(key(c.key));

    // The default FTP server's keys hold their current form after every start.
    storeChanged(s, QStringLiteral("Upload/FTP/On"), ftpOn);
    storeChanged(s, QStringLiteral("Upload/FTP/URL"), ftpUrl);
    storeChanged(s, QStringLiteral("Upload/FTP/Directory"), ftpDirectory);
    // If the password could not be unprotected, the member is empty and writeProtected leaves the
    // stored value alone, so this start-up write does not lose it.
    writeProtected(QStringLiteral("Upload/FTP/Password"), ftpPassword);
    writeProtected(QStringLiteral("Upload/FTP/User"), ftpUser);

    for (const Migration& m : kMigrations) {
        if (s.contains(key(m.oldUser))) {
            this->*m.user = s.value(key(m.oldUser)).toString();
            this->*m.password = s.value(key(m.oldPassword)).toString();
            // The plain pair is the truth: it replaces what the new keys held.
            unreadable_.remove(key(m.newUser));
            unreadable_.remove(key(m.newPassword));
            // Had the two keys stayed in `unreadable_`, an empty plain value would make these
            // calls return without writing, and the old unreadable value would remain.
            writeProtected(key(m.newUser), this->*m.user);
            writeProtected(key(m.newPassword), this->*m.password);
            // Removing the old user key makes the migration run once. It comes after the protected
            // pair has been set, so the credentials are in the store under one name or the other.
            s.remove(key(m.oldUser));
            s.remove(key(m.oldPassword));
        }
    }

    // Switches whose controls are hidden: off at every start.
    aftOn = diraOn = ftOn = storyOn = false;
    // Has to precede loadExtraIdentities: with extraIdsOn false that method fills the editor list
    // but leaves extraIdentities empty.
    autoConnectAtStartup = autoCallForward = presenceOn = extraIdsOn = enablePhoneUi = false;
    presenceLimit = 0;
    ftCredential.clear();

    const QString folder = s.value(QStringLiteral("Options/DefaultRecordingFolder")).toString();
    // mkpath also succeeds for a folder that already exists. A text shorter than two characters,
    // such as an empty one or "/", and a folder that cannot be created both lead to the standard
    // music folder.
    if (folder.size() >= 2 && QDir().mkpath(folder)) {
        recordingFolder = folder;
    } else {
        recordingFolder = xplatformInstance.standardPath(xplatform::kMusicFolder,
                                                         portableMode ? QStringLiteral("Audio") : QString());
        QDir().mkpath(recordingFolder);
    }

    if (fadeType > 2) fadeType = 2;

    loadExtraIdentities();
    loadFtpServers();

    // Tested after the last credential has been read, so one older value is enough to have the
    // whole table written again. Keys marked unreadable are passed over by writeProtected, since
    // their members are empty.
    if (reprotectPending) {
        for (const CredentialKey& c : kCredentials) writeProtected(key(c.key), this->*c.member);
        reprotectPending = false;
    }
    refreshFields();
}

Options::~Options() = default;

// Gives an empty text both for a missing value and for one that cannot be unprotected; the key
// goes into `unreadable_` only in the second case, which is how writeProtected tells them apart
// later.
QString Options::readProtected(const QString& k) {
    const QByteArray stored = store().value(k).toString().toLatin1();
    const QString plain = QString::fromUtf8(unprotectBytes(stored, true));
    if (!stored.isEmpty() && plain.isEmpty()) {
        unreadable_.insert(k);
    } else {
        unreadable_.remove(k);
    }
    return plain;
}

void Options::writeProtected(const QString& k, const QString& plain) {
    // An unreadable value is kept until a new one replaces it: writing the empty
    // member would lose it for good (a restore on another machine, a lost key).
    if (plain.isEmpty() && unreadable_.contains(k)) return;
    unreadable_.remove(k);
    // An empty value has one protected form, the empty text; any other is written anew
    // so that it takes the current protection.
    if (plain.isEmpty() && store().contains(k) && store().value(k).toString().isEmpty()) return;
    // An empty value also gets here when the key is missing or holds a readable credential, so
    // clearing a credential in the dialog does reach the store.
    store().setValue(k, protectString(plain));
}

void Options::refresh() {
    refreshFields();
    loadFtpServers();
    loadExtraIdentities();
}

void Options::refreshFields() {
    // Copies just the OptionsValues part of the dialog, which is what lets the table rows work on
    // `fields` as well.
    fields = static_cast<const OptionsValues&>(*this);
    switches.extraIdsOn = extraIdsOn;
    switches.presenceOn = presenceOn;
    // The limit is shown as a switch that is on for exactly 5. OK turns it back into 5 or 0, so a
    // limit of 3 would show as off and become 0.
    switches.presenceLastFive = presenceLimit == 5;
}

// The switches are taken first because saveExtraIdentities reads extraIdsOn. Both lists are saved
// before writeMembers: saveExtraIdentities may switch extraIdsOn off, and it removes the group
// that holds Options/SIP/ExtraIDOn, which writeMembers then writes again.
void Options::on_OK_clicked() {
    // Kept before the tables overwrite the member, so that the check is requested when the switch
    // goes from off to on and not at each OK.
    const bool updatesWereOn = autoCheckUpdates;
    extraIdsOn = switches.extraIdsOn;
    presenceOn = switches.presenceOn;
    presenceLimit = switches.presenceLastFive ? 5 : 0;

    saveFtpServers();
    saveExtraIdentities();

    QSettings& s = store();
    // The comparison must come before the text loop below, which copies the field into pbUrl and
    // so makes the two equal.
    if (fields.pbUrl != pbUrl) s.remove(QStringLiteral("Last phonebook URL"));
    for (const IntKey& k : kInts)
        if (k.control) this->*k.member = fields.*k.member;
    for (const BoolKey& k : kBools)
        if (k.control) this->*k.member = fields.*k.member;
    for (const TextKey& k : kTexts)
        if (k.control) this->*k.member = fields.*k.member;
    // A credential that was unreadable and left blank arrives here as an empty text; writeMembers
    // passes it to writeProtected, which keeps the stored value.
    for (const CredentialKey& c : kCredentials)
        if (c.control) this->*c.member = fields.*c.member;
    autoAnswer = fields.autoAnswer;
    rtpPorts = fields.rtpPorts.isEmpty() ? QStringLiteral("5004") : fields.rtpPorts;
    // The table loop has already copied the switch; this narrows it, so file transfer stays off
    // while ftCredential is empty, as it is after construction.
    ftOn = fields.ftOn && !ftCredential.isEmpty();

    writeMembers();

    // The signals follow writeMembers, so a directly connected receiver finds both the members and
    // the store up to date.
    if (autoCheckUpdates && !updatesWereOn) emit CheckForUpdates();
    raise();
    emit NewOptions();
    emit hideme();
}

void Options::writeMembers() {
    QSettings& s = store();
    for (const IntKey& k : kInts)
        if (k.stored) s.setValue(key(k.key), this->*k.member);
    for (const BoolKey& k : kBools)
        if (k.stored) s.setValue(key(k.key), this->*k.member);
    for (const TextKey& k : kTexts)
        if (k.stored) s.setValue(key(k.key), this->*k.member);
    // saveFtpServers writes the default server's two credentials.
    for (const CredentialKey& c : kCredentials)
        if (c.member != &V::ftpUser && c.member != &V::ftpPassword)
            writeProtected(key(c.key), this->*c.member);
    s.setValue(QStringLiteral("Options/AutoAnswer"), autoAnswer ? 1 : 0);
    // Replaces what the integer table has just written under this key, so the store holds 0 or 1:
    // a member value of 2 is stored as 1.
    s.setValue(QStringLiteral("Options/EnableIPV6"), enableIpv6 ? 1 : 0);
    s.setValue(QStringLiteral("Options/RTPPort"), rtpPorts);
    // Must run after saveExtraIdentities, whose removal of the Options/SIP group would take this
    // key with it.
    s.setValue(QStringLiteral("Options/SIP/ExtraIDOn"), extraIdsOn);
}

void Options::NewDefaultFolder(QString folder) {
    show();
    activateWindow();
    raise();
    setFocus();
    if (folder.isEmpty()) return;
    // Set after show(), because every show refills the fields from the configuration and would
    // drop the folder. The live recordingFolder is not changed here; an empty argument just brings
    // the dialog to the front.
    fields.recordingFolder = folder;
    // The recorder probe and the recording-format handler belong to the form.
    if (liveLib) liveLib->OpenRecorder(folder, QStringLiteral("testikel"), -1, QStringLiteral("%b_%n"));
}

// Takes effect without OK. The switch is set along with the member because OK copies the switch
// back and would otherwise undo the change.
void Options::on_presence_toggled(bool on) {
    presenceOn = on;
    switches.presenceOn = on;
}

// Stores the geometry and no option values. QDialog's own handler, which would call reject(), is
// not run; the event stays accepted, so the window closes.
void Options::closeEvent(QCloseEvent* event) {
    Q_UNUSED(event);
    savedGeometry = geometry();
    store().setValue(QStringLiteral("Geometry/Options"), savedGeometry);
}

// ---- FTP server entries ----

void Options::loadFtpServers() {
    QSettings& s = store();
    servers.items.clear();
    // The default entry has no record: its values live in the FTP members, and its empty data is
    // neither read nor saved.
    servers.items.append({defaultEntryText(), QString()});
    const bool fixed = s.value(QStringLiteral("Upload/FTP/ServersFixed"), false).toBool();
    // With a fixed set of servers the list is hidden and holds just the default entry; records
    // that may be in the store are not loaded.
    servers.listVisible = !fixed;
    if (!fixed) {
        const int n = s.value(QStringLiteral("Upload/FTP/NrServers"), 0).toInt();
        for (int i = 0; i < n; ++i) {
            const QString record = s.value(QString::fromLatin1(kServerKey).arg(i)).toString();
            servers.items.append({recordField(splitRecord(record), 0), record});
        }
    }
    servers.currentIndex = 0;
    // With no entry being edited, the call below commits nothing and is sure to load entry 0. Left
    // at 0, it would write the old editor fields into the FTP members and skip the loading.
    editedServer = -1;
    on_servers_currentIndexChanged(0);
}

// Gives the protected text to put into a record; `which` is 0 for the user and 1 for the password.
// A blank field over an unreadable value returns the stored text unchanged, while anything typed
// replaces it.
QString Options::committedCredential(RecordEditor& editor, int which, const QString& typed) const {
    if (typed.isEmpty() && editor.unreadable[which]) return editor.storedCredential[which];
    return protectString(typed);
}

// A listed entry is packed back into its record, with the credentials protected. The default entry
// goes as plain text into the FTP members, which saveFtpServers later writes. With index -1
// nothing happens.
void Options::commitServerEntry() {
    if (editedServer > 0 && editedServer < servers.items.size()) {
        const QStringList record = {servers.field[0], servers.field[1], servers.field[2],
                                    committedCredential(servers, 0, servers.field[3]),
                                    committedCredential(servers, 1, servers.field[4])};
        servers.items[editedServer] = {servers.field[0], joinRecord(record)};
    } else if (editedServer == 0) {
        ftpUrl = servers.field[1];
        ftpDirectory = servers.field[2];
        ftpUser = servers.field[3];
        ftpPassword = servers.field[4];
    }
}

void Options::loadServerEntry(int index) {
    editedServer = index;
    servers.unreadable[0] = servers.unreadable[1] = false;
    servers.storedCredential[0].clear();
    servers.storedCredential[1].clear();
    // An index outside the list still becomes editedServer, but commitServerEntry ignores it, so
    // the field texts left from the previous entry are not written anywhere.
    if (index < 0 || index >= servers.items.size()) return;
    if (index != 0) {
        QStringList record = splitRecord(servers.items[index].data);
        for (int i = 0; i < 3; ++i) servers.field[i] = recordField(record, i);
        servers.nameEnabled = true;
        // Cleared first so that, after the loop, the flag speaks for this record alone and not for
        // a credential read earlier.
        reprotectPending = false;
        for (int which = 0; which < 2; ++which) {
            const QString stored = recordField(record, 3 + which);
            servers.field[3 + which] = unprotectString(stored);
            servers.unreadable[which] = !stored.isEmpty() && servers.field[3 + which].isEmpty();
            servers.storedCredential[which] = stored;
        }
        // The record held an older protection, so its readable credentials are protected anew in
        // the list; the store gets them when saveFtpServers runs. The padding makes sure positions
        // 3 and 4 exist in a short record.
        if (reprotectPending) {
            while (record.size() < kRecordFields) record.append(QString());
            for (int which = 0; which < 2; ++which) {
                // Protecting the empty field would replace the stored text that is being kept for
                // a later attempt.
                if (servers.unreadable[which]) continue;
                record[3 + which] = protectString(servers.field[3 + which]);
                servers.storedCredential[which] = record[3 + which];
            }
            servers.items[index].data = joinRecord(record);
            reprotectPending = false;
        }
    } else {
        servers.field[0] = defaultEntryText();
        servers.nameEnabled = false;
        servers.field[1] = ftpUrl;
        servers.field[2] = ftpDirectory;
        servers.field[3] = ftpUser;
        servers.field[4] = ftpPassword;
        // storedCredential stays empty for the default entry, because commitServerEntry does not
        // use it there; writeProtected preserves an unreadable value by its key instead.
        servers.unreadable[0] = credentialUnreadable(QStringLiteral("Upload/FTP/User"));
        servers.unreadable[1] = credentialUnreadable(QStringLiteral("Upload/FTP/Password"));
    }
}

// Commits before loading, since both use the same editor fields. Called with the index already
// being edited it commits and loads nothing, which is how saveFtpServers uses it.
void Options::on_servers_currentIndexChanged(int index) {
    commitServerEntry();
    if (index != editedServer) loadServerEntry(index);
    servers.removeEnabled = editedServer != 0;
}

void Options::selectServer(int index) {
    if (index == servers.currentIndex) return;
    servers.currentIndex = index;
    on_servers_currentIndexChanged(index);
}

void Options::on_newServer_clicked() {
    // The record has five fields, the name followed by four empty ones. Selecting the new entry
    // also commits the one edited before it.
    servers.items.append({QStringLiteral("new"), QStringLiteral("new,,,,")});
    selectServer(servers.items.size() - 1);
}

void Options::on_removeServer_clicked() {
    const int index = servers.currentIndex;
    if (index <= 0 || index >= servers.items.size()) return;   // "Default" stays
    // Without this the selection change below would commit the removed entry's fields into
    // whichever entry moved into its place.
    editedServer = -1;
    servers.items.removeAt(index);
    // A combo box selects the entry that took the removed one's place, else the last.
    servers.currentIndex = qMin(index, servers.items.size() - 1);
    // Called directly because currentIndex is already set and selectServer would return at once.
    // With Default, A and B, removing A selects B at position 1; removing B gives qMin(2, 1) = 1
    // and selects A.
    on_servers_currentIndexChanged(servers.currentIndex);
}

void Options::on_FTPservername_textEdited(const QString& text) {
    servers.field[0] = text;
    // Changes the label while the user types; the record itself follows at the next commit.
    if (editedServer > 0 && editedServer < servers.items.size()) servers.items[editedServer].text = text;
}

void Options::on_FTPservername_editingFinished() {
    if (editedServer > 0) commitServerEntry();
}

void Options::saveFtpServers() {
    // Brings the last typed values into the list or the FTP members; the writes below would
    // otherwise store the state before the current edit.
    on_servers_currentIndexChanged(editedServer);
    writeProtected(QStringLiteral("Upload/FTP/Password"), ftpPassword);
    writeProtected(QStringLiteral("Upload/FTP/User"), ftpUser);
    QSettings& s = store();
    s.setValue(QStringLiteral("Upload/FTP/Directory"), ftpDirectory);
    s.setValue(QStringLiteral("Upload/FTP/URL"), ftpUrl);
    // In this mode the list holds the default entry alone, so going on would set the count to 0
    // and delete the stored records.
    if (s.value(QStringLiteral("Upload/FTP/ServersFixed"), false).toBool()) return;
    s.setValue(QStringLiteral("Upload/FTP/NrServers"), 0);
    // The count grows with each record written, so it does not run ahead of them. With Default, A
    // and B, the records go to numbers 0 and 1, the count ends at 2 and i at 3; clearing then
    // starts at number 2 and stops at the first missing key.
    int i = 1;
    for (; i < servers.items.size(); ++i) {
        s.setValue(QString::fromLatin1(kServerKey).arg(i - 1), servers.items[i].data);
        s.setValue(QStringLiteral("Upload/FTP/NrServers"), i);
    }
    // Records of removed entries go with their credentials; they would otherwise stay
    // in the store and in every backup.
    for (int stale = i - 1; s.contains(QString::fromLatin1(kServerKey).arg(stale)); ++stale)
        s.remove(QString::fromLatin1(kServerKey).arg(stale));
}

// ---- extra SIP identities ----

QString Options::unprotectIdentityRecord(const QString& record) {
    const QStringList f = splitRecord(record);
    // A short record becomes five empty fields, so a line split at its first four commas still has
    // the expected shape.
    if (f.size() < kRecordFields) return QStringLiteral(",,,,");
    // The engine's line is not quoted: it splits at the first four commas, so the
    // password may hold commas; the name and display name, which it does not use,
    // must not, or the server and account would shift.
    QString name = f[0], displayName = f[2];
    // A name such as "Studio,2" goes to the engine as "Studio 2"; the stored record keeps its
    // comma.
    name.replace(QLatin1Char(','), QLatin1Char(' '));
    displayName.replace(QLatin1Char(','), QLatin1Char(' '));
    return QStringList{name, f[1], displayName, unprotectString(f[3]), unprotectString(f[4])}.join(
        QLatin1Char(','));
}

void Options::loadExtraIdentities() {
    QSettings& s = store();
    // Set before the list is refilled, so that the first selection does not commit the old fields
    // into a newly loaded record.
    editedIdentity = -1;
    identities.items.clear();
    identities.currentIndex = -1;
    extraIdentities.clear();
    const int n = s.value(QStringLiteral("Options/SIP/NrExtraIdentities"), 0).toInt();
    if (n <= 0) {
        // Gives the editor one blank entry to work on. It depends on currentIndex being -1 at this
        // point, as selectIdentity(0) would otherwise return without loading it.
        on_add_id_clicked();
        return;
    }
    for (int i = 0; i < n; ++i) {
        const QString record = s.value(QString::fromLatin1(kIdentityKey).arg(i)).toString();
        if (extraIdsOn) extraIdentities.append(unprotectIdentityRecord(record).toLatin1());
        identities.items.append({recordField(splitRecord(record), 0), record});
    }
    identities.currentIndex = 0;
    on_extra_ids_currentIndexChanged(0);
}

// Commits the edited identity, then loads the new one. Unlike the server list it reloads even when
// the index is unchanged, and an index outside the list, such as -1, commits and then empties the
// editor.
void Options::on_extra_ids_currentIndexChanged(int newindex) {
    if (editedIdentity >= 0 && editedIdentity < identities.items.size()) {
        const QStringList record = {identities.field[0], identities.field[1], identities.field[2],
                                    committedCredential(identities, 0, identities.field[3]),
                                    committedCredential(identities, 1, identities.field[4])};
        identities.items[editedIdentity] = {identities.field[0], joinRecord(record)};
    }
    // Must follow the commit above, because committedCredential needs these flags to decide
    // whether a blank credential keeps its stored text.
    identities.unreadable[0] = identities.unreadable[1] = false;
    if (newindex < 0 || newindex >= identities.items.size()) {
        for (QString& f : identities.field) f.clear();
        editedIdentity = -1;
        return;
    }
    editedIdentity = newindex;
    const QStringList record = splitRecord(identities.items[newindex].data);
    for (int i = 0; i < 3; ++i) identities.field[i] = recordField(record, i);
    for (int which = 0; which < 2; ++which) {
        const QString stored = recordField(record, 3 + which);
        identities.field[3 + which] = unprotectString(stored);
        identities.unreadable[which] = !stored.isEmpty() && identities.field[3 + which].isEmpty();
        identities.storedCredential[which] = stored;
    }
}

void Options::selectIdentity(int index) {
    if (index == identities.currentIndex) return;
    identities.currentIndex = index;
    on_extra_ids_currentIndexChanged(index);
}

void Options::on_add_id_clicked() {
    identities.items.append({QStringLiteral("new"), QStringLiteral("new,,,,")});
    selectIdentity(identities.items.size() - 1);
}

void Options::on_remove_id_clicked() {
    const int index = identities.currentIndex;
    if (index < 0 || index >= identities.items.size()) return;
    editedIdentity = -1;
    identities.items.removeAt(index);
    // The first entry can be removed here too. Removing the last one left gives qMin(0, -1) = -1,
    // which clears the editor fields.
    identities.currentIndex = qMin(index, identities.items.size() - 1);
    on_extra_ids_currentIndexChanged(identities.currentIndex);
}

void Options::on_extra_id_name_textEdited(const QString& text) {
    identities.field[0] = text;
    if (editedIdentity >= 0 && editedIdentity < identities.items.size())
        identities.items[editedIdentity].text = text;
}

// Shows or hides the frame and nothing more; extraIdsOn itself is taken from the switches at OK.
void Options::on_extra_id_on_clicked(bool on) { identities.frameVisible = on; }

void Options::saveExtraIdentities() {
    // Passing -1 commits the entry being edited, so its latest text is in the list before the
    // records are written.
    on_extra_ids_currentIndexChanged(-1);
    QSettings& s = store();
    extraIdentities.clear();
    // Clears the records of removed identities along with the count; the loop below writes the
    // remaining ones from 0 again.
    s.remove(QStringLiteral("Options/SIP"));
    for (int i = 0; i < identities.items.size(); ++i) {
        const QString& record = identities.items[i].data;
        // An entry with an empty second field, such as a fresh "new,,,,", is stored like the
        // others but not added to extraIdentities.
        if (extraIdsOn && !recordField(splitRecord(record), 1).isEmpty())
            extraIdentities.append(unprotectIdentityRecord(record).toLatin1());
        s.setValue(QString::fromLatin1(kIdentityKey).arg(i), record);
    }
    s.setValue(QStringLiteral("Options/SIP/NrExtraIdentities"), identities.items.size());
    if (identities.items.isEmpty()) extraIdsOn = false;
}

// ---- credential getters ----

void Options::GetFTPUploadCredentials(QString* user, QString* pw) {
    // Treats the passed texts as protected credentials, as they stand in a server record, and
    // replaces them with their plain form.
    GetFTPUploadCredentials(user, pw, false);
}

// The arguments are input and output at once: without defaultEntry they hold protected text on
// entry and plain text on return; with it their content is ignored and replaced by the default
// server's pair. Either pointer may be null.
void Options::GetFTPUploadCredentials(QString* user, QString* pw, bool defaultEntry) {
    if (user) *user = defaultEntry ? ftpUser : unprotectString(*user);
    if (pw) *pw = defaultEntry ? ftpPassword : unprotectString(*pw);
}

void Options::GetPhonebookCredentials(QString& url, QString* user, QString* pw) {
    // An empty URL stands for the configured phonebook. For a different URL the outputs stay as
    // the caller set them, so the phonebook's credentials are not handed out for another address;
    // the match is by exact text.
    if (!url.isEmpty() && url != pbUrl) return;
    if (user) *user = pbUser;
    if (pw) *pw = pbPassword;
}

// Both pointers must be valid, here and in GetDIRAUploadCredentials; there is no null test as in
// the FTP and phonebook getters.
void Options::GetUploadCredentials(QString* user, QString* pw) {
    *user = aftUser;
    *pw = aftPassword;
}

void Options::GetDIRAUploadCredentials(QString* user, QString* pw) {
    *user = diraUser;
    *pw = diraPassword;
}

void Options::GetFTCredentials(QString* pw) { *pw = ftCredential; }
