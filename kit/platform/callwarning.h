#pragma once

// The incoming-call window shown when no desktop notification server with buttons
// answers: a stay-on-top dialog with the caller and three buttons.
// Thread ownership: the GUI thread.

#include <QDialog>

class QLabel;

class callwarning : public QDialog {
    Q_OBJECT
public:
    explicit callwarning(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;

signals:
    void cwbutton(QString button);   // "pickup", "ignore" or "reject"

private slots:
    void on_pickup_clicked();
    void on_ignore_clicked();
    void on_reject_clicked();

private:
    QLabel* label_;
};
