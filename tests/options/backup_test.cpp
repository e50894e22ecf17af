// Backup and restore of the data folder and the settings store, read back by
// python3's zipfile; hostile and broken archives built with the same module.
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QSettings>
#include <QSignalSpy>
#include <QSize>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <map>

#include "backup_actions.h"
#include "data_backup.h"
#include "file_faults.h"
#include "globals.h"
#include "options.h"
#include "options_fixture.h"
#include "protection.h"

namespace {

// Runs backups and restores on a scratch data folder and an ini settings store, with python3 as an
// independent reader and writer of the zip files. The Backup fixture supplies the paths,
// Populate() fills folder and store, and Make() ties a DataBackup to both. Tests take the state
// before an operation and compare it afterwards; a refused restore has to leave files and keys as
// they were. Script output is returned with standard error appended, so a Python traceback shows
// up in the text the assertions print.
QString Python(const QString& code, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), code} + args);
    p.waitForFinished(30000);
    if (exitCode) *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

// Keeps the order of the archive's directory, one name per printed line, so a test can compare the
// order of the entries as well as their names.
QStringList ZipNames(const QString& archive) {
    const QString out = Python(
        QStringLiteral("import zipfile,sys\nfor n in zipfile.ZipFile(sys.argv[1]).namelist(): print(n)"),
        {archive});
    return out.split('\n', Qt::SkipEmptyParts);
}

// Builds an archive: `body` adds entries to the open ZipFile z. Made in memory and
// written once: thousands of small writes crawl on a busy disk.
void MakeZip(const QString& path, const QString& body) {
    int code = -1;
    const QString out =
        Python(QStringLiteral(
                   "import io,zipfile,sys\nb=io.BytesIO()\nz=zipfile.ZipFile(b,'w',zipfile.ZIP_DEFLATED)\n") +
                   body + QStringLiteral("\nz.close()\nopen(sys.argv[1],'wb').write(b.getvalue())\n"),
               {path}, &code);
    ASSERT_EQ(code, 0) << out.toStdString();
}

// Creates missing parent folders, so tests can name nested paths directly. ASSERT_* returns from
// this helper only: after a failure here the calling test still runs on, with the failure
// recorded.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from one that is empty, and makes the
    // failed comparison readable.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A value together with its type id. QVariant's own comparison converts between numeric types, so
// an int 24 equals a double 24.0; comparing the type too catches a restore that changes how a key
// is stored.
struct Typed {
    QVariant value;
    int type;
    bool operator==(const Typed& o) const { return value == o.value && type == o.type; }
};

std::map<QString, Typed> Keys(QSettings& s) {
    std::map<QString, Typed> out;
    for (const QString& k : s.allKeys()) {
        const QVariant v = s.value(k);
        out[k] = Typed{v, v.userType()};
    }
    return out;
}

class Backup : public zot::OptionsStore {
public:
    // The store as the next start reads it from its file (QSettings caches open files
    // per name, so the file is read under another name).
    std::map<QString, Typed> StoredKeys() {
        // Pending changes have to be in the file before it is copied, or the copy would show an
        // older state.
        settings->sync();
        // The counter gives each copy a new name. QFile::copy does not overwrite an existing file,
        // and a reused name could bring back the cached content of an earlier copy.
        static int n = 0;
        const QString copy = root + QStringLiteral("/stored-%1.ini").arg(++n);
        QFile::copy(iniPath, copy);
        QSettings s(copy, QSettings::IniFormat);
        return Keys(s);
    }

    // The base class comes first because root, from which both paths are built, belongs to it.
    // TMPDIR moves temporary files into a folder of this test, which lets the round trip check
    // that nothing is left there.
    void SetUp() override {
        zot::OptionsStore::SetUp();
        data = root + "/appdata/";
        tmp = root + "/tmp";
        QDir().mkpath(tmp);
        qputenv("TMPDIR", QFile::encodeName(tmp));
        QDir().mkpath(data);
    }
    void TearDown() override {
        // The environment belongs to the process and not to the test, so the variable must not go
        // on naming a folder under this test's root.
        qunsetenv("TMPDIR");
        zot::OptionsStore::TearDown();
    }

