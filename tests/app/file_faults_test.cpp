// Every kind of file the program writes, under a real fault: the disk full (the
// file-size limit), the folder read-only, the program killed in the middle of the
// write, and a file that appears under the chosen name before the write. For each
// the files that were there keep every byte, nothing half written is left beside
// them, and the failure is reported, never a success.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>

#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "editorwin_fixture.h"
#include "file_faults.h"
#include "media/playlist_file.h"
#include "media/recorder.h"
#include "options/backup/data_backup.h"
#include "phonebook_fixture.h"
#include "tempdir.h"
#include "video/mp4/mp4_file.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

bool Ffmpeg(const QStringList& args) {
    QProcess p;
    p.start("ffmpeg", QStringList{"-v", "error", "-y"} + args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The frames soxi reads in a sound file; -1 when it cannot.
long SoxiFrames(const QString& path) {
    QProcess p;
    p.start("soxi", {"-s", path});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return -1;
    bool ok = false;
    const long n = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toLong(&ok);
    return ok ? n : -1;
}

// Whether the program's own kind of reader, or an independent one, opens a file
// found after a crash: soxi and ffprobe for sound and video, QSettings for a playlist.
bool Readable(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "wav") {
        // Every frame its header counts is there: sox warns of a premature end otherwise.
        QProcess sox;
        sox.start("sox", {path, "-n"});
        return SoxiFrames(path) >= 0 && sox.waitForFinished(20000) && sox.exitCode() == 0 &&
               !sox.readAllStandardError().contains("Premature EOF");
    }
    if (suffix == "mp4") {
        QProcess p;
        p.start("ffprobe", {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", path});
        return p.waitForFinished(20000) && p.exitCode() == 0 &&
               !p.readAllStandardOutput().trimmed().isEmpty();
    }
    if (suffix == "zpl") {
        QSettings zpl(path, QSettings::IniFormat);
        return zpl.status() == QSettings::NoError && !zpl.childGroups().isEmpty();
    }
    return false;
}

// One kind of file: Prepare leaves the user's earlier files in Folder(); Write runs
// the program's write of that kind and answers what it told the user ("" = nothing,
// which counts as reported success).
class Scene {
public:
    virtual ~Scene() = default;
    virtual QString Folder() const = 0;
    virtual void Prepare() = 0;
    virtual QString Write() = 0;
    // The name the write will take, chosen before it ("": chosen at the write).
    virtual QString ChosenName() const { return QString(); }
};

// The phonebook "local.csv" saved after a station was changed.
class PhonebookScene : public Scene, zpt::PhonebookTest {
public:
    QString Folder() const override { return folder(); }
    void Prepare() override {
        WriteFile("local.csv",
                  zpt::Csv(zpt::kStationHeader, {zpt::StationRow("One"), zpt::StationRow("Two")}));
        list_ = Load();
        ASSERT_EQ(zpt::Names(*list_->phonebook(0)), (QStringList{"One", "Two"}));
    }
    QString Write() override {
        StationProfile s = list_->phonebook(0)->stations[0];
        std::strcpy(s.name, "A much longer name for the first station of the local phonebook");
        list_->AddStation(0, s, 0);
        return boxes.join("\n");
    }

private:
    void TestBody() override {}
    std::unique_ptr<choosestation> list_;
};

// A recording started beside earlier takes.
class RecordingScene : public Scene {
public:
    QString Folder() const override { return Q(dir_.File("rec")); }
    void Prepare() override {
        WriteBytes(Folder() + "/take_1.wav", zt::Noise(40000));
        recorder_.reset(new Recorder(Folder(), "take", -1, "%b_%n"));
    }
    QString Write() override {
        if (!recorder_->Start(RecorderFormat{2, 48000, 16, 0, 0, 0})) return "not started";
        std::vector<int32_t> samples(8192 * 2, 1 << 20);
        for (int i = 0; i < 8; ++i) recorder_->WriteSamples(samples.data(), 8192, 2);
        recorder_->Flush();
        const bool failed = recorder_->WriteFailed();
        recorder_->Stop();
        return failed ? "write failed" : "";
    }
    QString ChosenName() const override { return recorder_->FileName(); }

private:
    zt::TempDir dir_;
    std::unique_ptr<Recorder> recorder_;
};

// A recording's video muxed with its sound over an earlier companion.
class CompanionScene : public Scene {
public:
    QString Folder() const override { return Q(dir_.File("video")); }
    void Prepare() override {
        QDir().mkpath(Folder());
        ASSERT_TRUE(
            Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=15", "-t", "10", "-c:v", "libx264",
                    "-preset", "ultrafast", "-pix_fmt", "yuv420p", Folder() + "/source.mp4"}));
        ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", "10", "-c:a",
                            "aac", "-f", "adts", Folder() + "/sound.aac"}));
        WriteBytes(Folder() + "/take.mp4", zt::Noise(3000));
    }
    QString Write() override {
        Mp4File m;
        if (m.Mux(Folder() + "/take.mp4", Folder() + "/source.mp4", Folder() + "/sound.aac")) return "";
        return m.ErrorText().isEmpty() ? "failed" : m.ErrorText();
    }

