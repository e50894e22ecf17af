/*
 * Asks a server for the newest program version and offers it in a modal dialog. CheckForUpdates
 * requests a small text file, replyFinished extracts version, address, instructions and history
 * and stores them, and TestAndShow shows the dialog when that version is newer than the running
 * one and not skipped. With autocheck the constructor first shows what an earlier check stored and
 * then may start a new one, so a slow reply is not lost. The buttons report through the signals
 * hideme and quitmain.
 */
#include "swupdate.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "decipher.h"
#include "globals.h"

const char* const kVersionsFileName = "ZENU Subscribe_Linux_versions.txt";
const char* const kUpdateServerKey = "Update check/server";

namespace {

// A reply later than this is stored and shown at the next start-up instead: the user
// has moved on and should not be interrupted.
constexpr qint64 kShowNowMs = 1000;
// Upper bound of the versions file; it is a few lines of text. A longer reply is
// refused while it arrives, not buffered.
constexpr qint64 kMaxVersionsFile = 1 << 20;
// A version of more parts than this is no version (real ones have three or four).
constexpr int kMaxVersionParts = 16;

QSettings& store() { return *appSettings; }

// Counts dots only and does not look at the parts: 15 dots make 16 parts and pass, 16 dots do not.
bool PlainVersion(const QString& text) { return text.count('.') < kMaxVersionParts; }

// The value that starts at start, just after its opening quote, and ends at the next
// double quote (or the end of the body). An item without its quote has no value.
bool valueAt(const QString& body, int start, QString* value) {
    // The bounds are tested before body[start - 1] is read. For version="1.2" found at 0 the
    // caller passes 9, and the quote is at 8. On false the value stays untouched.
    if (start < 1 || start > body.size() || body[start - 1] != '"') return false;
    const int end = body.indexOf('"', start);
    *value = body.mid(start, end < 0 ? -1 : end - start);
    return true;
}

}   // namespace

// Returns 1 when newv is newer, -1 when it is older and 0 when both are equal.
int compareVersions(const QString& newv, const QString& oldv) {
    // Walked in place: a hostile text of many parts costs no list of them.
    const int newParts = newv.count('.'), oldParts = oldv.count('.');
    if (newParts != oldParts) return newParts > oldParts ? 1 : -1;
    for (int a = 0, b = 0;;) {
        int aEnd = newv.indexOf('.', a), bEnd = oldv.indexOf('.', b);
        if (aEnd < 0) aEnd = newv.size();
        if (bEnd < 0) bEnd = oldv.size();
        // Parts compare as numbers: 1.1.10 is newer than 1.1.7, which a text comparison would
        // reverse. A part that is not a number counts as 0.
        const qlonglong x = newv.midRef(a, aEnd - a).toLongLong();
        const qlonglong y = oldv.midRef(b, bEnd - b).toLongLong();
        if (x != y) return x > y ? 1 : -1;
        // With equal part counts both texts reach their last part in the same round, so testing
        // one is enough.
        if (aEnd >= newv.size()) return 0;
        a = aEnd + 1;
        b = bEnd + 1;
    }
}

void Ui_swupdate::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("swupdate"));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setModal(true);
    dialog->resize(502, 395);
    dialog->setSizeGripEnabled(true);
    dialog->setStyleSheet(QString());
    auto* outer = new QVBoxLayout(dialog);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* frame = new QFrame(dialog);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* inner = new QVBoxLayout(frame);
    inner->setObjectName(QStringLiteral("verticalLayout"));
    label = new QLabel(frame);
    label->setObjectName(QStringLiteral("label"));
    label->setStyleSheet(QStringLiteral("QLabel{\ncolor: #000000;\n}"));
    label->setMidLineWidth(5);
    inner->addWidget(label);
    historyText = new QTextEdit(frame);
    historyText->setObjectName(QStringLiteral("historyText"));
    historyText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    historyText->setAccessibleName(QStringLiteral("history list"));
    historyText->setAccessibleDescription(QStringLiteral("history list"));
    inner->addWidget(historyText);
    outer->addWidget(frame);
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    struct Button {
        QPushButton** slot;
        const char* name;
        int maxWidth;
    };
    // Holds the addresses of the three button members, so the loop both creates the buttons and
    // fills the members. The names also serve the slot lookup at the end.
    const Button list[] = {{&Download, "Download", 100}, {&Skip, "Skip", 160}, {&Cancel, "Cancel", 100}};
    for (const Button& b : list) {
        *b.slot = new QPushButton(dialog);
        (*b.slot)->setObjectName(QLatin1String(b.name));
        (*b.slot)->setMinimumHeight(31);
        (*b.slot)->setMaximumWidth(b.maxWidth);
        buttons->addWidget(*b.slot);
    }
    Download->setDefault(true);
    outer->addLayout(buttons);
    retranslateUi(dialog);
    // Connects on_Download_clicked, on_Skip_clicked and on_Cancel_clicked by object name. It must
    // run after the buttons are named, and renaming a button or slot breaks the connection without
    // a compile error.
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_swupdate::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(tr("Update"));
    label->setText(
        tr("A newer version of Zenu Live is available: 1.1.7\nDo you want to quit Zenu Live and download "
           "this latest version ?\nAfter downloading you can install Zenu Live over the old one.\nVersion "
           "history:"));
    Download->setText(tr("Download"));
    Skip->setText(tr("Skip this version"));
    Cancel->setText(tr("Cancel"));
}

