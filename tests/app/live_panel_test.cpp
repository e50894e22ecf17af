// The live panel against a real CLiveLib without peers: the UpdateCall reactions,
// the guard question, the fader scales, the layout and themes (with screenshots),
// the play-file errors, the key column, talk-back, the Cue button and the
// microphone pop-up.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QSettings>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "build_paths.h"
#include "live/button_long_press.h"
#include "clivelib.h"
#include "globals.h"
#include "live/live_window.h"
#include "live/mic_popup.h"
#include "looks/looks.h"
#include "media_install.h"
#include "modal_closer.h"
#include "style_images.h"
#include "tempdir.h"
#include "ui_livewindow.h"

namespace {

// A panel on a real binding (no engine until a test starts one), its settings in
// a folder of the test and a stand-in main window as the pop-up's parent.
class LivePanel : public ::testing::Test {
protected:
    void SetUp() override {
        settings =
            std::make_unique<QSettings>(QString::fromStdString(dir.File("live.ini")), QSettings::IniFormat);
        appSettings = settings.get();
        liveLib = &lib;
        StationProfileInitDefaults(&station);
        std::snprintf(station.name, sizeof station.name, "Studio");
        // Shown, so that the panel (its child) is shown, resized and laid out at once.
        main.resize(900, 700);
        main.show();
    }
    void TearDown() override {
        panel.reset();
        liveLib = nullptr;
        appSettings = nullptr;
    }
    LiveWindow& Make() {
        panel = std::make_unique<LiveWindow>(&main);
        panel->reloadTheme(0);
        panel->NewProfile(&station, 0);
        return *panel;
    }
    Ui::LiveWindow& form() { return *panel->form(); }
    static void Quietly(QAbstractButton* b, bool on) {
        const QSignalBlocker q(b);
        b->setChecked(on);
    }

    zt::TempDir dir{"live"};
    std::unique_ptr<QSettings> settings;
    CLiveLib lib;
    StationProfile station{};
    QWidget main;
    std::unique_ptr<LiveWindow> panel;
};

// ---- UpdateCall ----

struct CallRow {
    int code;
    const char* caller;
    bool connectBefore, micBefore;
    bool connectAfter, micAfter;
    const char* status;   // the "Station" text afterwards
    const char* box;   // "title|text" of the one box, or empty
};

const CallRow kCallRows[] = {
    {0, "x", true, true, true, false, "Studio", ""},
    {101, "x", true, true, true, false, "Studio", ""},
    {2, "x", true, true, true, true, "Studio", ""},
    {3, "x", true, true, false, true, "Studio", "Connect error|Wrong user name or password."},
    {4, "bob", true, true, true, true, "bob", ""},
    {4, "", true, true, true, true, "Studio", ""},
    {5, "bob", true, true, true, true, "Studio", ""},
    {6, "bob", true, true, true, false, "Studio", "Connect error|No answer"},
    {9, "bob", true, true, true, false, "Studio",
     "Connect error|Tried to call bob\nBut that user is not online."},
    {10, "bob", true, true, true, false, "Studio",
     "Connect error|Tried to call bob\nBut that user cancelled the call."},
    {11, "bob", true, true, true, false, "Studio", "Connect error|Tried to call bob\nBut that user is busy."},
    {12, "bob", true, true, true, false, "Studio",
     "Connect error|Tried to call bob\nBut that user refused the requested format."},
    {14, "bob", true, true, true, false, "Studio",
     "Connect error|Tried to call bob\nBut that user does not seem to exist."},
    {16, "x", true, true, true, false, "Studio",
     "Connect error|Call refused by SIP server.\nMaybe you're not registered ?"},
    {17, "x", true, true, true, false, "Studio", "Connect error|Malformed response received."},
    {18, "x", true, true, false, true, "Studio", "Connect error|SIP Server down."},
    {19, "carol", true, false, true, true, "carol", ""},
    {20, "x", true, true, true, false, "Studio", "Connect error|Time out.\nNo input stream anymore."},
    {21, "x", true, true, false, true, "Studio", ""},
    {22, "x", true, false, true, true, "Studio", ""},
    {23, "x", true, true, true, false, "Studio", ""},
    {110, "17", true, true, true, true, "SIP registering..", ""},
    {181, "x", true, true, false, true, "Studio", "Connect error|SIP Server not known,"},
    {182, "x", true, true, false, true, "Studio",
     "Connect error|Can not register.\nMaybe username or password wrong ?"},
    {25, "x", true, true, true, true, "Studio", ""},
    {50, "x", true, true, true, true, "Studio", ""},
    {57, "x", true, true, true, true, "Studio", ""},
    {201, "x", true, true, true, true, "Studio", ""},
    {202, "x", true, true, true, true, "Studio", ""},
    {999, "x", true, true, true, true, "Studio", ""},
};

// Each code from a streaming, guarded panel: the buttons, the text and the box
// follow the code, and no unchecking asks the guard question.
TEST_F(LivePanel, UpdateCallCodesDriveButtonsTextsAndBoxes) {
    LiveWindow& p = Make();
    p.buttonGuard = true;
    int asked = 0;
    p.askDisconnect = [&] {
        ++asked;
        return false;
    };
    for (const CallRow& r : kCallRows) {
        SCOPED_TRACE(r.code);
        lib.callState = StateStreaming;
        lib.live = true;
        Quietly(form().ConnectButton, r.connectBefore);
        Quietly(form().MicButton, r.micBefore);
        p.activity = (r.connectBefore ? ActivityConnected : 0) | (r.micBefore ? ActivityMicOn : 0);
        p.setStatusText("Studio");
        form().ConnectButton->setStyleSheet("before");
        form().MicButton->setStyleSheet("before");
        zt::ModalCloser closer;
        p.UpdateCall(r.caller, r.code);
        EXPECT_EQ(form().ConnectButton->isChecked(), r.connectAfter);
        EXPECT_EQ(form().MicButton->isChecked(), r.micAfter);
        EXPECT_EQ(form().Station->text().toStdString(), r.status);
        EXPECT_EQ(closer.Closed().join("\n").toStdString(), r.box);
        EXPECT_TRUE(p.buttonGuard);
        // Styles: confirmed on for 2 and 5, the off style after an unchecking.
        if (r.code == 2 || r.code == 5) { EXPECT_EQ(form().ConnectButton->styleSheet(), p.toolOnStyle); }
        if (r.code == 4 || r.code == 5) { EXPECT_EQ(form().MicButton->styleSheet(), p.mainOnStyle); }
        if (r.micBefore && !r.micAfter) { EXPECT_EQ(form().MicButton->styleSheet(), p.mainOffStyle); }
        if (r.connectBefore && !r.connectAfter) {
            EXPECT_EQ(form().ConnectButton->styleSheet(), p.toolOffStyle);
        }
        if (r.code == 110) { EXPECT_EQ(form().connectTime->text(), "17"); }
        if (r.code == 25 || r.code == 50 || r.code == 57 || r.code == 201 || r.code == 202 || r.code == 999) {
            EXPECT_EQ(form().ConnectButton->styleSheet(), "before");
            EXPECT_EQ(form().MicButton->styleSheet(), "before");
        }
    }
    EXPECT_EQ(asked, 0);
    // The guard itself works: the same unchecking by hand while streaming asks, and
    // the refusal keeps the microphone on.
    lib.callState = StateStreaming;
    lib.live = true;
    Quietly(form().MicButton, true);
    form().MicButton->setChecked(false);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form().MicButton->isChecked());
}

