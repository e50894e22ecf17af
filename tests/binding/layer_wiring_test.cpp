// The Linux layers reached through CLiveLib's device calls: the PulseAudio listing
// for the shared interface, the engine's tone through the shared driver into a null
// sink (recorded from its monitor), and the JACK listing and start.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "clivelib.h"
#include "sound_test_util.h"
#include "devices/jack/jack_host.h"
#include "devices/layer_adapters.h"
#include "devices/layer_hooks.h"
#include "engine_setup.h"
#include "engine_tone.h"
#include "sound_servers.h"
#include "tempdir.h"
#include "tone.h"

// libpulse has no frame pointers: leak stacks through it need the slow unwinder.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

using zbt::Pump;
using zbt::ReadRawS16;

using zbt::FindDevice;

QStringList Names(const QList<ZenuAudioDevice>& list) {
    QStringList names;
    for (const ZenuAudioDevice& d : list) names << d.name;
    return names;
}

class SharedLayer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pulse = std::make_unique<zt::PulseServer>();
        zbt::StartPulseForLayers(pulse.get(),
                                 {{"zw_a", 2, 48000, "Wiring_A"}, {"zw_b", 2, 48000, "Wiring_B"}});
    }
    static void TearDownTestSuite() { pulse.reset(); }
    static std::unique_ptr<zt::PulseServer> pulse;
};
std::unique_ptr<zt::PulseServer> SharedLayer::pulse;

TEST_F(SharedLayer, ListingHoldsSinksAndMonitorsAfterSources) {
    CLiveLib lib;
    AttachLinuxAudioLayers(&lib);
    const QList<ZenuAudioDevice> outputs = lib.ListAudioDevices(1, kInterfaceShared, QString());
    const QStringList out = Names(outputs);
    EXPECT_TRUE(out.contains("zw_a")) << out.join(",").toStdString();
    EXPECT_TRUE(out.contains("zw_b"));
    EXPECT_FALSE(out.contains("zw_a.monitor"));
    const QStringList in = Names(lib.ListAudioDevices(0, kInterfaceShared, QString()));
    const int a = in.indexOf("zw_a.monitor"), b = in.indexOf("zw_b.monitor");
    ASSERT_GE(a, 0) << in.join(",").toStdString();
    ASSERT_GE(b, 0);
    for (int i = 0; i < in.size(); ++i)
        if (!in[i].endsWith(".monitor")) { EXPECT_LT(i, std::min(a, b)) << in[i].toStdString(); }
    EXPECT_FALSE(in.contains("zw_a"));
    // A name asks for that device with its channels and the mix rate.
    const QList<ZenuAudioDevice> one = lib.ListAudioDevices(1, kInterfaceShared, "zw_b");
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].name, QString("zw_b"));
    ASSERT_EQ(one[0].channels.size(), 2);
    EXPECT_EQ(one[0].channels[1].index, 1);
    EXPECT_EQ(one[0].numbers, QList<int>{48000});
    EXPECT_TRUE(lib.ListAudioDevices(1, kInterfaceShared, "no_such_sink").isEmpty());
}

