// The "zenu" scheme's desktop entry and default, checked with the freedesktop
// tools themselves (desktop-file-validate, xdg-mime) in temporary XDG folders.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/scheme_registration.h"
#include "process.h"
#include "process_entry.h"
#include "tempdir.h"

namespace {

using namespace std::chrono_literals;

// A file that is missing gives an empty string, so a text check on it fails and prints nothing
// rather than stopping the test program.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Tells whether a file was written again, even with the same bytes: replacing the file gives a new
// inode, writing it in place moves the modification time, compared to the nanosecond.
struct FileStamp {
    ino_t inode = 0;
    timespec mtime{};
    bool operator==(const FileStamp& o) const {
        return inode == o.inode && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

// A missing file gives inode 0 and time 0, so two missing files compare equal; check the inode
// before relying on an equal result.
FileStamp Stamp(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    return {st.st_ino, st.st_mtim};
}

// The code under test writes through folders_, and the tools read through the variables set in
// Run(). Both must name the same "data" and "config" folders, or the tools would not see what was
// registered. Each test has its own temporary folder, so its first registration finds no files.
class SchemeRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp() also keeps the test body from running, so folders_ may stay unset
        // here.
        if (!zt::PeerProcess::ProgramAvailable("desktop-file-validate") ||
            !zt::PeerProcess::ProgramAvailable("xdg-mime"))
            GTEST_SKIP() << "desktop-file-utils and xdg-utils are needed (scripts/deps.sh)";
        folders_.dataHome = QString::fromStdString(dir_.File("data"));
        folders_.configHome = QString::fromStdString(dir_.File("config"));
    }
    // The entry has to lie in "applications" below the data folder, since the tools look up a
    // desktop id there.
    std::string DesktopPath() const { return dir_.File("data/applications/") + kSchemeDesktopId; }
    std::string ListPath() const { return dir_.File("config/mimeapps.list"); }

    // Runs a tool with only our folders in the XDG search paths; returns its exit
    // code and output.
    int Run(const std::vector<std::string>& argv, std::string* output) {
        zt::PeerProcess p;
        // Nothing here creates "none", so entries installed on the machine cannot answer a query.
        // The desktop variables are overridden because xdg-mime picks its way of asking by them,
        // and the result would otherwise depend on the session running the tests.
        const zt::PeerProcess::Env env = {{"XDG_DATA_HOME", dir_.File("data")},
                                          {"XDG_CONFIG_HOME", dir_.File("config")},
                                          {"XDG_DATA_DIRS", dir_.File("none")},
                                          {"XDG_CONFIG_DIRS", dir_.File("none")},
                                          {"XDG_CURRENT_DESKTOP", ""},
                                          {"DESKTOP_SESSION", ""},
                                          {"KDE_FULL_SESSION", ""},
                                          {"GNOME_DESKTOP_SESSION_ID", ""}};
        // An exit code lies within 0 to 255, so -1000 can only mean that the tool did not start;
        // the output is then left as it was.
        if (!p.Start(argv, dir_.path(), env)) return -1000;
        // A timeout is recorded but does not return, so the tool is still stopped and its output
        // reaches the caller's message.
        EXPECT_TRUE(p.WaitForExit(30s));
        const int code = p.Stop();
        *output = p.Output();
        return code;
    }

