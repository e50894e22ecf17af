// The audio file import dialog with files made by ffmpeg and sox, through the real
// binding and the engine's MPEG reader: durations, the progress bar, the question's
// titles and buttons, and imports that must not destroy or pretend.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "build_paths.h"
#include "clivelib.h"
#include "media_install.h"
#include "import_file.h"
#include "modal_closer.h"
#include "player_fixture.h"
#include "process.h"

namespace {

// The redirection binds to the last command of the string, so what comes back is standard output
// alone, its final newline included, as the sample rate check against "44100\n" relies on.
std::string Shell(const std::string& command) { return zt::ShellOutput(command + " 2>/dev/null"); }

// Asks ffprobe for the bare number of seconds. No output gives -1, which no real file has; output
// that is not a number makes stod throw. The path goes in single quotes, so it may hold spaces but
// no single quote.
double Duration(const QString& path) {
    const std::string d = Shell("ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 '" +
                                path.toStdString() + "'");
    return d.empty() ? -1 : std::stod(d);
}

// Encodes a 1000 Hz sine as 44100 Hz stereo at 192 kbit/s. The container is named with -f and
// follows the codec, "mp2" for mp2 and "mp3" for anything else, so the spelling of the file's
// extension plays no part.
bool MakeMpeg(const QString& path, const std::string& codec, double seconds) {
    const std::string cmd =
        "ffmpeg -v error -y -f lavfi -i 'sine=frequency=1000:sample_rate=44100:duration=" +
        std::to_string(seconds) + "' -ac 2 -c:a " + codec + " -b:a 192k -f " +
        (codec == "mp2" ? "mp2" : "mp3") + " '" + path.toStdString() + "'";
    return std::system(cmd.c_str()) == 0;
}

// A file that can't be opened reads as empty, so comparing it with expected text fails instead of
// passing unnoticed.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Import : public ::testing::Test {
protected:
    void SetUp() override {
        liveLib = &lib;
        InstallMediaServices(lib.media);
        lib.media.openDecoder = OpenAudioDecoder;
        src = QString::fromStdString(dir.File("src"));
        rec = QString::fromStdString(dir.File("rec"));
        QDir().mkpath(src);
        QDir().mkpath(rec);
        lib.recordFolder = rec;
    }
    // Runs before the fixture's members are destroyed, so liveLib never points at a dead lib.
    void TearDown() override { liveLib = nullptr; }
    QStringList Recordings() const { return QDir(rec).entryList(QDir::Files, QDir::Name); }
    // Asks, pressing `button` once the dialog runs.
    int Ask(ImportFile& d, const QString& file, bool ft, QPushButton* button) {
        // AskImport returns only when the dialog is answered, so the click has to be queued before
        // the call. With the button as the timer's context, the click is dropped if the button is
        // gone by then.
        QTimer::singleShot(100, button, [button] { button->click(); });
        return d.AskImport(file, rec, ft);
    }

    // Members are built in this order and destroyed in reverse: the settings store and the folder
    // exist before lib and outlive it.
    zpt::SettingsScope scope;
    zt::TempDir dir;
    CLiveLib lib;
    QString src, rec;
};

TEST_F(Import, MpegFilesBecomeRecordingsOfTheSameDuration) {
    struct Case {
        const char* file;
        const char* codec;
        const char* made;
    } cases[] = {{"tone.mp3", "libmp3lame", "tone.wav"},
                 {"talk.mp2", "mp2", "talk.wav"},
                 {"LOUD.MP3", "libmp3lame", "LOUD.wav"}};
    for (const Case& c : cases) {
        const QString file = src + "/" + c.file;
        ASSERT_TRUE(MakeMpeg(file, c.codec, 4.0)) << c.file;
        ImportFile d;
        std::vector<int> progress;
        QObject::connect(d.progress(), &QProgressBar::valueChanged, [&](int v) { progress.push_back(v); });
        ASSERT_EQ(Ask(d, file, false, d.importButton()), 1) << c.file;
        EXPECT_EQ(d.resultPath(), rec + "/" + c.made);
        EXPECT_TRUE(d.failureText().isEmpty());
        // An MPEG frame here is 1152 samples, about 26 ms at 44100 Hz, so 0.06 s allows for a
        // little over two frames of padding or delay.
        EXPECT_NEAR(Duration(d.resultPath()), Duration(file), 0.06) << c.file;
        EXPECT_EQ(Shell("soxi -r '" + d.resultPath().toStdString() + "'"), "44100\n");
        EXPECT_TRUE(QFileInfo::exists(file));   // the source stays
        // The bar moved through the file, never backwards.
        ASSERT_FALSE(progress.empty()) << c.file;
        // Counts distinct values: a bar that jumped straight from 0 to 100 would give too few.
        EXPECT_GE(std::set<int>(progress.begin(), progress.end()).size(), 4u) << c.file;
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << c.file;
        EXPECT_GE(progress.back(), 90) << c.file;
        EXPECT_FALSE(d.progress()->isHidden());
    }
}