TEST_F(LivePanel, IncomingCallTextAlternatesAndRingingBlinks) {
    LiveWindow& p = Make();
    // Shown at its size, as the program shows it: the texts are fitted to the display.
    p.show();
    p.resize(320, 460);
    QApplication::processEvents();
    LiveWindow::incomingCallCounter = 0;
    LiveWindow::ringingToggle = false;
    const char* expected[] = {"Incoming call from: bob", "bob", "Incoming call from: bob"};
    for (const char* e : expected) {
        p.UpdateCall("bob", 1);
        EXPECT_EQ(form().Station->text().toStdString(), e);
    }
    p.UpdateCall("", 7);
    EXPECT_EQ(form().DisplayAntenna->styleSheet(), p.antennaStyles[1]);
    p.UpdateCall("", 7);
    EXPECT_EQ(form().DisplayAntenna->styleSheet(), p.antennaStyles[0]);
    p.UpdateCall("", 110);
    EXPECT_EQ(form().Station->text(), "Studio");
    EXPECT_EQ(form().connectTime->text(), "");
}

// A caller's name too long for the display: drawn no smaller than the panel's own
// text, cut with an ellipsis, whole in the tool tip, and fitted again from the whole
// name when the panel grows.
TEST_F(LivePanel, ALongCallerNameIsElidedAtTheNormalSizeNotShrunk) {
    LiveWindow& p = Make();
    p.show();
    p.resize(320, 460);
    QApplication::processEvents();
    const int normal = QFontInfo(p.font()).pixelSize();
    LiveWindow::incomingCallCounter = 0;
    const QString caller = "Bartholomew Featherstonehaugh-Cholmondeley of the Northern Highlands Studio";
    QPushButton* station = form().Station;
    ASSERT_EQ(station->toolTip(), "Select a station...");
    for (const QString& whole : {"Incoming call from: " + caller, caller}) {
        SCOPED_TRACE(whole.toStdString());
        p.UpdateCall(caller, 1);
        QApplication::processEvents();
        EXPECT_GE(QFontInfo(station->font()).pixelSize(), normal);
        EXPECT_TRUE(station->text().endsWith(QChar(0x2026))) << station->text().toStdString();
        EXPECT_TRUE(whole.startsWith(station->text().chopped(1))) << station->text().toStdString();
        EXPECT_LE(station->fontMetrics().horizontalAdvance(station->text()), station->width());
        EXPECT_EQ(station->toolTip(), whole);
    }
    const QString narrow = station->text();
    p.resize(800, 460);
    QApplication::processEvents();
    p.newsize(p.rect());
    QApplication::processEvents();
    EXPECT_GT(station->text().size(), narrow.size()) << station->text().toStdString();
    EXPECT_TRUE(caller.startsWith(station->text().chopped(1))) << station->text().toStdString();
    EXPECT_EQ(station->toolTip(), caller);
    p.UpdateCall("bob", 1);
    EXPECT_EQ(station->text(), "Incoming call from: bob");
    EXPECT_EQ(station->toolTip(), "Select a station...");
}