// The engine's local tone (DTMF key 1: 697 Hz + 1209 Hz) through the shared driver
// arrives in the sink's monitor at the level the engine produced.
TEST_F(SharedLayer, EngineToneReachesTheSinkMonitor) {
    double engineLow = 0, engineHigh = 0;
    ASSERT_NO_FATAL_FAILURE(zbt::EngineToneLevels(&engineLow, &engineHigh));
    CLiveLib lib;
    AttachLinuxAudioLayers(&lib);
    zbt::SetupL16Station(lib);
    const QList<ZenuAudioDevice> outputs = lib.ListAudioDevices(1, kInterfaceShared, QString());
    const QList<ZenuAudioDevice> inputs = lib.ListAudioDevices(0, kInterfaceShared, QString());
    const ZenuAudioDevice sink = FindDevice(outputs, "zw_a"), source = FindDevice(inputs, "zw_b.monitor");
    ASSERT_EQ(sink.channels.size(), 2);
    ASSERT_EQ(source.channels.size(), 2);
    lib.NewAudioIO(kInterfaceShared, source, sink, 0, 0, 20);
    EXPECT_EQ(lib.outputDevice.name, QString("zw_a"));
    EXPECT_EQ(lib.inputDevice.name, QString("zw_b.monitor"));
    EXPECT_EQ(lib.settings.outputRate, 48000);
    EXPECT_EQ(lib.settings.outputChannels, 2);
    ASSERT_EQ(lib.StartEngine(0), 0);
    QString error;
    ASSERT_TRUE(lib.StartAudio(error, 0)) << error.toStdString();
    EXPECT_EQ(lib.runningDriver, AudioDriverKind::Shared);
    Pump(300);
    zt::TempDir dir("wiretone");
    const std::string raw = dir.path() + "/monitor.raw";
    LivelibEngine* e = lib.engine.load();
    // The tone starts once the monitor records (an idle null sink takes a new
    // stream up only after its current block) and is measured where the engine's
    // own level was, 0.7 s to 2.1 s into it.
    const bool recorded = zbt::RecordWhilePumping(*pulse, "zw_a.monitor", 2, 48000, 4.0, raw,
                                                  [&] { LivelibSendDtmf(&e, 1, 4000); });
    lib.StopAudioIO();
    lib.StopEngine();
    EXPECT_FALSE(lib.audioRunning.load());
    ASSERT_TRUE(recorded);
    const std::vector<float> x = ReadRawS16(raw);
    const size_t frames = x.size() / 2;
    const std::optional<size_t> onset = zt::FirstOnset(x.data(), frames, 2, 0, engineLow - 20);
    ASSERT_TRUE(onset.has_value());
    ASSERT_LE(*onset + 33600 + 67200, frames) << "tone began " << *onset << " frames into the recording";
    const float* mid = x.data() + 2 * (*onset + 33600);
    const size_t n = 67200;
    for (int ch : {0, 1}) {
        const double low = zt::GoertzelDbfs(mid, n, 2, ch, 48000, 697);
        const double high = zt::GoertzelDbfs(mid, n, 2, ch, 48000, 1209);
        // A little below the engine's level is allowed for a dropout on a loaded machine.
        EXPECT_NEAR(low, engineLow, 1.5) << ch;
        EXPECT_NEAR(high, engineHigh, 1.5) << ch;
        EXPECT_LT(zt::GoertzelDbfs(mid, n, 2, ch, 48000, 1000), low - 30) << ch;
    }
}

// Counts the negotiations (Open without a running stream) of the real drivers.
class CountingDriver : public AudioLayerDriver {
public:
    CountingDriver(std::unique_ptr<AudioLayerDriver> real, int* opens)
        : real_(std::move(real)), opens_(opens) {}
    bool Open(const ZenuAudioDevice& input, const ZenuAudioDevice& output, int latencyMs, QAudioFormat* in,
              QAudioFormat* out) override {
        ++*opens_;
        return real_->Open(input, output, latencyMs, in, out);
    }
    QString ChosenInputName() const override { return real_->ChosenInputName(); }
    QString ChosenOutputName() const override { return real_->ChosenOutputName(); }
    void Release() override { real_->Release(); }
    int Start(int rate) override { return real_->Start(rate); }
    int BufferFrames() const override { return real_->BufferFrames(); }
    void Stop() override { real_->Stop(); }
    QString ErrorText() const override { return real_->ErrorText(); }

private:
    std::unique_ptr<AudioLayerDriver> real_;
    int* opens_;
};

