// Stand-in for the codec adapters and telephone codecs: every coder reports failure.
#include "codecs/codec_adapters.h"
#include "codecs/telephone.h"

// Failure has no single value across these functions: the Opus and MP2 encoder set-ups return -1,
// both AAC set-ups return 1 and the Opus decoder set-up returns 0, so one comparison cannot test
// them all.
int OpusEncoderInit(int, int, int, int) { return -1; }
int32_t OpusEncode(const int32_t*, int, int, uint8_t*, int) { return -1; }
void OpusEncoderFree() {}
int OpusDecoderInit(const uint8_t*, int) { return 0; }
int OpusDecode(int32_t*, int, const uint8_t*, int, int) { return 0; }
void OpusDecoderFree() {}
int AacEncoderInit(int, int, int, int, int, bool) { return 1; }
// The pointer is cleared as well as the length returned as 0, so a caller that looks only at the
// pointer finds null, not an uninitialised value; config itself must not be null.
int AacEncoderConfig(const uint8_t** config) {
    *config = nullptr;
    return 0;
}
int AacEncode(const int16_t*, int, uint8_t*, int) { return 0; }
void AacEncoderFree() {}
int AacDecoderInit(int, const char*) { return 1; }
int AacDecode(int32_t*, int, const uint8_t*, int, int) { return -1; }
int AacStreamInfo(int*, int*, int*, int*, int*) { return -1; }
void AacDecoderFree() {}
static uint8_t gFrame[8];
// The buffer is real storage although its capacity is reported as 0, so writing a four-byte header
// through it stays inside the eight bytes.
uint8_t* MpegFrameBuffer() { return gFrame; }
int MpegFrameBufferCapacity() { return 0; }
int MpegFrameLength() { return 0; }
void MpegDecoderStart(const uint8_t*) {}
int MpegDecodeFrame(int16_t*) { return 0; }
void MpegDecoderFinish() {}
void MpegSetDebugFolder(const char*) {}
void MpegDebugLog(const char*, ...) {}
int Mp2EncoderInit(int, int, int) { return -1; }
int Mp2EncodeFrame(const int16_t*, const int16_t*, uint8_t*, int) { return 0; }
void Mp2EncoderFree() {}
// Creation yields null, and the encode, decode and free functions ignore their arguments, so that
// null can be passed on to them.
G711Encoder* G711EncoderCreate() { return nullptr; }
G722Encoder* G722EncoderCreate() { return nullptr; }
void TelephoneEncoderFree(G711Encoder*) {}
void TelephoneEncoderFree(G722Encoder*) {}
int G711Encode(int, const int32_t*, int, uint8_t*, G711Encoder*) { return 0; }
int G722Encode(const int32_t*, int, uint8_t*, G722Encoder*) { return 0; }
int G711Decode(int32_t*, const uint8_t*, int, int) { return 0; }
G722Decoder* G722DecoderCreate() { return nullptr; }
void G722DecoderFree(G722Decoder*) {}
void G722DecoderReset(G722Decoder*) {}
int G722Decode(int32_t*, const uint8_t*, int, G722Decoder*) { return 0; }
