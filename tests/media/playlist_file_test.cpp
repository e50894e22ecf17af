/*
 * Saves playlists to INI files in temporary folders, loads them back and compares the items, the
 * raw keys and the folder contents. SaveAs names the file and writes it, a later SetItems writes
 * to that same file, and Load returns the number of items, or 0 when it refuses the list. The
 * reading is done through a second PlaylistFile or QSettings where a save is checked, so the
 * result comes from disk and not from memory.
 */
#include <fstream>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include "file_faults.h"
#include "playlist_file.h"
#include "tempdir.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The item points into parts and does not own it, so parts must outlive the item and must not grow
// after this call.
PlaylistItem Item(const std::string& path, const QString& name, int total, std::vector<ItemPart>& parts) {
    PlaylistItem item{};
    SetItemPath(item, Q(path));
    SetItemDisplayName(item, name);
    item.totalSamples = total;
    item.partCount = int(parts.size());
    item.parts = parts.data();
    return item;
}

}   // namespace

// Names are stored relative to the playlist, so moving the folder keeps it.
TEST(PlaylistFileTest, RoundTripWithRelativeNames) {
    zt::TempDir dir;
    QDir().mkpath(Q(dir.File("show/sub")));
    for (const char* f : {"show/a.wav", "show/sub/b.wav"}) std::ofstream(dir.File(f)) << "x";
    std::vector<ItemPart> pa = {{10, 20}, {30, 40}};
    std::vector<ItemPart> pb = {{0, 0}};
    std::vector<PlaylistItem> items = {
        Item(dir.File("show/a.wav"), "Opener", 48000, pa),
        Item(dir.File("show/sub/b.wav"), QString::fromUtf8("Jingle \xc3\xa9"), 96000, pb)};
    {
        PlaylistFile out;
        out.SaveAs(Q(dir.File("show/list.zpl")), items.data(), 2);
    }
    QSettings ini(Q(dir.File("show/list.zpl")), QSettings::IniFormat);
    EXPECT_EQ(ini.value("item_0/name").toString(), "a.wav");
    EXPECT_EQ(ini.value("item_1/name").toString(), "sub/b.wav");
    // Item 0 has the parts {10, 20} and {30, 40}. Both are written, although Load below takes just
    // the first.
    EXPECT_EQ(ini.value("item_0/part_1/end").toInt(), 40);

    ASSERT_TRUE(QDir().rename(Q(dir.File("show")), Q(dir.File("moved"))));
    PlaylistFile in;
    // With allowMissing false a single file not found would make the result 0, so 2 proves that
    // both names were resolved against the new folder.
    ASSERT_EQ(in.Load(Q(dir.File("moved/list.zpl")), false), 2);
    EXPECT_EQ(ItemPath(in.items()[0]).toStdString(), dir.File("moved/a.wav"));
    EXPECT_EQ(ItemPath(in.items()[1]).toStdString(), dir.File("moved/sub/b.wav"));
    EXPECT_EQ(ItemDisplayName(in.items()[1]), QString::fromUtf8("Jingle \xc3\xa9"));
    EXPECT_EQ(in.items()[0].totalSamples, 48000);
    // Only part 0 is read; an end of 0 means the whole item.
    EXPECT_EQ(in.items()[0].partCount, 1);
    EXPECT_EQ(in.items()[0].parts[0].start, 10);
    EXPECT_EQ(in.items()[0].parts[0].end, 20);
    EXPECT_EQ(in.items()[1].parts[0].end, 96000);
    EXPECT_TRUE(in.Contains(Q(dir.File("moved/a.wav"))));
    // The result tells whether the old path was in the list: true for a.wav, which Contains then
    // no longer finds, false for zzz.wav, which was not listed.
    EXPECT_TRUE(in.RenameFile(Q(dir.File("moved/a.wav")), Q(dir.File("moved/c.wav"))));
    EXPECT_FALSE(in.Contains(Q(dir.File("moved/a.wav"))));
    EXPECT_FALSE(in.RenameFile(Q(dir.File("moved/zzz.wav")), Q(dir.File("moved/c.wav"))));
}

struct LoadCase {
    std::string ini;
    bool allowMissing;
    int expected;
};