private:
    zt::TempDir dir_;
};

// An edit of a recording: the work copies for undo and the edited version.
class EditScene : public Scene {
public:
    QString Folder() const override { return Q(dir_.File("files")); }
    void Prepare() override {
        QDir().mkpath(Folder());
        edt::WritePattern(dir_.File("files/take.wav"), 4 * 48000, 2, 48000);
        editor_.reset(new edt::Editor(dir_.File("work")));
        editor_->Load(dir_.File("files/take.wav"));
        editor_->Select(48000, 96000);
    }
    QString Write() override {
        editor_->core->on_CutAction();
        const bool workLeft = !QDir(Q(dir_.File("work"))).entryList(QDir::Files).isEmpty();
        return editor_->warnings.join("\n") + (workLeft ? "\nwork files left" : "");
    }

private:
    zt::TempDir dir_;
    std::unique_ptr<edt::Editor> editor_;
};

// A play region chosen in a playlist: stored in the ".zpl", not in the sound file.
class SelectionScene : public Scene {
    // Long enough that the playlist outgrows the lock file QSettings writes first.
    static constexpr const char* kTake =
        "files/the morning show, second hour, take one, kept for the evening news, the weekly review and the "
        "archive of the station at the end of the year.wav";

public:
    QString Folder() const override { return Q(dir_.File("files")); }
    void Prepare() override {
        QDir().mkpath(Folder());
        edt::WritePattern(dir_.File(kTake), 2 * 8000, 1, 8000);
        PlaylistItem item{};
        SetItemPath(item, Q(dir_.File(kTake)));
        ItemPart part{0, 2 * 8000};
        item.partCount = 1;
        item.parts = &part;
        item.totalSamples = part.end;
        PlaylistFile list;
        ASSERT_TRUE(list.SaveAs(Q(dir_.File("files/show.zpl")), &item, 1));
        editor_.reset(new edt::Editor(dir_.File("work")));
        editor_->reload = false;
        editor_->Load(dir_.File("files/show.zpl"));
    }
    QString Write() override {
        editor_->view->cursor = 20;
        editor_->core->on_SetStart_clicked();
        return editor_->warnings.join("\n");
    }

private:
    zt::TempDir dir_;
    std::unique_ptr<edt::Editor> editor_;
};

// The editor window's scenes: a recording and a playlist of it in files/.
class WindowScene : public Scene {
public:
    // Long enough that the playlist outgrows the lock file QSettings writes first.
    static constexpr const char* kMore = "the morning show, second hour, take two.wav";

