/*
 * Runs the live panel's form: faders, clock, themes, scaling and the portrait or landscape
 * arrangement. A resize passes through newsize, which rearranges the grid, derives the scale and
 * has reloadTheme rebuild sizes and style sheets from it. Fader moves are turned into decibels,
 * stored in liveLib and applied through the base class, while a floating label shows the value for
 * a moment. Fader positions go to the settings when the panel hides or is destroyed, and
 * restoreLevels brings them back during construction. The fader mode must be set before a mic
 * position is read, because it decides what the position means.
 */
#include "live_window.h"

#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpacerItem>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "binding/clivelib.h"
#include "kit/globals.h"
#include "mic_popup.h"
#include "ui_livewindow.h"

int LiveWindow::incomingCallCounter = 0;
bool LiveWindow::ringingToggle = false;
// These start with the same two colours as kThemes[0], so a reloadTheme(-1) that comes before any
// theme was chosen still hands the meter usable colours.
QString LiveWindow::meterColourOne = "black";
QString LiveWindow::meterColourTwo = "#ff9400";

namespace {

// The smallest portrait size, where the scale is 1. LiveScale swaps the two numbers for a
// landscape size.
constexpr int kMinWidth = 320;
constexpr int kMinHeight = 460;

// The colours of one display theme as style sheet text. The first three go to the panel's own
// members, one and two to the static meter colours that panels share.
struct ThemeColours {
    const char* display;
    const char* text;
    const char* meter;
    const char* one;
    const char* two;
};
// Indexed by the type given to reloadTheme, whose range check repeats the size 4; a further theme
// needs both changed.
const ThemeColours kThemes[4] = {
    {"#9d987f", "black", "#817d68", "black", "#ff9400"},
    {"#838c93", "black", "#70787e", "#f38b00", "#fedd00"},
    {"#9f8c6e", "black", "#89785f", "#f38b00", "#fedd00"},
    // Qt's style sheets read an alpha only in rgba(); rgb() with four values loses the colour.
    // Black text: light grey on the light grey display could not be read (about 2:1).
    {"rgba(255,255,255,50)", "black", "#70787e", "#f38b00", "#fedd00"},
};

void square(QWidget* w, int side) { w->setFixedSize(side, side); }
void iconSquare(QAbstractButton* b, int side) { b->setIconSize(QSize(side, side)); }

}   // namespace

// Turns a fader position into decibels, holding positions outside the scale at its ends. In mode 0
// position 30 gives +10 dB. In mode 1 the middle, 200, is 0 dB: position 100 gives -30 dB and
// position 300 gives +10 dB, so the upper half is three times finer.
double MicFaderToDb(int mode, int position) {
    int p = std::max(position, 0);
    if (mode == 0) return std::min(p, 40) - 20;
    const double x = std::min(p, 400) - 200;
    return x > 0 ? x * 0.1 : x * 0.3;
}

// The inverse of MicFaderToDb. The level is clamped to the mode's range, then the cast cuts toward
// 0 dB: in mode 1, -0.5 dB is 1.67 steps below the middle, becomes position 199 and reads back as
// -0.3 dB.
int MicDbToFader(int mode, double db) {
    if (mode == 0) return static_cast<int>(std::clamp(db, -20.0, 20.0)) + 20;
    const double d = std::clamp(db, -60.0, 20.0);
    return static_cast<int>(d > 0 ? d / 0.1 : d / 0.3) + 200;
}

QString MicLevelTooltip(double db) {
    // At the bottom of the level scale the microphone is as good as closed.
    if (static_cast<int>(db) <= -60) return QObject::tr("Mic level\n%1 dB").arg(QString::fromUtf8("−∞"));
    return QObject::tr("Mic level\n%1 dB").arg(db, 3, 'f', 1);
}

QString LiveWindow::HeadphoneLevelTooltip(double db) {
    return tr("Headphone level\n%1 dB").arg(db, 3, 'f', 0);
}

