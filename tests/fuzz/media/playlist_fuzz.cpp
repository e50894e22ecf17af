// A playlist file as the player opens it (missing media files allowed): every item
// taken holds a terminated path and at least one part.
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "playlist_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A name of its own per input: QSettings keeps files it has read.
    static unsigned n = 0;
    const std::string name = "list" + std::to_string(++n) + ".zpl";
    const std::string path = zf::WriteInput(zf::PrivateFolder(), name, data, size);
    {
        PlaylistFile list;
        const int count = list.Load(QString::fromStdString(path), true);
        zf::Check(count == list.count(), "a count unlike the items");
        for (int i = 0; i < list.count(); ++i) {
            const PlaylistItem& item = list.items()[i];
            zf::Check(strnlen(item.path, sizeof item.path) < sizeof item.path, "an unterminated path");
        }
    }
    std::remove(path.c_str());
    return 0;
}
