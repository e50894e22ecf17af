// CLiveLib's device choice and driver control: NewAudioIO, SetupAudioFormat,
// StartAudioIO, StopAudioIO and the error box of the PulseAudio/ALSA layer.
#include <QAudioDeviceInfo>
#include <QAudioInput>
#include <QAudioOutput>
#include <QTime>

#include "binding/clivelib.h"
#include "binding/devices/qt/audio_info.h"

namespace {

int64_t StartTimeUs() {
    const QTime now = QTime::currentTime();
    return now.isValid() ? int64_t(now.msecsSinceStartOfDay()) * 1000 : 0;
}

QAudioFormat PcmFormat(int bits, int rate, int channels) {
    QAudioFormat f;
    f.setSampleType(QAudioFormat::SignedInt);
    f.setByteOrder(QAudioFormat::LittleEndian);
    f.setCodec("audio/pcm");
    f.setSampleSize(bits);
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    return f;
}

// A stored name resolved against the Qt list as ListAudioDevices gives it; only the
// devices of that name are asked, as asking opens a device.
void ResolveQtDevice(ZenuAudioDevice* device, int mode) {
    if (!device->info.isNull()) return;
    const QList<QAudioDeviceInfo> devices =
        QAudioDeviceInfo::availableDevices(mode == 0 ? QAudio::AudioInput : QAudio::AudioOutput);
    QList<QAudioDeviceInfo> named;
    QList<QtDeviceEntry> entries;
    for (const QAudioDeviceInfo& d : devices) {
        if (d.deviceName() != device->name) continue;
        named.append(d);
        entries.append(QtDeviceEntry{d.deviceName(), int(d.supportedSampleRates().size()),
                                     int(d.supportedChannelCounts().size())});
    }
    const QList<int> kept = ReduceQtDevices(entries);
    if (!kept.isEmpty()) {
        device->info = named[kept.first()];
        return;
    }
    // The list's last entry, and every name it does not hold: the system default.
    *device = ZenuAudioDevice::Default();
    device->info =
        mode == 0 ? QAudioDeviceInfo::defaultInputDevice() : QAudioDeviceInfo::defaultOutputDevice();
}

}   // namespace

bool CLiveLib::DefaultOnLayer() const {
    // A fresh install's choice. Qt audio's fixed buffers (5120 frames each way) put
    // its loop near 220 ms; the layer's runs near 35 ms. The stored texts stay "Off".
    const bool unchosen = (audioInterface.isEmpty() || audioInterface == kInterfaceOff) &&
                          asioDriver == kInterfaceOff && inputDevice.name == kSystemDefault &&
                          outputDevice.name == kSystemDefault;
    return unchosen && !defaultLayerRefused && LayerHooks().createDriver != nullptr;
}

void CLiveLib::NewAudioIO(QString driver, ZenuAudioDevice Input, ZenuAudioDevice Output, int MonoInput,
                          int MonoOutput, int wlatency) {
    audioInterface = driver;
    defaultLayerRefused = false;   // a choice applied asks the layer again
    inputDevice = Input;
    outputDevice = Output;
    asioDriver = AsioDriverFor(audioInterface, inputDevice.name);
    monoInput = MonoInput;
    monoOutput = MonoOutput;
    wasapiLatency = wlatency;
    // A running device keeps its own rates: the engine and the hand-over count at
    // them until the device itself is set up anew.
    if (!audioRunning.load()) {
        const int rate = profile.sampleRate < 44100 ? 48000 : profile.sampleRate;
        settings.inputRate = rate;
        settings.outputRate = rate;
    }
    SetupAudioFormat();
    // After a device went away, the new choice takes up the audio where it was needed.
    if (audioLost && !audioRunning.load()) {
        audioLost = false;
        if (live.load() || playing.load() || recording.load()) StartAudioIO();
    }
}