    // Lends the store to the DataBackup as a plain pointer; the fixture keeps ownership. The tests
    // make a new object for each operation, so no error text is carried from one to the next.
    DataBackup Make() {
        DataBackup b(QStringLiteral("*.ini;*.csv;"));
        b.dataFolder = data;
        b.settings = settings.get();
        return b;
    }

    // A data folder and a store with something of every stored type.
    void Populate() {
        WriteFile(data + "Phonebooks/local.csv", "name;address\nStudio;sip:studio@127.0.0.1\n");
        WriteFile(data + "Phonebooks/Logos/logo.ini", "[icons]\nstudio=1\n");
        WriteFile(data + "top.ini", "[x]\ny=2\n");
        // The next three files must stay out of the archive, and the round trip removes them from
        // the files it expects back. The hidden one does end in .ini, so matching the pattern is
        // not enough to be taken.
        WriteFile(data + "notes.txt", "not archived");
        WriteFile(data + ".hidden.ini", "hidden");
        WriteFile(data + "old-ZENU.INI.bak", "excluded by name");
        // Has no file in it and so gives no entry: the list of names in the round trip does not
        // mention it.
        QDir().mkpath(data + "Empty");
        settings->setValue("Options/DefaultSipServer", "sip.example.test");
        settings->setValue("Options/RecordNrBits", 24);
        settings->setValue("Options/ShowClock", true);
        settings->setValue("Buttons/PlayLevel", 0.75);
        settings->setValue("Geometry/Player", QRect(10, 20, 300, 400));
        settings->setValue("Video/InputResolution", QSize(1280, 720));
        settings->setValue("Update check/last", QDate(2026, 12, 1));
        // The length is passed because the data begins with a zero byte, which would end a C
        // string at once: 3 escaped bytes plus the 9 characters of " splitter" make 12. The space
        // also ends the \xff escape.
        settings->setValue("Player/SplitterH", QByteArray("\x00\x01\xff splitter", 12));
        settings->setValue("Options/eDefaultPassword", protectString("s3cret"));
        settings->setValue("Phonebooks/local.csv", data + "Phonebooks/local.csv");
        Reopen();
    }

    QString data, tmp;
};

