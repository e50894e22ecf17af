#pragma once
// The "zenu:" URL scheme for a portable copy, registered per user the XDG way:
// a desktop entry naming the program with MimeType x-scheme-handler/zenu, and the
// user's mimeapps.list naming that entry as the scheme's default. No root needed.
// (An installed package ships its own entry in /usr/share/applications.)
//
// Threads: GUI thread, at start-up.

#include <QByteArray>
#include <QString>

inline constexpr char kSchemeDesktopId[] = "zenu-subscribe-portable.desktop";
inline constexpr char kSchemeMimeType[] = "x-scheme-handler/zenu";

struct SchemeFolders {
    QString dataHome;   // $XDG_DATA_HOME, else ~/.local/share
    QString configHome;   // $XDG_CONFIG_HOME, else ~/.config
};

SchemeFolders DefaultSchemeFolders();

enum class SchemeResult { Current, Written, Failed };

// The desktop entry for the program at exePath; empty when the path cannot be
// written into one (a line break, or not valid text).
QByteArray SchemeDesktopEntry(const QString& exePath);

// mimeapps.list content with the scheme's default set to our entry; every other
// line is kept as it was.
QByteArray SchemeMimeAppsList(const QByteArray& old);

// Writes the entry and mimeapps.list when they differ from what is there, so an
// unchanged program path leaves both files untouched.
SchemeResult RegisterUrlScheme(const QString& exePath, const SchemeFolders& folders);
