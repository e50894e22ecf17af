// Phonebook downloads over HTTP(S), icon archives and the station icon cache.
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonValue>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QSslSocket>
#include <QTimer>
#include <QTreeWidget>

#include "choosestation.h"
#include "kit/globals.h"
#include "icon_archive.h"
#include "livelib.h"

namespace {

// Built on first use and kept until the program ends; addStationIcon writes it and
// phonebookStationIcon reads it.
QHash<QString, QIcon>& Icons() {
    static QHash<QString, QIcon> icons;
    return icons;
}

// Case counts: "list.CSV" is not taken as a list name.
bool EndsWithListName(const QString& text) { return text.endsWith(".csv") || text.endsWith(".txt"); }

// A missing port takes the scheme's default, so an https address without a port equals the same
// one with port 443, but not its http form.
bool SameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == "https" ? 443 : 80) == b.port(b.scheme() == "https" ? 443 : 80);
}

}   // namespace

// The key is the bare file name, so the folder an icon had inside the archive is lost, and of two
// icons with the same file name the later one replaces the earlier.
void addStationIcon(const QString& path) {
    const int cut = path.contains('\\') ? path.lastIndexOf('\\') : path.lastIndexOf('/');
    QIcon icon;
    // QPixmap reads the image here and now. Unpack removes the file after this call, so an icon
    // that only remembered the path would find nothing when drawn.
    icon.addPixmap(QPixmap(path));
    Icons().insert(path.mid(cut + 1), icon);
}

QIcon phonebookStationIcon(const QString& name) {
    if (name.isEmpty()) return QIcon();
    return Icons().value(name);
}

// Serves a file name and a whole address alike: "north.csv" and "north.txt" both give
// "north-icons.zip".
QString iconArchiveName(const QString& text) {
    QString name = text;
    // Not tied to the end of the text, so an address ending in "a.csv?v=2" becomes one ending in
    // "a-icons.zip?v=2".
    name.replace(".csv", "-icons.zip");
    if (name != text) return name;
    // Any other list's archive gets a name of its own too: never the list's own name
    // (nor its address), or the icon reply would overwrite the phonebook.
    if (name.endsWith(".txt") || name.endsWith(".xml")) name.chop(4);
    return name + "-icons.zip";
}

// Starts one GET and files its Request under the reply, where the two handlers below and
// replyFinished look it up. Redirects come back here with the same Request, so its counter and
// deadline carry over from hop to hop.
QNetworkReply* choosestation::sendRequest(const QUrl& url, Request request) {
    QNetworkRequest req(url);
    req.setRawHeader("User-Agent", userAgent);
    // replyFinished follows redirects itself; that way each hop is counted and the credentials are
    // compared with the new target again.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // A stalled server must not hold the nested wait (and the start-up screen).
    req.setTransferTimeout(transferTimeoutMs_);
    if (!request.user.isEmpty() && SameOrigin(url, request.credentialOrigin)) {
        if (url.scheme() == "http")
            qWarning("phonebook: Basic credentials sent over plain http to %s", qPrintable(url.host()));
        req.setRawHeader("Authorization",
                         "Basic " + (request.user + ':' + request.password).toUtf8().toBase64());
    }
    // Set on the first send. A redirected request arrives with its deadline already running, so a
    // chain of hops shares one total time instead of getting a fresh one per hop.
    if (request.deadline.isForever()) request.deadline = QDeadlineTimer(totalTimeoutMs_);
    const qint64 left = qMax<qint64>(0, request.deadline.remainingTime());
    QNetworkReply* reply = manager_->get(req);
    // The request is moved away here; from this line on its fields are reached through requests_.
    requests_[reply] = std::move(request);
    // The reply is held in memory whole: refused past its bound, at the first
    // announcement of a larger length or once more has arrived.
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        // An unknown length is announced as -1 and passes the comparison, so then the received
        // count decides. The flag is set before abort(), because replyFinished reads it to choose
        // the message.
        auto found = requests_.find(reply);
        if (found == requests_.end() || (received <= kMaxReplyBytes && total <= kMaxReplyBytes)) return;
        found->second.tooLarge = true;
        reply->abort();
    });
    // The transfer time-out ends a silent server only; one that trickles ends here.
    QTimer::singleShot(static_cast<int>(left), reply, [this, reply] {
        // The reply is the timer's context object, so the call is dropped once the reply is
        // deleted; one that has finished but still waits to be handled is left alone.
        auto found = requests_.find(reply);
        if (found == requests_.end() || reply->isFinished()) return;
        found->second.timedOut = true;
        reply->abort();
    });
    return reply;
}

