#pragma once
// The device records every audio dialog and driver shares, the rules on the stored
// interface texts, and the reduction of Qt's device list.
//
// Threads: plain values and free functions; used in the GUI thread, copied by the
// device threads when a stream starts.

#include <QAudioDeviceInfo>
#include <QList>
#include <QString>

#include <functional>

struct AudioChannel {
    int index = 0;   // position in the device frame, or the driver's channel number
    QString name;   // "L", "R", "M", a number, or the driver's own channel name
};

struct ZenuAudioDevice {
    QString name;   // the identity stored and matched (PulseAudio's name, ALSA hint, JACK server)
    QString description;   // what the lists show; empty: the name
    QList<AudioChannel> channels;   // in stream-channel order
    QList<int> numbers;   // the shared layer's (mix rate, exclusive rate); else empty
    QAudioDeviceInfo info;   // null for the PulseAudio/ALSA and JACK layers

    // "System default" with L(0) and R(1).
    static ZenuAudioDevice Default();
};

// The stored interface texts are settings values, kept as the settings files hold
// them; only their display texts name the Linux layers.
extern const char* const kInterfaceQt;   // "Standard Windows"
extern const char* const kInterfaceShared;   // "Wasapi Shared Mode": PulseAudio
extern const char* const kInterfaceExclusive;   // "Wasapi Exclusive Mode": ALSA hw
extern const char* const kInterfaceAsio;   // "ASIO": JACK
extern const char* const kInterfaceOff;   // "Off"
extern const char* const kSystemDefault;   // "System default"

// Case-sensitive substring rules, as the stored texts are compared everywhere.
bool IsLayerInterface(const QString& audioInterface);   // contains "Wasapi"
bool IsExclusiveInterface(const QString& audioInterface);   // and "Exclusive"
// "Off" unless the interface names a JACK ("ASIO") driver; then the input device's name.
QString AsioDriverFor(const QString& audioInterface, const QString& inputDeviceName);
// The text a dialog shows for a stored interface text.
QString InterfaceDisplayText(const QString& audioInterface);

// The driver that runs, recorded at start so the stop takes down that one.
enum class AudioDriverKind { None, Qt, Shared, Exclusive, Jack };
AudioDriverKind DriverFor(const QString& audioInterface, const QString& asioDriver);

// What a PulseAudio/ALSA negotiation was asked: the same request gives the same
// formats while the devices are as they were.
struct LayerNegotiation {
    AudioDriverKind kind = AudioDriverKind::None;
    QString inputName;
    QList<AudioChannel> inputChannels;
    QString outputName;
    QList<AudioChannel> outputChannels;
    int latency = 0;
    int inputRate = 0, outputRate = 0;
};
bool SameNegotiation(const LayerNegotiation& a, const LayerNegotiation& b);

// One Qt device as the listing sees it.
struct QtDeviceEntry {
    QString name;
    int rateCount = 0;   // supported sample rates; 0 for ALSA pseudo-devices
    int channelCountCount = 0;   // supported channel counts
};
// Indices into `devices` that the listing keeps, in order: entries without any
// supported rate dropped (ALSA's "lavrate", "speex", "upmix"... report none and
// cannot be opened), then of equal names the one with more channel counts, the later
// one on a tie.
QList<int> ReduceQtDevices(const QList<QtDeviceEntry>& devices);
