// A backup archive restored into a data folder: nothing is written outside the data
// folder and the settings file, and an archive refused leaves both as they were.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QSettings>

#include <cstdint>
#include <string>

#include "data_backup.h"
#include "fuzz_support.h"

namespace {

const char* const kPatterns = "*.ini;*.csv;known_hosts;";
// Planted before each restore and compared byte for byte after a refusal, so any overwrite or
// truncation shows.
const QByteArray kBefore = "profile,Server,Protocol,Encoder\nKept,h.test:5004,rtp,G722\n";

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString root = QString::fromStdString(zf::PrivateFolder()) + "/r";
    // Each input starts from an empty tree, so files restored from an earlier one cannot affect
    // the checks.
    QDir(root).removeRecursively();
    QDir().mkpath(root + "/data/Phonebooks");
    {
        // The inner scope closes the file, which flushes its contents to disk before the restore
        // runs.
        QFile kept(root + "/data/Phonebooks/a.csv");
        zf::Check(kept.open(QIODevice::WriteOnly) && kept.write(kBefore) == kBefore.size(), "data folder");
    }
    const QString archive = QString::fromStdString(zf::WriteInput(root.toStdString(), "in.zip", data, size));
    bool restored = false;
    {
        QSettings settings(root + "/settings.ini", QSettings::IniFormat);
        settings.setValue("Keep/me", "yes");
        // Writes the marker key out now, so settings.ini exists for the folder listing below even
        // when the restore is refused.
        settings.sync();
        DataBackup r(QString::fromLatin1(kPatterns));
        r.dataFolder = root + "/data/";
        r.settings = &settings;
        restored = r.restore(archive);
        // Holds both ways: success must leave the error text empty, and a refusal must fill it.
        zf::Check(restored == r.errorText.isEmpty(), "a result without its error text");
        settings.sync();
        if (!restored) {
            zf::Check(settings.allKeys() == QStringList{"Keep/me"}, "a refused restore changed the settings");
        }
    }
    // entryList sorts by name by default, so the expected list has to stay in alphabetical order.
    const QStringList top = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    zf::Check(top == (QStringList{"data", "in.zip", "settings.ini"}),
              "a file written outside the data folder");
    // What lands in the data folder is what a backup writes, within its bounds.
    qint64 total = 0;
    QDirIterator files(root + "/data", QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo info(files.next());
        total += info.size();
        // The trailing semicolon in the patterns would give an empty entry, which SkipEmptyParts
        // drops.
        zf::Check(QDir::match(QString::fromLatin1(kPatterns).split(';', Qt::SkipEmptyParts), info.fileName()),
                  "a file the backup's patterns do not name");
    }
    // 64 << 20 is 67108864 bytes; the planted file is added on top because it may still lie beside
    // the restored ones.
    zf::Check(total <= (64 << 20) + kBefore.size(), "more restored than a data folder holds");
    // Checked only after a refusal, since an accepted archive may replace the planted file.
    if (!restored) {
        QFile kept(root + "/data/Phonebooks/a.csv");
        zf::Check(kept.open(QIODevice::ReadOnly) && kept.readAll() == kBefore,
                  "a refused restore wrote a file");
        // Looks at the top level alone, where the folder made above must be the single entry,
        // hidden names included.
        zf::Check(QDir(root + "/data").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ==
                      QStringList{"Phonebooks"},
                  "a refused restore left something in the data folder");
    }
    return 0;
}
