#include "asktocall.h"

#include "binding/dialogs/dialog_services.h"
#include "ui_asktocall.h"

asktocall::asktocall(QWidget* parent) : QDialog(parent), ui(new Ui::asktocall) { ui->setupUi(this); }

asktocall::~asktocall() { delete ui; }

void asktocall::setText(const QString& text) { ui->label->setText(text); }

QString asktocall::text() const { return ui->label->text(); }

void asktocall::on_call_clicked() {
    emit hideme();
    emit Call(true);
}

void asktocall::on_reject_clicked() { emit hideme(); }

// Over the main window by its real frame: the place Qt picks guesses the frame where
// the platform reports none.
void asktocall::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setGeometry(FirstPlace(this, size()));
}