    QString Folder() const override { return w_.QPath(""); }
    void Prepare() override {
        ewt::Sox(w_.File("take.wav"), 2.0);
        ewt::Sox(w_.File(kMore), 0.5);
        ewt::WritePlaylist(w_.File("show.zpl"), {w_.QPath("take.wav")});
        w_.edit->hooks.channels = [](const PlaylistItem*, int) { return 1; };
        // Opened once: the first probe of a sound file gives it its level chunk.
        w_.Open(kMore);
        w_.Open("take.wav");
        w_.failures.clear();
    }

protected:
    ewt::Window w_;
};

// The Render action into a new file.
class RenderScene : public WindowScene {
public:
    QString Write() override {
        w_.edit->newRendername("final", QString());
        return w_.failures.join("\n");
    }
};

// A playlist rewritten after a drop.
class PlaylistScene : public WindowScene {
public:
    void Prepare() override {
        WindowScene::Prepare();
        w_.Open("show.zpl");
        ASSERT_EQ(w_.edit->core()->items().size(), 1u);
        w_.failures.clear();
    }
    QString Write() override {
        w_.edit->filesdropped({QUrl::fromLocalFile(w_.QPath(kMore))});
        ewt::Pump(30);
        // The editor shows the playlist as it is on disk again.
        EXPECT_EQ(w_.edit->playlistModel()->rowCount(), 1);
        EXPECT_EQ(w_.edit->core()->items().size(), 1u);
        return w_.failures.join("\n");
    }
};

// Backups: the data folder and the settings into an archive, and a restore of one.
class BackupScene : public Scene {
public:
    explicit BackupScene(bool restore) : restore_(restore) {}
    QString Folder() const override { return restore_ ? data_ : Q(dir_.File("out")); }
    void Prepare() override {
        WriteBytes(data_ + "Phonebooks/local.csv", "name;address\nStudio;sip:studio@127.0.0.1\n");
        WriteBytes(data_ + "top.ini", "[x]\ny=2\n");
        settings_.setValue("Options/DefaultSipServer", "sip.example.test");
        settings_.sync();
        const QString archive = Q(dir_.File("out/backup.zip"));
        QDir().mkpath(QFileInfo(archive).absolutePath());
        ASSERT_TRUE(Make().backup(archive));
        if (restore_) {
            // The archive holds more than fits, and the data have changed since.
            WriteBytes(data_ + "Phonebooks/big.csv", zt::Noise(1 << 20));
            ASSERT_TRUE(Make().backup(archive));
            QFile::remove(data_ + "Phonebooks/big.csv");
            WriteBytes(data_ + "Phonebooks/local.csv", "name;address\nNewer;sip:newer@127.0.0.1\n");
            settings_.setValue("Options/DefaultSipServer", "newer.example.test");
            settings_.sync();
            settingsBefore_ = zt::FolderBytes(Q(dir_.File("settings")));
        } else {
            WriteBytes(data_ + "Phonebooks/big.csv", zt::Noise(1 << 20));
        }
    }
    QString Write() override {
        DataBackup b = Make();
        const QString archive = Q(dir_.File("out/backup.zip"));
        const bool ok = restore_ ? b.restore(archive) : b.backup(archive);
        settings_.sync();
        if (restore_) {
            EXPECT_EQ(settings_.value("Options/DefaultSipServer").toString(), "newer.example.test");
            EXPECT_EQ(zt::FolderBytes(Q(dir_.File("settings"))), settingsBefore_) << "the settings";
        }
        return ok ? QString() : b.errorText.isEmpty() ? QString("failed") : b.errorText;
    }

private:
    DataBackup Make() {
        DataBackup b(QStringLiteral("*.ini;*.csv;"));
        b.dataFolder = data_;
        b.settings = &settings_;
        return b;
    }
    bool restore_;
    zt::TempDir dir_;
    QString data_ = Q(dir_.File("appdata")) + "/";
    QSettings settings_{Q(dir_.File("settings/zenu.ini")), QSettings::IniFormat};
    std::map<QString, QByteArray> settingsBefore_;
};

enum class Fault { FullDisk, ReadOnlyFolder, Killed, NameTaken };

