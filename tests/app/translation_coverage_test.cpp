// Every text of the main window's menus and messages, the key-commands dialog, the live
// panel, the phonebook windows, the player, the editor and the other media dialogs, the
// options, upload, archive and update dialogs, the audio and video device dialogs and
// the camera window has a translation in each of the program's six languages: Qt's
// lupdate reads the sources and forms as the program's tr() lookups see them, and each
// .ts file must hold a finished translation of every text found, keeping its arguments,
// line breaks and markup. A text added without translations fails here. Texts without a
// letter (numbers, "...") stay as they are.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

#include "build_paths.h"
#include "tempdir.h"
#include "ts_coverage.h"

namespace {

// The windows' sources and forms, relative to the source tree.
const char* const kSources[] = {
    "shell/menus.cpp",
    "shell/window_switching.cpp",
    "shell/mainwindow_looks.cpp",
    "shell/intake.cpp",
    "shell/dialogs/keycommands.cpp",
    "live",
    "resources/forms/live/livewindow.ui",
    "resources/forms/live/micpopup.ui",
    "phonebook",
    "resources/forms/phonebook",
    "media",
    "options/options.cpp",
    "options/dialog",
    "resources/forms/options/options.ui",
    "options/update",
    "upload/upload_dialog.cpp",
    "upload/upload_dialog.h",
    "upload/transfer_file.cpp",
    "upload/aft",
    "upload/dira",
    "binding/dialogs/chooseaudioio.cpp",
    "binding/dialogs/chooseaudioio.h",
    "resources/forms/binding/chooseaudioio.ui",
    "video/decklink/choosevideoio.cpp",
    "video/decklink/choosevideoio.h",
    "video/view_finder.cpp",
    "video/x264thread.cpp",
};
const char* const kLanguages[] = {"de", "es", "fr", "it", "nl", "pt"};

QString Translations(const char* lang) {
    return (QString(zt::paths::kSourceDir) + "/resources/translations/translation_%1.ts").arg(lang);
}

class TranslationCoverageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static zt::TempDir dir("translation_coverage");
        const QString out = QString::fromStdString(dir.File("found.ts"));
        QStringList args = {"-silent", "-locations", "none", "-no-obsolete"};
        for (const char* s : kSources) args << s;
        args << "-ts" << out;
        QProcess lupdate;
        lupdate.setWorkingDirectory(zt::paths::kSourceDir);
        lupdate.start(zt::paths::kLupdate, args);
        if (!lupdate.waitForFinished(120000) || lupdate.exitCode() != 0) {
            error = "lupdate failed: " + QString::fromLocal8Bit(lupdate.readAllStandardError());
            return;
        }
        found = zt::ReadTs(out, &error);
    }
    static std::vector<zt::TsMessage> found;
    static QString error;
};
std::vector<zt::TsMessage> TranslationCoverageTest::found;
QString TranslationCoverageTest::error;

TEST_F(TranslationCoverageTest, LupdateFindsTheWindowsTexts) {
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // A wrong path would find nothing and pass everything below: a few known texts of each.
    struct Known {
        const char* context;
        const char* source;
    };
    const Known known[] = {
        {"MainWindow", "Tools"},
        {"MainWindow", "Sound file Player"},
        {"KeyCommands", "Live Window"},
        {"QObject", "Space-bar"},
        {"LiveWindow", "Connect"},
        {"LiveWindow", "Headphone level\n%1 dB"},
        {"LiveBase", "Button Guard"},
        {"MicPopup", "MUTE"},
        {"addstation", "protocol"},
        {"ChooseURL", "Add phonebook from a URL"},
        {"choosestation", "Last used"},
        {"Player", "Double click"},
        {"Edit", "Publish"},
        {"EditorCore", "Undo (%1)"},
        {"choosename", "File Counter"},
        {"ImportFile", "Import to Recordings"},
        {"Options", "General"},
        {"Upload", "server"},
        {"uploadAFT", "Rechteinhaber"},
        {"uploadDIRA", "title"},
        {"swupdate", "Skip this version"},
        {"choosevideoio", "Input Driver"},
        {"chooseaudioio", "Audio driver type"},
        {"ShowViewFinder", "Camera"},
    };
    for (const Known& k : known) {
        bool there = false;
        for (const zt::TsMessage& m : found)
            there = there || (m.context == k.context && m.source == k.source);
        EXPECT_TRUE(there) << k.context << " \"" << k.source << "\"";
    }
}

