#pragma once
// A test of the program as it is composed: the main window with every real window,
// the program's own Wire functions and services, in per-test XDG folders. Any Qt
// warning of a connection that could not be made fails the test. GUI thread only.

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include "editor_window.h"
#include "globals.h"
#include "live_window.h"
#include "mainwindow.h"
#include "options.h"
#include "shell_fixture.h"
#include "wiring.h"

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
        connectionWarnings().clear();
        previousHandler() = qInstallMessageHandler(&ComposedWindowsTest::collect);
        InstallProgramServices();
    }
    void TearDown() override {
        qInstallMessageHandler(previousHandler());
        editArchiveUploads = EditArchiveUploads{};
        cmdArguments.clear();
        EXPECT_TRUE(connectionWarnings().isEmpty()) << connectionWarnings().join("\n").toStdString();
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
    static Options* config(MainWindow& w) { return w.configuration(); }

    XdgHome home;

private:
    static QStringList& connectionWarnings() {
        static QStringList list;
        return list;
    }
    static QtMessageHandler& previousHandler() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.contains("No such signal") || text.contains("No such slot") ||
            text.contains("No matching signal") || text.contains("QObject::connect"))
            connectionWarnings().append(text);
        if (previousHandler()) previousHandler()(type, context, text);
    }
};

}   // namespace zat