TEST(LiveClock, ConnectionClockAndAntennaFrames) {
    const std::pair<qint64, const char*> clocks[] = {
        {0, "00:00"}, {61000, "01:01"}, {3599000, "59:59"}, {3723000, "1:02:03"}, {90061000, "1 d 1:01:01"}};
    for (const auto& c : clocks) EXPECT_EQ(ConnectionClockText(c.first).toStdString(), c.second) << c.first;
    EXPECT_EQ(AntennaFrame(StateConnected, 5000), 0);
    EXPECT_EQ(AntennaFrame(StateStreaming, 0), 0);
    EXPECT_EQ(AntennaFrame(StateStreaming, 1), 1);
    EXPECT_EQ(AntennaFrame(StateStreaming, 399), 1);
    EXPECT_EQ(AntennaFrame(StateStreaming, 400), 2);
    EXPECT_EQ(AntennaFrame(StateStreaming, 2399), 6);
    EXPECT_EQ(AntennaFrame(StateStreaming, 2400), 1);
}

// ---- the guard question ----

struct GuardRow {
    int state;
    bool live, guard;
    int compat;
    int reason;
    bool asks;
};

TEST_F(LivePanel, ConfirmDisconnectAsksOnlyWhereAStreamOrCallEnds) {
    const GuardRow rows[] = {
        {StateRegistered, true, true, 0, 0, false},
        {StateRegistered, true, true, 0, 4, false},
        // A connected SIP call ends with the window: closing asks.
        {StateConnected, false, false, 0, 0, true},
        {StateConnected, true, true, 0, 4, false},
        {StateConnected, true, true, 0, 8, false},
        {StateStreaming, true, false, 0, 0, true},
        {StateStreaming, true, false, 0, 4, false},
        {StateStreaming, true, true, 0, 4, true},
        {StateStreaming, true, true, 0, 8, true},
        {StateStreaming, true, true, 3, 8, false},
        {StateStreaming, true, true, 3, 4, true},
        {StateStreaming, false, true, 0, 4, false},
    };
    LiveWindow& p = Make();
    for (const GuardRow& r : rows) {
        SCOPED_TRACE(testing::Message() << r.state << " reason " << r.reason << " compat " << r.compat);
        station.compatMode = static_cast<uint8_t>(r.compat);
        p.NewProfile(&station, 0);
        lib.callState = r.state;
        lib.live = r.live;
        p.buttonGuard = r.guard;
        int asked = 0;
        p.askDisconnect = [&] {
            ++asked;
            return false;
        };
        EXPECT_EQ(p.confirmDisconnect(r.reason), !r.asks);
        EXPECT_EQ(asked, r.asks ? 1 : 0);
    }
    // The box itself: "No" keeps the stream, and its text is the guard's.
    p.askDisconnect = nullptr;
    lib.callState = StateStreaming;
    lib.live = true;
    zt::ModalCloser closer;
    EXPECT_FALSE(p.confirmDisconnect(0));
    EXPECT_EQ(closer.Closed().join("").toStdString(),
              "Button Guard|This will stop the Live Stream.\n\nDisconnect ?");
    lib.callState = StateIdle;
    lib.live = false;
}

// ---- faders ----

TEST(LiveFaders, BothScalesBothWays) {
    const std::pair<int, double> linear[] = {{-5, -20}, {0, -20}, {14, -6}, {20, 0}, {40, 20}, {55, 20}};
    for (const auto& c : linear) EXPECT_DOUBLE_EQ(MicFaderToDb(0, c.first), c.second) << c.first;
    const std::pair<int, double> level[] = {{0, -60},  {100, -30}, {180, -6}, {200, 0},
                                            {300, 10}, {400, 20},  {450, 20}};
    for (const auto& c : level) EXPECT_NEAR(MicFaderToDb(1, c.first), c.second, 1e-9) << c.first;
    EXPECT_EQ(MicDbToFader(0, -6.0), 14);
    EXPECT_EQ(MicDbToFader(0, -30.0), 0);
    EXPECT_EQ(MicDbToFader(1, -6.0), 180);
    EXPECT_EQ(MicDbToFader(1, -80.0), 0);
    EXPECT_EQ(MicDbToFader(1, 10.0), 300);
    EXPECT_EQ(MicLevelTooltip(-60.0), QString::fromUtf8("Mic level\n−∞ dB"));
    EXPECT_EQ(MicLevelTooltip(-59.5), "Mic level\n-59.5 dB");
    EXPECT_EQ(MicLevelTooltip(6.0), "Mic level\n6.0 dB");
}

