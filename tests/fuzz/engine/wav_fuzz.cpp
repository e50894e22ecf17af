// A WAV or BWF file as the player, the editor and the import open it, read to its end.
#include <cstdint>
#include <cstdio>
#include <string>

#include "files/wav_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = zf::WriteInput(zf::PrivateFolder(), "in.wav", data, size);
    WavFile* wav = WavFileCreate(path.c_str());
    if (wav) {
        if (wav->status == 0 && wav->channels > 0) {
            for (int i = 0; i < 4096; ++i) {
                SampleBlock* block = WavReadBlock(wav, wav->channels);
                if (!block || block->length <= 0) break;
            }
        }
        WavFileDestroy(wav);
    }
    std::remove(path.c_str());
    return 0;
}