// Takes the smaller of the two ratios so that the content fits in both directions. 640 x 920 gives
// 2; the landscape size 640 x 460 gives 640/460, about 1.39, as 460/320 is larger. A square counts
// as portrait.
float LiveScale(QSize size) {
    const float w = static_cast<float>(size.width()), h = static_cast<float>(size.height());
    if (size.width() > size.height()) return std::min(w / kMinHeight, h / kMinWidth);
    return std::min(w / kMinWidth, h / kMinHeight);
}

// Builds the form, then wires up what the form's automatic connection by slot name does not cover,
// such as the Cue button and the two file buttons whose slots live in the base class.
LiveWindow::LiveWindow(QWidget* parent) : LiveBase(parent), ui(new Ui::LiveWindow) {
    ui->setupUi(this);
    // The display's three names take the room their rows leave, whatever their text: a
    // long name is fitted to that room, and never widens the panel or its column.
    for (QPushButton* b : {ui->Station, ui->PlayFile, ui->RecordFile})
        b->setSizePolicy(QSizePolicy::Ignored, b->sizePolicy().verticalPolicy());
    ui->gridLayoutDisplay->setColumnStretch(1, 1);
    ui->pushInfo->hide();
    ui->Settings->hide();
    ui->CueButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->CueButton, &QWidget::customContextMenuRequested, this, &LiveBase::on_micContextMenu);
    // These widgets are taken out of their place in the form and made children of BackGround.
    // showSliderValue moves the two level labels by hand, in the coordinates of that parent.
    ui->pushMuteBell->setParent(ui->BackGround);
    ui->labelHPdB->setParent(ui->BackGround);
    ui->labelMicDB->setParent(ui->BackGround);
    for (QWidget* w : {static_cast<QWidget*>(ui->rt_clock), static_cast<QWidget*>(ui->labelHPdB),
                       static_cast<QWidget*>(ui->labelMicDB), static_cast<QWidget*>(ui->labelMh),
                       static_cast<QWidget*>(ui->labelMm), static_cast<QWidget*>(ui->pushMuteBell)})
        w->hide();
    ui->labelHPdB->setTextInteractionFlags(Qt::NoTextInteraction);
    ui->labelMicDB->setTextInteractionFlags(Qt::NoTextInteraction);
    connect(ui->PlayFile, &QPushButton::clicked, this, &LiveBase::PlayFileClicked);
    connect(ui->RecordFile, &QPushButton::clicked, this, &LiveBase::RecordFileClicked);
    connect(ui->CueButton, &QAbstractButton::toggled, this, &LiveBase::CueButtonToggled);
    // Comes last because it needs the finished form. The method is virtual, but during
    // construction the version of this class runs, not one of a derived class.
    restoreLevels();
}

// The slider positions are read first, while the form still exists. The value label's timer must
// be gone before the form, since its timeout hides labels of that form.
LiveWindow::~LiveWindow() {
    storeLevels();
    // The base's teardown switches off with the binding's signals blocked; the
    // timers of this panel go first so nothing reaches the form on the way.
    delete valueLabelTimer;
    valueLabelTimer = nullptr;
    delete clockTimer;
    clockTimer = nullptr;
    pollTimer->stop();
    delete ui;
    ui = nullptr;
}

// Stores raw slider positions, not decibels. A mic position has a meaning only together with the
// fader mode: 20 is 0 dB in mode 0 but -54 dB in mode 1.
void LiveWindow::storeLevels() {
    if (!appSettings || !ui) return;
    appSettings->setValue("Buttons/MicLevel", ui->MicLevel->value());
    appSettings->setValue("Buttons/HPLevel", ui->HeadPhoneLevel->value());
}

