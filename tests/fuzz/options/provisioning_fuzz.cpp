// Provisioning objects as a server or a file brings them, applied to the options over
// a private settings store and key file.
#include <QApplication>
#include <QByteArray>
#include <QJsonObject>
#include <QSettings>
#include <QString>

#include <cstdint>
#include <memory>

#include "fuzz_support.h"
#include "globals.h"
#include "options.h"
#include "platform/xplatform.h"
#include "provisioning.h"

namespace {

// Held at file scope because appSettings keeps a raw pointer to it after initialisation returns.
std::unique_ptr<QSettings> gSettings;
Options* gOptions = nullptr;

}   // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt reads the platform name when the application object is built, so this must come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString root = QString::fromStdString(zf::PrivateFolder());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toLocal8Bit());
    // Static, so the application outlives this function and serves every input.
    static QApplication app(*argc, *argv);
    gSettings = std::make_unique<QSettings>(root + "/data/zenu.ini", QSettings::IniFormat);
    appSettings = gSettings.get();
    SecureStoreConfig config;
    config.backend = KeyBackend::File;
    config.keyFile = root + "/keys/fuzz.key";
    xplatformInstance.configureSecureStore(config);
    // Built last, once the settings store and key file already point into the private folder.
    gOptions = new Options();
    return 0;
}

// The same options object takes every input, so values applied by one input are still there for
// the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QJsonObject obj;
    QString error;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (!parseProvisioning(bytes, &obj, &error)) {
        zf::Check(!error.isEmpty(), "a refusal without its reason");
        return 0;
    }
    provisioningForm(obj);
    applyProvisioning(*gOptions, obj);
    return 0;
}
