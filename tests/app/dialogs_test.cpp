// The shell's small dialogs: the about box's clicks, the offer to call a new station,
// and the station access codes (derivation against an independent reference, the
// remembered codes in the settings, the dialog and the refusal flow).

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTimer>

#include <cstdio>
#include <iterator>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "build_paths.h"
#include "dialogs/about.h"
#include "dialogs/access_codes.h"
#include "dialogs/asktocall.h"
#include "dialogs/station_access.h"
#include "dialogs/stationpincode.h"
#include "globals.h"
#include "connection_probe.h"
#include "live_window.h"
#include "mainwindow.h"
#include "platform/xplatform.h"
#include "shell_fixture.h"

namespace {

// ---- about box ----

TEST(AboutBox, VersionBuildAndCloseResetTheBuildLine) {
    about box;
    // The spy must be attached before any click, because it counts only emissions made after it is
    // constructed.
    QSignalSpy back(&box, &about::SwitchToLive);
    EXPECT_EQ(box.size(), QSize(600, 600));
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint) << std::hex << int(box.windowFlags());
    EXPECT_TRUE(box.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_TRUE(box.isWindow());
    EXPECT_EQ(box.windowTitle(), "About Info");
    EXPECT_EQ(box.versionText(), "ZENU Subscribe V 5.3.0");
    auto* logo = box.findChild<QPushButton*>("ZenuLogo");
    logo->click();
    EXPECT_EQ(box.versionText(), "ZENU Subscribe Build 5030");
    logo->click();
    EXPECT_EQ(box.versionText(), "ZENU Subscribe V 5.3.0");
    // This third click leaves the build text showing, so that Close has something to reset.
    // Without it the version check after Close would also pass for a box that resets nothing.
    logo->click();
    box.findChild<QPushButton*>("Close")->click();
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(box.versionText(), "ZENU Subscribe V 5.3.0") << "the next opening shows the version";
    EXPECT_EQ(box.findChild<QWidget*>("ORVLogo")->accessibleName(), "Orvell");
}

TEST(AboutBox, EveryFifthClickOnTheMakersLogoShowsTheDiagnosticLine) {
    about box;
    auto* maker = box.findChild<QPushButton*>("ORVLogo");
    const QString notice = box.noticeText();
    EXPECT_TRUE(notice.contains(QString::number(QDate::currentDate().year()))) << qPrintable(notice);
    // The system line from the kernel release, read apart from the box.
    unsigned major = 0, minor = 0, micro = 0;
    // Two converted numbers are enough, since a release may lack the third. "6.8-generic" yields 6
    // and 8 and leaves micro at its initial 0, so the expected line then ends in 6.8.0.
    ASSERT_GE(
        std::sscanf(QSysInfo::kernelVersion().toLatin1().constData(), "%u.%u.%u", &major, &minor, &micro), 2);
    const QString expected = QStringLiteral("%1 Dpi/%2 Dpi - Qt %3-64r OS %4.%5.%6")
                                 .arg(box.physicalDpiX())
                                 .arg(box.logicalDpiX())
                                 .arg(qVersion())
                                 .arg(major)
                                 .arg(minor)
                                 .arg(micro);
    // The click count is read without a box and may already be above zero when this test starts,
    // so the test works on the running total. With 3 earlier clicks the line is due at clicks 2
    // and 7 (totals 5 and 10), not at 5 and 10.
    const int before = about::detailClicks();
    for (int click = 1; click <= 10; ++click) {
        maker->click();
        SCOPED_TRACE(click);
        if ((before + click) % 5 == 0) {
            EXPECT_EQ(box.noticeText(), expected);
        } else if (before + click < 5) {
            // Until the total first reaches 5 no diagnostic line can have replaced the notice.
            // Later totals between multiples of five are left unchecked, as the line may still be
            // showing then.
            EXPECT_EQ(box.noticeText(), notice);
        }
        if (click == 5 || click == 10) {
            box.updateTexts();   // the next update restores the notice
            EXPECT_EQ(box.noticeText(), notice);
        }
    }
    EXPECT_EQ(about::detailClicks(), before + 10);
}

// ---- offer to call ----

TEST(AskToCall, CallHidesFirstThenCallsAndDoneOnlyHides) {
    asktocall box;
    EXPECT_EQ(box.size(), QSize(403, 144));
    QStringList order;
    // Both signals write into one list, which shows their order relative to each other; two
    // separate signal spies would give only a count for each.
    QObject::connect(&box, &asktocall::hideme, [&] { order << "hideme"; });
    QObject::connect(&box, &asktocall::Call, [&](bool on) { order << (on ? "Call(true)" : "Call(false)"); });
    box.findChild<QPushButton*>("call")->click();
    EXPECT_EQ(order, (QStringList{"hideme", "Call(true)"}));
    // Emptying the list makes the next comparison cover the reject click alone, so a stray Call
    // there would show up as an extra entry.
    order.clear();
    box.findChild<QPushButton*>("reject")->click();
    EXPECT_EQ(order, QStringList{"hideme"});
    EXPECT_TRUE(box.findChild<QPushButton*>("call")->isDefault());
}

// ---- access codes ----

// One run of the reference for many cases: one output line per case.
QStringList reference(const QStringList& args) {
    // Single quotes keep seeds with spaces or commas in one piece and let an empty string through
    // as an argument of its own. An argument must therefore not contain an apostrophe, which would
    // end the quoting.
    QString command = QStringLiteral("python3 ") + zt::paths::kCodesReference;
    for (const QString& a : args) command += " '" + a + "'";
    // The deleter closes the pipe on return and is not run for a null pointer. The exit status is
    // dropped, so a reference that fails to run shows up as missing lines, which the callers catch
    // by comparing counts.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.toLocal8Bit().constData(), "r"), pclose);
    QStringList lines;
    if (!pipe) return lines;
    // A line must fit in 127 characters; fgets would hand back a longer one in pieces, and each
    // piece would count as a case of its own.
    char line[128] = {};
    while (std::fgets(line, sizeof line, pipe.get())) lines << QString::fromLatin1(line).trimmed();
    return lines;
}

TEST(AccessCodes, DigitsOfKnownDigests) {
    // In these cases the code is the CRC modulo 9999, padded to four digits. 0x29B1 is 10673,
    // which leaves 674 and gives "0674"; 0xFFFF is 65535, less 6 x 9999 = 59994, which gives
    // "5541". The last three sit around the wrap: 9999 and 19998 both leave 0, while 9998 stays as
    // it is.
    const struct {
        QByteArray digest;
        quint16 crc;
        const char* code;
    } cases[] = {
        {"123456789", 0x29B1, "0674"},   // the CRC's check value
        {"", 0xFFFF, "5541"},
        {QByteArray::fromHex("7daf"), 9999, "0000"},
        {QByteArray::fromHex("eb7e"), 19998, "0000"},
        {QByteArray::fromHex("e0de"), 9998, "9998"},
    };
    QStringList args{"--digits"};
    // Digests are arbitrary bytes, so they travel on the command line as hex. The empty digest
    // becomes an empty argument and still has to produce a line.
    for (const auto& c : cases) args << QString::fromLatin1(c.digest.toHex());
    const QStringList expected = reference(args);
    // This has to stop the test on a mismatch, because the loop below indexes the reference's
    // lines by case number.
    ASSERT_EQ(expected.size(), int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.digest.toHex().toStdString());
        EXPECT_EQ(Crc16CcittFalse(c.digest), c.crc);
        EXPECT_EQ(StationCodeDigits(c.digest), c.code);
        EXPECT_EQ(expected[int(i)], c.code) << "the reference agrees";
    }
}

