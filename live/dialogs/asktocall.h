#pragma once
// Offers to call a station that a station link has just added to the station list.
// A child of the main window. Threads: GUI thread only.

#include <QDialog>

class QShowEvent;

namespace Ui {
class asktocall;
}

class asktocall : public QDialog {
    Q_OBJECT
public:
    explicit asktocall(QWidget* parent = nullptr);
    ~asktocall() override;
    void setText(const QString& text);
    QString text() const;

signals:
    void Call(bool on);
    void hideme();

private slots:
    void on_call_clicked();
    void on_reject_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Ui::asktocall* ui;
};
