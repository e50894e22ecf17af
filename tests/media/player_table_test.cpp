// The player's containers, file table and pinned table over real folders: the
// folder watch, the sort orders, pins and aliases across a restart, the settings
// keys of containers, announced files and the file manager hand-off.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QUrl>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/time.h>

#include "build_paths.h"
#include "clivelib.h"
#include "media_install.h"
#include "player_fixture.h"

namespace {

using zpt::Names;
using zpt::PumpUntil;
using zpt::Row;

// Receives the URLs the desktop services would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class PlayerTable : public zpt::MediaBinding {
protected:
    QString File(const QString& name, double seconds, qint64 mtime = 0) {
        const QString path = music + "/" + name;
        EXPECT_TRUE(zpt::SoxTone(path.toStdString(), seconds));
        if (mtime) {
            const struct timeval tv[2] = {{mtime, 0}, {mtime, 0}};
            EXPECT_EQ(::utimes(QFile::encodeName(path).constData(), tv), 0);
        }
        return path;
    }
    // The live panel's part: load the chosen file, which announces it back.
    void WireLoad(Player& p) {
        QObject::connect(&p, &Player::NewPlayFile, &lib, [this](QString f) { lib.LoadPlayFile(f); });
        QObject::connect(&lib, &CLiveLib::NewPlayFileEditor, &p, &Player::newfileselected);
    }
};

TEST_F(PlayerTable, WatchedFolderFollowsFilesAddedAndRemoved) {
    File("a.wav", 0.2);
    File("b.wav", 0.2);
    File("c.wav", 0.2);
    File("d.wav", 0.2);
    QFile(music + "/notes.txt").open(QIODevice::WriteOnly);
    QDir().mkpath(music + "/sub.wav");   // folders are no files
    const QString other = QString::fromStdString(dir.File("other"));
    QDir().mkpath(other);
    ASSERT_TRUE(zpt::SoxTone((other + "/pinned.wav").toStdString(), 0.2));
    scope.settings().setValue("Player/Pinned/" + playerSettingsKey(other + "/pinned.wav"),
                              other + "/pinned.wav");

    Player p;
    ASSERT_EQ(p.containerTable()->rowCount(), 1);   // the recording folder
    EXPECT_EQ(Names(p.fileTable()), QStringList({"a.wav", "b.wav", "c.wav", "d.wav"}));
    EXPECT_EQ(Names(p.pinnedTable()), QStringList({"pinned.wav"}));

    ASSERT_TRUE(QFile::copy(music + "/a.wav", music + "/Ab.WAV"));
    ASSERT_TRUE(PumpUntil([&] { return Row(p.fileTable(), "Ab.WAV") != nullptr; }, 1000))
        << Names(p.fileTable()).join(",").toStdString();
    // Two neighbours go at once.
    ASSERT_TRUE(QFile::remove(music + "/b.wav"));
    ASSERT_TRUE(QFile::remove(music + "/c.wav"));
    ASSERT_TRUE(PumpUntil([&] { return Names(p.fileTable()).size() == 3; }, 1000));
    EXPECT_EQ(Names(p.fileTable()), QStringList({"Ab.WAV", "a.wav", "d.wav"}));
    EXPECT_EQ(Names(p.pinnedTable()), QStringList({"pinned.wav"}));   // another folder's pin stays
}