TEST(AccessCodes, SeedsAndDatesMatchTheReference) {
    // The umlaut checks that both sides turn a seed into the same bytes, and the long seed covers
    // spaces and a comma.
    const char* const seeds[] = {"s3cr3t", "Studio Köln", "x", "a much longer seed of the station, 2026"};
    const QDate dates[] = {
        {2024, 12, 31},   // ISO week 01 of 2025
        {2025, 1, 1},   // the same week
        {2021, 1, 3},   // week 53 of 2020
        {2024, 2, 15},   // week 07: "072024"
        {2026, 12, 15},
    };
    QStringList args;
    // Seed and date go in as pairs, with dates varying fastest. Four seeds and five dates make 40
    // arguments and 20 expected lines, hence the division by two below.
    for (const char* seed : seeds)
        for (const QDate& date : dates) args << QString::fromUtf8(seed) << date.toString(Qt::ISODate);
    const QStringList expected = reference(args);
    ASSERT_EQ(expected.size(), args.size() / 2);
    // The row advances in the same nesting order in which the arguments were built: the second
    // seed with the third date is row 7. Changing one pair of loops without the other would
    // compare codes of different cases.
    int row = 0;
    for (const char* seed : seeds) {
        for (const QDate& date : dates) {
            SCOPED_TRACE(std::string(seed) + " " + date.toString(Qt::ISODate).toStdString());
            const StationCodes codes = ComputeStationCodes(QString::fromUtf8(seed), date);
            EXPECT_EQ(codes.daily + " " + codes.weekly + " " + codes.fixed, expected[row++]);
            for (const QString& code : {codes.daily, codes.weekly, codes.fixed}) {
                EXPECT_EQ(code.size(), 4);
                // A remainder modulo 9999 is at most 9998, so four nines can never come out of the
                // derivation.
                EXPECT_NE(code, "9999");
            }
        }
    }
    // A year boundary inside one ISO week: the same weekly code, different daily codes.
    const StationCodes dec31 = ComputeStationCodes("s3cr3t", {2024, 12, 31});
    const StationCodes jan1 = ComputeStationCodes("s3cr3t", {2025, 1, 1});
    EXPECT_EQ(dec31.weekly, jan1.weekly);
    EXPECT_NE(dec31.daily, jan1.daily);
}

