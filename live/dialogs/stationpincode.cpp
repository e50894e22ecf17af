/*
 * Decides whether a station may be used, first from what is already known and only then by asking.
 * checkAccess passes a station unlocked earlier in the run, else computes its codes, tries the
 * carried-over and the remembered code through acceptCode, and runs the modal dialog when neither
 * fits. The OK button goes through acceptCode too, so codes_ must be filled before either use.
 * Accepted daily and weekly codes are stored protected in the settings, while unlocks by the fixed
 * code live only in memory.
 */
#include "stationpincode.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QSettings>

#include <algorithm>

#include "kit/globals.h"
#include "kit/platform/xplatform.h"
#include "ui_stationpincode.h"

namespace {

const QString kLastPin = QStringLiteral("Stations/LastPinUsed");
const QString kLastPinProtected = QStringLiteral("Stations/LastPinUsedEn");
const QString kLastAccess = QStringLiteral("LastAccessEn/");

}   // namespace

// A failed encryption gives an empty string, which unprotect hands back as an empty code, and
// checkAccess skips empty codes.
stationpincode::Protection stationpincode::PlatformProtection() {
    return {[](const QString& plain) {
                if (plain.isEmpty()) return QString();
                return QString::fromLatin1(xplatformInstance.encryptString(plain.toUtf8()));
            },
            [](const QString& value) {
                if (value.isEmpty()) return QString();
                return QString::fromUtf8(xplatformInstance.decryptString(value.toLatin1()));
            }};
}

stationpincode::stationpincode(QWidget* parent, QSettings* settings, Protection protection,
                               std::function<QDate()> today)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(new Ui::stationpincode),
      settings_(settings),
      protection_(std::move(protection)),
      today_(std::move(today)) {
    ui->setupUi(this);
    if (!today_) today_ = [] { return QDateTime::currentDateTimeUtc().date(); };
    // The plain code of earlier versions is carried over protected and tried once.
    QSettings& s = this->settings();
    const QString old = s.value(kLastPin).toString();
    s.remove(kLastPin);
    if (!old.isEmpty()) s.setValue(kLastPinProtected, protection_.protect(old));
}

stationpincode::~stationpincode() { delete ui; }

QSettings& stationpincode::settings() const { return settings_ ? *settings_ : *appSettings; }

bool stationpincode::checkAccess(const QString& name, const QString& seed, const QString& icon) {
    if (unlocked_.contains(name)) return true;
    codes_ = ComputeStationCodes(seed, today_());
    const QString carried = protection_.unprotect(settings().value(kLastPinProtected).toString());
    if (!carried.isEmpty() && acceptCode(name, carried)) return true;
    // The remembered code is compared with the codes of the current date, so it stops fitting once
    // its day or week is over and the dialog asks again.
    const QString remembered = protection_.unprotect(settings().value(kLastAccess + name).toString());
    if (!remembered.isEmpty() && acceptCode(name, remembered)) return true;

    show();
    ui->pincode->clear();
    ui->pincode->setFocus();
    const int side = static_cast<int>(7 * baseFontPixelSize);
    ui->logo->setFixedSize(side, side);
    setButtonStationIcon(ui->logo, icon);
    // The name takes up to three times the base font, as far as half the dialog allows.
    const int nameWidth = std::max(1, QFontMetrics(ui->station->font()).horizontalAdvance(name));
    const double ratio = static_cast<double>(width() / 2) / nameWidth;
    // With a base of 12 and a dialog 400 wide, a name 100 wide gives ratio 2 and 24 px; one 400
    // wide gives 6 px, raised to 12 below.
    int size = static_cast<int>(std::min(3.0, ratio) * baseFontPixelSize);
    if (baseFontPixelSize > size) size = static_cast<int>(baseFontPixelSize);
    ui->station->setStyleSheet(QStringLiteral("QLabel{font-size: %1px;}").arg(size));
    ui->station->setText(name);
    return exec() == QDialog::Accepted;
}

// Compares with codes_, so checkAccess must have computed them for this same station. A fixed-code
// match unlocks the name and is not stored; a daily or weekly match is stored instead and is
// compared again at the next check.
bool stationpincode::acceptCode(const QString& name, const QString& entered) {
    settings().remove(kLastPinProtected);
    if (entered.isEmpty()) return false;
    if (entered == codes_.fixed) {
        unlocked_.insert(name);
        return true;
    }
    for (const QString& code : {codes_.daily, codes_.weekly}) {
        if (!code.isEmpty() && entered == code) {
            settings().setValue(kLastAccess + name, protection_.protect(code));
            return true;
        }
    }
    return false;
}

void stationpincode::on_Ok_clicked() {
    // The label holds the name checkAccess put there, so the code counts for the station being
    // asked about.
    if (acceptCode(ui->station->text(), ui->pincode->text())) {
        accept();
        return;
    }
    QApplication::beep();
    ui->pincode->clear();
    ui->pincode->setFocus();
}

void stationpincode::on_Cancel_clicked() { reject(); }

// Over the main window by its real frame: the place Qt picks guesses the frame where
// the platform reports none.
void stationpincode::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setGeometry(FirstPlace(this, size()));
}
