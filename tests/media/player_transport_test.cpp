// The player's transport against the real binding's file loading: the play-mode
// table, pause and resume, the position text, the play level, the key commands,
// the live panel's reports and files the binding cannot use.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "clivelib.h"
#include "media_install.h"
#include "player_fixture.h"

namespace {

using zpt::Names;
using zpt::Row;

// The live panel's reports, as its signals deliver them.
class LiveReports : public QObject {
    Q_OBJECT
signals:
    void started();
    void stopped();
};

class PlayerTransport : public zpt::MediaBinding {
protected:
    void SetUp() override {
        zpt::MediaBinding::SetUp();
        for (const char* f : {"a.wav", "b.wav", "c.wav"})
            ASSERT_TRUE(zpt::SoxTone((music + "/" + f).toStdString(), 0.5));
        player = std::make_unique<Player>();
        // The live panel's part: load the chosen file (announced back), log requests.
        QObject::connect(player.get(), &Player::NewPlayFile, &lib, [this](QString f) {
            log << "load " + QFileInfo(f).fileName();
            lib.LoadPlayFile(f);
        });
        QObject::connect(&lib, &CLiveLib::NewPlayFileEditor, player.get(), &Player::newfileselected);
        QObject::connect(player.get(), &Player::PlayerPlay,
                         [this](long long ms) { log << "play " + QString::number(ms); });
        QObject::connect(player.get(), &Player::PlayerStop, [this] { log << "stop"; });
        QObject::connect(&reports, &LiveReports::started, player.get(), &Player::PlayerStarted);
        QObject::connect(&reports, &LiveReports::stopped, player.get(), &Player::PlayerStopped);
    }
    void TearDown() override {
        player.reset();
        zpt::MediaBinding::TearDown();
    }
    QTableWidgetItem* Choose(int row) {
        player->fileTable()->setCurrentCell(row, 0);
        return player->fileTable()->item(row, 0);
    }
    void Mode(int m) {
        player->playModeActions()[m]->trigger();
        ASSERT_EQ(player->playMode(), m);
    }
    QStringList Take() {
        QStringList out = log;
        log.clear();
        return out;
    }

    std::unique_ptr<Player> player;
    LiveReports reports;
    QStringList log;
};

enum Step { Press, Double, Ended, Started };

struct ModeCase {
    int mode;
    bool visible;
    std::vector<Step> steps;
    QStringList log;
    bool playing;
};

// Each case starts on a freshly chosen row (which loads it).
TEST_F(PlayerTransport, PlayModeTable) {
    const ModeCase cases[] = {
        {0, true, {Press}, {}, false},   // a single press does nothing
        {0, true, {Press, Double}, {"play -1"}, true},
        {0, true, {Press, Double, Press, Double}, {"play -1", "stop"}, false},
        {1, true, {Press}, {"play -1"}, true},
        {1, true, {Press, Press}, {"play -1", "stop"}, false},
        {1, true, {Press, Ended}, {"play -1"}, false},
        {2, true, {Press, Press, Press}, {"play -1", "play -1", "play -1"}, true},   // restarts
        {2, true, {Press, Ended}, {"play -1"}, false},
        {3, true, {Press, Ended}, {"play -1", "play -1"}, true},   // loops while visible
        {3, false, {Press, Ended}, {"play -1"}, false},
        {3, true, {Press, Press}, {"play -1", "stop"}, false},
        {1, true, {Started}, {}, true},   // the live panel's own play button
        {3, true, {Started, Ended}, {"play -1"}, true},
    };
    int n = 0;
    for (const ModeCase& c : cases) {
        Mode(c.mode);
        player->setVisible(c.visible);
        QTableWidgetItem* row = Choose(n++ % 2);   // another row each time
        ASSERT_EQ(player->currentFile(), static_cast<playerWidgetItem*>(row)->path());
        Take();
        for (Step s : c.steps) {
            if (s == Press) emit player->fileTable()->itemPressed(row);
            if (s == Double) emit player->fileTable()->itemDoubleClicked(row);
            if (s == Ended) emit reports.stopped();
            if (s == Started) emit reports.started();
        }
        EXPECT_EQ(Take(), c.log) << "case " << n;
        EXPECT_EQ(player->isPlaying(), c.playing) << "case " << n;
        EXPECT_EQ(player->playButton()->isChecked(), c.playing) << "case " << n;
        if (player->isPlaying()) player->PlayerStopped();
        player->playModeActions()[1]->trigger();
        if (player->isPlaying()) player->on_StopButton_pressed();
    }
}

TEST_F(PlayerTransport, PauseResumeAndStopInEveryMode) {
    for (int m : {0, 1, 2, 3}) {
        Mode(m);
        Choose(m % 2);
        Take();
        player->on_PlayButton_pressed();
        EXPECT_EQ(player->playMode(), m);   // mode 4 only while the button acts
        player->PlayerStarted();
        player->newPlayingSample(1500);
        player->on_PlayButton_pressed();   // pause
        EXPECT_EQ(player->counter()->text(), "0:01.500");
        player->newPlayingSample(1700);   // a late report while paused still moves the held position
        player->on_PlayButton_pressed();   // resume where it was
        player->on_StopButton_pressed();
        EXPECT_EQ(player->counter()->text(), "0:00.000");
        player->newPlayingSample(2500);   // reports after stop and rewind
        EXPECT_EQ(player->counter()->text(), "0:00.000");
        EXPECT_EQ(Take(), QStringList({"play -1", "stop", "play 1700", "stop"})) << m;
        EXPECT_FALSE(player->isPlaying());
    }
}

TEST_F(PlayerTransport, PositionText) {
    Mode(1);
    Choose(0);
    player->on_itemPlayerPressed(player->fileTable()->item(0, 0));
    const std::pair<int, const char*> cases[] = {
        {0, "0:00.000"},        {187250, "3:07.250"}, {59999, "0:59.999"},
        {3600000, "60:00.000"}, {61001, "1:01.001"},  {-1, "0:00.000"},
    };
    for (const auto& c : cases) {
        player->newPlayingSample(c.first);
        EXPECT_EQ(player->counter()->text().toStdString(), c.second) << c.first;
    }
}

TEST_F(PlayerTransport, ChoosingAnotherRowWhilePlayingStopsAndLoadsIt) {
    Mode(1);
    Choose(0);
    player->on_itemPlayerPressed(player->fileTable()->item(0, 0));
    player->newPlayingSample(800);
    Take();
    Choose(2);
    EXPECT_EQ(Take(), QStringList({"stop", "load c.wav"}));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->counter()->text(), "0:00.000");
    EXPECT_EQ(player->currentFile(), music + "/c.wav");
    EXPECT_EQ(lib.playFilePath, music + "/c.wav");
}