TEST_F(PlayerTable, SortOrders) {
    File("b.wav", 3.0, 1000000000);   // largest, oldest
    File("a.wav", 1.0, 1300000000);   // smallest, newest
    File("c.wav", 2.0, 1100000000);
    Player p;
    struct Case {
        QAction* action;
        bool on;
        QStringList names;
    };
    QList<QAction*> a = p.sortActions();   // by Time, by Size, Reversed
    const Case cases[] = {
        {nullptr, false, {"a.wav", "b.wav", "c.wav"}},
        {a[2], true, {"c.wav", "b.wav", "a.wav"}},   // reversed name order
        {a[2], false, {"a.wav", "b.wav", "c.wav"}},
        {a[0], true, {"a.wav", "c.wav", "b.wav"}},   // newest first
        {a[2], true, {"b.wav", "c.wav", "a.wav"}},
        {a[0], false, {"c.wav", "b.wav", "a.wav"}},
        {a[2], false, {"a.wav", "b.wav", "c.wav"}},
        {a[1], true, {"b.wav", "c.wav", "a.wav"}},   // largest first
    };
    for (const Case& c : cases) {
        if (c.action) {
            c.action->setChecked(c.on);
            emit c.action->triggered(c.on);
        }
        EXPECT_EQ(Names(p.fileTable()), c.names) << p.sortFlags();
    }
    // Time and size together: the folder's own order, every file listed.
    a[0]->setChecked(true);
    emit a[0]->triggered(true);
    EXPECT_EQ(p.sortFlags(), 3);
    QStringList all = Names(p.fileTable());
    all.sort();
    EXPECT_EQ(all, QStringList({"a.wav", "b.wav", "c.wav"}));
    p.saveState();
    EXPECT_EQ(scope.settings().value("Player/SortFiles").toInt(), 3);
    // A new window takes the stored order and checks its entries.
    Player again;
    EXPECT_EQ(again.sortFlags(), 3);
    EXPECT_TRUE(again.sortActions()[0]->isChecked());
    EXPECT_TRUE(again.sortActions()[1]->isChecked());
    EXPECT_FALSE(again.sortActions()[2]->isChecked());
}

// A pin and an alias survive a restart; unpinning puts the row back in name order.
TEST_F(PlayerTable, PinnedFilesAndAliasesSurviveARestart) {
    File("a.wav", 0.2);
    File("b.wav", 0.2);
    File("c.wav", 0.2);
    {
        Player p;
        WireLoad(p);
        zpt::TypeIntoRow(p.fileTable(), Row(p.fileTable(), "b.wav"), "Set Alias", "Bee");
        // The alias sorts the row first (capitals first); choose it.
        ASSERT_EQ(Names(p.fileTable()), QStringList({"b.wav", "a.wav", "c.wav"}));
        p.fileTable()->setCurrentCell(0, 0);
        ASSERT_EQ(p.currentFile(), music + "/b.wav");
        p.addPinnedAction()->trigger();
        EXPECT_EQ(Names(p.fileTable()), QStringList({"a.wav", "c.wav"}));
        EXPECT_EQ(Names(p.pinnedTable()), QStringList({"b.wav"}));
        EXPECT_FALSE(p.pinnedTable()->isHidden());
    }
    Player p;
    EXPECT_EQ(Names(p.fileTable()), QStringList({"a.wav", "c.wav"}));
    ASSERT_EQ(Names(p.pinnedTable()), QStringList({"b.wav"}));
    EXPECT_EQ(Row(p.pinnedTable(), "b.wav")->displayName(), "Bee");
    p.pinnedTable()->setCurrentCell(0, 0);
    p.removePinnedAction()->trigger();
    // Back at its place in name order, by its alias "Bee" (capitals sort first).
    EXPECT_EQ(Names(p.fileTable()), QStringList({"b.wav", "a.wav", "c.wav"}));
    EXPECT_TRUE(p.pinnedTable()->isHidden());
    scope.settings().beginGroup("Player/Pinned");
    EXPECT_TRUE(scope.settings().childKeys().isEmpty());
    scope.settings().endGroup();
}

