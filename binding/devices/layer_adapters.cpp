/*
 * Connects the PulseAudio, ALSA and JACK drivers to the program's own device lists and driver
 * interface. InstallLinuxAudioLayers puts the listing functions and CreateDriver into the hook
 * table; AttachLinuxAudioLayers sets the CLiveLib that new drivers are bound to. Each driver owns
 * a HandoverCallback, through which the layer's sample blocks reach that CLiveLib. The shared and
 * exclusive drivers need Open before Start, since it stores the channel lists and the rate Start
 * works with; the JACK driver does its work in Start.
 */
#include "binding/devices/layer_adapters.h"

#include <QLoggingCategory>
#include <QObject>
#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "binding/clivelib.h"
#include "binding/devices/alsa/alsa_driver.h"
#include "binding/devices/driver_callbacks.h"
#include "binding/devices/jack/jack_host.h"
#include "binding/devices/layer_hooks.h"
#include "binding/devices/pulse/pulse_driver.h"

namespace zd = zenu_devices;

namespace {

// Null until a lib is attached and again once that lib is destroyed; CreateDriver then returns no
// driver. A driver copies the pointer when it is created, so the lib must outlive its drivers.
std::atomic<CLiveLib*> gTarget{nullptr};

// The layers' blocks go to the hand-over slots as the Qt path's do: interleaved
// 32-bit samples, sizes in bytes.
class HandoverCallback : public zd::BlockCallback {
public:
    explicit HandoverCallback(CLiveLib* lib) : lib_(lib) {}
    int Input(const int32_t* block, int bytes, int64_t timestampUs) override {
        return lib_->AudioInputBuffer(reinterpret_cast<int*>(const_cast<int32_t*>(block)), bytes,
                                      timestampUs);
    }
    int Output(int32_t* block, int bytes) override {
        return lib_->AudioOutputBuffer(reinterpret_cast<int*>(block), bytes);
    }
    // From the layer's thread: the lib ends the stream and reports it in its own thread.
    void DeviceFailed() override {
        // The queued lambda captures this local copy rather than `this`, so it does not depend on
        // the callback object still existing when it runs.
        CLiveLib* lib = lib_;
        // With the lib as context object, Qt drops the queued call if the lib is destroyed first.
        QMetaObject::invokeMethod(
            lib, [lib] { lib->wasapiFinished(); }, Qt::QueuedConnection);
    }

private:
    CLiveLib* lib_;
};

std::vector<zd::LayerChannel> ToLayerChannels(const QList<AudioChannel>& channels) {
    std::vector<zd::LayerChannel> list;
    // List order is kept and may differ from device order: the index names the device channel, the
    // position only the place in the list.
    for (const AudioChannel& c : channels) list.push_back(zd::LayerChannel{c.name.toStdString(), c.index});
    return list;
}

// Channels of a device with `count` channels, named as the Qt path names them.
QList<AudioChannel> NumberedChannels(int count) {
    // Indices count from 0 but numbered names from 1: three channels give 0 "1", 1 "2", 2 "3". A
    // count of 0 gives an empty list.
    if (count == 1) return {AudioChannel{0, "M"}};
    if (count == 2) return {AudioChannel{0, "L"}, AudioChannel{1, "R"}};
    QList<AudioChannel> list;
    for (int i = 0; i < count; ++i) list.append(AudioChannel{i, QString::number(i + 1)});
    return list;
}

ZenuAudioDevice FromEndpoint(const zd::LayerEndpoint& e) {
    ZenuAudioDevice d;
    d.name = QString::fromStdString(e.name);
    // Set only when it adds something to the name; otherwise the description stays at its default.
    if (e.description != e.name) d.description = QString::fromStdString(e.description);
    d.channels = NumberedChannels(e.channels);
    for (int r : e.rates) d.numbers.append(r);
    return d;
}

// mode 0 capture (the layer's order: real sources, then monitors), 1 playback; a
// name gives that device alone, with its channels.
QList<ZenuAudioDevice> FromEndpoints(const std::vector<zd::LayerEndpoint>& endpoints, int mode,
                                     const QString& deviceName) {
    QList<ZenuAudioDevice> result;
    // Any mode other than 0 selects playback.
    for (const zd::LayerEndpoint& e : endpoints)
        if (e.capture == (mode == 0) &&
            (deviceName.isEmpty() || QString::fromStdString(e.name) == deviceName))
            result.append(FromEndpoint(e));
    // Should several endpoints share the name, the first one wins; an empty result stays empty.
    if (!deviceName.isEmpty()) result = result.mid(0, 1);
    return result;
}

// A failed listing gives an empty list, just as a system without devices does.
QList<ZenuAudioDevice> ListShared(int mode, const QString& deviceName) {
    std::vector<zd::LayerEndpoint> endpoints;
    std::string error;
    if (!zd::ListPulseDevices(std::string(), &endpoints, &error)) return {};
    return FromEndpoints(endpoints, mode, deviceName);
}

QList<ZenuAudioDevice> ListExclusive(int mode, const QString& deviceName) {
    return FromEndpoints(zd::ListAlsaDevices(), mode, deviceName);
}

// Without a name the JACK servers; with one that server, its physical ports as channels.
QList<ZenuAudioDevice> ListJack(int mode, const QString& deviceName) {
    QList<ZenuAudioDevice> result;
    if (deviceName.isEmpty()) {
        // These entries carry no channels; the caller gets them by asking again with the server's
        // name, which takes the probe below.
        for (const std::string& name : zd::AnsweringJackDrivers({})) {
            ZenuAudioDevice d;
            d.name = QString::fromStdString(name);
            result.append(d);
        }
        return result;
    }
    zd::HostProbe probe;
    if (zd::JackProbeDriver(deviceName.toStdString(), &probe)) return result;   // true: failure
    // A server with ports in the other direction only still yields one device here, with an empty
    // channel list.
    const std::vector<std::string>& names = mode == 0 ? probe.inputNames : probe.outputNames;
    ZenuAudioDevice d;
    d.name = deviceName;
    for (int i = 0; i < int(names.size()); ++i)
        d.channels.append(AudioChannel{i, QString::fromStdString(names[size_t(i)])});
    result.append(d);
    return result;
}

// Exact comparison; false sends Open to the system default.
bool Matches(const std::vector<zd::PulseEndpoint>& list, const QString& name) {
    const std::string n = name.toStdString();
    return std::any_of(list.begin(), list.end(), [&](const zd::PulseEndpoint& e) { return e.name == n; });
}

// Open settles the endpoints and rates and keeps what Start needs; Start then only hands the kept
// lists and rate to the PulseAudio driver.
class SharedDriver : public AudioLayerDriver {
public:
    explicit SharedDriver(CLiveLib* lib) : callback_(lib) {}
    bool Open(const ZenuAudioDevice& input, const ZenuAudioDevice& output, int latencyMs,
              QAudioFormat* inputFormat, QAudioFormat* outputFormat) override {
        inputList_ = ToLayerChannels(input.channels);
        outputList_ = ToLayerChannels(output.channels);
        // Comes before the two Matches calls, which look the names up in the endpoint lists the
        // driver then holds.
        driver_.getDeviceInfo(input.name.toStdString(), output.name.toStdString());
        chosenIn_ = Matches(driver_.captureEndpoints(), input.name) ? input.name : QString(kSystemDefault);
        chosenOut_ = Matches(driver_.renderEndpoints(), output.name) ? output.name : QString(kSystemDefault);
        zd::PulseFormat in, out;
        in.rate = inputFormat->sampleRate();
        // An empty list still asks for one channel, so no format is requested with zero.
        in.channels = std::max(1, int(inputList_.size()));
        out.rate = outputFormat->sampleRate();
        out.channels = std::max(1, int(outputList_.size()));
        if (!driver_.openDevices(chosenIn_.toStdString(), chosenOut_.toStdString(), latencyMs, &in, &out))
            return false;
        // The list channels stay what the hand-over counts; only the rates follow the mix.
        inputFormat->setSampleRate(in.rate);
        outputFormat->setSampleRate(out.rate);
        // Start passes on and reports the input side's rate, even if the output format received
        // another.
        rate_ = in.rate;
        return true;
    }
    QString ChosenInputName() const override { return chosenIn_; }
    QString ChosenOutputName() const override { return chosenOut_; }
    void Release() override { driver_.releaseClients(); }
    int Start(int) override {
        // The requested rate is ignored in favour of the one settled in Open; 1 stands for
        // failure.
        return driver_.StartDriver(&callback_, inputList_, outputList_, rate_) ? rate_ : 1;
    }
    int BufferFrames() const override { return driver_.renderBufferFrames(); }
    void Stop() override { driver_.stopThread(); }
    QString ErrorText() const override { return QString::fromStdString(driver_.errorText()); }

private:
    // Declared before driver_ and so destroyed after it: the driver never outlives the callback it
    // was given.
    HandoverCallback callback_;
    zd::PulseDriver driver_;
    std::vector<zd::LayerChannel> inputList_, outputList_;
    QString chosenIn_, chosenOut_;
    int rate_ = 48000;
};

// An ALSA name, or for the default the first hw device of that direction.
std::string AlsaName(const QString& name, bool capture) {
    // The three passes must stay separate loops: in a merged one, a default entry early in the
    // list would win over an exact match further down.
    const std::vector<zd::LayerEndpoint> all = zd::ListAlsaDevices();
    for (const zd::LayerEndpoint& e : all)
        if (e.capture == capture && (QString::fromStdString(e.name) == name)) return e.name;
    for (const zd::LayerEndpoint& e : all)
        if (e.capture == capture && e.isDefault) return e.name;
    for (const zd::LayerEndpoint& e : all)
        if (e.capture == capture) return e.name;
    // Nothing is listed for this direction: the name goes on unchanged and the open call decides.
    return name.toStdString();
}

// Device channels the list reaches: the highest index it names, plus one.
int DeviceChannels(const std::vector<zd::LayerChannel>& list) {
    // Indices 0 and 5 give 6, although the list has two entries; an empty list gives 1.
    int n = 1;
    for (const zd::LayerChannel& c : list) n = std::max(n, c.index + 1);
    return n;
}

// Both directions share one rate: Open requests the input format's rate and writes the probed one
// into both formats.
class ExclusiveDriver : public AudioLayerDriver {
public:
    explicit ExclusiveDriver(CLiveLib* lib) : callback_(lib) {}
    bool Open(const ZenuAudioDevice& input, const ZenuAudioDevice& output, int latencyMs,
              QAudioFormat* inputFormat, QAudioFormat* outputFormat) override {
        inputList_ = ToLayerChannels(input.channels);
        outputList_ = ToLayerChannels(output.channels);
        const std::string in = AlsaName(input.name, true), out = AlsaName(output.name, false);
        chosenIn_ = QString::fromStdString(in);
        chosenOut_ = QString::fromStdString(out);
        if (!driver_.openDevices(in, out, latencyMs, inputFormat->sampleRate(), DeviceChannels(inputList_),
                                 DeviceChannels(outputList_)))
            return false;
        // The probed rate both devices run at; the hand-over stays 32-bit.
        rate_ = driver_.rate();
        inputFormat->setSampleRate(rate_);
        outputFormat->setSampleRate(rate_);
        return true;
    }
    QString ChosenInputName() const override { return chosenIn_; }
    QString ChosenOutputName() const override { return chosenOut_; }
    void Release() override { driver_.releaseClients(); }
    int Start(int) override { return driver_.Start(&callback_, inputList_, outputList_) ? rate_ : 1; }
    int BufferFrames() const override { return driver_.period().periodFrames; }
    void Stop() override { driver_.stopThread(); }
    QString ErrorText() const override { return QString::fromStdString(driver_.errorText()); }

private:
    // Must stay ahead of driver_, so that it is destroyed after it.
    HandoverCallback callback_;
    zd::AlsaDriver driver_;
    std::vector<zd::LayerChannel> inputList_, outputList_;
    QString chosenIn_, chosenOut_;
    int rate_ = 48000;
};

// The JACK host is process-wide; the server and the channel lists come from the lib.
class JackDriver : public AudioLayerDriver {
public:
    explicit JackDriver(CLiveLib* lib) : lib_(lib), callback_(lib) {}
    // The host is not a member, so nothing else would end it with this object, and it would keep a
    // pointer to the destroyed callback_.
    ~JackDriver() override { Stop(); }
    // Leaves both formats untouched; the server's rate becomes known only as the result of Start.
    bool Open(const ZenuAudioDevice&, const ZenuAudioDevice&, int, QAudioFormat*, QAudioFormat*) override {
        return true;
    }
    QString ChosenInputName() const override { return lib_->inputDevice.name; }
    QString ChosenOutputName() const override { return lib_->outputDevice.name; }
    void Release() override {}
    int Start(int requestedRate) override {
        const zd::HostStartResult r =
            zd::JackStart(lib_->asioDriver.toStdString(), ToLayerChannels(lib_->inputDevice.channels),
                          ToLayerChannels(lib_->outputDevice.channels), requestedRate, &callback_);
        error_ = QString::fromStdString(r.error);
        // 1 and 2 are failure codes, not rates: 48000 marks the host as started, 2 does not.
        started_ = r.rate > 9;
        return r.rate;
    }
    int BufferFrames() const override { return zd::JackHostStatus().blockFrames; }
    void Stop() override {
        // Keeps a driver that never started, or has already stopped, from closing a process-wide
        // host that another driver may be using.
        if (!started_) return;
        started_ = false;
        zd::JackStop();
        zd::JackCloseDriver();
    }
    QString ErrorText() const override {
        // A failure while running takes precedence over the text kept from the last start.
        const std::string lost = zd::JackRuntimeError();
        return lost.empty() ? error_ : QString::fromStdString(lost);
    }

private:
    CLiveLib* lib_;
    HandoverCallback callback_;
    QString error_;
    bool started_ = false;
};

std::unique_ptr<AudioLayerDriver> CreateDriver(AudioDriverKind kind) {
    CLiveLib* lib = gTarget.load();
    // Without an attached lib there is nothing to hand blocks to.
    if (!lib) return nullptr;
    switch (kind) {
    case AudioDriverKind::Shared: return std::make_unique<SharedDriver>(lib);
    case AudioDriverKind::Exclusive: return std::make_unique<ExclusiveDriver>(lib);
    case AudioDriverKind::Jack: return std::make_unique<JackDriver>(lib);
    case AudioDriverKind::Qt:
    case AudioDriverKind::None: break;
    }
    return nullptr;
}

}   // namespace