// Blocks until the reply or file has been dealt with. The result reads the other way round: false
// means the bytes arrived and were handed on, true means they did not or the address was empty.
// downloadStatus is 1 while running, then 0 or -1.
bool choosestation::loadPhonebookFromURL(const QString& url) {
    downloadStatus = -1;
    if (url.isEmpty()) return true;
    downloadStatus = 1;
    lastSource = url;
    if (url.startsWith("http")) {
        Request request;
        request.kind = RequestKind::Phonebook;
        request.source = url;
        QString asked = url, user, pw;
        // user and pw are read right after the emit, so the slot that fills them has to run
        // directly; a queued one would come too late.
        emit GetPhonebookCredentials(asked, &user, &pw);
        const QUrl target(url, QUrl::TolerantMode);
        if (!user.isEmpty()) {
            request.user = user;
            request.password = pw;
            request.credentialOrigin = target;
        }
        // Positive means still running. finishRequest stores 0 or -1 through the pointer and quits
        // the loop; a loop left for another reason is entered again. Both pointers refer to locals
        // of this call, so it must not return before the request has ended.
        int status = 1;
        QEventLoop loop;
        request.status = &status;
        request.loop = &loop;
        sendRequest(target, request);
        while (status > 0) loop.exec();
        downloadStatus = status;
    } else {
        QFile file(url);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            file.close();
            // A local file takes the same way as a download, with its path, already in lastSource,
            // as the source.
            storeDownloadedPhonebook(bytes, QFileInfo(url).fileName());
            downloadStatus = 0;
        } else {
            showBox(QMessageBox::Critical, tr("Open error"), "Can not load phonebook\n" + url,
                    QMessageBox::NoButton);
            downloadStatus = -1;
        }
    }
    return downloadStatus != 0;
}

// Kept for the message replyFinished builds after a failed handshake; each report replaces the
// texts of the one before.
void choosestation::sslErrors(QNetworkReply*, const QList<QSslError>& errors) {
    sslErrorText.clear();
    for (const QSslError& e : errors) sslErrorText += e.errorString() + "\n";
}

void choosestation::finishRequest(QNetworkReply* reply, Request& request, int status) {
    // Written before quit(), since the waiting caller tests it as soon as the loop returns.
    if (request.status) *request.status = status;
    if (request.loop) request.loop->quit();
    requests_.erase(reply);
    // The reply may still be emitting the signal being handled, so it is deleted later and not
    // here.
    reply->deleteLater();
}