TEST(AccessCodes, FixedCodeSeeds) {
    const struct {
        // The second seed shows that the prefix is removed wherever it occurs, not just at the
        // start, which joins 12 and 34 into "1234". The third leaves nothing, so an empty fixed
        // code is a possible result.
        const char* seed;
        const char* fixed;
    } cases[] = {{"pincode_4711", "4711"}, {"pincode_12pincode_34", "1234"}, {"pincode_", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        const StationCodes codes = ComputeStationCodes(c.seed, {2026, 12, 15});
        EXPECT_EQ(codes.fixed, c.fixed);
        EXPECT_TRUE(codes.daily.isEmpty());
        EXPECT_TRUE(codes.weekly.isEmpty());
    }
    // The prefix is case-sensitive: another spelling is an ordinary seed.
    EXPECT_FALSE(ComputeStationCodes("PINCODE_4711", {2026, 12, 15}).daily.isEmpty());
}

// Answers the access-code dialog while it runs modally: each entry is typed and Ok
// pressed; "cancel" presses Cancel. Records what the field held before each entry.
class Answerer {
public:
    // Create this before the call that opens the dialog. That call blocks in the dialog's own
    // event loop, and the timer is what gets the answers in from there. The lambda may hold a bare
    // this because the timer is a member and dies with the object.
    explicit Answerer(QStringList entries) : entries_(std::move(entries)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    int asked = 0;   // entries given
    QStringList fieldBefore;   // the field's text when each entry was typed
    std::function<void()> whileOpen;

private:
    void poll() {
        auto* dialog = qobject_cast<stationpincode*>(QApplication::activeModalWidget());
        // Until the dialog is up the tick does nothing and the timer tries again, so no entry is
        // used up too early.
        if (!dialog || !dialog->isVisible()) return;
        // This runs at each tick that finds the dialog, possibly several times for one dialog, so
        // a hook that must act once has to guard itself.
        if (whileOpen) whileOpen();
        if (entries_.isEmpty()) {
            // Running out of entries closes the dialog, so an unexpected question ends in a
            // refused check instead of a test that hangs. It does not raise asked; with an empty
            // list it is the expected true result that reveals an unwanted question.
            dialog->reject();
            return;
        }
        const QString entry = entries_.takeFirst();
        ++asked;
        auto* field = dialog->findChild<QLineEdit*>("pincode");
        // The text is taken before the entry is typed, so it shows what the dialog itself left in
        // the field, not the answer about to be given.
        fieldBefore << field->text();
        if (entry == "cancel") {
            dialog->findChild<QPushButton*>("Cancel")->click();
            return;
        }
        field->setText(entry);
        // After a wrong code the next tick finds the dialog again and gives the following entry,
        // so a list of entries plays out as successive attempts.
        dialog->findChild<QPushButton*>("Ok")->click();
    }
    QStringList entries_;
    QTimer timer_;
};

class StationCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = std::make_unique<QSettings>(home.root + "/access.ini", QSettings::IniFormat);
        // The dialog's sizes follow this global; fixing it makes the logo size checked further
        // down predictable.
        baseFontPixelSize = 13;
    }
    std::unique_ptr<stationpincode> makeDialog() {
        // The clock is a callback that reads the fixture's date when called, so a test can change
        // today and move time on for a dialog that already exists. The settings belong to the
        // fixture and outlive the dialogs made in a test body.
        return std::make_unique<stationpincode>(nullptr, settings.get(), stationpincode::PlatformProtection(),
                                                [this] { return today; });
    }
    QString remembered(const QString& name) {
        // A separate protection object does the reading, so this also shows that a stored value
        // does not depend on the instance that wrote it.
        return stationpincode::PlatformProtection().unprotect(
            settings->value("LastAccessEn/" + name).toString());
    }
    // Declared first, the home is built before the settings and destroyed after them, so the
    // folder is still there when the settings write out their last changes.
    zat::XdgHome home;   // the secure store's key file lives in the test's folder
    std::unique_ptr<QSettings> settings;
    QDate today{2026, 12, 15};
};