void CLiveLib::SetupAudioFormat() {
    if (audioRunning.load()) return;
    const bool onLayer = DefaultOnLayer();
    const AudioDriverKind kind = onLayer ? AudioDriverKind::Shared : DriverFor(audioInterface, asioDriver);
    if (kind == AudioDriverKind::Jack) {
        inputBits.store(32);
        outputBits.store(32);
        settings.inputChannels = inputDevice.channels.size();
        settings.outputChannels = outputDevice.channels.size();
        return;
    }
    settings.outputChannels = outputDevice.channels.size();
    settings.inputChannels = kind == AudioDriverKind::Qt ? 2 : int(inputDevice.channels.size());
    inputBits.store(32);
    outputBits.store(32);
    inputFormat = PcmFormat(32, settings.inputRate, settings.inputChannels);
    outputFormat = PcmFormat(32, settings.outputRate, settings.outputChannels);
    if (onLayer) {
        // Nothing is opened before the audio is needed: the start opens the layer and
        // the engine follows the rate it runs at.
        devicesPending = false;
        AudioFormatsToSettings();
        return;
    }
    if (kind == AudioDriverKind::Qt && audioInput) StopAudioIO();
    // Asking a device its formats opens it. Without an engine that is left to the
    // engine's or the audio's start (or the audio dialog); until then the formats
    // are the ones asked for.
    devicesPending = true;
    AudioFormatsToSettings();
    if (engineSlot) NegotiateDeviceFormats();
}

void CLiveLib::NegotiateDeviceFormats() {
    if (!devicesPending || audioRunning.load()) return;
    devicesPending = false;
    if (DefaultOnLayer()) return;
    const AudioDriverKind kind = DriverFor(audioInterface, asioDriver);
    if (kind == AudioDriverKind::Qt) {
        ResolveQtDevice(&inputDevice, 0);
        ResolveQtDevice(&outputDevice, 1);
        if (!inputDevice.info.isNull() && !inputDevice.info.isFormatSupported(inputFormat)) {
            inputFormat = inputDevice.info.nearestFormat(inputFormat);
            if (inputFormat.channelCount() == 1 && monoInput == 0) {
                monoInput = 1;
                settings.monoInput = 1;
            }
        }
        if (!outputDevice.info.isNull() && !outputDevice.info.isFormatSupported(outputFormat))
            outputFormat = outputDevice.info.nearestFormat(outputFormat);
        // The engine's audio path and file player count both directions at one rate;
        // when the nearest formats disagree, one side is brought to the other's rate
        // if its device takes it, so that local playback does not run off speed.
        if (inputFormat.sampleRate() != outputFormat.sampleRate()) {
            QAudioFormat aligned = outputFormat;
            aligned.setSampleRate(inputFormat.sampleRate());
            if (!outputDevice.info.isNull() && outputDevice.info.isFormatSupported(aligned)) {
                outputFormat = aligned;
            } else {
                aligned = inputFormat;
                aligned.setSampleRate(outputFormat.sampleRate());
                if (!inputDevice.info.isNull() && inputDevice.info.isFormatSupported(aligned))
                    inputFormat = aligned;
            }
        }
        AudioFormatsToSettings();
        return;
    }
    if (kind != AudioDriverKind::Shared && kind != AudioDriverKind::Exclusive) return;
    // PulseAudio/ALSA: open for negotiation, then release; the start opens anew.
    // The same request as the last negotiation's outcome (a station made current
    // again) takes that outcome: the start re-opens the devices anyway.
    const LayerNegotiation request{
        kind,          inputDevice.name,   inputDevice.channels, outputDevice.name, outputDevice.channels,
        wasapiLatency, settings.inputRate, settings.outputRate};
    if (lastNegotiation.has_value() && SameNegotiation(*lastNegotiation, request)) {
        inputFormat = negotiatedInput;
        outputFormat = negotiatedOutput;
        AudioFormatsToSettings();
        return;
    }
    lastNegotiation.reset();
    if (!LayerHooks().createDriver) return;
    if (!layerDriver) layerDriver = LayerHooks().createDriver(kind);
    if (!layerDriver) return;
    if (!layerDriver->Open(inputDevice, outputDevice, wasapiLatency, &inputFormat, &outputFormat)) return;
    const QString in = layerDriver->ChosenInputName(), out = layerDriver->ChosenOutputName();
    inputDevice.name = in.isEmpty() ? QString(kSystemDefault) : in;
    outputDevice.name = out.isEmpty() ? QString(kSystemDefault) : out;
    layerDriver->Release();
    negotiatedInput = inputFormat;
    negotiatedOutput = outputFormat;
    // Keyed by what this outcome asks for again: the chosen names, the rates asked.
    lastNegotiation = LayerNegotiation{
        kind,          inputDevice.name,  inputDevice.channels, outputDevice.name, outputDevice.channels,
        wasapiLatency, request.inputRate, request.outputRate};
    AudioFormatsToSettings();
}