TEST_F(PlayerTable, ContainersAndTheirSettingsKeys) {
    const QString odd = QString::fromStdString(dir.File("My {show}, v1.0: take_2"));
    QDir().mkpath(odd);
    ASSERT_TRUE(zpt::SoxTone((odd + "/x.wav").toStdString(), 0.2));
    QDir().mkpath(scope.data() + "Greetings/hello");
    Player p;
    ASSERT_EQ(p.containerTable()->rowCount(), 1);
    EXPECT_FALSE(p.removeContainerAction()->isEnabled());   // one container left
    ASSERT_NE(p.addContainer(odd), nullptr);
    EXPECT_EQ(p.containerTable()->rowCount(), 2);
    EXPECT_TRUE(p.removeContainerAction()->isEnabled());
    EXPECT_EQ(Names(p.fileTable()), QStringList({"x.wav"}));
    const QString key = "Player/Containers/" + playerSettingsKey(odd);
    EXPECT_FALSE(key.contains(' ') || key.mid(18).contains('_') || key.contains('{') || key.contains(','));
    EXPECT_EQ(scope.settings().value(key).toString(), odd);
    // The same folder again only becomes current.
    p.containerTable()->setCurrentCell(0, 0);
    EXPECT_NE(p.addContainer(odd), nullptr);
    EXPECT_EQ(p.containerTable()->rowCount(), 2);
    EXPECT_EQ(p.containerTable()->currentRow(), 1);
    // The data folder's Greetings are never a container; nor is a missing folder.
    EXPECT_EQ(p.addContainer(scope.data() + "Greetings/hello"), nullptr);
    EXPECT_EQ(p.addContainer(music + "/none"), nullptr);
    EXPECT_EQ(p.containerTable()->rowCount(), 2);
    // Removing the current container drops its entry and lists the other one.
    p.removeContainerAction()->trigger();
    EXPECT_EQ(p.containerTable()->rowCount(), 1);
    EXPECT_FALSE(scope.settings().contains(key));
    EXPECT_FALSE(p.removeContainerAction()->isEnabled());
}

TEST_F(PlayerTable, AVanishingContainerLosesItsRowAndEntry) {
    const QString gone = QString::fromStdString(dir.File("gone"));
    QDir().mkpath(gone);
    ASSERT_TRUE(zpt::SoxTone((gone + "/g.wav").toStdString(), 0.2));
    Player p;
    ASSERT_NE(p.addContainer(gone), nullptr);
    ASSERT_EQ(p.containerTable()->rowCount(), 2);
    ASSERT_TRUE(QDir(gone).removeRecursively());
    ASSERT_TRUE(PumpUntil([&] { return p.containerTable()->rowCount() == 1; }, 1000));
    EXPECT_FALSE(scope.settings().contains("Player/Containers/" + playerSettingsKey(gone)));
    EXPECT_EQ(p.containerTable()->item(0, 0)->data(Qt::UserRole).toString(), music);
}

TEST_F(PlayerTable, DoubleClickOpensTheFolderInTheFileManager) {
    const QString odd = QString::fromStdString(dir.File("a #b c"));
    QDir().mkpath(odd);
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    Player p;
    QTableWidgetItem* row = p.addContainer(odd);
    ASSERT_NE(row, nullptr);
    emit p.containerTable()->itemDoubleClicked(row);
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toLocalFile(), odd);
}

TEST_F(PlayerTable, AnnouncedFilesSelectTheirRow) {
    File("a.wav", 1.5);
    File("b.wav", 0.5);
    const QString other = QString::fromStdString(dir.File("other"));
    QDir().mkpath(other);
    ASSERT_TRUE(zpt::SoxTone((other + "/o.wav").toStdString(), 0.25));
    Player p;
    WireLoad(p);
    ASSERT_EQ(lib.LoadPlayFile(music + "/a.wav"), 0);
    EXPECT_EQ(p.currentFile(), music + "/a.wav");
    EXPECT_EQ(p.currentLengthMs(), 1500u);
    EXPECT_EQ(p.fileTable()->currentRow(), 0);
    EXPECT_EQ(Row(p.fileTable(), "a.wav")->lengthText(), "0:01");
    // A file of another folder adds and lists that folder.
    ASSERT_EQ(lib.LoadPlayFile(other + "/o.wav"), 0);
    EXPECT_EQ(p.containerTable()->rowCount(), 2);
    EXPECT_EQ(Names(p.fileTable()), QStringList({"o.wav"}));
    EXPECT_EQ(p.fileTable()->currentRow(), 0);
    EXPECT_EQ(p.currentLengthMs(), 250u);
    // A path that names no file: no current file, no current row.
    p.newfileselected(music + "/missing.wav");
    EXPECT_EQ(p.currentFile(), "");
    EXPECT_EQ(p.fileTable()->currentItem(), nullptr);
    // An alias moves its row to its place in name order.
    p.containerTable()->setCurrentCell(0, 0);
    ASSERT_EQ(Names(p.fileTable()), QStringList({"a.wav", "b.wav"}));
    zpt::TypeIntoRow(p.fileTable(), Row(p.fileTable(), "b.wav"), "Set Alias", "0 first");
    EXPECT_EQ(Names(p.fileTable()), QStringList({"b.wav", "a.wav"}));
}

