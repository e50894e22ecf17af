/*
 * Turns a JSON configuration object into Options members, their field copies and entries in the
 * settings store. Bytes from a file or an https reply pass through parseProvisioning, which bounds
 * their size and refuses repeated names; applyProvisioning then picks one of three update
 * functions by the item names. Each update function works group by group: it takes the items
 * present, then writes the resulting members to the store. NewOptions is emitted last, so
 * listeners find members, fields and store already in step. The returned view carries what the
 * dialog shows beyond the fields.
 */
#include "provisioning.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QSettings>

#include <cmath>
#include <limits>
#include <vector>

#include "kit/globals.h"
#include "options/options.h"
#include "kit/platform/xplatform.h"
#include "options/protection.h"
#include "kit/record_fields.h"

namespace {

// Stored by the nested form when "recordLength" is absent, not a number, fractional or outside int
// range.
constexpr int kDefaultRecordLength = 20;

// Dereferences the global on each call, so appSettings must be set before an update function runs.
QSettings& store() { return *appSettings; }

// An absent item and one of another JSON type both give an empty string: 5060 without quotes is
// not turned into "5060". Callers that must tell "absent" from "empty" ask has() first.
QString text(const QJsonObject& o, const char* name) {
    const QJsonValue v = o.value(QLatin1String(name));
    return v.isString() ? v.toString() : QString();
}

// A whole JSON number in int range; anything else is `fallback`.
int number(const QJsonObject& o, const char* name, int fallback = 0) {
    const QJsonValue v = o.value(QLatin1String(name));
    // A quoted "1" and a JSON true are not numbers here and give the fallback.
    if (!v.isDouble()) return fallback;
    const double d = v.toDouble();
    // The range is tested before the cast because converting a double outside int range is
    // undefined. 20.0 passes as 20, while 1.5 and 2147483648 end as the fallback.
    if (!std::isfinite(d) || std::floor(d) != d || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(d);
}

// Also true for an item that is null or of the wrong type. Such an item counts as present, so the
// take functions below set its member to an empty text, false or 0.
bool has(const QJsonObject& o, const char* name) { return o.contains(QLatin1String(name)); }

// Takes a text item into a member and its field when present.
void takeText(const QJsonObject& o, const char* name, Options& opt, QString OptionsValues::*member) {
    // An absent item leaves member and field alone; this is what lets a configuration carry only
    // part of the settings.
    if (!has(o, name)) return;
    opt.*member = text(o, name);
    opt.fields.*member = opt.*member;
}
void takeFlag(const QJsonObject& o, const char* name, Options& opt, bool OptionsValues::*member) {
    if (!has(o, name)) return;
    // Every nonzero whole number means true; 0 and anything that is not a whole number mean false.
    opt.*member = number(o, name) != 0;
    opt.fields.*member = opt.*member;
}
void takeInt(const QJsonObject& o, const char* name, Options& opt, int OptionsValues::*member) {
    if (!has(o, name)) return;
    opt.*member = number(o, name);
    opt.fields.*member = opt.*member;
}
// Port 0, a missing item and an unusable one keep the present ports, but the field is set from the
// member in each case. The member is a text: 5004 becomes "5004".
void takeRtpPort(const QJsonObject& o, Options& opt) {
    const int port = number(o, "sip_rtp_port");
    if (port != 0) opt.rtpPorts = QString::number(port);
    opt.fields.rtpPorts = opt.rtpPorts;
}

void put(const char* key, const QVariant& value) { store().setValue(QLatin1String(key), value); }
// Used for user names as well as passwords. The store gets the protected text while the Options
// member keeps the plain one.
void putProtected(const char* key, const QString& plain) { put(key, protectString(plain)); }

// A relative folder name below the music folder: no absolute name, no ".." step.
bool safeRelativeFolder(const QString& name) {
    // A leading backslash needs its own test, because on Linux isAbsolutePath does not take it for
    // an absolute name.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith('\\')) return false;
    // Catches drive forms such as "C:music", which are not absolute but still leave the music
    // folder. The test applies on every platform.
    if (name.size() >= 2 && name[1] == ':') return false;
    QString n = name;
    // Both separators are made equal first, so that "a\..\b" splits into "a", ".." and "b" and is
    // refused. Only a whole part counts: "a..b" is accepted. The caller's name itself stays
    // unchanged.
    n.replace('\\', '/');
    for (const QString& part : n.split('/'))
        if (part == QLatin1String("..")) return false;
    return true;
}

// Puts one and the same string into member, field and store and returns the label text for the
// view. The time is kept in the locale's short format, which suits display but not later parsing
// or comparing.
QString stampConfigLoaded(Options& opt) {
    opt.configLoaded = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    opt.fields.configLoaded = opt.configLoaded;
    put("Options/ConfigLoaded", opt.configLoaded);
    return QStringLiteral("Last loaded: ") + opt.configLoaded;
}

QString noConfiguration() { return QStringLiteral("No configuration available"); }

}   // namespace

ProvisioningView updateWithJSON(Options& opt, const QJsonObject& o) {
    ProvisioningView view;
    // An empty object changes nothing and emits no signal; only the label reports it.
    if (o.isEmpty()) {
        view.lastLoaded = noConfiguration();
        return view;
    }

    // AFT upload.
    takeText(o, "aft_url", opt, &OptionsValues::aftUrl);
    takeText(o, "aft_user", opt, &OptionsValues::aftUser);
    takeText(o, "aft_pw", opt, &OptionsValues::aftPassword);
    takeText(o, "aft_author", opt, &OptionsValues::aftReporter);
    // Upload is switched off only by an item that is present and reads as 0. With "aft_on": 0 it
    // goes off; with 1, or without the item, it goes on, whatever it was before.
    const bool aftDisabled = has(o, "aft_on") && number(o, "aft_on") == 0;
    opt.aftOn = !aftDisabled;
    opt.fields.aftOn = opt.aftOn;
    // No item of this form sets ftOn; its field is only brought back to the member.
    opt.fields.ftOn = opt.ftOn;
    // Set for every non-empty object, since a missing aft_on decides the upload state too.
    view.aftSet = true;
    view.aftExportHidden = aftDisabled;
    put("Upload/URL", opt.aftUrl);
    putProtected("Upload/euser", opt.aftUser);
    putProtected("Upload/epassword", opt.aftPassword);
    put("Options/AFT", opt.aftOn);
    put("Options/Reporter", opt.aftReporter);
    put("Options/Organisation", opt.aftOrganisation);
    // The exact opposite of "Options/AFT" above; the two entries must be written together to stay
    // consistent.
    put("Options/AFT_Disable", aftDisabled);

    // SIP account.
    takeText(o, "sip_srv", opt, &OptionsValues::sipServer);
    takeText(o, "sip_uri", opt, &OptionsValues::sipUser);
    takeText(o, "sip_pw", opt, &OptionsValues::sipPassword);
    takeRtpPort(o, opt);
    takeFlag(o, "sip_autoanswer", opt, &OptionsValues::autoAnswer);
    putProtected("Options/eDefaultUser", opt.sipUser);
    putProtected("Options/eDefaultPassword", opt.sipPassword);
    put("Options/DefaultSipServer", opt.sipServer);
    put("Options/RTPPort", opt.rtpPorts);
    put("Options/AutoAnswer", opt.autoAnswer);

    // Phonebook source.
    takeText(o, "pb_url", opt, &OptionsValues::pbUrl);
    takeText(o, "pb_user", opt, &OptionsValues::pbUser);
    takeText(o, "pb_pw", opt, &OptionsValues::pbPassword);
    put("Options/pbURL", opt.pbUrl);
    putProtected("Options/epbUser", opt.pbUser);
    putProtected("Options/epbPassword", opt.pbPassword);

    // Recording folder: a relative name below the music folder, never one that climbs
    // out of it.
    const QString location = text(o, "opt_rec_location");
    // A missing or refused name leaves member, field and store entry as they were.
    if (has(o, "opt_rec_location") && safeRelativeFolder(location)) {
        const QString music = xplatformInstance.standardPath(xplatform::kMusicFolder, QString());
        // cleanPath folds doubled separators and "." steps: with a music folder /home/u/Music,
        // "radio//news" gives /home/u/Music/radio/news.
        const QString folder = QDir::cleanPath(music + '/' + location);
        // mkpath creates missing parents and accepts an existing folder, so the same configuration
        // can be applied repeatedly.
        QDir().mkpath(folder);
        opt.recordingFolder = folder;
        opt.fields.recordingFolder = folder;
        put("Options/DefaultRecordingFolder", folder);
    }

    takeFlag(o, "opt_disp_jitter", opt, &OptionsValues::showConnectionQuality);
    put("Options/ShowConnectionQuality", opt.showConnectionQuality);
    // This item and the next are taken as ints, not flags, so values above 1 are kept.
    takeInt(o, "opt_rec_returnstream", opt, &OptionsValues::returnStreamRecording);
    put("Options/ReturnStreamRecording", opt.returnStreamRecording);
    takeInt(o, "opt_rec_nrbits", opt, &OptionsValues::recordNrBits);
    put("Options/RecordNrBits", opt.recordNrBits);
    takeFlag(o, "opt_discon_warning", opt, &OptionsValues::buttonGuard);
    put("Options/ButtonGuard", opt.buttonGuard);
    takeFlag(o, "opt_autoload_rec", opt, &OptionsValues::autoLoadRecording);
    put("Options/AutoLoadRecording", opt.autoLoadRecording);

    // Call forwarding: a forward number "0" means no forwarding at all.
    takeFlag(o, "opt_fwd_auto", opt, &OptionsValues::autoCallForward);
    takeText(o, "opt_fwd_on", opt, &OptionsValues::cfNumber);
    takeText(o, "opt_fwd_off", opt, &OptionsValues::cfNumberOff);
    // Tested after all three items are taken, so "0" wins over the flag: "opt_fwd_auto": 1 with
    // "opt_fwd_on": "0" ends with forwarding off and an empty number. The member is tested, not
    // the item, so a "0" already held there has the same effect. cfNumberOff gets no such
    // treatment.
    if (opt.cfNumber == QLatin1String("0")) {
        opt.cfNumber.clear();
        opt.autoCallForward = false;
    }
    // The take functions filled these fields before the "0" rule ran, so they are copied again
    // from the final members.
    opt.fields.autoCallForward = opt.autoCallForward;
    opt.fields.cfNumber = opt.cfNumber;
    opt.fields.cfNumberOff = opt.cfNumberOff;
    view.forwardSet = true;
    // Follows the final state, not the item: the number fields stay hidden when "0" switched
    // forwarding off.
    view.forwardNumbersShown = opt.autoCallForward;
    put("Options/AutoCallForward", opt.autoCallForward);
    put("Options/CFNumber", opt.cfNumber);
    put("Options/CFNumberOff", opt.cfNumberOff);

    // These items go straight to the store without passing through a member. There is thus no
    // current value to write back, and writing without the presence test would blank the stored
    // one, as text() returns an empty string for a missing item.
    struct OnlyWhenPresent {
        const char* item;
        const char* key;
    };
    static const OnlyWhenPresent kUploadTexts[] = {{"aft_dst_tab", "Upload/table"},
                                                   {"aft_lang", "Upload/language"},
                                                   {"aft_src", "Upload/source"},
                                                   {"aft_recordplace", "Upload/city"}};
    for (const OnlyWhenPresent& u : kUploadTexts)
        if (has(o, u.item)) put(u.key, text(o, u.item));

    view.lastLoaded = stampConfigLoaded(opt);
    // The stamp and all store writes come before this, so a refresh and the listeners of
    // NewOptions meet the complete new state.
    if (opt.isVisible()) opt.refresh();
    emit opt.NewOptions();
    return view;
}

// Takes the SIP server and user, the FTP entries and the record length. This form reads no
// passwords and does not stamp the load time, so lastLoaded stays empty in the returned view.
ProvisioningView updateWithJSON_GlobalData(Options& opt, const QJsonObject& o) {
    ProvisioningView view;
    if (o.isEmpty()) return view;

    const QJsonValue sipValue = o.value(QLatin1String("SIP"));
    // A "SIP" of another type counts as empty. The lines after the block still run then, setting
    // the fields from the members and writing the current account back.
    const QJsonObject sip = sipValue.isObject() ? sipValue.toObject() : QJsonObject();
    if (!sip.isEmpty()) {
        takeText(sip, "Server", opt, &OptionsValues::sipServer);
        takeText(sip, "User", opt, &OptionsValues::sipUser);
    }
    opt.fields.sipUser = opt.sipUser;
    opt.fields.sipServer = opt.sipServer;
    putProtected("Options/eDefaultUser", opt.sipUser);
    put("Options/DefaultSipServer", opt.sipServer);

    const QJsonValue ftpValue = o.value(QLatin1String("FTP"));
    const QJsonArray ftp = ftpValue.isArray() ? ftpValue.toArray() : QJsonArray();
    // All elements write to the same three members, so the last one that names an item wins. An
    // element without "Path" keeps the path of an earlier one, and an element that is not an
    // object changes nothing.
    for (const QJsonValue& element : ftp) {
        const QJsonObject e = element.toObject();
        takeText(e, "Server", opt, &OptionsValues::ftpUrl);
        takeText(e, "Username", opt, &OptionsValues::ftpUser);
        takeText(e, "Path", opt, &OptionsValues::ftpDirectory);
    }
    putProtected("Upload/FTP/User", opt.ftpUser);
    put("Upload/FTP/Directory", opt.ftpDirectory);
    put("Upload/FTP/URL", opt.ftpUrl);

    put("Options/recordLength", number(o, "recordLength", kDefaultRecordLength));

    if (opt.isVisible()) {
        opt.loadExtraIdentities();
        opt.loadFtpServers();
    }
    emit opt.NewOptions();
    return view;
}

ProvisioningView updateWithJSON_QN(Options& opt, const QJsonObject& o) {
    ProvisioningView view;
    if (o.isEmpty()) {
        view.lastLoaded = noConfiguration();
        return view;
    }

    takeText(o, "sip_srv", opt, &OptionsValues::sipServer);
    takeText(o, "sip_uri", opt, &OptionsValues::sipUser);
    takeText(o, "sip_pw", opt, &OptionsValues::sipPassword);
    takeText(o, "sip_displayname", opt, &OptionsValues::sipDisplayName);
    takeRtpPort(o, opt);
    putProtected("Options/eDefaultUser", opt.sipUser);
    putProtected("Options/eDefaultPassword", opt.sipPassword);
    put("Options/DefaultSipServer", opt.sipServer);
    put("Options/SipDisplayname", opt.sipDisplayName);
    put("Options/RTPPort", opt.rtpPorts);

    // The phonebook logs in with the SIP account.
    takeText(o, "pb_url", opt, &OptionsValues::pbUrl);
    // Must follow the SIP items above, or the phonebook would get the previous account. "pb_user"
    // and "pb_pw" are not read in this form.
    opt.pbUser = opt.sipUser;
    opt.pbPassword = opt.sipPassword;
    opt.fields.pbUser = opt.pbUser;
    opt.fields.pbPassword = opt.pbPassword;
    put("Options/pbURL", opt.pbUrl);
    putProtected("Options/epbUser", opt.pbUser);
    putProtected("Options/epbPassword", opt.pbPassword);

    takeFlag(o, "opt_disp_jitter", opt, &OptionsValues::showConnectionQuality);
    put("Options/ShowConnectionQuality", opt.showConnectionQuality);
    takeFlag(o, "opt_autoload_rec", opt, &OptionsValues::autoLoadRecording);
    put("Options/AutoLoadRecording", opt.autoLoadRecording);

    // The member pointer lets one loop take the item and store the same member. An object with
    // only "rtp_time_out": 30 sets rtpTimeOut to 30 and writes the other four back unchanged.
    struct IntItem {
        const char* item;
        const char* key;
        int OptionsValues::*member;
    };
    static const IntItem kInts[] = {
        {"sip_dscp", "Options/SipDscp", &OptionsValues::sipDscp},
        {"rtp_dscp", "Options/RtpDscp", &OptionsValues::rtpDscp},
        {"rtp_time_out", "Options/RtpTimeOut", &OptionsValues::rtpTimeOut},
        {"sip_transport", "Options/SipTransport", &OptionsValues::sipTransport},
        {"sip_sessiontimer", "Options/SipSessiontimer", &OptionsValues::sipSessionTimer}};
    for (const IntItem& i : kInts) {
        takeInt(o, i.item, opt, i.member);
        put(i.key, opt.*i.member);
    }

    takeText(o, "QN_departments", opt, &OptionsValues::ftpDepartments);
    put("Upload/FTP/Departments", opt.ftpDepartments);
    takeText(o, "QN_defdep", opt, &OptionsValues::ftpDepartment);
    put("Upload/FTP/Department", opt.ftpDepartment);
    takeText(o, "QN_userid", opt, &OptionsValues::ftpReporter);
    put("Upload/FTP/Reporter", opt.ftpReporter);
    takeText(o, "QN_FTP_URL", opt, &OptionsValues::ftpUrl);
    takeText(o, "QN_FTP_user", opt, &OptionsValues::ftpUser);
    takeText(o, "QN_FTP_pw", opt, &OptionsValues::ftpPassword);

    const QJsonValue listValue = o.value(QLatin1String("QN_FTP"));
    const QJsonArray list = listValue.isArray() ? listValue.toArray() : QJsonArray();
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject e = list.at(i).toObject();
        // The parts are positional: name, URL, a blank third part, user, password. User and
        // password are protected before joining, because the joined record is stored as it is.
        const QStringList record = {text(e, "name"), text(e, "URL"), QString(),
                                    protectString(text(e, "user")), protectString(text(e, "pw"))};
        // Numbering starts at 0: two elements become Server0 and Server1, with a count of 2 below.
        store().setValue(QStringLiteral("Upload/FTP/Server%1").arg(i), joinRecord(record));
    }
    // Without a list, or with an empty one, the stored count and the fixed mark keep their earlier
    // values.
    if (!list.isEmpty()) {
        put("Upload/FTP/NrServers", static_cast<int>(list.size()));
        put("Upload/FTP/ServersFixed", true);
    }

