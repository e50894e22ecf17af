// The station list dialog: filter, sort, buttons acting on the highlighted item,
// context menus, presence subscriptions and icons, the live state, and a screenshot.
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>
#include <vector>

#include "build_paths.h"
#include "globals.h"
#include "phonebook_fixture.h"

namespace zpt {
namespace {

// Six columns, in the order in which Row writes its values; a change to one needs the same change
// to the other.
const QString kHeader = "profile,Server,Protocol,Encoder,Folder,Locked";

// Row("Alpha") gives "Alpha",h.test:5004,rtp,G722,"",no: the encoder is fixed and the folder is
// empty. Names are not escaped, so a quote inside one would break the row.
QString Row(const QString& name, const QString& server = "h.test:5004", const QString& protocol = "rtp",
            const QString& locked = "no") {
    return "\"" + name + "\"," + server + "," + protocol + ",G722,\"\"," + locked;
}

// Flattens the tree to "phonebook/station" texts in display order, so one comparison checks both
// content and order. A top-level item without children adds nothing to the result.
QStringList Visible(QTreeWidget* tree) {
    QStringList out;
    for (int k = 0; k < tree->topLevelItemCount(); ++k) {
        QTreeWidgetItem* top = tree->topLevelItem(k);
        for (int c = 0; c < top->childCount(); ++c) out << top->text(0) + "/" + top->child(c)->text(0);
    }
    return out;
}

// Takes the first top-level item with this exact text. The tree owns the item, so tests look it up
// again after a change instead of keeping the pointer.
QTreeWidgetItem* Top(QTreeWidget* tree, const QString& name) {
    for (int k = 0; k < tree->topLevelItemCount(); ++k)
        if (tree->topLevelItem(k)->text(0) == name) return tree->topLevelItem(k);
    return nullptr;
}

// Reduces an icon to its centre pixel at 24 by 24, enough to tell the presence icons apart. No
// icon gives 0, which an opaque pixel cannot equal because its alpha bits are set.
QRgb Colour(const QIcon& icon) {
    if (icon.isNull()) return 0;
    return icon.pixmap(24, 24).toImage().pixel(12, 12);
}

// Text in the locale's short format, whose alphabetical order need not be the order of the dates.
// That makes it a useful input for the test of sorting by last use.
QString When(int daysAgo) {
    return QLocale().toString(QDateTime::currentDateTime().addDays(-daysAgo), QLocale::ShortFormat);
}

class StationList : public PhonebookTest {
protected:
    // Files and settings must be in place before Load, which reads them. The two downloaded
    // phonebooks differ in the ending of their source, .csv against .php, and the context menu
    // test expects Update only for the first.
    void SetUp() override {
        WriteFile("local.csv", Csv(kHeader, {Row("Alpha"), Row("Bravo"), Row("Charlie"),
                                             Row("Locked", "h:1", "rtp", "yes")}));
        WriteFile("net.csv", Csv(kHeader, {Row("Delta"), Row("Echo")}));
        WriteFile("feed.csv", Csv(kHeader, {Row("Foxtrot")}));
        settings->setValue("Phonebooks/net.csv", "http://127.0.0.1:1/net.csv");
        settings->setValue("Phonebooks/feed.csv", "http://127.0.0.1:1/feed.php");
        list = Load();
        QObject::connect(list.get(), &choosestation::EditStation, [this](StationProfile* p, int pb, int i) {
            edited.push_back({p, pb, i});
        });
    }
    // Keeps the pointer that the signal passed, not a copy of the profile, so a test should read
    // it before changing the list.
    struct Edit {
        StationProfile* profile;
        int pb, i;
    };
    // As a member of the derived class it is destroyed before the base fixture, whose settings and
    // callbacks the list uses.
    std::unique_ptr<choosestation> list;
    std::vector<Edit> edited;
};

// The filter matches any part of a name without regard to case: "E" finds Charlie, Locked, Delta
// and Echo, while "ha" finds Alpha and Charlie. A phonebook with no match loses its top-level item
// too.
TEST_F(StationList, FilterShowsMatchesKeepsRememberedExpansionAndDropsEmptyPhonebooks) {
    // The current station's phonebook (local) is expanded by the fill; net is not.
    list->fillTree(true);
    ASSERT_NE(Top(list->tree(), "net"), nullptr);
    EXPECT_FALSE(Top(list->tree(), "net")->isExpanded());
    struct Case {
        QString filter;
        QStringList visible;
    } cases[] = {
        {"",
         {"local/Alpha", "local/Bravo", "local/Charlie", "local/Locked", "feed/Foxtrot", "net/Delta",
          "net/Echo"}},
        {"ha", {"local/Alpha", "local/Charlie"}},
        {"E", {"local/Charlie", "local/Locked", "net/Delta", "net/Echo"}},
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        list->filterEdit()->setText(c.filter);
        // Called by hand because QLineEdit emits textEdited only for typing, not for setText.
        list->on_editFilter_textEdited(c.filter);
        EXPECT_EQ(Visible(list->tree()), c.visible);
        for (int k = 0; k < list->tree()->topLevelItemCount(); ++k)
            if (!c.filter.isEmpty()) { EXPECT_TRUE(list->tree()->topLevelItem(k)->isExpanded()); }
    }
    list->on_pushClear_clicked();
    EXPECT_TRUE(list->filterEdit()->text().isEmpty());
    // The filter had opened every phonebook it showed. Clearing it must bring back the earlier
    // state, so the forced expansion must not be stored in the phonebook's own expanded flag.
    EXPECT_FALSE(Top(list->tree(), "net")->isExpanded());
    EXPECT_FALSE(list->phonebook(2)->expanded);
}

TEST_F(StationList, StationsWithoutTheirOwnIconShowOneSharedLogo) {
    list->fillTree(true);
    const QImage logo = QIcon(":/Logo").pixmap(24, 24).toImage();
    ASSERT_FALSE(logo.isNull());
    QList<qint64> keys;
    for (int k = 0; k < list->tree()->topLevelItemCount(); ++k) {
        QTreeWidgetItem* top = list->tree()->topLevelItem(k);
        for (int c = 0; c < top->childCount(); ++c) {
            const QIcon icon = top->child(c)->icon(0);
            SCOPED_TRACE(top->child(c)->text(0).toStdString());
            EXPECT_EQ(icon.pixmap(24, 24).toImage(), logo);
            // Copies of one QIcon share a cache key, while icons built separately get different
            // ones. The key therefore shows sharing that the equal pixels above cannot.
            keys << icon.cacheKey();
        }
    }
    // Four local stations, two in net and one in feed. The assertion also keeps keys.first() from
    // running on an empty list.
    ASSERT_EQ(keys.size(), 7);
    // Every row holds the same icon: none decoded for a row of its own.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), keys.first()), keys.size());
}

TEST_F(StationList, DeleteAndEditActOnTheHighlightedStationAfterFiltering) {
    list->selectStation(0, 0);   // Alpha is current
    list->filterEdit()->setText("Bravo");
    list->on_editFilter_textEdited("Bravo");
    // The current station and the highlighted item now differ: the filter moved the highlight to
    // Bravo, while Alpha is still the current profile. Edit and delete have to follow the
    // highlight.
    ASSERT_NE(list->tree()->currentItem(), nullptr);
    EXPECT_EQ(list->tree()->currentItem()->text(0), "Bravo");

    list->on_Edit_clicked();
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_STREQ(edited[0].profile->name, "Bravo");
    EXPECT_EQ(edited[0].pb, 0);
    // The index counts within the phonebook, not among the filtered rows, where Bravo would be 0.
    EXPECT_EQ(edited[0].i, 1);

    answer = QMessageBox::Yes;
    list->on_Trashcan_clicked();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], "Delete Station|Removing \"Bravo\",\nAre you sure ?");
    EXPECT_EQ(Names(*list->phonebook(0)), (QStringList{"Alpha", "Charlie", "Locked"}));
    // Removing a station other than the current one must leave the current profile alone.
    EXPECT_STREQ(list->currentProfile.name, "Alpha");
    // The file follows at once.
    auto again = Load();
    // A second list reads the folder afresh, so this checks the saved file and not the first
    // list's memory.
    EXPECT_EQ(Names(*again->phonebook(0)), (QStringList{"Alpha", "Charlie", "Locked"}));
}