TEST_F(Backup, RoundTripRestoresEveryFileAndKey) {
    Populate();
    // Both snapshots are taken before the backup, because folder and store are wiped further down
    // and nothing else would be left to compare with.
    const auto files = zt::FolderBytes(data);
    const auto keys = StoredKeys();
    // Checks the yardstick first: a typed value read back from the file copy must still be the
    // same rectangle, or the comparison of keys at the end would prove little.
    ASSERT_TRUE(keys.at("Geometry/Player").value == QRect(10, 20, 300, 400));
    // The folder "out" does not exist yet, so the backup has to create it.
    const QString archive = root + "/out/ZENU Subscribe-Backup.zip";

    DataBackup b = Make();
    ASSERT_TRUE(b.backup(archive)) << b.errorText.toStdString();
    // The order is part of the check: the deepest folder comes first, then its parent, then the
    // top level, and the copy of the settings is the last entry.
    EXPECT_EQ(ZipNames(archive), (QStringList{"Phonebooks/Logos/logo.ini", "Phonebooks/local.csv", "top.ini",
                                              "settings.ini.bak"}));
    // The credential-bearing copy does not stay behind in the temporary folder.
    EXPECT_TRUE(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

    // The copy inside carries the protected credential as stored, never in clear.
    const QString copy = Python(QStringLiteral("import zipfile,sys\nprint(zipfile.ZipFile(sys.argv[1])"
                                               ".read('settings.ini.bak').decode())"),
                                {archive});
    EXPECT_TRUE(copy.contains(settings->value("Options/eDefaultPassword").toString()));
    EXPECT_FALSE(copy.contains("s3cret"));

    QDir(data).removeRecursively();
    settings->clear();
    // This key is not in the archive. It must be gone after the restore, which shows that the
    // store is replaced and not merged.
    settings->setValue("Only/Live", 1);
    settings->sync();

    DataBackup r = Make();
    ASSERT_TRUE(r.restore(archive)) << r.errorText.toStdString();
    Reopen();
    auto restoredFiles = files;
    for (const char* gone : {"notes.txt", ".hidden.ini", "old-ZENU.INI.bak"}) restoredFiles.erase(gone);
    EXPECT_EQ(zt::FolderBytes(data), restoredFiles);
    EXPECT_FALSE(QFile::exists(data + "settings.ini.bak"));
    const auto restoredKeys = StoredKeys();
    // Equal sizes plus the loop below, which finds each old key, rule out extra keys as well.
    // Looping instead of comparing whole maps lets a failure name its key.
    EXPECT_EQ(restoredKeys.size(), keys.size());
    for (const auto& [k, v] : keys) {
        const auto it = restoredKeys.find(k);
        ASSERT_NE(it, restoredKeys.end()) << k.toStdString();
        EXPECT_EQ(it->second.type, v.type) << k.toStdString();
        EXPECT_EQ(it->second.value, v.value) << k.toStdString();
    }
    EXPECT_FALSE(settings->contains("Only/Live"));
    EXPECT_EQ(unprotectString(settings->value("Options/eDefaultPassword").toString()), "s3cret");
}

TEST_F(Backup, NoSettingsStoreRefusesBoth) {
    // The settings pointer is left unset in both objects. The restore names an archive that does
    // not exist and still has to report the settings, so that check comes before the archive is
    // opened.
    DataBackup b(QStringLiteral("*.ini"));
    b.dataFolder = data;
    EXPECT_FALSE(b.backup(root + "/a.zip"));
    EXPECT_EQ(b.errorText, "SET inisettings actpath FIRST");
    EXPECT_FALSE(QFile::exists(root + "/a.zip"));
    DataBackup r(QStringLiteral("*.ini"));
    r.dataFolder = data;
    EXPECT_FALSE(r.restore(root + "/a.zip"));
    EXPECT_EQ(r.errorText, "SET inisettings datapath actpath FIRST");
}

TEST_F(Backup, EmptyStoreWritesNoArchive) {
    WriteFile(data + "Phonebooks/local.csv", "x");
    WriteFile(root + "/kept.zip", "an earlier archive");
    // No key has been stored, so there is nothing to make the settings copy from. The backup must
    // fail before it touches the earlier archive at the same path.
    DataBackup b = Make();
    EXPECT_FALSE(b.backup(root + "/kept.zip"));
    EXPECT_TRUE(b.errorText.startsWith("Cannot create settings ")) << b.errorText.toStdString();
    EXPECT_EQ(ReadFile(root + "/kept.zip"), "an earlier archive");
}

// Archives a restore must refuse or keep inside the data folder.
TEST_F(Backup, HostileArchivesWriteNothingOutside) {
    // A name the backup's patterns take, so only the path decides.
    const QString token = QStringLiteral("zenu-slip-%1.csv").arg(getpid());
    const QString settingsCopy = QStringLiteral("z.writestr('settings.ini.bak','[Evil]\\nk=1\\n')\n");
    struct Case {
        const char* label;
        QString body;
        bool refused;
    };
    // A harmless entry placed ahead of the bad one. Since a refused archive must leave a.csv at
    // "before", the names have to be checked before the first file is written.
    const QString phonebook = QStringLiteral("z.writestr('Phonebooks/a.csv','x')\n");
    // "four-dots" is the one case that is restored: "...." is an ordinary folder name and the
    // doubled slash collapses, so the file lands in "..../" inside the data folder. For the
    // symlink, the upper 16 bits of external_attr hold the Unix mode, and 0o120777 marks a link
    // whose target is the entry's text.
    const std::vector<Case> cases = {
        {"dotdot-slash-slash", phonebook + QStringLiteral("z.writestr('..//tmp/%1','x')").arg(token), true},
        {"four-dots", phonebook + QStringLiteral("z.writestr('....//%1','x')").arg(token), false},
        {"absolute", phonebook + QStringLiteral("z.writestr('/abs/%1','x')").arg(token), true},
        {"drive", phonebook + QStringLiteral("z.writestr('C:\\\\%1','x')").arg(token), true},
        {"climb", phonebook + QStringLiteral("z.writestr('a/../../%1','x')").arg(token), true},
        {"backslash-climb", phonebook + QStringLiteral("z.writestr('a\\\\..\\\\..\\\\%1','x')").arg(token),
         true},
        {"symlink",
         phonebook + QStringLiteral("i=zipfile.ZipInfo('Phonebooks/link')\ni.create_system=3\n"
                                    "i.external_attr=(0o120777<<16)\nz.writestr(i,'%1/%2')")
                         .arg(root, token),
         true},
    };
    settings->setValue("Keep/me", "yes");
    settings->sync();
    WriteFile(data + "Phonebooks/a.csv", "before");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString archive = root + "/" + c.label + ".zip";
        MakeZip(archive, c.body + "\n" + settingsCopy);
        DataBackup r = Make();
        EXPECT_EQ(r.restore(archive), !c.refused) << r.errorText.toStdString();
        // Places where the names would end up if they were joined to a base folder, or taken as
        // absolute, without a check. The process id in the token keeps a file of another run from
        // being taken for one written here.
        for (const QString& outside : {"/tmp/" + token, "/" + token, "/abs/" + token, root + "/" + token,
                                       root + "/appdata/../" + token, QDir::currentPath() + "/" + token})
            EXPECT_FALSE(QFileInfo::exists(outside)) << outside.toStdString();
        Reopen();
        if (c.refused) {
            EXPECT_EQ(ReadFile(data + "Phonebooks/a.csv"), "before");
            EXPECT_EQ(settings->value("Keep/me").toString(), "yes");
            EXPECT_FALSE(settings->contains("Evil/k"));
        } else {
            EXPECT_EQ(ReadFile(data + "..../" + token), "x");
            // The accepted archive has replaced the store and a.csv, so both are put back for the
            // cases that follow, which expect "yes" and "before".
            settings->clear();
            settings->setValue("Keep/me", "yes");
            settings->sync();
            WriteFile(data + "Phonebooks/a.csv", "before");
        }
    }
}