namespace {

// libasound and libjack print to stderr on their own, also for every device a listing
// merely probes (no card, no JACK server): their messages go to this log instead.
Q_LOGGING_CATEGORY(lcSoundLibraries, "zenu.audio.libraries", QtWarningMsg)

void AlsaLibraryMessage(const char* file, int line, const char* function, int err, const char* format, ...) {
    // Longer messages are cut to 511 characters; vsnprintf still terminates them.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Info level lies below the category's warning threshold, so these messages appear only when
    // logging rules enable them.
    qCInfo(lcSoundLibraries, "ALSA %s:%d (%s) %s (%d)", file, line, function, text, err);
}

// Serves as both the error and the info function, so JACK errors are logged at info level too.
void JackLibraryMessage(const char* text) { qCInfo(lcSoundLibraries, "JACK %s", text); }

}   // namespace

void InstallLinuxAudioLayers() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The message handlers are set before the hooks, so a listing made through the hooks
        // already finds them in place.
        snd_lib_error_set_handler(AlsaLibraryMessage);
        jack_set_error_function(JackLibraryMessage);
        jack_set_info_function(JackLibraryMessage);
        AudioLayerHooks& hooks = LayerHooks();
        hooks.listShared = ListShared;
        hooks.listExclusive = ListExclusive;
        hooks.listJack = ListJack;
        hooks.createDriver = CreateDriver;
    });
}

void AttachLinuxAudioLayers(CLiveLib* lib) {
    // Passing null detaches the current lib; drivers already created keep theirs.
    gTarget.store(lib);
    if (!lib) return;
    QObject::connect(lib, &QObject::destroyed, [lib] {
        CLiveLib* expected = lib;
        // Clears the target only if it is still this lib. If A is attached, then B, and A is
        // destroyed, the comparison fails and B stays; a plain store of null would detach B.
        gTarget.compare_exchange_strong(expected, nullptr);
    });
}