TEST_F(PlayerTransport, PlayLevelKeysStayWithinTheirLimits) {
    struct Case {
        int start, command, expect;
    } cases[] = {{20, 12, 20}, {19, 12, 20}, {-20, 13, -20}, {0, 13, -1}, {5, 12, 6}};
    for (const Case& c : cases) {
        player->levelSlider()->setValue(c.start);
        EXPECT_EQ(player->KeyCommand(c.command, nullptr), 1);
        EXPECT_EQ(player->levelSlider()->value(), c.expect);
        EXPECT_EQ(lib.playLevelDb, double(c.expect));
    }
    player->levelSlider()->setValue(5);
    EXPECT_EQ(player->levelSlider()->toolTip(), "Play level\n  5 dB");
    EXPECT_EQ(player->levelBubble()->text(), "5 dB");
    player->soloBox()->setChecked(false);
    EXPECT_FALSE(lib.solo);
    player->soloBox()->setChecked(true);
    EXPECT_TRUE(lib.solo);
    player->saveState();
    EXPECT_EQ(scope.settings().value("Buttons/PlayLevel").toDouble(), 5.0);
    EXPECT_EQ(scope.settings().value("Buttons/Solo").toBool(), true);
}

TEST_F(PlayerTransport, PreviousAndNextStopAtTheEnds) {
    Choose(0);
    EXPECT_EQ(player->KeyCommand(14, nullptr), 1);
    EXPECT_EQ(player->fileTable()->currentRow(), 0);
    EXPECT_EQ(player->KeyCommand(15, nullptr), 1);
    EXPECT_EQ(player->fileTable()->currentRow(), 1);
    EXPECT_EQ(player->currentFile(), music + "/b.wav");
    EXPECT_EQ(player->KeyCommand(15, nullptr), 1);
    EXPECT_EQ(player->KeyCommand(15, nullptr), 1);
    EXPECT_EQ(player->fileTable()->currentRow(), 2);
    EXPECT_EQ(player->KeyCommand(14, nullptr), 1);
    EXPECT_EQ(player->fileTable()->currentRow(), 1);
    // Nothing selected: nothing moves, still handled.
    player->fileTable()->clearSelection();
    EXPECT_EQ(player->KeyCommand(15, nullptr), 1);
}