// Archives a restore refuses as a whole or takes without touching the settings.
TEST_F(Backup, BrokenArchivesLeaveDataAndSettings) {
    struct Case {
        const char* label;
        QString body;
        const char* corruptAfter;   // flip a byte of this entry's data; "" for none
        QString error;
        bool filesKept;
    };
    const QString copy = QStringLiteral("z.writestr('settings.ini.bak','[New]\\nk=1\\n')\n");
    // An empty settings copy counts the same as none at all, and the Phonebooks folder is matched
    // by exact case. In "corrupt-entry" the first entry is intact and only top.ini is damaged, so
    // a restore that wrote entries as it unpacked them would already have changed a.csv.
    const std::vector<Case> cases = {
        {"no-phonebooks", QStringLiteral("z.writestr('top.ini','new')\n") + copy, "",
         "Not a zenu backup archive !", true},
        {"phonebooks-case", QStringLiteral("z.writestr('phonebooks/a.csv','new')\n") + copy, "",
         "Not a zenu backup archive !", true},
        {"no-settings-copy", QStringLiteral("z.writestr('Phonebooks/a.csv','new')\n"), "",
         "Cannot restore settings from " + data, true},
        {"empty-settings-copy",
         QStringLiteral("z.writestr('Phonebooks/a.csv','new')\nz.writestr('settings.ini.bak','')\n"), "",
         "Cannot restore settings from " + data, true},
        {"corrupt-entry",
         QStringLiteral("z.writestr('Phonebooks/a.csv','new'*200)\nz.writestr('top.ini','fresh top "
                        "'*300)\n") +
             copy,
         "fresh top", "Corrupt zip archive", true},
        // A file where another entry needs a folder could only be restored in part.
        {"file-as-folder",
         QStringLiteral("z.writestr('Phonebooks/a.csv','new')\nz.writestr('z.csv','f')\n"
                        "z.writestr('z.csv/b.csv','g')\n") +
             copy,
         "", "Corrupt zip archive", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All cases share one store and one folder, so each starts from the same known state,
        // whatever the case before it did.
        settings->clear();
        settings->setValue("Keep/me", "yes");
        settings->sync();
        QDir(data).removeRecursively();
        WriteFile(data + "Phonebooks/a.csv", "before");
        WriteFile(data + "top.ini", "old top");
        const QString archive = root + "/" + c.label + ".zip";
        MakeZip(archive, c.body);
        // Only whether the string is empty matters here: with any text in it, the script below
        // damages top.ini.
        if (*c.corruptAfter) {
            // Stored uncompressed text would be found; deflate hides it, so flip bytes in the
            // middle of the second entry's data, found through the central directory.
            int code = -1;
            // A local header has 30 fixed bytes, with the lengths of name and extra field at
            // offsets 26 and 28. For top.ini the name takes 7, so without an extra field the data
            // starts 37 bytes after the header, and half the compressed size is added to reach its
            // middle. XOR with a nonzero value is sure to change all four bytes, while the headers
            // stay readable and the damage shows only on unpacking.
            const QString out =
                Python(QStringLiteral("import zipfile,sys,struct\nz=zipfile.ZipFile(sys.argv[1])\n"
                                      "i=z.getinfo('top.ini')\nf=open(sys.argv[1],'r+b')\n"
                                      "f.seek(i.header_offset)\nh=f.read(30)\n"
                                      "n,e=struct.unpack('<HH',h[26:30])\n"
                                      "p=i.header_offset+30+n+e+i.compress_size//2\n"
                                      "f.seek(p)\nb=f.read(4)\nf.seek(p)\n"
                                      "f.write(bytes(x^0x5a for x in b))\nf.close()\n"),
                       {archive}, &code);
            ASSERT_EQ(code, 0) << out.toStdString();
        }
        DataBackup r = Make();
        EXPECT_FALSE(r.restore(archive));
        EXPECT_EQ(r.errorText, c.error);
        Reopen();
        // Keep/me alone also means that New/k from the archive's settings copy has not come in.
        EXPECT_EQ(settings->allKeys(), QStringList{"Keep/me"});
        EXPECT_EQ(ReadFile(data + "Phonebooks/a.csv"), c.filesKept ? "before" : "new");
        if (c.filesKept) { EXPECT_EQ(ReadFile(data + "top.ini"), "old top"); }
    }
}

// An archive past the bounds of a data folder is refused before anything is written;
// entries a backup never writes (other patterns) stay in the archive.
TEST_F(Backup, BoundsAndPatternsDecideWhatARestoreWrites) {
    const QString copy = QStringLiteral("z.writestr('settings.ini.bak','[New]\\nk=1\\n')\n");
    const QString phonebook = QStringLiteral("z.writestr('Phonebooks/a.csv','new')\n");
    struct Case {
        const char* label;
        QString body;
        QString error;   // empty: restored
    };
    // The big entries are zero bytes, which deflate to very little, so the bound has to work on
    // unpacked sizes. "big-in-all" adds up 4 x 20 MiB = 80 MiB, with each entry half the size of
    // the single 40 MiB one. movie.mkv counts although no pattern would take it, and the 10000
    // empty files are about the number alone, 10002 entries with the two fixed ones.
    const std::vector<Case> cases = {
        {"one-big-entry", phonebook + copy + QStringLiteral("z.writestr('big.csv',bytes(40<<20))\n"),
         "Archive too large for a backup"},
        {"big-in-all",
         phonebook + copy + QStringLiteral("for k in range(4): z.writestr('b%d.csv'%k,bytes(20<<20))\n"),
         "Archive too large for a backup"},
        {"big-foreign-entry", phonebook + copy + QStringLiteral("z.writestr('movie.mkv',bytes(40<<20))\n"),
         "Archive too large for a backup"},
        {"many-entries",
         phonebook + copy + QStringLiteral("for k in range(10000): z.writestr('n/%d.csv'%k,'')\n"),
         "Too many entries in the archive"},
        {"foreign-files",
         phonebook + copy +
             QStringLiteral("z.writestr('autostart.sh','#!/bin/sh')\nz.writestr('bin/tool.desktop','x')\n"),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        settings->clear();
        settings->setValue("Keep/me", "yes");
        settings->sync();
        QDir(data).removeRecursively();
        WriteFile(data + "Phonebooks/a.csv", "before");
        WriteFile(data + "top.ini", "old top");
        // A refusal is compared with the whole folder and the whole store, so a stray extra file
        // or key fails the case too.
        const auto files = zt::FolderBytes(data);
        const auto keys = StoredKeys();
        const QString archive = root + "/" + c.label + ".zip";
        MakeZip(archive, c.body);
        DataBackup r = Make();
        // The error column also decides the result: an empty text means that restore() returns
        // true and leaves errorText empty.
        EXPECT_EQ(r.restore(archive), c.error.isEmpty());
        EXPECT_EQ(r.errorText, c.error);
        if (!c.error.isEmpty()) {
            EXPECT_EQ(zt::FolderBytes(data), files);
            EXPECT_EQ(StoredKeys(), keys);
        } else {
            EXPECT_EQ(ReadFile(data + "Phonebooks/a.csv"), "new");
            EXPECT_FALSE(QFileInfo::exists(data + "autostart.sh"));
            // The folder itself must be missing too: a skipped entry may not leave its parent
            // folder behind.
            EXPECT_FALSE(QFileInfo::exists(data + "bin"));
            Reopen();
            EXPECT_EQ(settings->allKeys(), QStringList{"New/k"});
        }
        // No staging folder stays behind in the data folder.
        EXPECT_EQ(QDir(data).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"Phonebooks"});
    }
}

// Over the file size limit the writes fail with EFBIG, as on a full disk. (A backup
// over an earlier archive is a row of EveryWrittenFile.)
TEST_F(Backup, CopyFileFailuresKeepTheTarget) {
    WriteFile(root + "/b/target.csv", "old target");
    // 1 MiB against a limit of 65536 bytes, so the copy fails in the middle of writing and not
    // when the file is opened.
    WriteFile(root + "/a/big.csv", zt::Noise(1 << 20));
    struct Case {
        const char* label;
        QString from;
        rlim_t limit;   // 0: none
    };
    const std::vector<Case> cases = {
        {"missing-source", root + "/a/missing.csv", 0},
        {"full-disk", root + "/a/big.csv", 64 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DataBackup d(QStringLiteral("*.*"));
        bool ok = true;
        if (c.limit) {
            // The limit object lives for this block only, so that the checks below and the next
            // case write without it.
            zt::FileSizeLimit limit(c.limit);
            ok = d.copyFile(c.from, root + "/b/target.csv");
        } else {
            ok = d.copyFile(c.from, root + "/b/target.csv");
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(d.errorText.contains('\n'));
        EXPECT_EQ(ReadFile(root + "/b/target.csv"), "old target");
    }
}

TEST_F(Backup, CopyFolderTakesDottedNamesAndEveryFolder) {
    WriteFile(root + "/src/a.csv", "a");
    WriteFile(root + "/src/README", "no dot");
    WriteFile(root + "/src/Phonebooks/b.ini", "b");
    QDir().mkpath(root + "/src/Empty/Deeper");
    // "*.*" is taken literally and needs a dot in the name, so README is left behind. The empty
    // folders get a check of their own below, because the map of file contents cannot show them.
    DataBackup d(QStringLiteral("*.*"));
    ASSERT_TRUE(d.copyFolder(root + "/src/", root + "/dst/"));
    EXPECT_EQ(zt::FolderBytes(root + "/dst"),
              (std::map<QString, QByteArray>{{"a.csv", "a"}, {"Phonebooks/b.ini", "b"}}));
    EXPECT_TRUE(QFileInfo(root + "/dst/Empty/Deeper").isDir());
}

TEST_F(Backup, ButtonsAskAndAnnounceTheArchive) {
    Options options;
    struct Asked {
        QString caption, path, filter;
    } asked;
    QString answer;
    // Stands in for both file dialogs. It captures by reference, so a later assignment to answer
    // changes the next reply, and asked holds the latest call. The empty answer at the start acts
    // as a cancelled dialog.
    auto ask = [&](QWidget*, const QString& caption, const QString& path, const QString& filter) {
        asked = {caption, path, filter};
        return answer;
    };
    const ArchiveChooser chooser{ask, ask};
    QSignalSpy hidden(&options, &Options::hideme);
    QSignalSpy backups(&options, &Options::signalBackupData);
    QSignalSpy restores(&options, &Options::signalRestoreData);

    chooseBackupArchive(options, chooser);   // cancelled
    EXPECT_EQ(asked.caption, "Choose File Destination for Backup");
    EXPECT_TRUE(asked.path.endsWith(
        QStringLiteral("/ZENU Subscribe-Backup-%1.zip").arg(QDate::currentDate().toString("yyyy-MM-dd"))));
    EXPECT_EQ(asked.filter, "Zip Archive (*.zip)");
    answer = root + "/b.zip";
    chooseBackupArchive(options, chooser);
    chooseRestoreArchive(options, chooser);
    EXPECT_EQ(asked.caption, "Choose Archive File to Restore");
    // Three calls give three hideme signals: the cancelled one hides the window as well but
    // announces no archive, hence the single backup and the single restore below.
    EXPECT_EQ(hidden.count(), 3);
    ASSERT_EQ(backups.count(), 1);
    EXPECT_EQ(backups.at(0).at(0).toString(), answer);
    ASSERT_EQ(restores.count(), 1);
    EXPECT_EQ(restores.at(0).at(0).toString(), answer);
    EXPECT_EQ(suggestedBackupPath(QDate(2026, 3, 7), "/docs"), "/docs/ZENU Subscribe-Backup-2026-03-07.zip");
}

TEST_F(Backup, HandlersWorkOnTheDataFolderAndStore) {
    Populate();
    // The handlers take only the archive path, so the data folder has to reach them through this
    // global. It is cleared at the end because it outlives the test.
    inipath = data;
    const QString archive = root + "/handlers.zip";
    // The SFTP host keys the user accepted are part of the data.
    WriteFile(data + "known_hosts", "[127.0.0.1]:2222 ssh-ed25519 AAAAC3Nz\n");
    // The handlers return the error text itself, empty on success, where DataBackup returns a
    // bool. known_hosts matches neither pattern used in Make(), so finding it in the archive shows
    // that the handlers choose files by a wider rule.
    EXPECT_EQ(backupData(archive), "");
    EXPECT_TRUE(ZipNames(archive).contains("known_hosts"));
    WriteFile(data + "known_hosts", "changed");
    WriteFile(data + "Phonebooks/local.csv", "changed");
    settings->setValue("Options/DefaultSipServer", "changed");
    EXPECT_EQ(restoreData(archive), "");
    EXPECT_EQ(ReadFile(data + "Phonebooks/local.csv"), "name;address\nStudio;sip:studio@127.0.0.1\n");
    // Read without reopening the store: the restored value must be visible through the settings
    // object that was live during the restore.
    EXPECT_EQ(settings->value("Options/DefaultSipServer").toString(), "sip.example.test");
    EXPECT_EQ(ReadFile(data + "known_hosts"), "[127.0.0.1]:2222 ssh-ed25519 AAAAC3Nz\n");
    EXPECT_EQ(restoreData(root + "/missing.zip"), "No Files in the archive !?");
    inipath.clear();
}

TEST(SafeEntryPath, NamesOfEntries) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // An empty result means the name is refused. Backslashes count as separators, and empty or "."
    // parts are dropped, so "a//b.ini" becomes "a/b.ini", while "." alone leaves nothing. A ".."
    // part refuses the name even where the path would stay inside, as in "a/../b", and a drive
    // prefix does so even without a slash, as in "C:x".
    const Case cases[] = {
        {"Phonebooks/local.csv", "Phonebooks/local.csv"},
        {"Phonebooks\\local.csv", "Phonebooks/local.csv"},
        {"./top.ini", "top.ini"},
        {"a//b.ini", "a/b.ini"},
        {"....//x", "..../x"},
        {"..//tmp/x", ""},
        {"../x", ""},
        {"a/../../b", ""},
        {"a/../b", ""},
        {"/abs/x", ""},
        {"\\abs\\x", ""},
        {"C:\\x", ""},
        {"C:x", ""},
        {"..", ""},
        {".", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(safeEntryPath(c.name), QString(c.expected)) << c.name;
}

}   // namespace
