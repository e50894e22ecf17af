// The update server's versions file: each item read takes no more than the text
// holds, and a version taken is one of few parts.
#include <QString>

#include <cstdint>

#include "fuzz_support.h"
#include "versions_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString body = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const VersionsItems items = ReadVersionsFile(body, QStringLiteral("5.3.0"));
    zf::Check(items.history.size() <= body.size(), "a history longer than the file");
    zf::Check(!items.hasVersion || items.version.count('.') < 16, "a version of many parts taken");
    zf::Check(compareVersions(items.version, items.version) == 0, "a version not equal to itself");
    zf::Check(items.version.size() <= body.size() && items.instructions.size() <= body.size() &&
                  items.download.size() <= body.size(),
              "a value longer than the file");
    return 0;
}