TEST_F(StationCodeTest, ADailyCodeIsRememberedProtectedUntilTheUtcDateChanges) {
    auto dialog = makeDialog();
    const StationCodes codes = ComputeStationCodes("s3cr3t", today);
    {
        // The wrong "1" comes first to show that a failed attempt leads to another one within the
        // same check, not to a refusal.
        Answerer answer({"1", codes.daily});
        EXPECT_TRUE(dialog->checkAccess("Studio", "s3cr3t", QString()));
        EXPECT_EQ(answer.asked, 2);
        EXPECT_EQ(answer.fieldBefore, (QStringList{"", ""}))
            << "cleared before asking and after a wrong code";
    }
    const QString stored = settings->value("LastAccessEn/Studio").toString();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(codes.daily)) << "stored protected";
    EXPECT_EQ(remembered("Studio"), codes.daily);
    {
        Answerer answer({});
        EXPECT_TRUE(dialog->checkAccess("Studio", "s3cr3t", QString()));
        EXPECT_EQ(answer.asked, 0) << "not asked again the same day";
    }
    // 15 and 16 December 2026 are a Tuesday and Wednesday of one ISO week, so the new question
    // comes from the daily code running out, not from a change of week.
    today = today.addDays(1);
    {
        Answerer answer({"cancel"});
        EXPECT_FALSE(dialog->checkAccess("Studio", "s3cr3t", QString()));
        EXPECT_EQ(answer.asked, 1) << "asked again the next day";
    }
    EXPECT_EQ(remembered("Studio"), codes.daily) << "a refusal leaves the remembered value";
}

TEST_F(StationCodeTest, AWeeklyCodeHoldsForTheIsoWeekAcrossTheYear) {
    today = {2024, 12, 30};   // Monday of week 01 of 2025
    auto dialog = makeDialog();
    const StationCodes codes = ComputeStationCodes("s3cr3t", today);
    {
        Answerer answer({codes.weekly});
        EXPECT_TRUE(dialog->checkAccess("Studio", "s3cr3t", QString()));
    }
    EXPECT_EQ(remembered("Studio"), codes.weekly);
    today = {2025, 1, 5};   // Sunday of the same week
    {
        Answerer answer({});
        EXPECT_TRUE(dialog->checkAccess("Studio", "s3cr3t", QString()));
        EXPECT_EQ(answer.asked, 0);
    }
    // This is the Monday after, the start of week 02, so the remembered code of week 01 no longer
    // matches.
    today = {2025, 1, 6};
    {
        Answerer answer({"cancel"});
        EXPECT_FALSE(dialog->checkAccess("Studio", "s3cr3t", QString()));
        EXPECT_EQ(answer.asked, 1);
    }
}

