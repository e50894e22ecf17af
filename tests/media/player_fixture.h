#pragma once
// Shared pieces of the player tests: a settings store in a folder of the test,
// sound files made by sox, and the player's rows by file name. Test thread only.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "clivelib.h"
#include "event_pump.h"
#include "globals.h"
#include "media_install.h"
#include "platform/xplatform.h"
#include "player.h"
#include "player_row.h"
#include "tempdir.h"

namespace zpt {

using zt::Pump;
using zt::PumpUntil;

// A sine made by sox: seconds long, at rate and channels, 16-bit.
inline bool SoxTone(const std::string& path, double seconds, int rate = 44100, int channels = 2,
                    int freq = 1000) {
    const std::string cmd = "sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) +
                            " -b 16 '" + path + "' synth " + std::to_string(seconds) + " sine " +
                            std::to_string(freq) + " vol 0.25 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
}

// The row widgets of a table, by file name.
inline playerWidget* Row(QTableWidget* table, const QString& fileName) {
    for (int r = 0; r < table->rowCount(); ++r) {
        auto* item = table->item(r, 0);
        if (!item || item->type() != QTableWidgetItem::UserType) continue;
        playerWidget* w = static_cast<playerWidgetItem*>(item)->widget();
        if (QFileInfo(w->path()).fileName() == fileName) return w;
    }
    return nullptr;
}

// The file names of a table's rows, top to bottom.
inline QStringList Names(QTableWidget* table) {
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r) {
        auto* item = table->item(r, 0);
        if (item && item->type() == QTableWidgetItem::UserType)
            out << QFileInfo(static_cast<playerWidgetItem*>(item)->widget()->path()).fileName();
    }
    return out;
}

// A settings store and a data folder of the test's own.
class SettingsScope {
public:
    SettingsScope() : settings_(QString::fromStdString(dir_.File("settings.ini")), QSettings::IniFormat) {
        appSettings = &settings_;
        data_ = QString::fromStdString(dir_.File("data/"));
        xplatformInstance.dataFolder = [this] { return data_; };
    }
    ~SettingsScope() {
        xplatformInstance.dataFolder = nullptr;
        appSettings = nullptr;
    }
    QSettings& settings() { return settings_; }
    QString data() const { return data_; }

private:
    zt::TempDir dir_;
    QSettings settings_;
    QString data_;
};

// The test's music folder below dir, made.
inline QString MusicFolder(const zt::TempDir& dir) {
    const QString music = QString::fromStdString(dir.File("music"));
    QDir().mkpath(music);
    return music;
}

// The binding with the media services, recording into the test's music folder.
class MediaBinding : public ::testing::Test {
protected:
    void SetUp() override {
        liveLib = &lib;
        InstallMediaServices(lib.media);
        music = MusicFolder(dir);
        lib.recordFolder = music;
    }
    void TearDown() override { liveLib = nullptr; }

    SettingsScope scope;
    zt::TempDir dir;
    CLiveLib lib;
    QString music;
};

}   // namespace zpt