// The same device choice handed in again (a station made current twice at start)
// reuses the last negotiation; any change in it, and every start, asks the server.
TEST_F(SharedLayer, TheSameDeviceChoiceIsNegotiatedOnce) {
    const auto realCreate = LayerHooks().createDriver;
    int opens = 0;
    LayerHooks().createDriver = [&](AudioDriverKind kind) -> std::unique_ptr<AudioLayerDriver> {
        std::unique_ptr<AudioLayerDriver> real = realCreate(kind);
        if (!real) return nullptr;
        return std::make_unique<CountingDriver>(std::move(real), &opens);
    };
    CLiveLib lib;
    AttachLinuxAudioLayers(&lib);
    zbt::SetupL16Station(lib);
    const ZenuAudioDevice sink = FindDevice(lib.ListAudioDevices(1, kInterfaceShared, QString()), "zw_a");
    const ZenuAudioDevice source =
        FindDevice(lib.ListAudioDevices(0, kInterfaceShared, QString()), "zw_b.monitor");
    ZenuAudioDevice missing = sink;
    missing.name = "no_such_sink";
    struct Step {
        const char* what;
        ZenuAudioDevice input, output;
        int latency;
        int opensAfter;
        const char* outputName;   // the name the binding holds afterwards
    };
    const Step steps[] = {
        {"first choice", source, sink, 20, 1, "zw_a"},
        {"the same again", source, sink, 20, 1, "zw_a"},
        {"another latency", source, sink, 30, 2, "zw_a"},
        {"a missing sink", source, missing, 30, 3, kSystemDefault},
        {"the missing sink again: asked anew", source, missing, 30, 4, kSystemDefault},
        {"back to the first", source, sink, 20, 5, "zw_a"},
    };
    for (const Step& step : steps) {
        const int opensBefore = opens;
        lib.NewAudioIO(kInterfaceShared, step.input, step.output, 0, 0, step.latency);
        EXPECT_EQ(opens, opensBefore) << step.what << ": no device opened before audio is needed";
        lib.NegotiateDeviceFormats();   // what the engine's and the audio's start do first
        EXPECT_EQ(opens, step.opensAfter) << step.what;
        EXPECT_EQ(lib.outputDevice.name, QString(step.outputName)) << step.what;
        EXPECT_EQ(lib.settings.outputRate, 48000) << step.what;
        EXPECT_EQ(lib.settings.outputChannels, 2) << step.what;
    }
    // The station's own rate again (what making a station current does).
    lib.SetupAudioFormat();
    lib.NegotiateDeviceFormats();
    EXPECT_EQ(opens, 5);
    // A start always opens the devices as they are now.
    ASSERT_EQ(lib.StartEngine(0), 0);
    QString error;
    ASSERT_TRUE(lib.StartAudio(error, 0)) << error.toStdString();
    EXPECT_EQ(opens, 6);
    lib.StopAudioIO();
    lib.StopEngine();
    LayerHooks().createDriver = realCreate;
}

// The dialog's OK (or its test switch) while a 48 kHz device runs for a 44.1 kHz
// station: the engine keeps counting at the device's rate until the device is set
// up again.
TEST_F(SharedLayer, AChoiceHandedInWhileRunningKeepsTheDeviceRates) {
    CLiveLib lib;
    AttachLinuxAudioLayers(&lib);
    zbt::SetupL16Station(lib, 44100);
    const ZenuAudioDevice sink = FindDevice(lib.ListAudioDevices(1, kInterfaceShared, QString()), "zw_a");
    const ZenuAudioDevice source =
        FindDevice(lib.ListAudioDevices(0, kInterfaceShared, QString()), "zw_b.monitor");
    lib.NewAudioIO(kInterfaceShared, source, sink, 0, 0, 20);
    ASSERT_EQ(lib.StartEngine(0), 0);
    EXPECT_EQ(lib.settings.inputRate, 48000);   // the mix rate
    QString error;
    ASSERT_TRUE(lib.StartAudio(error, 0)) << error.toStdString();
    lib.NewAudioIO(kInterfaceShared, source, sink, 0, 0, 20);
    EXPECT_EQ(lib.settings.inputRate, 48000);
    EXPECT_EQ(lib.settings.outputRate, 48000);
    lib.StopAudioIO();
    // Stopped, the choice is set up anew at the device's rate.
    lib.NewAudioIO(kInterfaceShared, source, sink, 0, 0, 30);
    EXPECT_EQ(lib.settings.inputRate, 48000);
    lib.StopEngine();
}

struct LostDeviceCase {
    const char* what;
    bool capture;   // the unloaded sink is the input's (its monitor) or the output's
};

