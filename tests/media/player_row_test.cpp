// The player's row widget: settings keys made from paths, the estimated and the
// exact length, colour tags chosen from the row menu, shortcuts and aliases.
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "player_fixture.h"

namespace {

using zpt::SettingsScope;

QString MakeSized(const zt::TempDir& dir, const std::string& name, qint64 bytes) {
    const QString path = QString::fromStdString(dir.File(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_TRUE(f.resize(bytes));
    return path;
}

TEST(PlayerSettingsKey, RemovesTheSeparatorsAndKeepsBackslashes) {
    struct Case {
        const char* path;
        const char* key;
    } cases[] = {
        {"/home/me/Music/a.wav", "homemeMusicawav"},
        {"/srv/{show},1 x:y_z.wav", "srvshow1xyzwav"},
        {"/a\\b/c.d", "a\\bcd"},
        {"", ""},
        {"/ . , { } :_", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(playerSettingsKey(c.path).toStdString(), c.key) << c.path;
}

TEST(PlayerRow, LengthIsEstimatedFromTheFileSize) {
    SettingsScope scope;
    zt::TempDir dir;
    struct Case {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {10584000, "1:00"},   // one minute of 44.1 kHz 16-bit stereo, header bytes counted
        {10583999, "0:59"}, {176400 * 61 + 44, "1:01"}, {0, "0:00"}, {176400LL * 3600 * 2, "120:00"},
    };
    for (const Case& c : cases) {
        const QString path = MakeSized(dir, "f" + std::to_string(c.bytes) + ".wav", c.bytes);
        playerWidgetItem item{QFileInfo(path), true};
        std::unique_ptr<playerWidget> w(item.widget());
        EXPECT_EQ(w->lengthText().toStdString(), c.text) << c.bytes;
        EXPECT_EQ(w->sizeField()->text().toStdString(), c.text) << c.bytes;
        EXPECT_EQ(item.text(), QFileInfo(path).fileName());
        EXPECT_EQ(item.type(), 1000);
    }
}

// A 48 kHz mono file shows its header's length at once (the byte estimate at 44.1 kHz
// stereo gave 0:02); an announced length is stored and shows at every later listing.
TEST(PlayerRow, ExactLengthIsStoredAndShownAgain) {
    SettingsScope scope;
    zt::TempDir dir;
    const std::string file = dir.File("mono48.wav");
    ASSERT_TRUE(zpt::SoxTone(file, 4.0, 48000, 1));
    const QFileInfo info(QString::fromStdString(file));
    {
        playerWidgetItem item{info, true};
        std::unique_ptr<playerWidget> w(item.widget());
        EXPECT_EQ(w->lengthText(), "0:04");
        w->setLength(4000, true);
        EXPECT_EQ(w->lengthText(), "0:04");
    }
    playerWidgetItem again{info, true};
    std::unique_ptr<playerWidget> w(again.widget());
    EXPECT_EQ(w->lengthText(), "0:04");
    EXPECT_EQ(scope.settings().value("Player/Files/" + playerSettingsKey(info.absoluteFilePath()) + "/size"),
              "0:04");
    // A row made without its menu neither reads nor writes the settings.
    playerWidgetItem bare{info, false};
    std::unique_ptr<playerWidget> b(bare.widget());
    EXPECT_EQ(b->lengthText(), "0:04");
}

TEST(PlayerRow, RowKeyRefusesSpace) {
    SettingsScope scope;
    zt::TempDir dir;
    const QString path = MakeSized(dir, "k.wav", 1000);
    playerWidgetItem item{QFileInfo(path), true};
    std::unique_ptr<playerWidget> w(item.widget());
    struct Case {
        const char* typed;
        const char* key;
    } cases[] = {
        {"F5", "F5"}, {"Ctrl+K", "Ctrl+K"}, {"Space", ""},           {"Shift+Space", ""}, {"Ctrl+Space", ""},
        {"", ""},     {"1", "1"},           {"Alt+Shift+Space", ""},
    };
    for (const Case& c : cases) {
        w->setKey("F9");
        w->setKey(c.typed);
        EXPECT_EQ(w->keyText().toStdString(), c.key) << c.typed;
        EXPECT_EQ(w->keyField()->text().toStdString(), c.key) << c.typed;
        EXPECT_EQ(w->shortcutKeys().toString(QKeySequence::PortableText).toStdString(), c.key) << c.typed;
    }
    // Through the edit field, as the menu's "Set Shortkey" starts it.
    w->editKey();
    EXPECT_FALSE(w->editField()->isHidden());
    EXPECT_EQ(w->editField()->placeholderText(), " ");
    w->editField()->setText("Space");
    w->on_editfinished();
    EXPECT_TRUE(w->editField()->isHidden());
    EXPECT_EQ(w->keyText(), "");
    EXPECT_EQ(scope.settings().value("Player/Files/" + w->settingsKey() + "/key").toString(), "");
}

// Two paths that differ only in removed characters share one settings sub-group.
TEST(PlayerRow, PathsDifferingInRemovedCharactersShareTheirSettings) {
    SettingsScope scope;
    zt::TempDir dir;
    const QString a = MakeSized(dir, "my_take.wav", 1000);
    const QString b = MakeSized(dir, "my take.wav", 1000);
    {
        playerWidgetItem item{QFileInfo(a), true};
        std::unique_ptr<playerWidget> w(item.widget());
        w->setName("Opener");
        w->saveSettings();
    }
    playerWidgetItem other{QFileInfo(b), true};
    std::unique_ptr<playerWidget> w(other.widget());
    EXPECT_EQ(w->displayName(), "Opener");
    EXPECT_EQ(other.text(), "Opener");
    // An empty alias brings the file name back.
    w->editName();
    EXPECT_EQ(w->editField()->placeholderText(), "");
    w->editField()->setText("");
    w->on_editfinished();
    EXPECT_EQ(w->displayName(), "my take.wav");
}

// Picks the menu entry with `text` while the row menu runs; false when none.
void ChooseOnNextMenu(const QString& text, QString* checkedSeen = nullptr) {
    QTimer::singleShot(50, [text, checkedSeen] {
        QMenu* m = playerRowMenu;
        if (!m || !m->isVisible()) return;
        for (QAction* a : m->actions())
            if (checkedSeen && a->isCheckable() && a->isChecked()) *checkedSeen = a->text();
        for (QAction* a : m->actions()) {
            if (a->text() == text) {
                m->setActiveAction(a);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(m, &press);
                return;
            }
        }
        m->close();
    });
}

TEST(PlayerRow, ColourTagsAreStoredWithTheirExactText) {
    SettingsScope scope;
    zt::TempDir dir;
    Player player;   // builds the row menu
    const QString path = MakeSized(dir, "c.wav", 1000);
    playerWidgetItem item{QFileInfo(path), true};
    std::unique_ptr<playerWidget> w(item.widget());
    struct Case {
        const char* entry;
        const char* stored;
    } cases[] = {
        {"Khaki", "DarkKhaki"},     {"Sienna", "Sienna"},         {"Indianred", "indianred"},
        {"DarkRed", "DarkRed"},     {"Olive", "DarkOliveGreen "}, {"Teal", "Teal"},
        {"SteelBlue", "SteelBlue"}, {"None", "transparent"},
    };
    QString previous = "None";
    for (const Case& c : cases) {
        QString checked;
        ChooseOnNextMenu(c.entry, &checked);
        w->on_menuButton();
        EXPECT_EQ(checked, previous) << c.entry;   // the menu showed the row's tag checked
        EXPECT_EQ(w->tag().toStdString(), c.stored) << c.entry;
        EXPECT_EQ(
            scope.settings().value("Player/Files/" + w->settingsKey() + "/tag").toString().toStdString(),
            c.stored)
            << c.entry;
        EXPECT_EQ(w->styleSheet(), QString("QFrame#playeritem { background-color: %1; }").arg(c.stored))
            << c.entry;
        previous = c.entry;
    }
    // Closing the menu without a choice changes nothing.
    QTimer::singleShot(50, [] {
        if (playerRowMenu) playerRowMenu->close();
    });
    w->on_menuButton();
    EXPECT_EQ(w->tag(), "transparent");
    // A new row of the same file reads the tag back.
    ChooseOnNextMenu("Olive");
    w->on_menuButton();
    playerWidgetItem again{QFileInfo(path), true};
    std::unique_ptr<playerWidget> w2(again.widget());
    EXPECT_EQ(w2->tag(), "DarkOliveGreen ");
}

}   // namespace