// Calls the slots directly, which a disabled button does not prevent, so the slots themselves have
// to refuse a locked station.
TEST_F(StationList, ALockedStationIsNeitherEditedNorRemovedAndNoKeepsIt) {
    QTreeWidgetItem* locked = list->treeItemFor(0, 3);
    ASSERT_NE(locked, nullptr);
    // A click makes the item current, then reports it.
    list->tree()->setCurrentItem(locked);
    list->on_StationList_itemClicked(locked, 0);
    EXPECT_FALSE(list->editButton()->isEnabled());
    EXPECT_FALSE(list->trashButton()->isEnabled());
    list->on_Edit_clicked();
    EXPECT_TRUE(edited.empty());
    list->on_Trashcan_clicked();
    // The answer is still the default Yes here, so the count of 4 comes from the lock and not from
    // a refused question.
    EXPECT_EQ(list->phonebook(0)->count(), 4);
    // Answering No keeps an unlocked station.
    list->tree()->setCurrentItem(list->treeItemFor(0, 2));
    list->on_StationList_itemClicked(list->treeItemFor(0, 2), 0);
    EXPECT_TRUE(list->trashButton()->isEnabled());
    answer = QMessageBox::No;
    list->on_Trashcan_clicked();
    EXPECT_EQ(list->phonebook(0)->count(), 4);
}