TEST_F(PlayerTransport, RowKeysAndEditing) {
    Mode(1);
    zpt::TypeIntoRow(player->fileTable(), Row(player->fileTable(), "c.wav"), "Set Shortkey", "F5");
    zpt::TypeIntoRow(player->fileTable(), Row(player->fileTable(), "b.wav"), "Set Shortkey", "Ctrl+F6");
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::ControlModifier);
    Take();
    EXPECT_EQ(player->KeyCommand(99, &f5), 1);   // as a double press on c.wav
    EXPECT_EQ(player->currentFile(), music + "/c.wav");
    EXPECT_EQ(Take(), QStringList({"load c.wav", "play -1"}));
    // Only the key code is compared, so a row key with modifiers is not a command.
    EXPECT_EQ(player->KeyCommand(99, &f6), 0);
    EXPECT_EQ(player->KeyCommand(4, nullptr), 1);
    EXPECT_EQ(Take(), QStringList({"stop"}));
    // While a row is being edited every command lets the key through.
    player->show();
    QApplication::setActiveWindow(player.get());
    QLineEdit* field = zpt::OpenEdit(player->fileTable(), Row(player->fileTable(), "a.wav"), "Set Alias");
    ASSERT_NE(field, nullptr);
    zpt::Pump(400);   // the clear button's fade-in ends
    ASSERT_EQ(player->focusWidget(), field);
    for (int command : {2, 3, 4, 12, 13, 14, 15, 99})
        EXPECT_EQ(player->KeyCommand(command, &f5), -1) << command;
    EXPECT_TRUE(Take().isEmpty());
    // Escape undoes the edit and leaves edit mode.
    field->insert("x");
    QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(player.get(), &esc);
    zpt::Pump(400);
    EXPECT_EQ(zpt::EditField(player->fileTable(), Row(player->fileTable(), "a.wav")), nullptr);
    EXPECT_EQ(Row(player->fileTable(), "a.wav")->displayName(), "a.wav");
    EXPECT_EQ(player->KeyCommand(2, nullptr), 1);
}

// The row's own shortcut, modifiers and all, works while the window is active, also
// for a row scrolled out of sight; a click on a row's icon acts as a double press of
// the row and is no press of it.
TEST_F(PlayerTransport, RowShortcutsAndIconButtonsThroughTheWindow) {
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(
            QFile::copy(music + "/a.wav", music + QString("/z%1.wav").arg(i, 2, 10, QLatin1Char('0'))));
    player->on_ContainerTable_currentItemChanged();
    Mode(1);
    QTableWidget* t = player->fileTable();
    zpt::TypeIntoRow(t, Row(t, "z39.wav"), "Set Shortkey", "Ctrl+F6");
    player->resize(603, 300);
    player->show();
    QApplication::setActiveWindow(player.get());
    t->scrollToTop();
    zpt::Pump(50);
    ASSERT_FALSE(t->viewport()->rect().intersects(t->visualItemRect(Row(t, "z39.wav"))));
    Take();
    QTest::keyClick(player.get(), Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(player->currentFile(), music + "/z39.wav");
    EXPECT_EQ(Take(), QStringList({"load z39.wav", "play -1"}));
    player->on_StopButton_pressed();
    Take();
    // The icon of b.wav: chosen and played once, no press (a press would stop it again).
    QSignalSpy pressed(t, &QTableWidget::itemPressed);
    zpt::ClickPart(t, Row(t, "b.wav"), playerRowDelegate::IconPart);
    EXPECT_EQ(player->currentFile(), music + "/b.wav");
    EXPECT_EQ(Take(), QStringList({"load b.wav", "play -1"}));
    EXPECT_EQ(pressed.count(), 0);
    // A click on its name is a press of the row: in this mode it stops the file.
    zpt::ClickPart(t, Row(t, "b.wav"), playerRowDelegate::NamePart);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(Take(), QStringList({"stop"}));
}

// A text file renamed .wav: the binding refuses it, the row shows no length and a
// press asks for nothing.
TEST_F(PlayerTransport, AFileWithoutAudioShowsNoLengthAndCannotPlay) {
    {
        QFile f(music + "/0notes.wav");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("these are the notes of the show, not audio\n").repeated(50));
    }
    player->on_ContainerTable_currentItemChanged();
    Mode(1);
    ASSERT_EQ(Names(player->fileTable()).value(0), "0notes.wav");
    Take();
    Choose(0);
    EXPECT_EQ(Take(), QStringList({"load 0notes.wav"}));
    EXPECT_EQ(player->currentFile(), "");
    EXPECT_EQ(Row(player->fileTable(), "0notes.wav")->lengthText(), "");
    player->on_itemPlayerPressed(player->fileTable()->item(0, 0));
    player->on_PlayButton_pressed();
    EXPECT_TRUE(Take().isEmpty());
    EXPECT_FALSE(player->isPlaying());
}

