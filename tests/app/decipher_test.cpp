// String decipherer: the built-in inputs, round trips through the build-time encipher
// step, the key setting, and inputs that must give an empty result.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include "decipher.h"
#include "process_entry.h"
#include "tempdir.h"

namespace {

// An INI store holding `key` under the decipherer's setting (nothing when empty).
void InitWithKey(const zt::TempDir& dir, const QByteArray& key) {
    QSettings settings(QString::fromStdString(dir.File("keys.ini")), QSettings::IniFormat);
    settings.remove(kDecipherKeySetting);
    if (!key.isEmpty()) settings.setValue(kDecipherKeySetting, key);
    initStringDecipherer(&settings);
}

TEST(Decipher, BuiltInInputsGiveTheirAddresses) {
    zt::TempDir dir;
    InitWithKey(dir, {});
    EXPECT_EQ(decipherString(kProxyProbeCipher), QByteArray("https://proxy.orvell.example/pac"));
    EXPECT_EQ(decipherString(kUpdateServerCipher), QByteArray("https://update.orvell.example/zenu/"));
    EXPECT_EQ(QByteArray(kProxyProbeCipher).size(), 96);
}

TEST(Decipher, RoundTripThroughTheBuildStep) {
    zt::TempDir dir;
    InitWithKey(dir, {});
    const struct {
        const char* text;
        int hexDigits;
    } cases[] = {
        {"", 32},   // exactly 8 characters of plain text: nothing after the prefix
        {"h", 32},
        {"https://a.orvell.example/", 96},
        {"https://a-much-longer-name.orvell.example/path", 128},   // four blocks
        {"http://\xc3\xa9t\xc3\xa9.example/", 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray hex = encipherString("Xy12-+Ab", c.text);
        EXPECT_EQ(hex.size(), c.hexDigits);
        EXPECT_EQ(decipherString(hex), QByteArray(c.text));
        EXPECT_EQ(decipherString(hex.toUpper()), QByteArray(c.text));
    }
}

TEST(Decipher, PlainTextIsCutAtItsFirstNul) {
    zt::TempDir dir;
    InitWithKey(dir, {});
    EXPECT_EQ(decipherString(encipherString("12345678", QByteArray("abc\0def", 7))), QByteArray("abc"));
}

TEST(Decipher, KeyComesFromTheSetting) {
    zt::TempDir dir;
    const QByteArray other = "0123456789abcdef0123456789ABCDEF";
    InitWithKey(dir, other);
    const QByteArray hex = encipherString("prefix!!", "https://own.orvell.example/");
    EXPECT_EQ(decipherString(hex), QByteArray("https://own.orvell.example/"));
    // Built with the default key: deciphered with another one gives nothing, no error.
    EXPECT_EQ(decipherString(kProxyProbeCipher), QByteArray());
    EXPECT_EQ(decipherString(kUpdateServerCipher), QByteArray());
    InitWithKey(dir, {});
    EXPECT_EQ(decipherString(hex), QByteArray());
}

// The key is read from the store the start uses: a portable copy has its settings on
// the drive and must not pick up the key of an installed copy in the user's native store.
TEST(Decipher, KeyIsReadFromTheStoreOfThisStart) {
    zt::TempDir dir;
    const QByteArray nativeKey = "native-key-0123456789abcdefghijk";
    const QByteArray driveKey = "drive-key-0123456789abcdefghijkl";
    QCoreApplication::setOrganizationName("Orvell");
    QCoreApplication::setApplicationName("ZENU Subscribe");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(dir.File("native")));
    QSettings().setValue(kDecipherKeySetting, nativeKey);
    const QString root = QString::fromStdString(dir.File("stick"));
    ASSERT_TRUE(QDir().mkpath(PortableDataFolder(root)));
    QSettings(PortableSettingsFile(root), QSettings::IniFormat).setValue(kDecipherKeySetting, driveKey);

    InitWithKey(dir, nativeKey);
    const QByteArray byNative = encipherString("prefix!!", "https://native.orvell.example/");
    InitWithKey(dir, driveKey);
    const QByteArray byDrive = encipherString("prefix!!", "https://drive.orvell.example/");

    const struct {
        bool portable;
        const char* native;
        const char* drive;
    } cases[] = {
        {false, "https://native.orvell.example/", ""},
        {true, "", "https://drive.orvell.example/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.portable ? "portable" : "installed");
        InitWithKey(dir, {});   // the built-in key in between, so each start sets its own
        ProcessStart start;
        start.portableMode = c.portable;
        if (c.portable) start.portableRoot = root;
        InitStringDeciphererFor(start);
        EXPECT_EQ(decipherString(byNative), QByteArray(c.native));
        EXPECT_EQ(decipherString(byDrive), QByteArray(c.drive));
    }
    // A drive without a settings file yet: the built-in key.
    ProcessStart fresh;
    fresh.portableMode = true;
    fresh.portableRoot = QString::fromStdString(dir.File("empty-stick"));
    InitStringDeciphererFor(fresh);
    EXPECT_EQ(decipherString(kUpdateServerCipher), QByteArray("https://update.orvell.example/zenu/"));
}

TEST(Decipher, MalformedKeySettingKeepsTheBuiltInKey) {
    zt::TempDir dir;
    for (const QByteArray& key : {QByteArray(31, 'k'), QByteArray(33, 'k'), QByteArray(31, 'k') + '\n'}) {
        InitWithKey(dir, key);
        EXPECT_EQ(decipherString(kUpdateServerCipher), QByteArray("https://update.orvell.example/zenu/"));
    }
}

TEST(Decipher, InputsThatDoNotDecipherGiveEmpty) {
    zt::TempDir dir;
    InitWithKey(dir, {});
    const QByteArray valid(kProxyProbeCipher);
    const QByteArray cases[] = {
        "",
        "0",
        "zz",
        valid.left(95),   // odd number of digits
        valid.left(94),   // not whole blocks
        valid.left(94) + "g0",   // not hexadecimal
        valid.left(48) + " " + valid.mid(49),
        QByteArray(96, '0'),   // padding does not check out
    };
    for (const QByteArray& c : cases) {
        SCOPED_TRACE(c.constData());
        EXPECT_EQ(decipherString(c), QByteArray());
    }
}

}   // namespace