// A playlist row, once announced, shows its current item's part.
TEST_F(PlayerTable, APlaylistRowShowsTheLengthOfItsCurrentItem) {
    File("one.wav", 2.0);
    File("two.wav", 1.0);
    std::vector<PlaylistEntry> entries = {{music + "/one.wav", "One", 88200, 0, 66150},
                                          {music + "/two.wav", "Two", 44100, 0, 44100}};
    lib.media.writePlaylist(music + "/show.zpl", entries);
    Player p;
    WireLoad(p);
    ASSERT_EQ(Names(p.fileTable()), QStringList({"one.wav", "show.zpl", "two.wav"}));
    ASSERT_EQ(lib.LoadPlayFile(music + "/show.zpl"), 0);
    EXPECT_EQ(p.currentFile(), music + "/show.zpl");
    EXPECT_EQ(p.currentLengthMs(), 1500u);
    EXPECT_EQ(Row(p.fileTable(), "show.zpl")->lengthText(), "0:01");
    EXPECT_EQ(p.fileTable()->currentRow(), 1);
}

// In time order a new file joins at the end until the folder is listed again.
TEST_F(PlayerTable, NewFilesJoinAtTheEndInTimeOrder) {
    File("b.wav", 0.2, 1200000000);
    File("a.wav", 0.2, 1100000000);
    scope.settings().setValue("Player/SortFiles", 1);
    Player p;
    ASSERT_EQ(Names(p.fileTable()), QStringList({"b.wav", "a.wav"}));
    File("0new.wav", 0.2);
    ASSERT_TRUE(zpt::PumpUntil([&] { return Names(p.fileTable()).size() == 3; }, 1000));
    EXPECT_EQ(Names(p.fileTable()), QStringList({"b.wav", "a.wav", "0new.wav"}));
    p.on_ContainerTable_currentItemChanged();
    EXPECT_EQ(Names(p.fileTable()), QStringList({"0new.wav", "b.wav", "a.wav"}));
}