// The level scale switched on at -6 dB: the slider moves 14 -> 180 with its signals
// blocked and -6 dB is applied once.
TEST_F(LivePanel, SwitchingToTheLevelFaderKeepsTheLevel) {
    LiveWindow& p = Make();
    form().MicLevel->setValue(14);
    EXPECT_DOUBLE_EQ(lib.micLevelDb, -6.0);
    int moves = 0;
    QObject::connect(form().MicLevel, &QSlider::valueChanged, [&](int) { ++moves; });
    settings->setValue("Options/MicFaderAsLevel", true);
    p.applyMicFaderMode();
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(form().MicLevel->maximum(), 400);
    EXPECT_EQ(form().MicLevel->value(), 180);
    EXPECT_NEAR(lib.micLevelDb, -6.0, 1e-9);
    EXPECT_EQ(form().MicLevel->toolTip(), "Mic level\n-6.0 dB");
    form().MicLevel->setValue(0);
    EXPECT_DOUBLE_EQ(lib.micLevelDb, -60.0);
    EXPECT_EQ(form().MicLevel->toolTip(), QString::fromUtf8("Mic level\n−∞ dB"));
    // Positions are stored on hide, in the scale they were set in.
    form().HeadPhoneLevel->setValue(31);
    EXPECT_DOUBLE_EQ(lib.headphoneLevelDb, 11.0);
    p.show();
    p.hide();
    EXPECT_EQ(settings->value("Buttons/MicLevel").toInt(), 0);
    EXPECT_EQ(settings->value("Buttons/HPLevel").toInt(), 31);
}

// Stored positions come back in the stored scale and reach the binding, also the
// one that equals the form's own.
TEST_F(LivePanel, RestoreLevelsFromSettings) {
    settings->setValue("Options/MicFaderAsLevel", true);
    settings->setValue("Buttons/MicLevel", 20);
    settings->setValue("Buttons/HPLevel", 31);
    settings->setValue("Buttons/PlayLevel", -3.5);
    settings->setValue("Buttons/Solo", false);
    lib.micLevelDb = 99.0;
    LiveWindow& p = Make();
    EXPECT_EQ(p.micFaderMode, 1);
    EXPECT_EQ(form().MicLevel->value(), 20);
    EXPECT_NEAR(lib.micLevelDb, -54.0, 1e-9);
    EXPECT_DOUBLE_EQ(lib.headphoneLevelDb, 11.0);
    EXPECT_DOUBLE_EQ(lib.playLevelDb, -3.5);
    EXPECT_FALSE(lib.solo);
    EXPECT_EQ(form().recordcounter->text(), "0:00");
    EXPECT_FALSE(p.pushToTalk);
}

// ---- sizes, layout and themes ----

struct FitRow {
    int buttonWidth, textWidth, pixelSize, floorPixels;
    int fitted;
};

TEST(LiveFonts, FitButtonFontShrinksNoFurtherThanTheNormalSize) {
    const FitRow rows[] = {
        {100, 300, 18, 7, 7},   // 18 * 85 >> 8 = 5, raised to the floor
        {100, 300, 18, 13, 13},   // the rest is elided
        {100, 150, 18, 7, 11},  {100, 150, 18, 13, 13},
        {100, 300, 18, 18, 0},   // the floor is its size: kept, and elided
        {100, 300, 12, 13, 0},   // already below the floor: never grown
        {100, 100, 18, 13, 0},
    };
    for (const FitRow& r : rows)
        EXPECT_EQ(FittedFontPixels(r.buttonWidth, r.textWidth, r.pixelSize, r.floorPixels), r.fitted)
            << r.buttonWidth << " " << r.textWidth << " " << r.pixelSize << " " << r.floorPixels;
    EXPECT_FLOAT_EQ(LiveScale(QSize(800, 400)), 1.25f);
    EXPECT_FLOAT_EQ(LiveScale(QSize(320, 460)), 1.0f);
    EXPECT_FLOAT_EQ(LiveScale(QSize(640, 1380)), 2.0f);
}

TEST_F(LivePanel, FitButtonFontOnARealButton) {
    LiveWindow& p = Make();
    const int normal = QFontInfo(p.font()).pixelSize();
    ASSERT_LT(normal, 18);
    QPushButton b;
    QFont f = b.font();
    f.setPixelSize(18);
    b.setFont(f);
    b.setFixedWidth(100);
    b.setText(QString(60, 'W'));
    b.show();
    p.fitButtonFont(&b);
    EXPECT_EQ(b.styleSheet(), QString("QPushButton{font: normal %1px; } ").arg(normal));
    EXPECT_TRUE(b.text().endsWith(QChar(0x2026))) << b.text().toStdString();
    EXPECT_LE(b.fontMetrics().horizontalAdvance(b.text()), b.width());
    EXPECT_EQ(b.toolTip(), QString(60, 'W'));
    // Wide enough again: the whole text comes back from what was kept, the tip goes.
    b.setFixedWidth(2000);
    p.fitButtonFont(&b);
    EXPECT_EQ(b.text(), QString(60, 'W'));
    EXPECT_EQ(b.styleSheet(), "");
    EXPECT_EQ(b.toolTip(), "");
    b.setText("W");
    p.fitButtonFont(&b);
    EXPECT_EQ(b.styleSheet(), "");
    // Texts go on buttons without mnemonics; an empty text keeps the old one.
    p.setStatusText("Rock & Roll");
    EXPECT_EQ(form().Station->text(), "Rock && Roll");
    p.setStatusText("");
    EXPECT_EQ(form().Station->text(), "Rock && Roll");
}

void SaveShot(QWidget& w, const QString& name) {
    const QString folder = QString(zt::paths::kScreenshotDir);
    QDir().mkpath(folder);
    const QImage image = w.grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(folder + "/" + name + ".png")) << name.toStdString();
}

