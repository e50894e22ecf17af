#pragma once
// The video part of the second station (binding_call_station built with video):
// with --video=WxH@FPS1000 its station has that picture size, its camera is the
// test pattern behind the program's view finder and encoder, and it receives the
// far end's pictures with the program's call video. Every decoded picture is
// printed as "picture <w>x<h> <frame number> <bad bar samples>", read from the
// frame counter and the bars the test pattern draws.
//
// Threads: made and destroyed on the GUI thread; the preview's lines are printed
// from the decode thread.

#include <memory>

class CLiveLib;

class CallVideoStation {
public:
    // Does nothing without --video=.
    CallVideoStation(CLiveLib& lib, int argc, char** argv);
    ~CallVideoStation();
    CallVideoStation(const CallVideoStation&) = delete;
    CallVideoStation& operator=(const CallVideoStation&) = delete;

private:
    struct Parts;
    CLiveLib& lib_;
    std::unique_ptr<Parts> parts_;
};
