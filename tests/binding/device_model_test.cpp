// The device records, the rules on the stored interface texts, the reduction of
// Qt's device list, and what NewAudioIO stores; no sound server needed.
#include <gtest/gtest.h>

#include "clivelib.h"
#include "devices/audio_device.h"

namespace {

TEST(DeviceModel, DefaultRecord) {
    const ZenuAudioDevice d = ZenuAudioDevice::Default();
    EXPECT_EQ(d.name, QString("System default"));
    ASSERT_EQ(d.channels.size(), 2);
    EXPECT_EQ(d.channels[0].index, 0);
    EXPECT_EQ(d.channels[0].name, QString("L"));
    EXPECT_EQ(d.channels[1].index, 1);
    EXPECT_EQ(d.channels[1].name, QString("R"));
    EXPECT_TRUE(d.numbers.isEmpty());
    EXPECT_TRUE(d.info.isNull());
    // A plainly constructed record is not the default device: it has neither name nor channels, so
    // a caller that wants the stereo pair has to go through Default().
    const ZenuAudioDevice empty;
    EXPECT_TRUE(empty.name.isEmpty());
    EXPECT_TRUE(empty.channels.isEmpty());
}

TEST(DeviceModel, InterfaceRules) {
    struct Case {
        const char* text;
        // "Off" is the text for no such driver; in the other rows the input device's name comes
        // back unchanged.
        const char* asio;   // with input device "drv"
        AudioDriverKind kind;
    };
    const Case cases[] = {
        {"Standard Windows", "Off", AudioDriverKind::Qt},
        {"Off", "Off", AudioDriverKind::Qt},
        {"", "Off", AudioDriverKind::Qt},
        {"Wasapi Shared Mode", "Off", AudioDriverKind::Shared},
        {"Wasapi Exclusive Mode", "Off", AudioDriverKind::Exclusive},
        {"NDI Audio", "Off", AudioDriverKind::Qt},
        {"ASIO", "drv", AudioDriverKind::Jack},
        {"wasapi shared mode", "drv", AudioDriverKind::Jack},   // the tests are case-sensitive
    };
    for (const Case& c : cases) {
        // The two rules are chained as a pair: the driver name derived from the interface text is
        // handed on to DriverFor together with that text, so a wrong first result can also change
        // the kind.
        const QString asio = AsioDriverFor(c.text, "drv");
        EXPECT_EQ(asio, QString(c.asio)) << c.text;
        EXPECT_EQ(DriverFor(c.text, asio), c.kind) << c.text;
    }
    EXPECT_EQ(InterfaceDisplayText("Wasapi Shared Mode"), QString("Shared (PulseAudio)"));
    EXPECT_EQ(InterfaceDisplayText("Wasapi Exclusive Mode"), QString("Exclusive (ALSA hw)"));
    EXPECT_EQ(InterfaceDisplayText("ASIO"), QString("JACK"));
}

TEST(DeviceModel, QtListReduction) {
    struct Case {
        QList<QtDeviceEntry> devices;
        // Positions in the input list, not device records. Entries compete only under the same
        // name: in the fourth case "a" at 3 beats those at 0 and 2 with three channel counts
        // against two, while "b" at 1 has no rival, giving 1 and 3.
        QList<int> kept;
    };
    const Case cases[] = {
        {{{"mic", 5, 2}, {"mic", 5, 4}}, {1}},   // more channel counts stay
        {{{"mic", 5, 4}, {"mic", 5, 2}}, {0}},
        {{{"mic", 5, 2}, {"mic", 5, 2}}, {1}},   // a tie keeps the later one
        {{{"a", 5, 2}, {"b", 5, 2}, {"a", 5, 2}, {"a", 5, 3}}, {1, 3}},
        {{{"lavrate", 0, 0}, {"zn_a", 8, 8}, {"speex", 0, 0}}, {1}},   // no rates: dropped
        {{{"x", 1, 1}, {"x", 0, 9}}, {0}},   // a rateless twin does not win
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReduceQtDevices(c.devices), c.kept);
}

TEST(DeviceModel, NewAudioIOStoresTheChoiceAndKeepsARunningDriver) {
    CLiveLib lib;
    StationProfileInitDefaults(&lib.profile);
    struct Case {
        int profileRate, expected;
    };
    // A profile rate of 32000 is raised to 48000 for the device, while 44100 and 48000 pass
    // through. One library object serves all three rounds, so each call must replace the rates of
    // the previous one.
    for (const Case& c : {Case{32000, 48000}, Case{44100, 44100}, Case{48000, 48000}}) {
        lib.profile.sampleRate = c.profileRate;
        ZenuAudioDevice in = ZenuAudioDevice::Default(), out = ZenuAudioDevice::Default();
        in.name = "drv";
        // Three inputs against the default two outputs, so that swapped channel counts would show.
        in.channels = {AudioChannel{0, "in 1"}, AudioChannel{1, "in 2"}, AudioChannel{2, "in 3"}};
        lib.NewAudioIO("ASIO", in, out, 2, 1, 20);
        EXPECT_EQ(lib.settings.inputRate, c.expected);
        EXPECT_EQ(lib.settings.outputRate, c.expected);
        EXPECT_EQ(lib.asioDriver, QString("drv"));
        EXPECT_EQ(lib.monoInput, 2);
        EXPECT_EQ(lib.monoOutput, 1);
        EXPECT_EQ(lib.wasapiLatency, 20);
        EXPECT_EQ(lib.inputBits.load(), 32);
        EXPECT_EQ(lib.settings.inputChannels, 3);   // JACK: the chosen channels
        EXPECT_EQ(lib.settings.outputChannels, 2);
    }
    // While a driver runs the choice is stored and the formats stay.
    lib.audioRunning.store(true);
    // The running state is set by hand, with no driver opened.
    lib.runningDriver = AudioDriverKind::Jack;
    ZenuAudioDevice one = ZenuAudioDevice::Default();
    one.channels = {AudioChannel{0, "M"}};
    lib.NewAudioIO("Wasapi Shared Mode", one, one, 0, 0, 0);
    EXPECT_EQ(lib.audioInterface, QString("Wasapi Shared Mode"));
    EXPECT_EQ(lib.asioDriver, QString("Off"));
    // Still the three channels from the loop above; taking the format from the new one-channel
    // device would give 1.
    EXPECT_EQ(lib.settings.inputChannels, 3);
    lib.StopAudioIO();
    EXPECT_FALSE(lib.audioRunning.load());
    EXPECT_EQ(lib.runningDriver, AudioDriverKind::None);
}

}   // namespace