// Four themes, two orientations, idle and in a call: the arrangement, the scale and
// the theme colours; each written as a screenshot.
TEST_F(LivePanel, ThemesAndOrientationsWithScreenshots) {
    LiveWindow& p = Make();
    p.show();
    const char* displays[] = {"#9d987f", "#838c93", "#9f8c6e", "rgba(255,255,255,50)"};
    for (int theme = 0; theme < 4; ++theme) {
        // The panel's minimum height is 460: the widest landscape it takes at that height.
        for (const QSize size : {QSize(320, 460), QSize(800, 460)}) {
            const bool landscape = size.width() > size.height();
            SCOPED_TRACE(testing::Message() << theme << (landscape ? " landscape" : " portrait"));
            p.resize(size);
            QApplication::processEvents();
            looks::ApplySkin(theme);
            p.reloadTheme(theme);
            EXPECT_EQ(p.displayColour.toStdString(), displays[theme]);
            EXPECT_FLOAT_EQ(p.scale, LiveScale(p.size()));
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            QGridLayout* g = form().gridLayout;
            g->getItemPosition(g->indexOf(form().sliderswidget), &row, &column, &rowSpan, &columnSpan);
            QApplication::processEvents();
            if (landscape) {
                EXPECT_EQ(row, 0);
                EXPECT_EQ(column, 1);
                EXPECT_EQ(rowSpan, 2);
                EXPECT_GE(form().sliderswidget->x(), form().DisplayFrame->geometry().right());
                EXPECT_EQ(form().PlayButton->width(), int(70 * p.scale));
            } else {
                EXPECT_EQ(row, 2);
                EXPECT_EQ(column, 0);
                EXPECT_GE(form().sliderswidget->y(), form().buttonFrame->geometry().bottom());
                EXPECT_EQ(form().PlayButton->width(), 70);
            }
            EXPECT_TRUE(
                p.rect().contains(form().MicButton->mapTo(&p, form().MicButton->rect().bottomRight())));
            const QString tag =
                QString("live_theme%1_%2").arg(theme).arg(landscape ? "landscape" : "portrait");
            SaveShot(p, tag + "_idle");
            Quietly(form().ConnectButton, true);
            Quietly(form().MicButton, true);
            p.activity = ActivityConnected | ActivityMicOn;
            p.UpdateCall("bob", 5);
            p.UpdateStatusLabel({"Q\n", "5"});
            p.updateDisplay();
            EXPECT_EQ(form().DisplayAntenna->styleSheet(), p.antennaStyles[1]);
            EXPECT_FALSE(form().About->isEnabled());
            SaveShot(p, tag + "_call");
            Quietly(form().ConnectButton, false);
            Quietly(form().MicButton, false);
            p.activity = 0;
            p.updateDisplay();
            EXPECT_TRUE(form().About->isEnabled());
        }
    }
    // 800 x 400 as the main window hands it over: landscape at 1.25.
    p.newsize(QRect(0, 0, 800, 400));
    EXPECT_FLOAT_EQ(p.scale, 1.25f);
    EXPECT_EQ(form().gridLayout->rowStretch(2), 0);
    EXPECT_EQ(form().PlayButton->width(), 87);
    EXPECT_EQ(form().RecordButton->width(), 58);
    // -1 recomputes sizes only and keeps the last theme's colours.
    p.reloadTheme(-1);
    EXPECT_EQ(p.displayColour.toStdString(), displays[3]);
}

// Every image the panel's styles and icons name loads in every skin: a missing one
// leaves a button blank without a word.
TEST_F(LivePanel, EveryImageThePanelNamesLoadsInEverySkin) {
    LiveWindow& p = Make();
    p.show();
    // Styles the panel sets only in some states; the LED and display literals of the
    // call-state code.
    const QStringList fixed = {":/LEDGray",          ":/LEDGreen",           ":/LEDAmber",
                               ":/LEDRed",           ":/DisplayPlay",        ":/DisplayPlayOff",
                               ":/DisplayPlaylist",  ":/DisplayPlaylistOff", ":/DisplayRecord",
                               ":/DisplayRecordOff", ":/TalkBackOn",         ":/TalkBackOff",
                               ":/RecordButton",     ":/PlayButton",         ":/MicButton",
                               ":/ConnectButton",    ":/DirButton"};
    for (int theme = 0; theme < 4; ++theme) {
        SCOPED_TRACE(theme);
        ASSERT_TRUE(looks::ApplySkin(theme));
        p.reloadTheme(theme);
        QStringList sheets = zt::WidgetStyleSheets(&p);
        for (const QString* s : {&p.toolOffStyle, &p.toolOnStyle, &p.toolTryingStyle, &p.mainOffStyle,
                                 &p.mainOnStyle, &p.mainTryingStyle, &p.headphoneStyle, &p.cueStyle,
                                 &p.cueMutedStyle, &p.muteCueOnStyle, &p.muteCueOffStyle})
            sheets << *s;
        for (const QString& s : p.antennaStyles) sheets << s;
        const QStringList named = zt::StyleSheetImages(sheets);
        EXPECT_TRUE(named.contains("theme:BackGround"));
        EXPECT_TRUE(named.contains(":/DisplayAntenna-4"));
        EXPECT_EQ(zt::ImagesThatDoNotLoad(named + fixed).join(" ").toStdString(), "");
    }
    looks::ApplySkin(0);
}

