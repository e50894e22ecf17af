#pragma once
// The access-code dialog: asks for a station's code, remembers an accepted daily or
// weekly code (protected) per station, and lets a station whose permanent or fixed code
// was given pass for the rest of the run. Built once, as a child of the station list.
// Threads: GUI thread only.

#include <QDate>
#include <QDialog>

class QShowEvent;
#include <QSet>
#include <QString>

#include <functional>

#include "access_codes.h"

class QSettings;
namespace Ui {
class stationpincode;
}

class stationpincode : public QDialog {
    Q_OBJECT
public:
    // Stored values go through these; the platform layer's secure store by default.
    struct Protection {
        std::function<QString(const QString&)> protect;
        std::function<QString(const QString&)> unprotect;
    };
    static Protection PlatformProtection();

    // `settings`: the application's store (appSettings when null). `today`: the UTC date.
    explicit stationpincode(QWidget* parent = nullptr, QSettings* settings = nullptr,
                            Protection protection = PlatformProtection(), std::function<QDate()> today = {});
    ~stationpincode() override;

    // Only called with a non-empty seed.
    bool checkAccess(const QString& name, const QString& seed, const QString& icon);
    bool acceptCode(const QString& name, const QString& entered);

    const StationCodes& codes() const { return codes_; }
    bool unlocked(const QString& name) const { return unlocked_.contains(name); }

private slots:
    void on_Ok_clicked();
    void on_Cancel_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSettings& settings() const;

    Ui::stationpincode* ui;
    QSettings* settings_;
    Protection protection_;
    std::function<QDate()> today_;
    StationCodes codes_;
    QSet<QString> unlocked_;
};