swupdate::swupdate(QWidget* parent, bool autocheck, Clock clock, UrlOpener openUrl)
    : QDialog(parent), clock_(std::move(clock)), openUrl_(std::move(openUrl)) {
    // Empty functions get the system clock and the desktop's handler. This comes first because the
    // clock is already used below.
    if (!clock_) clock_ = [] { return QDateTime::currentDateTime(); };
    if (!openUrl_) openUrl_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    form = new Ui_swupdate;
    form->setupUi(this);
    manager = new QNetworkAccessManager(this);
    applySystemProxy(manager);
    connect(manager, &QNetworkAccessManager::finished, this, &swupdate::replyFinished);
    connect(manager, &QNetworkAccessManager::sslErrors, this, &swupdate::sslErrors);

    QSettings& s = store();
    const QDate today = clock_().date();
    QDate last = s.value(QStringLiteral("Update check/last"), 0).toDate();
    // Without a stored entry these texts become "0". Last and skipped version are then equal, so
    // TestAndShow shows nothing.
    lastVersion = s.value(QStringLiteral("Update check/lastversion"), 0).toString();
    lastDownload = s.value(QStringLiteral("Update check/lastdownload"), 0).toString();
    lastHistory = s.value(QStringLiteral("Update check/lasthistory"), 0).toString();
    lastInstructions = s.value(QStringLiteral("Update check/lastinstructions"), 0).toString();
    skipVersion = s.value(QStringLiteral("Update check/skipversion"), 0).toString();
    // On the first start today is stored and days becomes 0, so no check begins yet.
    if (!last.isValid()) {
        last = today;
        s.setValue(QStringLiteral("Update check/last"), today);
    }
    const qint64 days = last.daysTo(today);

    currentVersion = appVersion;
    checkTimer = new QTimer(this);
    checkTimer->setSingleShot(true);
    connect(checkTimer, &QTimer::timeout, this, &swupdate::myTimer);

    // The stored result is shown first and needs no network. A last check today or yesterday (0 or
    // 1 days) starts no new one; 2 days do.
    if (autocheck) {
        TestAndShow();
        // A date in the future wraps to a large count and checks too.
        if (static_cast<quint32>(days) > 1) CheckForUpdates();
    }
}

swupdate::~swupdate() {
    delete checkTimer;
    checkTimer = nullptr;
    if (pendingReply) {
        QNetworkReply* reply = pendingReply;
        // abort() emits finished at once. Clearing the pointer and disconnecting first keeps
        // replyFinished from running on an object that is being destroyed.
        pendingReply = nullptr;
        disconnect(manager, nullptr, this, nullptr);
        reply->abort();
        delete reply;
    }
    // Frees only the holder of the pointers; the widgets are children of this dialog and go with
    // it.
    delete form;
}

void swupdate::retranslate() { form->retranslateUi(this); }

QUrl swupdate::versionsUrl() const {
    // A stored server entry takes precedence over the built-in one. The file name is appended
    // without a separator, so the base must end in a slash.
    const QString base =
        store()
            .value(QLatin1String(kUpdateServerKey), QString::fromUtf8(decipherString(kUpdateServerCipher)))
            .toString();
    // Tolerant parsing encodes the space in the file name.
    return QUrl(base + QLatin1String(kVersionsFileName), QUrl::TolerantMode);
}

void swupdate::sslErrors(QNetworkReply* reply, const QList<QSslError>& errors) {
    // Not ignored: the request then ends with an error and changes nothing.
    Q_UNUSED(reply);
    Q_UNUSED(errors);
}

void swupdate::CheckForUpdates() {
    const QDateTime now = clock_();
    // Written before the request, so a check that fails still counts and is not repeated at the
    // next start on the same day.
    store().setValue(QStringLiteral("Update check/last"), now.date());
    requestTime = now;
    if (pendingReply) {
        QNetworkReply* old = pendingReply;
        old->abort();
        // abort() normally runs replyFinished at once, which clears pendingReply and schedules the
        // deletion. Only if that did not happen is it done here, so the reply is disposed of in
        // both cases.
        if (pendingReply == old) {
            pendingReply = nullptr;
            old->deleteLater();
        }
    }
    QNetworkRequest request(versionsUrl());
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    pendingReply = manager->get(request);
    QNetworkReply* reply = pendingReply;
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        // A missing length reads as 0 and passes; the progress handler below then stops a body
        // that grows too long.
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaxVersionsFile)
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxVersionsFile || total > kMaxVersionsFile) reply->abort();
    });
}