// ---- play file ----

TEST(LivePlayErrors, TextsAndBoxesByCode) {
    struct Row {
        const char* name;
        int code;
        bool exists;
        const char* title;
        const char* text;
    };
    const Row rows[] = {
        {"a.wav", 1, false, "Can not load file", "File not found"},
        {"a.WAV", 2, true, "Can not load file", "Unsupported sample-rate."},
        {"a.bwf", 3, true, "Can not load file", "Only 16, 24 or 32-bit files allowed."},
        {"a.wav", 5, true, "Can not load file", "File error 5"},
        {"a.wav", 6, true, "Can not load file", "Unsupported data Format 6"},
        {"list.zpl", 2, true, "Can not load playlist", "At least one file has Unsupported sample-rate."},
        {"list.ZPL", 1, false, "Can not load playlist", "Maybe a referred file doesn't exist?"},
        {"notes.txt", 1, true, "", ""},
    };
    for (const Row& r : rows) {
        const PlayLoadBox box = PlayLoadErrorBox(r.name, r.code, r.exists);
        EXPECT_EQ(box.title.toStdString(), r.title) << r.name << " " << r.code;
        EXPECT_EQ(box.text.toStdString(), r.text) << r.name << " " << r.code;
    }
}

// Real files through the binding: a text file and a missing sound file leave no
// play file and clear the stored one; only the sound file shows a box.
TEST_F(LivePanel, RefusedPlayFilesLeaveNoPlayFile) {
    LiveWindow& p = Make();
    const QString text = QString::fromStdString(dir.File("notes.txt"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not audio");
    f.close();
    std::vector<QString> editor;
    QObject::connect(&lib, &CLiveLib::NewPlayFileEditor, [&](QString path, int) { editor.push_back(path); });
    settings->setValue("Files/Play", "/old/file.wav");
    {
        zt::ModalCloser closer;
        p.NewPlayName(text);
        EXPECT_TRUE(closer.Closed().isEmpty());
    }
    EXPECT_EQ(form().PlayFile->text(), "Play from... press me");
    EXPECT_EQ(settings->value("Files/Play").toString(), "");
    EXPECT_TRUE(lib.playFilePath.isEmpty());
    ASSERT_FALSE(editor.empty());
    EXPECT_EQ(editor.back(), "nonextistentfile.wav");
    zt::ModalCloser closer;
    p.NewPlayName(QString::fromStdString(dir.File("gone.wav")));
    EXPECT_EQ(closer.Closed().join("").toStdString(), "Can not load file|File not found");
    EXPECT_TRUE(lib.playItems.empty());
}

// The station list opens only while the panel is idle (or always connected); the
// about box once per click.
TEST_F(LivePanel, StationAndAboutButtons) {
    LiveWindow& p = Make();
    QSignalSpy stations(&p, &LiveBase::ChooseStations);
    QSignalSpy about(&p, &LiveBase::SwitchToABout);
    QTest::mouseClick(form().Station, Qt::LeftButton);
    EXPECT_EQ(stations.count(), 1);
    p.activity = ActivityConnected;
    QTest::mouseClick(form().Station, Qt::LeftButton);
    EXPECT_EQ(stations.count(), 1);
    p.activity = 0;
    QTest::mouseClick(form().About, Qt::LeftButton);
    EXPECT_EQ(about.count(), 1);
}

// Switch-on failures uncheck their button again, so the checked state never claims
// what did not happen.
TEST_F(LivePanel, RefusedSwitchesUncheckTheirButtons) {
    LiveWindow& p = Make();
    zt::ModalCloser closer;
    QTest::mouseClick(form().RecordButton, Qt::LeftButton);   // no recording target
    EXPECT_FALSE(form().RecordButton->isChecked());
    EXPECT_EQ(p.activity & ActivityRecording, 0);
    p.UpdateCall("", 301);
    EXPECT_FALSE(form().RecordButton->isChecked());
    p.StartPlay(-1);   // no play file
    EXPECT_FALSE(form().PlayButton->isChecked());
    EXPECT_EQ(p.activity & ActivityPlaying, 0);
    QTest::mouseClick(form().PlayButton, Qt::LeftButton);
    EXPECT_FALSE(form().PlayButton->isChecked());
    EXPECT_EQ(p.activity, 0);
    EXPECT_TRUE(closer.Closed().isEmpty());

    // The live input check while the microphone cannot go live: Mic stays off, the
    // cue as it was, the headphones back on, and the answer says whether cue is on.
    StationProfileInitDefaults(&lib.profile);
    lib.profile.protocol = lib.settings.protocol = 32;
    lib.settings.station = &lib.profile;
    lib.startAudio = [](bool) { return QString("No audio device"); };
    EXPECT_FALSE(p.on_MicAndCue(true));
    EXPECT_FALSE(form().MicButton->isChecked());
    EXPECT_FALSE(lib.CueOn());
    EXPECT_FALSE(form().HeadPhoneButton->isChecked());
    EXPECT_EQ(closer.Closed().join("").toStdString(), "Mic error|No audio device");
    lib.StopEngine();
}

// A new recording target: label and settings follow; asking again for the same
// name, folder and pattern changes nothing and does not reload the play file.
TEST_F(LivePanel, NewRecordNameOnlyActsOnAChange) {
    InstallMediaServices(lib.media);
    LiveWindow& p = Make();
    p.setRecordFolder(QString::fromStdString(dir.File("rec")));
    EXPECT_TRUE(QDir(QString::fromStdString(dir.File("rec"))).exists());
    int reloads = 0;
    QObject::connect(&lib, &CLiveLib::NewPlayFileEditor, [&](QString, int) { ++reloads; });
    zt::ModalCloser closer;
    p.NewRecordName("take", "%b_%n");
    EXPECT_EQ(settings->value("Files/Record").toString(), "take");
    EXPECT_EQ(settings->value("Files/RecordFormat").toString(), "%b_%n");
    EXPECT_EQ(form().RecordFile->text(), lib.GetRecordName());
    EXPECT_NE(form().RecordFile->text(), "Record to... press me");
    const int after = reloads;
    EXPECT_GE(after, 1);
    p.NewRecordName("take", "%b_%n");
    EXPECT_EQ(reloads, after);
    p.NewRecordName("", "%b_%n");
    EXPECT_EQ(settings->value("Files/Record").toString(), "take");
    // A provisioning object names the target the same way.
    p.updateWithJSON(QJsonObject{{"opt_rec_name", "show"}});
    EXPECT_EQ(settings->value("Files/Record").toString(), "show");
}

TEST_F(LivePanel, WallClockLivesOnlyWhileShown) {
    LiveWindow& p = Make();
    p.show();
    p.newsize(QRect(0, 0, 640, 920));
    p.setClockVisible(true);
    ASSERT_NE(p.clockTimer, nullptr);
    EXPECT_EQ(p.clockTimer->interval(), 200);
    EXPECT_TRUE(form().rt_clock->isVisible());
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(form().rt_clock->text()).hasMatch())
        << form().rt_clock->text().toStdString();
    EXPECT_TRUE(form().rt_clock->styleSheet().contains("font: normal 48px"));
    p.setClockVisible(false);
    EXPECT_EQ(p.clockTimer, nullptr);
    EXPECT_FALSE(form().rt_clock->isVisible());
    EXPECT_FALSE(p.clockOn);
}

// ---- keys, talk-back and the Cue button ----

TEST_F(LivePanel, KeyColumn) {
    LiveWindow& p = Make();
    for (int code : {0, 1, 2, 12, 13, 17, 99}) EXPECT_EQ(p.KeyCommand(code, nullptr), 0) << code;
    EXPECT_EQ(p.KeyCommand(4, nullptr), 1);   // nothing playing: nothing changes
    EXPECT_FALSE(form().PlayButton->isChecked());
    form().MicLevel->setValue(40);
    EXPECT_EQ(p.KeyCommand(8, nullptr), 1);
    EXPECT_EQ(form().MicLevel->value(), 40);
    EXPECT_EQ(p.KeyCommand(9, nullptr), 1);
    EXPECT_EQ(form().MicLevel->value(), 39);
    EXPECT_DOUBLE_EQ(lib.micLevelDb, 19.0);
    EXPECT_EQ(p.KeyCommand(10, nullptr), 1);
    EXPECT_EQ(form().HeadPhoneLevel->value(), 21);
    EXPECT_EQ(p.KeyCommand(11, nullptr), 1);
    EXPECT_EQ(form().HeadPhoneLevel->value(), 20);
}

// Talk-back: live with the station's push-to-talk, each press toggles talking; the
// headphones come back 300 ms after talking ends (run on the test's own steps).
TEST_F(LivePanel, TalkBackPressSequence) {
    station.pushToTalk = 1;
    LiveWindow& p = Make();
    p.show();
    std::vector<std::pair<int, std::function<void()>>> pending;
    p.later = [&](int ms, std::function<void()> step) { pending.emplace_back(ms, std::move(step)); };
    Quietly(form().ConnectButton, true);
    Quietly(form().MicButton, true);
    p.activity = ActivityConnected | ActivityMicOn;
    p.updateDisplay();
    EXPECT_TRUE(lib.micMuted);
    EXPECT_TRUE(form().PushToTalk->isVisible());
    EXPECT_FALSE(form().CueButton->isEnabled());
    EXPECT_FALSE(form().HeadPhoneButton->isEnabled());
    // Press: talk.
    QTest::mousePress(form().PushToTalk, Qt::LeftButton);
    QTest::mouseRelease(form().PushToTalk, Qt::LeftButton);
    EXPECT_FALSE(lib.micMuted);
    EXPECT_TRUE(lib.headphoneOff);
    EXPECT_TRUE(form().HeadPhoneButton->isChecked());
    EXPECT_EQ(form().PushToTalk->styleSheet(), "image: url(:/TalkBackOn);");
    EXPECT_TRUE(pending.empty());
    // Press: listen; the headphones wait 300 ms.
    QTest::mousePress(form().PushToTalk, Qt::LeftButton);
    QTest::mouseRelease(form().PushToTalk, Qt::LeftButton);
    EXPECT_TRUE(lib.micMuted);
    EXPECT_TRUE(lib.headphoneOff);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].first, 300);
    pending[0].second();
    pending.clear();
    EXPECT_FALSE(lib.headphoneOff);
    EXPECT_FALSE(form().HeadPhoneButton->isChecked());
    // The Mic key talks as the button does; a display update mutes again.
    EXPECT_EQ(p.KeyCommand(5, nullptr), 1);
    EXPECT_FALSE(lib.micMuted);
    p.updateDisplay();
    EXPECT_TRUE(lib.micMuted);
    // Leaving the call ends the mode: unmuted, headphones back, button hidden.
    p.activity = ActivityConnected;
    p.updateDisplay();
    EXPECT_FALSE(lib.micMuted);
    EXPECT_FALSE(lib.headphoneOff);
    EXPECT_FALSE(form().PushToTalk->isVisible());
    EXPECT_TRUE(form().CueButton->isEnabled());
}

