#pragma once
// Shared pieces of the player tests: a settings store in a folder of the test,
// sound files made by sox, and the player's rows by file name. Test thread only.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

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

// The rows of a table, by file name.
inline playerWidgetItem* Row(QTableWidget* table, const QString& fileName) {
    for (int r = 0; r < table->rowCount(); ++r) {
        auto* item = table->item(r, 0);
        if (!item || item->type() != QTableWidgetItem::UserType) continue;
        auto* row = static_cast<playerWidgetItem*>(item);
        if (QFileInfo(row->path()).fileName() == fileName) return row;
    }
    return nullptr;
}

// The file names of a table's rows, top to bottom.
inline QStringList Names(QTableWidget* table) {
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r) {
        auto* item = table->item(r, 0);
        if (item && item->type() == QTableWidgetItem::UserType)
            out << QFileInfo(static_cast<playerWidgetItem*>(item)->path()).fileName();
    }
    return out;
}

// A click on a part of a row where the table shows it, as the user gives it.
inline void ClickPart(QTableWidget* table, QTableWidgetItem* row, playerRowDelegate::Part part) {
    const QRect r = playerRowDelegate::partRect(table, row, part);
    ASSERT_TRUE(r.isValid()) << "part " << part << " of row " << (row ? row->row() : -1);
    table->scrollToItem(row);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      playerRowDelegate::partRect(table, row, part).center());
}

// Picks the menu entry `text` while the row menu runs (closes it when there is
// none); `checkedSeen` gets the entry shown checked.
inline void ChooseOnNextMenu(const QString& text, QString* checkedSeen = nullptr) {
    QTimer::singleShot(50, [text, checkedSeen] {
        QMenu* m = playerRowMenu;
        if (!m || !m->isVisible()) return;
        for (QAction* a : m->actions())
            if (checkedSeen && a->isCheckable() && a->isChecked()) *checkedSeen = a->text();
        for (QAction* a : m->actions()) {
            if (a->text() == text) {
                m->setActiveAction(a);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(m, &press);
                return;
            }
        }
        m->close();
    });
}

// The edit field a row shows while its alias or key is typed; none when it shows none.
inline QLineEdit* EditField(QTableWidget* table, QTableWidgetItem* row) {
    auto* field = qobject_cast<QLineEdit*>(table->cellWidget(row->row(), 0));
    return field && !field->isHidden() ? field : nullptr;
}

// Opens a row's edit field from its menu ("Set Alias" or "Set Shortkey").
inline QLineEdit* OpenEdit(QTableWidget* table, QTableWidgetItem* row, const char* entry) {
    ChooseOnNextMenu(entry);
    ClickPart(table, row, playerRowDelegate::MenuPart);
    return EditField(table, row);
}

// Sets a row's alias or key as the user does: menu entry, the text typed over the
// field's selected text, Return.
inline void TypeIntoRow(QTableWidget* table, QTableWidgetItem* row, const char* entry, const QString& text) {
    QLineEdit* field = OpenEdit(table, row, entry);
    ASSERT_NE(field, nullptr) << entry;
    ASSERT_EQ(field->selectedText(), field->text());
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(EditField(table, row), nullptr) << "the field stays after Return";
}

// The colour a row shows behind its name, from the table's painted picture.
inline QColor RowColour(QTableWidget* table, QTableWidgetItem* row) {
    table->scrollToItem(row);
    const QRect name = playerRowDelegate::partRect(table, row, playerRowDelegate::NamePart);
    const QImage shot = table->viewport()->grab().toImage();
    const qreal scale = shot.devicePixelRatio();
    return shot.pixelColor(int((name.right() - 1) * scale), int((name.top() + 2) * scale));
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