void swupdate::replyFinished(QNetworkReply* reply) {
    if (reply == pendingReply) pendingReply = nullptr;
    reply->deleteLater();
    // Aborted, oversized and failed replies end here, and the values of the last good check
    // remain.
    if (reply->error() != QNetworkReply::NoError) return;
    // A reply that arrived whole before its length was seen is refused the same way.
    if (reply->bytesAvailable() > kMaxVersionsFile) return;

    const QString body = QString::fromUtf8(reply->read(kMaxVersionsFile));
    QString value;
    // The offsets 9, 10 and 14 are the item name plus the equals sign and the opening quote. A
    // missing version or download item keeps its previous value; missing instructions get a
    // default text.
    const int version = body.indexOf(QLatin1String("version="));
    if (version >= 0 && valueAt(body, version + 9, &value) && PlainVersion(value)) lastVersion = value;
    const int download = body.indexOf(QLatin1String("download="));
    if (download >= 0 && valueAt(body, download + 10, &value)) lastDownload = value;
    const int instructions = body.indexOf(QLatin1String("instructions="));
    if (instructions >= 0 && valueAt(body, instructions + 14, &value)) lastInstructions = value;
    else
        lastInstructions =
            QStringLiteral("After downloading, just install the new version over the old one.");
    lastHistory.clear();
    // For history_1.2.0="text" at 0, eq is 13 and the version is the 13 - 0 - 8 = 5 characters
    // from 8. Only versions newer than the running one are added, in file order and without a
    // separator.
    for (int at = body.indexOf(QLatin1String("history_")); at >= 0;) {
        const int eq = body.indexOf('=', at + 8);
        if (eq < 0) break;
        const QString itemVersion = body.mid(at + 8, eq - at - 8);
        const int open = body.indexOf('"', eq);
        if (open < 0) break;
        const int close = body.indexOf('"', open + 1);
        const QString text = body.mid(open + 1, close < 0 ? -1 : close - open - 1);
        if (PlainVersion(itemVersion) && compareVersions(itemVersion, currentVersion) == 1)
            lastHistory += itemVersion + text;
        if (close < 0) break;
        // The search goes on after the closing quote, so "history_" inside a text starts no entry.
        at = body.indexOf(QLatin1String("history_"), close + 1);
    }

    QSettings& s = store();
    s.setValue(QStringLiteral("Update check/lastversion"), lastVersion);
    s.setValue(QStringLiteral("Update check/lastdownload"), lastDownload);
    s.setValue(QStringLiteral("Update check/lasthistory"), lastHistory);
    s.setValue(QStringLiteral("Update check/lastinstructions"), lastInstructions);
    // The values are stored in either case: a reply after 400 ms shows the dialog now, one after
    // 1500 ms leaves it to a later start.
    if (requestTime.isValid() && requestTime.msecsTo(clock_()) < kShowNowMs) TestAndShow();
}

bool swupdate::TestAndShow() {
    // Only the exact skipped version is suppressed; a still newer one is offered again.
    if (compareVersions(lastVersion, skipVersion) == 0) return false;
    if (compareVersions(lastVersion, currentVersion) <= 0) return false;
    const QString product = QStringLiteral("ZENU Subscribe");
    if (!lastInstructions.isEmpty()) {
        // All values go into one arg() call, so a "%1" inside the received text is not replaced.
        form->label->setText(
            tr("A newer version of %1 is available: %2\n%3\nVersion history since your version %4:")
                .arg(product, lastVersion, lastInstructions, currentVersion));
    } else {
        form->label->setText(
            tr("A newer version of %1 is available: %2\nVersion history since your version %3:")
                .arg(product, lastVersion, currentVersion));
    }
    form->historyText->setText(lastHistory);
    show();
    return true;
}

void swupdate::myTimer() { CheckForUpdates(); }

void swupdate::on_Download_clicked() {
    // The versions file names the address; only a web address goes to the handler.
    const QUrl url(lastDownload, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // A refused address sends hideme instead of quitmain, so the program keeps running.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        emit hideme();
        return;
    }
    // The address is handed over before quitmain asks the program to end.
    openUrl_(url);
    emit quitmain();
}

void swupdate::on_Cancel_clicked() { emit hideme(); }

void swupdate::on_Skip_clicked() {
    // Goes to the store, from which the next construction of this dialog reads it.
    store().setValue(QStringLiteral("Update check/skipversion"), lastVersion);
    emit hideme();
}

void swupdate::showEvent(QShowEvent* event) {
    // Decided at each showing, because a check may have changed the address since; without one
    // there is nothing to download.
    form->Download->setVisible(!lastDownload.isEmpty());
    QDialog::showEvent(event);
}