// A device unloaded during a call: the lib ends the stream and raises its audio
// error within the capture wait, naming the device; choosing another device then
// takes the call's audio up again (the engine's tone at that sink's monitor).
TEST_F(SharedLayer, AVanishedDeviceRaisesTheAudioErrorAndAnotherChoiceResumes) {
    double engineLow = 0, engineHigh = 0;
    ASSERT_NO_FATAL_FAILURE(zbt::EngineToneLevels(&engineLow, &engineHigh));
    const LostDeviceCase cases[] = {{"input", true}, {"output", false}};
    for (const LostDeviceCase& c : cases) {
        std::string module;
        ASSERT_EQ(
            pulse->Pactl("load-module module-null-sink sink_name=zw_usb rate=48000 channels=2", &module), 0);
        module = module.substr(0, module.find_first_of("\r\n"));
        CLiveLib lib;
        AttachLinuxAudioLayers(&lib);
        zbt::SetupL16Station(lib);
        QStringList boxes;
        QObject::connect(&lib, &CLiveLib::audioErrorBox,
                         [&](const QString& title, const QString& text) { boxes << title << text; });
        const QList<ZenuAudioDevice> outputs = lib.ListAudioDevices(1, kInterfaceShared, QString());
        const QList<ZenuAudioDevice> inputs = lib.ListAudioDevices(0, kInterfaceShared, QString());
        const ZenuAudioDevice source = FindDevice(inputs, c.capture ? "zw_usb.monitor" : "zw_b.monitor");
        const ZenuAudioDevice sink = FindDevice(outputs, c.capture ? "zw_a" : "zw_usb");
        ASSERT_EQ(source.channels.size(), 2) << c.what;
        ASSERT_EQ(sink.channels.size(), 2) << c.what;
        lib.NewAudioIO(kInterfaceShared, source, sink, 0, 0, 20);
        ASSERT_EQ(lib.StartEngine(0), 0);
        QString error;
        ASSERT_TRUE(lib.StartAudio(error, 0)) << error.toStdString();
        lib.live.store(true);
        Pump(200);
        ASSERT_EQ(pulse->Pactl("unload-module " + module), 0);
        QElapsedTimer t;
        t.start();
        while (boxes.isEmpty() && t.elapsed() < 5000) Pump(10);
        ASSERT_EQ(boxes.size(), 2) << c.what << ": no audio error";
        EXPECT_LT(t.elapsed(), 3000) << c.what;
        EXPECT_EQ(boxes[0], QString("Audio error"));
        EXPECT_TRUE(boxes[1].contains(c.capture ? "zw_usb.monitor" : "zw_usb")) << boxes[1].toStdString();
        EXPECT_FALSE(lib.audioRunning.load()) << c.what;

        // Another choice from the dialog resumes the call's audio.
        const ZenuAudioDevice other =
            FindDevice(lib.ListAudioDevices(1, kInterfaceShared, QString()), "zw_b");
        const ZenuAudioDevice otherIn =
            FindDevice(lib.ListAudioDevices(0, kInterfaceShared, QString()), "zw_a.monitor");
        lib.NewAudioIO(kInterfaceShared, otherIn, other, 0, 0, 20);
        EXPECT_TRUE(lib.audioRunning.load()) << c.what;
        EXPECT_EQ(lib.runningDriver, AudioDriverKind::Shared);
        zt::TempDir dir("lostdevice");
        const std::string raw = dir.path() + "/monitor.raw";
        LivelibEngine* e = lib.engine.load();
        const bool recorded = zbt::RecordWhilePumping(*pulse, "zw_b.monitor", 2, 48000, 3.0, raw,
                                                      [&] { LivelibSendDtmf(&e, 1, 4000); });
        lib.live.store(false);
        lib.StopAudioIO();
        lib.StopEngine();
        ASSERT_TRUE(recorded) << c.what;
        const std::vector<float> x = ReadRawS16(raw);
        const std::vector<double> levels = zt::WindowLevelsDbfs(x.data(), x.size() / 2, 2, 0, 48000, 697);
        ASSERT_FALSE(levels.empty());
        // Sorted: the upper half holds the tone once the monitor took the stream up.
        EXPECT_NEAR(levels[levels.size() * 3 / 4], engineLow, 2.0) << c.what;
        EXPECT_EQ(boxes.size(), 2) << c.what << ": " << boxes.join(" / ").toStdString();
    }
}