    putProtected("Upload/FTP/User", opt.ftpUser);
    putProtected("Upload/FTP/Password", opt.ftpPassword);
    // No item of this form sets ftpDirectory; the current value is written back.
    put("Upload/FTP/Directory", opt.ftpDirectory);
    put("Upload/FTP/URL", opt.ftpUrl);

    if (opt.isVisible()) {
        opt.loadExtraIdentities();
        opt.loadFtpServers();
    }
    view.lastLoaded = stampConfigLoaded(opt);
    emit opt.NewOptions();
    return view;
}

// Only names decide, not values: "SIP": null still selects the nested form. The nested names are
// tested first, so an object holding both "FTP" and "QN_userid" is GlobalData. The prefix test is
// case-sensitive, and an empty object is General.
ProvisioningForm provisioningForm(const QJsonObject& obj) {
    for (const char* nested : {"SIP", "FTP", "recordLength"})
        if (has(obj, nested)) return ProvisioningForm::GlobalData;
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (it.key().startsWith(QLatin1String("QN_"))) return ProvisioningForm::QN;
    return ProvisioningForm::General;
}

ProvisioningView applyProvisioning(Options& options, const QJsonObject& obj) {
    // There is no default label, so that the compiler can warn when a new form is not handled. An
    // empty object arrives as General and gets that form's "no configuration" label.
    switch (provisioningForm(obj)) {
    case ProvisioningForm::GlobalData: return updateWithJSON_GlobalData(options, obj);
    case ProvisioningForm::QN: return updateWithJSON_QN(options, obj);
    case ProvisioningForm::General: break;
    }
    return updateWithJSON(options, obj);
}