// Reads the texts now on show before retranslateUi overwrites them, then puts them back. The two
// file names return only while a play file is set or a recorder exists; otherwise the translated
// empty text stays.
void LiveWindow::retranslate() {
    LiveBase::retranslate();
    // The form's texts are the panel's empty state: the file names, counters, clock and
    // call time it shows now are put back, so a change during a call loses nothing.
    const QString playName = ui->PlayFile->text(), recordName = ui->RecordFile->text();
    const QString clock = ui->rt_clock->text(), hp = ui->labelHPdB->text(), mic = ui->labelMicDB->text();
    ui->retranslateUi(this);
    if (liveLib && !liveLib->playFilePath.isEmpty()) ui->PlayFile->setText(playName);
    if (liveLib && liveLib->outRecorder) ui->RecordFile->setText(recordName);
    ui->rt_clock->setText(clock);
    ui->labelHPdB->setText(hp);
    ui->labelMicDB->setText(mic);
    redrawConnectionTime();
    redrawPlay();
    redrawRecord();
    // The sliders' tool tips carry the level; the cue button's depends on its mode.
    ui->MicLevel->setToolTip(MicLevelTooltip(MicFaderToDb(micFaderMode, ui->MicLevel->value())));
    ui->HeadPhoneLevel->setToolTip(HeadphoneLevelTooltip(ui->HeadPhoneLevel->value() - 20));
    updateCueButton();
    // Runs the show path again to refill what depends on the panel's state. showEvent stops early
    // while activity is not 0, so the status text of a running call is not replaced by the station
    // name.
    if (isVisible()) {
        QShowEvent again;
        showEvent(&again);
    }
}

void LiveWindow::setMicSliderLocked(bool locked) { ui->MicLevel->setDisabled(locked); }

// Changes the fader scale and keeps the level. The level is read under the old mode, then written
// as a position of the new one: position 30 in mode 0 is +10 dB and becomes 300 in mode 1. Going
// back, -45 dB is beyond the linear scale and ends at position 0, which is -20 dB.
void LiveWindow::applyMicFaderMode() {
    const int mode = appSettings && appSettings->value("Options/MicFaderAsLevel", false).toBool() ? 1 : 0;
    if (mode == micFaderMode) return;
    const double db = MicFaderToDb(micFaderMode, ui->MicLevel->value());
    micFaderMode = mode;
    {
        // Changing the range can clamp the value and signal half way, when the position still
        // belongs to the old scale. Signals stay blocked, and the slot is called once by hand when
        // range and position agree.
        const QSignalBlocker quiet(ui->MicLevel);
        ui->MicLevel->setRange(0, mode == 1 ? 400 : 40);
        ui->MicLevel->setValue(MicDbToFader(mode, db));
    }
    on_MicLevel_valueChanged(ui->MicLevel->value());
}

void LiveWindow::setClockVisible(bool on) {
    clockOn = on;
    // isVisible is also false while the whole panel is hidden, so switching the clock on for a
    // hidden panel still reaches startStopClock.
    if (on != ui->rt_clock->isVisible()) startStopClock(on);
}

void LiveWindow::startStopClock(bool on) {
    LiveBase::startStopClock(on);
    ui->rt_clock->setVisible(on);
}

void LiveWindow::showTime() {
    ui->rt_clock->setText(QTime::currentTime().toString("hh:mm:ss"));
    const QString style = QString("QLabel{ color: #eeeeee; font: normal %1px; font-family: \"Arial\";}")
                              .arg(static_cast<int>(scale * 24));
    // Setting a style sheet makes Qt restyle the label, so this is done only when the scale has
    // changed the text size, not at each tick.
    if (ui->rt_clock->styleSheet() != style) ui->rt_clock->setStyleSheet(style);
}

// Brings the main controls back into view and refits the three display names. Their own style
// sheets are emptied first, so that sizes from an earlier fitting do not carry over.
void LiveWindow::refreshControls() {
    if (auto* spacer = ui->horizontalLayoutButtons->itemAt(0)->spacerItem()) {
        spacer->changeSize(40, 20, QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A spacer changed in place does not tell its layout, which would otherwise go on using
        // its cached sizes.
        ui->horizontalLayoutButtons->invalidate();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ui->RecordButton, ui->PlayButton, ui->PlayFile,
                                                      ui->RecordFile, ui->DisplayPlay, ui->DisplayRecord,
                                                      ui->playcounter, ui->recordcounter, ui->ConnectButton})
        w->show();
    ui->Station->setStyleSheet(QString());
    ui->PlayFile->setStyleSheet(QString());
    ui->RecordFile->setStyleSheet(QString());
    // Lets pending layout and style events run, so the buttons have their new width before their
    // text is fitted. Other queued events, slots included, can run here too.
    QCoreApplication::processEvents();
    fitButtonFont(ui->Station);
    fitButtonFont(ui->PlayFile);
    fitButtonFont(ui->RecordFile);
}

