#pragma once
// A push button that tells a press held for 200 ms: the held press emits
// longpressed() and swallows the click, so a checkable button keeps its state.
// Threads: GUI thread only.

#include <QPushButton>
#include <QTimer>

class ButtonLongPress : public QPushButton {
    Q_OBJECT
public:
    explicit ButtonLongPress(QWidget* parent = nullptr);
    QTimer* holdTimer() { return &timer_; }

signals:
    void longpressed();

public slots:
    void on_pressed();
    void on_released();
    void on_timeout();

private:
    QTimer timer_;
};
