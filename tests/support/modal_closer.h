#pragma once

// Closes the modal boxes a widget test runs: a timer polls the active modal
// widget and records each message box's title and text before it closes it,
// so a nested exec() returns without a user. Header-only, for tests that
// link Qt Widgets. Thread ownership: the test's (GUI) thread.

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace zt {

class ModalCloser {
public:
    explicit ModalCloser(int pollMs = 20) {
        timer_.setInterval(pollMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    ModalCloser(const ModalCloser&) = delete;
    ModalCloser& operator=(const ModalCloser&) = delete;

    // Every box closed so far, as "title|text".
    const QStringList& Closed() const { return closed_; }
    // Leaves the boxes open (for a test that looks at an open box).
    void Pause(bool paused) { paused_ = paused; }

private:
    void Poll() {
        if (paused_) return;
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        if (auto* box = qobject_cast<QMessageBox*>(w)) closed_.append(box->windowTitle() + "|" + box->text());
        if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->done(0);
    }

    QTimer timer_;
    QStringList closed_;
    bool paused_ = false;
};

}   // namespace zt
