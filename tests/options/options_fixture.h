#pragma once
// A private settings store, key file and music folder per test, the secure store of
// the platform layer pointed at that key file, and portable mode under the test's
// control.

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

#include "tempdir.h"

namespace zot {

class OptionsStore : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Another key file from now on, as after a restore on another machine.
    void UseKeyFile(const QString& name);
    // Writes the store to its file and reads the file back whole.
    QByteArray SettingsFileBytes();
    // A fresh store object over the same file, as the next start reads it.
    void Reopen();

    zt::TempDir dir;
    QString root, iniPath, musicFolder;
    std::unique_ptr<QSettings> settings;
    bool portable = false;
};

// The digit-triplet form of plain bytes under the current machine key.
QString TripletForm(const QByteArray& plain);

}   // namespace zot
