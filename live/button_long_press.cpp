#include "button_long_press.h"

ButtonLongPress::ButtonLongPress(QWidget* parent) : QPushButton(parent) {
    timer_.setSingleShot(true);
    timer_.setInterval(200);
    connect(this, &QPushButton::pressed, this, &ButtonLongPress::on_pressed);
    connect(this, &QPushButton::released, this, &ButtonLongPress::on_released);
    connect(&timer_, &QTimer::timeout, this, &ButtonLongPress::on_timeout);
}

void ButtonLongPress::on_pressed() {
    if (!timer_.isActive()) timer_.start();
}

void ButtonLongPress::on_released() { timer_.stop(); }

void ButtonLongPress::on_timeout() {
    if (!isDown()) return;
    // Up without a click: the release that follows finds the button up and
    // neither clicks nor toggles it.
    setDown(false);
    emit longpressed();
}
