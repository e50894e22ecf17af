// Station lists as a downloaded phonebook brings them: the station CSV and the
// profiles XML. What an import reads, exported and imported again, keeps its count.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "livelib.h"

namespace {

void RoundTrip(StationProfile** list, int count) {
    const int length = LivelibExportStations(list, count, nullptr, 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    LivelibExportStations(list, count, text.data(), length + 1);
    int again = -1;
    LivelibImportStations(text.data(), length, false, 1, &again);
    if (again != count) std::abort();
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    for (bool xml : {false, true}) {
        int count = 0;
        StationProfile** list = LivelibImportStations(bytes, static_cast<int>(size), xml, 1, &count);
        if (count < 0 || (count > 0 && !list)) std::abort();
        if (count > 0) RoundTrip(list, count);
    }
    return 0;
}