TEST(PlaylistFileTest, LoadTable) {
    // One absent file, gone.wav, refuses the whole list when allowMissing is false: the result is
    // 0, not 2. When it is true all three items are kept. That flag does not excuse an entry
    // without a name, which still gives 0.
    const std::vector<LoadCase> cases = {
        {"", false, 0},
        {"[size]\nsize=0\n", false, 0},
        {"[size]\nsize=3\n[item_0]\nname=a.wav\n[item_1]\nname=gone.wav\n[item_2]\nname=b.wav\n", false, 0},
        {"[size]\nsize=3\n[item_0]\nname=a.wav\n[item_1]\nname=gone.wav\n[item_2]\nname=b.wav\n", true, 3},
        {"[size]\nsize=2\n[item_0]\nname=a.wav\n", true, 0},   // a name missing within the count
        // Keys of an earlier, longer list are ignored.
        {"[size]\nsize=1\n[item_0]\nname=a.wav\n[item_1]\nname=b.wav\n", false, 1},
    };
    for (const LoadCase& c : cases) {
        zt::TempDir dir;
        std::ofstream(dir.File("a.wav")) << "x";
        std::ofstream(dir.File("b.wav")) << "x";
        std::ofstream(dir.File("p.zpl")) << c.ini;
        PlaylistFile list;
        EXPECT_EQ(list.Load(Q(dir.File("p.zpl")), c.allowMissing), c.expected) << c.ini;
        // A refused list must leave no partly loaded items behind, so count() has to agree with
        // the result of Load.
        EXPECT_EQ(list.count(), c.expected);
    }
    PlaylistFile none;
    EXPECT_EQ(none.Load("/nonexistent/dir/p.zpl", false), 0);
}

TEST(PlaylistFileTest, DefaultsAndShorterSave) {
    zt::TempDir dir;
    std::ofstream(dir.File("a.wav")) << "x";
    // The entry has no part keys and no display name: the part then runs from 0 to the total of
    // 500, and the name is empty.
    std::ofstream(dir.File("p.zpl")) << "[size]\nsize=1\n[item_0]\nname=a.wav\ntotal=500\n";
    PlaylistFile list;
    ASSERT_EQ(list.Load(Q(dir.File("p.zpl")), false), 1);
    EXPECT_EQ(list.items()[0].parts[0].start, 0);
    EXPECT_EQ(list.items()[0].parts[0].end, 500);
    EXPECT_EQ(ItemDisplayName(list.items()[0]), "");

    // The outer vector gets its final size here, so the part pointers stored in the items stay
    // valid while five grows.
    std::vector<std::vector<ItemPart>> parts(5, std::vector<ItemPart>{{1, 2}});
    std::vector<PlaylistItem> five;
    for (int i = 0; i < 5; ++i) five.push_back(Item(dir.File("a.wav"), "n", 9, parts[size_t(i)]));
    list.SaveAs(Q(dir.File("q.zpl")), five.data(), 5);
    // No path is given, so this goes to q.zpl, the file of the last SaveAs. The groups item_2 to
    // item_4 stay in it, and only the smaller count keeps Load from reading them.
    list.SetItems(five.data(), 2);
    PlaylistFile again;
    EXPECT_EQ(again.Load(Q(dir.File("q.zpl")), false), 2);
    QSettings ini(Q(dir.File("q.zpl")), QSettings::IniFormat);
    EXPECT_EQ(ini.value("item_4/name").toString(), "a.wav");
}

TEST(PlaylistFileTest, LongPathIsStoredEmpty) {
    PlaylistItem item{};
    // These 301 characters do not fit. The path becomes empty instead of being cut, since a cut
    // path could name another file.
    SetItemPath(item, "/" + QString(300, 'x'));
    EXPECT_EQ(item.path[0], 0);
    // A display name is cut instead: 400 letters come back as 255.
    SetItemDisplayName(item, QString(400, 'n'));
    EXPECT_EQ(ItemDisplayName(item).size(), 255);
}

// An item whose path did not fit (stored empty) is left out of the file, so the
// playlist still reads back with every other item.
TEST(PlaylistFileTest, AnItemWithoutAPathNeverMakesAnUnreadablePlaylist) {
    zt::TempDir dir;
    for (const char* f : {"a.wav", "c.wav"}) std::ofstream(dir.File(f)) << "x";
    std::vector<std::vector<ItemPart>> parts(3, std::vector<ItemPart>{{0, 9}});
    std::vector<PlaylistItem> items = {Item(dir.File("a.wav"), "a", 9, parts[0]),
                                       Item(dir.File(std::string(260, 'b') + ".wav"), "b", 9, parts[1]),
                                       Item(dir.File("c.wav"), "c", 9, parts[2])};
    // Checks the premise: the name of 264 characters plus the folder was too long to store.
    ASSERT_EQ(items[1].path[0], 0);
    PlaylistFile out;
    // Three items go in and two are counted. Load refuses a list with a nameless entry inside its
    // count, so b must be missing from the count too, and c moves up to index 1.
    out.SaveAs(Q(dir.File("p.zpl")), items.data(), 3);
    PlaylistFile in;
    ASSERT_EQ(in.Load(Q(dir.File("p.zpl")), false), 2);
    EXPECT_EQ(ItemDisplayName(in.items()[0]), "a");
    EXPECT_EQ(ItemDisplayName(in.items()[1]), "c");
}

// A save that cannot be written (a full disk) says so and leaves the earlier file;
// the same playlist saves again once there is room.
TEST(PlaylistFileTest, AFailedSaveIsToldAndTheNextOneSaves) {
    zt::TempDir dir;
    std::ofstream(dir.File("a.wav")) << "x";
    std::vector<ItemPart> parts = {{0, 100}};
    std::vector<PlaylistItem> items = {Item(dir.File("a.wav"), "One", 100, parts)};
    const QString path = Q(dir.File("show.zpl"));
    PlaylistFile p;
    ASSERT_TRUE(p.SaveAs(path, items.data(), 1));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    SetItemDisplayName(items[0], "Renamed");
    {
        // The limit holds for this block only, so the reads and the second save below run without
        // it.
        zt::FileSizeLimit full(0);
        ASSERT_TRUE(full.ok());
        EXPECT_FALSE(p.SetItems(items.data(), 1));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    // Hidden files are listed too, so a temporary file left by the failed save would show up here.
    EXPECT_EQ(QDir(Q(dir.path())).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.wav", "show.zpl"}));
    // The same call with the same items must write again: the failed save may neither lose the
    // path nor count the items as saved.
    EXPECT_TRUE(p.SetItems(items.data(), 1));
    PlaylistFile back;
    ASSERT_EQ(back.Load(path, false), 1);
    EXPECT_EQ(ItemDisplayName(back.items()[0]), "Renamed");
}

// A playlist that is a link to one elsewhere is saved into that file and stays a
// link; its items stay relative to the link's folder.
TEST(PlaylistFileTest, ALinkedPlaylistIsSavedThroughTheLink) {
    zt::TempDir dir;
    QDir().mkpath(Q(dir.File("shows")));
    QDir().mkpath(Q(dir.File("store")));
    std::ofstream(dir.File("shows/a.wav")) << "x";
    std::vector<ItemPart> parts = {{0, 100}};
    std::vector<PlaylistItem> items = {Item(dir.File("shows/a.wav"), "One", 100, parts)};
    // A count of 0 writes an empty playlist, which gives the link a target to point at.
    ASSERT_TRUE(PlaylistFile().SaveAs(Q(dir.File("store/real.zpl")), items.data(), 0));
    ASSERT_TRUE(QFile::link(Q(dir.File("store/real.zpl")), Q(dir.File("shows/show.zpl"))));
    PlaylistFile p;
    ASSERT_TRUE(p.SaveAs(Q(dir.File("shows/show.zpl")), items.data(), 1));
    // Replacing the file by its given name would turn the link into a plain file and leave
    // real.zpl with its count of 0.
    EXPECT_TRUE(QFileInfo(Q(dir.File("shows/show.zpl"))).isSymLink());
    QSettings real(Q(dir.File("store/real.zpl")), QSettings::IniFormat);
    EXPECT_EQ(real.value("size/size").toInt(), 1);
    // Relative to the store folder the name would be ../shows/a.wav, which Load could not resolve
    // from the link's folder.
    EXPECT_EQ(real.value("item_0/name").toString(), "a.wav");
    EXPECT_EQ(QDir(Q(dir.File("shows"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"a.wav", "show.zpl"}));
    EXPECT_EQ(QDir(Q(dir.File("store"))).entryList(QDir::Files | QDir::Hidden), QStringList{"real.zpl"});
}
