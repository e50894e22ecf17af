#pragma once
// Provisioning objects: JSON objects that set the SIP account, phonebook source,
// recording choices and upload servers in the configuration (the Options members and
// their fields), in the settings store, and then announce NewOptions.
// Three forms: the general one, a nested one ("SIP", "FTP", "recordLength") and a
// broadcaster's flat one whose "QN_FTP" list fixes the FTP server list.
//
// Delivery: an object comes from a file named on the command line or from an https
// address whose certificate verifies; plain http is refused. Nothing in an object
// steers a path outside the music folder or runs anything.
// Thread ownership: the GUI thread only (Options and the settings store live there).

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <functional>

class Options;
class QNetworkAccessManager;

// What the options dialog shows of a provisioning beyond the fields.
struct ProvisioningView {
    QString lastLoaded;   // the label config_lastloaded; empty when the form left it
    bool aftSet = false;   // aft_on was taken: aftExportHidden applies
    bool aftExportHidden = false;   // the frame AFT_exportgroup
    bool forwardSet = false;
    bool forwardNumbersShown = false;   // number_label, number, numberoff_label, numberoff
};

ProvisioningView updateWithJSON(Options& options, const QJsonObject& obj);
ProvisioningView updateWithJSON_GlobalData(Options& options, const QJsonObject& obj);
ProvisioningView updateWithJSON_QN(Options& options, const QJsonObject& obj);

enum class ProvisioningForm { General, GlobalData, QN };
// "SIP", "FTP" or "recordLength" make the nested form, any "QN_" item the
// broadcaster's; everything else is the general form.
ProvisioningForm provisioningForm(const QJsonObject& obj);
ProvisioningView applyProvisioning(Options& options, const QJsonObject& obj);

// A provisioning file: one JSON object of at most kMaxProvisioningBytes. False with
// `error` set for a missing, oversized or malformed file.
constexpr qint64 kMaxProvisioningBytes = 1 << 20;
bool readProvisioningFile(const QString& path, QJsonObject* obj, QString* error);
bool parseProvisioning(const QByteArray& bytes, QJsonObject* obj, QString* error);

// Fetches an object from an https address (certificate verified; TLS errors are not
// ignored) and calls `done` with it, or with an error text. An address that is not
// https is refused at once.
void fetchProvisioning(QNetworkAccessManager* manager, const QUrl& url,
                       std::function<void(const QJsonObject& obj, const QString& error)> done);
