// The player's rows: settings keys made from paths, the estimated and the exact
// length, colour tags chosen from the row menu, shortcuts and aliases, through the
// window's own table.
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "player_fixture.h"

namespace {

using zpt::SettingsScope;

QString MakeSized(const zt::TempDir& dir, const std::string& name, qint64 bytes) {
    const QString path = QString::fromStdString(dir.File(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_TRUE(f.resize(bytes));
    return path;
}

TEST(PlayerSettingsKey, RemovesTheSeparatorsAndKeepsBackslashes) {
    struct Case {
        const char* path;
        const char* key;
    } cases[] = {
        {"/home/me/Music/a.wav", "homemeMusicawav"},
        {"/srv/{show},1 x:y_z.wav", "srvshow1xyzwav"},
        {"/a\\b/c.d", "a\\bcd"},
        {"", ""},
        {"/ . , { } :_", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(playerSettingsKey(c.path).toStdString(), c.key) << c.path;
}

TEST(PlayerRow, LengthIsEstimatedFromTheFileSize) {
    SettingsScope scope;
    zt::TempDir dir;
    struct Case {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {10584000, "1:00"},   // one minute of 44.1 kHz 16-bit stereo, header bytes counted
        {10583999, "0:59"}, {176400 * 61 + 44, "1:01"}, {0, "0:00"}, {176400LL * 3600 * 2, "120:00"},
    };
    for (const Case& c : cases) {
        const QString path = MakeSized(dir, "f" + std::to_string(c.bytes) + ".wav", c.bytes);
        playerWidgetItem item{QFileInfo(path), true};
        EXPECT_EQ(item.lengthText().toStdString(), c.text) << c.bytes;
        EXPECT_EQ(item.data(playerWidgetItem::LengthRole).toString().toStdString(), c.text) << c.bytes;
        EXPECT_EQ(item.text(), QFileInfo(path).fileName());
        EXPECT_EQ(item.type(), 1000);
    }
}

// A 48 kHz mono file shows its header's length at once (the byte estimate at 44.1 kHz
// stereo gave 0:02); an announced length is stored and shows at every later listing.
TEST(PlayerRow, ExactLengthIsStoredAndShownAgain) {
    SettingsScope scope;
    zt::TempDir dir;
    const std::string file = dir.File("mono48.wav");
    ASSERT_TRUE(zpt::SoxTone(file, 4.0, 48000, 1));
    const QFileInfo info(QString::fromStdString(file));
    {
        playerWidgetItem item{info, true};
        EXPECT_EQ(item.lengthText(), "0:04");
        item.setLength(4000, true);
        EXPECT_EQ(item.lengthText(), "0:04");
    }
    playerWidgetItem again{info, true};
    EXPECT_EQ(again.lengthText(), "0:04");
    EXPECT_EQ(scope.settings().value("Player/Files/" + playerSettingsKey(info.absoluteFilePath()) + "/size"),
              "0:04");
    // A row made without its menu neither reads nor writes the settings.
    playerWidgetItem bare{info, false};
    EXPECT_EQ(bare.lengthText(), "0:04");
}

// The header's length also when a long chunk stands before the data (a broadcast
// extension, a padding chunk): the chunks are walked by their headers. A size
// estimate would count the chunk as sound at 44.1 kHz stereo.
TEST(PlayerRow, HeaderLengthBehindALongChunk) {
    SettingsScope scope;
    zt::TempDir dir;
    struct Case {
        const char* name;
        quint32 junk;   // bytes of the chunk before "fmt " and "data"
        quint32 rate, channels, seconds;
        const char* shown;
    } cases[] = {
        {"plain.wav", 0, 48000, 1, 4, "0:04"},
        {"junk100k.wav", 100000, 48000, 1, 4, "0:04"},
        {"junk1m.wav", 1000001, 22050, 2, 65, "1:05"},   // odd size: padded to even
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const quint32 byteRate = c.rate * c.channels * 2, data = byteRate * c.seconds;
        QByteArray b;
        const auto u32 = [&b](quint32 v) {
            for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff));
        };
        const auto u16 = [&b](quint16 v) {
            b.append(char(v & 0xff));
            b.append(char(v >> 8));
        };
        b.append("RIFF");
        u32(0);   // a writer that never filled it in
        b.append("WAVE");
        if (c.junk) {
            b.append("JUNK");
            u32(c.junk);
            b.append(QByteArray(int(c.junk + (c.junk & 1)), '\0'));
        }
        b.append("fmt ");
        u32(16);
        u16(1);
        u16(quint16(c.channels));
        u32(c.rate);
        u32(byteRate);
        u16(quint16(c.channels * 2));
        u16(16);
        b.append("data");
        u32(data);
        b.append(QByteArray(int(data), '\0'));
        const QString path = QString::fromStdString(dir.File(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(b), b.size());
        f.close();
        EXPECT_EQ(playerHeaderLengthMs(path), qint64(c.seconds) * 1000);
        const playerWidgetItem row{QFileInfo(path), true};
        EXPECT_EQ(row.lengthText().toStdString(), c.shown);
    }
}

// A window over a folder of the test's own, its rows made by the window itself.
class PlayerRowWindow : public zpt::MediaBinding {
protected:
    QString Sized(const std::string& name, qint64 bytes) {
        const QString path = music + "/" + QString::fromStdString(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(bytes));
        return path;
    }
};

TEST_F(PlayerRowWindow, RowKeyRefusesSpace) {
    Sized("k.wav", 1000);
    Player p;
    p.show();
    QTableWidget* t = p.fileTable();
    playerWidgetItem* row = zpt::Row(t, "k.wav");
    ASSERT_NE(row, nullptr);
    struct Case {
        const char* typed;
        const char* key;
    } cases[] = {
        {"F5", "F5"}, {"Ctrl+K", "Ctrl+K"}, {"Space", ""},           {"Shift+Space", ""}, {"Ctrl+Space", ""},
        {"", ""},     {"1", "1"},           {"Alt+Shift+Space", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        zpt::TypeIntoRow(t, row, "Set Shortkey", "F9");
        ASSERT_EQ(row->keyText(), "F9");
        // The field opens in key mode with the row's key selected.
        QLineEdit* field = zpt::OpenEdit(t, row, "Set Shortkey");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->placeholderText(), " ");
        EXPECT_EQ(field->selectedText(), "F9");
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(zpt::EditField(t, row), nullptr);
        EXPECT_EQ(row->keyText().toStdString(), c.key);
        EXPECT_EQ(row->shortcutKeys().toString(QKeySequence::PortableText).toStdString(), c.key);
        EXPECT_EQ(
            scope.settings().value("Player/Files/" + row->settingsKey() + "/key").toString().toStdString(),
            c.key);
    }
}

// Two paths that differ only in removed characters share one settings sub-group.
TEST_F(PlayerRowWindow, PathsDifferingInRemovedCharactersShareTheirSettings) {
    Sized("my_take.wav", 1000);
    Sized("my take.wav", 1000);
    {
        Player p;
        zpt::TypeIntoRow(p.fileTable(), zpt::Row(p.fileTable(), "my_take.wav"), "Set Alias", "Opener");
    }
    Player p;
    EXPECT_EQ(zpt::Row(p.fileTable(), "my_take.wav")->displayName(), "Opener");
    playerWidgetItem* row = zpt::Row(p.fileTable(), "my take.wav");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->displayName(), "Opener");
    EXPECT_EQ(row->text(), "Opener");
    // An empty alias brings the file name back; the field opened in name mode.
    QLineEdit* field = zpt::OpenEdit(p.fileTable(), row, "Set Alias");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholderText(), "");
    EXPECT_EQ(field->selectedText(), "Opener");
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(row->displayName(), "my take.wav");
}

TEST_F(PlayerRowWindow, ColourTagsAreStoredWithTheirExactTextAndTintTheRow) {
    Sized("c.wav", 1000);
    Player p;
    p.show();
    zpt::Pump(50);
    QTableWidget* t = p.fileTable();
    playerWidgetItem* row = zpt::Row(t, "c.wav");
    ASSERT_NE(row, nullptr);
    const QColor untagged = zpt::RowColour(t, row);
    struct Case {
        const char* entry;
        const char* stored;
    } cases[] = {
        {"Khaki", "DarkKhaki"},     {"Sienna", "Sienna"},         {"Indianred", "indianred"},
        {"DarkRed", "DarkRed"},     {"Olive", "DarkOliveGreen "}, {"Teal", "Teal"},
        {"SteelBlue", "SteelBlue"}, {"None", "transparent"},
    };
    QString previous = "None";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QString checked;
        zpt::ChooseOnNextMenu(c.entry, &checked);
        zpt::ClickPart(t, row, playerRowDelegate::MenuPart);
        EXPECT_EQ(checked, previous);   // the menu showed the row's tag checked
        EXPECT_EQ(row->tag().toStdString(), c.stored);
        EXPECT_EQ(
            scope.settings().value("Player/Files/" + row->settingsKey() + "/tag").toString().toStdString(),
            c.stored);
        const QColor shown = zpt::RowColour(t, row);
        if (QString(c.stored) == "transparent") EXPECT_EQ(shown, untagged) << shown.name().toStdString();
        else EXPECT_EQ(shown, QColor(QString(c.stored).trimmed())) << shown.name().toStdString();
        previous = c.entry;
    }
    // A press on the menu button neither selects the row nor counts as a press of it.
    EXPECT_EQ(t->currentItem(), nullptr);
    // Closing the menu without a choice changes nothing.
    zpt::ChooseOnNextMenu("no such entry");
    zpt::ClickPart(t, row, playerRowDelegate::MenuPart);
    EXPECT_EQ(row->tag(), "transparent");
    // A new row of the same file reads the tag back.
    zpt::ChooseOnNextMenu("Olive");
    zpt::ClickPart(t, row, playerRowDelegate::MenuPart);
    playerWidgetItem again{QFileInfo(row->path()), true};
    EXPECT_EQ(again.tag(), "DarkOliveGreen ");
}

}   // namespace
