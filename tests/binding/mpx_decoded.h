#pragma once
// The engine's MPEG reader as the binding's decoder, for tests and benchmarks that
// import MP3/MP2 files (the program installs no decoder yet). Caller's thread only.

#include <QString>

#include "files/mpx_reader.h"
#include "media_install.h"

class MpxDecoded : public DecodedAudio {
public:
    explicit MpxDecoded(const QString& path) {
        MpxOpen(&reader_, path.toUtf8().constData());
        channels = reader_.channels;
        sampleRate = reader_.sampleRate;
        isPcm = reader_.isPcm;
    }
    ~MpxDecoded() override { MpxClose(&reader_); }
    int Next(const int32_t** samples) override {
        SampleBlock* b = MpxDecodeFrame(&reader_);
        if (!b || b->length <= 0) return 0;
        *samples = b->samples;
        return b->length;
    }
    int Progress() const override { return MpxProgress(&reader_); }

private:
    MpxReader reader_{};
};