TEST_F(LivePanel, LongPressOnCueSwallowsTheClick) {
    Make();
    ButtonLongPress* cue = form().CueButton;
    EXPECT_FALSE(lib.CueOn());
    QTest::mousePress(cue, Qt::LeftButton);
    EXPECT_TRUE(cue->holdTimer()->isActive());
    EXPECT_EQ(cue->holdTimer()->interval(), 200);
    QSignalSpy longPressed(cue, &ButtonLongPress::longpressed);
    QMetaObject::invokeMethod(cue, "on_timeout");   // the 200 ms have passed
    QTest::mouseRelease(cue, Qt::LeftButton);
    EXPECT_EQ(longPressed.count(), 1);
    EXPECT_FALSE(cue->isChecked());
    EXPECT_FALSE(lib.CueOn());
    // A short click switches cue.
    QTest::mouseClick(cue, Qt::LeftButton);
    EXPECT_TRUE(lib.CueOn());
    EXPECT_TRUE(cue->isChecked());
    EXPECT_FALSE(cue->holdTimer()->isActive());
}

TEST_F(LivePanel, CueAsMuteMutesAndLeavesTheCue) {
    LiveWindow& p = Make();
    p.cueAsMute = true;
    p.updateCueButton();
    EXPECT_EQ(form().CueButton->toolTip(), "Mic Mute On/Off");
    QTest::mouseClick(form().CueButton, Qt::LeftButton);
    EXPECT_TRUE(lib.micMuted);
    EXPECT_FALSE(lib.CueOn());
    EXPECT_EQ(form().CueButton->styleSheet(), p.muteCueOffStyle);
    p.on_Cue(true);
    EXPECT_EQ(form().CueButton->styleSheet(), p.muteCueOnStyle);
    EXPECT_TRUE(form().CueButton->isChecked());   // shows the mute
}