namespace {

// The first name an object of the JSON text repeats, or an empty string. Which of
// two values of one name counts is up to the parser (and Qt 5 leaks the first
// when it is a filled object or array), so such a text is refused before Qt reads it.
// Only the structure is followed; malformed text is left for the parser to refuse.
QString repeatedName(const QByteArray& bytes) {
    // One entry per open object or array. expectName holds from "{" or "," until the name has been
    // read, which separates names from string values: in {"a":"a"} the second "a" is not compared.
    // Each object has its own set, so {"a":{"a":1}} repeats nothing.
    struct Level {
        bool object = false;
        bool expectName = false;
        QSet<QString> names;
    };
    constexpr size_t kDeepest = 1024;   // beyond Qt's own nesting bound
    std::vector<Level> levels;
    const int n = bytes.size();
    // Walking bytes is enough: in UTF-8 the bytes of a multi-byte character are all above 127 and
    // cannot be mistaken for a quote or bracket.
    for (int i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '"') {
            int end = i + 1;
            bool escaped = false;
            for (; end < n && bytes[end] != '"'; ++end) {
                // The byte after a backslash is stepped over, so an escaped quote does not end the
                // string.
                if (bytes[end] == '\\') {
                    escaped = true;
                    ++end;
                }
            }
            // An unclosed string. end can even be n + 1, when the text stops right after a
            // backslash, hence the >= test.
            if (end >= n) return QString();
            if (!levels.empty() && levels.back().object && levels.back().expectName) {
                // The quotes are left out: with quotes at 5 and 8 the name is the 8 - 5 - 1 = 2
                // bytes from 6.
                QString name = QString::fromUtf8(bytes.mid(i + 1, end - i - 1));
                if (escaped) {   // "\u0061" and "a" are one name
                    // Qt decodes the name itself, quotes included and wrapped in a one-element
                    // array, so the comparison uses the same spelling the later parse will
                    // produce.
                    const QJsonArray decoded =
                        QJsonDocument::fromJson("[" + bytes.mid(i, end - i + 1) + "]").array();
                    if (decoded.size() != 1 || !decoded.at(0).isString()) return QString();
                    name = decoded.at(0).toString();
                }
                // An empty result means "nothing repeated", so a repeated empty name is reported
                // as two quote characters.
                if (levels.back().names.contains(name)) return name.isEmpty() ? QStringLiteral("\"\"") : name;
                levels.back().names.insert(name);
                levels.back().expectName = false;
            }
            // Continues after the closing quote, so commas and brackets inside a string are not
            // taken for structure.
            i = end;
        } else if (c == '{' || c == '[') {
            // Gives up with "nothing repeated" and leaves the refusal to the parser; this also
            // bounds the stack.
            if (levels.size() >= kDeepest) return QString();
            levels.push_back({c == '{', c == '{', {}});
        } else if (c == '}' || c == ']') {
            if (!levels.empty()) levels.pop_back();
        } else if (c == ',' && !levels.empty() && levels.back().object) {
            levels.back().expectName = true;
        }
    }
    return QString();
}

}   // namespace

