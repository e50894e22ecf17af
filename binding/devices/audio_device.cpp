/*
 * Turns the stored interface texts into a driver choice and a display text, thins out Qt's device
 * list and compares negotiation requests. The interface text first goes through AsioDriverFor,
 * whose result DriverFor then weighs before the text itself. The rules keep no state; the one
 * shared object is the hook table that LayerHooks hands out.
 */
#include "binding/devices/audio_device.h"

#include "binding/devices/layer_hooks.h"

// Namespace-scope const pointers are file-local by default; the extern declarations in the header
// are what let other files link to these.
const char* const kInterfaceQt = "Standard Windows";
const char* const kInterfaceShared = "Wasapi Shared Mode";
const char* const kInterfaceExclusive = "Wasapi Exclusive Mode";
const char* const kInterfaceAsio = "ASIO";
const char* const kInterfaceOff = "Off";
const char* const kSystemDefault = "System default";

ZenuAudioDevice ZenuAudioDevice::Default() {
    ZenuAudioDevice d;
    d.name = kSystemDefault;
    d.channels = {AudioChannel{0, "L"}, AudioChannel{1, "R"}};
    return d;
}

bool IsLayerInterface(const QString& audioInterface) {
    return audioInterface.contains("Wasapi", Qt::CaseSensitive);
}

bool IsExclusiveInterface(const QString& audioInterface) {
    return IsLayerInterface(audioInterface) && audioInterface.contains("Exclusive", Qt::CaseSensitive);
}

// An empty text also gives "Off", while an unrecognised one passes the device name through.
QString AsioDriverFor(const QString& audioInterface, const QString& inputDeviceName) {
    if (audioInterface.isEmpty() || audioInterface == kInterfaceOff || audioInterface == kInterfaceQt ||
        audioInterface.contains("Wasapi", Qt::CaseSensitive) ||
        audioInterface.contains("NDI", Qt::CaseSensitive))
        return kInterfaceOff;
    return inputDeviceName;
}

QString InterfaceDisplayText(const QString& audioInterface) {
    if (audioInterface == kInterfaceQt) return QStringLiteral("System (Qt)");
    // Exclusive texts also satisfy IsLayerInterface, so this test has to come first.
    if (IsExclusiveInterface(audioInterface)) return QStringLiteral("Exclusive (ALSA hw)");
    if (IsLayerInterface(audioInterface)) return QStringLiteral("Shared (PulseAudio)");
    if (audioInterface == kInterfaceAsio) return QStringLiteral("JACK");
    return audioInterface;
}

AudioDriverKind DriverFor(const QString& audioInterface, const QString& asioDriver) {
    // Anything but "Off" selects JACK, even an empty string, so callers must pass "Off" explicitly
    // when no such driver is meant.
    if (asioDriver != kInterfaceOff) return AudioDriverKind::Jack;
    if (IsExclusiveInterface(audioInterface)) return AudioDriverKind::Exclusive;
    if (IsLayerInterface(audioInterface)) return AudioDriverKind::Shared;
    return AudioDriverKind::Qt;
}

QList<int> ReduceQtDevices(const QList<QtDeviceEntry>& devices) {
    QList<int> kept;
    for (int i = 0; i < devices.size(); ++i)
        if (devices[i].rateCount > 0) kept.append(i);
    // Of equal names the one with more channel counts stays, the later on a tie.
    for (int i = 0; i < kept.size(); ++i) {
        int k = i + 1;
        while (k < kept.size()) {
            if (devices[kept[k]].name != devices[kept[i]].name) {
                ++k;
                continue;
            }
            if (devices[kept[k]].channelCountCount < devices[kept[i]].channelCountCount) {
                kept.removeAt(k);
            } else {
                // With counts A:2, B:1, A:6, the first A goes, B moves to i and is checked next,
                // leaving B, A:6.
                kept.removeAt(i);
                k = i + 1;   // the entry now at i is compared with its own successors
            }
        }
    }
    return kept;
}

// Built on the first call; every caller gets a reference to the same object, so a change made
// through it is seen by all.
AudioLayerHooks& LayerHooks() {
    static AudioLayerHooks hooks;
    return hooks;
}

bool SameNegotiation(const LayerNegotiation& a, const LayerNegotiation& b) {
    const auto sameChannels = [](const QList<AudioChannel>& x, const QList<AudioChannel>& y) {
        // Equal sizes keep y[i] in range below; order counts, so L,R differs from R,L.
        if (x.size() != y.size()) return false;
        for (int i = 0; i < x.size(); ++i)
            if (x[i].index != y[i].index || x[i].name != y[i].name) return false;
        return true;
    };
    return a.kind == b.kind && a.inputName == b.inputName && a.outputName == b.outputName &&
           sameChannels(a.inputChannels, b.inputChannels) &&
           sameChannels(a.outputChannels, b.outputChannels) && a.latency == b.latency &&
           a.inputRate == b.inputRate && a.outputRate == b.outputRate;
}
