/*
 * Resolves the driver name, selects that driver, and passes the playout functions and a camera
 * factory on as callables, so the decoder and the view finder reach DeckLink without calling it by
 * name.
 */
#include "decklink_install.h"

#include <QSettings>

#include "kit/globals.h"

#include "bm_camera.h"
#include "decklink.h"
#include "video/decoder/decoded_output.h"

QString ChosenDeckLinkBackend() {
    // An unset variable and one set to nothing both read as empty, so either falls through to the
    // setting.
    const QString env = qEnvironmentVariable("ZENU_DECKLINK_BACKEND");
    if (!env.isEmpty()) return env;
    // The store opens with the main window; before that only the environment counts.
    if (!appSettings) return QStringLiteral("none");
    return appSettings->value(QStringLiteral("Video/DeckLinkBackend"), QStringLiteral("none")).toString();
}

void ApplyDeckLinkBackendChoice() {
    const QString backend = ChosenDeckLinkBackend();
    if (!SelectDeckLinkBackend(backend)) {
        qWarning("Unknown DeckLink back end \"%s\"; none is used", qUtf8Printable(backend));
        // An unknown name leaves the present driver in place, so without this call an earlier
        // "test" choice would stay active.
        SelectDeckLinkBackend(QStringLiteral("none"));
    }
}

void InstallDeckLink() {
    ApplyDeckLinkBackendChoice();
    DecodedOutputHooks hooks;
    hooks.start = [](int width, int height, int fps, const QString& device) {
        StartDeckLinkOutput(width, height, fps, device);
    };
    hooks.send = [](int width, int height, const uint8_t* luma, int64_t time, const uint8_t* chroma) {
        SendDeckLinkFrame(width, height, luma, time, chroma);
    };
    hooks.stop = [] { StopDeckLinkOutput(); };
    SetDecodedOutputHooks(std::move(hooks));
}

ViewFinder::CameraFactory DeckLinkCameraFactory() {
    return [](const QString& driver, const QString& device) -> UniversalCamera* {
        if (driver != QLatin1String("Blackmagic")) return nullptr;
        return new BMCamera(device);
    };
}
