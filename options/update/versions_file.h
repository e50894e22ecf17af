#pragma once
// The versions file of the update server read into its items. Text in, items out;
// any thread.

#include <QString>

// 1 when newv is newer than oldv, -1 when older, 0 when equal. The number of dotted
// parts decides first; parts compare as decimal numbers, a non-number counting as 0.
int compareVersions(const QString& newv, const QString& oldv);

// The items of a versions file: name, "=", a double quote, the value, a double quote.
struct VersionsItems {
    bool hasVersion = false, hasDownload = false, hasInstructions = false;
    QString version, download, instructions;
    QString history;   // each item newer than the running version: its version, its text
};

VersionsItems ReadVersionsFile(const QString& body, const QString& currentVersion);
