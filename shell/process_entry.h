#pragma once
// What the process entry finds out before the main window is built: the command
// line as raw bytes and whether the program runs from a removable drive
// (portable mode: settings and data then live on that drive).
//
// Threads: GUI thread, before and around the event loop.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

#include "single_instance.h"

struct ProcessStart {
    QList<QByteArray> arguments;   // argv as given, argv[0] first
    bool portableMode = false;
    QString portableRoot;   // mount root of the drive, set only in portable mode
    InstanceLock lock;   // the guard held by this instance
    // Set by a successful restore: once the window is gone the program starts anew.
    bool restartRequested = false;
};

struct EntryHooks {
    // After the application object exists, before the window: the later
    // subsystems and the string decipherer are set up here.
    std::function<void(ProcessStart&)> prepare;
    // Builds and shows the main window, runs the event loop, destroys the window.
    std::function<void(ProcessStart&)> runWindow;
};

// The process entry: keeps the command line, hands argv[1] to a running instance
// and ends, or prepares the application (style, high-DPI, names, portable mode)
// and runs the window. Returns 0 in every case.
int ProcessMain(int argc, char* argv[], const EntryHooks& hooks);

// Test override for the portable root; when set, the drive counts as removable.
inline constexpr char kPortableRootEnv[] = "ZENU_PORTABLE_ROOT";

// True when /sys/class/block/<device> (or the disk it is a partition of) says
// removable. sysRoot is "/sys" outside tests.
bool IsRemovableBlockDevice(const QString& device, const QString& sysRoot);

// Fills portableMode and portableRoot for the executable at exePath; registers
// the "zenu" scheme when portable. Returns portableMode.
bool CheckPortableDrive(ProcessStart& start, const QString& exePath);

// The data folder of a portable start, below the drive's root.
QString PortableDataFolder(const QString& portableRoot);
// The settings file of a portable start, in its data folder.
QString PortableSettingsFile(const QString& portableRoot);

// Sets up the string decipherer from the settings store this start uses: the drive's
// settings file in portable mode (the user's native store is not this copy's), else
// the native store.
void InitStringDeciphererFor(const ProcessStart& start);