// A current item whose sample rate is below 50 Hz never divides by zero.
TEST_F(PlayerTransport, AnItemWithoutSampleRateGivesNoLength) {
    for (int rate : {0, 1, 49}) {
        player->newfileselected(QString());
        ASSERT_EQ(lib.LoadPlayFile(music + "/b.wav"), 0);
        ASSERT_EQ(player->currentLengthMs(), 500u);
        player->newfileselected(QString());
        lib.playItems[0].sampleRate = rate;
        player->newfileselected(music + "/b.wav");
        EXPECT_EQ(player->currentFile(), music + "/b.wav") << rate;
        EXPECT_EQ(player->currentLengthMs(), 0u) << rate;
        EXPECT_EQ(Row(player->fileTable(), "b.wav")->lengthText(), "") << rate;
    }
}

TEST_F(PlayerTransport, CursorTellsTheModeAndWhetherAPressStops) {
    struct Case {
        int mode;
        bool playing;
        int cursor;   // 0 default, 1 play pointer, 2 stop pointer
    } cases[] = {{0, false, 0}, {0, true, 0}, {1, false, 1}, {1, true, 2},
                 {2, false, 1}, {2, true, 1}, {3, false, 1}, {3, true, 2}};
    for (const Case& c : cases) {
        Mode(c.mode);
        if (c.playing) emit reports.started();
        else emit reports.stopped();
        for (QTableWidget* t : {player->fileTable(), player->pinnedTable()}) {
            QWidget* v = t->viewport();
            if (c.cursor == 0) {
                EXPECT_FALSE(v->testAttribute(Qt::WA_SetCursor)) << c.mode << c.playing;
                continue;
            }
            const QCursor& want = c.cursor == 1 ? player->playPointer() : player->stopPointer();
            EXPECT_EQ(v->cursor().pixmap().cacheKey(), want.pixmap().cacheKey()) << c.mode << c.playing;
        }
        emit reports.stopped();
    }
    EXPECT_NE(player->playPointer().pixmap().cacheKey(), player->stopPointer().pixmap().cacheKey());
    EXPECT_EQ(player->playPointer().pixmap().size(), QSize(24, 24));
}

TEST_F(PlayerTransport, WindowFollowsTheMainWindowAndKeepsItsState) {
    QWidget main;
    main.setGeometry(10, 20, 100, 80);   // the player beside it fits the 800 x 600 offscreen screen
    {
        Player p(&main);
        EXPECT_EQ(p.geometry().left(), main.geometry().right() + 5);
        EXPECT_EQ(p.size(), QSize(603, 478));
        const QPoint before = p.pos();
        p.MoveBy(QPoint(30, -10));
        EXPECT_EQ(p.pos(), before + QPoint(30, -10));
        p.playModeActions()[3]->trigger();
        QSignalSpy hidden(&p, &Player::hideme);
        p.show();
        p.closeWindow();
        EXPECT_EQ(hidden.count(), 1);
        EXPECT_EQ(scope.settings().value("Player/Playmode").toInt(), 3);
        EXPECT_EQ(scope.settings().value("Geometry/Player").toRect().topLeft(), p.geometry().topLeft());
    }
    Player again(&main);
    EXPECT_EQ(again.playMode(), 3);
    EXPECT_TRUE(again.playModeActions()[3]->isChecked());
    EXPECT_EQ(again.geometry().topLeft(), scope.settings().value("Geometry/Player").toRect().topLeft());
    // The level bubble shows only while the window is visible.
    again.levelSlider()->setValue(-3);
    EXPECT_TRUE(again.levelBubble()->isHidden());
    again.show();
    again.levelSlider()->setValue(-4);
    EXPECT_FALSE(again.levelBubble()->isHidden());
    EXPECT_EQ(again.levelBubble()->text(), "-4 dB");
    EXPECT_EQ(lib.playLevelDb, -4.0);
}

}   // namespace

#include "player_transport_test.moc"