// An earlier recording and its video under the import's name stay as they were.
TEST_F(Import, NeverOverwritesARecordingOrItsVideo) {
    const QString file = src + "/interview.mp3";
    ASSERT_TRUE(MakeMpeg(file, "libmp3lame", 1.0));
    // Both files hold plain text, so any write to either of them shows in the comparison at the
    // end.
    for (const char* f : {"/interview.wav", "/interview.mp4"}) {
        QFile out(rec + f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("earlier take");
    }
    ImportFile d;
    ASSERT_EQ(Ask(d, file, false, d.importButton()), 1);
    EXPECT_NE(d.resultPath(), rec + "/interview.wav");
    EXPECT_TRUE(d.resultPath().startsWith(rec + "/interview"));
    EXPECT_NEAR(Duration(d.resultPath()), Duration(file), 0.06);
    EXPECT_EQ(Read(rec + "/interview.wav"), "earlier take");
    EXPECT_EQ(Read(rec + "/interview.mp4"), "earlier take");
    // A WAV copy beside a file of its name gets a name of its own as well.
    const QString wav = src + "/jingle.wav";
    ASSERT_TRUE(zpt::SoxTone(wav.toStdString(), 0.5));
    {
        // The inner block ends the life of out, which flushes and closes the file before the
        // import looks at the folder.
        QFile out(rec + "/jingle.wav");
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("earlier jingle");
    }
    ImportFile d2;
    ASSERT_EQ(Ask(d2, wav, false, d2.importButton()), 1);
    EXPECT_NE(d2.resultPath(), rec + "/jingle.wav");
    // Equal byte for byte: a WAV file is copied, not encoded anew.
    EXPECT_EQ(Read(d2.resultPath()), Read(wav));
    EXPECT_EQ(Read(rec + "/jingle.wav"), "earlier jingle");
}

// A file that holds no audio is not imported: result 0 with a message, never the
// source's path as if it were a recording.
TEST_F(Import, AFileWithoutAudioIsNotImported) {
    // Text under an MPEG name, the same text under a WAV name, and a file of zero bytes.
    for (const char* name : {"notes.mp3", "notes.wav", "empty.mp2"}) {
        const QString file = src + "/" + name;
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            if (QString(name) != "empty.mp2") f.write(QByteArray("not audio at all\n").repeated(100));
        }
        // Closes the message box only, not the question itself.
        zt::ModalCloser closer;
        closer.Pause(true);
        ImportFile d;
        // The closer must be running before the click: were the message box to run inside click(),
        // a later Pause(false) would not be reached while the box waits.
        QTimer::singleShot(100, &d, [&] {
            closer.Pause(false);
            d.importButton()->click();
        });
        EXPECT_EQ(d.AskImport(file, rec, false), 0) << name;
        EXPECT_EQ(d.resultPath(), "") << name;
        EXPECT_FALSE(d.failureText().isEmpty()) << name;
        ASSERT_EQ(closer.Closed().size(), 1) << name;
        EXPECT_TRUE(closer.Closed()[0].contains(name)) << closer.Closed()[0].toStdString();
        EXPECT_TRUE(Recordings().isEmpty()) << Recordings().join(",").toStdString();
    }
}

