#pragma once
// The seam to the PulseAudio/ALSA ("Wasapi Shared/Exclusive Mode") and JACK ("ASIO")
// layers. Each layer fills its entries once at program start; an empty entry means
// the layer is not built in: its listing is empty and its driver cannot be made.
//
// Threads: the table is filled before the first CLiveLib exists and then only read,
// in the GUI thread. A driver calls CLiveLib::AudioInputBuffer/AudioOutputBuffer
// from its own thread.

#include <QAudioFormat>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "binding/devices/audio_device.h"

class AudioLayerDriver {
public:
    virtual ~AudioLayerDriver() = default;
    // Opens the two devices and adjusts both formats to what they run at; false with
    // ErrorText() on failure. Opening for negotiation is followed by Release().
    virtual bool Open(const ZenuAudioDevice& input, const ZenuAudioDevice& output, int latencyMs,
                      QAudioFormat* inputFormat, QAudioFormat* outputFormat) = 0;
    // The device names the layer chose ("System default" when it took the default).
    virtual QString ChosenInputName() const = 0;
    virtual QString ChosenOutputName() const = 0;
    virtual void Release() = 0;
    // Starts the streams; returns the rate the driver runs at (above 9), or 1 or 2.
    virtual int Start(int requestedRate) = 0;
    virtual int BufferFrames() const = 0;   // frames per period (JACK)
    // Wakes and joins the driver thread; never terminates it.
    virtual void Stop() = 0;
    virtual QString ErrorText() const = 0;
};

struct AudioLayerHooks {
    // mode 0 inputs, 1 outputs; an empty deviceName asks for the devices, a name for
    // that device's channels.
    std::function<QList<ZenuAudioDevice>(int mode, const QString& deviceName)> listShared;
    std::function<QList<ZenuAudioDevice>(int mode, const QString& deviceName)> listExclusive;
    std::function<QList<ZenuAudioDevice>(int mode, const QString& deviceName)> listJack;
    // A driver for a stored interface text, or null when that layer is absent.
    std::function<std::unique_ptr<AudioLayerDriver>(AudioDriverKind kind)> createDriver;
};

// The process's table; empty entries until the layers register.
AudioLayerHooks& LayerHooks();
