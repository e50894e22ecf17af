// The phonebook files and the current station: loading, splitting by folder, limits,
// enciphered downloads, saving, removing, pruning and choosing the current station.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>

#include <cstring>
#include <vector>

#include "file_faults.h"
#include "globals.h"
#include "livelib.h"
#include "phonebook_fixture.h"

namespace zpt {
namespace {

// Port 1 on loopback refuses at once: the icon archive request fails quietly.
const QString kDownloadUrl = "https://127.0.0.1:1/net.csv";

// In these tests phonebook 0 is the local one and phonebook 1 holds the web links, so registered
// files start at index 2 and a count of 2 means that no such file gave a phonebook.
class PhonebookFiles : public PhonebookTest {
protected:
    // The downloaded phonebook "net.csv" (one station, "Remote") stored by a first
    // start; *stored: the file as written.
    void StoreDownload(QByteArray* stored) {
        {
            auto list = Load();
            // The source has to be set before the store call, since it is what gets registered
            // under "Phonebooks/net.csv".
            list->lastSource = kDownloadUrl;
            list->storeDownloadedPhonebook(Csv(kStationHeader, {StationRow("Remote", "", "rtp,G722")}),
                                           "net.csv");
            // A failed ASSERT leaves only this helper, not the test that called it. Callers
            // therefore wrap it in ASSERT_NO_FATAL_FAILURE.
            ASSERT_EQ(list->phonebookCount(), 3);
        }
        *stored = ReadFile("net.csv");
    }
};

TEST_F(PhonebookFiles, MissingLocalFileGivesTheTwoDefaultsAndWritesThem) {
    auto list = Load();
    ASSERT_GE(list->phonebookCount(), 2);
    EXPECT_EQ(Names(*list->phonebook(0)), (QStringList{"Echo server", "Call the Zenu office"}));
    EXPECT_EQ(list->phonebook(0)->displayName, "local");
    EXPECT_EQ(list->phonebook(0)->stations[1].codec, 3);
    EXPECT_EQ(list->phonebook(1)->displayName, "Web links");
    EXPECT_EQ(list->phonebook(1)->count(), 0);
    // The empty link phonebook exists in memory only; loading does not create a file for it.
    EXPECT_FALSE(QFile::exists(folder() + "URI.csv"));
    // Station passwords and seeds: the folder and its files are the owner's only.
    EXPECT_EQ(QFileInfo(folder()).permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The mask 0x7077 keeps the bits for owner, group and others. It leaves out 0x0700, the bits
    // Qt reports for the current user, which would otherwise upset the comparison.
    EXPECT_EQ(QFileInfo(folder() + "local.csv").permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The file written reads back as the same two stations.
    auto again = Load();
    EXPECT_EQ(Names(*again->phonebook(0)), (QStringList{"Echo server", "Call the Zenu office"}));
    EXPECT_EQ(again->currentPhonebook, 0);
    EXPECT_EQ(again->currentStation, 0);
}

TEST_F(PhonebookFiles, FoldersSplitAFileAndHiddenKnownFeedsNoTree) {
    // Both local stations name a folder, and still they must stay together in phonebook 0.
    WriteFile("local.csv", Csv(kStationHeader, {StationRow("L1", "Radio"), StationRow("L2", "Other")}));
    WriteFile("net.csv",
              Csv(kStationHeader, {StationRow("A1", "Alpha"), StationRow("N1"), StationRow("B1", "Beta"),
                                   StationRow("A2", "Alpha"), StationRow("N2"), StationRow("K1", "known"),
                                   StationRow("D1", "Radio.FM"), StationRow("D2", "Radio.FM")}));
    // A3 names the folder "Alpha", which net.csv has already opened. It joins that phonebook,
    // which keeps the file name and source of net.csv.
    WriteFile("zz.csv", Csv(kStationHeader, {StationRow("A3", "Alpha")}));
    settings->setValue("Phonebooks/net.csv", "/srv/net.csv");
    settings->setValue("Phonebooks/zz.csv", "/srv/zz.csv");
    settings->setValue("Phonebooks/old.csv", "/srv/LOCAL.CSV");
    auto list = Load();

    // Local stations are never split.
    EXPECT_EQ(Names(*list->phonebook(0)), (QStringList{"L1", "L2"}));
    struct Want {
        QString display, file;
        QStringList names;
        bool hidden;
    };
    // Order of first appearance; a folder with "." never matches its own cut name.
    const Want want[] = {
        {"Alpha", "net.csv", {"A1", "A2", "A3"}, false},
        {"net", "net.csv", {"N1", "N2"}, false},
        {"Beta", "net.csv", {"B1"}, false},
        {"known", "net.csv", {"K1"}, true},
        {"Radio", "net.csv", {"D1"}, false},
        {"Radio", "net.csv", {"D2"}, false},
    };
    ASSERT_EQ(list->phonebookCount(), 2 + 6);
    for (int k = 0; k < 6; ++k) {
        const Phonebook* pb = list->phonebook(2 + k);
        SCOPED_TRACE(want[k].display.toStdString());
        EXPECT_EQ(pb->displayName, want[k].display);
        EXPECT_EQ(pb->fileName, want[k].file);
        EXPECT_EQ(pb->source, "/srv/net.csv");
        EXPECT_EQ(Names(*pb), want[k].names);
        EXPECT_EQ(pb->hidden, want[k].hidden);
    }
    EXPECT_FALSE(settings->contains("Phonebooks/old.csv"));
    // zz.csv has no phonebook of its own, as its one station went into "Alpha", but it did yield a
    // station and so stays registered.
    EXPECT_TRUE(settings->contains("Phonebooks/zz.csv"));
    // The hidden phonebook has no item in the tree.
    for (int k = 0; k < list->tree()->topLevelItemCount(); ++k)
        EXPECT_NE(list->tree()->topLevelItem(k)->text(0), "known");
    // Index 5 is "known", the fourth entry of the table after the two fixed phonebooks.
    EXPECT_EQ(list->treeItemFor(5, 0), nullptr);
}

TEST_F(PhonebookFiles, LimitsOfAThousandStationsAndAHundredPhonebooks) {
    QStringList rows;
    // One row more than fits: S0 to S1000 are written, and S999 at index 999 is the last one kept.
    for (int i = 0; i < 1001; ++i) rows << StationRow(QString("S%1").arg(i));
    WriteFile("big.csv", Csv(kStationHeader, rows));
    QStringList folders;
    // The local, the link and the "big" phonebook take three of the hundred places, so 97 of these
    // 120 folders fit and late.csv finds no room.
    for (int i = 0; i < 120; ++i) folders << StationRow(QString("F%1").arg(i), QString("Folder%1").arg(i));
    WriteFile("folders.csv", Csv(kStationHeader, folders));
    WriteFile("late.csv", Csv(kStationHeader, {StationRow("Late")}));
    settings->setValue("Phonebooks/big.csv", "/srv/big.csv");
    settings->setValue("Phonebooks/folders.csv", "/srv/folders.csv");
    settings->setValue("Phonebooks/late.csv", "/srv/late.csv");
    auto list = Load();
    EXPECT_EQ(list->phonebook(2)->count(), 1000);
    EXPECT_EQ(list->phonebook(2)->stationName(999), "S999");
    EXPECT_EQ(list->phonebookCount(), choosestation::kMaxPhonebooks);
    // A file past the hundredth phonebook yields nothing and is dropped.
    EXPECT_FALSE(settings->contains("Phonebooks/late.csv"));
    // A full phonebook refuses a further station when adding too.
    StationProfile extra = list->phonebook(2)->stations[0];
    std::strcpy(extra.name, "Extra");
    // A result of 1 means refused here, and the count below confirms that nothing was added.
    EXPECT_EQ(list->phonebook(2)->addStation(extra), 1);
    EXPECT_EQ(list->phonebook(2)->count(), 1000);
}

TEST_F(PhonebookFiles, SavingOnePhonebookOfASplitFileKeepsTheWholeFile) {
    // The three rows become phonebooks 2, 3 and 4, all from one file. They differ in icon and
    // hidden flag, so the checks can tell whether a save mixes up or loses fields of the stations
    // that were not edited.
    WriteFile("net.csv", Csv(kStationHeader, {"\"A1\",host.test:5004,rtp,G722,\"Alpha\",no,a1.png,no,",
                                              "\"B1\",host.test:5004,rtp,G722,\"Beta\",no,b1.png,yes,",
                                              "\"N1\",host.test:5004,rtp,G722,\"\",no,,no,"}));
    settings->setValue("Phonebooks/net.csv", "/srv/net.csv");
    {
        auto list = Load();
        ASSERT_EQ(list->phonebookCount(), 5);
        // Edit the station of "Beta": the file must keep Alpha and the folder-less one.
        StationProfile edited = list->phonebook(3)->stations[0];
        std::strcpy(edited.server, "edited.test:5004");
        // The last argument is the index of the station to replace; -1 appends instead. Saving
        // phonebook 3 has to write the rows of phonebooks 2 and 4 as well, because the file is
        // written as a whole.
        list->AddStation(3, edited, 0);
    }
    auto list = Load();
    ASSERT_EQ(list->phonebookCount(), 5);
    EXPECT_EQ(Names(*list->phonebook(2)), QStringList{"A1"});
    EXPECT_EQ(Names(*list->phonebook(3)), QStringList{"B1"});
    EXPECT_EQ(Names(*list->phonebook(4)), QStringList{"N1"});
    EXPECT_STREQ(list->phonebook(3)->stations[0].server, "edited.test:5004");
    EXPECT_STREQ(list->phonebook(2)->stations[0].streamIcon, "a1.png");
    EXPECT_STREQ(list->phonebook(3)->stations[0].streamIcon, "b1.png");
    EXPECT_EQ(list->phonebook(3)->stations[0].hidden, 1);
    EXPECT_EQ(list->phonebook(2)->stations[0].hidden, 0);
}

TEST_F(PhonebookFiles, TextsWithCommasAndQuotesAndOddValuesSurviveASaveAndLoad) {
    {
        auto list = Load();
        // A copy of a valid default station, so only the fields changed below are unusual.
        StationProfile s = list->phonebook(0)->stations[0];
        std::strcpy(s.name, "Studio, \"A\"");
        std::strcpy(s.server, "sip,host.test:5060");
        std::strcpy(s.password, "pa\"ss,word");
        s.qos = 0x2e + 1;   // not one of the named values: written as hexadecimal
        list->AddStation(0, s, -1);
        StationProfile unknown = s;
        std::strcpy(unknown.name, "Odd codec");
        unknown.codec = -1;
        list->AddStation(0, unknown, -1);
    }
    auto list = Load();
    const Phonebook* local = list->phonebook(0);
    // Two default stations and the two appended ones, which therefore sit at index 2 and 3.
    ASSERT_EQ(local->count(), 4);
    EXPECT_STREQ(local->stations[2].name, "Studio, \"A\"");
    EXPECT_STREQ(local->stations[2].server, "sip,host.test:5060");
    EXPECT_STREQ(local->stations[2].password, "pa\"ss,word");
    EXPECT_EQ(local->stations[2].qos, 0x2f);
    // An unknown codec stays unknown (not "MP2") after a save.
    EXPECT_TRUE(UnknownCodec(local->stations[3]));
}

TEST_F(PhonebookFiles, TheBufferOfASaveIsSizedFromTheStations) {
    const QString t(250, 'x');
    QStringList rows;
    // Each row carries seven texts of 250 characters, so 1000 rows come to at least 1,750,000
    // bytes, well above the 1,048,576 checked below.
    for (int i = 0; i < 1000; ++i)
        rows << QString("\"S%1\",host.test:5004,rtp,G722,%2,%2,%2,\"%2\",\"%2\",%2,\"%2\"").arg(i).arg(t);
    WriteFile("local.csv", Csv("profile,Server,Protocol,Encoder,User,Password,Mount,Description,Stream Title,"
                               "STUN server,Secure Seed",
                               rows));
    {
        auto list = Load();
        ASSERT_EQ(list->phonebook(0)->count(), 1000);
        // The last station is the one edited and read back, since a buffer that is too short would
        // lose the end of the file first. Its seed is the last column of the last row.
        StationProfile last = list->phonebook(0)->stations[999];
        std::strcpy(last.server, "changed.test:5004");
        list->AddStation(0, last, 999);
    }
    // Far more than a fixed 1 MiB buffer would take.
    EXPECT_GT(ReadFile("local.csv").size(), 1048576);
    auto list = Load();
    ASSERT_EQ(list->phonebook(0)->count(), 1000);
    EXPECT_STREQ(list->phonebook(0)->stations[999].server, "changed.test:5004");
    EXPECT_EQ(QString::fromUtf8(list->phonebook(0)->stations[999].secureSeed), t);
}

TEST_F(PhonebookFiles, ADownloadIsStoredEncipheredAndAnUnreadableOneKeepsItsKey) {
    const QString url = kDownloadUrl;
    QByteArray stored;
    ASSERT_NO_FATAL_FAILURE(StoreDownload(&stored));
    // The stored file starts with a readable marker, while the station name must not be found in
    // it as plain text.
    EXPECT_TRUE(stored.startsWith("encrypted,"));
    EXPECT_FALSE(stored.contains("Remote"));
    EXPECT_EQ(settings->value("Phonebooks/net.csv").toString(), url);
    {
        auto list = Load();
        ASSERT_EQ(list->phonebookCount(), 3);
        EXPECT_EQ(Names(*list->phonebook(2)), QStringList{"Remote"});
        EXPECT_EQ(list->phonebook(2)->source, url);
    }
    // The key store is unavailable at one start: the phonebook stays registered.
    storeWorks = false;
    {
        auto list = Load();
        // Only the two fixed phonebooks are there. If the registration were dropped at this point,
        // the file could not be loaded again once the key store works.
        EXPECT_EQ(list->phonebookCount(), 2);
        EXPECT_TRUE(settings->contains("Phonebooks/net.csv"));
    }
    storeWorks = true;
    {
        auto list = Load();
        ASSERT_EQ(list->phonebookCount(), 3);
        EXPECT_EQ(Names(*list->phonebook(2)), QStringList{"Remote"});
        // A save while the key store fails leaves the enciphered file as it was.
        storeWorks = false;
        StationProfile s = list->phonebook(2)->stations[0];
        std::strcpy(s.name, "Changed");
        list->AddStation(2, s, 0);
        EXPECT_EQ(ReadFile("net.csv"), stored);
    }
    storeWorks = true;
    auto list = Load();
    // "Changed" existed only in the memory of the earlier list, so the next start shows the old
    // name.
    EXPECT_EQ(Names(*list->phonebook(2)), QStringList{"Remote"});
}

// A save that cannot finish (a full disk, the file-size limit part way) leaves the
// earlier file byte for byte, says so in a box, and the next start reads it.
TEST_F(PhonebookFiles, AFailedSaveKeepsTheEarlierFileAndIsReported) {
    // The limit is the largest file size in bytes that the process may write. With 0 the first
    // byte fails; with 120 a part gets written before the failure, which is the case that could
    // leave a cut file behind.
    struct Case {
        const char* name;
        rlim_t limit;
    } cases[] = {{"nothing fits", 0}, {"cut part way", 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round writes the file anew, so the second case does not depend on how the first one
        // ended.
        WriteFile("local.csv",
                  Csv(kStationHeader, {StationRow("One"), StationRow("Two"), StationRow("Three")}));
        const QByteArray before = ReadFile("local.csv");
        // The limit must be smaller than the file, or the save would succeed and the case would
        // prove nothing.
        ASSERT_GT(before.size(), int(c.limit));
        boxes.clear();
        {
            auto list = Load();
            ASSERT_EQ(Names(*list->phonebook(0)), (QStringList{"One", "Two", "Three"}));
            StationProfile s = list->phonebook(0)->stations[0];
            std::strcpy(s.name, "A much longer name for the first station of the local phonebook");
            // Set after the load and kept to the end of this block, so both saves below run into
            // it and the later load does not.
            zt::FileSizeLimit full(c.limit);
            ASSERT_TRUE(full.ok());
            EXPECT_FALSE(list->savePhonebook(0));
            list->AddStation(0, s, 0);
        }
        EXPECT_EQ(ReadFile("local.csv"), before);
        // One box for the direct save and one for the save within AddStation.
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_TRUE(boxes[0].startsWith("Save error|The phonebook local.csv could not be saved"))
            << boxes[0].toStdString();
        auto list = Load();
        EXPECT_EQ(Names(*list->phonebook(0)), (QStringList{"One", "Two", "Three"}));
        // No temporary file is left beside it.
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"local.csv"});
    }
}

// An update of a downloaded phonebook that cannot be stored (no key to encipher it,
// a full disk) keeps the earlier file, its registration and the phonebook shown,
// and reports the failure instead of the success.
TEST_F(PhonebookFiles, AFailedDownloadUpdateKeepsTheEarlierPhonebook) {
    enum class Fault { NoKey, FullDisk };
    for (Fault fault : {Fault::NoKey, Fault::FullDisk}) {
        SCOPED_TRACE(fault == Fault::NoKey ? "no key" : "full disk");
        // The second round begins without the stored file, so StoreDownload has to add the
        // phonebook afresh.
        QFile::remove(folder() + "net.csv");
        QByteArray stored;
        ASSERT_NO_FATAL_FAILURE(StoreDownload(&stored));
        boxes.clear();
        {
            auto list = Load();
            ASSERT_EQ(list->phonebookCount(), 3);
            int ok = 0;
            QObject::connect(list.get(), &choosestation::PhonebookFromInternetOk, [&ok] { ++ok; });
            list->lastSource = kDownloadUrl;
            // The fault starts after the load, so the phonebook shown is the readable earlier one
            // when the update arrives.
            storeWorks = fault != Fault::NoKey;
            {
                // In the "no key" round the limit is infinite, so each round has a single cause of
                // failure.
                zt::FileSizeLimit full(fault == Fault::FullDisk ? 0 : RLIM_INFINITY);
                list->storeDownloadedPhonebook(
                    Csv(kStationHeader, {StationRow("Newer"), StationRow("Newest")}), "net.csv");
            }
            storeWorks = true;
            // The success signal must stay silent, as the failure is told by the box alone.
            EXPECT_EQ(ok, 0);
            ASSERT_EQ(list->phonebookCount(), 3);
            // The stations in memory must match the file that was kept. Showing "Newer" and
            // "Newest" here would present stations that are gone at the next start.
            EXPECT_EQ(Names(*list->phonebook(2)), QStringList{"Remote"});
        }
        EXPECT_EQ(ReadFile("net.csv"), stored);
        EXPECT_EQ(settings->value("Phonebooks/net.csv").toString(), kDownloadUrl);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith("Save error|The phonebook net.csv could not be saved"))
            << boxes[0].toStdString();
        auto list = Load();
        ASSERT_EQ(list->phonebookCount(), 3);
        EXPECT_EQ(Names(*list->phonebook(2)), QStringList{"Remote"});
    }
}

// An enciphered phonebook that cannot be read at this start shows in the tree, greyed
// and with its reason, and no click or context menu reaches it.
TEST_F(PhonebookFiles, AnUnreadablePhonebookIsShownGreyedWithItsReason) {
    QByteArray stored;
    ASSERT_NO_FATAL_FAILURE(StoreDownload(&stored));
    // Switched off between storing and loading, so the file is properly enciphered and only
    // reading it fails.
    storeWorks = false;
    auto list = Load();
    EXPECT_EQ(list->unreadablePhonebooks(), QStringList{"net.csv"});
    list->fillTree(true);
    QTreeWidget* tree = list->tree();
    QTreeWidgetItem* shown = nullptr;
    // The item is found by "net", the file name without its ending, because no phonebook was built
    // that could supply a name.
    for (int k = 0; k < tree->topLevelItemCount(); ++k)
        if (tree->topLevelItem(k)->text(0) == "net") shown = tree->topLevelItem(k);
    ASSERT_NE(shown, nullptr);
    // Column 2 carries the reason.
    EXPECT_EQ(shown->text(2), "Cannot be deciphered");
    EXPECT_EQ(shown->childCount(), 0);
    EXPECT_FALSE(shown->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(shown->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(list->contextMenuEntries(shown).isEmpty())
        << list->contextMenuEntries(shown).join(",").toStdString();
    // A filter shows stations only.
    list->filterEdit()->setText("Re");
    list->fillTree(false);
    for (int k = 0; k < tree->topLevelItemCount(); ++k) EXPECT_NE(tree->topLevelItem(k)->text(0), "net");
    EXPECT_EQ(ReadFile("net.csv"), stored);

    storeWorks = true;
    // The file was left as it was, so a start with a working key store reads it as usual.
    auto later = Load();
    EXPECT_TRUE(later->unreadablePhonebooks().isEmpty());
    ASSERT_EQ(later->phonebookCount(), 3);
    EXPECT_EQ(Names(*later->phonebook(2)), QStringList{"Remote"});
}

TEST_F(PhonebookFiles, RemovingStationsAndPhonebooks) {
    WriteFile("local.csv", Csv(kStationHeader, {StationRow("Only")}));
    WriteFile("URI.csv", Csv(kStationHeader, {StationRow("Link")}));
    // "Alpha" becomes phonebook 2. N1 and L1 have no folder and share phonebook 3, where L1 at
    // index 1 is locked by the "yes" in its row.
    WriteFile("net.csv", Csv(kStationHeader, {StationRow("A1", "Alpha"), StationRow("N1"),
                                              "\"L1\",h:1,rtp,G722,\"\",yes,,no,"}));
    settings->setValue("Phonebooks/net.csv", "/srv/net.csv");
    auto list = Load();
    ASSERT_EQ(list->phonebookCount(), 4);
    // The only local station and a locked one stay.
    list->removeStation(0, 0);
    EXPECT_EQ(list->phonebook(0)->count(), 1);
    list->removeStation(3, 1);
    EXPECT_EQ(Names(*list->phonebook(3)), (QStringList{"N1", "L1"}));
    // Phonebook 0 is never removed; phonebook 1 is emptied and its file keeps a header.
    list->removePhonebook(0);
    EXPECT_EQ(list->phonebookCount(), 4);
    // Makes the current station one that is about to vanish, so the removal has to fall back to
    // phonebook 0.
    list->selectStation(1, 0);
    list->removePhonebook(1);
    EXPECT_EQ(list->phonebook(1)->count(), 0);
    EXPECT_EQ(list->currentPhonebook, 0);
    EXPECT_TRUE(ReadFile("URI.csv").startsWith("profile,"));
    EXPECT_FALSE(ReadFile("URI.csv").contains("Link"));
    // Removing one phonebook of a split file removes every phonebook of it and the file.
    list->selectStation(3, 0);
    list->removePhonebook(2);
    EXPECT_EQ(list->phonebookCount(), 2);
    EXPECT_EQ(list->currentPhonebook, 0);
    EXPECT_FALSE(QFile::exists(folder() + "net.csv"));
}

TEST_F(PhonebookFiles, PruningKeepsTheSettingsOfStationsThatExist) {
    WriteFile("local.csv", Csv(kStationHeader, {StationRow("Here"), StationRow("Twice")}));
    // The same name stands twice in this file and once in the local one, to show which of them
    // receive the stored text.
    WriteFile("net.csv", Csv(kStationHeader, {StationRow("Twice"), StationRow("Twice")}));
    settings->setValue("Phonebooks/net.csv", "/srv/net.csv");
    settings->setValue("LastUsed/Here", "01/02/26 10:00");
    settings->setValue("LastUsed/Twice", "03/04/26 11:00");
    settings->setValue("LastUsed/Gone", "05/06/26 12:00");
    settings->setValue("LastAccessEn/Here", "x");
    settings->setValue("LastAccessEn/Gone", "y");
    auto list = Load();
    // Loading alone prunes: no station is called "Gone", so its entries vanish from both settings
    // groups.
    EXPECT_FALSE(settings->contains("LastUsed/Gone"));
    EXPECT_FALSE(settings->contains("LastAccessEn/Gone"));
    EXPECT_TRUE(settings->contains("LastUsed/Here"));
    EXPECT_TRUE(settings->contains("LastAccessEn/Here"));
    // lastUsed runs parallel to the stations: index 0 is "Here" and index 1 is "Twice".
    EXPECT_EQ(list->phonebook(0)->lastUsed[0], "01/02/26 10:00");
    EXPECT_EQ(list->phonebook(0)->lastUsed[1], "03/04/26 11:00");
    // The first station of that name in every phonebook gets the text.
    EXPECT_EQ(list->phonebook(2)->lastUsed[0], "03/04/26 11:00");
    EXPECT_EQ(list->phonebook(2)->lastUsed[1], "");
}

TEST_F(PhonebookFiles, TheSelectionSurvivesARestartAcrossReorderingAndSplitting) {
    WriteFile("a.csv", Csv(kStationHeader, {StationRow("First")}));
    WriteFile("net.csv", Csv(kStationHeader, {StationRow("X1", "Alpha"), StationRow("Target", "Beta")}));
    settings->setValue("Phonebooks/a.csv", "/srv/a.csv");
    settings->setValue("Phonebooks/net.csv", "/srv/net.csv");
    {
        auto list = Load();
        ASSERT_EQ(list->phonebookCount(), 5);
        // The order is local, links, "a", Alpha, Beta, which puts Beta at index 4.
        EXPECT_EQ(list->phonebook(4)->displayName, "Beta");
        list->selectStation(4, 0);
        // The selection is stored as source and station name. An index would point elsewhere as
        // soon as a file is added or removed.
        EXPECT_EQ(settings->value("Stations/lastphonebook").toString(), "/srv/net.csv");
        EXPECT_EQ(settings->value("Stations/laststation").toString(), "Target");
    }
    // Another order of the files: the station is found by its source and name, in the
    // second phonebook of its file.
    settings->remove("Phonebooks/a.csv");
    auto list = Load();
    ASSERT_EQ(list->phonebookCount(), 4);
    EXPECT_EQ(list->currentPhonebook, 3);
    EXPECT_STREQ(list->currentProfile.name, "Target");
    EXPECT_TRUE(list->phonebook(3)->expanded);
    // Without a phonebook index the last phonebook holding the name wins.
    WriteFile("local.csv", Csv(kStationHeader, {StationRow("Target"), StationRow("Other")}));
    auto second = Load();
    // The result is the index of the station within its phonebook, here 0. The local phonebook now
    // has a "Target" too, yet the one in phonebook 3 is chosen.
    EXPECT_EQ(second->selectProfilebyName("Target"), 0);
    EXPECT_EQ(second->currentPhonebook, 3);
    // With a phonebook index the search stays in that phonebook and selects the local station.
    EXPECT_EQ(second->selectProfilebyName("Target", 0), 0);
    EXPECT_EQ(second->currentPhonebook, 0);
    EXPECT_EQ(second->selectProfilebyName("Missing"), -1);
}

TEST_F(PhonebookFiles, MulticastGetsNoEncodingInTheCopyOnly) {
    auto list = Load();
    StationProfile s = list->phonebook(0)->stations[0];
    std::strcpy(s.name, "Multicast");
    // A station that receives multicast but names G722 as its codec; the two together trigger the
    // change in the current profile.
    s.protocol = ProtoMulticastReceive;
    s.codec = CodecG722;
    std::vector<StationProfile*> announced;
    QObject::connect(list.get(), &choosestation::NewProfile,
                     [&announced](StationProfile* p, int) { announced.push_back(p); });
    list->AddStation(0, s, -1);
    // Must be an ASSERT, because calling back() on an empty vector below is undefined.
    ASSERT_FALSE(announced.empty());
    // The added station follows the two defaults and becomes the current one.
    EXPECT_EQ(list->currentStation, 2);
    EXPECT_EQ(list->currentProfile.codec, CodecNoEncoding);
    // Listeners get a pointer to the list's own current profile, so they see the changed codec and
    // not the one that was stored.
    EXPECT_EQ(announced.back(), &list->currentProfile);
    // The stored station keeps its codec, so the change does not reach the file through a later
    // save.
    EXPECT_EQ(list->phonebook(0)->stations[2].codec, CodecG722);
}

TEST_F(PhonebookFiles, AnUnknownCodecAtTheFirstLocalStationIsRepairedAndSaved) {
    WriteFile("local.csv", Csv("profile,Server,Protocol,Encoder,Mode,Bitrate,Sample-rate",
                               {"\"Odd\",h.test:5004,rtp,NOSUCH,stereo,128000,44100",
                                "\"Next\",h.test:5004,rtp,G722,mono,64000,48000"}));
    auto list = Load();
    const StationProfile& s = list->phonebook(0)->stations[0];
    // The repair sets the whole group of audio values: stereo, 44100 and 128000 give way to one
    // channel, 48000 and 64000. An unknown codec further down the local list, as in the test with
    // odd values above, stays unknown.
    EXPECT_EQ(s.codec, CodecG722);
    EXPECT_EQ(s.channels, 1);
    EXPECT_EQ(s.sampleRate, 48000);
    EXPECT_EQ(s.bitrate, 64000);
    EXPECT_EQ(list->currentPhonebook, 0);
    EXPECT_EQ(list->currentStation, 0);
    // A fresh load reads the file, which shows that the repair was written and not made in memory
    // only.
    auto again = Load();
    EXPECT_EQ(again->phonebook(0)->stations[0].codec, CodecG722);
    EXPECT_EQ(again->phonebook(0)->stations[0].channels, 1);
}

TEST_F(PhonebookFiles, ThePlaceholderHoldsOneLockedStation) {
    // Make gives a list whose phonebooks are not loaded yet, so it holds just the placeholder.
    auto list = Make();
    EXPECT_TRUE(list->hasSingleStation());
    EXPECT_STREQ(list->currentProfile.name, "...");
    EXPECT_EQ(list->currentProfile.locked, 1);
    // The placeholder must not reach the disk, where a later start would read it as a real
    // station.
    EXPECT_FALSE(QFile::exists(folder() + "local.csv"));
    list->LoadAllPhonebooks();
    // With no local file present, loading brings the two default stations, so the list no longer
    // counts as holding a single one.
    EXPECT_FALSE(list->hasSingleStation());
}

// Spreadsheet programs write "CSV UTF-8" with a byte-order mark and "Unicode text" as
// UTF-16 after one; each reads as its stations, loaded or downloaded. A registered file
// that reads as empty keeps its registration; a vanished one loses it.
TEST_F(PhonebookFiles, MarkedAndWideTextReadsAndAnEmptyFileStaysRegistered) {
    const QByteArray text = Csv(kStationHeader, {StationRow("Marked")});
    const QString wide = QString::fromUtf8(text);
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    // Splits each 16-bit unit into two bytes. The "M" of "Marked" is 0x004D and becomes 4D 00 in
    // the little-endian text and 00 4D in the big-endian one. Appending single characters keeps
    // the zero bytes, at which a C string would end.
    for (QChar c : wide) {
        le.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
        be.append(static_cast<char>(c.unicode() >> 8)).append(static_cast<char>(c.unicode() & 0xFF));
    }
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"UTF-8 with mark", "\xEF\xBB\xBF" + text}, {"UTF-16LE", le}, {"UTF-16BE", be}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the registrations and the fetched file of the round before, so each round starts
        // with marked.csv alone and the counts of 3 and 4 hold.
        settings->remove("Phonebooks");
        QFile::remove(folder() + "fetched.csv");
        WriteFile("marked.csv", c.bytes);
        settings->setValue("Phonebooks/marked.csv", "/srv/marked.csv");
        {
            auto list = Load();
            ASSERT_EQ(list->phonebookCount(), 3);
            EXPECT_EQ(Names(*list->phonebook(2)), QStringList{"Marked"});
            list->lastSource = "/srv/fetched.csv";
            // The same bytes now take the download path, which must recognise the mark as the file
            // path does.
            list->storeDownloadedPhonebook(c.bytes, "fetched.csv");
            ASSERT_EQ(list->phonebookCount(), 4);
            EXPECT_EQ(Names(*list->phonebook(3)), QStringList{"Marked"});
        }
        EXPECT_TRUE(settings->contains("Phonebooks/marked.csv"));
    }
    settings->remove("Phonebooks");
    QFile::remove(folder() + "fetched.csv");
    // The file exists but has no header or rows that could give a station, while gone.csv below is
    // registered without ever being written.
    WriteFile("marked.csv", "not a station list");
    settings->setValue("Phonebooks/marked.csv", "/srv/marked.csv");
    settings->setValue("Phonebooks/gone.csv", "/srv/gone.csv");
    auto list = Load();
    // Neither entry gives a phonebook, so the count alone cannot tell them apart; the settings do.
    EXPECT_EQ(list->phonebookCount(), 2);
    EXPECT_TRUE(settings->contains("Phonebooks/marked.csv"));
    EXPECT_FALSE(settings->contains("Phonebooks/gone.csv"));
}

}   // namespace
}   // namespace zpt
