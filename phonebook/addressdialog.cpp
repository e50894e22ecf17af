/*
 * Offers the last phonebook address for editing and sends the accepted one out as NewURL; finish
 * then stores the address unless the load failed. The window's place travels in rect_: the
 * constructor reads it from the settings, showEvent applies it and closeEvent takes it back and
 * stores it.
 */
#include "addressdialog.h"

#include <QCloseEvent>
#include <QSettings>
#include <QShowEvent>

#include "kit/globals.h"
#include "ui_chooseurl.h"

ChooseURL::ChooseURL(QWidget* parent) : QDialog(parent), ui(new Ui::ChooseURL) {
    ui->setupUi(this);
    rect_ = geometry();
    if (parent) rect_.moveCenter(parent->geometry().center());
    // The place centred on the parent is passed as the default, so a stored one wins over it.
    if (appSettings) rect_ = appSettings->value("Geometry/ChooseURL", rect_).toRect();
    // Keeps the title bar reachable below a top panel; the bottom edge stays.
    if (rect_.top() < 20) rect_.setTop(20);
    // The address finish stored last wins; with none, the one from the options is offered, and
    // without settings the field starts empty.
    QString text = appSettings ? appSettings->value("Last phonebook URL").toString() : QString();
    if (text.isEmpty() && appSettings) text = appSettings->value("Options/pbURL").toString();
    setURL(text);
    grabGesture(Qt::TapAndHoldGesture);
}

ChooseURL::~ChooseURL() { delete ui; }

void ChooseURL::setURL(const QString& url) {
    ui->lineEdit->setText(url);
    ui->lineEdit->deselect();
}

QString ChooseURL::url() const { return ui->lineEdit->text(); }

void ChooseURL::on_OK_clicked() {
    const QString text = ui->lineEdit->text();
    if (!text.isEmpty()) emit NewURL(text);
    emit hideme();
}

void ChooseURL::on_Cancel_clicked() { emit hideme(); }

void ChooseURL::finish(bool failed) {
    if (failed) return;
    if (appSettings) appSettings->setValue("Last phonebook URL", ui->lineEdit->text());
    emit hideme();
}

void ChooseURL::showEvent(QShowEvent* event) {
    restoreGeometryOnScreen(this, rect_);
    ui->lineEdit->setFocus();
    raise();
    QDialog::showEvent(event);
}

void ChooseURL::setVisible(bool visible) {
    QDialog::setVisible(visible);
    if (visible) ui->lineEdit->deselect();
}

void ChooseURL::closeEvent(QCloseEvent* event) {
    rect_ = geometry();
    if (appSettings) appSettings->setValue("Geometry/ChooseURL", rect_);
    QDialog::closeEvent(event);
}
