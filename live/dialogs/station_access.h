#pragma once
// The main window's side of a station access check: one access-code dialog, no nested
// check, and after a refusal the first station, or the end of the program when that
// one is protected too. The station list comes from another subsystem: it is reached
// through the hooks. Threads: GUI thread only.

#include <QPointer>
#include <QString>

#include <functional>

class QWidget;
class stationpincode;

struct StationAccessHooks {
    std::function<QWidget*()> stationListWindow;   // the dialog's parent; may give null
    std::function<int()> stationCount;   // stations in the whole station list
    std::function<void()> selectFirstStation;   // the first station of the first phonebook
    std::function<QString()> currentSeed;   // the access seed of the current station
    // Delayed call; QTimer::singleShot by default.
    std::function<void(int ms, std::function<void()>)> schedule;
    std::function<void()> quit;   // QApplication::quit by default
    // Builds the dialog; a stationpincode on the application's settings by default.
    std::function<stationpincode*(QWidget* parent)> makeDialog;
};

class StationAccessGate {
public:
    static constexpr int kQuitDelayMs = 250;

    explicit StationAccessGate(StationAccessHooks hooks = {});
    ~StationAccessGate();
    StationAccessGate(const StationAccessGate&) = delete;
    StationAccessGate& operator=(const StationAccessGate&) = delete;

    bool check(const QString& name, const QString& seed, const QString& icon);
    stationpincode* dialog() const;
    StationAccessHooks& hooks() { return hooks_; }

private:
    StationAccessHooks hooks_;
    QPointer<stationpincode> dialog_;   // owned by its parent, the station list, when it has one
    bool running_ = false;
};