// ---- microphone pop-up ----

TEST_F(LivePanel, MicPopupFirstRunAndStoredLevels) {
    LiveWindow& p = Make();
    MicPopup* popup = p.micPopup;
    auto* fixed = popup->findChild<QCheckBox*>("FixedCue");
    auto* loCut = popup->findChild<QCheckBox*>("LoCut");
    auto* mute = popup->findChild<QCheckBox*>("MicMute");
    auto* slider = popup->findChild<QSlider*>("dialMonitor");
    auto* edit = popup->findChild<QLineEdit*>("editMonitor");
    auto* frame = popup->findChild<QWidget*>("frameMon");
    ASSERT_TRUE(fixed && loCut && mute && slider && edit && frame);
    EXPECT_FALSE(loCut->isChecked());
    EXPECT_FALSE(fixed->isChecked());
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(lib.CueLevel(), 0);
    EXPECT_EQ(popup->parentWidget(), &main);

    fixed->setChecked(true);
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(lib.FixedCue());
    slider->setValue(-12);
    EXPECT_EQ(edit->text(), "-12");
    EXPECT_EQ(lib.CueLevel(), -12);
    popup->show();
    EXPECT_FALSE(popup->findChild<QWidget*>("StereoIn")->isVisible());
    popup->hide();
    EXPECT_EQ(settings->value("Buttons/CueLevel").toInt(), -12);
    EXPECT_TRUE(settings->value("Buttons/FixedCue").toBool());
    fixed->setChecked(false);
    slider->setValue(-30);
    popup->show();
    popup->hide();
    EXPECT_EQ(settings->value("Buttons/CueLevel").toInt(), -12);

    // MUTE in the pop-up: one signal, the panel mutes and syncs back quietly.
    QSignalSpy muted(popup, &MicPopup::live_mute);
    mute->setChecked(true);
    EXPECT_EQ(muted.count(), 1);
    EXPECT_TRUE(lib.micMuted);
    EXPECT_TRUE(mute->isChecked());

    // A stored level below the slider's range comes back as its minimum.
    settings->setValue("Buttons/CueLevel", -80);
    settings->setValue("Buttons/FixedCue", true);
    MicPopup again(&main);
    EXPECT_EQ(again.findChild<QSlider*>("dialMonitor")->value(), -60);
    EXPECT_EQ(lib.CueLevel(), -60);
    EXPECT_TRUE(again.findChild<QWidget*>("frameMon")->isEnabled());
}

}   // namespace