// The entries depend on whether the item is a station or a phonebook, and on where the phonebook
// comes from. A downloaded station offers nothing, since only its whole phonebook can be updated
// or removed.
TEST_F(StationList, ContextMenuVariants) {
    list->fillTree(true);
    struct Case {
        const char* what;
        QTreeWidgetItem* item;
        QStringList entries;
    } cases[] = {
        {"local station", list->treeItemFor(0, 1), {"Edit", "", "Remove"}},
        {"downloaded station", list->treeItemFor(2, 0), {}},
        {"local phonebook", Top(list->tree(), "local"), {}},
        {"downloaded phonebook", Top(list->tree(), "net"), {"Update", "", "Remove"}},
        {"phonebook from a script", Top(list->tree(), "feed"), {"Remove"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.item, nullptr);
        EXPECT_EQ(list->contextMenuEntries(c.item), c.entries);
    }
    // Each item is looked up again right before its removal, so no pointer from the table above is
    // used after the tree has changed. The default answer Yes confirms any question.
    list->runContextMenuEntry(list->treeItemFor(0, 1), "Remove");
    EXPECT_EQ(Names(*list->phonebook(0)), (QStringList{"Alpha", "Charlie", "Locked"}));
    list->runContextMenuEntry(Top(list->tree(), "feed"), "Remove");
    EXPECT_EQ(Top(list->tree(), "feed"), nullptr);
    // Removing a phonebook deletes its file as well as its tree item.
    EXPECT_FALSE(QFile::exists(folder() + "feed.csv"));
}

// Overwrites local.csv with one station while net and feed keep theirs, so what withholds Remove
// is the count in the local phonebook, not the total.
TEST_F(StationList, TheOnlyLocalStationOffersEditOnly) {
    WriteFile("local.csv", Csv(kHeader, {Row("Single")}));
    auto single = Load();
    EXPECT_EQ(single->contextMenuEntries(single->treeItemFor(0, 0)), QStringList{"Edit"});
}

// Last used 10 days ago for Charlie and 3 for Bravo, so ascending order puts Charlie first and
// descending puts Bravo first. Alpha and Locked have no date and must stay at the end in both
// directions, which a plain reversal would not do.
TEST_F(StationList, SortByLastUseKeepsNeverUsedStationsLastBothWays) {
    settings->setValue("LastUsed/Bravo", When(3));
    settings->setValue("LastUsed/Delta", When(1));
    settings->setValue("LastUsed/Charlie", When(10));
    settings->setValue("Stations/Sort", 1);
    list = Load();
    // An unknown phonebook gives an empty list, so the comparison fails without a null access.
    auto column = [this](const QString& top) {
        QStringList names;
        QTreeWidgetItem* item = Top(list->tree(), top);
        for (int c = 0; item && c < item->childCount(); ++c) names << item->child(c)->text(0);
        return names;
    };
    list->tree()->sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(column("local").mid(0, 2), (QStringList{"Charlie", "Bravo"}));
    // Checks only that two names follow; the order among never used stations is left open.
    EXPECT_EQ(column("local").mid(2).size(), 2);
    list->tree()->sortByColumn(2, Qt::DescendingOrder);
    EXPECT_EQ(column("local").mid(0, 2), (QStringList{"Bravo", "Charlie"}));
    EXPECT_EQ(column("local").mid(2).size(), 2);
    list->tree()->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(column("local"), (QStringList{"Locked", "Charlie", "Bravo", "Alpha"}));
    // Sorting off: file order at once.
    list->sortBox()->setChecked(false);
    // setChecked does not emit clicked, so the slot is called with the new state.
    list->on_Sort_clicked(false);
    EXPECT_EQ(column("local"), (QStringList{"Alpha", "Bravo", "Charlie", "Locked"}));
    EXPECT_EQ(settings->value("Stations/Sort").toInt(), 0);
}

TEST_F(StationList, ShowingClampsTheTopEdgeAndHidingStoresGeometryAndSort) {
    // Stored before Load with a top edge of 5, which the shown window must raise to at least 20.
    settings->setValue("Geometry/ChooseStation", QRect(10, 5, 400, 500));
    list = Load();
    list->show();
    // Runs the event loop briefly so that pending show and move events are handled before the
    // geometry is read.
    QTest::qWait(50);
    EXPECT_GE(list->geometry().top(), 20);
    EXPECT_EQ(list->tree()->headerItem()->text(2), "Last used");
    list->tree()->sortByColumn(2, Qt::DescendingOrder);
    list->hide();
    // Hiding is what writes the sort settings, so they are read only after hide().
    EXPECT_EQ(settings->value("Stations/SortColumn").toInt(), 2);
    EXPECT_EQ(settings->value("Stations/SortOrder").toInt(), static_cast<int>(Qt::DescendingOrder));
    EXPECT_TRUE(settings->contains("Geometry/ChooseStation"));
}

// ---- presence ----

class Presence : public PhonebookTest {
protected:
    void SetUp() override {
        QStringList rows;
        // Seven used SIP stations on the own server, one never used, one elsewhere,
        // one RTP station, one with a port.
        for (int i = 1; i <= 7; ++i)
            rows << Row(QString("S%1").arg(i), QString("u%1@sip.test").arg(i), "nacip");
        // S1 to S7 take indexes 0 to 6, so these are Never 7, Elsewhere 8, Plain 9, Bare 10 and
        // Ported 11. The tests below address stations by these numbers, so new rows belong at the
        // end.
        rows << Row("Never", "never@sip.test", "nacip") << Row("Elsewhere", "x@other.test", "nacip")
             << Row("Plain", "plain@sip.test", "rtp") << Row("Bare", "bare", "nacip")
             << Row("Ported", "p@sip.test:5060", "nacip");
        WriteFile("local.csv", Csv(kHeader, rows));
        // Repeats the address of S7 in another phonebook: it must be subscribed once, yet its
        // state must reach both stations.
        WriteFile("net.csv", Csv(kHeader, {Row("Again", "u7@sip.test", "nacip")}));
        settings->setValue("Phonebooks/net.csv", "/srv/net.csv");
        for (int i = 1; i <= 7; ++i)
            settings->setValue(QString("LastUsed/S%1").arg(i), QString("2026-01-0%1").arg(i));
        // As text, this and Bare's date sort below S1's 2026-01-01. Both stations count as used
        // but stay outside the five greatest.
        settings->setValue("LastUsed/Ported", "2026-01-00");
        settings->setValue("LastUsed/Bare", "2025-12-31");
        settings->setValue("Stations/lastphonebook", "local.csv");
        settings->setValue("Stations/laststation", "Plain");
        list = Load();
        list->setSipServer("sip.test:5060", "me");
    }
    std::unique_ptr<choosestation> list;
};

// The expected order is part of the check: names come by ascending last-used text, so Never with
// no date leads, then Bare, Ported and S1 to S7.
TEST_F(Presence, SubscriptionListTable) {
    struct Case {
        int max;
        QString destination;
        QStringList want;
    } cases[] = {
        // The five greatest last-used texts; never used not subscribed.
        {5, "me@sip.test", {"u3@sip.test", "u4@sip.test", "u5@sip.test", "u6@sip.test", "u7@sip.test"}},
        // No limit: every SIP station with an address, used or not, once each; the
        // port is removed and a bare user joins the own host.
        {0,
         "me@sip.test:5060",
         {"never@sip.test", "bare@sip.test", "p@sip.test", "u1@sip.test", "u2@sip.test", "u3@sip.test",
          "u4@sip.test", "u5@sip.test", "u6@sip.test", "u7@sip.test"}},
        // Another server: only its own stations; a bare user is not on the own host.
        {0, "me@other.test", {"x@other.test"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        // The limit has to be set before the names are collected. One list serves all the cases,
        // so a result must not carry over from the case before.
        list->setPresence(true, c.max);
        QStringList names;
        list->getSubscriptionNames(&names, c.destination);
        EXPECT_EQ(names, c.want);
    }
}

TEST_F(Presence, SubscriptionsMarkStationsAndReportedStatesSetIcons) {
    list->setPresence(true, 0);
    QStringList names;
    // Besides filling names, this call marks every station's presence entry, which the next checks
    // read.
    list->getSubscriptionNames(&names, "me@sip.test");
    const Phonebook* local = list->phonebook(0);
    EXPECT_EQ(local->presence[0], kPresenceUnknown);
    EXPECT_EQ(local->presence[9], kPresenceNotSubscribed);   // RTP
    list->fillTree(true);

    // The table holds bare pointers into these arrays, so they must outlive every displayPresence
    // call below.
    QByteArray u1("u1@sip.test"), u2("u2@sip.test"), u7("u7@sip.test"), p("p@sip.test");
    presence table[4] = {};
    table[0].uri = u1.data();
    table[0].state = 1;
    table[1].uri = u2.data();
    table[1].state = 2;
    table[2].uri = u7.data();
    table[2].state = 5;
    table[3].uri = p.data();
    table[3].state = 3;
    list->displayPresence(table, 4);
    struct Want {
        int pb, i;
        const char* icon;
    } wants[] = {{0, 0, ":/PresenceAvailable"},
                 {0, 1, ":/PresenceBusy"},
                 {0, 6, ":/PresenceOnthephone"},
                 {2, 0, ":/PresenceOnthephone"},
                 {0, 11, ":/PresenceAway"}};
    for (const Want& w : wants) {
        SCOPED_TRACE(w.icon);
        ASSERT_NE(list->treeItemFor(w.pb, w.i), nullptr);
        EXPECT_EQ(Colour(list->treeItemFor(w.pb, w.i)->icon(1)), Colour(QIcon(w.icon)));
    }
    EXPECT_EQ(list->phonebook(2)->presence[0], 5);
    // 6 leaves the icon as it was; 9 and 10 show offline.
    table[0].state = 6;
    table[1].state = 9;
    table[2].state = 10;
    // Passes three entries, which leaves Ported out. S1 keeps its available icon, while S2 and S7
    // change from busy and on the phone to offline.
    list->displayPresence(table, 3);
    EXPECT_EQ(Colour(list->treeItemFor(0, 0)->icon(1)), Colour(QIcon(":/PresenceAvailable")));
    EXPECT_EQ(Colour(list->treeItemFor(0, 1)->icon(1)), Colour(QIcon(":/PresenceOffline")));
    EXPECT_EQ(Colour(list->treeItemFor(0, 6)->icon(1)), Colour(QIcon(":/PresenceOffline")));

    // Screenshot for review: the list with presence icons.
    list->show();
    list->resize(420, 560);
    table[0].state = 1;
    table[1].state = 2;
    table[2].state = 5;
    list->displayPresence(table, 4);
    // Opens every phonebook so that the picture also shows the icon of the repeated station.
    list->tree()->expandAll();
    QTest::qWait(50);
    EXPECT_EQ(Colour(list->treeItemFor(0, 0)->icon(1)), Colour(QIcon(":/PresenceAvailable")));
    // Saving an image does not create missing folders, so the path is made first.
    QDir().mkpath(zt::paths::kScreenshotDir);
    EXPECT_TRUE(list->grab().save(QString(zt::paths::kScreenshotDir) + "/station_list_presence.png"));
}

TEST_F(Presence, WhileLiveItemsAreDisabledByProtocolAndSubscription) {
    list->setPresence(true, 0);
    QStringList names;
    // The names are not used here; the call is needed because it marks which stations are
    // subscribed, and that decides which items stay enabled while live.
    list->getSubscriptionNames(&names, "me@sip.test");
    list->fillTree(true);
    // An RTP station current: every station item is disabled.
    list->selectStation(0, 9);
    list->setLiveActive(true);
    EXPECT_TRUE(list->treeItemFor(0, 0)->isDisabled());
    // Even the current station's own item is disabled when it is an RTP one.
    EXPECT_TRUE(list->treeItemFor(0, 9)->isDisabled());
    EXPECT_FALSE(list->addNewButton()->isEnabled());
    EXPECT_FALSE(list->editButton()->isEnabled());
    // A disabled item cannot be clicked into selection.
    list->on_StationList_itemClicked(list->treeItemFor(0, 0), 0);
    // The slot was called directly with a disabled item, so it has to ignore the item itself for
    // the index to stay 9.
    EXPECT_EQ(list->currentStation, 9);
    list->setLiveActive(false);
    EXPECT_FALSE(list->treeItemFor(0, 0)->isDisabled());
    EXPECT_TRUE(list->addNewButton()->isEnabled());
    // A SIP station current: subscribed stations stay selectable.
    list->selectStation(0, 0);
    list->setLiveActive(true);
    // S2 is subscribed and remains available while live; Plain is RTP and is disabled.
    EXPECT_FALSE(list->treeItemFor(0, 1)->isDisabled());
    EXPECT_TRUE(list->treeItemFor(0, 9)->isDisabled());
    list->on_StationList_itemClicked(list->treeItemFor(0, 1), 0);
    // The click changes the current station although the list is live, unlike in the RTP case
    // above.
    EXPECT_EQ(list->currentStation, 1);
    // Presence off: the whole tree.
    list->setLiveActive(false);
    list->setPresence(false, 5);
    list->setLiveActive(true);
    // With presence off the tree widget itself is disabled rather than single items, so ending the
    // live state must enable the widget again.
    EXPECT_FALSE(list->tree()->isEnabled());
    list->setLiveActive(false);
    EXPECT_TRUE(list->tree()->isEnabled());
}

}   // namespace
}   // namespace zpt