// Each row takes the settings stored under its own key, whatever else is stored:
// a key that starts another's, a group with one value, a group with none.
TEST_F(PlayerTable, StoredRowSettingsApplyToTheirOwnRowsOnly) {
    const QString ab = File("ab.wav", 0.2), abc = File("abc.wav", 0.2), b = File("b.wav", 0.2);
    QSettings& s = scope.settings();
    const QString abGroup = "Player/Files/" + playerSettingsKey(ab) + "/";
    s.setValue(abGroup + "name", "Alias");
    s.setValue(abGroup + "tag", "SteelBlue");
    s.setValue(abGroup + "key", "F5");
    s.setValue(abGroup + "size", "9:59");
    s.setValue("Player/Files/" + playerSettingsKey(abc) + "/tag", "Gold");
    for (int i = 0; i < 50; ++i) s.setValue(QStringLiteral("Player/Files/other%1/name").arg(i), "x");
    Player p;
    struct Case {
        QString file, name, tag, key, length;
    } cases[] = {
        {"ab.wav", "Alias", "SteelBlue", "F5", "9:59"},
        {"abc.wav", "abc.wav", "Gold", "", "0:00"},
        {"b.wav", "b.wav", "transparent", "", "0:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        playerWidgetItem* row = Row(p.fileTable(), c.file);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->displayName(), c.name);
        EXPECT_EQ(row->text(), c.name);
        EXPECT_EQ(row->tag(), c.tag);
        EXPECT_EQ(row->keyText(), c.key);
        EXPECT_EQ(row->lengthText(), c.length);
    }
    EXPECT_EQ(Row(p.fileTable(), "ab.wav")->shortcutKeys(), QKeySequence("F5"));
    (void)b;
}

// The rows share their icons: none is read and decoded again for a row of its own.
TEST_F(PlayerTable, RowsShareOneIconPerFileType) {
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) File(name, 0.2);
    Player p;
    ASSERT_EQ(p.fileTable()->rowCount(), 3);
    const playerWidgetItem* first = Row(p.fileTable(), "a.wav");
    ASSERT_FALSE(first->icon().isNull());
    for (const char* name : {"b.wav", "c.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Row(p.fileTable(), name)->icon().cacheKey(), first->icon().cacheKey());
    }
}

// A big folder's rows have no widgets of their own: the table holds only the two
// unshown buttons whose looks the painted rows take, and the edit field while a row
// is edited.
TEST_F(PlayerTable, RowsHaveNoWidgetsOfTheirOwn) {
    File("a.wav", 0.2);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(QFile::copy(music + "/a.wav", music + QString("/t%1.wav").arg(i)));
    Player p;
    p.show();
    zpt::Pump(50);
    ASSERT_EQ(p.fileTable()->rowCount(), 201);
    const auto widgets = [&] { return p.fileTable()->viewport()->findChildren<QWidget*>().size(); };
    EXPECT_LE(widgets(), 2);
    QLineEdit* field = zpt::OpenEdit(p.fileTable(), Row(p.fileTable(), "t7.wav"), "Set Alias");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(p.fileTable()->visualItemRect(Row(p.fileTable(), "t7.wav")).contains(field->geometry()));
    QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(field, &esc);   // goes up to the window, which ends the edit
    EXPECT_EQ(zpt::EditField(p.fileTable(), Row(p.fileTable(), "t7.wav")), nullptr);
    zpt::Pump(400);   // the field goes when the event loop runs
    EXPECT_LE(widgets(), 2);
}

// The window with a folder of files, an alias, colour tags, row keys and a pin.
TEST_F(PlayerTable, ScreenshotOfAFolder) {
    File("Morning jingle.wav", 1.0);
    File("interview_take_2.wav", 3.0);
    File("weather.wav", 2.0);
    File("traffic news.wav", 1.5);
    File("station id.wav", 0.5);
    Player p;
    p.show();
    zpt::Pump(100);
    zpt::TypeIntoRow(p.fileTable(), Row(p.fileTable(), "weather.wav"), "Set Alias", "Weather (long)");
    Row(p.fileTable(), "weather.wav")->setTag("SteelBlue");
    Row(p.fileTable(), "Morning jingle.wav")->setTag("DarkOliveGreen ");
    Row(p.fileTable(), "Morning jingle.wav")->setKey("F5");
    Row(p.fileTable(), "traffic news.wav")->setKey("F6");
    p.fileTable()->setCurrentCell(Names(p.fileTable()).indexOf("station id.wav"), 0);
    p.addPinnedAction()->trigger();
    p.fileTable()->setCurrentCell(0, 0);
    p.newPlayingSample(83250);
    zpt::Pump(200);
    EXPECT_EQ(p.size(), QSize(603, 478));
    EXPECT_EQ(p.fileTable()->rowCount(), 4);
    EXPECT_EQ(p.pinnedTable()->rowCount(), 1);
    EXPECT_FALSE(p.pinnedTable()->isHidden());
    // Every row shows all its parts inside the table, the name with room to show.
    for (int r = 0; r < p.fileTable()->rowCount(); ++r) {
        QTableWidgetItem* row = p.fileTable()->item(r, 0);
        EXPECT_GT(playerRowDelegate::partRect(p.fileTable(), row, playerRowDelegate::NamePart).width(), 100)
            << r;
        EXPECT_TRUE(p.fileTable()->viewport()->rect().contains(
            playerRowDelegate::partRect(p.fileTable(), row, playerRowDelegate::MenuPart)))
            << r;
    }
    QDir().mkpath(zt::paths::kScreenshotDir);
    EXPECT_TRUE(p.grab().save(QString(zt::paths::kScreenshotDir) + "/player.png"));
}

}   // namespace

#include "player_table_test.moc"