bool parseProvisioning(const QByteArray& bytes, QJsonObject* obj, QString* error) {
    // Comes first so that both passes over the text are bounded: 1048576 bytes are accepted,
    // 1048577 are not. error may be null throughout; obj is written only on success and must not
    // be null then.
    if (bytes.size() > kMaxProvisioningBytes) {
        if (error) *error = QStringLiteral("Configuration too large");
        return false;
    }
    const QString repeated = repeatedName(bytes);
    if (!repeated.isEmpty()) {
        if (error) *error = QStringLiteral("Configuration names %1 more than once").arg(repeated);
        return false;
    }
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    // A top-level array parses without an error, so it needs the separate isObject test and a
    // message of its own.
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = parse.error != QJsonParseError::NoError
                         ? parse.errorString()
                         : QStringLiteral("Configuration is not a JSON object");
        return false;
    }
    *obj = doc.object();
    return true;
}

bool readProvisioningFile(const QString& path, QJsonObject* obj, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    // One byte past the bound tells an oversized file from one at the bound.
    return parseProvisioning(file.read(kMaxProvisioningBytes + 1), obj, error);
}

void fetchProvisioning(QNetworkAccessManager* manager, const QUrl& url,
                       std::function<void(const QJsonObject& obj, const QString& error)> done) {
    // An unauthenticated configuration could point the account and uploads anywhere.
    if (!manager || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        // Here done runs before this function returns; after a started request it runs later, from
        // the finished signal. Callers must cope with both orders.
        done({}, QStringLiteral("Configuration address must be https: %1").arg(url.toString()));
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    // Redirects may not step down from https to http. As the first address is https, every further
    // one is too.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager->get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done] {
        // The reply is still emitting its signal, so it may not be deleted directly; it stays
        // readable until control is back in the event loop.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            done({}, reply->errorString());
            return;
        }
        QJsonObject obj;
        QString error;
        if (!parseProvisioning(reply->read(kMaxProvisioningBytes + 1), &obj, &error)) {
            done({}, error);
            return;
        }
        done(obj, QString());
    });
}
