#include "station_access.h"

#include <QApplication>
#include <QTimer>

#include "stationpincode.h"

StationAccessGate::StationAccessGate(StationAccessHooks hooks) : hooks_(std::move(hooks)) {}

StationAccessGate::~StationAccessGate() {
    if (dialog_ && !dialog_->parent()) delete dialog_.data();
}

stationpincode* StationAccessGate::dialog() const { return dialog_.data(); }

bool StationAccessGate::check(const QString& name, const QString& seed, const QString& icon) {
    if (running_) return false;   // the dialog is modal: a second question would nest in it
    if (!dialog_) {
        QWidget* parent = hooks_.stationListWindow ? hooks_.stationListWindow() : nullptr;
        dialog_ = hooks_.makeDialog ? hooks_.makeDialog(parent) : new stationpincode(parent);
    }
    running_ = true;
    if (dialog_->checkAccess(name, seed, icon)) {
        running_ = false;
        return true;
    }
    // Still marked as running: selecting the first station asks through this check
    // again, and that nested question must be refused, not shown.
    if (!(hooks_.stationCount && hooks_.stationCount() == 1) && hooks_.selectFirstStation)
        hooks_.selectFirstStation();
    if (hooks_.currentSeed && !hooks_.currentSeed().isEmpty()) {
        const auto quit = hooks_.quit ? hooks_.quit : [] { QApplication::quit(); };
        if (hooks_.schedule) {
            hooks_.schedule(kQuitDelayMs, quit);
        } else {
            QTimer::singleShot(kQuitDelayMs, qApp, quit);
        }
    }
    running_ = false;
    return false;
}