// The PulseAudio server killed during a call and started again at its address,
// ten times over: each loss ends the stream with the audio error (no crash, no
// hang), and the same device choice afterwards carries the call's tone again.
TEST(SharedLayerServerLoss, AKilledServerDuringACallIsReportedAndARestartedOneCarriesTheCallAgain) {
    double engineLow = 0, engineHigh = 0;
    ASSERT_NO_FATAL_FAILURE(zbt::EngineToneLevels(&engineLow, &engineHigh));
    zt::PulseServer server;
    zbt::StartPulseForLayers(&server, {{"zk_a", 2, 48000, ""}, {"zk_b", 2, 48000, ""}});
    if (::testing::Test::HasFatalFailure()) return;
    CLiveLib lib;
    AttachLinuxAudioLayers(&lib);
    zbt::SetupL16Station(lib);
    QStringList boxes;
    QObject::connect(&lib, &CLiveLib::audioErrorBox,
                     [&](const QString& title, const QString& text) { boxes << title << text; });
    const auto choose = [&] {
        const ZenuAudioDevice source =
            FindDevice(lib.ListAudioDevices(0, kInterfaceShared, QString()), "zk_a.monitor");
        const ZenuAudioDevice sink = FindDevice(lib.ListAudioDevices(1, kInterfaceShared, QString()), "zk_b");
        lib.NewAudioIO(kInterfaceShared, source, sink, 0, 0, 20);
    };
    choose();
    ASSERT_EQ(lib.StartEngine(0), 0);
    QString error;
    ASSERT_TRUE(lib.StartAudio(error, 0)) << error.toStdString();
    lib.live.store(true);
    zt::TempDir dir("serverloss");
    for (int round = 0; round < 10; ++round) {
        Pump(200);
        boxes.clear();
        server.Stop();
        QElapsedTimer t;
        t.start();
        while (boxes.isEmpty() && t.elapsed() < 5000) Pump(10);
        ASSERT_EQ(boxes.size(), 2) << "round " << round << ": no audio error";
        EXPECT_LT(t.elapsed(), 3000) << "round " << round;
        EXPECT_EQ(boxes[0], QString("Audio error"));
        EXPECT_FALSE(lib.audioRunning.load()) << "round " << round;
        ASSERT_TRUE(server.Restart()) << server.Error();
        choose();
        ASSERT_TRUE(lib.audioRunning.load()) << "round " << round;
        EXPECT_EQ(lib.runningDriver, AudioDriverKind::Shared);
        const std::string raw = dir.path() + "/monitor" + std::to_string(round) + ".raw";
        LivelibEngine* e = lib.engine.load();
        const bool recorded = zbt::RecordWhilePumping(server, "zk_b.monitor", 2, 48000, 1.5, raw,
                                                      [&] { LivelibSendDtmf(&e, 1, 4000); });
        ASSERT_TRUE(recorded) << "round " << round;
        const std::vector<float> x = ReadRawS16(raw);
        const std::vector<double> levels = zt::WindowLevelsDbfs(x.data(), x.size() / 2, 2, 0, 48000, 697);
        ASSERT_FALSE(levels.empty());
        // Sorted: the upper half holds the tone once the monitor took the stream up.
        EXPECT_NEAR(levels[levels.size() * 3 / 4], engineLow, 2.0) << "round " << round;
        EXPECT_EQ(boxes.size(), 2) << "round " << round << ": " << boxes.join(" / ").toStdString();
    }
    lib.live.store(false);
    lib.StopAudioIO();
    lib.StopEngine();
}

