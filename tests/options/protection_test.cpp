// Credential protection: the secure store's form, the scrambler form of portable mode,
// the older digit triplets, and when a value read asks to be written again.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "options_fixture.h"
#include "protection.h"

namespace {

using zot::OptionsStore;
using Protection = OptionsStore;

// Checks the alphabet and that padding comes last, but not the length, so tests that care also
// compare sizes or decode. Empty text does not match.
bool IsBase64Text(const QString& text) {
    return QRegularExpression(QStringLiteral("^[A-Za-z0-9+/]+=*$")).match(text).hasMatch();
}

TEST_F(Protection, EmptyInEmptyOutAndTheFlagStays) {
    for (bool p : {false, true}) {
        portable = p;
        EXPECT_TRUE(protectString(QString()).isEmpty());
        EXPECT_TRUE(protectBytes(QByteArray(), true).isEmpty());
        // The flag is tried from both sides: set before one empty read and cleared before the
        // next. Reading nothing must neither raise it nor clear a request left by an earlier
        // value.
        reprotectPending = true;
        EXPECT_TRUE(unprotectString(QString()).isEmpty());
        EXPECT_TRUE(reprotectPending);
        reprotectPending = false;
        EXPECT_TRUE(unprotectString(QString()).isEmpty());
        EXPECT_FALSE(reprotectPending);
    }
}

TEST_F(Protection, SecureStoreFormRoundTripsAndDiffersEveryTime) {
    const QString plain = QString::fromUtf8("p\xc3\xa4ss,word \"1\"");
    const QString a = protectString(plain);
    const QString b = protectString(plain);
    EXPECT_NE(a, b);
    for (const QString& value : {a, b}) {
        EXPECT_TRUE(IsBase64Text(value)) << value.toStdString();
        EXPECT_FALSE(value.contains(plain));
        EXPECT_EQ(unprotectString(value), plain);
    }
    EXPECT_FALSE(reprotectPending);
}

TEST_F(Protection, PortableModeUsesTheScramblerForm) {
    portable = true;
    const QString a = protectString("abc");
    // The same text is protected twice to show that the output varies while both results still
    // read back. Seven bytes need three Base64 groups of four, hence 12 characters.
    const QString b = protectString("abc");
    // 3 plain bytes + 4 header bytes in Base64.
    EXPECT_EQ(a.size(), 12) << a.toStdString();
    EXPECT_TRUE(IsBase64Text(a));
    EXPECT_NE(a, b);
    const QByteArray raw = QByteArray::fromBase64(a.toLatin1());
    ASSERT_EQ(raw.size(), 7);
    EXPECT_EQ(raw[0], 1);
    EXPECT_EQ(unprotectString(a), "abc");
    EXPECT_EQ(unprotectString(b), "abc");
    // The secure store does not answer in portable mode: nothing better to write.
    EXPECT_FALSE(reprotectPending);

    // Without Base64 the scrambler's bytes come out raw and read back the same way.
    const QByteArray bytes = protectBytes("xyz", false);
    EXPECT_EQ(bytes.size(), 7);
    EXPECT_EQ(unprotectBytes(bytes, false), "xyz");
}

TEST_F(Protection, ScramblerFormReadWhileTheStoreWorksAsksForReprotection) {
    portable = true;
    const QString old = protectString("alice");
    // Made in portable mode, read outside it: the value still opens, but because the store's form
    // is now available the read asks for a rewrite.
    portable = false;
    EXPECT_EQ(unprotectString(old), "alice");
    EXPECT_TRUE(reprotectPending);
    // Written again it is in the store's form, which reads without the flag.
    reprotectPending = false;
    const QString fresh = protectString("alice");
    EXPECT_NE(fresh.size(), old.size());
    EXPECT_EQ(unprotectString(fresh), "alice");
    EXPECT_FALSE(reprotectPending);
}

TEST_F(Protection, ScramblerValueIsCutAtItsFirstNul) {
    portable = true;
    // The explicit length keeps the NUL and what follows it in the input. All five bytes are
    // stored, 5 + 4 = 9 after decoding, so the cut happens on reading, not on writing.
    const QByteArray value = protectBytes(QByteArray("ab\0cd", 5), true);
    EXPECT_EQ(QByteArray::fromBase64(value).size(), 9);
    EXPECT_EQ(unprotectBytes(value, true), QByteArray("ab"));
}

TEST_F(Protection, DigitTriplets) {
    // Each byte takes three digits. In the second row 77 is left over after four whole triplets
    // and is dropped; in the third, one bad character in the middle triplet voids the whole value,
    // not just its byte. A readable value asks for a rewrite in both modes, unlike the scrambler
    // form.
    struct Case {
        const char* name;
        QString value;
        QByteArray plain;
        bool flag;
    } cases[] = {
        {"three bytes", zot::TripletForm("pw1"), "pw1", true},
        {"extra characters ignored", zot::TripletForm("user") + "77", "user", true},
        {"a letter among the digits", zot::TripletForm("pw1").replace(4, 1, "x"), "", false},
        {"one character", "7", "", false},
        {"two characters", "42", "", false},
    };
    for (bool p : {false, true}) {
        portable = p;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (p ? " portable" : ""));
            // Cleared for each row, as a flag raised by an earlier one could pass for this row's
            // answer.
            reprotectPending = false;
            EXPECT_EQ(unprotectBytes(c.value.toLatin1(), true), c.plain);
            EXPECT_EQ(reprotectPending, c.flag);
        }
    }
    EXPECT_EQ(zot::TripletForm("pw1").size(), 9);
}

TEST_F(Protection, ValueOfAnotherKeyFileIsUnreadableNotGarbage) {
    const QString value = protectString("s3cret");
    UseKeyFile("second.key");
    reprotectPending = false;
    // An unreadable value gives empty text and leaves the flag down, since there is no plain text
    // to write again.
    EXPECT_TRUE(unprotectString(value).isEmpty());
    EXPECT_FALSE(reprotectPending);
    // A scrambler value made under another machine key, likewise.
    portable = true;
    const QByteArray key = machineKey();
    setMachineKey(QByteArray(16, '\x5a'));
    const QString foreign = protectString("s3cret");
    // The real key goes back before the read; otherwise the value would be opened under the key
    // that made it.
    setMachineKey(key);
    EXPECT_TRUE(unprotectString(foreign).isEmpty());
}

TEST_F(Protection, MachineKeyIsSixteenStableBytes) {
    const QByteArray key = machineKey();
    EXPECT_EQ(key.size(), 16);
    EXPECT_EQ(machineKeyText().size(), 24);
    EXPECT_TRUE(machineKeyText().endsWith("=="));
    setMachineKey(QByteArray());
    EXPECT_EQ(machineKey(), key);   // derived again from the same machine
}

TEST_F(Protection, ProtectedTextsNeverHoldACommaOrThePlainText) {
    const QString plain = "a,b,c,d";
    for (bool p : {false, true}) {
        portable = p;
        // Output changes from call to call, so a single sample could miss a comma by luck. Server
        // entries are comma-separated records with protected fields, which a stray comma would
        // split wrongly.
        for (int i = 0; i < 20; ++i) {
            const QString value = protectString(plain + QString::number(i));
            EXPECT_FALSE(value.contains(','));
            EXPECT_EQ(unprotectString(value), plain + QString::number(i));
        }
    }
}

}   // namespace
