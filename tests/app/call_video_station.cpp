#include "call_video_station.h"

#include <QDir>
#include <QSettings>
#include <QVideoFrame>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "call_video.h"
#include "clivelib.h"
#include "decoder_preview.h"
#include "globals.h"
#include "test_pattern_camera.h"
#include "video_install.h"
#include "video_replay_install.h"
#include "view_finder.h"

namespace {

// x264 keeps the flat bars within a few steps; the edges moving 4 pixels per
// picture are left out.
constexpr int kTolerance = 4;
constexpr int kEdge = 8;

// The test pattern's RGB to YUV formulas (BT.601, video range).
int LumaOf(const uint8_t* bgr) { return ((66 * bgr[2] + 129 * bgr[1] + 25 * bgr[0] + 128) >> 8) + 16; }
int UOf(const uint8_t* bgr) { return ((112 * bgr[0] - 74 * bgr[1] - 38 * bgr[2] + 128) >> 8) + 128; }
int VOf(const uint8_t* bgr) { return ((112 * bgr[2] - 94 * bgr[1] - 18 * bgr[0] + 128) >> 8) + 128; }

// Reads each decoded picture's frame counter and compares the bars of its middle
// row with the colours the camera drew for that frame.
class CheckingPreview : public DecoderPreviewIF {
public:
    void SetSize(int width, int height) override {
        width_ = width;
        height_ = height;
    }
    bool ShowFrame(const uint8_t*, int width, int height, int, int, int64_t) override {
        std::printf("picture %dx%d -1 -1\n", width, height);
        return true;
    }
    bool ShowNV12(const uint8_t* luma, const uint8_t* chroma, int64_t) override {
        const int w = width_, h = height_;
        if (w < 2 * TestPatternCamera::kBars || h < 32) {
            std::printf("picture %dx%d -1 -1\n", w, h);
            return true;
        }
        uint32_t n = 0;
        for (int bit = 0; bit < 32 && bit * 16 + 16 <= w; ++bit)
            if (luma[8 * w + bit * 16 + 8] > 128) n |= 1u << bit;
        const int barWidth = w / TestPatternCamera::kBars;
        const int row = (h / 2) & ~1;
        int bad = 0;
        for (int x = 0; x < w; x += 2) {
            const int shifted = int((int64_t(x) + 4 * int64_t(n)) % w);
            if (shifted % barWidth < kEdge || shifted % barWidth > barWidth - kEdge - 1) continue;
            const uint8_t* c = TestPatternCamera::kBarColours[TestPatternCamera::BarAt(int(n), x, w)];
            const uint8_t* uv = chroma + (row / 2) * w + x;
            if (std::abs(luma[row * w + x] - LumaOf(c)) > kTolerance ||
                std::abs(uv[0] - UOf(c)) > kTolerance || std::abs(uv[1] - VOf(c)) > kTolerance)
                ++bad;
        }
        std::printf("picture %dx%d %u %d\n", w, h, n, bad);
        return true;
    }

private:
    int width_ = 0, height_ = 0;   // decode thread only
};

}   // namespace

struct CallVideoStation::Parts {
    QSettings settings{QDir::current().filePath(QStringLiteral("station.ini")), QSettings::IniFormat};
    ShowViewFinder window;
    CheckingPreview preview;
};

CallVideoStation::CallVideoStation(CLiveLib& lib, int argc, char** argv) : lib_(lib) {
    int w = 0, h = 0, fps1000 = 0;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--video=", 8) == 0 &&
            std::sscanf(argv[i] + 8, "%dx%d@%d", &w, &h, &fps1000) != 3)
            w = h = 0;
    if (w <= 0 || h <= 0 || fps1000 <= 0) return;
    parts_ = std::make_unique<Parts>();
    appSettings = &parts_->settings;
    lib.profile.videoWidth = int16_t(w);
    lib.profile.videoHeight = int16_t(h);
    lib.profile.videoFramerate = fps1000;
    InstallVideoServices(lib);
    SetCallVideoPreview(lib, &parts_->preview);

    // The camera window as the main window wires it, with the test pattern as camera.
    ViewFinder* finder = parts_->window.viewFinder();
    finder->SetCameraFactory([w, h, fps1000](const QString&, const QString&) -> UniversalCamera* {
        return new TestPatternCamera(w, h, fps1000, {QVideoFrame::Format_RGB32});
    });
    parts_->settings.setValue(QStringLiteral("Video/InputDriver"), QStringLiteral("Pattern"));
    // 1000 kbit/s; a key picture every second, so a far end that comes later starts soon.
    finder->SetVideoParameters(w * 65536 + h, 1000, fps1000, 1000);
    QObject::connect(&lib, &CLiveLib::VideoInputOn, finder, &ViewFinder::VideoInputOn, Qt::DirectConnection);
    // No sound card: the audio device counts as running, and the camera starts with
    // it as StartAudio starts it.
    CLiveLib* l = &lib;
    lib.startAudio = [l](bool camera) {
        l->audioRunning = true;
        if (camera && l->StartVideoInput() != 0) return QStringLiteral("Can not start video input");
        return QString();
    };
}

CallVideoStation::~CallVideoStation() {
    if (!parts_) return;
    lib_.StopVideoInput();
    SetCallVideoPreview(lib_, nullptr);
    UninstallCallVideo(lib_);
    UninstallVideoReplay(lib_);
    appSettings = nullptr;
}