TEST_F(StationCodeTest, PermanentAndFixedCodesUnlockByNameForTheRunOnly) {
    auto dialog = makeDialog();
    const StationCodes codes = ComputeStationCodes("s3cr3t", today);
    {
        Answerer answer({codes.fixed});
        EXPECT_TRUE(dialog->checkAccess("Studio", "s3cr3t", QString()));
    }
    // The unlock is held by the dialog object alone, which is why a second dialog on the same
    // settings asks again at the end of this test.
    EXPECT_FALSE(settings->contains("LastAccessEn/Studio")) << "nothing remembered in the settings";
    {
        Answerer answer({"cancel"});
        // The unlock goes by station name: Studio being open gives no access to a station with
        // another name.
        EXPECT_FALSE(dialog->checkAccess("Outside", "other seed", QString())) << "another station is asked";
        EXPECT_EQ(answer.asked, 1);
    }
    // Thirty days on, both the daily and the weekly code have changed, so passing without a
    // question can come only from the unlock.
    today = today.addDays(30);
    {
        Answerer answer({});
        EXPECT_TRUE(dialog->checkAccess("Studio", "s3cr3t", QString()));
        EXPECT_EQ(answer.asked, 0);
    }
    // A new run (a new dialog) asks again.
    auto next = makeDialog();
    Answerer answer({"cancel"});
    EXPECT_FALSE(next->checkAccess("Studio", "s3cr3t", QString()));
    EXPECT_EQ(answer.asked, 1);
}

TEST_F(StationCodeTest, AFixedCodeStationAcceptsOnlyItsCode) {
    auto dialog = makeDialog();
    const StationCodes other = ComputeStationCodes("s3cr3t", today);
    // The first four entries must be refused and the fifth accepted, which is why the count is 5.
    // The empty entry matters because such a station has empty daily and weekly codes, and a plain
    // comparison would match it.
    Answerer answer({"", other.daily, other.weekly, "4712", "4711"});
    EXPECT_TRUE(dialog->checkAccess("Fixed", "pincode_4711", QString()));
    EXPECT_EQ(answer.asked, 5);
    EXPECT_TRUE(dialog->unlocked("Fixed"));
    // An empty code is refused even for a station that is already unlocked.
    EXPECT_FALSE(dialog->acceptCode("Fixed", ""));
}

TEST_F(StationCodeTest, TheOldPlainCodeIsCarriedOverProtectedAndTriedOnce) {
    const StationCodes codes = ComputeStationCodes("s3cr3t", today);
    // The old value must be in place before the dialog is made, because the constructor does the
    // carrying over: the checks below find it converted before any access check has run.
    settings->setValue("Stations/LastPinUsed", codes.daily);
    auto dialog = makeDialog();
    EXPECT_FALSE(settings->contains("Stations/LastPinUsed"));
    const QString carried = settings->value("Stations/LastPinUsedEn").toString();
    EXPECT_FALSE(carried.isEmpty());
    EXPECT_NE(carried, codes.daily);
    {
        Answerer answer({});
        EXPECT_TRUE(dialog->checkAccess("Studio", "s3cr3t", QString()));
        EXPECT_EQ(answer.asked, 0);
    }
    // A match moves the code from the shared key to the station's own entry, so it can no longer
    // be tried for another station.
    EXPECT_FALSE(settings->contains("Stations/LastPinUsedEn"));
    EXPECT_EQ(remembered("Studio"), codes.daily);

    // A carried-over code that does not match is removed by the first comparison.
    settings->setValue("Stations/LastPinUsed", "1234");
    auto again = makeDialog();
    // Without this check the final one would prove nothing, as the key would also be absent if the
    // code had never been carried over.
    ASSERT_TRUE(settings->contains("Stations/LastPinUsedEn"));
    Answerer answer({"cancel"});
    EXPECT_FALSE(again->checkAccess("Other", "another seed", QString()));
    EXPECT_FALSE(settings->contains("Stations/LastPinUsedEn"));
}

TEST_F(StationCodeTest, AValueThatCannotBeUnprotectedReadsAsEmptyAndAsks) {
    settings->setValue("LastAccessEn/Studio", "bm90IGEgcHJvdGVjdGVkIHZhbHVl");
    auto dialog = makeDialog();
    // The count of one shows that the dialog did open; a check that failed outright on the
    // unreadable value would also return false, but with a count of 0.
    Answerer answer({"cancel"});
    EXPECT_FALSE(dialog->checkAccess("Studio", "s3cr3t", QString()));
    EXPECT_EQ(answer.asked, 1);
}

