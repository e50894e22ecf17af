// A phonebook server's icon archive, unpacked as after every download: every file
// handed over lies inside the private folder and within the bounds of an icon, and
// nothing stays behind in the temporary folder.
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "icon_archive.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The archive's own private folder is made under TMPDIR: ours, so leftovers show.
    const std::string temp = zf::PrivateFolder() + "/tmp";
    std::filesystem::create_directories(temp);
    setenv("TMPDIR", temp.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = zf::PrivateFolder();
    const std::string temp = folder + "/tmp";
    const QString archive = QString::fromStdString(zf::WriteInput(folder, "x-icons.zip", data, size));
    const QString tempRoot = QString::fromStdString(temp) + '/';
    int seen = 0;
    const int handed = icon_archive::Unpack(archive, [&](const QString& path) {
        const QFileInfo info(path);
        zf::Check(info.absoluteFilePath().startsWith(tempRoot), "an icon outside the private folder");
        zf::Check(info.size() <= icon_archive::kMaxEntryBytes, "an icon past its bound");
        ++seen;
    });
    zf::Check(handed == seen || (handed == -1 && seen == 0), "the count handed over");
    zf::Check(seen <= icon_archive::kMaxEntries, "more icons than the bound");
    zf::Check(zf::Listing(temp).empty(), "files left in the temporary folder");
    zf::Check(zf::Listing(folder) == "x-icons.zip\ntmp\n" || zf::Listing(folder) == "tmp\nx-icons.zip\n",
              "a file written beside the archive");
    return 0;
}