struct WrittenFile {
    const char* kind;
    Fault fault;
    rlim_t limit;   // FullDisk: bytes a file may hold; Killed: the byte the kill comes at
    const char* told;   // how the report begins
    // A new file that stays, marked as what it holds ("": none); Killed: the pattern
    // of the temporary files an unfinished write leaves.
    const char* kept;
    std::function<std::unique_ptr<Scene>()> make;
};

std::ostream& operator<<(std::ostream& os, const WrittenFile& f) { return os << f.kind; }

template <typename S, typename... A>
std::function<std::unique_ptr<Scene>()> Make(A... args) {
    return [=] { return std::unique_ptr<Scene>(new S(args...)); };
}

constexpr rlim_t kNothing = 0;

const WrittenFile kFiles[] = {
    {"phonebook_full", Fault::FullDisk, 40, "Save error|The phonebook local.csv could not be saved", "",
     Make<PhonebookScene>()},
    {"phonebook_readonly", Fault::ReadOnlyFolder, 0, "Save error|The phonebook local.csv could not be saved",
     "", Make<PhonebookScene>()},
    {"recording_full", Fault::FullDisk, 300, "not started", "", Make<RecordingScene>()},
    {"recording_full_part_way", Fault::FullDisk, 656 + 20000, "write failed", "take_002.wav",
     Make<RecordingScene>()},
    {"recording_readonly", Fault::ReadOnlyFolder, 0, "not started", "", Make<RecordingScene>()},
    {"companion_full", Fault::FullDisk, 64 * 1024, "", "", Make<CompanionScene>()},
    {"companion_readonly", Fault::ReadOnlyFolder, 0, "", "", Make<CompanionScene>()},
    {"edit_full", Fault::FullDisk, 400000, "Edit failed|", "", Make<EditScene>()},
    {"edit_readonly", Fault::ReadOnlyFolder, 0, "Edit failed|", "", Make<EditScene>()},
    {"playlist_selection_full", Fault::FullDisk, kNothing, "Edit failed|The selection could not be stored",
     "", Make<SelectionScene>()},
    {"playlist_selection_readonly", Fault::ReadOnlyFolder, 0, "Edit failed|The selection could not be stored",
     "", Make<SelectionScene>()},
    {"render_full", Fault::FullDisk, 8000, "File error|File cannot be saved", "", Make<RenderScene>()},
    {"render_readonly", Fault::ReadOnlyFolder, 0, "File error|File cannot be saved", "", Make<RenderScene>()},
    {"playlist_full", Fault::FullDisk, kNothing, "Save error|The playlist show.zpl could not be saved", "",
     Make<PlaylistScene>()},
    {"playlist_readonly", Fault::ReadOnlyFolder, 0, "Save error|The playlist show.zpl could not be saved", "",
     Make<PlaylistScene>()},
    {"backup_full", Fault::FullDisk, 256 * 1024, "", "", Make<BackupScene>(false)},
    {"backup_readonly", Fault::ReadOnlyFolder, 0, "", "", Make<BackupScene>(false)},
    {"restore_full", Fault::FullDisk, 256 * 1024, "", "", Make<BackupScene>(true)},
    {"restore_readonly", Fault::ReadOnlyFolder, 0, "", "", Make<BackupScene>(true)},
    // A kill is told nothing; what is on disk must be the earlier file, a new one
    // that reads, or the unfinished write's temporary file (nothing removes those
    // yet). Recordings and the editor's edit are killed in their own tests
    // (RecorderTest.KilledRecordingReadsUpToLastFlush, Mp4Camera.KilledRecordingKeepsItsVideo,
    // EditorKilled.MidRenderLeavesTheFileIntact, EditorRecovery).
    {"phonebook_killed", Fault::Killed, 40, "", "", Make<PhonebookScene>()},
    {"companion_killed", Fault::Killed, 64 * 1024, "", "", Make<CompanionScene>()},
    {"playlist_selection_killed", Fault::Killed, 200, "", "show.zpl.*", Make<SelectionScene>()},
    {"playlist_killed", Fault::Killed, 200, "", "show.zpl.*", Make<PlaylistScene>()},
    {"backup_killed", Fault::Killed, 256 * 1024, "", "backup.zip.*", Make<BackupScene>(false)},
    {"restore_killed", Fault::Killed, 256 * 1024, "", ".restore-*/*", Make<BackupScene>(true)},
    {"render_killed", Fault::Killed, 8000, "", ".final.wav.*", Make<RenderScene>()},
    // An import under the name the next recording chose after the last one stopped.
    {"recording_name_taken", Fault::NameTaken, 0, "", "take_003.wav", Make<RecordingScene>()},
};

