// The main window with the program's real dialogs follows a change of language: the
// options dialog, the FTP upload dialog, both archive dialogs opened from the editor,
// the update check with its announcement, and the audio and video device dialogs are
// German after the switch (screenshots) and English again after the switch back. The
// options dialog's lists, filled in code, follow at its next show.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QFile>
#include <QSettings>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "build_paths.h"
#include "composed_fixture.h"
#include "wiring.h"
#include "editor_window.h"
#include "globals.h"
#include "live/live_window.h"
#include "mainwindow.h"
#include "options.h"
#include "shell_fixture.h"
#include "swupdate.h"
#include "upload_aft.h"
#include "view_finder.h"
#include "upload_dira.h"

namespace {

class WiringLanguageTest : public zat::ComposedWindowsTest {
protected:
    zt::TempDir temp;
};

// Where a text is read: the window title, a widget's text, a tab, a header column, or
// the item of a combo box with the given data.
enum class Where { Title, Text, Tab, Header, ComboItem };

struct Text {
    const char* window;   // key into the windows below
    Where where;
    const char* object;   // object name, empty for the window itself
    int index;   // tab, column or item data
    const char* english;
    const char* german;
    bool prefix;   // the text starts with it (the rest is the system's)
};

QString Read(QWidget* window, const Text& t) {
    QObject* o = *t.object ? window->findChild<QObject*>(QString::fromLatin1(t.object)) : window;
    if (!o) return QStringLiteral("<no %1>").arg(QLatin1String(t.object));
    switch (t.where) {
    case Where::Title: return window->windowTitle();
    case Where::Text:
        if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
        if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
        return QStringLiteral("<not a text widget>");
    case Where::Tab:
        if (auto* tabs = qobject_cast<QTabWidget*>(o)) return tabs->tabText(t.index);
        return QStringLiteral("<not tabs>");
    case Where::Header:
        if (auto* tree = qobject_cast<QTreeWidget*>(o)) return tree->headerItem()->text(t.index);
        return QStringLiteral("<not a tree>");
    case Where::ComboItem:
        if (auto* combo = qobject_cast<QComboBox*>(o)) return combo->itemText(combo->findData(t.index));
        return QStringLiteral("<not a combo box>");
    }
    return {};
}

const Text kTexts[] = {
    {"options", Where::Title, "", 0, "Options", "Optionen", false},
    {"options", Where::Tab, "tabWidget", 0, "General", "Allgemein", false},
    {"options", Where::Text, "LoadPhonebook", 0, "Load now", "Jetzt laden", false},
    {"options", Where::Text, "BackupData", 0, "Backup", "Sichern", false},
    {"upload", Where::Text, "Send", 0, "Send", "Senden", false},
    {"upload", Where::Text, "label_2", 0, "file name", "Dateiname", false},
    {"upload", Where::Text, "Exit", 0, "Done", "Fertig", false},
    {"aft", Where::Text, "priority_label", 0, "Priority", "Priorität", false},
    {"aft", Where::Text, "ClearTable", 0, "Clear", "Leeren", false},
    {"aft", Where::Tab, "tabWidgetAFT", 1, "History", "Verlauf", false},
    {"aft", Where::Header, "history", 1, "Date", "Datum", false},
    {"dira", Where::Text, "remarks_label", 0, "remarks", "Anmerkungen", false},
    {"dira", Where::Tab, "tabWidgetDira", 0, "Send", "Senden", false},
    {"dira", Where::Header, "history", 1, "Last change", "Letzte Änderung", false},
    {"update", Where::Title, "", 0, "Update", "Aktualisierung", false},
    {"update", Where::Text, "Skip", 0, "Skip this version", "Diese Version überspringen", false},
    {"audioIO", Where::Title, "", 0, "Select audio I/O", "Audio-Ein-/Ausgabe wählen", false},
    {"audioIO", Where::Text, "label_asio", 0, "Audio driver type", "Audiotreiber", false},
    {"videoIO", Where::Title, "", 0, "Choose Video", "Video auswählen", false},
    {"videoIO", Where::Text, "checkVflip", 0, "Flip Vertical", "Vertikal spiegeln", false},
    {"videoIO", Where::Header, "VideoInput", 0, "Input", "Eingang", false},
    {"camera", Where::Title, "", 0, "Camera", "Kamera", false},
};

// The options dialog's texts filled in code at each show.
const Text kRefilled[] = {
    {"options", Where::Text, "config_lastloaded", 0, "Last loaded: Not yet loaded",
     "Zuletzt geladen: Not yet loaded", false},
    {"options", Where::ComboItem, "comboRecord", 0, "OUT stream", "Ausgangsstrom", false},
    {"options", Where::ComboItem, "comboRecord", 6, "Audio input direct", "Audioeingang direkt", false},
    {"options", Where::Text, "AFT", 0, "DigaMailbox", "DigaMailbox", false},
    {"options", Where::ComboItem, "LanguageSet", 0, "System Locale (", "Systemsprache (", true},
};

template <size_t N>
void ExpectTexts(const std::map<std::string, QWidget*>& windows, bool german, const Text (&texts)[N]) {
    for (const Text& t : texts) {
        SCOPED_TRACE(std::string(t.window) + " " + t.object + " " + std::to_string(t.index));
        QWidget* w = windows.at(t.window);
        const QString want = QString::fromUtf8(german ? t.german : t.english);
        const QString got = Read(w, t);
        if (t.prefix) {
            EXPECT_TRUE(got.startsWith(want)) << got.toStdString();
        } else {
            EXPECT_EQ(got, want);
        }
    }
}

TEST_F(WiringLanguageTest, TheDialogsFollowTheLanguageAndBack) {
    store("Upload/DIRA/URL", "http://127.0.0.1:1/dira");
    store("Upload/URL", "http://127.0.0.1:1/aft/");
    // A newer version already known from an earlier check; none is asked for today.
    store("Update check/last", QDate::currentDate());
    store("Update check/lastversion", "9.0.1");
    const std::string file = temp.File("take.wav");
    ASSERT_EQ(std::system(("sox -n -r 48000 -b 16 -c 1 '" + file + "' synth 1 sine 440 vol 0.5").c_str()), 0);

    MainWindow window;
    window.show();
    settle();
    Options* o = window.configuration();
    ASSERT_NE(o, nullptr);
    o->ftpOn = true;
    emit o->NewOptions();
    window.ShowOptions();
    window.ShowFTP();
    window.SelectAudioIO();
    window.SelectVideoIO();
    window.ShowEditor();
    auto* edit = qobject_cast<Edit*>(window.editorWindow());
    ASSERT_NE(edit, nullptr);
    edit->newfileselected(QString::fromStdString(file), 0);
    settle();
    emit edit->publishMenu->aboutToShow();
    edit->uploadAFTAction->trigger();
    edit->uploadDIRAAction->trigger();
    ShowViewFinder camera(&window);   // the camera window a video call shows
    camera.show();
    settle();

    const std::map<std::string, QWidget*> windows = {
        {"options", o},
        {"upload", window.uploadWindow()},
        {"aft", edit->findChild<uploadAFT*>()},
        {"dira", edit->findChild<uploadDIRA*>()},
        {"update", window.findChild<swupdate*>()},
        {"audioIO", window.audioIOWindow()},
        {"videoIO", window.findChild<QWidget*>("choosevideoio")},
        {"camera", &camera},
    };
    for (const auto& w : windows) {
        ASSERT_NE(w.second, nullptr) << w.first;
        EXPECT_TRUE(w.second->isVisible()) << w.first;
    }
    ExpectTexts(windows, false, kTexts);
    ExpectTexts(windows, false, kRefilled);

    window.setLanguage(QLocale::German);
    settle();   // the camera window follows Qt's language-change event
    ExpectTexts(windows, true, kTexts);
    o->hide();
    window.ShowOptions();
    ExpectTexts(windows, true, kRefilled);
    settle();   // the layouts take the longer texts
    QDir().mkpath(zt::paths::kScreenshotDir);
    for (const auto& w : windows)
        EXPECT_TRUE(w.second->grab().save(
            QString::fromStdString(std::string(zt::paths::kScreenshotDir) + "/" + w.first + "_de.png")))
            << w.first;

    window.setLanguage(QLocale::English);
    settle();
    ExpectTexts(windows, false, kTexts);
    o->hide();
    window.ShowOptions();
    ExpectTexts(windows, false, kRefilled);
    for (const auto& w : windows) w.second->hide();
    settle();
}

}   // namespace
