#pragma once
// The unpacking of a phonebook's icon archive: a zip from the phonebook's server.
// Any thread; no state of its own.

#include <QString>

#include <cstdint>
#include <functional>

namespace icon_archive {

// Bounds no station icon archive comes near: more entries than two full phonebooks
// have stations, an icon of 4 MB, 64 MB unpacked in all.
constexpr int kMaxEntries = 2000;
constexpr int64_t kMaxEntryBytes = 4 << 20;
constexpr int64_t kMaxTotalBytes = 64 << 20;
// The longest entry name read; a longer one is skipped.
constexpr int kMaxNameBytes = 1023;

// A name inside the archive that stays inside the folder it is unpacked to.
bool SafeEntryName(const QString& name);

// Unpacks each entry of the zip archive at path, within the bounds above, into a
// private temporary folder and hands the extracted file's path to each; the file is
// removed once each returns. Entries named outside that folder are skipped. Returns
// the number of entries handed over, or -1 when the archive does not open.
int Unpack(const QString& path, const std::function<void(const QString& extracted)>& each);

}   // namespace icon_archive
