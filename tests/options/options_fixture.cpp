/*
 * Builds the surroundings one test runs in: a settings store, a key file and the path of a music
 * folder, all below the test's temporary directory. SetUp points the global appSettings and the
 * platform layer at them, so the code under test needs no knowledge of the fixture. Reopen and
 * UseKeyFile swap the store object or the key midway, and TearDown clears the global pointers
 * before the members go.
 */
#include "options_fixture.h"

#include <QDir>
#include <QFile>

#include "globals.h"
#include "platform/xplatform.h"
#include "protection.h"

namespace zot {

void OptionsStore::SetUp() {
    root = QString::fromStdString(dir.path());
    QDir().mkpath(root + "/config");
    musicFolder = root + "/music";
    // QStandardPaths takes the music folder from the user's folder list.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
    QFile dirs(root + "/config/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_MUSIC_DIR=\"" + QFile::encodeName(musicFolder) + "\"\n");
    dirs.close();
    iniPath = root + "/data/zenu.ini";
    settings = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
    appSettings = settings.get();
    portableMode = false;
    // Reads the member at each call, so a test can switch modes midway.
    xplatformInstance.portableMode = [this] { return portable; };
    UseKeyFile("first.key");
    reprotectPending = false;
}

void OptionsStore::TearDown() {
    appSettings = nullptr;
    xplatformInstance.portableMode = nullptr;
    reprotectPending = false;
}

void OptionsStore::UseKeyFile(const QString& name) {
    SecureStoreConfig config;
    config.backend = KeyBackend::File;
    config.keyFile = root + "/keys/" + name;
    xplatformInstance.configureSecureStore(config);
}

QByteArray OptionsStore::SettingsFileBytes() {
    settings->sync();
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void OptionsStore::Reopen() {
    // Flushes first, so that the new object reads the latest values.
    settings->sync();
    settings = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
    appSettings = settings.get();
}

QString TripletForm(const QByteArray& plain) {
    const QByteArray k = machineKeyText();
    const int n = plain.size();
    QString out;
    for (int i = 0; i < n; ++i) {
        // The key offset starts at the text length: with an 8-byte key, byte 0 of a 3-byte text
        // meets key byte 3.
        const int value =
            static_cast<uint8_t>(plain[i]) ^ static_cast<uint8_t>(k[(n % k.size() + i) % k.size()]);
        out += QString::asprintf("%03d", value);
    }
    return out;
}

}   // namespace zot
