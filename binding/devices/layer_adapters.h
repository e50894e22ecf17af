#pragma once
// Fills the device model's hook table with the Linux layers: PulseAudio for the
// shared interface, ALSA hw for the exclusive one, JACK for the driver host.
//
// Threads: both calls run in the GUI thread before the audio of `lib` is set up.
// The drivers made afterwards hand their blocks to the attached CLiveLib from their
// own audio thread.

class CLiveLib;

// Fills LayerHooks() once per process; later calls do nothing.
void InstallLinuxAudioLayers();
// The CLiveLib whose hand-over the drivers feed; cleared when it is destroyed, after
// which no driver is made.
void AttachLinuxAudioLayers(CLiveLib* lib);
