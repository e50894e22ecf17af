// The main window with the program's real windows composed in: the configuration
// applied to the binding in order, the record mode sent to a running engine once, the
// station list's current station handed to the binding and the live panel, dialogs made
// on demand and their hand-backs, and bound keys routed to the live panel.
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "clivelib.h"
#include "composed_fixture.h"
#include "compose/compose.h"
#include "dialogs/keycommands.h"
#include "editor_window.h"
#include "globals.h"
#include "live/live_base.h"
#include "live/live_window.h"
#include "mainwindow.h"
#include "mainwindow_form.h"
#include "options.h"
#include "shell_fixture.h"
#include "stationeditor.h"

namespace {

std::vector<std::pair<int, int>> optionsSent;
void recordOption(LivelibHandle handle, int key, int value) {
    optionsSent.emplace_back(key, value);
    LivelibSetOption(handle, key, value);
}

// Stand-ins for the windows still being built elsewhere: only their signals and slots.
class StandInEditor : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    QString browsePath;
    bool ftpShown = false;
public slots:
    void SetBrowsePath(QString path) { browsePath = path; }
    void ShowUploadFTP(bool on) { ftpShown = on; }
signals:
    void hideme();
};

class StandInChooseName : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    QString comment;
public slots:
    void SetComment(QString text) { comment = text; }
signals:
    void hideme();
    void newText(QString name, QString format);
};

class Receiver : public QObject {
    Q_OBJECT
public:
    QStringList got;
public slots:
    void takeName(QString name, QString format) { got << name + "|" + format; }
    void other(QString name, QString) { got << "other " + name; }
};

class WiringTest : public zat::ComposedWindowsTest {
protected:
    void SetUp() override {
        zat::ComposedWindowsTest::SetUp();
        optionsSent.clear();
    }

    zat::ShellTrace trace;
};

TEST_F(WiringTest, FirstRunAppliesTheConfigurationWithoutStationListOrPanel) {
    store("Options/ShowConnectionQuality", false);
    store("Options/RtpTimeOut", 7);
    store("Options/AutoAnswer", 1);
    store("Options/AutoDND", true);
    MainWindow window;
    // The constructor's run: no record-mode change, no station list, no panel yet.
    const QStringList first = {"nightMode", "showConnectionQuality", "binding", "skin", "language"};
    EXPECT_EQ(trace.phase("options"), first);
    EXPECT_FALSE(liveLib->showConnectionQuality);
    EXPECT_EQ(liveLib->rtpTimeOut, 7);
    EXPECT_TRUE(liveLib->autoAnswer);
    EXPECT_TRUE(liveLib->autoDnd);
    settle();   // start-up completion applies again, now with both
    QStringList both = first;
    both.insert(4, "stationList");
    both.insert(5, "livePanel");
    EXPECT_EQ(trace.phase("options"), first + both);
}