// Moves the sliders beside the display in landscape and below it in portrait. The stretch of row 2
// doubles as the record of the present arrangement, 0 for landscape and 2 for portrait, so a
// resize that keeps the orientation changes nothing. A square size keeps what is there.
void LiveWindow::relayout(QSize size) {
    QGridLayout* g = ui->gridLayout;
    if (g->rowStretch(2) != 0 && size.width() > size.height()) {
        g->removeWidget(ui->sliderswidget);
        g->addWidget(ui->sliderswidget, 0, 1, 2, 1);
        ui->buttonFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        g->setColumnStretch(0, 1);
        g->setColumnStretch(1, 1);
        g->setRowStretch(0, 1);
        g->setRowStretch(1, 1);
        g->setRowStretch(2, 0);
    } else if (g->rowStretch(2) != 2 && size.height() > size.width()) {
        g->removeWidget(ui->sliderswidget);
        g->addWidget(ui->sliderswidget, 2, 0, 1, 1);
        ui->buttonFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        g->setColumnStretch(0, 0);
        g->setColumnStretch(1, 0);
        g->setRowStretch(0, 1);
        g->setRowStretch(1, 1);
        g->setRowStretch(2, 2);
    }
}

// The order matters: the arrangement decides the slider height that reloadTheme measures, and the
// scale must be new before sizes are derived from it. Type -1 keeps the colours. The names are
// fitted last, after the style sheets have set the fonts.
void LiveWindow::newsize(QRect r) {
    relayout(r.size());
    scale = LiveScale(r.size());
    reloadTheme(-1);
    fitButtonFont(ui->Station);
    fitButtonFont(ui->PlayFile);
    fitButtonFont(ui->RecordFile);
}