    zt::TempDir dir_;
    SchemeFolders folders_;
};

TEST_F(SchemeRegistration, EntryValidatesAndBecomesTheSchemeDefault) {
    ASSERT_EQ(RegisterUrlScheme("/opt/zenu/zenu-subscribe", folders_), SchemeResult::Written);
    std::string out;
    EXPECT_EQ(Run({"desktop-file-validate", DesktopPath()}, &out), 0) << out;
    // The validator can print warnings and hints and still exit with 0, so silence is the stricter
    // check.
    EXPECT_EQ(out, "");
    ASSERT_EQ(Run({"xdg-mime", "query", "default", kSchemeMimeType}, &out), 0) << out;
    EXPECT_EQ(out, std::string(kSchemeDesktopId) + "\n");
    const std::string entry = ReadText(DesktopPath());
    // The newlines on both sides make the match a whole line. %u is where the launcher puts the
    // one URL it opens.
    EXPECT_NE(entry.find("\nExec=\"/opt/zenu/zenu-subscribe\" %u\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=x-scheme-handler/zenu;\n"), std::string::npos) << entry;
    // The icon is taken from the program's own folder: /opt/zenu/zenu-subscribe gives
    // /opt/zenu/icon.png.
    EXPECT_NE(entry.find("\nIcon=/opt/zenu/icon.png\n"), std::string::npos) << entry;
}

TEST_F(SchemeRegistration, ASecondRunLeavesTheFilesAndAnotherPathRewritesThem) {
    ASSERT_EQ(RegisterUrlScheme("/opt/zenu/zenu-subscribe", folders_), SchemeResult::Written);
    const FileStamp entry = Stamp(DesktopPath());
    const FileStamp list = Stamp(ListPath());
    // Shows that the entry exists; without this the comparison below would also hold for two
    // missing files.
    ASSERT_NE(entry.inode, 0u);
    EXPECT_EQ(RegisterUrlScheme("/opt/zenu/zenu-subscribe", folders_), SchemeResult::Current);
    EXPECT_TRUE(Stamp(DesktopPath()) == entry);
    EXPECT_TRUE(Stamp(ListPath()) == list);

    // Only the entry holds the program path. The list refers to it by its desktop id, which stays
    // the same when the program moves.
    EXPECT_EQ(RegisterUrlScheme("/media/stick/zenu/zenu-subscribe", folders_), SchemeResult::Written);
    EXPECT_FALSE(Stamp(DesktopPath()) == entry);
    EXPECT_TRUE(Stamp(ListPath()) == list);   // it already names our entry
    EXPECT_NE(ReadText(DesktopPath()).find("Exec=\"/media/stick/zenu/zenu-subscribe\" %u"),
              std::string::npos);
}

// Two layers of escaping apply. Quoting in Exec puts a backslash before a quote, a dollar sign or
// a backslash, then the rule for string values doubles every backslash. So a quote ends up behind
// two backslashes, and one backslash becomes four. A percent sign is doubled because it starts a
// field code, while spaces and UTF-8 bytes need only the quotes.
TEST_F(SchemeRegistration, AwkwardProgramPathsGiveValidEntries) {
    // The "St\xc3\xbc" literals are split before "ck" because a hex escape takes in every hex
    // digit that follows, and c is one.
    const struct {
        const char* path;
        const char* exec;   // the Exec line as the file must hold it
    } cases[] = {
        {"/media/My Stick/zenu-subscribe", R"(Exec="/media/My Stick/zenu-subscribe" %u)"},
        {"/media/a\"b/zenu-subscribe", R"(Exec="/media/a\\"b/zenu-subscribe" %u)"},
        {"/media/$HOME/zenu-subscribe", R"(Exec="/media/\\$HOME/zenu-subscribe" %u)"},
        {"/media/100%/zenu-subscribe", R"(Exec="/media/100%%/zenu-subscribe" %u)"},
        {"/media/back\\slash/zenu-subscribe", R"(Exec="/media/back\\\\slash/zenu-subscribe" %u)"},
        {"/media/St\xc3\xbc"
         "ck/zenu-subscribe",
         "Exec=\"/media/St\xc3\xbc"
         "ck/zenu-subscribe\" %u"},
    };
    for (const auto& c : cases) {
        // The cases share one folder, so each must replace the entry of the case before it;
        // Written confirms that.
        ASSERT_EQ(RegisterUrlScheme(QString::fromUtf8(c.path), folders_), SchemeResult::Written) << c.path;
        const std::string entry = ReadText(DesktopPath());
        EXPECT_NE(entry.find(std::string("\n") + c.exec + "\n"), std::string::npos) << c.path << "\n"
                                                                                    << entry;
        std::string out;
        EXPECT_EQ(Run({"desktop-file-validate", DesktopPath()}, &out), 0) << c.path << "\n" << out;
    }
}

// A line break would end the Exec line early. The refusal must leave neither file behind, as a
// list without its entry would name a handler that does not exist.
TEST_F(SchemeRegistration, APathThatCannotBeWrittenRegistersNothing) {
    EXPECT_EQ(RegisterUrlScheme("/media/line\nbreak/zenu-subscribe", folders_), SchemeResult::Failed);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(DesktopPath())));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ListPath())));
}

