/*
 * Declares the abstract interfaces and constants a driver and its callers share. A caller walks an
 * iterator to a card and asks it through QueryInterface for its input or output side. Capture goes
 * from enabling a mode and setting a callback to starting streams, which then deliver frames to
 * that callback. Playout goes from enabling a mode through creating and scheduling frames to
 * starting playback, with completions reported to a callback. Objects handed back through out
 * pointers carry a reference the receiver gives up with Release.
 */
#pragma once
// The capture-card driver interface in the shape of the DeckLink API: COM-style
// objects with reference counts, HRESULT-like results and FourCC codes. The driver
// behind it is chosen at run time (decklink.h): none, the test device, or a real
// driver binding where one exists.
//
// Threads: a driver calls VideoInputFrameArrived, VideoInputFormatChanged and
// ScheduledFrameCompleted on threads of its own; every other call may come from
// any thread.

#include <cstdint>
#include <string>

namespace dl {

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
// The cast turns the unsigned COM code into a negative number, here -2147467259, so failures are
// below zero. S_FALSE, at 1, is no failure, so a loop over an iterator has to compare with S_OK to
// find the end.
constexpr HRESULT E_FAIL = int32_t(0x80004005u);
constexpr HRESULT E_NOINTERFACE = int32_t(0x80004002u);
constexpr HRESULT E_INVALIDARG = int32_t(0x80070057u);

struct Guid {
    uint32_t d1;
    uint16_t d2, d3;
    uint8_t d4[8];
};
bool operator==(const Guid& a, const Guid& b);
inline bool operator!=(const Guid& a, const Guid& b) { return !(a == b); }

extern const Guid IID_IUnknown;
extern const Guid IID_IDeckLinkIterator;
extern const Guid IID_IDeckLinkInput;
extern const Guid IID_IDeckLinkOutput;
extern const Guid IID_IDeckLinkInputCallback;
extern const Guid IID_IDeckLinkInputCallbackOld;   // an earlier revision of the same interface

// 'abcd' as a 32-bit value, first character most significant.
constexpr uint32_t FourCC(const char (&s)[5]) {
    // The uint8_t step keeps a char with its top bit set from sign-extending over the other bytes.
    // "2vuy" gives 0x32767579.
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) |
           (uint32_t(uint8_t(s[2])) << 8) | uint32_t(uint8_t(s[3]));
}

using BMDDisplayMode = uint32_t;
using BMDPixelFormat = uint32_t;
using BMDTimeValue = int64_t;
using BMDTimeScale = int64_t;
using BMDFieldDominance = uint32_t;

constexpr BMDPixelFormat bmdFormat8BitYUV = FourCC("2vuy");
constexpr BMDPixelFormat bmdFormat8BitBGRA = FourCC("BGRA");
// A plain number, not a character code like its two neighbours, so a format cannot be assumed to
// print as four letters.
constexpr BMDPixelFormat bmdFormat8BitARGB = 32;

constexpr BMDFieldDominance bmdUnknownFieldDominance = 0;
constexpr BMDFieldDominance bmdLowerFieldFirst = FourCC("lowr");
constexpr BMDFieldDominance bmdUpperFieldFirst = FourCC("uppr");
constexpr BMDFieldDominance bmdProgressiveFrame = FourCC("prog");
// The trailing space belongs to the code, since FourCC accepts exactly four characters.
constexpr BMDFieldDominance bmdProgressiveSegmentedFrame = FourCC("psf ");

constexpr BMDDisplayMode bmdModeHD1080p25 = FourCC("Hp25");
constexpr BMDDisplayMode bmdModeHD1080p2997 = FourCC("Hp29");
constexpr BMDDisplayMode bmdModeHD1080p30 = FourCC("Hp30");
constexpr BMDDisplayMode bmdModeHD1080p50 = FourCC("Hp50");
constexpr BMDDisplayMode bmdModeHD1080p6000 = FourCC("Hp60");
constexpr BMDDisplayMode bmdModeHD1080i50 = FourCC("Hi50");
// Differs from bmdModeHD1080p50 only in the case of its first letter, so mode codes must not be
// compared without regard to case.
constexpr BMDDisplayMode bmdModeHD720p50 = FourCC("hp50");
constexpr BMDDisplayMode bmdModeHD720p60 = FourCC("hp60");

// This answer is separate from the HRESULT: a support query can return S_OK and still store 0
// here, so callers check both.
constexpr int32_t bmdDisplayModeNotSupported = 0;
constexpr int32_t bmdDisplayModeSupported = 1;
constexpr uint32_t bmdVideoInputFlagDefault = 0;
constexpr uint32_t bmdVideoOutputRP188 = 4;
constexpr uint32_t bmdFrameFlagDefault = 0;
// A bit of GetFlags, to be tested with a mask; it is unsigned because the top bit does not fit a
// positive int32_t.
constexpr uint32_t bmdFrameHasNoInputSource = 0x80000000u;
constexpr uint32_t bmdVideoInputDisplayModeChanged = 1;