TEST_F(StationCodeTest, TheDialogShowsTheStationAndItsForm) {
    auto dialog = makeDialog();
    QString shownName, sheet;
    QSize logo;
    Answerer answer({"cancel"});
    // The form is inspected from the tick because the check returns only after the dialog has
    // closed. The picture is saved for looking at and no expectation depends on it.
    answer.whileOpen = [&] {
        shownName = dialog->findChild<QLabel*>("station")->text();
        sheet = dialog->findChild<QLabel*>("station")->styleSheet();
        logo = dialog->findChild<QPushButton*>("logo")->size();
        const QString dir = QString(zt::paths::kScreenshotDir) + "/looks";
        QDir().mkpath(dir);
        dialog->grab().toImage().save(dir + "/stationpincode.png");
    };
    EXPECT_FALSE(dialog->checkAccess("Studio", "s3cr3t", QString()));
    EXPECT_EQ(shownName, "Studio");
    EXPECT_TRUE(sheet.startsWith("QLabel{font-size: ")) << qPrintable(sheet);
    EXPECT_EQ(logo, QSize(91, 91));   // 7 x 13 px
    EXPECT_EQ(dialog->windowTitle(), "Enter Code");
    EXPECT_EQ(dialog->findChild<QLineEdit*>("pincode")->maxLength(), 16);
    EXPECT_TRUE(dialog->isModal());
}

// ---- the main window's check and its refusal flow ----

// The station list as the check sees it: a list of seeds, the current one by index.
struct StandInStations {
    QStringList seeds;
    int current = 0;
    int firstSelected = 0;
    QList<int> delays;
    // The delayed action is kept here and not run, so the test decides when the time has passed
    // and can check the state before and after.
    std::function<void()> pending;
    int quits = 0;
};

TEST_F(StationCodeTest, ARefusalReturnsToTheFirstStationAndQuitsWhenThatOneIsProtectedToo) {
    const struct {
        const char* scenario;
        // With {"", "s3cr3t"} the fallback station has no seed and the program stays open. With
        // {"other", "s3cr3t"} the fallback is protected as well, so it quits. A single station
        // leaves nothing to fall back to, so no selection is made.
        QStringList seeds;   // the whole station list; the refused station is the last
        bool selected;
        bool quits;
    } cases[] = {
        {"first station open", {"", "s3cr3t"}, true, false},
        {"first station protected", {"other", "s3cr3t"}, true, true},
        {"the only station", {"s3cr3t"}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        QWidget stationList;
        StandInStations list;
        list.seeds = c.seeds;
        list.current = c.seeds.size() - 1;
        StationAccessHooks hooks;
        hooks.stationListWindow = [&] { return &stationList; };
        hooks.stationCount = [&] { return list.seeds.size(); };
        hooks.selectFirstStation = [&] {
            ++list.firstSelected;
            // Moving the index makes currentSeed answer for the first station from here on, which
            // is how the gate can learn whether that one is protected too.
            list.current = 0;
        };
        hooks.currentSeed = [&] { return list.seeds[list.current]; };
        hooks.schedule = [&](int ms, std::function<void()> f) {
            list.delays << ms;
            list.pending = std::move(f);
        };
        hooks.quit = [&] { ++list.quits; };
        hooks.makeDialog = [this](QWidget* parent) {
            // The list window is the dialog's parent and deletes it. It is declared before the
            // gate, so it goes last and the gate's pointer stays valid for the gate's lifetime.
            return new stationpincode(parent, settings.get(), stationpincode::PlatformProtection(),
                                      [this] { return today; });
        };
        StationAccessGate gate(hooks);
        Answerer answer({"cancel"});
        EXPECT_FALSE(gate.check("Studio", "s3cr3t", QString()));
        ASSERT_NE(gate.dialog(), nullptr);
        EXPECT_EQ(gate.dialog()->parent(), &stationList);
        EXPECT_EQ(list.firstSelected, c.selected ? 1 : 0);
        EXPECT_EQ(list.quits, 0) << "not at once";
        if (c.quits) {
            // Exactly one delayed call of 250 ms is expected, and it has to be the quit: running
            // it raises the count from 0 to 1.
            EXPECT_EQ(list.delays, QList<int>{250});
            ASSERT_TRUE(list.pending);
            list.pending();
            EXPECT_EQ(list.quits, 1);
        } else {
            EXPECT_TRUE(list.delays.isEmpty());
        }
    }
}

TEST_F(StationCodeTest, ANestedCheckIsRefusedAtOnceAndAnAcceptedCodePasses) {
    QWidget stationList;
    StationAccessHooks hooks;
    hooks.stationListWindow = [&] { return &stationList; };
    // The counting, seed, scheduling and quitting hooks stay empty here, as neither an accepted
    // code nor a nested check is expected to need them.
    hooks.makeDialog = [this](QWidget* parent) {
        return new stationpincode(parent, settings.get(), stationpincode::PlatformProtection(),
                                  [this] { return today; });
    };
    int selected = 0;
    hooks.selectFirstStation = [&] { ++selected; };
    StationAccessGate gate(hooks);
    const StationCodes codes = ComputeStationCodes("s3cr3t", today);
    Answerer answer({codes.daily});
    // Three states: -1 means the nested check has not run, 0 that it was refused and 1 that it
    // passed. The final comparison with 0 therefore also proves that it took place.
    int nested = -1;
    answer.whileOpen = [&] {
        // The call comes from a timer tick inside the outer check's modal loop, so it re-enters
        // the same gate while its dialog is open. The guard keeps later ticks from repeating it.
        if (nested < 0) nested = gate.check("Other", "seed", QString()) ? 1 : 0;
    };
    EXPECT_TRUE(gate.check("Studio", "s3cr3t", QString()));
    EXPECT_EQ(nested, 0);
    // The nested refusal must not fall back to the first station either, or it would switch
    // stations underneath the check that is still open.
    EXPECT_EQ(selected, 0);
}

// ---- the main window's own small dialogs ----

class MainWindowDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        cmdArguments = {QByteArray("zenu-subscribe")};
        portableMode = false;
    }
    // The arguments are a global shared by the whole test program, so they are emptied again for
    // the tests that follow.
    void TearDown() override { cmdArguments.clear(); }
    zat::XdgHome home;
};

