// The settings store catalogue of the keys subsystem 8 owns or shares: on an empty
// store each owning component's reader yields the listed default, of the listed type,
// and what the owner writes back reads again as that type.
#include <QDate>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "editor_window.h"
#include "globals.h"
#include "options.h"
#include "options_fixture.h"
#include "player.h"
#include "swupdate.h"

namespace {

// Checks a table of settings keys against the objects that read and write them. CatalogueRows()
// pairs each key with its type, its default and a lambda that fetches the value from an Options or
// swupdate object bundled in Owners. One test runs the table against an empty store, another after
// both objects have written and the store was reopened. Keys kept by whole windows go through
// Cycle(), which makes and destroys the window so that it reads and then writes. The owners read
// the store when they are made, so its content must be settled before that.
struct Owners {
    Options& options;
    swupdate& update;
};

// One line of the catalogue. An invalid QVariant from read means that the owner has no member to
// ask, and the tests then take the value from the store under key.
struct Row {
    const char* key;
    int type;   // QMetaType of the value the reader holds
    // Compared together with type. A text default given as a C string becomes a QString variant,
    // so "0" here is text and not the number 0.
    QVariant fallback;
    const char* owner;
    std::function<QVariant(const Owners&)> read;
};

QVariant Text(const QString& s) { return QVariant(s); }

// Serves both as the expected date and as the injected clock's day, so the result does not depend
// on the day the test runs.
const QDate kToday(2026, 12, 10);

// Builds the table anew for each test. The lambdas capture nothing and reach the objects only
// through the Owners passed in, so one table fits whichever pair a test has made.
std::vector<Row> CatalogueRows() {
    return {
        // Options keys that other subsystems read directly.
        {"Options/DefaultSipServer", QMetaType::QString, "", "Options",
         [](auto& o) { return Text(o.options.sipServer); }},
        {"Options/pbURL", QMetaType::QString, "", "Options", [](auto& o) { return Text(o.options.pbUrl); }},
        {"Options/pbAutoLoad", QMetaType::Bool, false, "Options",
         [](auto& o) { return QVariant(o.options.pbAutoLoad); }},
        {"Options/EnableIPV6", QMetaType::Int, 0, "Options",
         [](auto& o) { return QVariant(o.options.enableIpv6); }},
        {"Options/RecordNrBits", QMetaType::Int, 16, "Options",
         [](auto& o) { return QVariant(o.options.recordNrBits); }},
        {"Options/RecordNrChannels", QMetaType::Int, 0, "Options",
         [](auto& o) { return QVariant(o.options.recordNrChannels); }},
        {"Options/ReturnStreamRecording", QMetaType::Int, 0, "Options",
         [](auto& o) { return QVariant(o.options.returnStreamRecording); }},
        {"Options/MicFaderAsLevel", QMetaType::Bool, false, "Options",
         [](auto& o) { return QVariant(o.options.micFaderShowsLevel); }},
        {"Options/FT", QMetaType::Bool, false, "Options", [](auto& o) { return QVariant(o.options.ftOn); }},
        {"Options/AutoCheckUpdates", QMetaType::Bool, true, "Options",
         [](auto& o) { return QVariant(o.options.autoCheckUpdates); }},
        {"Options/ConfigLoaded", QMetaType::QString, "Not yet loaded", "Options",
         [](auto& o) { return Text(o.options.configLoaded); }},
        // Upload switches and texts.
        {"Options/AFT", QMetaType::Bool, false, "Options", [](auto& o) { return QVariant(o.options.aftOn); }},
        {"Options/STORY", QMetaType::Bool, false, "Options",
         [](auto& o) { return QVariant(o.options.storyOn); }},
        {"Options/Reporter", QMetaType::QString, "", "Options",
         [](auto& o) { return Text(o.options.aftReporter); }},
        {"Options/Organisation", QMetaType::QString, "", "Options",
         [](auto& o) { return Text(o.options.aftOrganisation); }},
        {"Upload/URL", QMetaType::QString, "", "Options", [](auto& o) { return Text(o.options.aftUrl); }},
        {"Upload/euser", QMetaType::QString, "", "Options", [](auto& o) { return Text(o.options.aftUser); }},
        {"Upload/epassword", QMetaType::QString, "", "Options",
         [](auto& o) { return Text(o.options.aftPassword); }},
        {"Upload/FTP/On", QMetaType::Bool, true, "Options",
         [](auto& o) { return QVariant(o.options.ftpOn); }},
        {"Upload/FTP/URL", QMetaType::QString, "", "Options", [](auto& o) { return Text(o.options.ftpUrl); }},
        {"Upload/FTP/User", QMetaType::QString, "", "Options",
         [](auto& o) { return Text(o.options.ftpUser); }},
        {"Upload/FTP/Password", QMetaType::QString, "", "Options",
         [](auto& o) { return Text(o.options.ftpPassword); }},
        {"Upload/FTP/Directory", QMetaType::QString, "", "Options",
         [](auto& o) { return Text(o.options.ftpDirectory); }},
        {"Upload/FTP/Country", QMetaType::QString, "", "Options",
         [](auto& o) { return Text(o.options.ftpCountry); }},
        {"Upload/FTP/Organisation", QMetaType::QString, "", "Options",
         [](auto& o) { return Text(o.options.ftpOrganisation); }},
        {"Upload/FTP/Reporter", QMetaType::QString, "", "Options",
         [](auto& o) { return Text(o.options.ftpReporter); }},
        {"Upload/FTP/Department", QMetaType::QString, "", "Options",
         [](auto& o) { return Text(o.options.ftpDepartment); }},
        {"Upload/FTP/Departments", QMetaType::QString, "", "Options",
         [](auto& o) { return Text(o.options.ftpDepartments); }},
        {"Upload/DIRA/On", QMetaType::Bool, false, "Options",
         [](auto& o) { return QVariant(o.options.diraOn); }},
        {"Upload/DIRA/URL", QMetaType::QString, "", "Options",
         [](auto& o) { return Text(o.options.diraUrl); }},
        {"Upload/DIRA/user", QMetaType::QString, "", "Options",
         [](auto& o) { return Text(o.options.diraUser); }},
        {"Upload/DIRA/password", QMetaType::QString, "", "Options",
         [](auto& o) { return Text(o.options.diraPassword); }},
        {"Upload/DIRA/author", QMetaType::QString, "", "Options",
         [](auto& o) { return Text(o.options.diraAuthor); }},
        {"Upload/DIRA/organisation", QMetaType::QString, "", "Options",
         [](auto& o) { return Text(o.options.diraOrganisation); }},
        // The update check's group: a missing text reads as "0", a missing date as today.
        {"Update check/last", QMetaType::QDate, kToday, "swupdate",
         [](auto&) {
             // Deliberately invalid: this sends both tests to the store for the date.
             return QVariant(); /* read back from the store below */
         }},
        {"Update check/lastversion", QMetaType::QString, "0", "swupdate",
         [](auto& o) { return Text(o.update.lastVersion); }},
        {"Update check/lastdownload", QMetaType::QString, "0", "swupdate",
         [](auto& o) { return Text(o.update.lastDownload); }},
        {"Update check/lasthistory", QMetaType::QString, "0", "swupdate",
         [](auto& o) { return Text(o.update.lastHistory); }},
        {"Update check/lastinstructions", QMetaType::QString, "0", "swupdate",
         [](auto& o) { return Text(o.update.lastInstructions); }},
        {"Update check/skipversion", QMetaType::QString, "0", "swupdate",
         [](auto& o) { return Text(o.update.skipVersion); }},
    };
}

class Catalogue : public zot::OptionsStore {};

TEST_F(Catalogue, EmptyStoreGivesEveryReaderItsDefault) {
    // A key left over from elsewhere would be read as if it were a default, so the test stops here
    // if the store is not empty.
    ASSERT_TRUE(settings->allKeys().isEmpty());
    Options options;
    swupdate update(
        nullptr, true, [] { return QDateTime(kToday, QTime(9, 0)); }, [](const QUrl&) { return false; });
    // Holds references only, so options and update must outlive it and the loop below.
    const Owners owners{options, update};
    for (const Row& row : CatalogueRows()) {
        SCOPED_TRACE(row.key);
        SCOPED_TRACE(row.owner);
        QVariant value = row.read(owners);
        // Only the "Update check/last" row gets here. The stored value is taken without
        // conversion, so its type is checked as well.
        if (!value.isValid()) value = settings->value(row.key);   // a key the owner writes at once
        // Checked apart from the value because QVariant's == converts between number types: 0
        // equals false, so a bool key read as an int would pass the next line alone.
        EXPECT_EQ(value.userType(), row.type);
        EXPECT_EQ(value, row.fallback);
    }
    EXPECT_FALSE(update.isVisible());
}

// The first pair of owners writes its untouched defaults and is destroyed, then a second pair
// reads them. The expected values are therefore the same as on an empty store.
TEST_F(Catalogue, WrittenKeysReadBackWithTheirType) {
    {
        // The inner scope ends the first pair before Reopen(), so nothing of it is left to write
        // while the second pair is being checked.
        Options options;
        options.on_OK_clicked();
        swupdate update(
            nullptr, false, [] { return QDateTime(kToday, QTime(9, 0)); }, [](const QUrl&) { return false; });
        // Skipping without any version found must leave "0" in skipversion, as the table expects.
        update.on_Skip_clicked();
    }
    Reopen();
    // Made after Reopen() because the members are filled at construction; an older object would
    // only show what it already held.
    Options options;
    swupdate update(
        nullptr, false, [] { return QDateTime(kToday, QTime(9, 0)); }, [](const QUrl&) { return false; });
    const Owners owners{options, update};
    for (const Row& row : CatalogueRows()) {
        SCOPED_TRACE(row.key);
        QVariant value = row.read(owners);
        // toDate() also accepts a date kept as text. It always yields a date type, so for this row
        // the comparison with kToday is the real check: a missing key gives a null date and fails.
        if (!value.isValid()) value = settings->value(row.key).toDate();
        EXPECT_EQ(value.userType(), row.type);
        EXPECT_EQ(value, row.fallback);
    }
}

// Keys another subsystem's window both reads and writes back: one cycle of that
// window (made, which reads its keys, and destroyed, which writes them) on an empty
// store leaves the listed default, and a stored other value comes back unchanged. A
// reader and a writer that spell a key differently fail one of the two.
struct WindowRow {
    const char* key;
    int type;
    QVariant fallback;
    // Must differ from fallback. Otherwise a window that ignored the stored value and wrote its
    // default back would pass.
    QVariant other;
    const char* owner;
};

// The window lives only inside its branch, so its destructor has run when this returns and the
// caller can look at the store. An owner other than the two names makes no window and leaves the
// store as it was.
void Cycle(const QString& owner, const QString& workFolder) {
    if (owner == "Edit") {
        Edit edit(nullptr, workFolder);
    } else if (owner == "Player") {
        Player player;
    }
}

TEST_F(Catalogue, WindowsReadAndWriteTheirKeysUnderOneSpelling) {
    const WindowRow rows[] = {
        {"Editor/sortColumn", QMetaType::Int, 3, 1, "Edit"},
        {"Editor/sortOrder", QMetaType::Int, 1, 0, "Edit"},
        {"Player/SortFiles", QMetaType::Int, 0, 2, "Player"},
        {"Player/Playmode", QMetaType::Int, 0, 2, "Player"},
    };
    // The windows are not handed a store, so the global one has to be the fixture's before the
    // loop clears it and reads results from it.
    ASSERT_EQ(appSettings, settings.get());
    const QString work = root + "/work";
    for (const WindowRow& row : rows) {
        SCOPED_TRACE(row.key);
        settings->clear();
        Cycle(row.owner, work);
        const QVariant written = settings->value(row.key);
        // A writer with another spelling leaves this key absent; the invalid value then has the
        // wrong type, even where the default is 0 and toInt() would match.
        EXPECT_EQ(written.userType(), row.type);
        EXPECT_EQ(written.toInt(), row.fallback.toInt()) << "the reader's default, written back";
        // Removes what the first cycle wrote, so the second starts with the other value alone.
        settings->clear();
        settings->setValue(row.key, row.other);
        Cycle(row.owner, work);
        // For sortColumn, 1 is stored. A reader looking under another name would get its default
        // 3, and the writer would then replace the 1 with 3.
        EXPECT_EQ(settings->value(row.key).toInt(), row.other.toInt()) << "read and written under one key";
    }
}

}   // namespace
