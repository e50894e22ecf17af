// The name dialog: the cleaning of typed names and the pattern choices with
// their example, driven through the dialog's own widgets.

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "name_builder.h"

// Forbidden characters are dropped, a tab becomes a space, and runs of spaces shrink to one with
// the ends trimmed: "  My  take: 1/2 " gives "My take 12".
TEST(ChooseName, CleansTheTypedName) {
    struct Case {
        QString typed, answer;
    } cases[] = {
        {"  My  take: 1/2 ", "My take 12"}, {"100% 'live'", "100 live"}, {"a\\b<c>d\"e|f?g*h`i", "abcdefghi"},
        {"Grüße 東京", "Grüße 東京"},       {"tab\there", "tab here"},   {"?*:", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(CleanFileName(c.typed), c.answer);
        choosename d(nullptr, "t", "Name", c.typed, QString());
        QSignalSpy answers(&d, &choosename::newText);
        QSignalSpy hides(&d, &choosename::hideme);
        // click() does nothing on a disabled button. Enabling it by hand makes sure that even a
        // name with nothing left after cleaning gets its answer.
        d.okButton()->setEnabled(true);
        d.okButton()->click();
        ASSERT_EQ(answers.count(), 1);
        EXPECT_EQ(answers[0][0].toString(), c.answer);
        EXPECT_EQ(answers[0][1].toString(), "%b_%n");   // the editor's requests
        EXPECT_EQ(hides.count(), 1);
    }
}

// The name index is 0 for %b and 1 for %d; the end index is 0 for none, 1 for %n and 2 for %s. A
// leading %s changes neither index but must survive in the answer.
TEST(ChooseName, PresetsTheCombosFromTheFormat) {
    // The stamp stops at the hour, so minutes and seconds passing during the test do not matter.
    const QString stamp = QDateTime::currentDateTime().toString("yyMMdd-HH");
    struct Case {
        QString format;
        int name, end;
        QString example;   // a part of it (the time stamp moves)
        QString answer;
    } cases[] = {
        {"%b_%n", 0, 1, "take_001", "%b_%n"},
        {"%d_%s", 1, 2, "Studio_" + stamp, "%d_%s"},
        {"%s_%b_%n", 0, 1, "take_001", "%s_%b_%n"},
        {"%d", 1, 0, "Studio", "%d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        choosename d(nullptr, "Recording", "Name", "take", c.format);
        // Set before show(), so that the example read below can contain the name.
        d.stationName = [] { return QString("Studio"); };
        d.show();
        EXPECT_EQ(d.comboName()->currentIndex(), c.name);
        EXPECT_EQ(d.comboEnd()->currentIndex(), c.end);
        EXPECT_FALSE(d.comboEnd()->isEnabled());
        EXPECT_TRUE(d.comboBegin()->isHidden());
        EXPECT_TRUE(d.exampleLabel()->text().contains(c.example)) << d.exampleLabel()->text().toStdString();
        QSignalSpy answers(&d, &choosename::newText);
        d.okButton()->click();
        ASSERT_EQ(answers.count(), 1);
        EXPECT_EQ(answers[0][1].toString(), c.answer);
    }
}

// Clearing the field must disable OK at once. Cancel still emits hideme, so the owner can close
// the dialog, but no newText.
TEST(ChooseName, OkNeedsANameAndCancelAnswersNothing) {
    choosename d(nullptr, "t", "Name", "x", QString());
    EXPECT_TRUE(d.okButton()->isEnabled());
    d.nameEdit()->clear();
    EXPECT_FALSE(d.okButton()->isEnabled());
    QSignalSpy answers(&d, &choosename::newText);
    QSignalSpy hides(&d, &choosename::hideme);
    d.findChild<QPushButton*>("Cancel")->click();
    EXPECT_EQ(answers.count(), 0);
    EXPECT_EQ(hides.count(), 1);
}
