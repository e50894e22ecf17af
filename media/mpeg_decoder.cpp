// The engine's MPEG file reader as the binding's decoder for imports.
#include <QFile>

#include "livelib.h"
#include "media_install.h"

namespace {

// Owns the reader from construction on and closes it when destroyed. The samples that Next hands
// out come from the reader, not from a buffer of this class.
class MpegFileDecoded : public DecodedAudio {
public:
    explicit MpegFileDecoded(MpegFileReader* reader) : reader_(reader) {}
    ~MpegFileDecoded() override { LivelibMpegFileClose(reader_); }
    int Next(const int32_t** samples) override { return LivelibMpegFileNext(reader_, samples); }
    int Progress() const override { return LivelibMpegFileProgress(reader_); }

private:
    MpegFileReader* reader_;
};

}   // namespace

std::unique_ptr<DecodedAudio> OpenAudioDecoder(const QString& path) {
    int32_t channels = 0, sampleRate = 0;
    bool isPcm = false;
    MpegFileReader* reader =
        LivelibMpegFileOpen(QFile::encodeName(path).constData(), &channels, &sampleRate, &isPcm);
    // A failed open ends here, before a wrapper exists, so the destructor gets no null reader to
    // close.
    if (!reader) return nullptr;
    auto decoded = std::make_unique<MpegFileDecoded>(reader);
    decoded->channels = channels;
    decoded->sampleRate = sampleRate;
    decoded->isPcm = isPcm;
    return decoded;
}