TEST_F(Import, CancelAndCloseLeaveNoFile) {
    const QString file = src + "/tone.mp3";
    ASSERT_TRUE(MakeMpeg(file, "libmp3lame", 2.0));
    ImportFile d;
    EXPECT_EQ(Ask(d, file, true, d.cancelButton()), 0);
    EXPECT_EQ(d.resultPath(), "");
    ImportFile d2;
    QTimer::singleShot(100, &d2, [&d2] { d2.reject(); });   // Escape or the window frame
    EXPECT_EQ(d2.AskImport(file, rec, false), 0);
    // Cancel empties the result path, but closing the window leaves the folder that was passed in,
    // so a caller has to go by the returned 0 and not by the path.
    EXPECT_EQ(d2.resultPath(), rec);
    EXPECT_TRUE(Recordings().isEmpty());
    // A click on Cancel during the conversion waits for the complete file.
    ImportFile d3;
    QObject::connect(d3.progress(), &QProgressBar::valueChanged, [&d3](int v) {
        // From 20 on the conversion is surely under way; each later change of the bar queues
        // another click.
        if (v < 20) return;
        const QPoint at = d3.cancelButton()->rect().center();
        // Posted, not sent: the press and release wait in the event queue, which takes ownership
        // of them, and reach the button only when events are next processed.
        QCoreApplication::postEvent(
            d3.cancelButton(),
            new QMouseEvent(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(
            d3.cancelButton(),
            new QMouseEvent(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });
    ASSERT_EQ(Ask(d3, file, false, d3.importButton()), 1);
    EXPECT_NEAR(Duration(d3.resultPath()), Duration(file), 0.06);
    EXPECT_EQ(Recordings(), QStringList({"tone.wav"}));
}

TEST_F(Import, TitlesAndButtonsFollowTheFileAndTheFtSwitch) {
    // None of these files exists, so name and switch alone decide. The extension, in any case of
    // letters, sets the title and the import button; ft sets the other button, even for a.txt and
    // a.ogg.
    struct Case {
        const char* file;
        bool ft;
        const char* title;
        bool importShown, ftShown;
    } cases[] = {
        {"a.MP3", false, "Audio file import", true, false},
        {"a.wav", true, "Audio file import", true, true},
        {"a.Mus", false, "Audio file import", true, false},
        {"a.bwf", false, "Audio file import", true, false},
        {"a.txt", false, "File import", false, false},
        {"a.ogg", true, "File import", false, true},
    };
    for (const Case& c : cases) {
        ImportFile d;
        EXPECT_EQ(Ask(d, src + "/" + c.file, c.ft, d.cancelButton()), 0);
        EXPECT_EQ(d.windowTitle().toStdString(), c.title) << c.file;
        // Asked with isHidden because the dialog has closed by now, and isVisible would be false
        // for every child.
        EXPECT_EQ(!d.importButton()->isHidden(), c.importShown) << c.file;
        EXPECT_EQ(!d.ftButton()->isHidden(), c.ftShown) << c.file;
        EXPECT_TRUE(d.progress()->isHidden()) << c.file;
        EXPECT_EQ(d.fileLabel()->text().toStdString(), c.file);
    }
    ImportFile d;
    // The third answer, 2, hands back the source's own absolute path; nothing is converted.
    EXPECT_EQ(Ask(d, src + "/a.ogg", true, d.ftButton()), 2);
    EXPECT_EQ(d.resultPath(), QFileInfo(src + "/a.ogg").absoluteFilePath());
}

TEST_F(Import, ScreenshotDuringAnImport) {
    const QString file = src + "/a rather long file name of an interview, take two.mp3";
    ASSERT_TRUE(MakeMpeg(file, "libmp3lame", 2.0));
    ImportFile d;
    bool saved = false;
    QObject::connect(d.progress(), &QProgressBar::valueChanged, [&](int v) {
        // One picture is enough, taken at the first value of 50 or more; if saving fails, the next
        // change tries again.
        if (saved || v < 50) return;
        QDir().mkpath(zt::paths::kScreenshotDir);
        saved = d.grab().save(QString(zt::paths::kScreenshotDir) + "/import.png");
    });
    ASSERT_EQ(Ask(d, file, true, d.importButton()), 1);
    EXPECT_TRUE(saved);
}

TEST_F(Import, StoredRectangleKeepsItsTopBelowTwentyPixels) {
    // The stored bottom edge is 5 + 462 - 1 = 466. Moving only the top to 20 leaves 466 - 20 + 1 =
    // 447 pixels of height, which is 462 - 15.
    scope.settings().setValue("Geometry/ImportFile", QRect(40, 5, 356, 462));
    ImportFile d;
    QTimer::singleShot(100, &d, [&d] { d.reject(); });
    d.AskImport(src + "/a.wav", rec, false);
    EXPECT_EQ(d.geometry().top(), 20);
    EXPECT_EQ(d.geometry().height(), 462 - 15);
}

TEST_F(Import, LongNamesShrinkDownToSevenPixels) {
    QWidget parent;   // a child label that was never hidden, as in the dialog
    QLabel label(&parent);
    QFont f = label.font();
    // A fixed starting size gives the bounds below their meaning: 13 is the first step down from
    // 14, and 7 is the floor, kept even when 400 letters still can't fit in 200 pixels.
    f.setPixelSize(14);
    label.setFont(f);
    label.resize(200, 20);
    struct Case {
        int chars;
        int minPx, maxPx;   // the style sheet's size; 0: none set
    } cases[] = {{5, 0, 0}, {40, 7, 13}, {400, 7, 7}};
    // One label serves all cases, and the short text comes first, so the check for an empty style
    // sheet meets a label that has not been shrunk yet.
    for (const Case& c : cases) {
        label.setText(QString(c.chars, QChar('W')));
        ImportFile::fitLabel(&label);
        const QString css = label.styleSheet();
        if (c.maxPx == 0) {
            EXPECT_TRUE(css.isEmpty()) << c.chars;
            continue;
        }
        ASSERT_TRUE(css.startsWith("QLabel{font: normal ")) << css.toStdString();
        // The prefix checked above is 20 characters long, so the number starts there and ends at
        // "px". Text that is no number gives 0, which fails the lower bound of 7.
        const int px = css.mid(20).section("px", 0, 0).toInt();
        EXPECT_GE(px, c.minPx) << c.chars;
        EXPECT_LE(px, c.maxPx) << c.chars;
    }
}

}   // namespace
