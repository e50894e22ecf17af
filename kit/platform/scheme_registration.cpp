#include "scheme_registration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

namespace {

QString XdgFolder(const char* variable, const char* fallbackBelowHome) {
    const QString value = qEnvironmentVariable(variable);
    // XDG base directories: a relative value is invalid and is ignored.
    if (!value.isEmpty() && value.startsWith('/')) return value;
    return QDir::homePath() + '/' + fallbackBelowHome;
}

// freedesktop desktop entries, "The Exec key": inside a quoted argument '"', '`',
// '$' and '\' take a backslash; then the string value escapes '\' once more, and a
// literal '%' is written "%%".
QString QuoteExecArgument(const QString& arg) {
    QString quoted;
    for (const QChar c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted.replace('\\', "\\\\");
    quoted.replace('%', "%%");
    return '"' + quoted + '"';
}

QString EscapeString(QString value) {
    value.replace('\\', "\\\\");
    return value;
}

// *ok is false when the file is there but cannot be read: it must not be replaced
// by what we would write into an empty one.
QByteArray ReadAll(const QString& path, bool* ok) {
    QFile f(path);
    *ok = true;
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    return f.readAll();
}

bool WriteAtomically(const QString& path, const QByteArray& content) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(content) != content.size()) return false;
    return f.commit();
}

}   // namespace

SchemeFolders DefaultSchemeFolders() {
    return {XdgFolder("XDG_DATA_HOME", ".local/share"), XdgFolder("XDG_CONFIG_HOME", ".config")};
}

QByteArray SchemeDesktopEntry(const QString& exePath) {
    if (exePath.isEmpty() || exePath.contains('\n') || exePath.contains('\r') || exePath.contains(QChar(0)) ||
        exePath.contains(QChar::ReplacementCharacter))
        return {};
    const QFileInfo exe(exePath);
    QString text;
    text += "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=ZENU Subscribe\n";
    text += "Comment=Broadcast audio calls over IP\n";
    text += "Exec=" + QuoteExecArgument(exe.absoluteFilePath()) + " %u\n";
    text += "Icon=" + EscapeString(exe.absolutePath() + "/icon.png") + '\n';
    text += "Terminal=false\n";
    // A handler of links, not an entry of the application menu.
    text += "NoDisplay=true\n";
    text += QStringLiteral("MimeType=%1;\n").arg(kSchemeMimeType);
    return text.toUtf8();
}

QByteArray SchemeMimeAppsList(const QByteArray& old) {
    const QByteArray group = "[Default Applications]";
    const QByteArray entry = QByteArray(kSchemeMimeType) + '=' + kSchemeDesktopId;
    QList<QByteArray> lines = old.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();

    int groupAt = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() == group) {
            groupAt = i;
            break;
        }
    }
    if (groupAt < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QByteArray());
        lines.append(group);
        lines.append(entry);
    } else {
        int end = groupAt + 1;
        bool replaced = false;
        for (; end < lines.size() && !lines[end].trimmed().startsWith('['); ++end) {
            const QByteArray& line = lines[end];
            const int eq = line.indexOf('=');
            if (eq > 0 && line.left(eq).trimmed() == kSchemeMimeType) {
                lines[end] = entry;
                replaced = true;
            }
        }
        if (!replaced) {
            // Behind the group's last entry, before the blank lines that part it
            // from the next group.
            int at = end;
            while (at > groupAt + 1 && lines[at - 1].trimmed().isEmpty()) --at;
            lines.insert(at, entry);
        }
    }
    return lines.join('\n') + '\n';
}

SchemeResult RegisterUrlScheme(const QString& exePath, const SchemeFolders& folders) {
    const QByteArray desktop = SchemeDesktopEntry(exePath);
    if (desktop.isEmpty() || folders.dataHome.isEmpty() || folders.configHome.isEmpty())
        return SchemeResult::Failed;
    const QString desktopPath = folders.dataHome + "/applications/" + kSchemeDesktopId;
    const QString listPath = folders.configHome + "/mimeapps.list";

    bool written = false;
    bool ok = true;
    if (ReadAll(desktopPath, &ok) != desktop) {
        if (!WriteAtomically(desktopPath, desktop)) return SchemeResult::Failed;
        written = true;
    }
    const QByteArray oldList = ReadAll(listPath, &ok);
    if (!ok) return SchemeResult::Failed;
    const QByteArray newList = SchemeMimeAppsList(oldList);
    if (newList != oldList) {
        if (!WriteAtomically(listPath, newList)) return SchemeResult::Failed;
        written = true;
    }
    return written ? SchemeResult::Written : SchemeResult::Current;
}