// Takes the colours of themes 0 to 3, and for another type keeps the present ones, then rebuilds
// sizes, style sheets and icons. px cuts to whole pixels: at scale 1.5, px(9) is 13.
void LiveWindow::reloadTheme(int type) {
    const float s = scale;
    auto px = [s](float v) { return static_cast<int>(v * s); };
    if (type >= 0 && type < 4) {
        const ThemeColours& c = kThemes[type];
        displayColour = c.display;
        textColour = c.text;
        meterColour = c.meter;
        meterColourOne = c.one;
        meterColourTwo = c.two;
    }
    ui->_LevelMeter->setColors(meterColourTwo, meterColour, meterColourOne, textColour);
    // Sliders scale by their real height, not by the panel's: at 99 pixels the factor is 0.5,
    // which makes them 15 pixels wide with a knob 18 pixels high.
    sliderScale = static_cast<float>(ui->HeadPhoneLevel->height()) / 198.0f;

    ui->gridLayoutDisplay->setContentsMargins(px(9), px(4), px(9), px(4));
    ui->gridLayoutDisplay->setSpacing(px(4));
    for (QWidget* w : {ui->DisplayAntenna, ui->DisplayRecord, ui->DisplayPlay}) square(w, px(20));
    square(ui->pushMuteBell, px(20));
    iconSquare(ui->pushMuteBell, px(20));
    ui->status_label->setFixedWidth(px(13));
    ui->_LevelMeter->setFixedHeight(px(40));
    ui->HeadPhoneLevel->setFixedWidth(static_cast<int>(30 * sliderScale));
    ui->MicLevel->setFixedWidth(static_cast<int>(30 * sliderScale));
    square(ui->HeadPhoneButton, px(40));
    square(ui->CueButton, px(40));
    ui->About->setFixedSize(px(75), px(100));
    ui->PushToTalk->setFixedSize(px(67), px(40));
    square(ui->Settings, px(35));
    ui->pushPhoneUI->setFixedSize(px(24), px(40));
    ui->horizontalLayoutButtons->setContentsMargins(px(9), px(9), px(9), 0);
    square(ui->RecordButton, px(47));
    iconSquare(ui->RecordButton, px(18));
    square(ui->PlayButton, px(70));
    iconSquare(ui->PlayButton, px(32));
    square(ui->MicButton, px(70));
    iconSquare(ui->MicButton, px(36));
    for (QToolButton* b : {ui->ConnectButton, ui->DirButton}) {
        square(b, px(47));
        iconSquare(b, px(23));
    }
    square(ui->_LED, px(14));
    // The light sits at the bottom left of the channel names' cell: their text keeps clear of it.
    ui->label->setContentsMargins(px(14) + px(3), 0, 0, 0);
    for (QLabel* l : {ui->labelHPdB, ui->labelMicDB}) {
        l->setFixedHeight(px(28));
        // Keeps the label at 16 to 9 in whole numbers: a height of 28 gives a width of 49.
        l->setFixedWidth(l->height() * 16 / 9);
    }

    // The plain QWidget rule reaches the children as well, so it clears their borders and images;
    // the background picture is tied to the object name and stays on the frame alone.
    ui->BackGround->setStyleSheet(
        QString("QWidget { border: none; border-image:none; color:%2; font: normal %1px; font-family: "
                "\"Arial\";  "
                "background-color: transparent; }QAbstractButton{ Text-align:left; }QFrame#BackGround{ "
                "border-image: url(theme:BackGround); }")
            .arg(px(18))
            .arg(textColour));
    ui->DisplayFrame->setStyleSheet(
        QString("QFrame#DisplayFrame{ background-color: %2; border-bottom: %1px solid "
                "black; }")
            .arg(px(1))
            .arg(displayColour));
    const QString bold = QString("QLabel { font: bold %1px; } ").arg(px(11));
    ui->label->setStyleSheet(bold);
    ui->status_label->setStyleSheet(bold);
    ui->Settings->setStyleSheet(
        "QPushButton{ image: url(theme:Settings);} QPushButton:disabled{ image: none;}");
    ui->sliderswidget->layout()->setContentsMargins(1, 1, 1, px(4));
    // A light that already has a colour keeps it through a resize or a change of theme; only a new
    // one is set to grey.
    if (ui->_LED->styleSheet().isEmpty()) ui->_LED->setStyleSheet("QPushButton{image: url(:/LEDGray);}");

    toolOffStyle = mainOffStyle = "QToolButton{image: url(theme:ButtonOff);}";
    toolOnStyle = mainOnStyle = "QToolButton{image: url(theme:ButtonOn);}";
    toolTryingStyle = mainTryingStyle = "QToolButton{image: url(theme:ButtonTrying);}";
    antennaStyles[0] = "QPushButton{image: url(:/DisplayAntenna-Off);}";
    antennaStyles[1] = "QPushButton{image: url(:/DisplayAntenna-Full);}";
    // Entries 0 and 1 are the off and full pictures, so picture number i is found at index 2 + i.
    for (int i = 0; i < 5; ++i)
        antennaStyles[2 + i] = QString("QPushButton{image: url(:/DisplayAntenna-%1);}").arg(i);
    headphoneStyle =
        "QPushButton{image: url(theme:HeadPhoneOn);} QPushButton:checked{ image: url(theme:HeadPhoneOff); }";
    cueStyle = "QPushButton{image: url(theme:CueOff);} QPushButton:checked{ image: url(theme:CueOn); }";
    cueMutedStyle =
        "QPushButton{image: url(theme:CueOffMute);} QPushButton:checked{ image: url(theme:CueOnMute); }";
    muteCueOnStyle =
        "QPushButton{image: url(theme:CueOn);} QPushButton:checked{ image: url(theme:CueOnMute); }";
    muteCueOffStyle =
        "QPushButton{image: url(theme:CueOff);} QPushButton:checked{ image: url(theme:CueOffMute); }";

    ui->RecordButton->setIcon(QIcon(":/RecordButton"));
    ui->PlayButton->setIcon(QIcon(":/PlayButton"));
    ui->MicButton->setIcon(QIcon(":/MicButton"));
    ui->ConnectButton->setIcon(QIcon(":/ConnectButton"));
    ui->DirButton->setIcon(QIcon(":/DirButton"));
    // The styles above are kept as members, and the buttons are repainted here from their checked
    // state alone. The updateDisplay call at the end follows up for a visible panel.
    ui->RecordButton->setStyleSheet(ui->RecordButton->isChecked() ? toolOnStyle : toolOffStyle);
    ui->ConnectButton->setStyleSheet(ui->ConnectButton->isChecked() ? toolOnStyle : toolOffStyle);
    ui->DirButton->setStyleSheet(ui->DirButton->isChecked() ? toolOnStyle : toolOffStyle);
    ui->PlayButton->setStyleSheet(ui->PlayButton->isChecked() ? mainOnStyle : mainOffStyle);
    ui->MicButton->setStyleSheet(ui->MicButton->isChecked() ? mainOnStyle : mainOffStyle);
    ui->HeadPhoneButton->setStyleSheet(headphoneStyle);
    ui->CueButton->setStyleSheet(cueStyle);

    const QString sliderSheet = QString(
                                    "QSlider::groove:vertical { border-image:url(theme:SliderGroove); "
                                    "}QSlider::handle:vertical { border: 0; height: %1px; "
                                    "image:url(theme:SliderKnob); }QSlider::handle:vertical:disabled "
                                    "{image:url(theme:SliderKnobLock);}")
                                    .arg(static_cast<int>(36 * sliderScale));
    ui->HeadPhoneLevel->setStyleSheet(sliderSheet);
    ui->MicLevel->setStyleSheet(sliderSheet);
    if (isVisible()) updateDisplay();
}

