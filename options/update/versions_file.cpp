#include "versions_file.h"

namespace {

// A version of more parts than this is no version (real ones have three or four).
constexpr int kMaxVersionParts = 16;

bool PlainVersion(const QString& text) { return text.count('.') < kMaxVersionParts; }

// The value that starts at start, just after its opening quote, and ends at the next
// double quote (or the end of the body). An item without its quote has no value.
bool valueAt(const QString& body, int start, QString* value) {
    if (start < 1 || start > body.size() || body[start - 1] != '"') return false;
    const int end = body.indexOf('"', start);
    *value = body.mid(start, end < 0 ? -1 : end - start);
    return true;
}

}   // namespace

int compareVersions(const QString& newv, const QString& oldv) {
    // Walked in place: a hostile text of many parts costs no list of them.
    const int newParts = newv.count('.'), oldParts = oldv.count('.');
    if (newParts != oldParts) return newParts > oldParts ? 1 : -1;
    for (int a = 0, b = 0;;) {
        int aEnd = newv.indexOf('.', a), bEnd = oldv.indexOf('.', b);
        if (aEnd < 0) aEnd = newv.size();
        if (bEnd < 0) bEnd = oldv.size();
        const qlonglong x = newv.midRef(a, aEnd - a).toLongLong();
        const qlonglong y = oldv.midRef(b, bEnd - b).toLongLong();
        if (x != y) return x > y ? 1 : -1;
        if (aEnd >= newv.size()) return 0;
        a = aEnd + 1;
        b = bEnd + 1;
    }
}

VersionsItems ReadVersionsFile(const QString& body, const QString& currentVersion) {
    VersionsItems items;
    QString value;
    const int version = body.indexOf(QLatin1String("version="));
    if (version >= 0 && valueAt(body, version + 9, &value) && PlainVersion(value)) {
        items.hasVersion = true;
        items.version = value;
    }
    const int download = body.indexOf(QLatin1String("download="));
    if (download >= 0 && valueAt(body, download + 10, &value)) {
        items.hasDownload = true;
        items.download = value;
    }
    const int instructions = body.indexOf(QLatin1String("instructions="));
    if (instructions >= 0 && valueAt(body, instructions + 14, &value)) {
        items.hasInstructions = true;
        items.instructions = value;
    }
    for (int at = body.indexOf(QLatin1String("history_")); at >= 0;) {
        const int eq = body.indexOf('=', at + 8);
        if (eq < 0) break;
        const QString itemVersion = body.mid(at + 8, eq - at - 8);
        const int open = body.indexOf('"', eq);
        if (open < 0) break;
        const int close = body.indexOf('"', open + 1);
        const QString text = body.mid(open + 1, close < 0 ? -1 : close - open - 1);
        if (PlainVersion(itemVersion) && compareVersions(itemVersion, currentVersion) == 1)
            items.history += itemVersion + text;
        if (close < 0) break;
        at = body.indexOf(QLatin1String("history_"), close + 1);
    }
    return items;
}
