// The shell's window helpers: placing a stored rectangle on a screen, message boxes,
// the system proxy, text resources and button icons.

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "globals.h"

namespace {

// Checks free functions against real Qt widgets, files and proxy objects, mostly with tables of
// cases whose name goes into SCOPED_TRACE, so that a failure tells which row broke. Expected
// rectangles are built from the primary screen's geometry and so hold for whatever size the
// platform reports. Two globals carry input to the tested code: systemProxies, which the proxy
// test fills and clears, and stationIconLookup, which a fixture sets and resets around its tests.
// No widget is shown; geometry, text, icon and style sheet are read back directly.
QRect screenArea() { return QGuiApplication::primaryScreen()->geometry(); }

TEST(RestoreGeometryOnScreen, PlacesClampsAndCentres) {
    const QRect s = screenArea();
    struct Case {
        const char* name;
        QRect in;
        QRect out;
    };
    // QRect works in whole pixels, so centring rounds. On an 800 x 600 screen at (0, 0) the centre
    // is (399, 299), and a 400 x 300 rectangle lands at (200, 150).
    auto centred = [&](QSize size) {
        QRect r(QPoint(0, 0), size);
        r.moveCenter(s.center());
        return r;
    };
    // An oversized side becomes half of the screen's side, not half of the stored one: on 800 x
    // 600 a stored 1800 x 1500 comes out as 400 x 300. QRect::right() is left + width - 1, so in
    // the last row a 100 wide rectangle starting at right() - 50 ends 49 pixels past the edge.
    const Case cases[] = {
        {"inside stays", QRect(s.left() + 20, s.top() + 30, 200, 100),
         QRect(s.left() + 20, s.top() + 30, 200, 100)},
        {"5 x 5 becomes 10 x 10 in place", QRect(s.left() + 40, s.top() + 40, 5, 5),
         QRect(s.left() + 40, s.top() + 40, 10, 10)},
        {"wider and higher than the screen: halved and centred",
         QRect(s.left() + 10, s.top() + 10, s.width() + 1000, s.height() + 900), centred(s.size() / 2)},
        {"only wider: width halved", QRect(s.left() + 10, s.top() + 10, s.width() + 1, 100),
         centred(QSize(s.width() / 2, 100))},
        {"touching the edge lies wholly inside: in place", QRect(s.left(), s.top() + 10, 100, 50),
         QRect(s.left(), s.top() + 10, 100, 50)},
        {"running over the right edge: centred", QRect(s.right() - 50, s.top() + 10, 100, 50),
         centred(QSize(100, 50))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget widget;
        // The function writes the adjusted rectangle back through its argument, so it gets a copy
        // and both the copy and the widget are compared.
        QRect rect = c.in;
        restoreGeometryOnScreen(&widget, rect);
        EXPECT_EQ(rect, c.out);
        EXPECT_EQ(widget.geometry(), c.out);
    }
}

TEST(RestoreGeometryOnScreen, NoScreenOrNoRectangleLeavesTheWidget) {
    QWidget widget;
    widget.setGeometry(15, 25, 200, 100);
    QRect none;
    restoreGeometryOnScreen(&widget, none);
    EXPECT_EQ(widget.geometry(), QRect(15, 25, 200, 100));
    const QRect s = screenArea();
    // 3 x 3 is below the 10 pixel minimum, so finding it unchanged shows that a rectangle on no
    // screen is left alone before any clamping.
    QRect away(s.right() + 1000, s.bottom() + 1000, 3, 3);
    restoreGeometryOnScreen(&widget, away);
    EXPECT_EQ(widget.geometry(), QRect(15, 25, 200, 100));
    EXPECT_EQ(away, QRect(s.right() + 1000, s.bottom() + 1000, 3, 3)) << "not clamped either";
}

TEST(PrepareMessageBox, OkWhenNoButtonAndEveryButtonExpands) {
    QMessageBox empty;
    prepareMessageBox(&empty);
    // Must be an ASSERT: first() on an empty list is not allowed, so the test has to stop here
    // when no button was added.
    ASSERT_EQ(empty.buttons().size(), 1);
    EXPECT_EQ(empty.standardButton(empty.buttons().first()), QMessageBox::Ok);

    QMessageBox two;
    two.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    prepareMessageBox(&two);
    ASSERT_EQ(two.buttons().size(), 2);
    for (QAbstractButton* button : two.buttons()) {
        EXPECT_EQ(button->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        EXPECT_EQ(button->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    }
}

TEST(ApplySystemProxy, FirstEntryUnlessEmptyOrNoProxy) {
    // Nothing connects to these hosts; only the proxy setting of the manager is compared.
    const QNetworkProxy http(QNetworkProxy::HttpProxy, "proxy.invalid", 3128);
    const QNetworkProxy socks(QNetworkProxy::Socks5Proxy, "socks.invalid", 1080);
    struct Case {
        const char* name;
        QList<QNetworkProxy> list;
        bool set;
    };
    // The second row has a usable proxy behind NoProxy and still expects no change: the list is
    // not searched past its first entry.
    const Case cases[] = {
        {"empty list", {}, false},
        {"no proxy first", {QNetworkProxy(QNetworkProxy::NoProxy), http}, false},
        {"http first", {http, socks}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        systemProxies = c.list;
        QNetworkAccessManager manager;
        // Taken before the call as the reference for the rows that must not touch the manager.
        const QNetworkProxy before = manager.proxy();
        applySystemProxy(&manager);
        if (c.set) {
            EXPECT_EQ(manager.proxy(), c.list.first());
        } else {
            EXPECT_EQ(manager.proxy(), before) << "the default proxy handling stays";
        }
    }
    // The global outlives this test. A failed EXPECT does not leave the loop, so the clearing is
    // still reached.
    systemProxies.clear();
}

TEST(ReadTextResource, CutAtNulEmptyWhenUnreadable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Runs while the table below is being built, so the files exist before the loop reads them.
    // The QFile closes, and so flushes, when the lambda returns. EXPECT is used because ASSERT
    // cannot return from a lambda that yields a value.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return dir.filePath(name);
    };
    struct Case {
        const char* name;
        QString file;
        QString text;
    };
    // The NUL row needs the explicit length 23 (9 bytes, the NUL, 13 bytes); without it QByteArray
    // would itself stop at the NUL and the cut would not be tested.
    const Case cases[] = {
        {"empty name", QString(), QString()},
        {"missing file", dir.filePath("missing.qss"), QString()},
        {"plain", write("plain.qss", "QWidget { color: red; }"), "QWidget { color: red; }"},
        {"NUL cuts", write("nul.qss", QByteArray("QLabel {}\0QWidget { x }", 23)), "QLabel {}"},
        {"UTF-8", write("utf8.qss", "/* \xc3\xa9 */"), QString::fromUtf8("/* \xc3\xa9 */")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readTextResource(c.file), c.text);
    }
}

TEST(ShellResources, StyleSheetsLogoAndFontsPresent) {
    initShellResources();
    for (const char* name : {":/baseDesktop", ":/lightStyleZenuDesk", ":/darkStyleZenuDesk"}) {
        SCOPED_TRACE(name);
        // An unreadable resource yields an empty text, so a brace shows both that the sheet was
        // found and that it holds a rule.
        EXPECT_TRUE(readTextResource(name).contains('{'));
    }
    EXPECT_FALSE(QPixmap(":/LogoScreen").isNull());
    EXPECT_FALSE(QPixmap(":/icon.png").isNull());
    for (const char* name :
         {":/files/Neo Sans.ttf", ":/files/Neo Sans Medium.ttf", ":/files/Neo Sans Bold.ttf"}) {
        SCOPED_TRACE(name);
        QFile font(name);
        ASSERT_TRUE(font.open(QIODevice::ReadOnly));
        // A lower bound rather than an exact size, so a font file may be replaced without changing
        // the test.
        EXPECT_GT(font.size(), 10000);
    }
}

TEST(Globals, FixedValues) {
    EXPECT_EQ(appVersion, "5.3.0");
    EXPECT_EQ(makeUserAgent("5.3.0"), QByteArray("ZENU Subscribe(_5.3.0_)Linux"));
    EXPECT_EQ(VideoDriverNdi, QString::fromUtf8("NDI\xc2\xae"));
    EXPECT_EQ(VideoDriverSystem, "System");
    EXPECT_EQ(VideoDriverBlackmagic, "Blackmagic");
    EXPECT_EQ(VideoDriverDirect3D, "Direct3D");
    // Expects the initial value, so a test that changes this global must put it back.
    EXPECT_EQ(lastNightMode, -2);
}

// Answers the station icon lookup from memory. A name other than the two known ones gives a null
// icon, which is how the tests ask for "no icon".
QIcon testIcon(const QString& name) {
    if (name == "big.png") {
        QPixmap pixmap(200, 200);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    }
    if (name == "small.png") {
        QPixmap pixmap(8, 4);
        pixmap.fill(Qt::blue);
        return QIcon(pixmap);
    }
    return QIcon();
}

class StationIconTest : public ::testing::Test {
protected:
    void SetUp() override { stationIconLookup = testIcon; }
    void TearDown() override { stationIconLookup = nullptr; }
};

TEST_F(StationIconTest, IconThenNoIconRestoresTheStyleSheetExactly) {
    // The empty sheet is its own case: restoring must also work when there was nothing to save but
    // an empty string.
    const char* const sheets[] = {"QPushButton { border-image: url(theme:Connect); color: #fff; }", ""};
    for (const char* sheet : sheets) {
        SCOPED_TRACE(sheet);
        QPushButton button("Connect");
        button.resize(80, 40);
        button.setStyleSheet(sheet);
        setButtonStationIcon(&button, "big.png");
        EXPECT_FALSE(button.icon().isNull());
        EXPECT_TRUE(button.text().isEmpty());
        EXPECT_EQ(button.styleSheet(),
                  "QAbstractButton{ border-image: none; image: none; border: none; background: none; }");
        setButtonStationIcon(&button, "small.png");   // a second icon keeps the saved sheet
        setButtonStationIcon(&button, "none.png");
        EXPECT_TRUE(button.icon().isNull());
        EXPECT_EQ(button.styleSheet(), QString(sheet));
        EXPECT_TRUE(button.whatsThis().isEmpty());
    }
}

TEST_F(StationIconTest, NoIconOnAFreshButtonChangesNothing) {
    QPushButton button("Connect");
    button.setStyleSheet("QPushButton { color: red; }");
    // Without an earlier icon there is no saved sheet to restore, so the button's own sheet and
    // text must survive the call.
    setButtonStationIcon(&button, "none.png");
    EXPECT_EQ(button.text(), "Connect");
    EXPECT_EQ(button.styleSheet(), "QPushButton { color: red; }");
}

TEST(SetButtonIcon, FitsTheIconToTheButton) {
    struct Case {
        const char* name;
        QSize pixmap;
    };
    const Case cases[] = {{"large enough", QSize(200, 200)}, {"smaller: scaled up", QSize(8, 4)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPushButton button("x");
        button.resize(60, 30);
        QPixmap pixmap(c.pixmap);
        pixmap.fill(Qt::green);
        setButtonIcon(&button, QIcon(pixmap));
        EXPECT_TRUE(button.text().isEmpty());
        EXPECT_EQ(button.iconSize(), QSize(60, 30));
        // Qt derives a greyed picture for the disabled mode when an icon has none of its own, so
        // the mode is asked for explicitly. The middle pixel is covered whether or not the
        // pixmap's proportions match the button's.
        const QPixmap disabled = button.icon().pixmap(QSize(60, 30), QIcon::Disabled);
        const QImage image = disabled.toImage();
        ASSERT_FALSE(image.isNull());
        // A disabled button shows the icon unchanged, not greyed.
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::green));
    }
    QPushButton untouched("keep");
    setButtonIcon(&untouched, QIcon());
    EXPECT_EQ(untouched.text(), "keep");
}

}   // namespace