TEST_F(WiringTest, RecordModeGoesToTheRunningEngineOnceAndModeFiveSendsZero) {
    MainWindow window;
    settle();
    ASSERT_EQ(liveLib->StartEngine(0), 0);
    liveLib->api.setOption = recordOption;
    Options* o = config(window);
    struct Step {
        int mode;
        std::vector<std::pair<int, int>> sent;
    } steps[] = {
        {5, {{8, 0}}}, {5, {}}, {2, {{8, 2}}}, {2, {}}, {0, {{8, 0}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        optionsSent.clear();
        o->returnStreamRecording = s.mode;
        emit o->NewOptions();
        std::vector<std::pair<int, int>> eight;
        for (const auto& p : optionsSent)
            if (p.first == 8) eight.push_back(p);
        EXPECT_EQ(eight, s.sent);
        EXPECT_EQ(liveLib->recordMode, s.mode);
    }
    liveLib->StopEngine();
}

TEST_F(WiringTest, ChosenStationReachesTheBindingAndThePanel) {
    MainWindow window;
    settle();
    ShellStationList* list = window.stations();
    ASSERT_NE(list, nullptr);
    auto* panel = qobject_cast<LiveBase*>(window.livePanel());
    ASSERT_NE(panel, nullptr);
    // The built-in phonebook's first station is current after start-up.
    EXPECT_STREQ(liveLib->profile.server, "echo.orvell.com:5042");
    EXPECT_EQ(panel->stationName, "Echo server");
    list->selectFirstStation();
    list->addStationFromUri("zenu:studio.test:5004?Name=Studio");
    EXPECT_STREQ(liveLib->profile.server, "studio.test:5004");
    EXPECT_EQ(panel->stationName, "Studio");
    // Presence and the own account reach the list from the configuration.
    Options* o = config(window);
    o->presenceOn = true;
    o->presenceLimit = 5;
    o->sipServer = "sip.test";
    emit o->NewOptions();
    auto* dialog = window.stationListWindow();
    EXPECT_EQ(dialog->property("objectName").toString().isEmpty(), false);
    // The station list is offered from the Tools menu.
    window.form()->actionSelect_a_station->trigger();
    EXPECT_TRUE(dialog->isVisible());
    QMetaObject::invokeMethod(dialog, "hideme");
    settle();
    EXPECT_FALSE(dialog->isVisible());
}

// The station list hands its current station to the binding itself, once per choice;
// the signal goes to the panel only.
TEST_F(WiringTest, TheBindingGetsEachCurrentStationOnce) {
    MainWindow window;
    settle();
    QObject* dialog = window.stationListWindow();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(window.livePanel(), nullptr);
    EXPECT_FALSE(QObject::disconnect(dialog, SIGNAL(NewProfile(StationProfile*, int)), liveLib,
                                     SLOT(NewProfile(StationProfile*))));
    EXPECT_TRUE(QObject::disconnect(dialog, SIGNAL(NewProfile(StationProfile*, int)), window.livePanel(),
                                    SLOT(NewProfile(StationProfile*, int))));
    window.stations()->addStationFromUri("zenu:once.test:5004?Name=Once");
    EXPECT_STREQ(liveLib->profile.server, "once.test:5004");
    // The guest name goes from the list to the binding, as UTF-8.
    QMetaObject::invokeMethod(dialog, "NewGuestName", Q_ARG(QString, QString::fromUtf8("G\xc3\xa4st")));
    EXPECT_EQ(liveLib->guestName, QByteArray("G\xc3\xa4st"));
}

// A change of language reaches the station list, shown or not, through the main window.
TEST_F(WiringTest, TheStationListFollowsTheLanguage) {
    MainWindow window;
    settle();
    auto* dialog = qobject_cast<QWidget*>(window.stationListWindow());
    ASSERT_NE(dialog, nullptr);
    auto* done = dialog->findChild<QPushButton*>("done");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Select a station");
    window.setLanguage(QLocale::German);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Sender ausw\xc3\xa4hlen"));
    EXPECT_EQ(done->text(), "Fertig");
    window.form()->actionSelect_a_station->trigger();
    ASSERT_TRUE(dialog->isVisible());
    auto* tree = dialog->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->headerItem()->text(2), "Zuletzt benutzt");
    QDir().mkpath(ZENU_SCREENSHOT_DIR);
    dialog->grab().save(QStringLiteral(ZENU_SCREENSHOT_DIR "/station_list_de.png"));
    window.setLanguage(QLocale::English);
    EXPECT_EQ(done->text(), "Done");
    EXPECT_EQ(tree->headerItem()->text(2), "Last used");
    QMetaObject::invokeMethod(dialog, "hideme");
    settle();
}

TEST_F(WiringTest, FtpEntryFollowsTheUploadSwitch) {
    auto* editor = new StandInEditor;
    useEditor(editor);
    MainWindow window;
    settle();
    window.ShowEditor();
    Options* o = config(window);
    for (bool on : {false, true, false}) {
        o->ftpOn = on;
        emit o->NewOptions();
        EXPECT_EQ(window.form()->actionFTP->isVisible(), on);
        EXPECT_EQ(editor->ftpShown, on);
    }
    // Off: the FTP slot opens nothing.
    window.ShowFTP();
    EXPECT_EQ(window.uploadWindow(), nullptr);
    o->ftpOn = true;
    emit o->NewOptions();
    window.ShowFTP();
    ASSERT_NE(window.uploadWindow(), nullptr);
    EXPECT_TRUE(window.uploadWindow()->isVisible());
    QMetaObject::invokeMethod(window.uploadWindow(), "hideme");
    settle();
    EXPECT_FALSE(window.uploadWindow()->isVisible());
}

TEST_F(WiringTest, PlayerComesBackAndTheEditorIsDeletedOnClose) {
    QPointer<StandInEditor> editor = new StandInEditor;
    windowHooks.makeEditor = [p = editor.data()](QWidget* parent) {
        p->setParent(parent, Qt::Window);
        return p;
    };
    MainWindow window;
    window.show();
    settle();
    window.ShowPlayer();
    QWidget* player = window.playerWindow();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isVisible());
    QMetaObject::invokeMethod(player, "hideme");
    EXPECT_TRUE(player->isVisible()) << "the hand-back is queued";
    settle();
    EXPECT_FALSE(player->isVisible());
    EXPECT_EQ(window.playerWindow(), player) << "the player stays for the next show";

    window.ShowEditor();
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    emit editor->hideme();
    EXPECT_FALSE(editor.isNull());
    settle();
    EXPECT_TRUE(editor.isNull()) << "closing the editor deletes it";
    EXPECT_EQ(window.editorWindow(), nullptr);
}