// Places the label over the slider's knob and shows it for 1.5 seconds. Whole levels are written
// without decimals, such as "-30 dB", others with one, such as "-30.3 dB".
void LiveWindow::showSliderValue(QSlider* slider, QLabel* label, double db) {
    label->setText(db == std::floor(db) ? QString("%1 dB").arg(db, 0, 'f', 0)
                                        : QString("%1 dB").arg(db, 0, 'f', 1));
    QPoint at =
        slider->mapToGlobal(slider->rect().center()) - QPoint(label->width() / 2, label->height() / 2);
    const int range = slider->maximum() - slider->minimum();
    if (range > 0) {
        // Moves from the slider's centre to the knob; screen y grows downwards, so higher values
        // subtract. The knob is taken to travel 82% of the height: for a range of 40, value 30 and
        // height 200 that is 10 * 164 / 40 = 41 pixels up.
        at.ry() -= (slider->value() - slider->minimum() - range / 2) *
                   static_cast<int>(slider->height() * 0.82) / range;
    }
    at.ry() -= static_cast<int>(label->height() * 1.4);
    QPoint local = label->parentWidget() ? label->parentWidget()->mapFromGlobal(at) : at;
    // Near the top edge the label would leave its parent, so it is held at the edge and moved to
    // the left by its own width.
    if (local.y() < 0) {
        local.setY(0);
        local.rx() -= label->width();
    }
    label->move(local);
    label->setStyleSheet(QString("color: black; font-size: %1px; background-color:none; border: none; image: "
                                 "url(:/sliderValueUp);")
                             .arg(static_cast<int>(label->height() * 0.5)));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (!isVisible()) return;
    label->raise();
    label->show();
    // Both labels share this one timer, made on first use. Starting it again while it runs begins
    // the 1.5 seconds anew, so a label stays up during a drag.
    if (!valueLabelTimer) {
        valueLabelTimer = new QTimer(this);
        valueLabelTimer->setSingleShot(true);
        valueLabelTimer->setInterval(1500);
        connect(valueLabelTimer, &QTimer::timeout, this, [this] {
            ui->labelHPdB->hide();
            ui->labelMicDB->hide();
        });
    }
    valueLabelTimer->start();
}

void LiveWindow::on_MicLevel_valueChanged(int value) {
    const double db = MicFaderToDb(micFaderMode, value);
    if (liveLib) liveLib->micLevelDb = db;
    applySendGain();
    ui->MicLevel->setToolTip(MicLevelTooltip(db));
    showSliderValue(ui->MicLevel, ui->labelMicDB, db);
}

