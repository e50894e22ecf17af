#pragma once
// A test of the main window with the program's real windows of every subsystem (the
// composition of app/compose), in per-test XDG folders. GUI thread only.

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include "compose/compose.h"
#include "editor_window.h"
#include "globals.h"
#include "live/live_window.h"
#include "mainwindow.h"
#include "options.h"
#include "shell_fixture.h"
#include "shell_hooks.h"
#include "window_hooks.h"

namespace zat {

class ComposedWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No sound card here: an empty ALSA configuration keeps Qt's device listings
        // (one per current station) short; under the sanitizers a full one takes tens
        // of seconds.
        const QString alsa = home.root + "/alsa.conf";
        QFile(alsa).open(QIODevice::WriteOnly);
        qputenv("ALSA_CONFIG_PATH", alsa.toLocal8Bit());
        cmdArguments = {QByteArray("zenu-subscribe")};
        InstallLiveWindow();
        InstallComposedWindows();
    }
    void TearDown() override {
        livePanelFactory = nullptr;
        windowHooks = WindowHooks{};
        editArchiveUploads = EditArchiveUploads{};
        cmdArguments.clear();
    }
    static void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    // Values in the program's store before the main window reads it.
    static void store(const QString& key, const QVariant& value) {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Orvell", "ZENU Subscribe");
        s.setValue(key, value);
        s.sync();
    }
    // The editor window the main window makes: `editor`, as a window of its own.
    static void useEditor(QWidget* editor) {
        windowHooks.makeEditor = [editor](QWidget* parent) {
            editor->setParent(parent, Qt::Window);
            return editor;
        };
    }
    static Options* config(MainWindow& w) { return qobject_cast<Options*>(w.configuration()->window()); }

    XdgHome home;
};

}   // namespace zat