void choosestation::replyFinished(QNetworkReply* reply) {
    auto found = requests_.find(reply);
    if (found == requests_.end()) {
        reply->deleteLater();
        return;
    }
    // A copy: the map's entry is erased on the way, while source, fileName and kind are needed
    // after that.
    Request request = found->second;
    // A reply that arrived whole before its progress was seen is refused the same way.
    if (reply->error() == QNetworkReply::NoError && reply->bytesAvailable() > kMaxReplyBytes)
        request.tooLarge = true;
    if (request.tooLarge || reply->error() != QNetworkReply::NoError) {
        // A station list works without icons, so a failed icon request ends without a message box.
        if (request.kind == RequestKind::Icons) {
            finishRequest(reply, request, -1);
            return;
        }
        // An aborted reply carries only a general error text, so the two flags supply the real
        // reason.
        QString text = reply->errorString();
        if (request.tooLarge) text = tr("The reply is larger than %1 MB.").arg(kMaxReplyBytes >> 20);
        else if (request.timedOut)
            text = tr("The reply did not end within %1 s.").arg(totalTimeoutMs_ / 1000);
        if (reply->error() == QNetworkReply::SslHandshakeFailedError) {
            text += sslErrorText + "\nCheck SSL libs" +
                    "\nSupport SSL:  " + (QSslSocket::supportsSsl() ? "true" : "false") +
                    "\nLib Version: " + QSslSocket::sslLibraryVersionString() +
                    "\nLib Build Version: " + QSslSocket::sslLibraryBuildVersionString();
        }
        text.replace("Host", tr("Phonebook URL"), Qt::CaseInsensitive);
        finishRequest(reply, request, -1);
        showBox(QMessageBox::Critical, tr("Download error"), text, QMessageBox::NoButton);
        return;
    }
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (code >= 300 && code <= 399) {
        // The redirect target may be relative: "/b/list.csv" keeps the scheme and host of the
        // address just asked.
        const QUrl target =
            reply->url().resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        // finishRequest would release the waiting caller, so only the old reply is dropped here;
        // status and loop travel on with the request to the next hop.
        requests_.erase(reply);
        reply->deleteLater();
        // Counted before the comparison: kMaxRedirects hops are followed and the next one is
        // refused.
        if (++request.redirects > kMaxRedirects || !target.isValid()) {
            if (request.status) *request.status = -1;
            if (request.loop) request.loop->quit();
            if (request.kind == RequestKind::Phonebook)
                showBox(QMessageBox::Critical, tr("Download error"), tr("Too many redirections"),
                        QMessageBox::NoButton);
            return;
        }
        // The credentials stay with the phonebook address's own scheme, host and
        // port: sendRequest leaves them off a target elsewhere.
        request.source = target.toString();
        if (request.kind == RequestKind::Phonebook) lastSource = request.source;
        sendRequest(target, request);
        return;
    }
    const QByteArray bytes = reply->readAll();
    if (request.kind == RequestKind::Icons) {
        const QString archiveName = iconArchiveName(request.fileName);
        // A loaded phonebook may itself bear the archive's name; its file is then not overwritten.
        bool ownsName = true;
        for (int j = 0; j < phonebookCount(); ++j)
            if (phonebook(j)->fileName == archiveName) ownsName = false;
        QFile file(phonebookFolder_ + archiveName);
        if (ownsName && file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            file.write(bytes);
            file.close();
        }
        // Icon requests have neither status nor loop, so the -1 reaches no one; the call just
        // removes the entry and the reply.
        finishRequest(reply, request, -1);
        unpackIcons(request.fileName);
        fillTree(true);
        const Phonebook* book = phonebook(currentPhonebook);
        emit NewProfile(&currentProfile, book && book->valid(currentStation)
                                             ? book->presence[static_cast<size_t>(currentStation)]
                                             : kPresenceNotSubscribed);
        return;
    }
    QString name;
    // After redirects this is the final address. One that does not end in a list name, such as
    // "list.csv?id=3", needs the name from the reply's header.
    if (EndsWithListName(request.source)) {
        name = request.source.mid(request.source.lastIndexOf('/') + 1);
    } else {
        const QString disposition = QString::fromUtf8(reply->rawHeader("Content-Disposition"));
        for (QString part : disposition.split(';')) {
            // The part filename="north.csv" loses its quotes and splits into "filename" and
            // "north.csv"; if several parts match, the last one counts.
            part = part.remove('"').simplified();
            const QStringList pieces = part.split('=');
            if (pieces.size() == 2 && pieces[0].compare("filename", Qt::CaseInsensitive) == 0 &&
                EndsWithListName(pieces[1]))
                name = pieces[1];
        }
        // A bare name: the file can only land directly inside the phonebook folder.
        name = name.mid(qMax(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1);
    }
    // The waiting loop returns only after this handler has ended, so the phonebook is stored
    // before loadPhonebookFromURL goes on, although the status is already 0.
    finishRequest(reply, request, 0);
    lastSource = request.source;
    if (!name.isEmpty()) storeDownloadedPhonebook(bytes, name);
    else
        showBox(QMessageBox::Critical, tr("Download error"), tr("Incorrect Phonebook type"),
                QMessageBox::NoButton);
}

void choosestation::storeDownloadedPhonebook(const QByteArray& data, const QString& fileName) {
    // Copied because lastSource is a shared member: another load would overwrite it while this one
    // still needs its own address.
    const QString source = lastSource;
    // The loaded phonebook this file would replace: -1 for a new name, above 1 for one that may be
    // replaced.
    int last = -1;
    for (int j = 0; j < phonebookCount(); ++j)
        if (phonebook(j)->fileName == fileName) last = j;
    // The station-link phonebook is the user's own, like the local one.
    if (last == 0 || last == 1 || fileName == "local.csv" || fileName == "URI.csv") {
        showBox(QMessageBox::Critical, tr("Filename error"),
                tr("Can not overwrite local phonebook.\nPlease rename it on your webserver."),
                QMessageBox::NoButton);
        // Refused: nothing of it is written, its icon archive neither.
        return;
    }
    // Parsed first: an answer without a station (an error page served with 200, an
    // empty file) leaves the phonebook it would have replaced.
    int n = 0;
    const QByteArray text = StationListText(data);
    LivelibImportStations(text.constData(), text.size(), fileName.endsWith(".xml"), 1, &n);
    // The file is replaced first, whole or not at all; only then the phonebooks in
    // memory, so a failed save keeps both.
    if (n > 0 && (last > 1 || phonebookCount() < kMaxPhonebooks) &&
        writePhonebookFile(fileName, source, data)) {
        // The old phonebook leaves before the new one is parsed, which is why a replacement is
        // allowed even with kMaxPhonebooks loaded.
        if (last > 1) removePhonebook(last, false);
        if (parsePhonebook(data, fileName, source) > 0) {
            if (appSettings) appSettings->setValue("Phonebooks/" + fileName, source);
            emit PhonebookFromInternetOk();
        }
        if (last > 1) restoreLastStation();
        fillTree(true);
    }
    downloadIcons(source, fileName);
}

// Returns without waiting: the request gets no loop, and replyFinished unpacks the archive when it
// arrives. A list read from a local path has no archive to ask for.
void choosestation::downloadIcons(const QString& url, const QString& fileName) {
    if (!url.startsWith("http")) return;
    Request request;
    request.kind = RequestKind::Icons;
    request.fileName = fileName;
    const QUrl target(iconArchiveName(url), QUrl::TolerantMode);
    request.source = target.toString();
    QString asked = url, user, pw;
    emit GetPhonebookCredentials(asked, &user, &pw);
    if (!user.isEmpty()) {
        request.user = user;
        request.password = pw;
        // The origin is the list's address, for which the credentials were given; sendRequest
        // compares the archive's address with it.
        request.credentialOrigin = QUrl(url, QUrl::TolerantMode);
    }
    sendRequest(target, request);
}

void choosestation::unpackIcons(const QString& fileName) {
    const QString archive = phonebookFolder_ + iconArchiveName(fileName);
    if (!QFile::exists(archive)) return;
    icon_archive::Unpack(archive, [](const QString& path) { addStationIcon(path); });
}

void choosestation::reloadDefaultUrl() {
    if (!appSettings) return;
    const QString url = appSettings->value("Options/pbURL").toString();
    if (appSettings->value("Options/pbAutoLoad", false).toBool() && !url.isEmpty()) loadPhonebookFromURL(url);
}

void choosestation::updateWithJSON(QJsonObject obj) {
    for (const char* key : {"pb_url", "pb_bvl_url"}) {
        const QJsonValue value = obj.value(key);
        // A missing key changes nothing. A value that is not a string becomes an empty address,
        // which just sets downloadStatus to -1. Each load blocks, so the second key is handled
        // after the first has ended.
        if (!value.isUndefined()) loadPhonebookFromURL(value.isString() ? value.toString() : QString());
    }
}