// Position 20 is 0 dB and a step is 1 dB, so 35 gives +15 dB. The tool tip in retranslate uses the
// same offset.
void LiveWindow::on_HeadPhoneLevel_valueChanged(int value) {
    const double db = value - 20;
    if (liveLib) liveLib->headphoneLevelDb = db;
    applyHeadphoneGain();
    ui->HeadPhoneLevel->setToolTip(HeadphoneLevelTooltip(db));
    showSliderValue(ui->HeadPhoneLevel, ui->labelHPdB, db);
}

void LiveWindow::on_HeadPhoneButton_toggled(bool checked) {
    if (!liveLib) return;
    // The button is checked when the headphones are off, which its style sheet shows as well.
    liveLib->headphoneOff = checked;
    applyHeadphoneGain();
}

// Puts the stored fader, headphone and player settings back and resets the counters. The fader
// mode comes first, because it sets the range that the stored mic position is clamped to.
void LiveWindow::restoreLevels() {
    ui->DirButton->hide();
    ui->pushMuteBell->hide();
    ui->playcounter->setText("0:00");
    ui->recordcounter->setText("0:00");
    applyMicFaderMode();
    const int mic = appSettings ? appSettings->value("Buttons/MicLevel", 20).toInt() : 20;
    {
        const QSignalBlocker quiet(ui->MicLevel);
        ui->MicLevel->setValue(mic);
    }
    // Applied also when the stored position equals the form's.
    on_MicLevel_valueChanged(ui->MicLevel->value());
    const int hp = appSettings ? appSettings->value("Buttons/HPLevel", 20).toInt() : 20;
    {
        const QSignalBlocker quiet(ui->HeadPhoneLevel);
        ui->HeadPhoneLevel->setValue(hp);
    }
    on_HeadPhoneLevel_valueChanged(ui->HeadPhoneLevel->value());
    if (liveLib) {
        // The button only mirrors the state held in liveLib, so it is set without running its
        // toggled slot.
        setCheckedQuietly(ui->HeadPhoneButton, liveLib->headphoneOff != 0);
        liveLib->playLevelDb = appSettings
                                   ? appSettings->value("Buttons/PlayLevel", liveLib->playLevelDb).toDouble()
                                   : liveLib->playLevelDb;
        liveLib->solo =
            appSettings ? appSettings->value("Buttons/Solo", liveLib->solo).toBool() : liveLib->solo;
        // Without an open engine slot the values just wait in liveLib.
        if (liveLib->engineSlot)
            liveLib->api.setPlayerGain(&liveLib->engineSlot, liveLib->playLevelDb, liveLib->playLevelDb,
                                       liveLib->solo);
    }
    pushToTalk = false;
    ui->PushToTalk->hide();
    ui->pushPhoneUI->hide();
}

// Fills the display when the panel appears idle. The texts are set before newsize, which fits the
// fonts to them.
void LiveWindow::showEvent(QShowEvent* event) {
    LiveBase::showEvent(event);
    if (activity != 0) return;
    setStatusText(stationName);
    restorePlayAndRecordFiles();
    redrawPlay();
    redrawRecord();
    newsize(geometry());
    updateDisplay();
}

void LiveWindow::hideEvent(QHideEvent* event) {
    storeLevels();
    LiveBase::hideEvent(event);
}

void LiveWindow::setPlayLabel(QString text) { setButtonText(ui->PlayFile, text); }
void LiveWindow::setRecordLabel(QString text) { setButtonText(ui->RecordFile, text); }
// The Station button serves as the status line: it shows the station name when idle.
void LiveWindow::setStatusText(QString text) { setButtonText(ui->Station, text); }

// Lets the program show a state on a button without the toggled slot taking it for a click by the
// user.
void LiveWindow::setCheckedQuietly(QAbstractButton* button, bool checked) {
    if (button->isChecked() == checked) return;
    const QSignalBlocker quiet(button);
    button->setChecked(checked);
}
