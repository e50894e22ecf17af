// The cue, the microphone filter switches and the level values of CLiveLib.
// GUI thread only; the engine applies gains and filters on its audio threads.
#include <algorithm>

#include "clivelib.h"

namespace {

// The filter record goes over first; the send gain follows it because the engine
// folds the filter's gain offset into the send gain it computes.
void PushFilterAndSendGain(CLiveLib& lib) {
    if (!lib.engineSlot) return;
    lib.api.setMicFilter(&lib.engineSlot, lib.micFilter, 0.0, 0.0, lib.crossTalk);
    const double g = lib.micMuted ? -100.0 : lib.micLevelDb;
    lib.api.setSendGain(&lib.engineSlot, g, g);
}

void Silence(LevelRecord* r) {
    std::fill(std::begin(r->level), std::end(r->level), kLevelStepSilence);
    std::fill(std::begin(r->peak), std::end(r->peak), kLevelStepSilence);
}

}   // namespace

void CLiveLib::SetCueOn(bool on) {
    cueOn = on;
    ApplyCueGain();
}

void CLiveLib::SetFixedCue(bool on) {
    fixedCue = on;
    ApplyCueGain();
}

void CLiveLib::SetCueLevel(int db) {
    cueLevelDb = db;
    ApplyCueGain();
}

void CLiveLib::SetLoCut(bool on) {
    micFilter.type[0] = on ? kMicFilterLoCut : 0;
    micFilter.enabled = on ? 1 : 0;
    PushFilterAndSendGain(*this);
}

void CLiveLib::SetXTalkCompensation(bool on) {
    crossTalk = on ? 1 : 0;
    PushFilterAndSendGain(*this);
}

int CLiveLib::GetLevels(LevelRecord* send, LevelRecord* receive) {
    // Silent first: the engine leaves the arrays untouched when it cannot read them.
    Silence(send);
    Silence(receive);
    if (!engineSlot) {
        send->channels = -1;
        receive->channels = -1;
        return 0;
    }
    const int protocol = settings.protocol;
    // No return audio: a SIP call before it streams, an SRT sender, a multicast source,
    // a call that has had nothing to play for a while (the engine's meters would hold
    // its last peak).
    const bool receiveSilent = (IsSipProtocol(protocol) && callState.load() < StateStreaming) ||
                               protocol == ProtoSrtSend || protocol == ProtoMulticastSource || NoAudioShown();
    if (!receiveSilent) levelApi.getReceiveLevels(&engineSlot, receive->peak, receive->level);
    // Nothing is sent by a multicast or SRT receiver.
    const bool sendSilent = protocol == ProtoMulticastReceive || protocol == ProtoSrtReceive;
    if (!sendSilent && (live.load() || playing.load()))
        levelApi.getSendLevels(&engineSlot, send->peak, send->level, 0);
    send->channels = settings.channels;
    receive->channels = settings.outputChannels;
    return 1;
}
