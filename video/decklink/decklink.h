#pragma once
// DeckLink cards: the driver start-up and iterator, the enumeration of cards with
// their progressive input modes and pixel formats, and the playout of decoded
// NV12 pictures on a card's output (a ring of 32 UYVY frames on the card's clock).
//
// Threads: the enumeration runs on the GUI thread. StartDeckLinkOutput and
// SendDeckLinkFrame run on the decode thread, StopDeckLinkOutput on the thread that
// restarts or destroys the decoder, the completion on a driver thread; the playout
// state is shared under one lock, stop waits for a completion that is running, and
// the driver is stopped and started outside that lock.

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVideoFrame>

#include <cstdint>
#include <functional>

#include "decklink_api.h"

struct DeckLinkRateInfo {
    uint32_t displayMode = 0;
    int frameRate = 0;   // fps x 1000
    bool interlaced = false;
};

struct DeckLinkModeInfo {
    QSize frameSize;
    QList<DeckLinkRateInfo> rates;
    QList<QVideoFrame::PixelFormat> pixelFormats;
};

struct DeckLinkDeviceInfo {
    QString displayName;
    QString modelName;
    QList<DeckLinkModeInfo> modes;
};

// The driver behind the interface: makes the device iterator. An empty function is
// the "none" back end (no driver installed). Install on the GUI thread before any
// DeckLink use.
using DeckLinkIteratorFactory = std::function<dl::HRESULT(dl::IDeckLinkIterator** out)>;
void SetDeckLinkDriver(DeckLinkIteratorFactory factory);
// "none" (the default) or "test"; false for any other name (the driver stays).
bool SelectDeckLinkBackend(const QString& name);

dl::HRESULT InitializeCom();
dl::HRESULT CreateDeckLinkIterator(dl::IDeckLinkIterator** out);
// direction 2: outputs; any other value: inputs.
QList<DeckLinkDeviceInfo> ListDeckLinkDevices(int direction);
// Frame rate x 1000 of a display mode's duration and scale (60000/1001 -> 59940).
int DeckLinkFrameRate(dl::BMDTimeValue frameDuration, dl::BMDTimeScale timeScale);
// The output mode for a picture width and frame rate; supports(mode) answers the
// card's DoesSupportVideoMode test.
uint32_t ChooseDeckLinkOutputMode(int width, int frameRate, const std::function<bool(uint32_t)>& supports);

// 0 when the output is ready, 1 on failure (nothing runs then).
int StartDeckLinkOutput(int width, int height, int frameRate, const QString& deviceName);
// time: 100-nanosecond units. chroma null: packed 4:2:2 (Y0 U Y1 V) rows of 2 x width.
void SendDeckLinkFrame(int width, int height, const uint8_t* luma, int64_t time, const uint8_t* chroma);
int StopDeckLinkOutput();

// Places a width x height NV12 picture (rows width bytes apart) centred into a UYVY
// raster of rasterWidth x rasterHeight with rowBytes per row; cut at the raster.
// Returns the offsets used.
QPoint PlaceNv12InUyvy(int width, int height, const uint8_t* luma, const uint8_t* chroma, uint8_t* raster,
                       int rasterWidth, int rasterHeight, int rowBytes);

// What the playout did, for the log and for tests.
struct DeckLinkOutputStatus {
    bool running = false;
    uint32_t displayMode = 0;
    int rasterWidth = 0, rasterHeight = 0;
    dl::BMDTimeValue frameDuration = 0;
    dl::BMDTimeScale timeScale = 0;
    QPoint lastOffset;
    dl::BMDTimeValue lastScheduled = 0;
    unsigned pictures = 0;
    bool playbackStarted = false;
    unsigned dropped = 0;   // pictures decoded further ahead than the ring holds
};
DeckLinkOutputStatus DeckLinkOutputState();
