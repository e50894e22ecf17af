#include "about.h"

#include <QDate>
#include <QKeyEvent>
#include <QSysInfo>

#include "kit/globals.h"
#include "ui_about.h"

namespace {

int detailClickCount = 0;

// The operating system's version: QOperatingSystemVersion knows no numbers on Linux, so
// the kernel's release gives major.minor.micro ("6.1.0-13-amd64" gives 6.1.0).
QString osVersionText() {
    const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        const QString& part = parts[i];
        int end = 0;
        while (end < part.size() && part[end].isDigit()) ++end;
        numbers[i] = part.left(end).toInt();
    }
    return QStringLiteral("OS %1.%2.%3").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]);
}

}   // namespace

about::about() : QWidget(nullptr), ui(new Ui::about) {
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);   // a plain QWidget draws no style-sheet background otherwise
    // Only the window type with the two hints: Qt drops the frameless hint when it is added
    // to the default title-bar hints of a new top-level widget.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    updateTexts();
}

about::~about() { delete ui; }

int about::detailClicks() { return detailClickCount; }

QString about::versionText() const { return ui->VersionNr->text(); }

QString about::noticeText() const { return ui->notice->text(); }

void about::updateTexts() {
    setWindowTitle(tr("About Info"));
    ui->Close->setText(tr("Close"));
    for (QWidget* logo : {static_cast<QWidget*>(ui->ZenuLogo), static_cast<QWidget*>(ui->ORVLogo)}) {
        logo->setAccessibleName(tr("Orvell"));
        logo->setAccessibleDescription(tr("Orvell"));
    }
    ui->notice->setText(tr("&copy; %1 Orvell. All rights reserved.").arg(QDate::currentDate().year()));
    ui->VersionNr->setText(showBuild_ ? tr("ZENU Subscribe Build %1").arg(QLatin1String(kBuildNumber))
                                      : tr("ZENU Subscribe V %1").arg(appVersion));
}

QString about::diagnosticLine() const {
    return QStringLiteral("%1 Dpi/%2 Dpi - Qt %3-%4r %5")
        .arg(physicalDpiX())
        .arg(logicalDpiX())
        .arg(QLatin1String(QT_VERSION_STR))
        .arg(QSysInfo::WordSize)
        .arg(osVersionText());
}

void about::on_ZenuLogo_clicked() {
    showBuild_ = !showBuild_;
    updateTexts();
}

void about::on_Close_clicked() {
    if (showBuild_) {
        showBuild_ = false;
        updateTexts();
    }
    emit SwitchToLive();
}

void about::on_ORVLogo_clicked() {
    ++detailClickCount;
    if (detailClickCount % 5 == 0) ui->notice->setText(diagnosticLine());
}

void about::keyReleaseEvent(QKeyEvent* event) { event->ignore(); }

void about::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }
