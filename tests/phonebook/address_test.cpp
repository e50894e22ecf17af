// The phonebook address dialog: where its text comes from, OK and Cancel, the
// answer after a load, and its rectangle kept below the top edge.
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "addressdialog.h"
#include "phonebook_fixture.h"

namespace zpt {
namespace {

// The widgets are looked up by their object names in the form. findChild returns null for an
// unknown name and the tests use the result directly, so renaming a widget there means changing it
// here too.
class Address : public PhonebookTest {
protected:
    QLineEdit* Line(ChooseURL& d) { return d.findChild<QLineEdit*>("lineEdit"); }
    QPushButton* Button(ChooseURL& d, const char* name) { return d.findChild<QPushButton*>(name); }
};

TEST_F(Address, TextStartsFromTheLastAddressThenTheOptions) {
    struct Case {
        const char *last, *options, *want;
    };
    // An empty last address counts as none and falls through to the one from the options. A null
    // entry leaves its key out altogether.
    const Case cases[] = {
        {"http://a.test/pb.csv", "http://opt.test/pb.csv", "http://a.test/pb.csv"},
        {"", "http://opt.test/pb.csv", "http://opt.test/pb.csv"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        settings->clear();
        if (c.last) settings->setValue("Last phonebook URL", c.last);
        if (c.options) settings->setValue("Options/pbURL", c.options);
        // Built after the settings are written, since the dialog takes its text from them.
        ChooseURL d;
        d.show();
        EXPECT_EQ(c.want, Line(d)->text());
        EXPECT_FALSE(Line(d)->hasSelectedText());
        // The menu passes an empty address; the station list a phonebook's source.
        d.setURL("");
        EXPECT_EQ("", Line(d)->text());
        d.setURL("/home/me/pb.csv");
        EXPECT_EQ("/home/me/pb.csv", Line(d)->text());
    }
}

TEST_F(Address, OkSendsOnlyANonEmptyAddressAndAlwaysCloses) {
    struct Case {
        const char* text;
        bool sent;
    };
    for (const Case& c : {Case{"", false}, Case{"http://a.test/pb.csv", true}}) {
        ChooseURL d;
        QSignalSpy url(&d, &ChooseURL::NewURL), hide(&d, &ChooseURL::hideme);
        d.setURL(c.text);
        Button(d, "OK")->click();
        // ASSERT, because the next line reads the first recorded signal.
        ASSERT_EQ(c.sent ? 1 : 0, url.count());
        if (c.sent) { EXPECT_EQ(c.text, url[0][0].toString()); }
        EXPECT_EQ(1, hide.count());
    }
    ChooseURL d;
    QSignalSpy url(&d, &ChooseURL::NewURL), hide(&d, &ChooseURL::hideme);
    d.setURL("http://a.test/pb.csv");
    Button(d, "Cancel")->click();
    EXPECT_EQ(0, url.count());
    EXPECT_EQ(1, hide.count());
}

TEST_F(Address, OnlyASuccessfulLoadRemembersTheAddress) {
    ChooseURL d;
    QSignalSpy hide(&d, &ChooseURL::hideme);
    d.setURL("http://a.test/pb.csv");
    // The argument means failure, matching loadPhonebookFromURL, which returns false on success.
    // After true the dialog stays open and stores nothing, so the user can correct the address.
    d.finish(true);
    EXPECT_EQ(0, hide.count());
    EXPECT_FALSE(settings->contains("Last phonebook URL"));
    d.finish(false);
    EXPECT_EQ(1, hide.count());
    EXPECT_EQ("http://a.test/pb.csv", settings->value("Last phonebook URL").toString());
}

TEST_F(Address, ATopEdgeAboveTwentyComesDownToTwenty) {
    struct Case {
        QRect stored;
        int top, bottom;
    };
    // Only the top edge moves; the bottom stays. QRect's corners are inclusive, so the first
    // rectangle shrinks from 136 rows (5 to 140) to 121 (20 to 140). A top of 60 is left alone.
    const Case cases[] = {
        {QRect(QPoint(30, 5), QPoint(530, 140)), 20, 140},
        {QRect(QPoint(30, -50), QPoint(530, 140)), 20, 140},
        {QRect(QPoint(30, 60), QPoint(530, 200)), 60, 200},
    };
    for (const Case& c : cases) {
        settings->setValue("Geometry/ChooseURL", c.stored);
        ChooseURL d;
        d.show();
        EXPECT_EQ(c.top, d.geometry().top());
        EXPECT_EQ(c.bottom, d.geometry().bottom());
        d.close();
        // Closing stores the corrected rectangle, not the one that was read.
        EXPECT_EQ(d.geometry(), settings->value("Geometry/ChooseURL").toRect());
    }
}

}   // namespace
}   // namespace zpt