// The exclusive layer through the lib, on real ALSA devices of JACK's PCM (a dummy
// server at 44.1 kHz): a device of another rate and width is opened as it is and
// the lib runs at its rate; one the layer cannot use (floats only) is refused and
// the audio error says why in ALSA's words.
TEST(ExclusiveLayer, TheLibRunsAtTheProbedRateAndAnUnusableDeviceIsReportedWithTheReason) {
    zt::JackServer jack;
    ASSERT_TRUE(jack.Start(44100, 256, 4, 4)) << jack.Error();
    jack.ExportToEnvironment();
    zt::TempDir home("alsahome");
    std::ofstream(home.File(".asoundrc"))
        << "pcm.zx_float { type jack playback_ports { 0 system:playback_1 1 system:playback_2 }"
           " capture_ports { 0 system:capture_1 1 system:capture_2 } }\n"
           "pcm.zx_int { type lfloat slave { pcm zx_float format FLOAT_LE } }\n";
    setenv("HOME", home.path().c_str(), 1);
    snd_config_update_free_global();   // re-read under this HOME
    InstallLinuxAudioLayers();
    ZenuAudioDevice in = ZenuAudioDevice::Default(), out = ZenuAudioDevice::Default();
    in.channels = out.channels = {AudioChannel{0, "L"}, AudioChannel{1, "R"}};
    {
        CLiveLib lib;
        AttachLinuxAudioLayers(&lib);
        zbt::SetupL16Station(lib);
        in.name = out.name = "zx_int";
        lib.NewAudioIO(kInterfaceExclusive, in, out, 0, 0, 20);
        // The devices are asked when the engine starts, not at the choice.
        ASSERT_EQ(lib.StartEngine(0), 0);
        EXPECT_EQ(lib.settings.inputRate, 44100);
        EXPECT_EQ(lib.settings.outputRate, 44100);
        QString error;
        ASSERT_TRUE(lib.StartAudio(error, 0)) << error.toStdString();
        EXPECT_EQ(lib.runningDriver, AudioDriverKind::Exclusive);
        Pump(300);
        EXPECT_TRUE(lib.audioRunning.load());
        lib.StopAudioIO();
        lib.StopEngine();
    }
    CLiveLib lib;
    AttachLinuxAudioLayers(&lib);
    zbt::SetupL16Station(lib);
    QStringList boxes;
    QObject::connect(&lib, &CLiveLib::audioErrorBox,
                     [&](const QString& title, const QString& text) { boxes << title << text; });
    in.name = "zx_float";
    out.name = "zx_int";
    lib.NewAudioIO(kInterfaceExclusive, in, out, 0, 0, 20);
    ASSERT_EQ(lib.StartEngine(0), 0);
    QString error;
    EXPECT_FALSE(lib.StartAudio(error, 0));
    Pump(50);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], QString("Audio error"));
    EXPECT_TRUE(boxes[1].contains("input device zx_float takes no 16, 24 or 32-bit integer samples"))
        << boxes[1].toStdString();
    EXPECT_TRUE(boxes[1].contains(QString("(%1)").arg(snd_strerror(-EINVAL)))) << boxes[1].toStdString();
    EXPECT_FALSE(lib.audioRunning.load());
}

TEST(JackLayer, ListsServersAndStartsThroughTheLib) {
    zt::JackServer jack;
    ASSERT_TRUE(jack.Start(48000, 256, 4, 4)) << jack.Error();
    jack.ExportToEnvironment();
    InstallLinuxAudioLayers();
    CLiveLib lib;
    AttachLinuxAudioLayers(&lib);
    zbt::SetupL16Station(lib);
    EXPECT_FALSE(lib.ListAudioDevices(0, kInterfaceAsio, QString()).isEmpty());
    const QString server = QString::fromStdString(jack.Name());
    const QList<ZenuAudioDevice> in = lib.ListAudioDevices(0, kInterfaceAsio, server);
    const QList<ZenuAudioDevice> out = lib.ListAudioDevices(1, kInterfaceAsio, server);
    ASSERT_EQ(in.size(), 1);
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(in[0].channels.size(), 4);
    EXPECT_EQ(out[0].channels.size(), 4);
    ZenuAudioDevice input = in[0], output = out[0];
    input.channels = input.channels.mid(0, 2);
    output.channels = output.channels.mid(0, 2);
    lib.NewAudioIO(kInterfaceAsio, input, output, 0, 0, 0);
    EXPECT_EQ(lib.asioDriver, server);
    ASSERT_EQ(lib.StartEngine(0), 0);
    QString error;
    ASSERT_TRUE(lib.StartAudio(error, 0)) << error.toStdString();
    EXPECT_EQ(lib.runningDriver, AudioDriverKind::Jack);
    EXPECT_EQ(lib.settings.inputRate, 48000);
    Pump(300);
    const zenu_devices::HostStatus status = zenu_devices::JackHostStatus();
    EXPECT_EQ(status.inputBuffers, 2);
    EXPECT_EQ(status.outputBuffers, 2);
    EXPECT_GT(status.frameCounter, 0);   // the buffer switch runs
    lib.StopAudioIO();
    lib.StopEngine();
    EXPECT_FALSE(lib.audioRunning.load());
}

}   // namespace