TEST(SchemeMimeApps, OtherEntriesAndGroupsAreKept) {
    // A missing group is added at the end after a blank line. In an existing group a new key goes
    // after the last entry, ahead of the blank line, while a key already there is replaced in its
    // place, even when written with spaces around the equals sign.
    const struct {
        const char* old;
        const char* expected;
    } cases[] = {
        {"", "[Default Applications]\nx-scheme-handler/zenu=zenu-subscribe-portable.desktop\n"},
        {"[Added Associations]\ntext/plain=gedit.desktop;\n",
         "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default "
         "Applications]\nx-scheme-handler/zenu=zenu-subscribe-portable.desktop\n"},
        {"[Default Applications]\ntext/html=firefox.desktop\n\n[Added "
         "Associations]\nimage/png=eog.desktop;\n",
         "[Default "
         "Applications]\ntext/html=firefox.desktop\nx-scheme-handler/zenu=zenu-subscribe-portable.desktop\n\n"
         "[Added Associations]\nimage/png=eog.desktop;\n"},
        {"[Default Applications]\nx-scheme-handler/zenu = other.desktop\ntext/html=firefox.desktop\n",
         "[Default "
         "Applications]\nx-scheme-handler/zenu=zenu-subscribe-portable.desktop\ntext/html=firefox.desktop\n"},
        // Only the default group is ours to change.
        {"[Added Associations]\nx-scheme-handler/zenu=other.desktop;\n[Default Applications]\n",
         "[Added Associations]\nx-scheme-handler/zenu=other.desktop;\n[Default "
         "Applications]\nx-scheme-handler/zenu=zenu-subscribe-portable.desktop\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(SchemeMimeAppsList(c.old), QByteArray(c.expected)) << c.old;
}

TEST(PortableDrive, RemovableAsTheBlockDeviceTreeSays) {
    zt::TempDir sys;
    const QString root = QString::fromStdString(sys.path());
    QDir d(root);
    // sdb: a removable disk with a partition sdb1; sda: a fixed disk; loop0 has no
    // "removable" at all. The class entries link into the device tree as in /sys.
    ASSERT_TRUE(d.mkpath("devices/usb/block/sdb/sdb1"));
    ASSERT_TRUE(d.mkpath("devices/ata/block/sda/sda2"));
    ASSERT_TRUE(d.mkpath("devices/virtual/block/loop0"));
    ASSERT_TRUE(d.mkpath("class/block"));
    // A failed ASSERT leaves only the lambda, not the test. The file is closed on return, so its
    // text is on disk before the tree is queried.
    auto write = [&](const QString& rel, const QByteArray& text) {
        QFile f(root + "/" + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("devices/usb/block/sdb/removable", "1\n");
    // The partition has no "removable" of its own: the answer for sdb1 must come from the disk
    // folder above it, reached by following its class link.
    write("devices/usb/block/sdb/sdb1/partition", "1\n");
    write("devices/ata/block/sda/removable", "0\n");
    write("devices/ata/block/sda/sda2/partition", "2\n");
    const char* links[][2] = {{"sdb", "usb/block/sdb"},
                              {"sdb1", "usb/block/sdb/sdb1"},
                              {"sda", "ata/block/sda"},
                              {"sda2", "ata/block/sda/sda2"},
                              {"loop0", "virtual/block/loop0"}};
    // The link text is resolved from class/block, so two steps up is the root: sdb1 leads to
    // devices/usb/block/sdb/sdb1.
    for (const auto& l : links)
        ASSERT_TRUE(QFile::link("../../devices/" + QString(l[1]), root + "/class/block/" + l[0]));

    // Without a flag that says 1 the answer is false: loop0 has none, tmpfs is no device path and
    // sdz9 has no class entry.
    const struct {
        const char* device;
        bool removable;
    } cases[] = {{"/dev/sdb", true},    {"/dev/sdb1", true}, {"/dev/sda", false},  {"/dev/sda2", false},
                 {"/dev/loop0", false}, {"tmpfs", false},    {"/dev/sdz9", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(IsRemovableBlockDevice(c.device, root), c.removable) << c.device;
}

// The result has exactly one slash at each joint, whether or not the root ends in one, and ends in
// a slash so that a file name can be appended directly.
TEST(PortableDrive, DataFolderLiesBelowTheRoot) {
    EXPECT_EQ(PortableDataFolder("/media/stick"), "/media/stick/Windows/");
    EXPECT_EQ(PortableDataFolder("/media/stick/"), "/media/stick/Windows/");
    EXPECT_EQ(PortableDataFolder("/"), "/Windows/");
}

}   // namespace
