#pragma once
// The phonebook address dialog: collects the web address or file path of a
// phonebook to load; the main window hands it to the station list and reports back
// whether the load failed. Created on demand, deleted when it asks to be hidden.
// Threads: GUI thread only.

#include <QDialog>
#include <QRect>
#include <QString>

namespace Ui {
class ChooseURL;
}

class ChooseURL : public QDialog {
    Q_OBJECT
public:
    explicit ChooseURL(QWidget* parent = nullptr);
    ~ChooseURL() override;

    Q_INVOKABLE void setURL(const QString& url);
    QString url() const;
    // After a load: a successful one remembers the address and closes the dialog.
    Q_INVOKABLE void finish(bool failed);
    const QRect& storedRect() const { return rect_; }
    // Showing focuses the line edit with nothing selected (a dialog's first focus
    // would select it all).
    void setVisible(bool visible) override;

signals:
    void NewURL(QString url);
    void hideme();

public slots:
    void on_OK_clicked();
    void on_Cancel_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Ui::ChooseURL* ui;
    QRect rect_;
};