TEST_F(TranslationCoverageTest, EveryTextHasATranslationInEachLanguage) {
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_FALSE(found.empty());
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        QString readError;
        const std::vector<zt::TsMessage> have = zt::ReadTs(Translations(lang), &readError);
        ASSERT_TRUE(readError.isEmpty()) << readError.toStdString();
        std::vector<zt::TsMessage> wanted;
        for (const zt::TsMessage& m : found)
            if (m.source.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) wanted.push_back(m);
        const QStringList gaps = zt::TsGaps(wanted, have);
        EXPECT_TRUE(gaps.isEmpty()) << gaps.size() << " gaps:\n" << gaps.join('\n').toStdString();
    }
}

// The check itself: each kind of gap in a translation file is reported, a good one is not.
TEST(TranslationGapTest, EachKindOfGapIsReported) {
    const std::vector<zt::TsMessage> wanted = {{"W", "Play level\n%1 dB", "", "", true}};
    struct Case {
        const char* what;
        zt::TsMessage have;
        const char* gap;   // start of the reported line, empty for none
    };
    const Case cases[] = {
        {"good", {"W", "Play level\n%1 dB", "", "Wiedergabepegel\n%1 dB", false}, ""},
        {"other context", {"X", "Play level\n%1 dB", "", "Wiedergabepegel\n%1 dB", false}, "missing"},
        {"other comment", {"W", "Play level\n%1 dB", "menu", "Wiedergabepegel\n%1 dB", false}, "missing"},
        {"unfinished", {"W", "Play level\n%1 dB", "", "Wiedergabepegel\n%1 dB", true}, "not translated"},
        {"empty", {"W", "Play level\n%1 dB", "", "", false}, "not translated"},
        {"argument lost", {"W", "Play level\n%1 dB", "", "Wiedergabepegel\ndB", false}, "changes"},
        {"line break lost", {"W", "Play level\n%1 dB", "", "Wiedergabepegel %1 dB", false}, "changes"},
        {"accelerator added", {"W", "Play level\n%1 dB", "", "&Wiedergabepegel\n%1 dB", false}, "changes"},
        {"tag lost", {"W", "Play level\n%1 dB", "", "Wiedergabepegel<br>%1 dB", false}, "changes"},
    };
    for (const Case& c : cases) {
        const QStringList gaps = zt::TsGaps(wanted, {c.have});
        if (*c.gap == 0) {
            EXPECT_TRUE(gaps.isEmpty()) << c.what << ": " << gaps.join('\n').toStdString();
        } else {
            ASSERT_EQ(gaps.size(), 1) << c.what;
            EXPECT_TRUE(gaps[0].startsWith(c.gap)) << c.what << ": " << gaps[0].toStdString();
        }
    }
}

// The reader: contexts, escaped markup, an unfinished entry and a broken file.
TEST(TranslationGapTest, TheReaderTakesWhatLinguistWrites) {
    zt::TempDir dir;
    const QString good = QString::fromStdString(dir.File("good.ts"));
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de\">\n"
        "<context>\n    <name>A</name>\n    <message>\n        <source>Removing &quot;%1&quot;,\n"
        "Are you sure ?</source>\n        <translation>&quot;%1&quot; wird entfernt,\nSicher?</translation>\n"
        "    </message>\n</context>\n<context>\n    <name>B</name>\n    <message>\n"
        "        <source>&lt;b&gt;x&lt;/b&gt;</source>\n        <comment>menu</comment>\n"
        "        <translation type=\"unfinished\"></translation>\n    </message>\n</context>\n</TS>\n");
    f.close();
    QString error;
    const std::vector<zt::TsMessage> m = zt::ReadTs(good, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].context, "A");
    EXPECT_EQ(m[0].source, "Removing \"%1\",\nAre you sure ?");
    EXPECT_EQ(m[0].translation, QString::fromUtf8("\"%1\" wird entfernt,\nSicher?"));
    EXPECT_FALSE(m[0].unfinished);
    EXPECT_EQ(m[1].context, "B");
    EXPECT_EQ(m[1].source, "<b>x</b>");
    EXPECT_EQ(m[1].comment, "menu");
    EXPECT_TRUE(m[1].unfinished);

    const QString broken = QString::fromStdString(dir.File("broken.ts"));
    QFile b(broken);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("<TS><context><name>A</name><message><source>x</source></context></TS>");
    b.close();
    EXPECT_TRUE(zt::ReadTs(broken, &error).empty());
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_TRUE(zt::ReadTs(QString::fromStdString(dir.File("none.ts")), &error).empty());
    EXPECT_FALSE(error.isEmpty());
}

}   // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