TEST_F(WiringTest, ChooseNameDeliversQueuedToTheNamedMember) {
    QList<StandInChooseName*> made;
    windowHooks.makeChooseName = [&made](QWidget* parent, const QString& title, const QString&,
                                         const QString&, const QString&) {
        auto* d = new StandInChooseName(parent);
        d->setWindowTitle(title);
        made << d;
        return d;
    };
    MainWindow window;
    settle();
    Receiver receiver;
    window.ChooseName(&receiver, SLOT(takeName(QString, QString)), "Title", "Label", "Comment", "take",
                      "wav");
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0]->comment, "Comment");
    emit made[0]->newText("interview", "mp2");
    EXPECT_TRUE(receiver.got.isEmpty()) << "queued";
    settle();
    EXPECT_EQ(receiver.got, QStringList{"interview|mp2"});
    // A second request replaces the first builder and goes to its own member.
    QPointer<StandInChooseName> firstOne = made[0];
    window.ChooseName(&receiver, SLOT(other(QString, QString)), "T", "L", "", "n", "f");
    EXPECT_TRUE(firstOne.isNull());
    emit made[1]->newText("second", "wav");
    settle();
    EXPECT_EQ(receiver.got, (QStringList{"interview|mp2", "other second"}));
}

TEST_F(WiringTest, BoundKeysReachTheLivePanelOnlyFromItsWindows) {
    MainWindow window;
    window.show();
    settle();
    auto* mic = window.livePanel()->findChild<QAbstractSlider*>("MicLevel");
    ASSERT_NE(mic, nullptr);
    mic->setValue(mic->maximum() / 2);
    const int before = mic->value();
    auto override = [](QWidget* target, int key) {
        QKeyEvent event(QEvent::ShortcutOverride, key, Qt::NoModifier);
        event.ignore();
        const bool stopped = QApplication::sendEvent(target, &event);
        return std::make_pair(stopped, event.isAccepted());
    };
    QApplication::setActiveWindow(&window);
    // Up: "Mic Volume up" for the live panel, consumed.
    EXPECT_EQ(override(window.livePanel(), Qt::Key_Up), std::make_pair(true, true));
    EXPECT_EQ(mic->value(), before + 1);
    // A key without a binding passes on.
    EXPECT_EQ(override(window.livePanel(), Qt::Key_Q).second, false);
    // In another window the same key types normally.
    QWidget other;
    auto* field = new QLineEdit(&other);
    other.show();
    QApplication::setActiveWindow(&other);
    override(field, Qt::Key_Up);
    EXPECT_EQ(mic->value(), before + 1);
    QApplication::setActiveWindow(nullptr);
}

}   // namespace

TEST_F(WiringTest, TheProgramsOwnWindowsOpenFromTheMainWindow) {
    MainWindow window;
    window.show();
    settle();
    // Options: the dialog with its pages.
    window.ShowOptions();
    settle();
    ASSERT_NE(config(window), nullptr);
    EXPECT_TRUE(config(window)->isVisible());
    QDir().mkpath(QStringLiteral(ZENU_SCREENSHOT_DIR));
    EXPECT_TRUE(config(window)->grab().save(QStringLiteral(ZENU_SCREENSHOT_DIR) + "/options_from_menu.png"));
    QMetaObject::invokeMethod(config(window), "hideme");
    settle();

    // A new station from the station editor lands in the station list.
    ShellStationList* list = window.stations();
    ASSERT_NE(list, nullptr);
    const int before = list->stationCount();
    window.AddStation();
    settle();
    auto* editor = window.findChild<addstation*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    editor->execBox = [](QMessageBox&) { return int(QMessageBox::Ok); };
    auto* name = editor->findChild<QLineEdit*>("Name");
    ASSERT_NE(name, nullptr);
    name->setText("Wired studio");
    editor->on_OK_clicked();
    settle();
    EXPECT_EQ(list->stationCount(), before + 1);
    EXPECT_FALSE(editor->isVisible());

    // The editor window, deleted when it asks to be hidden.
    window.ShowEditor();
    QPointer<Edit> edit = qobject_cast<Edit*>(window.editorWindow());
    ASSERT_FALSE(edit.isNull());
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->liveLib, liveLib);
    emit edit->hideme();
    settle();
    EXPECT_TRUE(edit.isNull());
    EXPECT_EQ(window.editorWindow(), nullptr);
}

// DeckLink: the video device dialog opens from the main window and hands back.
#include <QCheckBox>
#include <QPushButton>

#include "choosevideoio.h"

TEST_F(WiringTest, TheVideoDeviceDialogOpensFromTheMainWindow) {
    MainWindow window;
    window.show();
    settle();
    window.SelectVideoIO();
    settle();
    auto* dialog = window.findChild<choosevideoio*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->form()->checkHflip->setChecked(true);
    dialog->form()->OK->click();
    settle();
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_NE(appSettings, nullptr);
    EXPECT_TRUE(appSettings->value("Video/InputHflip").toBool());
    window.SelectVideoIO();   // the same dialog again
    settle();
    EXPECT_EQ(window.findChildren<choosevideoio*>().size(), 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->form()->checkHflip->isChecked());
}

#include "wiring_test.moc"