TEST_F(MainWindowDialogs, AskToCallOffersTheNewStationOnceWired) {
    MainWindow window;
    window.AskToCall("Studio Nord");
    asktocall* box = window.askToCallWindow();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parent(), &window);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), "ZENU Subscribe");
    EXPECT_EQ(box->text(), "Added to station list:\nStudio Nord");
    // "Call" reaches the live panel's connect (one connection, however often the box opens).
    window.AskToCall("Studio Süd");
    // The second offer reuses the first box, so pointers taken earlier stay valid and nothing has
    // to be connected anew.
    EXPECT_EQ(window.askToCallWindow(), box);
    EXPECT_EQ(zat::ConnectionType(box, &asktocall::Call, window.livePanel(), &LiveBase::StartStopMicConnect),
              Qt::AutoConnection);
    ASSERT_TRUE(
        QObject::disconnect(box, &asktocall::Call, window.livePanel(), &LiveBase::StartStopMicConnect));
    EXPECT_FALSE(
        QObject::disconnect(box, &asktocall::Call, window.livePanel(), &LiveBase::StartStopMicConnect));
    QSignalSpy calls(box, &asktocall::Call);
    // The link to the live panel was cut above, so this click is counted by the spy without
    // starting a connect.
    box->findChild<QPushButton*>("call")->click();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(calls.count(), 1);
    window.AskToCall("Studio Süd");
    box->findChild<QPushButton*>("reject")->click();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(calls.count(), 1) << "Done only hides";
}

TEST_F(MainWindowDialogs, TheAboutBoxIsOneTopLevelWindowHiddenByItsClose) {
    MainWindow window;
    window.ShowAbout();
    QWidget* box = window.aboutWindow();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parent(), nullptr);
    EXPECT_TRUE(box->isVisible());
    // Leaving the build text up before closing makes the last check meaningful: the reopened box
    // is the same object and must show the version again.
    box->findChild<QPushButton*>("ZenuLogo")->click();
    box->findChild<QPushButton*>("Close")->click();
    EXPECT_FALSE(box->isVisible());
    window.ShowAbout();
    EXPECT_EQ(window.aboutWindow(), box);
    EXPECT_EQ(qobject_cast<about*>(box)->versionText(), "ZENU Subscribe V 5.3.0");
}

}   // namespace