void CLiveLib::FollowDeviceRate(int previousRate) {
    AudioFormatsToSettings();
    if (settings.inputRate == previousRate || !engineSlot) return;
    // The engine is reconfigured under the hand-over guard.
    stopping.store(true);
    WaitHandoverQuiet();
    api.reconfigure(&engineSlot);
    stopping.store(false);
}

void CLiveLib::AudioFormatsToSettings() {
    inputBits.store(inputFormat.sampleSize());
    outputBits.store(outputFormat.sampleSize());
    settings.inputRate = inputFormat.sampleRate();
    settings.inputChannels = inputFormat.channelCount();
    settings.outputRate = outputFormat.sampleRate();
    settings.outputChannels = outputFormat.channelCount();
}

int CLiveLib::StartAudioIO() {
    if (audioRunning.load()) return 0;
    NegotiateDeviceFormats();
    UpdateStatusLed(true);
    audioError.clear();
    const bool onLayer = DefaultOnLayer();
    const AudioDriverKind kind = onLayer ? AudioDriverKind::Shared : DriverFor(audioInterface, asioDriver);
    if (kind == AudioDriverKind::Jack) {
        layerDriver.reset();
        if (LayerHooks().createDriver) layerDriver = LayerHooks().createDriver(kind);
        if (!layerDriver) return 1;
        const int rate = layerDriver->Start(settings.inputRate);
        if (rate <= 9) {
            audioError = layerDriver->ErrorText();
            layerDriver.reset();
            return 1;
        }
        if (rate != settings.inputRate) {
            settings.inputRate = rate;
            settings.outputRate = rate;
            if (engineSlot) {
                // The engine is reconfigured under the hand-over guard.
                stopping.store(true);
                WaitHandoverQuiet();
                api.reconfigure(&engineSlot);
                stopping.store(false);
            }
        }
        settings.outputLatencyMs = layerDriver->BufferFrames() * 2000 / settings.outputRate;
        audioStartUs.store(StartTimeUs());
        runningDriver = kind;
        audioRunning.store(true);
        return 0;
    }
    if (kind == AudioDriverKind::Qt) {
        QtAudioSetup setup;
        setup.inputInfo = inputDevice.info;
        setup.outputInfo = outputDevice.info;
        setup.inputFormat = inputFormat;
        setup.outputFormat = outputFormat;
        const int inBytes = inputFormat.sampleSize() / 8, outBytes = outputFormat.sampleSize() / 8;
        setup.inputBufferBytes = inBytes * inputFormat.channelCount() * 5120;
        int playBytes = outBytes * outputFormat.channelCount() * 5 * 1024;
        if (outputFormat.sampleRate() > 48000) playBytes *= 2;
        setup.outputBufferBytes = playBytes;
        if (!qtAudio) qtAudio = std::make_unique<QtAudioThread>(this);
        runningDriver = kind;
        audioStartUs.store(StartTimeUs());   // before the device thread's first block
        audioRunning.store(true);
        return qtAudio->Start(setup) ? 0 : 1;
    }
    if (!layerDriver && LayerHooks().createDriver) layerDriver = LayerHooks().createDriver(kind);
    if (!layerDriver) return 1;
    if (!layerDriver->Open(inputDevice, outputDevice, wasapiLatency, &inputFormat, &outputFormat)) {
        lastNegotiation.reset();   // the devices are not as negotiated: ask afresh next time
        if (onLayer) {
            // No sound server for the default: Qt audio takes it, as before.
            layerDriver.reset();
            defaultLayerRefused = true;
            const int rate = settings.inputRate;
            SetupAudioFormat();
            FollowDeviceRate(rate);
            return StartAudioIO();
        }
        wasapiFinished();
        return 1;
    }
    if (onLayer) FollowDeviceRate(settings.inputRate);
    runningDriver = kind;
    audioRunning.store(true);
    audioStartUs.store(StartTimeUs());
    if (layerDriver->Start(settings.inputRate) <= 9) {
        lastNegotiation.reset();
        audioRunning.store(false);
        runningDriver = AudioDriverKind::None;
        return 1;
    }
    return 0;
}