class IUnknown {
public:
    virtual HRESULT QueryInterface(const Guid& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    // Protected, so that deleting through an interface pointer does not compile and Release stays
    // the way to end an object.
    virtual ~IUnknown() = default;
};

class IDeckLinkDisplayMode : public IUnknown {
public:
    virtual long GetWidth() = 0;
    virtual long GetHeight() = 0;
    virtual BMDFieldDominance GetFieldDominance() = 0;
    // Frames per second are timeScale divided by frameDuration: 1001 and 30000 stand for 29.97.
    virtual HRESULT GetFrameRate(BMDTimeValue* frameDuration, BMDTimeScale* timeScale) = 0;
    virtual BMDDisplayMode GetDisplayMode() = 0;
};

class IDeckLinkDisplayModeIterator : public IUnknown {
public:
    virtual HRESULT Next(IDeckLinkDisplayMode** mode) = 0;
};

class IDeckLinkVideoFrame : public IUnknown {
public:
    virtual long GetWidth() = 0;
    virtual long GetHeight() = 0;
    // Step from row to row by this value, not by the width, since rows may be padded.
    virtual long GetRowBytes() = 0;
    virtual BMDPixelFormat GetPixelFormat() = 0;
    virtual uint32_t GetFlags() = 0;
    // The buffer belongs to the frame, so the pointer must not outlive the caller's reference.
    virtual HRESULT GetBytes(void** buffer) = 0;
};

class IDeckLinkMutableVideoFrame : public IDeckLinkVideoFrame {};

class IDeckLinkVideoInputFrame : public IDeckLinkVideoFrame {
public:
    // Both results are in units of the timeScale passed in: at 10000000, a frame of a 25 fps mode
    // lasts 400000.
    virtual HRESULT GetStreamTime(BMDTimeValue* frameTime, BMDTimeValue* frameDuration,
                                  BMDTimeScale timeScale) = 0;
};

class IDeckLinkInputCallback : public IUnknown {
public:
    virtual HRESULT VideoInputFormatChanged(uint32_t events, IDeckLinkDisplayMode* newMode,
                                            uint32_t flags) = 0;
    // The reference on video is the driver's; a receiver that keeps the frame after returning
    // takes its own with AddRef.
    virtual HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame* video, void* audio) = 0;
};

class IDeckLinkInput : public IUnknown {
public:
    virtual HRESULT DoesSupportVideoMode(BMDDisplayMode mode, BMDPixelFormat format, uint32_t flags,
                                         int32_t* support, IDeckLinkDisplayMode** resultMode) = 0;
    virtual HRESULT GetDisplayModeIterator(IDeckLinkDisplayModeIterator** iterator) = 0;
    virtual HRESULT SetCallback(IDeckLinkInputCallback* callback) = 0;
    virtual HRESULT EnableVideoInput(BMDDisplayMode mode, BMDPixelFormat format, uint32_t flags) = 0;
    virtual HRESULT DisableVideoInput() = 0;
    virtual HRESULT StartStreams() = 0;
    virtual HRESULT StopStreams() = 0;
};

class IDeckLinkVideoOutputCallback : public IUnknown {
public:
    virtual HRESULT ScheduledFrameCompleted(IDeckLinkVideoFrame* completedFrame, int32_t result) = 0;
    virtual HRESULT ScheduledPlaybackHasStopped() = 0;
};

class IDeckLinkOutput : public IUnknown {
public:
    virtual HRESULT DoesSupportVideoMode(BMDDisplayMode mode, BMDPixelFormat format, uint32_t flags,
                                         int32_t* support, IDeckLinkDisplayMode** resultMode) = 0;
    virtual HRESULT EnableVideoOutput(BMDDisplayMode mode, uint32_t flags) = 0;
    virtual HRESULT DisableVideoOutput() = 0;
    virtual HRESULT CreateVideoFrame(int32_t width, int32_t height, int32_t rowBytes, BMDPixelFormat format,
                                     uint32_t flags, IDeckLinkMutableVideoFrame** frame) = 0;
    virtual HRESULT SetScheduledFrameCompletionCallback(IDeckLinkVideoOutputCallback* callback) = 0;
    // displayTime and displayDuration count in timeScale units, on the same time line as the
    // startTime of StartScheduledPlayback.
    virtual HRESULT ScheduleVideoFrame(IDeckLinkVideoFrame* frame, BMDTimeValue displayTime,
                                       BMDTimeValue displayDuration, BMDTimeScale timeScale) = 0;
    virtual HRESULT StartScheduledPlayback(BMDTimeValue startTime, BMDTimeScale timeScale, double speed) = 0;
    virtual HRESULT StopScheduledPlayback(BMDTimeValue stopTime, BMDTimeValue* actualStopTime,
                                          BMDTimeScale timeScale) = 0;
    virtual HRESULT GetBufferedVideoFrameCount(uint32_t* count) = 0;
};

class IDeckLink : public IUnknown {
public:
    virtual HRESULT GetDisplayName(std::wstring* name) = 0;
    virtual HRESULT GetModelName(std::wstring* name) = 0;
};

class IDeckLinkIterator : public IUnknown {
public:
    virtual HRESULT Next(IDeckLink** card) = 0;
};

}   // namespace dl