class EveryWrittenFile : public ::testing::TestWithParam<WrittenFile> {};

TEST_P(EveryWrittenFile, AFaultKeepsTheEarlierFilesAndIsReported) {
    const WrittenFile& f = GetParam();
    std::unique_ptr<Scene> scene = f.make();
    ASSERT_NO_FATAL_FAILURE(scene->Prepare());
    if (f.fault == Fault::NameTaken) {
        ASSERT_FALSE(scene->ChosenName().isEmpty());
        WriteBytes(scene->ChosenName(), zt::Noise(5000));
    }
    const std::map<QString, QByteArray> before = zt::FolderBytes(scene->Folder());
    ASSERT_FALSE(before.empty());
    QString told;
    if (f.fault == Fault::Killed) {
        ASSERT_TRUE(zt::KilledAtByte(f.limit, [&] { scene->Write(); })) << "not killed in the write";
    } else if (f.fault == Fault::NameTaken) {
        told = scene->Write();
    } else if (f.fault == Fault::FullDisk) {
        zt::FileSizeLimit full(f.limit);
        ASSERT_TRUE(full.ok());
        told = scene->Write();
    } else {
        zt::ReadOnlyFolder locked(scene->Folder());
        // Root needs a bind mount to be refused; a container without that right cannot.
        if (!locked.ok() && geteuid() == 0)
            GTEST_SKIP() << "no read-only bind mount here: " << strerror(errno);
        ASSERT_TRUE(locked.ok());
        told = scene->Write();
    }
    if (f.fault == Fault::NameTaken) {
        // Not a failure: the write takes another name, and is there.
        EXPECT_TRUE(told.isEmpty()) << told.toStdString();
        EXPECT_TRUE(QFileInfo::exists(QDir(scene->Folder()).filePath(f.kept))) << "reported as done";
    } else if (f.fault != Fault::Killed) {
        EXPECT_FALSE(told.isEmpty()) << "reported as done";
        EXPECT_TRUE(told.startsWith(f.told)) << told.toStdString();
    }
    const std::map<QString, QByteArray> after = zt::FolderBytes(scene->Folder());
    for (const auto& file : before) {
        const auto now = after.find(file.first);
        EXPECT_TRUE(now != after.end() && now->second == file.second)
            << file.first.toStdString() << " changed";
    }
    for (const auto& file : after) {
        if (before.count(file.first)) continue;
        if (file.first == f.kept) {
            // What was written before the disk filled, under a header that says so.
            const QString path = QDir(scene->Folder()).filePath(file.first);
            EXPECT_GT(SoxiFrames(path), 0) << file.first.toStdString();
            continue;
        }
        if (f.fault == Fault::Killed) {
            if (Readable(QDir(scene->Folder()).filePath(file.first))) continue;
            const QRegularExpression unfinished(QRegularExpression::wildcardToRegularExpression(f.kept));
            if (*f.kept && unfinished.match(file.first).hasMatch()) {
                std::printf("left by the kill: %s (%d bytes)\n", qUtf8Printable(file.first),
                            int(file.second.size()));
                continue;
            }
        }
        ADD_FAILURE() << file.first.toStdString() << " left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryWrittenFile, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<WrittenFile>& i) {
                             return std::string(i.param.kind);
                         });

}   // namespace