void CLiveLib::StopAudioIO() {
    // Cleared first: blocks that arrive during the stop are refused.
    audioRunning.store(false);
    switch (runningDriver) {
    case AudioDriverKind::Jack:
        if (layerDriver) layerDriver->Stop();
        layerDriver.reset();
        break;
    case AudioDriverKind::Shared:
    case AudioDriverKind::Exclusive:
        if (layerDriver) {
            layerDriver->Stop();
            layerDriver->Release();
        }
        break;
    case AudioDriverKind::Qt:
    case AudioDriverKind::None: break;
    }
    if (qtAudio) qtAudio->Stop();
    runningDriver = AudioDriverKind::None;
    UpdateStatusLed(true);
}

void CLiveLib::wasapiFinished() {
    if (!layerDriver) return;
    const QString error = layerDriver->ErrorText();
    if (error.isEmpty()) return;
    // A device or server that went away while running: the stream is ended here,
    // so that the next device choice sets the audio up again.
    if (audioRunning.load() && runningDriver != AudioDriverKind::Qt) {
        audioLost = true;
        StopAudioIO();
        lastNegotiation.reset();
    }
    emit audioErrorBox(
        tr("Audio error"),
        tr("<b>%1</b><br>Input: %2<br>Output: %3").arg(error, inputDevice.name, outputDevice.name));
}

void CLiveLib::OutStateChanged(QAudio::State) {}

void CLiveLib::InStateChanged(QAudio::State state) {
    if (state == QAudio::IdleState && audioInput && audioInput->error() != QAudio::NoError && inputIo)
        audioInput->start(inputIo);
}

QList<ZenuAudioDevice> CLiveLib::ListAudioDevices(int mode, QString audioInterfaceText, QString deviceName) {
    QList<ZenuAudioDevice> result;
    if (audioInterfaceText == kInterfaceQt || audioInterfaceText == kInterfaceOff) {
        const QList<QAudioDeviceInfo> devices =
            QAudioDeviceInfo::availableDevices(mode == 0 ? QAudio::AudioInput : QAudio::AudioOutput);
        QList<QtDeviceEntry> entries;
        for (const QAudioDeviceInfo& d : devices)
            entries.append(QtDeviceEntry{d.deviceName(), int(d.supportedSampleRates().size()),
                                         int(d.supportedChannelCounts().size())});
        for (int i : ReduceQtDevices(entries)) {
            ZenuAudioDevice entry = ZenuAudioDevice::Default();
            entry.name = devices[i].deviceName();
            entry.info = devices[i];
            result.append(entry);
        }
        ZenuAudioDevice fallback = ZenuAudioDevice::Default();
        fallback.info =
            mode == 0 ? QAudioDeviceInfo::defaultInputDevice() : QAudioDeviceInfo::defaultOutputDevice();
        result.append(fallback);
        return result;
    }
    const AudioLayerHooks& hooks = LayerHooks();
    if (IsExclusiveInterface(audioInterfaceText))
        return hooks.listExclusive ? hooks.listExclusive(mode, deviceName) : result;
    if (IsLayerInterface(audioInterfaceText))
        return hooks.listShared ? hooks.listShared(mode, deviceName) : result;
    // JACK: the running driver is never probed; its channels came with the start.
    return hooks.listJack ? hooks.listJack(mode, deviceName) : result;
}
